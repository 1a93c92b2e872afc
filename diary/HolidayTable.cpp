/*
 * Turns the holiday table into file bytes and back, and keeps its entries in order. Records are
 * copied as raw memory, so writer and reader depend on the same struct layout. Typed dates pass
 * through holiday_date(), which yields texts short enough for the record's fields; sorting later
 * reads those fields back as numbers.
 */
#include "diary/HolidayTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "diary/Calendar.h"
#include "diary/TextReader.h"

namespace diary {

std::string format_holiday_file(const HolidayTable& table) {
    std::string out = std::to_string(table.count) + "\n";
    for (int i = 1; i <= table.count; ++i)
        out.append(reinterpret_cast<const char*>(&table.entry[i]), sizeof(HolidayRecord));
    return out;
}

ParseResult parse_holiday_file(std::string_view bytes, HolidayTable& table) {
    ParseResult result;
    // Cleared before anything is read, so a rejected file leaves an empty table.
    table = HolidayTable{};
    TextReader in(bytes);
    long count = 0;
    switch (in.number(count)) {
        // Bytes that end before a number count as a valid file with no holidays.
        case TextReader::Number::end: result.ok = true; return result;
        case TextReader::Number::bad: result.error = "the number of holidays is not a number"; return result;
        case TextReader::Number::ok: break;
    }
    if (count < 0) {
        result.error = "the number of holidays is negative";
        return result;
    }
    in.rest_of_line(4);
    long wanted = std::min<long>(count, kMaxHolidays);
    for (int i = 1; i <= wanted; ++i) {
        std::string_view raw = in.take(sizeof(HolidayRecord));
        // A cut record is dropped, and count stays at the last whole one.
        if (raw.size() < sizeof(HolidayRecord)) break;
        HolidayRecord& h = table.entry[i];
        std::memcpy(&h, raw.data(), sizeof h);
        // The bytes may lack terminators, and strtol() later reads these fields as C strings.
        h.day[sizeof h.day - 1] = '\0';
        h.month[sizeof h.month - 1] = '\0';
        h.description[sizeof h.description - 1] = '\0';
        table.count = i;
    }
    result.ok = true;
    return result;
}

namespace {

// Copied because a string_view need not be terminated. Text without a leading number gives 0,
// which holiday_date() turns into "1".
long leading_number(std::string_view text) {
    std::string s(text);
    return std::strtol(s.c_str(), nullptr, 10);
}

// Two characters fit beside the terminator: "05" stays as typed, "007" becomes "7".
std::string fitted(std::string_view text, long value) {
    return text.size() <= 2 ? std::string(text) : std::to_string(value);
}

}  // namespace

HolidayDate holiday_date(std::string_view day_text, std::string_view month_text, int leap) {
    HolidayDate out;
    long m = leading_number(month_text);
    if (m <= 0) out.month = "1";
    else if (m > 12) out.month = "12";
    else out.month = fitted(month_text, m);

    long d = leading_number(day_text);
    // Uses the month as typed, not as corrected: day 40 gives "30" for month 4 but "31" for month
    // 13.
    if (d <= 0) out.day = "1";
    else if (d > 31) out.day = std::to_string(m >= 1 && m <= 12 ? days_in_month(static_cast<int>(m), leap) : 31);
    else out.day = fitted(day_text, d);
    return out;
}

int holiday_month(const HolidayRecord& h) { return static_cast<int>(std::strtol(h.month, nullptr, 10)); }
int holiday_day(const HolidayRecord& h) { return static_cast<int>(std::strtol(h.day, nullptr, 10)); }

void sort_holidays(HolidayTable& table) {
    int n = std::clamp(table.count, 0, kMaxHolidays);
    // Starts at 1 because entry 0 is unused; being stable, it keeps holidays on the same date in
    // their order.
    std::stable_sort(table.entry.begin() + 1, table.entry.begin() + 1 + n,
                     [](const HolidayRecord& a, const HolidayRecord& b) {
                         int ma = holiday_month(a), mb = holiday_month(b);
                         return ma != mb ? ma < mb : holiday_day(a) < holiday_day(b);
                     });
}

void delete_holiday(HolidayTable& table, int k) {
    if (k < 1 || k > table.count || table.count > kMaxHolidays) return;
    for (int i = k; i < table.count; ++i) table.entry[i] = table.entry[i + 1];
    std::memset(&table.entry[table.count], 0, sizeof(HolidayRecord));
}

}  // namespace diary
