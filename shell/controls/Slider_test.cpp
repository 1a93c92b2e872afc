#include "shell/controls/Slider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "shell/controls/CtlTestSupport.h"

namespace kemra {
namespace {

namespace mouse = platform::mouse;

struct Seen {
    PCtl Slider = nullptr;
    int16_t Min = 0, Max = 4, Pos = 2;
    uint8_t Style = ssEven, Ticks = 1;
    int X1 = 20, X2 = 221;  // client coordinates given to Slider_Paint (an odd width: made even)
    std::vector<int16_t> Changes;
    // Per idle step while held: a horizontal and vertical move, then the release.
    std::vector<std::pair<int, int>> Moves;
    std::vector<int16_t> HeldY;  // the pointer's row at each idle step while held
    std::vector<int16_t> HeldX;
    bool PressedPiece = false;  // the pressed thumb was on the screen while held
    bool CloseOnChange = false;
};
Seen& S() {
    static Seen s;
    return s;
}

void Changed(PProg Owner, PCtl Sender) {
    S().Changes.push_back(Slider_GetPos(Sender));
    if (S().CloseOnChange) CloseProg(Owner);
}

TSliderData& D(PCtl c) { return KindOf<TSliderData>(c); }

// One slider of the test's range at client (X1, 20) - (X2, 40).
class Sliders : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        S() = Seen{};
        testing::Prog().Init = [](PProg me) {
            S().Slider = Slider_Create(me, S().Min, S().Max, S().Pos, S().Style, S().Ticks, Changed);
        };
        testing::Prog().Paint = [](PProg) { Slider_Paint(S().Slider, S().X1, 20, S().X2); };
        testing::Prog().Idle = [](PProg) {
            PCtl c = S().Slider;
            if (TrackedCtl != c || !MouseButtons()) return false;
            S().HeldX.push_back(MouseX);
            S().HeldY.push_back(MouseY);
            int16_t x = MouseX, y = MouseY;
            ErasePointer(x, y);
            const int tx = SliderThumbX(c, D(c).Pos) - TrackHalfWidth;
            if (ShowsImage(tx, c->Rect.Y1, CtlSkin.Track.P3)) S().PressedPiece = true;
            DrawPointer(x, y);
            if (S().Moves.empty()) {
                mouse::InputButtons(0);
            } else {
                mouse::InputMotion(S().Moves.front().first, S().Moves.front().second);
                S().Moves.erase(S().Moves.begin());
            }
            return false;
        };
    }
    static void Hold(int X, int Y, std::vector<std::pair<int, int>> moves) {
        S().Moves = std::move(moves);
        S().HeldX.clear();
        S().HeldY.clear();
        PressHeld(X, Y);
    }
    // The slider's pixels as they are on the screen (the thumb never leaves the rectangle).
    static std::vector<uint8_t> Pixels(PCtl c) {
        std::vector<uint8_t> v;
        for (int y = c->Rect.Y1; y <= c->Rect.Y2; ++y)
            for (int x = c->Rect.X1; x <= c->Rect.X2; ++x) v.push_back(Px(x, y));
        return v;
    }
    // What a first paint on a clear background gives.
    static std::vector<uint8_t> Fresh(PCtl c) {
        Bar(c->Rect.X1, c->Rect.Y1, c->Rect.X2, c->Rect.Y2, WindowBG);
        Slider_Paint(c, S().X1, 20, S().X2);
        return Pixels(c);
    }
    // Columns of row Y inside the slider in the colour.
    static std::vector<int> ColumnsIn(PCtl c, int y, uint8_t colour) {
        std::vector<int> xs;
        for (int x = c->Rect.X1; x <= c->Rect.X2; ++x)
            if (Px(x, y) == colour) xs.push_back(x);
        return xs;
    }
};

TEST_F(Sliders, StrokesTicksAndTheThumbAreDrawnInTheirColoursAndSkin) {
    Open();
    PCtl c = S().Slider;
    const TRect r = c->Rect;
    ASSERT_NE(Lines, Lines2);
    ASSERT_NE(Lines2, WindowBG);
    ASSERT_GT(TrackHalfWidth, 1);
    // The odd width given was made even.
    EXPECT_EQ(r.X2 - r.X1, 200);
    EXPECT_EQ(r.Y2 - r.Y1, 20);
    const int thumb = SliderThumbX(c, 2);
    EXPECT_TRUE(ShowsImage(thumb - TrackHalfWidth, r.Y1, CtlSkin.Track.P2));
    // An even stroke every second column away from the thumb: ends in Lines2, inside in Lines.
    for (int x = r.X1; x <= r.X2; x += 2) {
        if (std::abs(x - thumb) <= TrackHalfWidth || Px(x, r.Y1) == Lines2) continue;  // the thumb, a tick
        EXPECT_EQ(Px(x, r.Y1 + 4), Lines2) << x;
        EXPECT_EQ(Px(x, r.Y1 + 10), Lines) << x;
        EXPECT_EQ(Px(x, r.Y2 - 4), Lines2) << x;
    }
    // Min 0 .. Max 4 with ticks: five full-height ticks, two hidden under the thumb in turn; the
    // thumb stands on the tick of its value.
    std::set<int> ticks;
    for (int16_t v : {0, 4}) {
        Slider_SetPos(c, v);
        for (int x : ColumnsIn(c, r.Y1, Lines2)) {
            ticks.insert(x);
            EXPECT_EQ(Px(x, r.Y1 + 1), Lines) << x;
            EXPECT_EQ(Px(x, r.Y2), Lines2) << x;
        }
    }
    ASSERT_EQ(ticks.size(), 5u);
    int v = 0;
    for (int x : ticks) EXPECT_LE(std::abs(SliderThumbX(c, v++) - x), 1) << v - 1;
    // Disabled: the disabled colours and thumb.
    c->Enabled = 0;
    Fresh(c);
    EXPECT_EQ(Px(r.X1, r.Y1 + 4), Disabled2);
    EXPECT_EQ(Px(r.X1, r.Y1 + 10), Disabled);
    EXPECT_TRUE(ShowsImage(SliderThumbX(c, 4) - TrackHalfWidth, r.Y1, CtlSkin.Track.P0));
}

TEST_F(Sliders, AWedgeGrowsFromLeftToRight) {
    S().Style = ssWedge;
    S().Ticks = 0;
    S().Pos = 4;
    Open();
    PCtl c = S().Slider;
    const TRect r = c->Rect;
    const int mid = r.Y1 + 10;
    // The stroke's reach above the middle.
    auto reach = [&](int x) {
        int h = 0;
        while (h < 10 && Px(x, mid - h - 1) != WindowBG) ++h;
        return h;
    };
    EXPECT_EQ(reach(r.X1), 2);
    EXPECT_EQ(Px(r.X1, mid - 2), Lines2);
    EXPECT_EQ(reach(r.X1 + 100), 5);
    EXPECT_EQ(reach(r.X1 + 2 * 80), 7);
    // No ticks: nothing at the top row but the thumb.
    EXPECT_TRUE(ColumnsIn(c, r.Y1, Lines2).empty());
}

TEST_F(Sliders, EachKeyMovesTheThumbWithinTheRange) {
    Open();
    PCtl c = S().Slider;
    struct Case {
        int16_t from;
        char key, ext;
        bool taken;
        int16_t to;
    } cases[] = {
        {2, 0, 71, true, 0}, {2, 0, 72, true, 1},  {0, 0, 72, true, 0},  {2, 0, 75, true, 1},   {0, 0, 75, true, 0},
        {2, 0, 77, true, 3}, {4, 0, 77, true, 4},  {2, 0, 80, true, 3},  {4, 0, 80, true, 4},   {2, 0, 79, true, 4},
        {4, 0, 79, true, 4}, {2, 0, 73, false, 2}, {2, 0, 81, false, 2}, {2, 'x', 0, false, 2}, {2, ' ', 0, false, 2},
    };
    for (const Case& k : cases) {
        Slider_SetPos(c, k.from);
        S().Changes.clear();
        EXPECT_EQ(c->OnKey(c, k.key, k.ext), k.taken) << k.from << " " << int(k.ext);
        EXPECT_EQ(Slider_GetPos(c), k.to) << k.from << " " << int(k.ext);
        EXPECT_EQ(S().Changes, k.to != k.from ? std::vector<int16_t>{k.to} : std::vector<int16_t>{})
            << k.from << " " << int(k.ext);
        // What the key left is what a first paint gives: the old thumb erased, nothing smeared.
        const std::vector<uint8_t> after = Pixels(c);
        EXPECT_EQ(after, Fresh(c)) << k.from << " " << int(k.ext);
    }
    // The focused slider gets the keys from the kernel.
    c->Owner->FocusCtl = c;
    Slider_SetPos(c, 0);
    DispatchKey(0, 79, 0);
    EXPECT_EQ(Slider_GetPos(c), 4);
}

TEST_F(Sliders, AClickMovesTheThumbThereAndTellsOnceEvenWhenNothingChanged) {
    Open();
    PCtl c = S().Slider;
    const TRect r = c->Rect;
    struct Case {
        int x;
        int16_t to;
    } cases[] = {{r.X1, 0}, {r.X2, 4}, {SliderThumbX(c, 1), 1}, {SliderThumbX(c, 1) + 3, 1}, {SliderThumbX(c, 3), 3}};
    for (const Case& k : cases) {
        S().Changes.clear();
        Press(k.x, r.Y1 + 10);
        EXPECT_EQ(Slider_GetPos(c), k.to) << k.x;
        EXPECT_EQ(S().Changes, std::vector<int16_t>{k.to}) << k.x;
        EXPECT_EQ(D(c).Pressed, 0);
        const std::vector<uint8_t> after = Pixels(c);
        EXPECT_EQ(after, Fresh(c)) << k.x;
    }
}

TEST_F(Sliders, ADragKeepsThePointerOnItsRowAndWithinTheSlider) {
    S().Max = 100;
    S().Pos = 0;
    S().Ticks = 0;
    Open();
    PCtl c = S().Slider;
    const TRect r = c->Rect;
    const int y = r.Y1 + 12;
    // Right in steps, up and down on the way, far past the end, then back a little.
    Hold(SliderThumbX(c, 0), y, {{20, 0}, {20, -15}, {20, 30}, {400, 0}, {-20, 5}});
    ASSERT_GE(S().HeldY.size(), 5u);
    for (int16_t py : S().HeldY) EXPECT_EQ(py, y);
    for (int16_t px : S().HeldX) {
        EXPECT_GE(px, r.X1);
        EXPECT_LE(px, r.X2);
    }
    EXPECT_TRUE(S().PressedPiece);
    // Each change told once with its value, in order; past the end the pointer stopped at X2.
    ASSERT_GE(S().Changes.size(), 5u);
    EXPECT_EQ(S().Changes.front(), 0);  // the press itself
    for (std::size_t i = 2; i < S().Changes.size(); ++i) EXPECT_NE(S().Changes[i], S().Changes[i - 1]) << i;
    EXPECT_EQ(*std::max_element(S().HeldX.begin(), S().HeldX.end()), r.X2);
    EXPECT_EQ(S().Changes[S().Changes.size() - 2], 100);
    EXPECT_EQ(Slider_GetPos(c), SliderValueAt(c, r.X2 - 20));
    EXPECT_EQ(Slider_GetPos(c), S().Changes.back());
    // Released: the normal thumb, drawn as a first paint draws it.
    EXPECT_EQ(D(c).Pressed, 0);
    const std::vector<uint8_t> after = Pixels(c);
    EXPECT_EQ(after, Fresh(c));
}

TEST_F(Sliders, AWindowClosedByTheChangeAtThePressTakesTheSliderAlong) {
    Open();
    S().CloseOnChange = true;
    const TRect r = S().Slider->Rect;
    Press(r.X1 + 50, r.Y1 + 10);
    EXPECT_EQ(S().Changes.size(), 1u);
    EXPECT_EQ(ProgList, nullptr);
}

TEST_F(Sliders, SetPosKeepsWithinTheRangeAndOnlyStoresDuringOnInit) {
    testing::Prog().Init = [](PProg me) {
        S().Slider = Slider_Create(me, -5, 10, 99, ssEven, 0, Changed);
        EXPECT_EQ(Slider_GetPos(S().Slider), 10);  // created beyond Max: kept at Max
        Slider_SetPos(S().Slider, 3);
    };
    Open();
    PCtl c = S().Slider;
    EXPECT_EQ(Slider_GetPos(c), 3);
    EXPECT_TRUE(ShowsImage(SliderThumbX(c, 3) - TrackHalfWidth, c->Rect.Y1, CtlSkin.Track.P2));
    struct Case {
        int16_t set, stored;
    } cases[] = {{11, 10}, {32767, 10}, {-6, -5}, {-32768, -5}, {0, 0}, {10, 10}};
    for (const Case& k : cases) {
        Slider_SetPos(c, k.set);
        EXPECT_EQ(Slider_GetPos(c), k.stored) << k.set;
        const std::vector<uint8_t> after = Pixels(c);
        EXPECT_EQ(after, Fresh(c)) << k.set;
    }
    EXPECT_TRUE(S().Changes.empty());
}

TEST_F(Sliders, EmptyRangesAndNarrowSlidersNeitherDivideByZeroNorLeaveMin) {
    struct Case {
        const char* what;
        int16_t min, max, pos;
        int x2;
    } cases[] = {
        {"Min = Max", 3, 3, 3, 221},   {"Min = Max, asked beyond", 3, 3, 50, 221},
        {"upside down", 5, 2, 0, 221}, {"no wider than its thumb", 0, 10, 5, 20 + 2 * 5},
        {"no width", 0, 10, 5, 20},    {"full 16-bit range", -32768, 32767, 0, 221},
    };
    for (const Case& k : cases) {
        S().Min = k.min, S().Max = k.max, S().Pos = k.pos, S().X2 = k.x2;
        Open();
        PCtl c = S().Slider;
        const TRect r = c->Rect;
        const bool empty = k.max <= k.min;
        if (empty) {
            EXPECT_EQ(Slider_GetPos(c), k.min) << k.what;
            EXPECT_EQ(SliderThumbX(c, k.min), r.X1 + TrackHalfWidth) << k.what;
            // One value, one tick.
            EXPECT_EQ(ColumnsIn(c, r.Y1, Lines2).size(), 0u) << k.what;  // under the thumb
        }
        for (char ext : {71, 72, 75, 77, 80, 79}) {
            c->OnKey(c, 0, ext);
            if (empty) {
                EXPECT_EQ(Slider_GetPos(c), k.min) << k.what << " " << int(ext);
            }
            EXPECT_GE(Slider_GetPos(c), std::min(k.min, k.max)) << k.what;
            EXPECT_LE(Slider_GetPos(c), std::max(k.min, k.max)) << k.what;
        }
        const bool track = !empty && k.x2 - S().X1 > 2 * TrackHalfWidth;
        Press(r.X1, r.Y1 + 10);
        EXPECT_EQ(Slider_GetPos(c), k.min) << k.what;
        Press(r.X2, r.Y1 + 10);
        EXPECT_EQ(Slider_GetPos(c), track ? k.max : k.min) << k.what;
        EXPECT_FALSE(S().Changes.empty()) << k.what;
        CloseAllPrograms();
        S().Changes.clear();
    }
}

TEST_F(Sliders, WithoutASkinTheThumbIsADrawnPanel) {
    FreeCtlSkin();
    SkinDir = "noskin\\";
    LoadCtlSkin();
    Open();
    PCtl c = S().Slider;
    const TRect r = c->Rect;
    const int x = SliderThumbX(c, 2);
    EXPECT_EQ(Px(x, r.Y1), Light3D);
    EXPECT_EQ(Px(x, r.Y2), Dark3D);
    EXPECT_EQ(Px(x, r.Y1 + 10), Face3D);
    // The keys still move it, without a trace left behind.
    c->OnKey(c, 0, 77);
    EXPECT_EQ(Px(SliderThumbX(c, 3), r.Y1 + 10), Face3D);
    EXPECT_NE(Px(x, r.Y1 + 10), Face3D);
    EXPECT_NE(Px(x + 1, r.Y1 + 10), Face3D);
}

TEST_F(Sliders, DestroyingASliderGivesItsMemoryBack) {
    PProg p = Open();
    const int32_t before = platform::mem::MemAvail();
    PCtl c = Slider_Create(p, 0, 10, 5, ssWedge, 1, Changed);
    ASSERT_TRUE(c);
    DestroyCtl(p, c);
    EXPECT_EQ(platform::mem::MemAvail(), before);
}

}  // namespace
}  // namespace kemra
