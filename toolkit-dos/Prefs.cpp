/*
 * Builds the paths of preference files and opens them through Fl_Preferences. prefs_root chooses
 * between the system folder and CONFIG under the home folder, and the other functions append to
 * its result. Only prefs_host_folder, and open_prefs through it, reads HOME and maps a DOS drive.
 */
#include "toolkit-dos/Prefs.h"

#include <cctype>
#include <cstdlib>

#include "platform/DosFs.h"

namespace tkdos {

namespace {
// A HOME on a DOS drive ("C:/USR") names a folder of the drive map.
std::string home_to_host(const char* home) {
    std::string h = home;
    if (h.size() >= 2 && std::isalpha(static_cast<unsigned char>(h[0])) && h[1] == ':') {
        // An unmapped drive falls through and the text is used unchanged.
        if (auto host = platform::dos::HostPath(h)) return *host + "/";
    }
    return h;
}
}  // namespace

std::string prefs_root(PrefsRoot root, const char* home) {
    // A missing or empty home falls back to the system folder.
    if (root == PrefsRoot::System || !home || !*home) return "/etc/fltk/";
    std::string s = home;
    // Both "/home/u" and "/home/u/" give "/home/u/CONFIG/".
    s += s.back() == '/' ? "CONFIG/" : "/CONFIG/";
    return s;
}

std::string prefs_file(PrefsRoot root, std::string_view vendor, std::string_view application, const char* home) {
    std::string s = prefs_root(root, home);
    s.append(vendor).append("/").append(application).append(".prefs");
    return s;
}

std::string prefs_host_folder(PrefsRoot root, std::string_view vendor) {
    const char* home = std::getenv("HOME");
    std::string host_home = home && *home ? home_to_host(home) : std::string();
    std::string dir = prefs_root(root, host_home.c_str());
    dir.append(vendor);
    return dir;
}

Fl_Preferences open_prefs(PrefsRoot root, const char* vendor, const char* application) {
    std::string folder = prefs_host_folder(root, vendor);
    return Fl_Preferences(folder.c_str(), vendor, application);
}

}  // namespace tkdos
