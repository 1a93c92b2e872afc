#include "toolkit-dos/Grad1.h"

#include <gtest/gtest.h>

#include <chrono>

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <map>
#include "toolkit-dos/RunLoop.h"
#include "toolkit-dos/testing/XDriver.h"
#include <vector>

namespace {

const Fl_Color kWhite = 255, kBlack = 56;

// Records what the renderer draws, as lines with their colours.
struct Line {
    Fl_Color c;
    int x0, y0, x1, y1;
};
class Recorder : public tkdos::Grad1Painter {
public:
    std::vector<Line> lines;
    int arcs = 0, pies = 0, rects = 0;
    Fl_Color cur = 0;
    void color(Fl_Color c) override { cur = c; }
    void line(int x0, int y0, int x1, int y1) override { lines.push_back({cur, x0, y0, x1, y1}); }
    void arc(int, int, int, int, double, double) override { ++arcs; }
    void pie(int, int, int, int, double, double) override { ++pies; }
    void rectf(int, int, int, int) override { ++rects; }
    // Colour of the first horizontal face line on a row that spans the face's columns.
    std::map<int, Fl_Color> face_rows(int x, int w) const {
        std::map<int, Fl_Color> m;
        for (const Line& l : lines)
            if (l.y0 == l.y1 && l.x0 == x + 1 && l.x1 == x + w - 1 && !m.count(l.y0)) m[l.y0] = l.c;
        return m;
    }
};

}  // namespace

TEST(TkdosGrad1, CornerSizes) {
    struct Case {
        int w, h, radius, shape, mode;
        int r, S, U, out_mode;
    };
    const Case cases[] = {
        {30, 20, 0, 5, 3, 6, 18, 3, 0},  // round button: radius from the larger side, then cut to h / 3
        {30, 20, 0, 6, 7, 6, 18, 3, 0}, {80, 25, 0, 3, 3, 0, 0, 0, 3},  // every square box type: no rounded corners
        {80, 25, 9, 3, 3, 4, 12, 2, 3},                                 // radius capped at 4
        {80, 25, -3, 3, 3, 0, 0, 0, 3}, {80, 25, 1, 3, 3, 1, 4, 0, 3},  // r = 1 gives a corner of 4
        {10, 6, 4, 1, 3, 2, 6, 1, 3},                                   // 3r above the height: r = min / 3
    };
    for (const Case& c : cases) {
        tkdos::Grad1Corners g = tkdos::grad1_corners(c.w, c.h, c.radius, c.shape, c.mode);
        EXPECT_EQ(g.r, c.r) << c.w << "x" << c.h << " shape " << c.shape;
        EXPECT_EQ(g.S, c.S) << c.w << "x" << c.h << " shape " << c.shape;
        EXPECT_EQ(g.U, c.U) << c.w << "x" << c.h << " shape " << c.shape;
        EXPECT_EQ(g.mode, c.out_mode);
    }
}

TEST(TkdosGrad1, FaceShadesFromTheEdgeAndIsPlainBelowTwelfthRow) {
    Fl_Color col = FL_BLUE;
    const Fl_Color plain = fl_color_average(col, kWhite, 1.0f);
    for (int mode : {3, 7}) {
        Recorder r;
        tkdos::gradient_box(r, 10, 100, 60, 20, col, col, 0, 2, mode == 3 ? 3 : 4, 0.45, mode, 0);
        auto rows = r.face_rows(10, 60);
        ASSERT_EQ(rows.size(), 19u);  // rows y+1 .. y+h-1
        for (int k = 0; k < 19; ++k) {
            int row = mode == 3 ? 101 + k : 119 - k;
            Fl_Color c = rows[row];
            if (k >= 11) EXPECT_EQ(c, plain) << "mode " << mode << " k " << k;
            else EXPECT_NE(c, plain) << "mode " << mode << " k " << k;
        }
        EXPECT_EQ(rows[mode == 3 ? 101 : 119], fl_color_average(col, kWhite, 0.45f));
    }
}

TEST(TkdosGrad1, ThickBoxesHaveTwoPixelEdgesThinOnesOne) {
    struct Case {
        void (*box)(int, int, int, int, Fl_Color);
        int bevel, shape, mode;
        bool face;
    };
    // The recorder sees the same calls the box functions make; compare outline and bevel lines.
    const Case cases[] = {
        {tkdos::grad1_up_box, 2, 3, 3, true},      {tkdos::grad1_down_box, 2, 4, 7, true},
        {tkdos::grad1_up_frame, 2, 1, 3, false},   {tkdos::grad1_down_frame, 2, 2, 7, false},
        {tkdos::grad1_thin_up_box, 0, 3, 3, true}, {tkdos::grad1_thin_up_frame, 0, 1, 3, false},
    };
    for (const Case& c : cases) {
        Recorder r;
        tkdos::gradient_box(r, 0, 0, 40, 20, FL_GRAY, FL_GRAY, 0, c.bevel, c.shape, 0.45, c.mode, 0);
        size_t face = c.face ? 19 : 0;
        ASSERT_EQ(r.lines.size(), face + 4 + (c.bevel == 2 ? 4 : 0)) << c.shape;
        std::vector<Line> edge(r.lines.begin() + face, r.lines.end());
        // Outline in the order bottom, right, top, left on the outermost rows and columns.
        EXPECT_EQ(edge[0].y0, 19);
        EXPECT_EQ(edge[1].x0, 39);
        EXPECT_EQ(edge[2].y0, 0);
        EXPECT_EQ(edge[3].x0, 0);
        bool up = c.shape == 1 || c.shape == 3;
        EXPECT_EQ(edge[2].c, fl_color_average(FL_GRAY, kBlack, up ? 0.95f : 0.88f));
        EXPECT_EQ(edge[0].c, fl_color_average(FL_GRAY, kBlack, up ? 0.88f : 0.95f));
        if (c.bevel == 2) {
            EXPECT_EQ(edge[4].y0, 1);   // top bevel
            EXPECT_EQ(edge[5].x0, 1);   // left
            EXPECT_EQ(edge[6].x0, 38);  // right
            EXPECT_EQ(edge[7].y0, 18);  // bottom
            EXPECT_EQ(edge[7].x0, up ? 38 : 37);
            EXPECT_EQ(edge[4].c,
                      up ? fl_color_average(FL_GRAY, kWhite, 0.5f) : fl_color_average(FL_GRAY, kBlack, 0.8f));
        }
    }
}

TEST(TkdosGrad1, RoundBoxIsCapsuleWithArcs) {
    Recorder r;
    tkdos::gradient_box(r, 0, 0, 30, 20, FL_GRAY, FL_GRAY, 0, 2, 5, 0.45, 3, 0);
    EXPECT_EQ(r.pies, 3);
    EXPECT_EQ(r.rects, 1);
    EXPECT_EQ(r.arcs, 4 + 6 + 2);  // outline corners, bevel arcs, dark bottom arcs again
    // The straight outline sides are shortened by r + U = 9 at both ends.
    EXPECT_EQ(r.lines[0].x0, 29 - 9);
    EXPECT_EQ(r.lines[0].x1, 9);
    Recorder none;
    tkdos::gradient_box(none, 0, 0, 0, 20, FL_GRAY, FL_GRAY, 0, 2, 3, 0.45, 3, 0);
    EXPECT_TRUE(none.lines.empty());
}

TEST(TkdosGrad1, SchemeInstallsBoxTypesAndSurvivesResets) {
    tkdos::set_scheme("plastic");
    EXPECT_FALSE(tkdos::grad1_active());
    tkdos::set_scheme("GRAD1");
    EXPECT_TRUE(tkdos::grad1_active());
    EXPECT_STREQ(getenv("FLTK_SCHEME"), "GRAD1");
    EXPECT_EQ(Fl::scheme(), nullptr);  // no plastic tile or boxes left
    EXPECT_EQ(Fl::scrollbar_size(), 15);
    struct Case {
        Fl_Boxtype t;
        int d;
    };
    auto check = [](const char* when) {
        for (Case c : {Case{FL_UP_BOX, 2}, Case{FL_DOWN_FRAME, 2}, Case{FL_THIN_UP_BOX, 1}, Case{FL_THIN_DOWN_FRAME, 1},
                       Case{static_cast<Fl_Boxtype>(22), 4}}) {
            EXPECT_EQ(Fl::box_dx(c.t), c.d) << when << " " << c.t;
            EXPECT_EQ(Fl::box_dw(c.t), 2 * c.d) << when << " " << c.t;
        }
    };
    check("after selecting");
    Fl::scheme("gtk+");  // the toolkit puts its own boxes back ...
    tkdos::reinstall_grad1();
    check("after reinstalling");
    tkdos::set_scheme("nonsense");
    EXPECT_FALSE(tkdos::grad1_active());
    EXPECT_EQ(Fl::scheme(), nullptr);
    EXPECT_EQ(Fl::scrollbar_size(), 16);
    tkdos::set_scheme("none");
}

TEST(TkdosGrad1, ButtonFaceOnScreenIsShadedAndGreyedWhenInactive) {
    // A server of its own: on a shared one another test's window may cover this one.
    tkdos::testing::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    tkdos::close_display();
    tkdos::set_scheme("grad1");
    struct Win : Fl_Window {
        using Fl_Window::Fl_Window;
        bool drawn = false;
        void draw() override {
            Fl_Window::draw();
            drawn = true;
        }
    } win(200, 60, "grad1");
    Fl_Button on(10, 10, 80, 40, "");
    Fl_Button off(110, 10, 80, 40, "");
    on.color(FL_BLUE);
    off.color(FL_BLUE);
    off.deactivate();
    win.end();
    win.show();
    // A wait flushes pending drawing before it blocks, so wait in short slices until drawn.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!win.drawn && std::chrono::steady_clock::now() < deadline) Fl::wait(0.05);
    ASSERT_TRUE(win.drawn);
    win.make_current();
    std::vector<unsigned char> px(200 * 60 * 3);
    fl_read_image(px.data(), 0, 0, 200, 60);
    auto at = [&](int x, int y) {
        const unsigned char* p = &px[(y * 200 + x) * 3];
        return (unsigned(p[0]) << 16) | (p[1] << 8) | p[2];
    };
    unsigned top = at(50, 13), low = at(50, 45), grey_low = at(150, 45);
    EXPECT_NE(top, low);                 // lighter at the top, plain colour below
    EXPECT_EQ(low & 0xFFFF00u, 0u);      // plain blue face
    EXPECT_GT((top >> 16) & 0xFF, 60u);  // mixed with white
    EXPECT_NE(grey_low, low);            // the inactive face is greyed
    tkdos::set_scheme("none");
    win.hide();
    tkdos::close_display();
}

TEST(TkdosGrad1, SchemeOptionOnCommandLineSelectsGrad1) {
    tkdos::testing::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    tkdos::close_display();
    tkdos::set_scheme("none");
    Fl_Window win(100, 50, "args");
    win.end();
    char prog[] = "prog", opt[] = "-scheme", name[] = "grad1";
    char* argv[] = {prog, opt, name, nullptr};
    tkdos::show_with_args(&win, 3, argv);
    EXPECT_TRUE(tkdos::grad1_active());
    EXPECT_EQ(Fl::box_dx(FL_UP_BOX), 2);
    EXPECT_EQ(Fl::box_dw(FL_ROUND_UP_BOX), 8);
    win.hide();
    tkdos::set_scheme("none");
    tkdos::close_display();
}

// A program that shows its windows without the toolkit's options still honours "-scheme grad1";
// a file name after "--" that looks like the option does not select it.
TEST(TkdosGrad1, SchemeOptionIsReadUpToTheDoubleDash) {
    struct Case {
        std::vector<std::string> args;
        bool grad1;
    };
    const Case cases[] = {
        {{"prog", "-scheme", "GRAD1", "pic.png"}, true},
        {{"prog", "-s", "grad1"}, true},
        {{"prog", "-scheme", "plastic"}, false},
        {{"prog", "--", "-scheme", "grad1"}, false},
        {{"prog", "-scheme"}, false},
    };
    for (const Case& c : cases) {
        tkdos::set_scheme("none");
        std::vector<char*> argv;
        std::vector<std::string> store = c.args;
        for (std::string& a : store) argv.push_back(a.data());
        argv.push_back(nullptr);
        EXPECT_EQ(tkdos::apply_scheme_option(int(store.size()), argv.data()), c.grad1) << c.args[1];
        EXPECT_EQ(tkdos::grad1_active(), c.grad1) << c.args[1];
    }
    tkdos::set_scheme("none");
}
