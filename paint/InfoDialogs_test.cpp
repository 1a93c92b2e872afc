// The image info dialog, its histogram and the About page: the numbers, the report, and the dialogs opened
// from the main window's menus with real keys and clicks on a private X server.
#include "paint/GuiTest.h"
#include "paint/InfoDialogs.h"

#include "paint/MainWindow.h"
#include "paint/UiTools.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Help_View.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Multiline_Output.H>
#include <FL/Fl_Wizard.H>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace paint {
namespace {

using testing::Script;
using testing::viewable;
using testing::window_titled;

// Converts before shifting, because an int holding 128 or more would overflow when shifted by 24.
// Each channel should be 0 to 255, or it spills into its neighbour.
Pixel rgba(int r, int g, int b, int a = 0) { return Pixel(r) | (Pixel(g) << 8) | (Pixel(b) << 16) | (Pixel(a) << 24); }

// Covers each branch: the early returns for black and grey, the three hue rules, the wrap of a
// negative hue and a tie. Black with transparency 7 shows that this value is kept even on the
// early return.
TEST(RgbToHsv, HueSaturationValueAndTransparency) {
    struct Case {
        Pixel p;
        Hsv want;
    } cases[] = {
        {rgba(0, 0, 0, 7), {0, 0, 0, 7}},              // black: no hue, no saturation
        {rgba(255, 0, 0), {0, 255, 255, 0}},           // red
        {rgba(0, 255, 0), {85, 255, 255, 0}},          // green
        {rgba(0, 0, 255), {170, 255, 255, 0}},         // blue
        {rgba(255, 0, 255), {214, 255, 255, 0}},       // magenta: a negative hue taken modulo 256
        {rgba(100, 100, 100, 255), {0, 0, 100, 255}},  // grey: value only
        {rgba(200, 100, 50), {(50 * 42) / 150, 255 - 50 * 255 / 200, 200, 0}},
        {rgba(255, 255, 0), {42, 255, 255, 0}},  // red and green equal: red's rule wins
    };
    // The tie matters for yellow: red's rule gives 255 * 42 / 255 = 42, whereas green's would give
    // -42 + 85 = 43. The (200, 100, 50) row works out to hue 14 and saturation 192.
    for (const Case& c : cases) {
        Hsv h = rgb_to_hsv(c.p);
        EXPECT_EQ(h.hue, c.want.hue) << std::hex << c.p;
        EXPECT_EQ(h.saturation, c.want.saturation) << std::hex << c.p;
        EXPECT_EQ(h.value, c.want.value) << std::hex << c.p;
        EXPECT_EQ(h.transparency, c.want.transparency) << std::hex << c.p;
    }
}

TEST(Histogram, CountsTheChosenChannelOfEveryPixel) {
    Image black(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) *black.pixel(x, y) = rgba(0, 0, 0, 0);
    // Needs no window, as the counting happens in set_image and set_mode and not in draw.
    W_Histogram h(0, 0, 100, 50);
    h.set_image(&black);
    // Black is 0 in all four modes, so the 3 * 2 = 6 pixels land in bucket 0. A total of 6 after
    // each change also shows that old counts are cleared.
    for (char mode : {'h', 's', 'v', 'r'}) {
        h.set_mode(mode);
        EXPECT_EQ(h.bucket(0), 6) << mode;
        EXPECT_EQ(h.largest(), 6) << mode;
    }

    Image one(1, 1);
    *one.pixel(0, 0) = rgba(200, 10, 20, 30);
    h.set_image(&one);
    const struct {
        char mode;
        // Four different bytes tell the channels apart, so a mixed-up shift would miss its bucket.
        // The value is the largest of 200, 10 and 20.
        int bucket;
    } channels[] = {{'r', 200}, {'g', 10}, {'b', 20}, {'a', 30}, {'v', 200}};
    for (const auto& c : channels) {
        h.set_mode(c.mode);
        EXPECT_EQ(h.bucket(c.bucket), 1) << c.mode;
        EXPECT_EQ(h.largest(), 1) << c.mode;
    }
    h.set_mode('x');  // an unknown mode counts every pixel as 0
    EXPECT_EQ(h.bucket(0), 1);
    EXPECT_EQ(h.bucket(200), 0);

    // With no image set, largest is still 1 and can be used as a divisor.
    W_Histogram empty(0, 0, 10, 10);
    EXPECT_EQ(empty.largest(), 1);
}

TEST(ImageReport, NewAndSavedImages) {
    Image fresh(12, 34);
    // A new image has a name but no file, and counts as modified. The tabs in the File and a.k.a.
    // lines are part of the expected text.
    EXPECT_EQ(image_report(&fresh),
              "Image characteristics\n"
              "---------------------\n"
              "Width         12\n"
              "Height        34\n"
              "File\t        (None)\n"
              "  a.k.a.\tNew Image\n"
              "File is NOT saved\n");
    Image saved(1, 1);
    saved.set_attr("File", "/tmp/a.png");
    saved.set_attr("Name", "a.png");
    saved.set_modified(false);
    const std::string text = image_report(&saved);
    // Searches for the last three lines as one piece, which checks their order too but leaves out
    // the size.
    EXPECT_NE(text.find("File\t        /tmp/a.png\n  a.k.a.\ta.png\nFile is saved\n"), std::string::npos) << text;
}

TEST(AboutPage, VersionsAreFilledIn) {
    const std::string page = about_page();
    // The template has dollar signs only around its two placeholders, so none may remain once both
    // are filled in.
    EXPECT_EQ(page.find('$'), std::string::npos);
    EXPECT_NE(page.find("<td>0.95</td>"), std::string::npos);
    // The patch number is left open, so another 1.3 release of the toolkit passes too.
    EXPECT_NE(page.find("fltk v1.3."), std::string::npos);
    EXPECT_NE(page.find("<title>About this program</title>"), std::string::npos);
    EXPECT_NE(page.find("Please mention this information if you report a bug:"), std::string::npos);
}

class InfoDialogsGui : public testing::MainWindowFixture {
protected:
    // Aims at the middle of the widget. FLTK gives a widget's position relative to its window, so
    // no parent offsets are added.
    void click(Fl_Window* w, Fl_Widget* b) { testing::real_click(w, b->x() + b->w() / 2, b->y() + b->h() / 2); }
    Script script_;
};

// Black pixels of the histogram's inner area in the screen's left and right quarters.
void bars_in_quarters(Fl_Window* w, W_Histogram* h, int& left, int& right) {
    // The process id keeps test processes running side by side from overwriting each other's
    // picture.
    const std::string png = ::testing::TempDir() + "histogram_" + std::to_string(getpid()) + ".png";
    Fl::flush();
    // Flushing only sends the drawing requests; the sync waits until the X server has handled
    // them, or the picture could show an older state.
    XSync(fl_display, False);
    ASSERT_TRUE(tkdos::testing::screenshot(png));
    // Copies the picture to the path in KEEP_SHOT, if set, before it is removed below.
    if (const char* keep = std::getenv("KEEP_SHOT")) tkdos::testing::run({"cp", png, keep});
    tkdos::testing::Shot shot = tkdos::testing::read_shot(png);
    std::remove(png.c_str());
    ASSERT_TRUE(shot.ok());
    int rx = 0, ry = 0;
    // The screenshot uses screen coordinates, so the inner corner of the histogram, without its
    // frame, is converted from window coordinates.
    testing::root_position(w, h->x() + Fl::box_dx(h->box()), h->y() + Fl::box_dy(h->box()), rx, ry);
    const int iw = h->w() - Fl::box_dw(h->box()), ih = h->h() - Fl::box_dh(h->box());
    // Counts fully black pixels over the whole inner height in a strip a quarter as wide, starting
    // at x0. The bars are drawn in black on white.
    auto black = [&](int x0) {
        int n = 0;
        for (int y = ry; y < ry + ih; ++y)
            for (int x = x0; x < x0 + iw / 4; ++x) n += shot.px(x, y) == 0;
        return n;
    };
    left = black(rx);
    // Starts a quarter width before the right edge, so the strip ends exactly at that edge.
    right = black(rx + iw - iw / 4);
}

TEST_F(InfoDialogsGui, CtrlIShowsTheReportThenTheHistogramOfEachChannel) {
    auto* image = new Image(4, 4);
    for (int i = 0; i < 16; ++i) image->pixels()[i] = rgba(255, 0, 0);
    image->set_attr("Name", "red");
    mw_->add(image);
    // Start at -1, which no count can give, so a picture that could not be taken fails the checks
    // at the end.
    int left_r = -1, right_r = -1, left_g = -1, right_g = -1;
    script_.then([&] { testing::real_keys(mw_->window, "ctrl+i"); });
    script_.then(
        [] { return viewable(window_titled("Image info")); },
        [&] {
            Fl_Window* w = window_titled("Image info");
            // Follows the order in which the dialog creates its widgets: OK is child 0, the page
            // buttons 1 and 2, the wizard 3. Inside it come the text page and then the report.
            auto* report = dynamic_cast<Fl_Multiline_Output*>(w->child(3)->as_group()->child(0)->as_group()->child(0));
            ASSERT_NE(report, nullptr);
            EXPECT_NE(std::string(report->value()).find("Width         4\nHeight        4\n"), std::string::npos);
            EXPECT_NE(std::string(report->value()).find("a.k.a.\tred\n"), std::string::npos);
            // The second page button starts at 4 + 56 = 60 and is 48 wide, so adding 24 hits its
            // middle.
            testing::real_click(w, 60 + 24, 6 + 24);  // the histogram page
        });
    script_.then([] { return window_titled("Image info")->child(3)->as_group()->child(1)->visible(); },
                 [&] {
                     Fl_Window* w = window_titled("Image info");
                     auto* h = dynamic_cast<W_Histogram*>(w->child(3)->as_group()->child(1)->as_group()->child(0));
                     ASSERT_NE(h, nullptr);
                     EXPECT_EQ(h->mode(), 'r');
                     Fl::flush();
                     bars_in_quarters(w, h, left_r, right_r);
                     // Channel button 1 starts at y = 74 + 64 = 138; half of its 64 pixels leads
                     // to the middle.
                     testing::real_click(w, 279 + 32, 138 + 32);  // green
                 });
    // Waits for mode 'g', since the click takes effect only when its event is handled; counting
    // earlier could still measure the red bars.
    script_.then(
        [] {
            Fl_Window* w = window_titled("Image info");
            return dynamic_cast<W_Histogram*>(w->child(3)->as_group()->child(1)->as_group()->child(0))->mode() == 'g';
        },
        [&] {
            Fl_Window* w = window_titled("Image info");
            auto* h = dynamic_cast<W_Histogram*>(w->child(3)->as_group()->child(1)->as_group()->child(0));
            Fl::flush();
            bars_in_quarters(w, h, left_g, right_g);
            testing::real_click(w, 286 + 40, 268 + 14);  // OK
        });
    script_.start();
    ASSERT_TRUE(testing::wait_for([&] { return script_.finished(); }));
    ASSERT_FALSE(script_.timed_out());
    // Every pixel is pure red: one full bar at the right for red, at the left for green.
    EXPECT_EQ(left_r, 0);
    // With an inner width of 262, bucket 255 covers columns 260 and 261 and bucket 0 only column
    // 0. One full column of some 176 pixels is already above 100.
    EXPECT_GT(right_r, 100);
    EXPECT_GT(left_g, 100);
    EXPECT_EQ(right_g, 0);
    // The title is found no more only after OK has ended the modal run and the dialog has gone.
    EXPECT_TRUE(testing::wait_for([] { return window_titled("Image info") == nullptr; }));
}

TEST_F(InfoDialogsGui, InfoAboutShowsThePageAndOkEndsIt) {
    bool had_page = false;
    script_.then([&] { testing::real_click(mw_->window, 580, 12); });
    // Going on at once could send the keys before the menu is up, so this waits for a second
    // top-level window or for the About window itself.
    script_.then([] { return tkdos::testing::top_windows() > 1 || window_titled("About"); },
                 [] {
                     // Down moves to an entry of the open menu and Return chooses it.
                     tkdos::testing::run({"xdotool", "key", "Down", "Return"});
                 });
    script_.then([] { return viewable(window_titled("About")); },
                 [&] {
                     Fl_Window* w = window_titled("About");
                     auto* view = dynamic_cast<Fl_Help_View*>(w->child(0));
                     ASSERT_NE(view, nullptr);
                     // The view takes its title from the title tag, so this also shows that the
                     // HTML was parsed. The result goes into a flag that is checked after the
                     // script ends.
                     had_page = view->title() && std::string(view->title()) == "About this program" &&
                                std::string(view->value()).find("0.95") != std::string::npos;
                     // Child 1 is the OK button, created right after the view.
                     click(w, w->child(1));
                 });
    script_.start();
    // The steps run while this waits, so the flag means nothing before finished() is true.
    ASSERT_TRUE(testing::wait_for([&] { return script_.finished(); }));
    ASSERT_FALSE(script_.timed_out());
    EXPECT_TRUE(had_page);
    EXPECT_TRUE(testing::wait_for([] { return window_titled("About") == nullptr; }));
}

}  // namespace
}  // namespace paint
