/*
 * Checks the search functions on values held in memory, without windows or files. Tables of cases
 * cover the wrap-around of next_match and the names accepted for month files, and result lines are
 * written and parsed back. The last test builds a MonthBook, formats it into file bytes and
 * searches those, so it also depends on format_month_file and the parser agreeing.
 */
#include "diary/Search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "diary/Appointments.h"

namespace diary {
namespace {

TEST(Search, NextMatchGoesRoundToTheStart) {
    // In {20, 31, {3, 20}, 3} the steps try 21 to 31, then 1, 2 and 3. In {5, 31, {5}, 5} the only
    // match is the starting place, reached at step 31. Position 99 of 3 is out of range and counts
    // as 0.
    struct Case {
        int position, count;
        std::vector<int> places;
        int want;
    } cases[] = {
        {0, 31, {3, 20}, 3}, {3, 31, {3, 20}, 20}, {20, 31, {3, 20}, 3}, {0, 31, {}, 0},  {5, 31, {5}, 5},
        {30, 31, {31}, 31},  {31, 31, {1}, 1},     {0, 0, {}, 0},        {99, 3, {2}, 2},
    };
    for (const Case& c : cases) {
        auto p = c.places;
        EXPECT_EQ(next_match(c.position, c.count, [&](int i) { return std::find(p.begin(), p.end(), i) != p.end(); }),
                  c.want)
            << c.position;
    }
}

TEST(Search, ResultLinesKeepTheirFieldsInPlace) {
    std::string line = result_line("2011", 5, 3);
    EXPECT_EQ(line, "Year: 2011 Date: 05 Month: March");
    std::optional<SearchHit> hit = parse_result_line(line);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->year, 2011);
    EXPECT_EQ(hit->day, 5);
    EXPECT_EQ(hit->month, 3);
    // A three-digit year gets a blank in front, which atoi skips when the line is parsed back.
    std::string short_year = result_line("987", 31, 12);
    EXPECT_EQ(short_year, "Year:  987 Date: 31 Month: December");
    hit = parse_result_line(short_year);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->year, 987);
    // Each line fails at a different check: too short, cut off after the year, no such month, year
    // 0, day 45, and long enough but without the fixed words.
    for (const char* bad : {"", "Year: 2011", "Year: 2011 Date: 05 Month: Smarch", "Year: 0000 Date: 05 Month: March",
                            "Year: 2011 Date: 45 Month: March", "something else entirely, long enough"})
        EXPECT_FALSE(parse_result_line(bad)) << bad;
}

TEST(Search, MonthFileNames) {
    // "20110-3.kwm" fails because its dash is at position 5, "2011-.kwm" because it is one
    // character short, and "2011-3.kwm.x3Yz9a" because it does not end in ".kwm". "2011-13.kwm"
    // gets as far as the month's range check.
    struct Case {
        const char* name;
        bool ok;
        const char* year;
        int month;
    } cases[] = {
        {"2011-3.kwm", true, "2011", 3}, {"2011-12.kwm", true, "2011", 12},   {"1-1.kwm", true, "1", 1},
        {"2011-13.kwm", false, "", 0},   {"2011-0.kwm", false, "", 0},        {"todo.kwm", false, "", 0},
        {"ab-3.kwm", false, "", 0},      {"2011-3.kwm.x3Yz9a", false, "", 0}, {"-3.kwm", false, "", 0},
        {"2011-.kwm", false, "", 0},     {"20110-3.kwm", false, "", 0},
    };
    for (const Case& c : cases) {
        auto got = parse_month_file_name(c.name);
        EXPECT_EQ(got.has_value(), c.ok) << c.name;
        // Testing got again keeps a failed expectation above from leading to a read of an empty
        // optional.
        if (got && c.ok) {
            EXPECT_EQ(got->year_text, c.year);
            EXPECT_EQ(got->month, c.month);
        }
    }
}

TEST(Search, OneMonthsLines) {
    auto book = std::make_unique<MonthBook>();
    book->note[3] = "a walk in the park";
    book->note[20] = "park again";
    // Must not show up in the search for "park", since case counts.
    book->note[21] = "Park with a capital";
    take_appointment(book->slot[9][1], "1000", "park bench");
    take_appointment(book->slot[9][2], "1100", "the park cafe");
    take_appointment(book->slot[9][3], "1200", "home");
    // The search looks only at slots 1 to this count, so it has to match the slots filled above.
    book->appointment_count[9] = 3;
    take_appointment(book->slot[10][1], "1030", "dentist");
    book->appointment_count[10] = 1;
    MonthMatches m = search_month_bytes(format_month_file(*book), {"2011", 3}, "park");
    EXPECT_EQ(m.journal,
              (std::vector<std::string>{"Year: 2011 Date: 03 Month: March", "Year: 2011 Date: 20 Month: March"}));
    // Two matching appointments on one day: two identical lines.
    EXPECT_EQ(m.appointments,
              (std::vector<std::string>{"Year: 2011 Date: 09 Month: March", "Year: 2011 Date: 09 Month: March"}));
    // "1030" occurs only as the time of day 10's appointment, which shows that times are searched
    // as well as descriptions.
    EXPECT_EQ(search_month_bytes(format_month_file(*book), {"2011", 3}, "1030").appointments.size(), 1u);
    EXPECT_TRUE(appointments_match(*book, 10, "dent"));
    EXPECT_FALSE(appointments_match(*book, 10, "park"));
    EXPECT_TRUE(note_matches(*book, 21, "Park"));
    EXPECT_FALSE(note_matches(*book, 21, "park"));
    // A damaged file yields no lines.
    EXPECT_TRUE(search_month_bytes("-1 \n", {"2011", 3}, "park").journal.empty());
}

}  // namespace
}  // namespace diary
