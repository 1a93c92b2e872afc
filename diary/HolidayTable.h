// Holidays and anniversaries: up to 100 yearly dates (day and month) with a short description,
// kept in "KWMFILES/holiann.kwm" (the count, a line feed, then the raw 32-byte records).
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "diary/ContactBook.h"  // ParseResult
#include "diary/MonthBook.h"    // set_field

namespace diary {

constexpr int kMaxHolidays = 100;

struct HolidayRecord {
    char day[3];           // 1..31 in decimal; terminated
    char month[3];         // 1..12 in decimal; terminated
    char description[26];  // terminated
};
static_assert(sizeof(HolidayRecord) == 32, "stored raw in the holidays file");

struct HolidayTable {
    std::array<HolidayRecord, kMaxHolidays + 1> entry{};  // 1..count; 0 unused
    int count = 0;
};

std::string format_holiday_file(const HolidayTable& table);
// Reads the table (cleared first); at most 100 entries, a file that ends early keeps the whole
// records read so far. A negative or unreadable count makes the bytes no holidays file.
ParseResult parse_holiday_file(std::string_view bytes, HolidayTable& table);

// The day and month texts as they are stored for what was typed: a month below 1 becomes 1 and
// above 12 becomes 12; a day below 1 becomes 1 and above 31 the last day of the month typed
// (by the leap flag for February, 31 for a month that is none). Days 29 to 31 are kept whatever
// the month. A number too long for its field is stored as the number.
struct HolidayDate {
    std::string day, month;
};
HolidayDate holiday_date(std::string_view day_text, std::string_view month_text, int leap);

// Entries 1..count by month, then by day.
void sort_holidays(HolidayTable& table);
// Entry k is removed; the entries after it move down and the last place is emptied.
void delete_holiday(HolidayTable& table, int k);

int holiday_month(const HolidayRecord& h);
int holiday_day(const HolidayRecord& h);

}  // namespace diary
