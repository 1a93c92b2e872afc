#include "shell/controls/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "shell/controls/CtlTestSupport.h"

namespace kemra {
namespace {

PCtl& TheClock() {
    static PCtl c;
    return c;
}
int& FaceWidth() {
    static int w;
    return w;
}

// A clock at (10, 10) of the client area, FaceWidth() pixels wide, showing 3:00:00 with seconds.
class ClockCtl : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        FaceWidth() = 60;
        testing::Prog().Init = [](PProg me) { TheClock() = Clock_Create(me, 3, 0, 0, true); };
        testing::Prog().Paint = [](PProg) { Clock_Paint(TheClock(), 10, 10, 10 + FaceWidth()); };
    }
    static int Cx() { return (TheClock()->Rect.X1 + TheClock()->Rect.X2) / 2; }
    static int Cy() { return (TheClock()->Rect.Y1 + TheClock()->Rect.Y2) / 2; }
    // The pixel at an angle in degrees (0 = three o'clock, counter-clockwise) and a distance.
    static uint8_t PolarPx(double degrees, int length) {
        const double a = degrees * std::numbers::pi / 180;
        return Px(Cx() + int(std::lround(length * std::cos(a))), Cy() - int(std::lround(length * std::sin(a))));
    }
};

TEST_F(ClockCtl, FacesAndHandsFollowTheirSizeAndTime) {
    ASSERT_NE(Text, TextComment);
    ASSERT_NE(TextComment, TextDisabled);
    ASSERT_NE(Text, WindowBG);
    struct Probe {
        double degrees;
        int length;
        uint8_t* colour;
    };
    struct Case {
        int width, hour, minute, second;
        std::vector<Probe> probes;
    } cases[] = {
        // R = 30: single-pixel ticks, no minute ticks, a thin hour hand, a second hand of 29.
        {60,
         3,
         0,
         0,
         {{0, 16, &Text},
          {90, 29, &TextDisabled},
          {90, 20, &TextComment},
          {84, 30, &WindowBG},
          {60, 30, &TextComment},
          {0, 30, &Text}}},
        // R = 50: 2 x 2 hour ticks, minute ticks, a thick hour hand, a second hand of 47.
        {100,
         3,
         0,
         0,
         {{0, 27, &Text}, {90, 47, &TextDisabled}, {90, 38, &TextComment}, {84, 50, &TextDisabled}, {0, 50, &Text}}},
        // 12:30:15: the hour hand halfway between 12 and 1, the minute hand down, the second hand right.
        {60, 12, 30, 15, {{75, 16, &Text}, {-90, 23, &TextComment}, {90, 16, &WindowBG}}},
        // 9:15:45: hour hand a quarter past nine, minute hand right, second hand left.
        {60, 9, 15, 45, {{172.5, 16, &Text}, {0, 23, &TextComment}, {180, 29, &TextDisabled}}},
    };
    PProg p = Open();
    for (const Case& k : cases) {
        FaceWidth() = k.width;
        Clock_SetTime(TheClock(), k.hour, k.minute, k.second);
        RepaintWindow(p);
        EXPECT_EQ(TheClock()->Rect.Y2 - TheClock()->Rect.Y1, k.width);
        for (const Probe& pr : k.probes)
            EXPECT_EQ(PolarPx(pr.degrees, pr.length), *pr.colour)
                << k.width << " " << k.hour << ":" << k.minute << ":" << k.second << " at " << pr.degrees << "/"
                << pr.length;
    }
    // The thick hour hand of a large face is two pixels wide; a small face's is one.
    FaceWidth() = 100;
    Clock_SetTime(TheClock(), 3, 0, 0);
    RepaintWindow(p);
    EXPECT_EQ(Px(Cx() + 20, Cy() + 1), Text);
    EXPECT_EQ(Px(Cx() + 50, Cy() + 1), Text);  // the 2 x 2 tick at three
    FaceWidth() = 60;
    RepaintWindow(p);
    EXPECT_EQ(Px(Cx() + 10, Cy() + 1), WindowBG);
    EXPECT_EQ(Px(Cx() + 30, Cy() + 1), WindowBG);
}

TEST_F(ClockCtl, SettingTheTimeMovesTheHandsAndSettersInOnInitOnlyStore) {
    testing::Prog().Init = [](PProg me) {
        TheClock() = Clock_Create(me, 1, 2, 3, false);
        Clock_SetTime(TheClock(), 3, 0, 0);
    };
    PProg p = Open();
    int h, m, s;
    Clock_GetTime(TheClock(), h, m, s);
    EXPECT_EQ(h * 10000 + m * 100 + s, 30000);
    EXPECT_EQ(PolarPx(0, 16), Text);
    EXPECT_EQ(PolarPx(90, 26), WindowBG);  // no second hand
    Clock_SetTime(TheClock(), 6, 0, 0);
    EXPECT_EQ(PolarPx(0, 16), WindowBG);  // the old hand is erased
    EXPECT_EQ(PolarPx(-90, 16), Text);
    EXPECT_EQ(PolarPx(90, 20), TextComment);
    // A clock that may not draw (hidden) only stores.
    TheClock()->Visible = 0;
    Clock_SetTime(TheClock(), 9, 0, 0);
    EXPECT_EQ(PolarPx(-90, 16), Text);
    EXPECT_EQ(PolarPx(180, 16), WindowBG);
    (void)p;
}

TEST_F(ClockCtl, AnEmptyOrBackwardsBoxDrawsNothingOutsideIt) {
    PProg p = Open();
    Bar(0, 0, 639, 479, 0);
    const uint8_t before = Px(200, 200);
    for (int x2 : {10, 9, -50}) {
        Clock_Paint(TheClock(), 10, 10, x2);
        EXPECT_EQ(TheClock()->Rect.X2, TheClock()->Rect.X1) << x2;
        EXPECT_EQ(TheClock()->Rect.Y2, TheClock()->Rect.Y1) << x2;
        Clock_SetTime(TheClock(), 4, 20, 33);
    }
    // Only the one pixel of the box was touched.
    int touched = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) touched += Px(x, y) != before;
    EXPECT_LE(touched, 1);
    (void)p;
}

}  // namespace
}  // namespace kemra
