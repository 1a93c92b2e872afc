#include "shell/programs/filer/FilerPanel.h"

#include <algorithm>

#include "platform/DosFs.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Log.h"

namespace kemra {

namespace dos = platform::dos;

bool PanelBefore(const TPanelRow& A, const TPanelRow& B) {
    if (A.Kind != B.Kind) return A.Kind < B.Kind;
    return UpperCase(A.Name) < UpperCase(B.Name);
}

std::vector<TPanelRow> ReadFolderRows(std::string_view Folder, int MaxRows) {
    std::vector<TPanelRow> rows;
    dos::SearchRec rec;
    const uint8_t mask = dos::faReadOnly | dos::faHidden | dos::faSysFile | dos::faDirectory | dos::faArchive;
    for (int err = dos::FindFirst(JoinPath(Folder, "*.*"), mask, rec); err == 0; err = dos::FindNext(rec)) {
        if (rec.Name.empty() || rec.Name[0] == '.') continue;
        if (int(rows.size()) >= MaxRows - 1) {
            LogError("Filer", "ReadPanel", "Too many entries, the rest not shown: " + std::string(Folder));
            break;
        }
        const bool dir = rec.Attr & dos::faDirectory;
        rows.push_back({rec.Name, dir ? rkFolder : rkFile, dir ? 0 : rec.Size});
    }
    std::stable_sort(rows.begin(), rows.end(), PanelBefore);
    if (Folder.size() > 2) rows.insert(rows.begin(), TPanelRow{"..", rkUp, 0});
    return rows;
}

std::string LastFolderName(std::string_view Path) {
    if (Path.size() <= 3) return {};
    const std::size_t i = Path.rfind('\\');
    return i == std::string_view::npos ? std::string() : std::string(Path.substr(i + 1));
}

std::string JoinPath(std::string_view Path, std::string_view Name) {
    std::string s(Path);
    if (s.empty() || s.back() != '\\') s += '\\';
    return s + std::string(Name);
}

}  // namespace kemra
