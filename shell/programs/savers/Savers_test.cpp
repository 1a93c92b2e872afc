#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/Bios.h"
#include "shell/graphics/Helpers.h"
#include "shell/programs/savers/Polar.h"
#include "shell/programs/savers/Salute.h"
#include "shell/programs/savers/Savers.h"

namespace kemra {
namespace {

// Every point a curve gives lies on the screen, at every screen size, however far its radius runs
// (exp, ln, a division by a sine near 0); and most curves do show.
TEST(Polar, EveryPointOfEveryCurveLiesOnTheScreenAtEverySize) {
    struct Size {
        int MaxX, MaxY;
    };
    for (Size s : {Size{319, 199}, Size{639, 479}, Size{799, 599}, Size{1279, 1023}, Size{1599, 1199}}) {
        int shown = 0;
        for (int n = 0; n < 300; ++n) {
            const TPolarCurve c = NewPolarCurve(s.MaxX, s.MaxY);
            ASSERT_TRUE(c.F >= 1 && c.F <= 16);
            bool any = false;
            for (int i = 1; i <= c.Steps + 1; ++i) {
                int x = -1, y = -1;
                if (!PolarPoint(c, i * 0.01, s.MaxX, s.MaxY, x, y)) continue;
                any = true;
                ASSERT_TRUE(x >= 0 && x <= s.MaxX && y >= 0 && y <= s.MaxY) << c.F << " " << x << " " << y;
            }
            shown += any;
        }
        EXPECT_GT(shown, 200) << s.MaxX;
    }
}

TEST(Polar, ARadiusWithoutBoundGivesNoPoint) {
    int x = 0, y = 0;
    TPolarCurve c;
    c.CX = 320, c.CY = 240, c.K = 200, c.A = 2, c.B = 3;
    c.F = 1;  // exp(t / A) beyond every number
    EXPECT_FALSE(PolarPoint(c, 1e5, 639, 479, x, y));
    c.F = 13;  // cos(A t) / sin(t / B) where the sine is 0 within rounding
    EXPECT_FALSE(PolarPoint(c, 3 * std::numbers::pi, 639, 479, x, y));
    c.F = 4;  // ln of a negative angle's share: no number
    EXPECT_FALSE(PolarPoint(c, -1, 639, 479, x, y));
    c.F = 16;  // a closed curve around the centre
    ASSERT_TRUE(PolarPoint(c, 0, 639, 479, x, y));
    EXPECT_EQ(x, 520);
    EXPECT_EQ(y, 240);
}

TEST(Salute, Real48AnglesAndTheBuiltInRings) {
    const uint8_t one[6] = {129, 0, 0, 0, 0, 0}, pi[6] = {0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49},
                  minus[6] = {130, 0, 0, 0, 0, 0xA0}, zero[6] = {0, 9, 9, 9, 9, 9};
    EXPECT_EQ(Real48(one), 1.0);
    EXPECT_NEAR(Real48(pi), std::numbers::pi, 1e-11);
    EXPECT_EQ(Real48(minus), -2.5);
    EXPECT_EQ(Real48(zero), 0.0);

    std::string file(800, '\0');
    file[8 * 7] = char(0xF6), file[8 * 7 + 1] = char(0xFF);  // record 8: speed -10, angle 1
    file[8 * 7 + 2] = char(129);
    TSaluteLogo logo;
    ASSERT_TRUE(ReadSaluteLogo(file, logo));
    EXPECT_EQ(logo[7].Speed, -10);
    EXPECT_EQ(logo[7].Angle, 1.0);
    // A short file gives two rings: 50 points at speed 15 and 50 at 30, a full turn each.
    ASSERT_FALSE(ReadSaluteLogo(file.substr(0, 799), logo));
    EXPECT_EQ(logo[0].Speed, 15);
    EXPECT_EQ(logo[49].Speed, 15);
    EXPECT_EQ(logo[50].Speed, 30);
    EXPECT_NEAR(logo[0].Angle, std::numbers::pi / 25, 1e-12);
    EXPECT_NEAR(logo[49].Angle, 2 * std::numbers::pi, 1e-12);
}

TEST(SaverPace, FramesFollowTheClockAStallIsNotCaughtUpAndSpeedZeroDrawsEveryCall) {
    platform::bios::UseVirtualClock(true);
    const int32_t speed = MachineSpeed;
    MachineSpeed = 5000;
    TSaverPace fast, slow;
    fast.Start(15, 1, 30);
    slow.Start(1, 2, 2);
    EXPECT_EQ(fast.Due(), 0);
    platform::bios::AdvanceTicks(1);
    EXPECT_EQ(fast.Due(), 15);
    EXPECT_EQ(fast.Due(), 0);
    EXPECT_EQ(slow.Due(), 0);
    platform::bios::AdvanceTicks(1);
    EXPECT_EQ(slow.Due(), 1);
    platform::bios::AdvanceTicks(1000);
    EXPECT_EQ(fast.Due(), 30);
    EXPECT_EQ(fast.Due(), 0);
    MachineSpeed = 0;
    EXPECT_EQ(slow.Due(), 1);
    EXPECT_EQ(slow.Due(), 1);
    MachineSpeed = speed;
}

}  // namespace
}  // namespace kemra
