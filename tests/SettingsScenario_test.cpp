// The settings window and its sheets as a user meets them: opened from the main menu, one sheet at
// a time, a value changed and applied, and the value found in kemra.ini, on the screen and again
// after the shell restarted itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/ShellShots.h"

using kemra::testing::Px;
using kemra::testing::Region;
using kemra::testing::ShellRun;

namespace {

// The settings window at (14, 40): its client starts at (15, 61), a sheet docks right of it.
const std::string kPlace = "Settings\r\n14 40\r\n290 334\r\n\r\n";
std::string Click(int x, int y, int ticks = 10, const char* button = "L") {
    return "click " + std::to_string(x) + " " + std::to_string(y) + " " + button + "\ntick " + std::to_string(ticks) +
           "\n";
}
// The sheet buttons by their row: 2 "Загальне", 3 "Дата i час", 5 "Мишка".
std::string SheetButton(int row, const char* button = "L") { return Click(73, 88 + row * 40, 20, button); }
std::vector<int> ButtonOf(const kemra::PcxPicture& p, int row) {
    return Region(p, 26, 72 + row * 40, 120, 104 + row * 40);
}
// The pointer out of the way and the screen saved as the next shotNNNN.pcx.
const std::string kShot = "move 400 460\ntick 2\nkey F9\ntick 2\n";
// The main menu opened on the bare desktop by the primary button, and its restart item.
std::string Restart(const char* button = "R") {
    return std::string("move 400 440\nclick ") + button + "\ntick 2\nkey Up\nkey Up\nkey Enter\ntick 30\n";
}
constexpr int kDesktopColour = 1;

class Settings : public ::testing::Test {
protected:
    ShellRun shell;
    void SetUp() override { std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << kPlace; }
    kemra::PcxPicture Shot(int n) const { return kemra::testing::ShotNumber(shell, n); }
    // Replaces Key's first line in kemra.ini (every key the tests change is there).
    void SetKey(const std::string& key, const std::string& value) const {
        std::string ini = shell.read("kemra.ini");
        const auto at = ini.find("\n" + key + "=");
        ASSERT_NE(at, std::string::npos) << key;
        ini.replace(at + 1, ini.find_first_of("\r\n", at + 1) - at - 1, key + "=" + value);
        std::ofstream(shell.dir / "kemra.ini", std::ios::binary) << ini;
    }
    std::string Log() const { return shell.read("kemra.log"); }
    int Count(const std::string& text) const { return kemra::testing::CountOf(Log(), text); }
};

// ---- The settings window ----------------------------------------------------------------------

TEST_F(Settings, OpensOneSheetAtATimeAndReleasesTheButtonOfAClosedSheet) {
    const std::string script = kemra::testing::FromMainMenu(shell, "i_setup.bmp") + SheetButton(2) +
                               kShot +                   // 1: nothing open ("Загальне" never reacts)
                               SheetButton(5) + kShot +  // 2: the mouse sheet
                               SheetButton(3) + kShot +  // 3: the time sheet in its place
                               SheetButton(3) + kShot +  // 4: closed again
                               SheetButton(5) + Click(583, 268) + kShot +  // 5: closed through its own button
                               "exit\n";
    ASSERT_EQ(shell.run(script), 1) << shell.stderrText;
    EXPECT_EQ(Count("Starting built-in program: Settings"), 1) << Log();
    EXPECT_EQ(Count("Starting built-in program: MouSetup"), 2);
    EXPECT_EQ(Count("Terminating program: MouSetup"), 2);
    EXPECT_EQ(Count("Starting built-in program: TimSetup"), 1);
    EXPECT_EQ(Count("Terminating program: TimSetup"), 1);
    const auto none = Shot(1), mouse = Shot(2), time = Shot(3), closed = Shot(4), ownClose = Shot(5);
    EXPECT_EQ(Px(none, 450, 150), kDesktopColour);
    EXPECT_NE(Px(mouse, 450, 150), kDesktopColour);
    EXPECT_NE(Px(time, 450, 150), kDesktopColour);
    EXPECT_EQ(Px(closed, 450, 150), kDesktopColour);
    EXPECT_EQ(Px(ownClose, 450, 150), kDesktopColour);
    // The open sheet's button is latched, every other released.
    EXPECT_NE(ButtonOf(mouse, 5), ButtonOf(none, 5));
    EXPECT_EQ(ButtonOf(time, 5), ButtonOf(none, 5));
    EXPECT_NE(ButtonOf(time, 3), ButtonOf(none, 3));
    for (int row : {3, 5}) {
        EXPECT_EQ(ButtonOf(closed, row), ButtonOf(none, row)) << row;
        EXPECT_EQ(ButtonOf(ownClose, row), ButtonOf(none, row)) << row;
    }
}

TEST_F(Settings, ASheetNamedInSettingsIniReopensOnceAtTheStart) {
    std::ofstream(shell.dir / "settings.ini", std::ios::binary) << "[Common]\r\nOpenSheet=MouSetup\r\n";
    ASSERT_EQ(shell.run("tick 10\nrun Settings\ntick 20\n" + kShot + "key Esc\ntick 5\nrun Settings\ntick 20\nexit\n"),
              1)
        << shell.stderrText;
    EXPECT_EQ(Count("Starting built-in program: MouSetup"), 1) << Log();
    EXPECT_NE(Px(Shot(1), 450, 150), kDesktopColour);
    const std::string ini = shell.read("settings.ini");
    EXPECT_NE(ini.find("[Common]\r\nOpenSheet=\r\n"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("MouSetup"), std::string::npos) << ini;
}

// ---- The time and date sheet ------------------------------------------------------------------

// The time sheet's controls (the sheet's client starts at (308, 83)).
const std::string kYearUp = Click(462, 127, 3), kDateTab = Click(350, 97, 3), kTimeTab = Click(404, 97, 3),
                  kHourUp = Click(484, 127, 3), kAccept = Click(384, 348, 20), kCloseSheet = Click(493, 348, 20);
// The month drop-down, three items down: March.
const std::string kMarch = Click(454, 163, 5) + "key Down\nkey Down\nkey Down\nkey Enter\ntick 5\n",
                  kApril = Click(454, 163, 5) + "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\ntick 5\n";

class TimeSheet : public Settings {
protected:
    void SetUp() override {
        Settings::SetUp();
        // The task bar's date line under a clock without seconds: what the DOS clock says, to the minute.
        SetKey("Height", "DOUBLE");
        SetKey("ClockShowSeconds", "False");
        SetKey("ClockAnalog", "False");
    }
    // At the start of a minute, so that the bar's minute does not turn within a run.
    const std::map<std::string, std::string> kStart = {{"KEMRA_DATE", "2026-12-31 10:20:00"}};
    static std::vector<int> BarClock(const kemra::PcxPicture& p) { return Region(p, 568, 2, 636, 34); }
};

TEST_F(TimeSheet, AcceptSetsTheDosClockWhichHoldsAfterARestart) {
    const std::time_t hostBefore = std::time(nullptr);
    const std::string ini = shell.read("kemra.ini");
    // 31 December 2026, 10:20 becomes 31 March 2027, 11:20 (the calendar keeps the 31st).
    ASSERT_EQ(shell.run("tick 10\nrun Settings\ntick 20\n" + kShot + SheetButton(3) + kYearUp + kMarch + kTimeTab +
                            kHourUp + kAccept + kShot + Restart() + kShot + "exit\n",
                        kStart),
              1)
        << shell.stderrText;
    EXPECT_LT(std::time(nullptr) - hostBefore, 600);  // the host's clock went on as it was
    const auto before = BarClock(Shot(1)), accepted = BarClock(Shot(2)), restarted = BarClock(Shot(3));
    EXPECT_TRUE(Log().find("RestartKemra - Finished successfully") != std::string::npos) << Log();

    // The same bar in a shell whose DOS clock starts at that moment.
    ShellRun reference;
    std::ofstream(reference.dir / "kemra.ini", std::ios::binary) << ini;
    ASSERT_EQ(reference.run("tick 10\n" + kShot + "exit\n", {{"KEMRA_DATE", "2027-03-31 11:20:05"}}), 1);
    const auto wanted = BarClock(kemra::testing::ShotOf(reference, "shot0001.pcx"));
    EXPECT_NE(before, wanted);
    EXPECT_EQ(accepted, wanted);
    EXPECT_EQ(restarted, wanted);
}

TEST_F(TimeSheet, TheDateSetIsKeptForTheNextStartOfTheShell) {
    ASSERT_EQ(shell.run("tick 10\nrun Settings\ntick 20\n" + SheetButton(3) + kYearUp + kMarch + kTimeTab + kHourUp +
                            kAccept + "exit\n",
                        kStart),
              1)
        << shell.stderrText;
    // A new shell five and a half minutes later by the host's clock: the DOS clock went on from
    // 31 March 2027, 11:20 (less the seconds the first run took to set it).
    const std::string later = "2026-12-31 10:25:30";
    ASSERT_EQ(shell.run("tick 10\n" + kShot + "exit\n", {{"KEMRA_DATE", later}}), 1) << shell.stderrText;
    EXPECT_NE(Log().find("Date: 31/3/2027. Time: 11:25."), std::string::npos) << Log();
    ShellRun reference;
    std::ofstream(reference.dir / "kemra.ini", std::ios::binary) << shell.read("kemra.ini");
    ASSERT_EQ(reference.run("tick 10\n" + kShot + "exit\n", {{"KEMRA_DATE", "2027-03-31 11:25:20"}}), 1);
    EXPECT_EQ(BarClock(kemra::testing::ShotOf(shell, "shot0001.pcx")),
              BarClock(kemra::testing::ShotOf(reference, "shot0001.pcx")));

    // A damaged file is said in the log and passed by: the clock is the host's.
    std::ofstream(shell.dir / "clock.dat", std::ios::binary) << "soon\r\n";
    ASSERT_EQ(shell.run("tick 10\nexit\n", {{"KEMRA_DATE", later}}), 1) << shell.stderrText;
    EXPECT_NE(Log().find("ERROR  Kemra: Main - Damaged clock file ignored: clock.dat"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Date: 31/12/2026. Time: 10:25."), std::string::npos) << Log();
}

// The 31st in a month of 30 days becomes its 30th.
TEST_F(TimeSheet, CloseLeavesTheClockAndAcceptLogsWhatItSet) {
    ASSERT_EQ(
        shell.run("tick 10\nrun Settings\ntick 20\n" + kShot + SheetButton(3) + kYearUp + kTimeTab + kHourUp +
                      kCloseSheet + kShot + SheetButton(3) + kApril + kTimeTab + kHourUp + kHourUp + kAccept + "exit\n",
                  kStart),
        1)
        << shell.stderrText;
    EXPECT_EQ(BarClock(Shot(2)), BarClock(Shot(1)));
    const std::string log = Log();
    EXPECT_EQ(kemra::testing::CountOf(log, "DOS clock set to"), 1) << log;
    EXPECT_NE(log.find("SYSTEM TimSetup: OnAcceptClick - DOS clock set to 2026-04-30 12:20:01"), std::string::npos);
    EXPECT_NE(log.find("DEBUG  TimSetup: OnAcceptClick - GetTime: 12:20:1\r\n"), std::string::npos);
    EXPECT_NE(log.find("DEBUG  TimSetup: OnAcceptClick - before="), std::string::npos);
    EXPECT_NE(log.find("DEBUG  TimSetup: OnAcceptClick -  after="), std::string::npos);
    // The task bar was started again for its date line.
    EXPECT_EQ(kemra::testing::CountOf(log, "Starting built-in program: TaskBar"), 2);
}

// ---- The mouse sheet --------------------------------------------------------------------------

// The mouse sheet's controls (its client starts at (308, 83)).
const std::string kFastest = Click(628, 101, 10, "R"), kLeftHand = Click(500, 162),
                  kPlaceCheck = Click(326, 202, 10, "R"), kShots = Click(326, 228, 10, "R");
std::vector<int> MouseSheet(const kemra::PcxPicture& p) { return Region(p, 308, 83, 636, 280); }

TEST_F(Settings, TheMouseSheetWritesEachChangeAtOnceAndItHoldsAfterARestart) {
    // The left-hand choice swaps the buttons at once: the left one opens the main menu, the right one
    // ticks boxes. The slider comes last: a faster pointer moves further than the script asks, so the
    // restart is reached by its keys, and the sheet opens again by its name.
    ASSERT_EQ(
        shell.run("tick 10\nrun Settings\ntick 20\n" + SheetButton(5) + kLeftHand + kPlaceCheck + kShots +
                  "move 400 440\nclick L\ntick 3\n" + kShot + "key Esc\ntick 3\n" + kFastest +
                  "key Alt+F9\ntick 3\nkey Up\nkey Up\nkey Enter\ntick 30\nrun MouSetup\ntick 20\nkey F9\ntick 2\n"
                  "exit\n"),
        1)
        << shell.stderrText;
    const std::string ini = shell.read("kemra.ini");
    for (const char* line : {"\nSpeed=15\r", "\nHand=Left\r", "\nPlaceMouse=No\r", "\nOnScreenshots=False\r"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << ini;
    EXPECT_NE(Px(Shot(1), 450, 400), kDesktopColour);  // the main menu
    EXPECT_NE(Log().find("RestartKemra - Finished successfully"), std::string::npos) << Log();
    const auto restarted = MouseSheet(Shot(2));

    // The sheet in a shell started with those settings (a speed beyond the slider's end shows as its
    // end): alike, and closing it without a change leaves kemra.ini as it was.
    ShellRun preset;
    std::string presetIni = ini;
    presetIni.replace(presetIni.find("\nSpeed=15\r"), 10, "\nSpeed=20\r");
    std::ofstream(preset.dir / "kemra.ini", std::ios::binary) << presetIni;
    std::ofstream(preset.dir / "winpos.dat", std::ios::binary) << shell.read("winpos.dat");
    ASSERT_EQ(preset.run("tick 10\nrun MouSetup\ntick 20\nkey F9\ntick 2\nkey Esc\ntick 5\nexit\n"), 1);
    EXPECT_EQ(MouseSheet(kemra::testing::ShotOf(preset, "shot0001.pcx")), restarted);
    EXPECT_EQ(preset.read("kemra.ini"), presetIni);
}

// ---- The keyboard sheet -----------------------------------------------------------------------

// The keyboard sheet's page "Мови" and its controls (the sheet's client starts at (308, 83)).
const std::string kLanguages = Click(515, 97, 5), kShowNone = Click(456, 177, 3), kLeftCtrl = Click(331, 293, 3),
                  kUaTick = Click(335, 152, 3), kTry = Click(460, 352, 40), kCloseKeys = Click(570, 352, 20);
std::vector<int> LanguageBox(const kemra::PcxPicture& p) { return Region(p, 515, 2, 550, 18); }

TEST_F(Settings, TheKeyboardSheetAppliesByARestartAfterWhichItIsOpenAgain) {
    ASSERT_EQ(shell.run("tick 10\nrun Settings\ntick 20\n" + kShot + SheetButton(4) + kLanguages + kShowNone +
                        kLeftCtrl + kUaTick + kTry + kShot + "exit\n"),
              1)
        << shell.stderrText;
    const std::string ini = shell.read("kemra.ini");
    for (const char* line : {"\nShowLanguage=No\r", "\nSwitchLanguage=LeftCtrlLeftAlt\r", "\nRepeatDelay=1\r",
                             "\nRepeatSpeed=12\r", "\nCursorBlinkPeriod=5\r"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << ini;
    // The layout switched off is renamed out of the kernel's way.
    EXPECT_TRUE(std::filesystem::exists(shell.dir / "UA-off.kbd"));
    EXPECT_FALSE(std::filesystem::exists(shell.dir / "UA.KBD"));
    // The log of the restarted session: the sheet opened again, and settings.ini no longer names it.
    EXPECT_EQ(Count("Starting built-in program: KeySetup"), 1) << Log();
    EXPECT_EQ(shell.read("settings.ini").find("KeySetup"), std::string::npos);
    const auto before = Shot(1), after = Shot(2);
    EXPECT_NE(LanguageBox(after), LanguageBox(before));  // no layout name on the bar
    EXPECT_NE(Px(after, 450, 150), kDesktopColour);
    EXPECT_NE(ButtonOf(after, 4), ButtonOf(before, 4));
}

TEST_F(Settings, ClosingTheKeyboardSheetChangesNothing) {
    const std::string before = shell.read("kemra.ini");
    ASSERT_EQ(shell.run("tick 10\nrun Settings\ntick 20\n" + SheetButton(4) + kLanguages + kShowNone + kLeftCtrl +
                        kUaTick + kCloseKeys + "exit\n"),
              1)
        << shell.stderrText;
    EXPECT_EQ(shell.read("kemra.ini"), before);
    EXPECT_TRUE(std::filesystem::exists(shell.dir / "UA.KBD"));
    // Closed by its button, before the shell ended, and with no restart.
    const std::string log = Log();
    EXPECT_LT(log.find("Terminating program: KeySetup"), log.find("Kernel shutdown sequence started")) << log;
    EXPECT_EQ(log.find("RestartKemra"), std::string::npos);
}

// Pixels of the area that differ from the colour at (bx, by), a place the page shows bare.
int Ink(const kemra::PcxPicture& p, int x1, int y1, int x2, int y2, int bx, int by) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += Px(p, x, y) != Px(p, bx, by);
    return n;
}

TEST_F(Settings, TheKeyboardSheetShowsItsHotKeyAndLanguagePictures) {
    const std::string kHotKeys = Click(440, 97, 5), kShowName = Click(456, 197, 3), kShowFlag = Click(456, 217, 3);
    ASSERT_EQ(shell.run("tick 10\nrun Settings\ntick 20\n" + SheetButton(4) + kHotKeys + kShot + kLanguages +
                        kShowNone + kShot + kShowName + kShot + kShowFlag + kShot + "exit\n"),
              1)
        << shell.stderrText;
    // The hot keys' pictograms beside their lines.
    EXPECT_GT(Ink(Shot(1), 548, 123, 608, 268, 620, 290), 2000);
    // The task bar's end above the radios: the clock alone, then with the layout's name, then its flag.
    const auto none = Shot(2), name = Shot(3), flag = Shot(4);
    for (const auto* shot : {&none, &name, &flag}) EXPECT_GT(Ink(*shot, 448, 140, 531, 161, 600, 150), 800);
    const auto area = [](const kemra::PcxPicture& p) { return Region(p, 448, 140, 531, 161); };
    EXPECT_NE(area(none), area(name));
    EXPECT_NE(area(name), area(flag));
    EXPECT_NE(area(none), area(flag));
}

TEST_F(Settings, TheLayoutListShowsEachFlagWholeBeforeItsName) {
    ASSERT_EQ(shell.run("tick 10\nrun Settings\ntick 20\n" + SheetButton(4) + kLanguages + kShot + "exit\n"), 1)
        << shell.stderrText;
    // A list row keeps 20 pixels for its picture: the flag fits them, its name does not cover it.
    const auto shot = Shot(1);
    const auto flag = kemra::testing::ReadBmp8(shell.read("prog/taskbar/UA.bmp"));
    ASSERT_GT(flag.w, 0);
    const auto [x, y] = kemra::testing::Find(shot, flag, 308);
    ASSERT_GE(x, 308) << "the flag is not on the page whole";
    const int row = y + flag.h / 2, bare = Px(shot, x + 60, row);
    EXPECT_EQ(Px(shot, x + flag.w, row), bare);  // a gap before the name
}

// ---- The task-bar sheet -----------------------------------------------------------------------

// The task-bar sheet's controls (its client starts at (308, 83)).
const std::string kBottom = Click(443, 122, 3), kMaxWidth = Click(443, 178, 3), kDigital = Click(443, 258, 3),
                  kAnalog = Click(443, 278, 3), kTryBar = Click(460, 367, 20);
std::vector<int> SecondsBox(const kemra::PcxPicture& p) { return Region(p, 436, 290, 560, 306); }

TEST_F(Settings, TheTaskBarSheetMovesTheBarAtOnceAndTheBarStaysThereAfterARestart) {
    ASSERT_EQ(shell.run("tick 10\nrun Settings\ntick 20\n" + SheetButton(1) + kShot + kBottom + kMaxWidth + kDigital +
                        kAnalog + kShot + kTryBar + kShot + Restart() + kShot + "exit\n"),
              1)
        << shell.stderrText;
    const std::string ini = shell.read("kemra.ini");
    for (const char* line : {"\nPosition=Bottom\r", "\nButtonWidthMode=Max\r", "\nButtonWidth=120\r",
                             "\nClockDigital=False\r", "\nClockAnalog=False\r", "\nClockShowSeconds=True\r",
                             "\nHeight=Normal\r", "\nCentered=False\r", "\nTransparent=False\r"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << ini;
    const auto opened = Shot(1), unclocked = Shot(2), applied = Shot(3), restarted = Shot(4);
    // Both clocks off: "Iз секундами" is disabled, yet still written as it stands.
    EXPECT_NE(SecondsBox(unclocked), SecondsBox(opened));
    // The bar left the top edge for the bottom one, and the sheet stayed open.
    for (const auto* shot : {&applied, &restarted}) {
        EXPECT_EQ(Px(*shot, 30, 8), kDesktopColour);
        EXPECT_NE(Px(*shot, 30, 470), kDesktopColour);
    }
    EXPECT_NE(Px(opened, 30, 8), kDesktopColour);
    EXPECT_EQ(Px(opened, 30, 470), kDesktopColour);
    EXPECT_NE(Px(applied, 450, 150), kDesktopColour);
}

// ---- The screen sheet -------------------------------------------------------------------------

// The screen sheet's tabs and controls (its client starts at (308, 83)).
const std::string kThemesTab = Click(335, 97, 5), kLookTab = Click(420, 97, 5), kModeTab = Click(510, 97, 5),
                  kEffectsTab = Click(590, 97, 5), kFirstTheme = Click(420, 250, 5), kThirdTheme = Click(420, 268, 5),
                  kTryScreen = Click(460, 368, 40), kCloseScreen = Click(570, 368, 20), kFadeCheck = Click(334, 132, 5),
                  kModeSliderFocus = Click(340, 231, 3), kBrightnessFocus = Click(340, 261, 3);
// The menu-style drop-down opened and its eighth item, "Windows XP", chosen by the keys.
const std::string kWindowsXP = Click(500, 293, 5) +
                               "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n"
                               "key Down\nkey Down\nkey Enter\ntick 5\n";
std::vector<int> ThemeListRows(const kemra::PcxPicture& p) { return Region(p, 370, 225, 550, 262); }
std::vector<int> FadeLabel(const kemra::PcxPicture& p) { return Region(p, 328, 143, 428, 163); }
std::vector<int> FadeSliderEnd(const kemra::PcxPicture& p) { return Region(p, 580, 143, 606, 163); }
std::vector<int> ModePage(const kemra::PcxPicture& p) { return Region(p, 316, 123, 620, 245); }
constexpr int kNightDesktop = 4;

class ScreenSheet : public Settings {
protected:
    void SetUp() override {
        Settings::SetUp();
        // A theme of a skin and a colour scheme of its own: the default ones under other names, the
        // scheme with a red desktop.
        namespace fs = std::filesystem;
        fs::create_directories(shell.dir / "themes");
        fs::copy(shell.dir / "skin" / "default", shell.dir / "skin" / "blue", fs::copy_options::recursive);
        std::string scheme = shell.read("colors/default.ini");
        scheme.replace(scheme.find("\nDesktop=1\r"), 11, "\nDesktop=" + std::to_string(kNightDesktop) + "\r");
        std::ofstream(shell.dir / "colors" / "night.ini", std::ios::binary) << scheme;
        // Named to come first in the list, before the shipped themes.
        std::ofstream(shell.dir / "themes" / "blue.ini", std::ios::binary)
            << "[Theme]\r\nName=Night\r\nFont=fonts\\default.raf\r\nSkinDir=skin\\blue\\\r\n"
               "ColorScheme=colors\\night.ini\r\nCursorsDir=mouse\\neutral\\\r\nPopupStyle=NORMAL\r\n"
               "WinBGMode=METAL\r\n";
    }
    const std::string kOpen = "tick 10\nrun Settings\ntick 20\n" + SheetButton(0);
};

TEST_F(ScreenSheet, ATryOfAThemeWritesItsLookAndTheShellRestartsInItWithTheSheetOpen) {
    ASSERT_EQ(shell.run(kOpen + kShot + kFirstTheme + kShot + kTryScreen + kShot + "exit\n"), 1) << shell.stderrText;
    const std::string ini = shell.read("kemra.ini");
    for (const char* line : {"\nX=640\r", "\nY=480\r", "\nFont=fonts\\default.raf\r", "\nSkinDir=Skin\\Blue\\\r",
                             "\nColorScheme=Colors\\Night.Ini\r", "\nPalette=Colors\\kemra.pal\r",
                             "\nCursorsDir=Mouse\\Neutral\\\r", "\nStyle=Normal\r", "\nWinBGMode=Metal\r"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << ini;
    const auto opened = Shot(1), chosen = Shot(2), restarted = Shot(3);
    // The preview's desktop on the monitor takes the theme's colour; after the restart the real one has it.
    EXPECT_NE(Px(opened, 500, 175), kNightDesktop);
    EXPECT_EQ(Px(chosen, 500, 175), kNightDesktop);
    EXPECT_EQ(Px(opened, 600, 460), kDesktopColour);
    EXPECT_EQ(Px(restarted, 600, 460), kNightDesktop);
    // The log of the restarted session: the sheet opened again, and settings.ini no longer names it.
    EXPECT_EQ(Count("Starting built-in program: ScrSetup"), 1) << Log();
    EXPECT_NE(Px(restarted, 450, 300), kNightDesktop);
    EXPECT_EQ(shell.read("settings.ini").find("ScrSetup"), std::string::npos);
}

TEST_F(ScreenSheet, AModeOf768LinesPutsTheSliderAtItsFourthStep) {
    SetKey("X", "1024");
    SetKey("Y", "768");
    ASSERT_EQ(shell.run(kOpen + kModeTab + kModeSliderFocus + kShot + "exit\n"), 1) << shell.stderrText;
    // The same page in a shell of 640 x 480 whose slider was moved two steps right.
    ShellRun moved;
    std::ofstream(moved.dir / "winpos.dat", std::ios::binary) << kPlace;
    ASSERT_EQ(
        moved.run(kOpen + kModeTab + kModeSliderFocus + "key Right\ntick 2\nkey Right\ntick 2\n" + kShot + "exit\n"),
        1);
    EXPECT_EQ(ModePage(Shot(1)), ModePage(kemra::testing::ShotOf(moved, "shot0001.pcx")));
    EXPECT_NE(moved.read("kemra.log").find("Starting built-in program: ScrSetup"), std::string::npos);
}

TEST_F(ScreenSheet, TheFadeIsWrittenTheMomentItIsTurnedOffAndItsSliderDisabled) {
    ASSERT_EQ(shell.run(kOpen + kEffectsTab + kShot + kFadeCheck + kShot + kCloseScreen + SheetButton(0) + kEffectsTab +
                        kShot + "exit\n"),
              1)
        << shell.stderrText;
    EXPECT_NE(shell.read("kemra.ini").find("\nFadeSpeed=-1\r"), std::string::npos) << shell.read("kemra.ini");
    // Greyed label and strokes (the thumb of a fade turned off stands at 0).
    const auto on = Shot(1), off = Shot(2), reopened = Shot(3);
    EXPECT_NE(FadeLabel(off), FadeLabel(on));
    EXPECT_EQ(FadeLabel(reopened), FadeLabel(off));
    EXPECT_NE(FadeSliderEnd(off), FadeSliderEnd(on));
    EXPECT_EQ(FadeSliderEnd(reopened), FadeSliderEnd(off));
}

TEST_F(ScreenSheet, AMenuStyleIsWrittenAtOnceAndMakesTheLookCustom) {
    // Each shot after a click on the tab "Теми", which takes the focus.
    ASSERT_EQ(shell.run(kOpen + kEffectsTab + kThemesTab + kShot + kFirstTheme + kThemesTab + kShot + kEffectsTab +
                        kWindowsXP + kThemesTab + kShot + kCloseScreen + "exit\n"),
              1)
        << shell.stderrText;
    EXPECT_NE(shell.read("kemra.ini").find("\nStyle=XP\r"), std::string::npos);
    const auto custom = Shot(1), theme = Shot(2), afterXP = Shot(3);
    EXPECT_NE(ThemeListRows(theme), ThemeListRows(custom));
    EXPECT_EQ(ThemeListRows(afterXP), ThemeListRows(custom));
}

TEST_F(ScreenSheet, CloseLeavesKemraIniAsItWasAndTakesTheBrightnessPreviewBack) {
    const std::string before = shell.read("kemra.ini");
    ASSERT_EQ(shell.run(kOpen + kShot + kFirstTheme + kModeTab + kModeSliderFocus + "key Right\nkey Right\ntick 2\n" +
                        kBrightnessFocus + "key Right\nkey Right\nkey Right\nkey Right\ntick 2\n" + kShot +
                        kCloseScreen + kShot + "exit\n"),
              1)
        << shell.stderrText;
    EXPECT_EQ(shell.read("kemra.ini"), before);
    EXPECT_EQ(Log().find("RestartKemra"), std::string::npos);
    const auto opened = Shot(1), brighter = Shot(2), closed = Shot(3);
    // The preview brightens every colour of the palette; closing the sheet brings the old colours back.
    EXPECT_GT(brighter.Palette8[kDesktopColour * 3 + 2], opened.Palette8[kDesktopColour * 3 + 2]);
    EXPECT_EQ(closed.Palette8, opened.Palette8);
}

// The shipped themes in the list: "(настроєна вручну)", then default, graphite, steel.
TEST_F(Settings, TheGraphiteThemeTriedIsWornAfterTheRestart) {
    const std::string scheme = shell.read("colors/graphite.ini");
    const auto at = scheme.find("\nDesktop=");
    ASSERT_NE(at, std::string::npos);
    const int desktop = std::stoi(scheme.substr(at + 9));
    ASSERT_NE(desktop, kDesktopColour);
    ASSERT_EQ(shell.run("tick 10\nrun Settings\ntick 20\n" + SheetButton(0) + kShot + kThirdTheme + kShot + kTryScreen +
                        kShot + "exit\n"),
              1)
        << shell.stderrText;
    const std::string ini = shell.read("kemra.ini");
    for (const char* line : {"\nSkinDir=Skin\\Graphite\\\r", "\nColorScheme=Colors\\Graphite.Ini\r",
                             "\nPalette=Colors\\kemra.pal\r", "\nCursorsDir=Mouse\\Graphite\\\r", "\nStyle=Gradient\r",
                             "\nWinBGMode=SolidColor\r", "\nFont=fonts\\default.raf\r"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << ini;
    const auto opened = Shot(1), chosen = Shot(2), restarted = Shot(3);
    EXPECT_EQ(Px(opened, 500, 175), kDesktopColour);  // the monitor's miniature desktop
    EXPECT_EQ(Px(chosen, 500, 175), desktop);
    EXPECT_EQ(Px(opened, 600, 460), kDesktopColour);
    EXPECT_EQ(Px(restarted, 600, 460), desktop);
    EXPECT_EQ(Count("Starting built-in program: ScrSetup"), 1) << Log();
}

// The list has room for 46 themes; the files after them (in DOS order) are left out and logged.
TEST_F(Settings, ThemesBeyondTheListsRoomAreLeftOutWithALogLine) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(shell.dir / "themes")) files.push_back(e.path().filename().string());
    for (int i = 10; i < 60; ++i) {
        files.push_back("t" + std::to_string(i) + ".ini");
        std::ofstream(shell.dir / "themes" / files.back(), std::ios::binary)
            << "[Theme]\r\nName=T" << i << "\r\nSkinDir=skin\\default\\\r\n";
    }
    std::sort(files.begin(), files.end());
    // End selects the last row of the list, which has the focus.
    ASSERT_EQ(
        shell.run("tick 10\nrun Settings\ntick 20\n" + SheetButton(0) + "key End\ntick 5\n" + kCloseScreen + "exit\n"),
        1)
        << shell.stderrText;
    const std::string log = Log();
    EXPECT_NE(log.find("ERROR  ScrSetup: OnInit - Room for 46 themes: " + std::to_string(files.size() - 46) +
                       " more left out, from " + files[46] + "\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Theme found: " + files[45] + "\r\n"), std::string::npos);
    EXPECT_EQ(log.find("Theme found: " + files[46] + "\r\n"), std::string::npos);
    EXPECT_NE(log.find("ThemeFName=" + files[45] + "\r\n"), std::string::npos);
}

}  // namespace
