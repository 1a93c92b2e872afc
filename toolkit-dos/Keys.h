// The keys that act on a whole toolkit program: Esc ends it with exit status 0, Alt+comma switches
// between the graphics screen and the text screen (on X11: hides the program's windows and shows
// them again on the next Alt+comma, which then reaches the program through a key grab).
#pragma once
#include <functional>

class Fl_Window;

namespace tkdos {

// Tells whether the program holds unsaved work.
using UnsavedCheck = std::function<bool()>;
// The program's own quit path (saves or asks); returns false when the user chose to stay.
using QuitPath = std::function<bool()>;

// Installs the key handling; call once before the first window is shown. It also applies the output
// flags of the screen mode (Screen.h) for the graphics screen. Esc in a program whose
// check reports unsaved work takes the quit path and ends with 0 only when that path agrees; in a
// modal dialog shown while work is unsaved, Esc is the dialog's own (its cancel). Otherwise Esc
// closes the display and ends the program with 0 at once, also inside a dialog.
void install_keys(UnsavedCheck has_unsaved = {}, QuitPath quit = {});

// Replaces the unsaved-work hook later (e.g. once the document exists).
void set_unsaved_work(UnsavedCheck has_unsaved, QuitPath quit);

// Switches between the graphics screen (windows shown) and the text screen (windows hidden).
void screen_suspend_toggle();
bool screen_suspended();

// Puts the window's title on its X window again: a full-screen window shown without a window
// manager otherwise has none.
void refresh_title(::Fl_Window* w);

// What Esc does; the key handler calls it, and so may a program's own quit key.
[[noreturn]] void end_program(int status);
void escape_pressed();

}  // namespace tkdos
