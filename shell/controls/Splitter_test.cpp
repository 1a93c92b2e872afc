/*
 * Tests the splitter in a real window by comparing screen pixels, positions and paint counts. The
 * program's hooks and the test bodies share one Seen object: a test fills in the splitter's
 * settings and a list of pointer moves, then opens the window or presses the button. While the
 * button is held, the idle hook records a Step, feeds the next move and finally releases the
 * button, so a whole drag runs inside one press call. Settings must be in place before Open,
 * because the Init hook reads them when it creates the splitter.
 */
#include "shell/controls/Splitter.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "shell/controls/CtlTestSupport.h"

namespace kemra {
namespace {

namespace mouse = platform::mouse;

// What one idle step saw while the bar was held.
struct Step {
    int16_t MouseX, MouseY;
    PImage Cursor;
    bool Outlined;  // the bar's outline at the pointer's X is on the screen (inverted pixels)
};

// The defaults describe a vertical bar at 100 that collapses to the left; tests that don't set
// these fields rely on them.
struct Seen {
    PCtl Spl = nullptr;
    uint8_t Orientation = splVertical, Collapse = splToStart;
    int16_t Pos = 100;
    int Paints = 0;
    std::vector<std::pair<int, int>> Moves;  // per idle step while held; then the release
    std::vector<Step> Steps;
    std::vector<uint8_t> Before;  // the screen before the press
};
// The hooks capture nothing and reach the test's state through this function.
Seen& S() {
    static Seen s;
    return s;
}

// A splitter whose area is client (10, 10) - (290, 140); the window is repainted after each move.
class Split : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        LoadKernelCursors();
        // Starts each test from the defaults, with no moves or steps left over from the one
        // before.
        S() = Seen{};
        testing::Prog().Init = [](PProg me) { S().Spl = Splitter_Create(me, S().Pos, S().Orientation, S().Collapse); };
        testing::Prog().Paint = [](PProg) {
            ++S().Paints;
            Splitter_Paint(S().Spl, 10, 10, 290, 140);
        };
        testing::Prog().Idle = [](PProg) {
            // Acts just while this splitter is tracking a held button, so other idle calls neither
            // record a step nor use up a move.
            if (TrackedCtl != S().Spl || !MouseButtons()) return false;
            const TRect& a = KindOf<TSplitterData>(S().Spl).Area;
            // The probe is three rows below the area's top and two columns left of the pointer.
            // That is the outline's left side when the pointer is on the bar's centre, which is
            // why the drag test presses there.
            const std::size_t at = std::size_t(a.Y1 + 3) * ScreenWidth + std::size_t(MouseX - 2);
            // Adding 128 and cutting to a byte flips the top bit, so 5 becomes 133 and 133 becomes
            // 5. With no snapshot in Before, the bounds check makes the result false.
            const bool outlined = at < S().Before.size() && Px(MouseX - 2, a.Y1 + 3) == uint8_t(S().Before[at] + 128);
            // The step is recorded before the next move is fed, so step 0 shows the state before
            // the moves and step n the state after n of them.
            S().Steps.push_back(Step{MouseX, MouseY, CursorImage, outlined});
            if (S().Moves.empty()) {
                mouse::InputButtons(0);
            } else {
                const auto [dx, dy] = S().Moves.front();
                // A pair of zeros sends no motion and just lets one more idle step pass with the
                // button held.
                if (dx || dy) mouse::InputMotion(int16_t(dx), int16_t(dy));
                S().Moves.erase(S().Moves.begin());
            }
            return false;
        };
    }
    void TearDown() override {
        // Programs are closed while the cursors and the base fixture's set-up still exist, in the
        // reverse order of SetUp.
        CloseAllPrograms();
        FreeKernelCursors();
        testing::Controls::TearDown();
    }
    static TSplitterData& D() { return KindOf<TSplitterData>(S().Spl); }
    // The bar's centre on the screen, halfway along it.
    static std::pair<int, int> Centre() {
        const TRect& r = S().Spl->Rect;
        return {(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2};
    }
};

TEST_F(Split, TheBarDrawsItsCollapseArrowsAndDotsInItsSkin) {
    const uint8_t V = splVertical, H = splHorizontal;
    struct Case {
        const char* name;
        uint8_t orientation, collapse;
        int16_t pos;
        bool enabled;
        // Null where no arrow is expected. At an end of the area the expected arrow is the one
        // pointing back inwards.
        const TImageSet* arrow;
        int16_t drawnAt;
    } cases[] = {
        {"collapses left, in the middle", V, splToStart, 100, true, &CtlSkin.SplLeft, 100},
        {"collapses left, at the start", V, splToStart, 10, true, &CtlSkin.SplRight, 10},
        {"collapses right, in the middle", V, splToEnd, 100, true, &CtlSkin.SplRight, 100},
        {"collapses right, at the end", V, splToEnd, 290, true, &CtlSkin.SplLeft, 290},
        {"disabled", V, splToStart, 100, false, &CtlSkin.SplLeft, 100},
        {"no collapse, past the area", V, splNoCollapse, 500, true, nullptr, 290},
        {"collapses up, in the middle", H, splToStart, 70, true, &CtlSkin.SplUp, 70},
        {"collapses up, at the top", H, splToStart, 10, true, &CtlSkin.SplDown, 10},
        {"collapses down, in the middle", H, splToEnd, 70, true, &CtlSkin.SplDown, 70},
        {"horizontal, before the area", H, splNoCollapse, -40, true, nullptr, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        S().Orientation = k.orientation, S().Collapse = k.collapse, S().Pos = k.pos;
        PProg p = Open();
        PCtl c = S().Spl;
        if (!k.enabled) {
            c->Enabled = 0;
            // The control was first drawn enabled, so the disabled look needs another paint.
            RepaintWindow(p);
        }
        const bool v = k.orientation == V;
        // Painting stores the limited position, so 500 reads back as 290 and -40 as 10.
        ASSERT_EQ(Splitter_GetPos(c), k.drawnAt);
        const TRect& r = c->Rect;
        const int centre = (v ? p->ClientRect.X1 : p->ClientRect.Y1) + k.drawnAt;
        EXPECT_EQ(v ? r.X1 : r.Y1, centre - 2);
        EXPECT_EQ(v ? r.X2 : r.Y2, centre + 2);
        int from = v ? r.Y1 : r.X1, to = v ? r.Y2 : r.X2;
        if (k.arrow) {
            const TImage* piece = SkinPiece(*k.arrow, false, k.enabled);
            const int len = v ? ImageHeight(piece) : ImageWidth(piece);
            EXPECT_TRUE(ShowsImage(r.X1, r.Y1, piece));
            EXPECT_TRUE(v ? ShowsImage(r.X1, r.Y2 - len, piece) : ShowsImage(r.X2 - len, r.Y1, piece));
            // Skips the arrow and its gap at both ends, as the drawing code does, so that just the
            // dotted part is counted.
            from += len + 2, to -= len + 2;
        }
        // Every odd row (column) of the dotted part: a line in Lines between two Lines2 pixels.
        const uint8_t ink = k.enabled ? Lines : Disabled, edge = k.enabled ? Lines2 : Disabled2;
        int lines = 0, odd = 0;
        for (int t = from; t <= to; ++t) {
            if (t % 2 == 0) continue;
            ++odd;
            if (v) lines += Px(centre, t) == ink && Px(r.X1, t) == edge && Px(r.X2, t) == edge;
            else lines += Px(t, centre) == ink && Px(t, r.Y1) == edge && Px(t, r.Y2) == edge;
        }
        // Without this lower bound an empty range would pass the next check with zero equal to
        // zero.
        EXPECT_GT(odd, 40);
        EXPECT_EQ(lines, odd);
        CloseAllPrograms();
    }
}

TEST_F(Split, AClickCollapsesTheBarAndASecondOneBringsItBack) {
    struct Case {
        uint8_t orientation, collapse;
        // The positions expected after the first and second click. Without a collapse side the bar
        // stays at 100, yet the window is still repainted.
        int16_t first, second;
    } cases[] = {
        {splVertical, splToStart, 10, 100},     {splVertical, splToEnd, 290, 100},
        {splVertical, splNoCollapse, 100, 100}, {splHorizontal, splToStart, 10, 100},
        {splHorizontal, splToEnd, 140, 100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.orientation) * 10 + k.collapse);
        S().Orientation = k.orientation, S().Collapse = k.collapse;
        Open();
        const int paints = S().Paints;
        Press(Centre().first, Centre().second);
        EXPECT_EQ(Splitter_GetPos(S().Spl), k.first);
        EXPECT_EQ(S().Paints, paints + 1);  // the window was repainted around the new position
        // The centre is worked out again because the first click moved the bar.
        Press(Centre().first, Centre().second);
        EXPECT_EQ(Splitter_GetPos(S().Spl), k.second);
        CloseAllPrograms();
    }
}

TEST_F(Split, ADraggedBarFollowsThePointerAsAnOutlineAndStopsAtTheAreasEdge) {
    PProg p = Open();
    const auto [x, y] = Centre();
    // Taken before the press, as the reference the idle hook compares with to find inverted
    // pixels.
    S().Before = Snapshot();
    S().Moves = {{-30, 4}, {1000, 0}, {0, 0}};
    PressHeld(x, y);
    // Three moves give four steps: one before each move and a last one in which the button is
    // released.
    ASSERT_EQ(S().Steps.size(), 4u);
    // The outline follows the pointer; the other coordinate moves freely.
    EXPECT_EQ(S().Steps[1].MouseX, x - 30);
    EXPECT_EQ(S().Steps[1].MouseY, y + 4);
    EXPECT_TRUE(S().Steps[1].Outlined);
    // Far past the area the bar stops at its edge and the pointer is held on it.
    const int edge = p->ClientRect.X1 + 290;
    // The press was on the bar's centre, so the held pointer is exactly on the edge and not a
    // pixel or two beside it.
    EXPECT_EQ(S().Steps[2].MouseX, edge);
    EXPECT_EQ(S().Steps[3].MouseX, edge);
    EXPECT_TRUE(S().Steps[3].Outlined);
    for (const Step& s : S().Steps) EXPECT_EQ(s.Cursor, ScrollCursors[scHor]);
    EXPECT_EQ(Splitter_GetPos(S().Spl), 290);
    EXPECT_EQ(S().Spl->Rect.X1, edge - 2);
    EXPECT_EQ(CursorImage, KernelCursors[crDefault]);
    // A drag that ends where it began is a click: the bar at the end collapses back.
    S().Steps.clear();
    // The bar goes from 290 to 240 and back, so it ends where it was pressed. The earlier drag
    // didn't change the saved position, which is still the 100 given at creation.
    S().Moves = {{-50, 0}, {50, 0}};
    PressHeld(edge, y);
    EXPECT_EQ(Splitter_GetPos(S().Spl), 100);
}

TEST_F(Split, KeysMoveTheBarWithinItsArea) {
    constexpr char kHome = 71, kUp = 72, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80;
    struct Case {
        uint8_t orientation;
        int16_t start;
        // A nonzero key is an ordinary character and is refused, as is the extended code 73, which
        // the splitter doesn't use.
        char key, ext;
        bool handled;
        int16_t after;
    } cases[] = {
        {splVertical, 100, 0, kLeft, true, 95},   {splVertical, 100, 0, kUp, true, 95},
        {splVertical, 12, 0, kLeft, true, 10},    {splVertical, 10, 0, kLeft, true, 10},
        {splVertical, 100, 0, kRight, true, 105}, {splVertical, 100, 0, kDown, true, 105},
        {splVertical, 288, 0, kRight, true, 290}, {splVertical, 100, 0, kHome, true, 10},
        {splVertical, 100, 0, kEnd, true, 290},   {splHorizontal, 138, 0, kDown, true, 140},
        {splHorizontal, 100, 0, kEnd, true, 140}, {splVertical, 100, 'a', 0, false, 100},
        {splVertical, 100, 0, 73, false, 100},
    };
    PProg p = Open();
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.start) + " " + std::to_string(int(k.key)) + "/" + std::to_string(int(k.ext)));
        // One splitter serves both orientations here. The orientation is switched before the
        // position is set, since it decides which coordinate is stored, and the repaint then
        // rebuilds the area and the bar's rectangle.
        D().Orientation = k.orientation;
        Splitter_SetPos(S().Spl, k.start);
        RepaintWindow(p);
        ASSERT_EQ(p->FocusCtl, S().Spl);
        const int paints = S().Paints;
        EXPECT_EQ(S().Spl->OnKey(S().Spl, k.key, k.ext), k.handled);
        EXPECT_EQ(Splitter_GetPos(S().Spl), k.after);
        // A key that leaves the bar in place, such as Left at 10, is handled without a repaint.
        EXPECT_EQ(S().Paints, paints + (k.after != k.start ? 1 : 0));
    }
}

TEST_F(Split, DestroyingASplitterGivesItsMemoryBack) {
    PProg p = Open();
    // Measured after Open, so the window and its own splitter are part of the baseline and just
    // the second splitter's memory is compared.
    const int32_t before = platform::mem::MemAvail();
    PCtl c = Splitter_Create(p, 50, splHorizontal, splToEnd);
    ASSERT_TRUE(c);
    DestroyCtl(p, c);
    EXPECT_EQ(platform::mem::MemAvail(), before);
}

}  // namespace
}  // namespace kemra
