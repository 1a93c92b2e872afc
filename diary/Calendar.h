// The calendar panel's date state: the shown month as 37 day buttons under a Sunday-first week,
// today's date from the date helper's line, and moving over months and years.
#pragma once
#include <ctime>
#include <string>
#include <string_view>

namespace diary {

constexpr int kDayButtons = 37;
constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;

struct CalendarState {
    int month = 0;  // 1..12; 0 only before the first calendar read
    int year = 1;
    int selected_day = 1;
    int selected_button = 1;
    int today = 1;                        // today's day of the month, taken once at start
    int today_month = 0, today_year = 0;  // and its month and year
    int day_number[kDayButtons + 1]{};    // 1..37; outside the month's days for hidden buttons
    int offset = 0;                       // the button of day d is d + offset
    int leap = 0;
    std::string month_name;  // "January".."December"
    std::string date_text;   // the first ten characters of the date line
    std::string day_text;    // its two day digits
};

const char* month_name(int month);               // 1..12; "" otherwise
int month_number(std::string_view name);         // exact English name -> 1..12; 0 for none
const char* weekday_name_of_button(int button);  // by button mod 7: 1 "Sunday" .. 0 "Saturday"

bool is_leap_year(int year);
int days_in_month(int month, int leap);
int day_of_week(int year, int month, int day);  // proleptic Gregorian, 0 = Sunday

// Fills the month grid as the calendar read gives it: month, year, month name, leap flag, and the
// day numbers of all 37 buttons counted from the day of the second week's Sunday (button 8).
void read_month_grid(CalendarState& cal, int month, int year);
// The first three weeks of the month as a calendar program prints them: the day of button 8.
int second_sunday(int month, int year);

// Whether button j shows a day of the shown month.
bool button_shown(const CalendarState& cal, int button);
// The first button 1..37 showing day; 0 when none.
int button_of_day(const CalendarState& cal, int day);

enum class Step { previous_month, next_month, previous_year, next_year };
// Moves the shown month or year, keeping the year within 1..9999.
void step_month(int& month, int& year, Step step);

// The first ten characters of the date helper's output ("Www Mmm DD"), as read with a buffer of
// eleven characters (it stops after a line feed). Empty when the line is too short or its day
// digits are not digits.
std::string date_text_of_line(std::string_view output);
// The date line's day of the month from characters 8 and 9; 0 when they are not a day.
int day_of_date_text(std::string_view date_text);

// The same line made from a local time, for when the date helper cannot be run.
std::string date_text_at(std::time_t when);

// Runs the date helper found beside the running program (no shell) and returns its output; empty
// when it cannot be run.
std::string run_date_helper(const std::string& program);
// The folder of the running program's executable.
std::string own_folder();

}  // namespace diary
