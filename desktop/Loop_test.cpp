// The launcher's batch interpreter: lines are carried out one by one, never handed to a shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "toolkit-dos/testing/XDriver.h"

namespace fs = std::filesystem;
namespace t = tkdos::testing;

TEST(QevoLoopBatch, CarriesOutLinesWithoutShell) {
    fs::path root = fs::temp_directory_path() / ("qevo_loop_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Tools");
    std::ofstream(root / "Tools" / "inner.bat", std::ios::binary) << "@echo inner %1\r\n";
    std::ofstream(root / "outer.bat", std::ios::binary) << "@echo off\r\n"
                                                           "rem a remark\r\n"
                                                           "set GREETING=%1\r\n"
                                                           "echo %GREETING% and %2\r\n"
                                                           "cd \\TOOLS\r\n"
                                                           "call INNER.BAT deep\r\n"
                                                           "echo x;touch ..\\pwned\r\n"
                                                           "printf [%s] a;touch b\r\n"
                                                           "no-such-program\r\n";
    std::string out =
        t::capture({"env", "DOS_DRIVES=C=" + root.string(), "sh", "-c",
                    "cd " + root.string() + " && exec python3 " + QIRAL_LOOP + " --batch outer.bat hello world"});
    EXPECT_EQ(out,
              "hello and world\n"
              "inner deep\n"
              "x;touch ..\\pwned\n"
              "[a;touch]"  // one argument: the words of the line, no shell in between
              "[b]"
              "Bad command or file name\n");
    EXPECT_FALSE(fs::exists(root / "pwned"));
    EXPECT_FALSE(fs::exists(root / "Tools" / "b"));
    fs::remove_all(root);
}

// Bytes above 0x7F (a code page 866 name) reach folders, programs and the screen unchanged.
TEST(QevoLoopBatch, PassesBytesAboveAsciiUnchanged) {
    fs::path root = fs::temp_directory_path() / ("qevo_loop_866_" + std::to_string(getpid()));
    fs::remove_all(root);
    const std::string folder = "\xa4\xae\xaa", file = "\xe4\xa0\xa9\xab.txt";  // "док", "файл.txt"
    fs::create_directories(root / folder);
    std::ofstream(root / folder / file) << "found\n";
    const std::string batch =
        "@echo off\r\necho \x8f\xe0\xa8\r\ncd " + folder + "\r\ncat " + file + "\r\nprintf [%s] " + file +
        "\r\nprintf [%s] \xe4\xc2\xa0\r\n";  // "ф┬а": in UTF-8 the last two would be a no-break space
    std::ofstream(root / "outer.bat", std::ios::binary) << batch;
    std::string out = t::capture({"env", "LC_ALL=C.UTF-8", "DOS_DRIVES=C=" + root.string(), "sh", "-c",
                                  "cd " + root.string() + " && exec python3 " + QIRAL_LOOP + " --batch outer.bat"});
    EXPECT_EQ(out, "\x8f\xe0\xa8\nfound\n[" + file + "][\xe4\xc2\xa0]");
    fs::remove_all(root);
}
