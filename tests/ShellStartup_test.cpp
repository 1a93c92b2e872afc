#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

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

// The log's own frame, checked apart from the golden file: the first lines, the last lines and their
// figures worked from the fixed settings (date, heap), and the kernel's lines between them in order.
TEST(ShellStartup, TheLogOpensAndClosesWithTheDateAndTheHeapInTheirForm) {
    struct Case {
        const char* date;   // KEMRA_DATE
        const char* stamp;  // the stamp: plain numbers, no leading zeros, no hundredths
    } cases[] = {
        {"2026-12-31 10:20:30", "       Date: 31/12/2026. Time: 10:20.30.\r\n"},
        {"2027-03-05 09:04:07", "       Date: 5/3/2027. Time: 9:4.7.\r\n"},
        {"2027-01-01 00:00:00", "       Date: 1/1/2027. Time: 0:0.0.\r\n"},
    };
    for (const Case& c : cases) {
        ShellRun shell;
        ASSERT_EQ(shell.run("tick 5\nexit\n", {{"KEMRA_DATE", c.date}}), 1) << shell.stderrText;
        const std::string log = shell.read("kemra.log");
        const std::string opening = std::string("SYSTEM Log: Init - Log open: kemra.log\r\n") + c.stamp +
                                    "       MaxAvail = 4000000, MemAvail = 4000000\r\n";
        EXPECT_EQ(log.substr(0, opening.size()), opening) << c.date;
        // The end: the closing line, the same stamp, and what the heap holds then (no more than at the start).
        const std::regex closing(std::string("SYSTEM Log: Done - Log normally closed: kemra\\.log\r\n") +
                                 std::regex_replace(c.stamp, std::regex(R"([.])"), R"(\.)") +
                                 "       MaxAvail = ([0-9]+), MemAvail = ([0-9]+)\r\n$");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(log, m, closing)) << c.date << "\n"
                                                        << log.substr(log.size() > 400 ? log.size() - 400 : 0);
        EXPECT_LE(std::stol(m[1]), 4000000);
        EXPECT_LE(std::stol(m[1]), std::stol(m[2]));
        // Between them, in this order: the kernel starts, then reads kemra.ini and opens the graphics; at the
        // end it counts its loading steps, then the graphics close.
        std::size_t at = opening.size();
        for (const char* line :
             {"SYSTEM Kernel: Init - Kernel init sequence started\r\nDEBUG  Kernel: Init - TempDir = "
              "Temp\\\r\n",
              "SYSTEM Ini: Load - Loading INI file: kemra.ini\r\n",
              "SYSTEM Gfx: Init - Graphics init sequence started\r\n",
              "SYSTEM Kernel: Done - Kernel shutdown sequence started\r\nDEBUG  Kernel: Done - "
              "Loading Steps = ",
              "SYSTEM Gfx: Init - Graphics shutdown sequence started\r\n",
              "SYSTEM Log: Done - Log normally closed: kemra.log\r\n"}) {
            const std::size_t found = log.find(line, at);
            ASSERT_NE(found, std::string::npos) << c.date << ": " << line;
            at = found + std::strlen(line);
        }
        const std::regex steps("Loading Steps = [1-9][0-9]*\r\n");
        EXPECT_TRUE(std::regex_search(log, steps)) << "a plain count of the steps";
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
