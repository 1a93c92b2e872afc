#include "toolkit-dos/Grad1Widgets.h"

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <vector>

#include "toolkit-dos/RunLoop.h"
#include "toolkit-dos/testing/XDriver.h"

namespace {

// A window drawn once and read back pixel for pixel.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    unsigned at(int x, int y) const {
        const unsigned char* p = &px[(y * w + x) * 3];
        return (unsigned(p[0]) << 16) | (p[1] << 8) | p[2];
    }
    bool same_region(int x0, int x1, int y, int ww, int hh) const {
        for (int j = 0; j < hh; ++j)
            for (int i = 0; i < ww; ++i)
                if (at(x0 + i, y + j) != at(x1 + i, y + j)) return false;
        return true;
    }
};

struct Win : Fl_Window {
    using Fl_Window::Fl_Window;
    bool drawn = false;
    void draw() override {
        Fl_Window::draw();
        drawn = true;
    }
};

Picture grab(Win& win) {
    win.show();
    while (!win.drawn) Fl::wait(0.05);
    win.make_current();
    Picture p{win.w(), win.h(), std::vector<unsigned char>(win.w() * win.h() * 3)};
    fl_read_image(p.px.data(), 0, 0, win.w(), win.h());
    return p;
}

unsigned rgb(Fl_Color c) { return Fl::get_color(c) >> 8; }

}  // namespace

TEST(TkdosGrad1Widgets, FocusFrameRule) {
    struct Case {
        Fl_Boxtype box;
        bool grad1;
        tkdos::FocusRect want;
    };
    tkdos::set_scheme("none");
    const Case cases[] = {
        {FL_DOWN_BOX, false, {10 + 1 + 2, 20 + 1 + 2, 50 - 4 - 1, 30 - 4 - 1}},
        {FL_UP_BOX, false, {10 + 2, 20 + 2, 50 - 4 - 1, 30 - 4 - 1}},
        {FL_DOWN_BOX, true, {10 + 2, 20 + 1 + 2, 51 - 4 - 1, 30 - 4 - 1}},
        {FL_THIN_DOWN_FRAME, true, {10 + 1, 20 + 1 + 1, 51 - 2 - 1, 30 - 2 - 1}},
        {FL_UP_BOX, true, {10 + 2, 20 + 2, 51 - 4 - 1, 30 - 4 - 1}},
    };
    for (const Case& c : cases) {
        tkdos::FocusRect r = tkdos::grad1_focus_rect(c.box, 10, 20, 50, 30, c.grad1);
        EXPECT_EQ(r.x, c.want.x) << c.box << " " << c.grad1;
        EXPECT_EQ(r.y, c.want.y) << c.box << " " << c.grad1;
        EXPECT_EQ(r.w, c.want.w) << c.box << " " << c.grad1;
        EXPECT_EQ(r.h, c.want.h) << c.box << " " << c.grad1;
    }
}

TEST(TkdosGrad1Widgets, OtherSchemesDrawExactlyAsTheToolkit) {
    tkdos::testing::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    tkdos::close_display();
    tkdos::set_scheme("none");
    Win win(400, 120, "plain");
    Fl_Menu_Item items[3] = {};
    items[0].text = "One";
    items[1].text = "Two";
    Fl_Choice stock(10, 10, 120, 25);
    tkdos::Grad1Choice ours(210, 10, 120, 25);
    stock.menu(items);
    ours.menu(items);
    Fl_Check_Button stock_check(10, 60, 120, 25, "check");
    tkdos::Grad1CheckButton our_check(210, 60, 120, 25, "check");
    stock_check.value(1);
    our_check.value(1);
    win.end();
    Picture p = grab(win);
    EXPECT_TRUE(p.same_region(10, 210, 10, 120, 25));
    EXPECT_TRUE(p.same_region(10, 210, 60, 120, 25));
    win.hide();
    tkdos::close_display();
}

TEST(TkdosGrad1Widgets, ChoiceKeepsSeventeenPixelArrowColumnAndRadioDot) {
    tkdos::testing::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    tkdos::close_display();
    tkdos::set_scheme("grad1");
    Win win(400, 120, "grad1 widgets");
    Fl_Menu_Item items[3] = {};
    items[0].text = "One";
    items[1].text = "Two";
    tkdos::Grad1Choice tall(10, 10, 120, 25);
    tkdos::Grad1Choice small(210, 10, 120, 12);
    tall.menu(items);
    small.menu(items);
    tkdos::Grad1RoundButton radio(10, 60, 150, 40, "radio");
    radio.labelsize(30);
    radio.value(1);
    radio.selection_color(FL_RED);
    win.end();
    Picture p = grab(win);
    const int dx = Fl::box_dx(FL_DOWN_BOX);
    const unsigned dark = rgb(fl_color_average(tall.color(), FL_BLACK, 0.88f));
    const unsigned light = rgb(fl_color_average(tall.color(), FL_WHITE, 0.67f));
    for (const tkdos::Grad1Choice* c : {&tall, &small}) {
        int sx = c->x() + c->w() - 17 - dx;
        int mid = c->y() + c->h() / 2;
        EXPECT_EQ(p.at(sx, mid), dark) << c->h();
        EXPECT_EQ(p.at(sx + 1, mid), light) << c->h();
    }
    // The indicator is 15 pixels whatever the label size: the dot sits at its middle.
    int ix = radio.x() + Fl::box_dx(radio.box()) + 2 + 7, iy = radio.y() + (radio.h() - 15) / 2 + 7;
    EXPECT_EQ(p.at(ix, iy), rgb(FL_RED));
    EXPECT_EQ(p.at(ix + 2, iy), rgb(FL_RED));
    EXPECT_NE(p.at(ix + 2, iy + 2), rgb(FL_RED));  // five-pixel disc: no corners
    win.hide();
    tkdos::set_scheme("none");
    tkdos::close_display();
}
