/*
 * Checks the date line at three levels: formatting a given day, converting a moment under two time
 * zones, and running the built program through a shell. The first two compare exact strings. The
 * last runs on whatever day it happens to be, so it checks the shape of the output instead.
 */
#include "datehelper/DateLine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <string>

#include "platform/TestRestore.h"

namespace {

// Noon with tm_isdst at -1 leaves daylight saving to mktime and keeps an hour's shift from
// changing the day. struct tm counts years from 1900 and months from 0, so March 2027 goes in as
// 127 and 2.
std::tm Day(int year, int month, int mday) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = mday;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    std::mktime(&t);  // fills in the weekday
    return t;
}

TEST(DateLine, FixedSixteenCharacterForm) {
    struct Case {
        int y, m, d;
        const char* line;
    };
    const Case cases[] = {
        {2027, 3, 5, "Fri Mar 05     \n"}, {2026, 12, 31, "Thu Dec 31     \n"}, {2024, 2, 29, "Thu Feb 29     \n"},
        {2000, 1, 1, "Sat Jan 01     \n"}, {2023, 10, 15, "Sun Oct 15     \n"},
    };
    for (const Case& c : cases) {
        std::string line = datehelper::FormatDateLine(Day(c.y, c.m, c.d));
        EXPECT_EQ(line, c.line) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(line.size(), 16u);
    }
}

TEST(DateLine, MomentIsConvertedToLocalTime) {
    // 2027-03-05 23:30 UTC is already the 6th east of Greenwich.
    const std::time_t when = 1804289400;
    platform::testing::TimeZone zone("UTC");
    EXPECT_EQ(datehelper::DateLineAt(when), "Fri Mar 05     \n");
    // POSIX zone strings give the offset west of Greenwich, so EET-2 is two hours ahead of UTC and
    // 23:30 becomes 01:30 the next day.
    zone.Set("EET-2");
    EXPECT_EQ(datehelper::DateLineAt(when), "Sat Mar 06     \n");
}

// The program itself, run under foreign locale settings: the names stay the C locale's.
TEST(KwmdateProgram, PrintsTheLineWhateverTheLocale) {
    auto well_formed = [](const std::string& s) {
        static const std::string days = "Sun Mon Tue Wed Thu Fri Sat ",
                                 months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec ";
        if (s.size() != 16 || s.substr(10) != "     \n" || s[3] != ' ' || s[7] != ' ') return false;
        // Each name takes four characters with its blank, so a whole name starts at a multiple of
        // 4: "Mon " is found at 4, while "on T" at 5 is refused.
        if (days.find(s.substr(0, 4)) == std::string::npos || days.find(s.substr(0, 4)) % 4 != 0) return false;
        if (months.find(s.substr(4, 4)) == std::string::npos || months.find(s.substr(4, 4)) % 4 != 0) return false;
        const int day = (s[8] - '0') * 10 + (s[9] - '0');
        return std::isdigit(static_cast<unsigned char>(s[8])) && std::isdigit(static_cast<unsigned char>(s[9])) &&
               day >= 1 && day <= 31;
    };
    const char* envs[] = {"", "LC_ALL=uk_UA.UTF-8 LANG=uk_UA.UTF-8", "LC_ALL=C.UTF-8 LC_TIME=de_DE.UTF-8",
                          "LANG=ru_RU.CP866"};
    for (const char* env : envs) {
        std::string cmd = std::string("env ") + env + " '" KWMDATE_PATH "'";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::array<char, 256> buf{};
        std::size_t n = std::fread(buf.data(), 1, buf.size(), p);
        int status = pclose(p);
        std::string out(buf.data(), n);
        EXPECT_TRUE(well_formed(out)) << env << ": [" << out << "]";
        EXPECT_EQ(status, 0) << env;
    }
}

}  // namespace
