/*
 * Answers drive queries from environment variables that list drive letters, asked for again at
 * each call, and from the drive roots DosFs reports.
 */
#include "platform/Machine.h"

#include <cctype>
#include <string>

#include "platform/DosFs.h"

namespace platform::machine {
namespace {
bool Listed(const char* var, char letter) {
    for (char c : dos::GetEnv(var))
        if (std::toupper(static_cast<unsigned char>(c)) == letter) return true;
    return false;
}
}  // namespace

int DriveType(char letter) {
    char l = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (l == '@') l = dos::CurrentDrive();
    // The root check comes first, so a letter listed in KEMRA_REMOVABLE but without a root still
    // gives 3.
    if (l < 'A' || l > 'Z' || !dos::DriveRoot(l)) return 3;
    return Listed("KEMRA_REMOVABLE", l) ? 1 : 0;
}

int CdDriveCount() {
    int n = 0;
    // Letters are counted, not characters: "dD" gives 1.
    for (char c = 'A'; c <= 'Z'; ++c) n += Listed("KEMRA_CDROM", c);
    return n;
}

char FirstCdDrive() {
    for (char c = 'A'; c <= 'Z'; ++c)
        if (Listed("KEMRA_CDROM", c)) return c;
    return 'A';
}

bool WindowsPresent() { return false; }
bool HostClipboard() { return false; }

}  // namespace platform::machine
