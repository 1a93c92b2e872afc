#include "shell/controls/ScrollBar.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "shell/controls/CtlTestSupport.h"

namespace kemra {
namespace {

namespace mouse = platform::mouse;

// What one idle step saw while the bar was held.
struct Step {
    int32_t Fine, Pos;
    int16_t MouseY;
    PImage Cursor;
};

struct Seen {
    PCtl V = nullptr, H = nullptr;
    int16_t Max = 100, Page = 10, Pos = 1;
    int VLength = 135;  // the vertical bar spans Y2 - Y1 pixels
    std::vector<PCtl> Changes;
    // Per idle step while held: a vertical move, or 0 to let a tick pass; then the release.
    std::vector<int> Moves;
    std::vector<Step> Steps;
    PCtl Held = nullptr;
};
Seen& S() {
    static Seen s;
    return s;
}

void Changed(PProg, PCtl Sender) { S().Changes.push_back(Sender); }

// A vertical bar at client (10, 5) and a horizontal one at (40, 10) - (290, 25), both of the
// test's range.
class Scroll : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        LoadKernelCursors();
        S() = Seen{};
        testing::Prog().Init = [](PProg me) {
            S().V = ScrollBar_Create(me, S().Max, S().Page, S().Pos, 1, Changed);
            S().H = ScrollBar_Create(me, S().Max, S().Page, S().Pos, 0, Changed);
        };
        testing::Prog().Paint = [](PProg me) {
            const TRect& c = me->ClientRect;
            ScrollBar_SetRect(S().V, c.X1 + 10, c.Y1 + 5, c.X1 + 25, c.Y1 + 5 + S().VLength);
            ScrollBar_SetRect(S().H, c.X1 + 40, c.Y1 + 10, c.X1 + 290, c.Y1 + 25);
        };
        testing::Prog().Idle = [](PProg) {
            if (!S().Held || TrackedCtl != S().Held || !MouseButtons()) return false;
            const TScrollBarData& d = KindOf<TScrollBarData>(S().Held);
            S().Steps.push_back(Step{d.Fine, d.Pos, MouseY, CursorImage});
            if (S().Moves.empty()) mouse::InputButtons(0);
            else {
                if (S().Moves.front()) mouse::InputMotion(0, S().Moves.front());
                S().Moves.erase(S().Moves.begin());
            }
            return false;
        };
    }
    void TearDown() override {
        CloseAllPrograms();
        FreeKernelCursors();
        testing::Controls::TearDown();
    }
    static TScrollBarData& D(PCtl c) { return KindOf<TScrollBarData>(c); }
    // Holds the left button at (X, Y) through the idle steps' moves, then releases.
    static void Hold(PCtl c, int X, int Y, std::vector<int> moves) {
        S().Held = c;
        S().Moves = std::move(moves);
        S().Steps.clear();
        PressHeld(X, Y);
        S().Held = nullptr;
    }
    // An extended key offered to the bar as the kernel offers it.
    static bool DispatchCtlKey(PCtl c, char ExtKey) { return c->OnKey(c, 0, ExtKey); }
    static std::vector<int> Ticks(int n) { return std::vector<int>(n, 0); }
    // The bar's pixels as they are on the screen.
    static std::vector<uint8_t> Pixels(PCtl c) {
        std::vector<uint8_t> v;
        for (int y = c->Rect.Y1; y <= c->Rect.Y2; ++y)
            for (int x = c->Rect.X1; x <= c->Rect.X2; ++x) v.push_back(Px(x, y));
        return v;
    }
    static void Redraw(PCtl c) { ScrollBar_SetRect(c, c->Rect.X1, c->Rect.Y1, c->Rect.X2, c->Rect.Y2); }
};

TEST_F(Scroll, ABarDrawsItsArrowsTrackAndThumbInItsSkin) {
    Open();
    PCtl v = S().V;
    const TRect& r = v->Rect;
    TScrollBarData& d = D(v);
    ASSERT_TRUE(ThumbEndSkin);
    EXPECT_TRUE(d.Scrollable);
    // At Pos 1 the up arrow is disabled and the down arrow enabled.
    EXPECT_TRUE(ShowsImage(r.X1, r.Y1, CtlSkin.ScrUp.P0));
    EXPECT_FALSE(ShowsImage(r.X1, r.Y1, CtlSkin.ScrUp.P2));
    EXPECT_TRUE(ShowsImage(r.X1, r.Y2 - 14, CtlSkin.ScrDown.P2));
    // The thumb spans PosToPixel(0) .. PosToPixel(Page + Extra), at least MinThumbLength long.
    EXPECT_EQ(d.ThumbRect.Y1 - r.Y1, 16);
    EXPECT_EQ(d.ThumbRect.Y2 - r.Y1, ScrollPosToPixel(v, d.Page + d.Extra));
    EXPECT_GE(d.ThumbRect.Y2 - d.ThumbRect.Y1, MinThumbLength);
    EXPECT_TRUE(ShowsImage(r.X1, d.ThumbRect.Y1, CtlSkin.ScrThumbUp.P2));
    EXPECT_TRUE(ShowsImage(r.X1, d.ThumbRect.Y2 - ImageHeight(CtlSkin.ScrThumbDown.P2) + 1, CtlSkin.ScrThumbDown.P2));
    // The track below the thumb: rows alternate, the second pattern an even distance from L - 15.
    const int l = r.Y2 - r.Y1;
    for (int o = d.ThumbRect.Y2 - r.Y1 + 1; o <= l - 15; ++o)
        EXPECT_TRUE(ShowsImage(r.X1, r.Y1 + o, (l - 15 - o) % 2 == 0 ? CtlSkin.ScrVer.P3 : CtlSkin.ScrVer.P2)) << o;
    EXPECT_TRUE(ShowsImage(r.X1, r.Y1 + 15, CtlSkin.ScrVer.P3));
    // At the end the arrows swap; the thumb ends on the track's end.
    DispatchCtlKey(v, 79);
    EXPECT_EQ(d.Pos, 91);
    EXPECT_TRUE(ShowsImage(r.X1, r.Y1, CtlSkin.ScrUp.P2));
    EXPECT_TRUE(ShowsImage(r.X1, r.Y2 - 14, CtlSkin.ScrDown.P0));
    EXPECT_EQ(d.ThumbRect.Y2 - r.Y1, l - 16);
    // Disabled: the disabled pieces.
    v->Enabled = 0;
    Redraw(v);
    EXPECT_TRUE(ShowsImage(r.X1, d.ThumbRect.Y1, CtlSkin.ScrThumbUp.P0));
    EXPECT_TRUE(ShowsImage(r.X1, r.Y1 + 15, CtlSkin.ScrVer.P1));
}

TEST_F(Scroll, EachKeyMovesAsItShould) {
    Open();
    struct Case {
        int32_t from;
        char key;
        int32_t to;
        bool handled;
    } cases[] = {
        {50, 71, 1, true},  {50, 72, 49, true}, {1, 72, 1, true},   {50, 75, 49, true},  {50, 73, 41, true},
        {5, 73, 1, true},   {50, 80, 51, true}, {91, 80, 91, true}, {50, 77, 51, true},  {50, 79, 91, true},
        {50, 81, 59, true}, {80, 81, 89, true}, {85, 81, 91, true}, {50, 82, 50, false}, {50, 'x', 50, false},
    };
    for (PCtl c : {S().V, S().H}) {
        for (const Case& k : cases) {
            D(c).Pos = k.from;
            Redraw(c);
            S().Changes.clear();
            const bool handled = k.key < 'a' ? DispatchCtlKey(c, k.key) : c->OnKey(c, k.key, 0);
            EXPECT_EQ(handled, k.handled) << int(k.key) << " from " << k.from;
            EXPECT_EQ(D(c).Pos, k.to) << int(k.key) << " from " << k.from;
            EXPECT_EQ(D(c).Fine, k.to * 10) << int(k.key);
            EXPECT_EQ(S().Changes.size(), k.to != k.from ? 1u : 0u) << int(k.key) << " from " << k.from;
            // What the key left on the screen is what a full draw gives.
            const std::vector<uint8_t> after = Pixels(c);
            Redraw(c);
            EXPECT_EQ(after, Pixels(c)) << int(k.key) << " from " << k.from;
        }
    }
}

TEST_F(Scroll, ClickingAndHoldingAnArrowScrollsOneUnitThenTwoTenthsATick) {
    Open();
    PCtl v = S().V;
    const TRect r = v->Rect;
    // A click on the down arrow: one unit, told once, the arrow drawn raised again.
    Hold(v, r.X1 + 5, r.Y2 - 5, {});
    EXPECT_EQ(D(v).Pos, 2);
    EXPECT_EQ(S().Changes, (std::vector<PCtl>{v}));
    EXPECT_TRUE(ShowsImage(r.X1, r.Y2 - 14, CtlSkin.ScrDown.P2));
    // Held: each tick two tenths more, the arrow drawn pressed, the pointer shape the arrow's.
    Hold(v, r.X1 + 5, r.Y2 - 5, Ticks(30));
    ASSERT_GE(S().Steps.size(), 20u);
    for (std::size_t i = 1; i < S().Steps.size(); ++i) EXPECT_LE(S().Steps[i].Fine - S().Steps[i - 1].Fine, 2) << i;
    EXPECT_GE(S().Steps.back().Fine - S().Steps.front().Fine, 2 * 25);
    EXPECT_EQ(S().Steps.back().Cursor, ScrollCursors[scDown]);
    EXPECT_EQ(CursorImage, KernelCursors[crDefault]);
    EXPECT_EQ(D(v).Pressed, 0);
    // The up arrow back to the start: it stops at Pos 1.
    Hold(v, r.X1 + 5, r.Y1 + 5, Ticks(200));
    EXPECT_EQ(D(v).Pos, 1);
}

TEST_F(Scroll, BothOrientationsTakeClicksOnTheirArrowsAndTrack) {
    Open();
    for (PCtl c : {S().V, S().H}) {
        const TRect r = c->Rect;
        const bool v = D(c).Vertical;
        // A point at offset O along the bar, in the middle across it.
        auto at = [&](int o, int& x, int& y) {
            x = v ? (r.X1 + r.X2) / 2 : r.X1 + o;
            y = v ? r.Y1 + o : (r.Y1 + r.Y2) / 2;
        };
        const int l = v ? r.Y2 - r.Y1 : r.X2 - r.X1;
        struct Case {
            const char* what;
            int offset;
            int32_t from, to;
        } cases[] = {
            {"down/right arrow", l - 5, 1, 2},   {"up/left arrow", 5, 2, 1},        {"up/left at the start", 5, 1, 1},
            {"track at the end", l - 17, 1, 91}, {"track at the start", 17, 91, 1},
        };
        for (const Case& k : cases) {
            D(c).Pos = k.from;
            Redraw(c);
            S().Changes.clear();
            int x, y;
            at(k.offset, x, y);
            Hold(c, x, y, {});
            EXPECT_EQ(D(c).Pos, k.to) << k.what << (v ? " vertical" : " horizontal");
            EXPECT_EQ(S().Changes.size(), k.to != k.from ? 1u : 0u) << k.what;
            const std::vector<uint8_t> after = Pixels(c);
            Redraw(c);
            EXPECT_EQ(after, Pixels(c)) << k.what;
        }
    }
}

TEST_F(Scroll, APressOnTheTrackCentresTheThumbAndADragScrollsBySpeed) {
    Open();
    PCtl v = S().V;
    const TRect r = v->Rect;
    const int y = r.Y1 + 100;
    // Pressed and released at once: the thumb's middle comes to the press (within the rounding of
    // the thumb's length to whole pixels).
    Hold(v, r.X1 + 5, y, {});
    const TRect& t = D(v).ThumbRect;
    EXPECT_LE(std::abs((t.Y1 + t.Y2) / 2 - y), 3);
    EXPECT_EQ(S().Changes.size(), 1u);
    const int32_t pos = D(v).Pos;
    // On the thumb, pushed 10 pixels down and held: two tenths a tick; the pointer rides on the
    // thumb instead of following the mouse.
    Hold(v, r.X1 + 5, y, {10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_GE(S().Steps.size(), 20u);
    EXPECT_EQ(S().Steps[1].MouseY, y);
    EXPECT_EQ(S().Steps[1].Cursor, ScrollCursors[scDown]);
    const Step& last = S().Steps.back();
    EXPECT_GE(last.Fine - pos * 10, 2 * 15);
    EXPECT_LE(last.Fine - pos * 10, 2 * 22);
    EXPECT_EQ(last.MouseY - y, ScrollPosToPixel(v, last.Pos - 1) - ScrollPosToPixel(v, pos - 1));
    // Pushed up as far: back the same way.
    Hold(v, r.X1 + 5, D(v).ThumbRect.Y1 + 3, {-30, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(S().Steps[1].Cursor, ScrollCursors[scUp]);
    EXPECT_LT(D(v).Fine, last.Fine);
}

TEST_F(Scroll, ABarWithNothingToScrollShowsDisabledArrowsAndRefusesPresses) {
    S().Page = 100;
    Open();
    PCtl v = S().V;
    const TRect r = v->Rect;
    EXPECT_FALSE(D(v).Scrollable);
    EXPECT_TRUE(ShowsImage(r.X1, r.Y1, CtlSkin.ScrUp.P0));
    EXPECT_TRUE(ShowsImage(r.X1, r.Y2 - 14, CtlSkin.ScrDown.P0));
    for (int o = 15; o <= r.Y2 - r.Y1 - 15; ++o) EXPECT_EQ(Px(r.X1 + 8, r.Y1 + o), WindowBG) << o;
    Hold(v, r.X1 + 5, r.Y1 + 60, Ticks(3));
    ASSERT_FALSE(S().Steps.empty());
    EXPECT_EQ(S().Steps[0].Cursor, KernelCursors[crNo]);
    EXPECT_EQ(CursorImage, KernelCursors[crDefault]);
    EXPECT_EQ(D(v).Pos, 1);
    EXPECT_TRUE(S().Changes.empty());
}

TEST_F(Scroll, EdgeRangesAndShortBarsDrawWithoutDividingByZero) {
    struct Case {
        const char* what;
        int16_t max, page, pos;
        int length;
        bool scrollable;
        int32_t afterEnd;  // Pos after End
    } cases[] = {
        {"Max = Page = 0", 0, 0, 1, 135, false, 1},
        {"Max = 0, Page = 5", 0, 5, 1, 135, false, 1},
        {"Min = Max: one unit, one shown", 1, 1, 1, 135, false, 1},
        {"huge", 32767, 10, 1, 135, true, 32758},
        {"page of one", 32767, 1, 1, 135, true, 32767},
        {"shorter than its thumb", 100, 10, 1, 40, true, 91},
        {"shorter than its arrows", 100, 10, 1, 20, true, 91},
        {"no length", 100, 10, 1, 0, true, 91},
    };
    for (const Case& k : cases) {
        S().Max = k.max, S().Page = k.page, S().Pos = k.pos, S().VLength = k.length;
        Open();
        PCtl v = S().V;
        const TRect r = v->Rect;
        EXPECT_EQ(bool(D(v).Scrollable), k.scrollable) << k.what;
        const int l = r.Y2 - r.Y1;
        if (k.scrollable && l - 32 > MinThumbLength) {
            EXPECT_GE(D(v).ThumbRect.Y2 - D(v).ThumbRect.Y1, MinThumbLength) << k.what;
        }
        DispatchCtlKey(v, 79);
        EXPECT_EQ(D(v).Pos, k.afterEnd) << k.what;
        // The last position is reachable and shows the thumb at the track's end.
        if (k.scrollable && l - 32 > MinThumbLength) EXPECT_EQ(D(v).ThumbRect.Y2 - r.Y1, l - 16) << k.what;
        DispatchCtlKey(v, 81);
        DispatchCtlKey(v, 73);
        DispatchCtlKey(v, 71);
        EXPECT_EQ(D(v).Pos, 1) << k.what;
        // A press anywhere on it neither hangs nor moves a bar without a track by its middle.
        Hold(v, r.X1 + 5, (r.Y1 + r.Y2) / 2, Ticks(3));
        if (l < 32) EXPECT_LE(D(v).Pos, 2) << k.what;
        CloseAllPrograms();
        S().Changes.clear();
    }
}

TEST_F(Scroll, WithoutASkinTheThumbIsADrawnPanel) {
    FreeCtlSkin();
    SkinDir = "noskin\\";
    LoadCtlSkin();
    Open();
    PCtl v = S().V;
    const TRect t = D(v).ThumbRect;
    ASSERT_GT(t.Y2 - t.Y1, 2);
    EXPECT_EQ(Px(t.X1 + 5, t.Y1), Light3D);
    EXPECT_EQ(Px(t.X1 + 5, t.Y2), Dark3D);
    EXPECT_EQ(Px(t.X1 + 5, (t.Y1 + t.Y2) / 2), Face3D);
    // Held, it is drawn sunken in the active colours (seen with the pointer taken off).
    static int16_t sunk;
    sunk = -1;
    testing::Prog().Idle = [](PProg) {
        if (TrackedCtl == S().V && MouseButtons()) {
            const TRect& r = KindOf<TScrollBarData>(S().V).ThumbRect;
            int16_t x = MouseX, y = MouseY;
            ErasePointer(x, y);
            sunk = int16_t(Px(r.X1 + 5, r.Y1));
            DrawPointer(x, y);
            platform::mouse::InputButtons(0);
        }
        return false;
    };
    PressHeld(t.X1 + 5, t.Y1 + 3);
    EXPECT_EQ(sunk, ActDark3D);
    EXPECT_EQ(Px(t.X1 + 5, t.Y1), Light3D);
}

TEST_F(Scroll, SettingTheRangeStoresAndRedraws) {
    Open();
    PCtl v = S().V;
    ScrollBar_SetParams(v, 200, 20, 50);
    EXPECT_EQ(D(v).Fine, 500);
    EXPECT_EQ(ScrollBar_GetPos(v), 50);
    const std::vector<uint8_t> now = Pixels(v);
    Redraw(v);
    EXPECT_EQ(now, Pixels(v));
    // An owner's sub-bar (AutoRedraw 0) only stores.
    v->AutoRedraw = 0;
    ScrollBar_SetParams(v, 200, 20, 150);
    EXPECT_EQ(now, Pixels(v));
    EXPECT_EQ(ScrollBar_GetPos(v), 150);
    // Its notifications name its master.
    v->Master = S().H;
    DispatchCtlKey(v, 80);
    EXPECT_EQ(S().Changes.back(), S().H);
    const int32_t before = platform::mem::MemAvail();
    PCtl extra = ScrollBar_Create(v->Owner, 10, 2, 1, 0, Changed);
    DestroyCtl(v->Owner, extra);
    EXPECT_EQ(platform::mem::MemAvail(), before);
}

}  // namespace
}  // namespace kemra
