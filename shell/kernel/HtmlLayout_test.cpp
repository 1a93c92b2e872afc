/*
 * Lays out small HTML pages for a known view size and checks the items, the page height, the log
 * lines and, near the end, the drawing. A page passes through LoadHTMLText, BreakToChunks and
 * ParseChunks, which leave their results in global lists; the tests read these through the
 * fixture's helpers. Expected positions are mostly computed from the font's own measures, so they
 * do not depend on one particular font height. The fixture has to prepare log, palette, colour
 * cube and font before a layout and free the lists afterwards, because the globals outlive a test.
 */
#include "shell/kernel/HtmlLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/DosFs.h"
#include "platform/Memory.h"
#include "platform/Presenter.h"
#include "platform/TestDrive.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/GraphicsTestScreen.h"
#include "shell/graphics/Log.h"
#include "shell/kernel/HtmlPage.h"

namespace kemra {
namespace {

std::string ReadHost(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A GIF of 256 colours whose codes are all literals (a Clear code every 250 keeps them 9 bits wide).
std::string MakeGif(int w, int h, const std::vector<uint8_t>& pixels) {
    // GIF numbers are 16 bits with the low byte first: 300 is written as 44, 1.
    auto word = [](std::string& s, int v) { s += char(v & 255), s += char(v >> 8); };
    std::string f = "GIF87a";
    word(f, w), word(f, h);
    f += char(0xF7), f += char(0), f += char(0);
    for (int i = 0; i < 256; ++i) f += char(i), f += char(255 - i), f += char((i * 3) & 255);
    f += ',';
    word(f, 0), word(f, 0), word(f, w), word(f, h);
    f += char(0), f += char(8);
    std::vector<int> codes{256};
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // A decoder adds a table entry for each code after the first that follows a Clear,
        // starting at 258. With 250 literals the table grows to 258 + 249 = 507, below the 512 at
        // which codes would become 10 bits wide.
        if (i && i % 250 == 0) codes.push_back(256);
        codes.push_back(pixels[i]);
    }
    codes.push_back(257);
    std::string data;
    uint32_t acc = 0;
    int bits = 0;
    // Codes are packed from the low bit up. After the first code (256, 9 bits) one byte 0 goes out
    // and a single 1 bit waits in acc; the next code is placed above it.
    for (int c : codes) {
        acc |= uint32_t(c) << bits;
        for (bits += 9; bits >= 8; bits -= 8, acc >>= 8) data += char(acc & 255);
    }
    if (bits) data += char(acc & 255);
    // Each data block starts with a one-byte length, so it holds at most 255 bytes. The zero
    // length after the loop ends the data and the semicolon ends the file.
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::string part = data.substr(at, 255);
        f += char(part.size());
        f += part;
    }
    f += char(0), f += ';';
    return f;
}

// Fixture that gives each test a screen, a scratch drive with palette and log, and the page font.
// The font's bytes stay in the member font, which must not change while it is in use.
class HtmlLayoutTest : public kemra::testing::Screen {
protected:
    platform::testing::ScratchDrive drive;
    std::string font;

    void SetUp() override {
        Screen::SetUp();
        // KEMRA_RUN_TREE must be set, as a path cannot be made from a null pointer.
        const std::filesystem::path tree = std::getenv("KEMRA_RUN_TREE");
        font = ReadHost(tree / "fonts" / "dflt.chr");
        ASSERT_FALSE(font.empty()) << "the page font is built into the run tree";
        drive.write("colors/kemra.pal", ReadHost(tree / "colors" / "kemra.pal"));
        Log::Init("kemra.log", true);
        ASSERT_TRUE(LoadPalette("colors\\kemra.pal", Palette));
        SetPalette();
        ClearColorCache();
        MakeColorCube();
        HtmlFont = font;
    }
    void TearDown() override {
        // The lists are global and would carry a page over into the next test. HtmlFont and
        // FontPtr are cleared because the font member dies with the fixture.
        FreeSrcLines();
        FreeChunks();
        FreePageItems();
        HtmlFont = {};
        FontPtr = nullptr;
        FontKind = fkNone;
        Log::Done();
        Screen::TearDown();
    }

    // Runs the three steps in the order they depend on: source lines, chunks, items. No page file
    // is loaded, so HtmlPageDrive is not set here. With the default width of 400, lines run from X
    // 3 to X 397.
    static void Layout(std::string_view page, int w = 400, int h = 300) {
        LoadHTMLText(page);
        BreakToChunks();
        ParseChunks(w, h);
    }
    // Keeps the list order, which the tests rely on when they index the result; -1 takes every
    // kind. The pointers do not outlive FreePageItems.
    static std::vector<THtmlItem*> Items(int kind = -1) {
        std::vector<THtmlItem*> r;
        for (THtmlItem* it = HtmlItemHead; it; it = it->Next)
            if (kind < 0 || it->Kind == kind) r.push_back(it);
        return r;
    }
    static std::vector<std::string> Texts() {
        std::vector<std::string> r;
        for (THtmlItem* it : Items(hiText)) r.push_back(PStr(it->Text));
        return r;
    }
    // TextWidthVFont is not given a font, so the page font is made current first; it stays current
    // afterwards.
    int W(std::string_view s, int size = 1, uint8_t flags = 0) const {
        SetFont(font);
        return TextWidthVFont(s, HtmlSizeScale[size], flags);
    }
    int H(int size = 1) const { return VFontHeight(font, HtmlSizeScale[size]); }
    int A(int size) const { return VFontAscent(font, HtmlSizeScale[size]); }
    // Splits the log at CR LF. A CR LF at the very end adds no empty line, so lines.back() is the
    // last message; a last line without one still counts.
    std::vector<std::string> LogLines() {
        std::string text = drive.read("kemra.log");
        std::vector<std::string> r;
        for (std::size_t at = 0; at < text.size();) {
            std::size_t e = text.find("\r\n", at);
            if (e == std::string::npos) e = text.size();
            r.push_back(text.substr(at, e - at));
            at = e + 2;
        }
        return r;
    }
    // The ASSERT leaves only this helper, which is enough to keep the reads below from going
    // through a null item; the calling test runs on.
    static void ExpectBox(const THtmlItem* it, int x1, int y1, int x2, int y2, const char* what) {
        ASSERT_NE(it, nullptr) << what;
        EXPECT_EQ(it->X1, x1) << what;
        EXPECT_EQ(it->Y1, y1) << what;
        EXPECT_EQ(it->X2, x2) << what;
        EXPECT_EQ(it->Y2, y2) << what;
    }
};

TEST_F(HtmlLayoutTest, TextRunsOnOneLineKeepTheirBlanksAndStyles) {
    Layout("<title>Help</title>outside<body>Hello <b>big</b> <i><u>world</u></i>");
    ASSERT_EQ(Texts(), (std::vector<std::string>{"Hello", "big", "world"}));
    EXPECT_EQ(HtmlTitle, "Help");
    const auto t = Items(hiText);
    const int sp = W(" "), spBold = W(" ", 1, fsBold);
    // The first item starts at (3, 3), and X2 and Y2 are inclusive, hence the - 1: a word 30
    // pixels wide covers X 3 to 32.
    ExpectBox(t[0], 3, 3, 3 + W("Hello") - 1, 3 + H() - 1, "Hello");
    // The blank after a text is measured in the style of that text.
    const int x1 = 3 + W("Hello") + sp;
    ExpectBox(t[1], x1, 3, x1 + W("big", 1, fsBold) - 1, 3 + H() - 1, "big");
    EXPECT_EQ(t[2]->X1, x1 + W("big", 1, fsBold) + spBold);
    EXPECT_EQ(t[1]->State.Flags, fsBold);
    EXPECT_EQ(t[2]->State.Flags, fsItalic | fsUnderline);
    EXPECT_EQ(t[0]->State.Flags, 0);
    EXPECT_EQ(HtmlPageHeight, 3 + H() - 1);
}

TEST_F(HtmlLayoutTest, LongTextWrapsAtTheLineEndAndLongWordsAreCut) {
    std::string para;
    for (int i = 0; i < 40; ++i) para += "word" + std::to_string(i) + " ";
    Layout("<body>" + para);
    const auto t = Items(hiText);
    ASSERT_GT(t.size(), 2u);
    std::string joined;
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_LE(t[i]->X2, 397) << i;
        EXPECT_EQ(t[i]->X1, 3) << "one run per line, each at the line start";
        if (i) EXPECT_EQ(t[i]->Y1, t[i - 1]->Y1 + H() + 2);
        joined += (i ? " " : "") + PStr(t[i]->Text);
    }
    // The blank at which a line wraps is stored in neither run, so one blank between the runs
    // rebuilds the text. The last blank of para belongs to no run and is added here.
    EXPECT_EQ(joined + " ", para);

    // A word wider than the line: cut after the last character that fits, never before the second.
    struct Case {
        int width;
        std::size_t minPiece;
    } cases[] = {{60, 2}, {8, 1}};
    // At width 60 each piece but the last must have two letters or more. At width 8 the line ends
    // at X 5, where even a single letter may stick out, so only pieces of several letters are
    // checked against the edge.
    for (const Case& c : cases) {
        Layout("<body>" + std::string(40, 'M'), c.width);
        std::string all;
        const auto pieces = Items(hiText);
        for (THtmlItem* it : pieces) {
            const std::string s = PStr(it->Text);
            if (it != pieces.back()) EXPECT_GE(s.size(), c.minPiece) << c.width;
            if (s.size() > 1) EXPECT_LT(it->X2, c.width - 3) << c.width;
            all += s;
        }
        EXPECT_EQ(all, std::string(40, 'M')) << c.width;
    }

    // One-letter words in a cell narrower than a letter: each goes on a line of its own, and the
    // layout ends.
    Layout("<body><table width=40 cellpadding=0 cellspacing=0><tr><td width=4>M W M W</td></tr></table>");
    // Reaching this check already shows that the layout moves on although the 4-pixel cell is too
    // narrow for a letter.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"M", "W", "M", "W"}));
}

TEST_F(HtmlLayoutTest, SizesShareOneBaselineAndFontSizesClamp) {
    Layout("<body>small<big>large</big>");
    const auto t = Items(hiText);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1]->State.Size, 2);
    // The smaller text starts lower by the difference of the ascents. With ascents of 10 and 15
    // and the large text at Y 3, the small one starts at Y 8, and both baselines are at 18.
    EXPECT_EQ(t[0]->Y1 - t[1]->Y1, A(2) - A(1));
    EXPECT_EQ(t[0]->Y1 + A(1), t[1]->Y1 + A(2));
    // The lowered text still counts for the page's height.
    EXPECT_GE(HtmlPageHeight, t[0]->Y2);
    const auto lines = LogLines();
    const std::vector<std::string> trace = {
        "DEBUG  HTML: ParseChunks - Parsing text...",
        "       TextState.Size = 2",
        "       VFont.Height OK",
        "       VFont.BaselineHeight OK",
        "       large",
        "       text fits on current line",
        "DEBUG  HTML: AddTextItem - \"large\"",
    };
    // The lines must stand next to each other in this order, so a message added between them fails
    // the test.
    auto at = std::search(lines.begin(), lines.end(), trace.begin(), trace.end());
    EXPECT_NE(at, lines.end());
    // The final break aligns the line and lowers the smaller text.
    ASSERT_GE(lines.size(), 2u);
    // The small text was placed before the larger one was known, so it can only be lowered at the
    // break that ends the line.
    EXPECT_EQ(lines[lines.size() - 2], "DEBUG  HTML: TagBR - Aligning...");
    EXPECT_EQ(lines.back(), "DEBUG  HTML: IntTagBR - Item \"small\", YShift = " + std::to_string(A(2) - A(1)));

    // A signed SIZE is relative to the current one, and the sum is held to 1 .. 10: 9 + 3 gives
    // 10, 1 - 4 gives 1, 4 - 1 gives 3. Each BIG adds one step, so 4 with two of them is 6. A
    // closing FONT goes back to the size before its own opening, here 5; closing tags with no
    // opening of their kind leave the size alone.
    struct Case {
        const char* page;
        int size;
    } cases[] = {
        {"<font size=9><font size=+3>x", 10},      {"<font size=0>x", 1},           {"<font size=-4>x", 1},
        {"<font size=4><font size=-1>x", 3},       {"<font size=4><big><big>x", 6}, {"<font size=99999>x", 1},
        {"<font size=5><font size=2></font>x", 5}, {"<big></font></b>x", 2},
    };
    for (const Case& c : cases) {
        Layout(std::string("<body>") + c.page);
        ASSERT_EQ(Items(hiText).size(), 1u) << c.page;
        EXPECT_EQ(Items(hiText)[0]->State.Size, c.size) << c.page;
    }
}

TEST_F(HtmlLayoutTest, AlignmentOfLines) {
    const int w = W("Hi");
    // Centring moves a line by half the room to its right. A text 20 pixels wide ends at X 22,
    // which leaves 397 - 22 = 375; half of that is 187, so it starts at X 190. Right alignment
    // puts X2 on 397.
    struct Case {
        const char* page;
        int x1;
    } cases[] = {
        {"<center>Hi</center>", 3 + (397 - (3 + w - 1)) / 2},
        {"<p align=right>Hi</p>", 397 - w + 1},
        {"<p align=center>Hi", 3 + (397 - (3 + w - 1)) / 2},
        {"<p align=left>Hi", 3},
        {"<center><p>Hi", 3},  // the newest alignment wins
    };
    for (const Case& c : cases) {
        Layout(std::string("<body>") + c.page);
        ASSERT_EQ(Items(hiText).size(), 1u) << c.page;
        EXPECT_EQ(Items(hiText)[0]->X1, c.x1) << c.page;
        EXPECT_EQ(Items(hiText)[0]->Y1, 3) << c.page;
    }
    // A closing CENTER centres the line before it, and the next line is left again.
    Layout("<body><center>One</center>Two");
    EXPECT_GT(Items(hiText)[0]->X1, 3);
    EXPECT_EQ(Items(hiText)[1]->X1, 3);
}

TEST_F(HtmlLayoutTest, LineBreaksAndEmptyLines) {
    Layout("<body>a<br>b<br><br>c");
    const auto t = Items(hiText);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1]->Y1, t[0]->Y1 + H() + 2);
    // The empty line between b and c adds half a line height plus 2.
    EXPECT_EQ(t[2]->Y1, t[1]->Y1 + H() + 2 + H() / 2 + 2);
    EXPECT_EQ(t[2]->X1, 3);
}

TEST_F(HtmlLayoutTest, ListsIndentAndBulletsSitLeftOfTheText) {
    Layout("<body><ul><li>one<ul><li>two</ul></ul>after");
    const auto t = Items(hiText);
    ASSERT_EQ(t.size(), 3u);
    // Each open UL moves the line start by 30 pixels, and closing both brings it back to 3.
    EXPECT_EQ(t[0]->X1, 33);
    EXPECT_EQ(t[1]->X1, 63);
    EXPECT_EQ(t[2]->X1, 3);
    const auto bars = Items(hiBar);
    // A bullet is two crossed bars, 5 by 3 and 3 by 5 pixels, centred 15 pixels left of the text.
    ASSERT_EQ(bars.size(), 4u);
    for (int i = 0; i < 2; ++i) {
        const int x = t[i]->X1, y = t[i]->Y1 + H() / 2;
        ExpectBox(bars[2 * i], x - 17, y - 1, x - 13, y + 1, "bullet, wide part");
        ExpectBox(bars[2 * i + 1], x - 16, y - 2, x - 14, y + 2, "bullet, tall part");
    }
}

TEST_F(HtmlLayoutTest, RulesTakeTheirWidthHeightAndColour) {
    // A rule is centred in the available width, and X2 is X1 plus the rule's width. For 50 % of
    // 395 the width is 197.5, rounded to 198; the indent is (395 - 198) div 2 = 98, so the bar
    // runs from 101 to 299. Without COLOR it takes the current text colour, as the last case
    // shows.
    struct Case {
        const char* tag;
        int x1, x2, height, colour;
    } cases[] = {
        // avail = 395: 80 % is 316, indent 39.
        {"<hr>", 42, 358, 2, 0},
        {"<hr width=50% height=5 color=red>", 101, 299, 5, 12},
        {"<hr width=100>", 150, 250, 2, 0},
        {"<font color=blue><hr>", 42, 358, 2, 9},
    };
    for (const Case& c : cases) {
        Layout(std::string("<body>") + c.tag);
        const auto bars = Items(hiBar);
        ASSERT_EQ(bars.size(), 1u) << c.tag;
        EXPECT_EQ(bars[0]->X1, c.x1) << c.tag;
        EXPECT_EQ(bars[0]->X2, c.x2) << c.tag;
        EXPECT_EQ(bars[0]->Y2 - bars[0]->Y1 + 1, c.height) << c.tag;
        EXPECT_EQ(bars[0]->Colour, c.colour) << c.tag;
    }
}

TEST_F(HtmlLayoutTest, PicturesFromGifFilesAndMissingOnes) {
    std::vector<uint8_t> px(7 * 5);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 7);
    drive.write("pic/dot.gif", MakeGif(7, 5, px));
    drive.write("broken.gif", "GIF87a and nothing else");
    Layout("<body><img src=pic\\dot.gif width=99><img src=gone.gif width=40 height=20><img src=broken.gif>x");
    const auto p = Items(hiPicture);
    ASSERT_EQ(p.size(), 3u);
    // A gap of 2 pixels follows each picture: the second starts at 9 + 1 + 2 = 12, the third at 51
    // + 1 + 2 = 54.
    ExpectBox(p[0], 3, 3, 9, 7, "the picture's own size replaces WIDTH");
    EXPECT_EQ(PictureWidth(p[0]->Picture), 7);
    ExpectBox(p[1], 12, 3, 51, 22, "a missing picture reserves its box");
    EXPECT_EQ(PictureWidth(p[1]->Picture), 1);
    ExpectBox(p[2], 54, 3, 54, 3, "a broken picture is the one-pixel substitute");
    EXPECT_EQ(Items(hiText)[0]->X1, 54 + 1 + 2);

    // A picture that does not fit goes to the next line, under the tallest item of the line.
    Layout("<body><img src=gone.gif width=300 height=30><img src=gone.gif width=300 height=10>");
    // Two pictures of 300 pixels do not fit into one line, so the second starts a new one at Y 35.
    ExpectBox(Items(hiPicture)[1], 3, 3 + 30 + 2, 302, 3 + 30 + 2 + 9, "second picture");
}

TEST_F(HtmlLayoutTest, PicturesStayOnThePagesDrive) {
    std::vector<uint8_t> px(4 * 3, 5);
    drive.write("help/dot.gif", MakeGif(4, 3, px));
    drive.write("secret/dot.gif", MakeGif(4, 3, px));
    // The pictures in secret and on D: really exist. If one were let through, it would load with
    // its own size of 4 by 3 and could not pass for a missing file.
    const std::string dRoot = drive.host("other");
    drive.write("other/dot.gif", MakeGif(4, 3, px));
    platform::dos::MapDrive('D', dRoot);
    drive.write("help/page.htm", "<body>x");
    // Loading a page from C: sets HtmlPageDrive; the layouts below load no page file and work with
    // that drive.
    HtmlLoadPage("help\\page.htm");
    ASSERT_EQ(HtmlPageDrive, 'C');
    struct Case {
        std::string src;
        bool shown;
    } cases[] = {
        {"help\\dot.gif", true},   {"C:help\\dot.gif", true},
        {"\\help\\dot.gif", true}, {"help\\..\\secret\\dot.gif", false},
        {"..\\dot.gif", false},    {"D:\\dot.gif", false},
        {"D:dot.gif", false},      {drive.host("help/dot.gif"), false},  // a host path
        {"/etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src);
        Layout("<body><img src=\"" + c.src + "\" width=40 height=20>");
        const auto p = Items(hiPicture);
        ASSERT_EQ(p.size(), 1u);
        if (c.shown) {
            ExpectBox(p[0], 3, 3, 6, 5, "the picture");
            EXPECT_EQ(PictureWidth(p[0]->Picture), 4);
        } else {
            ExpectBox(p[0], 3, 3, 42, 22, "left out: its box stays empty");
            EXPECT_EQ(PictureWidth(p[0]->Picture), 1);
        }
    }
    const std::string log = drive.read("kemra.log");
    EXPECT_NE(log.find("Picture outside the page's drive, left out: D:\\DOT.GIF"), std::string::npos);
    // Unmapping takes C: away as well, so the scratch drive is mapped again for the fixture's
    // teardown.
    platform::dos::UnmapAllDrives();
    platform::dos::MapDrive('C', drive.root());
}

TEST_F(HtmlLayoutTest, LinksAreUnderlinedInTheLinkColourAndFoundByPoint) {
    Layout("<body link=red>See <a href=notepad.htm>the notepad</a> and <a name=top>more</a>");
    const auto t = Items(hiText);
    ASSERT_EQ(Texts(), (std::vector<std::string>{"See", "the notepad", "and", "more"}));
    EXPECT_EQ(t[0]->Link, nullptr);
    // AddParam stores attribute values in capitals, so the link no longer has the page's spelling.
    EXPECT_EQ(PStr(t[1]->Link), "NOTEPAD.HTM");
    EXPECT_EQ(t[1]->State.Colour, 12);
    EXPECT_EQ(t[1]->State.Flags & fsUnderline, fsUnderline);
    for (int i : {2, 3}) {
        EXPECT_EQ(t[i]->Link, nullptr) << "a closed link and an anchor lead nowhere";
        EXPECT_EQ(t[i]->State.Colour, 0);
        EXPECT_EQ(t[i]->State.Flags, 0);
    }
    // The corners belong to the item and the underline adds 3 rows below Y2. One pixel further
    // right or down finds nothing, nor does a text without a link.
    EXPECT_EQ(HtmlLinkAt(t[1]->X1, t[1]->Y1), t[1]);
    EXPECT_EQ(HtmlLinkAt(t[1]->X2, t[1]->Y2 + 3), t[1]) << "on the underline";
    EXPECT_EQ(HtmlLinkAt(t[1]->X2, t[1]->Y2 + 4), nullptr);
    EXPECT_EQ(HtmlLinkAt(t[0]->X1, t[0]->Y1), nullptr);
    EXPECT_EQ(HtmlLinkAt(t[1]->X2 + 1, t[1]->Y1), nullptr);
}

TEST_F(HtmlLayoutTest, TableCellsFramesAndBackgrounds) {
    Layout("<body><table width=50%><tr><td bgcolor=red>A</td><td>B</td></tr><tr><td>C</td><td>D</td></tr></table>");
    const auto lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "DEBUG  HTML: TagTABLE - Width = 194, Border = 1, CellPadding = 2, CellSpacing = 2"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "       OrigX1 = 3, OrigY1 = 3"), lines.end());
    // Columns without WIDTH: (194 - 0) div 2 - 2 - 2 = 93, then (194 - 97) div 2 - 4 = 44.
    const auto t = Items(hiText);
    ASSERT_EQ(t.size(), 4u);
    // m = 2 * border + spacing = 4; the first cell's text starts at 3 + 4 + 2.
    EXPECT_EQ(t[0]->X1, 9);
    EXPECT_EQ(t[0]->Y1, 9);
    // The cell boxes are 93 and 44 pixels wide with 4 between them: the first covers X 7 to 99,
    // the second starts at 104, and its text follows 2 pixels of padding at 106.
    EXPECT_EQ(t[1]->X1, 9 + 93 + 2 + 2);
    EXPECT_EQ(t[2]->X1, t[0]->X1);
    EXPECT_EQ(t[3]->X1, t[1]->X1);
    const int rowH = H() + 2 + 2 * 2 + 1;  // one line, the break after it, the padding
    EXPECT_EQ(t[2]->Y1, t[0]->Y1 + rowH + 2 + 2);

    // The red cell's background is a bar before its text, over the cell's whole box.
    const auto bars = Items(hiBar);
    ASSERT_EQ(bars.size(), 1u);
    ExpectBox(bars[0], 7, 7, 7 + 93 - 1, 7 + rowH - 1, "background");
    EXPECT_EQ(bars[0]->Colour, 12);
    // The bar has to come before the cell's text: in a drawing that follows the list, a later bar
    // would cover the text.
    EXPECT_EQ(bars[0]->Next, t[0]);
    EXPECT_TRUE(Items(hiPlaceholder).empty());

    // One frame per cell and border pixel, and the outer frame.
    const auto frames = Items(hiFrame);
    ASSERT_EQ(frames.size(), 5u);
    // A frame lies one pixel outside its cell's box: X 6 to 100 around 7 to 99, and 103 to 148
    // around 104 to 147. Four cells with a border of 1 give four frames, and the table's own comes
    // last.
    ExpectBox(frames[0], 6, 6, 7 + 93, 7 + rowH, "first cell's frame");
    ExpectBox(frames[1], 7 + 93 + 4 - 1, 6, 7 + 93 + 4 + 44, 7 + rowH, "second cell's frame");
    const int x = 7 + 93 + 4 + 44 + 4, y = 7 + 2 * (rowH + 4);
    ExpectBox(frames[4], 3, 3, x - 1, y - 1, "outer frame");
    for (const THtmlItem* f : frames) EXPECT_EQ(f->Colour, 0);
    EXPECT_GE(HtmlPageHeight, y - 1);
}

TEST_F(HtmlLayoutTest, HugeNumbersDeepNestingAndWidePagesStayInBounds) {
    std::string deep = "<body>";
    for (int i = 0; i < 60; ++i) deep += "<ul><table border=3><tr><td><b><font size=+1><center>";
    deep += "deep text";
    for (int i = 0; i < 60; ++i) deep += "</center></font></b></td></tr></table></ul>";
    std::string wide = "<body><table>";
    for (int r = 0; r < 520; ++r) {
        wide += "<tr>";
        for (int c = 0; c < 35; ++c) wide += "<td>x</td>";
        wide += "</tr>";
    }
    wide += "</table>";
    const std::string pages[] = {
        "<body><img src=no.gif width=30000 height=30000><img src=no.gif width=30000 height=30000>after",
        "<body><hr height=32767><hr height=-32768 width=-5%><hr width=32767%>",
        "<body><table width=32767 border=32767 cellspacing=32767 cellpadding=32767><tr height=32767>"
        "<td width=32767 height=32767 bgcolor=blue>x</td></tr></table>",
        "<body><table border=300><tr><td>a<td>b<tr><td>c</table>",
        "<body></td></tr></table></ul></ul></center></p><td><tr>orphans",
        "<body><img src=no.gif width=99999999999 height=-99999999999>x",
        deep,
        wide,
    };
    // Besides a normal view these are widths with no room between the margins, a negative one, the
    // 16-bit limit and a value beyond it.
    const int widths[] = {400, 1, 0, -50, 32767, 70000};
    for (const std::string& page : pages)
        for (int w : widths) {
            Layout(page, w, 300);
            // The maximum starts at 0, so a page without items must have the height 0 and not one
            // left from the page before.
            int maxY2 = 0;
            for (THtmlItem* it : Items()) {
                ASSERT_LE(it->Kind, hiPlaceholder);
                maxY2 = std::max<int>(maxY2, it->Y2);
            }
            EXPECT_GE(HtmlPageHeight, 0) << page.substr(0, 60) << " " << w;
            EXPECT_LE(HtmlPageHeight, 32767);
            EXPECT_EQ(HtmlPageHeight, maxY2) << page.substr(0, 60) << " " << w;
        }
    // A page taller than 16 bits is cut at the bound.
    std::string tall = "<body>";
    // At the font height plus 2 pixels a line, 4000 lines pass 32767 once the height is 7 or more
    // (4000 * 9 = 36000), so some must be missing.
    for (int i = 0; i < 4000; ++i) tall += "line<br>\n";
    Layout(tall);
    EXPECT_GT(Items(hiText).size(), 100u);
    EXPECT_LT(Items(hiText).size(), 4000u);
    EXPECT_LE(HtmlPageHeight, 32767);
}

TEST_F(HtmlLayoutTest, NoFontLaysOutWithoutCrashingAndFreeingReturnsTheHeap) {
    const std::size_t before = platform::mem::Used();
    // The layout sets back the font that was current, also when there was none.
    Layout("<body>x");
    EXPECT_TRUE(GetFont().empty());
    // A font other than the page font, which the layout has to put back. Only its data pointer and
    // kind are compared.
    const std::string raf = std::string("\3RAF") + std::string(2000, '\1');
    SetFont(raf);
    ASSERT_EQ(FontKind, fkRaf);
    Layout("<body>x");
    EXPECT_EQ(GetFont().data(), raf.data());
    EXPECT_EQ(FontKind, fkRaf);
    HtmlFont = {};
    Layout("<body>text <b>more</b><table><tr><td>x</table><img src=no.gif>");
    EXPECT_EQ(Items(hiText).size(), 3u);
    HtmlFont = font;
    Layout("<body>text <b>more</b><table><tr><td bgcolor=red>x</table><img src=no.gif><hr><ul><li>y</ul>");
    // Lines, chunks and items are separate lists, so the heap is back at its starting amount only
    // when all three are freed.
    FreeSrcLines();
    FreeChunks();
    FreePageItems();
    EXPECT_EQ(platform::mem::Used(), before);
}

TEST_F(HtmlLayoutTest, AFullHeapCutsThePageShort) {
    std::string page = "<body>";
    for (int i = 0; i < 300; ++i) page += "word" + std::to_string(i) + "<br>\n";
    LoadHTMLText(page);
    BreakToChunks();
    // Lines and chunks are already in memory here, so the 3000 bytes left limit only what the
    // layout adds.
    const std::size_t before = platform::mem::Used(), budget = platform::mem::Budget();
    platform::mem::SetBudget(before + 3000);
    ParseChunks(400, 300);
    const std::size_t items = Items().size();
    FreePageItems();
    platform::mem::SetBudget(budget);
    EXPECT_GT(items, 5u);
    EXPECT_LT(items, 300u);
    EXPECT_EQ(platform::mem::Used(), before);
    const auto lines = LogLines();
    // Running out is reported once for the page, not once for each item left out.
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "ERROR  HTML: AddItem - Not enough memory, the rest of the page is left out"),
              1);
}

TEST_F(HtmlLayoutTest, APageDrawnOnTheScreen) {
    drive.mkdir("help");
    std::vector<uint8_t> px(24 * 24);
    // A disc around (12, 12) with the squared radius 120: index 200 inside, 0 outside.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            px[y * 24 + x] = uint8_t((x - 12) * (x - 12) + (y - 12) * (y - 12) < 120 ? 200 : 0);
    drive.write("help/ball.gif", MakeGif(24, 24, px));
    const std::string page =
        "<html><title>Test</title><body bgcolor=15 text=0>"
        "<center><font size=5 color=blue>Page title</font></center>"
        "<p>Plain text, <b>bold</b>, <i>italic</i> and <u>underlined</u> words; a long sentence that has to wrap "
        "onto the next line of the page.</p><hr>"
        "<ul><li>First point<li>Second point <img src=help\\ball.gif></ul>"
        "<table width=80%><tr><td bgcolor=#00FF00>Green</td><td>Plain cell</td></tr></table>"
        "<p align=right>Right</p></body></html>";
    const int x1 = 20, y1 = 20, x2 = 419, y2 = 379;
    Bar(x1, y1, x2, y2, 15);
    LoadHTMLText(page);
    BreakToChunks();
    ParseChunks(x2 - x1 + 1, y2 - y1 + 1);
    DrawPage(x1, y1, x2, y2, 0);
    std::string error;
    const std::string png = drive.host("page.png");
    ASSERT_TRUE(platform::present::WritePng(png, error)) << error;
    if (const char* keep = std::getenv("HTML_KEEP_PNG"))
        std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);

    // Ink in the title's blue, the rule's black and the green cell; the ball's picture drawn.
    int blue = 0, green = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            blue += Px(x, y) == 9;
            // The index of this green depends on the palette, so it is looked up with HtmlColor
            // instead of being written as a number.
            green += Px(x, y) == HtmlColor("#00FF00");
        }
    EXPECT_GT(blue, 50);
    EXPECT_GT(green, 300);
    const THtmlItem* ball = Items(hiPicture).at(0);
    EXPECT_EQ(Px(x1 + ball->X1 + 12, y1 + ball->Y1 + 12), PictureRow(ball->Picture, 12)[12]);
    // Nothing outside the view.
    for (int x = 0; x < 640; ++x) EXPECT_EQ(Px(x, y2 + 5), 0);

    // Scrolled, items only partly inside the visible box are left out.
    Bar(x1, y1, x2, y2, 15);
    // With 10 pixels scrolled away, the title, which starts at page row 3, is only partly in view
    // and is skipped whole. Screen row y1 + 1 shows page row 11 and must keep the background 15.
    DrawPage(x1, y1, x2, y2, 10);
    const auto lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "DEBUG  HTML: DrawPage:Text - \"Plain text,\""), lines.end());
    for (int x = x1; x <= x2; ++x) EXPECT_EQ(Px(x, y1 + 1), 15) << "title line scrolled partly away";
}

TEST_F(HtmlLayoutTest, OurHelpPagesLayOutAndDrawWithThePageFont) {
    const std::filesystem::path help = std::filesystem::path(std::getenv("KEMRA_RUN_TREE")) / "help";
    int pages = 0;
    for (const auto& e : std::filesystem::directory_iterator(help)) {
        const std::string name = e.path().filename().string();
        const std::string text = ReadHost(e.path());
        // The first line names the topic for the help viewer's list.
        EXPECT_EQ(text.substr(0, 5), "<!-- ") << name;
        drive.write("help/" + name, text);
        // Loading stops at the chunks, so ParseChunks has to follow before there are items to
        // check or draw.
        HtmlLoadPage("help\\" + name);
        ParseChunks(400, 300);
        EXPECT_FALSE(HtmlTitle.empty()) << name;
        EXPECT_GT(Items(hiText).size(), 10u) << name;
        EXPECT_LE(HtmlPageHeight, 2000) << name;
        Bar(0, 0, 399, 299, 15);
        DrawPage(0, 0, 399, 299, 0);
        ++pages;
        if (name == "Kemra.htm") {
            std::string error;
            const std::string png = drive.host("kemra.png");
            ASSERT_TRUE(platform::present::WritePng(png, error)) << error;
            if (const char* keep = std::getenv("HTML_KEEP_HELP_PNG"))
                std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
        }
    }
    // An empty help folder would pass the loop without a single check; this bound catches that.
    EXPECT_GE(pages, 4);
    const std::string log = drive.read("kemra.log");
    EXPECT_EQ(log.find("Char not in font"), std::string::npos) << "every letter of the pages is in the font";
    EXPECT_EQ(log.find("ERROR"), std::string::npos);
}

}  // namespace
}  // namespace kemra
