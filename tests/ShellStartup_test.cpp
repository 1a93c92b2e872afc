#include <gtest/gtest.h>

#include "tests/ShellRun.h"

using kemra::testing::ReadFile;
using kemra::testing::ShellRun;

// The log of a start-up and an immediate exit, with the clock, speed and heap fixed.
// Set KEMRA_UPDATE_GOLDEN=1 to rewrite the golden file after a deliberate change to the start-up.
TEST(ShellStartup, LogsTheStartUpInOrderAndEndsWithExitCodeOne) {
    ShellRun shell;
    ASSERT_EQ(shell.run("tick 5\nexit\n"), 1) << shell.stderrText;
    std::string log = shell.read("kemra.log");
    std::string golden = std::string(KEMRA_GOLDEN_DIR) + "/startup.log";
    if (std::getenv("KEMRA_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << log;
    EXPECT_EQ(log, ReadFile(golden));
    // The kernel's own lines of its start and end, in their order.
    std::size_t at = 0;
    for (const char* line :
         {"SYSTEM Kernel: Init - Kernel init sequence started\r\n", "DEBUG  Kernel: Init - TempDir = Temp\\\r\n",
          "SYSTEM Kernel: Done - Kernel shutdown sequence started\r\n",
          "DEBUG  Kernel: Done - Loading Steps = ", "SYSTEM Log: Done - Log normally closed: kemra.log"}) {
        const std::size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << line;
        if (found != std::string::npos) at = found;
    }
}

TEST(ShellStartup, MissingSettingsAreWrittenWithTheirDefaults) {
    ShellRun shell;
    std::filesystem::remove(shell.dir / "kemra.ini");
    ASSERT_EQ(shell.run("exit\n"), 1) << shell.stderrText;
    std::string ini = shell.read("KEMRA.INI") + shell.read("kemra.ini");
    EXPECT_NE(ini.find("[Keyboard]\r\nRepeatDelay=1\r\nRepeatSpeed=12\r\n"), std::string::npos) << ini;
    EXPECT_NE(shell.read("kemra.log").find("File not found, ignoring"), std::string::npos);
}

TEST(ShellStartup, ADamagedKemraIniIsKeptAndItsReadableKeysStay) {
    ShellRun shell;
    // The first header is damaged, so the keys after it stand before any section.
    const std::string damaged =
        "Graphics]\r\nX=800\r\n[Mouse\r\nSpeed=16\r\n\x01\x02 junk\r\n[Boot]\r\nWinBGMode=METAL\r\n";
    std::ofstream(shell.dir / "kemra.ini", std::ios::binary) << damaged;
    ASSERT_EQ(shell.run("run Sample\ntick 2\nexit\n"), 1) << shell.stderrText;
    EXPECT_EQ(shell.read("KEMRA.INI.bad"), damaged);
    const std::string ini = shell.read("kemra.ini");
    EXPECT_NE(ini.find("[Mouse]\r\nSpeed=16\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[Boot]\r\nWinBGMode=METAL\r\n"), std::string::npos) << ini;
    EXPECT_NE(shell.read("kemra.log").find("Damaged INI file kept as: KEMRA.INI.bad"), std::string::npos);
}

TEST(ShellStartup, ABadScriptLineStopsTheRunWithExitCodeTwo) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"tick 5\ntick five\n", "script.txt:2: tick takes one count of ticks"},
        {"key Enter\nwarp 9\n", "script.txt:2: unknown command: warp"},
    };
    for (const auto& c : cases) {
        ShellRun shell;
        EXPECT_EQ(shell.run(c.script), 2) << c.script;
        EXPECT_NE(shell.stderrText.find(c.message), std::string::npos) << shell.stderrText;
    }
}

TEST(ShellStartup, AScriptThatCannotBeReadStopsTheRunWithExitCodeTwo) {
    ShellRun shell;
    std::filesystem::create_directory(shell.dir / "folder");
    struct Case {
        std::string script, message;
    } cases[] = {
        {(shell.dir / "folder").string(), "is a folder, not a script"},
        {(shell.dir / "missing.txt").string(), "cannot read the script"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell.run("", {{"KEMRA_SCRIPT", c.script}}), 2) << c.script;
        EXPECT_NE(shell.stderrText.find(c.script + ": " + c.message), std::string::npos) << shell.stderrText;
    }
}

TEST(ShellStartup, WithoutADisplayOrAScriptTheShellSaysSoAndStops) {
    ShellRun shell;
    const std::string cmd = "cd '" + shell.dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                            "-u KEMRA_SCRIPT DOS_DRIVES='C=" + shell.dir.string() + "' timeout 20 '" + KEMRA_BINARY +
                            "' 2>'" + (shell.dir / "stderr.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << "124 means it ran unseen until the time-out";
    EXPECT_NE(shell.read("stderr.txt").find("kemra: cannot open a window: no display"), std::string::npos)
        << shell.read("stderr.txt");
}

TEST(ShellStartup, TheEndOfTheScriptEndsTheShell) {
    ShellRun shell;
    EXPECT_EQ(shell.run("tick 2\n"), 1) << shell.stderrText;
    EXPECT_NE(shell.read("kemra.log").find("Log normally closed: kemra.log"), std::string::npos);
}
