// The canvas as a real window on a private X server: zoom, scrolling, the status text, picking and strokes
// by real pointer input, checked on screenshots.
#include "paint/GuiTest.h"
#include "paint/Canvas.h"

#include "paint/TestDir.h"
#include "paint/Undo.h"

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hor_Slider.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Scrollbar.H>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace paint {
namespace {

using tkdos::testing::read_shot;
using tkdos::testing::Shot;

// Zoom is 16.16 fixed point and counts image pixels per screen pixel, so a larger value shows the
// image smaller. From 0 up, a slider value s maps to (s + 1) * 0x10000: 15 gives 16 * 0x10000.
// Below 0 it maps to 0x10000 / (1 - s): -3 gives 65536 / 4 = 16384. Each pair is checked in both
// directions.
TEST(Zoom, SliderAndZoomMapBothWays) {
    struct Case {
        double s;
        int z;
    } cases[] = {{0, 0x10000}, {1, 0x20000}, {-1, 0x8000}, {15, 16 * 0x10000}, {-15, 4096}, {-3, 16384}};
    for (const Case& c : cases) {
        EXPECT_EQ(W_Canvas::zoom_for_slider(c.s), c.z) << c.s;
        EXPECT_DOUBLE_EQ(W_Canvas::slider_for_zoom(c.z), c.s) << c.z;
    }
}

// Builds a window with the canvas and the widgets it works with, at fixed places the tests rely
// on. The canvas starts at window position (72, 24), so image pixel (x, y) at normal zoom and no
// scroll lies at (72 + x, 24 + y).
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::open_private_display());
        // The window becomes FLTK's current group, so the widgets created up to win_->end() become
        // its children and are deleted with it. The raw pointers below are therefore not owned by
        // the fixture.
        win_ = std::make_unique<Fl_Double_Window>(0, 0, 600, 400, "canvas test");
        canvas_ = new W_Canvas(72, 24, 408, 336);
        vs_ = new Fl_Scrollbar(480, 25, 16, 335);
        hs_ = new Fl_Scrollbar(72, 360, 408, 16);
        hs_->type(FL_HORIZONTAL);
        anchor_ = new Fl_Scroll(497, 71, 100, 300);
        // Fl_Scroll makes itself the current group when constructed. Without this end() the slider
        // and the status output would land inside it instead of in the window.
        anchor_->end();
        slider_ = new Fl_Hor_Slider(224, 382, 210, 14);
        // The range runs backwards, from 15 down to -15, so that moving along the slider goes from
        // the smallest picture to the largest.
        slider_->bounds(15, -15);
        status_ = new Fl_Output(464, 381, 134, 16);
        win_->end();
        canvas_->set_hscrollbar(hs_);
        canvas_->set_vscrollbar(vs_);
        canvas_->set_zoom_slider(slider_);
        canvas_->set_status(status_);
        canvas_->set_options_anchor(anchor_);
        canvas_->set_tool(new ToolDot);
        win_->show();
        ASSERT_TRUE(testing::wait_for([&] { return testing::viewable(win_.get()); }));
    }
    // The window goes first, so the canvas is destroyed while the image it shows still exists.
    // Left to the member order, images_ would be destroyed before win_.
    void TearDown() override {
        win_.reset();
        images_.clear();
    }
    // The fixture keeps the image and the test gets a plain pointer. It survives later add()
    // calls, since a growing vector moves the unique_ptrs and not the images.
    Image* add(int w, int h) {
        images_.push_back(std::make_unique<Image>(w, h));
        return images_.back().get();
    }
    // The window drawn, then a screenshot of it.
    Shot shot() {
        // Asks for a full redraw and runs until FLTK has no damage left, so that the picture shows
        // the state the test has just set up.
        win_->redraw();
        EXPECT_TRUE(testing::wait_for([&] { return !win_->damage(); })) << "the window was never drawn";
        Fl::flush();
        // Waits until the X server has processed the drawing requests; otherwise the screenshot
        // could show the window before them.
        XSync(fl_display, 0);
        const std::string png = dir_.file("shot.png");
        EXPECT_TRUE(tkdos::testing::screenshot(png));
        // With PAINT_KEEP_SHOTS set to a folder, the picture is kept there under the test's name.
        // A second shot in the same test replaces the first.
        if (const char* keep = std::getenv("PAINT_KEEP_SHOTS"))
            std::filesystem::copy_file(
                png, std::string(keep) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png",
                std::filesystem::copy_options::overwrite_existing);
        Shot s = read_shot(png);
        // Window coordinates from here on: cut the window out of the screen.
        int rx = 0, ry = 0;
        testing::root_position(win_.get(), 0, 0, rx, ry);
        Shot w;
        w.w = win_->w();
        w.h = win_->h();
        w.rgb.resize(static_cast<size_t>(w.w) * w.h * 3);
        for (int y = 0; y < w.h && s.ok(); ++y)
            for (int x = 0; x < w.w; ++x)
                for (int c = 0; c < 3; ++c)
                    w.rgb[(static_cast<size_t>(y) * w.w + x) * 3 + c] =
                        s.rgb[(static_cast<size_t>(y + ry) * s.w + x + rx) * 3 + c];
        return w;
    }
    // Polls instead of comparing once, because pointer input reaches the canvas through the X
    // server some time after it was sent.
    bool status_is(const char* text) {
        return testing::wait_for([&] { return std::string(status_->value()) == text; });
    }
    paint::testing::TestDir dir_;
    std::unique_ptr<Fl_Double_Window> win_;
    W_Canvas* canvas_;
    Fl_Scrollbar *vs_, *hs_;
    Fl_Scroll* anchor_;
    Fl_Hor_Slider* slider_;
    Fl_Output* status_;
    std::vector<std::unique_ptr<Image>> images_;
};

TEST_F(CanvasTest, HalfZoomShowsTheWholeImageAndGreyAround) {
    // At two image pixels per screen pixel the 400 x 320 image covers 200 x 160 on screen. Images
    // store blue in the high colour byte (0x00FF0000) while screenshots store it in the low one
    // (0x0000FF).
    Image* image = add(400, 320);
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 400; ++x) *image->pixel(x, y) = 0x00FF0000;  // blue
    canvas_->attach(image);
    canvas_->set_zoom(0x20000);
    EXPECT_DOUBLE_EQ(slider_->value(), 1.0);
    Shot s = shot();
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.count_not(72, 24, 200, 160, 0x0000FF), 0);
    // Screen columns 0 to 199 hold the image, so column 200 is the first one beside it; row 160
    // below is likewise the first one under it.
    EXPECT_EQ(s.px(72 + 200, 24 + 10), 0x7F7F7Fu);
    EXPECT_EQ(s.px(72 + 10, 24 + 160), 0x7F7F7Fu);
    EXPECT_EQ(s.px(72 + 400, 24 + 330), 0x7F7F7Fu);
}

TEST_F(CanvasTest, ScrollIsClampedToTheImage) {
    Image* wide = add(1000, 100);
    canvas_->attach(wide);
    canvas_->set_scroll(5000, 50);
    // The canvas is 408 wide, so the furthest scroll that still fills it is 1000 - 408 = 592. The
    // image is lower than the canvas, which leaves no vertical scroll at all.
    EXPECT_EQ(canvas_->scroll_x(), 1000 - 408);
    EXPECT_EQ(canvas_->scroll_y(), 0);
    EXPECT_EQ(hs_->value(), 0);  // the scrollbar follows on the next update
    canvas_->update_scrollbars();
    canvas_->set_scroll(-5, 0);
    EXPECT_EQ(canvas_->scroll_x(), 0);
    Image* narrow = add(50, 50);
    canvas_->attach(narrow);
    canvas_->set_scroll(30, 30);
    EXPECT_EQ(canvas_->scroll_x(), 0);
    EXPECT_EQ(canvas_->scroll_y(), 0);
    // The last image column sits at the right edge when scrolled fully right.
    canvas_->attach(wide);
    canvas_->set_scroll(5000, 0);
    // Column 407 is the canvas's last, and 407 + 592 = 999.
    EXPECT_EQ(canvas_->image_x(72 + 407), 999);
}

TEST_F(CanvasTest, StatusShowsThePixelUnderThePointer) {
    Image* image = add(100, 100);
    canvas_->attach(image);
    testing::real_click(win_.get(), 72 + 10, 24 + 20, 0);
    // The text holds x and y, right-aligned in five columns each, then the pixel as eight hex
    // digits. A new image is white.
    EXPECT_TRUE(status_is("   10    20 00ffffff"));
    testing::real_click(win_.get(), 72 + 200, 24 + 20, 0);  // beside the image
    EXPECT_TRUE(status_is(""));
}

TEST_F(CanvasTest, ZoomSliderWritesTheScale) {
    canvas_->attach(add(10, 10));
    slider_->value(-1);
    // Setting a slider's value from code does not run its callback in FLTK, so the test calls it
    // by hand.
    slider_->do_callback();
    EXPECT_EQ(canvas_->zoom(), 0x8000);
    EXPECT_STREQ(status_->value(), "scale:1/  2");
    slider_->value(2);
    slider_->do_callback();
    EXPECT_STREQ(status_->value(), "scale:  3");
}

TEST_F(CanvasTest, ShiftClickPicksTheColourAndPaintsNothing) {
    Image* image = add(100, 100);
    *image->pixel(5, 5) = 0x00336699;
    canvas_->attach(image);
    testing::real_click(win_.get(), 72 + 5, 24 + 5, 1, "shift");
    auto* colour = static_cast<ColorPaint*>(canvas_->paint(0));
    // The wait comes first: once the picked colour has arrived the click has been handled, and the
    // checks that nothing was painted mean something.
    ASSERT_TRUE(testing::wait_for([&] { return colour->colour == 0x00336699; }));
    EXPECT_EQ(*image->pixel(5, 5), 0x00336699u);
    EXPECT_EQ(*image->pixel(6, 6), 0x00FFFFFFu);
    for (int i = 0; i < Image::kUndoSize; ++i) EXPECT_EQ(image->undo_slot(i), nullptr);
}

TEST_F(CanvasTest, DragsWithEachButtonPaintWithItsPaint) {
    Image* image = add(100, 100);
    canvas_->attach(image);
    testing::real_drag(win_.get(), 72 + 10, 24 + 10, 72 + 40, 24 + 10, 1);
    testing::real_drag(win_.get(), 72 + 10, 24 + 30, 72 + 40, 24 + 30, 3);
    // Each stroke takes an undo slot, so a filled slot 1 shows that the second drag has been
    // stored too.
    ASSERT_TRUE(testing::wait_for([&] { return image->undo_slot(1) != nullptr; }));
    EXPECT_EQ(*image->pixel(25, 10), 0x00FF0000u);  // left: blue
    EXPECT_EQ(*image->pixel(25, 30), 0x000000FFu);  // third: red
    Shot s = shot();
    // The same two colours as above, with red and blue swapped by the screenshot's byte order.
    EXPECT_EQ(s.px(72 + 25, 24 + 10), 0x0000FFu);
    EXPECT_EQ(s.px(72 + 25, 24 + 30), 0xFF0000u);
    EXPECT_EQ(s.px(72 + 25, 24 + 20), 0xFFFFFFu);
    // Takes back the newest stroke, which is the red one.
    image->undo();
    EXPECT_EQ(*image->pixel(25, 30), 0x00FFFFFFu);
}

TEST_F(CanvasTest, ClosingTheShownImageDuringAPreviewLeavesItGrey) {
    Image* image = add(100, 100);
    canvas_->attach(image);
    auto* circle = new ToolCircle;
    canvas_->set_tool(circle);
    EXPECT_EQ(anchor_->children(), 3);  // two scrollbars and the panel
    // The tool is driven directly here, without the pointer, which leaves a preview pending when
    // the image goes.
    circle->press(50, 50);
    circle->drag(60, 50);
    images_.clear();  // the image is deleted; the canvas hears of it
    EXPECT_EQ(canvas_->image(), nullptr);
    // The tool holds an image pointer of its own, which has to be cleared along with the canvas's.
    EXPECT_EQ(circle->image, nullptr);
    Shot s = shot();
    EXPECT_EQ(s.count_not(72, 24, 408, 335, 0x7F7F7F), 0);
    canvas_->set_tool(new ToolDot);  // the panel goes with the tool
    EXPECT_EQ(anchor_->children(), 2);
}

TEST_F(CanvasTest, SwitchingImagesDropsAnUndrawnEllipse) {
    Image* a = add(100, 100);
    Image* b = add(100, 100);
    canvas_->attach(a);
    auto* circle = new ToolCircle;
    canvas_->set_tool(circle);
    circle->press(50, 50);
    circle->drag(60, 50);
    // The preview is drawn into the image itself. A drag of 10 pixels to the right gives radius
    // 10, so the outline passes (50, 40), straight above the centre.
    EXPECT_NE(*a->pixel(50, 40), 0x00FFFFFFu);
    canvas_->attach(b);
    // Attaching the other image has to restore the pixels under the preview in the first, and the
    // mask moves over to the new image.
    EXPECT_EQ(*a->pixel(50, 40), 0x00FFFFFFu);
    EXPECT_FALSE(a->has_mask());
    EXPECT_TRUE(b->has_mask());
}

}  // namespace
}  // namespace paint
