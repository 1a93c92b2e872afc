/*
 * Plays the brick game through its real window, with ticks and Shift flags set by hand instead of
 * a clock and a keyboard. The fixture opens the program at a fixed place and size; the tests that
 * play press keys through OnKey, advance time with Tick and read the game's own data. As the wall
 * is random, they check bounds and states, or lay the bricks themselves.
 */
#include "shell/programs/arkanoid/Arkanoid.h"

#include <gtest/gtest.h>

#include "platform/Bios.h"
#include "platform/Cp866.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/CtlTestSupport.h"

namespace kemra {
namespace {

using namespace platform::literals;

class ArkanoidTest : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        ArkanoidUnitInit();
        ParseWinPos("Arkanoid\r\n20 20\r\n457 322\r\n\r\n");
        RunBuiltIn("Arkanoid", "");
        me = FindProg("Arkanoid");
        ASSERT_NE(me, nullptr);
    }
    void TearDown() override {
        platform::bios::SetShiftFlags(0);
        testing::Controls::TearDown();
    }
    TArkanoidData& D() const { return *static_cast<TArkanoidData*>(me->Data); }
    // One tick gives one timer call with a count of 1: a held Shift moves the bat 10 pixels and
    // the ball goes up to 7.
    void Tick() const {
        platform::bios::AdvanceTicks(1);
        RunTimers();
    }
    int BW() const { return D().Box->Rect.X2 - D().Box->Rect.X1; }
    int BH() const { return D().Box->Rect.Y2 - D().Box->Rect.Y1; }
    PProg me = nullptr;
};

TEST_F(ArkanoidTest, BrickPixelsAreTheBricksOwnWithoutGapsOrOutside) {
    TArkanoidData d;
    d.Bricks[0][0] = d.Bricks[14][9] = 1;
    struct Case {
        int x, y;
        bool brick;
    };
    // The far corner of column 14, row 9 is (449, 149), as 30 * 14 + 29 = 449 and 15 * 9 + 14 =
    // 149; one pixel further is a gap. X = 0 matters because (0 - 1) / 30 truncates to column 0.
    const Case cases[] = {{1, 1, true},      {29, 14, true},  {0, 5, false},    {30, 5, false},  // gap column
                          {5, 15, false},    {31, 1, false},  {449, 149, true}, {421, 136, true},   {450, 140, false},
                          {440, 150, false}, {-29, 5, false}, {5, -14, false},  {9000, 9000, false}};
    for (const Case& c : cases) EXPECT_EQ(ArkBrickAt(d, c.x, c.y), c.brick) << c.x << "," << c.y;
}

TEST_F(ArkanoidTest, ShiftKeysMoveTheBatAndTheEdgesClampIt) {
    EXPECT_TRUE(me->OnKey(me, ' ', 0));
    ASSERT_EQ(D().State, asRunning);
    const int start = D().PaddleX;
    platform::bios::SetShiftFlags(platform::bios::kLeftShift | platform::bios::kRightShift);
    Tick();
    EXPECT_EQ(D().PaddleX, start);  // both held: left and then right by the same amount
    platform::bios::SetShiftFlags(platform::bios::kLeftShift);
    Tick();
    EXPECT_EQ(D().PaddleX, start - 10);
    for (int i = 0; i < 40; ++i) Tick();
    platform::bios::SetShiftFlags(0);
    // The ball moves during these ticks too and may end the game, after which the bat stays
    // wherever it was.
    if (D().State == asRunning) {
        EXPECT_EQ(D().PaddleX, 1);
    }
}

TEST_F(ArkanoidTest, TheBallStaysInTheFieldThroughWholeGames) {
    int games = 0;
    for (int tick = 0; tick < 6000 && games < 8; ++tick) {
        if (D().State == asStopped) {
            me->OnKey(me, ' ', 0);
            ++games;
        }
        // The bat follows the ball now and then, so that games last and reach the wall.
        const int middle = D().PaddleX + 30;
        // Steering on one tick in three gives the bat 10 pixels for the ball's 21, so it lags
        // behind and games can also be lost.
        platform::bios::SetShiftFlags(tick % 3             ? 0
                                      : D().BallX < middle ? platform::bios::kLeftShift
                                                           : platform::bios::kRightShift);
        Tick();
        // A winning step returns before the ball is clamped, so the bounds are checked just while
        // the game runs.
        if (D().State != asRunning) continue;
        ASSERT_GE(D().BallX, 2);
        ASSERT_LE(D().BallX, BW() - 2);
        ASSERT_GE(D().BallY, 2);
        ASSERT_LE(D().BallY, BH() - 12);
        ASSERT_GE(D().BrickCount, 0);
    }
    EXPECT_GE(games, 2);
}

TEST_F(ArkanoidTest, ElevenBricksAreWonByOneHitAndAPauseOrACoverWaitsForAKey) {
    me->OnKey(me, ' ', 0);
    for (auto& column : D().Bricks) column.fill(0);
    for (int c = 4; c < kArkColumns; ++c) D().Bricks[c][9] = 1;  // across the ball's way up
    // The count is kept apart from the table, so it must be set to match: one hit takes 11 to 10,
    // the winning limit.
    D().BrickCount = 11;
    me->OnKey(me, 'p', 0);
    Tick();
    EXPECT_EQ(D().State, asPaused);
    EXPECT_EQ(Label_GetText(D().Status), "Пауза"_cp866.str());
    me->OnKey(me, 'x', 0);
    EXPECT_EQ(D().State, asRunning);
    // A window over the game pauses it; a key goes on once it is uncovered.
    PProg cover = Open();
    Tick();
    EXPECT_EQ(D().State, asPaused);
    CloseProg(cover);
    me->OnKey(me, 'x', 0);
    EXPECT_EQ(D().State, asRunning);
    for (int i = 0; i < 100 && D().State == asRunning; ++i) Tick();
    EXPECT_EQ(D().State, asStopped);
    EXPECT_EQ(D().BrickCount, 10);
    EXPECT_EQ(Label_GetText(D().Status), "Ви виграли! Натиснiть будь-яку клавiшу..."_cp866.str());
}

}  // namespace
}  // namespace kemra
