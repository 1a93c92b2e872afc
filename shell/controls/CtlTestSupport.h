// A kernel test screen with the default skin, font and colours of the run tree, the control skins
// loaded, and one test program "T" whose window lies at (40, 30) with a 300 x 150 client area of
// the fixture's test look (client from (42, 40)). Its idle step advances the virtual clock one tick
// a pass and asks the test whether the wait is to end.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/Bios.h"
#include "platform/MouseDriver.h"
#include "shell/controls/Controls.h"
#include "shell/controls/CtlSkins.h"
#include "shell/kernel/KernelTestSupport.h"

namespace kemra::testing {

// The test program's own parts: filled by each test before Open.
struct TestProgram {
    void (*Init)(PProg Me) = nullptr;   // creates the controls (after the window is set up)
    void (*Paint)(PProg Me) = nullptr;  // places and draws them
    bool (*Idle)(PProg Me) = nullptr;   // true ends the wait
};
inline TestProgram& Prog() {
    static TestProgram p;
    return p;
}

class Controls : public Kernel {
protected:
    void SetUp() override {
        Kernel::SetUp();
        const std::filesystem::path tree = std::getenv("KEMRA_RUN_TREE");
        for (const char* d : {"skin", "fonts", "colors", "mouse", "pic"})
            std::filesystem::copy(tree / d, std::filesystem::path(drive.root()) / d,
                                  std::filesystem::copy_options::recursive);
        SkinDir = "skin\\default\\";
        CursorsDir = "mouse\\neutral\\";
        DefaultFont = LoadFontRes("fonts\\default.raf");
        HintShowTime = 18;
        HintHideTime = 72;
        HintShadowDepth = 3;
        HintAnimateShow = false;
        ReadHintSettings();
        Prog() = TestProgram{};
        TrackedCtl = nullptr;
        LoadCtlSkin();
    }
    void TearDown() override {
        CloseAllPrograms();
        SetHintStep(nullptr);
        FreeCtlSkin();
        FreeRes("fonts\\default.raf");
        DefaultFont = {};
        Kernel::TearDown();
    }
    static PProg Open() {
        ParseWinPos("T\r\n40 30\r\n304 162\r\n\r\n");
        RegBuiltIn("T", "", "", [](PProg me) {
            me->MinX = 300;
            me->MinY = 150;
            me->OnIdle = [](PProg p) {
                platform::bios::AdvanceTicks(1);  // the idle step drives the virtual clock
                if (Prog().Idle && Prog().Idle(p)) platform::bios::PushKey(0x39, ' ');
            };
            me->OnPaint = [](PProg p) {
                if (Prog().Paint) Prog().Paint(p);
            };
            InitWindow(me, "Test", wbClose);
            if (Prog().Init) Prog().Init(me);
            DrawWindow(me);
        });
        return RunBuiltInInt("T", "", nullptr);
    }
    // A press at (X, Y) held through the event loop until the test's idle step lets the button go
    // (InputButtons(0)); a deadline in passes ends a press that nobody tracks.
    static void PressHeld(int X, int Y) {
        namespace mouse = platform::mouse;
        MouseX = int16_t(X);
        MouseY = int16_t(Y);
        mouse::InputButtons(mouse::kLeft);
        EventLoopPass();
        for (int pass = 0; MouseButtons() != 0 && pass < 10000; ++pass) EventLoopPass();
        mouse::InputButtons(0);
    }
    // A secondary click at (X, Y) through the event loop and, once the popup menu is up, a click DX
    // right of and DY below it; passes run until Done() or a deadline.
    static void ChooseFromPopup(int X, int Y, int DX, int DY, bool (*Done)()) {
        namespace mouse = platform::mouse;
        static int dx, dy;
        static bool clicked;
        dx = DX, dy = DY, clicked = false;
        Prog().Idle = [](PProg) {
            if (MenuShown() && !clicked) {
                clicked = true;
                mouse::InputMotion(int16_t(dx), int16_t(dy));
                mouse::InputButtonsQueued(mouse::kLeft);
                mouse::InputButtonsQueued(0);
            }
            return false;
        };
        mouse::InputButtons(0);
        MouseX = int16_t(X);
        MouseY = int16_t(Y);
        for (uint8_t b : {uint8_t(mouse::kRight), uint8_t(mouse::kRight), uint8_t(0)}) mouse::InputButtonsQueued(b);
        for (int pass = 0; pass < 50 && !Done(); ++pass) EventLoopPass();
    }
    // Every coloured (non-zero) pixel of the image is on the screen at (X, Y).
    static bool ShowsImage(int X, int Y, const TImage* Img) {
        for (int y = 0; y < Img->Height; ++y)
            for (int x = 0; x < Img->Width; ++x)
                if (Img->Row(y)[x] != 0 && Px(X + x, Y + y) != Img->Row(y)[x]) return false;
        return true;
    }
    // The event loop's wait, until the test program's idle step ends it.
    static void Wait() {
        LastActivity = Now();
        HintShown = false;
        MouseWait(ErasePointer, DrawPointer, PointerOverlaps);
        platform::bios::ClearKeys();
    }
    // A press at (X, Y) through the event loop: the wait sees the buttons go down, the control
    // under the pointer gets the press, and the release follows; a release nobody tracked is taken
    // by the next pass.
    static void Press(int X, int Y) {
        namespace mouse = platform::mouse;
        mouse::InputButtons(0);
        MouseX = int16_t(X);
        MouseY = int16_t(Y);
        for (uint8_t b : {uint8_t(mouse::kLeft), uint8_t(mouse::kLeft), uint8_t(0)}) mouse::InputButtonsQueued(b);
        EventLoopPass();
        while (MouseButtons() != 0) EventLoopPass();
    }
    // The runs of pixel columns of a box that hold anything but Bg, from the right: (first, last)
    // column of each, the rightmost run first. Glyphs that touch or overlap make one run.
    static std::vector<std::pair<int, int>> InkRuns(int X1, int Y1, int X2, int Y2, uint8_t Bg) {
        std::vector<std::pair<int, int>> runs;
        bool inRun = false;
        for (int x = X2; x >= X1; --x) {
            bool ink = false;
            for (int y = Y1; y <= Y2 && !ink; ++y) ink = Px(x, y) != Bg;
            if (ink && !inRun) runs.push_back({x, x});
            if (ink) runs.back().first = x;
            inRun = ink;
        }
        return runs;
    }
};

}  // namespace kemra::testing
