// tavrek as a real program driven by keys: the cell editor's Down and Tab, Esc with changes not saved and
// Alt+S, checked on the workbook file the program writes in its working folder; a formula error shown whole.
#include "sheet/ProgramTestSupport.h"
#include "toolkit-dos/testing/XDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
namespace t = tkdos::testing;

namespace {

// The grid's geometry in the window: the sheet at (20, 55), row headers 40, column headers 18, cells 80 × 25.
int cell_x(int col) { return 20 + 40 + col * 80 + 40; }
int cell_y(int row) { return 55 + 18 + row * 25 + 12; }

class TavrekKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x_.ok());
        dir_ = fs::temp_directory_path() / ("tavrek-keys-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        pid_ = t::spawn({TAVREK_PROGRAM, "-S", "3", "-r", "20", "-c", "8", "-W", "800", "-H", "500"}, {}, dir_.string(),
                        (dir_ / "trace.txt").string());
        win_ = t::find_window("tavrek v 1.2.2");
        ASSERT_FALSE(win_.empty());
        t::run({"xdotool", "windowmove", "--sync", win_, "0", "0"});
    }
    void TearDown() override {
        if (pid_ > 0 && kill(pid_, 0) == 0) {
            kill(pid_, SIGTERM);
            t::wait_exit(pid_);
        }
        fs::remove_all(dir_);
    }
    // Waits until the file exists and holds the text.
    bool file_holds(const fs::path& p, const std::string& text) {
        return t::until([&] { return slurp(p).find(text) != std::string::npos; });
    }
    t::PrivateDisplay x_;
    fs::path dir_;
    pid_t pid_ = -1;
    std::string win_;
};

}  // namespace

TEST_F(TavrekKeys, DownAndTabStoreTheTypedTextAndMoveOn) {
    t::click(win_, cell_x(0), cell_y(0));
    t::type(win_, "12");
    t::key(win_, "Down");  // to A2
    t::type(win_, "34");
    t::key(win_, "Tab");  // to B2
    t::type(win_, "56");
    t::key(win_, "Up");  // to B1
    t::type(win_, "78");
    t::key(win_, "shift+Tab");  // back to A1, which keeps 12
    t::key(win_, "ctrl+s");     // Save uncompressed, to default.tvk
    // Cells are stored column by column: A1, A2, then B1, B2.
    EXPECT_TRUE(file_holds(dir_ / "default.tvk", "\n12`1`34`1`78`1`56`1`\n")) << slurp(dir_ / "default.tvk");
    t::key(win_, "Escape");  // nothing changed since the save: ends at once
    EXPECT_EQ(t::wait_exit(pid_), 0);
}

TEST_F(TavrekKeys, EscWithChangesNotSavedTakesQuitsPath) {
    t::click(win_, cell_x(1), cell_y(2));
    t::type(win_, "4321");  // still in the editor when Esc comes
    t::key(win_, "Escape");
    EXPECT_EQ(t::wait_exit(pid_), 0);
    EXPECT_NE(slurp(dir_ / "default.tvk").find("4321`1`"), std::string::npos) << slurp(dir_ / "default.tvk");
}

TEST_F(TavrekKeys, AFormulaErrorTooWideForItsCellIsShownWholeUnderThePointer) {
    t::click(win_, cell_x(0), cell_y(0));
    t::type(win_, "=foo(1)");
    t::key(win_, "Return");
    t::move(win_, cell_x(3), cell_y(5));
    const std::string before = t::capture({"xwininfo", "-root", "-children"});
    t::move(win_, cell_x(0) - 10, cell_y(0));
    // The tooltip: a new top-level window wider than the cell, holding the whole message.
    std::string tip;
    ASSERT_TRUE(t::until([&] {
        std::istringstream now(t::capture({"xwininfo", "-root", "-children"}));
        for (std::string line; std::getline(now, line);) {
            std::size_t id = line.find("0x");
            if (id == std::string::npos || line.find("has no name") == std::string::npos) continue;
            std::string xid = line.substr(id, line.find(' ', id) - id);
            if (before.find(xid + " ") == std::string::npos && line.find("+") != std::string::npos) tip = line;
        }
        return !tip.empty();
    }));
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(tip.c_str() + tip.find(')', tip.find("(has no name)") + 13) + 1, " %dx%d", &w, &h), 2) << tip;
    EXPECT_GT(w, 80) << tip;
    // The cell itself shows the beginning of the message, from its left edge.
    fs::path png = dir_ / "error.png";
    ASSERT_TRUE(t::screenshot(png.string()));
    t::Shot shot = t::read_shot(png.string());
    ASSERT_TRUE(shot.ok());
    int leftmost = 1 << 30;
    for (int y = 55 + 18 + 2; y < 55 + 18 + 23; ++y)
        for (int x = 60 + 1; x < 60 + 79; ++x)
            if ((shot.px(x, y) & 0xFF) > 100 && (shot.px(x, y) >> 16) < 90) leftmost = std::min(leftmost, x);
    EXPECT_LT(leftmost, 60 + 10);
}

TEST_F(TavrekKeys, AltSIsSaveAsAndTheTitleNamesTheFile) {
    t::click(win_, cell_x(0), cell_y(0));
    t::type(win_, "hello");
    t::key(win_, "Return");
    const int before = t::top_windows();
    t::key(win_, "alt+s");
    ASSERT_TRUE(t::wait_more_windows(before));  // the box that asks for the name, modal: it takes the keys
    t::key(win_, "ctrl+a BackSpace");
    t::type(win_, "mine.tvk");
    t::key(win_, "Return");
    EXPECT_FALSE(t::find_window("tavrek v 1.2.2 - mine.tvk").empty());
    EXPECT_TRUE(file_holds(dir_ / "mine.tvk", "hello`1`"));
    EXPECT_FALSE(fs::exists(dir_ / "default.tvk"));
    t::key(t::find_window("tavrek v 1.2.2 - mine.tvk"), "Escape");
    EXPECT_EQ(t::wait_exit(pid_), 0);
}
