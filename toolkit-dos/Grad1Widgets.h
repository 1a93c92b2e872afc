// The "grad1" drawing changes of the widgets, as subclasses of the toolkit's widgets (stock FLTK's
// drawing functions cannot be changed in place). With any other scheme they draw and behave
// exactly as their toolkit base class.
#pragma once
#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Light_Button.H>
#include <FL/Fl_Round_Button.H>

#include "toolkit-dos/Grad1.h"

namespace tkdos {

// The keyboard-focus frame: under "grad1" one pixel wider, and for the down box types moved one
// pixel down only; otherwise the toolkit's rule. Nothing when visible focus is off.
void grad1_draw_focus(Fl_Boxtype box, int x, int y, int w, int h, Fl_Color bg);

// The focus frame rectangle the rule gives (what grad1_draw_focus outlines).
struct FocusRect {
    int x, y, w, h;
};
FocusRect grad1_focus_rect(Fl_Boxtype box, int x, int y, int w, int h, bool grad1);

// The choice widget: a 17-pixel arrow column with a two-tone separator, the label left-aligned, and
// the item list opened as a pull-down below the widget with nothing preselected.
class Grad1Choice : public Fl_Choice {
public:
    Grad1Choice(int x, int y, int w, int h, const char* label = nullptr) : Fl_Choice(x, y, w, h, label) {}
    int handle(int event) override;

protected:
    void draw() override;
};

// Light, check and round buttons with a down box: a 15-pixel indicator placed box dx + 2 from the
// left; a set radio indicator is a small five-pixel disc in the selection colour.
template <class Base>
class Grad1Indicator : public Base {
public:
    Grad1Indicator(int x, int y, int w, int h, const char* label = nullptr) : Base(x, y, w, h, label) {}

protected:
    void draw() override;
};
using Grad1LightButton = Grad1Indicator<Fl_Light_Button>;
using Grad1CheckButton = Grad1Indicator<Fl_Check_Button>;
using Grad1RoundButton = Grad1Indicator<Fl_Round_Button>;

// The check mark inside an indicator box of size w at (x, y).
void grad1_check_mark(int x, int y, int w, Fl_Color c);
// The five-pixel radio disc centred in an indicator box of size w at (x, y).
void grad1_radio_dot(int x, int y, int w, Fl_Color c);

template <class Base>
void Grad1Indicator<Base>::draw() {
    if (!grad1_active() || !this->down_box()) {
        Base::draw();
        return;
    }
    Fl_Boxtype bt = this->box();
    if (bt) this->draw_box(this == Fl::pushed() ? fl_down(bt) : bt, this->color());
    const int W = 15;
    const int dx = Fl::box_dx(bt) + 2, dy = (this->h() - W) / 2;
    const int ix = this->x() + dx, iy = this->y() + dy;
    const Fl_Boxtype down = this->down_box();
    const bool radio = down == static_cast<Fl_Boxtype>(22) || down == static_cast<Fl_Boxtype>(23);
    this->draw_box(down, ix, iy, W, W, FL_BACKGROUND2_COLOR);
    if (this->value()) {
        Fl_Color c = this->active_r() ? this->selection_color() : fl_inactive(this->selection_color());
        if (radio) grad1_radio_dot(ix, iy, W, c);
        else grad1_check_mark(ix, iy, W, c);
    }
    const int lx = dx + W + 2;
    this->draw_label(this->x() + lx, this->y(), this->w() - lx - Fl::box_dx(bt), this->h());
    if (Fl::focus() == this) grad1_draw_focus(bt, this->x(), this->y(), this->w(), this->h(), this->color());
}

}  // namespace tkdos
