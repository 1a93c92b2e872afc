/*
 * Checks the shown text of cells and the number helpers against fixed expectations. Most cases
 * write a text and flags into one grid cell and compare what display_text returns, so they cover
 * evaluation and formatting together. Others call group_digits, the locale loader and the small
 * text routines directly. The shared state they set, such as money_locale, fmtmap and the clock,
 * decides the expected strings.
 */
#include "sheet/SheetTestSupport.h"

#include "platform/TestRestore.h"

#include <cmath>

using FormatsTest = SheetFixture;

TEST_F(FormatsTest, NumbersUnderTheCLocale) {
    struct Case {
        const char* text;
        void (*setup)(Cells&);
        const char* shown;
    };
    auto none = [](Cells&) {};
    // The cases rest on the flags and precision of a default cell, which give two decimals and
    // show zeros. "12abc" shows 12.00 because atof reads the leading digits, and "=2-5" is
    // evaluated before it is formatted.
    Case cases[] = {
        {"0", none, "0.00"},
        {"0", [](Cells& c) { c.clear_bitA(FA_SHOW_ZEROS); }, " "},
        {"1e5", none, "1e5"},
        {"2E3", none, "2E3"},
        {"abc", none, "abc"},
        {"1234.5", none, "1234.50"},
        {"3", [](Cells& c) { c.set_bitA(FA_PLUS); }, "+3.00"},
        {"-3", [](Cells& c) { c.set_bitA(FA_PLUS); }, "-3.00"},
        {"3.14159265", [](Cells& c) { c.set_bitA(FA_SIGNIFICANT); }, "3.14159"},
        {"12", [](Cells& c) { c.precision = 0; }, "12."},
        {"2.5", [](Cells& c) { c.precision = 4; }, "2.5000"},
        {"7", [](Cells& c) { c.clear_bitA(FA_FORMAT); }, "7"},
        {"12abc", none, "12.00"},
        {"=0", none, "0"},
        {"=2-5", none, "-3.00"},
        {"=1+", none, "expr incomplete"},
    };
    for (const Case& c : cases) {
        // A fresh cell for each case keeps flags changed by one setup out of the next.
        grid.at(0, 0) = Cells{};
        grid.at(0, 0).text = c.text;
        // The setup runs after the text is in place and changes only what its case is about.
        c.setup(grid.at(0, 0));
        EXPECT_STREQ(display_text(0, 0), c.shown) << c.text;
    }
}

TEST_F(FormatsTest, NegativeFlagFollowsTheValue) {
    grid.at(0, 0).text = "-3";
    // Called for its side effect: formatting is what sets or clears the flag.
    display_text(0, 0);
    EXPECT_TRUE(grid.at(0, 0).bitB(FB_NEGATIVE));
    grid.at(0, 0).text = "3";
    display_text(0, 0);
    EXPECT_FALSE(grid.at(0, 0).bitB(FB_NEGATIVE));
}

TEST_F(FormatsTest, CurrencyAndGroupingComeFromTheMonetaryLocale) {
    // The grouping byte 3 repeats, so 1234567 is split into 1,234,567.
    money_locale = MoneyLocale{"$", ",", "\3"};
    grid.at(0, 0).text = "5";
    grid.at(0, 0).set_bitA(FA_CURRENCY);
    EXPECT_STREQ(display_text(0, 0), "$ 5.00");
    grid.at(0, 0).text = "-1234567.5";
    EXPECT_STREQ(display_text(0, 0), "$ -1,234,567.50");
    grid.at(0, 0).clear_bitA(FA_CURRENCY);
    grid.at(0, 0).clear_bitA(FA_GROUPING);
    EXPECT_STREQ(display_text(0, 0), "-1234567.50");

    // The C locale has no symbol: no stray byte in front of the number.
    money_locale = MoneyLocale{};
    // A new cell brings back the default flags, so the currency flag has to be set again.
    grid.at(0, 0) = Cells{"5"};
    grid.at(0, 0).set_bitA(FA_CURRENCY);
    EXPECT_STREQ(display_text(0, 0), "5.00");
}

// The byte 0x7f is CHAR_MAX where char is signed and ends the grouping: 1234567 is cut once, after
// which the remaining 1234 stays whole.
TEST(GroupDigits, GroupingRules) {
    struct {
        const char* number;
        const char* grouping;
        const char* out;
    } cases[] = {
        {"1234567.50", "\3", "1.234.567.50"}, {"-1234.5", "\3", "-1.234.5"},     {"123", "\3", "123"},
        {"12345678", "\3\2", "1.23.45.678"},  {"1234567", "\3\x7f", "1234.567"}, {"1234567", "", "1234567"},
    };
    for (auto c : cases) EXPECT_EQ(group_digits(c.number, ".", c.grouping), c.out) << c.number;
}

TEST(MoneyLocaleLoading, AMissingLocaleKeepsTheProgramAndTheDecimalPoint) {
    // LC_ALL overrides the other locale variables, so setlocale fails on this name and the loader
    // falls back to the C values.
    setenv("LC_ALL", "xx_NO.NOT-INSTALLED", 1);
    load_money_locale();
    unsetenv("LC_ALL");
    EXPECT_EQ(money_locale.symbol, "");
    EXPECT_EQ(currency_char, '\0');
    EXPECT_DOUBLE_EQ(std::atof("1.5"), 1.5);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 2.5);
    EXPECT_STREQ(buf, "2.5");
}

// A usable format shapes the value, and a refused one leaves the cell's text 3.14159 as it is. In
// "%-8.3e|" the number takes nine characters, more than the width of 8, so no padding appears
// before the bar.
TEST_F(FormatsTest, CellFormatsAreUsedOnlyWhenSafe) {
    struct {
        const char* format;
        const char* shown;
    } cases[] = {
        {"%8.2f", "    3.14"}, {"%-8.3e|", "3.142e+00|"}, {"%+g%%", "+3.14159%"},       {"%s", "3.14159"},
        {"%f %f", "3.14159"},  {"%*f", "3.14159"},        {"%lf", "3.14159"},           {"%Lf", "3.14159"},
        {"%d", "3.14159"},     {"%n", "3.14159"},         {"no conversion", "3.14159"}, {"%9999f", "3.14159"},
        {"", "3.14159"},
    };
    for (auto c : cases) {
        grid.at(0, 1) = Cells{"3.14159"};
        // The built-in formatting comes first in format_number, so its flag must be off for the
        // cell's own format to be reached.
        grid.at(0, 1).clear_bitA(FA_FORMAT);
        // The key "b1" is the address of row 0, column 1, since shown rows count from one.
        fmtmap["b1"] = c.format;
        EXPECT_STREQ(display_text(0, 1), c.shown) << c.format;
    }
}

TEST_F(FormatsTest, DisplayIsCutTo253Characters) {
    grid.at(0, 0).text = std::string(400, 'x');
    EXPECT_EQ(std::string(display_text(0, 0)).size(), 253u);
    grid.at(0, 0).text = "1";
    // One digit, the point and 255 decimals make 257 characters, which are cut to 253.
    grid.at(0, 0).precision = 255;
    EXPECT_EQ(std::string(display_text(0, 0)).size(), 253u);
}

TEST(SmallTexts, IntFixedDateAndRounding) {
    EXPECT_STREQ(int_text(-42), "-42");
    EXPECT_STREQ(fixed_text(2.5, 3), "2.500");
    // The f suffix picks the float overload, the line above the double one.
    EXPECT_STREQ(fixed_text(2.5f, 1), "2.5");
    EXPECT_DOUBLE_EQ(round_to(2.345, 2), 2.35);
    EXPECT_DOUBLE_EQ(round_to(-2.345, 2), -2.35);
    EXPECT_DOUBLE_EQ(round_to(1.0, 0), 1.0);
    // date_text formats local time, so both the zone and the clock must be fixed for a stable
    // result.
    platform::testing::TimeZone utc("UTC");
    // A Friday, 1 January 2027.
    platform::testing::Keep<std::function<std::time_t()>> clock(sheet_clock, [] { return std::time_t(1798761600); });
    EXPECT_EQ(date_text(), "Fri 2027 01 01 00:00:00UTC");
}
