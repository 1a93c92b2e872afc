// The navigation panel as a user drives it: a search through a deep tree with a link out of the
// drive, a found text file opened in the notepad, folders browsed by the list and the crumbs and
// gone back to from the back list, the favourites it learns kept across a restart of the shell, a
// damaged favourites file refused, and the file dialog starting in the panel's folder. Checked in
// the log, on the host's files and on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Cp866.h"
#include "tests/ShellShots.h"

using kemra::testing::CountOf;
using kemra::testing::Px;
using kemra::testing::ShellRun;
using namespace platform::literals;
namespace fs = std::filesystem;

namespace {

// The panel docks at the left edge below the task bar; its tabs lie at y 55 ("Пошук" at x 75), the
// search list's rows from y 166, 18 pixels apart, and the progress bar across y 134.
const std::string kSearchTab = "click 75 55\ntick 3\n";
constexpr int kBarY = 134, kBarLeft = 12, kBarRight = 140;
const std::string kShot = "key F9\ntick 1\n";
// Keeps the screen saver away during a long wait.
const std::string kWait = "tick 300\nmove 300 300\ntick 300\nmove 310 300\ntick 300\n";

class NaviRun : public ::testing::Test {
protected:
    ShellRun shell;
    fs::path outside;

    void SetUp() override {
        fs::create_directories(shell.dir / "DOCS/Work");
        std::ofstream(shell.dir / "DOCS/Work/note.txt", std::ios::binary) << "a note";
        fs::create_directories(shell.dir / "DOS");
        fs::create_directories(shell.dir / "prog/navi");
    }
    void TearDown() override {
        std::error_code ec;
        if (!outside.empty()) fs::remove_all(outside, ec);
    }
    void StartAt(const std::string& Path) {
        std::ofstream(shell.dir / "prog/navi/navi.ini", std::ios::binary)
            << "[Navi]\r\nWidth=160\r\nPath=" + Path + "\r\n";
    }
    int Run(const std::string& Keys) { return shell.run("run Navi\ntick 10\n" + Keys + "exit\n"); }
    std::string Log() const { return shell.read("kemra.log"); }
    std::string Favorites() const { return shell.read("prog/navi/favorite.dat"); }
    std::string Ini() const { return shell.read("prog/navi/navi.ini"); }
};

TEST_F(NaviRun, FindsFilesByMaskInADeepTreeWithinTheDriveAndOpensOneByItsType) {
    // C:\T holds Root.txt, a chain of 30 folders A\A\...\A with Ten.txt in the ninth and Deep.txt in
    // the last (below the 24 levels searched), and a link OUT to a host folder outside the drive.
    const fs::path t = shell.dir / "T";
    fs::path p = t;
    for (int i = 1; i <= 30; ++i) {
        p /= "A";
        fs::create_directories(p);
        if (i == 9) std::ofstream(p / "ten.txt") << "ten";
    }
    std::ofstream(p / "deep.txt") << "deep";
    std::ofstream(t / "root.txt") << "root";
    outside = fs::path(shell.dir.string() + "-outside");
    fs::create_directories(outside);
    std::ofstream(outside / "leak.txt") << "not to be found";
    fs::create_directory_symlink(outside, t / "OUT");
    StartAt("C:\\T");
    // The search tab, the mask, Start; a shot before and after; then the first found file opened.
    ASSERT_EQ(Run(kSearchTab + "key Ctrl+A\ntype *.txt\nkey Tab\n" + kShot + "key Space\n" + kWait + kShot +
                  "click 50 184\ntick 2\nkey Enter\ntick 10\n"),
              1)
        << shell.stderrText;
    const std::string log = Log();
    EXPECT_NE(log.find("Navi: SearchStep - Not followed, it leads out of the drive: C:\\T\\Out"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Navi: SearchStep - Not searched below 24 levels"), std::string::npos) << log;
    // Two folders with matches, each under its header: Root.txt and Ten.txt; nothing from outside,
    // nothing below the limit.
    EXPECT_NE(log.find("Navi: SearchStep - All OK! 4 rows"), std::string::npos) << log;
    std::string ten = "C:\\T";
    for (int i = 0; i < 9; ++i) ten += "\\A";
    EXPECT_NE(log.find("Starting built-in program: Notepad\r\n       Params = " + ten + "\\Ten.txt"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("leak"), std::string::npos);
    // The progress bar was empty before the search and is full after it.
    const auto before = kemra::testing::ShotNumber(shell, 1), after = kemra::testing::ShotNumber(shell, 2);
    EXPECT_NE(Px(before, kBarRight, kBarY), Px(after, kBarRight, kBarY));
    EXPECT_EQ(Px(after, kBarRight, kBarY), Px(after, kBarLeft, kBarY));
    EXPECT_EQ(Px(before, kBarRight, kBarY), Px(before, kBarLeft, kBarY));
    // The result list, hidden until its tab was chosen, shows its scroll bar beside it
    // (its up arrow at its top right stands out from the window's background).
    int arrow = 0;
    for (int v : kemra::testing::Region(after, 137, 154, 151, 168)) arrow += v != Px(after, 3, 300) ? 1 : 0;
    EXPECT_GT(arrow, 40);
}

TEST_F(NaviRun, BrowsesByTheListAndTheCrumbsAndGoesBackFromTheBackListAndTheHistory) {
    StartAt("");
    // The computer view's C:, Docs by its letter, Work; Backspace twice (up by the crumbs) to C:;
    // then the back list (Alt+B): its newest place, C:\Docs\Work. Last the history tab: its rows,
    // newest first, are Work, C:, Docs ...; a click on the second and Enter go to C:.
    ASSERT_EQ(Run("key Enter\ntick 3\ntype d\nkey Enter\ntick 3\nkey Enter\ntick 3\n" + kShot +
                  "key Backspace\ntick 3\nkey Backspace\ntick 3\n" + kShot +
                  "key Alt+B\ntick 3\nkey Down\nkey Enter\ntick 3\n" + kShot +
                  "click 125 55\ntick 3\nclick 50 131\ntick 2\nkey Enter\ntick 3\n"),
              1)
        << shell.stderrText;
    EXPECT_NE(Ini().find("Path=C:\r\n"), std::string::npos) << Ini();
    // Down in C:\Docs\Work the staircase has four crumbs, the last one the boxed label "Work"; at C:
    // it has two, the label "C:", and the list begins where "Work" was. The back list led to Work.
    const auto work = kemra::testing::ShotNumber(shell, 1), root = kemra::testing::ShotNumber(shell, 2),
               back = kemra::testing::ShotNumber(shell, 3);
    const int label = Px(root, 100, 131);
    EXPECT_EQ(Px(work, 100, 175), label);
    EXPECT_NE(Px(work, 100, 131), label);
    EXPECT_NE(Px(root, 100, 175), label);
    EXPECT_EQ(kemra::testing::Region(back, 0, 90, 159, 200), kemra::testing::Region(work, 0, 90, 159, 200));
    // The rows, crumbs and menus it made on the way are all given back: the heap ends as after a
    // start and close of the panel alone.
    ShellRun plain;
    fs::create_directories(plain.dir / "prog/navi");
    std::ofstream(plain.dir / "prog/navi/navi.ini", std::ios::binary) << "[Navi]\r\nWidth=160\r\nPath=\r\n";
    ASSERT_EQ(plain.run("run Navi\ntick 10\nexit\n"), 1);
    const auto heapAtEnd = [](const std::string& log) { return log.substr(log.rfind("MaxAvail")); };
    EXPECT_EQ(heapAtEnd(Log()), heapAtEnd(plain.read("kemra.log")));
}

TEST_F(NaviRun, TheBackListAndTheCrumbsStayWithinTheirTables) {
    // Twelve folders, each entered and left: the back list keeps the ten newest places.
    for (int i = 1; i <= 12; ++i) fs::create_directories(shell.dir / "M" / ("F" + std::to_string(i + 10)));
    StartAt("C:\\M");
    std::string keys;
    for (int i = 0; i < 12; ++i)
        keys += (i ? "key Down\n" : "") + std::string("key Enter\ntick 2\nkey Backspace\ntick 2\n");
    // A path of 31 elements opens at its 29th folder, and the panel goes no deeper than 30 crumbs.
    fs::path p = shell.dir / "D";
    std::string deep = "C:\\D";
    for (int i = 0; i < 30; ++i) {
        p /= "B";
        deep += "\\B";
    }
    fs::create_directories(p);
    ASSERT_EQ(Run(keys), 1) << shell.stderrText;
    // Thirteen places went in (C:\M and the twelve), and C:\M once more after it had been dropped.
    EXPECT_EQ(CountOf(Log(), "Navi: AddBackEntry - The back list holds 10 places, the oldest is dropped"), 4) << Log();
    EXPECT_NE(Log().find("the oldest is dropped: C:\\M\r\n"), std::string::npos);
    StartAt(deep);
    // The panel comes back by itself (autoexec.dat).
    ASSERT_EQ(shell.run("tick 10\nkey End\nkey Enter\ntick 3\nkey Enter\ntick 3\nexit\n"), 1) << shell.stderrText;
    EXPECT_NE(Log().find("Navi: OpenPath - The path has more elements than the panel's 30 crumbs"), std::string::npos);
    EXPECT_NE(Log().find("Navi: OnFolderEnter - Too deep for the panel's 30 crumbs"), std::string::npos) << Log();
    std::string shown = "C:\\D";
    for (int i = 0; i < 27; ++i) shown += "\\B";
    EXPECT_NE(Ini().find("Path=" + shown + "\r\n"), std::string::npos) << Ini();
}

TEST_F(NaviRun, AFirstStartOpensAsNarrowAsItsTabsWithoutAComplaint) {
    ASSERT_EQ(Run(""), 1) << shell.stderrText;
    EXPECT_EQ(Log().find("ERROR  Navi"), std::string::npos) << Log();
}

TEST_F(NaviRun, TheFavouritesItLearnsAndItsFolderSurviveARestart) {
    StartAt("");
    // C:, Docs, Work, up to Docs again: Docs is visited twice.
    ASSERT_EQ(Run("key Enter\ntick 3\ntype d\nkey Enter\ntick 3\nkey Enter\ntick 3\nkey Backspace\ntick 3\n"
                  "key Enter\ntick 3\n"),
              1)
        << shell.stderrText;
    const std::string computer = "Комп'ютер"_cp866.str();
    EXPECT_EQ(Favorites(), computer +
                               "\r\n\r\n1\r\n\r\nC:\r\nC:\r\n1\r\n\r\nDocs\r\nC:\\Docs\r\n2\r\n\r\n"
                               "Work\r\nC:\\Docs\\Work\r\n2\r\n\r\n");
    // The shell starts again with the panel (autoexec.dat) at C:\Docs\Work: a visit of Work; the
    // favourites menu (Alt+F) then opens its third place, Docs.
    ASSERT_EQ(shell.run("tick 10\nkey Alt+F\ntick 3\nkey Down\nkey Down\nkey Down\nkey Enter\ntick 3\nexit\n"), 1)
        << shell.stderrText;
    EXPECT_EQ(Favorites(), computer +
                               "\r\n\r\n1\r\n\r\nC:\r\nC:\r\n1\r\n\r\nDocs\r\nC:\\Docs\r\n3\r\n\r\n"
                               "Work\r\nC:\\Docs\\Work\r\n3\r\n\r\n");
    EXPECT_NE(Ini().find("Path=C:\\Docs\r\n"), std::string::npos) << Ini();
}

TEST_F(NaviRun, ADamagedFavouritesFileIsKeptAsideAndTheListStartsEmpty) {
    StartAt("C:\\DOS");
    const std::string damaged = "Docs\r\nC:\\Docs\r\nmany\r\n\r\n";
    std::ofstream(shell.dir / "prog/navi/favorite.dat", std::ios::binary) << damaged;
    ASSERT_EQ(Run(""), 1) << shell.stderrText;
    EXPECT_EQ(shell.read("prog/navi/favorite.bad"), damaged);
    // Every picture the panel shows is in the run tree.
    EXPECT_EQ(Log().find("File not found"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Navi: LoadFavorites - Damaged file, starting with no favourites: prog\\navi\\favorite.dat"),
              std::string::npos)
        << Log();
    // Only what this run visited: C:\DOS, where it started.
    EXPECT_EQ(Favorites(), "DOS\r\nC:\\DOS\r\n1\r\n\r\n");
}

TEST_F(NaviRun, TheFileDialogStartsInThePanelsFolder) {
    std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << "FileDlg\r\n200 60\r\n420 300\r\n\r\n";
    StartAt("C:\\DOCS\\WORK");
    // A second click on the dialog's first file opens it.
    ASSERT_EQ(Run("run FileDlg o *.txt\ntick 5\nclick 400 129\ntick 1\nclick 400 129\ntick 3\n"), 1)
        << shell.stderrText;
    EXPECT_NE(Log().find("FileDlg: OnFileStrongSelect - File = C:\\DOCS\\WORK\\Note.Txt"), std::string::npos) << Log();
}

}  // namespace
