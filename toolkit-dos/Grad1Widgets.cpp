/*
 * Takes over how the toolkit draws its focus frame, choices, menu indicators, browsers and light
 * buttons, and how a choice opens. Each widget function asks grad1_active() when it is called, so
 * a scheme change shows at the next draw, and the stock body does the work whenever the look does
 * not apply. Focus frames go through one shared function, which takes its rectangle from
 * grad1_focus_rect(). Browsers steer it through browser_drawing, a pointer set only while their
 * stock draw runs. Menu items and buttons share the two mark painters.
 */
#include "toolkit-dos/Grad1Widgets.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser_.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Light_Button.H>
#include <FL/Fl_Menu_.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

#include <string>

#include "toolkit-dos/Grad1.h"

namespace tkdos {

namespace {

bool is_down_type(Fl_Boxtype b) {
    return b == FL_DOWN_BOX || b == FL_DOWN_FRAME || b == FL_THIN_DOWN_BOX || b == FL_THIN_DOWN_FRAME;
}

bool is_round_type(Fl_Boxtype b) { return b == FL_ROUND_UP_BOX || b == FL_ROUND_DOWN_BOX; }

// The label text with "&" shortcut marks hidden ("&&" stays one "&").
std::string without_marks(const char* s) {
    std::string out;
    // "a&&b&c" comes out as "a&bc". A lone mark at the end is dropped too, and a null label gives
    // an empty string.
    for (; s && *s; ++s) {
        if (*s == '&') {
            if (s[1] == '&') out += '&', ++s;
            continue;
        }
        out += *s;
    }
    return out;
}

// The browser whose draw is running: its item focus frame is asked one pixel narrower under
// "grad1", so that with the wider focus rule it keeps the toolkit's width.
const Fl_Browser_* browser_drawing = nullptr;

}  // namespace

// With an inset of 2, a down box at (10, 20) of 50 by 30 gives (12, 23, 46, 25) under the look and
// (13, 23, 45, 25) otherwise. The insets are those of the box types installed now, whatever the
// flag says.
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

void grad1_radio_dot(int x, int y, int w, Fl_Color c) {
    fl_color(c);
    // For w = 15 the centre is 7 pixels in. A 3 by 5 and a 5 by 3 rectangle cross there and leave
    // the corners out; the dot does not grow with w.
    int cx = x + w / 2, cy = y + w / 2;
    fl_rectf(cx - 1, cy - 2, 3, 5);
    fl_rectf(cx - 2, cy - 1, 5, 3);
}

void grad1_check_mark(int x, int y, int w, Fl_Color c) {
    fl_color(c);
    // The toolkit's check mark, three strokes thick.
    int tx = x + 3, tw = w - 6, d1 = tw / 3, d2 = tw - d1, ty = y + (w + d2) / 2 - d1 - 2;
    // For w = 15, tw is 9, d1 is 3 and d2 is 6: the mark runs from (x + 3, y + 5) down to (x + 6,
    // y + 8) and up to (x + 11, y + 3), then twice more, each time one row lower.
    for (int n = 0; n < 3; ++n, ++ty) {
        fl_line(tx, ty, tx + d1, ty + d1);
        fl_line(tx + d1, ty + d1, tx + tw - 1, ty + d1 - d2 + 1);
    }
}

}  // namespace tkdos

using tkdos::grad1_active;
using tkdos::kGrad1Arrow;
using tkdos::kGrad1Indicator;

void Fl_Widget::draw_focus(Fl_Boxtype box, int X, int Y, int W, int H) const {
    if (!grad1_active()) {
        tkdos_stock_draw_focus(this, box, X, Y, W, H);
        return;
    }
    if (!Fl::visible_focus()) return;
    // Cancels the pixel that grad1_focus_rect() adds. The pointer is only compared, never
    // followed.
    if (this == tkdos::browser_drawing) W -= 1;
    tkdos::FocusRect r = tkdos::grad1_focus_rect(box, X, Y, W, H, true);
    fl_color(fl_contrast(FL_BLACK, color()));
    fl_line_style(FL_DOT);
    fl_rect(r.x, r.y, r.w, r.h);
    // The line style is shared drawing state; left dotted, it would carry over to whatever is
    // drawn next.
    fl_line_style(FL_SOLID);
}

void Fl_Choice::draw() {
    if (!grad1_active()) {
        tkdos_stock_choice_draw(this);
        return;
    }
    const int dx = Fl::box_dx(FL_DOWN_BOX), dy = Fl::box_dy(FL_DOWN_BOX);
    const int X = x(), Y = y(), W = w(), H = h();
    draw_box(FL_UP_BOX, color());
    // At X = 10, W = 120 and an inset of 2, the arrow spans columns 117 to 123 and the separator
    // lines stand at 111 and 112.
    const int m = X + W - dx / 2 - kGrad1Arrow / 2, u = Y + H / 2 - 1;
    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    fl_polygon(m - 4, u - 1, m - 1, u + 2, m + 2, u - 1);
    const int sx = X + W - kGrad1Arrow - dx;
    fl_color(fl_color_average(color(), FL_BLACK, 0.88f));
    fl_yxline(sx, Y + dy, Y + H - dx - 2);
    fl_color(fl_color_average(color(), FL_WHITE, 0.67f));
    fl_yxline(sx + 1, Y + dy, Y + H - dx - 2);
    if (const Fl_Menu_Item* item = mvalue()) {
        int cw = W - kGrad1Arrow - 3 * dx - 2, ch = H - dy - dy / 2 - 1;
        fl_push_clip(X + dx, Y + dy, cw > 0 ? cw : 0, ch > 0 ? ch : 0);
        // Font 0 is Helvetica, so an item that sets only a size gets Helvetica; textfont() applies
        // when it sets neither.
        Fl_Font font = item->labelsize_ || item->labelfont_ ? item->labelfont_ : textfont();
        Fl_Fontsize size = item->labelsize_ ? item->labelsize_ : textsize();
        Fl_Color col = item->labelcolor_ ? item->labelcolor_ : textcolor();
        if (!active_r() || !item->active()) col = fl_inactive(col);
        fl_font(font, size);
        fl_color(col);
        int lw = W - kGrad1Arrow - 2 * dx - dx / 2 - 3;
        fl_draw(tkdos::without_marks(item->label()).c_str(), X + dx + 2, Y + dy, lw > 0 ? lw : 0, ch > 0 ? ch : 0,
                FL_ALIGN_LEFT, nullptr, 0);
        fl_pop_clip();
    }
    if (Fl::focus() == this) draw_focus(box(), X + dx, Y + dy, W - kGrad1Arrow - 2 * dx - dx / 2, H - 2 * dy);
    draw_label();
}

int Fl_Choice::handle(int event) {
    if (!grad1_active() || !menu() || !menu()->text) return tkdos_stock_choice_handle(this, event);
    bool open = event == FL_PUSH || (event == FL_KEYBOARD && Fl::event_key() == ' ' &&
                                     !(Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)));
    if (!open) return tkdos_stock_choice_handle(this, event);
    if (event == FL_PUSH && Fl::visible_focus()) Fl::focus(this);
    // A pull-down below the widget with nothing preselected.
    const Fl_Menu_Item* v = menu()->pulldown(x(), y(), w(), h(), nullptr, this);
    // Null means the menu was closed without a choice, and a submenu title is no choice either;
    // the event still counts as used.
    if (!v || v->submenu()) return 1;
    // Compared before picked(), which makes v the current item and may run the callback.
    if (v != mvalue()) redraw();
    picked(v);
    return 1;
}

void Fl_Menu_Item::draw(int x, int y, int w, int h, const Fl_Menu_* m, int selected) const {
    if (!grad1_active() || !(flags & (FL_MENU_TOGGLE | FL_MENU_RADIO))) {
        tkdos_stock_menu_item_draw(this, x, y, w, h, m, selected);
        return;
    }
    // The toolkit draws the bar and the label of the item without its indicator, moved right past
    // the 15-pixel box; the bar's start beneath the box is drawn here first.
    const Fl_Color bar = m ? m->selection_color() : FL_SELECTION_COLOR;
    if (selected) {
        Fl_Boxtype b = m && m->down_box() ? m->down_box() : FL_FLAT_BOX;
        fl_draw_box(b, x + 1, y - 1, w - 2, h + 2, bar);
    }
    const int shift = kGrad1Indicator + 3;
    // A copy, so the caller's item keeps its flags and value() below still sees the real state.
    Fl_Menu_Item plain = *this;
    plain.flags &= ~(FL_MENU_TOGGLE | FL_MENU_RADIO | FL_MENU_VALUE);
    tkdos_stock_menu_item_draw(&plain, x + shift, y, w - shift, h, m, selected);

    const int bx = x + 2, by = y + (h - FL_NORMAL_SIZE + 1) / 2 - 1;
    const bool radio = flags & FL_MENU_RADIO;
    fl_draw_box(radio ? FL_ROUND_DOWN_BOX : FL_DOWN_BOX, bx, by, kGrad1Indicator, kGrad1Indicator,
                FL_BACKGROUND2_COLOR);
    if (!value()) return;
    Fl_Color c = labelcolor_ ? labelcolor_ : m ? m->textcolor() : FL_FOREGROUND_COLOR;
    if (!active()) c = fl_inactive(c);
    if (radio) {
        // The inset cancels out of the centre: bx + o + (15 - 2 * o) / 2 is bx + 7 for any o up to
        // 7.
        const int o = Fl::box_dx(FL_ROUND_DOWN_BOX) + 1, size = kGrad1Indicator - 2 * o;
        tkdos::grad1_radio_dot(bx + o, by + o, size, c);
    } else {
        tkdos::grad1_check_mark(bx, by, kGrad1Indicator, c);
    }
}

void Fl_Browser_::draw() {
    if (!grad1_active()) {
        tkdos_stock_browser_draw(this);
        return;
    }
    // Kept so that a browser drawn inside another's draw hands the role back instead of clearing
    // it.
    const Fl_Browser_* outer = tkdos::browser_drawing;
    tkdos::browser_drawing = this;
    tkdos_stock_browser_draw(this);
    tkdos::browser_drawing = outer;
}

void Fl_Light_Button::draw() {
    if (!grad1_active() || !down_box()) {
        tkdos_stock_light_button_draw(this);
        return;
    }
    Fl_Boxtype bt = box();
    if (bt) draw_box(this == Fl::pushed() ? fl_down(bt) : bt, color());
    const int W = kGrad1Indicator;
    const int dx = Fl::box_dx(bt) + 2, dy = (h() - W) / 2;
    const int ix = x() + dx, iy = y() + dy;
    const Fl_Boxtype down = down_box();
    this->draw_box(down, ix, iy, W, W, FL_BACKGROUND2_COLOR);
    if (value()) {
        Fl_Color c = active_r() ? selection_color() : fl_inactive(selection_color());
        if (tkdos::is_round_type(down)) tkdos::grad1_radio_dot(ix, iy, W, c);
        else tkdos::grad1_check_mark(ix, iy, W, c);
    }
    // With a box inset of 0, dx is 2 and lx is 19, so a 150-pixel button leaves 131 pixels for its
    // label.
    const int lx = dx + W + 2;
    draw_label(x() + lx, y(), w() - lx - Fl::box_dx(bt), h());
    if (Fl::focus() == this) draw_focus();
}
