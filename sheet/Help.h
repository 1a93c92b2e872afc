// The help window: one page of the program's help (doc/*.html beside it) for each item of the Help menu.
#pragma once

class Fl_Double_Window;
class Fl_Help_View;

extern Fl_Double_Window* help_window;
extern Fl_Help_View* help_view;

// The page of a Help-menu code (710 to 799), or nullptr for a code that has none.
const char* help_page(int code);
// Loads the page of the code into the help view and shows the window (made, hidden, on first use).
void show_help(int code);
