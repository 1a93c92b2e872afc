#include "shell/kernel/Screenshots.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Notices.h"
#include "shell/kernel/EventLoop.h"

namespace kemra {

using namespace platform::literals;

bool PointerOnScreenshots = true;

namespace {

std::string NameOf(int n) {
    std::string d = std::to_string(n);
    return "shot" + std::string(4 - d.size(), '0') + d + ".pcx";
}

}  // namespace

std::string NextScreenshotName() {
    // The highest numbered shot; names whose four characters are not digits take no part, so they
    // can never make a new shot reuse a number that exists.
    int highest = 0;
    platform::dos::SearchRec rec;
    for (int rc = platform::dos::FindFirst("shot????.pcx", platform::dos::faAnyFile & ~platform::dos::faDirectory, rec);
         rc == 0; rc = platform::dos::FindNext(rec)) {
        const std::string up = UpperCase(rec.Name);
        if (up.size() != 12) continue;
        bool digits = true;
        for (int i = 4; i < 8; ++i) digits = digits && std::isdigit(static_cast<unsigned char>(up[std::size_t(i)]));
        if (digits) highest = std::max(highest, std::stoi(up.substr(4, 4)));
    }
    for (int n = highest + 1; n <= 9999; ++n)
        if (!FileExists(NameOf(n))) return NameOf(n);
    return {};
}

bool SaveScreenshot() {
    const std::string name = NextScreenshotName();
    if (name.empty()) {
        LogError("Kernel", "SaveScreenshot", "No free screenshot name left (shot9999.pcx exists)");
        return false;
    }
    // The pointer is on the screen only while the wait runs; the setting decides the picture.
    const bool shown = PointerShown;
    int16_t x = MouseX, y = MouseY;
    if (shown && !PointerOnScreenshots) ErasePointer(x, y);
    if (!shown && PointerOnScreenshots) DrawPointer(x, y);
    errno = 0;
    const bool ok = SavePCX(0, 0, MaxX, MaxY, name);
    if (shown && !PointerOnScreenshots) DrawPointer(x, y);
    if (!shown && PointerOnScreenshots) ErasePointer(x, y);
    if (ok) LogSystem("Kernel", "SaveScreenshot", "Screenshot saved: " + name);
    else {
        const std::string why = errno ? std::strerror(errno) : "";
        LogError("Kernel", "SaveScreenshot", "Cannot write " + name + (why.empty() ? "" : ": " + why));
        NoticeOnce("screenshot",
                   "Знiмок екрана не записано: "_cp866.str() + name + (why.empty() ? "" : " (" + why + ")"));
    }
    return ok;
}

}  // namespace kemra
