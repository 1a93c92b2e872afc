// The Appointments page: the selected day's appointments ten rows at a time, the input line, and
// the alarms ten minutes before today's later appointments.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Output.H>
#include <FL/fl_ask.H>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <unistd.h>

#include "diary/Appointments.h"
#include "diary/CMultiTabs.h"
#include "diary/Diary.h"
#include "diary/PageWidgets.h"

namespace diary {

// What the page shows of the selected day: count is its number of appointments, current the slot
// in the input line, top the slot in the first row. Slots count from 1.
AppointmentPage appointment_page;
Fl_Box* appointments_holiday_box;
Fl_Box* appointment_time_row[10];
Fl_Box* appointment_text_row[10];
Fl_Input* appointment_time_input;
Fl_Input* appointment_text_input;
Fl_Button* appointment_add_button;
Fl_Button* appointment_modify_button;
Fl_Button* appointment_delete_button;
Fl_Button* appointment_prev_button;
Fl_Button* appointment_next_button;
Fl_Box* appointment_counter_box;
Fl_Button* appointment_prev_day_button;
Fl_Button* appointment_next_day_button;

// Writes up to 6000 bell characters to standard error and gives up at the first failed write. It
// is a variable, so another function can be put in its place.
void (*ring_bell)() = [] {
    for (int i = 0; i < 1000; ++i)
        if (::write(2, "\a\a\a\a\a\a", 6) < 0) break;
};

namespace {

// The row arrays' size 10 and the 9s in cb_appointments, the distance from first to last row,
// depend on this number and must change with it.
constexpr int kRows = 10;
AppointmentPage& page_state = appointment_page;

bool selected_day_valid() { return cal.selected_day >= 1 && cal.selected_day <= kMonthDays; }

// Checks nothing: callers first make sure that the selected day is valid and k lies within 0 to
// kMaxAppointments. Slot 0 is where Add tries out its input.
AppointmentRecord& slot_of(int k) { return book.slot[cal.selected_day][k]; }

// Today's appointments as they were when the alarms were last set: an alarm shows its own
// appointment whatever day or month is on screen when it fires.
std::vector<AppointmentRecord> today_appointments;

bool today_selected() {
    return cal.month == cal.today_month && cal.year == cal.today_year && cal.selected_day == cal.today;
}

void row_look(Fl_Box* b, const char* tip) { style_page_row(b, tip, 207); }

Fl_Button* page_button(int x, int y, int w, const char* label, const char* tip) {
    return make_page_button(x, y, w, label, tip, cb_appointments);
}

// The count is held twice, in the page state and in the book. This writes the page's back after
// Add or Delete; otherwise refresh_appointments_page would bring back the old one.
void store_count() {
    if (selected_day_valid()) book.appointment_count[cal.selected_day] = page_state.count;
}

// Walks the day buttons from the selected one, back for step -1 and forward for 1, and stops at
// the first day that has appointments. It does not wrap round: when no such day is left, the
// selection stays.
void select_day_with_appointments(int step) {
    for (int j = cal.selected_button + step; j >= 1 && j <= kDayButtons; j += step) {
        int day = cal.day_number[j];
        if (day < 1 || day > kMonthDays || !button_shown(cal, j) || book.appointment_count[day] <= 0) continue;
        // The button's index, not the day, travels in the callback's pointer argument.
        if (day_button[j]->visible()) cb_day_button(day_button[j], reinterpret_cast<void*>(static_cast<long>(j)));
        return;
    }
}

}  // namespace

// FLTK reads @ in a label as the start of a symbol and & as a shortcut mark; doubled, they are
// drawn as themselves. "Tea & cake" becomes "Tea && cake".
std::string plain_label(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '@' || c == '&') out += c;
        out += c;
    }
    return out;
}

// FLTK adds new widgets to the group that is open, so the page's group must be the current one
// when this runs. It must also run before any function here that shows rows or reads the inputs,
// as they use the widget pointers unchecked.
void make_appointments_page() {
    auto day_box_look = [](Fl_Box* b) {
        b->box(FL_EMBOSSED_BOX);
        b->color(167);
        b->labelfont(1);
        b->labelsize(12);
        b->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    };
    appointments_day_box = new Fl_Box(220, 35, 200, 20);
    day_box_look(appointments_day_box);
    appointments_holiday_box = new Fl_Box(425, 35, 305, 20);
    day_box_look(appointments_holiday_box);
    appointments_holiday_box->hide();
    for (int k = 0; k < kRows; ++k) {
        appointment_time_row[k] = new Fl_Box(220, 60 + 20 * k, 80, 20);
        row_look(appointment_time_row[k], "Appointment time (in 24hr format)");
        appointment_text_row[k] = new Fl_Box(305, 60 + 20 * k, 425, 20);
        row_look(appointment_text_row[k], "Description of the appointment");
    }
    appointment_time_input = new Fl_Input(220, 270, 80, 20, "Input:");
    appointment_time_input->tooltip("Enter time (in 24 hr format)");
    // An integer input still accepts a minus sign, so a negative number can reach
    // take_appointment, which stores it as "0000".
    appointment_time_input->type(FL_INT_INPUT);
    appointment_time_input->color(167);
    appointment_time_input->selection_color(7);
    appointment_text_input = new Fl_Input(305, 270, 425, 20);
    appointment_text_input->tooltip("Enter text describing the appointment (upto 60 characters, please)");
    appointment_text_input->color(167);
    appointment_text_input->selection_color(9);
    // The inputs take no more than the month file's fields keep, so nothing typed is cut off unseen.
    appointment_time_input->maximum_size(sizeof(AppointmentRecord::time) - 1);
    appointment_text_input->maximum_size(sizeof(AppointmentRecord::description) - 1);
    for (Fl_Input* in : {appointment_time_input, appointment_text_input}) {
        in->labelsize(13);
        in->textfont(8);
        in->textsize(12);
        // Typing calls cb_appointments too, but no branch there answers to the inputs: the text
        // waits until Add or Modify takes it.
        in->when(FL_WHEN_CHANGED);
        in->callback(cb_appointments);
    }
    appointment_add_button =
        page_button(165, 135, 45, "&Add", "Add the data on the last line as a new appointment - Alt+a");
    appointment_modify_button = page_button(165, 160, 45, "&Modify", "Modify this appointment - Alt+m");
    appointment_delete_button = page_button(165, 185, 45, "&Delete", "Delete this appointment - Alt+d");
    appointment_prev_button = page_button(175, 65, 25, "@2<", "Previous appointment");
    appointment_next_button = page_button(175, 85, 25, "@2>", "Next appointment");
    appointment_counter_box = new Fl_Box(165, 110, 45, 20);
    appointment_counter_box->tooltip("Appointment displayed on the last line/Total number");
    appointment_counter_box->box(FL_EMBOSSED_BOX);
    appointment_counter_box->color(167);
    appointment_counter_box->labelsize(13);
    appointment_prev_day_button = page_button(165, 35, 25, "@<", "Previous day with appointments");
    appointment_next_day_button = page_button(190, 35, 25, "@>", "Next day with appointments");
}

// Holiday entries count from 1. The loop runs to the end, so of several holidays on the same date
// the last one is returned; null means there is none. The pointer leads into the holidays table
// itself.
const HolidayRecord* holiday_of_selected_day() {
    const HolidayRecord* found = nullptr;
    for (int i = 1; i <= holidays.count; ++i)
        if (holiday_month(holidays.entry[i]) == cal.month && holiday_day(holidays.entry[i]) == cal.selected_day)
            found = &holidays.entry[i];
    return found;
}

// Blanks all the rows first, so none keeps text from another day or a longer list. Row r then
// shows slot top + r: with top 3 and 15 appointments, the rows hold slots 3 to 12. Fonts and
// colours are left to highlight.
void show_rows() {
    for (int k = 0; k < kRows; ++k) {
        appointment_time_row[k]->copy_label("");
        appointment_text_row[k]->copy_label("");
        appointment_time_row[k]->redraw();
        appointment_text_row[k]->redraw();
    }
    if (selected_day_valid()) {
        for (int i = page_state.top; i >= 1 && i <= page_state.count && i - page_state.top < kRows; ++i) {
            // copy_label keeps its own copy, which is needed because the string from plain_label
            // is gone after this statement.
            appointment_time_row[i - page_state.top]->copy_label(plain_label(slot_of(i).time).c_str());
            appointment_text_row[i - page_state.top]->copy_label(plain_label(slot_of(i).description).c_str());
        }
    }
    appointments_holiday_box->hide();
    if (const HolidayRecord* h = holiday_of_selected_day()) {
        appointments_holiday_box->copy_label(plain_label(h->description).c_str());
        appointments_holiday_box->show();
    }
}

// Shows for example "3/7", or nothing at all on a day without appointments.
void counter(int k) {
    char text[32] = "";
    if (page_state.count != 0) std::snprintf(text, sizeof text, "%i/%i", k, page_state.count);
    appointment_counter_box->copy_label(text);
    appointment_counter_box->redraw();
}

// Puts every row back to the plain look, then marks the row of slot k. With top 3, slot 12 is row
// 9, the last; a slot outside the ten rows leaves none marked.
void highlight(int k) {
    for (int r = 0; r < kRows; ++r)
        for (Fl_Box* b : {appointment_time_row[r], appointment_text_row[r]}) {
            b->labelcolor(56);
            b->labelfont(8);
        }
    int r = k - page_state.top;
    if (r >= 0 && r < kRows)
        for (Fl_Box* b : {appointment_time_row[r], appointment_text_row[r]}) {
            b->labelfont(9);
            b->labelcolor(88);
        }
    for (int q = 0; q < kRows; ++q) {
        appointment_time_row[q]->redraw();
        appointment_text_row[q]->redraw();
    }
}

// Loads slot k into the input line, replacing whatever was typed there. It does not scroll:
// callers adjust top and call show_rows first when k would fall outside the rows.
void show_slot(int k) {
    if (selected_day_valid() && k >= 0 && k <= kMaxAppointments) {
        appointment_time_input->value(slot_of(k).time);
        appointment_text_input->value(slot_of(k).description);
    }
    counter(k);
    highlight(k);
}

// Copies the input line into a slot. It returns false, with the slot unchanged, if either input is
// empty or the day or slot is out of range.
bool take_appointment_input(int slot) {
    if (!selected_day_valid() || slot < 0 || slot > kMaxAppointments) return false;
    if (!take_appointment(slot_of(slot), appointment_time_input->value(), appointment_text_input->value()))
        return false;
    // The stored time may differ from the typed one: 2500 was stored as "2400", and the input now
    // shows that.
    appointment_time_input->value(slot_of(slot).time);
    return true;
}

// Starts the page afresh from the book for the selected day, at its first appointment. On an
// invalid day the count is 0 and the rows stay blank.
void refresh_appointments_page() {
    page_state.count = selected_day_valid() ? book.appointment_count[cal.selected_day] : 0;
    page_state.current = 1;
    page_state.top = 1;
    show_rows();
    show_slot(1);
}

void schedule_alarms() {
    // Pending alarms point into the records kept below: they go before the records change.
    Fl::remove_timeout(cb_alarm);
    // The book is read for today only while this month is the one on screen. Otherwise the records
    // kept from last time stay in use, and only the delays are worked out anew.
    if (cal.month == cal.today_month && cal.year == cal.today_year && cal.today >= 1 && cal.today <= kMonthDays) {
        int n = std::clamp(book.appointment_count[cal.today], 0, kMaxAppointments);
        // Slot 0 is left out, so slot 1 becomes record 0, and the index in each Alarm refers to
        // this vector.
        today_appointments.assign(book.slot[cal.today].begin() + 1, book.slot[cal.today].begin() + 1 + n);
    }
    std::time_t now = clock_now();
    std::tm local{};
    localtime_r(&now, &local);
    // Each timeout gets a pointer to the description inside today_appointments, so that vector
    // must not change while alarms are pending.
    for (const Alarm& a : alarms_after(today_appointments, local.tm_hour, local.tm_min))
        Fl::add_timeout(static_cast<double>(a.seconds), cb_alarm, today_appointments[a.index].description);
}

const std::vector<AppointmentRecord>& alarm_records() { return today_appointments; }

// Edits to any other day cannot affect today's alarms, so they are left running.
void renew_alarms() {
    if (today_selected()) schedule_alarms();
}

void cb_alarm(void* description) {
    char text[150];
    // The text is built before schedule_alarms, which may overwrite the very record that
    // description points to. Anything beyond 149 characters is cut.
    std::snprintf(text, sizeof text, "Your next appointment is in 10 minutes or less!\n%s",
                  static_cast<const char*>(description));
    alert_output->value(text);
    ring_bell();
    alert_window->show();
    // The records may be renewed below; the shown text is the output's own copy.
    Fl::remove_timeout(cb_alarm);
    // Delays are counted again from the present time. The appointment just announced is now about
    // ten minutes away, and alarms_after takes only those further off.
    schedule_alarms();
}

// Serves all the page's buttons, told apart by the widget pointer. Without a valid selected day
// none of them does anything, the day arrows included.
void cb_appointments(Fl_Widget* w, void*) {
    if (!selected_day_valid()) return;
    AppointmentPage& p = page_state;
    if (w == appointment_add_button) {
        // Slot 0 serves as a trial: empty input fails here before the count or the list is
        // touched. Only when there is room is the input taken a second time, into the new last
        // slot.
        if (take_appointment_input(0)) {
            if (p.count >= kMaxAppointments) {
                p.count = kMaxAppointments;
                fl_alert("Only 24 appointments per day in this version!");
            } else {
                ++p.count;
                // Scrolls so that the end of the list is in the last row: with 12 appointments top
                // becomes 3, and slots 3 to 12 show.
                if (p.count > 9) p.top = p.count - 9;
                take_appointment_input(p.count);
                sort_appointments(book, cal.selected_day, p.count);
                show_rows();
                p.current = p.count;
                counter(p.current);
                highlight(p.current);
                store_count();
                renew_alarms();
            }
        }
        day_look(cal.selected_button);
    } else if (w == appointment_modify_button) {
        // Only an appointment on the list can be changed.
        if (p.current >= 1 && p.current <= p.count && take_appointment_input(p.current)) {
            // A changed time can move the appointment, so the slots are sorted again before the
            // rows are drawn.
            sort_appointments(book, cal.selected_day, p.count);
            show_rows();
            renew_alarms();
        }
    } else if (w == appointment_delete_button) {
        if (p.count == 0) return;
        delete_slot(book, cal.selected_day, p.current, p.count);
        --p.count;
        // After the last slot is deleted, current steps back to the new last one. Otherwise it
        // stays, and now names the appointment that moved down into its place.
        if (p.count < p.current && p.count > 0) p.current = p.count;
        // With top 3, deleting slot 3 of 3 makes current 2, which lies above the first row, so top
        // becomes 2 as well.
        if (p.current < p.top) --p.top;
        if (p.top < 1) p.top = 1;
        show_rows();
        show_slot(p.current);
        counter(p.current);
        store_count();
        if (p.count == 0) {
            p.top = 1;
            // Needed for an emptied list too: the deleted appointment's alarm may still be
            // pending.
            renew_alarms();
            return;
        }
        highlight(p.current);
        renew_alarms();
    } else if (w == appointment_prev_button) {
        if (p.current == 0) return;
        p.current = std::max(p.current - 1, 1);
        // Scrolls by one row only when current passes the first: from slot 3 with top 3, both
        // become 2.
        if (p.current < p.top) {
            --p.top;
            show_rows();
        }
        show_slot(p.current);
    } else if (w == appointment_next_button) {
        if (p.current == 0 || p.count == 0) return;
        p.current = std::min(p.current + 1, p.count);
        // From slot 10 with top 1, current becomes 11; 11 - 1 is more than 9, so top becomes 2 and
        // slots 2 to 11 show.
        if (p.current - p.top > 9) {
            ++p.top;
            show_rows();
        }
        show_slot(p.current);
    } else if (w == appointment_prev_day_button) {
        select_day_with_appointments(-1);
    } else if (w == appointment_next_day_button) {
        select_day_with_appointments(1);
    }
}

}  // namespace diary
