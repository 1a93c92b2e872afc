// What the file dialog shows and where a typed name leads, apart from its window: the entries of a
// folder, the folder above, the drives, and the checks that keep a typed name to the folder the
// user sees.
//
// Folders are DOS paths with a drive letter and no trailing backslash ("C:" for a root).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kemra {

// One file as the file list shows it: the name without its extension and the extension without
// its dot (both capitalised), the size in bytes and the date as day/month/year.
struct TFileDlgEntry {
    std::string Name, Ext, Size, Date;
};

// The sub-folders of Folder (capitalised, none beginning with "."), and its files (not folders)
// that match Mask. A folder that cannot be read gives none.
std::vector<std::string> ReadSubFolders(std::string_view Folder);
std::vector<TFileDlgEntry> ReadFiles(std::string_view Folder, std::string_view Mask);

// Folder less its last component ("C:\DOCS" -> "C:"); a root stays as it is.
std::string ParentFolder(std::string_view Folder);
// A full DOS path ("C:\", "C:\DOCS") in the dialog's form ("C:", "C:\DOCS").
std::string DialogFolder(std::string_view FullPath);
// True when Folder (dialog form, with its drive) is an existing folder.
bool FolderExists(std::string_view Folder);
// The current folder of the current drive.
std::string CurrentFolder();

// The drives the drive menu offers.
enum : uint8_t { fdFloppy = 1, fdFixed = 2, fdCdrom = 3 };
struct TFileDlgDrive {
    char Letter = 'C';
    uint8_t Kind = fdFixed;
    std::string Caption;  // "A:", "C: Label", "E:"
};
// Removable and fixed drives from A to Z, then the CD-ROM drives (each listed once).
std::vector<TFileDlgDrive> DialogDrives();
uint8_t DriveKindOf(char Letter);

// Where a name typed in the save dialog leads, resolved against the folder shown.
enum class TypedKind : uint8_t {
    Empty,     // nothing typed
    BadDrive,  // a drive that is not there
    BadPath,   // a folder that does not exist, or a path above a drive's root
    BadName,   // characters a DOS name cannot hold
    Mask,      // wildcards: Folder and Mask to list
    Folder,    // an existing folder or drive: Folder to show
    File,      // a file: Name in Folder
};
struct TTypedName {
    TypedKind Kind = TypedKind::Empty;
    std::string Folder;  // dialog form
    std::string Name;    // File: the name as typed; Mask: the mask
};
TTypedName ResolveTypedName(std::string_view Folder, std::string_view Typed);

// True when the two folders are one (DOS names ignore letter case).
bool SameFolder(std::string_view A, std::string_view B);

}  // namespace kemra
