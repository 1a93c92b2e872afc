// tarnix as a real program on a private X server, played with real clicks and read back from
// screenshots of its window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/Rules.h"
#include "toolkit-dos/testing/XDriver.h"

namespace tt = tkdos::testing;
using namespace tarnix;

namespace {

struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
};

Geometry geometry(const std::string& win) {
    Geometry g;
    std::istringstream in(tt::capture({"xdotool", "getwindowgeometry", "--shell", win}));
    std::string line;
    while (std::getline(in, line)) {
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        int v = std::atoi(line.c_str() + eq + 1);
        std::string k = line.substr(0, eq);
        if (k == "X") g.x = v;
        if (k == "Y") g.y = v;
        if (k == "WIDTH") g.w = v;
        if (k == "HEIGHT") g.h = v;
    }
    return g;
}

std::string wait_untitled_window() {
    std::vector<std::string> w;
    EXPECT_TRUE(tt::until([&] { return !(w = tt::untitled_windows()).empty(); })) << "an untitled window";
    return w.empty() ? std::string() : w.back();
}

class Tarnix : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display_.ok());
        dir_ = std::string(::testing::TempDir()) + "tarnix-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::system(("mkdir -p '" + dir_ + "'").c_str());
        pid_ = tt::spawn({TARNIX_PATH}, {}, dir_);
        win_ = tt::find_window("Tarnique");
        ASSERT_FALSE(win_.empty());
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    tt::Shot shot() {
        const std::string png = dir_ + "/shot.png";
        tt::run({"import", "-window", win_, "PNG24:" + png});  // always RGB, even when all grey
        return tt::read_shot(png);
    }
    // A move to where the pointer already is never reports back, so a second click on the same
    // spot only clicks.
    void click(int x, int y) {
        if (x == last_x_ && y == last_y_) tt::run({"xdotool", "click", "1"});
        else tt::click(win_, x, y);
        last_x_ = x;
        last_y_ = y;
    }
    void palette(int k) {
        const int px[kColours] = {5, 40, 75, 110, 145, 185};
        click(px[k] + 17, 57);
    }
    void hole(int row, int col) { click(32 + 30 * col, 127 + 30 * row); }
    void play_row(int row, const Code& guess) {
        for (int c = 0; c < kColumns; ++c) {
            palette(guess[c]);
            hole(row, c);
        }
    }
    static bool arrow_at(const tt::Shot& s, int row) {
        unsigned p = s.px(7, 127 + 30 * row);
        return ((p >> 8) & 0xFF) > 150 && (p >> 16) < 150;  // the green arrow over the grey ground
    }
    // The four balls of the code show: the game is over.
    static bool code_shown(const tt::Shot& s) {
        for (int c = 0; c < kColumns; ++c)
            if (ball_colour(s.px(32 + 30 * c, 92)) == -1) return false;
        return true;
    }
    // Waits until the row's arrow has moved on. The question box of a game's end opens under the
    // pointer, over the board: it is moved aside first, and the shot waits until the board is drawn
    // again, every ball played so far in it (not black, and not what the box left where it lay).
    // The box comes after the code shows, maybe while a shot is taken: the shot is taken again
    // until no box that was not moved aside can be in it, and once the code shows, until its box
    // is aside.
    tt::Shot after_row(int row) {
        tt::Shot s;
        EXPECT_TRUE(tt::until([&] {
            for (const auto& b : tt::untitled_windows())
                if (geometry(b).x != 700) tt::run({"xdotool", "windowmove", "--sync", b, "700", "600"});
            s = shot();
            bool drawn = s.ok();
            for (int r = 0; drawn && r <= row; ++r)
                for (int c = 0; drawn && c < kColumns; ++c) drawn = ball_colour(s.px(32 + 30 * c, 127 + 30 * r)) != -1;
            if (!drawn || arrow_at(s, row)) return false;
            const auto boxes = tt::untitled_windows();
            for (const auto& b : boxes)
                if (geometry(b).x != 700) return false;
            return code_shown(s) != boxes.empty();
        })) << "row "
            << row;
        return s;
    }
    static Score pegs(const tt::Shot& s, int row) {
        Score sc;
        for (int c = 0; c < kColumns; ++c) {
            unsigned p = s.px(149 + 20 * c, 127 + 30 * row);
            sc.black += p == 0x000000;
            sc.white += p == 0xFFFFFF;
        }
        return sc;
    }
    // Which of the six balls a pixel near a ball's centre belongs to; -1 for none.
    static int ball_colour(unsigned p) {
        const int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
        const bool R = r > 90, G = g > 90, B = b > 90;
        if (R && !G && !B) return kRed;
        if (!R && G && !B) return kGreen;
        if (!R && !G && B) return kBlue;
        if (R && G && !B) return kYellow;
        if (!R && G && B) return kCyan;
        if (R && !G && B) return kMagenta;
        return -1;
    }
    // Opens the popup with the right button and picks item i (About, Rules, Reset, Quit).
    void menu(int item) {
        tt::run({"xdotool", "mousemove", "--sync", "--window", win_, "100", "250"});
        tt::run({"xdotool", "click", "3"});
        std::string m = wait_untitled_window();
        tt::click(m, 30, 10 + 21 * item);
        last_x_ = last_y_ = -1;
        EXPECT_TRUE(tt::until([&] { return tt::untitled_windows().empty(); }));
    }

    tt::PrivateDisplay display_;
    std::string dir_, win_;
    pid_t pid_ = -1;
    int last_x_ = -1, last_y_ = -1;
};

TEST_F(Tarnix, StartsWithRedSelectedAndTheCodeHidden) {
    tt::Shot s;
    EXPECT_TRUE(tt::until([&] {  // until the window is painted: its grey ground and the red ball
        s = shot();
        return s.ok() && s.px(2, 10) != 0 && ball_colour(s.px(22, 60)) == kRed;
    }));
    EXPECT_EQ(s.w, 228);
    EXPECT_EQ(s.h, 417);
    const int px[kColours] = {5, 40, 75, 110, 145, 185};
    for (int k = 0; k < kColours; ++k) {
        const int x = px[k] + (k == 5 ? 20 : 17);
        EXPECT_EQ(ball_colour(s.px(x, 60)), k) << "palette " << k;
        // Only the selected colour wears the black frame (the image's left edge).
        const int frame_x = px[k] + ((k == 5 ? 40 : 35) - 24) / 2;
        EXPECT_EQ(s.px(frame_x, 57) == 0, k == 0) << "palette " << k;
    }
    for (int c = 0; c < kColumns; ++c) EXPECT_EQ(ball_colour(s.px(32 + 30 * c, 92)), -1) << "secret " << c;
    EXPECT_TRUE(arrow_at(s, 0));
    for (int r = 1; r < kRows; ++r) EXPECT_FALSE(arrow_at(s, r)) << r;

    palette(kCyan);
    palette(kCyan);  // the selected one again: nothing changes
    EXPECT_TRUE(tt::until([&] {
        s = shot();
        return s.px(145 + 5, 57) == 0;
    }));
    EXPECT_NE(s.px(5 + 5, 57), 0u);
}

// Plays whole games by reading the scores off the screen: a guess consistent with every score
// so far always exists, and the code is found within the ten rows.
TEST_F(Tarnix, GameIsWonByReadingTheScoresAndPlayedAgain) {
    std::vector<Code> candidates;
    for (int i = 0; i < 1296; ++i) candidates.push_back({i / 216, i / 36 % 6, i / 6 % 6, i % 6});
    int row = 0;
    Code guess{};
    for (;; ++row) {
        ASSERT_LT(row, kRows);
        ASSERT_FALSE(candidates.empty());
        guess = candidates.front();
        play_row(row, guess);
        tt::Shot s = after_row(row);
        for (int c = 0; c < kColumns; ++c) EXPECT_EQ(ball_colour(s.px(32 + 30 * c, 127 + 30 * row)), guess[c]);
        Score got = pegs(s, row);
        if (got.black == 4) {
            for (int c = 0; c < kColumns; ++c) EXPECT_EQ(ball_colour(s.px(32 + 30 * c, 92)), guess[c]);
            break;
        }
        std::erase_if(candidates, [&](const Code& c) { return !(score(c, guess) == got); });
    }
    // Clicks on the board do nothing while the question is up; Return answers yes.
    std::string question = wait_untitled_window();
    EXPECT_EQ(geometry(question).x, 700);
    tt::key(question, "Return");
    EXPECT_TRUE(tt::until([&] { return tt::untitled_windows().empty(); }));
    tt::Shot s;
    EXPECT_TRUE(tt::until([&] {
        s = shot();
        return arrow_at(s, 0);
    }));
    for (int c = 0; c < kColumns; ++c) {
        EXPECT_EQ(ball_colour(s.px(32 + 30 * c, 92)), -1) << "code hidden again";
        EXPECT_EQ(ball_colour(s.px(32 + 30 * c, 127 + 30 * row)), -1) << "board emptied";
        EXPECT_EQ(s.px(149 + 20 * c, 127 + 30 * row), 0xC0C0C0u) << "pegs emptied";
    }
    menu(3);  // Quit
    EXPECT_EQ(tt::wait_exit(pid_), 0);
    pid_ = -1;
}

TEST_F(Tarnix, TenRowsEndTheGameAndNoEndsTheProgram) {
    for (int r = 0; r < kRows; ++r) {
        play_row(r, {kRed, kRed, kRed, kRed});
        after_row(r);
        if (!tt::untitled_windows().empty()) break;  // the code was four reds
    }
    std::string question = wait_untitled_window();
    tt::Shot s = shot();
    for (int c = 0; c < kColumns; ++c) EXPECT_NE(ball_colour(s.px(32 + 30 * c, 92)), -1) << "code revealed";
    tt::click(question, 393, 76);  // "No"
    EXPECT_EQ(tt::wait_exit(pid_), 0);
    pid_ = -1;
}

TEST_F(Tarnix, PopupMenuRulesAboutResetAndEsc) {
    const Geometry main = geometry(win_);
    menu(1);
    std::string rules = tt::find_window("FLTK Tarnique Rules");
    Geometry g = geometry(rules);
    EXPECT_EQ(g.x, main.x + 228 + 10);
    EXPECT_EQ(g.y, main.y);
    EXPECT_EQ(g.w, 366);
    // Its texts are drawn on the white group: the heading, the paragraph, the two peg lines, the note.
    tt::Shot r;
    EXPECT_TRUE(tt::until([&] {
        tt::run({"import", "-window", rules, "PNG24:" + dir_ + "/rules.png"});
        r = tt::read_shot(dir_ + "/rules.png");
        return r.ok() && r.px(200, 100) != 0;
    }));
    const int bands[][2] = {{10, 25}, {30, 95}, {125, 25}, {150, 25}, {185, 40}};
    for (const auto& b : bands) EXPECT_GT(r.ok() ? r.count_not(5, b[0], 355, b[1], 0xFFFFFF) : 0, 40) << b[0];
    tt::run({"xdotool", "windowunmap", "--sync", rules});
    tt::run({"xdotool", "windowmove", "--sync", win_, "300", "200"});
    menu(1);  // the same window again, beside the moved main window
    EXPECT_EQ(tt::find_window("FLTK Tarnique Rules"), rules);
    const Geometry moved = geometry(win_);
    g = geometry(rules);
    EXPECT_EQ(g.x, moved.x + 238);
    EXPECT_EQ(g.y, moved.y);

    menu(0);
    std::string about = tt::find_window("About tarnix");
    g = geometry(about);
    EXPECT_EQ(g.w, 300);
    EXPECT_EQ(g.h, 100);
    EXPECT_EQ(g.x, moved.x + 238);
    // Every line of its text fits between the box's sides: nothing is drawn at its edges.
    tt::Shot a;
    EXPECT_TRUE(tt::until([&] {
        tt::run({"import", "-window", about, "PNG24:" + dir_ + "/about.png"});
        a = tt::read_shot(dir_ + "/about.png");
        return a.ok() && a.count_not(4, 4, 292, 60, 0xFFFFFF) > 40;
    }));
    EXPECT_EQ(a.ok() ? a.count_not(4, 4, 6, 90, 0xFFFFFF) : -1, 0) << "text cut at the left";
    EXPECT_EQ(a.ok() ? a.count_not(290, 4, 6, 90, 0xFFFFFF) : -1, 0) << "text cut at the right";

    // A half-played row is wiped by Reset.
    palette(kBlue);
    hole(0, 0);
    hole(0, 1);
    menu(2);
    tt::Shot s;
    EXPECT_TRUE(tt::until([&] {
        s = shot();
        return ball_colour(s.px(32, 127)) == -1;
    }));
    EXPECT_EQ(ball_colour(s.px(62, 127)), -1);
    EXPECT_EQ(ball_colour(s.px(22, 60)), kRed);

    tt::key(win_, "Escape");
    EXPECT_EQ(tt::wait_exit(pid_), 0);
    pid_ = -1;
}

}  // namespace
