// The file properties dialog as a user meets it, keys only: a file renamed and made read-only, a name
// that would move it elsewhere refused on the dialog's red status line, and the bit cleared again,
// each checked on the host's files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/ShellShots.h"

using kemra::testing::Px;
using kemra::testing::ShellRun;

namespace {

// The dialog's window at (160, 70); its status line says failures in palette colour 4.
const std::string kPlaced = "FPropDlg\r\n160 70\r\n305 330\r\n\r\n";
constexpr int kLeft = 160, kTop = 70, kRight = 467, kBottom = 420;
constexpr int kActiveTitle = 18, kFailureInk = 4;

class FilePropsRun : public ::testing::Test {
protected:
    ShellRun shell;
    void SetUp() override {
        std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << kPlaced;
        std::filesystem::create_directories(shell.dir / "DOCS");
        std::ofstream(shell.dir / "DOCS/readme.txt", std::ios::binary) << "hello";
    }
    kemra::PcxPicture Shot(const std::string& name) const { return kemra::testing::ShotOf(shell, name); }
    mode_t Mode(const std::string& rel) const {
        struct stat st {};
        stat((shell.dir / rel).c_str(), &st);
        return st.st_mode & 07777;
    }
    // The first and last row below FromY where two shots of the dialog differ (-1 when none does).
    static std::pair<int, int> ChangedRows(const kemra::PcxPicture& a, const kemra::PcxPicture& b, int FromY,
                                           bool RedOnly) {
        int first = -1, last = -1;
        for (int y = FromY; y <= kBottom; ++y)
            for (int x = kLeft; x <= kRight; ++x)
                if (Px(a, x, y) != Px(b, x, y) && (!RedOnly || Px(b, x, y) == kFailureInk)) {
                    if (first < 0) first = y;
                    last = y;
                }
        return {first, last};
    }
};

TEST_F(FilePropsRun, RenamedMadeReadOnlyARefusedNameShownThenTheBitCleared) {
    ASSERT_EQ(shell.run("run FPropDlg C:\\DOCS\\readme.txt\ntick 3\nkey F9\ntick 1\n"
                        // Tab past the copy button to the read-only box, tick it, apply.
                        "key Tab\nkey Tab\nkey Space\ntick 1\nkey F9\ntick 1\nkey Enter\ntick 3\n"
                        "run FPropDlg C:\\DOCS\\readme.txt\ntick 3\nkey Ctrl+A\ntype notes.txt\nkey Enter\ntick 3\n"
                        "run FPropDlg C:\\DOCS\\notes.txt\ntick 3\nkey Ctrl+A\ntype ..\\x.txt\nkey Enter\ntick 3\n"
                        "key F9\ntick 1\nkey Esc\ntick 3\nexit\n"),
              1)
        << shell.stderrText;
    EXPECT_FALSE(std::filesystem::exists(shell.dir / "DOCS/readme.txt"));
    EXPECT_EQ(kemra::testing::ReadFile((shell.dir / "DOCS/notes.txt").string()), "hello");
    EXPECT_EQ(Mode("DOCS/notes.txt") & 0222, 0u);
    EXPECT_FALSE(std::filesystem::exists(shell.dir / "x.txt"));
    EXPECT_FALSE(std::filesystem::exists(shell.dir / "DOCS/x.txt"));
    const std::string log = shell.read("kemra.log");
    EXPECT_NE(log.find("FPropDlg: OnApply - Renamed C:\\DOCS\\readme.txt to C:\\DOCS\\notes.txt"), std::string::npos);
    EXPECT_NE(log.find("FPropDlg: OnApply - Name refused: ..\\x.txt"), std::string::npos);

    const auto opened = Shot("shot0001.pcx"), ticked = Shot("shot0002.pcx"), refused = Shot("shot0003.pcx");
    // The dialog is up and active where it was placed.
    EXPECT_EQ(Px(opened, 300, kTop + 5), kActiveTitle);
    // Below the name line (whose focus ring goes to the box) ticking the box changes one row of a
    // box's height and nothing else.
    const auto [first, last] = ChangedRows(opened, ticked, kTop + 150, false);
    ASSERT_GT(first, 0);
    EXPECT_LT(last - first, 20);
    // The refused name is said in red on one line above the buttons, below the attribute boxes.
    const auto [redTop, redBottom] = ChangedRows(ticked, refused, kTop + 30, true);
    ASSERT_GT(redTop, 0);
    EXPECT_LE(redBottom - redTop, 14);
    EXPECT_GT(redTop, last + 20);
    EXPECT_LT(redBottom, kBottom - 30);

    // A second session clears the bit again.
    ASSERT_EQ(shell.run("run FPropDlg C:\\DOCS\\notes.txt\ntick 3\nkey Tab\nkey Tab\nkey Space\nkey Enter\ntick 3\n"
                        "exit\n"),
              1)
        << shell.stderrText;
    EXPECT_NE(Mode("DOCS/notes.txt") & S_IWUSR, 0u);
    EXPECT_EQ(kemra::testing::ReadFile((shell.dir / "DOCS/notes.txt").string()), "hello");
}

}  // namespace
