// What the navigation panel keeps apart from its window: the favourites it learns from the folders
// visited (and their file favorite.dat), and the file search that walks a folder tree in small steps.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DosFs.h"

namespace kemra {

// ---- Favourites -----------------------------------------------------------------------------------------------

constexpr int kNaviFavorites = 10;

struct TNaviFavorite {
    std::string Name;  // the folder's own name, "Комп'ютер" or "X:"
    std::string Path;  // the full path; empty for the computer view
    int16_t Visits = 0;
};

struct TNaviFavorites {
    std::array<TNaviFavorite, kNaviFavorites> Items;
    int16_t Count = 0;
    int16_t MinVisits = 1;  // starts at 1 at every start; only favourites above it displace others
};

// favorite.dat: records of four lines (name, path, visits, an empty line). False, with Why set and Out
// left empty, for a file that is damaged or cut short; records past the tenth are dropped (Dropped
// tells how many).
bool ParseFavorites(std::string_view Text, TNaviFavorites& Out, std::string& Why, int& Dropped);
std::string FavoritesText(const TNaviFavorites& Favs);

// A visit of the folder Name at Path, which the history now lists Visits times: a favourite's count
// grows; a new folder takes a free place, or raises the threshold and displaces the favourites below it
// when it has been visited more often than the threshold. True when the table's entries changed.
bool NoteFavoriteVisit(TNaviFavorites& Favs, std::string_view Name, std::string_view Path, int Visits);

// ---- Search ---------------------------------------------------------------------------------------------------

constexpr int kNaviSearchLevels = 24;
// A folder path the search enters must stay shorter than this (DOS's own limit).
constexpr std::size_t kNaviMaxSearchPath = 79;

struct TNaviSearchLevel {
    std::string Folder;  // ends in "\"
    double Share = 0;    // this folder's share of the whole search
    platform::dos::SearchRec Rec;
    int16_t SubCount = 0;
    double ChildShare = 0;
    int16_t FindResult = 0;
    uint8_t Phase = 0;  // 0 list matches, 1 walk subfolders
};

struct TNaviSearch {
    std::string Mask;
    double Done = 0;    // 0 .. 100
    int16_t Depth = 0;  // the level worked on (1-based); 0 when no search runs
    bool DepthLogged = false;
    std::array<TNaviSearchLevel, kNaviSearchLevels> Levels;
};

// One match of a step: its name as the drive holds it, and whether it is a folder.
struct TNaviMatch {
    std::string Name;
    bool IsDir = false;
};

// Starts at Root (a folder path with or without its final "\").
void NaviSearch_Start(TNaviSearch& S, std::string_view Root, std::string_view Mask);
// One step. When it listed a folder's matches, Folder (ending in "\") and Matches say so. False when
// the search has ended (or none runs).
bool NaviSearch_Step(TNaviSearch& S, std::string& Folder, std::vector<TNaviMatch>& Matches);
// 0 .. 1000.
int16_t NaviSearch_Progress(const TNaviSearch& S);

}  // namespace kemra
