#include "diary/Calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

#include "platform/TestRestore.h"

namespace diary {
namespace {

struct GridCase {
    int month, year;
    int second_sunday;  // the day of button 8
    int first_button;   // the button of day 1
    int last_button;    // the button of the month's last day
    int days;
};

TEST(MonthGrid, ButtonNumbers) {
    const GridCase cases[] = {
        {2, 2015, 8, 1, 28, 28},   // starts on a Sunday: button 1 is day 1
        {3, 2026, 8, 1, 31, 31},   // Sunday start, 31 days: 32..37 hidden
        {5, 2027, 2, 7, 37, 31},   // 31 days from a Saturday: buttons 7..37
        {2, 1900, 4, 5, 32, 28},   // not a leap year
        {2, 2000, 6, 3, 31, 29},   // a leap year
        {1, 1, 7, 2, 32, 31},      // the first month there is: 1 January of year 1 was a Monday
        {12, 9999, 5, 4, 34, 31},  // the last one
        {12, 2026, 6, 3, 33, 31},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
        CalendarState cal;
        read_month_grid(cal, c.month, c.year);
        EXPECT_EQ(cal.month_name, month_name(c.month));
        EXPECT_EQ(cal.day_number[8], c.second_sunday);
        EXPECT_EQ(button_of_day(cal, 1), c.first_button);
        EXPECT_EQ(button_of_day(cal, c.days), c.last_button);
        EXPECT_EQ(button_of_day(cal, c.days + 1), 0);
        EXPECT_EQ(cal.offset, c.first_button - 1);
        int shown = 0;
        for (int j = 1; j <= kDayButtons; ++j) {
            shown += button_shown(cal, j);
            EXPECT_EQ(cal.day_number[j], c.second_sunday - 8 + j);
        }
        EXPECT_EQ(shown, c.days);
    }
}

TEST(MonthGrid, DayOfWeek) {
    EXPECT_EQ(day_of_week(1970, 1, 4), 0);
    EXPECT_EQ(day_of_week(2027, 3, 5), 5);
    EXPECT_EQ(day_of_week(1, 1, 1), 1);
}

TEST(MonthGrid, LeapYears) {
    EXPECT_FALSE(is_leap_year(1900));
    EXPECT_TRUE(is_leap_year(2000));
    EXPECT_TRUE(is_leap_year(2024));
    EXPECT_FALSE(is_leap_year(2026));
    EXPECT_EQ(days_in_month(2, 0), 28);
    EXPECT_EQ(days_in_month(2, 1), 29);
    EXPECT_EQ(days_in_month(11, 0), 30);
}

TEST(MonthGrid, Navigation) {
    struct Case {
        int month, year;
        Step step;
        int month_after, year_after;
    } cases[] = {
        {1, 1, Step::previous_month, 12, 1},  // year 0 is raised to 1
        {12, 9999, Step::next_month, 1, 9999},     {6, 9999, Step::next_year, 6, 9999},
        {6, 1, Step::previous_year, 6, 1},         {12, 2026, Step::next_month, 1, 2027},
        {1, 2027, Step::previous_month, 12, 2026}, {3, 2026, Step::next_year, 3, 2027},
    };
    for (const Case& c : cases) {
        int m = c.month, y = c.year;
        step_month(m, y, c.step);
        EXPECT_EQ(m, c.month_after) << c.month << "/" << c.year;
        EXPECT_EQ(y, c.year_after) << c.month << "/" << c.year;
    }
}

TEST(MonthGrid, NamesAndWeekdayLine) {
    EXPECT_EQ(month_number("March"), 3);
    EXPECT_EQ(month_number("Mar"), 0);
    EXPECT_EQ(month_number("march"), 0);
    EXPECT_STREQ(weekday_name_of_button(1), "Sunday");
    EXPECT_STREQ(weekday_name_of_button(7), "Saturday");
    EXPECT_STREQ(weekday_name_of_button(37), "Monday");
}

TEST(DateLine, FirstTenCharacters) {
    struct Case {
        const char* output;
        const char* text;
        int day;
    } cases[] = {
        {"Fri Mar 05     \n", "Fri Mar 05", 5},
        {"Thu Dec 31     \n", "Thu Dec 31", 31},
        {"Fri Mar 05", "Fri Mar 05", 5},
        {"Fri Mar 5\n", "", 0},  // the line feed ends it before ten characters
        {"", "", 0},
        {"Fri Mar xx     \n", "", 0},
        {"Fri Mar 00     \n", "", 0},
        {"Fri Mar 32     \n", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(date_text_of_line(c.output), c.text) << c.output;
        EXPECT_EQ(day_of_date_text(date_text_of_line(c.output)), c.day) << c.output;
    }
}

TEST(DateLine, FromTheClock) {
    platform::testing::TimeZone utc("UTC");
    EXPECT_EQ(date_text_at(1804204800), "Fri Mar 05");  // 2027-03-05 00:00 UTC
}

#ifdef KWMDATE_PROGRAM
TEST(DateLine, RunsTheDateHelperWithoutAShell) {
    std::string text = date_text_of_line(run_date_helper(KWMDATE_PROGRAM));
    ASSERT_EQ(text.size(), 10u);
    EXPECT_NE(day_of_date_text(text), 0);
}
#endif

TEST(DateLine, MissingHelperGivesNothing) {
    EXPECT_EQ(run_date_helper("/nonexistent/kwmdate"), "");
    // A program whose name holds shell syntax is run as that file, never through a shell.
    EXPECT_EQ(run_date_helper("/bin/echo; touch /tmp/kwm-injected"), "");
    struct stat st {};
    EXPECT_NE(stat("/tmp/kwm-injected", &st), 0);
}

}  // namespace
}  // namespace diary
