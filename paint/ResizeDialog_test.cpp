// The resize dialog driven by real typing and clicks on a private X server.
#include "paint/GuiTest.h"
#include "paint/ResizeDialog.h"

#include "paint/UiTools.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>

namespace paint {
namespace {

using testing::Script;
using testing::viewable;

// FLTK gives a widget's x and y relative to its window, even inside a nested group, so the centre
// can go to real_click without adding the parents' offsets.
void centre_click(Fl_Window* w, Fl_Widget* b) { testing::real_click(w, b->x() + b->w() / 2, b->y() + b->h() / 2); }

// Selects the field's text and types over it.
void retype(Fl_Window* w, Pattern_Input* field, const std::string& text) {
    field->take_focus();
    // Cursor at 0 and mark at the end select the whole text, so the first typed key replaces it.
    // Without the selection, typing "50" would add to the old number.
    field->position(0, field->size());
    testing::real_type(w, text);
}

// Drives the fields directly, with no window shown. Choice 1 of the unit is percent and 0 is
// pixels: 50 percent of 100 x 50 is 50 x 25, which both units must show without changing the size
// itself.
TEST(ResizeDialog, PercentWithRatioHalvesBothSizes) {
    Image image(100, 50);
    ResizeDialog d(&image);
    // Setting an Fl_Choice's value from code does not run its callback, so each change of unit
    // here is followed by do_callback.
    d.unit->value(1);
    d.unit->do_callback();
    EXPECT_STREQ(d.width_field->value(), "100");
    EXPECT_STREQ(d.height_field->value(), "100");
    d.width_field->value_check("50");
    EXPECT_EQ(d.new_width, 50);
    EXPECT_EQ(d.new_height, 25);
    EXPECT_STREQ(d.height_field->value(), "50");
    d.unit->value(0);
    d.unit->do_callback();
    EXPECT_STREQ(d.width_field->value(), "50");
    EXPECT_STREQ(d.height_field->value(), "25");
    // Without "Ratio" the other size stays.
    d.keep_ratio->value(0);
    d.height_field->value_check("40");
    EXPECT_EQ(d.new_width, 50);
    EXPECT_EQ(d.new_height, 40);
    // The ratio is width over height: with 4 set and the ratio kept again, a height of 10 gives a
    // width of 4 * 10 = 40.
    d.ratio_field->value_check("4");
    d.keep_ratio->value(1);
    d.height_field->value_check("10");
    EXPECT_EQ(d.new_width, 40);
}

TEST(ResizeDialog, TypedSizeAndOkResizesWithOneUndoRecord) {
    ASSERT_TRUE(testing::open_private_display());
    Image image(100, 50);
    // The marked pixel has even coordinates, so halving the image keeps it and moves it from (2,
    // 2) to (1, 1).
    image.pixel(2, 2)[0] = 0x123456;
    Script script;
    script.then([] { return viewable(testing::window_titled("Resize parameters")); },
                [] {
                    auto* w = testing::window_titled("Resize parameters");
                    // The fields are reached by position: the window's first child is a group
                    // whose children 0 and 1 are the width and the height. Reordering the dialog's
                    // widgets breaks these casts.
                    auto* field = static_cast<Pattern_Input*>(w->child(0)->as_group()->child(0));
                    retype(w, field, "50");
                });
    // OK is clicked after the height has turned to 25. Typed keys arrive as events, so clicking at
    // once could end the dialog before they were handled.
    script.then(
        [] {
            auto* w = testing::window_titled("Resize parameters");
            auto* height = static_cast<Pattern_Input*>(w->child(0)->as_group()->child(1));
            return std::string(height->value()) == "25";  // the ratio followed the typed width
        },
        [] {
            auto* w = testing::window_titled("Resize parameters");
            for (int i = 0; i < w->children(); ++i)
                if (w->child(i)->label() && std::string(w->child(i)->label()) == "OK") centre_click(w, w->child(i));
        });

    // The script has to be started before resize_image, which comes back only when the dialog has
    // ended. The steps run while that call is waiting.
    script.start();
    ASSERT_TRUE(resize_image(&image));
    EXPECT_EQ(image.width(), 50);
    EXPECT_EQ(image.height(), 25);
    EXPECT_EQ(*image.pixel(1, 1), 0x123456u);  // every second pixel of every second row
    // A single undo must bring back both the size and the pixels.
    image.undo();
    EXPECT_EQ(image.width(), 100);
    EXPECT_EQ(*image.pixel(2, 2), 0x123456u);
}

// Tries a size below and one above the accepted range. Each must turn the field red, raise the
// question after OK, and leave the image without an undo record.
TEST(ResizeDialog, InvalidSizeAsksAndChangesNothing) {
    ASSERT_TRUE(testing::open_private_display());
    for (const char* typed : {"0", "70000"}) {
        Image image(100, 50);
        bool asked = false;
        Script script;
        script.then([] { return viewable(testing::window_titled("Resize parameters")); },
                    [&] {
                        auto* w = testing::window_titled("Resize parameters");
                        auto* field = static_cast<Pattern_Input*>(w->child(0)->as_group()->child(0));
                        retype(w, field, typed);
                    });
        script.then(
            [] {
                auto* w = testing::window_titled("Resize parameters");
                auto* field = static_cast<Pattern_Input*>(w->child(0)->as_group()->child(0));
                return !field->valid() && field->textcolor() == FL_RED;
            },
            [] {
                auto* w = testing::window_titled("Resize parameters");
                for (int i = 0; i < w->children(); ++i)
                    if (w->child(i)->label() && std::string(w->child(i)->label()) == "OK") centre_click(w, w->child(i));
            });
        script.then([] { return viewable(testing::window_titled("Invalid parmeters for resize")); },
                    [&] {
                        // The flag proves that the question really appeared, since a false result
                        // alone could also come from a cancelled dialog. No step follows, so
                        // closing the question has to be enough for resize_image to return.
                        asked = true;
                        Fl::handle(FL_CLOSE, testing::window_titled("Invalid parmeters for resize"));
                    });

        script.start();
        EXPECT_FALSE(resize_image(&image)) << typed;
        EXPECT_TRUE(asked) << typed;
        EXPECT_EQ(image.width(), 100);
        EXPECT_EQ(image.undo_slot(0), nullptr);
    }
    free_answers();
}

TEST(ResizeDialog, CancelAndCloseBoxChangeNothing) {
    ASSERT_TRUE(testing::open_private_display());
    for (bool close_box : {false, true}) {
        Image image(10, 10);
        Script script;
        script.then([] { return viewable(testing::window_titled("Resize parameters")); },
                    [&] {
                        auto* w = testing::window_titled("Resize parameters");
                        if (close_box) {
                            // FL_CLOSE is the event FLTK gets when the window manager's close box
                            // is used, so this takes the same way out as a user's click there.
                            Fl::handle(FL_CLOSE, w);
                            return;
                        }
                        // The label is compared with its "&", which FLTK keeps in the text as the
                        // shortcut mark. Widgets without a label are passed over first, because a
                        // std::string cannot be made from null.
                        for (int i = 0; i < w->children(); ++i)
                            if (w->child(i)->label() && std::string(w->child(i)->label()) == "&Cancel")
                                centre_click(w, w->child(i));
                    });

        script.start();
        EXPECT_FALSE(resize_image(&image));
        EXPECT_EQ(image.undo_slot(0), nullptr);
    }
}

}  // namespace
}  // namespace paint
