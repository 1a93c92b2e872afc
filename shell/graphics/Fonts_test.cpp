#include "shell/graphics/Fonts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/graphics/Graphics.h"

namespace kemra {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Small RAF images built byte by byte after the file layout.
struct RafGlyph {
    int width;
    std::vector<std::vector<uint8_t>> columns;  // column k: H bytes, top row first
};
std::string MakeRaf(int W, int H, const std::map<uint8_t, RafGlyph>& glyphs) {
    std::string f = "\3RAF";
    f += char(W);
    f += char(H);
    f += char(0);
    std::string widths(256, '\0'), table(std::size_t(255) * W * H, '\0');
    for (const auto& [code, g] : glyphs) {
        widths[code] = char(g.width);
        for (std::size_t k = 0; k < g.columns.size(); ++k)
            for (int r = 0; r < H; ++r) table[(code - 1) * W * H + k * H + r] = char(g.columns[k][r]);
    }
    return f + widths + table;
}

// A CHR image: codes First .. First + N - 1, strokes as (op, x, y) with op 0 end, 2 move, 3 draw.
struct ChrGlyph {
    int width;
    std::vector<std::tuple<int, int, int>> strokes;
};
std::string MakeChr(int first, int top, int bottom, const std::vector<ChrGlyph>& glyphs) {
    std::string f(128, '\0');
    f.replace(0, 4, "PK\x08\x08");
    const int n = int(glyphs.size());
    std::string h(16, '\0');
    h[0] = '+';
    h[1] = char(n & 255), h[2] = char(n >> 8);
    h[4] = char(first);
    h[8] = char(int8_t(top));
    h[10] = char(int8_t(bottom));
    std::string offsets, widths, strokes;
    for (const auto& g : glyphs) {
        offsets += char(strokes.size() & 255);
        offsets += char(strokes.size() >> 8);
        widths += char(g.width);
        for (auto [op, x, y] : g.strokes) {
            strokes += char(((op >> 1) << 7) | (x & 0x7F));
            strokes += char(((op & 1) << 7) | (y & 0x7F));
        }
    }
    return f + h + offsets + widths + strokes;
}

class FontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenGraphics(640, 480, 8);
        Bar(0, 0, MaxX, MaxY, 0);
        FontUnitInit();
    }
    void TearDown() override { FontUnitInit(); }
    // Every non-zero pixel of the area.
    static Pixels Drawn(int x1 = 0, int y1 = 0, int x2 = 200, int y2 = 100) {
        Pixels p;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (GetPixel(x, y)) p.insert({x, y});
        return p;
    }
};

// 'A' 9 pixels wide over two byte columns, 'B' 0 wide, space 3 wide, 'C' 12 wide with a second
// column that must stay undrawn in a one-column font.
const std::string kRaf2 = MakeRaf(2, 3,
                                  {{'A', {9, {{0x81, 0x00, 0xFF}, {0x80, 0x00, 0x00}}}},
                                   {'B', {0, {{0xFF, 0xFF, 0xFF}}}},
                                   {' ', {3, {}}},
                                   {'a', {5, {{0x80, 0, 0}}}},
                                   {'b', {1, {{0x80, 0, 0}}}},
                                   {'c', {7, {{0x80, 0, 0}}}}});
const std::string kRaf1 = MakeRaf(1, 2, {{'C', {12, {{0x01, 0x80}}}}});

TEST_F(FontsTest, RafGlyphsAreDrawnBitForBitAndAdvanceByWidthPlusOne) {
    SetFont(kRaf2);
    ASSERT_EQ(FontKind, fkRaf);
    EXPECT_EQ(RafGlyphSize, 6);
    OutText(10, 20, 7, "ABA");
    Pixels want = {{10, 20}, {17, 20}, {18, 20}};
    for (int x = 10; x <= 17; ++x) want.insert({x, 22});
    // B (width 0) draws nothing and advances 1: the second A starts at 10 + 10 + 1.
    Pixels second;
    for (auto [x, y] : want) second.insert({x + 11, y});
    want.insert(second.begin(), second.end());
    EXPECT_EQ(Drawn(), want);
    EXPECT_EQ(GetPixel(10, 20), 7u);
    EXPECT_EQ(TextWidth("ABA"), 10 + 1 + 10);
    EXPECT_EQ(CharWidth('A'), 10);
    EXPECT_EQ(CharWidth('B'), 1);
}

TEST_F(FontsTest, RafDrawsOnlyTheColumnsTheFontHas) {
    SetFont(kRaf1);
    OutText(0, 0, 5, "C");
    EXPECT_EQ(Drawn(), (Pixels{{7, 0}, {0, 1}}));
    EXPECT_EQ(TextWidth("C"), 13);
}

TEST_F(FontsTest, FixedPitchAdvancesByTheSpaceOrTheWidestDigit) {
    SetFont(kRaf2);
    EXPECT_EQ(TextWidthFixed("abc"), 12);
    EXPECT_EQ(TextWidth("abc"), 6 + 2 + 8);
    OutTextFixed(0, 0, 3, "abc");
    // Cells of 4: b (1 wide) sits in the middle of its cell, a and c are wider than theirs.
    EXPECT_EQ(Drawn(), (Pixels{{0, 0}, {5, 0}, {8, 0}}));
    EXPECT_EQ(RafFixedAdvance, 0);  // only during the draw
    Bar(0, 0, MaxX, MaxY, 0);
    OutText(0, 0, 3, "abc");  // proportional again afterwards
    EXPECT_EQ(Drawn(), (Pixels{{0, 0}, {6, 0}, {8, 0}}));

    // Digits wider than the blank widen the cell to the widest digit + 1, so numbers never run
    // together: 7 here, the blank and the narrower 1 in the middle of theirs.
    const std::string digits = MakeRaf(1, 1, {{' ', {3, {}}}, {'1', {2, {{0xC0}}}}, {'8', {6, {{0xFC}}}}});
    SetFont(digits);
    EXPECT_EQ(TextWidthFixed("18 8"), 28);
    EXPECT_EQ(TextWidth("18 8"), 3 + 7 + 4 + 7);
    Bar(0, 0, MaxX, MaxY, 0);
    OutTextFixed(0, 0, 3, "18 8");
    Pixels want = {{2, 0}, {3, 0}};
    for (int x = 0; x < 6; ++x) want.insert({{7 + x, 0}, {21 + x, 0}});
    EXPECT_EQ(Drawn(), want);
}

TEST_F(FontsTest, FontHeightReadsTheGivenImageNotTheCurrentFont) {
    const std::string chr = MakeChr('A', 10, -3, {{4, {{0, 0, 0}}}});
    SetFont(chr);
    EXPECT_EQ(FontHeight(kRaf2), 3);
    EXPECT_EQ(FontHeight(kRaf1), 2);
    // CHR: round((10 + 3 + 1) * 0.65) + 1 = round(9.1) + 1.
    EXPECT_EQ(FontHeight(chr), 10);
    EXPECT_EQ(VFontHeight(chr, 1.0), 15);
    EXPECT_EQ(VFontAscent(chr, 1.0), 11);
    EXPECT_EQ(FontHeight("not a font"), 0);
    EXPECT_EQ(FontHeight(TFontImage()), 0);
    EXPECT_EQ(VFontAscent(TFontImage(), 1.0), 0);
}

TEST_F(FontsTest, ImagesThatAreNoFontLeaveNoCurrentFont) {
    std::string truncatedRaf = kRaf2.substr(0, kRaf2.size() - 1);
    std::string chrShortTables = MakeChr('A', 10, -3, {{4, {{0, 0, 0}}}}).substr(0, 144 + 2);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"nil", std::string()},
        {"RAF signature as four letters", "\4RAFX" + kRaf2.substr(5)},
        {"raf lower case", "\3raf" + kRaf2.substr(4)},
        {"RAF cut inside its glyph table", truncatedRaf},
        {"RAF header only", kRaf2.substr(0, 6)},
        {"CHR cut inside its width table", chrShortTables},
        {"text", "hello, world"},
    };
    for (const auto& [name, image] : cases) {
        SetFont(kRaf2);
        SetFont(image);
        EXPECT_EQ(FontKind, fkNone) << name;
        EXPECT_EQ(FontPtr, nullptr) << name;
        EXPECT_EQ(FontKindOf(image), fkNone) << name;
        EXPECT_EQ(TextWidth("ABA"), 0) << name;
        EXPECT_EQ(CharWidth('A'), 0) << name;
        OutText(0, 0, 7, "ABA");
        OutTextVFont(0, 0, 7, 1.0, fsBold | fsUnderline, "ABA");
        EXPECT_TRUE(Drawn().empty()) << name;
    }
}

TEST_F(FontsTest, SaveAndRestoreTheCurrentFont) {
    SetFont(kRaf2);
    const TFontImage saved = GetFont();
    SetFont(kRaf1);
    EXPECT_EQ(TextWidth("C"), 13);
    SetFont(saved);
    EXPECT_EQ(FontKind, fkRaf);
    EXPECT_EQ(TextWidth("A"), 10);
}

// 'A': a vertical stroke from the baseline up 10 units; 'B': nothing, 4 wide.
const std::string kChr = MakeChr('A', 10, -3, {{10, {{2, 0, 0}, {3, 0, 10}, {0, 0, 0}}}, {4, {{0, 0, 0}}}});

TEST_F(FontsTest, StrokedTextSitsOnItsBaselineAndMeasuresFromTheWidthTable) {
    SetFont(kChr);
    ASSERT_EQ(FontKind, fkChr);
    // Size 1: baseline at Y + 10, one line per stroke (round(1.2) = 1).
    OutTextVFont(20, 30, 9, 1.0, 0, "AB");
    Pixels want;
    for (int y = 30; y <= 40; ++y) want.insert({20, y});
    EXPECT_EQ(Drawn(), want);
    EXPECT_EQ(TextWidthVFont("AB", 1.0, 0), 14);
    EXPECT_EQ(TextWidthVFont("", 1.0, fsBold), 0);
    EXPECT_EQ(TextWidth(""), 0);
}

TEST_F(FontsTest, BoldStrokesAreTwoLinesWideAndAdvanceOneMore) {
    SetFont(kChr);
    OutTextVFont(20, 30, 9, 1.0, fsBold, "AA");
    Pixels want;
    // Each letter advances 10 + (round(2.4) - 1) = 11.
    for (int x : {20, 21, 31, 32})
        for (int y = 30; y <= 40; ++y) want.insert({x, y});
    EXPECT_EQ(Drawn(), want);
    EXPECT_EQ(TextWidthVFont("AA", 1.0, fsBold), 22);
    VFontStyle = fsBold;
    // round(10 * 0.65 + 0.65 * 2.4 - 1) = round(7.06): one rounding of the sum.
    EXPECT_EQ(CharWidth('A'), 7);
    VFontStyle = 0;
    EXPECT_EQ(CharWidth('A'), 6);  // round(6.5), halves to even
}

TEST_F(FontsTest, UnderlineRunsAlongTheBottomOfTheTextBox) {
    SetFont(kChr);
    OutTextVFont(20, 30, 9, 1.0, fsUnderline, "B");
    // One line (round(1 / 1.2) = 1) at Y + VFontHeight = 30 + 15, from X to X + width.
    Pixels want;
    for (int x = 20; x <= 24; ++x) want.insert({x, 45});
    EXPECT_EQ(Drawn(), want);
    Bar(0, 0, MaxX, MaxY, 0);
    // Size 2.4: round(2) - 1 = 1 more line above it.
    OutTextVFont(20, 30, 9, 2.4, fsUnderline, "B");
    const int h = VFontHeight(kChr, 2.4);
    EXPECT_EQ(Drawn(0, 0, 200, 200).size(), 2u * (RoundEven(4 * 2.4) + 1));
    EXPECT_NE(GetPixel(20, 30 + h), 0u);
    EXPECT_NE(GetPixel(20, 30 + h - 1), 0u);
    EXPECT_EQ(GetPixel(20, 30 + h - 2), 0u);
}

TEST_F(FontsTest, ItalicShearsByAQuarterOfTheHeight) {
    SetFont(kChr);
    OutTextVFont(20, 30, 9, 1.0, fsItalic, "A");
    // From (20, 40) to (20 + round(2.5), 30) = (22, 30).
    EXPECT_NE(GetPixel(20, 40), 0u);
    EXPECT_NE(GetPixel(22, 30), 0u);
    EXPECT_EQ(GetPixel(20, 30), 0u);
}

TEST_F(FontsTest, OutTextWithAStrokedFontStartsTheBoxOnePixelLower) {
    SetFont(kChr);
    OutText(20, 30, 9, "A");
    // Box at Y + 1, baseline 31 + round(10 * 0.65) = 31 + 6; the stroke reaches 37 - round(6.5).
    Pixels want;
    for (int y = 31; y <= 37; ++y) want.insert({20, y});
    EXPECT_EQ(Drawn(), want);
}

TEST_F(FontsTest, LettersOutsideTheStrokedFontDrawNothingAndMeasureZero) {
    SetFont(kChr);
    OutTextVFont(20, 30, 9, 1.0, 0, "zA");
    Pixels want;
    for (int y = 30; y <= 40; ++y) want.insert({20, y});  // z neither drew nor advanced
    EXPECT_EQ(Drawn(), want);
    EXPECT_EQ(TextWidthVFont("z", 1.0, 0), 0);
    EXPECT_EQ(TextWidthVFont("z", 1.0, fsBold), 1);
}

TEST_F(FontsTest, StrokesNeverRunPastTheImage) {
    // 'A' draws without an end code, to the image's last byte; 'B' points far past the end.
    std::string noEnd = MakeChr('A', 10, -3, {{10, {{2, 0, 0}, {3, 0, 10}}}});
    std::string farOffset = MakeChr('A', 10, -3, {{10, {{0, 0, 0}}}});
    farOffset[144] = char(0xFF), farOffset[145] = char(0x7F);
    for (const std::string* image : {&noEnd, &farOffset}) {
        // A heap copy of exactly the image's size, so that any read past it is caught.
        std::vector<char> exact(image->begin(), image->end());
        SetFont(TFontImage(exact.data(), exact.size()));
        ASSERT_EQ(FontKind, fkChr);
        OutTextVFont(20, 30, 9, 1.0, fsBold | fsItalic, "A");
    }
    EXPECT_NE(GetPixel(20, 40), 0u);  // the stroke before the missing end code was drawn
}

}  // namespace
}  // namespace kemra
