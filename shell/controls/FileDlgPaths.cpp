#include "shell/controls/FileDlgPaths.h"

#include <filesystem>
#include <optional>

#include "platform/DosFs.h"
#include "shell/graphics/Helpers.h"

namespace kemra {

namespace dos = platform::dos;

namespace {

// An existing folder, looked up on the host without changing any drive's current folder.
bool IsFolder(std::string_view DosPath) {
    const std::optional<std::string> host = dos::HostPath(DosPath);
    std::error_code ec;
    return host && std::filesystem::is_directory(*host, ec);
}

std::string DateText(uint32_t Packed) {
    const dos::DateTime t = dos::UnpackTime(Packed);
    return std::to_string(t.Day) + "/" + std::to_string(t.Month) + "/" + std::to_string(t.Year);
}

// Characters no DOS file name holds (the wildcards and the path separators are taken apart first).
bool ValidName(std::string_view Name) {
    if (Name.empty() || Name == "." || Name == "..") return false;
    for (char c : Name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || std::string_view("\"+,;<=>[]|:").find(c) != std::string_view::npos) return false;
    }
    return true;
}

TTypedName Refused(TypedKind Why) {
    TTypedName r;
    r.Kind = Why;
    return r;
}

}  // namespace

std::vector<std::string> ReadSubFolders(std::string_view Folder) {
    std::vector<std::string> out;
    dos::SearchRec r;
    for (int e = dos::FindFirst(std::string(Folder) + "\\*.*", dos::faDirectory, r); e == 0; e = dos::FindNext(r))
        if ((r.Attr & dos::faDirectory) && !r.Name.empty() && r.Name[0] != '.') out.push_back(Capitalize(r.Name));
    return out;
}

std::vector<TFileDlgEntry> ReadFiles(std::string_view Folder, std::string_view Mask) {
    std::vector<TFileDlgEntry> out;
    dos::SearchRec r;
    for (int e = dos::FindFirst(std::string(Folder) + "\\" + std::string(Mask), dos::faAnyFile, r); e == 0;
         e = dos::FindNext(r)) {
        if (r.Attr & (dos::faDirectory | dos::faVolumeID)) continue;
        TFileDlgEntry f;
        const std::size_t dot = r.Name.rfind('.');
        f.Name = Capitalize(r.Name.substr(0, dot));
        if (dot != std::string::npos) f.Ext = Capitalize(r.Name.substr(dot + 1));
        f.Size = std::to_string(r.Size);
        f.Date = DateText(r.Time);
        out.push_back(std::move(f));
    }
    return out;
}

std::string ParentFolder(std::string_view Folder) {
    const std::size_t slash = Folder.rfind('\\');
    return std::string(slash == std::string_view::npos ? Folder : Folder.substr(0, slash));
}

std::string DialogFolder(std::string_view FullPath) {
    std::string f(FullPath);
    while (f.size() > 2 && f.back() == '\\') f.pop_back();
    return f;
}

bool FolderExists(std::string_view Folder) {
    return Folder.size() >= 2 && Folder[1] == ':' && IsFolder(std::string(Folder) + "\\");
}

std::string CurrentFolder() { return DialogFolder(std::string(1, dos::CurrentDrive()) + ":" + dos::CurrentDir()); }

uint8_t DriveKindOf(char Letter) {
    const char l = char(std::toupper(static_cast<unsigned char>(Letter)));
    const char cd = FirstCdDrive();
    const int cds = CdDriveCount();
    if (cds > 0 && l >= cd && l < cd + cds) return fdCdrom;
    return DriveType(l) == 1 ? fdFloppy : fdFixed;
}

std::vector<TFileDlgDrive> DialogDrives() {
    std::vector<TFileDlgDrive> out;
    const char cd = FirstCdDrive();
    const int cds = CdDriveCount();
    for (char l = 'A'; l <= 'Z'; ++l) {
        // A CD-ROM drive may answer the removable-drive question too: it is listed once, as a CD-ROM.
        if (cds > 0 && l >= cd && l < cd + cds) continue;
        const int type = DriveType(l);
        if (type == 1) out.push_back({l, fdFloppy, std::string(1, l) + ":"});
        else if (type == 0) out.push_back({l, fdFixed, std::string(1, l) + ": " + VolumeLabel(l)});
    }
    for (int i = 0; i < cds; ++i) out.push_back({char(cd + i), fdCdrom, std::string(1, char(cd + i)) + ":"});
    return out;
}

bool SameFolder(std::string_view A, std::string_view B) { return UpperCase(A) == UpperCase(B); }

TTypedName ResolveTypedName(std::string_view Folder, std::string_view Typed) {
    std::string t(Typed);
    Trim(t);
    for (char& c : t)
        if (c == '/') c = '\\';
    if (t.empty()) return {};
    // The drive and the folder it names: typed with a drive letter, from the root of the shown
    // folder's drive ("\..."), else below the shown folder.
    std::string path;
    if (t.size() >= 2 && t[1] == ':') {
        const char letter = char(std::toupper(static_cast<unsigned char>(t[0])));
        if (letter < 'A' || letter > 'Z' || !dos::DriveRoot(letter)) return Refused(TypedKind::BadDrive);
        path = std::string(1, letter) + ":\\" + t.substr(2);
    } else if (t[0] == '\\') {
        path = std::string(Folder.substr(0, 2)) + t;
    } else {
        path = std::string(Folder) + "\\" + t;
    }
    const std::size_t slash = path.rfind('\\');
    const std::string last = path.substr(slash + 1);
    if (dos::HasWildcards(last)) {
        // A mask: listed in its folder, as the user asked.
        const std::string dir = dos::FullPath(path.substr(0, slash + 1));
        if (dos::HasWildcards(path.substr(0, slash)) || dir.empty() || !IsFolder(dir))
            return Refused(TypedKind::BadPath);
        return {TypedKind::Mask, DialogFolder(dir), last};
    }
    const std::string full = dos::FullPath(path);
    if (full.empty()) return Refused(TypedKind::BadPath);
    if (IsFolder(full)) return {TypedKind::Folder, DialogFolder(full), {}};
    if (t.back() == '\\') return Refused(TypedKind::BadPath);  // meant as a folder
    // A file: its folder must exist, and its name be one DOS can hold. FullPath has taken "." and
    // ".." out, so the folder is where the file would really go.
    const std::size_t cut = full.rfind('\\');
    const std::string dir = full.substr(0, cut + 1), name = full.substr(cut + 1);
    if (!IsFolder(dir)) return Refused(TypedKind::BadPath);
    if (!ValidName(name)) return Refused(TypedKind::BadName);
    return {TypedKind::File, DialogFolder(dir), name};
}

}  // namespace kemra
