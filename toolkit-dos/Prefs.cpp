#include "toolkit-dos/Prefs.h"

#include <cctype>
#include <cstdlib>


namespace tkdos {

namespace {
// A HOME on a DOS drive ("C:/USR") names a folder of the drive map; until the drive layer is linked
// here it is taken as a host path.
std::string home_to_host(const std::string& dir) { return dir; }
}  // namespace

std::string prefs_root(PrefsRoot root, const char* home) {
    if (root == PrefsRoot::System || !home || !*home) return "/etc/fltk/";
    std::string s = home;
    s += s.back() == '/' ? "CONFIG/" : "/CONFIG/";
    return s;
}

std::string prefs_file(PrefsRoot root, std::string_view vendor, std::string_view application,
                       const char* home) {
    std::string s = prefs_root(root, home);
    s.append(vendor).append("/").append(application).append(".prefs");
    return s;
}

std::string prefs_host_folder(PrefsRoot root, std::string_view vendor) {
    const char* home = std::getenv("HOME");
    std::string dir = prefs_root(root, home);
    if (root == PrefsRoot::User && home && *home) dir = home_to_host(dir);
    dir.append(vendor);
    return dir;
}

Fl_Preferences open_prefs(PrefsRoot root, const char* vendor, const char* application) {
    std::string folder = prefs_host_folder(root, vendor);
    return Fl_Preferences(folder.c_str(), vendor, application);
}

}  // namespace tkdos
