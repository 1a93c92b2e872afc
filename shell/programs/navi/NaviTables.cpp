#include "shell/programs/navi/NaviTables.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "shell/graphics/Helpers.h"
#include "shell/graphics/Log.h"

namespace kemra {

namespace dos = platform::dos;

namespace {

bool SameText(std::string_view A, std::string_view B) { return UpperCase(A) == UpperCase(B); }

// The lines of a text file (CR LF or LF); the break after the last line ends it and starts no line.
std::vector<std::string> Lines(std::string_view Text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < Text.size()) {
        std::size_t nl = Text.find('\n', at);
        if (nl == std::string_view::npos) nl = Text.size();
        std::string line(Text.substr(at, nl - at));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = nl + 1;
    }
    return lines;
}

// Empty (the computer view) or a drive letter and colon, with the rest of a path after a backslash.
bool PathShape(std::string_view P) {
    if (P.empty()) return true;
    return P.size() >= 2 && std::isalpha(static_cast<unsigned char>(P[0])) && P[1] == ':' &&
           (P.size() == 2 || (P[2] == '\\' && P.size() > 3));
}

bool ParseVisits(std::string_view S, int16_t& Out) {
    if (S.empty() || S.size() > 5) return false;
    int v = 0;
    for (char c : S) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > 32767) return false;
    Out = int16_t(v);
    return true;
}

}  // namespace

bool ParseFavorites(std::string_view Text, TNaviFavorites& Out, std::string& Why, int& Dropped) {
    Out.Count = 0;
    Dropped = 0;
    const std::vector<std::string> lines = Lines(Text);
    if (lines.size() % 4 != 0) {
        Why = "The last record is cut short";
        return false;
    }
    TNaviFavorites read;
    for (std::size_t i = 0; i < lines.size(); i += 4) {
        const std::string record = "record " + std::to_string(i / 4 + 1) + ": ";
        TNaviFavorite f{lines[i], lines[i + 1], 0};
        if (f.Name.empty() || f.Name.size() > 255) {
            Why = record + "no name";
            return false;
        }
        if (f.Path.size() > 255 || !PathShape(f.Path)) {
            Why = record + "not a path: " + f.Path.substr(0, 80);
            return false;
        }
        if (!ParseVisits(lines[i + 2], f.Visits)) {
            Why = record + "not a number of visits: " + lines[i + 2].substr(0, 20);
            return false;
        }
        if (!lines[i + 3].empty()) {
            Why = record + "no empty line after it";
            return false;
        }
        if (read.Count == kNaviFavorites) {
            ++Dropped;
            continue;
        }
        read.Items[std::size_t(read.Count++)] = std::move(f);
    }
    Out = std::move(read);
    return true;
}

std::string FavoritesText(const TNaviFavorites& Favs) {
    std::string s;
    for (int i = 0; i < Favs.Count; ++i) {
        const TNaviFavorite& f = Favs.Items[std::size_t(i)];
        s += f.Name + "\r\n" + f.Path + "\r\n" + std::to_string(f.Visits) + "\r\n\r\n";
    }
    return s;
}

bool NoteFavoriteVisit(TNaviFavorites& Favs, std::string_view Name, std::string_view Path, int Visits) {
    for (int i = 0; i < Favs.Count; ++i) {
        TNaviFavorite& f = Favs.Items[std::size_t(i)];
        if (SameText(f.Name, Name) && SameText(f.Path, Path)) {
            if (f.Visits < 32767) ++f.Visits;
            return false;
        }
    }
    bool changed = false;
    while (Visits >= Favs.MinVisits) {
        if (Favs.Count < kNaviFavorites) {
            Favs.Items[std::size_t(Favs.Count++)] = {std::string(Name), std::string(Path),
                                                     int16_t(std::min(Visits, 32767))};
            return true;
        }
        if (Visits == Favs.MinVisits) break;
        // The table is full: the threshold rises and the favourites it leaves below make room.
        ++Favs.MinVisits;
        for (int i = Favs.Count - 1; i >= 0; --i) {
            if (Favs.Items[std::size_t(i)].Visits >= Favs.MinVisits) continue;
            Favs.Items[std::size_t(i)] = std::move(Favs.Items[std::size_t(Favs.Count - 1)]);
            --Favs.Count;
            changed = true;
        }
    }
    if (Favs.Count == kNaviFavorites && !changed)
        LogDebug("Navi", "AddToHistory", "The favourites are full, not added: " + std::string(Path));
    return changed;
}

// ---- Search ---------------------------------------------------------------------------------------------------

namespace {

constexpr uint8_t kAllButLabel = dos::faAnyFile & ~dos::faVolumeID;
// The entries one step looks at before it hands the loop back, when none of them is a folder to enter.
constexpr int kEntriesPerStep = 64;

// The level is done: its share is counted, and the parent's walk goes on with its next entry.
bool LeaveLevel(TNaviSearch& S) {
    if (S.Depth <= 1) {
        S.Done = 100;
        S.Depth = 0;
        return false;
    }
    S.Levels[std::size_t(S.Depth - 1)].Rec = {};
    --S.Depth;
    TNaviSearchLevel& parent = S.Levels[std::size_t(S.Depth - 1)];
    parent.FindResult = int16_t(dos::FindNext(parent.Rec));
    return true;
}

void ListMatches(TNaviSearch& S, TNaviSearchLevel& L, std::vector<TNaviMatch>& Matches) {
    dos::SearchRec rec;
    for (int err = dos::FindFirst(L.Folder + S.Mask, kAllButLabel, rec); err == 0; err = dos::FindNext(rec))
        if (!rec.Name.empty() && rec.Name[0] != '.') Matches.push_back({rec.Name, (rec.Attr & dos::faDirectory) != 0});
    L.SubCount = 0;
    for (int err = dos::FindFirst(L.Folder + "*.*", kAllButLabel, rec); err == 0; err = dos::FindNext(rec))
        if ((rec.Attr & dos::faDirectory) && !rec.Name.empty() && rec.Name[0] != '.' && L.SubCount < 32767)
            ++L.SubCount;
}

// Whether the walk may go into the folder Path: within the depth limit and DOS's path length, and
// on the drive it started on (a link inside the drive may point anywhere on the host).
bool MayEnter(TNaviSearch& S, const std::string& Path) {
    if (Path.size() >= kNaviMaxSearchPath) return false;
    if (S.Depth >= kNaviSearchLevels) {
        if (!S.DepthLogged)
            LogSystem("Navi", "SearchStep",
                      "Not searched below " + std::to_string(kNaviSearchLevels) + " levels: " + Path);
        S.DepthLogged = true;
        return false;
    }
    if (!dos::HostPath(Path)) {
        LogSystem("Navi", "SearchStep", "Not followed, it leads out of the drive: " + Path);
        return false;
    }
    return true;
}

}  // namespace

void NaviSearch_Start(TNaviSearch& S, std::string_view Root, std::string_view Mask) {
    for (int i = 0; i < S.Depth; ++i) S.Levels[std::size_t(i)].Rec = {};
    // A mask names entries of each folder; a path in it would lead the search elsewhere.
    const std::size_t cut = Mask.find_last_of("\\/:");
    if (cut != std::string_view::npos) Mask = Mask.substr(cut + 1);
    S.Mask = Mask.empty() ? "*.*" : std::string(Mask);
    S.Done = 0;
    S.DepthLogged = false;
    S.Depth = 1;
    TNaviSearchLevel& l = S.Levels[0];
    l = {};
    l.Folder = std::string(Root);
    if (l.Folder.empty() || l.Folder.back() != '\\') l.Folder += '\\';
    l.Share = 100;
}

bool NaviSearch_Step(TNaviSearch& S, std::string& Folder, std::vector<TNaviMatch>& Matches) {
    Folder.clear();
    Matches.clear();
    if (S.Depth < 1) return false;
    TNaviSearchLevel& l = S.Levels[std::size_t(S.Depth - 1)];
    if (l.Phase == 0) {
        ListMatches(S, l, Matches);
        Folder = l.Folder;
        if (l.SubCount > 0) {
            l.ChildShare = l.Share / l.SubCount;
            l.FindResult = int16_t(dos::FindFirst(l.Folder + "*.*", kAllButLabel, l.Rec));
            l.Phase = 1;
            return true;
        }
        S.Done += l.Share;
        return LeaveLevel(S);
    }
    for (int seen = 0; l.FindResult == 0 && seen < kEntriesPerStep; ++seen) {
        const dos::SearchRec& r = l.Rec;
        const bool folder = (r.Attr & dos::faDirectory) && !r.Name.empty() && r.Name[0] != '.';
        if (folder) {
            const std::string path = l.Folder + Capitalize(r.Name);
            if (MayEnter(S, path)) {
                ++S.Depth;
                TNaviSearchLevel& child = S.Levels[std::size_t(S.Depth - 1)];
                child = {};
                child.Folder = path + "\\";
                child.Share = l.ChildShare;
                return true;
            }
            // A folder left out still counts as searched, so the bar keeps its measure.
            S.Done += l.ChildShare;
        }
        l.FindResult = int16_t(dos::FindNext(l.Rec));
    }
    if (l.FindResult == 0) return true;
    return LeaveLevel(S);
}

int16_t NaviSearch_Progress(const TNaviSearch& S) { return int16_t(std::clamp(std::lround(S.Done * 10), 0L, 1000L)); }

}  // namespace kemra
