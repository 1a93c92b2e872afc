// The shipped themes: every file a theme names is in the run tree, and the shell started with a
// theme's settings, written into kemra.ini as the screen sheet writes them, wears that theme.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "tests/ShellShots.h"

using kemra::testing::Find;
using kemra::testing::Indexed;
using kemra::testing::Px;
using kemra::testing::ReadBmp8;
using kemra::testing::ShellRun;

namespace {

namespace fs = std::filesystem;

using Section = std::map<std::string, std::string>;  // upper-cased key -> value as written

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// One section of an ini file.
Section ReadSection(const fs::path& file, const std::string& name) {
    Section out;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inside = line == "[" + name + "]";
            continue;
        }
        const auto eq = line.find('=');
        if (inside && eq != std::string::npos && line[0] != ';') out[Upper(line.substr(0, eq))] = line.substr(eq + 1);
    }
    return out;
}

// A DOS path of the run tree (backslashes, any case) as a host path; the tree's names are lower case.
fs::path InTree(const fs::path& tree, std::string dos) {
    std::replace(dos.begin(), dos.end(), '\\', '/');
    return tree / Lower(dos);
}

std::vector<fs::path> ThemeFiles(const fs::path& tree) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(tree / "themes"))
        if (Lower(e.path().extension().string()) == ".ini") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::set<std::string> FileNames(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(Lower(e.path().filename().string()));
    return out;
}

TEST(Themes, EveryFileAThemeNamesIsInTheRunTree) {
    const fs::path tree = KEMRA_RUN_TREE;
    const auto themes = ThemeFiles(tree);
    ASSERT_GE(themes.size(), 2u);
    // A skin holds every file the default skin holds, a cursor set every cursor the kernel loads.
    const std::set<std::string> skinFiles = FileNames(tree / "skin/default");
    const std::set<std::string> cursorFiles = FileNames(tree / "mouse/neutral");
    ASSERT_GE(skinFiles.size(), 51u);
    ASSERT_EQ(cursorFiles.size(), 19u);
    const std::set<std::string> popupStyles = {"NORMAL",   "TRANSPARENT", "STRIPED", "BLURRED",
                                               "GRADIENT", "METAL",       "PAPIRUS", "XP"};
    const std::set<std::string> backgrounds = {"SOLIDCOLOR", "STRIPED", "METAL"};
    std::set<std::string> names;
    for (const fs::path& file : themes) {
        SCOPED_TRACE(file.filename().string());
        Section t = ReadSection(file, "Theme");
        EXPECT_FALSE(t["NAME"].empty());
        names.insert(t["NAME"]);
        EXPECT_TRUE(fs::is_regular_file(InTree(tree, t["FONT"]))) << t["FONT"];
        const std::string skin = t["SKINDIR"], scheme = t["COLORSCHEME"], cursors = t["CURSORSDIR"];
        // The sheet shows the folder and file names without these parts.
        ASSERT_EQ(Lower(skin.substr(0, 5)), "skin\\");
        ASSERT_EQ(skin.back(), '\\');
        ASSERT_EQ(Lower(scheme.substr(0, 7)), "colors\\");
        ASSERT_EQ(Lower(scheme.substr(scheme.size() - 4)), ".ini");
        ASSERT_EQ(Lower(cursors.substr(0, 6)), "mouse\\");
        ASSERT_EQ(cursors.back(), '\\');
        for (const std::string& f : skinFiles) EXPECT_TRUE(fs::is_regular_file(InTree(tree, skin) / f)) << skin << f;
        for (const std::string& f : cursorFiles)
            EXPECT_TRUE(fs::is_regular_file(InTree(tree, cursors) / f)) << cursors << f;
        ASSERT_TRUE(fs::is_regular_file(InTree(tree, scheme))) << scheme;
        EXPECT_FALSE(ReadSection(InTree(tree, scheme), "Colors")["DESKTOP"].empty()) << scheme;
        const std::string palette = ReadSection(InTree(tree, scheme), "Palette")["PALETTE"];
        EXPECT_TRUE(fs::is_regular_file(InTree(tree, "colors\\" + palette))) << scheme << ": " << palette;
        EXPECT_TRUE(popupStyles.count(Upper(t["POPUPSTYLE"]))) << t["POPUPSTYLE"];
        EXPECT_TRUE(backgrounds.count(Upper(t["WINBGMODE"]))) << t["WINBGMODE"];
    }
    EXPECT_EQ(names.size(), themes.size()) << "two themes share a caption";
    EXPECT_TRUE(fs::is_regular_file(tree / "themes/default.ini"));
}

// The sample program's window at (100, 100) with a client of 260 x 120.
const std::string kPlaced = "Sample\r\n100 100\r\n260 120\r\n\r\n";

// The drop-down caption the sheet shows for a folder or file name: first letter upper case.
std::string Caption(std::string s) {
    s = Lower(s);
    if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// Pieces of a skin picture cut side by side: piece n of count.
Indexed Piece(const Indexed& img, int n, int count) {
    Indexed p;
    p.w = img.w / count;
    p.h = img.h;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) p.px.push_back(img.px[std::size_t(y) * img.w + n * p.w + x]);
    return p;
}

class ThemeRun : public ::testing::TestWithParam<const char*> {};

TEST_P(ThemeRun, TheShellWearsTheThemesSkinSchemeAndCursors) {
    ShellRun shell;
    const Section t = ReadSection(shell.dir / "themes" / GetParam(), "Theme");
    const std::string skin = t.at("SKINDIR"), scheme = t.at("COLORSCHEME"), cursors = t.at("CURSORSDIR");
    // Written as the screen sheet's "Спробувати" writes them.
    const std::string skinName = Caption(skin.substr(5, skin.size() - 6));
    const std::string schemeName = Caption(scheme.substr(7, scheme.size() - 11));
    const std::string cursorName = Caption(cursors.substr(6, cursors.size() - 7));
    const Section schemeColors = ReadSection(InTree(shell.dir, scheme), "Colors");
    const std::string palette = ReadSection(InTree(shell.dir, scheme), "Palette").at("PALETTE");
    const std::map<std::string, std::string> menuStyle = {
        {"NORMAL", "Normal"}, {"GRADIENT", "Gradient"}, {"METAL", "Metal"}, {"XP", "XP"}, {"STRIPED", "Striped"}};
    const std::map<std::string, std::string> background = {
        {"SOLIDCOLOR", "SolidColor"}, {"STRIPED", "Striped"}, {"METAL", "Metal"}};
    shell.setIni("Boot", "Font=" + t.at("FONT"));
    shell.setIni("Boot", "SkinDir=Skin\\" + skinName + "\\");
    shell.setIni("Graphics", "ColorScheme=Colors\\" + schemeName + ".Ini");
    shell.setIni("Graphics", "Palette=Colors\\" + palette);
    shell.setIni("Mouse", "CursorsDir=Mouse\\" + cursorName + "\\");
    shell.setIni("Menu", "Style=" + menuStyle.at(t.at("POPUPSTYLE")));
    shell.setIni("Boot", "WinBGMode=" + background.at(t.at("WINBGMODE")));
    std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << kPlaced;

    // The sample window, its popup menu open on the secondary button, the pointer on the desktop.
    ASSERT_EQ(shell.run("tick 10\nrun Sample\ntick 5\nclick 250 200 R\ntick 5\nmove 560 420\ntick 2\nkey F9\ntick 2\n"
                        "exit\n"),
              1)
        << shell.stderrText;
    const std::string log = shell.read("kemra.log");
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    EXPECT_EQ(log.find("damaged"), std::string::npos) << log;
    const auto shot = kemra::testing::ShotNumber(shell, 1);
    ASSERT_EQ(shot.Width, 640);

    // The scheme's desktop colour on the bare desktop.
    EXPECT_EQ(Px(shot, 600, 400), std::stoi(schemeColors.at("DESKTOP")));
    // The skin's pieces where they belong: the active close button at the title's right end, the
    // title's middle tile in the bar, the check box and the checked radio button in the menu.
    const fs::path dir = InTree(shell.dir, skin);
    const Indexed close = Piece(ReadBmp8(kemra::testing::ReadFile((dir / "win_clos.bmp").string())), 0, 3);
    const auto [cx, cy] = Find(shot, close, 300);
    EXPECT_GT(cx, 300);
    EXPECT_EQ(cy, 101);
    const Indexed middle = ReadBmp8(kemra::testing::ReadFile((dir / "win_movc.bmp").string()));
    for (int y = 0; y < middle.h; ++y) EXPECT_EQ(Px(shot, 200, 101 + y), middle.px[std::size_t(y) * middle.w]) << y;
    const Indexed check = ReadBmp8(kemra::testing::ReadFile((dir / "check.bmp").string()));
    EXPECT_GT(Find(shot, Piece(check, 0, 4), 250).first, 250) << "no unchecked box in the menu";
    const Indexed radio = ReadBmp8(kemra::testing::ReadFile((dir / "radio.bmp").string()));
    EXPECT_GT(Find(shot, Piece(radio, 2, 4), 250).first, 250) << "no chosen radio button in the menu";
    // The cursor set's arrow, resting on the desktop: its outline and its inside, one light and one
    // dark (the pointer blends them with what lies under it), light inside for the neutral set and
    // a light outline for the graphite one.
    std::vector<int> light;
    std::ifstream pal(InTree(shell.dir, "colors\\" + palette));
    for (int r, g, b; pal >> r >> g >> b;) light.push_back(r * 30 + g * 59 + b * 11);
    ASSERT_EQ(light.size(), 256u);
    const int outline = light[Px(shot, 560, 425)], inside = light[Px(shot, 562, 425)];
    if (cursorName == "Graphite") EXPECT_GT(outline, inside);
    else EXPECT_LT(outline, inside);
    // A solid window background is one colour across the client area, a metal one is textured.
    std::set<int> client;
    for (int x = 110; x < 240; ++x) client.insert(Px(shot, x, 180));
    if (t.at("WINBGMODE") == "SOLIDCOLOR") EXPECT_EQ(client.size(), 1u);
    else EXPECT_GT(client.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ThemeRun, ::testing::Values("graphite.ini", "steel.ini"), [](const auto& info) {
    std::string n = info.param;
    return n.substr(0, n.find('.'));
});

}  // namespace
