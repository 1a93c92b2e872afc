#include "toolkit-dos/Grad1Widgets.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/fl_draw.H>

#include <string>

#include "toolkit-dos/Grad1.h"

namespace tkdos {

namespace {

bool is_down_type(Fl_Boxtype b) {
    return b == FL_DOWN_BOX || b == FL_DOWN_FRAME || b == FL_THIN_DOWN_BOX || b == FL_THIN_DOWN_FRAME;
}

// The label text with "&" shortcut marks hidden ("&&" stays one "&").
std::string without_marks(const char* s) {
    std::string out;
    for (; s && *s; ++s) {
        if (*s == '&') {
            if (s[1] == '&') out += '&', ++s;
            continue;
        }
        out += *s;
    }
    return out;
}

constexpr int kArrow = 17;

}  // namespace

FocusRect grad1_focus_rect(Fl_Boxtype box, int x, int y, int w, int h, bool grad1) {
    if (grad1) {
        w += 1;
        if (is_down_type(box)) y += 1;
    } else if (is_down_type(box)) {
        x += 1;
        y += 1;
    }
    return {x + Fl::box_dx(box), y + Fl::box_dy(box), w - Fl::box_dw(box) - 1, h - Fl::box_dh(box) - 1};
}

void grad1_draw_focus(Fl_Boxtype box, int x, int y, int w, int h, Fl_Color bg) {
    if (!Fl::visible_focus()) return;
    FocusRect r = grad1_focus_rect(box, x, y, w, h, grad1_active());
    fl_color(fl_contrast(FL_BLACK, bg));
    fl_line_style(FL_DOT);
    fl_rect(r.x, r.y, r.w, r.h);
    fl_line_style(FL_SOLID);
}

void Grad1Choice::draw() {
    if (!grad1_active()) {
        Fl_Choice::draw();
        return;
    }
    const int dx = Fl::box_dx(FL_DOWN_BOX), dy = Fl::box_dy(FL_DOWN_BOX);
    const int X = x(), Y = y(), W = w(), H = h();
    draw_box(FL_UP_BOX, color());
    const int m = X + W - dx / 2 - kArrow / 2, u = Y + H / 2 - 1;
    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    fl_polygon(m - 4, u - 1, m - 1, u + 2, m + 2, u - 1);
    const int sx = X + W - kArrow - dx;
    fl_color(fl_color_average(color(), FL_BLACK, 0.88f));
    fl_yxline(sx, Y + dy, Y + H - dx - 2);
    fl_color(fl_color_average(color(), FL_WHITE, 0.67f));
    fl_yxline(sx + 1, Y + dy, Y + H - dx - 2);
    if (const Fl_Menu_Item* item = mvalue()) {
        int cw = W - kArrow - 3 * dx - 2, ch = H - dy - dy / 2 - 1;
        fl_push_clip(X + dx, Y + dy, cw > 0 ? cw : 0, ch > 0 ? ch : 0);
        Fl_Font font = item->labelsize_ || item->labelfont_ ? item->labelfont_ : textfont();
        Fl_Fontsize size = item->labelsize_ ? item->labelsize_ : textsize();
        Fl_Color col = item->labelcolor_ ? item->labelcolor_ : textcolor();
        if (!active_r() || !item->active()) col = fl_inactive(col);
        fl_font(font, size);
        fl_color(col);
        int lw = W - kArrow - 2 * dx - dx / 2 - 3;
        fl_draw(without_marks(item->label()).c_str(), X + dx + 2, Y + dy, lw > 0 ? lw : 0, ch > 0 ? ch : 0,
                FL_ALIGN_LEFT, nullptr, 0);
        fl_pop_clip();
    }
    if (Fl::focus() == this) grad1_draw_focus(box(), X + dx, Y + dy, W - kArrow - 2 * dx - dx / 2, H - 2 * dy, color());
    draw_label();
}

int Grad1Choice::handle(int event) {
    if (!grad1_active() || !menu() || !menu()->text) return Fl_Choice::handle(event);
    bool open = event == FL_PUSH || (event == FL_KEYBOARD && Fl::event_key() == ' ' &&
                                     !(Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)));
    if (!open) return Fl_Choice::handle(event);
    if (event == FL_PUSH && Fl::visible_focus()) Fl::focus(this);
    const Fl_Menu_Item* v = menu()->pulldown(x(), y(), w(), h(), nullptr, this);
    if (!v || v->submenu()) return 1;
    if (v != mvalue()) redraw();
    picked(v);
    return 1;
}

void grad1_radio_dot(int x, int y, int w, Fl_Color c) {
    fl_color(c);
    int cx = x + w / 2, cy = y + w / 2;
    fl_rectf(cx - 1, cy - 2, 3, 5);
    fl_rectf(cx - 2, cy - 1, 5, 3);
}

void grad1_check_mark(int x, int y, int w, Fl_Color c) {
    fl_color(c);
    // The toolkit's check mark, three strokes thick.
    int tx = x + 3, tw = w - 6, d1 = tw / 3, d2 = tw - d1, ty = y + (w + d2) / 2 - d1 - 2;
    for (int n = 0; n < 3; ++n, ++ty) {
        fl_line(tx, ty, tx + d1, ty + d1);
        fl_line(tx + d1, ty + d1, tx + tw - 1, ty + d1 - d2 + 1);
    }
}

}  // namespace tkdos
