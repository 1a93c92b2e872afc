// Where the toolkit programs keep their preferences: under HOME in "CONFIG/", one file per vendor
// and application ("%s/%s.prefs"); a system store, or a user store without HOME, under "/etc/fltk/".
#pragma once
#include <FL/Fl_Preferences.H>

#include <string>
#include <string_view>

namespace tkdos {

enum class PrefsRoot { User, System };

// The folder the vendor folders lie in: HOME + "/CONFIG/", or HOME + "CONFIG/" when HOME ends in "/";
// "/etc/fltk/" for the system store and when home is null or empty.
std::string prefs_root(PrefsRoot root, const char* home);

// The preferences file of vendor and application, e.g. "C:/USR/CONFIG/tobrelin/korvadine.prefs".
std::string prefs_file(PrefsRoot root, std::string_view vendor, std::string_view application, const char* home);

// The host folder of the vendor (the file's folder): HOME from the environment; a HOME that names
// a DOS drive ("C:/USR") is taken through the drive map.
std::string prefs_host_folder(PrefsRoot root, std::string_view vendor);

// Opens the store at that place through the toolkit's path constructor; programs use this in place
// of Fl_Preferences(Fl_Preferences::USER, vendor, application).
Fl_Preferences open_prefs(PrefsRoot root, const char* vendor, const char* application);

}  // namespace tkdos
