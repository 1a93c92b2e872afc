/*
 * Drives the stacking functions on programs started through the kernel fixture and checks them by
 * the recorded frame and paint calls, screen pixels, logged errors and fired events. Tests that
 * count drawing clear the call log after starting their windows, because starting draws too.
 */
#include <gtest/gtest.h>

#include "shell/kernel/KernelTestSupport.h"

namespace kemra {
namespace {

using testing::Calls;
using testing::PlainInit;

class Stacking : public testing::Kernel {
protected:
    PProg Start(const char* name, int x, int y) {
        // The position text is parsed before the program runs, so the window opens at the given
        // place.
        ParseWinPos(std::string(name) + "\r\n" + std::to_string(x) + " " + std::to_string(y) + "\r\n100 50\r\n\r\n");
        // A name can be started again; it is registered just once.
        if (!FindBuiltIn(name)) RegBuiltIn(name, "", "", PlainInit);
        return RunBuiltInInt(name, "", nullptr);
    }
    static int Count(const std::string& what) {
        int n = 0;
        for (const std::string& c : Calls()) n += c == what;
        return n;
    }
};

TEST_F(Stacking, ActivatingAWindowNothingCoversRedrawsOnlyTheTwoFrames) {
    PProg a = Start("A", 0, 0);
    PProg b = Start("B", 300, 300);
    Calls().clear();
    ActivateWindow(a, false);
    // The former window's frame comes first, then the newly active one.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"frame B", "frame A"}));
    EXPECT_GT(a->Z, b->Z);
    // Overlapped: the whole window is repainted.
    PProg c = Start("C", 50, 20);
    Calls().clear();
    ActivateWindow(a, false);
    // A lies under C here, so its frame alone would leave C's pixels inside it. C merely loses
    // activation and needs no paint.
    EXPECT_EQ(Count("paint A"), 1);
    EXPECT_EQ(Count("paint C"), 0);
    EXPECT_EQ(ProgAt(60, 30), a);
    (void)c;
}

TEST_F(Stacking, MinimisingTheOnlyWindowLeavesNoActiveProgram) {
    // Static because a lambda without captures can reach it; cleared since it outlives a single
    // run of the test.
    static std::vector<void*> activated;
    activated.clear();
    AddEventFunc(
        "ActivateWin",
        [](PProg, void* d) {
            activated.push_back(d);
            return false;
        },
        nullptr);
    PProg a = Start("A", 10, 10);
    MinimizeWindow(a);
    EXPECT_EQ(ActiveProg, nullptr);
    ASSERT_FALSE(activated.empty());
    EXPECT_EQ(activated.back(), nullptr);
    EXPECT_EQ(a->Visible, 0);
    EXPECT_EQ(ProgAt(20, 20), nullptr);
    // The desktop colour is where the window was.
    EXPECT_EQ(Px(20, 20), DesktopColor);
    // With nothing above A, false would draw just the frame; true brings back the contents as
    // well.
    ActivateWindow(a, true);
    EXPECT_EQ(ActiveProg, a);
    EXPECT_EQ(a->Visible, 1);
}

TEST_F(Stacking, MaximisingTwiceReturnsToTheFormerRectangle) {
    PProg a = Start("A", 10, 20);
    const TRect before = a->WinRect;
    MaximizeWindow(a);
    EXPECT_TRUE(RectsEqual(a->WinRect, WorkArea));
    MaximizeWindow(a);
    EXPECT_TRUE(RectsEqual(a->WinRect, before));
}

TEST_F(Stacking, MovingAWindowOntoItselfOnlyRedrawsItsFrame) {
    PProg a = Start("A", 10, 20);
    Calls().clear();
    MoveWindow(a, a->WinRect.X1, a->WinRect.Y1, a->WinRect.X2, a->WinRect.Y2);
    // An equal rectangle returns before anything is erased or painted.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"frame A"}));
    MoveWindow(a, 200, 200, 304, 262);
    EXPECT_EQ(Count("paint A"), 1);
    // The client corner is the window corner plus the look's insets, here 2 across and 10 down.
    EXPECT_EQ(a->ClientRect.X1, 202);
    EXPECT_EQ(a->ClientRect.Y1, 210);
    EXPECT_EQ(Px(15, 25), DesktopColor);
}

TEST_F(Stacking, WindowsAreFittedIntoTheWorkArea) {
    struct Case {
        TRect in, out;
    } cases[] = {
        {{600, 10, 700, 60}, {539, 10, 639, 60}},  // pushed back left
        {{-20, -5, 80, 45}, {0, 0, 100, 50}},      // pushed right and down
        {{100, 10, 900, 60}, {0, 10, 639, 60}},    // wider: moved to the left edge, then cut
        {{10, 300, 110, 900}, {10, 0, 110, 479}},  // taller: the same vertically
    };
    PProg a = Start("A", 0, 0);
    for (const Case& c : cases) {
        // The rectangle is set directly and fitted without animation, so only the arithmetic is
        // exercised.
        a->WinRect = c.in;
        FitWindow(a, false);
        EXPECT_TRUE(RectsEqual(a->WinRect, c.out)) << c.in.X1 << "," << c.in.Y1;
    }
}

TEST_F(Stacking, TheRepaintListSortsPanelsFirstAndRefusesPastItsRoom) {
    TProg p[4];
    p[0].Z = 5;
    p[1].Z = 2;
    p[2].Kind = wkPanel;
    p[2].Z = 1;
    p[3].Z = 3;
    ZListClear();
    // Added with Z 5, 2, 1 (the panel) and 3; sorted, they read panel, 2, 3, 5.
    for (TProg& q : p) ZListAdd(&q);
    ZListSort();
    EXPECT_EQ(ZList[0], &p[2]);
    EXPECT_EQ(ZList[1], &p[1]);
    EXPECT_EQ(ZList[2], &p[3]);
    EXPECT_EQ(ZList[3], &p[0]);
    EXPECT_EQ(ZList[ZListTop()], &p[0]);
    ZListClear();
    // The same pointer fills every slot, which works because ZListAdd does not look for
    // duplicates.
    for (int i = 0; i < kZListMax; ++i) EXPECT_TRUE(ZListAdd(&p[0]));
    EXPECT_FALSE(ZListAdd(&p[1]));
    EXPECT_EQ(ZListCount, kZListMax);
    EXPECT_TRUE(Logged("ERROR  Kernel: ZListAdd - Too many windows to repaint"));
    // The entries point at local objects, so the list is emptied before they go out of scope.
    ZListClear();
}

TEST_F(Stacking, RenamingRedrawsTheFrameAndTellsTheSubscribers) {
    static int renamed;
    renamed = 0;
    AddEventFunc(
        "RenameWin",
        [](PProg, void*) {
            ++renamed;
            return false;
        },
        nullptr);
    PProg a = Start("A", 0, 0);
    Calls().clear();
    RenameWindow(a, "New title");
    EXPECT_EQ(PStr(a->WinTitle), "New title");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"frame A"}));
    EXPECT_EQ(renamed, 1);
}

TEST_F(Stacking, ControlsUnderAnotherWindowAreNotExposed) {
    PProg a = Start("A", 0, 0);
    PCtl c = CreateCtl(a);
    // Control rectangles are compared with window rectangles directly, so this one lies inside A
    // on the screen.
    SetRect(10, 20, 30, 30, c->Rect);
    UpdateExposed();
    EXPECT_EQ(c->Exposed, 1);
    Start("B", 5, 5);
    // Starting B is enough to refresh the flag; no direct UpdateExposed call is made.
    EXPECT_EQ(c->Exposed, 0);
}

TEST_F(Stacking, ASlidPanelCollapsesOntoItsEdgeAndClosingGivesBackWhatItHolds) {
    RegBuiltIn("Panel", "", "", [](PProg me) {
        InitPanelWindow(me, "Test", sdLeft, wbSlide, 50);
        DrawWindow(me);
    });
    PProg panel = RunBuiltInInt("Panel", "", nullptr);
    PProg a = Start("A", 60, 10);
    ASSERT_EQ(WorkArea.X1, 51);
    SlidePanel(panel);
    EXPECT_EQ(panel->WinRect.X1, 0);
    EXPECT_EQ(panel->WinRect.X2, 0);
    EXPECT_EQ(panel->RestoreRect.X2, 50);
    // Sliding gives back the panel's width of 50, from 51 to 1; closing it releases the last
    // column, leaving 0.
    EXPECT_EQ(WorkArea.X1, 1);
    EXPECT_EQ(ActiveProg, a);
    CloseProg(panel);
    EXPECT_EQ(WorkArea.X1, 0);
}

}  // namespace
}  // namespace kemra
