/*
 * Checks the log's exact bytes on a scratch drive: the first test compares a whole file, opening
 * and closing lines included, and the second shows that a new Init discards the earlier contents.
 * Clock and memory budget are fixed for the exact comparison and put back afterwards.
 */
#include "shell/graphics/Log.h"

#include <gtest/gtest.h>

#include "platform/Bios.h"
#include "platform/DosFs.h"
#include "platform/Memory.h"
#include "platform/TestDrive.h"

using namespace kemra;

TEST(LogFile, LinesEntriesAndClosingAsWritten) {
    platform::testing::ScratchDrive d;
    platform::bios::UseVirtualClock(true);
    platform::dos::FixClock(2026, 3, 7, 9, 5, 2);
    std::size_t old = platform::mem::Budget();
    // A budget of 500000 above what is in use makes both memory figures in the expected text
    // 500000.
    platform::mem::SetBudget(platform::mem::Used() + 500000);

    Log::Init("kemra.log", true);
    LogError("Ini", "GetStr", "Key not found: Font");
    // Empty text still gives a line, made of the seven spaces of indent.
    LogCont("");
    LogDebug("Kernel", "", "TempDir = Temp\\");
    LogFatal("Gfx", "Init", "No mode");
    LogWrite("Filer  Job", "Copy", "x");
    // Flushed at once: the file is complete while the log is still open.
    EXPECT_NE(d.read("kemra.log").find("No mode\r\n"), std::string::npos);
    Log::Done();
    // Comes after Done, so it must leave no trace in the expected text.
    LogSystem("Lost", "After", "closed");

    const char* expected =
        "SYSTEM Log: Init - Log open: kemra.log\r\n"
        "       Date: 7/3/2026. Time: 9:5.2.\r\n"
        "       MaxAvail = 500000, MemAvail = 500000\r\n"
        "ERROR  Ini: GetStr - Key not found: Font\r\n"
        "       \r\n"
        "DEBUG  Kernel:  - TempDir = Temp\\\r\n"
        "FATAL  Gfx: Init - No mode\r\n"
        "Filer  Job: Copy - x\r\n"
        "SYSTEM Log: Done - Log normally closed: kemra.log\r\n"
        "       Date: 7/3/2026. Time: 9:5.2.\r\n"
        "       MaxAvail = 500000, MemAvail = 500000\r\n";
    EXPECT_EQ(d.read("kemra.log"), expected);

    platform::mem::SetBudget(old);
    platform::bios::UseVirtualClock(false);
}

TEST(LogFile, ReopeningEmptiesTheFile) {
    platform::testing::ScratchDrive d;
    Log::Init("a.log", false);
    LogSystem("X", "Y", "first");
    Log::Init("a.log", false);
    LogSystem("X", "Y", "second");
    Log::Done();
    std::string text = d.read("a.log");
    EXPECT_EQ(text.find("first"), std::string::npos);
    EXPECT_NE(text.find("SYSTEM X: Y - second\r\n"), std::string::npos);
    // Searching backwards from position 0 can only match at the start, so this tests how the file
    // begins.
    EXPECT_EQ(text.rfind("SYSTEM Log: Init", 0), 0u);
}
