/*
 * Draws with the shell's graphics functions and checks the result in the card's framebuffer, the
 * DAC, the heap counter and the files on a scratch drive. Tests of the start-up path write a
 * settings file first and let Gfx::Init choose mode, palette and colours from it; the drawing
 * tests begin with 640 x 480 already open. Expected pixels come from small fills or from a
 * computed pattern that never contains 0, so an untouched, overwritten or transparent pixel can be
 * told apart. Tests that undo their drawing compare whole screen snapshots, and several allocation
 * tests compare heap use before and after.
 */
#include "shell/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/Memory.h"
#include "platform/TestDrive.h"
#include "platform/Vesa.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/GraphicsTestScreen.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"

using namespace kemra;
using kemra::testing::OpenMode;

namespace {

// Opens no mode itself: a test resets the card, writes its settings, calls Gfx::Init and ends with
// FreeAllIni and CloseGraphics. Only the globals that Init changes are put back here.
class GfxInit : public ::testing::Test {
    kemra::testing::GraphicsGlobals globals_;
};

// The member is built before SetUp and destroyed after TearDown, so the values it keeps are those
// from before OpenMode, which itself sets ButtonCorners to 0.
class GraphicsLayer : public kemra::testing::Screen {
    kemra::testing::GraphicsGlobals globals_;
};

}  // namespace

namespace {

// Counts matches that may overlap, as the search resumes one character after the start of the last
// match: "aa" is found twice in "aaa".
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

}  // namespace

TEST_F(GfxInit, ModeFromTheSettingsWithTheFallBackTo800x600) {
    // maxX and maxY are one less than the mode's size. The two failing rows take different paths:
    // 1024 x 768 is refused for its 16 bits per pixel, while 700 x 500 names no depth, gets the
    // default of 8 and is refused for its size. Both must end in 800 x 600 with one log entry.
    struct Case {
        const char* ini;
        int maxX, maxY;
        int errors;
        const char* errorText;
    } cases[] = {
        {"[Graphics]\r\nX=640\r\nY=480\r\nBPP=8\r\n", 639, 479, 0, ""},
        {"[Graphics]\r\nX=1024\r\nY=768\r\nBPP=16\r\n", 799, 599, 1, "only 8 BPP modes supported"},
        {"[Graphics]\r\nX=700\r\nY=500\r\n", 799, 599, 1, "unknown 8 BPP video mode"},
        {"[Graphics]\r\nX=320\r\nY=200\r\n", 319, 199, 0, ""},
        {"", 639, 479, 0, ""},  // every key missing: the defaults, written into the file
    };
    for (const auto& c : cases) {
        // A new drive for each case, so that keys written into kemra.ini by one case cannot reach
        // the next.
        platform::testing::ScratchDrive d;
        platform::vesa::Reset();
        d.write("kemra.ini", c.ini);
        // The log is opened before Init so that it catches the mode messages, and closed before it
        // is read back below.
        Log::Init("kemra.log", true);
        Ini::Load("kemra.ini");
        Gfx::Init();
        Log::Done();
        EXPECT_EQ(MaxX, c.maxX) << c.ini;
        EXPECT_EQ(MaxY, c.maxY);
        EXPECT_EQ(platform::vesa::Width(), c.maxX + 1);
        const std::string log = d.read("kemra.log");
        // The palette file is missing in this drive: that is one error entry of its own.
        EXPECT_EQ(Count(log, "ERROR  Gfx: OpenGraphics"), c.errors) << log;
        if (c.errors) {
            EXPECT_NE(
                log.find(std::string("ERROR  Gfx: OpenGraphics - ") + c.errorText + "\r\n       Setting 800x600x256"),
                std::string::npos);
            // Matters for the row that asked for 16: the fall-back has to replace the depth as
            // well as the size.
            EXPECT_EQ(ScreenBPP, 8);
        }
        EXPECT_NE(log.find("SYSTEM Gfx: OpenGraphics - Graphics mode opened (VESA supported)"), std::string::npos);
        EXPECT_TRUE(AnimsOn);
        if (std::string(c.ini).empty()) {
            // Read before FreeAllIni, so the defaults must already be in the file when Init
            // returns.
            const std::string ini = d.read("kemra.ini");
            for (const char* key :
                 {"X=640", "Y=480", "BPP=8", "Palette=colors\\kemra.pal", "ColorScheme=colors\\default.ini"})
                EXPECT_NE(ini.find(key), std::string::npos) << key;
        }
        FreeAllIni();
        CloseGraphics();
    }
}

TEST_F(GfxInit, PaletteColourSchemeAndButtonCorners) {
    platform::testing::ScratchDrive d;
    platform::vesa::Reset();
    d.write("kemra.ini",
            "[Graphics]\r\nButtonCorners=rounded\r\nPalette=colors\\my.pal\r\nColorScheme=colors\\dark.ini\r\n");
    std::string pal;
    // Entry i is (i, 255 - i, 40) in 8-bit components, which makes every entry different and red
    // and green easy to tell apart.
    for (int i = 0; i < 256; ++i) pal += std::to_string(i) + " " + std::to_string(255 - i) + " 40\r\n";
    d.write("colors/MY.PAL", pal);  // DOS names find it in any letter case
    d.write("colors/dark.ini", "[Colors]\r\nDesktop=77\r\n");
    Ini::Load("kemra.ini");
    Gfx::Init();
    EXPECT_EQ(ButtonCorners, 1);
    EXPECT_EQ(DesktopColor, 77);
    // The file's 8-bit values are cut to the DAC's 6 bits: 100 / 4 = 25 and 155 / 4 = 38, rounded
    // down.
    EXPECT_EQ(Palette[100].Red, 25);
    EXPECT_EQ(Palette[100].Green, 38);
    // The DAC is a flat run of R, G, B bytes, so the red of entry 100 is at 100 * 3 = 300.
    EXPECT_EQ(platform::vesa::Dac()[300], 25) << "written to the DAC";
    // kemra.ini is the current file again: a key read now lands there, not in the scheme.
    SetSection("Graphics");
    // Reading a missing key writes its default into the current file, which is how the test sees
    // which file is current.
    GetInt("Probe", 3);
    EXPECT_NE(d.read("kemra.ini").find("Probe=3"), std::string::npos);
    EXPECT_EQ(d.read("colors/dark.ini").find("Probe"), std::string::npos);
    FreeAllIni();
    CloseGraphics();
}

TEST_F(GfxInit, WithoutAPaletteFileTheTablesComeFromTheCard) {
    platform::testing::ScratchDrive d;
    platform::vesa::Reset();
    d.write("kemra.ini", "[Graphics]\r\nPalette=nothing.pal\r\n");
    Log::Init("kemra.log", true);
    Ini::Load("kemra.ini");
    Gfx::Init();
    Log::Done();
    const std::string log = d.read("kemra.log");
    // The settings name the file in small letters; the log entry shows it in capitals.
    EXPECT_NE(log.find("ERROR  Gfx: Init - Palette file not found: NOTHING.PAL\r\n       Ignoring palette set request"),
              std::string::npos)
        << log;
    // The standard palette's white is index 15: a blend of white into white stays white, never
    // the transparent colour.
    EXPECT_EQ(MixColors(15, 15, 50), 15);
    EXPECT_NE(MixColors(4, 1, 50), 0);
    EXPECT_EQ(Palette[15].Red, 63);
    // A 0 anywhere in the cube would turn a blended pixel into the transparent index, so no entry
    // may hold it.
    int zeros = 0;
    for (uint8_t c : ColorCube) zeros += c == 0;
    EXPECT_EQ(zeros, 0);
    FreeAllIni();
    CloseGraphics();
}

TEST_F(GraphicsLayer, Frame3DCornersSharpAndRounded) {
    for (uint8_t corners : {0, 1}) {
        OpenMode(0x101, 640, 480);
        // Must follow OpenMode, which sets ButtonCorners to 0 on each call.
        ButtonCorners = corners;
        Bar(0, 0, 100, 100, 3);
        Frame3D(10, 10, 20, 18, 15, 8);
        // Corners: top-left and top-right belong to the top edge, bottom ones to the bottom edge.
        const uint8_t tl = corners ? 3 : 15, br = corners ? 3 : 8;
        // With rounded corners the four corner pixels keep the background 3, and the pixel
        // diagonally inside takes the edge colour instead, as checked at (11, 11) and (19, 17).
        EXPECT_EQ(Px(10, 10), tl);
        EXPECT_EQ(Px(20, 10), tl);
        EXPECT_EQ(Px(10, 18), br);
        EXPECT_EQ(Px(20, 18), br);
        EXPECT_EQ(Px(15, 10), 15);
        EXPECT_EQ(Px(10, 14), 15);
        EXPECT_EQ(Px(15, 18), 8);
        EXPECT_EQ(Px(20, 14), 8);
        EXPECT_EQ(Px(11, 11), corners ? 15 : 3) << "inner corner pixel";
        EXPECT_EQ(Px(19, 17), corners ? 8 : 3);
        EXPECT_EQ(Px(15, 14), 3) << "inside untouched";
    }
}

TEST_F(GraphicsLayer, PanelsTabsAndBarsOffTheScreen) {
    Panel3D(10, 10, 30, 20, 15, 8, 7);
    EXPECT_EQ(Px(20, 15), 7);
    EXPECT_EQ(Px(10, 15), 15);
    EXPECT_EQ(Px(30, 15), 8);
    TabPanel(40, 10, 60, 20, 15, 8, 5);
    EXPECT_EQ(Px(50, 10), 15);
    // The left edge runs down to the last row although no bottom edge is drawn.
    EXPECT_EQ(Px(40, 20), 15);
    EXPECT_EQ(Px(60, 20), 8);
    EXPECT_EQ(Px(50, 20), 5) << "the bottom stays open, filled";
    // 640 is one past the last column, and -1 one before the first. Bar drops such a bar whole
    // instead of cutting it, so not one pixel of colour 9 may appear.
    Bar(600, 400, 640, 479, 9);
    Bar(-1, 0, 5, 5, 9);
    EXPECT_EQ(CountColor(9), 0);
    DesktopColor = 1;
    ClearScreen();
    EXPECT_EQ(CountColor(1), 640 * 480);
}

TEST_F(GraphicsLayer, FillCircleRows) {
    FillCircle(100, 100, 10, 4);
    // Radius 10 around 100 covers 90..110, both ends included, so 89 is the first pixel outside.
    EXPECT_EQ(Px(90, 100), 4);
    EXPECT_EQ(Px(110, 100), 4);
    EXPECT_EQ(Px(89, 100), 0);
    EXPECT_EQ(Px(100, 90), 4);
    EXPECT_EQ(Px(100, 110), 4);
    EXPECT_EQ(Px(101, 89), 0);
    FillCircle(0, 0, 20, 4);  // mostly off the screen
    EXPECT_EQ(BeyondScreen(), 0);
    // Rows lie end to end in video memory: a pixel at x = -1 of row 1 would land on (639, 0) if
    // the left side were not cut.
    EXPECT_EQ(Px(639, 0), 0) << "no wrap to the other side";
}

TEST_F(GraphicsLayer, InvertAndXorFrameRestoreWhenDrawnTwice) {
    PImage img = Pattern(200, 150);
    PutImage(100, 100, img);
    const auto before = Snapshot();
    InvertBar(120, 110, 250, 200);
    // The image starts at (100, 100), so screen (120, 110) is its row 10, column 20: (20 + 30) %
    // 250 + 1 = 51, which becomes 179.
    EXPECT_EQ(Px(120, 110), uint8_t(img->Row(10)[20] + 128));
    // The same area with its corners swapped. Adding 128 twice gives 256, which is 0 in a byte, so
    // the old indices return.
    InvertBar(250, 200, 120, 110);
    EXPECT_EQ(Snapshot(), before);
    XorFrame(110, 105, 280, 240);
    EXPECT_EQ(Px(150, 105), uint8_t(img->Row(5)[50] + 128));
    // If two edges both inverted a corner, the second pass would cancel the first and the corner
    // would look untouched.
    EXPECT_EQ(Px(110, 105), uint8_t(img->Row(5)[10] + 128)) << "corners inverted once";
    EXPECT_EQ(Px(150, 150), img->Row(50)[50]);
    XorFrame(110, 105, 280, 240);
    EXPECT_EQ(Snapshot(), before);
    InvertBar(600, 400, 640, 420);  // not wholly on the screen
    EXPECT_EQ(Snapshot(), before);
    FreeImage(img);
}

TEST_F(GraphicsLayer, ImagesOfMoreThan64KBAndMemoryAccounting) {
    const std::size_t used = platform::mem::Used();
    PImage img = Pattern(300, 250);
    PutImage(50, 60, img);
    PImage copy = nullptr;
    // The corners are given in reverse, so NewImage has to order them. The size is 300 * 250 + 4 =
    // 75004 bytes, and comparing all the pixels covers rows beyond the first 64 KB.
    NewImage(349, 309, 50, 60, copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ImageWidth(copy), 300);
    EXPECT_EQ(ImageHeight(copy), 250);
    EXPECT_EQ(BufImageSize(copy), 75004u);
    EXPECT_EQ(ImageSize(300, 250), 75004u);
    EXPECT_EQ(0, std::memcmp(copy->Pixels(), img->Pixels(), 75000));
    FreeImage(img);
    FreeImage(copy);
    EXPECT_EQ(platform::mem::Used(), used);
    // An area partly off the screen: the part outside reads as 0.
    NewImage(630, 470, 649, 489, copy);
    ASSERT_NE(copy, nullptr);
    // Row 15, column 15 of the block is screen pixel (645, 485), past both the right and the
    // bottom edge.
    EXPECT_EQ(copy->Row(15)[15], 0);
    FreeImage(copy);
    PImage black;
    NewBlackPixel(black);
    EXPECT_EQ(black->Width, 1);
    EXPECT_EQ(black->Pixels()[0], 0);
    EXPECT_EQ(BufImageSize(black), 5u);
    FreeImage(black);
    // A heap too small for the block: no block, no crash.
    const std::size_t budget = platform::mem::Budget();
    // Leaves 1000 bytes, while the 100 x 100 block needs 10004. copy still holds the address of a
    // freed block here, so the nullptr must come from NewImage.
    platform::mem::SetBudget(platform::mem::Used() + 1000);
    NewImage(0, 0, 99, 99, copy);
    EXPECT_EQ(copy, nullptr);
    TPicture none;
    GetPicture(0, 0, 639, 479, none);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(platform::mem::Used(), used) << "a failed picture keeps nothing";
    // The budget belongs to the whole heap and would otherwise starve later tests.
    platform::mem::SetBudget(budget);
}

TEST_F(GraphicsLayer, GetPictureCutsTallAreasIntoStrips) {
    PImage img = Pattern(640, 240);
    PutImage(0, 0, img);
    PutImage(0, 240, img);
    const auto before = Snapshot();
    const std::size_t used = platform::mem::Used();
    TPicture p = nullptr;
    GetPicture(0, 0, 639, 479, p);
    ASSERT_NE(p, nullptr);
    std::vector<int> heights;
    std::vector<bool> strips;
    for (TPicture q = p; q; q = NextPart(q)) {
        heights.push_back(PartImage(q)->Height);
        strips.push_back(IsStrip(q));
        EXPECT_EQ(PartImage(q)->Width, 640);
    }
    // A strip holds 64000 / 640 = 100 rows, so 480 rows make four strips and a plain last part of
    // 80.
    EXPECT_EQ(heights, (std::vector<int>{100, 100, 100, 100, 80}));
    EXPECT_EQ(strips, (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(PictureHeight(p), 480);
    EXPECT_EQ(PictureWidth(p), 640);
    // Row 250 is row 50 of the third part, so the walk has to subtract the rows of the two before
    // it.
    EXPECT_EQ(PictureRow(p, 250)[7], Px(7, 250));
    EXPECT_EQ(PictureRow(p, 480), nullptr);
    Bar(0, 0, 639, 479, 0);
    PutPicture(0, 0, p);
    EXPECT_EQ(Snapshot(), before);
    FreePicture(p);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(platform::mem::Used(), used);
    EXPECT_EQ(PictureMemSize(0, 0, 640, 480), 640 * 480 + 12 * 4 + 12);
    FreeImage(img);
}

TEST_F(GraphicsLayer, PictureRowsFindTheSameRowsInAnyOrder) {
    TPicture p = AllocPicture(320, 500, 16);  // 31 strips of 16 rows and a last part of 4
    // Compares row pointers with PictureRow, which walks from the top each time. Going from 499
    // back to 3 forces a new walk from the start, and the 42 after the two rows outside the
    // picture shows that a miss does not spoil the remembered position.
    PictureRows rows(p);
    // Forward one by one, skipping strips, back to an earlier row, and past the end.
    for (int y : {0, 1, 15, 16, 17, 100, 250, 251, 495, 499, 3, 0, 200, 480, 500, -1, 42})
        EXPECT_EQ(rows.Row(y), PictureRow(p, y)) << y;
    FreePicture(p);
}

TEST_F(GraphicsLayer, PictureAllocationForLoaders) {
    TPicture p = AllocPicture(320, 500);
    std::vector<int> heights;
    for (TPicture q = p; q; q = NextPart(q)) heights.push_back(PartImage(q)->Height);
    // No strip height was given: 64000 / 320 = 200 rows each, and 100 are left over.
    EXPECT_EQ(heights, (std::vector<int>{200, 200, 100}));
    FreePicture(p);
    // 640 is already a multiple of 16, so the mask leaves it as it is, and 700 rows split into 640
    // and 60.
    p = AllocPicture(100, 700, 640 & ~15);
    heights.clear();
    for (TPicture q = p; q; q = NextPart(q)) heights.push_back(PartImage(q)->Height);
    EXPECT_EQ(heights, (std::vector<int>{640, 60}));
    FreePicture(p);
    EXPECT_EQ(AllocPicture(0, 10), nullptr);
    // 70000 does not fit the 16-bit Width; cut to 16 bits it would become 4464.
    EXPECT_EQ(AllocPicture(70000, 1), nullptr);
    PImage one = AllocImage(5, 5);
    TPicture single = AsPicture(one);
    // Kind lies over the image's Width, here 5, and only 0 marks a strip.
    EXPECT_FALSE(IsStrip(single));
    EXPECT_EQ(PictureHeight(single), 5);
    // Frees the block that one points to, so there is no FreeImage for it.
    FreePicture(single);
}

TEST_F(GraphicsLayer, TransparentPicturesAndZoom) {
    Bar(0, 0, 100, 100, 6);
    PImage img = AllocImage(2, 2);
    img->Pixels()[0] = 0, img->Pixels()[1] = 11, img->Pixels()[2] = 12, img->Pixels()[3] = 0;
    PutPictureT(10, 10, AsPicture(img));
    EXPECT_EQ(Px(10, 10), 6);
    EXPECT_EQ(Px(11, 10), 11);
    EXPECT_EQ(Px(10, 11), 12);
    PutImageZoom8T(20, 20, img);
    EXPECT_EQ(Px(20, 20), 6);
    // Each pixel becomes 8 x 8: the 11 at column 1, row 0 covers 28..35 by 20..27, and (36, 27) is
    // the first column beyond it.
    EXPECT_EQ(Px(28, 20), 11);
    EXPECT_EQ(Px(35, 27), 11);
    EXPECT_EQ(Px(36, 27), 6);
    EXPECT_EQ(Px(20, 28), 12);
    PutImageZoom8(50, 50, img);
    // The opaque zoom writes index 0 too; the fill of 6 would show through here if it did not.
    EXPECT_EQ(Px(50, 50), 0);
    EXPECT_EQ(Px(57, 57), 0);
    FreeImage(img);
}

TEST_F(GraphicsLayer, SplitImagesIntoSkinParts) {
    struct Case {
        int w, h, parts, partW;
    } cases[] = {{30, 10, 3, 10}, {31, 10, 3, 10}, {1, 1, 3, 1}, {2, 5, 3, 1}, {40, 4, 4, 10}, {1, 1, 4, 1}};
    for (const auto& c : cases) {
        const std::size_t used = platform::mem::Used();
        PImage src = Pattern(c.w, c.h);
        // An image narrower than the number of parts cannot be cut, and each part is then a 1 x 1
        // image of index 0. A width of 31 still gives parts of 10; the last column is dropped.
        const bool cut = c.w >= c.parts;
        std::vector<uint8_t> firstColumn;
        // Taken before the split, which frees the source and sets src to nullptr.
        if (cut)
            for (int i = 0; i < c.parts; ++i) firstColumn.push_back(src->Row(0)[i * c.partW]);
        TImageSet s;
        if (c.parts == 3) SplitImage3(src, s);
        else SplitImage4(src, s);
        EXPECT_EQ(src, nullptr);
        EXPECT_EQ(s.P0->Width, c.partW) << c.w;
        EXPECT_EQ(s.P0->Height, cut ? c.h : 1);
        // Left to right the parts go to P2, P0, P3 (and P1 for four).
        std::vector<PImage> order = {s.P2, s.P0, s.P3};
        if (c.parts == 4) order.push_back(s.P1);
        else EXPECT_EQ(s.P1, s.P0);
        for (int i = 0; i < c.parts; ++i)
            EXPECT_EQ(order[i]->Pixels()[0], cut ? firstColumn[i] : 0) << c.w << " part " << i;
        // The free must match the split: after a split in three, P1 and P0 are the same block,
        // which may be freed only once.
        if (c.parts == 3) FreeImage3(s);
        else FreeImage4(s);
        EXPECT_EQ(platform::mem::Used(), used);
    }
}

TEST_F(GraphicsLayer, SkinBarsFillTheirGapsFromTheEdgeImages) {
    Bar(0, 0, 300, 100, 2);
    PImage left = AllocImage(3, 2), right = AllocImage(2, 2);
    // Left: last column 20 on row 0, 21 on row 1; its first pixel transparent.
    const uint8_t l[] = {0, 5, 20, 6, 7, 21};
    std::memcpy(left->Pixels(), l, 6);
    std::memset(right->Pixels(), 30, 4);
    // Left covers 10..12 and Right 39..40, so the gap is 13..38, filled row by row with the colour
    // of Left's last column.
    SkinBarH(10, 10, 40, left, right);
    EXPECT_EQ(Px(10, 10), 2) << "transparent";
    EXPECT_EQ(Px(12, 10), 20);
    EXPECT_EQ(Px(13, 10), 20);
    EXPECT_EQ(Px(38, 10), 20);
    EXPECT_EQ(Px(13, 11), 21);
    EXPECT_EQ(Px(39, 10), 30);
    EXPECT_EQ(Px(40, 11), 30);
    EXPECT_EQ(Px(41, 10), 2);
    EXPECT_EQ(Px(20, 12), 2);

    // Vertical: the gap column by column in the colour of Top's last row.
    PImage top = AllocImage(2, 2), bottom = AllocImage(2, 1);
    const uint8_t t[] = {1, 1, 40, 41};
    std::memcpy(top->Pixels(), t, 4);
    std::memset(bottom->Pixels(), 50, 2);
    // Top covers rows 20..21 and Bottom row 60, which leaves rows 22..59 as the gap.
    SkinBarV(100, 20, 60, top, bottom);
    EXPECT_EQ(Px(100, 22), 40);
    EXPECT_EQ(Px(101, 59), 41);
    EXPECT_EQ(Px(100, 60), 50);
    EXPECT_EQ(Px(100, 61), 2);

    // Tiled: whole middle tiles, then the left part of a tile.
    PImage mid = AllocImage(4, 1);
    const uint8_t m[] = {60, 61, 62, 63};
    std::memcpy(mid->Pixels(), m, 4);
    SkinBarTiled(150, 80, 170, left, mid, right);  // span 153..168: 16 pixels = 4 tiles
    EXPECT_EQ(Px(153, 80), 60);
    EXPECT_EQ(Px(168, 80), 63);
    EXPECT_EQ(Px(169, 80), 30);
    SkinBarTiled(150, 90, 172, left, mid, right);  // span 153..170: 4 tiles and 2 pixels
    EXPECT_EQ(Px(169, 90), 60);
    EXPECT_EQ(Px(170, 90), 61);
    EXPECT_EQ(Px(171, 90), 30);
    // Left takes 200..202 and Right 205..206, so only the first two columns of the tile fit
    // between them.
    SkinBarTiled(200, 95, 206, left, mid, right);  // span of 2 pixels: no whole tile
    EXPECT_EQ(Px(203, 95), 60);
    EXPECT_EQ(Px(204, 95), 61);
    for (PImage p : {left, right, top, bottom, mid}) FreeImage(p);
}

TEST_F(GraphicsLayer, FrameSavesRestoreTheEdges) {
    PImage img = Pattern(640, 480);
    PutImage(0, 0, img);
    const auto before = Snapshot();
    PImage t, b, l, r;
    // The call takes no rectangle, and the same four blocks then serve two frames of different
    // size.
    NewFrameSave(t, b, l, r);
    SaveFrame(100, 50, 400, 300, t, b, l, r);
    // The pattern has no 0, so any edge pixel that is not restored shows up in the snapshot.
    Rectangle(100, 50, 400, 300, 0);
    EXPECT_EQ(Px(250, 50), 0);
    RestoreFrame(100, 50, 400, 300, t, b, l, r);
    EXPECT_EQ(Snapshot(), before);
    SaveFrame(-20, -10, 700, 500, t, b, l, r);  // partly off the screen
    // All four edges of this frame lie outside 640 x 480, so a changed pixel would mean that
    // saving, drawing or restoring wrapped into the visible screen.
    Rectangle(-20, -10, 700, 500, 0);
    RestoreFrame(-20, -10, 700, 500, t, b, l, r);
    EXPECT_EQ(Snapshot(), before);
    FreeFrameSave(t, b, l, r);
    EXPECT_EQ(t, nullptr);
    FreeImage(img);
}
