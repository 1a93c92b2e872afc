// The "grad1" drawing changes of the toolkit's own widgets. The build links the static toolkit
// with six of its functions made weak (fltk/override.sh), and this unit defines them again with
// the toolkit's signatures: every caller, the library's own included, reaches ours. Under "grad1"
// they draw and behave as the look wants; with any other scheme they call the toolkit's own body,
// which stays callable under the aliases below.
#pragma once
#include <FL/Enumerations.H>

class Fl_Widget;
class Fl_Choice;
class Fl_Menu_Item;
class Fl_Menu_;
class Fl_Browser_;
class Fl_Light_Button;

// The toolkit's own bodies of the functions defined again here.
extern "C" {
void tkdos_stock_draw_focus(const Fl_Widget* self, Fl_Boxtype box, int x, int y, int w, int h);
void tkdos_stock_choice_draw(Fl_Choice* self);
int tkdos_stock_choice_handle(Fl_Choice* self, int event);
void tkdos_stock_menu_item_draw(const Fl_Menu_Item* self, int x, int y, int w, int h, const Fl_Menu_* menu,
                                int selected);
void tkdos_stock_browser_draw(Fl_Browser_* self);
void tkdos_stock_light_button_draw(Fl_Light_Button* self);
}

namespace tkdos {

// The focus frame rectangle of the keyboard-focus rule: under "grad1" one pixel wider, and for the
// down box types moved one pixel down only; otherwise the toolkit's rule (both one pixel in).
struct FocusRect {
    int x, y, w, h;
};
FocusRect grad1_focus_rect(Fl_Boxtype box, int x, int y, int w, int h, bool grad1);

// The check mark inside an indicator box of size w at (x, y).
void grad1_check_mark(int x, int y, int w, Fl_Color c);
// The five-pixel radio disc centred in an indicator box of size w at (x, y).
void grad1_radio_dot(int x, int y, int w, Fl_Color c);

// The indicator box of menu items, light, check and round buttons under "grad1".
constexpr int kGrad1Indicator = 15;
// The arrow column of the choice widget under "grad1".
constexpr int kGrad1Arrow = 17;

}  // namespace tkdos
