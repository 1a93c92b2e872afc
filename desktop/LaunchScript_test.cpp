/*
 * Checks the launch text functions and the menu tables without starting any program. Most tests
 * run a list of inputs and print the failing one with the message. The script test compares whole
 * scripts, so the order of lines and every CR LF count. The dispatch test passes in a launch
 * function that only records its calls, which makes their number and order visible.
 */
#include "desktop/LaunchScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(QevoLaunchScript, LinesForProgramsAndBatchCommands) {
    struct Case {
        const char* command;
        const char* folder;
        const char* start;
        const char* want;
    };
    // Each script ends with the same two lines, because "C:" is passed as the desktop's drive
    // whatever drive the case itself uses. The "\tools\" case has no drive and so gets no drive
    // line. In the kwm case both folders are equal, yet the folder is entered only once, since a
    // program is started by its path.
    const Case cases[] = {
        {"prog.exe", "c:\\deskapps\\", "d:\\work\\",
         "d:\r\ncd \\work\r\n@echo Loading application...\r\nc:\\deskapps\\prog.exe\r\nC:\r\ncd \\desktop\r\n"},
        {"prog.exe", "c:\\deskapps\\", "\\tools\\",
         "cd \\tools\r\n@echo Loading application...\r\nc:\\deskapps\\prog.exe\r\nC:\r\ncd \\desktop\r\n"},
        {"setscr.bat 800 600 8888", "", "",
         "@echo Loading application...\r\ncall setscr.bat 800 600 8888\r\nC:\r\ncd \\desktop\r\n"},
        {"go.bat x", "c:\\deskapps\\net\\", "",
         "@echo Loading application...\r\nc:\r\ncd \\deskapps\\net\r\ncall go.bat x\r\nC:\r\ncd \\desktop\r\n"},
        {"kwm", "c:\\deskapps\\kwm\\", "c:\\deskapps\\kwm\\",
         "c:\r\ncd \\deskapps\\kwm\r\n@echo Loading application...\r\nc:\\deskapps\\kwm\\kwm\r\nC:\r\ncd "
         "\\desktop\r\n"},
        // A start folder at a drive's root stays the root; one without a trailing backslash keeps
        // its last letter.
        {"a.exe", "", "d:\\", "d:\r\ncd \\\r\n@echo Loading application...\r\na.exe\r\nC:\r\ncd \\desktop\r\n"},
        {"a.exe", "", "d:\\work", "d:\r\ncd \\work\r\n@echo Loading application...\r\na.exe\r\nC:\r\ncd \\desktop\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qevo::build_launch_script(c.command, c.folder, c.start, "C:"), c.want) << c.command;
}

TEST(QevoLaunchScript, BatchTestProgramFileAndUnsafeText) {
    EXPECT_TRUE(qevo::is_batch_command("setscr.bat 1 2"));
    // The test looks for ".bat" anywhere in the text and not for a file extension, so "a.bath"
    // counts too.
    EXPECT_TRUE(qevo::is_batch_command("a.bath"));
    EXPECT_FALSE(qevo::is_batch_command("A.BAT"));  // case-sensitive
    EXPECT_EQ(qevo::program_file("prog.exe -x y", "c:\\deskapps\\"), "c:\\deskapps\\prog.exe");
    // With an empty folder the result is just the first word of the command.
    EXPECT_EQ(qevo::program_file("keyb gr", ""), "keyb");
    // One case for each refused kind: line ends, both redirections, the pipe, and a control
    // character, here escape (27).
    for (const char* bad : {"a\r\nformat c:", "a > nul", "a | b", "a < c", "a\x1b"})
        EXPECT_TRUE(qevo::unsafe_for_batch(bad)) << bad;
    EXPECT_FALSE(qevo::unsafe_for_batch("c:\\deskapps\\kwm\\kwm -d 3"));
}

TEST(QevoLaunchScript, SplitsWordsAtBlanks) {
    EXPECT_EQ(qevo::split_words("  keyb   gr "), (std::vector<std::string>{"keyb", "gr"}));
    // A semicolon is an ordinary character here: "a;rm" stays one word because only blanks and
    // tabs separate words.
    EXPECT_EQ(qevo::split_words("a;rm -rf /"), (std::vector<std::string>{"a;rm", "-rf", "/"}));
    EXPECT_TRUE(qevo::split_words("   ").empty());
}

TEST(QevoLaunchScript, PingAnswerMustBeHostOrAddress) {
    // "fe80::1" takes the branch for names with a colon; the others are checked label by label, so
    // the IPv4 address passes as four labels made of digits.
    for (const char* ok : {"www.debian.org", "192.168.0.1", "localhost", "fe80::1", "a-b.c"})
        EXPECT_TRUE(qevo::is_host_name_or_address(ok)) << ok;
    // "a..b" and "." fail on an empty label, "-t" and "host-.org" on a hyphen at the edge of a
    // label, and the rest, apart from the empty string, on a character that no label may hold.
    for (const char* bad : {"", "a b", "x;del *.*", "-t", "host-.org", "a..b", "x&y", "%1", ".", "a/b"})
        EXPECT_FALSE(qevo::is_host_name_or_address(bad)) << bad;
}

TEST(QevoLaunchScript, FileTypeDispatch) {
    struct Call {
        std::string text, folder, start;
        // EXPECT_EQ compares the vectors element by element and needs this operator; the defaulted
        // form compares all three strings.
        bool operator==(const Call&) const = default;
    };
    struct Case {
        const char* path;
        bool executable;
        std::vector<Call> want;
    };
    // An empty list means that nothing may be launched, as for the unknown type ".bin". The "tool"
    // case runs directly with no folder, since its path is already complete.
    const Case cases[] = {
        {"c:/docs/note.txt", false, {{"editor c:\\docs\\note.txt", "c:\\deskapps\\", ""}}},
        {"c:/bin/run.bat",
         true,  // a batch file opens in the editor rather than running
         {{"editor c:\\bin\\run.bat", "c:\\deskapps\\", ""}}},
        {"c:/pics/a.png", false, {{"vimora c:\\pics\\a.png", "c:\\deskapps\\", ""}}},
        {"c:/doc/a.pdf", false, {{"mupdf c:\\doc\\a.pdf", "c:\\deskapps\\mupdf\\", ""}}},
        {"c:/bin/tool", true, {{"c:\\bin\\tool", "", ""}}},
        {"c:/data/x.bin", false, {}},
        // Each test runs on the text the earlier ones left.
        {"c:/q/a.txt.png",
         false,
         {{"editor c:\\q\\a.txt.png", "c:\\deskapps\\", ""}, {"vimora editor c:\\q\\a.txt.png", "c:\\deskapps\\", ""}}},
    };
    for (const Case& c : cases) {
        std::vector<Call> got;
        // The recorder returns at once, which to the dispatcher means that the desktop goes on, so
        // it continues with its later tests. That is how the last case comes to have two calls.
        qevo::dispatch_chosen_file(c.path, c.executable,
                                   [&got](const std::string& t, const std::string& f, const std::string& s) {
                                       got.push_back({t, f, s});
                                   });
        EXPECT_EQ(got, c.want) << c.path;
    }
}

TEST(QevoLaunchScript, MenuTables) {
    auto code = [](const char* label) -> std::string {
        for (const auto& k : qevo::kKeyboardLayouts)
            if (std::string(k.label) == label) return k.value;
        // A label that is not in the table gives an empty string, so a renamed entry shows up as a
        // failed comparison.
        return {};
    };
    EXPECT_EQ(code("Germany"), "gr");
    EXPECT_EQ(code("Finland"), "su");
    EXPECT_EQ(code("Switzerland"), "sf");
    // Each layout of the menu has its X layout; a code of none has none.
    for (const auto& k : qevo::kKeyboardLayouts) EXPECT_FALSE(qevo::xkb_layout_of(k.value).layout.empty()) << k.value;
    EXPECT_EQ(qevo::xkb_layout_of("gr").layout, "de");
    // Both fields are checked because "ch" alone would select the Swiss German layout.
    EXPECT_EQ(qevo::xkb_layout_of("sf").layout + "(" + qevo::xkb_layout_of("sf").variant + ")", "ch(fr)");
    EXPECT_EQ(qevo::xkb_layout_of("hu").layout, "hu");
    EXPECT_TRUE(qevo::xkb_layout_of("xx").layout.empty());
    // Fixed indexes pin the order of the rows as well as their content. Row 15 is the v2 card,
    // directly after the very similar v3 entry, so swapping the two would be noticed.
    EXPECT_STREQ(qevo::kScreenModes[4].label, " 800x600 - 32 bit");
    EXPECT_STREQ(qevo::kScreenModes[4].value, "800 600 8888");
    EXPECT_STREQ(qevo::kNetworkCards[15].label, "Linksys - EG1032v2");
    EXPECT_STREQ(qevo::kNetworkCards[15].value, "EG1032ODI");
}
