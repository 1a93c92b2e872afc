/*
 * Runs the side panel with its three tabs: folders, a file search and a history, all working on
 * one TNaviData record in Me->Data. Rows, crumbs and menu items that name a place lead to
 * OpenPath, which sets CurrentPath, rebuilds the crumbs, notes the visit and refills the folder
 * list. A handler that wants the place being left on the back list must call PushCurrentPlace
 * before OpenPath, because it reads CurrentPath. The search advances in steps from Me->OnIdle and
 * adds its matches as they come. Settings and favourites are read in NaviInit and written back in
 * NaviClose.
 */
#include "shell/programs/navi/Navi.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/FileDlgPaths.h"
#include "shell/controls/InpLine.h"
#include "shell/controls/ListBox.h"
#include "shell/controls/ProgressBar.h"
#include "shell/controls/TabSet.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"
#include "shell/kernel/ProgData.h"

namespace kemra {

using namespace platform::literals;
namespace dos = platform::dos;

namespace {

constexpr const char* kIniFile = "prog\\navi\\navi.ini";
constexpr const char* kFavFile = "prog\\navi\\favorite.dat";
constexpr const char* kFavBadFile = "prog\\navi\\favorite.bad";
// The order must match the table of picture pointers in NaviInit, which pairs the two by index;
// NaviClose frees by the same list.
constexpr const char* kPics[] = {"pic\\comp.bmp",     "pic\\up.bmp",      "pic\\folder.bmp",  "pic\\file.bmp",
                                 "pic\\d_floppy.bmp", "pic\\d_fixed.bmp", "pic\\d_cdrom.bmp", "pic\\b_search.bmp",
                                 "pic\\b_back.bmp",   "pic\\b_favor.bmp", "pic\\b_go.bmp",    "pic\\b_stop.bmp"};
constexpr auto kComputer = "Комп'ютер"_cp866;
constexpr auto kTab1 = "Комп"_cp866;
constexpr auto kTab2 = "Пошук"_cp866;
constexpr auto kTab3 = "Iсторiя"_cp866;
constexpr std::size_t kMaxPath = 255;
// The lists' hidden last column: what a row stands for.
constexpr char kKindCodes[] = {'C', 'D', 'F', '-'};
// Columns count from 1. A search row holds caption, folder and kind; a history row holds name,
// time, folder and kind. A column added in between must move these numbers too.
constexpr int kSearchKindCol = 3, kHistoryDirCol = 3, kHistoryKindCol = 4;

TNaviData& D(PProg Me) { return *static_cast<TNaviData*>(Me->Data); }

bool SameText(std::string_view A, std::string_view B) { return UpperCase(A) == UpperCase(B); }

std::string KindCode(TNaviRowKind K) { return std::string(1, kKindCodes[K]); }
// The inverse of KindCode; both index kKindCodes by the kind's value, so codes and enum must keep
// one order. An empty or unknown text counts as a file.
TNaviRowKind KindOfCode(std::string_view S) {
    for (int k = 0; k < 4; ++k)
        if (!S.empty() && S[0] == kKindCodes[k]) return TNaviRowKind(k);
    return nkFile;
}

// "C:\DOS\UTIL" -> C:, DOS, UTIL; "" -> none.
std::vector<std::string> Elements(std::string_view Path) {
    std::vector<std::string> el;
    std::size_t at = 0;
    while (at < Path.size()) {
        std::size_t bs = Path.find('\\', at);
        if (bs == std::string_view::npos) bs = Path.size();
        // Empty pieces are dropped, so "C:\" gives just "C:" and a doubled backslash adds no
        // element.
        if (bs > at) el.emplace_back(Path.substr(at, bs - at));
        at = bs + 1;
    }
    return el;
}

// The path of the first N elements: 2 of C:, DOS, UTIL give "C:\DOS". N = 0 gives "", the computer
// view, and an N beyond the end gives the whole path.
std::string JoinElements(const std::vector<std::string>& El, std::size_t N) {
    std::string p;
    for (std::size_t i = 0; i < N && i < El.size(); ++i) p += (i ? "\\" : "") + El[i];
    return p;
}

PImage DrivePic(TNaviData& d, char Letter) {
    const int l = std::toupper(static_cast<unsigned char>(Letter)) - 'A';
    // Anything but a letter falls to type 0, which shows the fixed disk picture; the range test
    // also keeps the index inside the 26 entries.
    const uint8_t t = l >= 0 && l < 26 ? d.DriveTypes[std::size_t(l)] : 0;
    return t == 1 ? d.FloppyPic : t == 2 ? d.CdromPic : d.FixedPic;
}

PImage FilePicture(TNaviData& d, std::string_view Name) {
    PImage p = FileTypeIcon(Name);
    return p ? p : d.FilePic;
}

PImage KindPic(TNaviData& d, TNaviRowKind K, std::string_view Name) {
    // Name counts only for a drive, whose letter picks the picture, and for a file, whose type
    // does.
    switch (K) {
        case nkComputer: return d.CompPic;
        case nkDrive: return DrivePic(d, Name.empty() ? 'C' : Name[0]);
        case nkFolder: return d.FolderPic;
        default: return FilePicture(d, Name);
    }
}

// The picture of a place by its path: the computer, a drive or a folder.
PImage PlacePic(TNaviData& d, std::string_view Path) {
    if (Path.empty()) return d.CompPic;
    // Two characters can only be a drive such as "C:", as CurrentPath is kept without a trailing
    // backslash.
    return Path.size() == 2 ? DrivePic(d, Path[0]) : d.FolderPic;
}

std::string TimeText() {
    const dos::DateTime t = dos::Now();
    // "23:59" and its end mark take six bytes; the remainders hold each part to two digits so the
    // text fits.
    char s[8];
    std::snprintf(s, sizeof s, "%02d:%02d", t.Hour % 100, t.Minute % 100);
    return s;
}

std::string DateText(uint32_t Packed) {
    const dos::DateTime t = dos::UnpackTime(Packed);
    char s[16];
    std::snprintf(s, sizeof s, "%02d/%02d/%04d", t.Day % 100, t.Month % 100, t.Year % 10000);
    return s;
}

// Tabs count from 1: folders, search, history.
bool OnTab(PProg Me, int Tab) { return TabSet_GetIndex(D(Me).Tabs) == Tab; }

// A list whose rows changed is drawn again when its tab is the one shown (an invisible list would
// erase its area, over the shown tab).
void RedrawList(PCtl List) {
    // While InOnInit is set nothing is drawn piece by piece; the same test guards the other
    // redraws in the panel.
    if (List && List->Visible && !InOnInit) ListBox_Redraw(List);
}

void Repaint(PProg Me) {
    if (!InOnInit) RepaintWindow(Me);
}

// ---- Tabs -------------------------------------------------------------------------------------------------

void ShowTab(PProg Me, PCtl) {
    TNaviData& d = D(Me);
    const int tab = TabSet_GetIndex(d.Tabs);
    auto show = [](PCtl c, bool on) {
        if (c) c->Visible = on ? 1 : 0;
    };
    show(d.BackBtn, tab == 1);
    show(d.FavBtn, tab == 1);
    // This turns on all crumbs of the path; NaviPaint then hides those that don't fit the window's
    // height.
    for (int i = 0; i < d.CrumbCount; ++i) show(d.Crumbs[std::size_t(i)], tab == 1);
    show(d.FolderList, tab == 1);
    for (PCtl c : {d.MaskInput, d.StartBtn, d.StopBtn, d.Progress}) show(c, tab == 2);
    show(d.SearchList, tab == 2);
    show(d.HistoryList, tab == 3);
    PCtl focus = tab == 1 ? d.FolderList : tab == 2 ? d.MaskInput : d.HistoryList;
    // During NaviInit the focus is only noted, without the redrawing that a change of focus and a
    // repaint would bring.
    if (InOnInit) {
        Me->FocusCtl = focus;
        return;
    }
    SetFocusCtl(Me, focus);
    RepaintWindow(Me);
}

// The tab set tells ShowTab of the change.
void SwitchToFolders(PProg Me) { TabSet_SetIndex(D(Me).Tabs, 1); }

// ---- Favourites -----------------------------------------------------------------------------------------------

void OnMenuPathClick(void* Sender, TMenuItem* Item);

// Rebuilds the menu from the whole table, so it must run after a change to d.Favorites. Each item
// carries its path as the hint, where OnMenuPathClick reads it.
void BuildFavoritesMenu(PProg Me) {
    TNaviData& d = D(Me);
    FreeMenu(d.FavMenu);
    if (d.Favorites.Count > 0) d.FavMenu = NewMenu();
    for (int i = 0; i < d.Favorites.Count; ++i) {
        const TNaviFavorite& f = d.Favorites.Items[std::size_t(i)];
        AddMenuItem(d.FavMenu, f.Name, "", f.Path, PlacePic(d, f.Path), 1, OnMenuPathClick);
    }
    if (d.FavBtn) {
        // A disabled button also makes NaviKey refuse the shortcut, so an empty table offers no
        // menu by mouse or key.
        d.FavBtn->Enabled = d.Favorites.Count > 0 ? 1 : 0;
        if (!InOnInit && d.FavBtn->Visible) Button_Redraw(d.FavBtn);
    }
}

// The table is kept only when the whole file reads well: a damaged one would teach wrong places.
void LoadFavorites(PProg Me) {
    TNaviData& d = D(Me);
    d.Favorites = {};
    // A missing file is normal and gives an empty table without a log entry. One that exists but
    // can't be read is marked damaged, so that SaveFavorites does not write over it.
    const auto text = dos::ReadFile(kFavFile);
    if (!text) {
        if (FileExists(kFavFile)) {
            LogError("Navi", "LoadFavorites", std::string("Cannot read ") + kFavFile);
            LogCont(std::string("The file is kept as ") + kFavBadFile);
            d.FavoritesDamaged = true;
        }
        return;
    }
    std::string why;
    int dropped = 0;
    if (!ParseFavorites(*text, d.Favorites, why, dropped)) {
        LogError("Navi", "LoadFavorites", std::string("Damaged file, starting with no favourites: ") + kFavFile);
        LogCont(why);
        LogCont(std::string("The file is kept as ") + kFavBadFile);
        d.FavoritesDamaged = true;
        return;
    }
    if (dropped > 0)
        LogError(
            "Navi", "LoadFavorites",
            "More than " + std::to_string(kNaviFavorites) + " favourites, " + std::to_string(dropped) + " left out");
    // Reached only with a good table. The returns above leave the button disabled, as NaviInit set
    // it just before.
    BuildFavoritesMenu(Me);
}

void SaveFavorites(PProg Me) {
    if (D(Me).FavoritesDamaged) {
        // An earlier damaged copy is removed first, since its name must be free for the rename;
        // only the latest one is kept.
        if (FileExists(kFavBadFile)) dos::EraseFile(kFavBadFile);
        if (dos::RenameFile(kFavFile, kFavBadFile) != 0) {
            LogError("Navi", "SaveFavorites", std::string("Cannot keep the damaged file as ") + kFavBadFile);
            return;  // rather no new list than the old one lost
        }
    }
    // The new table is written only after a damaged file has been moved aside. A failed write is
    // logged and the panel goes on closing.
    if (!MakeFoldersFor(kFavFile) || !dos::WriteFileAtomic(kFavFile, FavoritesText(D(Me).Favorites)))
        LogError("Navi", "SaveFavorites", std::string("Cannot write ") + kFavFile);
}

// ---- History --------------------------------------------------------------------------------------------------

bool IsPlaceRow(const TListItem* It, int KindCol) { return KindOfCode(ListBox_CellText(It, KindCol)) != nkFile; }

void AddHistoryRow(PProg Me, bool First, std::string_view Name, PImage Pic, std::string_view Time, std::string_view Dir,
                   TNaviRowKind Kind) {
    // First puts the row on top; otherwise it goes under the top row. A file run from the folder
    // list goes second, so the top row remains the current place and AddToHistory still recognises
    // it.
    PCtl h = D(Me).HistoryList;
    if (!(First ? ListBox_AddFirst(h, Name, Pic, 0) : ListBox_InsertSecond(h, Name, Pic, 0))) return;
    // The columns belong to the row just added, in the order that kHistoryDirCol and
    // kHistoryKindCol count on.
    ListBox_AddColumn(h, Time, nullptr);
    ListBox_AddColumn(h, Dir, nullptr);
    ListBox_AddColumn(h, KindCode(Kind), nullptr);
}

void AddToHistory(PProg Me, const std::string& Name, const std::string& Dir, TNaviRowKind Kind) {
    TNaviData& d = D(Me);
    PCtl h = d.HistoryList;
    // Two rows are the same place when name and folder agree in any case; file rows never match,
    // even with the same name.
    auto same = [&](const TListItem* it) {
        return it && IsPlaceRow(it, kHistoryKindCol) && SameText(ListBox_CellText(it, 1), Name) &&
               SameText(ListBox_CellText(it, kHistoryDirCol), Dir);
    };
    // Opening the place that is already on top adds no second row, but its visits are still
    // counted below.
    if (!same(ListBox_GetItem(h, 1))) AddHistoryRow(Me, true, Name, KindPic(d, Kind, Name), TimeText(), Dir, Kind);
    const std::string path = Kind == nkComputer ? "" : Kind == nkDrive ? Name : Dir + "\\" + Name;
    // Visits are the place's rows in the whole list, the new one included. Going C:, C:\DOS, C:
    // leaves two rows for C:, so visits is 2. The menu is rebuilt only when NoteFavoriteVisit
    // reports a change.
    int visits = 0;
    for (int i = 1; i <= ListBox_GetCount(h); ++i) visits += same(ListBox_GetItem(h, i)) ? 1 : 0;
    if (NoteFavoriteVisit(d.Favorites, Name, path, visits)) BuildFavoritesMenu(Me);
    RedrawList(h);
}

// ---- Back list ------------------------------------------------------------------------------------------------

void AddBackEntry(PProg Me, const std::string& Name, const std::string& FullPath, PImage Picture) {
    TNaviData& d = D(Me);
    // A place already listed is left where it stands, not moved to the newest end.
    for (int i = 0; i < d.BackCount; ++i)
        if (SameText(d.BackEntries[std::size_t(i)].FullPath, FullPath)) return;
    if (d.BackCount == kNaviBackEntries) {
        LogDebug("Navi", "AddBackEntry",
                 "The back list holds " + std::to_string(kNaviBackEntries) +
                     " places, the oldest is dropped: " + d.BackEntries[0].FullPath);
        // Moves the entries one slot down over the oldest; the count drops by one, so the new
        // entry takes the last slot.
        std::move(d.BackEntries.begin() + 1, d.BackEntries.end(), d.BackEntries.begin());
        --d.BackCount;
    }
    d.BackEntries[std::size_t(d.BackCount++)] = {Name, FullPath, Picture};
    FreeMenu(d.BackMenu);
    d.BackMenu = NewMenu();
    // Entries are stored oldest first and added to the menu from the end, which puts the newest
    // place at the top.
    for (int i = d.BackCount - 1; i >= 0; --i) {
        const TNaviBackEntry& e = d.BackEntries[std::size_t(i)];
        AddMenuItem(d.BackMenu, e.Name, "", e.FullPath, e.Picture, 1, OnMenuPathClick);
    }
    d.BackBtn->Enabled = 1;
    if (!InOnInit && d.BackBtn->Visible) Button_Redraw(d.BackBtn);
}

// The place shown now, as the back list keeps it.
void PushCurrentPlace(PProg Me) {
    TNaviData& d = D(Me);
    // The last element is the menu caption: "C:\DOS\UTIL" shows as UTIL with the full path as its
    // hint. The computer view has no elements and takes its own name.
    const std::vector<std::string> el = Elements(d.CurrentPath);
    AddBackEntry(Me, el.empty() ? kComputer.str() : el.back(), d.CurrentPath, PlacePic(d, d.CurrentPath));
}

// ---- Folders --------------------------------------------------------------------------------------------------

void FillFolderList(PProg Me, std::string_view Select) {
    TNaviData& d = D(Me);
    PCtl list = d.FolderList;
    ListBox_Clear(list);
    // FolderRows runs beside the list: list row i is FolderRows[i - 1]. Both are cleared together,
    // and a record is pushed only after the list took its row, so an early break keeps them in
    // step.
    d.FolderRows.clear();
    if (d.CurrentPath.empty()) {
        for (char l = 'A'; l <= 'Z'; ++l) {
            // Type 3 marks a letter that NaviInit found no use for; 0, 1 and 2 are shown as fixed
            // disk, floppy and CD-ROM.
            if (d.DriveTypes[std::size_t(l - 'A')] > 2) continue;
            const std::string caption = std::string(1, l) + ":";
            if (!ListBox_AddItem(list, caption, DrivePic(d, l), 0)) break;
            d.FolderRows.push_back({caption, nkDrive});
        }
    } else {
        struct Entry {
            std::string Name, Caption;
            bool Dir;
            int64_t Size;
            uint32_t Time;
        };
        std::vector<Entry> entries;
        dos::SearchRec rec;
        for (int err = dos::FindFirst(d.CurrentPath + "\\*.*", dos::faAnyFile & ~dos::faVolumeID, rec); err == 0;
             err = dos::FindNext(rec)) {
            // Drops "." and "..", since the crumbs lead upwards; other names that begin with a dot
            // are left out too.
            if (rec.Name.empty() || rec.Name[0] == '.') continue;
            // Stops reading at the list's limit. The sort comes after, so what is left out depends
            // on the directory's order, not on the alphabet.
            if (int(entries.size()) >= kListMaxItems) {
                LogError("Navi", "FillFolderList", "Too many entries, the rest not shown: " + d.CurrentPath);
                break;
            }
            entries.push_back({rec.Name, Capitalize(rec.Name), (rec.Attr & dos::faDirectory) != 0, rec.Size, rec.Time});
        }
        // Folders come before files, each group by caption regardless of case: folders DOS and
        // TEMP, then the files AUTOEXEC.BAT and README.TXT.
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (a.Dir != b.Dir) return a.Dir;
            return UpperCase(a.Caption) < UpperCase(b.Caption);
        });
        for (const Entry& e : entries) {
            if (!ListBox_AddItem(list, e.Caption, e.Dir ? d.FolderPic : FilePicture(d, e.Name), 0)) break;
            ListBox_AddColumn(list, e.Dir ? "" : GroupDigits(std::to_string(e.Size)), nullptr);
            ListBox_AddColumn(list, DateText(e.Time), nullptr);
            // The record keeps the name as the directory gave it, while the list shows the
            // capitalized caption; the hidden difference matters to nobody comparing through
            // SameText.
            d.FolderRows.push_back({e.Name, e.Dir ? nkFolder : nkFile});
        }
    }
    // The first row is the default and 0 stands for an empty list. Select replaces it only when a
    // row has that name.
    int select = d.FolderRows.empty() ? 0 : 1;
    for (std::size_t i = 0; !Select.empty() && i < d.FolderRows.size(); ++i)
        if (SameText(d.FolderRows[i].Name, Select)) {
            select = int(i) + 1;
            break;
        }
    ListBox_SetIndex(list, select);
    if (!InOnInit) ListBox_ScrollToSel(list);
}

void OnCrumbClick(PProg Me, PCtl Sender);

void DestroyCrumbs(PProg Me) {
    TNaviData& d = D(Me);
    for (int i = 0; i < d.CrumbCount; ++i) DestroyCtl(Me, d.Crumbs[std::size_t(i)]);
    // The slots are cleared together with the count, so no pointer to a destroyed control is left
    // for ShowTab, NaviPaint or NaviKey.
    d.Crumbs.fill(nullptr);
    d.CrumbCount = 0;
}

// A crumb per element of the path after "Комп'ютер": buttons up to the last, which is a label.
void BuildCrumbs(PProg Me, const std::vector<std::string>& El) {
    TNaviData& d = D(Me);
    // "C:\DOS" has two elements and gives three crumbs: a button for the computer, a button for C:
    // and a label for DOS.
    const int n = int(El.size()) + 1;
    for (int i = 0; i < n; ++i) {
        const std::string caption = i == 0 ? kComputer.str() : El[std::size_t(i - 1)];
        PImage pic = i == 0 ? d.CompPic : i == 1 ? DrivePic(d, caption[0]) : d.FolderPic;
        PCtl c = i == n - 1 ? Label_Create(Me, caption, pic, lsBoxed, laLeft)
                            : Button_Create(Me, caption, pic, 1, OnCrumbClick);
        // CrumbCount grows only with crumbs that exist, so the loops over d.Crumbs stay right when
        // one can't be created.
        if (!c) break;
        c->FocusTarget = nullptr;
        c->Visible = OnTab(Me, 1) ? 1 : 0;
        d.Crumbs[std::size_t(d.CrumbCount++)] = c;
    }
}

// Shows the place P ("" the computer view), selecting the row Select; the history and the
// favourites learn the visit.
void OpenPath(PProg Me, std::string P, std::string_view Select = {}) {
    TNaviData& d = D(Me);
    // "C:\" becomes "C:" and "C:\DOS\" becomes "C:\DOS", the form the rest of the panel compares
    // and joins.
    if (P.size() > 2 && P.back() == '\\') P.pop_back();
    std::vector<std::string> el = Elements(P);
    // The computer takes a crumb of its own, so at most kNaviCrumbs - 1 elements fit. Cutting here
    // is what keeps BuildCrumbs inside the array.
    if (int(el.size()) >= kNaviCrumbs) {
        el.resize(std::size_t(kNaviCrumbs - 1));
        P = JoinElements(el, el.size());
        LogError(
            "Navi", "OpenPath",
            "The path has more elements than the panel's " + std::to_string(kNaviCrumbs) + " crumbs; opening " + P);
    }
    DestroyCrumbs(Me);
    d.CurrentPath = P;
    BuildCrumbs(Me, el);
    // The folder column gets the parent's path: "C:\DOS\UTIL" is noted as UTIL in "C:\DOS". A
    // drive and the computer have no parent there.
    if (el.empty()) AddToHistory(Me, kComputer.str(), "", nkComputer);
    else if (el.size() == 1) AddToHistory(Me, el[0], "", nkDrive);
    else AddToHistory(Me, el.back(), JoinElements(el, el.size() - 1), nkFolder);
    FillFolderList(Me, Select);
    // The focus moves only while the folder tab is shown, so callers on another tab switch first.
    if (OnTab(Me, 1)) {
        if (InOnInit) Me->FocusCtl = d.FolderList;
        else SetFocusCtl(Me, d.FolderList);
    }
    Repaint(Me);
}

// The folder of a saved path that is still there, or the nearest one above it; the computer view
// when its drive is gone.
std::string ExistingPlace(std::string P) {
    while (P.size() > 2 && !FolderExists(P)) P = ParentFolder(P);
    // The climb ends at the drive. For C:\DOS\OLD with OLD gone the answer is C:\DOS; with no
    // drive C: it is "".
    if (P.size() == 2 && !FolderExists(P)) P.clear();
    return P.size() < 2 ? std::string() : P;
}

void OnCrumbClick(PProg Me, PCtl Sender) {
    TNaviData& d = D(Me);
    int k = -1;
    // The last crumb is the label of the current place and has no click, so the loop stops before
    // it.
    for (int i = 0; i + 1 < d.CrumbCount; ++i)
        if (d.Crumbs[std::size_t(i)] == Sender) k = i;
    if (k < 0) return;
    const std::vector<std::string> el = Elements(d.CurrentPath);
    // Crumb k stands for the first k elements, so element k is the folder just left. In
    // C:\DOS\UTIL a click on C: is k = 1: it opens "C:" and selects DOS there.
    const std::string left = std::size_t(k) < el.size() ? el[std::size_t(k)] : "";
    PushCurrentPlace(Me);
    // OpenPath destroys the crumbs, the clicked one among them, so Sender must not be used from
    // here on.
    OpenPath(Me, JoinElements(el, std::size_t(k)), left);
}

void OnFolderEnter(PProg Me, PCtl) {
    TNaviData& d = D(Me);
    const int i = ListBox_GetIndex(d.FolderList);
    if (i < 1 || i > int(d.FolderRows.size())) return;
    // A copy, not a reference: OpenPath refills FolderRows while the row is still needed for the
    // path.
    const TNaviRow row = d.FolderRows[std::size_t(i - 1)];
    if (row.Kind == nkFile) {
        AddHistoryRow(Me, false, Capitalize(row.Name), FilePicture(d, row.Name), TimeText(), d.CurrentPath, nkFile);
        RedrawList(d.HistoryList);
        RunFile(d.CurrentPath + "\\" + row.Name);
        return;
    }
    const std::string path = d.CurrentPath.empty() ? row.Name : d.CurrentPath + "\\" + Capitalize(row.Name);
    // Entering a folder needs one more crumb, so a full row of them refuses here. Without this
    // test OpenPath would cut the path and open the same folder again.
    if (d.CrumbCount >= kNaviCrumbs || path.size() > kMaxPath) {
        LogError("Navi", "OnFolderEnter",
                 "Too deep for the panel's " + std::to_string(kNaviCrumbs) + " crumbs and " + std::to_string(kMaxPath) +
                     " characters: " + path);
        return;
    }
    PushCurrentPlace(Me);
    OpenPath(Me, path);
}

// Finds the record by the item's position, relying on list and FolderRows running in step. The
// pointer holds only until the next FillFolderList.
const TNaviRow* RowOfItem(TNaviData& d, const TListItem* Item) {
    for (int i = 1; Item && i <= int(d.FolderRows.size()); ++i)
        if (ListBox_GetItem(d.FolderList, i) == Item) return &d.FolderRows[std::size_t(i - 1)];
    return nullptr;
}

void OnFolderHint(PProg Me, PCtl List, TListItem* Item) {
    TNaviData& d = D(Me);
    const TNaviRow* r = RowOfItem(d, Item);
    std::string hint;
    if (r && r->Kind == nkDrive) {
        const uint8_t t = d.DriveTypes[std::size_t(std::toupper(static_cast<unsigned char>(r->Name[0])) - 'A')];
        if (t == 1) hint = "Дисковод"_cp866.str();
        else if (t == 2) hint = "Дисковод CD-ROM"_cp866.str();
        else {
            // The label is read only for a drive shown as a fixed disk; pointing at a floppy or
            // CD-ROM row does not ask the drive for one.
            const std::string label = VolumeLabel(r->Name[0]);
            hint = "Жорсткий диск"_cp866.str() + (label.empty() ? "" : " " + label);
        }
    } else if (r && r->Kind == nkFolder) {
        hint = d.CurrentPath + "\\" + Capitalize(r->Name);
    } else if (r) {
        // Two lines parted by "\r": the file's type, then its size taken from the list's second
        // column with the digits already grouped.
        hint = FileTypeName(r->Name) + "\r" + std::string(ListBox_CellText(Item, 2)) + " байт"_cp866.str();
    }
    ReassignPStr(hint, List->Hint);
}

// Serves both the back menu and the favourites menu. ExistingPlace comes first because a path kept
// there may have been deleted since.
void OnMenuPathClick(void* Sender, TMenuItem* Item) {
    PProg Me = static_cast<PProg>(Sender);
    if (!Me || !Me->Data) return;
    const std::string path = PStr(Item->Hint);  // the menu may be rebuilt on the way
    OpenPath(Me, ExistingPlace(path));
}

void ShowButtonMenu(PProg Me, PCtl Btn, PMenuItem Menu) {
    if (Menu) ShowMenu(Me, Menu, Btn->Rect.X1, Btn->Rect.Y2 + 1);
}

void OnHistoryEnter(PProg Me, PCtl) {
    TNaviData& d = D(Me);
    const TListItem* it = ListBox_GetSelItem(d.HistoryList);
    if (!it) return;
    // Copied out of the row before OpenPath, which adds rows to this same list.
    const std::string name(ListBox_CellText(it, 1)), dir(ListBox_CellText(it, kHistoryDirCol));
    const TNaviRowKind kind = KindOfCode(ListBox_CellText(it, kHistoryKindCol));
    if (kind == nkFile) {
        RunFile(dir + "\\" + name);
        return;
    }
    // The tab changes first, so that OpenPath finds the folder tab shown, makes the crumbs visible
    // and moves the focus to the list.
    SwitchToFolders(Me);
    OpenPath(Me, kind == nkComputer ? "" : kind == nkDrive ? name : dir + "\\" + name);
}

// ---- Search ---------------------------------------------------------------------------------------------------

void SearchStep(PProg Me);

void OnSearchStart(PProg Me, PCtl) {
    TNaviData& d = D(Me);
    // The computer view has no path to search in, so the button does nothing there.
    if (d.CurrentPath.empty()) return;
    NaviSearch_Start(d.Search, d.CurrentPath, InpLine_GetText(d.MaskInput));
    LogSystem("Navi", "OnSearchStart", "Searching " + d.CurrentPath + " for " + d.Search.Mask);
    ListBox_Clear(d.SearchList);
    RedrawList(d.SearchList);
    Progress_SetPos(d.Progress, 0);
    // From now on each idle call runs one step. A new start while a search is running restarts
    // d.Search and empties the list.
    Me->OnIdle = SearchStep;
}

// Only the stepping ends; rows found so far stay and can still be opened.
void OnSearchStop(PProg Me, PCtl) {
    Progress_SetPos(D(Me).Progress, 0);
    Me->OnIdle = EmptyProc;
}

// A folder's matches under a header row for the folder, at the top of the list.
void AddFound(PProg Me, const std::string& Folder, const std::vector<TNaviMatch>& Matches) {
    TNaviData& d = D(Me);
    PCtl list = d.SearchList;
    const std::string f = Folder.size() > 2 && Folder.back() == '\\' ? Folder.substr(0, Folder.size() - 1) : Folder;
    // A drive's header keeps "C:" as caption with an empty folder. "C:\DOS\UTIL" is split into the
    // caption UTIL and the folder "C:\DOS", which OnSearchEnter joins again.
    const bool root = f.size() <= 2;
    const std::size_t bs = f.rfind('\\');
    const std::string caption = root || bs == std::string::npos ? f : f.substr(bs + 1);
    if (!ListBox_AddFirst(list, caption, root ? DrivePic(d, f[0]) : d.FolderPic, 0)) return;
    ListBox_AddColumn(list, root || bs == std::string::npos ? "" : f.substr(0, bs), nullptr);
    ListBox_AddColumn(list, KindCode(root ? nkDrive : nkFolder), nullptr);
    // Each match goes directly under the header and pushes the earlier ones down, so they are
    // added backwards: C, B, A ends as header, A, B, C.
    for (auto m = Matches.rbegin(); m != Matches.rend(); ++m) {
        if (!ListBox_InsertSecond(list, Capitalize(m->Name), m->IsDir ? d.FolderPic : FilePicture(d, m->Name), 0))
            break;
        ListBox_AddColumn(list, f, nullptr);
        ListBox_AddColumn(list, KindCode(m->IsDir ? nkFolder : nkFile), nullptr);
    }
    // A row is selected only when none is, so later folders don't take the selection away from the
    // user.
    if (ListBox_GetIndex(list) < 1) ListBox_SetIndex(list, 1);
    RedrawList(list);
}

void SearchStep(PProg Me) {
    if (!Me->Data) return;
    TNaviData& d = D(Me);
    std::string folder;
    std::vector<TNaviMatch> matches;
    const bool running = NaviSearch_Step(d.Search, folder, matches);
    // Matches are shown before running is tested, because the last step may bring some too.
    if (!matches.empty()) AddFound(Me, folder, matches);
    const int16_t pos = NaviSearch_Progress(d.Search);
    // The bar is set only when its position changed; many steps in a row can give the same value.
    if (KindOf<TProgressData>(d.Progress).Pos != pos) Progress_SetPos(d.Progress, pos);
    if (running) return;
    Me->OnIdle = EmptyProc;
    LogSystem("Navi", "SearchStep", "All OK! " + std::to_string(ListBox_GetCount(d.SearchList)) + " rows");
}

void OnSearchEnter(PProg Me, PCtl) {
    TNaviData& d = D(Me);
    const TListItem* it = ListBox_GetSelItem(d.SearchList);
    if (!it) return;
    const std::string caption(ListBox_CellText(it, 1)), folder(ListBox_CellText(it, 2));
    const TNaviRowKind kind = KindOfCode(ListBox_CellText(it, kSearchKindCol));
    if (kind == nkFile) {
        // The file goes on top of the history here, as its folder need not be the place the panel
        // shows.
        AddHistoryRow(Me, true, caption, FilePicture(d, caption), TimeText(), folder, nkFile);
        RunFile(folder + "\\" + caption);
        return;
    }
    const std::string path = kind == nkComputer ? "" : kind == nkDrive ? caption : folder + "\\" + caption;
    SwitchToFolders(Me);
    // The place being left is noted before OpenPath replaces CurrentPath.
    PushCurrentPlace(Me);
    OpenPath(Me, path);
}

// ---- Window -----------------------------------------------------------------------------------------------

void NaviPaint(PProg Me) {
    if (!Me->Data) return;
    TNaviData& d = D(Me);
    const TRect& c = Me->ClientRect;
    const int W = c.X2 - c.X1 + 1, H = c.Y2 - c.Y1 + 1;
    if (W <= 1) return;  // slid away
    TabSet_Paint(d.Tabs, 0, 2, W - 3, H - 29);
    Button_Paint(d.CloseBtn, 1, H - 24, 100);
    // Tab 1: the staircase of crumbs, each a row lower and 4 pixels further right than its parent.
    // When it would push the list out of the window, the crumbs next to "Комп'ютер" give way.
    Button_Paint(d.BackBtn, 1, 28, 35);
    Button_Paint(d.FavBtn, 40, 28, 74);
    // The crumbs that fit, 22 pixels each, between the top of the staircase and a list of at least
    // three rows. Never below two, so the computer and the current place always show.
    const int fit = std::max(2, (H - 30 - 3 * kListRowHeight - 58) / 22);
    const int hidden = std::max(0, d.CrumbCount - fit);
    const bool tab1 = OnTab(Me, 1);
    int row = 0;
    for (int i = 1; i <= d.CrumbCount; ++i) {
        PCtl crumb = d.Crumbs[std::size_t(i - 1)];
        // With six crumbs and room for four, hidden is 2: crumb 1 stays, 2 and 3 give way, and 4
        // to 6 move up beneath it.
        const bool shown = i == 1 || i > hidden + 1;
        crumb->Visible = tab1 && shown ? 1 : 0;
        if (!shown) continue;
        const int x1 = 4 * row + 1, y1 = 22 * row + 55;
        // Each button ends 4 pixels short of the next one's right edge. With four shown the edges
        // are W - 16, W - 12, W - 8 and, for the label, W - 4.
        if (i < d.CrumbCount) Button_Paint(crumb, x1, y1, W - 4 - 4 * (d.CrumbCount - hidden - 1 - row));
        else Label_Paint(crumb, x1, y1, W - 4);
        ++row;
    }
    // row is now the number of crumbs shown, so the list begins right below the last of them and
    // takes the remaining height.
    ListBox_Paint(d.FolderList, 1, 22 * row + 58, W - 4, H - 30);
    // Tab 2.
    InpLine_Paint(d.MaskInput, 1, 28, W - 5);
    Button_Paint(d.StartBtn, 1, 55, W - 35);
    Button_Paint(d.StopBtn, W - 30, 55, W - 5);
    Progress_Paint(d.Progress, 1, 80, W - 5);
    ListBox_Paint(d.SearchList, 1, 110, W - 5, H - 30);
    // Tab 3.
    ListBox_Paint(d.HistoryList, 1, 55, W - 5, H - 30);
}

bool NaviKey(PProg Me, char Key, char ExtKey) {
    if (!Me->Data || !OnTab(Me, 1)) return false;
    TNaviData& d = D(Me);
    // Backspace, and the extended code 0x73 too, go up one level.
    if (Key == 8 || (Key == 0 && uint8_t(ExtKey) == 0x73)) {
        if (d.CrumbCount < 2) return false;
        // The last crumb is the current place, so its parent is two from the count: with three
        // crumbs that is index 1. Pressing it runs OnCrumbClick, so the back list and the
        // selection work as with the mouse.
        PressCtl(Me, d.Crumbs[std::size_t(d.CrumbCount - 2)]);
        return true;
    }
    if (Key != 0) return false;
    PCtl btn = uint8_t(ExtKey) == 0x30 ? d.BackBtn : uint8_t(ExtKey) == 0x21 ? d.FavBtn : nullptr;
    if (!btn || !btn->Enabled) return false;
    PressCtl(Me, btn);
    return true;
}

void* NaviMessage(PProg Me, PProg, std::string_view Msg, void*) {
    if (!Me->Data) return nullptr;
    TNaviData& d = D(Me);
    if (Msg == "GetDir") {
        if (d.CurrentPath.empty()) return nullptr;
        // The answer stays the panel's own string: the next "GetDir" replaces it and NaviClose
        // frees it. The computer view has no directory and answers null.
        ReassignPStr(d.CurrentPath, d.PathAnswer);
        return d.PathAnswer;
    }
    // Hands out the menu itself, not a copy; BuildFavoritesMenu frees it on the next rebuild.
    if (Msg == "GetFavoritesMenu") return d.FavMenu;
    return nullptr;
}

void NaviClose(PProg Me) {
    if (!Me->Data) return;
    TNaviData& d = D(Me);
    // The favourites are written while the record still exists; everything below takes it apart.
    SaveFavorites(Me);
    for (const char* p : kPics) FreeRes(p);
    FreeMenu(d.FavMenu);
    FreeMenu(d.BackMenu);
    // A panel slid away keeps the width it had when shown.
    int width = Me->WinRect.X2 - Me->WinRect.X1;
    // A width below the minimum can only come from a slid-away window, so the one it would be
    // restored to is taken instead.
    if (width < Me->MinX) width = Me->RestoreRect.X2 - Me->RestoreRect.X1;
    OpenProgIni(kIniFile, "Navi");
    SetInt("Width", std::max<int>(width, Me->MinX));
    SetStr("Path", d.CurrentPath);
    SaveIni();
    CloseProgIni(kIniFile);
    if (d.PathAnswer) FreePStr(d.PathAnswer, "Navi - OnClose");
    // Last, since d and the strings freed above live in the record.
    FreeProgData<TNaviData>(Me);
}

PCtl MenuButton(PProg Me, PImage Pic, std::string_view Hint, TCtlNotify Click) {
    PCtl b = Button_Create(Me, "", Pic, 1, Click);
    // The null is passed on; NaviInit tests all its controls together once they are created.
    if (!b) return nullptr;
    Button_SetGlyph(b, bgDropDown);
    b->FocusTarget = nullptr;
    ReassignPStr(Hint, b->Hint);
    return b;
}

// The panel is at least as wide as its row of tabs in this session's font and window look.
int TabRowWidth() {
    DefaultFontScope font;
    // Four pixels of margin, then each caption with 7 more. Captions of 30, 35 and 45 pixels give
    // 4 + 37 + 42 + 52 = 135, and 147 with the least frame of 12.
    int w = 4;
    for (std::string_view tab : {kTab1.view(), kTab2.view(), kTab3.view()}) w += TextWidth(tab) + 7;
    // A skinned look's frame is not in its insets: room for it is kept all the same.
    const TWinLook* look = FindWinLook("BlueWin");
    return w + std::max(12, look ? look->Insets.X1 + look->Insets.X2 : 0);
}

void NaviInit(PProg Me) {
    Me->OnPaint = NaviPaint;
    Me->OnKey = NaviKey;
    Me->OnMessage = NaviMessage;
    Me->OnClose = NaviClose;
    OpenProgIni(kIniFile, "Navi");
    int width = GetInt("Width", 0);  // 0: none kept yet
    const std::string path = GetStr("Path", "");
    CloseProgIni(kIniFile);
    ReassignPStr("Навiгатор"_cp866.view(), Me->WinTitle);
    Me->MinX = int16_t(std::max(140, TabRowWidth()));
    Me->MinY = 330;
    if (!NewProgData<TNaviData>(Me, "Navi")) return;
    TNaviData& d = D(Me);
    // A width from the file that would hide the panel or fill the screen is brought back within reason.
    const int most = std::max<int>(Me->MinX, (WorkArea.X2 - WorkArea.X1) / 2);
    if (width == 0) width = Me->MinX;  // a first start opens as narrow as the tabs allow
    // With MinX 160 and most 319, a stored 500 becomes 319 and a stored 50 becomes 160. A missing
    // width was set to MinX above and is not logged.
    if (width < Me->MinX || width > most) {
        LogError("Navi", "OnInit",
                 "Width " + std::to_string(width) + " out of range, using " +
                     std::to_string(std::clamp(width, int(Me->MinX), most)));
        width = std::clamp(width, int(Me->MinX), most);
    }
    // Activatable before too: the panel takes the keys at once when it opens.
    Me->Activatable = 1;
    InitPanelWindow(Me, "BlueWin", sdLeft, wbSlide, int16_t(width));
    Me->Activatable = 1;
    DrawWindowAni(Me);

    PImage* pics[] = {&d.CompPic,  &d.UpPic,     &d.FolderPic, &d.FilePic,  &d.FloppyPic, &d.FixedPic,
                      &d.CdromPic, &d.SearchPic, &d.BackPic,   &d.FavorPic, &d.GoPic,     &d.StopPic};
    // Each pointer gets the picture of the same index in kPics.
    for (std::size_t i = 0; i < std::size(kPics); ++i) *pics[i] = LoadPicRes(kPics[i]);
    d.Tabs = TabSet_Create(Me, 0, ShowTab);
    for (std::string_view tab : {kTab1.view(), kTab2.view(), kTab3.view()}) TabSet_AddTab(d.Tabs, tab, "", nullptr);
    d.BackBtn = MenuButton(Me, d.BackPic, "Назад (Alt+B)"_cp866.view(),
                           [](PProg p, PCtl) { ShowButtonMenu(p, D(p).BackBtn, D(p).BackMenu); });
    d.FavBtn = MenuButton(Me, d.FavorPic, "Улюбленi папки (Alt+F)"_cp866.view(),
                          [](PProg p, PCtl) { ShowButtonMenu(p, D(p).FavBtn, D(p).FavMenu); });

    const char cd = FirstCdDrive();
    const int cds = CdDriveCount();
    for (char l = 'A'; l <= 'Z'; ++l) {
        const int t = DriveType(l);
        // The CD-ROM range is tested first and wins over what DriveType says: with two drives from
        // E, both E and F get 2. Otherwise 0 and 1 are kept and any other answer becomes 3, which
        // FillFolderList skips.
        d.DriveTypes[std::size_t(l - 'A')] = uint8_t(cds > 0 && l >= cd && l < cd + cds ? 2 : t == 0 || t == 1 ? t : 3);
    }

    d.FolderList = ListBox_Create(Me, false);
    ListBox_SetOnEnter(d.FolderList, OnFolderEnter);
    ListBox_SetOnItemHint(d.FolderList, OnFolderHint);
    ListBox_SetColumn(d.FolderList, 2, lcRight, true);
    d.FolderList->AutoRedraw = 0;

    d.SearchList = ListBox_Create(Me, false);
    ListBox_SetOnEnter(d.SearchList, OnSearchEnter);
    ListBox_SetColumn(d.SearchList, kSearchKindCol, lcLeft, false);
    d.MaskInput = InpLine_Create(Me, "*.*", d.SearchPic);
    d.StartBtn = Button_Create(Me, "Почати пошук"_cp866.view(), d.GoPic, 1, OnSearchStart);
    d.StopBtn = Button_Create(Me, "", d.StopPic, 1, OnSearchStop);
    if (d.StopBtn) ReassignPStr("Зупинити пошук"_cp866.view(), d.StopBtn->Hint);
    // The range of 0 to 1000 is the scale on which SearchStep sets the position.
    d.Progress = Progress_Create(Me, 0, 1000, 0, 0);

    d.HistoryList = ListBox_Create(Me, false);
    ListBox_SetOnEnter(d.HistoryList, OnHistoryEnter);
    ListBox_SetColumn(d.HistoryList, kHistoryKindCol, lcLeft, false);
    // The history opens with the computer as its top row, so a first OpenPath of the computer view
    // finds it there and adds no second one.
    AddHistoryRow(Me, true, kComputer.view(), d.CompPic, "", "", nkComputer);

    d.CloseBtn = Button_Create(Me, "Закрити"_cp866.view(), PicCancel, 1, [](PProg p, PCtl) { CloseProg(p); });
    if (!d.Tabs || !d.BackBtn || !d.FavBtn || !d.FolderList || !d.SearchList || !d.MaskInput || !d.StartBtn ||
        !d.StopBtn || !d.Progress || !d.HistoryList || !d.CloseBtn) {
        // Nothing is left that could call back into a record that is gone.
        LogError("Navi", "OnInit", "Not enough memory for the panel's controls");
        while (Me->Ctls) DestroyCtl(Me, Me->Ctls);
        // NaviClose returns at once without a record, so the pictures have to be given back here.
        for (const char* p : kPics) FreeRes(p);
        FreeProgData<TNaviData>(Me);
        return;
    }
    d.BackBtn->Enabled = 0;
    d.FavBtn->Enabled = 0;
    // Before OpenPath, which counts its visit in the table; loading afterwards would throw that
    // visit away.
    LoadFavorites(Me);
    ShowTab(Me, nullptr);
    Me->FocusCtl = d.FolderList;
    // The folder kept from the last session is opened through ExistingPlace, as it or its drive
    // may be gone by now.
    OpenPath(Me, ExistingPlace(path));
}

}  // namespace

void NaviUnitInit() { RegBuiltIn(kNaviName, "Навiгацiйна панель"_cp866.view(), "pic\\i_navi.bmp", NaviInit); }

}  // namespace kemra
