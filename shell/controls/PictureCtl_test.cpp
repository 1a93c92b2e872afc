/*
 * Checks the picture control by opening a test program and reading pixels back from the screen.
 * The fixture's Init callback creates the control from shared settings and its Paint callback lays
 * down a fill colour before painting it, so a test sets those values before Open. The cases cover
 * the rectangle's size, the frame, zoom, transparency, a missing picture, replacing the picture,
 * and who owns it.
 */
#include "shell/controls/PictureCtl.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/controls/CtlTestSupport.h"

namespace kemra {
namespace {

constexpr uint8_t kFill = 120;  // under the control before it draws: a colour it never uses

struct Seen {
    PCtl Pic = nullptr;
    TPicture Image = nullptr;
    uint8_t Framed = 1, Zoom = 0, Transparent = 0;
};
// The callbacks are lambdas without captures, so settings and the created control pass between
// them and the tests through this one static object.
Seen& S() {
    static Seen s;
    return s;
}

// A 3 x 2 image: 0 (transparent) in its top-left corner, then 40 .. 44.
PImage TinyImage() {
    // The pixels run row by row, so index 5 is the right end of the second row and holds 39 + 5 =
    // 44.
    PImage img = AllocImage(3, 2);
    for (int i = 0; i < 6; ++i) img->Pixels()[i] = uint8_t(i == 0 ? 0 : 39 + i);
    return img;
}

// One picture control at client (10, 10) on a fill colour of its own.
class Pictures : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        // The object outlives each test, so it is reset here to framed, unzoomed, opaque and
        // without a picture.
        S() = Seen{};
        testing::Prog().Init = [](PProg me) {
            S().Pic = Picture_Create(me, S().Image, S().Framed, S().Zoom, S().Transparent);
        };
        testing::Prog().Paint = [](PProg me) {
            const TRect& c = me->ClientRect;
            Bar(c.X1 + 10, c.Y1 + 10, c.X1 + 200, c.Y1 + 140, kFill);
            Picture_Paint(S().Pic, 10, 10);
        };
    }
    void TearDown() override {
        // Programs close first because their controls still point at these images.
        CloseAllPrograms();
        for (PImage img : images) FreeImage(img);
        testing::Controls::TearDown();
    }
    std::vector<PImage> images;
    PImage Tiny() { return images.emplace_back(TinyImage()); }
    TPictureData& D() { return KindOf<TPictureData>(S().Pic); }
};

TEST_F(Pictures, TheRectangleFollowsThePictureItsZoomAndFrame) {
    PImage tiny = Tiny();
    // Zoom multiplies by 8 before the frame adds 5: the 3 x 2 image zoomed and framed gives 3 * 8
    // + 5 = 29 by 2 * 8 + 5 = 21.
    struct Case {
        PImage image;
        uint8_t framed, zoom;
        int w, h;
    } cases[] = {
        {nullptr, 0, 0, 0, 0}, {nullptr, 1, 0, 5, 5}, {tiny, 0, 0, 3, 2},
        {tiny, 1, 0, 8, 7},    {tiny, 0, 1, 24, 16},  {tiny, 1, 1, 29, 21},
    };
    for (const Case& k : cases) {
        S().Image = k.image ? AsPicture(k.image) : nullptr, S().Framed = k.framed, S().Zoom = k.zoom;
        PProg p = Open();
        const TRect& r = S().Pic->Rect;
        // Picture_Paint takes client coordinates, while Rect is compared here in the screen
        // coordinates that Px reads.
        EXPECT_EQ(r.X1, p->ClientRect.X1 + 10);
        EXPECT_EQ(r.X2 - r.X1, k.w) << int(k.framed) << int(k.zoom);
        EXPECT_EQ(r.Y2 - r.Y1, k.h) << int(k.framed) << int(k.zoom);
        // Never enabled: no presses, no focus.
        EXPECT_EQ(S().Pic->Enabled, 0);
        CloseAllPrograms();
    }
}

TEST_F(Pictures, AFramedPictureSitsSunkenThreePixelsIn) {
    S().Image = AsPicture(Tiny());
    Open();
    const TRect r = S().Pic->Rect;
    EXPECT_EQ(Px(r.X1, r.Y1), Static);
    EXPECT_EQ(Px(r.X2, r.Y2), Static);
    EXPECT_EQ(Px(r.X1 + 1, r.Y1 + 4), WindowBG);
    EXPECT_EQ(Px(r.X2 - 1, r.Y1 + 4), WindowBG);
    EXPECT_EQ(Px(r.X1 + 2, r.Y1 + 2), Disabled);
    EXPECT_EQ(Px(r.X2 - 2, r.Y2 - 2), Disabled);
    // Opaque: every pixel, index 0 too.
    EXPECT_EQ(Px(r.X1 + 3, r.Y1 + 3), 0);
    // The image starts 3 pixels in, so X1 + 4 is its column 1, and X1 + 5, Y1 + 4 below is column
    // 2 of row 1, index 5.
    EXPECT_EQ(Px(r.X1 + 4, r.Y1 + 3), 40);
    EXPECT_EQ(Px(r.X1 + 5, r.Y1 + 4), 44);
    // Transparent: index 0 leaves the frame's fill.
    D().Transparent = 1;
    // Painting again refills the frame's inside before the image, so the 0 left by the opaque
    // drawing does not linger.
    Picture_Paint(S().Pic, 10, 10);
    EXPECT_EQ(Px(r.X1 + 3, r.Y1 + 3), Disabled);
    EXPECT_EQ(Px(r.X1 + 4, r.Y1 + 3), 40);
}

TEST_F(Pictures, ZoomedEveryPixelIsAnEightByEightBlock) {
    S().Image = AsPicture(Tiny());
    S().Framed = 0, S().Zoom = 1, S().Transparent = 1;
    Open();
    const TRect r = S().Pic->Rect;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            // Maps a screen pixel back to its source pixel: x 17, y 9 gives 1 * 3 + 2 = 5, colour
            // 44.
            const int i = (y / 8) * 3 + x / 8;
            EXPECT_EQ(Px(r.X1 + x, r.Y1 + y), i == 0 ? kFill : 39 + i) << x << "," << y;
        }
    // Nothing outside the blocks.
    EXPECT_EQ(Px(r.X1 + 24, r.Y1 + 5), kFill);
    EXPECT_EQ(Px(r.X1 + 5, r.Y1 + 16), kFill);
}

TEST_F(Pictures, WithoutAPictureOnlyTheFrameOrNothingIsDrawn) {
    for (uint8_t framed : {0, 1}) {
        S().Framed = framed;
        PProg p = Open();
        const TRect& c = p->ClientRect;
        int drawn = 0;
        for (int y = c.Y1 + 10; y <= c.Y1 + 140; ++y)
            for (int x = c.X1 + 10; x <= c.X1 + 200; ++x) drawn += Px(x, y) != kFill;
        // A size of 5 with inclusive corners spans 6 pixels: 20 in the outer outline, 12 in the
        // inner one and 4 of fill.
        EXPECT_EQ(drawn, framed ? 36 : 0) << int(framed);  // the 6 x 6 frame
        CloseAllPrograms();
    }
}

TEST_F(Pictures, SetImageDrawsTheNewOneInTheSameRectangleButNotDuringOnInit) {
    PImage tiny = Tiny();
    // A picture of strips, 3 rows each, taller than the rectangle: it is drawn whole, from the top.
    TPicture tall = AllocPicture(4, 8, 3);
    ASSERT_TRUE(IsStrip(tall));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) PictureRow(tall, y)[x] = uint8_t(60 + y);
    S().Image = AsPicture(tiny);
    testing::Prog().Init = [](PProg me) {
        S().Pic = Picture_Create(me, nullptr, 1, 0, 0);
        // During Init the setter must store the picture but draw nothing; the pixel check after
        // Open confirms the second half.
        Picture_SetImage(S().Pic, S().Image);
        EXPECT_EQ(KindOf<TPictureData>(S().Pic).Image, S().Image);
    };
    testing::Prog().Paint = nullptr;
    PProg p = Open();
    const TRect& c = p->ClientRect;
    // Not painted by the program yet: the OnInit call drew nothing.
    EXPECT_NE(Px(c.X1 + 10, c.Y1 + 10), Static);
    Picture_Paint(S().Pic, 10, 10);
    const TRect r = S().Pic->Rect;
    Picture_SetImage(S().Pic, tall);
    EXPECT_EQ(S().Pic->Rect.Y2, r.Y2);
    // The rectangle still has the small image's height, 2 + 5 = 7, yet all 8 rows show, the last
    // at Y1 + 10, below Y2. X1 + 6 is the picture's column 3.
    for (int y = 0; y < 8; ++y) EXPECT_EQ(Px(r.X1 + 6, r.Y1 + 3 + y), 60 + y) << y;
    // An owner that draws itself (AutoRedraw 0) only stores.
    S().Pic->AutoRedraw = 0;
    Picture_SetImage(S().Pic, AsPicture(tiny));
    // Still the tall picture's top row, 60; a redraw would have put the small image's 40 here.
    EXPECT_EQ(Px(r.X1 + 4, r.Y1 + 3), 60);
    // The control now holds the small image, so nothing points at the tall picture any more.
    FreePicture(tall);
}

TEST_F(Pictures, DestroyingAPictureControlLeavesThePictureToItsOwner) {
    PImage tiny = Tiny();
    PProg p = Open();
    // Measured once the image and the program exist, so the balance covers only the control made
    // and destroyed below.
    const int32_t before = platform::mem::MemAvail();
    PCtl c = Picture_Create(p, AsPicture(tiny), 1, 1, 1);
    ASSERT_TRUE(c);
    DestroyCtl(p, c);
    EXPECT_EQ(platform::mem::MemAvail(), before);
    // The last pixel is still readable and unchanged after the control is gone; TearDown frees the
    // image.
    EXPECT_EQ(tiny->Pixels()[5], 44);
}

}  // namespace
}  // namespace kemra
