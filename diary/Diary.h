// The diary "The Mirrowen": its state in global tables and global widget pointers, built once by
// make_window() and kept until the program ends, and the routines the callbacks share.
#pragma once
#include <ctime>
#include <string>

#include "diary/Calendar.h"
#include "diary/MonthBook.h"

class CMultiTabs;
class Fl_Box;
class Fl_Button;
class Fl_Clock;
class Fl_Double_Window;
class Fl_Group;
class Fl_Help_View;
class Fl_Input;
class Fl_Output;
class Fl_Text_Buffer;
class Fl_Text_Display;
class Fl_Text_Editor;
class Fl_Widget;

namespace diary {

// ---- Files --------------------------------------------------------------------------------------
extern const char* const kDataFolder;  // "KWMFILES", in the current working folder
extern std::string month_file;         // the shown month's file, e.g. "KWMFILES/2011-3.kwm"
extern const char* const kHelpFile;
extern const char* const kLicenceFile;
extern const char* const kSayingsFile;
constexpr size_t kTextFileLimit = 131072;  // the most characters a text page loads or saves

// ---- State --------------------------------------------------------------------------------------
extern CalendarState cal;
extern MonthBook book;

struct DiaryPreferences {
    int font = 8;
    int size = 12;
    int flags[3]{};
    int sayings = 0;  // show the sayings file for empty notes
};
extern DiaryPreferences prefs;

// Where today's date comes from when the date helper cannot be run, and the current month at start.
extern std::time_t (*clock_now)();

// ---- Widgets ------------------------------------------------------------------------------------
extern Fl_Double_Window* alert_window;
extern Fl_Output* alert_output;
extern Fl_Double_Window* main_window;
extern Fl_Group* left_panel;
extern Fl_Clock* panel_clock;
extern Fl_Box* year_box;
extern Fl_Box* month_box;
extern Fl_Button* prev_year_button;
extern Fl_Button* next_year_button;
extern Fl_Button* prev_month_button;
extern Fl_Button* next_month_button;
extern Fl_Button* day_button[kDayButtons + 1];  // 1..37
extern Fl_Box* date_box;
extern Fl_Button* exit_button;
extern Fl_Button* help_button;
extern CMultiTabs* tabs;
extern Fl_Group* page_journal;
extern Fl_Group* page_appointments;
extern Fl_Group* page_contacts;
extern Fl_Group* page_todo;
extern Fl_Group* page_holidays;
extern Fl_Group* page_search;
extern Fl_Group* page_preferences;
extern Fl_Group* page_help;
extern Fl_Group* page_about;
extern Fl_Button* prev_note_button;
extern Fl_Button* next_note_button;
extern Fl_Box* journal_day_box;
extern Fl_Box* journal_holiday_box;
extern Fl_Box* appointments_day_box;  // built with the Appointments page; null until then
extern Fl_Text_Editor* journal_editor;
extern Fl_Text_Buffer* journal_buffer;
extern Fl_Help_View* help_view;
extern Fl_Text_Display* licence_display;
extern Fl_Text_Buffer* licence_buffer;
extern Fl_Group* search_bar;
extern Fl_Button* search_button;
extern Fl_Input* search_input;

// ---- Start-up, saving, end ----------------------------------------------------------------------
// Creates the data folder when it is missing (after telling the user); false when it is still missing.
bool check_data_folder();
void make_window();
void load_diary();
// Stores the shown note and writes every data file; false when something could not be saved (the
// user has been told what).
bool save_all();
// save_all on the way out; after a failure the user decides whether to leave anyway (true) or stay.
bool save_for_leaving();
// True while something typed or changed has not reached the files.
bool unsaved_work();
[[noreturn]] void quit_diary();

// ---- Calendar panel -----------------------------------------------------------------------------
void read_today();
void read_cal_month();
void number_day_buttons();
void day_look(int button);
void show_weekday_label(int button);
// Selects the button of a day as a click on it does.
void select_day_button(int button);

// ---- Month file and journal ---------------------------------------------------------------------
// 1 when the month file was read, 0 when there is none (or it could not be read, which the user
// is told; such a file is then never saved over).
int read_month_file();
// 1 written, 0 removed (the month holds nothing), -1 not saved (the user is told why).
int write_month_file();
void store_note();
void show_note();

// ---- Callbacks ----------------------------------------------------------------------------------
void cb_exit_or_search(Fl_Widget* w, void*);
void cb_close_main(Fl_Widget* w, void*);
void cb_tab_changed(Fl_Widget* w, void*);
void cb_day_button(Fl_Widget* w, void*);
void cb_month_year_nav(Fl_Widget* w, void*);
void cb_note_day_nav(Fl_Widget* w, void*);
void cb_refresh_date(void*);

}  // namespace diary
