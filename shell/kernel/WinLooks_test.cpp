#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "shell/graphics/Mouse.h"
#include "shell/kernel/KernelTestSupport.h"

namespace kemra {
namespace {

// The skinned looks with the default skin and font of the run tree.
class Looks : public testing::Kernel {
protected:
    void SetUp() override {
        testing::Kernel::SetUp();
        const std::filesystem::path tree = std::getenv("KEMRA_RUN_TREE");
        for (const char* d : {"skin", "fonts", "colors"})
            std::filesystem::copy(tree / d, std::filesystem::path(drive.root()) / d,
                                  std::filesystem::copy_options::recursive);
        SkinDir = "skin\\default\\";
        SetupWinLooks();
    }
    void TearDown() override {
        CloseAllPrograms();
        DoneWinLooks();
        testing::Kernel::TearDown();
    }
    PProg Open(const char* look, uint8_t buttons) {
        static std::string lookName;
        static uint8_t bits;
        lookName = look;
        bits = buttons;
        ParseWinPos("W\r\n40 30\r\n300 150\r\n\r\n");
        if (!FindBuiltIn("W"))
            RegBuiltIn("W", "", "", [](PProg me) {
                AssignPStr("Title", me->WinTitle);
                me->MinX = 100;
                me->MinY = 50;
                InitWindow(me, lookName, bits);
                DrawWindow(me);
            });
        return RunBuiltInInt("W", "", nullptr);
    }
    static TSkinData& D(PProg p) { return *static_cast<TSkinData*>(p->LookData); }
};

TEST_F(Looks, TheDefaultSkinGivesTheSizesOfItsPictures) {
    EXPECT_EQ(Skin.TitleH, 20);
    EXPECT_EQ(Skin.ButtonW, 18);
    EXPECT_EQ(Skin.RightW, 4);
    EXPECT_EQ(Skin.CornerW, 16);
    EXPECT_EQ(Skin.BottomH, 4);
    EXPECT_TRUE(Skin.TitleSkinned);
    EXPECT_TRUE(Skin.MidSkinned);
    EXPECT_FALSE(Skin.HeaderFont.empty());
    // The six looks, "EmptyWin" last (the head of the list).
    EXPECT_EQ(PStr(WinLooks->Name), "EmptyWin");
    for (const char* name : {"GrayBox", "UpperPan", "LowerPan", "BlueWin", "BlueDlg"})
        EXPECT_NE(FindWinLook(name), nullptr) << name;
    const TRect& in = FindWinLook("BlueWin")->Insets;
    EXPECT_TRUE(RectsEqual(in, TRect{5, 21, -5, -5}));
}

TEST_F(Looks, TitleButtonsAreLaidOutFromTheRightWithTheHoleBeforeTheOthers) {
    struct Case {
        uint8_t buttons;
        bool hole;
        int closeX1, maxX1, minX1, titleX2;  // relative: from the window's right edge
    } cases[] = {
        {wbClose, false, -22, 0, 0, -23},
        {wbMin | wbMax | wbClose, true, -22, -46, -64, -65},
    };
    for (const Case& c : cases) {
        PProg p = Open("BlueWin", c.buttons);
        ASSERT_NE(p, nullptr);
        const TSkinData& d = D(p);
        EXPECT_EQ(bool(d.HasHole), c.hole);
        EXPECT_EQ(d.CloseRect.X1, c.closeX1);
        EXPECT_EQ(d.CloseRect.X2, c.closeX1 + 17);
        if (c.buttons & wbMax) {
            EXPECT_EQ(d.HoleRect.X1, c.closeX1 - 6);
            EXPECT_EQ(d.MaxRect.X1, c.maxX1);
            EXPECT_EQ(d.MinRect.X1, c.minX1);
        }
        EXPECT_EQ(d.TitleRect.X2, c.titleX2);
        // A normal "BlueWin" window moves and resizes on every side.
        EXPECT_TRUE(d.Movable && d.HasBorders && d.LeftSizable && d.RightSizable && d.BottomSizable);
        CloseProg(p);
    }
    PProg dlg = Open("BlueDlg", wbClose);
    EXPECT_TRUE(D(dlg).Movable);
    EXPECT_FALSE(D(dlg).HasBorders);
}

TEST_F(Looks, TheFrameShowsTheActiveAndInactiveColours) {
    PProg a = Open("BlueWin", wbClose);
    const TRect close = SkinRect(a, D(a).CloseRect);
    // The close button's face is the skin's light red while active, a light grey while not.
    const int fx = close.X1 + 4, fy = close.Y1 + 12;
    EXPECT_EQ(Px(fx, fy), 12);
    EXPECT_EQ(Px(a->WinRect.X1, a->WinRect.Y1), ActColors.LightPlus);
    EXPECT_EQ(Px(a->WinRect.X1 + 1, a->WinRect.Y1 + 40), ActColors.Light);  // left border panel
    ParseWinPos("V\r\n400 300\r\n100 50\r\n\r\n");
    RegBuiltIn("V", "", "", [](PProg me) {
        me->MinX = 100;
        me->MinY = 50;
        InitWindow(me, "BlueWin", wbClose);
        DrawWindow(me);
    });
    RunBuiltInInt("V", "", nullptr);
    EXPECT_EQ(Px(fx, fy), 248);
    EXPECT_EQ(Px(a->WinRect.X1 + 1, a->WinRect.Y1 + 40), InActColors.Light);
}

// A press at (x, y) with the shift flags held, the pointer then moved by (dx, dy) and released.
void Press(int x, int y, uint16_t shift, int dx, int dy) {
    namespace bios = platform::bios;
    int16_t mx, my;
    GetMouseMotion(mx, my);  // what an earlier press left unread
    MouseX = int16_t(x);
    MouseY = int16_t(y);
    platform::mouse::InputButtons(1);
    bios::PushKey(0x39, ' ');
    MouseWait(ErasePointer, DrawPointer, PointerOverlaps);  // the loop's wait sees the press
    bios::ClearKeys();
    bios::SetShiftFlags(shift);
    platform::mouse::InputMotion(dx, dy);
    platform::mouse::InputButtonsQueued(0);
    DispatchMouse();
    bios::SetShiftFlags(0);
}

TEST_F(Looks, PressesOnTheFrameMoveResizeOrDoNothing) {
    namespace bios = platform::bios;
    struct Case {
        const char* what;
        const char* look;
        int x, y;  // relative to the window's top-left corner
        uint16_t shift;
        TRect change;  // added to the window's rectangle
    } cases[] = {
        {"title", "BlueWin", 60, 10, 0, {30, 20, 30, 20}},
        {"Alt in the client", "BlueWin", 100, 80, bios::kAlt, {30, 20, 30, 20}},
        {"Ctrl+Alt in the client", "BlueWin", 100, 80, bios::kAlt | bios::kCtrl, {0, 0, 30, 20}},
        {"left edge", "BlueWin", 2, 80, 0, {30, 0, 0, 0}},
        {"bottom edge", "BlueWin", 100, -2, 0, {0, 0, 0, 20}},
        {"dialog edge", "BlueDlg", 0, 80, 0, {0, 0, 0, 0}},
        {"dialog title", "BlueDlg", 60, 10, 0, {30, 20, 30, 20}},
    };
    for (const Case& c : cases) {
        PProg p = Open(c.look, wbClose);
        const TRect r = p->WinRect;
        const int y = c.y < 0 ? r.Y2 + 1 + c.y : r.Y1 + c.y;
        // Bottom edge rows count from the bottom; the left edge's press lies inside the border.
        Press(r.X1 + c.x, y, c.shift, 30, 20);
        EXPECT_EQ(p->WinRect.X1, r.X1 + c.change.X1) << c.what;
        EXPECT_EQ(p->WinRect.Y1, r.Y1 + c.change.Y1) << c.what;
        EXPECT_EQ(p->WinRect.X2, r.X2 + c.change.X2) << c.what;
        EXPECT_EQ(p->WinRect.Y2, r.Y2 + c.change.Y2) << c.what;
        CloseProg(p);
        FreeWinPos();
    }
}

TEST_F(Looks, ReleasingTheCloseButtonOutsideItKeepsTheWindow) {
    PProg p = Open("BlueWin", wbClose);
    const TRect close = SkinRect(p, D(p).CloseRect);
    Press(close.X1 + 5, close.Y1 + 5, 0, 0, 40);
    EXPECT_NE(FindProg("W"), nullptr);
    Press(close.X1 + 5, close.Y1 + 5, 0, 2, 2);
    EXPECT_EQ(FindProg("W"), nullptr);
}

TEST_F(Looks, ALeftPanelIsWidenedByItsRightEdgeAndTheWindowsMakeRoom) {
    RegBuiltIn("Panel", "", "", [](PProg me) {
        me->MinX = 20;
        InitPanelWindow(me, "BlueWin", sdLeft, 0, 100);
        DrawWindow(me);
    });
    PProg panel = RunBuiltInInt("Panel", "", nullptr);
    ASSERT_EQ(WorkArea.X1, 101);
    ParseWinPos("W\r\n101 30\r\n300 150\r\n\r\n");
    PProg w = Open("BlueWin", wbClose);
    ASSERT_EQ(w->WinRect.X1, 101);
    // Its left edge is no resize zone; its right edge is.
    Press(panel->WinRect.X1 + 2, 200, 0, 50, 0);
    EXPECT_EQ(panel->WinRect.X2, 100);
    Press(panel->WinRect.X2 - 2, 200, 0, 50, 0);
    EXPECT_EQ(panel->WinRect.X2, 150);
    EXPECT_EQ(WorkArea.X1, 151);
    EXPECT_EQ(w->WinRect.X1, 151);
}

TEST_F(Looks, ACollapsedPanelSlidesOutWhenPressed) {
    RegBuiltIn("Panel", "", "", [](PProg me) {
        InitPanelWindow(me, "BlueWin", sdLeft, wbSlide, 100);
        DrawWindow(me);
    });
    PProg panel = RunBuiltInInt("Panel", "", nullptr);
    SlidePanel(panel);
    ASSERT_EQ(panel->WinRect.X2, panel->WinRect.X1);
    ASSERT_EQ(WorkArea.X1, 1);
    Press(panel->WinRect.X1, 200, 0, 0, 0);
    EXPECT_EQ(panel->WinRect.X2, 100);
    EXPECT_EQ(WorkArea.X1, 101);
}

TEST_F(Looks, AProgramClosedByItsIdleStepWhileItsFrameIsHeldIsLeftAlone) {
    // Title drag and title button alike: the wait runs the idle step, which closes the program.
    for (int press = 0; press < 2; ++press) {
        PProg p = Open("BlueWin", wbClose);
        // The first idle step comes in the wait that sees the press; the second in the frame's own.
        static int steps;
        steps = 0;
        p->OnIdle = [](PProg me) {
            if (++steps == 2) CloseProg(me);
        };
        const TRect close = SkinRect(p, D(p).CloseRect);
        if (press == 0) Press(p->WinRect.X1 + 60, p->WinRect.Y1 + 10, 0, 0, 0);
        else Press(close.X1 + 5, close.Y1 + 5, 0, 0, 0);
        EXPECT_EQ(FindProg("W"), nullptr);
        EXPECT_EQ(ActiveProg, nullptr);
        FreeWinPos();
    }
}

TEST_F(Looks, AMissingSkinGivesPlainFramesThatStillWork) {
    DoneWinLooks();
    FreeAllWinLooks();
    SkinDir = "noskin\\";
    SetupWinLooks();
    // The title bar is a plain panel; the buttons and corners are drawn by the shell, 18 pixels
    // square, so the window can still be moved, sized, minimised and closed.
    EXPECT_EQ(Skin.TitleH, 18);
    EXPECT_EQ(Skin.ButtonW, 18);
    EXPECT_EQ(Skin.BottomH, 4);
    EXPECT_FALSE(Skin.TitleSkinned);
    EXPECT_EQ(Skin.HoleWidth, 10);  // skin.ini's defaults
    EXPECT_EQ(Skin.BorderWidth, 4);
    EXPECT_TRUE(Logged("ERROR  WinLook: LoadSkinSet - Skin picture not found: noskin\\win_clos.bmp"));
    PProg p = Open("BlueWin", wbMin | wbMax | wbClose);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ClientRect.Y1, p->WinRect.Y1 + 19);
    const TRect before = p->WinRect;
    Press(p->WinRect.X1 + 20, p->WinRect.Y1 + 5, 0, 5, 5);  // the title bar moves it
    EXPECT_EQ(p->WinRect.X1, before.X1 + 5);
    const TRect close = SkinRect(p, D(p).CloseRect);
    Press(close.X1 + 5, close.Y1 + 5, 0, 0, 0);
    EXPECT_EQ(FindProg("W"), nullptr) << "the drawn close button closes it";
    p = Open("BlueWin", wbMin | wbMax | wbClose);
    MinimizeWindow(p);
    EXPECT_EQ(ActiveProg, nullptr);
}

}  // namespace
}  // namespace kemra
