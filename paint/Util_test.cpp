/*
 * Exercises the formatting, the text buffer, the command line and the reports with GoogleTest. The
 * buffer tests check length and capacity along with the text, since growth and the terminator's
 * room depend on both. The command-line tests build their arguments with Args, which must outlive
 * the CommandLine that points into it. Each keeps a single CommandLine in the test process, and
 * its destructor clears the registration for the next test; cases that abort run as death tests in
 * a child process.
 */
#include "paint/Util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace paint {
namespace {

TEST(StrPrintf, FormatsIntoExactlySizedText) {
    char* s = str_printf("%s=%d", "width", 640);
    EXPECT_STREQ(s, "width=640");
    std::free(s);
    std::string big(5000, 'q');
    s = str_printf("[%s]", big.c_str());
    EXPECT_EQ(std::strlen(s), 5002u);
    std::free(s);
}

// The 127th character finds 126 + 1 below 128 and fits; the 128th finds 127 + 1 equal to 128 and
// grows the buffer to 256.
TEST(StringBuffer, GrowsInStepsOf128AndKeepsRoomForTheTerminator) {
    StringBuffer b;
    EXPECT_EQ(b.capacity(), 0);
    EXPECT_STREQ(b.text(), "");
    for (int i = 0; i < 127; ++i) b.add_char('a');
    EXPECT_EQ(b.capacity(), 128);
    EXPECT_EQ(b.length(), 127);
    b.add_char('b');
    EXPECT_EQ(b.capacity(), 256);
    EXPECT_EQ(b.length(), 128);
    EXPECT_EQ(std::string(b.text()), std::string(127, 'a') + "b");

    StringBuffer c;
    c.add("hello");
    EXPECT_EQ(c.capacity(), 5 + 128);
    c.add(", world");
    c.printf(" %d", 42);
    c.add_and_free(str_printf("%c", '!'));
    EXPECT_STREQ(c.text(), "hello, world 42!");
    // After take the text belongs to the test, which frees it, and the buffer must look newly
    // built.
    char* taken = c.take();
    EXPECT_STREQ(taken, "hello, world 42!");
    std::free(taken);
    EXPECT_EQ(c.capacity(), 0);
    EXPECT_EQ(c.length(), 0);
    EXPECT_STREQ(c.text(), "");
}

TEST(StringBuffer, ReplaceAll) {
    static const std::string long_run(300, 'L');
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"v$VERSION$ and $VERSION$.", "$VERSION$", "0.95", "v0.95 and 0.95."},
        {"aaa", "a", "aa", "aaaaaa"},  // a replacement holding the pattern does not loop
        {"abcabc", "abc", "", ""},
        {"nothing here", "zz", "y", "nothing here"},
        {"xx", "x", long_run.c_str(), nullptr},  // grows past the capacity
    };
    // A null expected text stands for 600 letters, two runs of 300. That case starts with capacity
    // 130 and reallocates at both hits: lengths 301 and 600 exceed capacities 130 and 429.
    for (const Case& c : cases) {
        StringBuffer b;
        b.add(c.text);
        std::string replacement = c.replacement;
        b.replace_all(c.pattern, replacement.c_str());
        std::string expected = c.expected ? c.expected : std::string(600, 'L');
        EXPECT_EQ(b.text(), expected) << c.text << " / " << c.pattern;
        EXPECT_EQ(b.length(), static_cast<int>(expected.size()));
        EXPECT_LT(b.length(), b.capacity());
    }
}

// The pointers are taken once all strings are in place, because moving a short string can move its
// characters. The closing null imitates main's argv and is not counted by argc.
struct Args {
    explicit Args(std::vector<std::string> a) : strings(std::move(a)) {
        for (auto& s : strings) pointers.push_back(s.data());
        pointers.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(strings.size()); }
    char** argv() { return pointers.data(); }
    std::vector<std::string> strings;
    std::vector<char*> pointers;
};

TEST(CommandLine, ToolkitOptionsFirstThenOwnOptionsBeforeTheEndMark) {
    Args a({"korvadine", "-scheme", "plastic", "a.bmp", "--", "--help"});
    CommandLine line(a.argc(), a.argv());
    EXPECT_EQ(CommandLine::instance(), &line);
    EXPECT_TRUE(line.used(1));
    EXPECT_TRUE(line.used(2));
    EXPECT_TRUE(line.used(4));
    // The end mark is at index 4, so the search stops before "--help" at 5; next_file later
    // returns that index as a file.
    EXPECT_FALSE(line.has("--help"));
    int f = line.next_file();
    ASSERT_EQ(f, 3);
    EXPECT_STREQ(line.argument(f), "a.bmp");
    EXPECT_EQ(line.next_file(), 5);
    EXPECT_EQ(line.next_file(), 0);
}

TEST(CommandLine, FindFlagsTheOptionSoItIsNoFileName) {
    Args a({"korvadine", "x.png", "-v", "y.xpm"});
    CommandLine line(a.argc(), a.argv());
    EXPECT_EQ(line.find("-v"), 2);
    EXPECT_EQ(line.find("-q"), 0);
    // Index 2 was flagged by find, so the files come out as 1 and 3.
    EXPECT_EQ(line.next_file(), 1);
    EXPECT_EQ(line.next_file(), 3);
    EXPECT_EQ(line.next_file(), 0);
}

TEST(CommandLineDeathTest, OneInstanceOnly) {
    Args a({"korvadine"});
    // The first "Internal error:" is the heading fatal_error prints, the second belongs to the
    // message itself.
    EXPECT_DEATH(CommandLine::instance(), "Internal error:\nInternal error:No program defined");
    EXPECT_DEATH(
        {
            CommandLine first(a.argc(), a.argv());
            CommandLine second(a.argc(), a.argv());
        },
        "2 program classes defined");
}

TEST(Reports, WarningGoesOnFatalErrorAborts) {
    ::testing::internal::CaptureStderr();
    warning("count %d", 3);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Warning:Internal error:\ncount 3\n");
    EXPECT_DEATH(fatal_error("broken %s", "ring"), "Internal error:\nbroken ring\n");
}

}  // namespace
}  // namespace paint
