/*
 * Checks the text formats and the icon grid on strings and numbers held in memory, so no files or
 * windows are needed. The entry tests parse a text and look at the fields and what is derived from
 * them. The position tests cover odd lines, the limit on entries and a write followed by a read,
 * and the grid test walks one area until it is full.
 */
#include "desktop/DesktopEntry.h"

#include <gtest/gtest.h>

using qevo::DesktopEntry;

TEST(QevoEntry, ParsesKeysAtLineStartLaterLinesWin) {
    // Line ends are mixed on purpose: Type and Name end in CR LF, and the exact comparison of Type
    // below fails if the CR stays in the value. The backslash that ends TryExec and Path belongs
    // to the value and does not join the next line to it.
    DesktopEntry e = qevo::parse_desktop_entry(
        "Type=Application\r\n"
        "Name=Paint\r\n"
        "Exec=korvadine\n"
        "TryExec=c:\\deskapps\\\n"
        " Name=indented is no key\n"
        "Icon=ICONS\\korvadine.xpm\n"
        "Comment=first\n"
        "Comment=second\n"
        "Path=d:\\work\\\n"
        "MimeType=image/png\n"
        "Unknown=x\n"
        "Name=Paint2");  // no line end at the end of the file
    EXPECT_EQ(e.Type, "Application");
    EXPECT_EQ(e.Name, "Paint2");
    EXPECT_EQ(e.Exec, "korvadine");
    EXPECT_EQ(e.TryExec, "c:\\deskapps\\");
    EXPECT_EQ(e.Icon, "ICONS\\korvadine.xpm");
    EXPECT_EQ(e.Comment, "second");
    EXPECT_EQ(e.Path, "d:\\work\\");
    EXPECT_EQ(e.MimeType, "image/png");
    EXPECT_FALSE(e.is_folder());
}

TEST(QevoEntry, FolderTypeAndImageFile) {
    struct Case {
        const char* text;
        bool folder;
        const char* image;
    };
    // The folder test is a case-sensitive prefix match, so "DirectoryTree" counts and "directory"
    // does not. The image test accepts ".xpm" anywhere in Icon, which is why "a.xpm.bak" is kept
    // while "x.png" falls back to the default.
    const Case cases[] = {
        {"Type=Directory\nIcon=ICONS\\folder.xpm\n", true, "ICONS\\folder.xpm"},
        {"Type=DirectoryTree\n", true, "ICONS\\Exec.xpm"},
        {"Type=directory\nIcon=x.png\n", false, "ICONS\\Exec.xpm"},
        {"Icon=pics\\a.xpm.bak\n", false, "pics\\a.xpm.bak"},
        {"", false, "ICONS\\Exec.xpm"},
    };
    for (const Case& c : cases) {
        DesktopEntry e = qevo::parse_desktop_entry(c.text);
        EXPECT_EQ(e.is_folder(), c.folder) << c.text;
        EXPECT_EQ(e.image_file(), c.image) << c.text;
    }
}

TEST(QevoPositions, ReadsNameAndNumbersStopsAtEmptyName) {
    // The line ",5,5" has an empty name and ends the reading, so "After" is not in the table and
    // four entries remain.
    auto t = qevo::parse_icon_positions("Paint,300,200\nOdd,1,2,3\nBad,x,y\nNoComma\n,5,5\nAfter,1,1\n");
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].name, "Paint");
    EXPECT_EQ(t[0].x, 300);
    EXPECT_EQ(t[0].y, 200);
    EXPECT_EQ(t[1].x, 1);  // x after the first comma, y after the last
    EXPECT_EQ(t[1].y, 3);
    EXPECT_EQ(t[2].x, 0);
    EXPECT_EQ(t[3].name, "NoComma");
    std::string many;
    for (int i = 0; i < 250; ++i) many += "n" + std::to_string(i) + ",1,1\n";
    EXPECT_EQ(qevo::parse_icon_positions(many).size(), 200u);
}

TEST(QevoPositions, FirstOfTwoEqualNamesAndRoundTrip) {
    std::vector<qevo::IconPosition> t = {{"A", 1, 2}, {"B", 3, 4}, {"A", 5, 6}};
    ASSERT_NE(qevo::find_position(t, "A"), nullptr);
    EXPECT_EQ(qevo::find_position(t, "A")->x, 1);
    EXPECT_EQ(qevo::find_position(t, "a"), nullptr);  // names compare exactly
    // The name is far longer than any usual fixed line buffer, so a cut while writing or reading
    // would show in the comparison.
    std::string long_name(600, 'x');
    t.push_back({long_name, 7, 8});
    std::string text = qevo::format_icon_positions(t);
    EXPECT_EQ(text.substr(0, 14), "A,1,2\nB,3,4\nA,");
    auto back = qevo::parse_icon_positions(text);
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[3].name, long_name);  // written whole
    EXPECT_EQ(back[3].y, 8);
}

TEST(QevoGrid, ColumnsOf70NewColumn100RightStopWhenFull) {
    // Area 400 x 300: rows at 20, 90, 160, 230 (230 <= 230 still advances to 300), then 300 > 230.
    qevo::IconGrid g(400, 300);
    std::vector<std::pair<int, int>> places;
    // The limit of 100 places ends the loop with a failed comparison, rather than letting it run
    // forever, should full() never become true.
    while (!g.full() && places.size() < 100) {
        places.push_back({g.x(), g.y()});
        g.advance();
    }
    // Four columns of five places, 20 in all. The grid becomes full on the step after (320, 300),
    // so that place is still handed out.
    const std::vector<std::pair<int, int>> want = {
        {20, 20},   {20, 90},   {20, 160},  {20, 230},  {20, 300},  {120, 20},  {120, 90},
        {120, 160}, {120, 230}, {120, 300}, {220, 20},  {220, 90},  {220, 160}, {220, 230},
        {220, 300}, {320, 20},  {320, 90},  {320, 160}, {320, 230}, {320, 300},
    };
    EXPECT_EQ(places, want);
}
