/*
 * Turns a month of notes and appointments into the bytes of its file and back. Writing puts the
 * lengths and counts ahead of the data they describe, and reading depends on them, because notes
 * and records follow each other without separators. A file that stops early keeps what was read,
 * while a bad number refuses the whole file and leaves the book empty.
 */
#include "diary/MonthBook.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "diary/TextReader.h"

namespace diary {

// Only notes and counts decide; text left in the slots, the staging slot 0 included, does not make
// a month non-empty.
bool MonthBook::empty() const {
    for (int d = 1; d <= kMonthDays; ++d)
        if (!note[d].empty() || appointment_count[d] != 0) return false;
    return true;
}

void MonthBook::clear() {
    for (auto& n : note) n.clear();
    appointment_count.fill(0);
    for (auto& day : slot)
        for (auto& rec : day) std::memset(&rec, 0, sizeof rec);
}

// The counts must not exceed kMaxAppointments, since they index the slots directly. Note lengths
// are in bytes and include line feeds inside the note.
std::string format_month_file(const MonthBook& book) {
    if (book.empty()) return {};
    std::string out;
    for (int d = 1; d <= kMonthDays; ++d) out += std::to_string(book.note_length(d)) + " ";
    out += "\n";
    for (int d = 1; d <= kMonthDays; ++d) out += book.note[d];
    out += "\n";
    for (int d = 1; d <= kMonthDays; ++d) out += std::to_string(book.appointment_count[d]) + " ";
    out += "\n";
    for (int d = 1; d <= kMonthDays; ++d)
        for (int s = 1; s <= book.appointment_count[d]; ++s)
            out.append(reinterpret_cast<const char*>(&book.slot[d][s]), sizeof(AppointmentRecord));
    return out;
}

namespace {

// Reads 31 numbers; at the end of the file it stops and says so in ends_early. False for a negative
// or unreadable one.
bool read_numbers(TextReader& in, std::array<long, kMonthDays + 1>& values, const char* what, std::string& error,
                  std::string& ends_early) {
    // Entries not reached keep the zeros the caller put there, so a line "0 3" gives day 2 the
    // length 3 and days 3 to 31 nothing.
    for (int d = 1; d <= kMonthDays; ++d) {
        long v = 0;
        switch (in.number(v)) {
            case TextReader::Number::end:
                // Only the first place is kept: once the input has run out, every later read ends
                // early too.
                if (ends_early.empty()) ends_early = std::string("in the ") + what + "s";
                return true;
            case TextReader::Number::bad:
                error = std::string("the ") + what + " of day " + std::to_string(d) + " is not a number";
                return false;
            case TextReader::Number::ok: break;
        }
        if (v < 0) {
            error = std::string("the ") + what + " of day " + std::to_string(d) + " is negative";
            return false;
        }
        values[d] = v;
    }
    return true;
}

}  // namespace

MonthParse parse_month_file(std::string_view bytes, MonthBook& book) {
    MonthParse result;
    book.clear();
    TextReader in(bytes);
    std::array<long, kMonthDays + 1> lengths{};
    std::string& early = result.ends_early;
    if (!read_numbers(in, lengths, "note length", result.error, early)) return book.clear(), result;
    // The line end has to be consumed here, or the first note would begin with it.
    in.rest_of_line(4);
    for (int d = 1; d <= kMonthDays; ++d) {
        if (lengths[d] <= 0) continue;
        book.note[d] = std::string(in.take(static_cast<size_t>(lengths[d])));
        // A length beyond the end of the file yields a shorter note: 10 promised and "abc" left
        // gives "abc".
        if (book.note[d].size() < static_cast<size_t>(lengths[d]) && early.empty())
            early = "in the note of day " + std::to_string(d);
    }

    std::array<long, kMonthDays + 1> counts{};
    // The notes are already in the book at this point; a bad count drops them again.
    if (!read_numbers(in, counts, "appointment count", result.error, early)) return book.clear(), result;
    in.rest_of_line(20);
    for (int d = 1; d <= kMonthDays; ++d) {
        long count = counts[d];
        int kept = 0;
        // A huge count does no harm, as the loop ends at the first record that is not complete.
        // Records above 24 are still taken from the input, otherwise the next day would start with
        // them.
        for (long s = 1; s <= count; ++s) {
            std::string_view raw = in.take(sizeof(AppointmentRecord));
            if (raw.size() < sizeof(AppointmentRecord)) {
                if (early.empty()) early = "in the appointments of day " + std::to_string(d);
                break;
            }
            if (s > kMaxAppointments) continue;  // no room: skipped
            AppointmentRecord& rec = book.slot[d][s];
            std::memcpy(&rec, raw.data(), sizeof rec);
            // The bytes come straight from the file and may lack terminators, so both fields are
            // closed here before they are used as C strings.
            rec.time[sizeof rec.time - 1] = '\0';
            rec.description[sizeof rec.description - 1] = '\0';
            kept = static_cast<int>(s);
        }
        // Records the file promised but does not hold are not counted.
        book.appointment_count[d] = kept;
    }
    result.ok = true;
    return result;
}

// The path is relative, so it is looked up from the working directory.
std::string month_file_name(int year, int month) {
    return "KWMFILES/" + std::to_string(year) + "-" + std::to_string(month) + ".kwm";
}

}  // namespace diary
