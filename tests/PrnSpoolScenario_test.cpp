// The print spooler as a user meets it: two texts printed from the notepad go through its queue to
// LPT1's capture file one after the other, the second waiting in the queue the window shows until
// the first is out; the spooler closes itself once the queue is empty; a printer that is switched
// off is said in the window and the job is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/ShellShots.h"

using kemra::testing::Px;
using kemra::testing::ReadFile;
using kemra::testing::ShellRun;

namespace {

// The notepad at (20, 40); the spooler at (220, 260), 400 x 210, brought to the front by its task bar button.
const std::string kPlaced = "Notepad\r\n20 40\r\n560 300\r\n\r\nPrnSpool\r\n220 260\r\n400 210\r\n\r\n";

// The first row of the queue list.
struct Area {
    int x1, y1, x2, y2;
};
constexpr Area kQueueRow{340, 368, 440, 386};

// Pixels of the area that differ from its bottom-right one (the background the list is drawn on).
int Ink(const kemra::PcxPicture& P, const Area& A) {
    const int bg = Px(P, A.x2, A.y2);
    int n = 0;
    for (int y = A.y1; y <= A.y2; ++y)
        for (int x = A.x1; x <= A.x2; ++x) n += Px(P, x, y) != bg;
    return n;
}

class SpoolRun : public ::testing::Test {
protected:
    ShellRun shell;
    void SetUp() override {
        std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << kPlaced;
        std::filesystem::create_directories(shell.dir / "DOCS");
        for (const char* name : {"one.txt", "two.txt"})
            std::filesystem::copy_file(std::string(KEMRA_PRINT_TESTDATA) + "/invitation.txt",
                                       shell.dir / "DOCS" / name);
    }
    // The spool files left in the run's folder.
    int SpoolFiles() const { return kemra::testing::FilesWithExtension(shell, ".tmp"); }
    void Keep(const char* Png) const {
        if (const char* dir = std::getenv("KEMRA_KEEP_SHOTS"))
            std::filesystem::copy_file(shell.dir / Png, std::filesystem::path(dir) / Png,
                                       std::filesystem::copy_options::overwrite_existing);
    }
};

const std::string kPrintBoth =
    "tick 3\nopen C:\\DOCS\\one.txt\ntick 5\nkey Ctrl+P\ntick 5\nopen C:\\DOCS\\two.txt\ntick 5\nkey Ctrl+P\ntick "
    "3\nclick 265 11\n";

TEST_F(SpoolRun, TwoTextsPrintInTurnAndTheQueueEmpties) {
    const std::string capture = (shell.dir / "lpt1.prn").string();
    ASSERT_EQ(shell.run(kPrintBoth + "tick 20\nkey F9\nshot queued.png\ntick 600\nkey F9\nshot second.png\n"
                                     "tick 1000\nkey F9\ntick 2\nexit\n",
                        {{"KEMRA_LPT1", "file:" + capture}}),
              1)
        << shell.stderrText;
    Keep("queued.png");
    Keep("second.png");
    const std::string golden = ReadFile(std::string(KEMRA_PRINT_TESTDATA) + "/invitation-raster.prn");
    EXPECT_EQ(ReadFile(capture), golden + golden);
    const std::string log = shell.read("kemra.log");
    EXPECT_NE(log.find("PrnSpool: OnIdle - Closed myself"), std::string::npos);
    EXPECT_EQ(SpoolFiles(), 0);
    // The queue's first row holds the second text while the first prints, and is empty once it prints.
    const auto queued = kemra::testing::ShotNumber(shell, 1), second = kemra::testing::ShotNumber(shell, 2),
               closed = kemra::testing::ShotNumber(shell, 3);
    EXPECT_GT(Ink(queued, kQueueRow), 20);
    EXPECT_EQ(Ink(second, kQueueRow), 0);
    // The spooler's window has gone with its last job.
    EXPECT_NE(Px(closed, 450, 440), Px(second, 450, 440));
}

TEST_F(SpoolRun, APrinterSwitchedOffIsSaidAndTheJobKept) {
    const std::string capture = (shell.dir / "lpt1.prn").string();
    ASSERT_EQ(shell.run("tick 3\nopen C:\\DOCS\\one.txt\ntick 5\nkey Ctrl+P\ntick 400\nkey F9\nshot offline.png\nclick "
                        "603 334\ntick 20\nkey F9\ntick 2\nshot help.png\nexit\n",
                        {{"KEMRA_LPT1", "file:" + capture}, {"KEMRA_LPT1_STATUS", "offline"}}),
              1)
        << shell.stderrText;
    Keep("offline.png");
    Keep("help.png");
    EXPECT_EQ(ReadFile(capture), "");
    EXPECT_NE(shell.read("kemra.log").find("PrnSpool: OnIdle - Printer not ready: LPT1"), std::string::npos);
    EXPECT_EQ(SpoolFiles(), 1);
    // The help button, usable now, opens the dialog that says what to do: the spooler's right part
    // gives way to it.
    const auto offline = kemra::testing::ShotNumber(shell, 1), help = kemra::testing::ShotNumber(shell, 2);
    int changed = 0;
    for (int y = 270; y <= 435; ++y)
        for (int x = 395; x <= 630; ++x) changed += Px(offline, x, y) != Px(help, x, y);
    EXPECT_GT(changed, 10000);
}

// The spooler's buttons on the screen: pause, cancel, and delete beside the queue; its first row.
const std::string kPause = "click 603 284\n", kCancel = "click 603 309\n", kDelete = "click 603 424\n",
                  kFirstRow = "click 380 377\n";
constexpr Area kProgress{330, 300, 580, 316};

TEST_F(SpoolRun, APausedJobStandsStillAndGoesOnWhereItStopped) {
    const std::string capture = (shell.dir / "lpt1.prn").string();
    ASSERT_EQ(shell.run("tick 3\nopen C:\\DOCS\\one.txt\ntick 5\nkey Ctrl+P\ntick 150\n" + kPause +
                            "tick 5\nkey F9\ntick 300\nkey F9\nshot paused.png\n" + kPause + "tick 800\nexit\n",
                        {{"KEMRA_LPT1", "file:" + capture}}),
              1)
        << shell.stderrText;
    Keep("paused.png");
    const auto a = kemra::testing::ShotNumber(shell, 1), b = kemra::testing::ShotNumber(shell, 2);
    // Part of the bar is filled, and it has not moved in 300 ticks.
    EXPECT_GT(Ink(a, kProgress), 0);
    for (int y = kProgress.y1; y <= kProgress.y2; ++y)
        for (int x = kProgress.x1; x <= kProgress.x2; ++x) ASSERT_EQ(Px(a, x, y), Px(b, x, y)) << x << "," << y;
    EXPECT_EQ(ReadFile(capture), ReadFile(std::string(KEMRA_PRINT_TESTDATA) + "/invitation-raster.prn"));
    EXPECT_EQ(SpoolFiles(), 0);
}

TEST_F(SpoolRun, DeleteDropsAQueuedJobAndCancelEndsTheCurrentOne) {
    // A busy printer takes nothing: the first job waits, the second is in the queue. Delete takes the
    // second out of the queue and leaves its file; cancel ends the first, whose print file goes, and
    // the spooler, with nothing left, closes.
    const std::string capture = (shell.dir / "lpt1.prn").string();
    ASSERT_EQ(shell.run(kPrintBoth + "tick 10\n" + kFirstRow + "tick 3\n" + kDelete + "tick 3\nkey F9\ntick 2\n" +
                            kCancel + "tick 100\nexit\n",
                        {{"KEMRA_LPT1", "file:" + capture}, {"KEMRA_LPT1_STATUS", "busy"}}),
              1)
        << shell.stderrText;
    EXPECT_EQ(Ink(kemra::testing::ShotNumber(shell, 1), kQueueRow), 0);
    EXPECT_EQ(ReadFile(capture), "");
    EXPECT_EQ(SpoolFiles(), 1);
    const std::string log = shell.read("kemra.log");
    EXPECT_NE(log.find("PrnSpool: OnCancelClick - Cancelled"), std::string::npos);
    EXPECT_NE(log.find("PrnSpool: OnIdle - Closed myself"), std::string::npos);
}

TEST_F(SpoolRun, UpAndDownMoveTheChosenJobInTheQueue) {
    // A long text prints while three short ones wait: the last is chosen and moved up three times
    // (the third press finds it first already: the job being printed is not in the queue and keeps
    // printing), then one place down again. Printed in the printer's own font, each text shows in
    // the capture.
    shell.setIni("Print", "TextMode=Printer");
    std::string longText;
    for (int i = 0; i < 8; ++i) longText += ReadFile(std::string(KEMRA_PRINT_TESTDATA) + "/invitation.txt");
    std::ofstream(shell.dir / "DOCS" / "one.txt", std::ios::binary) << longText;
    const char* const words[] = {"BRAVO", "CHARLIE", "DELTA"};
    const char* const names[] = {"two.txt", "three.txt", "four.txt"};
    for (int i = 0; i < 3; ++i) std::ofstream(shell.dir / "DOCS" / names[i], std::ios::binary) << words[i] << "\r\n";
    std::string script = "tick 3\n";
    for (const char* name : {"one.txt", "two.txt", "three.txt", "four.txt"})
        script += std::string("open C:\\DOCS\\") + name + "\ntick 5\nkey Ctrl+P\ntick 5\n";
    // The spooler's task bar button, then the queue's third row; up thrice, down once.
    const std::string kUp = "click 603 374\ntick 2\n", kDown = "click 603 399\ntick 2\n";
    script += "click 215 11\ntick 5\nclick 380 413\ntick 2\n" + kUp + kUp + kUp + kDown + "tick 3000\nexit\n";
    const std::string capture = (shell.dir / "lpt1.prn").string();
    ASSERT_EQ(shell.run(script, {{"KEMRA_LPT1", "file:" + capture}}), 1) << shell.stderrText;
    const std::string printed = ReadFile(capture);
    const auto at = [&](const char* word) { return printed.find(word); };
    ASSERT_NE(at("BRAVO"), std::string::npos);
    ASSERT_NE(at("CHARLIE"), std::string::npos);
    ASSERT_NE(at("DELTA"), std::string::npos);
    // The long text first, then two, four, three.
    EXPECT_GT(at("BRAVO"), longText.size() / 2);
    EXPECT_LT(at("BRAVO"), at("DELTA"));
    EXPECT_LT(at("DELTA"), at("CHARLIE"));
    EXPECT_NE(shell.read("kemra.log").find("PrnSpool: OnIdle - Closed myself"), std::string::npos);
}

}  // namespace
