/*
 * Forces six printer conditions in turn on LPT2, captured to a temporary file, and checks both
 * status tests and which bytes arrive.
 */
#include "shell/programs/printing/PrinterPort.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Printer.h"

namespace kemra {
namespace {

namespace fs = std::filesystem;

TEST(PrinterPortTest, ReadyAndNoErrorTellABusyPrinterFromOneThatNeedsTheUser) {
    // The process id keeps test runs at the same time from sharing a capture file.
    const fs::path out = fs::temp_directory_path() / ("kemra-port-" + std::to_string(getpid()) + ".prn");
    struct Case {
        const char* conditions;
        bool ready, noError;
    } cases[] = {
        {"", true, true},          {"busy", false, true},     {"paperout", false, false},
        {"offline", false, false}, {"timeout", false, false}, {"error", false, false},
    };
    std::string error;
    PrinterPort::PrinterNumber = 1;  // LPT2
    ASSERT_TRUE(platform::printer::Configure(1, "file:" + out.string(), error)) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conditions);
        ASSERT_TRUE(platform::printer::ForceConditions(1, c.conditions, error));
        EXPECT_EQ(PrinterPort::Ready(), c.ready);
        EXPECT_EQ(PrinterPort::NoError(), c.noError);
        // Sent in all six cases, but only the first is ready, so the file gets a single 'a'.
        PrinterPort::SendByte('a');  // taken only by a ready printer
    }
    // The last case left "error" forced; uncleared, it would lose the form feed too.
    ASSERT_TRUE(platform::printer::ForceConditions(1, "", error));
    PrinterPort::InitPrinter();
    PrinterPort::SendByte('\x0C');
    platform::printer::Reset();
    // The port number is global, so later tests need it back at 0.
    PrinterPort::PrinterNumber = 0;
    std::ifstream f(out, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "a\x0C");
    fs::remove(out);
}

}  // namespace
}  // namespace kemra
