// The small widgets every page of the diary makes alike: its buttons and its list rows.
#pragma once
#include <FL/Enumerations.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>

namespace diary {

inline Fl_Button* make_page_button(int x, int y, int w, const char* label, const char* tip, Fl_Callback* cb) {
    Fl_Button* b = new Fl_Button(x, y, w, 20, label);
    b->tooltip(tip);
    b->labelsize(13);
    b->callback(cb);
    return b;
}

inline void style_page_row(Fl_Box* b, const char* tip, Fl_Color color) {
    b->tooltip(tip);
    b->box(FL_BORDER_BOX);
    b->color(color);
    b->selection_color(7);
    b->labelsize(13);
    b->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
}

}  // namespace diary
