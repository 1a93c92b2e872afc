// tavrek as a real program: started with options, cells typed through real key input, the grid checked
// on a screenshot.
#include "sheet/ProgramTestSupport.h"
#include "toolkit-dos/testing/XDriver.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
namespace t = tkdos::testing;

namespace {

fs::path scratch(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("tavrek-" + std::to_string(getpid()) + "-" + name);
    fs::create_directories(p);
    return p;
}

// Geometry the program gives its grid: the sheet at (20, 55), row headers 40 wide, column headers 18
// high, cells 80 × 25.
struct Box {
    int x, y, w, h;
};
Box cell_box(int row, int col) { return {20 + 40 + col * 80 + 1, 55 + 18 + row * 25 + 1, 78, 23}; }
int cell_x(int col) { return 20 + 40 + col * 80 + 40; }
int cell_y(int row) { return 55 + 18 + row * 25 + 12; }

unsigned rgb(int colour_index) { return Fl::get_color(Fl_Color(colour_index)) >> 8; }

bool reddish(unsigned p) {
    int r = p >> 16, g = (p >> 8) & 255, b = p & 255;
    return r > 160 && g < 110 && b < 110;
}
bool bluish(unsigned p) {
    int r = p >> 16, g = (p >> 8) & 255, b = p & 255;
    return b > 90 && r < 90 && g < 90;
}

struct Ink {
    int red = 0, blue = 0, left = 1 << 30, right = -1;
};
Ink ink(const t::Shot& s, Box b) {
    Ink k;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) {
            unsigned p = s.px(x, y);
            bool r = reddish(p), bl = bluish(p);
            k.red += r;
            k.blue += bl;
            if (r || bl) {
                k.left = std::min(k.left, x);
                k.right = std::max(k.right, x);
            }
        }
    return k;
}

int count_colour(const t::Shot& s, Box b, unsigned c) { return b.w * b.h - s.count_not(b.x, b.y, b.w, b.h, c); }

}  // namespace

TEST(TavrekWindow, TypedFormulasShowTheirValuesInTheGrid) {
    t::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    fs::path dir = scratch("window");
    fs::path trace = dir / "trace.txt";
    const char* tavrek = TAVREK_PROGRAM;
    pid_t pid = t::spawn({tavrek, "-S", "3", "-r", "20", "-c", "8", "-W", "800", "-H", "500"}, {}, dir.string(),
                         trace.string());
    std::string win = t::find_window("tavrek v 1.2.2");
    ASSERT_FALSE(win.empty());
    t::run({"xdotool", "windowmove", "--sync", win, "0", "0"});

    struct Entry {
        int row, col;
        const char* text;
    } entries[] = {
        {0, 0, "5"}, {0, 1, "=a1*2-20"}, {0, 2, "=sum(a1:b1)"}, {0, 3, "=Toupper(\"ok)"}, {2, 4, "1234.5"},
    };
    for (const Entry& e : entries) {
        t::click(win, cell_x(e.col), cell_y(e.row));
        t::type(win, e.text);
        t::key(win, "Return");
    }
    // Select B2:C3 by dragging over it, then let the editor go with a click elsewhere and Return.
    t::drag(win, cell_x(1), cell_y(1), cell_x(2), cell_y(2));
    // The screen once the selection's far corner is drawn.
    fs::path png = dir / "grid.png";
    t::Shot shot;
    EXPECT_TRUE(t::until([&] {
        shot = t::screenshot(png.string()) ? t::read_shot(png.string()) : t::Shot{};
        return shot.ok() && count_colour(shot, cell_box(2, 2), rgb(95)) > 78 * 23 / 2;
    }));
    ASSERT_TRUE(shot.ok());

    Ink a1 = ink(shot, cell_box(0, 0)), b1 = ink(shot, cell_box(0, 1)), c1 = ink(shot, cell_box(0, 2)),
        d1 = ink(shot, cell_box(0, 3)), e3 = ink(shot, cell_box(2, 4));
    // 5.00 in the cell's dark blue; -10.00 and -5.00 in red; the wider red text is the longer number.
    EXPECT_GT(a1.blue, 10);
    EXPECT_EQ(a1.red, 0);
    EXPECT_GT(b1.red, 10);
    EXPECT_EQ(b1.blue, 0);
    EXPECT_GT(c1.red, 10);
    EXPECT_GT(b1.right - b1.left, c1.right - c1.left);
    // Numbers are right-aligned: the ink ends near the cell's right edge.
    EXPECT_GT(a1.right, cell_box(0, 0).x + 60);
    EXPECT_GT(d1.blue, 5);                              // OK
    EXPECT_GT(e3.right - e3.left, a1.right - a1.left);  // 1234.50 is wider than 5.00

    // The selection is drawn in the selection colour, the cells around it stay white.
    unsigned yellow = rgb(95), white = rgb(255);
    EXPECT_GT(count_colour(shot, cell_box(1, 2), yellow), 78 * 23 / 2);
    EXPECT_GT(count_colour(shot, cell_box(2, 2), yellow), 78 * 23 / 2);
    EXPECT_GT(count_colour(shot, cell_box(3, 2), white), 78 * 23 / 2);
    EXPECT_GT(count_colour(shot, cell_box(1, 3), white), 78 * 23 / 2);

    // Esc with the typed cells not saved saves them (Quit's path) and ends with status 0.
    t::key(win, "Escape");
    EXPECT_EQ(t::wait_exit(pid), 0);
    EXPECT_NE(slurp(dir / "default.tvk").find("=sum(a1:b1)"), std::string::npos);

    std::string out = slurp(trace);
    EXPECT_NE(out.find("sheets 3 rows 20 columns 8"), std::string::npos);
    EXPECT_NE(out.find("adding sheet menu to menubar"), std::string::npos);
    EXPECT_NE(out.find("found range expr sum(a1,b1) expanded to a1,b1"), std::string::npos);
    EXPECT_NE(out.find("times evaluate called "), std::string::npos);
    if (!std::getenv("TAVREK_KEEP")) fs::remove_all(dir);
}

TEST(TavrekWindow, WithoutArgumentsTheUsageTextComesFirstThenTheDefaults) {
    t::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    fs::path dir = scratch("usage");
    fs::path trace = dir / "trace.txt";
    pid_t pid = t::spawn({"sh", "-c", std::string("exec \"") + TAVREK_PROGRAM + "\" > \"" + trace.string() + "\""});
    // The message box holds the program back until it is dismissed.
    std::string box;
    for (int i = 0; i < 200 && box.empty(); ++i) {
        std::string out = t::capture({"xdotool", "search", "--onlyvisible", "--class", "."});
        if (!out.empty()) box = out.substr(0, out.find('\n'));
        if (box.empty()) usleep(50000);
    }
    ASSERT_FALSE(box.empty());
    EXPECT_TRUE(t::capture({"xdotool", "search", "--onlyvisible", "--name", "^tavrek v 1.2.2$"}).empty());
    t::key(box, "Return");
    std::string win = t::find_window("tavrek v 1.2.2");
    ASSERT_FALSE(win.empty());
    t::key(win, "Escape");
    EXPECT_EQ(t::wait_exit(pid), 0);
    std::string out = slurp(trace);
    EXPECT_EQ(out.rfind("usage:  tavrek  -<switches> number (nn) or string ss\n", 0), 0u);
    EXPECT_NE(out.find("Press enter to continue....\tsheets 5 rows 100 columns 50\n"), std::string::npos);
    fs::remove_all(dir);
}
