// The shown month: a note and up to 24 appointments for each day 1..31, and the month file that
// holds them ("KWMFILES/<year>-<month>.kwm").
//
// File layout: 31 note lengths ("%i " each, then a line feed); the notes of the days whose length
// is above 0, back to back; a line feed; 31 appointment counts ("%i " each, then a line feed);
// then, day by day, count raw 80-byte appointment records.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace diary {

constexpr int kMonthDays = 31;
constexpr int kMaxAppointments = 24;

struct AppointmentRecord {
    char time[20];         // as typed, 24-hour hhmm; terminated
    char description[60];  // terminated
};
static_assert(sizeof(AppointmentRecord) == 80, "stored raw in the month file");

// Copies text into a fixed record field, cut to fit and always terminated.
template <size_t N>
void set_field(char (&field)[N], std::string_view text) {
    size_t n = text.size() < N - 1 ? text.size() : N - 1;
    text.copy(field, n);
    field[n] = '\0';
}

struct MonthBook {
    // Index d is day d (1..31); index 0 is unused.
    std::array<std::string, kMonthDays + 1> note{};
    std::array<int, kMonthDays + 1> appointment_count{};
    // Day 1..31, slot 1..24 hold the appointments; slot 0 stages the Appointments page's input.
    std::array<std::array<AppointmentRecord, kMaxAppointments + 1>, kMonthDays + 1> slot{};

    int note_length(int day) const { return static_cast<int>(note[day].size()); }
    bool empty() const;
    // Every note and appointment emptied (the text bytes of the slots cleared as well).
    void clear();
};

// The month file's bytes for a month; empty when the month has no note and no appointment
// (such a month has no file).
std::string format_month_file(const MonthBook& book);

struct MonthParse {
    bool ok = false;
    std::string error;       // why the bytes are not a month file
    std::string ends_early;  // where a file that is cut short ends ("in the note of day 5"); empty when whole
};

// Reads month-file bytes into book (cleared first). A file that ends early keeps what was read so
// far and says where it ends; a count above 24 is taken as 24 and the day's further records are
// skipped. Negative or unreadable numbers make the bytes no month file: ok is false and book is
// left empty.
MonthParse parse_month_file(std::string_view bytes, MonthBook& book);

// "KWMFILES/2011-3.kwm" for March 2011.
std::string month_file_name(int year, int month);

}  // namespace diary
