#include "shell/programs/navi/NaviTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/TestDrive.h"

namespace kemra {
namespace {

TEST(NaviFavorites, AFileIsReadWholeOrRefused) {
    const std::string good = "Docs\r\nC:\\Docs\r\n3\r\n\r\nC:\nC:\n1\n\n";
    TNaviFavorites f;
    std::string why;
    int dropped = -1;
    ASSERT_TRUE(ParseFavorites(good, f, why, dropped)) << why;
    ASSERT_EQ(f.Count, 2);
    EXPECT_EQ(f.Items[0].Path, "C:\\Docs");
    EXPECT_EQ(f.Items[0].Visits, 3);
    EXPECT_EQ(f.Items[1].Name, "C:");
    EXPECT_EQ(dropped, 0);
    // What it writes reads back the same.
    TNaviFavorites again;
    ASSERT_TRUE(ParseFavorites(FavoritesText(f), again, why, dropped));
    EXPECT_EQ(FavoritesText(again), FavoritesText(f));

    const char* bad[] = {
        "Docs\r\nC:\\Docs\r\n",               // cut short
        "Docs\r\nC:\\Docs\r\n3\r\n",          // no empty line after the last record
        "Docs\r\nC:\\Docs\r\nmany\r\n\r\n",   // visits not a number
        "Docs\r\nC:\\Docs\r\n99999\r\n\r\n",  // more than 16 bits
        "Docs\r\nC:\\Docs\r\n-1\r\n\r\n",     // negative
        "\r\nC:\\Docs\r\n3\r\n\r\n",          // no name
        "Docs\r\n/etc/passwd\r\n3\r\n\r\n",   // no DOS path
        "Docs\r\nC:\\Docs\r\n3\r\nx\r\n",     // no empty line between records
        "\x01\x02\x03\x04",                   // noise
    };
    for (const char* text : bad) {
        TNaviFavorites out;
        out.Count = 5;
        EXPECT_FALSE(ParseFavorites(text, out, why, dropped)) << text;
        EXPECT_EQ(out.Count, 0) << text;
        EXPECT_FALSE(why.empty());
    }
    // Past the tenth record the rest is dropped, and said.
    std::string many;
    for (int i = 0; i < 13; ++i) many += "F" + std::to_string(i) + "\r\nC:\\F" + std::to_string(i) + "\r\n1\r\n\r\n";
    ASSERT_TRUE(ParseFavorites(many, f, why, dropped));
    EXPECT_EQ(f.Count, kNaviFavorites);
    EXPECT_EQ(dropped, 3);
    EXPECT_EQ(f.Items[9].Name, "F9");
}

TEST(NaviFavorites, AFullTableMakesRoomOnlyForAFolderVisitedMoreThanTheThreshold) {
    TNaviFavorites f;
    // First visits take the free places; a later visit of one counts up (letter case ignored).
    EXPECT_TRUE(NoteFavoriteVisit(f, "DOS", "C:\\DOS", 1));
    EXPECT_FALSE(NoteFavoriteVisit(f, "Dos", "C:\\Dos", 2));
    EXPECT_EQ(f.Count, 1);
    EXPECT_EQ(f.Items[0].Visits, 2);
    for (int i = 1; i < kNaviFavorites; ++i)
        EXPECT_TRUE(NoteFavoriteVisit(f, "F" + std::to_string(i), "C:\\F" + std::to_string(i), 1));
    ASSERT_EQ(f.Count, kNaviFavorites);
    // Full: a folder seen as often as the threshold is not added, the table stays whole.
    EXPECT_FALSE(NoteFavoriteVisit(f, "New", "C:\\New", 1));
    EXPECT_EQ(f.Count, kNaviFavorites);
    EXPECT_EQ(f.MinVisits, 1);
    // One seen more often raises the threshold, which drops the favourites below it, and takes a place.
    EXPECT_TRUE(NoteFavoriteVisit(f, "New", "C:\\New", 2));
    EXPECT_EQ(f.MinVisits, 2);
    ASSERT_EQ(f.Count, 2);
    EXPECT_EQ(f.Items[0].Name, "DOS");
    EXPECT_EQ(f.Items[1].Name, "New");
    EXPECT_EQ(f.Items[1].Visits, 2);
}

}  // namespace
}  // namespace kemra

namespace kemra {
namespace {

// Steps a search to its end; each folder's matches in the order they were listed.
std::vector<std::string> RunSearch(TNaviSearch& S, std::vector<int16_t>* Progress = nullptr) {
    std::vector<std::string> found;
    std::string folder;
    std::vector<TNaviMatch> matches;
    for (int guard = 0; guard < 10000; ++guard) {
        const bool running = NaviSearch_Step(S, folder, matches);
        for (const TNaviMatch& m : matches) found.push_back(folder + m.Name + (m.IsDir ? "\\" : ""));
        if (Progress) Progress->push_back(NaviSearch_Progress(S));
        if (!running) break;
    }
    return found;
}

TEST(NaviSearch, ListsEachFoldersMatchesAndTheBarMeasuresTheTreeByShares) {
    platform::testing::ScratchDrive c;
    for (const char* d : {"A", "B", "C", "D/E", "D/F"}) c.mkdir(d);
    c.write("top.txt", "");
    c.write("B/one.txt", "");
    c.write("B/two.TXT", "");
    c.write("D/F/deep.txt", "");
    c.write("D/F/skip.bmp", "");
    TNaviSearch s;
    // A path in the mask is no way out of the folder searched.
    NaviSearch_Start(s, "C:", "..\\*.txt");
    EXPECT_EQ(s.Mask, "*.txt");
    std::vector<int16_t> bar;
    EXPECT_EQ(RunSearch(s, &bar),
              (std::vector<std::string>{"C:\\top.txt", "C:\\B\\one.txt", "C:\\B\\two.TXT", "C:\\D\\F\\deep.txt"}));
    // The root's four folders take a quarter each: the leaf A alone moves the bar by 250, D's two
    // halves by 125 each; the end is 1000.
    EXPECT_NE(std::find(bar.begin(), bar.end(), 250), bar.end());
    EXPECT_NE(std::find(bar.begin(), bar.end(), 875), bar.end());
    EXPECT_EQ(bar.back(), 1000);
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    // A folder without subfolders: its matches, and the end at once.
    NaviSearch_Start(s, "C:\\B", "*.*");
    bar.clear();
    EXPECT_EQ(RunSearch(s, &bar).size(), 2u);
    EXPECT_EQ(bar, (std::vector<int16_t>{1000}));
}

}  // namespace
}  // namespace kemra
