#include "shell/controls/SpinEdit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "platform/Presenter.h"
#include "platform/Script.h"
#include "shell/controls/CtlTestSupport.h"
#include "shell/controls/CycleButton.h"
#include "shell/controls/InpLine.h"
#include "shell/controls/Splitter.h"
#include "shell/kernel/KernelCore.h"

namespace kemra {
namespace {

using namespace platform::literals;
namespace bios = platform::bios;
namespace mouse = platform::mouse;

// What one idle step saw while the spin edit was held.
struct Sample {
    uint32_t Tick;
    int16_t Value;
    int16_t MouseX, MouseY;
    PImage Cursor;
    bool PressedPiece;  // the held piece is drawn pressed
};

struct Seen {
    PCtl Spin = nullptr, Spl = nullptr, Cycle = nullptr, Label = nullptr;
    int16_t Min = 0, Max = 9999, Step = 5, Value = 50;
    bool All = false;              // a cycle button and a splitter beside the spin edit
    std::vector<int16_t> Changes;  // the value at each OnChange
    int HoldSteps = 0;             // idle steps to hold before the release
    int MoveY = 0;                 // a vertical motion at the first idle step of a hold
    std::vector<Sample> Steps;
};
Seen& S() {
    static Seen s;
    return s;
}

TSpinEditData& D() { return KindOf<TSpinEditData>(S().Spin); }
PCtl Line() { return D().Edit; }

// A spin edit at client (10, 60) - (110, 80); with All, a cycle button above it, a label and a
// vertical splitter at client X 150 to their right.
class Spin : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        LoadKernelCursors();
        S() = Seen{};
        testing::Prog().Init = [](PProg me) {
            if (S().All) {
                S().Spl = Splitter_Create(me, 150, splVertical, splToStart);
                PMenuItem m = NewMenu();
                for (const char* t : {"Windows-1251", "KOI8-R", "CP866"})
                    AddMenuItem(m, t, "", "", nullptr, 1, nullptr);
                S().Cycle = CycleButton_Create(me, m, 1);
                S().Label = Label_Create(me, "Хвилин:"_cp866.view(), nullptr, lsNormal, laLeft);
            }
            S().Spin = SpinEdit_Create(me, S().Min, S().Max, S().Step, S().Value);
            SpinEdit_SetOnChange(S().Spin, [](PProg, PCtl Sender) {
                EXPECT_EQ(Sender, S().Spin);
                S().Changes.push_back(SpinEdit_GetValue(Sender));
            });
        };
        testing::Prog().Paint = [](PProg) {
            if (S().All) {
                CycleButton_Paint(S().Cycle, 10, 15, 135);
                Label_Paint(S().Label, 10, 38, 110);
                Splitter_Paint(S().Spl, 60, 5, 290, 145);
            }
            SpinEdit_Paint(S().Spin, 10, 60, 110);
        };
        testing::Prog().Idle = [](PProg) {
            if (TrackedCtl != S().Spin || !MouseButtons()) return false;
            const TRect& r = S().Spin->Rect;
            const int ax = r.X2 - SpinDragWidth - SpinArrowWidth;
            bool pressed = false;
            HideMouseCtl(S().Spin);  // the pointer rests on the piece
            switch (D().State) {
                case ssUpHeld: pressed = ShowsImage(ax, r.Y1, CtlSkin.SpinUp.P3); break;
                case ssDownHeld: pressed = ShowsImage(ax, r.Y1 + 11, CtlSkin.SpinDown.P3); break;
                case ssDragHeld: pressed = ShowsImage(r.X2 - SpinDragWidth + 1, r.Y1, CtlSkin.SpinDrag.P3); break;
                default: break;
            }
            ShowMouse();
            S().Steps.push_back(Sample{Now(), D().Value, MouseX, MouseY, CursorImage, pressed});
            if (S().Steps.size() == 1 && S().MoveY) mouse::InputMotion(0, int16_t(S().MoveY));
            if (int(S().Steps.size()) >= S().HoldSteps) mouse::InputButtons(0);
            return false;
        };
    }
    void TearDown() override {
        bios::SetShiftFlags(0);
        CloseAllPrograms();
        FreeKernelCursors();
        testing::Controls::TearDown();
    }
    static void Key(char key, char ext = 0, uint16_t shift = 0) {
        bios::SetShiftFlags(shift);
        DispatchKey(key, ext, shift);
        bios::SetShiftFlags(0);
    }
    // The line's text, cursor and selection as "text|pos[a-b]", and the value after "=".
    static std::string State() {
        const TInpLineData& d = KindOf<TInpLineData>(Line());
        std::string s = InpLine_GetText(Line()) + "|" + std::to_string(d.CurPos);
        if (d.SelActive) s += "[" + std::to_string(d.SelStart) + "-" + std::to_string(d.SelEnd) + "]";
        return s + "=" + std::to_string(SpinEdit_GetValue(S().Spin));
    }
    static int ArrowX() { return S().Spin->Rect.X2 - SpinDragWidth - SpinArrowWidth; }
    // Holds the left button at (X, Y) for Steps idle steps (a tick each).
    static void Hold(int X, int Y, int Steps, int MoveY = 0) {
        S().Steps.clear();
        S().HoldSteps = Steps;
        S().MoveY = MoveY;
        PressHeld(X, Y);
    }
};

constexpr char kHome = 71, kUp = 72, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80, kIns = 82, kDel = 83,
               kCtrlIns = char(146);
constexpr uint16_t kShift = bios::kLeftShift;

TEST_F(Spin, KeysStepEditAndKeepTheValueWithinItsBounds) {
    Open();
    struct Press {
        char key, ext;
        uint16_t shift;
    };
    struct Case {
        const char* name;
        int16_t min, max, value;
        std::vector<Press> keys;
        const char* clipboard;  // clipbrd.txt's first line before the keys (nullptr: none)
        const char* after;
    } cases[] = {
        {"Up steps", 0, 100, 50, {{0, kUp, 0}}, nullptr, "55|2=55"},
        {"Down steps", 0, 100, 50, {{0, kDown, 0}}, nullptr, "45|2=45"},
        {"Up stops at Max", 0, 100, 98, {{0, kUp, 0}, {0, kUp, 0}}, nullptr, "100|3=100"},
        {"Down stops at Min", -3, 100, 1, {{0, kDown, 0}, {0, kDown, 0}}, nullptr, "-3|2=-3"},
        {"digits are typed", 0, 9999, 12, {{'3', 0, 0}}, nullptr, "123|3=123"},
        {"a fifth digit does nothing", 0, 9999, 1234, {{'5', 0, 0}}, nullptr, "1234|4=1234"},
        {"a minus sign does nothing", -100, 100, 12, {{'-', 0, 0}}, nullptr, "12|2=12"},
        {"letters and blanks do nothing", 0, 100, 12, {{'a', 0, 0}, {' ', 0, 0}}, nullptr, "12|2=12"},
        {"Home, then a digit", 0, 9999, 12, {{0, kHome, 0}, {'9', 0, 0}}, nullptr, "912|1=912"},
        {"End, Left, Del",
         0,
         9999,
         123,
         {{0, kHome, 0}, {0, kEnd, 0}, {0, kLeft, 0}, {0, kDel, 0}},
         nullptr,
         "12|2=12"},
        {"Right stops at the end", 0, 9999, 12, {{0, kRight, 0}}, nullptr, "12|2=12"},
        {"Backspace", 0, 9999, 123, {{8, 0, 0}}, nullptr, "12|2=12"},
        {"Shift+Left, then a digit replaces", 0, 9999, 123, {{0, kLeft, kShift}, {'9', 0, 0}}, nullptr, "129|3=129"},
        {"Shift+Home selects", 0, 9999, 123, {{0, kHome, kShift}}, nullptr, "123|0[0-3]=123"},
        {"Shift+Home, Del empties", 0, 9999, 123, {{0, kHome, kShift}, {0, kDel, 0}}, nullptr, "|0=0"},
        {"typed past Max shows Max", 0, 100, 10, {{'5', 0, 0}}, nullptr, "100|3=100"},
        {"typed below Min stays until Enter", 10, 100, 50, {{0, kHome, kShift}, {'5', 0, 0}}, nullptr, "5|1=10"},
        {"then Enter shows Min", 10, 100, 50, {{0, kHome, kShift}, {'5', 0, 0}, {13, 0, 0}}, nullptr, "10|2=10"},
        {"Shift+Ins pastes digits", 0, 9999, 12, {{0, kIns, kShift}}, "34", "1234|4=1234"},
        {"Ctrl+V of a long number gives Max", 0, 9999, 12, {{22, 0, 0}}, "99999999999999", "9999|4=9999"},
        {"Ctrl+V below Min gives Min", 0, 9999, 12, {{0, kHome, kShift}, {22, 0, 0}}, "-30", "0|1=0"},
        {"Ctrl+V of blanks around a number", 0, 9999, 12, {{0, kHome, kShift}, {22, 0, 0}}, " 42 ", "42|2=42"},
        {"Ctrl+V of a text is refused", 0, 9999, 12, {{22, 0, 0}}, "12ab", "12|2=12"},
        {"Shift+Ins of a minus alone is refused",
         0,
         9999,
         12,
         {{0, kHome, kShift}, {0, kIns, kShift}},
         " - ",
         "12|2=12"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        platform::dos::EraseFile("clipbrd.txt");
        if (k.clipboard) {
            ASSERT_TRUE(platform::dos::WriteFileAtomic("clipbrd.txt", std::string(k.clipboard) + "\r\n"));
        }
        D().Min = k.min, D().Max = k.max, D().Value = k.value;
        InpLine_SetText(Line(), std::to_string(k.value));
        S().Changes.clear();
        for (const Press& p : k.keys) Key(p.key, p.ext, p.shift);
        EXPECT_EQ(State(), k.after);
        // OnChange after every key, with the value as it then was.
        EXPECT_EQ(S().Changes.size(), k.keys.size());
        if (!S().Changes.empty()) {
            EXPECT_EQ(S().Changes.back(), SpinEdit_GetValue(S().Spin));
        }
    }
    // Ctrl+Ins copies and Shift+Del cuts the selected digit into clipbrd.txt.
    for (const auto& [shift, ext, after] :
         {std::tuple{uint16_t(0), kCtrlIns, "123|2[2-3]=123"}, std::tuple{kShift, kDel, "12|2=12"}}) {
        platform::dos::EraseFile("clipbrd.txt");
        InpLine_SetText(Line(), "123");
        D().Value = 123;
        Key(0, kLeft, kShift);
        Key(0, ext, shift);
        EXPECT_EQ(State(), after);
        EXPECT_EQ(drive.read("clipbrd.txt"), "3\r\n");
    }
    EXPECT_TRUE(Logged("A text that is not a number was refused"));
    EXPECT_TRUE(Logged("A pasted number was brought within the bounds"));
}

TEST_F(Spin, AClickOnAnArrowStepsOnceAndHoldingItRepeatsEveryFourTicksUpToMax) {
    S().Max = 70;
    Open();
    const int x = ArrowX() + 5, y = S().Spin->Rect.Y1 + 4;
    Press(x, y);
    EXPECT_EQ(SpinEdit_GetValue(S().Spin), 55);
    EXPECT_EQ(InpLine_GetText(Line()), "55");
    EXPECT_EQ(S().Changes, (std::vector<int16_t>{55}));
    Hold(x, y, 30);
    ASSERT_EQ(S().Steps.size(), 30u);
    std::vector<uint32_t> stepped;
    for (std::size_t i = 1; i < S().Steps.size(); ++i)
        if (S().Steps[i].Value != S().Steps[i - 1].Value) stepped.push_back(S().Steps[i].Tick);
    EXPECT_EQ(S().Steps.front().Value, 60);  // the press itself stepped once
    ASSERT_EQ(stepped.size(), 2u);           // 65, then 70 = Max
    EXPECT_EQ(stepped[1] - stepped[0], 4u);
    EXPECT_EQ(S().Steps.back().Value, 70);
    for (const Sample& s : S().Steps) {
        EXPECT_EQ(s.MouseX, x);
        EXPECT_EQ(s.Cursor, ScrollCursors[scUp]);
        EXPECT_TRUE(s.PressedPiece);
    }
    // OnChange at every repeat, also at Max.
    EXPECT_GE(S().Changes.size(), 1u + 30u / 4u);
    EXPECT_EQ(D().State, ssIdle);
    EXPECT_EQ(CursorImage, KernelCursors[crDefault]);
    // The down arrow, likewise, stops at Min.
    D().Min = 64;
    Hold(x, S().Spin->Rect.Y1 + 15, 12);
    EXPECT_EQ(SpinEdit_GetValue(S().Spin), 64);
    EXPECT_EQ(InpLine_GetText(Line()), "64");
    for (const Sample& s : S().Steps) EXPECT_EQ(s.Cursor, ScrollCursors[scDown]);
}

TEST_F(Spin, TheHandleDraggedUpTenPixelsAddsTwoTenthsATickAndStopsAtTheBounds) {
    Open();
    const int x = S().Spin->Rect.X2 - 3, y = S().Spin->Rect.Y1 + 10;
    Hold(x, y, 40, -10);
    // 5.0 a tick after the value became 51, it is 56: 0.2 a tick.
    auto firstTick = [](int16_t v) {
        for (const Sample& s : S().Steps)
            if (s.Value >= v) return s.Tick;
        return 0u;
    };
    ASSERT_GT(firstTick(56), 0u);
    EXPECT_EQ(firstTick(56) - firstTick(51), 25u);
    for (const Sample& s : S().Steps) {
        EXPECT_EQ(s.MouseY, y);  // the pointer is held where it was pressed
        EXPECT_TRUE(s.PressedPiece);
    }
    EXPECT_EQ(S().Steps.back().Cursor, ScrollCursors[scUp]);
    EXPECT_EQ(InpLine_GetText(Line()), std::to_string(SpinEdit_GetValue(S().Spin)));
    // Dragged down from 2 with Min 0: the value stops at 0 and the speed goes back to nothing.
    D().Value = 2;
    Hold(x, y, 30, 25);
    EXPECT_EQ(SpinEdit_GetValue(S().Spin), 0);
    EXPECT_EQ(S().Steps.back().Cursor, ScrollCursors[scVer]);
    EXPECT_EQ(D().State, ssIdle);
}

TEST_F(Spin, TheWheelStepsWithoutOnChange) {
    S().Max = 60;
    Open();
    PCtl c = S().Spin;
    c->OnWheel(c, -1);
    EXPECT_EQ(State(), "55|2=55");
    c->OnWheel(c, -3);
    EXPECT_EQ(State(), "60|2=60");
    c->OnWheel(c, 2);
    EXPECT_EQ(State(), "50|2=50");
    c->OnWheel(c, 30000);
    EXPECT_EQ(State(), "0|1=0");
    EXPECT_TRUE(S().Changes.empty());
}

TEST_F(Spin, PressesOnTheTextGoToTheLineAndItsMenuPastesWithinTheBounds) {
    ASSERT_TRUE(platform::dos::WriteFileAtomic("clipbrd.txt", "123456\r\n"));
    S().Max = 500;
    Open();
    SetFont(DefaultFont);
    const TRect& r = Line()->Rect;
    EXPECT_EQ(r.X2, ArrowX() - 2);
    // A press at the start of the text puts the cursor there.
    Press(r.X1 + InpArrowWidth + 3, r.Y1 + 10);
    EXPECT_EQ(State(), "50|0=50");
    // The secondary button's menu, "Вставити" (the third item): the pasted number is cut to Max.
    static bool chosen;
    chosen = false;  // again at each run of the test
    testing::Prog().Idle = [](PProg) {
        if (MenuShown() && !chosen) {
            chosen = true;
            mouse::InputMotion(20, 45);
            mouse::InputButtonsQueued(mouse::kLeft);
            mouse::InputButtonsQueued(0);
        }
        return false;
    };
    mouse::InputButtons(0);
    MouseX = int16_t(r.X1 + 30);
    MouseY = int16_t(r.Y1 + 10);
    for (uint8_t b : {uint8_t(mouse::kRight), uint8_t(mouse::kRight), uint8_t(0)}) mouse::InputButtonsQueued(b);
    for (int pass = 0; pass < 50 && S().Changes.empty(); ++pass) EventLoopPass();
    EXPECT_EQ(State(), "500|3=500");
    EXPECT_EQ(S().Changes, (std::vector<int16_t>{500}));
    // The pointer resting on the text shows the spin edit's hint.
    ReassignPStr("Хвилини"_cp866.view(), S().Spin->Hint);
    MouseX = int16_t(r.X1 + 20), MouseY = int16_t(r.Y1 + 10);
    ShowCtlHint();
    EXPECT_EQ(PStr(Line()->Hint), "Хвилини"_cp866.str());
}

TEST_F(Spin, ThePiecesAreDrawnInTheirSkinAndFollowEnabledAndVisible) {
    PProg p = Open();
    PCtl c = S().Spin;
    const TRect r = c->Rect;
    EXPECT_EQ(r.Y2 - r.Y1, 20);
    EXPECT_TRUE(ShowsImage(ArrowX(), r.Y1, CtlSkin.SpinUp.P2));
    EXPECT_TRUE(ShowsImage(ArrowX(), r.Y1 + 11, CtlSkin.SpinDown.P2));
    EXPECT_TRUE(ShowsImage(r.X2 - SpinDragWidth + 1, r.Y1, CtlSkin.SpinDrag.P2));
    EXPECT_EQ(Px(r.X1, r.Y1 + 10), EditDarker);
    // Disabled: the disabled pieces, and the line disabled with it.
    c->Enabled = 0;
    SpinEdit_Redraw(c);
    EXPECT_EQ(Line()->Enabled, 0);
    EXPECT_TRUE(ShowsImage(ArrowX(), r.Y1, CtlSkin.SpinUp.P0));
    EXPECT_TRUE(ShowsImage(r.X2 - SpinDragWidth + 1, r.Y1, CtlSkin.SpinDrag.P0));
    EXPECT_EQ(Px(r.X1, r.Y1 + 10), Disabled);
    // Hidden: its area is the window's again, and presses find nothing there.
    c->Visible = 0;
    SpinEdit_Redraw(c);
    EXPECT_EQ(Px(ArrowX() + 6, r.Y1 + 5), Px(r.X1 - 4, r.Y1 + 5));
    EXPECT_EQ(Px(r.X1, r.Y1 + 10), Px(r.X1 - 4, r.Y1 + 10));
    EXPECT_EQ(CtlAt(p, r.X1 + 10, r.Y1 + 10, true), nullptr);
}

TEST_F(Spin, BoundsAndValueGivenAmissAreSetRight) {
    S().Min = 20, S().Max = 10, S().Value = 50;
    Open();
    EXPECT_EQ(D().Min, 10);
    EXPECT_EQ(D().Max, 20);
    EXPECT_EQ(State(), "20|2=20");
    EXPECT_TRUE(Logged("The bounds were given the wrong way round"));
    EXPECT_TRUE(Logged("The value lay outside its bounds"));
}

TEST_F(Spin, DestroyingItGivesItsMemoryBackAndAKeptLineIsALineOfItsOwn) {
    PProg p = Open();
    const int32_t before = platform::mem::MemAvail();
    PCtl c = SpinEdit_Create(p, 0, 10, 1, 5);
    ASSERT_TRUE(c);
    DestroyCtl(p, KindOf<TSpinEditData>(c).Edit);
    DestroyCtl(p, c);
    EXPECT_EQ(platform::mem::MemAvail(), before);
    // The program destroys the spin edit alone: its line takes letters and presses as a line.
    PCtl line = Line();
    DestroyCtl(p, S().Spin);
    EXPECT_EQ(line->Master, nullptr);
    EXPECT_EQ(line->FocusTarget, line);
    SetFocusCtl(p, line);
    Key('x');
    EXPECT_EQ(InpLine_GetText(line), "50x");
    Press(line->Rect.X1 + InpArrowWidth + 3, line->Rect.Y1 + 10);
    EXPECT_EQ(KindOf<TInpLineData>(line).CurPos, 0);
}

TEST_F(Spin, AWindowClosedWhileAControlIsHeldTakesItAlong) {
    using TPoint = std::pair<int, int>;
    struct Case {
        const char* name;
        PCtl (*held)();  // the control TrackedCtl names while held
        TPoint (*at)();  // where the press goes
    } cases[] = {
        {"the up arrow", [] { return S().Spin; },
         [] {
             return TPoint{ArrowX() + 5, S().Spin->Rect.Y1 + 4};
         }},
        {"the drag handle", [] { return S().Spin; },
         [] {
             return TPoint{S().Spin->Rect.X2 - 3, S().Spin->Rect.Y1 + 10};
         }},
        {"the text", [] { return Line(); },
         [] {
             return TPoint{Line()->Rect.X1 + 10, Line()->Rect.Y1 + 10};
         }},
        {"the splitter", [] { return S().Spl; },
         [] {
             return TPoint{S().Spl->Rect.X1 + 2, S().Spl->Rect.Y1 + 60};
         }},
        {"the cycle button", [] { return CycleButton_GetButton(S().Cycle); },
         [] {
             const TRect& r = CycleButton_GetButton(S().Cycle)->Rect;
             return TPoint{r.X1 + 20, r.Y1 + 10};
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        S().All = true;
        Open();
        static PCtl (*held)();
        held = k.held;
        // The third idle step of the hold closes the window; the release follows.
        testing::Prog().Idle = [](PProg me) {
            static int steps;
            if (TrackedCtl != held() || !MouseButtons() || ++steps < 3) return false;
            steps = 0;
            TrackedCtl = nullptr;
            CloseProg(me);
            mouse::InputButtons(0);
            return false;
        };
        const auto [x, y] = k.at();
        PressHeld(x, y);
        EXPECT_EQ(ProgList, nullptr);
        EXPECT_EQ(CursorImage, KernelCursors[crDefault]);
    }
}

TEST_F(Spin, TabStepsBetweenTheThreeControlsAndEachTakesItsKeys) {
    S().All = true;
    S().Min = 10, S().Max = 100;
    PProg p = Open();
    PCtl button = CycleButton_GetButton(S().Cycle);
    // The spin edit, created last, has the focus; its line is no stop of its own.
    ASSERT_EQ(p->FocusCtl, S().Spin);
    Key(9);
    EXPECT_EQ(p->FocusCtl, S().Spl);
    Key(0, kLeft);
    EXPECT_EQ(Splitter_GetPos(S().Spl), 145);
    Key(9);
    EXPECT_EQ(p->FocusCtl, button);
    Key(' ');
    EXPECT_EQ(Button_GetCaption(button), "KOI8-R");
    Key(9);
    EXPECT_EQ(p->FocusCtl, S().Spin);
    // What was typed below Min is shown as Min once the focus leaves.
    Key(0, kHome, kShift);
    Key('7');
    EXPECT_EQ(State(), "7|1=10");
    Key(0, 15, kShift);  // Shift+Tab
    EXPECT_EQ(p->FocusCtl, button);
    EXPECT_EQ(State(), "10|2=10");
    Key(0, 15, kShift);
    EXPECT_EQ(p->FocusCtl, S().Spl);
    Key(0, 15, kShift);
    EXPECT_EQ(p->FocusCtl, S().Spin);
    Key(0, kUp);
    EXPECT_EQ(State(), "15|2=15");
}

// The three controls as a user sees them, through a scripted session: the cycle button clicked, the
// spin edit's up arrow clicked twice, the splitter dragged, and a shot of the screen.
TEST_F(Spin, AScriptedSessionWithTheThreeControlsEndsInAShot) {
    S().All = true;
    // The shell's own palette, and the skins read again in it.
    testing::GraphicsGlobals keep;
    LoadPalette("colors\\kemra.pal", Palette);
    MakeColorCube();
    SetPalette();
    FreeCtlSkin();
    LoadCtlSkin();
    Open();
    const TRect& up = S().Spin->Rect;
    const TRect& bar = S().Spl->Rect;
    PCtl button = CycleButton_GetButton(S().Cycle);
    RegisterKernelScriptCommands();
    mouse::RegisterScriptCommands();
    platform::present::RegisterScriptCommands();
    // The kernel's pointer starts where the driver has it: the script's moves are the driver's.
    int mx = 0, my = 0;
    mouse::PointerPosition(mx, my);
    MouseX = int16_t(mx), MouseY = int16_t(my);
    const std::string png = drive.host("controls.png");
    auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
    const std::string script = "click " + at(button->Rect.X1 + 20, button->Rect.Y1 + 10) + "\ntick 2\n" + "click " +
                               at(ArrowX() + 5, up.Y1 + 4) + "\ntick 2\nclick\ntick 2\n" + "move " +
                               at(bar.X1 + 2, bar.Y1 + 70) + "\ndown\nmove " + at(bar.X1 + 42, bar.Y1 + 70) +
                               "\nup\ntick 2\nmove " + at(ArrowX() + 30, up.Y1 + 30) + "\nshot " + png + "\n";
    std::string error;
    ASSERT_TRUE(platform::script::LoadText(script, error, "t.txt")) << error;
    ASSERT_TRUE(platform::script::Start(error)) << error;
    for (int pass = 0; pass < 400 && EventLoopPass(); ++pass) {}
    EXPECT_TRUE(platform::script::RunError().empty()) << platform::script::RunError();
    EXPECT_EQ(Button_GetCaption(button), "KOI8-R");
    EXPECT_EQ(State(), "60|2=60");
    EXPECT_EQ(Splitter_GetPos(S().Spl), 190);
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    if (const char* keep = std::getenv("CTL_KEEP_PNG"))
        std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace kemra
