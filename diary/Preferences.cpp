/*
 * Reads six numbers from the preferences text, replaces each unusable one with its default, and
 * writes them back in the same order.
 */
#include "diary/Preferences.h"

#include "diary/TextReader.h"

namespace diary {

DiaryPreferences parse_preferences(std::string_view bytes) {
    DiaryPreferences p;
    long v[6] = {p.font, p.size, 0, 0, 0, 0};
    TextReader in(bytes);
    // Reading stops at the first failure, so that no later number slips into the wrong field.
    for (long& value : v) {
        long n = 0;
        if (in.number(n) != TextReader::Number::ok) break;
        value = n;
    }
    // Both limits are allowed; size 64 stays and 65 becomes 12.
    auto within = [](long value, long low, long high, int fallback) {
        return value >= low && value <= high ? static_cast<int>(value) : fallback;
    };
    p.font = within(v[0], 0, 15, 8);
    p.size = within(v[1], 1, 64, 12);
    for (int i = 0; i < 3; ++i) p.flags[i] = within(v[2 + i], 0, 1, 0);
    p.sayings = within(v[5], 0, 1, 0);
    return p;
}

std::string format_preferences(const DiaryPreferences& p) {
    return std::to_string(p.font) + " " + std::to_string(p.size) + " " + std::to_string(p.flags[0]) + " " +
           std::to_string(p.flags[1]) + " " + std::to_string(p.flags[2]) + " " + std::to_string(p.sayings);
}

}  // namespace diary
