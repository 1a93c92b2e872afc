// The file manager as a user drives it with keys: into a folder and back up, a tree copied with F5
// and moved with F6 to another drive, a delete that asks first, an in-place rename and a new folder,
// each checked on the host's files and in the settings the window keeps.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Cp866.h"
#include "tests/ShellShots.h"

using kemra::testing::ReadFile;
using kemra::testing::ShellRun;
using namespace platform::literals;
namespace fs = std::filesystem;

namespace {

// The window fills the screen below the task bar; the left panel shows D:, the right one C:\DOCS.
class FilerRun : public ::testing::Test {
protected:
    ShellRun shell;
    fs::path d;
    const std::string report = "Звiт.txt"_cp866.str();  // a code page 866 name, as DOS keeps it
    const std::string photos = "Фото"_cp866.str();

    void SetUp() override {
        d = shell.dir / "drive-d";
        fs::create_directories(d);
        std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << "Filer\r\n16 28\r\n608 440\r\n\r\n";
        fs::create_directories(shell.dir / "prog/filer");
        std::ofstream(shell.dir / "prog/filer/filer.ini", std::ios::binary)
            << "[Filer]\r\nLeftPath=D:\r\nRightPath=C:\\DOCS\r\nActivePanel=Right\r\n";
        const fs::path docs = shell.dir / "DOCS";
        fs::create_directories(docs / photos / "2026");
        std::ofstream(docs / report, std::ios::binary) << "Привiт"_cp866.str();
        std::ofstream(docs / photos / "2026/sea.jpg", std::ios::binary) << std::string(5000, 's');
        std::ofstream(docs / "ro.txt", std::ios::binary) << "read only";
        fs::permissions(docs / "ro.txt", fs::perms::owner_read | fs::perms::group_read);
    }
    void TearDown() override {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(shell.dir, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    int Run(const std::string& keys) {
        return shell.run("run Filer\ntick 10\n" + keys + "exit\n",
                         {{"DOS_DRIVES", "C=" + shell.dir.string() + ";D=" + d.string()}});
    }
    std::string Ini() const { return shell.read("prog/filer/FILER.INI") + shell.read("prog/filer/filer.ini"); }
};

// Rows of C:\DOCS: "..", the folder, then the files by name: ro.txt, the report.
TEST_F(FilerRun, EntersAFolderComesBackUpToItsRowAndTabsToTheOtherPanel) {
    ASSERT_EQ(Run("key Down\nkey Enter\ntick 3\nkey Down\nkey Enter\ntick 3\nkey Home\nkey Enter\ntick 3\n"
                  "key Home\nkey Enter\ntick 3\nkey Enter\ntick 3\nkey Tab\ntick 2\n"),
              1)
        << shell.stderrText;
    const std::string log = shell.read("kemra.log");
    EXPECT_NE(log.find("cd .. - C:\\DOCS\\" + photos + "\\*.*"), std::string::npos);
    EXPECT_NE(log.find("cd .. - C:\\DOCS\\*.*"), std::string::npos);
    // Up from C:\DOCS\Фото\2026 and then from C:\DOCS\Фото selects the row Фото, so Enter goes back in.
    EXPECT_NE(Ini().find("RightPath=C:\\DOCS\\" + photos + "\r\n"), std::string::npos) << Ini();
    // Tab moved the focus to the left panel, which the window keeps for its next start.
    EXPECT_NE(Ini().find("ActivePanel=Left\r\n"), std::string::npos) << Ini();
}

TEST_F(FilerRun, CopiesWithF5AndMovesWithF6ToTheOtherDrive) {
    // Tag the folder and the report (Ins tags and steps down), copy; then move ro.txt.
    ASSERT_EQ(Run("key Down\nkey Ins\nkey Down\nkey Ins\ntick 2\nkey F5\ntick 60\n"
                  "key Home\nkey Down\nkey Down\nkey F6\ntick 60\n"),
              1)
        << shell.stderrText;
    EXPECT_EQ(ReadFile((d / photos / "2026/sea.jpg").string()), std::string(5000, 's'));
    EXPECT_EQ(ReadFile((d / report).string()), "Привiт"_cp866.str());
    EXPECT_TRUE(fs::exists(shell.dir / "DOCS" / report));  // copied, not moved
    EXPECT_EQ(ReadFile((d / "ro.txt").string()), "read only");
    EXPECT_FALSE(fs::exists(shell.dir / "DOCS/ro.txt"));
    for (const auto& e : fs::recursive_directory_iterator(d)) EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

TEST_F(FilerRun, DeleteAsksFirstAndTheUpRowIsNeverAnEntry) {
    // F5 and F8 on the ".." row do nothing; F8 on the folder, No; F8 on the report, Yes.
    ASSERT_EQ(Run("key F5\ntick 20\nkey F8\ntick 5\n"
                  "key Down\nkey F8\ntick 5\nkey Esc\ntick 5\n"
                  "key End\nkey F8\ntick 5\nkey Enter\ntick 60\n"),
              1)
        << shell.stderrText;
    EXPECT_TRUE(fs::is_empty(d));
    EXPECT_TRUE(fs::exists(shell.dir / "DOCS" / photos / "2026/sea.jpg"));
    EXPECT_FALSE(fs::exists(shell.dir / "DOCS" / report));
    EXPECT_TRUE(fs::exists(shell.dir / "DOCS/ro.txt"));
    EXPECT_TRUE(fs::exists(shell.dir / "ro.txt") == false);
}

TEST_F(FilerRun, RenamesInPlaceAndMakesANewFolder) {
    // F2 on ro.txt, a new name, Enter; F7, a name for the new folder, Enter; F2 then Esc on it.
    ASSERT_EQ(Run("key Down\nkey Down\nkey F2\ntick 2\nkey Ctrl+A\ntype notes.txt\nkey Enter\ntick 3\n"
                  "key F7\ntick 2\nkey Ctrl+A\ntype Plans\nkey Enter\ntick 3\n"
                  "key F2\ntick 2\ntype xyz\nkey Esc\ntick 3\n"
                  // F2 on the third row, a change, then a click on the other panel: nothing renamed.
                  "key Home\nkey Down\nkey Down\nkey F2\ntick 2\ntype zz\nclick 150 150\ntick 3\n"),
              1)
        << shell.stderrText;
    EXPECT_EQ(ReadFile((shell.dir / "DOCS/notes.txt").string()), "read only");
    EXPECT_FALSE(fs::exists(shell.dir / "DOCS/ro.txt"));
    EXPECT_TRUE(fs::is_directory(shell.dir / "DOCS/Plans"));
    EXPECT_FALSE(fs::exists(shell.dir / "DOCS/Folder"));
    EXPECT_TRUE(fs::is_directory(shell.dir / "DOCS" / photos));
    EXPECT_EQ(std::distance(fs::directory_iterator(shell.dir / "DOCS"), fs::directory_iterator()), 4);
    EXPECT_NE(Ini().find("ActivePanel=Left\r\n"), std::string::npos) << Ini();
}

TEST_F(FilerRun, TheRenameEditDrawsOnlyOverItsRow) {
    // F2 and F7 open the edit; it must not draw before it has its place over the row (the start
    // button at the screen's top left corner stays as it was).
    ASSERT_EQ(Run("key F9\ntick 2\nkey Down\nkey F2\ntick 2\nkey F9\ntick 2\nkey Esc\ntick 2\nkey F7\ntick 2\n"
                  "key F9\ntick 2\n"),
              1)
        << shell.stderrText;
    const auto before = kemra::testing::ShotNumber(shell, 1);
    const auto corner = kemra::testing::Region(before, 0, 0, 60, 20);
    EXPECT_EQ(kemra::testing::Region(kemra::testing::ShotNumber(shell, 2), 0, 0, 60, 20), corner);
    EXPECT_EQ(kemra::testing::Region(kemra::testing::ShotNumber(shell, 3), 0, 0, 60, 20), corner);
}

TEST_F(FilerRun, EnterOnATextFileOpensItInTheNotepad) {
    ASSERT_EQ(Run("key End\nkey Enter\ntick 10\n"), 1) << shell.stderrText;
    EXPECT_NE(shell.read("kemra.log").find("Starting built-in program: Notepad\r\n       Params = C:\\DOCS\\" + report),
              std::string::npos);
}

TEST_F(FilerRun, TheSplitKeepsItsProportionWhenTheWindowGrows) {
    std::ofstream(shell.dir / "prog/filer/filer.ini", std::ios::binary)
        << "[Filer]\r\nLeftPath=D:\r\nRightPath=C:\\DOCS\r\nSplitterPos=200\r\n";
    // The maximise button of the title, right of the middle one of three.
    ASSERT_EQ(Run("click 597 32\ntick 5\n"), 1) << shell.stderrText;
    const std::string ini = Ini();
    const std::size_t at = ini.find("SplitterPos=");
    ASSERT_NE(at, std::string::npos) << ini;
    // About 200 x 640 / 610: the bar moved with the window's width.
    const int pos = std::atoi(ini.c_str() + at + 12);
    EXPECT_GE(pos, 206);
    EXPECT_LE(pos, 214);
}

TEST_F(FilerRun, TheContextMenuOpensThePropertiesWhoseRenameThePanelFollows) {
    // The secondary button on ro.txt (the third row of the right panel), its second item.
    ASSERT_EQ(Run("click 420 124 R\ntick 3\nkey Down\nkey Down\nkey Enter\ntick 5\n"
                  "key Ctrl+A\ntype about.txt\nkey Enter\ntick 5\nkey F8\ntick 5\nkey Enter\ntick 30\n"),
              1)
        << shell.stderrText;
    // Renamed by the dialog, then deleted from the panel: its row followed the new name.
    EXPECT_FALSE(fs::exists(shell.dir / "DOCS/ro.txt"));
    EXPECT_FALSE(fs::exists(shell.dir / "DOCS/about.txt"));
    EXPECT_NE(shell.read("kemra.log").find("Renamed C:\\DOCS\\ro.txt to C:\\DOCS\\about.txt"), std::string::npos);
    EXPECT_TRUE(fs::exists(shell.dir / "DOCS" / report));
}

}  // namespace
