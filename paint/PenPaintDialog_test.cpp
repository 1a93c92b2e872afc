// The pen and paint dialog: filled from the pen and paint, sliders and fields, "OK" and "C&ancel".
#include "paint/GuiTest.h"
#include "paint/PenPaintDialog.h"

#include "paint/UiTools.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Value_Slider.H>

#include <memory>

namespace paint {
namespace {

using testing::Script;

// Queues a click for a dialog that is not open yet: run blocks, so this must be called before it.
// The first function waits for the window, the second presses the button. The steps run after this
// function has returned, hence the capture by copy.
void end_with(Script& s, std::function<Fl_Widget*()> button) {
    s.then([] { return testing::viewable(testing::window_titled("Select a pen and a paint")); },
           [=] {
               Fl_Widget* b = button();
               // Widget positions are relative to their window, so OK is clicked at its centre,
               // (552, 378).
               testing::real_click(testing::window_titled("Select a pen and a paint"), b->x() + b->w() / 2,
                                   b->y() + b->h() / 2);
           });

    s.start();
}

TEST(PenPaintDialog, OkOnACloneGivesAFreshClone) {
    ASSERT_TRUE(testing::open_private_display());
    Pen pen;
    CopyPaint old;
    old.mark_x = 5;
    PenPaintDialog d(&pen, &old);
    EXPECT_TRUE(d.clone_hint->visible());
    EXPECT_FALSE(d.colour_groups[0]->visible());
    Script s;
    end_with(s, [&] { return d.ok; });
    // Owning the result is right only because OK makes a new paint; a cancelled run would return
    // the address of old, a local variable.
    std::unique_ptr<Paint> result(d.run());
    auto* clone = dynamic_cast<CopyPaint*>(result.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, &old);
    EXPECT_EQ(clone->mark_x, 30);
    EXPECT_EQ(clone->mark_y, 30);
    EXPECT_EQ(clone->source(), nullptr);
}

TEST(PenPaintDialog, RedSliderAndPressureMakeTheNewPaintAndPen) {
    ASSERT_TRUE(testing::open_private_display());
    Pen pen;
    ColorPaint old(0);
    PenPaintDialog d(&pen, &old);
    d.sliders[0][0]->value(255);
    // value() alone does not notify anyone; do_callback stands in for the user's drag.
    d.sliders[0][0]->do_callback();
    EXPECT_STREQ(d.fields[0][0]->value(), "255");
    EXPECT_EQ(d.previews[0]->color(), fl_rgb_color(255, 0, 0));
    d.fields[0][2]->value_check("16");  // typed blue
    EXPECT_EQ(d.sliders[0][2]->value(), 16);
    d.pressure->value(0.5);
    d.size->value(7);
    Script s;
    end_with(s, [&] { return d.ok; });
    std::unique_ptr<Paint> result(d.run());
    auto* colour = dynamic_cast<ColorPaint*>(result.get());
    ASSERT_NE(colour, nullptr);
    // Blue 16 is the third byte, 0x10, and red 255 the lowest.
    EXPECT_EQ(colour->colour, 0x001000FFu);
    EXPECT_EQ(pen.pressure(), 127);
    EXPECT_EQ(pen.size(), 7);
}

TEST(PenPaintDialog, CancelChangesNeitherPenNorPaint) {
    ASSERT_TRUE(testing::open_private_display());
    Pen pen;
    GradientPaint old(0x10, 0x20, 2);
    PenPaintDialog d(&pen, &old);
    EXPECT_TRUE(d.direction_group->visible());
    EXPECT_EQ(d.directions[2]->value(), 1);
    d.sliders[1][1]->value(99);
    d.sliders[1][1]->do_callback();
    d.size->value(50);
    // Slider, size and kind are all changed before Cancel. Had green 99 reached the old paint, its
    // second colour would be 0x6320 instead of 0x20.
    d.kinds[PenPaintDialog::kMulti]->setonly();
    Script s;
    end_with(s, [&] { return d.cancel; });
    EXPECT_EQ(d.run(), &old);
    EXPECT_EQ(pen.size(), 1);
    EXPECT_EQ(old.colour2, 0x20u);
}

}  // namespace
}  // namespace paint
