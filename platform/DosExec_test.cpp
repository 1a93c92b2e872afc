#include "platform/DosExec.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/TestDrive.h"

namespace platform::dosexec {
namespace {

class DosExecTest : public ::testing::Test {
protected:
    testing::ScratchDrive drive;

    // A host program that writes the folder it ran in and each argument it got, one a line.
    void Recorder(const std::string& rel) {
        // The first redirection empties the record and the later ones append, so a record holds
        // one run only. The quoted "$@" keeps an empty argument as its own "[]" line.
        drive.write(rel, "#!/bin/sh\npwd > \"$REC\"\nfor a in \"$@\"; do echo \"[$a]\" >> \"$REC\"; done\nexit 7\n");
        chmod(drive.host(rel).c_str(), 0755);
    }
    void SetUp() override { setenv("REC", drive.host("rec.txt").c_str(), 1); }
    void TearDown() override { unsetenv("REC"); }
    // Links in the scratch path are resolved so that the text can equal the folder the script
    // reports.
    std::string Folder(const std::string& rel) const { return std::filesystem::canonical(drive.host(rel)).string(); }
};

TEST_F(DosExecTest, ArgumentsReachTheProgramAsTheyAreAndNoShellReadsThem) {
    Recorder("bin/rec.exe");
    ASSERT_TRUE(dos::ChDir("C:\\BIN"));
    const Result r = RunProgram("rec", {"$(touch gone)", "a;b", "two words", ""});
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_EQ(drive.read("rec.txt"), Folder("bin") + "\n[$(touch gone)]\n[a;b]\n[two words]\n[]\n");
    EXPECT_FALSE(std::filesystem::exists(drive.host("bin/gone")));
}

TEST_F(DosExecTest, WhatCannotRunSaysWhy) {
    drive.write("dos.com", "MZ");
    chmod(drive.host("dos.com").c_str(), 0755);
    struct Case {
        const char* name;
        const char* error;
    } cases[] = {{"C:\\NONE.EXE", "not found"},
                 {"dos.com", "not a program of this machine"},
                 {"no-such-host-program-here", "not found"}};
    for (const Case& c : cases) {
        const Result r = RunProgram(c.name, {});
        EXPECT_FALSE(r.started) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
    }
}

TEST_F(DosExecTest, ABatchFileRunsLineByLineAndItsSettingsEndWithIt) {
    Recorder("game/tool.exe");
    // %1 comes from the call, WHO from the batch file itself and the last name from the host
    // environment, giving one, two, three.
    drive.write("game/go.bat",
                "@echo off\r\nrem set up\r\nset WHO=two\r\ncd \\GAME\r\ntool.exe %1 %WHO% %KEMRA_EXEC_TEST%\r\n");
    setenv("KEMRA_EXEC_TEST", "three", 1);
    const Result r = RunBatch("C:\\GAME\\GO.BAT", {"one"});
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_EQ(drive.read("rec.txt"), Folder("game") + "\n[one]\n[two]\n[three]\n");
    EXPECT_EQ(std::getenv("WHO"), nullptr);
    EXPECT_STREQ(std::getenv("KEMRA_EXEC_TEST"), "three");
    unsetenv("KEMRA_EXEC_TEST");
    EXPECT_FALSE(RunBatch("C:\\GAME\\NONE.BAT", {}).started);
}

}  // namespace
}  // namespace platform::dosexec
