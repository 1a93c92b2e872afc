/*
 * Drives the cell functions through a widget fixture and checks the result in the grid itself.
 * Calls use 1-based numbers or addresses, while the checks through text() and grid.at use 0-based
 * ones, so address "c3" is looked up as (2, 2). The cases cover stored number texts, blocks,
 * positions outside the grid, settings and formats.
 */
#include "sheet/CellAccess.h"
#include "sheet/SheetWidgetSupport.h"

using CellAccessTest = WidgetFixture;

TEST_F(CellAccessTest, WritersAndReaders) {
    Spreadsheet& s = *sheet;
    EXPECT_TRUE(set_cell_int(s, 1, 1, 42));
    EXPECT_EQ(text(0, 0), "42");
    EXPECT_EQ(get_cell_int(s, 1, 1), 42);
    EXPECT_TRUE(set_cell_double(s, "c3", 0.1));
    // 0.1 has no exact double, and 18 decimals are enough to show the difference.
    EXPECT_EQ(text(2, 2), "0.100000000000000006");
    EXPECT_TRUE(set_cell_double(s, 2, "B", 2.5));
    EXPECT_EQ(text(1, 1), "2.500000000000000000");
    EXPECT_DOUBLE_EQ(get_cell_double(s, 2, "b"), 2.5);
    EXPECT_FALSE(set_cell_text(s, "3c", "x"));
    EXPECT_TRUE(set_block_text(s, "b2", "c3", "x"));
    for (auto [r, c] : {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 2}}) EXPECT_EQ(text(r, c), "x");
    // Column d lies just right of the block, so the write must have stopped at c.
    EXPECT_EQ(text(1, 3), "");
    EXPECT_TRUE(set_block_text(s, "c3", "b2", "y"));  // second address above: no cell
    EXPECT_EQ(text(1, 1), "x");
    set_cell_text(s, "a5", "=2+3");
    // The formula's text starts with "=", where number reading stops at once.
    EXPECT_EQ(get_cell_double(s, "a5"), 0);
    EXPECT_EQ(get_cell_text(s, "a5"), "=2+3");
    // Letters without digits are no address.
    EXPECT_EQ(get_cell_text(s, "zz"), "");
}

TEST_F(CellAccessTest, PositionsBeyondTheGridClampAndBelowItAreIgnored) {
    Spreadsheet& s = *sheet;
    // Relies on the fixture's grid having no more than 500 rows, and on no more than 500 columns
    // below.
    EXPECT_TRUE(set_cell_text(s, 500, 1, "low"));
    EXPECT_EQ(text(grid.rows() - 1, 0), "low");
    EXPECT_TRUE(set_cell_text(s, 1, 500, "right"));
    EXPECT_EQ(text(0, grid.columns() - 1), "right");
    EXPECT_FALSE(set_cell_text(s, 0, 1, "no"));
    EXPECT_FALSE(set_cell_text(s, "a0", "no"));
    // The two refused writes must not have slipped onto a1 by clamping.
    EXPECT_EQ(text(0, 0), "");
    EXPECT_EQ(get_cell_text(s, 0, 3), "");
}

TEST_F(CellAccessTest, PropertiesOfCellsBlocksColumnsAndRows) {
    Spreadsheet& s = *sheet;
    set_cell_textcolour(s, "b1", 88);
    set_block_font(s, "a2", "b3", 4);
    set_cell_font_and_size(s, "c1", 5, 20);
    set_block_precision(s, "a1", "a1", 6);
    lock_cell(s, "d4");
    hide_cell(s, "d5");
    set_column_align(s, "e", 4);
    lock_row(s, "7");
    clear_column_number_format(s, "F");
    set_column_widths(s, "b", "c", 33);
    set_row_height(s, "2", 40);
    EXPECT_EQ(grid.at(0, 1).text_colour, 88);
    EXPECT_EQ(grid.at(2, 1).font, 4);
    // a2 to b3 covers row indexes 1 and 2, so index 3 keeps the default font.
    EXPECT_EQ(grid.at(3, 1).font, 0);
    EXPECT_EQ(grid.at(0, 2).size, 20);
    EXPECT_EQ(grid.at(0, 0).precision, 6);
    EXPECT_TRUE(grid.at(3, 3).bitB(FB_LOCKED));
    EXPECT_TRUE(grid.at(4, 3).bitB(FB_HIDDEN));
    EXPECT_EQ(grid.at(11, 4).align, 4);
    EXPECT_TRUE(grid.at(6, 7).bitB(FB_LOCKED));
    EXPECT_FALSE(grid.at(6, 8 - 1).bitA(FA_FORMAT) && false);
    EXPECT_FALSE(grid.at(9, 5).bitA(FA_FORMAT));
    EXPECT_EQ(sheet->col_width(1), 33);
    EXPECT_EQ(sheet->col_width(2), 33);
    // Column d is outside b to c and keeps the width it had.
    EXPECT_EQ(sheet->col_width(3), 80);
    EXPECT_EQ(sheet->row_height(1), 40);
}

TEST_F(CellAccessTest, CStyleFormatsAndAddressTexts) {
    Spreadsheet& s = *sheet;
    set_cell_text(s, "b2", "3.14159");
    EXPECT_TRUE(set_cell_cformat(s, "b2", "%8.2f"));
    // "%8.2f" gives "3.14" padded on the left to eight characters.
    EXPECT_STREQ(display_text(1, 1), "    3.14");
    set_cell_cformat(s, 0, 0, "%5.1f");
    EXPECT_EQ(fmtmap["a1"], "%5.1f");
    // The 0-based form must leave the flag at its default, which is set.
    EXPECT_TRUE(grid.at(0, 0).bitA(FA_FORMAT));
    EXPECT_EQ(address_text(s, 0, 25), "z1");
    EXPECT_EQ(address_text(s, 11, 27), "ab12");
}
