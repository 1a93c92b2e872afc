#include "shell/graphics/Vesa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/DosFs.h"
#include "platform/TestDrive.h"
#include "platform/Vesa.h"
#include "shell/graphics/GraphicsTestScreen.h"

using namespace kemra;
using kemra::testing::OpenMode;
using VesaDriver = kemra::testing::Screen;

TEST(VesaModes, EachModeOfTheTableOpensWithItsSize) {
    struct Case {
        uint16_t mode;
        int w, h;
    } cases[] = {{0x13, 320, 200},  {0x100, 640, 400},  {0x101, 640, 480},
                 {0x103, 800, 600}, {0x105, 1024, 768}, {0x107, 1280, 1024}};
    for (const auto& c : cases) {
        platform::vesa::Reset();
        SetVesaMode(c.mode);
        EXPECT_EQ(VesaError, 0) << std::hex << c.mode;
        EXPECT_EQ(ScreenWidth, c.w);
        EXPECT_EQ(ScreenHeight, c.h);
        EXPECT_EQ(platform::vesa::Width(), c.w);
        VesaRestoreMode();
        EXPECT_FALSE(platform::vesa::GraphicsMode()) << "back in the text mode found before";
        EXPECT_EQ(platform::vesa::Mode(), 3);
    }
}

TEST(VesaModes, RefusedAndUnknownModesReportError1) {
    struct Case {
        const char* refuse;
        uint16_t mode;
        uint8_t error;
    } cases[] = {
        {"", 0x102, 1},     // not in the table
        {"101", 0x101, 1},  // refused by the card
        {"101", 0x103, 0},  // another one still works
        {"all", 0x13, 1},   // no VESA BIOS: even 13h needs the window call
        {"all", 0x105, 1},
    };
    for (const auto& c : cases) {
        platform::vesa::Reset();
        platform::vesa::SetRefusedModes(c.refuse);
        SetVesaMode(c.mode);
        EXPECT_EQ(VesaError, c.error) << c.refuse << " " << std::hex << c.mode;
        VesaRestoreMode();
    }
    platform::vesa::Reset();  // a card that answers again for the tests after this one
}

TEST(VesaUnit, GranularityFromVesaIni) {
    platform::testing::ScratchDrive d;
    struct Case {
        const char* file;  // nullptr: no file
        std::size_t size;
        uint16_t expected;
    } cases[] = {
        {nullptr, 0, 64},    {"\x10\x00", 2, 16}, {"\x01\x00", 2, 1}, {"\x00\x01", 2, 64},  // 256 -> 64
        {"\x03\x00", 2, 64},                                                                // no bank shift: 64
        {"\x00\x00", 2, 64}, {"\x08", 1, 64},                                               // too short
    };
    for (const auto& c : cases) {
        std::filesystem::remove(d.host("VESA.INI"));
        if (c.file) d.write("VESA.INI", std::string(c.file, c.size));
        VesaUnitInit();
        EXPECT_EQ(WinGranularity, c.expected) << (c.file ? int(uint8_t(c.file[0])) : -1);
    }
    WinGranularity = 64;
}

TEST_F(VesaDriver, PixelsCrossIntoTheNextBankAtRow102Column256) {
    // 640 x 480: linear address 102 * 640 + 256 = 65536 is the first byte of the second 64 KB.
    for (unsigned g : {64u, 16u, 4u, 1u}) {
        OpenMode(0x101, 640, 480, g);
        VesaPutPixel(255, 102, 7);
        EXPECT_EQ(platform::vesa::WindowPosition(), 0);
        VesaPutPixel(256, 102, 9);
        EXPECT_EQ(platform::vesa::WindowPosition(), 64 / g) << g;
        VesaPutPixel(639, 102, 11);
        const uint8_t* fb = platform::vesa::Framebuffer();
        EXPECT_EQ(fb[65535], 7);
        EXPECT_EQ(fb[65536], 9);
        EXPECT_EQ(fb[65536 + 383], 11);
        EXPECT_EQ(VesaGetPixel(256, 102), 9);
        EXPECT_EQ(VesaGetPixel(255, 102), 7);
    }
}

TEST_F(VesaDriver, BarAcrossTheBankBoundarySwitchesOncePerBoundary) {
    platform::vesa::ResetBankSwitches();
    VesaSetColor(5);
    VesaBar(0, 0, 639, 479);  // 307200 bytes: 5 banks, 4 boundaries
    EXPECT_EQ(platform::vesa::BankSwitches(), 4u);
    EXPECT_EQ(CountColor(5), 640 * 480);
    VesaSetColor(6);
    VesaBar(250, 101, 260, 103);
    for (int y = 100; y <= 104; ++y)
        for (int x = 245; x <= 265; ++x) {
            EXPECT_EQ(Px(x, y), (y >= 101 && y <= 103 && x >= 250 && x <= 260) ? 6 : 5);
        }
}

TEST_F(VesaDriver, BarIsDrawnOnlyWhenAllCornersAreOnTheScreen) {
    struct Case {
        int x1, y1, x2, y2;
        int pixels;
    } cases[] = {
        {0, 0, 639, 479, 640 * 480}, {10, 10, 5, 5, 36},  // corners in any order
        {0, 0, 640, 10, 0},                               // right edge one beyond
        {-1, 0, 10, 10, 0},          {0, 0, 10, 480, 0}, {5, -3, 8, 2, 0},
    };
    for (const auto& c : cases) {
        OpenMode(0x101, 640, 480);
        VesaSetColor(3);
        VesaBar(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(CountColor(3), c.pixels) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST_F(VesaDriver, LinesRunningOffTheScreenDrawOnlyTheirVisiblePixels) {
    struct Case {
        int x1, y1, x2, y2;
    } cases[] = {
        {-50, -30, 700, 500},    {-1, 0, -1, 479},      {0, 480, 639, 480},   {700, 10, -100, 20},
        {320, -1000, 330, 2000}, {-200, 240, 900, 240}, {639, 479, 900, 700},
    };
    for (const auto& c : cases) {
        // The same line in a screen large enough to hold it whole, shifted by 300: the reference.
        OpenMode(0x107, 1280, 1024);
        VesaSetColor(9);
        const int off = 300;
        VesaLine(c.x1 + off, c.y1 + off, c.x2 + off, c.y2 + off);
        std::vector<uint8_t> big = Snapshot();
        OpenMode(0x101, 640, 480);
        VesaSetColor(9);
        VesaLine(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(BeyondScreen(), 0);
        bool same = true;
        for (int y = 0; y < 480 && same; ++y)
            for (int x = 0; x < 640 && same; ++x) {
                const int by = y + off, bx = x + off;
                const uint8_t want = (bx < 1280 && by < 1024) ? big[std::size_t(by) * 1280 + bx] : 0;
                if (Px(x, y) != want) same = false;
            }
        // Lines whose reference leaves the big screen are compared only where it holds them.
        if (c.y1 + off >= 0 && c.y2 + off >= 0 && c.y1 + off < 1024 && c.y2 + off < 1024 && c.x1 + off >= 0 &&
            c.x2 + off >= 0 && c.x1 + off < 1280 && c.x2 + off < 1280) {
            EXPECT_TRUE(same) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        }
    }
    // Without clipping, x = -1 would land on x = 639 of the row above.
    OpenMode(0x101, 640, 480);
    VesaSetColor(4);
    VesaLine(-1, 0, -1, 479);
    VesaRectangle(-5, -5, 700, 600);
    EXPECT_EQ(CountColor(4), 0);
    EXPECT_EQ(BeyondScreen(), 0);
}

TEST_F(VesaDriver, LineStepsAndEndPoints) {
    VesaSetColor(2);
    VesaLine(10, 10, 10, 10);
    EXPECT_EQ(CountColor(2), 1);
    VesaLine(20, 20, 26, 23);  // x-major: 7 points, y steps 3 times
    EXPECT_EQ(Px(20, 20), 2);
    EXPECT_EQ(Px(26, 23), 2);
    EXPECT_EQ(PenX, 26);
    EXPECT_EQ(PenY, 23);
    VesaLine(40, 40, 35, 45);  // diagonal: every point steps both
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(Px(40 - i, 40 + i), 2);
    EXPECT_EQ(CountColor(2), 1 + 7 + 6);
}

// The pixels of an on-screen line as a plain Bresenham stepping puts them, and how often it enters another 64 KB
// block on its way (the mode set leaves block 0 selected).
std::vector<uint8_t> PlainLine(int width, int height, int x1, int y1, int x2, int y2, uint8_t colour,
                               unsigned& switches) {
    std::vector<uint8_t> want(std::size_t(width) * height, 0);
    unsigned block = 0;
    switches = 0;
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    int x = x1, y = y1, err = 0;
    for (int i = 0; i <= std::max(dx, dy); ++i) {
        const unsigned at = unsigned(y) * unsigned(width) + unsigned(x);
        want[at] = colour;
        if (at >> 16 != block) block = at >> 16, ++switches;
        if (dx < dy) {
            y += sy, err += dx;
            if (err >= dy) err -= dy, x += sx;
        } else {
            x += sx, err += dy;
            if (err >= dx) err -= dx, y += sy;
        }
    }
    return want;
}

TEST_F(VesaDriver, SlantedLinesAcrossBankBoundariesMatchAPlainStepping) {
    // Long lines in all eight directions, each crossing several 64 KB blocks, drawn through 64 KB and 4 KB windows.
    struct Case {
        int x1, y1, x2, y2;
    } cases[] = {{0, 0, 799, 599},   {799, 0, 0, 599},   {5, 590, 790, 3},   {790, 598, 2, 1},    {100, 0, 160, 599},
                 {160, 599, 100, 0}, {0, 300, 799, 330}, {799, 330, 0, 300}, {400, 10, 401, 590}, {3, 77, 797, 78}};
    for (unsigned granularity : {64u, 4u}) {
        for (const auto& c : cases) {
            OpenMode(0x103, 800, 600, granularity);
            VesaSetColor(7);
            platform::vesa::ResetBankSwitches();
            VesaLine(c.x1, c.y1, c.x2, c.y2);
            // The window moves exactly where the line passes into another block.
            unsigned switches = 0;
            EXPECT_TRUE(Snapshot() == PlainLine(800, 600, c.x1, c.y1, c.x2, c.y2, 7, switches))
                << granularity << " KB: " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
            EXPECT_EQ(BeyondScreen(), 0);
            EXPECT_EQ(platform::vesa::BankSwitches(), switches);
        }
    }
}

TEST_F(VesaDriver, LinesOfEverySlopeAndLengthMatchAPlainStepping) {
    // The driver runs a stretch of a line unchecked where it surely stays in one block: lines of every slope,
    // starting anywhere (also a pixel or two before a block's end), must still give the plain stepping's pixels.
    uint32_t seed = 12345;
    auto next = [&](int below) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(below));
    };
    for (int i = 0; i < 300; ++i) {
        int x1 = next(1280), y1 = next(1024), x2 = next(1280), y2 = next(1024);
        if (i % 3 == 0) x2 = std::clamp(x1 + next(9) - 4, 0, 1279);  // steep
        if (i % 3 == 1) y2 = std::clamp(y1 + next(9) - 4, 0, 1023);  // shallow
        if (i % 5 == 0) {                                            // from the last pixels of a block
            const unsigned at = (unsigned(y1) * 1280 + unsigned(x1)) | 0xFFFFu;
            const unsigned back = at - unsigned(next(3));
            x1 = int(back % 1280), y1 = std::min(int(back / 1280), 1023);
        }
        OpenMode(0x107, 1280, 1024);
        VesaSetColor(11);
        platform::vesa::ResetBankSwitches();
        VesaLine(x1, y1, x2, y2);
        unsigned switches = 0;
        ASSERT_TRUE(Snapshot() == PlainLine(1280, 1024, x1, y1, x2, y2, 11, switches))
            << x1 << "," << y1 << " " << x2 << "," << y2;
        EXPECT_EQ(BeyondScreen(), 0);
        EXPECT_EQ(platform::vesa::BankSwitches(), switches) << x1 << "," << y1 << " " << x2 << "," << y2;
    }
}

TEST_F(VesaDriver, EllipseIsSymmetricAndSkipsOffScreenPoints) {
    VesaSetColor(12);
    VesaEllipse(100, 100, 30, 20);
    for (auto [x, y] : {std::pair{130, 100}, {70, 100}, {100, 80}, {100, 120}})
        EXPECT_EQ(Px(x, y), 12) << x << "," << y;
    for (int y = 75; y <= 125; ++y)
        for (int dx = 0; dx <= 35; ++dx) {
            EXPECT_EQ(Px(100 + dx, y), Px(100 - dx, y));
            EXPECT_EQ(Px(100 + dx, y), Px(100 + dx, 200 - y));
        }
    EXPECT_EQ(Px(100, 100), 0);
    OpenMode(0x101, 640, 480);
    VesaSetColor(12);
    VesaEllipse(100, 100, 0, 20);
    EXPECT_EQ(CountColor(12), 0);
    VesaEllipse(0, 0, 50, 50);  // three quarters off the screen
    VesaEllipse(639, 479, 60, 60);
    EXPECT_EQ(BeyondScreen(), 0);
    EXPECT_EQ(Px(50, 0), 12);
    EXPECT_EQ(Px(0, 50), 12);
    EXPECT_EQ(Px(639, 479 - 60), 12);
}

TEST_F(VesaDriver, ImageBlocksFitWhollyOrAreNotDrawn) {
    PImage img = Pattern(40, 30);
    VesaPutImage(600, 100, img);  // ends exactly on the last column
    EXPECT_EQ(Px(639, 100), img->Row(0)[39]);
    OpenMode(0x101, 640, 480);
    VesaPutImage(601, 100, img);  // one pixel more
    VesaPutImage(0, 451, img);
    VesaPutImage(-1, 0, img);
    EXPECT_EQ(CountColor(0), 640 * 480);
    FreeImage(img);
}

TEST_F(VesaDriver, ImagesRoundTripAcrossBanksAndKeepTransparentPixels) {
    PImage img = Pattern(300, 300);  // 90000 pixels: larger than one 64 KB block
    EXPECT_EQ(BufImageSize(img), 90004u);
    EXPECT_EQ(VesaImageSize(0, 0, 299, 299), 90004u);
    VesaPutImage(200, 50, img);  // rows 50..349 cross three bank boundaries
    PImage back = AllocImage(300, 300);
    VesaGetImage(499, 349, 200, 50, back);  // corners in any order
    ASSERT_EQ(back->Width, 300);
    ASSERT_EQ(back->Height, 300);
    EXPECT_EQ(0, std::memcmp(back->Pixels(), img->Pixels(), 90000));

    PImage holes = AllocImage(3, 1);
    holes->Pixels()[0] = 8, holes->Pixels()[1] = 0, holes->Pixels()[2] = 9;
    const uint8_t under = Px(201, 50);
    VesaPutImageT(200, 50, holes);
    EXPECT_EQ(Px(200, 50), 8);
    EXPECT_EQ(Px(201, 50), under);
    EXPECT_EQ(Px(202, 50), 9);

    PImage sub = AllocImage(10, 10);
    VesaCopySubImage(5, 7, 1, 2, sub, img);
    EXPECT_EQ(sub->Width, 5);
    EXPECT_EQ(sub->Height, 6);
    EXPECT_EQ(sub->Row(0)[0], img->Row(2)[1]);
    EXPECT_EQ(sub->Row(5)[4], img->Row(7)[5]);
    sub->Width = 10, sub->Height = 10;
    VesaCopySubImage(0, 0, 300, 5, sub, img);  // outside the source: nothing
    EXPECT_EQ(sub->Width, 10);
    for (PImage p : {img, back, holes, sub}) FreeImage(p);
}

TEST_F(VesaDriver, DacBlocksAndDarkening) {
    uint8_t pal[768];
    GetDACBlock(pal);
    // The card starts with the standard VGA palette: the 16 colours, then the grey ramp.
    EXPECT_EQ(pal[1 * 3 + 2], 42);
    EXPECT_EQ(pal[15 * 3], 63);
    EXPECT_EQ(pal[16 * 3], 0);
    EXPECT_EQ(pal[31 * 3], 63);
    SetDACColor(200, 1, 2, 3);
    GetDACBlock(pal);
    EXPECT_EQ(pal[600], 1);
    EXPECT_EQ(pal[601], 2);
    EXPECT_EQ(pal[602], 3);
    for (int i = 0; i < 768; ++i) pal[i] = uint8_t(i % 64);
    DarkenPalette(pal, 5);
    for (int i = 0; i < 768; ++i) EXPECT_EQ(pal[i], std::max(i % 64 - 5, 0));
    SetDACBlock(pal);
    EXPECT_EQ(0, std::memcmp(platform::vesa::Dac(), pal, 768));
}
