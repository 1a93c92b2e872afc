/*
 * Runs the diary's main window: start-up, the calendar panel, the journal, saving and leaving. The
 * selection in cal and the texts in book are shared by nearly all of it. The journal editor holds
 * the selected day's text, and store_note must bring it back to book before the selection moves.
 * load_diary fills the state in a fixed order, and from then on the callbacks store, move the
 * selection and show again. save_all writes the pages' data; failures go through report_not_saved,
 * which shows them at once or gathers them for the question asked on leaving.
 */
#include "diary/Diary.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Help_View.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Text_Editor.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "diary/CMultiTabs.h"
#include "diary/ContactBook.h"
#include "diary/SaveFile.h"
#include "toolkit-dos/RunLoop.h"

namespace diary {

// These paths are relative, so the data belongs to the folder the diary is started in.
const char* const kDataFolder = "KWMFILES";
const char* const kHelpFile = "KWMFILES/help.htm";
const char* const kLicenceFile = "KWMFILES/COPYING";
const char* const kSayingsFile = "KWMFILES/fortune.kwm";
const char* const kTodoFile = "KWMFILES/todo.kwm";
const char* const kContactFile = "KWMFILES/contact.kwm";
const char* const kHolidayFile = "KWMFILES/holiann.kwm";
const char* const kPreferencesFile = "KWMFILES/prefs.kwm";
// The file of the shown month; reading and writing both use it, so it must change together with
// cal's month and year.
std::string month_file;

CalendarState cal;
MonthBook book;
DiaryPreferences prefs;
// The time is read through this pointer, so assigning another function changes the date the diary
// sees.
std::time_t (*clock_now)() = [] { return std::time(nullptr); };

Fl_Double_Window* alert_window;
Fl_Output* alert_output;
Fl_Double_Window* main_window;
Fl_Group* left_panel;
Fl_Clock* panel_clock;
Fl_Box* year_box;
Fl_Box* month_box;
Fl_Button* prev_year_button;
Fl_Button* next_year_button;
Fl_Button* prev_month_button;
Fl_Button* next_month_button;
// Buttons are numbered from 1, like cal.day_number, and element 0 is not used.
Fl_Button* day_button[kDayButtons + 1];
Fl_Box* date_box;
Fl_Button* exit_button;
Fl_Button* help_button;
CMultiTabs* tabs;
Fl_Group* page_journal;
Fl_Group* page_appointments;
Fl_Group* page_contacts;
Fl_Group* page_todo;
Fl_Group* page_holidays;
Fl_Group* page_search;
Fl_Group* page_preferences;
Fl_Group* page_help;
Fl_Group* page_about;
Fl_Button* prev_note_button;
Fl_Button* next_note_button;
Fl_Box* journal_day_box;
Fl_Box* journal_holiday_box;
Fl_Box* appointments_day_box;
Fl_Text_Editor* journal_editor;
Fl_Text_Buffer* journal_buffer;
Fl_Help_View* help_view;
Fl_Text_Display* licence_display;
Fl_Text_Buffer* licence_buffer;
Fl_Group* search_bar;
Fl_Button* search_button;
Fl_Input* search_input;

namespace {

constexpr Fl_Color kSelectedDayColour = 88;
constexpr Fl_Color kDayColour = 56;

// The month file as it was read or last written; a month that failed to load is never saved over.
std::string month_saved_bytes;
bool month_unreadable = false;
// Where the shown month's file ended early ("in the note of day 5"); empty when it was whole.
std::string month_cut;

// Failures gathered for the leaving question while save_for_leaving runs; null otherwise.
std::vector<std::string>* leaving_failures = nullptr;
// The failures already said in a message box in this run.
std::set<std::string> failures_said;

std::string shown_month_name() { return cal.month_name + " " + std::to_string(cal.year); }

// Day numbers of buttons outside the month can be 0, negative or too large, so they are checked
// before they index book. The upper limit is the same for every month.
bool valid_day(int day) { return day >= 1 && day <= kMonthDays; }

// A text file's contents cut to the pages' limit; empty when it cannot be read.
std::string load_text_file(const char* path) {
    std::string data;
    if (!read_whole_file(path, data).ok) return {};
    if (data.size() > kTextFileLimit) data.resize(kTextFileLimit);
    return data;
}

std::string buffer_text(Fl_Text_Buffer* buffer) {
    char* t = buffer->text();
    std::string s = t ? t : "";
    std::free(t);
    return s;
}

}  // namespace

// ---- Start-up -----------------------------------------------------------------------------------

bool check_data_folder() {
    // Returns true when the folder is there, or could be made after the message.
    struct stat st {};
    if (::stat(kDataFolder, &st) == 0 && S_ISDIR(st.st_mode)) return true;
    char cwd[PATH_MAX];
    // If the working directory cannot be found out, the message shows the relative name.
    std::string where = ::getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + kDataFolder : kDataFolder;
    // The message asks for 'OK', so its one button says so.
    const char* close_label = fl_close;
    // fl_close is an FLTK global used by every message box, so the old label is put back
    // afterwards.
    fl_close = "OK";
    fl_message(
        "It seems that there is no directory named\n\"%s\". This directory is necessary,\n"
        "since all the data created by you will be stored here in \n"
        "various files. Click 'OK' to create this directory and continue.",
        where.c_str());
    fl_close = close_label;
    if (::mkdir(kDataFolder, 0777) == 0) return true;
    // The diary goes on; each save then reports its own failure.
    return ::stat(kDataFolder, &st) == 0 && S_ISDIR(st.st_mode);
}

// The order matters: the date comes before the month, the month before its file name, and the name
// before the file. Each text buffer exists before its page is used, and preferences and holidays
// are loaded before show_note, which looks at both.
void load_diary() {
    failures_said.clear();
    // Month 0 tells read_cal_month to take month and year from the clock.
    cal.month = 0;
    cal.leap = 0;
    book.clear();
    read_today();
    read_cal_month();
    // The timeout fires once, after ten minutes; cb_refresh_date sets it again each time.
    Fl::add_timeout(600.0, cb_refresh_date);
    month_file = month_file_name(cal.year, cal.month);

    journal_buffer = new Fl_Text_Buffer(0, 1024);
    journal_editor->buffer(journal_buffer);
    search_input->value("");
    read_month_file();

    todo_buffer = new Fl_Text_Buffer(0, 1024);
    todo_editor->buffer(todo_buffer);
    load_todo();

    contact_buffer = new Fl_Text_Buffer(0, 1024);
    contact_editor->buffer(contact_buffer);
    load_contacts();

    struct stat st {};
    if (::stat(kHelpFile, &st) == 0) help_view->load(kHelpFile);
    else help_view->value("");

    load_preferences();
    apply_preferences();

    licence_buffer = new Fl_Text_Buffer(0, 1024);
    licence_buffer->text(load_text_file(kLicenceFile).c_str());
    licence_display->buffer(licence_buffer);

    number_day_buttons();
    load_holidays();
    colour_holidays();

    // For 5 March 2027 this is button 6, because the month starts on a Monday, button 2. A day the
    // month does not have gives 0, and day 1 is taken instead.
    int j = button_of_day(cal, cal.selected_day);
    if (j == 0) j = button_of_day(cal, 1);
    day_button[j]->labelcolor(kSelectedDayColour);
    day_button[j]->redraw();
    show_weekday_label(j);
    show_note();
    for (int k = 0; k < 10; ++k) {
        appointment_time_row[k]->when(FL_WHEN_CHANGED);
        appointment_text_row[k]->when(FL_WHEN_CHANGED);
    }
    main_window->redraw();
}

// ---- Saving and the end -------------------------------------------------------------------------

bool save_all() {
    // The editor's text is in book only after this, so it has to come before write_month_file.
    store_note();
    // Every save is tried even when an earlier one failed, so one bad file does not hold back the
    // others and each failure is reported.
    bool ok = save_todo();
    if (write_month_file() < 0) ok = false;
    if (!save_contacts()) ok = false;
    if (holiday_page.changed) {
        if (!save_holidays()) ok = false;
        colour_holidays();
    }
    return ok;
}

// Tells whether a save would have something to write, without changing anything: the editor is
// compared with book, not stored into it.
bool unsaved_work() {
    if (!journal_buffer || !valid_day(cal.selected_day)) return false;
    if (buffer_text(journal_buffer) != book.note[cal.selected_day]) return true;
    if (todo_changed() || holiday_page.changed) return true;
    // Saving sorts the contacts, so a sorted copy is compared; the order on the page stays as it
    // is.
    std::vector<std::string> sorted = contacts.records;
    sort_contacts(sorted);
    if (sorted != contacts.saved) return true;
    return format_month_file(book) != month_saved_bytes;
}

// Saves nothing itself; the callbacks here call it only after save_for_leaving has agreed.
void quit_diary() {
    // The sayings file is the note display's scratch file. The data folder itself stays.
    std::remove(kSayingsFile);
    tkdos::close_display();
    std::exit(0);
}

// While save_for_leaving runs, the failure joins its list. At other times it is shown in a box,
// once per run for the same text and reason.
void report_not_saved(const std::string& what, const std::string& why) {
    std::string line = what + ": " + why;
    if (leaving_failures) {
        leaving_failures->push_back(line);
        return;
    }
    // insert() reports false in second when the line is already in the set. The reason is part of
    // the line, so a new reason for the same data is shown again.
    if (!failures_said.insert(line).second) return;
    std::string text = what + " could not be saved.\n" + why;
    // toupper needs a value in the range of unsigned char, which a plain char may not have.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    fl_alert("%s", text.c_str());
}

// Returns true when the diary may close: everything was saved, or the user chose to lose what was
// not.
bool save_for_leaving() {
    std::vector<std::string> failed;
    leaving_failures = &failed;
    const bool saved = save_all();
    // The pointer leads to a local vector, so it has to be cleared before this function returns.
    leaving_failures = nullptr;
    if (saved) return true;
    std::string text = "These are not saved:";
    for (const std::string& f : failed) text += "\n- " + f;
    text += "\n\nExit anyway and lose them?";
    // Stay is the question's cancel: Esc answers it, as it does every question of the diary.
    return fl_choice("%s", "Stay", "Exit", nullptr, text.c_str()) == 1;
}

void cb_exit_or_search(Fl_Widget* w, void*) {
    if (w == exit_button) {
        show_weekday_label(cal.selected_button);
        if (save_for_leaving()) quit_diary();
    } else if (w == search_button) {
        cb_search();
    }
}

void cb_close_main(Fl_Widget*, void*) {
    // fl_choice returns 1 for its second button, fl_yes; No and Esc both give 0 and keep the diary
    // open.
    if (fl_choice("Close and exit 'The Mirrowen'?", fl_no, fl_yes, nullptr) != 1) return;
    if (save_for_leaving()) quit_diary();
}

// The note is stored first, whichever page was left, and then the page now shown is refreshed from
// the shared data. Pages without a branch need nothing here.
void cb_tab_changed(Fl_Widget*, void*) {
    store_note();
    Fl_Widget* shown = tabs->value();
    if (shown == page_journal) {
        show_note();
    } else if (shown == page_appointments) {
        refresh_appointments_page();
    } else if (shown == page_todo) {
        todo_editor->redraw();
    } else if (shown == page_contacts) {
        show_contact(contacts.current);
        contact_counter(contacts.current);
        contact_editor->redraw();
    } else if (shown == page_holidays) {
        refresh_holidays_page();
    } else if (shown == page_preferences) {
        refresh_preferences_page();
    }
}

// ---- Calendar panel -----------------------------------------------------------------------------

void read_today() {
    std::string text = date_text_of_line(run_date_helper(own_folder() + "/kwmdate"));
    // Without the date helper the diary still knows the date: the same line from the clock.
    if (text.empty()) text = date_text_at(clock_now());
    cal.date_text = text;
    // The date text has the form "Fri Mar 05", so the two characters from position 8 are the day,
    // "05".
    cal.day_text = text.substr(8, 2);
}

// The first call, with month 0, also sets today and the selected day; later calls only rebuild the
// grid for the month and year already in cal.
void read_cal_month() {
    if (cal.month == 0) {
        std::time_t now = clock_now();
        std::tm local{};
        localtime_r(&now, &local);
        // tm_mon counts from 0 and tm_year from 1900: March 2027 arrives as 2 and 127.
        read_month_grid(cal, local.tm_mon + 1, local.tm_year + 1900);
        int day = day_of_date_text(cal.date_text);
        // The day in the date line goes first, so the selection agrees with the date on the panel;
        // the clock's day is used when that line gives 0.
        cal.selected_day = cal.today = day ? day : local.tm_mday;
        cal.today_month = cal.month;
        cal.today_year = cal.year;
    } else {
        read_month_grid(cal, cal.month, cal.year);
    }
}

// Brings all the buttons in line with the grid in cal; those outside the month are hidden, not
// removed.
void number_day_buttons() {
    date_box->copy_label(cal.date_text.c_str());
    for (int j = 1; j <= kDayButtons; ++j) {
        Fl_Button* b = day_button[j];
        if (button_shown(cal, j)) {
            b->copy_label(std::to_string(cal.day_number[j]).c_str());
            day_look(j);
            b->redraw();
            b->show();
        } else {
            b->hide();
        }
    }
    month_box->copy_label(cal.month_name.c_str());
    month_box->redraw();
    year_box->copy_label(std::to_string(cal.year).c_str());
    year_box->redraw();
}

// The button's box shows what the day holds: round and raised for a note, square and pressed for
// appointments, round and pressed for both, square and raised for neither.
void day_look(int j) {
    if (j < 1 || j > kDayButtons) return;
    int day = cal.day_number[j];
    bool note = valid_day(day) && book.note_length(day) > 0;
    bool appointments = valid_day(day) && book.appointment_count[day] > 0;
    Fl_Boxtype box =
        note ? (appointments ? FL_ROUND_DOWN_BOX : FL_ROUND_UP_BOX) : (appointments ? FL_DOWN_BOX : FL_UP_BOX);
    day_button[j]->box(box);
    day_button[j]->redraw();
}

// Some labels are wider in our fonts than their boxes: the weekday line on long dates ("Wednesday 29
// September 2027" in its 200-pixel boxes wrapped the year onto a second line the box cut off, or ran out
// over the box's side), and "September" in a holiday row's month box. A smaller size keeps such a label
// whole on its line; it is measured once the display is open, which it is after start-up.
void fit_label(Fl_Box* box, int size) {
    // Text can be measured only with a display open; without one, the label gets the size asked
    // for. Otherwise the size falls by one until the text leaves 6 pixels of the width free or
    // size 8 is reached. A box 200 pixels wide takes a text of up to 194.
    if (fl_display && box->label()) {
        fl_font(box->labelfont(), size);
        while (size > 8 && fl_width(box->label()) > box->w() - 6) fl_font(box->labelfont(), --size);
    }
    box->labelsize(size);
}

// This also sets the selection: selected_day and selected_button change here together, so they
// match. Button 6 in March 2027 gives "Friday 5 March 2027".
void show_weekday_label(int j) {
    if (j < 1 || j > kDayButtons) return;
    cal.selected_day = cal.day_number[j];
    cal.selected_button = j;
    char line[64];
    std::snprintf(line, sizeof line, "%s %i %s %i", weekday_name_of_button(j), cal.selected_day, cal.month_name.c_str(),
                  cal.year);
    for (Fl_Box* box : {journal_day_box, appointments_day_box}) {
        if (!box) continue;
        // The text is in a local array, so the box has to keep its own copy.
        box->copy_label(line);
        // Starting from 12 each time lets a short date return to full size after a long one.
        fit_label(box, 12);
        box->redraw();
    }
}

// Every button gets the plain colour first, so the earlier selection need not be known. The number
// must be from 1 to kDayButtons, as it is used as an index without a check.
void select_day_button(int j) {
    for (int k = 1; k <= kDayButtons; ++k) {
        day_button[k]->labelcolor(kDayColour);
        day_button[k]->redraw();
    }
    day_button[j]->labelcolor(kSelectedDayColour);
    day_button[j]->redraw();
    show_weekday_label(j);
}

void cb_day_button(Fl_Widget*, void* data) {
    // The button's number is carried in the callback's data pointer itself; it points to nothing.
    int j = static_cast<int>(reinterpret_cast<long>(data));
    if (j < 1 || j > kDayButtons) return;
    // selected_day still names the old day here. Stored after select_day_button, the old text
    // would land in the new day's note.
    store_note();
    Fl_Widget* shown = tabs->value();
    // A day can be shown on the journal and appointments pages; from any other page the click
    // leads to the journal.
    if (shown != page_journal && shown != page_appointments) tabs->value(page_journal);
    select_day_button(j);
    if (tabs->value() == page_appointments) refresh_appointments_page();
    show_note();
}

void cb_month_year_nav(Fl_Widget* w, void*) {
    // cal, book and month_file still belong to the old month here, so saving has to come before
    // the step.
    save_all();
    Step step = w == next_month_button   ? Step::next_month
                : w == prev_month_button ? Step::previous_month
                : w == next_year_button  ? Step::next_year
                                         : Step::previous_year;
    int month = cal.month, year = cal.year;
    // The step carries over the year's end: January 2027 with the previous-month button gives 12
    // and 2026.
    step_month(month, year, step);
    cal.month = month;
    cal.year = year;
    show_month(year, month);
    // Day 1 is selected in the new month, whatever day was selected before; in December 2026 that
    // is button 3.
    int j = button_of_day(cal, 1);
    select_day_button(j);
    show_note();
    if (tabs->value() == page_appointments) refresh_appointments_page();
}

// Renews only the date line and its box; the selection and cal.today stay as they are.
void cb_refresh_date(void*) {
    read_today();
    date_box->copy_label(cal.date_text.c_str());
    date_box->redraw();
    Fl::repeat_timeout(600.0, cb_refresh_date);
}

// ---- Month file and journal ---------------------------------------------------------------------

int read_month_file() {
    // Everything known of the previous month goes first, so a missing file leaves an empty month.
    // The result is 1 when a file was read and 0 when it was missing or unreadable.
    book.clear();
    month_saved_bytes.clear();
    month_unreadable = false;
    month_cut.clear();
    std::string bytes;
    FileResult file = read_whole_file(month_file, bytes);
    if (file.missing) return 0;
    std::string why;
    if (!file.ok) {
        why = file.error;
    } else {
        MonthParse parsed = parse_month_file(bytes, book);
        if (parsed.ok) {
            // The book is formatted again instead of keeping the bytes read, so later comparisons
            // see changes in the content and not differences in layout.
            month_saved_bytes = format_month_file(book);
            if (!parsed.ends_early.empty()) {
                month_cut = parsed.ends_early;
                fl_alert(
                    "%s is damaged: it ends early, %s.\n\n"
                    "What could be read is shown. The file is written over only if you agree,\n"
                    "when this month is saved after a change.",
                    month_file.c_str(), month_cut.c_str());
            }
            return 1;
        }
        why = month_file + " is damaged: " + parsed.error;
    }
    month_unreadable = true;
    // A failed parse may have filled part of the book, and none of that is to be shown as the
    // month's notes.
    book.clear();
    month_saved_bytes.clear();
    fl_alert(
        "The notes of this month could not be read.\n%s\n\n"
        "The file is left as it is: what you write in this month is not saved.",
        why.c_str());
    return 0;
}

// Returns 1 when the month has content and none of it is lost, 0 when there is nothing to write or
// nothing has changed in a damaged file, and -1 after a reported failure.
int write_month_file() {
    std::string bytes = format_month_file(book);
    const std::string what = "the notes and appointments of " + shown_month_name();
    if (month_unreadable) {
        // An unreadable month in which nothing was written loses nothing, so this is no failure.
        if (bytes.empty()) return 0;
        report_not_saved(what, month_file + " could not be read, so it is not written over");
        return -1;
    }
    if (!month_cut.empty()) {
        // The damaged file stays as it is until the user lets what is shown take its place.
        if (bytes == month_saved_bytes) return 0;
        // Only the second button, "Write over", gives 1; Esc keeps the file, and the change is
        // then reported as not saved.
        if (fl_choice("%s is damaged: it ends early, %s.\n"
                      "Write %s, as shown now, over it?",
                      "Keep the file", "Write over", nullptr, month_file.c_str(), month_cut.c_str(),
                      what.c_str()) != 1) {
            report_not_saved(what, month_file + " is damaged and was kept as it is");
            return -1;
        }
    }
    // A month without content has no file, so emptying the last note removes it.
    FileResult r = bytes.empty() ? remove_file(month_file) : write_file_atomic(month_file, bytes);
    // A file that cannot be written but already holds what is shown loses nothing.
    if (!r.ok && bytes != month_saved_bytes) {
        report_not_saved(what, r.error);
        return -1;
    }
    month_saved_bytes = bytes;
    // The file is whole again, so the question about writing over it is not asked at the next
    // save.
    month_cut.clear();
    return bytes.empty() ? 0 : 1;
}

// Copies the editor into the selected day's note and updates that day's button, since the note may
// have appeared or gone. It does nothing before load_diary has made the buffer.
void store_note() {
    if (!journal_buffer || !valid_day(cal.selected_day)) return;
    book.note[cal.selected_day] = buffer_text(journal_buffer);
    day_look(cal.selected_button);
}

void show_note() {
    // The weekday line is set again from selected_button, which also makes selected_day fit the
    // grid now in cal.
    show_weekday_label(cal.selected_button);
    journal_buffer->text("");
    journal_holiday_box->hide();
    int day = cal.selected_day;
    bool has_note = valid_day(day) && book.note_length(day) > 0;
    // Sayings appear only for a day without a note, when the preference is on and the appointments
    // page is not shown.
    if (!has_note && prefs.sayings && tabs->value() != page_appointments) {
        // The sayings hook would produce the file here; this system has no sayings program, so the
        // editor shows whatever the file holds.
        journal_buffer->text(load_text_file(kSayingsFile).c_str());
    } else if (has_note) {
        journal_buffer->text(book.note[day].c_str());
    }
    journal_editor->redraw();
    if (const HolidayRecord* h = holiday_of_selected_day()) {
        journal_holiday_box->copy_label(plain_label(h->description).c_str());
        journal_holiday_box->show();
    }
}

// Goes from the selected button towards the wanted side and opens the first day that has a note.
// It does not wrap round: with none left on that side, nothing changes.
void cb_note_day_nav(Fl_Widget* w, void*) {
    int from = cal.selected_button;
    int step = w == next_note_button ? 1 : -1;
    for (int j = from + step; j >= 1 && j <= kDayButtons; j += step) {
        int day = cal.day_number[j];
        if (!valid_day(day) || book.note_length(day) == 0) continue;
        // valid_day lets 31 through even in a month of 30 days, so a hidden button is not opened.
        // Going through cb_day_button stores the current note before the selection moves.
        if (day_button[j]->visible()) cb_day_button(day_button[j], reinterpret_cast<void*>(static_cast<long>(j)));
        return;
    }
}

}  // namespace diary
