/*
 * Checks the holiday table and the preferences text: typed dates are corrected, records are
 * sorted, written, read back and deleted, and damaged bytes are either refused or read as far as
 * they go. Table entries count from 1, so the tests fill entry[1] upward and set count themselves.
 */
#include "diary/HolidayTable.h"

#include <gtest/gtest.h>

#include "diary/Preferences.h"

namespace diary {
namespace {

HolidayRecord holiday(const char* day, const char* month, const char* text) {
    HolidayRecord h{};
    set_field(h.day, day);
    set_field(h.month, month);
    set_field(h.description, text);
    return h;
}

// A day above 31 becomes the last day of its month: 40/2 gives 29 in a leap year and 28 otherwise,
// while 31/2 stays as typed. Empty text and values below 1 become 1, and month 13 becomes 12. The
// text 07 keeps its zero, but 007 is stored as 7.
TEST(Holidays, TypedDatesAreCorrected) {
    struct Case {
        const char *day, *month;
        int leap;
        const char *stored_day, *stored_month;
    } cases[] = {
        {"40", "2", 1, "29", "2"},   {"40", "2", 0, "28", "2"}, {"40", "13", 0, "31", "12"},
        {"31", "2", 0, "31", "2"},   {"40", "4", 0, "30", "4"}, {"0", "0", 0, "1", "1"},
        {"-3", "-1", 0, "1", "1"},   {"40", "0", 0, "31", "1"}, {"07", "03", 0, "07", "03"},
        {"007", "003", 0, "7", "3"}, {"", "", 0, "1", "1"},
    };
    for (const Case& c : cases) {
        HolidayDate d = holiday_date(c.day, c.month, c.leap);
        EXPECT_EQ(d.day, c.stored_day) << c.day << "/" << c.month;
        EXPECT_EQ(d.month, c.stored_month) << c.day << "/" << c.month;
    }
}

TEST(Holidays, SortDeleteAndTheFile) {
    HolidayTable t;
    t.entry[1] = holiday("24", "12", "Christmas Eve");
    t.entry[2] = holiday("5", "3", "Birthday");
    t.entry[3] = holiday("1", "1", "New Year");
    t.entry[4] = holiday("10", "3", "Anniversary");
    t.count = 4;
    // Days compare as numbers: 5/3 comes before 10/3, although the text "10" would sort before
    // "5".
    sort_holidays(t);
    const char* order[] = {"New Year", "Birthday", "Anniversary", "Christmas Eve"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(t.entry[i + 1].description, order[i]);

    std::string bytes = format_holiday_file(t);
    // The count line takes 2 bytes and each record 32, so 130 in all.
    EXPECT_EQ(bytes.size(), 2 + 4 * 32u);
    EXPECT_EQ(bytes.substr(0, 2), "4\n");
    HolidayTable back;
    ASSERT_TRUE(parse_holiday_file(bytes, back).ok);
    ASSERT_EQ(back.count, 4);
    EXPECT_STREQ(back.entry[3].description, "Anniversary");
    EXPECT_EQ(holiday_day(back.entry[3]), 10);

    // The later entries move up by one and the slot freed at the end is blanked; lowering the
    // count is left to the caller.
    delete_holiday(t, 2);
    t.count = 3;
    EXPECT_STREQ(t.entry[2].description, "Anniversary");
    EXPECT_STREQ(t.entry[4].description, "");
}

TEST(Holidays, DamagedOrCutFiles) {
    HolidayRecord raw = holiday("1", "1", "x");
    std::string one(reinterpret_cast<const char*>(&raw), 32);
    // Fields without terminators in the file are cut inside their fields.
    std::string unterminated(32, 'z');
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        int count;
    } cases[] = {
        {"empty", "", true, 0},
        {"negative", "-2\n" + one, false, 0},
        {"not a number", "x\n" + one, false, 0},
        {"cut record", "2\n" + one + one.substr(0, 10), true, 1},
        {"unterminated", "1\n" + unterminated, true, 1},
    };
    // In the cut record case the file promises 2 records but holds only 10 bytes of the second, so
    // one is kept and the parse still succeeds.
    for (const Case& c : cases) {
        HolidayTable t;
        EXPECT_EQ(parse_holiday_file(c.bytes, t).ok, c.ok) << c.name;
        EXPECT_EQ(t.count, c.count) << c.name;
        for (int i = 1; i <= t.count; ++i) {
            EXPECT_LT(std::string(t.entry[i].day).size(), 3u);
            EXPECT_LT(std::string(t.entry[i].description).size(), 26u);
        }
    }
    std::string many = "150\n";
    for (int i = 0; i < 150; ++i) many += one;
    HolidayTable t;
    ASSERT_TRUE(parse_holiday_file(many, t).ok);
    EXPECT_EQ(t.count, 100);
}

// Each number is judged alone: in "20 0 1 1 1 1" the font 20 and the size 0 fall back to 8 and 12
// while the flags stay. In "3 x 1" the x ends the reading, so the 1 after it reaches no field.
TEST(PreferencesFile, NumbersAreCorrectedOneByOne) {
    struct Case {
        const char* text;
        DiaryPreferences want;
    } cases[] = {
        {"20 0 1 1 1 1", {8, 12, {1, 1, 1}, 1}},    {"4 20", {4, 20, {0, 0, 0}, 0}},  {"", {8, 12, {0, 0, 0}, 0}},
        {"15 64 0 2 1 -1", {15, 64, {0, 0, 1}, 0}}, {"3 x 1", {3, 12, {0, 0, 0}, 0}},
    };
    for (const Case& c : cases) {
        DiaryPreferences p = parse_preferences(c.text);
        EXPECT_EQ(p.font, c.want.font) << c.text;
        EXPECT_EQ(p.size, c.want.size) << c.text;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(p.flags[i], c.want.flags[i]) << c.text;
        EXPECT_EQ(p.sayings, c.want.sayings) << c.text;
    }
    EXPECT_EQ(format_preferences({4, 20, {1, 0, 1}, 1}), "4 20 1 0 1 1");
}

}  // namespace
}  // namespace diary
