// The program's entry: options, main window, menus, precision counter, sheet slots and the run loop.
#pragma once

class Fl_Double_Window;
class Fl_Menu_Bar;
class Fl_Counter;
class Fl_Menu_Button;

extern Fl_Double_Window* main_window;
extern Fl_Menu_Bar* menu_bar;
extern Fl_Counter* precision_counter;
extern Fl_Menu_Button* popup_menu;

int tavrek_main(int argc, char** argv);
int shortcut_handler(int event);
void size_report();
// Formulas that start a calculator (homeln, goal) ask for it; it runs from the event loop once the redraw
// that evaluated them is over, so it never rewrites the sheet while the sheet is being drawn.
void defer_calculators();
