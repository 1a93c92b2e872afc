// "Navi", the navigation panel docked at the left screen edge, with three tabs: "Комп" browses drives
// and folders through a staircase of path elements and a list, "Пошук" searches the folder tree for a
// mask in idle steps, "Iсторiя" lists the folders and files visited. Enter on a file starts it by its
// type. It keeps a back list of the last ten places and learns up to ten favourite folders
// (prog\navi\favorite.dat); its width and folder live in prog\navi\navi.ini. The file dialog asks it
// for its folder ("GetDir").
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/kernel/KernelOps.h"
#include "shell/programs/navi/NaviTables.h"

namespace kemra {

constexpr const char* kNaviName = "Navi";
constexpr int kNaviCrumbs = 30;
constexpr int kNaviBackEntries = 10;

// What a row of the panel's lists stands for.
enum TNaviRowKind : uint8_t { nkComputer, nkDrive, nkFolder, nkFile };

struct TNaviRow {
    std::string Name;  // as the drive holds it; "X:" for a drive
    TNaviRowKind Kind = nkFile;
};

struct TNaviBackEntry {
    std::string Name, FullPath;
    PImage Picture = nullptr;
};

struct TNaviData {
    PCtl Tabs = nullptr, CloseBtn = nullptr, FolderList = nullptr, SearchList = nullptr, HistoryList = nullptr;
    std::array<PCtl, kNaviCrumbs> Crumbs{};
    int16_t CrumbCount = 0;
    std::string CurrentPath;           // "" the computer view, "C:" a root, "C:\DOS" below it
    PString PathAnswer = nullptr;      // the answer to "GetDir"
    std::vector<TNaviRow> FolderRows;  // FolderRows[N - 1] is FolderList's item N
    PImage CompPic = nullptr, UpPic = nullptr, FolderPic = nullptr, FilePic = nullptr, FloppyPic = nullptr,
           FixedPic = nullptr, CdromPic = nullptr, SearchPic = nullptr, BackPic = nullptr, FavorPic = nullptr,
           GoPic = nullptr, StopPic = nullptr;
    PCtl BackBtn = nullptr, FavBtn = nullptr;
    std::array<TNaviBackEntry, kNaviBackEntries> BackEntries;
    int16_t BackCount = 0;
    PMenuItem BackMenu = nullptr, FavMenu = nullptr;
    std::array<uint8_t, 26> DriveTypes{};  // 0 fixed, 1 removable, 2 CD-ROM, 3 none
    PCtl MaskInput = nullptr, StartBtn = nullptr, StopBtn = nullptr, Progress = nullptr;
    TNaviSearch Search;
    TNaviFavorites Favorites;
    bool FavoritesDamaged = false;  // favorite.dat was refused: kept as favorite.bad before the new one
};

// Registers "Navi" (the unit's initialisation).
void NaviUnitInit();

}  // namespace kemra
