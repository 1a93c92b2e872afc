// Feeds arbitrary bytes to the holidays reader: at most 100 entries with terminated fields, and
// what it read is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "diary/HolidayTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    diary::HolidayTable table;
    diary::ParseResult r = diary::parse_holiday_file({reinterpret_cast<const char*>(data), size}, table);
    if (!r.ok) {
        if (r.error.empty() || table.count != 0) std::abort();
        return 0;
    }
    if (table.count < 0 || table.count > diary::kMaxHolidays) std::abort();
    for (int i = 1; i <= table.count; ++i) {
        const diary::HolidayRecord& h = table.entry[i];
        if (!std::memchr(h.day, 0, sizeof h.day) || !std::memchr(h.month, 0, sizeof h.month) ||
            !std::memchr(h.description, 0, sizeof h.description))
            std::abort();
    }
    diary::HolidayTable back;
    std::string again = diary::format_holiday_file(table);
    if (!diary::parse_holiday_file(again, back).ok || diary::format_holiday_file(back) != again) std::abort();
    return 0;
}
