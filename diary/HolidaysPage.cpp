// The Holidays page: yearly dates with a description, ten rows at a time, sorted by month and
// day; their days are coloured in every shown month and carry the description as tooltip.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/fl_ask.H>

#include <algorithm>
#include <cstdio>

#include "diary/Diary.h"
#include "diary/SaveFile.h"
#include "diary/PageWidgets.h"

namespace diary {

// Entries 1..count are in use. The page reads and changes this table directly, and the row and
// button pointers below stay null until make_holidays_page has run.
HolidayTable holidays;
HolidayPage holiday_page;
Fl_Box* holiday_day_row[10];
Fl_Box* holiday_month_row[10];
Fl_Box* holiday_text_row[10];
Fl_Input* holiday_day_input;
Fl_Input* holiday_month_input;
Fl_Input* holiday_text_input;
Fl_Button* holiday_add_button;
Fl_Button* holiday_delete_button;
Fl_Button* holiday_prev_button;
Fl_Button* holiday_next_button;
Fl_Box* holiday_counter_box;

namespace {

constexpr int kRows = 10;

void row_look(Fl_Box* b, const char* tip) { style_page_row(b, tip, 246); }

Fl_Button* page_button(int x, int y, int w, const char* label, const char* tip) {
    return make_page_button(x, y, w, label, tip, cb_holidays);
}

// The inputs share cb_holidays with the buttons, but that callback has no branch for them: typing
// alone changes nothing in the table, only Add stores it.
Fl_Input* page_input(int x, int w, const char* label, const char* tip) {
    Fl_Input* in = new Fl_Input(x, 270, w, 20, label);
    in->tooltip(tip);
    in->color(245);
    in->labelsize(13);
    in->textfont(8);
    in->textsize(12);
    in->callback(cb_holidays);
    return in;
}

// Stores the three inputs in entry k, which must lie in 1..kMaxHolidays. It neither sorts nor
// counts; the Add branch does both around it.
void take_holiday_input(int k) {
    if (k < 1 || k > kMaxHolidays) return;
    HolidayDate date = holiday_date(holiday_day_input->value(), holiday_month_input->value(), cal.leap);
    // The corrected date goes back into the inputs, so the user sees what is stored: a typed day
    // 40 in month 4 turns into 30.
    holiday_month_input->value(date.month.c_str());
    holiday_day_input->value(date.day.c_str());
    HolidayRecord& h = holidays.entry[k];
    set_field(h.month, date.month);
    set_field(h.day, date.day);
    set_field(h.description, holiday_text_input->value());
}

}  // namespace

// Must run before any other function of the page, as they use these widgets without checking them.
// FLTK puts new widgets into its current group, so the page's group has to be the open one here.
void make_holidays_page() {
    for (int k = 0; k < kRows; ++k) {
        holiday_day_row[k] = new Fl_Box(220, 60 + 20 * k, 45, 20);
        row_look(holiday_day_row[k], "Date");
        holiday_month_row[k] = new Fl_Box(270, 60 + 20 * k, 65, 20);
        row_look(holiday_month_row[k], "Month");
        holiday_text_row[k] = new Fl_Box(340, 60 + 20 * k, 390, 20);
        row_look(holiday_text_row[k], "Description of holiday or anniversary");
    }
    holiday_day_input = page_input(220, 45, "Input:", "Enter date (a number from 1 to 31)");
    // The integer type keeps letters out but not numbers out of range; holiday_date corrects those
    // when the entry is added.
    holiday_day_input->type(FL_INT_INPUT);
    holiday_month_input = page_input(270, 65, nullptr, "Enter month (1 to 12)");
    holiday_month_input->type(FL_INT_INPUT);
    holiday_text_input = page_input(340, 390, nullptr, "Enter text describing the holiday or anniversary");
    holiday_text_input->selection_color(9);
    // No more than the holidays file keeps, so nothing typed is cut off unseen.
    holiday_text_input->maximum_size(sizeof(HolidayRecord::description) - 1);
    holiday_add_button =
        page_button(165, 135, 45, "&Add", "Add text on the last line as a new holiday or anniverdary- Alt+a");
    holiday_delete_button = page_button(165, 160, 45, "&Delete", "Delete this holiday - Alt+d");
    // The digit in the label turns the arrow, so Previous points up and Next points down, the way
    // the highlight moves through the rows.
    holiday_prev_button = page_button(175, 65, 25, "@2<", "Previous holiday");
    holiday_next_button = page_button(175, 85, 25, "@2>", "Next holiday");
    holiday_counter_box = new Fl_Box(165, 110, 45, 20);
    holiday_counter_box->tooltip("Holiday displayed on the last line/Total number");
    holiday_counter_box->box(FL_EMBOSSED_BOX);
    holiday_counter_box->color(245);
    holiday_counter_box->labelsize(13);
}

// Replaces the table with the file's contents. A missing file simply means no holidays yet and
// gives no message; a file that fails to read or parse gives an alert and blocks saving through
// holiday_page.unreadable.
void load_holidays() {
    holidays = HolidayTable{};
    holiday_page.unreadable = false;
    std::string bytes;
    FileResult file = read_whole_file(kHolidayFile, bytes);
    if (file.missing) return;
    std::string why;
    if (!file.ok) {
        why = file.error;
    } else {
        ParseResult parsed = parse_holiday_file(bytes, holidays);
        if (!parsed.ok) why = std::string(kHolidayFile) + " is damaged: " + parsed.error;
    }
    if (why.empty()) return;
    // A failed parse may have left something in the table, so it starts again from empty.
    holidays = HolidayTable{};
    holiday_page.unreadable = true;
    fl_alert(
        "The holidays and anniversaries could not be read.\n%s\n\n"
        "The file is left as it is: holidays added now are not saved.",
        why.c_str());
}

// Returns false after telling the user why. The changed flag is cleared only after a successful
// write, so a failed save leaves the entries marked as unsaved.
bool save_holidays() {
    if (holiday_page.unreadable) {
        report_not_saved("the holidays and anniversaries",
                         std::string(kHolidayFile) + " could not be read, so it is not written over");
        return false;
    }
    FileResult r = write_file_atomic(kHolidayFile, format_holiday_file(holidays));
    if (!r.ok) {
        report_not_saved("the holidays and anniversaries", r.error);
        return false;
    }
    holiday_page.changed = false;
    return true;
}

// Works from the table and the shown month in cal, so it has to run again when either changes.
// Every day button is first put back to the plain colour with no tooltip, otherwise marks of an
// earlier month or a deleted holiday would stay.
void colour_holidays() {
    for (int j = 1; j <= kDayButtons; ++j) {
        day_button[j]->color(49);
        day_button[j]->copy_tooltip("");
        day_button[j]->redraw();
    }
    for (int i = 1; i <= holidays.count; ++i) {
        const HolidayRecord& h = holidays.entry[i];
        if (holiday_month(h) != cal.month) continue;
        for (int j = 1; j <= kDayButtons; ++j) {
            if (cal.day_number[j] != holiday_day(h)) continue;
            day_button[j]->color(95);
            // When two holidays share a day, the one later in the table replaces the tooltip of
            // the earlier one.
            day_button[j]->copy_tooltip(h.description);
            day_button[j]->redraw();
        }
    }
}

// Row r shows entry top + r: with top 3, the ten rows hold entries 3 to 12. Rows past
// holidays.count keep the labels they had, which the Delete branch of cb_holidays has to allow
// for.
void show_holiday_rows() {
    for (int i = holiday_page.top; i >= 1 && i <= holidays.count && i - holiday_page.top < kRows; ++i) {
        int r = i - holiday_page.top;
        const HolidayRecord& h = holidays.entry[i];
        holiday_day_row[r]->copy_label(h.day);
        holiday_month_row[r]->copy_label(month_name(holiday_month(h)));
        fit_label(holiday_month_row[r], 13);
        // copy_label makes FLTK keep its own copy; the string from plain_label is gone at the end
        // of this statement.
        holiday_text_row[r]->copy_label(plain_label(h.description).c_str());
    }
    for (int r = 0; r < kRows; ++r) {
        holiday_day_row[r]->redraw();
        holiday_month_row[r]->redraw();
        holiday_text_row[r]->redraw();
    }
}

// Marks entry k and puts all other rows back to the normal look, so that no earlier highlight
// stays. If k lies outside the ten shown rows, nothing is marked.
void holiday_highlight(int k) {
    for (int r = 0; r < kRows; ++r)
        for (Fl_Box* b : {holiday_day_row[r], holiday_month_row[r], holiday_text_row[r]}) {
            b->labelcolor(56);
            b->labelfont(8);
        }
    int r = k - holiday_page.top;
    if (r >= 0 && r < kRows)
        for (Fl_Box* b : {holiday_day_row[r], holiday_month_row[r], holiday_text_row[r]}) {
            b->labelfont(9);
            b->labelcolor(88);
        }
    for (int q = 0; q < kRows; ++q) {
        fit_label(holiday_month_row[q], 13);  // the bold font is wider
        holiday_day_row[q]->redraw();
        holiday_month_row[q]->redraw();
        holiday_text_row[q]->redraw();
    }
}

// Shows position and total, such as 3/12, or a blank box when the table is empty.
void holiday_counter(int k) {
    char text[32] = "";
    if (holidays.count != 0) std::snprintf(text, sizeof text, "%i/%i", k, holidays.count);
    holiday_counter_box->copy_label(text);
    holiday_counter_box->redraw();
}

// Puts entry k into the inputs and marks it. The range check keeps the read inside the table; it
// does not compare k with count, so on an empty table the inputs show the blank entry 1. It does
// not scroll: the callers move top first.
void show_holiday(int k) {
    if (k >= 0 && k <= kMaxHolidays) {
        const HolidayRecord& h = holidays.entry[k];
        holiday_day_input->value(h.day);
        holiday_month_input->value(h.month);
        holiday_text_input->value(h.description);
    }
    holiday_counter(k);
    holiday_highlight(k);
}

void refresh_holidays_page() {
    holiday_page.current = 1;
    holiday_page.top = 1;
    show_holiday_rows();
    holiday_counter(1);
    show_holiday(1);
}

// One callback for all widgets of the page, told apart by w. It keeps current and top in step with
// count, so that the current entry is within the ten shown rows. The count is a reference, so
// changing it changes the table.
void cb_holidays(Fl_Widget* w, void*) {
    HolidayPage& p = holiday_page;
    int& count = holidays.count;
    if (w == holiday_add_button) {
        if (holiday_text_input->size() == 0) return;
        if (count >= kMaxHolidays) {
            count = kMaxHolidays;
            fl_alert("Sorry! Only 100 holidays and anniversaries this year. ");
            return;
        }
        // The count grows first because the new record goes into the slot after the last one. With
        // 12 entries top becomes 3, which brings the end of the list into view.
        ++count;
        if (count > 9) p.top = count - 9;
        take_holiday_input(count);
        // Sorting comes before the rows are filled, since the new entry may belong anywhere in the
        // list.
        sort_holidays(holidays);
        show_holiday_rows();
        p.current = count;
        holiday_counter(p.current);
        holiday_highlight(p.current);
        p.changed = true;
    } else if (w == holiday_delete_button) {
        if (count == 0) return;
        delete_holiday(holidays, p.current);
        // Drawn while the old count still holds: the slot blanked by delete_holiday is still
        // counted, so its row is cleared. After the count is lowered that row would no longer be
        // written.
        show_holiday_rows();
        --count;
        // Deleting the last entry moves current to the new last one. Deleting the only entry makes
        // it 0, which Previous and Next take as nothing to show.
        if (count < p.current) p.current = count;
        if (p.current < p.top) --p.top;
        if (p.top < 1) p.top = 1;
        // The rows are filled again because top may have moved since the first call.
        show_holiday_rows();
        holiday_counter(p.current);
        p.changed = true;
        if (count != 0) holiday_highlight(p.current);
        else p.top = 1;
    } else if (w == holiday_prev_button) {
        if (p.current == 0) return;
        p.current = std::max(p.current - 1, 1);
        // Scrolls by one row only when the highlight would leave the top of the window.
        if (p.current < p.top) {
            --p.top;
            show_holiday_rows();
        }
        show_holiday(p.current);
    } else if (w == holiday_next_button) {
        if (p.current == 0 || count == 0) return;
        p.current = std::min(p.current + 1, count);
        // With top 1 the rows hold entries 1 to 10; reaching 11 gives a difference of 10, so top
        // moves to 2.
        if (p.current - p.top > 9) {
            ++p.top;
            show_holiday_rows();
        }
        show_holiday(p.current);
    }
}

}  // namespace diary
