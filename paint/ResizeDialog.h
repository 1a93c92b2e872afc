// The resize dialog "Resize parameters" and the Edit menu's resize command built on it.
#pragma once

#include "paint/FileWidgets.h"
#include "paint/Image.h"

class Fl_Double_Window;
class Fl_Choice;
class Fl_Check_Button;
class Fl_Button;

namespace paint {

class ResizeDialog {
public:
    explicit ResizeDialog(Image* image);
    ~ResizeDialog();
    ResizeDialog(const ResizeDialog&) = delete;
    ResizeDialog& operator=(const ResizeDialog&) = delete;
    // Modal; true when ended with "OK" and both sizes valid.
    bool run();
    bool fast() const;

    int start_width, start_height;
    int new_width, new_height;
    double x_factor = 1.0, y_factor = 1.0;
    double ratio;
    Fl_Double_Window* window;
    Pattern_Input* width_field;
    Pattern_Input* height_field;
    Fl_Choice* unit;
    Fl_Check_Button* keep_ratio;
    Pattern_Input* ratio_field;
    Fl_Choice* method;
    Fl_Button* ok;
    Fl_Button* cancel;

private:
    static void width_edited(Fl_Widget*, void* self);
    static void height_edited(Fl_Widget*, void* self);
    static void ratio_edited(Fl_Widget*, void* self);
    static void unit_chosen(Fl_Widget*, void* self);
};

// The dialog, then scaling into a new buffer whose old pixels go into one undo record. True when resized.
bool resize_image(Image* image);

}  // namespace paint
