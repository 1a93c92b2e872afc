// The menu bar and right-button popup tables, and the one callback that runs every command code.
#pragma once

#include <FL/Fl_Menu_Item.H>

#include <functional>
#include <string>

class Fl_Widget;
class Fl_Menu_Bar;
class Spreadsheet;

extern Fl_Menu_Item menubar_table[];
extern Fl_Menu_Item popup_table[];
extern Spreadsheet* the_sheet;

void menu_callback(Fl_Widget* menu, void* data);
// Runs one command code (the part of menu_callback after the code is known).
void run_command(int code);
void add_sheet_menu(Spreadsheet& sheet, Fl_Menu_Bar& bar);
void rename_sheet(Spreadsheet& sheet, const char* name, int index);
// Points the label of the user-function item at user_function_label (it changes with code 807).
void refresh_user_function_label(Fl_Menu_Bar& bar);

// Commands whose work lives with the workbook files, the sheet texts, the inserts and the calculators;
// each is a no-op until its part of the program sets it.
extern std::function<void(int code)> file_command;
extern std::function<void(int sheet)> put_sheet;
extern std::function<void(int sheet)> get_sheet;
extern std::function<void(int code)> insert_command;
extern std::function<void(int code)> calculator;
extern std::function<void(const std::string& file, int sheet)> load_workbook;
