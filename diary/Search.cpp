/*
 * Matches text against a month's notes and appointments and writes each hit as a fixed-column line
 * that can be parsed back into its date. search_month_bytes parses a month file into a MonthBook
 * of its own and gives each hit's day to result_line; parse_result_line later takes the date from
 * the same columns, so the two must agree on the layout. Matching is case-sensitive.
 */
#include "diary/Search.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "diary/Calendar.h"

namespace diary {

bool note_matches(const MonthBook& book, int day, std::string_view text) {
    if (day < 1 || day > kMonthDays) return false;
    // An empty text is found in any string, so the length test is what keeps days without a note
    // from matching.
    return book.note_length(day) > 0 && book.note[day].find(text) != std::string::npos;
}

bool appointments_match(const MonthBook& book, int day, std::string_view text) {
    if (day < 1 || day > kMonthDays) return false;
    for (int s = 1; s <= book.appointment_count[day] && s <= kMaxAppointments; ++s) {
        const AppointmentRecord& r = book.slot[day][s];
        if (std::string_view(r.time).find(text) != std::string_view::npos ||
            std::string_view(r.description).find(text) != std::string_view::npos)
            return true;
    }
    return false;
}

std::string result_line(std::string_view year_text, int day, int month) {
    char line[96];
    // "%4.4s" both pads and cuts the year to four characters: "987" becomes " 987", and the day
    // still starts at character 17.
    std::snprintf(line, sizeof line, "Year: %4.4s Date: %.2i Month: %s", std::string(year_text).c_str(), day,
                  month_name(month));
    return line;
}

std::optional<SearchHit> parse_result_line(std::string_view line) {
    // The length is tested first because substr throws when its start lies past the end. 30 is the
    // month's start at 27 plus the three letters compared below.
    if (line.size() < 30 || line.substr(0, 6) != "Year: " || line.substr(10, 7) != " Date: " ||
        line.substr(19, 8) != " Month: ")
        return std::nullopt;
    SearchHit hit;
    hit.year = std::atoi(std::string(line.substr(6, 4)).c_str());
    hit.day = std::atoi(std::string(line.substr(17, 2)).c_str());
    static const char* const abbreviations[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 0; m < 12; ++m)
        if (line.substr(27, 3) == abbreviations[m]) hit.month = m + 1;
    // The day is checked against 31 and not against the month's length, so a line for 31 February
    // passes; the caller must cope with a day the month lacks.
    if (hit.year < kMinYear || hit.year > kMaxYear || hit.day < 1 || hit.day > 31 || hit.month == 0)
        return std::nullopt;
    return hit;
}

std::optional<MonthFileName> parse_month_file_name(std::string_view name) {
    size_t dash = name.find('-');
    // The year takes one to four characters, and dash + 6 leaves room for the dash, one month
    // digit and ".kwm": "2011-3.kwm" has exactly 4 + 6 = 10.
    if (dash == 0 || dash == std::string_view::npos || dash > 4 || name.size() < dash + 6 ||
        name.substr(name.size() - 4) != ".kwm")
        return std::nullopt;
    std::string_view year = name.substr(0, dash);
    std::string_view month = name.substr(dash + 1, name.size() - 4 - dash - 1);
    auto digits = [](std::string_view s) {
        for (char c : s)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        return !s.empty();
    };
    // A second dash ends up in the month part and is refused here as a non-digit.
    if (!digits(year) || !digits(month) || month.size() > 2) return std::nullopt;
    MonthFileName out;
    out.year_text = std::string(year);
    out.month = std::atoi(std::string(month).c_str());
    if (out.month < 1 || out.month > 12 || std::atoi(out.year_text.c_str()) < kMinYear) return std::nullopt;
    return out;
}

MonthMatches search_month_bytes(std::string_view bytes, const MonthFileName& name, std::string_view text) {
    MonthMatches out;
    auto scratch = std::make_unique<MonthBook>();
    if (!parse_month_file(bytes, *scratch).ok) return out;
    for (int d = 1; d <= kMonthDays; ++d) {
        if (note_matches(*scratch, d, text)) out.journal.push_back(result_line(name.year_text, d, name.month));
        for (int s = 1; s <= scratch->appointment_count[d]; ++s) {
            const AppointmentRecord& r = scratch->slot[d][s];
            if (std::string_view(r.time).find(text) != std::string_view::npos ||
                std::string_view(r.description).find(text) != std::string_view::npos)
                out.appointments.push_back(result_line(name.year_text, d, name.month));
        }
    }
    return out;
}

}  // namespace diary
