#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "platform/TestDisplay.h"
#include "tests/ShellShots.h"

using kemra::testing::Px;
using kemra::testing::Region;
using kemra::testing::ShellRun;

namespace {

// The sample program's window starts at (100, 100) with a client of 260 x 120: its frame is then
// (100, 100) - (370, 246) in the default skin (title 20, borders 4, bottom 4).
const std::string kPlaced = "Sample\r\n100 100\r\n260 120\r\n\r\n";
// Where the task bar, which a first boot starts, was: the screen's top 21 rows.
const std::string kBar = "TaskBar\r\n0 0\r\n639 20\r\n\r\n";

class Scenario : public ::testing::Test {
protected:
    ShellRun shell;

    void SetUp() override {
        // What an interactive session may have left in the run tree takes no part.
        for (const auto& e : std::filesystem::directory_iterator(shell.dir)) {
            std::string name = e.path().filename().string();
            for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (name.rfind("shot", 0) == 0) std::filesystem::remove(e.path());
        }
        std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << kPlaced;
    }

    int Run(const std::string& script) { return shell.run(script); }
    std::string Log() const { return shell.read("kemra.log"); }
    bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }
    kemra::PcxPicture Shot(const std::string& name) const { return kemra::testing::ShotOf(shell, name); }
};

constexpr int kDesktop = 1;                             // the colour scheme's desktop colour
constexpr int kFrameLight = 15;                         // the outer frame's top-left line
constexpr int kActiveTitle = 18, kInactiveTitle = 240;  // title bar shading, row 5

TEST_F(Scenario, AWindowIsDraggedByItsTitle) {
    ASSERT_EQ(Run("run Sample\ntick 2\nmove 150 110\ndown\nmove 250 160\nup\ntick 2\nkey F9\ntick 1\nexit\n"), 1)
        << shell.stderrText;
    EXPECT_EQ(shell.read("winpos.dat"), kBar + "Sample\r\n200 150\r\n260 120\r\n\r\n");
    const auto shot = Shot("shot0001.pcx");
    EXPECT_EQ(Px(shot, 200, 150), kFrameLight);
    EXPECT_EQ(Px(shot, 300, 155), kActiveTitle);
    EXPECT_EQ(Px(shot, 105, 105), kDesktop);
    EXPECT_TRUE(Logged("SYSTEM Kernel: SaveScreenshot - Screenshot saved: shot0001.pcx"));
}

TEST_F(Scenario, AWindowIsResizedFromItsBottomRightCorner) {
    ASSERT_EQ(Run("run Sample\ntick 2\nmove 362 244\ndown\nmove 412 294\nup\ntick 2\nkey F9\ntick 1\nexit\n"), 1)
        << shell.stderrText;
    EXPECT_EQ(shell.read("winpos.dat"), kBar + "Sample\r\n100 100\r\n310 170\r\n\r\n");
    const auto shot = Shot("shot0001.pcx");
    EXPECT_EQ(Px(shot, 100, 100), kFrameLight);
    EXPECT_NE(Px(shot, 415, 290), kDesktop);  // inside the grown window
    EXPECT_EQ(Px(shot, 425, 300), kDesktop);
}

TEST_F(Scenario, AWindowIsMaximisedAndRestoredWithItsTitleButton) {
    // The maximise button of a window 270 wide lies at x 324..341 of the title row; maximised below
    // the task bar, at 593..610 of the rows from y 22.
    ASSERT_EQ(Run("run Sample\ntick 2\nmove 332 110\nclick\ntick 2\nkey F9\ntick 2\n"
                  "move 601 32\nclick\ntick 2\nkey F9\ntick 1\nexit\n"),
              1)
        << shell.stderrText;
    const auto big = Shot("shot0001.pcx");
    EXPECT_EQ(Px(big, 0, 22), kFrameLight);
    EXPECT_NE(Px(big, 620, 470), kDesktop);
    const auto back = Shot("shot0002.pcx");
    EXPECT_EQ(Px(back, 100, 100), kFrameLight);
    EXPECT_EQ(Px(back, 620, 470), kDesktop);
    EXPECT_EQ(shell.read("winpos.dat"), kBar + kPlaced);
}

TEST_F(Scenario, AWindowIsClosedWithItsTitleButton) {
    ASSERT_EQ(Run("run Sample\ntick 2\nmove 356 110\nclick\ntick 2\nkey F9\ntick 1\nexit\n"), 1) << shell.stderrText;
    const std::string log = Log();
    const auto closing = log.find("SYSTEM Kernel: CloseProg - Terminating program: Sample");
    ASSERT_NE(closing, std::string::npos) << log;
    EXPECT_NE(log.find("DEBUG  Kernel: CloseProg - Memory freed correctly", closing), std::string::npos);
    // Closed before the screenshot, not at the shutdown.
    EXPECT_LT(closing, log.find("Screenshot saved"));
    const auto shot = Shot("shot0001.pcx");
    EXPECT_EQ(Px(shot, 200, 200), kDesktop);
}

TEST_F(Scenario, AClickAtAPlaceLandsThereWhateverCameBefore) {
    // The close button at (356, 110), clicked with no "move" and no "tick" before the click.
    for (const char* before : {"", "move 10 10\n", "key F9\n", "tick 1\nmove 600 400\n"}) {
        ShellRun run;
        std::ofstream(run.dir / "winpos.dat", std::ios::binary) << kPlaced;
        ASSERT_EQ(run.run(std::string("run Sample\ntick 2\n") + before + "click 356 110\ntick 2\nexit\n"), 1)
            << run.stderrText;
        const std::string log = run.read("kemra.log");
        const auto closing = log.find("SYSTEM Kernel: CloseProg - Terminating program: Sample");
        EXPECT_LT(closing, log.find("Kernel shutdown sequence started")) << before << log;
    }
}

TEST_F(Scenario, MissingOrDamagedSkinAndFontsLeaveAUsableWindowAndSaySo) {
    struct Case {
        std::vector<std::string> files;  // removed, or written with junk when junk is set
        bool junk;
        std::string named;  // the file the log and the message name
    } cases[] = {
        {{"skin/default/win_min.bmp", "skin/default/win_max.bmp", "skin/default/win_clos.bmp",
          "skin/default/win_help.bmp", "skin/default/win_lsld.bmp", "skin/default/win_tach.bmp",
          "skin/default/win_lsiz.bmp", "skin/default/win_rsiz.bmp", "skin/default/win_movl.bmp",
          "skin/default/win_movc.bmp", "skin/default/win_movr.bmp", "skin/default/win_rght.bmp"},
         false,
         "Skin picture not found: skin\\default\\win_min.bmp"},
        {{"skin/default/win_clos.bmp"}, true, "Skin picture damaged: skin\\default\\win_clos.bmp"},
        {{"fonts/default.raf"}, false, "Font file not found: fonts\\default.raf"},
        {{"fonts/default.raf"}, true, "Font file damaged: fonts\\default.raf"},
    };
    for (const Case& c : cases) {
        ShellRun run;
        std::ofstream(run.dir / "winpos.dat", std::ios::binary) << kPlaced;
        for (const std::string& f : c.files) {
            std::filesystem::remove(run.dir / f);
            if (c.junk) std::ofstream(run.dir / f, std::ios::binary) << "BM not a picture at all";
        }
        const std::string shot = (run.dir / "seen.png").string();
        // The close button, in the skin's place or the drawn one's.
        ASSERT_EQ(run.run("run Sample\ntick 2\nshot " + shot + "\nclick 360 108\ntick 2\nexit\n"), 1) << run.stderrText;
        const std::string log = run.read("kemra.log");
        auto upper = [](std::string t) {
            for (char& ch : t) ch = char(std::toupper(static_cast<unsigned char>(ch)));
            return t;
        };
        EXPECT_NE(upper(log).find(upper(c.named)), std::string::npos) << c.named << "\n" << log;
        const auto closing = log.find("SYSTEM Kernel: CloseProg - Terminating program: Sample");
        EXPECT_LT(closing, log.find("Kernel shutdown sequence started")) << c.named;
        EXPECT_EQ(kemra::testing::CountOf(log, "Starting built-in program: Notice"), 1) << c.named;
        platform::testing::Png png;
        ASSERT_TRUE(platform::testing::ReadPng(shot, png));
        // Text is drawn: the sample's line in its client, and the message at the bottom.
        auto dark = [&](int x1, int y1, int x2, int y2) {
            int n = 0;
            for (int y = y1; y <= y2; ++y)
                for (int x = x1; x <= x2; ++x)
                    n += png.at(x, y)[0] < 40 && png.at(x, y)[1] < 40 && png.at(x, y)[2] < 40;
            return n;
        };
        EXPECT_GT(dark(108, 124, 250, 145), 20) << c.named;
        EXPECT_GT(dark(60, 400, 580, 479), 100) << c.named;
    }
}

TEST_F(Scenario, OnAReadOnlyDriveTheShellSaysSoOnceAndStaysUsable) {
    // Drive C: read-only, as a write-protected disk: a private read-only mount of the run tree.
    if (std::system("unshare -m --propagation private true 2>/dev/null") != 0)
        GTEST_SKIP() << "no private mounts here (unshare -m)";
    const std::string ini = shell.read("kemra.ini"), dir = shell.dir.string();
    const std::string shot = dir + "-shot.png";
    std::ofstream(dir + "-script.txt") << "run Sample\ntick 2\nkey F9\ntick 2\nshot " + shot +
                                              "\nclick 356 110\ntick 2\nexit\n";
    const std::string inner = "mount --bind -o ro '" + dir + "' '" + dir + "' && cd '" + dir +
                              "' && exec env KEMRA_SCRIPT='" + dir +
                              "-script.txt' KEMRA_DATE='2026-12-31 10:20:30' KEMRA_SPEED=5000 KEMRA_SEED=1 " +
                              "DOS_DRIVES='C=" + dir + "' '" + KEMRA_BINARY + "'";
    const int status =
        std::system(("unshare -m --propagation private sh -c \"" + inner + "\" 2>'" + dir + "-stderr.txt'").c_str());
    const std::string err = kemra::testing::ReadFile(dir + "-stderr.txt");
    std::remove((dir + "-script.txt").c_str());
    std::remove((dir + "-stderr.txt").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << err;
    // The log goes to standard error; the settings and the failed shot are named there.
    EXPECT_NE(err.find("kemra: cannot open the log kemra.log: Read-only file system"), std::string::npos) << err;
    EXPECT_NE(err.find("SYSTEM Kernel: Init - Kernel init sequence started"), std::string::npos);
    EXPECT_NE(err.find("Settings cannot be saved"), std::string::npos);
    EXPECT_NE(err.find("Cannot write shot0001.pcx: Read-only file system"), std::string::npos);
    // The window still closes with its title button; kemra.ini is as it was.
    const auto closing = err.find("SYSTEM Kernel: CloseProg - Terminating program: Sample");
    EXPECT_LT(closing, err.find("Kernel shutdown sequence started"));
    EXPECT_EQ(shell.read("kemra.ini"), ini);
    // One message window at the bottom of the screen says it, with text in it.
    platform::testing::Png png;
    ASSERT_TRUE(platform::testing::ReadPng(shot, png));
    if (!std::getenv("KEMRA_KEEP_SHOTS")) std::remove(shot.c_str());
    std::set<int> colours;
    int dark = 0;
    for (int y = 380; y < 480; ++y)
        for (int x = 100; x < 540; ++x) {
            const uint8_t* p = png.at(x, y);
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
            dark += p[0] < 40 && p[1] < 40 && p[2] < 40;
        }
    EXPECT_GE(colours.size(), 4u) << "a window where the desktop would be one colour";
    EXPECT_GT(dark, 200) << "its text";
    EXPECT_EQ(kemra::testing::CountOf(err, "Settings cannot be saved"), 1) << "said once";
}

TEST_F(Scenario, TwoProgramsAreOpenedAndTheMouseSwitchesBetweenThem) {
    // The second window cascades 21 pixels right and down and is the active one; a click on the
    // first window's free left strip brings it to the front.
    ASSERT_EQ(Run("run Sample one\ntick 2\nrun Sample two\ntick 2\nkey F9\ntick 1\n"
                  "move 108 200\nclick\ntick 2\nkey F9\ntick 1\nexit\n"),
              1)
        << shell.stderrText;
    const auto before = Shot("shot0001.pcx");
    EXPECT_EQ(Px(before, 200, 105), kInactiveTitle);
    EXPECT_EQ(Px(before, 200, 126), kActiveTitle);
    EXPECT_EQ(Px(before, 121, 121), kFrameLight);
    const auto after = Shot("shot0002.pcx");
    EXPECT_EQ(Px(after, 200, 105), kActiveTitle);
    EXPECT_NE(Px(after, 200, 126), kActiveTitle);  // the first window's client lies over it now
    // Both closed at the shutdown; the first's position was stored last.
    EXPECT_EQ(shell.read("winpos.dat"), kBar + kPlaced);
}

TEST_F(Scenario, F9ShotsOpenInImageMagickAndNeverOverwrite) {
    std::ofstream(shell.dir / "shotABCD.pcx") << "not a picture";
    std::ofstream(shell.dir / "SHOT0002.PCX") << "kept";
    ASSERT_EQ(Run("run Sample\ntick 2\nkey F9\ntick 1\nkey F9\ntick 1\nexit\n"), 1) << shell.stderrText;
    EXPECT_EQ(shell.read("SHOT0002.PCX"), "kept");
    for (const char* name : {"shot0003.pcx", "shot0004.pcx"}) {
        const std::string cmd = "identify -format '%w %h' '" + (shell.dir / name).string() + "' > '" +
                                (shell.dir / "identify.txt").string() + "' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << name;
        EXPECT_EQ(shell.read("identify.txt"), "640 480") << name;
    }
}

TEST_F(Scenario, EnterPressesTheDefaultControlAndAClickPressesTheOneUnderThePointer) {
    // The sample's push area is its default control, at the client's lower left corner.
    ASSERT_EQ(Run("run Sample\ntick 2\nkey Enter\ntick 1\nkey Esc\ntick 1\nmove 150 226\nclick\ntick 2\nexit\n"), 1)
        << shell.stderrText;
    const std::string log = Log();
    EXPECT_NE(log.find("DEBUG  Sample: OnMouse - Presses = 1"), std::string::npos) << log;
    EXPECT_NE(log.find("DEBUG  Sample: OnMouse - Presses = 2"), std::string::npos) << log;
    EXPECT_EQ(log.find("Presses = 3"), std::string::npos);
}

TEST_F(Scenario, AWindowIsMinimisedWithItsTitleButton) {
    // The minimise button lies at x 306..323 of the title row; the window leaves the screen but
    // keeps running (closed at the shutdown, its place stored).
    ASSERT_EQ(Run("run Sample\ntick 2\nmove 314 110\nclick\ntick 2\nkey F9\ntick 1\nexit\n"), 1) << shell.stderrText;
    const auto shot = Shot("shot0001.pcx");
    EXPECT_EQ(Px(shot, 100, 100), kDesktop);
    EXPECT_EQ(Px(shot, 200, 200), kDesktop);
    const std::string log = Log();
    EXPECT_GT(log.find("SYSTEM Kernel: CloseProg - Terminating program: Sample"), log.find("Screenshot saved"));
    EXPECT_EQ(shell.read("winpos.dat"), kBar + kPlaced);
}

TEST_F(Scenario, AControlsHintComesAfterTheRestAndGoesAfterItsTime) {
    // The pointer rests on the sample's push area: [Hint] ShowTime 18 and HideTime 72 ticks.
    ASSERT_EQ(Run("run Sample\ntick 2\nmove 150 226\ntick 10\nshot early.png\ntick 12\nshot shown.png\n"
                  "tick 75\nshot gone.png\nexit\n"),
              1)
        << shell.stderrText;
    // White (the hint's outline and text) beside and below the pointer.
    auto white = [&](const char* name) {
        platform::testing::Png png;
        EXPECT_TRUE(platform::testing::ReadPng((shell.dir / name).string(), png)) << name;
        int n = 0;
        for (int y = 220; y < 280 && y < png.h; ++y)
            for (int x = 150; x < 420 && x < png.w; ++x) {
                const uint8_t* p = png.at(x, y);
                n += p[0] >= 250 && p[1] >= 250 && p[2] >= 250;
            }
        return n;
    };
    const int early = white("early.png"), shown = white("shown.png"), gone = white("gone.png");
    EXPECT_GT(shown, early + 200);
    EXPECT_EQ(gone, early);
}

TEST_F(Scenario, APopupMenuOpensMovesWithKeysOpensASubmenuAndClosesWithEsc) {
    // The sample's menu opens at the pointer (200, 150). Its ninth row, the submenu item, lies at
    // y 268 (4 pixels inside the frame, then 18 a row and 12 a separator); Up from no hover takes it.
    ASSERT_EQ(
        Run("run Sample\ntick 2\nmove 200 150\nclick R\ntick 3\nkey Up\ntick 1\nkey F9\ntick 1\n"
            "key Enter\ntick 3\nkey F9\ntick 1\nkey Esc\ntick 1\nkey F9\ntick 1\nkey Esc\ntick 1\nkey F9\ntick 1\n"
            "exit\n"),
        1)
        << shell.stderrText;
    constexpr int kMenuBG = 7, kHover = 9, kOpenBar = 9;
    // The submenu lies right of the menu (which ends left of x 380) on the row of its second item.
    auto submenuPixels = [](const kemra::PcxPicture& p) {
        int n = 0;
        for (int x = 380; x < 520; ++x) n += Px(p, x, 300) == kMenuBG;
        return n;
    };
    const auto hovered = Shot("shot0001.pcx");
    EXPECT_EQ(Px(hovered, 210, 258), kMenuBG);  // the gap of the separator above the submenu item
    EXPECT_EQ(Px(hovered, 250, 268), kHover);   // the hover frame's top edge
    EXPECT_EQ(Px(hovered, 300, 275), kMenuBG);
    EXPECT_EQ(submenuPixels(hovered), 0);
    const auto open = Shot("shot0002.pcx");
    EXPECT_EQ(Px(open, 300, 275), kOpenBar);  // the open item is drawn highlighted
    EXPECT_GT(submenuPixels(open), 60);
    const auto back = Shot("shot0003.pcx");
    EXPECT_EQ(Px(back, 300, 275), kMenuBG);
    EXPECT_EQ(Px(back, 250, 268), kHover);  // the hover is back on the submenu item
    EXPECT_EQ(submenuPixels(back), 0);
    EXPECT_EQ(Px(back, 450, 300), kDesktop);
    const auto closed = Shot("shot0004.pcx");
    EXPECT_EQ(Px(closed, 300, 275), kDesktop);  // the screen below came back
    EXPECT_EQ(Px(closed, 365, 200), kMenuBG);   // the window's client
    const std::string log = Log();
    // Two menus saved the screen below them; nothing was chosen.
    EXPECT_NE(log.find("DEBUG  Popup: DrawMenu - Memory OK"), std::string::npos) << log;
    EXPECT_NE(log.find("Memory OK", log.find("Memory OK") + 1), std::string::npos);
    EXPECT_EQ(log.find("Sample: Menu - Chosen"), std::string::npos);
    EXPECT_EQ(log.find("ERROR  Popup"), std::string::npos);
}

// A window that opens where the pointer rests is whole once the pointer moves away: the screen the
// pointer saved under itself is the window's, not what lay there before it (the desktop, or the
// window half drawn). Started by a script line right after boot, the pointer is on the screen while
// the window paints; started by a key, it is not. The same run with the pointer off to the side
// while the window opens shows the window's own pixels.
TEST(PointerRest, AWindowOpenedUnderTheRestingPointerIsWholeOnceThePointerLeaves) {
    // Each window covers the screen's centre, where the pointer starts.
    const std::string placed =
        std::string("KeySetup\r\n150 150\r\n320 285\r\n\r\nAppWiz\r\n150 140\r\n400 300\r\n\r\n") +
        "Help\r\n200 120\r\n300 300\r\n\r\n" + kPlaced;
    struct Case {
        const char* name;
        std::string before, open;
    };
    const Case cases[] = {
        {"KeySetup from a script", "tick 20\n", "run KeySetup\n"},
        {"AppWiz from a script", "tick 20\n", "run AppWiz\n"},
        // The sample is active; F1 starts the help viewer over it.
        {"Help by F1", "tick 3\nrun Sample\ntick 3\nmove 319 239\ntick 2\n", "key F1\n"},
    };
    auto shotOf = [&](const std::string& script) {
        ShellRun shell;
        std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << placed;
        EXPECT_EQ(shell.run(script + "tick 5\nmove 630 470\ntick 2\nkey F9\ntick 1\nexit\n"), 1) << shell.stderrText;
        return kemra::testing::ShotOf(shell, "shot0001.pcx");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rested = shotOf(c.before + c.open);
        const auto aside = shotOf(c.before + "move 600 460\ntick 2\n" + c.open);
        ASSERT_EQ(Px(rested, 330, 250), Px(aside, 330, 250));
        // The pointer's image and shadow at its rest: up to 32 x 32 from the hot spot.
        for (int y = 239; y < 239 + 32; ++y)
            for (int x = 319; x < 319 + 32; ++x) ASSERT_EQ(Px(rested, x, y), Px(aside, x, y)) << x << "," << y;
    }
}

// The program wizard opens at its own place over the screen's centre, its "Заголовок вiкна" input
// line under the pointer, and the pointer then glides to the default button: the first step of the
// glide puts back what the pointer saved under itself, which must be the input line as drawn, not the
// window's grey background from before its controls were painted.
TEST(PointerRest, TheInputLineUnderThePointerIsWholeAfterTheGlideToTheDefaultButton) {
    // The title line at the wizard's first place.
    const int x1 = 276, y1 = 239, x2 = 478, y2 = 259;
    auto shotOf = [&](const std::string& pointerAt) {
        ShellRun shell;
        shell.setIni("Mouse", "PlaceMouse=ANIMATE");
        EXPECT_EQ(shell.run("tick 20\nmove " + pointerAt + "\ntick 2\nrun AppWiz\ntick 8\nmove 630 470\ntick 2\n" +
                            "key F9\ntick 1\nexit\n"),
                  1)
            << shell.stderrText;
        return kemra::testing::ShotOf(shell, "shot0001.pcx");
    };
    const auto aside = shotOf("600 460");
    // The line is where it is looked for: its dark top-left edge on the window's background.
    ASSERT_NE(Px(aside, x1, 250), Px(aside, x1 - 1, 250));
    ASSERT_NE(Px(aside, 400, y1), Px(aside, 400, y1 - 1));
    for (const char* pointerAt : {"320 245", "400 250"}) {
        SCOPED_TRACE(pointerAt);
        EXPECT_EQ(Region(shotOf(pointerAt), x1, y1, x2, y2), Region(aside, x1, y1, x2, y2));
    }
}

TEST_F(Scenario, APressOutsideAnOpenMenuClosesItAndPressesWhatLiesUnderThePointer) {
    // The main menu opens on the bare desktop at (400, 300); the press on the sample's push area
    // closes it and reaches the push area once the menu's caller has returned.
    ASSERT_EQ(Run("run Sample\ntick 2\nmove 400 300\nclick R\ntick 3\nkey F9\ntick 1\nmove 150 226\nclick\ntick 3\n"
                  "key F9\ntick 1\nexit\n"),
              1)
        << shell.stderrText;
    const auto open = Shot("shot0001.pcx");
    EXPECT_NE(Px(open, 450, 330), kDesktop);
    const auto closed = Shot("shot0002.pcx");
    EXPECT_EQ(Px(closed, 450, 330), kDesktop);
    const std::string log = Log();
    EXPECT_NE(log.find("DEBUG  Sample: OnMouse - Presses = 1"), std::string::npos) << log;
    EXPECT_LT(log.find("Screenshot saved: shot0001.pcx"), log.find("Presses = 1"));
}

}  // namespace
