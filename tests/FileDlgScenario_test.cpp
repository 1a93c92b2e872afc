// The file dialog as a user meets it: folders entered with a second click, the drive chosen from the
// drop-down, a file opened, a name typed that leads out of the folder, and saving over a file asked
// about and answered both ways; checked on the screen, in what the dialog hands back (its log) and
// on the host's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/ShellShots.h"

using kemra::testing::Px;
using kemra::testing::ShellRun;

namespace {

// The dialog's window at (100, 60), 440 x 300. Both lists' rows are 18 pixels from y 120; the
// folder list's pictures lie at x 122, the file list's at x 255.
const std::string kPlaced = "FileDlg\r\n100 60\r\n440 300\r\n\r\n";
constexpr int kFolderPics = 122, kFilePics = 255, kFirstRow = 129, kRowStep = 18, kBlankY = 300;
constexpr int kActiveTitle = 18;

// Double clicks on a list row (a second click enters it).
std::string Enter(int X, int Row) {
    const std::string at = std::to_string(X) + " " + std::to_string(kFirstRow + Row * kRowStep);
    return "click " + at + "\ntick 1\nclick " + at + "\ntick 3\n";
}
const std::string kShot = "key F9\ntick 1\n";
const std::string kNameLine = "click 300 338\ntick 2\nkey Ctrl+A\n";

class FileDlgRun : public ::testing::Test {
protected:
    ShellRun shell;
    std::filesystem::path second = shell.dir / "drive-d";
    void SetUp() override {
        std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << kPlaced;
        std::filesystem::create_directories(shell.dir / "DOCS/Work");
        std::filesystem::create_directories(shell.dir / "DOCS/Old");
        std::ofstream(shell.dir / "DOCS/readme.txt", std::ios::binary) << "hello";
        std::ofstream(shell.dir / "DOCS/Notes.TXT", std::ios::binary) << "old notes";
        std::ofstream(shell.dir / "DOCS/picture.bmp", std::ios::binary) << "BM";
        std::filesystem::create_directories(second / "Music");
        std::ofstream(second / "Music/song.wav", std::ios::binary) << "RIFF";
        std::ofstream(second / "Music/list.txt", std::ios::binary) << "songs";
    }
    int Run(const std::string& script) {
        return shell.run(script, {{"DOS_DRIVES", "C=" + shell.dir.string() + ";D=" + second.string()}});
    }
    std::string Log() const { return shell.read("kemra.log"); }
    kemra::PcxPicture Shot(const std::string& name) const { return kemra::testing::ShotOf(shell, name); }
    // The rows of a list that show a picture at X, counted from the first until one shows none.
    static int PictureRows(const kemra::PcxPicture& shot, int X) {
        const int blank = Px(shot, X, kBlankY);
        int n = 0;
        while (n < 9 && Px(shot, X, kFirstRow + n * kRowStep) != blank) ++n;
        return n;
    }
};

TEST_F(FileDlgRun, FoldersAndADriveAreChosenAndAFileOpened) {
    // C:\ lists Colors, Docs ...: the second row is entered; then D: from the drop-down's menu (its
    // second item), its Music folder, and the text file there.
    ASSERT_EQ(Run("tick 3\nrun FileDlg o *.txt\ntick 5\n" + Enter(150, 1) + kShot +
                  "click 515 97\ntick 3\nkey Down\nkey Down\nkey Enter\ntick 3\n" + kShot + Enter(150, 0) + kShot +
                  Enter(300, 0) + "tick 3\n" + kShot + "exit\n"),
              1)
        << shell.stderrText;
    const auto docs = Shot("shot0001.pcx"), driveD = Shot("shot0002.pcx"), music = Shot("shot0003.pcx"),
               closed = Shot("shot0004.pcx");
    EXPECT_EQ(Px(docs, 300, 70), kActiveTitle);
    // C:\DOCS: "..", Old and Work; of its files only the two .txt ones.
    EXPECT_EQ(PictureRows(docs, kFolderPics), 3);
    EXPECT_EQ(PictureRows(docs, kFilePics), 2);
    // D:'s root: Music alone, no "..", and no text files.
    EXPECT_EQ(PictureRows(driveD, kFolderPics), 1);
    EXPECT_EQ(PictureRows(driveD, kFilePics), 0);
    // D:\Music: ".." and list.txt.
    EXPECT_EQ(PictureRows(music, kFolderPics), 1);
    EXPECT_EQ(PictureRows(music, kFilePics), 1);
    EXPECT_NE(Px(closed, 300, 70), kActiveTitle);
    const std::string log = Log();
    EXPECT_NE(log.find("FileDlg: OnFileStrongSelect - File = D:\\Music\\List.Txt"), std::string::npos) << log;
    EXPECT_NE(log.find("Terminating program: FileDlg"), std::string::npos);
}

TEST_F(FileDlgRun, ANameLeadingOutOfTheFolderIsShownFirstAndAnOverwriteIsAsked) {
    // In C:\DOCS a folder that is not there is refused, and the name line takes the next name at
    // once: "..\up.txt" first shows C:\ and hands nothing back; a second Enter saves there.
    // Then "notes.txt" is asked about: Enter keeps the file (the question's default), and Tab,
    // Space answer yes.
    ASSERT_EQ(Run("tick 3\nrun FileDlg s *.txt\ntick 5\n" + Enter(150, 1) + kNameLine +
                  "type nosuch\\x.txt\nkey Enter\ntick 3\nkey Ctrl+A\ntype ..\\up.txt\nkey Enter\ntick 3\n" + kShot +
                  "key Enter\ntick 3\n" + "run FileDlg s *.txt\ntick 5\n" + Enter(150, 1) + kNameLine +
                  "type notes.txt\nkey Enter\ntick 3\n" + kShot + "key Enter\ntick 3\n" + kShot +
                  "key Enter\ntick 3\nkey Tab\nkey Space\ntick 3\n" + kShot + "exit\n"),
              1)
        << shell.stderrText;
    const auto root = Shot("shot0001.pcx"), asked = Shot("shot0002.pcx"), kept = Shot("shot0003.pcx"),
               replaced = Shot("shot0004.pcx");
    // C:\ shows no ".." row: its first folder row is no picture of the way up, as in C:\DOCS.
    EXPECT_GT(PictureRows(root, kFolderPics), 3);
    // The question over the dialog, whose title is inactive meanwhile; gone after "no".
    EXPECT_EQ(Px(asked, 330, 91), kActiveTitle);
    EXPECT_NE(Px(asked, 300, 70), kActiveTitle);
    EXPECT_NE(Px(kept, 330, 91), kActiveTitle);
    EXPECT_EQ(Px(kept, 300, 70), kActiveTitle);
    EXPECT_NE(Px(replaced, 300, 70), kActiveTitle);

    const std::string log = Log();
    const auto at = [&](const std::string& s) { return log.find(s); };
    // What the dialog handed back, in order: C:\up.txt only after the second Enter, notes.txt
    // only after the yes.
    ASSERT_NE(at("File = C:\\up.txt"), std::string::npos) << log;
    EXPECT_EQ(kemra::testing::CountOf(log, "OnFileStrongSelect - File = "), 2);
    EXPECT_EQ(kemra::testing::CountOf(log, "Starting built-in program: FileDlg dialog"), 2);
    ASSERT_NE(at("Replacing C:\\Docs\\notes.txt"), std::string::npos) << log;
    EXPECT_LT(at("Replacing C:\\Docs\\notes.txt"), at("File = C:\\Docs\\notes.txt"));
    // The dialog itself writes nothing: the program that asked saves.
    EXPECT_FALSE(std::filesystem::exists(shell.dir / "up.txt"));
    EXPECT_EQ(kemra::testing::ReadFile((shell.dir / "DOCS/Notes.TXT").string()), "old notes");
}

}  // namespace
