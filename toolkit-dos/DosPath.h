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

// Reads the drive map from the environment the first time a DOS path is met.
void use_drive_map();
bool is_dir_sep(char c);
// Every "\\" turned into "/".
std::string forward_slashes(std::string_view path);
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

// The file chooser's rules. A folder the chooser is told to show: "\" turned into "/", a path with a drive
// prefix absolute, one beginning with "\" on the current DOS drive, other relative ones joined to cwd; one
// trailing separator dropped (not from a drive's root) and a trailing "/.." or "/." resolved.
std::string chooser_folder(std::string_view folder, std::string_view cwd);
// A path written from the root of the current DOS drive ("\DOCS") with that drive's letter ("C:/DOCS");
// any other path as it is, with "\" turned into "/".
std::string on_current_drive(std::string_view path);
// The same folder: names without regard to letter case, "/" and "\" alike, trailing separators ignored.
bool same_folder(std::string_view a, std::string_view b);
// A name typed into the chooser that is not put after the current folder: it begins with a separator, or
// is a letter alone or a letter and ":".
bool typed_name_is_rooted(std::string_view name);
// "X:" alone: the drive X.
bool is_bare_drive(std::string_view path);
// The file or folder exists (a path with a drive letter on that drive of the drive map).
bool path_exists(const char* path);
// Creates a folder (mode 0777): 0, or the error number why not. A path with a drive letter is made
// through the drive map and refused, as DOS does, when a name in it holds a character DOS forbids.
int make_folder(const std::string& path);

// The completion of a typed prefix from the chooser's list (names compared without regard to letter
// case): line is the first matching entry (1-based, 0 for none), text the longest start that every
// matching entry shares, in the letters of the first match, without a folder's trailing "/".
struct Completion {
    int line = 0;
    std::string text;
};
Completion complete_name(std::string_view typed, const std::vector<std::string_view>& names);

// A file name as a program is given it (its command line, a typed name): a DOS path (with a drive letter or a
// backslash, as the desktop hands them over) is found through the drive map of DOS_DRIVES (C: the current
// folder when it names none); any other name, or one the map cannot find, is returned as it is.
std::string host_file_name(const std::string& name);

// The toolkit's file chooser over DOS paths: start may be a DOS path (found on its drive without
// regard to letter case) or a host path; the answer is the chosen file's DOS path when it lies on a
// mapped drive, else its host path, and empty when the user cancels.
std::string choose_file(const char* message, const char* pattern, const std::string& start);

}  // namespace tkdos
