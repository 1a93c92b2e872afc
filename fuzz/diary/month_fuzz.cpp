// Feeds arbitrary bytes to the month-file reader: it must read a month or give an error, and a
// month it read must be written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "diary/MonthBook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto book = std::make_unique<diary::MonthBook>();
    diary::MonthParse r = diary::parse_month_file({reinterpret_cast<const char*>(data), size}, *book);
    if (!r.ok) {
        if (r.error.empty() || !book->empty()) std::abort();
        return 0;
    }
    for (int d = 1; d <= diary::kMonthDays; ++d)
        if (book->appointment_count[d] < 0 || book->appointment_count[d] > diary::kMaxAppointments) std::abort();
    std::string again = diary::format_month_file(*book);
    auto back = std::make_unique<diary::MonthBook>();
    if (!diary::parse_month_file(again, *back).ok || diary::format_month_file(*back) != again) std::abort();
    return 0;
}
