#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/Bios.h"
#include "platform/TestRestore.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/GraphicsTestScreen.h"
#include "shell/graphics/Pcx.h"
#include "shell/kernel/KernelTestSupport.h"

namespace kemra {
namespace {

using testing::Calls;
using testing::PlainInit;
namespace bios = platform::bios;

class Dispatch : public testing::Kernel {
protected:
    static std::vector<TKeyPress>& Presses() {
        static std::vector<TKeyPress> p;
        return p;
    }
    void SetUp() override {
        testing::Kernel::SetUp();
        Presses().clear();
        AddEventFunc(
            "KeyPress",
            [](PProg, void* d) {
                Presses().push_back(*static_cast<TKeyPress*>(d));
                return false;
            },
            nullptr);
    }
    // A program with three focusable controls, created in the order c0, c1, c2.
    static void ThreeCtls(PProg me) {
        PlainInit(me);
        for (int i = 0; i < 3; ++i) {
            PCtl c = CreateCtl(me);
            const TRect& cr = me->ClientRect;
            SetRect(cr.X1 + 10 + 20 * i, cr.Y1 + 20, cr.X1 + 25 + 20 * i, cr.Y1 + 30, c->Rect);
            c->OnFocus = [](PCtl, bool) {};
            c->OnMouse = [](PCtl c, int16_t, int16_t) { Calls().push_back("mouse " + std::to_string(c->Rect.X1)); };
        }
    }
    static PCtl Nth(PProg p, int createdAs) {  // the list runs newest first
        int n = 0;
        for (PCtl c = p->Ctls; c; c = c->Next) ++n;
        PCtl c = p->Ctls;
        for (int i = 0; i < n - 1 - createdAs; ++i) c = c->Next;
        return c;
    }
};

TEST_F(Dispatch, EnterEscAndF1WithNoActiveProgramTouchNothing) {
    RegBuiltIn("Panel", "", "", [](PProg me) {
        InitPanelWindow(me, "Test", sdTop, 0, 20);
        PCtl c = CreateCtl(me);
        c->OnKey = [](PCtl, char, char) {
            Calls().push_back("key");
            return true;
        };
        c->OnMouse = [](PCtl, int16_t, int16_t) { Calls().push_back("press"); };
    });
    RunBuiltIn("Panel", "");
    ASSERT_EQ(ActiveProg, nullptr);
    PProg panel = FindProg("Panel");
    ASSERT_NE(panel, nullptr);
    PCtl focus = panel->FocusCtl;
    const std::vector<uint8_t> screen = Snapshot();
    const std::string log = LogText();
    const std::vector<std::string> calls = Calls();
    const std::size_t presses = Presses().size();
    DispatchKey(13, 0, 0);
    DispatchKey(27, 0, 0);
    DispatchKey(0, 59, 0);
    EXPECT_EQ(ActiveProg, nullptr);
    EXPECT_EQ(Presses().size(), presses + 1);  // F1 was offered to the subscribers and went nowhere
    EXPECT_EQ(ProgList, panel);                // no program opened (no help), none closed
    EXPECT_EQ(panel->Next, nullptr);
    EXPECT_EQ(panel->FocusCtl, focus);
    EXPECT_EQ(Calls(), calls);  // no handler of the panel or its control ran
    EXPECT_EQ(LogText(), log);
    EXPECT_TRUE(Snapshot() == screen);
}

TEST_F(Dispatch, TabAndShiftTabWalkTheControlsInCreationOrderAndWrap) {
    RegBuiltIn("P", "", "", ThreeCtls);
    PProg p = RunBuiltInInt("P", "", nullptr);
    ASSERT_EQ(p->FocusCtl, Nth(p, 2));  // the newest holds the focus at start
    struct Step {
        char key, ext;
        int focus;
    } steps[] = {{9, 0, 0}, {9, 0, 1}, {0, 15, 0}, {0, 15, 2}, {0, 15, 1}};
    for (const Step& s : steps) {
        DispatchKey(s.key, s.ext, 0);
        EXPECT_EQ(p->FocusCtl, Nth(p, s.focus)) << int(s.key) << "/" << int(s.ext);
    }
    // Disabled and hidden controls are skipped.
    Nth(p, 2)->Enabled = 0;
    Nth(p, 0)->Visible = 0;
    DispatchKey(9, 0, 0);
    EXPECT_EQ(p->FocusCtl, Nth(p, 1));
}

TEST_F(Dispatch, KeyPressIsFiredForExtendedKeysUnlessTheProgramTookThem) {
    static bool programTakes;
    RegBuiltIn("P", "", "", [](PProg me) {
        ThreeCtls(me);
        me->OnKey = [](PProg, char, char) { return programTakes; };
        for (PCtl c = me->Ctls; c; c = c->Next) c->OnKey = [](PCtl, char, char) { return true; };
    });
    RunBuiltIn("P", "");
    programTakes = false;
    DispatchKey(0, 72, 0);   // taken by the focused control
    DispatchKey('a', 0, 0);  // ordinary keys fire nothing
    ASSERT_EQ(Presses().size(), 1u);
    EXPECT_EQ(Presses()[0].ExtKey, 72);
    programTakes = true;
    DispatchKey(0, 80, 0);
    EXPECT_EQ(Presses().size(), 1u);
    // A change of the shift state alone.
    DispatchKey(0, 0, bios::kLeftShift);
    ASSERT_EQ(Presses().size(), 2u);
    EXPECT_EQ(Presses()[1].Key, 0);
    EXPECT_EQ(Presses()[1].ExtKey, 0);
    EXPECT_EQ(Presses()[1].Shift, bios::kLeftShift);
}

TEST_F(Dispatch, F9IsTakenBeforeAnyProgramAndLayoutsTranslateOrdinaryKeys) {
    static std::vector<int> seen;
    seen.clear();
    RegBuiltIn("P", "", "", [](PProg me) {
        PlainInit(me);
        me->OnKey = [](PProg, char k, char e) {
            seen.push_back(uint8_t(k) * 256 + uint8_t(e));
            return true;
        };
    });
    RunBuiltIn("P", "");
    DispatchKey(0, 67, 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(drive.read("shot0001.pcx").empty());
    std::string table(96, ' ');
    for (int i = 0; i < 96; ++i) table[std::size_t(i)] = char(32 + i);
    table[33] = char(0x80);  // "A" types the Cyrillic А
    ASSERT_TRUE(AddKeybLayout("UA", table));
    CurLayout = LayoutCount;
    DispatchKey('A', 0, 0);
    DispatchKey('b', 0, 0);
    DispatchKey(0, 59, 0);  // F1: extended keys are never translated
    EXPECT_EQ(seen, (std::vector<int>{0x80 * 256, 'b' * 256, 59}));
}

TEST_F(Dispatch, PressesGoToTheControlUnderThePointer) {
    RegBuiltIn("P", "", "", ThreeCtls);
    PProg p = RunBuiltInInt("P", "", nullptr);
    const TRect r = Nth(p, 0)->Rect;
    MouseX = int16_t(r.X1 + 2);
    MouseY = int16_t(r.Y1 + 2);
    DispatchMouse();
    EXPECT_EQ(Calls().back(), "mouse " + std::to_string(r.X1));
    EXPECT_EQ(p->FocusCtl, Nth(p, 0));
    // A disabled control swallows the press.
    Nth(p, 0)->Enabled = 0;
    Calls().clear();
    DispatchMouse();
    EXPECT_TRUE(Calls().empty());
    // With Alt held the frame takes the press, whatever lies under the pointer.
    Nth(p, 0)->Enabled = 1;
    bios::SetShiftFlags(bios::kAlt | bios::kLeftAlt);
    DispatchMouse();
    bios::SetShiftFlags(0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"framemouse P"}));
    // Outside every control: the frame.
    Calls().clear();
    MouseX = int16_t(p->WinRect.X1 + 1);
    MouseY = int16_t(p->WinRect.Y1 + 1);
    DispatchMouse();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"framemouse P"}));
}

TEST_F(Dispatch, AWindowWithAnOpenDialogTakesNoClicks) {
    RegBuiltIn("Notepad", "", "", ThreeCtls);
    PProg p = RunBuiltInInt("Notepad", "", nullptr);
    RunDialog(
        p,
        [](PProg me) {
            me->MinX = 50;
            me->MinY = 20;
            InitWindow(me, "Test", 0);
            DrawWindow(me);
        },
        "");
    PProg dialog = p->Child;
    ASSERT_NE(dialog, nullptr);
    // The dialog is pushed under the notepad, then the notepad is clicked.
    dialog->Visible = 1;
    ActivateWindow(p, false);
    Calls().clear();
    const TRect r = Nth(p, 0)->Rect;
    MouseX = int16_t(r.X1 + 1);
    MouseY = int16_t(r.Y1 + 1);
    DispatchMouse();
    EXPECT_EQ(ActiveProg, dialog);
    for (const std::string& c : Calls()) EXPECT_EQ(c.rfind("mouse", 0), std::string::npos) << c;
}

TEST_F(Dispatch, ThePointerMovesBySpeedEighthsOfAPixelPerMickey) {
    struct Case {
        int speed, mickeys, pixels;
    } cases[] = {{8, 10, 10}, {16, 5, 10}, {4, 2, 1}, {4, 1, 0}};
    for (const Case& c : cases) {
        MouseSpeed = int16_t(c.speed);
        MouseX = MouseY = 100;
        platform::mouse::InputMotion(c.mickeys, 0);
        bios::PushKey(0x39, ' ');  // ends the wait after its first pass
        MouseWait(ErasePointer, DrawPointer, PointerOverlaps);
        bios::ClearKeys();
        EXPECT_EQ(MouseX, 100 + c.pixels) << c.speed << " " << c.mickeys;
    }
}

TEST_F(Dispatch, AnIdleStepMayCloseTheProgramWhoseTurnIsNext) {
    static int idles;
    idles = 0;
    RegBuiltIn("Victim", "", "", PlainInit);
    RegBuiltIn("Closer", "", "", [](PProg me) {
        PlainInit(me);
        me->OnIdle = [](PProg) {
            ++idles;
            if (PProg v = FindProg("Victim")) CloseProg(v);
            else bios::PushKey(0x39, ' ');
        };
    });
    RunBuiltIn("Victim", "");
    RunBuiltIn("Closer", "");  // the head of the list: its idle step runs first, Victim's is next
    MouseWait(ErasePointer, DrawPointer, PointerOverlaps);
    bios::ClearKeys();
    EXPECT_EQ(FindProg("Victim"), nullptr);
    EXPECT_GE(idles, 2);
}

TEST_F(Dispatch, WithNothingToDoTheWaitSleepsUntilTheNextWork) {
    // On the host's clock the wait hands the time until its next work to the host's event wait
    // (here one that records it and ends the wait with a key, as host input would).
    bios::UseVirtualClock(false);
    static std::vector<double> naps;
    naps.clear();
    bios::SetInputWaiter([](double seconds) {
        naps.push_back(seconds);
        bios::PushKey(0x39, ' ');
    });
    auto nap = [] {
        naps.clear();
        MouseWait(ErasePointer, DrawPointer, PointerOverlaps);
        bios::ClearKeys();
        return naps.size() == 1 ? naps[0] : -1.0;
    };
    constexpr double kTick = 65536.0 / 1193182.0;
    EXPECT_DOUBLE_EQ(nap(), 0.5) << "no work: only host input, or half a second, wakes it";
    AddTimer(
        nullptr, [](void*, uint16_t) {}, 40);
    EXPECT_DOUBLE_EQ(nap(), 0.5) << "a timer two seconds away: still never longer than half a second";
    FreeAllTimers();
    AddTimer(
        nullptr, [](void*, uint16_t) {}, 5);
    double n = nap();
    EXPECT_LE(n, 5 * kTick);
    EXPECT_GT(n, 2 * kTick) << "a timer 5 ticks away lets it sleep about that long";
    FreeAllTimers();
    // A hint or a screen saver due in 3 ticks wakes it in time, before a later timer.
    AddTimer(
        nullptr, [](void*, uint16_t) {}, 8);
    const TWakeSource soon = [](uint32_t& t) {
        t = Now() + 3;
        return true;
    };
    AddWakeSource(soon);
    n = nap();
    EXPECT_LE(n, 3 * kTick);
    EXPECT_GT(n, 1 * kTick);
    RemoveWakeSource(soon);
    FreeAllTimers();
    bios::SetInputWaiter(nullptr);
    bios::UseVirtualClock(true);
}

TEST_F(Dispatch, TeardownRequestsWaitForTheTopOfTheLoop) {
    static int ran;
    ran = 0;
    PostLoopRequest([] { ++ran; });
    EXPECT_TRUE(LoopRequestPending());
    // A wait sees the request and unwinds at once, with the buttons up.
    EXPECT_EQ(MouseWait(ErasePointer, DrawPointer, PointerOverlaps), 0);
    EXPECT_EQ(ran, 0);
    bios::PushKey(0x39, ' ');
    EventLoopPass();
    bios::ClearKeys();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(LoopRequestPending());
}

// ---- Screenshots ------------------------------------------------------------------------------------

class Shots : public testing::Kernel {};

TEST_F(Shots, TheNextNumberFollowsTheHighestAndNeverOverwrites) {
    struct Case {
        std::vector<std::string> present;
        std::string next;
    } cases[] = {
        {{}, "shot0001.pcx"},
        {{"SHOT0007.PCX"}, "shot0008.pcx"},
        {{"shotABCD.pcx", "shot0001.pcx"}, "shot0002.pcx"},
        {{"shotABCD.pcx"}, "shot0001.pcx"},
        {{"SHOT0003.PCX", "shot0010.pcx", "shot0002.pcx"}, "shot0011.pcx"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(drive.root());
        std::filesystem::create_directories(drive.root());
        for (const std::string& f : c.present) drive.write(f, "old");
        EXPECT_EQ(NextScreenshotName(), c.next) << (c.present.empty() ? "" : c.present[0]);
    }
    drive.write("shot9999.pcx", "old");
    EXPECT_EQ(NextScreenshotName(), "");
    EXPECT_FALSE(SaveScreenshot());
    EXPECT_EQ(drive.read("shot9999.pcx"), "old");
}

TEST_F(Shots, TheShotHoldsThePointerWhenTheSettingSaysSo) {
    // A palette of mid greys but for blue 1 and white 15: the pointer, 80 % white over blue, is
    // (50, 50, 59) in six-bit steps, nearest to white.
    std::optional<kemra::testing::GraphicsGlobals> colours(std::in_place);
    platform::testing::Keep<bool> pointerOnShots(PointerOnScreenshots);
    for (TRGB& e : Palette.Entry) e = TRGB{32, 32, 32};
    Palette.Entry[1] = TRGB{0, 0, 42};
    Palette.Entry[15] = TRGB{63, 63, 63};
    ClearColorCache();
    MakeColorCube();
    PImage arrow = AllocImage(3, 3);
    std::memset(arrow->Pixels(), 15, 9);
    SelectCursorImage(arrow, 0, 0);
    // The cursor goes back to none and the arrow is freed however the test ends.
    struct CursorBack {
        PImage image;
        ~CursorBack() {
            SelectCursorImage(nullptr, 0, 0);
            FreeImage(image);
        }
    } cursorBack{arrow};
    Bar(0, 0, 639, 479, 1);
    MouseX = 10;
    MouseY = 10;
    for (bool on : {true, false}) {
        PointerOnScreenshots = on;
        ASSERT_TRUE(SaveScreenshot());
    }
    colours.reset();  // the palette and the cube as before
    // The screen itself is as before: the pointer was drawn only for the picture.
    EXPECT_EQ(Px(11, 11), 1);
    PcxPicture a, b;
    std::string error;
    ASSERT_TRUE(DecodePcx(drive.read("shot0001.pcx"), a, error)) << error;
    ASSERT_TRUE(DecodePcx(drive.read("shot0002.pcx"), b, error)) << error;
    EXPECT_EQ(a.Width, 640);
    EXPECT_EQ(a.Pixels[11 * 640 + 11], 15);  // the arrow's own colour
    EXPECT_EQ(b.Pixels[11 * 640 + 11], 1);
}

}  // namespace
}  // namespace kemra
