// Finding text in the diary: the next day of the shown month or the next contact that holds it,
// and the lines of the search over every month file.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diary/MonthBook.h"

namespace diary {

constexpr size_t kSearchTextMax = 51;

// The next place after position (1-based; 0 starts at the first) among 1..count whose text
// matches, going round to the start; 0 when none does.
template <typename Matches>
int next_match(int position, int count, Matches matches) {
    if (count <= 0) return 0;
    if (position < 0 || position > count) position = 0;
    for (int step = 1; step <= count; ++step) {
        int i = (position + step - 1) % count + 1;
        if (matches(i)) return i;
    }
    return 0;
}

bool note_matches(const MonthBook& book, int day, std::string_view text);
bool appointments_match(const MonthBook& book, int day, std::string_view text);

// "Year: 2011 Date: 05 Month: March": the year at characters 6 to 9, the day at 17 and 18, the
// month name from character 27. A year of fewer than four digits is padded in front with blanks,
// so that the fields stay in their places.
std::string result_line(std::string_view year_text, int day, int month);

struct SearchHit {
    int year = 0, day = 0, month = 0;
};
// The date a result line names; none when the line is not one.
std::optional<SearchHit> parse_result_line(std::string_view line);

// A month file's name "<year>-<month>.kwm": the year's text and the month; none for other names.
struct MonthFileName {
    std::string year_text;
    int month = 0;
};
std::optional<MonthFileName> parse_month_file_name(std::string_view name);

// The result lines of one month file's bytes: one per day whose note holds text, and one per
// appointment that holds it in its time or description.
struct MonthMatches {
    std::vector<std::string> journal, appointments;
};
MonthMatches search_month_bytes(std::string_view bytes, const MonthFileName& name, std::string_view text);

}  // namespace diary
