#include "shell/programs/taskbar/TaskBar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/CtlTestSupport.h"
#include "shell/graphics/Ini.h"

namespace kemra {
namespace {

using namespace platform::literals;

// kemra.ini: the test kernel's settings and a [Taskbar] section.
void LoadIni(const std::string& taskbar) {
    Ini::LoadText("kemra.ini", "[Mouse]\r\nPlaceMouse=NO\r\n[Graphics]\r\nZoomSpeed=-1\r\n[Taskbar]\r\n" + taskbar);
}

// The bar at the top of the test screen and normal windows "W" of the test look beside it.
class TaskBarTest : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        TaskBarUnitInit();
        RegBuiltIn("W", "W", "", testing::PlainInit);
    }
    static PProg StartBar() {
        RunBuiltIn("TaskBar", "");
        return FindTaskBar();
    }
    // A new window (the newest program is the head of the list).
    static PProg Window(const std::string& param) {
        RunBuiltIn("W", param);
        return ProgList;
    }
    static TTaskBarData& Bar() { return *static_cast<TTaskBarData*>(FindTaskBar()->Data); }
    // The windows of the buttons, left to right.
    static std::vector<PProg> Order() {
        std::vector<PProg> v;
        for (int i = 0; i < Bar().Count; ++i) v.push_back(Bar().Buttons[i].Prog);
        return v;
    }
    static int Latched() {
        int n = -1;
        for (int i = 0; i < Bar().Count; ++i)
            if (Bar().Buttons[i].Down) n = i;
        return n;
    }
};

TEST_F(TaskBarTest, ButtonsFollowTheWindowsOldestFirstAndTheActiveOneIsLatched) {
    PProg before = Window("before");
    StartBar();
    ASSERT_EQ(Bar().Count, 1);  // a window open before the bar gets its button at the start
    PProg a = Window("a"), b = Window("b"), c = Window("c");
    EXPECT_EQ(Order(), (std::vector<PProg>{before, a, b, c}));
    EXPECT_EQ(Latched(), 3);
    EXPECT_EQ(Button_GetDown(Bar().Buttons[3].Button), 1);
    // Closing the second of them keeps the order and latches the window now active.
    CloseProg(a);
    EXPECT_EQ(Order(), (std::vector<PProg>{before, b, c}));
    ASSERT_GE(Latched(), 0);
    EXPECT_EQ(Bar().Buttons[Latched()].Prog, ActiveProg);
    // Activating another window moves the latch; only one button is ever down.
    ActivateWindow(before, false);
    EXPECT_EQ(Latched(), 0);
    int down = 0;
    for (int i = 0; i < Bar().Count; ++i) down += Button_GetDown(Bar().Buttons[i].Button);
    EXPECT_EQ(down, 1);
    // A renamed window's button takes the new title.
    RenameWindow(c, "Renamed");
    EXPECT_EQ(Button_GetCaption(Bar().Buttons[2].Button), "Renamed");
    // The bar itself and a child window get no button.
    RunChild(b, "W", "child");
    ASSERT_NE(b->Child, nullptr);
    EXPECT_EQ(Bar().Count, 3);
    // Activating the child latches its parent's button.
    ActivateWindow(before, false);
    ActivateWindow(b->Child, false);
    ASSERT_GE(Latched(), 0);
    EXPECT_EQ(Bar().Buttons[Latched()].Prog, b);
}

TEST_F(TaskBarTest, ATwentySecondWindowGetsNoButtonUntilOneIsFree) {
    StartBar();
    std::vector<PProg> w;
    for (int i = 0; i < kTaskBarButtons + 1; ++i) w.push_back(Window(std::to_string(i)));
    EXPECT_EQ(Bar().Count, kTaskBarButtons);
    EXPECT_TRUE(Logged("No room for a button of W")) << LogText();
    for (int i = 0; i < kTaskBarButtons; ++i) EXPECT_EQ(Bar().Buttons[i].Prog, w[i]) << i;
    // The last window still runs and activating it latches nothing.
    ActivateWindow(w[kTaskBarButtons], false);
    EXPECT_EQ(Latched(), -1);
    // Closing one gives the waiting window the place that came free.
    CloseProg(w[3]);
    ASSERT_EQ(Bar().Count, kTaskBarButtons);
    EXPECT_EQ(Bar().Buttons[kTaskBarButtons - 1].Prog, w[kTaskBarButtons]);
}

TEST_F(TaskBarTest, AltF7AndAltF8GoRoundTheButtonsAndAreAlwaysConsumed) {
    StartBar();
    PProg a = Window("a"), b = Window("b"), c = Window("c");
    struct Case {
        uint8_t ext;
        PProg from, to;
    } cases[] = {{0x6F, c, a}, {0x6F, a, b}, {0x6E, a, c}, {0x6E, b, a}};
    for (const Case& k : cases) {
        ActivateWindow(k.from, false);
        TKeyPress press{0, char(k.ext), 0};
        FireEvent("KeyPress", &press);
        EXPECT_EQ(ActiveProg, k.to) << int(k.ext) << " from " << PStr(k.from->Param);
        EXPECT_EQ(Bar().Buttons[Latched()].Prog, k.to);
    }
    // Alt+F5 closes the active window; Alt+minus minimises only a window with that title button.
    ActivateWindow(b, false);
    DispatchKey(0, char(0x6C), 0);
    EXPECT_EQ(Order(), (std::vector<PProg>{a, c}));
    ActivateWindow(a, false);
    DispatchKey(0, char(0x82), 0);
    EXPECT_EQ(a->Visible, 1);  // the test look has no minimise button
    // With no latched button both keys do nothing and still answer that they were taken.
    CloseProg(a);
    CloseProg(c);
    for (uint8_t ext : {0x6E, 0x6F}) {
        TKeyPress press{0, char(ext), 0};
        FireEvent("KeyPress", &press);
    }
    EXPECT_EQ(ActiveProg, nullptr);
}

TEST_F(TaskBarTest, TheSwitchCombinationChangesTheLayoutOnlyWhenReleasedAlone) {
    ASSERT_TRUE(AddKeybLayout("UA", std::string(96, 'x')));
    ASSERT_TRUE(AddKeybLayout("RU", std::string(96, 'y')));
    struct Case {
        const char* setting;
        std::vector<uint16_t> shifts;  // shift words of the key-free events, in turn
        int switches;
    } cases[] = {
        {"LEFTALT", {0x0200, 0}, 1},
        {"LEFTALT", {0x0200, 0x0202, 0}, 0},  // left Shift joined in
        {"LEFTCTRLLEFTSHIFT", {0x0100, 0x0102, 0x0100, 0}, 1},
        {"leftctrlleftshift", {0x0100, 0}, 0},  // not both held
        {"NONE OF THEM", {0x0002, 0}, 0},       // no switching key: no switching
        {"", {0x0200, 0, 0x0002, 0}, 0},
        {"RIGHTALT", {0x0800, 0x0800, 0}, 1},
    };
    for (const Case& k : cases) {
        LoadIni("SwitchLanguage=" + std::string(k.setting) + "\r\n");
        PProg bar = StartBar();
        CurLayout = 0;
        for (uint16_t s : k.shifts) {
            TKeyPress press{0, 0, s};
            FireEvent("KeyPress", &press);
        }
        EXPECT_EQ(CurLayout, k.switches) << k.setting;
        CloseProg(bar);
    }
    // An extended key while the combination is held spoils it.
    LoadIni("SwitchLanguage=LEFTALT\r\n");
    StartBar();
    CurLayout = 0;
    for (TKeyPress press : {TKeyPress{0, 0, 0x0200}, TKeyPress{0, 0x3B, 0x0200}, TKeyPress{0, 0, 0}})
        FireEvent("KeyPress", &press);
    EXPECT_EQ(CurLayout, 0);
    // Three layouts go round 0, 1, 2, 0.
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        for (uint16_t s : {uint16_t(0x0200), uint16_t(0)}) {
            TKeyPress press{0, 0, s};
            FireEvent("KeyPress", &press);
        }
        seen.push_back(CurLayout);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(SwitchMaskOf("LEFTCTRLLEFTSHIFT"), 0x0102);
    EXPECT_EQ(SwitchMaskOf("RightShiftRightCtrl"), 0x0401);
}

TEST_F(TaskBarTest, ButtonsShareTheFreeWidthByTheWidthSettings) {
    struct Case {
        const char* settings;
        int windows;
        bool capped;  // Fixed mode: ButtonWidth caps every button
    } cases[] = {{"ButtonWidthMode=Fixed\r\nButtonWidth=90", 3, true},
                 {"ButtonWidthMode=Max", 3, false},
                 {"ButtonWidthMode=Fixed\r\nButtonWidth=120\r\nCentered=True", 2, true},
                 {"ButtonWidthMode=Fixed\r\nButtonWidth=120", 12, false}};
    for (const Case& k : cases) {
        LoadIni("ShowLanguage=NO\r\nClockDigital=False\r\nClockAnalog=False\r\n" + std::string(k.settings) + "\r\n");
        PProg bar = StartBar();
        std::vector<PProg> w;
        for (int i = 0; i < k.windows; ++i) w.push_back(Window(std::to_string(i)));
        RepaintWindow(bar);
        const TRect& cr = bar->ClientRect;
        const int W = cr.X2 - cr.X1, BW = Button_GetWidth(Bar().StartButton);
        const int A = W - BW - 9, share = A / k.windows;
        const int E = k.capped ? std::min<int>(Bar().ButtonWidth, share) : share;
        const int X0 = BW + 10 + (Bar().Centered ? (A - E * k.windows) / 2 : 0);
        for (int i = 0; i < k.windows; ++i) {
            const TRect& r = Bar().Buttons[i].Button->Rect;
            EXPECT_EQ(r.X1 - cr.X1, X0 + i * E) << k.settings << " " << i;
            EXPECT_EQ(r.X2 - cr.X1, X0 + (i + 1) * E - 2) << k.settings << " " << i;
        }
        EXPECT_LE(Bar().Buttons[k.windows - 1].Button->Rect.X2, cr.X2);
        EXPECT_EQ(Bar().ClockLabel, nullptr);
        EXPECT_EQ(Bar().LanguageBox, nullptr);
        for (PProg p : w) CloseProg(p);
        CloseProg(bar);
    }
}

TEST_F(TaskBarTest, AFirstStartWritesEveryKeyAndTheDoubleBarShowsTheDate) {
    Ini::LoadText("kemra.ini", "[Graphics]\r\nZoomSpeed=-1\r\n");
    platform::dos::FixClock(2026, 12, 28, 14, 5, 9);
    PProg bar = StartBar();
    SetFileSection("kemra.ini", "Taskbar");
    for (const char* key : {"ButtonWidth", "ClockDigital", "ClockAnalog", "ClockShowSeconds", "ShowLanguage",
                            "SwitchLanguage", "ButtonWidthMode", "Centered", "Position", "Height", "Transparent"})
        EXPECT_NE(FindRec(key), nullptr) << key;
    EXPECT_EQ(bar->WinRect.Y1, 0);
    EXPECT_EQ(bar->WinRect.Y2 - bar->WinRect.Y1, 21);
    EXPECT_EQ(Label_GetText(Bar().ClockLabel), "14:05:09");
    CloseProg(bar);

    LoadIni("Height=DOUBLE\r\nPosition=bottom\r\n");
    bar = StartBar();
    EXPECT_EQ(bar->WinRect.Y2, MaxY);
    EXPECT_EQ(bar->WinRect.Y2 - bar->WinRect.Y1, 36);
    EXPECT_EQ(Label_GetText(Bar().ClockLabel), "14:05:09\r" + "Пн 28.12"_cp866.str());
    EXPECT_EQ(PStr(Bar().ClockLabel->Hint), "Понедiлок, 28.12.2026"_cp866.str());
    EXPECT_EQ(Bar().ButtonStyle, 0);
    // The timer moves the clocks on with the DOS time.
    for (int tick = 0; tick < 60; ++tick) {  // timers at 18, 36 and 54 ticks: 2.97 s on
        platform::bios::AdvanceTicks(1);
        RunTimers();
    }
    EXPECT_EQ(Label_GetText(Bar().ClockLabel).substr(0, 8), "14:05:11");
    platform::dos::ResetClockOffset();
}

TEST_F(TaskBarTest, TheIndicatorShowsTheLayoutsFlagOrItsName) {
    std::filesystem::copy(std::filesystem::path(std::getenv("KEMRA_RUN_TREE")) / "prog",
                          std::filesystem::path(drive.root()) / "prog", std::filesystem::copy_options::recursive);
    ASSERT_TRUE(AddKeybLayout("UA", std::string(96, 'x')));
    ASSERT_TRUE(AddKeybLayout("RU", std::string(96, 'y')));  // no flag file
    LoadIni("ShowLanguage=FLAG\r\n");
    const int resources = ResCount();
    PProg bar = StartBar();
    ASSERT_NE(Bar().Flags[0], nullptr);
    ASSERT_NE(Bar().Flags[1], nullptr);
    EXPECT_EQ(Bar().Flags[2], nullptr);
    const TRect box = Bar().LanguageBox->Rect;
    // The flag's middle pixel, drawn 7 pixels in and centred in the box's height.
    auto flagPixelShown = [&](int layout) {
        const PImage f = Bar().Flags[layout];
        const int y = box.Y1 + (box.Y2 - box.Y1 - 16) / 2;
        return Px(box.X1 + 7 + f->Width / 2, y + 4) == f->Row(4)[f->Width / 2];
    };
    struct Case {
        uint16_t layout;
        bool flag;
    } cases[] = {{0, true}, {1, true}, {2, false}};
    for (const Case& k : cases) {
        CurLayout = k.layout;
        RepaintWindow(bar);
        if (k.flag) {
            EXPECT_TRUE(flagPixelShown(k.layout)) << k.layout;
        } else {
            // The name in the Text colour instead.
            int ink = 0;
            for (int y = box.Y1; y <= box.Y2; ++y)
                for (int x = box.X1; x <= box.X2; ++x) ink += Px(x, y) == Text;
            EXPECT_GT(ink, 10);
        }
    }
    CloseProg(bar);
    EXPECT_EQ(ResCount(), resources) << "every picture the bar loaded is released";
}

}  // namespace
}  // namespace kemra
