#include "shell/controls/ProgressBar.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "shell/controls/CtlTestSupport.h"
#include "shell/controls/Header.h"
#include "shell/controls/TimerCtl.h"

namespace kemra {
namespace {

struct Seen {
    PCtl Bar = nullptr, Busy = nullptr, Head = nullptr, Timer = nullptr;
    std::vector<uint16_t> Fired;
    int16_t Min = 0, Max = 100, Pos = 0;
};
Seen& S() {
    static Seen s;
    return s;
}

// A progress bar (Min, Max, Pos from the test) at (10, 10) - (210, 31), a busy bar at (10, 50) and a
// header at (10, 90) - (290, 105).
class Bars : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        S() = Seen{};
        testing::Prog().Init = [](PProg me) {
            S().Bar = Progress_Create(me, S().Min, S().Max, S().Pos, 0);
            S().Busy = Progress_Create(me, 0, 0, 0, 1);
            S().Head = Header_Create(me, "Section");
        };
        testing::Prog().Paint = [](PProg) {
            Progress_Paint(S().Bar, 10, 10, 210);
            Progress_Paint(S().Busy, 10, 50, 210);
            Header_Paint(S().Head, 10, 90, 290);
        };
    }
    static const TRect& R(PCtl c) { return c->Rect; }
    static TProgressData& D(PCtl c) { return KindOf<TProgressData>(c); }
    // The inner area of a bar as it is on the screen.
    static std::vector<uint8_t> Inner(PCtl c) {
        std::vector<uint8_t> v;
        for (int y = R(c).Y1; y <= R(c).Y2; ++y)
            for (int x = R(c).X1; x <= R(c).X2; ++x) v.push_back(Px(x, y));
        return v;
    }
    // The rightmost column with a position line, or -1.
    static int LastLine(PCtl c) {
        const int y = (R(c).Y1 + R(c).Y2) / 2;
        for (int x = R(c).X2 - 3; x >= R(c).X1 + 3; --x)
            if (Px(x, y) == TextComment) return x - R(c).X1;
        return -1;
    }
};

TEST_F(Bars, ABarShowsItsPositionAndIsFullWithItsOwnBackgroundAtMax) {
    Open();
    PCtl b = S().Bar;
    EXPECT_EQ(R(b).Y2 - R(b).Y1, 21);
    EXPECT_EQ(Px(R(b).X1, R(b).Y1 + 5), TextComment);
    EXPECT_EQ(Px(R(b).X1 + 1, R(b).Y1 + 5), WindowBG);
    // Inner width 194: the last line at offset 3 + 194 x Pos / 100 rounded down to an odd offset.
    struct Case {
        int16_t pos;
        int last;
        uint8_t background;
    } cases[] = {{0, -1, TextDisabled},   {1, 3, TextDisabled}, {50, 99, TextDisabled},
                 {99, 195, TextDisabled}, {100, 197, Act3D},    {-5, 3, TextDisabled}};
    for (const Case& k : cases) {
        D(b).Pos = k.pos;
        Progress_Redraw(b);
        EXPECT_EQ(LastLine(b), k.last) << k.pos;
        EXPECT_EQ(Px(R(b).X1 + 2, R(b).Y1 + 2), k.background) << k.pos;
    }
}

TEST_F(Bars, SettingThePositionDrawsWhatAFullDrawWould) {
    Open();
    PCtl b = S().Bar;
    // Each step from the position before; the partial update must leave the full draw's picture.
    const int16_t steps[] = {10, 60, 61, 30, 0, 100, 40, 100, 101, 7, 7, -5, 3, -2, 0};
    for (int16_t to : steps) {
        Progress_SetPos(b, to);
        const std::vector<uint8_t> partial = Inner(b);
        Progress_Redraw(b);
        EXPECT_EQ(partial, Inner(b)) << "to " << to;
    }
    // Past Max it starts again at Min.
    Progress_SetPos(b, 100);
    Progress_SetPos(b, 101);
    EXPECT_EQ(D(b).Pos, 0);
    Progress_Step(b);
    EXPECT_EQ(D(b).Pos, 1);
    Progress_SetRange(b, 10, 20, 50);
    EXPECT_EQ(D(b).Pos, 20);
    Progress_SetRange(b, 10, 20, 5);
    EXPECT_EQ(D(b).Pos, 10);
}

TEST_F(Bars, EmptyAndHugeRangesDrawWithoutDividingByZero) {
    struct Case {
        const char* what;
        int16_t min, max, pos;
        int16_t wantMin, wantMax;
        int last;  // after the create
    } cases[] = {
        {"Min = Max", 5, 5, 5, 5, 6, -1},
        {"Min > Max", 9, 3, 6, 9, 10, 3},  // Pos below Min: lines up to the left edge only
        {"Max = 0", 0, 0, 0, 0, 1, -1},
        {"huge", INT16_MIN, INT16_MAX, 0, INT16_MIN, INT16_MAX, 99},
        {"at the top", INT16_MAX, INT16_MAX, INT16_MAX, INT16_MAX - 1, INT16_MAX, 197},
    };
    for (const Case& k : cases) {
        S().Min = k.min, S().Max = k.max, S().Pos = k.pos;
        Open();
        PCtl b = S().Bar;
        EXPECT_EQ(D(b).Min, k.wantMin) << k.what;
        EXPECT_EQ(D(b).Max, k.wantMax) << k.what;
        EXPECT_EQ(LastLine(b), k.last) << k.what;
        // A range made empty later: full at Max and above, empty below.
        Progress_SetRange(b, 3, 3, 3);
        EXPECT_EQ(Px(R(b).X1 + 2, R(b).Y1 + 2), Act3D) << k.what;
        EXPECT_EQ(ProgressPosToX(R(b), D(b), 3), R(b).X2 - 3) << k.what;
        EXPECT_EQ(ProgressPosToX(R(b), D(b), 2), R(b).X1 + 3) << k.what;
        Progress_SetRange(b, 7, 2, 0);
        EXPECT_EQ(D(b).Pos, 7) << k.what;
        CloseAllPrograms();
    }
}

TEST_F(Bars, ABusyBarMovesItsStripesOnePixelATick) {
    Open();
    PCtl b = S().Busy;
    EXPECT_EQ(D(b).Min, 1);
    EXPECT_EQ(D(b).Max, 5);
    // Diagonal stripes: every fifth pixel of a row.
    auto stripes = [&](int pos) {
        for (int y = R(b).Y1 + 3; y <= R(b).Y2 - 3; ++y)
            for (int x = R(b).X1 + 3; x <= R(b).X2 - 3; ++x)
                if ((Px(x, y) == TextComment) != ((x + y + pos) % 5 == 0)) return false;
        return true;
    };
    EXPECT_TRUE(stripes(D(b).Pos));
    // Ticks pass through the wait: the timer steps the bar once a tick.
    const int16_t before = D(b).Pos;
    // Each wait ends at its condition or, should it never come, after a deadline of virtual ticks.
    static uint32_t deadline;
    deadline = Now() + 500;
    testing::Prog().Idle = [](PProg) {
        return KindOf<TProgressData>(S().Busy).Pos == 4 || TickDiff(Now(), deadline) > 0;
    };
    Wait();
    EXPECT_NE(before, D(b).Pos);
    EXPECT_TRUE(stripes(4));
    for (int k = 0; k < 3; ++k) Progress_Step(b);
    EXPECT_EQ(D(b).Pos, 2);  // 5 wraps to 1
    EXPECT_TRUE(stripes(2));
    // Switched off it shows its position again and its timer is gone.
    Progress_SetBusy(b, 0);
    EXPECT_FALSE(stripes(2));
    for (TTimer* t = Timers; t; t = t->Next) EXPECT_TRUE(t->Owner != b || t->Removed);
    Progress_SetBusy(b, 1);
    EXPECT_TRUE(stripes(D(b).Pos));
    const int32_t before2 = platform::mem::MemAvail();
    PCtl extra = Progress_Create(b->Owner, 0, 10, 0, 1);
    DestroyCtl(b->Owner, extra);
    EXPECT_EQ(platform::mem::MemAvail(), before2);
    for (TTimer* t = Timers; t; t = t->Next) EXPECT_TRUE(t->Owner != extra || t->Removed);
}

TEST_F(Bars, AHeaderDrawsItsCaptionAndARuleUnlessTheCaptionFillsTheWidth) {
    Open();
    PCtl h = S().Head;
    SetFont(DefaultFont);
    const int w = TextWidth("Section");
    EXPECT_EQ(R(h).Y2 - R(h).Y1, 15);
    EXPECT_EQ(Px(R(h).X2, R(h).Y1 + 10), WindowDarkBG);
    EXPECT_EQ(Px(R(h).X1 + w + 1, R(h).Y1 + 9), TextComment);
    EXPECT_EQ(Px(R(h).X2, R(h).Y1 + 9), TextComment);
    // Narrow: the caption (shortened) takes the width, no rule at Y1 + 9 beyond it.
    Header_Paint(h, 10, 90, 10 + w - 1);
    for (int x = R(h).X1 + w; x <= R(h).X2; ++x) EXPECT_NE(Px(x, R(h).Y1 + 9), TextComment) << x;
    EXPECT_FALSE(h->Enabled);
}

void Fire(PProg, PCtl, uint16_t Count) { S().Fired.push_back(Count); }

TEST_F(Bars, ATimerControlCallsItsProcedureOnlyWhileEnabled) {
    PProg p = Open();
    S().Timer = Timer_Create(p, 3, 0, Fire);
    EXPECT_EQ(S().Timer->Rect.X1, -1);
    EXPECT_FALSE(S().Timer->Enabled);
    // Disabled: ten ticks pass and nothing is called.
    static uint32_t until;
    until = Now() + 10;
    testing::Prog().Idle = [](PProg) { return TickDiff(Now(), until) >= 0; };
    Wait();
    EXPECT_TRUE(S().Fired.empty());
    Timer_SetEnabled(S().Timer, 1);
    until = Now() + 500;
    testing::Prog().Idle = [](PProg) { return S().Fired.size() >= 2 || TickDiff(Now(), until) > 0; };
    Wait();
    ASSERT_GE(S().Fired.size(), 2u);
    EXPECT_EQ(S().Fired[0], 1);
    // Destroyed with its window: the kernel timer goes too.
    PCtl t = S().Timer;
    CloseAllPrograms();
    for (TTimer* k = Timers; k; k = k->Next) EXPECT_TRUE(k->Owner != t || k->Removed);
}

}  // namespace
}  // namespace kemra
