// The diary's preferences and their file "KWMFILES/prefs.kwm": one line of six numbers (font,
// size, three kept flags, the sayings flag), without a line feed.
#pragma once
#include <string>
#include <string_view>

namespace diary {

struct DiaryPreferences {
    int font = 8;     // toolkit font 0..15
    int size = 12;    // 1..64
    int flags[3]{};   // kept and written back
    int sayings = 0;  // show the sayings file for empty notes
};

// The numbers the text holds, in order, up to the first that is not one; each out of its range
// (and each missing) takes its default.
DiaryPreferences parse_preferences(std::string_view bytes);
std::string format_preferences(const DiaryPreferences& p);

}  // namespace diary
