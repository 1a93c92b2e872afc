/*
 * Builds the calculator's panel from a table of keys and keeps it in step with the engine. A click
 * or shortcut reaches key_callback, which passes the key's number to press(); that hands the
 * engine the key's name and then calls refresh(). Apart from Exit, the window decides nothing
 * itself: refresh() reads texts, base and inverse state back from the engine and sets the widgets
 * from them. A key's number is its position in the table plus one, and the groups, the relabelling
 * and the calls of key() all depend on it, so the table's order must not change alone.
 */
#include "calc/CalcWindow.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Radio_Button.H>
#include <FL/Fl_Toggle_Button.H>

#include "toolkit-dos/RunLoop.h"

namespace zubrik {

namespace {

// Chooses the FLTK button class in build(): radio keys exclude each other within their group, a
// toggle stays down until it is pressed again.
enum Kind { kPlain, kRadio, kToggle };

// One row of the key table. Zero also means "leave unset" for the shortcut, and a null label makes
// a key without frame or text.
struct KeySpec {
    const char* label;
    int x, y, w, h;
    Kind kind;
    Fl_Font font;
    int size;
    Fl_Color colour;  // 0: the toolkit's default button colour
    Fl_Color label_colour;
    int shortcut;
    const char* engine_key;  // the engine's name of the key; nullptr for Exit
};

constexpr Fl_Color kDefault = 0;
// Label colours of keys 27-32 as hex digits and as functions; they replace the colour given in the
// table.
constexpr Fl_Color kHexLabel = 56, kFunctionLabel = 216;

// The keys in creation order; 1-4 in the base group, 5-16 in the digit group.
const KeySpec kSpecs[CalcWindow::kKeys] = {
    {"2", 49, 48, 20, 15, kRadio, FL_HELVETICA, 10, kDefault, 1, 0, "base2"},
    {"8", 70, 48, 21, 15, kRadio, FL_HELVETICA, 10, kDefault, 1, 0, "base8"},
    {"10", 92, 48, 21, 15, kRadio, FL_HELVETICA, 10, kDefault, 1, 0, "base10"},
    {"16", 114, 48, 21, 15, kRadio, FL_HELVETICA, 10, kDefault, 1, 0, "base16"},
    {"7", 6, 167, 32, 20, kPlain, FL_HELVETICA_BOLD, 16, kDefault, FL_BLACK, '7', "7"},
    {"8", 41, 167, 32, 20, kPlain, FL_HELVETICA_BOLD, 16, kDefault, FL_BLACK, '8', "8"},
    {"9", 75, 167, 32, 20, kPlain, FL_HELVETICA_BOLD, 16, kDefault, FL_BLACK, '9', "9"},
    {"4", 6, 189, 32, 20, kPlain, FL_HELVETICA_BOLD, 16, kDefault, FL_BLACK, '4', "4"},
    {"5", 41, 189, 32, 20, kPlain, FL_HELVETICA_BOLD, 16, kDefault, FL_BLACK, '5', "5"},
    {"6", 75, 189, 32, 20, kPlain, FL_HELVETICA_BOLD, 16, kDefault, FL_BLACK, '6', "6"},
    {"1", 6, 211, 32, 20, kPlain, FL_HELVETICA_BOLD, 16, kDefault, FL_BLACK, '1', "1"},
    {"2", 41, 211, 32, 20, kPlain, FL_HELVETICA_BOLD, 16, kDefault, FL_BLACK, '2', "2"},
    {"3", 75, 211, 32, 20, kPlain, FL_HELVETICA_BOLD, 16, kDefault, FL_BLACK, '3', "3"},
    {"0", 6, 233, 32, 20, kPlain, FL_HELVETICA_BOLD, 16, kDefault, FL_BLACK, '0', "0"},
    {".", 41, 233, 32, 20, kPlain, FL_HELVETICA_BOLD, 16, kDefault, FL_BLACK, '.', "."},
    {"+/-", 75, 233, 32, 20, kPlain, FL_HELVETICA_BOLD, 16, kDefault, FL_BLACK, 0, "+/-"},
    {"C", 112, 167, 31, 20, kPlain, FL_HELVETICA_BOLD, 16, kDefault, FL_BLACK, 0, "C"},
    {"AC", 146, 167, 30, 20, kPlain, FL_HELVETICA_BOLD, 16, kDefault, FL_BLACK, 0, "AC"},
    {"x", 112, 189, 31, 20, kPlain, FL_HELVETICA_BOLD, 16, kDefault, FL_BLACK, '*', "x"},
    {"/", 146, 189, 30, 20, kPlain, FL_HELVETICA_BOLD, 16, kDefault, FL_BLACK, '/', "/"},
    {"+", 112, 211, 31, 20, kPlain, FL_HELVETICA_BOLD, 16, kDefault, FL_BLACK, '+', "+"},
    {"-", 146, 211, 30, 20, kPlain, FL_HELVETICA_BOLD, 16, kDefault, FL_BLACK, '-', "-"},
    {"e/p", 112, 233, 31, 20, kPlain, FL_SYMBOL, 17, kDefault, FL_BLACK, 0, "e/p"},
    {"=", 146, 233, 30, 20, kPlain, FL_HELVETICA_BOLD, 16, kDefault, FL_BLACK, '=', "="},
    {nullptr, 147, 253, 6, 7, kPlain, FL_HELVETICA, 14, kDefault, FL_BLACK, FL_Enter, "="},
    {nullptr, 157, 263, 6, 7, kPlain, FL_HELVETICA, 14, kDefault, FL_BLACK, FL_KP_Enter, "="},
    {"sqrt", 6, 70, 32, 21, kPlain, FL_HELVETICA, 11, kDefault, 4, 0, "sqrt"},
    {"x^y", 41, 70, 32, 21, kPlain, FL_HELVETICA, 11, kDefault, 4, 0, "x^y"},
    {"sin", 76, 70, 31, 21, kPlain, FL_HELVETICA, 11, kDefault, 4, 0, "sin"},
    {"cos", 110, 70, 31, 21, kPlain, FL_HELVETICA, 11, kDefault, 4, 0, "cos"},
    {"tan", 144, 70, 30, 21, kPlain, FL_HELVETICA, 11, kDefault, 4, 0, "tan"},
    {"log", 6, 93, 32, 21, kPlain, FL_HELVETICA, 11, kDefault, 4, 0, "log"},
    {"ln", 41, 93, 32, 21, kPlain, FL_HELVETICA, 11, kDefault, 4, 0, "ln"},
    {"int", 76, 93, 31, 21, kPlain, FL_HELVETICA, 11, kDefault, 4, 0, "int"},
    {"d->r", 110, 93, 31, 21, kPlain, FL_HELVETICA, 10, kDefault, 4, 0, "d->r"},
    {"d-r-g", 144, 93, 30, 21, kPlain, FL_HELVETICA, 9, kDefault, FL_BLACK, 0, "d-r-g"},
    {"[", 6, 116, 32, 21, kPlain, FL_HELVETICA, 11, kDefault, FL_BLACK, '(', "["},
    {"]", 41, 116, 32, 21, kPlain, FL_HELVETICA, 11, kDefault, FL_BLACK, ')', "]"},
    {"exch", 76, 116, 31, 21, kPlain, FL_HELVETICA, 11, kDefault, FL_BLACK, 0, "exch"},
    {"1/x", 110, 116, 31, 21, kPlain, FL_HELVETICA, 11, kDefault, FL_BLACK, 0, "1/x"},
    {"x!", 144, 116, 30, 21, kPlain, FL_HELVETICA, 11, kDefault, FL_BLACK, 0, "x!"},
    {"M+", 6, 139, 32, 21, kPlain, FL_HELVETICA, 12, 93, 4, 0, "M+"},
    {"M*", 41, 139, 32, 21, kPlain, FL_HELVETICA, 12, 93, 4, 0, "M*"},
    {"MC", 76, 139, 31, 21, kPlain, FL_HELVETICA, 12, 93, 4, 0, "MC"},
    {"Mst", 110, 139, 31, 21, kPlain, FL_HELVETICA, 12, 93, FL_BLACK, 0, "Mst"},
    {"Mrc", 144, 139, 30, 21, kPlain, FL_HELVETICA, 12, 93, FL_BLACK, 0, "Mrc"},
    {"inv", 6, 44, 32, 21, kToggle, FL_HELVETICA, 11, kDefault, 4, 0, "inv"},
    {"Exit", 145, 44, 29, 21, kPlain, FL_HELVETICA, 12, 15, 33, 0, nullptr},
};

// Keys 27-35 and 42-44 change their labels; keys 27-32 also serve as the hex digits.
constexpr int kRelabelled[] = {27, 28, 29, 30, 31, 32, 33, 34, 35, 42, 43, 44};
// The two caption lists run parallel to kRelabelled: entry i belongs to key kRelabelled[i], so
// entry 9, "M+" or "M-", goes to key 42. The hex list covers only the first six entries. The
// buttons keep the pointers and not copies, which works because these are string literals.
const char* const kNormalLabels[] = {"sqrt", "x^y", "sin", "cos", "tan", "log", "ln", "int", "d->r", "M+", "M*", "MC"};
const char* const kInverseLabels[] = {"x^2", "x^1/y", "asin", "acos", "atan", "10^x",
                                      "e^x", "frac",  "r->d", "M-",   "M/",   "Mex"};
const char* const kHexLabels[] = {"a", "b", "c", "d", "e", "f"};

// What a button's callback needs to find its way back: the window object and the key's number.
struct KeySlot {
    CalcWindow* owner;
    int number;
};
// Static, because each button keeps a pointer to its slot for as long as it lives. There is one
// set for the whole program, filled by build(), so only one CalcWindow should exist at a time.
std::array<KeySlot, CalcWindow::kKeys> g_slots;

void key_callback(Fl_Widget*, void* data) {
    auto* s = static_cast<KeySlot*>(data);
    s->owner->press(s->number);
}

}  // namespace

CalcWindow::CalcWindow() { build(); }

// Deleting the window deletes its child widgets too, so the display, indicator and key pointers
// own nothing. After Exit window_ is null and the delete does nothing.
CalcWindow::~CalcWindow() { delete window_; }

// Relies on FLTK's current group: a new widget joins the group begun last, until end() returns to
// the parent. The window is therefore made first, and each group just before its first key.
void CalcWindow::build() {
    window_ = new Fl_Window(181, 262, "Zubrik");
    window_->box(FL_UP_BOX);
    window_->user_data(&engine_);

    display_ = new StaticText(5, 3, 172, 24);
    display_->box(FL_DOWN_BOX);
    display_->color(207);
    display_->labelfont(FL_HELVETICA_BOLD);
    display_->labelsize(16);
    display_->labelcolor(59);
    display_->align(FL_ALIGN_RIGHT | FL_ALIGN_INSIDE);
    StaticText** indicators[] = {&angle_, &brackets_, &memory_};
    const int ix[] = {24, 59, 124}, iw[] = {35, 65, 35};
    for (int i = 0; i < 3; ++i) {
        *indicators[i] = new StaticText(ix[i], 27, iw[i], 15);
        (*indicators[i])->box(FL_ENGRAVED_BOX);
        (*indicators[i])->labelsize(9);
        (*indicators[i])->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE);
    }

    Fl_Group* bases = nullptr;
    Fl_Group* digits = nullptr;
    for (int n = 1; n <= kKeys; ++n) {
        const KeySpec& k = kSpecs[n - 1];
        if (n == 1) {
            bases = new Fl_Group(46, 44, 93, 22);
            bases->box(FL_ENGRAVED_FRAME);
            bases->color(46);
        }
        if (n == 5) {
            digits = new Fl_Group(3, 163, 107, 94);
            digits->box(FL_ENGRAVED_BOX);
            digits->color(43);
        }
        // The base keys must be created inside their own group, since a radio button switches off
        // the other radio buttons of its parent.
        Fl_Button* b = k.kind == kRadio    ? new Fl_Radio_Button(k.x, k.y, k.w, k.h, k.label)
                       : k.kind == kToggle ? new Fl_Toggle_Button(k.x, k.y, k.w, k.h, k.label)
                                           : new Fl_Button(k.x, k.y, k.w, k.h, k.label);
        // Keys 25 and 26 exist only for their shortcuts, Enter and keypad Enter, as a second and
        // third "=". Key 26 starts at y = 263, below the window's height of 262, so it cannot be
        // clicked.
        if (!k.label) b->box(FL_NO_BOX);
        b->labelfont(k.font);
        b->labelsize(k.size);
        if (k.colour != kDefault) b->color(k.colour);
        b->labelcolor(k.label_colour);
        if (k.shortcut) b->shortcut(k.shortcut);
        g_slots[n - 1] = {this, n};
        b->callback(key_callback, &g_slots[n - 1]);
        keys_[n - 1] = b;
        // Closing the group after key 4 makes the window current again; otherwise the digit group
        // and later keys would end up inside it.
        if (n == 4) bases->end();
        if (n == 16) digits->end();
    }
    window_->end();
    key(3)->setonly();  // base 10 at start
    // Needed although the captions are already right: it gives keys 27-32 their function colour,
    // and refresh() relabels only when a mode differs from the stored flags, which both start
    // false.
    set_normal_labels();
    refresh();
}

// Runs a key by number; numbers outside 1..48 are ignored. The engine gets the same name whatever
// the label shows: key 27 sends "sqrt" even while it reads "x^2" or "a", so its meaning in each
// mode is the engine's matter.
void CalcWindow::press(int n) {
    if (n < 1 || n > kKeys) return;
    const char* what = kSpecs[n - 1].engine_key;
    if (!what) {  // Exit: the window goes, and with no window left the loop ends
        window_->hide();
        // The deletion is deferred to the event loop, because this call usually comes from the
        // callback of a button inside that very window.
        Fl::delete_widget(window_);
        // Cleared so that the destructor does not delete the window again. The return skips
        // refresh(), whose widgets go with the window.
        window_ = nullptr;
        return;
    }
    engine_.press(what);
    refresh();
}

// Writes all twelve normal captions first, then lets the hex digits override the first six if base
// 16 is on. Reads labels_hex_, so the caller must update that flag beforehand.
void CalcWindow::set_normal_labels() {
    for (int i = 0; i < 12; ++i) {
        Fl_Button* b = key(kRelabelled[i]);
        b->label(kNormalLabels[i]);
    }
    for (int i = 0; i < 6; ++i) {
        Fl_Button* b = key(kRelabelled[i]);
        if (labels_hex_) {
            b->label(kHexLabels[i]);
            b->labelcolor(kHexLabel);
            // Gives i = 0..5 the keyboard letters a to f. Outside base 16 the shortcut is removed,
            // so that the letters do not set off functions such as "sqrt".
            b->shortcut('a' + i);
        } else {
            b->labelcolor(kFunctionLabel);
            b->shortcut(0);
        }
    }
    // Setting a label colour only stores it, so the keys have to be redrawn explicitly.
    for (int n : kRelabelled) key(n)->redraw();
}

// As set_normal_labels(), with the inverse captions. In base 16 the digits still win on keys
// 27-32, so only keys 33-35 and 42-44 show their inverse functions.
void CalcWindow::set_inverse_labels() {
    for (int i = 0; i < 12; ++i) key(kRelabelled[i])->label(kInverseLabels[i]);
    for (int i = 0; i < 6; ++i) {
        Fl_Button* b = key(kRelabelled[i]);
        if (labels_hex_) {
            b->label(kHexLabels[i]);
            b->labelcolor(kHexLabel);
            b->shortcut('a' + i);
        } else {
            b->labelcolor(kFunctionLabel);
            b->shortcut(0);
        }
    }
    for (int n : kRelabelled) key(n)->redraw();
}

// Called at the end of build() and after each engine key. The widgets follow the engine and never
// the reverse.
void CalcWindow::refresh() {
    display_->set_text(engine_.display().c_str());
    angle_->set_text(engine_.angle_text().c_str());
    brackets_->set_text(engine_.bracket_text().c_str());
    memory_->set_text(engine_.memory_text().c_str());
    for (StaticText* t : {display_, angle_, brackets_, memory_}) t->redraw();

    const bool inverse = engine_.inverse(), hex = engine_.base() == 16;
    // Relabels only on a change of mode, as most presses leave both flags alone. The flags are
    // stored before the call because the label methods read labels_hex_: going from base 10 to 16
    // sets it first, and key 27 then becomes "a".
    if (inverse != labels_inverse_ || hex != labels_hex_) {
        labels_inverse_ = inverse;
        labels_hex_ = hex;
        if (inverse) set_inverse_labels();
        else set_normal_labels();
    }
    key(47)->value(inverse);  // the inv key is released when the engine leaves inverse mode
    // Entry i belongs to key i + 1, so base 16 lights key 4. This follows a base change that did
    // not come from a click on the base key. Neither setonly() nor value() runs a callback, so
    // press() is not entered again.
    const int base_keys[] = {2, 8, 10, 16};
    for (int i = 0; i < 4; ++i)
        if (engine_.base() == base_keys[i] && !key(i + 1)->value()) key(i + 1)->setonly();
}

// The window must still exist, so this cannot be called again with a calculator that was closed by
// Exit.
int run_calculator(CalcWindow& calc) {
    calc.window()->show();
    return tkdos::run();
}

}  // namespace zubrik
