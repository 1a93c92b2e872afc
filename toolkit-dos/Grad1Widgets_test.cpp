/*
 * Checks the look by drawing real windows on a private display and comparing pixels, except for
 * the focus rectangle rule, which is plain arithmetic. The pixel tests share one path: a
 * SchemeDisplay first, then set_scheme(), then a window with its widgets, then grab(), which waits
 * for the first draw and copies the window into a Picture. For the default scheme, widgets that
 * call the stock bodies stand beside ordinary ones; for the look, colours are probed at computed
 * places.
 */
#include "toolkit-dos/Grad1Widgets.h"

#include <gtest/gtest.h>

#include <chrono>

#include <FL/Fl.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <vector>

#include "toolkit-dos/Grad1.h"
#include "toolkit-dos/RunLoop.h"
#include "toolkit-dos/testing/XDriver.h"

namespace {

// A window drawn once and read back pixel for pixel.
struct Picture {
    int w = 0, h = 0;
    // Three bytes per pixel, row after row from the top. at() does no range check, so callers must
    // stay inside w and h.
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!win.drawn && std::chrono::steady_clock::now() < deadline) Fl::wait(0.05);
    // A fatal assertion cannot be used in a function that returns a value, so a timeout is
    // recorded here and the picture is read all the same.
    EXPECT_TRUE(win.drawn);
    // fl_read_image() reads from the current window, so this has to come first.
    win.make_current();
    Picture p{win.w(), win.h(), std::vector<unsigned char>(win.w() * win.h() * 3)};
    fl_read_image(p.px.data(), 0, 0, win.w(), win.h());
    return p;
}

// Fl::get_color() holds red, green and blue in the top three bytes; the shift gives the form
// Picture::at() returns, so FL_RED becomes 0xFF0000.
unsigned rgb(Fl_Color c) { return Fl::get_color(c) >> 8; }

// Widgets that draw through the toolkit's own bodies, whatever the scheme.
struct StockChoice : Fl_Choice {
    using Fl_Choice::Fl_Choice;
    void draw() override { tkdos_stock_choice_draw(this); }
};
struct StockCheck : Fl_Check_Button {
    using Fl_Check_Button::Fl_Check_Button;
    void draw() override { tkdos_stock_light_button_draw(this); }
};

// A window that draws one menu item of a menu button's colours at a fixed place.
struct ItemWin : Win {
    using Win::Win;
    // Has to be set before the window is shown, since draw() follows it unchecked.
    const Fl_Menu_Item* item = nullptr;
    const Fl_Menu_* menu = nullptr;
    int ix = 10, iy = 10, iw = 200, ih = 40;
    void draw() override {
        Win::draw();
        fl_push_clip(0, 0, w(), h());
        item->draw(ix, iy, iw, ih, menu, 0);
        fl_pop_clip();
    }
};

// The rightmost column holding colour c in rows y0..y1.
int rightmost(const Picture& p, unsigned c, int x0, int x1, int y0, int y1) {
    // Stays -1 when the colour is not found. Both ranges include their ends.
    int best = -1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (p.at(x, y) == c && x > best) best = x;
    return best;
}

// Runs a test body with a private display, the scheme set back to the default afterwards.
struct SchemeDisplay {
    // Built before the constructor body and destroyed after the destructor body, so the scheme
    // reset and both close_display() calls run while the private display exists. Tests declare
    // this object ahead of their window, which is therefore destroyed first.
    tkdos::testing::PrivateDisplay x;
    SchemeDisplay() { tkdos::close_display(); }
    ~SchemeDisplay() {
        tkdos::set_scheme("none");
        tkdos::close_display();
    }
};

}  // namespace

TEST(TkdosGrad1Widgets, FocusFrameRule) {
    struct Case {
        Fl_Boxtype box;
        bool grad1;
        tkdos::FocusRect want;
    };
    // The insets come from the installed box types, here 2 for thick and 1 for thin ones, while
    // the grad1 flag is passed by hand. The thin down frame thus gives (11, 22, 48, 27).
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
    SchemeDisplay d;
    ASSERT_TRUE(d.x.ok());
    tkdos::set_scheme("none");
    Win win(400, 120, "plain");
    // The zeroed last entry has no text and so ends the menu.
    Fl_Menu_Item items[3] = {};
    items[0].text = "One";
    items[1].text = "Two";
    // Widgets made before win.end() become children of the window. Declared after it, they are
    // destroyed before it; otherwise the window would try to delete objects on the stack.
    StockChoice stock(10, 10, 120, 25);
    Fl_Choice ours(210, 10, 120, 25);
    stock.menu(items);
    ours.menu(items);
    StockCheck stock_check(10, 60, 120, 25, "check");
    Fl_Check_Button our_check(210, 60, 120, 25, "check");
    stock_check.value(1);
    our_check.value(1);
    win.end();
    Picture p = grab(win);
    // Each pair sits 200 pixels apart on the same rows, so equal regions mean that the ordinary
    // widget ended up in the stock drawing.
    EXPECT_TRUE(p.same_region(10, 210, 10, 120, 25));
    EXPECT_TRUE(p.same_region(10, 210, 60, 120, 25));
    win.hide();
}

// The toolkit's own widgets, not subclasses of ours, wear the look.
TEST(TkdosGrad1Widgets, ToolkitChoiceAndRoundButtonWearTheLook) {
    SchemeDisplay d;
    ASSERT_TRUE(d.x.ok());
    tkdos::set_scheme("grad1");
    Win win(400, 120, "grad1 widgets");
    Fl_Menu_Item items[3] = {};
    items[0].text = "One";
    items[1].text = "Two";
    Fl_Choice tall(10, 10, 120, 25);
    // About half as high as its neighbour, to show that the arrow column does not follow the
    // height: with an inset of 2 the dark lines stand at columns 111 and 311.
    Fl_Choice small(210, 10, 120, 12);
    tall.menu(items);
    small.menu(items);
    Fl_Round_Button radio(10, 60, 150, 40, "radio");
    radio.labelsize(30);
    radio.value(1);
    radio.selection_color(FL_RED);
    win.end();
    Picture p = grab(win);
    const int dx = Fl::box_dx(FL_DOWN_BOX);
    const unsigned dark = rgb(fl_color_average(tall.color(), FL_BLACK, 0.88f));
    const unsigned light = rgb(fl_color_average(tall.color(), FL_WHITE, 0.67f));
    for (const Fl_Choice* c : {&tall, &small}) {
        int sx = c->x() + c->w() - 17 - dx;
        int mid = c->y() + c->h() / 2;
        EXPECT_EQ(p.at(sx, mid), dark) << c->h();
        EXPECT_EQ(p.at(sx + 1, mid), light) << c->h();
    }
    // The indicator is 15 pixels whatever the label size: the dot sits at its middle.
    int ix = radio.x() + Fl::box_dx(radio.box()) + 2 + 7, iy = radio.y() + (radio.h() - 15) / 2 + 7;
    // With a box inset of 0 this is (19, 79). The large label would move or enlarge a mark that
    // scaled with the text.
    EXPECT_EQ(p.at(ix, iy), rgb(FL_RED));
    EXPECT_EQ(p.at(ix + 2, iy), rgb(FL_RED));
    EXPECT_NE(p.at(ix + 2, iy + 2), rgb(FL_RED));  // five-pixel disc: no corners
    win.hide();
}

TEST(TkdosGrad1Widgets, RadioMenuItemGetsFifteenPixelBoxAndSmallDot) {
    SchemeDisplay d;
    ASSERT_TRUE(d.x.ok());
    tkdos::set_scheme("grad1");
    ItemWin win(300, 80, "menu item");
    // Only lends its colours to the item, so it is hidden and never paints into the picture.
    Fl_Menu_Button menu(0, 0, 1, 1);
    menu.hide();
    win.end();
    Fl_Menu_Item items[2] = {};
    items[0].text = "Radio";
    items[0].flags = FL_MENU_RADIO | FL_MENU_VALUE;
    items[0].labelsize_ = 30;
    win.item = &items[0];
    win.menu = &menu;
    Picture p = grab(win);
    // Box at (x + 2, y + (h - normal size + 1) / 2 - 1), 15 pixels, whatever the label size.
    const int bx = win.ix + 2, by = win.iy + (win.ih - FL_NORMAL_SIZE + 1) / 2 - 1;
    const int cx = bx + 7, cy = by + 7;
    const unsigned ink = rgb(menu.textcolor());
    EXPECT_EQ(p.at(cx, cy), ink);
    EXPECT_EQ(p.at(cx - 2, cy), ink);
    EXPECT_EQ(p.at(cx, cy + 2), ink);
    EXPECT_NE(p.at(cx + 2, cy + 2), ink);
    EXPECT_NE(p.at(cx + 4, cy), ink);  // the dot is five pixels, not the toolkit's larger one
    win.hide();
}

TEST(TkdosGrad1Widgets, BrowserItemFocusFrameKeepsItsWidth) {
    SchemeDisplay d;
    ASSERT_TRUE(d.x.ok());
    int edge[2] = {0, 0};
    for (int pass = 0; pass < 2; ++pass) {
        tkdos::set_scheme(pass ? "grad1" : "none");
        Win win(300, 150, "browser");
        Fl_Hold_Browser b(10, 10, 200, 120);
        b.add("a");
        b.add("b");
        b.value(1);
        win.end();
        // Set before grab(), since the picture is taken after the first draw and the frame has to
        // be in it.
        Fl::focus(&b);
        Picture p = grab(win);
        const unsigned focus = rgb(fl_contrast(FL_BLACK, b.color()));
        // The frame is dotted, so one row could hit a gap; 17 rows are searched for its right
        // edge.
        edge[pass] = rightmost(p, focus, b.x() + 20, b.x() + b.w() - 1, b.y() + 4, b.y() + 20);
        win.hide();
    }
    // Two searches that both found nothing would return -1 and compare equal, so a real edge is
    // required first.
    EXPECT_GT(edge[0], 0) << edge[0] << " " << edge[1];
    EXPECT_EQ(edge[1], edge[0]) << edge[0] << " " << edge[1];
}
