// The task bar as a user meets it: shown by a first boot, a button for every window that restores
// or activates it, the global window keys, and a clock that shows the DOS time.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/ShellShots.h"

using kemra::testing::Px;
using kemra::testing::ShellRun;

namespace {

// Two sample windows: "one" at (100, 100), "two" cascaded to (121, 121) and active.
const std::string kPlaced = "Sample\r\n100 100\r\n260 120\r\n\r\n";
const std::string kTwoWindows = "run Sample one\ntick 2\nrun Sample two\ntick 2\n";

// The bar's row y 10: the start button from x 0, window buttons from x 87, 120 pixels apart.
constexpr int kBarRow = 10, kFirstButton = 87, kButtonStep = 120;
constexpr int kDesktop = 1, kFrameLight = 15, kActiveTitle = 18;

class TaskBarRun : public ::testing::Test {
protected:
    ShellRun shell;
    void SetUp() override { std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << kPlaced; }
    std::string Log() const { return shell.read("kemra.log"); }
    kemra::PcxPicture Shot(const std::string& name) const { return kemra::testing::ShotOf(shell, name); }
    // The middle of window button i (from 0).
    static int ButtonX(int i) { return kFirstButton + i * kButtonStep + 60; }
};

TEST_F(TaskBarRun, AFirstBootShowsTheBarWithItsStartButtonAndOneButtonPerWindow) {
    ASSERT_EQ(shell.run("tick 2\nkey F9\ntick 1\n" + kTwoWindows + "key F9\ntick 1\nexit\n"), 1) << shell.stderrText;
    const auto bare = Shot("shot0001.pcx"), two = Shot("shot0002.pcx");
    const int barBG = Px(bare, ButtonX(0), kBarRow);
    EXPECT_NE(barBG, kDesktop);
    EXPECT_NE(Px(bare, 30, kBarRow), barBG);  // the start button
    EXPECT_EQ(Px(bare, 300, 40), kDesktop);   // the desktop below the bar
    EXPECT_EQ(Px(bare, ButtonX(1), kBarRow), barBG);
    // Two windows: two buttons, the active one (the second) latched and drawn apart from the first.
    EXPECT_NE(Px(two, ButtonX(0), kBarRow), barBG);
    EXPECT_NE(Px(two, ButtonX(1), kBarRow), barBG);
    EXPECT_NE(Px(two, ButtonX(0) + 20, 4), Px(two, ButtonX(1) + 20, 4));
    EXPECT_EQ(Px(two, ButtonX(2), kBarRow), barBG);
    EXPECT_NE(Log().find("Starting built-in program: TaskBar"), std::string::npos);
}

TEST_F(TaskBarRun, ClickingAButtonRestoresAMinimisedWindowAndActivatesAnother) {
    // "two" is minimised by its title button; its task-bar button brings it back; the first
    // button then activates "one", and a click on the latched button minimises it.
    ASSERT_EQ(
        shell.run(kTwoWindows + "move 335 131\nclick\ntick 2\nkey F9\ntick 1\n" + "click " +
                  std::to_string(ButtonX(1)) + " " + std::to_string(kBarRow) + "\ntick 2\nkey F9\ntick 1\n" + "click " +
                  std::to_string(ButtonX(0)) + " " + std::to_string(kBarRow) + "\ntick 2\nkey F9\ntick 1\n" + "click " +
                  std::to_string(ButtonX(0)) + " " + std::to_string(kBarRow) + "\ntick 2\nkey F9\ntick 1\nexit\n"),
        1)
        << shell.stderrText;
    const auto minimised = Shot("shot0001.pcx"), restored = Shot("shot0002.pcx"), first = Shot("shot0003.pcx"),
               hidden = Shot("shot0004.pcx");
    EXPECT_NE(Px(minimised, 121, 121), kFrameLight);
    EXPECT_EQ(Px(restored, 121, 121), kFrameLight);
    EXPECT_EQ(Px(restored, 200, 126), kActiveTitle);
    EXPECT_EQ(Px(first, 200, 105), kActiveTitle);  // "one" in front and active
    EXPECT_NE(Px(first, 200, 126), kActiveTitle);
    EXPECT_NE(Px(hidden, 100, 100), kFrameLight);  // "one" minimised from its latched button
    EXPECT_EQ(Px(hidden, 121, 121), kFrameLight);
    EXPECT_EQ(shell.read("autoexec.dat"),
              "TaskBar\r\n\r\nNormal\r\n\r\nSample\r\ntwo\r\nNormal\r\n\r\nSample\r\none\r\nMin\r\n\r\n");
}

TEST_F(TaskBarRun, TheGlobalKeysSwitchAndCloseWindows) {
    // Alt+F8 from the last window goes round to the first; Alt+F5 closes it; Alt+F9 opens the main
    // menu under the start button, and Esc closes it.
    ASSERT_EQ(shell.run(kTwoWindows + "key Alt+F8\ntick 2\nkey F9\ntick 1\nkey Alt+F5\ntick 2\nkey F9\ntick 1\n" +
                        "key Alt+F9\ntick 2\nkey F9\ntick 1\nkey Esc\ntick 2\nexit\n"),
              1)
        << shell.stderrText;
    const auto switched = Shot("shot0001.pcx"), closed = Shot("shot0002.pcx"), menu = Shot("shot0003.pcx");
    EXPECT_EQ(Px(switched, 200, 105), kActiveTitle);
    EXPECT_NE(Px(closed, 100, 100), kFrameLight);
    EXPECT_EQ(Px(closed, 200, 126), kActiveTitle);  // "two" is active again
    EXPECT_NE(Px(menu, 20, 40), Px(closed, 20, 40));
    const std::string log = Log();
    const auto closing = log.find("Terminating program: Sample");
    EXPECT_LT(closing, log.find("Kernel shutdown sequence started")) << log;
    EXPECT_EQ(shell.read("autoexec.dat"), "TaskBar\r\n\r\nNormal\r\n\r\nSample\r\ntwo\r\nNormal\r\n\r\n");
}

// The bar's button of a window comes and goes with the window, and a first start adds its settings
// to kemra.ini: none of that is the program's memory, and each close finds back exactly what its
// start took, whether it was closed by its title button, a global key or its own.
TEST_F(TaskBarRun, EveryProgramClosedBesideTheBarFreesExactlyItsMemory) {
    ASSERT_EQ(shell.run("tick 2\nrun Sample one\ntick 2\nmove 350 110\ntick 2\nclick\ntick 3\n"
                        "run Sample two\ntick 2\nkey Alt+F5\ntick 3\n"
                        "run FileDlg o *.txt\ntick 5\nkey Esc\ntick 3\n"
                        "run FPropDlg C:\\kemra.ini\ntick 3\nkey Esc\ntick 3\n"
                        "run Notepad\ntick 5\nkey Alt+F5\ntick 3\nrun Notepad\ntick 5\nkey Alt+F5\ntick 3\nexit\n"),
              1)
        << shell.stderrText;
    const std::string log = Log();
    // Seven closes, the bar's own at the end among them.
    EXPECT_EQ(kemra::testing::CountOf(log, "Terminating program: "), 7) << log;
    EXPECT_EQ(kemra::testing::CountOf(log, "DEBUG  Kernel: CloseProg - Memory freed correctly"), 7) << log;
    EXPECT_EQ(log.find("ERROR  Kernel: CloseProg"), std::string::npos) << log;
}

// The columns of the bar's rows where two shots differ.
std::set<int> ChangedColumns(const kemra::PcxPicture& a, const kemra::PcxPicture& b) {
    std::set<int> cols;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 640; ++x)
            if (Px(a, x, y) != Px(b, x, y)) cols.insert(x);
    return cols;
}

TEST_F(TaskBarRun, TheClocksShowTheDosTime) {
    // The digital clock ends the bar (from x 572: its hours left of x 600, its seconds right of
    // x 610); the analog clock stands left of it.
    auto shotAt = [](const std::string& time, const std::string& script) {
        ShellRun run;
        EXPECT_EQ(run.run(script, {{"KEMRA_DATE", "2026-12-28 " + time}}), 1) << run.stderrText;
        return kemra::testing::ShotOf(run, "shot0001.pcx");
    };
    const std::string now = "tick 2\nkey F9\ntick 1\nexit\n";
    const auto base = shotAt("14:05:09", now), second = shotAt("14:05:10", now), hour = shotAt("15:05:09", now);
    const auto again = shotAt("14:05:09", now);
    EXPECT_TRUE(ChangedColumns(base, again).empty());
    struct Case {
        const kemra::PcxPicture* other;
        int labelFrom, labelTo;
    } cases[] = {{&second, 610, 639}, {&hour, 572, 599}};
    for (const Case& k : cases) {
        const std::set<int> cols = ChangedColumns(base, *k.other);
        ASSERT_FALSE(cols.empty());
        bool analog = false, label = false;
        for (int x : cols) {
            if (x < 540) ADD_FAILURE() << "column " << x << " changed";
            if (x < 572) analog = true;
            else if (x >= k.labelFrom && x <= k.labelTo) label = true;
            else ADD_FAILURE() << "label column " << x << " changed";
        }
        EXPECT_TRUE(analog);
        EXPECT_TRUE(label);
    }
    // The clock runs: ten seconds later the bar shows another time.
    const auto later = shotAt("14:05:09", "tick 2\ntick 182\nkey F9\ntick 1\nexit\n");
    EXPECT_FALSE(ChangedColumns(base, later).empty());
}

}  // namespace
