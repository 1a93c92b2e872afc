/*
 * Checks column letters, address splitting, cell defaults, clamped grid access and number reading.
 * Column lookups clamp to the width of the global grid, so the tests that use them set that width
 * first.
 */
#include "sheet/SheetTestSupport.h"

using CellsTest = SheetFixture;

TEST_F(CellsTest, ColumnLettersBothWays) {
    // Wide enough for index 18277; in a narrower grid the way back from "ZZZ" would be clamped.
    grid.resize_columns(20000);
    // The cases sit on both sides of each change in length (Z to AA, ZZ to AAA) and of a carry
    // (AZZ to BAA).
    struct {
        long index;
        const char* letters;
    } cases[] = {
        {0, "A"},     {25, "Z"},     {26, "AA"},    {51, "AZ"},     {701, "ZZ"},
        {702, "AAA"}, {1377, "AZZ"}, {1378, "BAA"}, {18277, "ZZZ"},
    };
    for (auto c : cases) {
        EXPECT_EQ(col_letters(c.index, 'A'), c.letters);
        EXPECT_EQ(col_from_letters(c.letters), c.index) << c.letters;
    }
    // One past "ZZZ" there are no letters left, and the index comes back as decimal digits.
    EXPECT_EQ(col_letters(18278, 'A'), "18278");
    EXPECT_EQ(col_letters(27, 'a'), "ab");
}

TEST_F(CellsTest, ColumnFromLettersIsCaseBlindAndClamped) {
    grid = CellGrid(1, 1);
    grid.resize_columns(50);
    EXPECT_EQ(col_from_letters("ab"), 27);
    EXPECT_EQ(col_from_letters("AB"), 27);
    // Four letters have no case of their own and give column 0, not the upper limit.
    EXPECT_EQ(col_from_letters("ABCD"), 0);
    EXPECT_EQ(col_from_letters(""), 0);
    // The result is the column count, while the last valid index is 49.
    EXPECT_EQ(col_from_letters("ZZZ"), 50);
}

TEST_F(CellsTest, AddressesAreLettersThenDigits) {
    struct {
        const char* text;
        bool ok;
        const char* letters;
        const char* digits;
    } cases[] = {
        {"b12", true, "b", "12"}, {"AB7", true, "AB", "7"}, {"12b", false, "", ""}, {"b12x", false, "", ""},
        {"b-1", false, "", ""},   {"", false, "", ""},      {"b", false, "", ""},
    };
    for (auto c : cases) {
        // A marker put in before each call shows that a refused text leaves the globals unchanged.
        address_letters = "old";
        address_digits = "old";
        int n = split_address(c.text);
        EXPECT_EQ(n != 0, c.ok) << c.text;
        EXPECT_EQ(address_letters, c.ok ? c.letters : "old") << c.text;
        EXPECT_EQ(address_digits, c.ok ? c.digits : "old") << c.text;
        EXPECT_EQ(is_address(c.text), n);
    }
}

TEST_F(CellsTest, CellDefaultsResetAndBytes) {
    Cells c;
    EXPECT_EQ(c.align, 8);
    EXPECT_EQ(c.size, 12);
    EXPECT_EQ(c.text_colour, 136);
    // Bits 0, 2, 3, 5 and 6: 1 + 4 + 8 + 32 + 64 = 109, or 0x6d.
    EXPECT_EQ(c.flagsA, 0x6d);
    EXPECT_EQ(c.background, 255);
    EXPECT_EQ(c.precision, 2);
    c.text = "x";
    // Each byte gets its index plus one, so a setting in the wrong place shows up: font is index 1
    // and holds 2, precision is index 7 and holds 8.
    for (int i = 0; i < 8; ++i) c.set_byte(i, uint8_t(i + 1));
    EXPECT_EQ(c.font, 2);
    EXPECT_EQ(c.precision, 8);
    c.reset();
    EXPECT_EQ(c.text, "x");
    EXPECT_EQ(c.font, 0);
    EXPECT_EQ(c.byte(4), Cells::default_flagsA);
    EXPECT_TRUE(Cells{" "}.blank());
    EXPECT_TRUE(Cells{}.blank());
    // Only an empty text or exactly one space counts as blank.
    EXPECT_FALSE(Cells{"  "}.blank());
}

TEST_F(CellsTest, GridBeyondItsRowsWritesTheLastRow) {
    // Five rows past the end, yet the write lands in the last row instead of being dropped.
    grid.at(grid.rows() + 5, 0).text = "far";
    EXPECT_EQ(grid.at(grid.rows() - 1, 0).text, "far");
    grid.at(3, grid.columns() + 2).text = "right";
    EXPECT_EQ(grid.at(3, grid.columns() - 1).text, "right");
}

TEST_F(CellsTest, AddressTextOfPositions) {
    EXPECT_EQ(address_text(0, 0), "a1");
    EXPECT_EQ(address_text(11, 27), "ab12");
    EXPECT_EQ(address_text(0, 25), "z1");
    // The first two-letter column, where the letter count changes.
    EXPECT_EQ(address_text(0, 26), "aa1");
}

TEST(ToInt, ReadsLikeAtoiWithoutOverflow) {
    EXPECT_EQ(to_int("  42x"), 42);
    EXPECT_EQ(to_int("-7"), -7);
    EXPECT_EQ(to_int("abc"), 0);
    // Twenty digits: to_long stops at LONG_MAX and to_int then cuts the result to INT_MAX.
    EXPECT_EQ(to_int("99999999999999999999"), 2147483647);
}
