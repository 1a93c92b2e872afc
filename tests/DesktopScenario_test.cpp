// The desktop as a user meets it: the boot, the programs of the last session coming back, the
// screen saver, and DOS programs run outside the graphical session.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/TestDisplay.h"
#include "tests/ShellShots.h"

using kemra::testing::Px;
using kemra::testing::ShellRun;

namespace {

class Desktop : public ::testing::Test {
protected:
    ShellRun shell;

    void SetUp() override {
        std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << "Sample\r\n100 100\r\n260 120\r\n\r\n";
    }
    std::string Log() const { return shell.read("kemra.log"); }
    bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }
    void Write(const std::string& rel, const std::string& text, bool executable = false) const {
        std::filesystem::create_directories((shell.dir / rel).parent_path());
        std::ofstream(shell.dir / rel, std::ios::binary) << text;
        if (executable) chmod((shell.dir / rel).c_str(), 0755);
    }
    void SetIni(const std::string& section, const std::string& line) const { shell.setIni(section, line); }
    kemra::PcxPicture Shot(const std::string& name) const { return kemra::testing::ShotOf(shell, name); }
};

constexpr int kDesktopColour = 1;
constexpr int kFrameLight = 15;

TEST_F(Desktop, TheBootLoadsEveryKernelPictureAndCursorAndCountsItsSteps) {
    ASSERT_EQ(shell.run("tick 2\nexit\n"), 1) << shell.stderrText;
    const std::string log = Log();
    // Every picture, cursor and skin the start loads is there.
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    // font, 13 cursors, 19 pictures, 15 groups of control skins, code pages, HTML, looks, the 3 popup
    // skin files, colours, positions, layouts
    EXPECT_TRUE(Logged("DEBUG  Kernel: Done - Loading Steps = 57")) << log;
    EXPECT_LT(log.find("Kernel init sequence started"), log.find("Graphics init sequence started"));
    EXPECT_LT(log.find("Mouse init sequence started"), log.find("RegWinLook"));
}

TEST_F(Desktop, LeavingWritesTheOpenProgramsAndTheNextBootBringsThemBack) {
    // Two windows, the first minimised; at the end both are recorded bottom first.
    ASSERT_EQ(shell.run("run Sample one\ntick 2\nrun Sample two\ntick 2\nmove 335 131\nclick\ntick 2\nexit\n"), 1)
        << shell.stderrText;
    const std::string first = shell.read("autoexec.dat");
    EXPECT_EQ(first, "TaskBar\r\n\r\nNormal\r\n\r\nSample\r\none\r\nNormal\r\n\r\nSample\r\ntwo\r\nMin\r\n\r\n")
        << Log();

    // The next boot starts them again in that order; a name nobody registered is skipped.
    std::ofstream(shell.dir / "autoexec.dat", std::ios::binary) << "Nobody\r\n\r\nNormal\r\n\r\n" + first;
    ASSERT_EQ(shell.run("tick 2\nkey F9\ntick 1\nexit\n"), 1) << shell.stderrText;
    const std::string log = Log();
    EXPECT_TRUE(Logged("ERROR  Kernel: RunBuiltInInt - Built-in program not found: Nobody")) << log;
    const auto bar = log.find("Starting built-in program: TaskBar");
    const auto one = log.find("Starting built-in program: Sample\r\n       Params = one");
    EXPECT_LT(bar, one) << log;
    const auto two = log.find("Starting built-in program: Sample\r\n       Params = two");
    ASSERT_NE(one, std::string::npos) << log;
    EXPECT_LT(one, two);
    const auto shot = Shot("shot0001.pcx");
    EXPECT_NE(Px(shot, 400, 10), kDesktopColour);       // the task bar is back at the top
    EXPECT_EQ(Px(shot, 100, 100), kFrameLight);         // "one" is back where it was
    EXPECT_EQ(Px(shot, 125, 125), Px(shot, 130, 200));  // "two" is minimised: nothing drawn over "one"
    EXPECT_EQ(shell.read("autoexec.dat"), first);
}

TEST_F(Desktop, WithNothingToRestartTheDesktopStartsTheTaskBar) {
    std::ofstream(shell.dir / "autoexec.dat", std::ios::binary) << "Nobody\r\n\r\nNormal\r\n\r\n";
    ASSERT_EQ(shell.run("tick 2\nkey F9\ntick 1\nexit\n"), 1) << shell.stderrText;
    EXPECT_TRUE(Logged("Starting built-in program: TaskBar")) << Log();
    const auto shot = Shot("shot0001.pcx");
    EXPECT_EQ(Px(shot, 400, 300), kDesktopColour);
    EXPECT_NE(Px(shot, 400, 10), kDesktopColour);
    EXPECT_EQ(shell.read("autoexec.dat"), "TaskBar\r\n\r\nNormal\r\n\r\n");
}

TEST_F(Desktop, TheScreenSaverStartsAfterTheIdleTimeAndAKeyEndsIt) {
    SetIni("ScreenSaver", "Time=2");
    // 2 seconds are 36 ticks of rest (on the bare desktop: a control's hint would end the rest);
    // the key that ends the saver reaches no program.
    ASSERT_EQ(shell.run("run Sample\ntick 2\nmove 5 470\ntick 20\nshot before.png\ntick 30\nshot saver.png\n"
                        "key Enter\ntick 3\nshot after.png\nexit\n"),
              1)
        << shell.stderrText;
    platform::testing::Png before, saver, after;
    ASSERT_TRUE(platform::testing::ReadPng((shell.dir / "before.png").string(), before));
    ASSERT_TRUE(platform::testing::ReadPng((shell.dir / "saver.png").string(), saver));
    ASSERT_TRUE(platform::testing::ReadPng((shell.dir / "after.png").string(), after));
    for (int x : {5, 150, 600}) {
        EXPECT_EQ(saver.at(x, 200)[0] + saver.at(x, 200)[1] + saver.at(x, 200)[2], 0) << x;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(after.at(x, 200)[k], before.at(x, 200)[k]) << x;
    }
    const std::string log = Log();
    EXPECT_NE(log.find("SYSTEM Kernel: ExecScrSaver - Starting screen saver: Black"), std::string::npos) << log;
    EXPECT_NE(log.find("Terminating screen saver\r\n       Reason: key press"), std::string::npos) << log;
    EXPECT_EQ(log.find("Presses = 1"), std::string::npos);
}

TEST_F(Desktop, TheScreenSaverEndsOnAMouseMove) {
    SetIni("ScreenSaver", "Time=1");
    ASSERT_EQ(shell.run("tick 40\nmove 300 200\ntick 2\nexit\n"), 1) << shell.stderrText;
    EXPECT_TRUE(Logged("Reason: mouse move")) << Log();
}

// The main menu at (400, 280), clear of the sample's window: its items start at y 284.
constexpr const char* kOpenMenu = "tick 2\nmove 400 280\nclick R\ntick 2\n";

TEST_F(Desktop, ASecondaryClickOnTheBareDesktopOpensTheMainMenuAndEscClosesIt) {
    ASSERT_EQ(shell.run(std::string("tick 2\nmove 400 280\nclick\ntick 2\nkey F9\ntick 1\n") + kOpenMenu +
                        "key Down\ntick 1\nkey F9\ntick 1\nkey Esc\ntick 2\nkey F9\ntick 1\nexit\n"),
              1)
        << shell.stderrText;
    const auto primary = Shot("shot0001.pcx"), open = Shot("shot0002.pcx"), closed = Shot("shot0003.pcx");
    for (int y : {300, 360}) {
        EXPECT_EQ(Px(primary, 500, y), kDesktopColour) << y;  // the primary button opens nothing
        EXPECT_NE(Px(open, 500, y), kDesktopColour) << y;
        EXPECT_EQ(Px(closed, 500, y), kDesktopColour) << y;
    }
    EXPECT_FALSE(Logged("Starting built-in program: Sample")) << Log();
}

TEST_F(Desktop, TheMainMenuStartsAProgramTakesAScreenshotAndShowsTheSaver) {
    // Down, Down: past the screenshot and the separator to the sample program.
    ASSERT_EQ(shell.run(std::string(kOpenMenu) + "key Down\nkey Down\nkey Enter\ntick 3\nkey F9\ntick 1\n" + kOpenMenu +
                        "key Down\nkey Enter\ntick 2\n" + kOpenMenu +
                        "key Up\nkey Up\nkey Up\nkey Enter\ntick 5\nkey Esc\ntick 3\nexit\n"),
              1)
        << shell.stderrText;
    const std::string log = Log();
    EXPECT_NE(log.find("Starting built-in program: Sample"), std::string::npos) << log;
    EXPECT_EQ(Px(Shot("shot0001.pcx"), 100, 100), kFrameLight);
    // The menu's screenshot shows the desktop after the menu closed.
    const auto fromMenu = Shot("shot0002.pcx");
    EXPECT_EQ(Px(fromMenu, 500, 360), kDesktopColour);
    EXPECT_EQ(Px(fromMenu, 100, 100), kFrameLight);
    EXPECT_NE(log.find("Starting screen saver: Black"), std::string::npos) << log;
    EXPECT_NE(log.find("Reason: key press"), std::string::npos) << log;
}

TEST_F(Desktop, TheMainMenuExitEndsWithOneAndWritesTheOpenPrograms) {
    // Up from nothing is the last item, the exit: the shell ends before the script's F9.
    ASSERT_EQ(shell.run(std::string("run Sample mine\n") + kOpenMenu + "key Up\nkey Enter\ntick 5\nkey F9\ntick 5\n"),
              1)
        << shell.stderrText;
    EXPECT_FALSE(std::filesystem::exists(shell.dir / "shot0001.pcx"));
    EXPECT_EQ(shell.read("autoexec.dat"), "TaskBar\r\n\r\nNormal\r\n\r\nSample\r\nmine\r\nNormal\r\n\r\n");
    EXPECT_TRUE(Logged("Log normally closed"));
}

TEST_F(Desktop, TheMainMenuRestartRebuildsTheSessionWithItsPrograms) {
    ASSERT_EQ(shell.run(std::string("run Sample again\n") + kOpenMenu +
                        "key Up\nkey Up\nkey Enter\ntick 5\nkey F9\ntick 1\nexit\n"),
              1)
        << shell.stderrText;
    const std::string log = Log();
    // The log was opened again by the restart: it begins with the new session.
    EXPECT_NE(log.find("DEBUG  Kernel: RestartKemra - Finished successfully"), std::string::npos) << log;
    EXPECT_LT(log.find("Kernel init sequence started"), log.find("Params = again"));
    // No font of the session before is current any more: its image was freed.
    EXPECT_EQ(log.find("SetFont"), std::string::npos) << log;
    // The registries survive: nothing registers again.
    EXPECT_EQ(log.find("Built-in app registered"), std::string::npos) << log;
    EXPECT_EQ(log.find("Registering screensaver"), std::string::npos) << log;
    EXPECT_EQ(Px(Shot("shot0001.pcx"), 100, 100), kFrameLight);
    EXPECT_EQ(shell.read("autoexec.dat"), "TaskBar\r\n\r\nNormal\r\n\r\nSample\r\nagain\r\nNormal\r\n\r\n");
}

// A host program standing in for a DOS one: it writes where it ran and what it was given.
const char* const kRecorder =
    "#!/bin/sh\npwd > \"$OUT\"\nfor a in \"$@\"; do echo \"[$a]\" >> \"$OUT\"; done\nexit 3\n";

TEST_F(Desktop, ADosProgramRunsOutsideTheSessionWhichComesBackAfterEnter) {
    Write("addon/dmpeg.exe", kRecorder, true);
    Write("movies/my clip.mpg", "");
    const std::string out = (shell.dir / "ran.txt").string();
    ASSERT_EQ(shell.run("run Sample\ntick 2\nopen C:\\MOVIES\\MY CLIP.MPG\ntick 2\nkey Enter\ntick 2\nkey F9\ntick 1\n"
                        "exit\n",
                        {{"OUT", out}}),
              1)
        << shell.stderrText;
    // In the player's folder, with its options and the file as one argument.
    EXPECT_EQ(kemra::testing::ReadFile(out),
              std::filesystem::canonical(shell.dir / "addon").string() + "\n[-p0]\n[-b]\n[C:\\MOVIES\\MY CLIP.MPG]\n");
    const std::string log = Log();
    EXPECT_NE(log.find("SYSTEM Kernel: RunDosProgram - addon\\dmpeg.exe -p0 -b ended with exit code 3"),
              std::string::npos)
        << log;
    // The session came back: the window is open again where it was.
    EXPECT_NE(log.find("Kernel init sequence started"), std::string::npos);
    const auto shot = Shot("shot0001.pcx");
    EXPECT_EQ(Px(shot, 100, 100), kFrameLight);
    EXPECT_EQ(Px(shot, 50, 50), kDesktopColour);
}

TEST_F(Desktop, BatchFilesNeedACommandInterpreterAndMissingProgramsAreReported) {
    Write("games/tool.exe", kRecorder, true);
    Write("games/run.bat", "@echo off\r\nrem the game\r\ntool.exe one %1\r\n");
    Write("games/dos.exe", "MZ not a program of this machine");
    const std::string out = (shell.dir / "ran.txt").string();
    struct Case {
        const char* file;
        bool comspec;
        const char* logged;
        bool ran;
    } cases[] = {
        {"C:\\GAMES\\RUN.BAT", true, "SYSTEM Kernel: RunDosProgram - C:\\GAMES\\RUN.BAT ended with exit code 3", true},
        {"C:\\GAMES\\RUN.BAT", false,
         "ERROR  Kernel: RunDosProgram - C:\\GAMES\\RUN.BAT could not be run: COMSPEC is not set", false},
        {"C:\\GAMES\\NONE.EXE", true, "ERROR  Kernel: RunDosProgram - C:\\GAMES\\NONE.EXE could not be run: not found",
         false},
        {"C:\\GAMES\\DOS.EXE", true,
         "ERROR  Kernel: RunDosProgram - C:\\GAMES\\DOS.EXE could not be run: not a program of this machine", false},
    };
    std::string batchRun;
    for (const Case& c : cases) {
        std::filesystem::remove(out);
        std::map<std::string, std::string> env = {{"OUT", out}};
        if (c.comspec) env["COMSPEC"] = "C:\\COMMAND.COM";
        else env["COMSPEC"] = "";
        ASSERT_EQ(shell.run(std::string("open ") + c.file + "\ntick 2\nkey Enter\ntick 2\nexit\n", env), 1)
            << shell.stderrText;
        EXPECT_TRUE(Logged(c.logged)) << c.file << "\n" << Log();
        EXPECT_EQ(std::filesystem::exists(out), c.ran) << c.file;
        if (c.ran) batchRun = kemra::testing::ReadFile(out);
    }
    // The batch line ran in the batch file's folder; the empty %1 gave no argument.
    EXPECT_EQ(batchRun, std::filesystem::canonical(shell.dir / "games").string() + "\n[one]\n");
}

}  // namespace
