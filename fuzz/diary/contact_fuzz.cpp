// Feeds arbitrary bytes to the contacts reader: at most 500 records, and what it read is written
// and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "diary/ContactBook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> records;
    diary::ParseResult r = diary::parse_contact_file({reinterpret_cast<const char*>(data), size}, records);
    if (!r.ok) {
        if (r.error.empty() || !records.empty()) std::abort();
        return 0;
    }
    if (records.size() > static_cast<size_t>(diary::kMaxContacts)) std::abort();
    std::vector<std::string> back;
    if (!diary::parse_contact_file(diary::format_contact_file(records), back).ok || back != records) std::abort();
    return 0;
}
