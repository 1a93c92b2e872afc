// What every dialog of the paint program uses: the modal loop, the registry of named icons and `ask`, the
// program's one message box, whose answers the user may let the program remember.
#pragma once

class Fl_Widget;
class Fl_Window;
class Fl_Image;
class Fl_Preferences;

namespace paint {

// Shows the window modally until a widget is recorded with stop_modal and returns that widget. Loops nest;
// a window that was already shown stays shown afterwards. focus, when given, takes the keyboard focus once the
// window is shown (taken before, it would show the window early, and not as a modal one).
Fl_Widget* run_modal(Fl_Window* window, Fl_Widget* focus = nullptr);
// A toolkit callback: records the widget, which ends the innermost modal loop.
void stop_modal(Fl_Widget* widget, void* = nullptr);
// The recorded widget (null while a loop waits).
Fl_Widget* recorded_widget();

// From XPM data a pixmap; without data the file called name, when it opens like an XPM image. The image is
// stored under name (the caller keeps the name text alive), replacing one stored there. False on failure.
bool register_icon(const char* name, const char* const* xpm_data = nullptr);
Fl_Image* find_icon(const char* name);
void free_icons();

// The store of answers given with "Never" ticked (a group the caller created; ask takes it over).
void set_ask_prefs(Fl_Preferences* questions);
// The question box: returns the index (0-2) of the button pressed, or 10 when the window was closed.
int ask(const char* title, Fl_Image* icon, const char* message, const char* b0, const char* b1 = nullptr,
        const char* b2 = nullptr, bool remember = true);
// An error report with the one button "OK": never answered from a remembered choice, so it always shows.
void report(const char* title, const char* message);
// The key a question's "Never" answer is stored under: every character but a letter, a digit or '_' becomes '_'.
char* ask_key(const char* title);
// Frees the answers remembered for this run and deletes the "questions" group.
void free_answers();

}  // namespace paint
