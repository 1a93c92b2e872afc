// The diary "The Mirrowen": its state in global tables and global widget pointers, built once by
// make_window() and kept until the program ends, and the routines the callbacks share.
#pragma once
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "diary/Calendar.h"
#include "diary/HolidayTable.h"
#include "diary/MonthBook.h"
#include "diary/Preferences.h"

class CMultiTabs;
class Fl_Box;
class Fl_Browser;
class Fl_Check_Button;
class Fl_Select_Browser;
class Fl_Slider;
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
extern const char* const kTodoFile;
extern const char* const kContactFile;
extern const char* const kHolidayFile;
extern const char* const kPreferencesFile;
constexpr size_t kTextFileLimit = 131072;  // the most characters a text page loads or saves

// ---- State --------------------------------------------------------------------------------------
extern CalendarState cal;
extern MonthBook book;

extern DiaryPreferences prefs;

// The Appointments page: the selected day's count while the page is used, the slot on the input
// line (highlighted), and the slot shown in the first row.
struct AppointmentPage {
    int count = 0;
    int current = 1;
    int top = 1;
};
extern AppointmentPage appointment_page;

// The contacts in memory (record k is records[k-1]) and the one shown.
struct ContactPage {
    std::vector<std::string> records;
    int current = 1;
    std::vector<std::string> saved;  // as read or last written
    bool unreadable = false;         // the file could not be read: it is never saved over
};
extern ContactPage contacts;

struct HolidayPage {
    int current = 1;
    int top = 1;
    bool changed = false;     // an Add or Delete in this run: save_all writes the file
    bool unreadable = false;  // the file could not be read: it is never saved over
};
extern HolidayTable holidays;
extern HolidayPage holiday_page;

// The search text and where each page's search stopped.
struct SearchState {
    std::string text;
    int journal = 0;
    int appointments = 0;
    int contacts = 0;
};
extern SearchState search;

// The bell an alarm rings (the console bell, through standard error).
extern void (*ring_bell)();

// Where today's date comes from when the date helper cannot be run, the current month at start,
// and the hour and minute the alarms count from (the time the panel clock shows).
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
extern Fl_Box* appointments_day_box;
extern Fl_Text_Editor* journal_editor;
extern Fl_Text_Buffer* journal_buffer;
extern Fl_Help_View* help_view;
extern Fl_Text_Display* licence_display;
extern Fl_Text_Buffer* licence_buffer;
// Appointments page
extern Fl_Box* appointments_holiday_box;
extern Fl_Box* appointment_time_row[10];
extern Fl_Box* appointment_text_row[10];
extern Fl_Input* appointment_time_input;
extern Fl_Input* appointment_text_input;
extern Fl_Button* appointment_add_button;
extern Fl_Button* appointment_modify_button;
extern Fl_Button* appointment_delete_button;
extern Fl_Button* appointment_prev_button;
extern Fl_Button* appointment_next_button;
extern Fl_Box* appointment_counter_box;
extern Fl_Button* appointment_prev_day_button;
extern Fl_Button* appointment_next_day_button;
// Contacts page
extern Fl_Box* contact_first_line_box;
extern Fl_Button* contact_list_button;
extern Fl_Text_Editor* contact_editor;
extern Fl_Text_Buffer* contact_buffer;
extern Fl_Select_Browser* contact_list;
extern Fl_Button* contact_prev_button;
extern Fl_Button* contact_next_button;
extern Fl_Box* contact_counter_box;
extern Fl_Button* contact_add_button;
extern Fl_Button* contact_modify_button;
extern Fl_Button* contact_delete_button;
// ToDo page
extern Fl_Text_Editor* todo_editor;
extern Fl_Text_Buffer* todo_buffer;
// Holidays page
extern Fl_Box* holiday_day_row[10];
extern Fl_Box* holiday_month_row[10];
extern Fl_Box* holiday_text_row[10];
extern Fl_Input* holiday_day_input;
extern Fl_Input* holiday_month_input;
extern Fl_Input* holiday_text_input;
extern Fl_Button* holiday_add_button;
extern Fl_Button* holiday_delete_button;
extern Fl_Button* holiday_prev_button;
extern Fl_Button* holiday_next_button;
extern Fl_Box* holiday_counter_box;
// Global Search page
extern Fl_Output* search_text_output;
extern Fl_Browser* journal_hits;
extern Fl_Browser* appointment_hits;
// Preferences page
extern Fl_Button* preferences_apply_button;
extern Fl_Button* preferences_save_button;
extern Fl_Check_Button* sayings_check;
extern Fl_Box* sample_box;
extern Fl_Slider* size_slider;
extern Fl_Slider* font_slider;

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
// save_all on the way out; after a failure one question names everything that is not saved and the
// user decides whether to leave anyway (true) or stay (false; also Esc, the question's cancel).
bool save_for_leaving();
// How a save routine says that what (e.g. "the to-do list") is not saved, and why. On the way out
// it is gathered for the leaving question; otherwise it is said in a message box, once per text in a
// run, so a folder that cannot be written does not bring the same box on every save.
void report_not_saved(const std::string& what, const std::string& why);
// True while something typed or changed has not reached the files.
bool unsaved_work();
[[noreturn]] void quit_diary();

// ---- Calendar panel -----------------------------------------------------------------------------
void read_today();
void read_cal_month();
void number_day_buttons();
void day_look(int button);
// Gives the box the largest label size up to size at which its label fits on its one line.
void fit_label(Fl_Box* box, int size);
void show_weekday_label(int button);
// Selects the button of a day as a click on it does.
void select_day_button(int button);

// ---- Month file and journal ---------------------------------------------------------------------
// 1 when the month file was read, 0 when there is none (or it could not be read, which the user
// is told; such a file is then never saved over). A file that ends early is shown as far as it
// goes and called damaged; it is written over only when the user agrees, once the month changed.
int read_month_file();
// 1 written, 0 removed (the month holds nothing) or left alone, -1 not saved (the user is told why).
int write_month_file();
void store_note();
void show_note();

// ---- Pages (built by make_window inside their groups) ------------------------------------------
void make_appointments_page();
void make_contacts_page();
void make_todo_page();
void make_holidays_page();
void make_search_page();
void make_preferences_page();

// A text shown as a label exactly as it stands ("@" and "&" are no symbols or shortcuts there).
std::string plain_label(std::string_view text);

// ---- Appointments and alarms --------------------------------------------------------------------
// The page shows the selected day from its first appointment (a change of day or of page).
void refresh_appointments_page();
void show_rows();
void show_slot(int k);
void highlight(int k);
void counter(int k);
bool take_appointment_input(int slot);
// The alarms of today's appointments still ahead; pending ones are dropped first.
void schedule_alarms();
// After an edit: only while today is the selected day.
void renew_alarms();
void cb_alarm(void* description);
// Today's appointments the alarms were last set from (each pending alarm points at one's description).
const std::vector<AppointmentRecord>& alarm_records();
void cb_appointments(Fl_Widget* w, void*);
// The holiday of the selected day in the shown month, the last in table order; null for none.
const HolidayRecord* holiday_of_selected_day();

// ---- Contacts -----------------------------------------------------------------------------------
void load_contacts();
// True when saved (or when nothing may be written); false after a failure the user was told of.
bool save_contacts();
void show_contact(int k);
void contact_counter(int k);
void cb_contacts(Fl_Widget* w, void*);

// ---- Holidays -----------------------------------------------------------------------------------
void load_holidays();
bool save_holidays();
void colour_holidays();
void show_holiday_rows();
void show_holiday(int k);
void holiday_highlight(int k);
void holiday_counter(int k);
void refresh_holidays_page();
void cb_holidays(Fl_Widget* w, void*);

// ---- To-do and preferences ----------------------------------------------------------------------
void load_todo();
bool save_todo();
bool todo_changed();
void load_preferences();
bool save_preferences();
void apply_preferences();
void refresh_preferences_page();
void cb_preferences(Fl_Widget* w, void*);

// ---- Search -------------------------------------------------------------------------------------
void cb_search();
void global_search();
void search_month_file(const std::string& path);
void cb_search_hit(Fl_Widget* list, void*);
// Shows another month as the search's hits do: its calendar, month file and holiday colours.
void show_month(int year, int month);

// ---- Callbacks ----------------------------------------------------------------------------------
void cb_exit_or_search(Fl_Widget* w, void*);
void cb_close_main(Fl_Widget* w, void*);
void cb_tab_changed(Fl_Widget* w, void*);
void cb_day_button(Fl_Widget* w, void*);
void cb_month_year_nav(Fl_Widget* w, void*);
void cb_note_day_nav(Fl_Widget* w, void*);
void cb_refresh_date(void*);

}  // namespace diary
