// Feeds arbitrary bytes to the preferences reader: every value it gives lies in its range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "diary/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    diary::DiaryPreferences p = diary::parse_preferences({reinterpret_cast<const char*>(data), size});
    bool ok = p.font >= 0 && p.font <= 15 && p.size >= 1 && p.size <= 64 && (p.sayings == 0 || p.sayings == 1);
    for (int f : p.flags) ok = ok && (f == 0 || f == 1);
    if (!ok || diary::parse_preferences(diary::format_preferences(p)).font != p.font) std::abort();
    return 0;
}
