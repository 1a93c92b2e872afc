// What one panel of the file manager shows: the entries of a folder of a DOS drive in panel order
// (the ".." row first below a drive's root, then folders, then files, each by upper-cased name),
// the folder paths the panels move along, and the drives they offer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kemra {

enum TRowKind : uint8_t { rkUp, rkFolder, rkFile };

struct TPanelRow {
    std::string Name;  // as the drive holds it ("..": the row up)
    TRowKind Kind = rkFile;
    int64_t Size = 0;
};

// True when A goes before B: a folder before a file, else by upper-cased names.
bool PanelBefore(const TPanelRow& A, const TPanelRow& B);
// The rows of Folder ("C:" for a root, "C:\DOS" below it); an unreadable folder gives only the
// ".." row (none at a root). Names that begin with "." are not shown. At most MaxRows rows.
std::vector<TPanelRow> ReadFolderRows(std::string_view Folder, int MaxRows);

// "C:\A\B" -> "C:\A", "C:\A" -> "C:", "C:" -> "C:".
std::string ParentFolder(std::string_view Path);
// "C:\A\B" -> "B"; "" for a drive's root.
std::string LastFolderName(std::string_view Path);
// Path + "\" + Name.
std::string JoinPath(std::string_view Path, std::string_view Name);

enum TDriveKind : uint8_t { dkFloppy, dkFixed, dkCdrom };
struct TDriveEntry {
    std::string Caption;  // "A:", "C: LABEL"
    TDriveKind Kind = dkFixed;
};
// Removable and fixed drives A..Z as the drive query reports them, then the CD-ROM drives.
std::vector<TDriveEntry> DriveEntries();

}  // namespace kemra
