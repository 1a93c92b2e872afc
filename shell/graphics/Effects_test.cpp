#include "shell/graphics/Effects.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>
#include <utility>

#include "platform/Bios.h"
#include "platform/MouseDriver.h"
#include "platform/TestDrive.h"
#include "platform/TestRestore.h"
#include "platform/Vesa.h"
#include "shell/graphics/GraphicsTestScreen.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"

using namespace kemra;
using kemra::testing::OpenMode;

namespace {

// A screen in 640 x 480 with the palette of the card and the tables built from it.
class Effects : public kemra::testing::Screen {
protected:
    void SetUp() override {
        Screen::SetUp();
        GetDACBlock(Palette.Bytes());
        ClearColorCache();
        MakeShadowTable();
        MakeColorCube();
    }
    void TearDown() override {
        platform::bios::SetInputPump(nullptr);
        platform::bios::UseVirtualClock(false);
        FreeAllIni();
        Screen::TearDown();
    }
    // Tests change the palette, its tables and animations and make the machine faster; the next test finds
    // them as they were.
    kemra::testing::GraphicsGlobals globals_;
    platform::testing::Keep<int32_t> speed_{MachineSpeed};
    static void Settings(const std::string& graphics) { Ini::LoadText("kemra.ini", "[Graphics]\r\n" + graphics); }
    static bool DacIs(const TPalette& p) { return std::memcmp(platform::vesa::Dac(), p.Bytes(), 768) == 0; }
    static bool DacBlack() {
        for (int i = 0; i < 768; ++i)
            if (platform::vesa::Dac()[i]) return false;
        return true;
    }
};

TPalette Filled(TRGB c) {
    TPalette p;
    for (auto& e : p.Entry) e = c;
    return p;
}

}  // namespace

TEST(PaletteFile, TenLinesSetTheirEntriesAndTheInverses) {
    TPalette p = Filled({1, 2, 3});
    ParsePalette("0 0 0\n255 255 255\r\n8 16 40 trailing words\n4 4 4\n5 5 5\n6 6 6\n7 7 7\n8 8 8\n9 9 9\n252 0 128\n",
                 p);
    EXPECT_EQ(p[1].Red, 63);
    EXPECT_EQ(p[2].Green, 4);
    EXPECT_EQ(p[2].Blue, 10);
    EXPECT_EQ(p[9].Red, 63);
    EXPECT_EQ(p[9].Blue, 32);
    EXPECT_EQ(p[255].Red, 63) << "inverse of line 0";
    EXPECT_EQ(p[254].Red, 0);
    EXPECT_EQ(p[246].Red, 0);
    EXPECT_EQ(p[246].Green, 63);
    EXPECT_EQ(p[246].Blue, 31);
    for (int i = 10; i <= 245; ++i) EXPECT_EQ(p[i].Red, 1) << i;
}

TEST(PaletteFile, LaterLinesOverwriteInversesAndBadLinesEndIt) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += std::to_string(i % 256) + " 0 0\n";
    TPalette p = Filled({1, 2, 3});
    ParsePalette(text, p);
    EXPECT_EQ(p[200].Red, 50) << "line 200 wins over the inverse of line 55";
    EXPECT_EQ(p[255].Red, 63);
    TPalette q = Filled({1, 2, 3});
    EXPECT_EQ(ParsePalette("4 4 4\nnot a colour\n8 8 8\n999 -5 12\n", q), 1) << "the damaged colour's number";
    EXPECT_EQ(q[0].Red, 1);
    EXPECT_EQ(q[1].Red, 1) << "reading stops at the bad line";
    EXPECT_EQ(q[2].Red, 1);
    EXPECT_EQ(ParsePalette("999 -5 12", q), -1) << "whole";
    EXPECT_EQ(q[0].Red, 63) << "values are held to 0..255";
    EXPECT_EQ(q[0].Green, 0);
}

TEST(PaletteFile, MissingFileIsLoggedAndKeepsThePalette) {
    platform::testing::ScratchDrive d;
    platform::vesa::Reset();
    Log::Init("kemra.log", true);
    TPalette p = Filled({7, 7, 7});
    EXPECT_FALSE(LoadPalette("colors\\none.pal", p));
    Log::Done();
    EXPECT_EQ(p[3].Red, 7);
    EXPECT_NE(
        d.read("kemra.log")
            .find(
                "ERROR  Gfx: Load - Palette file not found: colors\\none.pal\r\n       Ignoring palette load request"),
        std::string::npos);
    d.write("short.pal", "10 20 30\n");
    EXPECT_TRUE(LoadPalette("SHORT.PAL", p));
    EXPECT_EQ(p[0].Red, 2);
    EXPECT_EQ(p[1].Blue, 42) << "entries the file lacks come from the DAC";
}

TEST_F(Effects, NearestColorNeverGivesIndexZero) {
    Palette = Filled({63, 63, 63});
    Palette[0] = {0, 0, 0};
    Palette[7] = {10, 10, 10};
    Palette[9] = {10, 10, 10};
    ClearColorCache();
    EXPECT_EQ(NearestColor(0, 0, 0), 7) << "lowest of the equally near, never 0";
    EXPECT_EQ(NearestColor(63, 63, 63), 1);
    EXPECT_EQ(NearestColor(30, 40, 40), 1);
}

TEST_F(Effects, ColourCacheHoldsTheLast64Answers) {
    ClearColorCache();
    const uint8_t first = NearestColor(63, 0, 0);
    Palette[first] = {0, 0, 0};  // the palette changes behind the cache's back
    EXPECT_EQ(NearestColor(63, 0, 0), first) << "answered from the cache";
    for (int i = 0; i < 64; ++i) NearestColor(uint8_t(i), 1, 1);  // pushes the first answer out
    EXPECT_NE(NearestColor(63, 0, 0), first);
    ClearColorCache();
}

namespace {

// A small hand-made palette: everything else is far-off magenta, and each named entry sits where a
// worked case below needs it. The expected indices were worked out by hand from the weighting
// (Percent * A + (100 - Percent) * B) div 100, the cube cell (component div 4) whose point is
// (cell * 63 + 7) div 15, and the nearest entry by the sum of absolute differences.
TPalette HandPalette() {
    TPalette p = Filled({63, 0, 63});
    const std::pair<int, TRGB> named[] = {
        {0, {0, 0, 0}},     {2, {0, 0, 0}},     {3, {63, 63, 63}},  {4, {32, 32, 32}},  {5, {40, 10, 10}},
        {6, {10, 10, 40}},  {7, {16, 16, 16}},  {8, {27, 27, 27}},  {9, {33, 9, 18}},   {10, {33, 18, 9}},
        {11, {50, 50, 47}}, {14, {45, 30, 20}}, {15, {31, 16, 6}},  {16, {32, 17, 7}},  {17, {30, 15, 5}},
        {18, {34, 34, 34}}, {19, {23, 23, 23}}, {20, {26, 20, 20}}, {21, {10, 10, 10}},
    };
    for (const auto& [i, c] : named) p[i] = c;
    return p;
}

}  // namespace

TEST_F(Effects, MixColorsWeighsThenLooksUpTheCube) {
    Palette = HandPalette();
    ClearColorCache();
    MakeColorCube();
    // Cube cells worked by hand: cell 0 is black, but index 0 is never an answer; cell 5 stands for
    // 21 (nearest 23, entry 19; the cell's low corner 20 would give entry 20); cell 7 for 29;
    // cell 15 for full white; (8, 2, 4) for (34, 8, 17).
    struct Cell {
        int r, g, b;
        uint8_t index;
    } cells[] = {{0, 0, 0, 2}, {5, 5, 5, 19}, {6, 6, 6, 8}, {7, 7, 7, 8}, {15, 15, 15, 3}, {8, 2, 4, 9}};
    for (const Cell& c : cells)
        EXPECT_EQ(ColorCube[c.r * 256 + c.g * 16 + c.b], c.index) << c.r << ',' << c.g << ',' << c.b;

    struct Case {
        uint8_t a, b;
        int percent;
        uint8_t mixed;
        const char* why;
    } cases[] = {
        {3, 2, 50, 8, "63 * 50 div 100 = 31: cell 7, point 29, nearest 27"},
        {3, 2, 38, 19, "2394 div 100 = 23 (rounding would give 24, cell 6 and entry 8)"},
        {3, 2, 62, 18, "3906 div 100 = 39: cell 9, point 38, nearest 34 (A's share, not B's)"},
        {5, 6, 75, 9, "(34, 8, 17) from red 3250, green 1000, blue 1750 hundredths: the channels kept apart"},
        {14, 2, 100, 14, "all of A: (45, 30, 20) in cells 11, 7, 5 = (46, 29, 21)"},
        {2, 14, 0, 14, "none of A"},
        {3, 3, 37, 3, "a colour mixed with itself"},
        {0, 2, 50, 2, "black maps to the black that is not index 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(MixColors(c.a, c.b, c.percent), c.mixed) << c.why;
    for (uint8_t c : ColorCube) ASSERT_NE(c, 0);
}

TEST_F(Effects, ShadowTableDarkensBy14) {
    Palette = Filled({63, 63, 63});
    Palette[0] = {0, 0, 0};
    Palette[5] = {49, 49, 49};
    Palette[6] = {20, 0, 0};
    Palette[7] = {0, 0, 0};
    MakeShadowTable();
    EXPECT_EQ(ShadowTable[1], 5);
    EXPECT_EQ(ShadowTable[6], 0) << "lowest index on ties, 0 included";
    EXPECT_EQ(ShadowTable[0], 0);
}

TEST_F(Effects, ShadowTableByHand) {
    Palette = HandPalette();
    MakeShadowTable();
    struct Case {
        uint8_t of, shadow;
        const char* why;
    } cases[] = {
        {14, 15, "(45, 30, 20) less 14 is exactly entry 15; 13 would give 16, 15 would give 17"},
        {18, 20, "(20, 20, 20): entry 20 is 6 away summed, entry 19 is nearer only by squares or the largest part"},
        {3, 11, "white less 14 is (49, 49, 49), 4 from entry 11"},
        {21, 0, "(10, 10, 10) goes to black: entries 0 and 2 tie, the lower wins, 0 included"},
        {4, 7, "(18, 18, 18): 6 from entry 7"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShadowTable[c.of], c.shadow) << c.why;
}

TEST_F(Effects, BrightnessAndContrast) {
    const TPalette start = Palette;
    SetBrightness(0, 5);
    EXPECT_EQ(std::memcmp(Palette.Bytes(), start.Bytes(), 768), 0) << "neutral";
    SetBrightness(1, 5);
    SetBrightness(1, 5);
    for (int i = 0; i < 768; ++i) EXPECT_EQ(Palette.Bytes()[i], std::min(start.Bytes()[i] + 10, 63)) << i;
    EXPECT_TRUE(DacIs(Palette));
    Palette = Filled({40, 20, 32});
    SetBrightness(0, 10);  // contrast doubled around 32
    EXPECT_EQ(Palette[0].Red, 48);
    EXPECT_EQ(Palette[0].Green, 8);
    EXPECT_EQ(Palette[0].Blue, 32);
    SetBrightness(-20, 5);
    EXPECT_EQ(Palette[0].Red, 0);
}

TEST_F(Effects, FadesWithAndWithoutAnimation) {
    platform::testing::ScratchDrive d;
    for (const char* speed : {"FadeSpeed=-1\r\n", "FadeSpeed=5\r\nStopAnimsOnMouse=False\r\n", "FadeSpeed=99\r\n"}) {
        FreeAllIni();
        Settings(speed);
        Palette[3] = {10, 20, 30};
        SetPalette();
        FadeOut();
        EXPECT_TRUE(DacBlack()) << speed;
        EXPECT_EQ(Palette[3].Green, 20) << "the palette itself is kept";
        FadeIn();
        EXPECT_TRUE(DacIs(Palette)) << speed;
    }
}

TEST_F(Effects, OnTheVirtualClockFadesAndTheSpeedCheckPassTicksInsteadOfSpinning) {
    platform::testing::ScratchDrive d;
    Settings("FadeSpeed=5\r\nStopAnimsOnMouse=False\r\n");
    platform::bios::UseVirtualClock(true);
    const int32_t speed = MachineSpeed;
    // So fast a machine that spinning through one fade would take minutes.
    MachineSpeed = 40'000'000;
    // Each of the 32 steps pauses for 5 x MachineSpeed sines, an eighth of a tick's worth.
    struct Case {
        void (*fade)();
        uint32_t ticks;
    } cases[] = {{FadeOut, 4}, {FadeIn, 4}, {FadeOut, 4}};
    for (const Case& c : cases) {
        const uint32_t before = platform::bios::Ticks();
        const double t0 = platform::bios::HostSeconds();
        c.fade();
        EXPECT_EQ(platform::bios::Ticks() - before, c.ticks);
        EXPECT_LT(platform::bios::HostSeconds() - t0, 5.0);
    }
    EXPECT_TRUE(DacBlack());
    const uint32_t before = platform::bios::Ticks();
    CheckMachineSpeed();
    EXPECT_EQ(platform::bios::Ticks() - before, 1u) << "the check takes one tick";
    EXPECT_GT(MachineSpeed, 0);
    MachineSpeed = speed;
    platform::bios::UseVirtualClock(false);
}

TEST_F(Effects, FadeGivesWayToTheMouseButAlwaysEndsInItsPalette) {
    platform::testing::ScratchDrive d;
    Settings("FadeSpeed=0\r\n");
    platform::mouse::Reset();
    platform::mouse::InputButtons(platform::mouse::kLeft);
    FadeIn();
    EXPECT_TRUE(DacIs(Palette));
    FadeOut();
    EXPECT_TRUE(DacBlack());
    platform::mouse::Reset();
}

namespace {

// What the card showed at each DAC write of a fade: the ticks since the start and two entries.
struct DacWrite {
    uint32_t tick;
    TRGB e3, e4;
};

// On the virtual clock, with a machine so fast that each of a fade's 32 steps owes an eighth of a tick
// (FadeSpeed 5: 5 x MachineSpeed sines, a tick being 40 x MachineSpeed), records every DAC write.
// Entry 3 starts at (10, 20, 30) and entry 4 at white. Restores the clock, the speed and the hook.
class FadeSteps : public Effects {
protected:
    void SetUp() override {
        Effects::SetUp();
        speed_ = MachineSpeed;
        MachineSpeed = 40'000'000;
        platform::bios::UseVirtualClock(true);
        platform::mouse::Reset();
        Palette[3] = {10, 20, 30};
        Palette[4] = {63, 63, 63};
        SetPalette();
        start_ = platform::bios::Ticks();
        platform::vesa::SetChangeHook([this] {
            const uint8_t* dac = platform::vesa::Dac();
            writes.push_back(
                {platform::bios::Ticks() - start_, {dac[9], dac[10], dac[11]}, {dac[12], dac[13], dac[14]}});
            if (onWrite) onWrite(writes.size());
        });
    }
    void TearDown() override {
        platform::vesa::SetChangeHook(nullptr);
        platform::mouse::Reset();
        platform::bios::UseVirtualClock(false);
        MachineSpeed = speed_;
        Effects::TearDown();
    }
    struct Expect {
        std::size_t write;  // 1-based
        TRGB e3;
        uint8_t e4;
    };
    void Check(const Expect& e) const {
        ASSERT_LE(e.write, writes.size());
        const DacWrite& w = writes[e.write - 1];
        EXPECT_EQ(Distance3(w.e3, e.e3), 0) << "write " << e.write << ": entry 3 is " << int(w.e3.Red) << ","
                                            << int(w.e3.Green) << "," << int(w.e3.Blue);
        EXPECT_EQ(w.e4.Red, e.e4) << "write " << e.write;
        EXPECT_EQ(w.e4.Blue, e.e4) << "write " << e.write;
    }
    // Eight steps to a tick: whatever fraction of a tick earlier animations left owing, the write eight
    // steps on comes exactly one tick later, and the ticks never go back.
    void CheckPace() const {
        for (std::size_t i = 0; i + 8 < writes.size(); ++i)
            EXPECT_EQ(writes[i + 8].tick - writes[i].tick, 1u) << "writes " << i + 1 << " and " << i + 9;
        for (std::size_t i = 1; i < writes.size(); ++i) EXPECT_GE(writes[i].tick, writes[i - 1].tick);
    }
    static int Distance3(const TRGB& a, const TRGB& b) {
        return std::abs(a.Red - b.Red) + std::abs(a.Green - b.Green) + std::abs(a.Blue - b.Blue);
    }
    std::vector<DacWrite> writes;
    std::function<void(std::size_t)> onWrite;

private:
    int32_t speed_ = 0;
    uint32_t start_ = 0;
};

}  // namespace

TEST_F(FadeSteps, FadeOutDarkensByTwoEachStepAsTheTicksPass) {
    Settings("FadeSpeed=5\r\nStopAnimsOnMouse=False\r\n");
    FadeOut();
    ASSERT_EQ(writes.size(), 33u) << "32 steps, then black";
    // Step i shows the palette less 2 i (not below 0).
    const Expect steps[] = {
        {1, {8, 18, 28}, 61}, {8, {0, 4, 14}, 47}, {9, {0, 2, 12}, 45}, {16, {0, 0, 0}, 31},
        {17, {0, 0, 0}, 29},  {31, {0, 0, 0}, 1},  {32, {0, 0, 0}, 0},  {33, {0, 0, 0}, 0},
    };
    for (const Expect& e : steps) Check(e);
    CheckPace();
}

TEST_F(FadeSteps, FadeInBrightensByTwoEachStepAsTheTicksPass) {
    Settings("FadeSpeed=5\r\nStopAnimsOnMouse=False\r\n");
    FadeIn();
    ASSERT_EQ(writes.size(), 33u) << "32 steps, then the palette";
    // Step j shows the palette less 2 (32 - j).
    const Expect steps[] = {
        {1, {0, 0, 0}, 1},     {16, {0, 0, 0}, 31},   {17, {0, 0, 0}, 33},    {22, {0, 0, 10}, 43},
        {28, {2, 12, 22}, 55}, {31, {8, 18, 28}, 61}, {32, {10, 20, 30}, 63}, {33, {10, 20, 30}, 63},
    };
    for (const Expect& e : steps) Check(e);
    CheckPace();
}

TEST_F(FadeSteps, AMouseButtonPressedDuringAFadeEndsItAfterThatStep) {
    Settings("FadeSpeed=5\r\n");
    // The button goes down while step 10 is on the card: the next write is the fade's end.
    onWrite = [](std::size_t n) {
        if (n == 10) platform::mouse::InputButtons(platform::mouse::kLeft);
    };
    FadeIn();
    ASSERT_EQ(writes.size(), 11u);
    Check({9, {0, 0, 0}, 17});
    Check({10, {0, 0, 0}, 19});
    Check({11, {10, 20, 30}, 63});
    platform::mouse::Reset();
    writes.clear();
    onWrite = [](std::size_t n) {
        if (n == 5) platform::mouse::InputButtons(platform::mouse::kLeft);
    };
    FadeOut();
    ASSERT_EQ(writes.size(), 6u);
    Check({5, {0, 10, 20}, 53});
    Check({6, {0, 0, 0}, 0});
}

TEST_F(Effects, BlendBarMixesEveryPixelOnceFromItsOldValue) {
    // Rows of runs of equal pixels and single ones.
    const uint8_t row[] = {1, 1, 1, 4, 4, 2, 15, 15, 15, 15, 9, 1};
    for (int y = 10; y < 14; ++y)
        for (int x = 0; x < 12; ++x) VesaPutPixel(100 + x, y, row[x]);
    BlendBar(100, 10, 111, 12, 12, 30);
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(Px(100 + x, 10), MixColors(12, row[x], 30)) << x;
        EXPECT_EQ(Px(100 + x, 12), MixColors(12, row[x], 30)) << x;
        EXPECT_EQ(Px(100 + x, 13), row[x]) << "row below untouched";
    }
    EXPECT_EQ(Px(99, 10), 0);
    EXPECT_EQ(Px(112, 10), 0);
    // X2 < X1: only column X1; Y2 < Y1: nothing.
    const auto before = Snapshot();
    BlendBar(300, 10, 290, 12, 15, 50);
    BlendBar(200, 20, 210, 19, 15, 50);
    int changed = 0;
    const auto after = Snapshot();
    for (std::size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(Px(300, 11), MixColors(15, 0, 50));
    BlendBar(-10, -10, 700, 500, 15, 50);  // clipped to the screen
    EXPECT_EQ(BeyondScreen(), 0);
}

TEST_F(Effects, BlendFramesImagesAndStripes) {
    Bar(0, 0, 200, 200, 1);
    BlendFrame3D(10, 10, 50, 40, 15, 0, 50);
    EXPECT_EQ(Px(10, 10), MixColors(15, 1, 50));
    EXPECT_EQ(Px(50, 10), MixColors(15, 1, 50));
    EXPECT_EQ(Px(10, 40), MixColors(0, 1, 50));
    EXPECT_EQ(Px(50, 25), MixColors(0, 1, 50));
    EXPECT_EQ(Px(30, 25), 1);
    PImage img = AllocImage(2, 1);
    img->Pixels()[0] = 0, img->Pixels()[1] = 15;
    BlendImage50(100, 100, img);
    EXPECT_EQ(Px(100, 100), 1);
    EXPECT_EQ(Px(101, 100), MixColors(15, 1, 50));
    FreeImage(img);
    GlassStripesBar(0, 150, 20, 157);
    EXPECT_EQ(Px(5, 152), MixColors(253, 1, 80)) << "row 152 is 0 mod 8 + 0: 255; 150 mod 8 = 6 gives 253";
}

TEST_F(Effects, ShadowsOfBoxesAndShapes) {
    Bar(0, 0, 300, 300, 15);
    FastShadow(10, 10, 50, 40, 4);
    // Below the box from X1 + D to X2 + D, right of it from Y1 + D to Y2.
    EXPECT_EQ(Px(14, 41), ShadowTable[15]);
    EXPECT_EQ(Px(13, 41), 15);
    EXPECT_EQ(Px(54, 44), ShadowTable[15]);
    EXPECT_EQ(Px(51, 14), ShadowTable[15]);
    EXPECT_EQ(Px(51, 13), 15);
    EXPECT_EQ(Px(30, 30), 15);
    const auto before = Snapshot();
    SmoothShadow(100, 100, 150, 150, 0);
    FastShadow(100, 100, 150, 150, 0);
    EXPECT_EQ(Snapshot(), before);
    SmoothShadow(100, 100, 150, 150, 3);
    EXPECT_EQ(Px(120, 151), MixColors(224, 15, 60)) << "first ring at 60";
    EXPECT_EQ(Px(120, 153), MixColors(224, 15, 20)) << "outer ring at 60 - 2 * 20";
    EXPECT_EQ(Px(153, 153), MixColors(224, 15, 20)) << "corner of the last ring";
    EXPECT_EQ(Px(100, 151), 15) << "the near corner is cut";

    // A pointer shape: its shadow falls where the shape is not.
    PImage shape = AllocImage(2, 2);
    const uint8_t s[] = {4, 4, 4, 0};
    std::memcpy(shape->Pixels(), s, 4);
    PutImageShadowed(200, 200, 1, shape);
    EXPECT_EQ(Px(200, 200), 4);
    EXPECT_EQ(Px(201, 201), ShadowTable[15]) << "under the shape's hole";
    EXPECT_EQ(Px(202, 201), ShadowTable[15]);
    EXPECT_EQ(Px(201, 202), ShadowTable[15]);
    EXPECT_EQ(Px(202, 202), 15) << "the hole casts no shadow";
    const auto mid = Snapshot();
    PutImageShadowed(250, 250, 0, shape);
    int changed = 0;
    const auto after = Snapshot();
    for (std::size_t i = 0; i < after.size(); ++i) changed += after[i] != mid[i];
    EXPECT_EQ(changed, 3) << "depth 0 only draws the shape";
    PutImageShadowed(639, 479, 2, shape);  // at the corner: the visible pixel still drawn
    EXPECT_EQ(Px(639, 479), 4);
    EXPECT_EQ(BeyondScreen(), 0);
    FreeImage(shape);
}

TEST_F(Effects, TexturesStayInTheGreyRamp) {
    MetalBar(0, 0, 300, 100, 50);
    for (int y = 0; y <= 100; ++y)
        for (int x = 0; x <= 300; ++x) {
            ASSERT_GE(Px(x, y), 238);
            ASSERT_LE(Px(x, y), 242);
        }
    StripedBar(0, 200, 50, 207, 50);
    const uint8_t expect[4] = {241, 240, 239, 240};
    for (int y = 200; y <= 207; ++y) EXPECT_EQ(Px(10, y), expect[y % 4]);
    StripedBar(0, 210, 50, 210, 100);
    EXPECT_EQ(Px(0, 210), 254 - 1) << "base clamped to 254, row 210 mod 4 = 2";
    // A patch takes its base from the pixel beside it on the row of the base colour.
    Bar(400, 0, 500, 20, 0);
    VesaPutPixel(451, 5, 230);
    StripedPatch(430, 6, 450, 9, 1);
    EXPECT_EQ(Px(440, 8), 231);
    EXPECT_EQ(Px(440, 9), 230);
    // Metal patch joins the metal around it.
    MetalBar(0, 300, 300, 320, 40);
    Bar(100, 300, 110, 320, 0);
    MetalPatch(100, 300, 110, 320, 0);
    for (int y = 300; y <= 320; ++y) EXPECT_EQ(Px(105, y), Px(99, y));
    RandSeed(5);
    PapirusBar(500, 300, 600, 350, 83, 107);
    EXPECT_EQ(Px(550, 325) == 107 || Px(550, 325) == 106 || Px(550, 325) == 84 || Px(550, 325) >= 179, true);
    EXPECT_EQ(Px(501, 301), 83);
    EXPECT_EQ(Px(599, 349), 83);
}

TEST_F(Effects, BlurAndAntiAliasedLines) {
    Bar(0, 0, 100, 100, 15);
    const auto before = Snapshot();
    BlurBarCyber(10, 10, 20, 20, 0);
    EXPECT_EQ(Snapshot(), before) << "an even area keeps its colour";
    Bar(30, 30, 40, 40, 0);
    BlurBarCyber(25, 25, 45, 45, 0);
    // Just above the black square: its own white, white right, black below - a light grey.
    const uint8_t c = Px(35, 29);
    EXPECT_NEAR(Palette[c].Red, 42, 4);
    EXPECT_EQ(Px(35, 35), ColorCube[0]) << "inside all black";

    Bar(0, 0, 200, 200, 0);
    AALine(10, 10, 110, 60, 15);
    EXPECT_EQ(Px(10, 10), 15);
    EXPECT_EQ(Px(110, 60), 15);
    EXPECT_EQ(Px(12, 11), MixColors(15, 0, 100)) << "exactly on the line: full weight";
    // Half way between two rows the line shares itself between them.
    EXPECT_EQ(Px(11, 10), MixColors(15, 0, 50));
    EXPECT_EQ(Px(11, 11), MixColors(15, 0, 50));
    AALine(150, 10, 150, 50, 14);
    EXPECT_EQ(Px(150, 30), 14);
}

TEST_F(Effects, ZoomRectLeavesTheScreenAsItWas) {
    platform::testing::ScratchDrive d;
    PImage img = Pattern(640, 480);
    PutImage(0, 0, img);
    const auto before = Snapshot();
    AnimsOn = true;
    Settings("ZoomSpeed=50\r\nStopAnimsOnMouse=False\r\n");
    TRect from{300, 200, 305, 205}, to{20, 30, 600, 400};
    ZoomRect(from, to);
    EXPECT_EQ(Snapshot(), before);
    ZoomRect(to, from);
    EXPECT_EQ(Snapshot(), before);
    AnimsOn = false;
    ZoomRect(from, to);
    EXPECT_EQ(Snapshot(), before);
    FreeImage(img);
}

TEST_F(Effects, ZoomRectMovesItsFramesStepByStepAsTheTicksPass) {
    platform::testing::ScratchDrive d;
    PImage img = Pattern(640, 480);
    PutImage(0, 0, img);
    const auto before = Snapshot();
    const int32_t speed = MachineSpeed;
    MachineSpeed = 40'000'000;  // ZoomSpeed 0: 5 x MachineSpeed + 1 sines a step, an eighth of a tick
    platform::bios::UseVirtualClock(true);
    AnimsOn = true;
    Settings("ZoomSpeed=0\r\nStopAnimsOnMouse=True\r\n");
    // Each step asks whether the user acts, which polls the input: there the screen shows the step's two
    // frames, and their bounding box is the newer one.
    struct Seen {
        int x1, y1, x2, y2;
        uint32_t tick = 0;
        bool SameFrame(const Seen& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
    };
    std::vector<Seen> seen;
    const uint32_t start = platform::bios::Ticks();
    platform::bios::SetInputPump([&] {
        const auto now = Snapshot();
        Seen s{640, 480, -1, -1, platform::bios::Ticks() - start};
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (now[std::size_t(y) * 640 + x] != before[std::size_t(y) * 640 + x])
                    s.x1 = std::min(s.x1, x), s.y1 = std::min(s.y1, y), s.x2 = std::max(s.x2, x),
                    s.y2 = std::max(s.y2, y);
        if (seen.empty() || !seen.back().SameFrame(s)) seen.push_back(s);
    });
    // 940 pixels of corner travel div (479 div 3) + 18 = 23 steps; step s's frame is From + (To - From) * s / 23
    // rounded.
    ZoomRect({300, 200, 305, 205}, {20, 30, 600, 400});
    platform::bios::SetInputPump(nullptr);
    platform::bios::UseVirtualClock(false);
    MachineSpeed = speed;
    AnimsOn = false;
    EXPECT_EQ(Snapshot(), before) << "the frames are gone at the end";
    FreeImage(img);
    ASSERT_EQ(seen.size(), 22u) << "steps 2 to 23";
    struct Step {
        int s;
        Seen at;
    } steps[] = {
        {2, {276, 185, 331, 222}}, {9, {190, 133, 420, 281}}, {12, {154, 111, 459, 307}},
        {17, {93, 74, 523, 349}},  {23, {20, 30, 600, 400}},
    };
    for (const Step& st : steps) {
        const Seen& g = seen[std::size_t(st.s - 2)];
        EXPECT_TRUE(g.SameFrame(st.at)) << "step " << st.s << ": frame " << g.x1 << "," << g.y1 << " - " << g.x2 << ","
                                        << g.y2;
    }
    // Eight steps to a tick, whatever fraction earlier animations left owing.
    for (std::size_t i = 0; i + 8 < seen.size(); ++i)
        EXPECT_EQ(seen[i + 8].tick - seen[i].tick, 1u) << "step " << i + 2;
}

TEST_F(Effects, SetColor8KeepsTheTopValuesInSixBits) {
    SetColor8(20, 255, 128, 0);
    EXPECT_EQ(platform::vesa::Dac()[60], 63);
    EXPECT_EQ(platform::vesa::Dac()[61], 32);
    EXPECT_EQ(platform::vesa::Dac()[62], 0);
}

namespace {

std::string SourceFile(const char* rel) {
    std::ifstream f(std::filesystem::path(__FILE__).parent_path() / "../.." / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

int Distance(const TRGB& a, const TRGB& b) {
    return std::abs(a.Red - b.Red) + std::abs(a.Green - b.Green) + std::abs(a.Blue - b.Blue);
}

}  // namespace

TEST(ShippedColours, PaletteKeepsTheLayoutTheShellDrawsWith) {
    const std::string text = SourceFile("assets/kemra/colors/kemra.pal");
    ASSERT_FALSE(text.empty());
    TPalette p = Filled({1, 2, 3});
    ParsePalette(text, p);
    // The 16 colours in BIOS order.
    const TRGB standard[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
                               {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                               {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Distance(p[i], standard[i]), 0) << i;
    // 224..255: a grey ramp from black to white, rising.
    EXPECT_EQ(Distance(p[224], {0, 0, 0}), 0);
    EXPECT_EQ(Distance(p[255], {63, 63, 63}), 0);
    for (int i = 225; i < 256; ++i) {
        EXPECT_EQ(p[i].Red, p[i].Green);
        EXPECT_EQ(p[i].Red, p[i].Blue);
        EXPECT_GT(p[i].Red, p[i - 1].Red) << i;
    }
    // An inverted bar adds 128: every colour and its partner stay apart.
    for (int i = 0; i < 128; ++i) EXPECT_GE(Distance(p[i], p[i + 128]), 40) << i << " and " << i + 128;
    // The papyrus paper and specks are browns: more red than green, more green than blue.
    for (int i : {83, 84, 106, 107, 179, 180, 203, 204}) {
        EXPECT_GT(p[i].Red, p[i].Green) << i;
        EXPECT_GT(p[i].Green, p[i].Blue) << i;
    }
    // Every entry is given by the file (none kept from before).
    int kept = 0;
    for (int i = 0; i < 256; ++i) kept += Distance(p[i], {1, 2, 3}) == 0;
    EXPECT_EQ(kept, 0);
}

TEST(ShippedColours, DefaultSchemeHoldsEveryColourKey) {
    platform::testing::ScratchDrive d;
    Ini::LoadText("colors\\default.ini", SourceFile("assets/kemra/colors/default.ini"));
    SetSection("Colors");
    for (const char* key : {"Desktop",
                            "WindowBG",
                            "WindowDarkBG",
                            "ActWinLightPlus",
                            "ActWinDarkPlus",
                            "3DFace",
                            "3DLight",
                            "3DDark",
                            "3DAct",
                            "3DActLight",
                            "3DActDark",
                            "Text",
                            "TextDisabled",
                            "TextComment",
                            "TextActive",
                            "Accent",
                            "Accent2",
                            "Lines",
                            "Lines2",
                            "Disabled",
                            "Disabled2",
                            "EditBG",
                            "EditDark",
                            "EditDarker",
                            "EditFont",
                            "EditSel",
                            "EditSelFont",
                            "ListBG",
                            "ListDark",
                            "ListDarker",
                            "ListFont",
                            "ListSel",
                            "ListSelFont",
                            "Static",
                            "ActWinBG",
                            "ActWinFont",
                            "ActWinFontShadow",
                            "ActWinHole",
                            "ActWinLight",
                            "ActWinDark",
                            "InActWinBG",
                            "InActWinFont",
                            "InActWinFontShadow",
                            "InActWinHole",
                            "InActWinLight",
                            "InActWinLightPlus",
                            "InActWinDark",
                            "InActWinDarkPlus"}) {
        TIniKey* k = FindRec(key);
        ASSERT_NE(k, nullptr) << key;
        int v = -1;
        EXPECT_TRUE(ParseInt16(PStr(k->Value), v)) << key;
        EXPECT_TRUE(v >= 0 && v <= 255) << key;
    }
    SetSection("Palette");
    EXPECT_NE(FindRec("Palette"), nullptr);
    FreeAllIni();
}
