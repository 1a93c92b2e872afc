// The program wizard as a user meets it: opened from the main menu, both pages filled, the skeleton
// written and checked on the host; an existing file kept or replaced as answered; a name that would
// leave the folder refused with nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/Cp866.h"
#include "tests/ShellShots.h"

using kemra::testing::ShellRun;

namespace {

// The window at (100, 60), 410 x 330 (winpos.dat).
const std::string kPlace = "AppWiz\r\n100 60\r\n410 330\r\n\r\n";
std::string Click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\ntick 4\n"; }
// An input line of the first page emptied and typed into.
std::string Fill(int x, int y, const std::string& utf8) {
    std::string s = Click(x, y) + "key End\n";
    for (int i = 0; i < 3; ++i)
        s += "key Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\ntick 2\n";
    s += "key Backspace\nkey Backspace\nkey Backspace\ntick 2\n";  // the longest default, "Тестова програмка"
    return utf8.empty() ? s : s + "type " + utf8 + "\ntick 4\n";
}
std::string FileName(const std::string& utf8) { return Fill(390, 131, utf8); }
const std::string kComments = Click(293, 321), kHandlersPage = Click(218, 96), kGeneralPage = Click(140, 96);
// The handler boxes of the second page: OnPaint, OnIdle, OnMessage, OnKey.
std::string Handler(int n) { return Click(122, 145 + 20 * n); }
const std::string kMake = Click(322, 396) + "tick 20\n";
// The question's answers: the focus moves from "Нi" to "Так", which Space presses.
const std::string kYes = "key Tab\ntick 2\nkey Space\ntick 10\n", kOk = "key Enter\ntick 10\n";

class AppWiz : public ::testing::Test {
protected:
    ShellRun shell;
    void SetUp() override { std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << kPlace; }
    bool Logged(const std::string& utf8) const {
        return shell.read("kemra.log").find(platform::Utf8ToCp866(utf8, 'i')) != std::string::npos;
    }
    // Every file of the run's tree (and beside it) but the ones the shell itself keeps.
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(shell.dir))
            if (e.is_regular_file()) names.insert(std::filesystem::relative(e.path(), shell.dir).string());
        for (const char* kept : {"kemra.log", "autoexec.dat", "winpos.dat", "script.txt", "stderr.txt", "kemra.ini"})
            names.erase(kept);
        return names;
    }
};

TEST_F(AppWiz, BothPagesMakeTheSkeletonAndAnExistingFileIsKeptOrReplacedAsAnswered) {
    std::string first = kemra::testing::FromMainMenu(shell, "i_appwiz.bmp");
    first += FileName("Hello") + Fill(390, 161, "Пам'ять") + Fill(308, 221, "500") + Fill(390, 251, "GrayBox");
    first += kComments + kHandlersPage + Handler(0) + Handler(1) + Handler(3) + "key F9\ntick 2\n" + kGeneralPage;
    first += kMake + "exit\n";
    ASSERT_EQ(shell.run(first), 1) << shell.stderrText;
    const std::string made = shell.read("Hello.pas");
    ASSERT_FALSE(made.empty()) << "no Hello.pas";
    const std::string expectedLines[] = {
        "unit Hello;\r\n",
        "\tTHelloData = record\r\n\tend;\r\n",
        "procedure OnIdle(Me: PProg); far;\r\n",
        "function OnKey(Me: PProg; Key, ExtKey: Char): Boolean; far;\r\n",
        "\tMe^.OnIdle := OnIdle;\r\n\tMe^.OnKey := OnKey;\r\n\tMe^.OnClose := OnClose;\r\n",
        platform::Utf8ToCp866("\tAssignPStr('Пам''ять', Me^.WinTitle);\r\n", 'i'),
        "\tMe^.MinX := 500;\r\n\tMe^.MinY := 240;\r\n",
        "\tInitWindow(Me, 'GrayBox', [wbHelp, wbClose]);\r\n",
        "begin\r\n\tRegBuiltIn('Hello', 'Hello', 'pic\\i_app.bmp', OnInit);\r\nend.\r\n\r\n",
    };
    for (const std::string& line : expectedLines) EXPECT_NE(made.find(line), std::string::npos) << line;
    EXPECT_EQ(made.find("OnPaint"), std::string::npos) << "the box was cleared";
    EXPECT_EQ(made.find("OnMessage"), std::string::npos);
    EXPECT_EQ(made.find('{'), std::string::npos) << "no comments were asked for";
    EXPECT_TRUE(Logged("AppWiz: GenerateAppSkeleton - Skeleton written: C:\\Hello.pas"));
    // The shot of the second page shows the boxes as they were set.
    const auto shot = kemra::testing::ShotNumber(shell, 1);
    const auto box = [&](int n) { return kemra::testing::Region(shot, 118, 145 + 20 * n, 129, 155 + 20 * n); };
    EXPECT_EQ(box(0), box(2)) << "OnPaint and OnMessage unchecked";
    EXPECT_NE(box(0), box(1)) << "OnIdle checked";

    // Again onto the same file with the defaults: "Нi" (the default answer, Enter) keeps it, then
    // "Так" replaces it.
    std::filesystem::remove(shell.dir / "autoexec.dat");
    const std::string again = "tick 20\nrun AppWiz\ntick 20\n" + FileName("Hello") + kMake + "key Enter\ntick 10\n";
    ASSERT_EQ(shell.run(again + "exit\n"), 1) << shell.stderrText;
    EXPECT_EQ(shell.read("Hello.pas"), made);
    EXPECT_TRUE(Logged("AppWiz: GenerateAppSkeleton - Existing file kept: C:\\Hello.pas"));
    std::filesystem::remove(shell.dir / "autoexec.dat");
    ASSERT_EQ(shell.run(again + kMake + kYes + "exit\n"), 1) << shell.stderrText;
    const std::string replaced = shell.read("Hello.pas");
    EXPECT_NE(replaced, made);
    EXPECT_EQ(replaced.find("{ Kemra Brisane Hello application }\r\nunit Hello;\r\n"), 0u);
    EXPECT_NE(replaced.find("\tMe^.OnPaint := OnPaint;\r\n"), std::string::npos);
    EXPECT_NE(replaced.find(platform::Utf8ToCp866("\tAssignPStr('Тестова програмка', Me^.WinTitle);", 'i')),
              std::string::npos);
}

TEST_F(AppWiz, ANameThatWouldLeaveTheFolderOrOverrunDosNamesWritesNothing) {
    ASSERT_EQ(shell.run("tick 20\nexit\n"), 1) << shell.stderrText;
    const std::set<std::string> before = Files();
    std::string script = "tick 20\nrun AppWiz\ntick 20\n";
    for (const char* name : {"..\\Evil", "sub/Evil", "C:Evil", "Ev*l", "TooLongAName", "CON"})
        script += FileName(name) + kMake + kOk;
    ASSERT_EQ(shell.run(script + "exit\n"), 1) << shell.stderrText;
    EXPECT_EQ(Files(), before);
    EXPECT_FALSE(std::filesystem::exists(shell.dir.parent_path() / "Evil.pas"));
    EXPECT_TRUE(Logged("AppWiz: Tell - Iм'я не може мiстити \\"));
    EXPECT_TRUE(Logged("AppWiz: Tell - Iм'я не може мiстити /"));
    EXPECT_TRUE(Logged("AppWiz: Tell - Iм'я не може мiстити :"));
    EXPECT_TRUE(Logged("AppWiz: Tell - Iм'я не може мiстити *"));
    EXPECT_TRUE(Logged("AppWiz: Tell - Iм'я файла довше за 8 лiтер: TooLongAName"));
    EXPECT_TRUE(Logged("AppWiz: Tell - Iм'я пристрою DOS: CON"));
    EXPECT_FALSE(Logged("Skeleton written"));
}

}  // namespace
