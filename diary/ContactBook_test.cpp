/*
 * Checks the layout of the contact file's bytes, the reading of damaged input and the cutting of
 * first lines, all on strings in memory, so no data folder is needed.
 */
#include "diary/ContactBook.h"

#include <gtest/gtest.h>

namespace diary {
namespace {

TEST(ContactFile, RoundTripAndByteOrder) {
    std::vector<std::string> records = {"beta", "Alpha\nStreet 1", "alpha"};
    sort_contacts(records);
    EXPECT_EQ(records, (std::vector<std::string>{"Alpha\nStreet 1", "alpha", "beta"}));
    // A length counts the line feed inside a record too: the 5 letters of "Alpha", 1 line feed and
    // the 8 characters of "Street 1" make the 14.
    std::string bytes = format_contact_file(records);
    EXPECT_EQ(bytes, "3 14 5 4 \nAlpha\nStreet 1alphabeta");
    std::vector<std::string> back;
    ASSERT_TRUE(parse_contact_file(bytes, back).ok);
    EXPECT_EQ(back, records);
    EXPECT_EQ(format_contact_file({}), "0 \n");
    // Empty records read back too, the last ones included.
    const std::vector<std::string> empties = {"", "x", "", ""};
    ASSERT_TRUE(parse_contact_file(format_contact_file(empties), back).ok);
    EXPECT_EQ(back, empties);
    ASSERT_TRUE(parse_contact_file("", back).ok);  // the empty file the diary starts with
    EXPECT_TRUE(back.empty());
}

// A file cut short still parses, and its last record may come out shorter; only a bad or negative
// number fails. In "2 3 4 \nabcde" the first record takes 3 characters and the second gets the 2
// that remain.
TEST(ContactFile, DamagedOrCutFiles) {
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        std::vector<std::string> records;
    } cases[] = {
        {"negative count", "-1 \n", false, {}},
        {"negative length", "2 3 -4 \nabcdefg", false, {}},
        {"no number", "x 3 \nabc", false, {}},
        {"ends in the records", "2 3 4 \nabcde", true, {"abc", "de"}},
        {"ends in the lengths", "3 2 ", true, {}},
        {"more lengths than texts", "2 2 2 \nab", true, {"ab"}},
        {"empty records last", "4 2 0 1 0 \nabc", true, {"ab", "", "c", ""}},
        {"only empty records", "2 0 0 \n", true, {"", ""}},
    };
    for (const Case& c : cases) {
        // The old entry shows that the parser empties the vector first, even when it then fails.
        std::vector<std::string> records{"old"};
        EXPECT_EQ(parse_contact_file(c.bytes, records).ok, c.ok) << c.name;
        EXPECT_EQ(records, c.records) << c.name;
    }
}

TEST(ContactFile, AtMost500RecordsAreTaken) {
    std::string bytes = "502 ";
    for (int i = 0; i < 502; ++i) bytes += "1 ";
    // All 502 texts are present, so it is the book's limit that stops at 500 and not the end of
    // the input.
    bytes += "\n" + std::string(502, 'r');
    std::vector<std::string> records;
    ASSERT_TRUE(parse_contact_file(bytes, records).ok);
    EXPECT_EQ(records.size(), 500u);
}

TEST(ContactFile, FirstLines) {
    EXPECT_EQ(first_line("Anna\nStreet"), "Anna");
    // Without a second argument the cut is at kFirstLineMax, 38 characters.
    EXPECT_EQ(first_line(std::string(50, 'n')), std::string(38, 'n'));
    EXPECT_EQ(first_line("A long first line here", kListLineAtLoad), "A long first line ");
    EXPECT_EQ(first_line(""), "");
}

}  // namespace
}  // namespace diary
