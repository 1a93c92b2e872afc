/*
 * Asks for a new image size and hands it to the scaling code. The dialog keeps the wanted size in
 * whole pixels; the unit affects just the text in the fields, through x_factor and y_factor.
 * Editing one size recomputes the other while the ratio box is ticked. resize_image builds the
 * dialog, runs it and passes the size on once run returns true.
 */
#include "paint/ResizeDialog.h"

#include "paint/Transform.h"
#include "paint/UiTools.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Return_Button.H>

#include <cstdio>

namespace paint {

// Widgets made before the matching end() become children of the open group or window, as FLTK does
// by default. A height of 0 gives the ratio 1 instead of a division by zero.
ResizeDialog::ResizeDialog(Image* image)
    : start_width(image->width()),
      start_height(image->height()),
      new_width(start_width),
      new_height(start_height),
      ratio(start_height ? static_cast<double>(start_width) / start_height : 1.0) {
    window = new Fl_Double_Window(400, 160, "Resize parameters");
    window->callback(stop_modal);
    auto* group = new Fl_Group(4, 4, 390, 114);
    group->box(FL_ENGRAVED_FRAME);
    width_field = new Pattern_Input(88, 16, 80, 24, "Width");
    width_field->set_pattern("%]0,65534]f");
    width_field->user_data(this);
    width_field->value_printf("%g", new_width * x_factor);
    width_field->set_callback(width_edited);
    height_field = new Pattern_Input(88, 50, 80, 24, "Height");
    height_field->set_pattern("%]0,65534]f");
    height_field->user_data(this);
    height_field->value_printf("%g", new_height * y_factor);
    height_field->set_callback(height_edited);
    unit = new Fl_Choice(88, 84, 82, 24, "Unit");
    unit->add("Pixels");
    unit->add("%");  // "%" alone is no menu flag
    unit->value(0);
    unit->callback(unit_chosen, this);
    keep_ratio = new Fl_Check_Button(212, 30, 52, 24, "Ratio");
    keep_ratio->value(1);
    ratio_field = new Pattern_Input(266, 30, 120, 24);
    ratio_field->set_pattern("%]0,1000]g");
    ratio_field->user_data(this);
    ratio_field->value_printf("%g", ratio);
    ratio_field->set_callback(ratio_edited);
    method = new Fl_Choice(268, 86, 120, 24, "Method");
    method->add("Fast");
    method->add("Good");
    method->value(0);
    group->end();
    cancel = new Fl_Button(256, 124, 66, 26, "&Cancel");
    cancel->callback(stop_modal);
    ok = new Fl_Return_Button(328, 124, 66, 26, "OK");
    ok->callback(stop_modal);
    window->end();
}

// Deleting an FLTK window deletes its child widgets too, so the field and button pointers must not
// be deleted separately.
ResizeDialog::~ResizeDialog() { delete window; }

// The typed number is divided by x_factor to get pixels, and the limits apply to those pixels. For
// an 800 × 400 image in percent, 50 / 0.125 gives 400 pixels; with ratio 2 the height becomes 200,
// shown as 200 × 0.25 = 50.
void ResizeDialog::width_edited(Fl_Widget*, void* self) {
    auto* d = static_cast<ResizeDialog*>(self);
    // Stays 0 when the text holds no number, which the range check then rejects, keeping the last
    // accepted width.
    double v = 0;
    std::sscanf(d->width_field->value(), "%lf", &v);
    v /= d->x_factor;
    if (v < 1 || v > 65534) {
        d->width_field->set_valid(false);
        return;
    }
    d->new_width = static_cast<int>(v);
    if (d->keep_ratio->value()) {
        d->new_height = static_cast<int>(d->new_width / d->ratio);
        d->height_field->value_printf_raw("%g", d->new_height * d->y_factor);
    }
}

void ResizeDialog::height_edited(Fl_Widget*, void* self) {
    auto* d = static_cast<ResizeDialog*>(self);
    double v = 0;
    std::sscanf(d->height_field->value(), "%lf", &v);
    v /= d->y_factor;
    if (v < 1 || v > 65534) {
        d->height_field->set_valid(false);
        return;
    }
    d->new_height = static_cast<int>(v);
    if (d->keep_ratio->value()) {
        // The inverse of the step in width_edited: height times ratio gives the width, with the
        // fraction dropped.
        d->new_width = static_cast<int>(d->new_height * d->ratio);
        d->width_field->value_printf_raw("%g", d->new_width * d->x_factor);
    }
}

// Stores the ratio without touching either size; it takes effect at the next edit of width or
// height. Text without a number leaves the old ratio.
void ResizeDialog::ratio_edited(Fl_Widget*, void* self) {
    auto* d = static_cast<ResizeDialog*>(self);
    std::sscanf(d->ratio_field->value(), "%lg", &d->ratio);
}

void ResizeDialog::unit_chosen(Fl_Widget*, void* self) {
    auto* d = static_cast<ResizeDialog*>(self);
    if (d->unit->value() == 0) {
        d->x_factor = d->y_factor = 1.0;
        d->width_field->value_printf_raw("%d", d->new_width);
        d->height_field->value_printf_raw("%d", d->new_height);
    } else {
        // Percentages refer to the size at opening, not to the last one entered. Since new_width
        // and new_height stay in pixels, changing the unit back and forth loses nothing.
        d->x_factor = 100.0 / d->start_width;
        d->y_factor = 100.0 / d->start_height;
        d->width_field->value_printf_raw("%g", d->new_width * d->x_factor);
        d->height_field->value_printf_raw("%g", d->new_height * d->y_factor);
    }
}

bool ResizeDialog::fast() const { return method->value() == 0; }

bool ResizeDialog::run() {
    // An ending by anything but the OK button counts as cancelled, whatever the fields hold.
    if (run_modal(window) != ok) return false;
    if (width_field->valid() && height_field->valid()) return true;
    // The dialog is not shown again after this message; the caller gets false, as for a cancel.
    ask("Invalid parmeters for resize", nullptr, "I really don't get what you want.", "Ok", nullptr, nullptr, false);
    return false;
}

bool resize_image(Image* image) {
    if (image->width() <= 0 || image->height() <= 0) return false;  // no ratio and no unit to work from
    ResizeDialog dialog(image);
    if (!dialog.run()) return false;
    // Scaling is asked for with the opposite of fast(), so "Good" passes true, and its result is
    // returned unchanged.
    return resize_image_to(image, dialog.new_width, dialog.new_height, !dialog.fast());
}

}  // namespace paint
