/*
 * Pins down the results of the text, number, rectangle, path, date and heap-string helpers, edge
 * cases included. Most tests are pure calls compared with fixed answers. Two touch shared state:
 * the file test works on a scratch drive and seeds the random generator, and the heap-string test
 * lowers the global memory budget and puts it back before its later allocations.
 */
#include "shell/graphics/Helpers.h"

#include <gtest/gtest.h>

#include "platform/Cp866.h"
#include "platform/Memory.h"
#include "platform/TestDrive.h"
#include "shell/graphics/Log.h"

using namespace kemra;
using namespace platform::literals;

TEST(HelperTexts, NumberTexts) {
    EXPECT_EQ(GroupDigits("1234567"), "1 234 567");
    EXPECT_EQ(GroupDigits("123"), "123");
    EXPECT_EQ(GroupDigits(""), "");
    EXPECT_EQ(IntToStr2(7), "07");
    EXPECT_EQ(IntToStr2(10), "10");
    // The zero is added by value, not by length: -3 is below 10, so it gets one although "-3"
    // already fills two characters.
    EXPECT_EQ(IntToStr2(-3), "0-3");
    // Only a text that is wholly a 16-bit number converts: 32768 is one past the range and gives 0
    // rather than wrapping. A caller cannot tell a failure from a real 0.
    struct Case {
        const char* in;
        int out;
    } ints[] = {{"12", 12}, {"-32768", -32768}, {"32767", 32767}, {"32768", 0},
                {" 5", 0},  {"5 ", 0},          {"", 0},          {"x", 0}};
    for (const auto& c : ints) EXPECT_EQ(StrToInt(c.in), c.out) << c.in;
    EXPECT_EQ(CharStr('x', 300).size(), 255u);
    EXPECT_EQ(CharStr('x', -1), "");
}

TEST(HelperTexts, CaseChangesTouchOnlyLatinLetters) {
    std::string cyr = "Щука"_cp866.str();
    EXPECT_EQ(UpperCase("abc" + cyr), "ABC" + cyr);
    EXPECT_EQ(Capitalize("hELLO"), "Hello");
    EXPECT_EQ(Capitalize(""), "");
    std::string s = "\t  x y \xFF";
    Trim(s);
    EXPECT_EQ(s, "x y");
}

TEST(HelperTexts, TranslitOfCyrillicNames) {
    EXPECT_EQ(Translit("Щука"_cp866.str()), "SCHuka");
    EXPECT_EQ(Translit("Жовтень-їжак"_cp866.str()), "ZHovten-" + "ї"_cp866.str() + "zhak");
    // Latin letters are upper-cased first, so the Latin i that stands for the Ukrainian one becomes I.
    EXPECT_EQ(Translit("Подвiр'я 5"_cp866.str()), "PodvIr'ya 5");
    EXPECT_EQ(Translit("Ъъ"_cp866.str()), "");
}

// The missing width goes into the gaps between words: "a b c" is 5 wide, so width 7 adds one blank
// to each of its two gaps. Trailing blanks are not counted, and a single word, even indented, has
// no gap to widen.
TEST(HelperTexts, JustifyLineSpreadsWords) {
    struct Case {
        const char* in;
        int width;
        const char* out;
    } cases[] = {
        {"a b c", 7, "a  b  c"},        {"word", 10, "word"}, {"  lead", 10, "  lead"},
        {"one two   ", 9, "one   two"}, {"a b", 6, "a    b"},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        JustifyLine(s, c.width);
        EXPECT_EQ(s, c.out) << c.in;
    }
}

// With the bounds crossed, low 10 above high 5, the two functions differ: for 100, Clamp ends at
// 10, so the low bound has the last word, while ClampLong stops at 5.
TEST(HelperIntegers, ClampsAndSpans) {
    for (int x : {-100, 0, 7, 10, 100}) {
        int v = x;
        Clamp(v, 10, 5);
        EXPECT_EQ(v, 10);
        int32_t l = x;
        ClampLong(l, 10, 5);
        EXPECT_EQ(l, x < 10 ? 10 : 5);
    }
    int lo = -5, hi = 20;
    FitSpan(lo, hi, 0, 100);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 25);
    lo = 0, hi = 150;
    // A span of 150 cannot fit in 100: it keeps its length and moves down by 50 to end at the high
    // limit, its start hanging over the low one.
    FitSpan(lo, hi, 0, 100);
    EXPECT_EQ(lo, -50);
    EXPECT_EQ(hi, 100);
    int w = 4;
    IncWrap(w, 1, 5);
    EXPECT_EQ(w, 1);
}

TEST(HelperRects, OverlapAndAnchor) {
    TRect a, b, r;
    SetRect(0, 0, 10, 10, a);
    SetRect(10, 5, 20, 20, b);
    EXPECT_TRUE(RectsOverlap(a, b));  // a shared edge is an overlap
    SetRect(11, 5, 20, 20, b);
    EXPECT_FALSE(RectsOverlap(a, b));
    TRect base, rel;
    SetRect(100, 50, 300, 250, base);
    // Each edge is an offset from the same edge of the base: 100 + 5, 50 + 10, 300 - 5 and 250 +
    // 0.
    SetRect(5, 10, -5, 0, rel);
    AnchorRect(base, rel, r);
    EXPECT_TRUE(RectsEqual(r, TRect{105, 60, 295, 250}));
    EXPECT_TRUE(PointInRect(10, 10, a));
    EXPECT_TRUE(RectInRect(TRect{1, 1, 10, 10}, a));
}

// The split follows DOS 8.3 limits, so "verylongname" is cut to 8 letters and ".longext" to
// ".lon"; ExtractFileName does not shorten, and keeps "verylongname.txt" whole.
TEST(HelperFiles, DosSplitOfPaths) {
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
        const char* folder;
        const char* fileName;
    } cases[] = {
        {"C:\\PROG\\NAVI\\navi.ini", "C:\\PROG\\NAVI\\", "navi", ".ini", "C:\\PROG\\NAVI", "navi.ini"},
        {"readme", "", "readme", "", "", "readme"},
        {"c:x.longext", "c:", "x", ".lon", "", "c:x.longext"},
        {"\\dir\\", "\\dir\\", "", "", "\\dir", "\\dir\\"},
        {"C:\\a\\b\\", "C:\\a\\b\\", "", "", "C:\\a\\b", "b\\"},
        {"\\file", "\\", "file", "", "", "\\file"},
        {"verylongname.txt", "", "verylong", ".txt", "", "verylongname.txt"},
        {"a", "", "a", "", "", "a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractDir(c.path), c.dir) << c.path;
        EXPECT_EQ(ExtractName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractExt(c.path), c.ext) << c.path;
        EXPECT_EQ(ExtractFolder(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.fileName) << c.path;
    }
    EXPECT_EQ(ExtractNameExt("C:\\a\\b.txt"), "b.txt");
}

TEST(HelperFiles, DosTests) {
    platform::testing::ScratchDrive d;
    d.write("Pic/logo.bmp", "x");
    EXPECT_TRUE(FileExists("pic\\LOGO.BMP"));
    EXPECT_TRUE(FileExists("pic"));
    EXPECT_FALSE(FileExists("pic\\*.bmp"));  // a pattern names no file
    EXPECT_FALSE(FileExists("pic\\none.bmp"));
    EXPECT_TRUE(IsDirectory("PIC"));
    EXPECT_FALSE(IsDirectory("pic\\logo.bmp"));
    EXPECT_TRUE(DirExists("c:\\pic"));
    EXPECT_FALSE(DirExists("c:\\nope"));
    EXPECT_EQ(platform::dos::CurrentDir(), "\\");

    RandSeed(7);
    std::string first = TempFileName("pic");
    ASSERT_EQ(first.size(), 12u);
    EXPECT_TRUE(FileExists("pic\\" + first));  // the name is taken by creating the file
    RandSeed(7);
    std::string second = TempFileName("pic");  // same letters drawn: the next free name is made
    EXPECT_NE(first, second);
    EXPECT_EQ(TempFileName("nosuchdir"), "");
}

// Monday counts as 1: 31.12.2026 is a Thursday, 4. The year 2000 is a leap year although it
// divides by 100.
TEST(HelperMachine, DayOfWeekIsComputed) {
    EXPECT_EQ(DayOfWeekOf(TDate{31, 12, 2026}), 4);
    EXPECT_EQ(DayOfWeekOf(TDate{1, 1, 2000}), 6);
    EXPECT_EQ(DayOfWeekOf(TDate{29, 2, 2000}), 2);
}

TEST(HeapStrings, ReassignKeepsTheOldTextWhenMemoryRunsOut) {
    PString p = nullptr;
    AssignPStr("hello", p);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 5);
    EXPECT_EQ(PStr(p), "hello");
    std::size_t old = platform::mem::Budget();
    // Four free bytes are too few for either text below: 13 characters need 14 bytes with the
    // length byte, and 8 need 9.
    platform::mem::SetBudget(platform::mem::Used() + 4);
    ReassignPStr("a longer text", p);
    EXPECT_EQ(PStr(p), "hello");
    PString q = nullptr;
    AssignPStr("too long", q);
    EXPECT_EQ(q, nullptr);
    platform::mem::SetBudget(old);
    ReassignPStr("", p);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(PStr(p), "");
    std::size_t before = platform::mem::Used();
    FreePStr(p, "test");
    // An empty string still owns its length byte, so freeing it gives back exactly 1.
    EXPECT_EQ(platform::mem::Used(), before - 1);
    AssignPStr(std::string(300, 'x'), q);
    EXPECT_EQ(PStr(q).size(), 255u);
    FreePStr(q, "test");
}
