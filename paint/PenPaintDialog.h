// "Select a pen and a paint": edits one mouse button's pen and makes its new paint.
#pragma once

#include "paint/FileWidgets.h"
#include "paint/Paint.h"

class Fl_Double_Window;
class Fl_Button;
class Fl_Group;
class Fl_Slider;
class Fl_Value_Slider;
class Fl_Box;
class Fl_RGB_Image;

namespace paint {

class PenPaintDialog {
public:
    enum Kind { kColour, kGradient, kCopy, kConvert, kMulti };
    PenPaintDialog(Pen* pen, Paint* paint);
    ~PenPaintDialog();
    PenPaintDialog(const PenPaintDialog&) = delete;
    PenPaintDialog& operator=(const PenPaintDialog&) = delete;
    // Modal; the resulting paint: the one given when nothing was chosen, else a new one (the caller owns it).
    Paint* run();

    // Shows and hides the groups for the paint kind.
    void show_kind(int kind);
    // Every field, slider and preview from the two colours.
    void show_colours();
    void slider_moved(int colour, int channel);
    void field_edited(int colour, int channel);

    Pen* pen;
    Paint* paint;
    Pixel colours[2] = {0, 0x00FFFFFF};
    Fl_Double_Window* window;
    Fl_Button* kinds[5];
    Fl_Group* colour_groups[2];
    Pattern_Input* fields[2][4];
    Fl_Slider* sliders[2][4];
    Fl_Box* previews[2];
    Fl_Group* clone_hint;
    Fl_Group* direction_group;
    Fl_Button* directions[4];
    Fl_Button* shapes[4];
    Fl_Value_Slider* size;
    Fl_Value_Slider* pressure;
    Fl_Value_Slider* falloff;
    Fl_Button* ok;
    Fl_Button* cancel;

private:
    void finish();
    Fl_RGB_Image* icons_[3];
};

// The "FG" (index 0) and "BG" (index 1) command on the canvas.
class W_Canvas;
void edit_pen_and_paint(W_Canvas* canvas, int index);

}  // namespace paint
