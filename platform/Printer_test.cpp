#include "platform/Printer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace platform::printer {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class PrinterPort : public testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "kemra-lpt-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        dir = tmpl;
        Reset();
    }
    void TearDown() override {
        Reset();
        fs::remove_all(dir);
    }
    static void Use(uint16_t port, const std::string& spec, const std::string& conditions = "") {
        std::string error;
        ASSERT_TRUE(Configure(port, spec, error)) << error;
        ASSERT_TRUE(ForceConditions(port, conditions, error)) << error;
    }
    static bool Ready(uint8_t st) { return (st & stNotBusy) && !(st & (stPaperOut | stIoError | stTimeOut)); }
};

TEST_F(PrinterPort, TheCaptureFileReceivesEveryByteOfEachPortApart) {
    Use(0, "file:" + (dir / "one.prn").string());
    Use(2, "file:" + (dir / "three.prn").string());
    EXPECT_EQ(Init(0), stNotBusy | stSelected);
    for (uint8_t b : {0x1B, 0x39, 0x00, 0xFF}) EXPECT_TRUE(Ready(Send(0, b)));
    Send(2, 'x');
    EndJob(0);
    Send(0, 0x0C);  // a later byte is appended, not written over the file
    Reset();
    EXPECT_EQ(Slurp(dir / "one.prn"), std::string("\x1B\x39\x00\xFF\x0C", 5));
    EXPECT_EQ(Slurp(dir / "three.prn"), "x");
}

TEST_F(PrinterPort, ForcedConditionsGiveTheirStatusBitsAndTakeNoByte) {
    struct Case {
        const char* conditions;
        uint8_t set, clear;
        bool takes;
    } cases[] = {
        {"", stNotBusy | stSelected, stPaperOut | stIoError | stTimeOut, true},
        {"busy", stSelected, stNotBusy | stIoError, false},
        {"paperout", stPaperOut | stIoError, stNotBusy, false},
        {"offline", stIoError, stNotBusy | stSelected, false},
        {"error", stIoError, 0, false},
        {"timeout", stTimeOut, 0, false},
        {" busy , timeout", stTimeOut, stNotBusy, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conditions);
        const fs::path out = dir / "c.prn";
        fs::remove(out);
        Use(0, "file:" + out.string(), c.conditions);
        const uint8_t st = Status(0);
        EXPECT_EQ(st & c.set, c.set);
        EXPECT_EQ(st & c.clear, 0);
        const uint8_t sent = Send(0, 'A');
        EndJob(0);
        EXPECT_EQ(Slurp(out), c.takes ? "A" : "");
        if (!c.takes) {
            EXPECT_TRUE(sent & stTimeOut);
        }
    }
    std::string error;
    EXPECT_FALSE(ForceConditions(0, "nopaper", error));
    EXPECT_NE(error.find("nopaper"), std::string::npos);
}

TEST_F(PrinterPort, MissingPrintersAndBadSettingsAreNotReady) {
    Use(1, "none");
    EXPECT_EQ(Status(1), stTimeOut | stIoError);
    EXPECT_FALSE(Ready(Send(1, 'A')));
    EXPECT_EQ(Status(7), stTimeOut | stIoError);  // no LPT8
    // A device that is not plugged in: not selected, with an error; it is found once it appears.
    const fs::path dev = dir / "lp0";
    Use(0, "device:" + dev.string());
    EXPECT_EQ(Status(0) & (stSelected | stIoError), stIoError);
    std::ofstream(dev).close();
    EXPECT_TRUE(Ready(Status(0)));
    EXPECT_TRUE(Ready(Send(0, 'Z')));
    EndJob(0);
    EXPECT_EQ(Slurp(dev), "Z");
    // A capture file in a folder that does not exist.
    Use(0, "file:" + (dir / "no" / "such.prn").string());
    EXPECT_FALSE(Ready(Status(0)));
    std::string error;
    for (const char* bad : {"", "file:", "lpt1", "device:", "lp:"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Configure(0, bad, error));
    }
}

TEST_F(PrinterPort, ADeviceThatTakesNoMoreIsBusyAndTheBytesWait) {
    // A device whose reader has stopped reading: once its buffer is full it is busy, not in error.
    const fs::path dev = dir / "slow";
    ASSERT_EQ(mkfifo(dev.c_str(), 0600), 0);
    const int reader = open(dev.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    Use(0, "device:" + dev.string());
    std::size_t sent = 0;
    while (Ready(Status(0)) && sent < (1u << 24)) sent += Ready(Send(0, 'x'));
    const uint8_t st = Status(0);
    EXPECT_EQ(st & (stNotBusy | stIoError | stPaperOut), 0) << int(st);
    EXPECT_TRUE(Send(0, 'y') & stTimeOut);
    // The reader catches up: the printer is ready again, and every byte it took arrived.
    std::string got(sent + 1, '\0');
    EXPECT_EQ(read(reader, got.data(), got.size()), ssize_t(sent));
    EXPECT_TRUE(Ready(Status(0)));
    close(reader);
}

TEST_F(PrinterPort, ThePrintQueueGetsTheJobThroughLpAsAnArgumentVector) {
    // A stand-in lp: it records its arguments one a line and the bytes it reads.
    const fs::path bin = dir / "bin";
    fs::create_directories(bin);
    {
        std::ofstream s(bin / "lp");
        // The data file appears whole once lp has read to the end: the job has ended.
        s << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$FAKE_LP_OUT.args\"\n"
          << "cat > \"$FAKE_LP_OUT.part\" && mv \"$FAKE_LP_OUT.part\" \"$FAKE_LP_OUT.data\"\n";
    }
    fs::permissions(bin / "lp", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    setenv("FAKE_LP_OUT", (dir / "job").c_str(), 1);
    const std::string queue = "office; rm -rf $HOME 'x'";
    Use(0, "lp:" + queue);
    const std::string job = std::string("\x1B\x39Привіт\r\n\x0C", 12);
    for (char c : job) ASSERT_TRUE(Ready(Send(0, uint8_t(c))));
    EndJob(0);
    EXPECT_EQ(Slurp(dir / "job.args"), "-o\nraw\n-d\n" + queue + "\n");
    EXPECT_EQ(Slurp(dir / "job.data"), job);

    // A job also ends by itself once no byte has come for the gap.
    fs::remove(dir / "job.data");
    SetJobGap(0.05);
    Send(0, 'Q');
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Slurp(dir / "job.data") != "Q" && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Slurp(dir / "job.data"), "Q");
    SetJobGap(5.0);

    // An lp that fails (or is missing) is an I/O error until the printer is initialised again.
    {
        // A new file renamed over the old one: the last lp may still be reading its script.
        std::ofstream s(bin / "lp.new");
        s << "#!/bin/sh\ncat > /dev/null\nexit 1\n";
    }
    fs::permissions(bin / "lp.new", fs::perms::owner_all);
    fs::rename(bin / "lp.new", bin / "lp");
    Send(0, 'A');
    EndJob(0);
    EXPECT_TRUE(Status(0) & stIoError);
    EXPECT_TRUE(Ready(Init(0)));
    setenv("PATH", dir.c_str(), 1);  // no lp at all
    EXPECT_TRUE(Send(0, 'A') & stIoError);
    setenv("PATH", oldPath.c_str(), 1);
    unsetenv("FAKE_LP_OUT");
}

}  // namespace
}  // namespace platform::printer
