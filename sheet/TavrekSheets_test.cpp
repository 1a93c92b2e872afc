// tavrek as a real program: a cell typed into sheet 1, sheet 2 chosen from the Sheet menu and filled,
// sheet 1 chosen again shows its cell back; Quit saves both sheets into the workbook file.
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

// Dark ink of a cell's text in a shot of the window.
int ink(const t::Shot& s, int row, int col) {
    int n = 0;
    for (int y = 55 + 18 + row * 25 + 2; y < 55 + 18 + row * 25 + 23; ++y)
        for (int x = 20 + 40 + col * 80 + 2; x < 20 + 40 + col * 80 + 78; ++x) {
            unsigned p = s.px(x, y);
            n += (p >> 16) < 120 && ((p >> 8) & 255) < 120;
        }
    return n;
}

// Opens the last menu of the bar (Sheet, at the right end of an 800-wide window), then goes down to item n
// (0 = "Change name").
void choose_sheet(const std::string& win, int n) {
    int before = t::top_windows();
    t::click(win, 760, 15);
    t::wait_more_windows(before);
    for (int i = 0; i <= n; ++i) t::key(win, "Down");
    t::key(win, "Return");
}

t::Shot shot_of(const std::string& win, const fs::path& png) {
    t::run({"import", "-window", win, png.string()});
    return t::read_shot(png.string());
}

}  // namespace

TEST(TavrekSheets, SwitchingSheetsKeepsEachSheetAndQuitSavesThem) {
    t::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    fs::path dir = fs::temp_directory_path() / ("tavrek-sheets-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path trace = dir / "trace.txt";
    pid_t pid = t::spawn({TAVREK_PROGRAM, "-S", "2", "-r", "20", "-c", "8", "-W", "800", "-H", "500"}, {}, dir.string(),
                         trace.string());
    std::string win = t::find_window("tavrek v 1.2.2");
    ASSERT_FALSE(win.empty());
    t::run({"xdotool", "windowmove", "--sync", win, "0", "0"});

    t::click(win, cell_x(0), cell_y(0));
    t::type(win, "kept");
    t::key(win, "Return");
    choose_sheet(win, 2);
    // Poll the trace for the switch: the first sheet was written out and the second one read in.
    for (int i = 0; i < 400 && slurp(trace).find("getting sheet 2") == std::string::npos; ++i) usleep(50000);
    ASSERT_NE(slurp(trace).find("getting sheet 2"), std::string::npos);
    t::click(win, cell_x(1), cell_y(1));
    t::type(win, "second");
    t::key(win, "Return");

    fs::path png = dir / "sheet2.png";
    t::Shot two;
    for (int i = 0; i < 200; ++i) {
        two = shot_of(win, png);
        if (two.ok() && ink(two, 1, 1) > 10) break;
        usleep(50000);
    }
    ASSERT_TRUE(two.ok());
    EXPECT_EQ(ink(two, 0, 0), 0);  // sheet 2 starts empty
    EXPECT_GT(ink(two, 1, 1), 10);

    choose_sheet(win, 1);
    png = dir / "sheet1.png";
    t::Shot one;
    for (int i = 0; i < 200; ++i) {
        one = shot_of(win, png);
        if (one.ok() && ink(one, 0, 0) > 10 && ink(one, 1, 1) == 0) break;
        usleep(50000);
    }
    ASSERT_TRUE(one.ok());
    EXPECT_GT(ink(one, 0, 0), 10);  // "kept" is back
    EXPECT_EQ(ink(one, 1, 1), 0);

    // Quit (Ctrl+q) saves every sheet to default.tvk and ends with status 0.
    t::key(win, "ctrl+q");
    EXPECT_EQ(t::wait_exit(pid), 0);
    std::string book = slurp(dir / "default.tvk");
    EXPECT_EQ(book.rfind("default.tvk tavrek ", 0), 0u);
    EXPECT_NE(book.find("2` - number of sheets \n"), std::string::npos);
    EXPECT_NE(book.find("\nkept`1`"), std::string::npos);
    EXPECT_NE(book.find("second`1`"), std::string::npos);
    if (!std::getenv("TAVREK_KEEP")) fs::remove_all(dir);
}
