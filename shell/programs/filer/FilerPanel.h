// What one panel of the file manager shows: the entries of a folder of a DOS drive in panel order
// (the ".." row first below a drive's root, then folders, then files, each by upper-cased name),
// and the folder paths the panels move along (the folder above and the drives are the file
// dialog's, shell/controls/FileDlgPaths.h).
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

// "C:\A\B" -> "B"; "" for a drive's root.
std::string LastFolderName(std::string_view Path);
// Path + "\" + Name.
std::string JoinPath(std::string_view Path, std::string_view Name);

}  // namespace kemra
