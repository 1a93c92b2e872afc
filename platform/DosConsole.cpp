#include "platform/DosConsole.h"

#include "platform/Bios.h"

namespace platform::dos {
namespace {
int gSecond = -1;  // the scan code of an extended key, owed as the next character
}

int DirectConsoleInput() {
    if (gSecond >= 0) {
        const int c = gSecond;
        gSecond = -1;
        return c;
    }
    if (!bios::KeyPressed()) return -1;
    const uint16_t k = bios::ReadKey();
    const int ch = k & 0xFF, scan = k >> 8;
    // The console hands grey keys (E0h with a cursor block scan code) over as extended keys too.
    if (ch == 0 || (ch == 0xE0 && scan >= 0x47 && scan <= 0x53)) {
        gSecond = scan;
        return 0;
    }
    return ch;
}

}  // namespace platform::dos
