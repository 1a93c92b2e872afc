/*
 * Computes the month grid behind the calendar's day buttons and obtains today's date as text.
 * read_month_grid fills CalendarState from the weekday arithmetic; button_shown and button_of_day
 * then read that state, so it must be filled again after step_month changes the month or year. The
 * date text comes either from a helper program's output, checked by date_text_of_line, or from
 * date_text_at, which builds the same layout from a time value.
 */
#include "diary/Calendar.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace diary {

namespace {
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
// Starts with Saturday because button 7, the end of a Sunday-first week, gives 0 modulo 7.
const char* const kWeekdays[] = {"Saturday", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};
const char* const kShortWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

const char* month_name(int month) { return month >= 1 && month <= 12 ? kMonths[month - 1] : ""; }

int month_number(std::string_view name) {
    for (int m = 1; m <= 12; ++m)
        if (name == kMonths[m - 1]) return m;
    return 0;
}

// The second modulo keeps negative buttons in range: -1 gives 6, Friday.
const char* weekday_name_of_button(int button) { return kWeekdays[((button % 7) + 7) % 7]; }

bool is_leap_year(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int days_in_month(int month, int leap) {
    switch (month) {
        case 2: return leap ? 29 : 28;
        case 4:
        case 6:
        case 9:
        case 11: return 30;
        default: return 31;
    }
}

// January and February count as part of the year before, which puts the leap day last. The month
// must be 1..12, as it indexes the table. For 1 March 2024: 2024 + 506 - 20 + 5 + 2 + 1 = 2518,
// and 2518 % 7 = 5, Friday.
int day_of_week(int year, int month, int day) {
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + t[month - 1] + day) % 7;
}

// Ranges from 2, when the month starts on Saturday, to 8, when it starts on Sunday.
int second_sunday(int month, int year) { return 8 - day_of_week(year, month, 1); }

void read_month_grid(CalendarState& cal, int month, int year) {
    cal.month = month;
    cal.year = year;
    cal.month_name = month_name(month);
    cal.leap = is_leap_year(year) ? 1 : 0;
    int n = second_sunday(month, year);
    // March 2024 has n = 3, so button 1 holds -4, button 6 holds day 1 and offset becomes 5. At
    // most 6 leading blanks and 31 days fill the 37 buttons.
    for (int j = 1; j <= kDayButtons; ++j) cal.day_number[j] = n - 8 + j;
    cal.offset = 1 - cal.day_number[1];
}

bool button_shown(const CalendarState& cal, int button) {
    if (button < 1 || button > kDayButtons) return false;
    int a = cal.day_number[button];
    return a >= 1 && a <= 31 && a <= days_in_month(cal.month, cal.leap);
}

// Hidden buttons hold numbers too, such as 31 in a 30-day month, hence the button_shown test.
int button_of_day(const CalendarState& cal, int day) {
    for (int j = 1; j <= kDayButtons; ++j)
        if (cal.day_number[j] == day && button_shown(cal, j)) return j;
    return 0;
}

void step_month(int& month, int& year, Step step) {
    switch (step) {
        case Step::next_month: ++month; break;
        case Step::previous_month: --month; break;
        case Step::next_year: ++year; break;
        case Step::previous_year: --year; break;
    }
    // The month wraps before the year is limited, so a year changed by the wrap is also kept in
    // range.
    if (month == 13) month = 1, ++year;
    if (month == 0) month = 12, --year;
    if (year > kMaxYear) year = kMaxYear;
    if (year < kMinYear) year = kMinYear;
}

std::string date_text_of_line(std::string_view output) {
    std::string text;
    for (size_t i = 0; i < output.size() && text.size() < 10; ++i) {
        text += output[i];
        if (output[i] == '\n') break;
    }
    // A line feed among the ten characters leaves the text short or puts a non-digit in the day,
    // so both cases return empty.
    if (text.size() < 10 || day_of_date_text(text) == 0) return {};
    return text;
}

int day_of_date_text(std::string_view t) {
    if (t.size() < 10 || t[8] < '0' || t[8] > '9' || t[9] < '0' || t[9] > '9') return 0;
    int day = (t[8] - '0') * 10 + (t[9] - '0');
    return day >= 1 && day <= 31 ? day : 0;
}

std::string date_text_at(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char buf[16];
    // The zero-padded day matters: day_of_date_text rejects a space in place of the first digit.
    std::snprintf(buf, sizeof buf, "%s %s %02d", kShortWeekdays[local.tm_wday % 7], kShortMonths[local.tm_mon % 12],
                  local.tm_mday);
    return buf;
}

std::string run_date_helper(const std::string& program) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the helper; the dup2 action gives it only its
    // standard output.
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buf[256];
        // read reports the end only when no write end is open, so the parent had to close its own
        // first. Reading continues past the size limit so that the helper can't block on a full
        // pipe.
        for (;;) {
            ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            // The line is short; anything past a few hundred bytes is not a date line.
            if (out.size() < 4096) out.append(buf, static_cast<size_t>(n));
        }
        int status = 0;
        // Reaps the helper so it doesn't remain a zombie; its exit status is not used.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }
    ::close(fds[0]);
    return out;
}

std::string own_folder() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    // readlink adds no terminating zero, so the length must be passed.
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    // An executable directly under the root gives "/" and not an empty string.
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace diary
