// The screen sheet's readings of kemra.ini and theme values: the captions its drop-downs show, the
// slider position of a mode, and the menu styles and window backgrounds by name.
#include "shell/programs/settings/ScrSetup.h"

#include <gtest/gtest.h>

namespace kemra {
namespace {

TEST(ScrSetup, CaptionsAreTheLastNameCapitalised) {
    const std::pair<const char*, const char*> folders[] = {
        {"skin\\blue\\", "Blue"}, {"Skin\\DEFAULT\\", "Default"}, {"mouse\\neutral", "Neutral"}, {"ocean\\", "Ocean"}};
    for (const auto& [path, caption] : folders) EXPECT_EQ(FolderCaption(path), caption) << path;
    EXPECT_EQ(FileCaption("colors\\NIGHT.INI"), "Night");
    EXPECT_EQ(FileCaption("Colors\\default.ini"), "Default");
    EXPECT_EQ(FileCaption("plain"), "Plain");
}

// The listed heights give their own step; any other the nearest, the smaller of two as near.
TEST(ScrSetup, ModePositionIsTheNearestListedMode) {
    const std::pair<int, int> cases[] = {{400, 1}, {480, 2}, {600, 3}, {768, 4}, {1024, 5}, {0, 1},    {440, 1},
                                         {441, 2}, {540, 2}, {700, 4}, {896, 4}, {897, 5},  {4000, 5}, {-5, 1}};
    for (const auto& [y, pos] : cases) EXPECT_EQ(ModePosition(y), pos) << y;
}

TEST(ScrSetup, StylesAndBackgroundsAreFoundWithoutLetterCase) {
    EXPECT_EQ(MenuStyleIndex("NORMAL"), 0);
    EXPECT_EQ(MenuStyleIndex("xp"), 7);
    EXPECT_EQ(MenuStyleIndex("Papirus"), 6);
    EXPECT_EQ(MenuStyleIndex("Glass"), -1);
    EXPECT_EQ(WinBGIndex("SOLIDCOLOR"), 0);
    EXPECT_EQ(WinBGIndex("metal"), 2);
    EXPECT_EQ(WinBGIndex(""), -1);
}

}  // namespace
}  // namespace kemra
