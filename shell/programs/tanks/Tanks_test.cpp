#include "shell/programs/tanks/Tanks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "platform/Bios.h"
#include "platform/Cp866.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/CtlTestSupport.h"

namespace kemra {
namespace {

using namespace platform::literals;

constexpr int kGround = 250;  // the flat landscape's surface in the box

class TanksTest : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        TanksUnitInit();
        ParseWinPos("Tanks\r\n20 20\r\n560 380\r\n\r\n");
        RunBuiltIn("Tanks", "");
        me = FindProg("Tanks");
        ASSERT_NE(me, nullptr);
        D().Number = 2;
    }
    TTanksData& D() const { return *static_cast<TTanksData*>(me->Data); }
    TTankPlayer& P(int i) const { return D().Players[std::size_t(i)]; }
    int BW() const { return D().Box->Rect.X2 - D().Box->Rect.X1; }
    int BH() const { return D().Box->Rect.Y2 - D().Box->Rect.Y1; }
    int Pixel(int x, int y) const { return int(GetPixel(D().Box->Rect.X1 + x, D().Box->Rect.Y1 + y)); }
    // The landscape as a function of the box column, through the terrain table.
    void Landscape(const std::function<int(int)>& height) const {
        const int span = BW() - 72;
        for (int i = 1; i <= kTanksColumns; ++i) D().Heights[std::size_t(i)] = int16_t(height(36 + i * span / 1023));
    }
    // A game on a flat landscape with the two tanks standing where the test wants them; player 1 aims.
    void FlatGame(int x1, int x2) const {
        Landscape([](int) { return kGround; });
        TanksBeginGame(me);
        P(1).X = x1;
        P(2).X = x2;
        P(1).Y = P(2).Y = kGround - 8;
        D().Current = 1;
        RepaintWindow(me);
    }
    // A tick of the clock and the timer passes of the event loop's waits: a pass catches a late timer
    // up by one interval (the blast's pause puts it behind).
    void Tick() const {
        platform::bios::AdvanceTicks(1);
        for (int pass = 0; pass < 20 && !RunTimers(); ++pass) {}
    }
    void FlyOut() const {
        for (int i = 0; i < 200 && D().State == tsFlight; ++i) Tick();
        ASSERT_NE(D().State, tsFlight) << "the shell never landed";
    }
    PProg me = nullptr;
};

// Where the flight rules put a shell fired by player 1 over the flat field of FlatGame: the point
// it meets and its speed there.
struct Landing {
    int x = 0, y = 0, r = 0;
    bool leftTop = false;
    bool other = false;  // it met the other tank
};
Landing Expected(const TTankPlayer& shooter, const TTankPlayer& other, int W, int H) {
    const double a = shooter.Angle * std::numbers::pi / 180, p = shooter.Power + 1;
    double vx = std::cos(a) * p / 4, vy = -std::sin(a) * p / 4;
    double x = shooter.X + 4 * vx, y = shooter.Y + 4 * vy;
    Landing l;
    auto solid = [&](int px, int py) {
        if (py < 35) return false;
        if (px <= 35 || px >= W - 35 || py >= H - 60) return true;  // the walls and the floor
        if (py >= kGround) return true;
        // The other tank's body; the shooter's is framed in white, which the shell passes.
        if (std::abs(px - other.X) <= 5 && py >= other.Y + 1 && py <= other.Y + 7) return true;
        return std::abs(px - shooter.X) <= 4 && py >= shooter.Y + 2 && py <= shooter.Y + 6;
    };
    for (int step = 0; step < 2000; ++step) {
        x += vx;
        y += vy;
        vy += 0.07;
        l.leftTop = l.leftTop || y < 0;
        const int px = int(std::lround(x)), py = int(std::lround(y));
        if (solid(px, py)) {
            const bool hit =
                py >= 35 && std::abs(px - other.X) <= 5 && py >= other.Y + 1 && py <= other.Y + 7 && py < kGround;
            l = {px, py, int(std::lround(std::sqrt(vx * vx + vy * vy) * 2.4)) + 7, l.leftTop, hit};
            return l;
        }
    }
    return l;
}

TEST_F(TanksTest, ShotsLandWhereTheFlightRulesPutThem) {
    struct Case {
        int angle, power;
        const char* what;
    } const cases[] = {
        {45, 15, "a middle shot onto the plain"},
        {60, 25, "a long shot"},
        {0, 33, "flat out to the right"},
        {80, 33, "high over the top of the field and back"},
        {150, 33, "into the left wall"},
        {30, 33, "as far as the right wall or the other tank"},
        {90, 15, "straight up and back onto itself"},
        {120, 8, "a weak shot to the left"},
        {20, 20, "onto the other tank"},
    };
    for (const Case& c : cases) {
        FlatGame(120, 420);
        P(1).Angle = int16_t(c.angle);
        P(1).Power = int16_t(c.power);
        const Landing want = Expected(P(1), P(2), BW(), BH());
        TanksFire(me);
        ASSERT_NE(D().Shot, nullptr);
        if (c.angle == 90 && c.power == 15) {
            EXPECT_NEAR(D().Shot->VX, 0, 1e-12);
            EXPECT_EQ(D().Shot->VY, -4);
        }
        FlyOut();
        // Outside the field (the shell came down beyond a wall) the walls are only redrawn.
        const bool inField = want.x >= 30 && want.y >= 30 && want.x <= BW() - 30 && want.y <= BH();
        ASSERT_EQ(D().CraterCount, inField ? 1 : 0) << c.what << " at " << want.x << "," << want.y;
        if (inField) {
            const TCrater crater = D().Craters[0];
            EXPECT_EQ(crater.X, want.x) << c.what;
            EXPECT_EQ(crater.Y, want.y) << c.what;
            EXPECT_EQ(crater.R, want.r) << c.what;
        }
        EXPECT_EQ(want.other, c.angle == 20) << c.what;
        if (want.other) {
            EXPECT_LT(P(2).Health, kTanksStartHealth - 5) << c.what;
        }
        if (c.angle == 80) {
            EXPECT_TRUE(want.leftTop);
        }
        EXPECT_EQ(D().Shot, nullptr);
        EXPECT_EQ(D().Current, 2) << "the turn passed";
        // The trail is gone: no trail colour is left on the field.
        for (int y = 0; y <= BH(); ++y)
            for (int x = 0; x <= BW(); ++x) {
                const int px = Pixel(x, y);
                ASSERT_TRUE(px != kTkTrail1 && px != kTkTrail2 && px != kTkTrail3) << c.what << " at " << x << "," << y;
            }
    }
}

TEST_F(TanksTest, AWindowOverTheFieldHoldsTheFlightUntilItGoes) {
    FlatGame(120, 420);
    P(1).Angle = 60;
    P(1).Power = 25;
    const Landing want = Expected(P(1), P(2), BW(), BH());
    TanksFire(me);
    Tick();
    const int head = D().Shot->Head;
    EXPECT_GT(head, 0);
    // The shell would read the covering window's pixels: it waits instead.
    PProg cover = Open();
    for (int i = 0; i < 30; ++i) Tick();
    ASSERT_NE(D().Shot, nullptr);
    EXPECT_EQ(D().Shot->Head, head);
    CloseProg(cover);
    FlyOut();
    ASSERT_EQ(D().CraterCount, 1);
    EXPECT_EQ(D().Craters[0].X, want.x);
    EXPECT_EQ(D().Craters[0].Y, want.y);
}

TEST_F(TanksTest, ACraterCutsTheGroundAndATankWithoutGroundFalls) {
    FlatGame(120, 420);
    const int X = 420, Y = kGround + 10, R = 15;
    TanksExplode(me, X, Y, R);
    EXPECT_EQ(Pixel(X - 10, Y), kTkSky);
    EXPECT_EQ(Pixel(X + R - 1, Y), kTkSky);
    EXPECT_EQ(Pixel(X + R + 1, Y), kTkGround);
    EXPECT_EQ(Pixel(X - 10, Y + 9), kTkSky);
    EXPECT_EQ(Pixel(X - 10, Y + 12), kTkGround);
    // The tank fell to the crater's bottom and lost a fifth of the fall and the blast's share.
    EXPECT_EQ(P(2).Y, Y + R - 7);
    EXPECT_EQ(P(2).Fall, P(2).Y - (kGround - 8));
    EXPECT_EQ(P(2).Health, kTanksStartHealth - (P(2).Fall / 5 + (R - (P(2).Y - Y)) / 2));
    EXPECT_EQ(Pixel(X, P(2).Y + 4), P(2).Colour);
    // The other tank, far off, is untouched.
    EXPECT_EQ(P(1).Fall, 0);
    EXPECT_EQ(P(1).Health, kTanksStartHealth);
    // A repaint keeps the crater, from the game's table.
    RepaintWindow(me);
    EXPECT_EQ(Pixel(X + R - 1, Y), kTkSky);
    EXPECT_EQ(Pixel(X - R - 1, Y), kTkGround);
}

TEST_F(TanksTest, TheBlastDamagesTanksWithinItsRadiusOnly) {
    struct Case {
        int dx, dy, r, loss;
    } const cases[] = {
        {0, -20, 27, 3},    // distance 20
        {10, -20, 27, 2},   // 22.4
        {-15, -20, 27, 1},  // 25
        {18, -20, 27, 0},   // 26.9 rounds to 27: not within
        {40, -20, 27, 0},
    };
    for (const Case& c : cases) {
        FlatGame(120, 420);
        TanksExplode(me, 420 + c.dx, P(2).Y + c.dy, c.r);
        EXPECT_EQ(P(2).Fall, 0) << c.dx;
        EXPECT_EQ(P(2).Health, kTanksStartHealth - c.loss) << c.dx;
        EXPECT_EQ(P(1).Health, kTanksStartHealth);
        EXPECT_EQ(D().State, tsAiming);
    }
}

TEST_F(TanksTest, TheLastTankWinsAndTwoDyingTogetherMakeTheShooterTheWinner) {
    FlatGame(120, 150);
    P(1).Health = 1;
    P(2).Health = 2;
    D().Current = 2;
    TanksExplode(me, 135, kGround - 28, 27);  // 25 from both: one point each
    EXPECT_EQ(D().Alive, 1);
    EXPECT_EQ(D().Winner, 2);
    EXPECT_EQ(D().State, tsSetup);

    FlatGame(120, 150);
    P(1).Health = P(2).Health = 1;
    D().Current = 1;
    TanksExplode(me, 135, kGround - 28, 27);
    EXPECT_EQ(D().Alive, 0);
    EXPECT_EQ(D().Winner, 1);
    EXPECT_EQ(D().State, tsSetup);
}

TEST_F(TanksTest, TheKeysAimWithinTheBarrelsRangeAndNotIntoTheGround) {
    // A cliff rises just right of the first tank.
    Landscape([](int x) { return x >= 128 && x < 180 ? kGround - 30 : kGround; });
    TanksBeginGame(me);
    P(1).X = 120;
    P(1).Y = kGround - 8;
    P(2).X = 420;
    P(2).Y = kGround - 8;
    D().Current = 1;
    RepaintWindow(me);
    auto key = [&](char ext) { return me->OnKey(me, 0, ext); };
    EXPECT_TRUE(key(80));  // Down: power 14
    EXPECT_EQ(P(1).Power, 14);
    for (int i = 0; i < 40; ++i) key(72);
    EXPECT_EQ(P(1).Power, kTanksMaxPower);
    for (int i = 0; i < 40; ++i) key(80);
    EXPECT_EQ(P(1).Power, 1);
    for (int i = 0; i < 40; ++i) key(75);  // Left: up to 180
    EXPECT_EQ(P(1).Angle, 180);
    for (int i = 0; i < 14; ++i) key(72);  // power 15
    EXPECT_EQ(P(1).Power, 15);
    // Turning right toward the cliff stops where the barrel's end would enter it.
    for (int i = 0; i < 40; ++i) key(77);
    EXPECT_GT(P(1).Angle, 0);
    const int angle = P(1).Angle;
    const double a = angle * std::numbers::pi / 180;
    EXPECT_EQ(Pixel(P(1).X + int(std::lround(std::cos(a) * 15)), P(1).Y - int(std::lround(std::sin(a) * 15))),
              kTkWhite);
    const double b = (angle - 5) * std::numbers::pi / 180;
    EXPECT_EQ(Pixel(P(1).X + int(std::lround(std::cos(b) * 15)), P(1).Y - int(std::lround(std::sin(b) * 15))),
              kTkGround);
    EXPECT_FALSE(me->OnKey(me, 'x', 0));
    // In flight the keys are taken and change nothing.
    EXPECT_TRUE(me->OnKey(me, ' ', 0));
    ASSERT_EQ(D().State, tsFlight);
    EXPECT_TRUE(key(75));
    EXPECT_EQ(P(1).Angle, angle);
}

TEST_F(TanksTest, TheSetUpKeepsTheNumberInRangeAndNamesToTwelveLettersAndSavesThem) {
    drive.write("tanks.ini", "[Players]\r\nNumber=99\r\nName1=Oleksandr-Maksym\r\nName2=olena\r\n");
    D().Number = 0;
    ASSERT_EQ(ActiveProg, me);
    me->OnIdle(me);
    ASSERT_EQ(D().State, tsDialog);
    PProg dialog = me->Child;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(PStr(dialog->WinTitle), "Нова гра"_cp866.str());
    ASSERT_NE(dialog->DefCtl, nullptr);
    KindOf<TButtonData>(dialog->DefCtl).OnClick(dialog, dialog->DefCtl);
    EXPECT_EQ(me->Child, nullptr);
    EXPECT_EQ(D().State, tsAiming);
    EXPECT_EQ(D().Number, kTanksMaxPlayers);
    EXPECT_EQ(P(1).Name, "Oleksandr-Ma");
    EXPECT_EQ(P(2).Name, "olena");  // as typed, not upper-cased
    const std::string ini = drive.read("tanks.ini");
    EXPECT_NE(ini.find("Number=9\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Name1=Oleksandr-Ma\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Name9=\r\n"), std::string::npos) << ini;
    // The game's end opens the dialog again, titled with the winner.
    for (int i = 2; i <= kTanksMaxPlayers; ++i) P(i).Health = 1;
    D().Current = 1;
    for (int i = 2; i <= kTanksMaxPlayers; ++i) TanksDamage(me, i, 1);
    TanksExplode(me, 300, 40, 3);  // in the sky: the game is over
    EXPECT_EQ(D().Winner, 1);
    me->OnIdle(me);
    ASSERT_NE(me->Child, nullptr);
    EXPECT_EQ(PStr(me->Child->WinTitle), "Oleksandr-Ma перемiг!"_cp866.str());
}

TEST_F(TanksTest, GamesFollowOneRandomSequenceAndTheCraterTableIsBounded) {
    RandSeed(5);
    TanksNewGame(me);
    const auto first = D().Heights;
    TanksNewGame(me);
    EXPECT_NE(D().Heights, first) << "a second game at the same moment is another landscape";
    RandSeed(5);
    TanksNewGame(me);
    EXPECT_EQ(D().Heights, first);
    for (int i = 1; i <= kTanksColumns; ++i) {
        ASSERT_GE(D().Heights[std::size_t(i)], 70);
        ASSERT_LE(D().Heights[std::size_t(i)], me->ClientRect.Y2 - me->ClientRect.Y1 + 1 - 60);
    }

    FlatGame(60, 500);
    for (int i = 0; i < kTanksMaxCraters + 5; ++i) TanksExplode(me, 200 + i % 100, 100, 3);
    EXPECT_EQ(D().CraterCount, kTanksMaxCraters);
    EXPECT_EQ(D().Craters[kTanksMaxCraters - 1].X, 200 + (kTanksMaxCraters - 1) % 100);
    RepaintWindow(me);
    EXPECT_EQ(Pixel(120, 50), kTkSky);
}

}  // namespace
}  // namespace kemra
