/*
 * Draws a box with clipped text in it, taken from a bounded copy that the widget owns.
 */
#include "calc/StaticText.h"

#include <FL/fl_draw.H>

#include <cstring>

namespace zubrik {

StaticText::StaticText(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {}

// A null pointer clears the text; strnlen stops at kMaxText, so a longer string is not scanned to
// its end.
void StaticText::set_text(const char* text) { text_.assign(text ? text : "", text ? strnlen(text, kMaxText) : 0); }

void StaticText::draw() {
    draw_box();
    if (text_.empty()) return;
    const int ix = x() + 3, iy = y() + 3, iw = w() - 6, ih = h() - 6;
    fl_push_clip(ix, iy, iw, ih);
    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    fl_font(labelfont(), labelsize());
    fl_draw(text_.c_str(), ix, iy, iw, ih, align(), nullptr, 0);
    fl_pop_clip();
}

}  // namespace zubrik
