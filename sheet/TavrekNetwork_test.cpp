// tavrek -p 3 as a real program: the example network opened, run from the Run key, its results drawn in
// the pipe table; then a network that cannot be computed says why and the sheet stays readable.
#include "sheet/ProgramTestSupport.h"
#include "toolkit-dos/testing/XDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
namespace t = tkdos::testing;

namespace {

// The pipe network's column widths: A 115, B to E 60, F to I 50, J and K 60; the sheet at (20, 55) with a
// 40-wide row header and an 18-high column header, rows 25 high.
int column_x(int col) {
    const int widths[] = {115, 60, 60, 60, 60, 50, 50, 50, 50, 60, 60};
    int x = 20 + 40;
    for (int c = 0; c < col; ++c) x += widths[c];
    return x;
}
int row_y(int row) { return 55 + 18 + row * 25; }

// Dark pixels (digits) in the cells of one column, rows 4 to 12 as the user counts them.
int digits_in_column(const t::Shot& s, int col, int width) {
    int n = 0;
    for (int row = 3; row < 12; ++row)
        for (int y = row_y(row) + 3; y < row_y(row) + 22; ++y)  // inside the cell, off its dotted lines
            for (int x = column_x(col) + 3; x < column_x(col) + width - 3; ++x) {
                unsigned p = s.px(x, y);
                n += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) < 300;
            }
    return n;
}

t::Shot shot_of(const fs::path& dir) {
    fs::path png = dir / "screen.png";
    return t::screenshot(png.string()) ? t::read_shot(png.string()) : t::Shot{};
}

}  // namespace

TEST(TavrekNetwork, ExampleRunsToResultsAndAFailingNetworkSaysWhy) {
    t::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    fs::path dir = fs::temp_directory_path() / ("tavrek-network-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    fs::copy_file(TAVREK_RUN_DIR "/data/example.tvk.gz", dir / "data/example.tvk.gz");
    fs::path trace = dir / "trace.txt";
    pid_t pid = t::spawn({TAVREK_PROGRAM, "-p", "3"}, {}, dir.string(), trace.string());
    // The title names the open workbook after the name of the program.
    std::string win;
    ASSERT_TRUE(t::until([&] {
        std::string out = t::capture({"xdotool", "search", "--onlyvisible", "--name", "^tavrek v 1.2.2"});
        win = out.substr(0, out.find('\n'));
        return !win.empty();
    }));
    t::run({"xdotool", "windowmove", "--sync", win, "0", "0"});
    auto traced = [&](const std::string& text) {
        return t::until([&] { return slurp(trace).find(text) != std::string::npos; });
    };
    ASSERT_TRUE(traced("got sheet pipe network"));

    // Before Run the Pdown column (I) is empty; after it every row of the main line shows its pressure.
    t::Shot before = shot_of(dir);
    ASSERT_TRUE(before.ok());
    EXPECT_EQ(digits_in_column(before, 8, 50), 0);
    t::key(win, "alt+z");
    ASSERT_TRUE(traced("Check run returns OK"));
    EXPECT_NE(slurp(trace).find("number of runs 1\n"), std::string::npos);
    EXPECT_TRUE(t::until([&] { return digits_in_column(shot_of(dir), 8, 50) > 200; }));

    // A flow no pipe of the network can carry: the run stops with a message naming the row.
    t::click(win, column_x(9) + 30, row_y(3) + 12);
    t::key(win, "Home shift+End");  // the whole text of the cell, replaced by what is typed
    t::type(win, "9000000");
    t::key(win, "Return");
    int windows = t::top_windows();
    t::key(win, "alt+z");
    ASSERT_TRUE(traced("flow too large for a real outlet pressure at row 4 in segment 1 (A)"));
    ASSERT_TRUE(t::wait_more_windows(windows));
    std::string box;
    ASSERT_TRUE(t::until([&] {
        std::string out = t::capture({"xdotool", "search", "--onlyvisible", "--class", "."});
        std::istringstream ids(out);
        for (std::string id; std::getline(ids, id);)
            if (id != win) box = id;
        return !box.empty();
    }));
    t::key(box, "Return");
    ASSERT_TRUE(t::until([&] {
        return t::capture({"xdotool", "search", "--onlyvisible", "--class", "."}).find(box) == std::string::npos;
    }));
    // The sheet is still there to read (a 0 kPag outlet in every row after the failure) and the program
    // still answers: Quit saves it and ends.
    EXPECT_GT(digits_in_column(shot_of(dir), 8, 50), 60);
    t::key(win, "ctrl+q");
    EXPECT_EQ(t::wait_exit(pid), 0);
    std::string saved = slurp(dir / "data/example.tvk");
    EXPECT_NE(saved.find("Runs reqd:"), std::string::npos);
    EXPECT_EQ(saved.find("nan"), std::string::npos);
    EXPECT_EQ(saved.find("inf`"), std::string::npos);
    if (!HasFailure()) fs::remove_all(dir);
}
