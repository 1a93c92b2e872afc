/*
 * Tests the month file from both sides: exact bytes for small books, round trips through format
 * and parse, and files that are damaged, short or oversized. The helpers build the number lines
 * and the appointments, so each case spells out only what differs. Refused files must leave the
 * book empty, and short ones must keep what they hold and name the place where they end. The last
 * large test runs every cut and many single-byte changes of one good file through the parser.
 */
#include "diary/MonthBook.h"

#include <gtest/gtest.h>

#include <cstring>

namespace diary {
namespace {

// The line of 31 numbers with one changed entry.
std::string numbers_line(int day = 0, int value = 0) {
    // With the default day 0 no entry matches, so the line is 31 zeros.
    std::string s;
    for (int d = 1; d <= kMonthDays; ++d) s += (d == day ? std::to_string(value) : "0") + " ";
    return s + "\n";
}

// Fills the slot only; a test must also set appointment_count, or the appointment is not written.
void set_appointment(MonthBook& b, int day, int slot, const char* time, const char* what) {
    set_field(b.slot[day][slot].time, time);
    set_field(b.slot[day][slot].description, what);
}

TEST(MonthFile, GoldenBytes) {
    MonthBook one;
    one.note[5] = "x";
    // Four parts in file order: the lengths with a 1 for day 5, the note itself, the line feed
    // after the notes, and a line of zero counts.
    EXPECT_EQ(format_month_file(one), numbers_line(5, 1) + "x" + "\n" + numbers_line());

    MonthBook lines;
    lines.note[1] = "first\nsecond\n";
    lines.note[31] = "end";
    // The first note is 5 + 1 + 6 + 1 = 13 bytes with its two line feeds, and "end" is 3. The
    // notes of day 1 and day 31 then touch, with nothing between them.
    std::string expect = "13 ";
    for (int d = 2; d <= 30; ++d) expect += "0 ";
    expect += "3 \nfirst\nsecond\nend\n" + numbers_line();
    EXPECT_EQ(format_month_file(lines), expect);

    // Two appointments on the 2nd: the counts line, then the raw 80-byte records.
    MonthBook appts;
    set_appointment(appts, 2, 1, "0815", "Dentist");
    set_appointment(appts, 2, 2, "930", "Bus");
    appts.appointment_count[2] = 2;
    std::string bytes = format_month_file(appts);
    std::string head = numbers_line() + "\n" + numbers_line(2, 2);
    ASSERT_EQ(bytes.size(), head.size() + 160);
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    EXPECT_EQ(std::memcmp(bytes.data() + head.size(), &appts.slot[2][1], 80), 0);
    // The second record starts 80 bytes after the head, and its description 20 bytes further on,
    // behind the time field.
    EXPECT_STREQ(bytes.data() + head.size() + 80, "930");
    EXPECT_STREQ(bytes.data() + head.size() + 100, "Bus");

    // Nothing in the month: no file.
    MonthBook cleared = one;
    // A note that was written and then emptied must count as no note at all.
    cleared.note[5].clear();
    EXPECT_EQ(format_month_file(cleared), "");
}

TEST(MonthFile, RoundTrip) {
    MonthBook b;
    b.note[1] = "a";
    b.note[17] = "line one\nline two\n\nend";
    b.note[31] = std::string(5000, 'z');  // day 31 is kept whatever the month's length
    set_appointment(b, 17, 1, "0900", "Meeting");
    b.appointment_count[17] = 1;
    // All 24 slots are filled to test the upper limit, the last one included.
    for (int s = 1; s <= kMaxAppointments; ++s) set_appointment(b, 30, s, std::to_string(s).c_str(), "many");
    b.appointment_count[30] = kMaxAppointments;

    MonthBook back;
    ASSERT_TRUE(parse_month_file(format_month_file(b), back).ok);
    for (int d = 1; d <= kMonthDays; ++d) {
        EXPECT_EQ(back.note[d], b.note[d]) << d;
        EXPECT_EQ(back.appointment_count[d], b.appointment_count[d]) << d;
        // Slots are compared only up to the count, because nothing beyond it is written to the
        // file.
        for (int s = 1; s <= b.appointment_count[d]; ++s) {
            EXPECT_STREQ(back.slot[d][s].time, b.slot[d][s].time);
            EXPECT_STREQ(back.slot[d][s].description, b.slot[d][s].description);
        }
    }
    // The four lines give 8 + 1 + 8 + 1 + 1 + 3 = 22 bytes, the blank line included.
    EXPECT_EQ(back.note_length(17), 22);
    EXPECT_EQ(format_month_file(back), format_month_file(b));
}

TEST(MonthFile, FieldsAreCutAndTerminated) {
    AppointmentRecord r;
    // The record is filled with letters first, so a terminator that set_field failed to write
    // would show up as a longer string.
    std::memset(&r, 'q', sizeof r);
    set_field(r.time, std::string(50, '1'));
    set_field(r.description, std::string(200, 'd'));
    EXPECT_EQ(std::strlen(r.time), 19u);
    EXPECT_EQ(std::strlen(r.description), 59u);

    // Records in a file without terminators are read back terminated.
    std::string file = numbers_line() + "\n" + numbers_line(3, 1) + std::string(80, 'A');
    MonthBook b;
    ASSERT_TRUE(parse_month_file(file, b).ok);
    EXPECT_EQ(std::strlen(b.slot[3][1].time), 19u);
    EXPECT_EQ(std::strlen(b.slot[3][1].description), 59u);
}

TEST(MonthFile, DamagedFilesAreRefused) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"negative note length", numbers_line(4, -1) + "\n" + numbers_line()},
        {"negative appointment count", numbers_line() + "\n" + numbers_line(9, -3)},
        {"letters for a length", "1 2 x 4\n"},
        {"number too large", numbers_line(2, 0).replace(0, 1, "99999999999999999999999")},
    };
    // The book starts with an old note, so an empty book afterwards shows that the parser cleared
    // it. The oversized number replaces the first character of a zero line and so stands as the
    // length of day 1.
    for (const Case& c : cases) {
        MonthBook b;
        b.note[1] = "old";
        MonthParse p = parse_month_file(c.bytes, b);
        EXPECT_FALSE(p.ok) << c.name;
        EXPECT_FALSE(p.error.empty()) << c.name;
        EXPECT_TRUE(b.empty()) << c.name;
    }
}

TEST(MonthFile, ShortAndOversizedContentsKeepWhatIsThere) {
    struct Case {
        const char* name;
        std::string bytes;
        int day;
        std::string note;
        int count_day;
        int count;
        const char* ends_early;
    } cases[] = {
        {"empty file", "", 0, "", 0, 0, "in the note lengths"},
        {"ends inside the lengths", "0 3", 0, "", 0, 0, "in the note lengths"},
        {"ends inside a note", numbers_line(2, 10) + "abc", 2, "abc", 0, 0, "in the note of day 2"},
        {"length beyond the file", numbers_line(6, 1000000000) + "hello\n", 6, "hello\n", 0, 0, "in the note of day 6"},
        {"no counts", numbers_line(2, 1) + "a\n", 2, "a", 0, 0, "in the appointment counts"},
        {"records missing", numbers_line() + "\n" + numbers_line(7, 3) + std::string(80, '\0'), 0, "", 7, 1,
         "in the appointments of day 7"},
    };
    // A day or count_day of 0 means that the case has no note or no count to check. In the last
    // case day 7 promises 3 records and the file holds one, so the count must be 1.
    for (const Case& c : cases) {
        MonthBook b;
        const MonthParse parsed = parse_month_file(c.bytes, b);
        ASSERT_TRUE(parsed.ok) << c.name;
        EXPECT_EQ(parsed.ends_early, c.ends_early) << c.name;
        if (c.day) {
            EXPECT_EQ(b.note[c.day], c.note) << c.name;
        }
        if (c.count_day) {
            EXPECT_EQ(b.appointment_count[c.count_day], c.count) << c.name;
        }
    }
}

TEST(MonthFile, CountAboveTwentyFourKeepsTheOtherDaysInStep) {
    // Day 1 claims 26 records; the 25th and 26th are skipped so day 2's record stays day 2's.
    std::string counts;
    // Day 1 gets 26, day 2 gets 1 and the others 0, so 27 records follow.
    for (int d = 1; d <= kMonthDays; ++d) counts += d == 1 ? "26 " : d == 2 ? "1 " : "0 ";
    std::string file = numbers_line() + "\n" + counts + "\n";
    for (int s = 1; s <= 26; ++s) {
        AppointmentRecord r{};
        set_field(r.time, std::to_string(s));
        set_field(r.description, "day one");
        file.append(reinterpret_cast<const char*>(&r), 80);
    }
    AppointmentRecord second{};
    set_field(second.time, "1200");
    set_field(second.description, "day two");
    file.append(reinterpret_cast<const char*>(&second), 80);

    MonthBook b;
    ASSERT_TRUE(parse_month_file(file, b).ok);
    // The time of each record is its number, so finding "24" in slot 24 shows that the extra two
    // did not overwrite it.
    EXPECT_EQ(b.appointment_count[1], 24);
    EXPECT_STREQ(b.slot[1][24].time, "24");
    EXPECT_EQ(b.appointment_count[2], 1);
    EXPECT_STREQ(b.slot[2][1].description, "day two");
}

// The good file ends with a raw record, so even a cut of the last byte leaves that record
// incomplete and is noticed. The same output book is used throughout, which relies on the parser
// clearing it each time.
TEST(MonthFile, CutAndAlteredFilesNeverReadPastTheirBytes) {
    MonthBook b;
    b.note[2] = "two\nlines";
    b.note[30] = "x";
    set_appointment(b, 4, 1, "1000", "Call");
    b.appointment_count[4] = 1;
    const std::string good = format_month_file(b);
    MonthBook out;
    // Every cut is seen: the file is no month file or it ends early; only the whole file is whole.
    for (size_t n = 0; n <= good.size(); ++n) {
        MonthParse p = parse_month_file(std::string_view(good).substr(0, n), out);
        EXPECT_EQ(p.ok && p.ends_early.empty(), n == good.size()) << n;
    }
    const char replacements[] = {'\0', '\n', ' ', '-', '9', 'x'};
    // A changed byte may still give a valid file, for instance a different length, so the contents
    // are not compared. Required is only that a refused file leaves nothing behind and that an
    // accepted one keeps its sizes and counts within bounds.
    for (size_t i = 0; i < good.size(); ++i)
        for (char c : replacements) {
            std::string bad = good;
            bad[i] = c;
            MonthParse p = parse_month_file(bad, out);
            if (!p.ok) {
                EXPECT_TRUE(out.empty());
                continue;
            }
            for (int d = 1; d <= kMonthDays; ++d) {
                ASSERT_LE(out.note[d].size(), bad.size());
                ASSERT_LE(out.appointment_count[d], kMaxAppointments);
                ASSERT_GE(out.appointment_count[d], 0);
            }
        }
}

// Neither the year nor the month is padded with zeros.
TEST(MonthFile, Name) {
    EXPECT_EQ(month_file_name(2011, 3), "KWMFILES/2011-3.kwm");
    EXPECT_EQ(month_file_name(1, 12), "KWMFILES/1-12.kwm");
}

}  // namespace
}  // namespace diary
