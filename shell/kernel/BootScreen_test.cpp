#include "shell/kernel/BootScreen.h"

#include "shell/graphics/GraphicsTestScreen.h"

namespace kemra {
namespace {

using BootScreen = testing::Screen;

// The frame under a 100 x 40 logo: B = (40 + 479) div 2 = 259, so its top at 287, its bottom at 308,
// from x 221 to 415; step n draws the column 223 + 2n from row 289 to 306.
TEST_F(BootScreen, TheLogoIsCentredAndEachStepFillsOneColumnOfTheFrame) {
    PImage logo = AllocImage(100, 40);
    std::fill(logo->Pixels(), logo->Pixels() + 100 * 40, uint8_t(9));
    logo->Row(0)[0] = 0;  // transparent
    ShowBootLogo(logo);
    EXPECT_EQ(Px(269, 219), 8);  // the logo's transparent corner
    EXPECT_EQ(Px(270, 219), 9);
    EXPECT_EQ(Px(368, 258), 9);
    EXPECT_EQ(Px(369, 258), 8);
    EXPECT_EQ(Px(221, 287), 15);
    EXPECT_EQ(Px(415, 308), 15);
    EXPECT_EQ(Px(223, 289), 8);
    for (int i = 0; i < 100; ++i) BootStep();
    EXPECT_EQ(BootStepCount(), 100);
    struct Column {
        int x;
        int colour;
    } columns[] = {{223, 15}, {224, 8}, {225, 15}, {413, 15}, {414, 8}, {415, 15}, {416, 8}, {417, 8}};
    for (const Column& c : columns) {
        EXPECT_EQ(Px(c.x, 289), c.colour) << c.x;
        EXPECT_EQ(Px(c.x, 306), c.colour) << c.x;
    }
    EXPECT_EQ(Px(223, 288), 8);
    EndBootScreen();
    BootStep();
    EXPECT_EQ(BootStepCount(), 100);
    FreeImage(logo);
}

}  // namespace
}  // namespace kemra
