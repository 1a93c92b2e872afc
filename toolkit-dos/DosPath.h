// DOS file names for the toolkit programs: drive letters ("C:", "C:/", "C:\" are the drive's root),
// "/" and "\" both as separators, names compared without regard to letter case. The toolkit's own
// fl_filename_isdir, _fl_filename_isdir_quick, fl_filename_absolute, fl_filename_relative and
// Fl_File_Browser::load are defined again with these rules (the build makes the stock ones weak), so
// every file chooser and browser of the toolkit follows them: drive letters name the drives of the
// drive map, and a browser given no folder lists the drives.
#pragma once
#include <FL/Fl_File_Browser.H>

#include <string>
#include <string_view>
#include <vector>

namespace tkdos {

bool is_dir_sep(char c);
// "X:" at the start (a letter and a colon).
bool has_drive_prefix(std::string_view path);
// Absolute: begins with "/", "\", "|" or has ":" as its second character.
bool is_absolute_path(std::string_view path);

// 1 for a folder, else 0. A path with a drive letter is looked up on that drive of the drive map; a
// drive prefix alone is the drive's root; one trailing separator is ignored; a path that cannot be
// found is no folder. Other paths are the host's.
int filename_isdir(const char* path);
// 1 when the path ends in a separator, else filename_isdir(path).
int filename_isdir_quick(const char* path);

// The path joined to the current folder cwd ("\" turned into "/"), leading "./" dropped and each
// leading "../" taking one folder off cwd. changed is false when path was already absolute.
std::string absolute_path(std::string_view path, std::string_view cwd, bool* changed = nullptr);
// The path relative to cwd: "." for cwd itself, "../" for each folder of cwd below the common part,
// then the rest as written. Unchanged (changed false) for a relative path or another drive.
std::string relative_path(std::string_view path, std::string_view cwd, bool* changed = nullptr);

// The toolkit's signatures, with the host's current folder: 1 when the result differs from path.
int filename_absolute(char* to, int tolen, const char* path);
int filename_relative(char* to, int tolen, const char* path);

// The drive list: "A:/" up to the last drive, the first letter of lastdrive (upper case) or Z.
std::vector<std::string> drive_list(const char* lastdrive);

// The name the toolkit's chooser answers when a DOS path was typed into it: the chooser puts its folder in front
// ("/home/x/C:\\pic.png", "/home/x/\\docs\\a"), and the typed path is what follows that folder. Empty when no
// DOS path was typed.
std::string typed_dos_path(std::string_view chosen);

// A file name as a program is given it (its command line, a typed name): a DOS path (with a drive letter or a
// backslash, as the desktop hands them over) is found through the drive map of DOS_DRIVES (C: the current
// folder when it names none); any other name, or one the map cannot find, is returned as it is.
std::string host_file_name(const std::string& name);

// The toolkit's file chooser over DOS paths: start may be a DOS path (found on its drive without
// regard to letter case) or a host path; the answer is the chosen file's DOS path when it lies on a
// mapped drive, else its host path, and empty when the user cancels.
std::string choose_file(const char* message, const char* pattern, const std::string& start);

}  // namespace tkdos
