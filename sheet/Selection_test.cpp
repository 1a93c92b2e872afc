/*
 * Runs the selection commands against the shared grid and compares the cells, the widget and the
 * trace with expected values. A test writes cell texts or flags, marks a block with select, calls
 * the command and reads the result back. Positions are zero-based row and column pairs, and a
 * selection of four -1 values means none. The insert, delete and clear tests also look at the
 * widget, the clipboard grid or the editor, because those commands touch more than the cells.
 */
#include "sheet/SheetWidgetSupport.h"

using SelectionTest = WidgetFixture;

// The first cell starts with the flag off and its two neighbours with it on, so one toggle must
// leave the block mixed the other way round. Copying the first cell's new state to the whole block
// would fail here.
TEST_F(SelectionTest, TogglesInvertEachCellByItsOwnState) {
    grid.at(0, 0).clear_bitA(FA_SHOW_ZEROS);
    select(0, 0, 0, 2);
    toggle_sel_zeros();
    EXPECT_TRUE(grid.at(0, 0).bitA(FA_SHOW_ZEROS));
    EXPECT_FALSE(grid.at(0, 1).bitA(FA_SHOW_ZEROS));
    EXPECT_FALSE(grid.at(0, 2).bitA(FA_SHOW_ZEROS));
    EXPECT_TRUE(grid.at(0, 3).bitA(FA_SHOW_ZEROS));  // outside the selection
    struct {
        void (*toggle)();
        unsigned bit;
    } cases[] = {
        {toggle_sel_plus, FA_PLUS},
        {toggle_sel_negative_colour, FA_RED_NEGATIVE},
        {toggle_sel_grouping, FA_GROUPING},
        {toggle_sel_currency, FA_CURRENCY},
        {toggle_sel_format, FA_FORMAT},
        {toggle_sel_evaluation, FA_EVALUATE},
        {toggle_sel_significant, FA_SIGNIFICANT},
    };
    // The toggles run one after another on the same cells, so each result is compared with the
    // state just before it and not with a fixed value.
    for (auto c : cases) {
        bool before = grid.at(0, 1).bitA(c.bit);
        c.toggle();
        EXPECT_NE(grid.at(0, 1).bitA(c.bit), before) << c.bit;
    }
}

// The cell is locked first, and the font and size must still change, since the lock does not stop
// these setters.
TEST_F(SelectionTest, SettersIgnoreLocksAndNoSelectionChangesNothing) {
    select(1, 1, 1, 1);
    set_sel_lock();
    set_sel_font(4);
    set_sel_size(20);
    EXPECT_TRUE(grid.at(1, 1).bitB(FB_LOCKED));
    EXPECT_EQ(grid.at(1, 1).font, 4);
    EXPECT_EQ(grid.at(1, 1).size, 20);
    select(-1, -1, -1, -1);
    set_sel_font(7);
    toggle_sel_plus();
    // Every cell of the grid is checked, so a command that treated -1 as a real position would be
    // noticed wherever it wrote.
    for (int k = 0; k < grid.cells().count(); ++k) {
        EXPECT_NE(grid.cells().at(k).font, 7);
        EXPECT_FALSE(grid.cells().at(k).bitA(FA_PLUS));
    }
}

// The step is the second number minus the first: 5 and 8 give 11 and 14. An empty second cell
// counts as 0, so 5 steps by -5 and the second cell itself becomes 0. A word stays in place and is
// followed by 1, 2, 3.
TEST_F(SelectionTest, FillNumbersDownAndAcross) {
    struct {
        const char* first;
        const char* second;
        bool down;
        const char* expect[4];
    } cases[] = {
        {"5", "8", true, {"5", "8", "11", "14"}},
        {"5", "", true, {"5", "0", "-5", "-10"}},
        {"word", "", true, {"word", "1", "2", "3"}},
        {"10", "20", false, {"10", "20", "30", "40"}},
    };
    for (auto& c : cases) {
        // Each case starts from default cells, as the previous fill would otherwise supply the
        // second value.
        for (int k = 0; k < grid.cells().count(); ++k) grid.cells().at(k) = Cells{};
        grid.at(0, 0).text = c.first;
        (c.down ? grid.at(1, 0) : grid.at(0, 1)).text = c.second;
        c.down ? select(0, 0, 3, 0) : select(0, 0, 0, 3);
        fill_numbers(*sheet);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(c.down ? text(k, 0) : text(0, k), c.expect[k]) << c.first << " " << k;
    }
    // A block that is neither one column nor one row is left alone.
    grid.at(0, 0).text = "1";
    grid.at(1, 1).text = "x";
    select(0, 0, 1, 1);
    fill_numbers(*sheet);
    EXPECT_EQ(text(1, 1), "x");
}

// With an empty second cell, addresses move by one per cell. A 2 in the second cell makes the step
// two, so c1:c2 becomes c3:c4 and then c5:c6, and the 2 is overwritten. A selection along a row
// shifts the letters instead of the digits.
TEST_F(SelectionTest, FillReferencesShiftsEveryAddress) {
    grid.at(0, 0).text = "=a1+b1*B2";
    select(0, 0, 3, 0);
    fill_references(*sheet);
    EXPECT_EQ(text(1, 0), "=a2+b2*B3");
    EXPECT_EQ(text(2, 0), "=a3+b3*B4");
    EXPECT_EQ(text(3, 0), "=a4+b4*B5");

    grid.at(0, 2).text = "=sum(c1:c2)";
    grid.at(1, 2).text = "2";
    select(0, 2, 2, 2);
    fill_references(*sheet);
    EXPECT_EQ(text(1, 2), "=sum(c3:c4)");
    EXPECT_EQ(text(2, 2), "=sum(c5:c6)");

    grid.at(5, 0).text = "=a1";
    select(5, 0, 5, 2);
    fill_references(*sheet);
    EXPECT_EQ(text(5, 1), "=b1");
    EXPECT_EQ(text(5, 2), "=c1");
}

// The letter's case is kept, and text that is no address comes back unchanged.
TEST_F(SelectionTest, ShiftReference) {
    EXPECT_EQ(shift_reference("B7", 1, 1), "C8");
    EXPECT_EQ(shift_reference("b7", 1, 1), "c8");
    EXPECT_EQ(shift_reference("3x", 1, 1), "3x");
    // Column aa is the 27th, beyond the columns the other cases need, so the grid is widened
    // before stepping from z to aa.
    grid.resize_columns(30);
    EXPECT_EQ(shift_reference("z1", 0, 1), "aa1");
}

// The extents are the last used indices, so an empty sheet and one using only its first cell both
// give 0, 0. Row and column are found independently: row 3 comes from the text and column 5 from
// the anchor. A lone space at (9, 7) does not count.
TEST_F(SelectionTest, UsedExtentCountsTextsAndAnchors) {
    used_extent();
    EXPECT_EQ(last_used_row, 0);
    EXPECT_EQ(last_used_col, 0);
    grid.at(3, 1).text = "x";
    grid.at(1, 5).set_bitB(FB_ANCHOR);
    grid.at(9, 7).text = " ";
    used_extent();
    EXPECT_EQ(last_used_row, 3);
    EXPECT_EQ(last_used_col, 5);
}

// The last text is at row 98. Inserting the two selected rows moves it to row 100, which needs 101
// rows, one more than there are.
TEST_F(SelectionTest, AddRowsGrowsTheSheetWhenTheUsedAreaReachesTheEnd) {
    grid = CellGrid(1, 1);
    grid.resize_columns(8);
    grid.resize_rows(100);
    sheet->rows(100);
    grid.at(99 - 1, 0).text = "last";
    grid.at(4, 1).text = "five";
    grid.at(4, 1).font = 3;
    select(4, 0, 5, 0);
    add_rows(*sheet);
    EXPECT_EQ(grid.rows(), 101);
    EXPECT_EQ(sheet->rows(), 101);
    EXPECT_EQ(text(100, 0), "last");
    EXPECT_EQ(text(6, 1), "five");
    EXPECT_EQ(grid.at(6, 1).font, 3);
    EXPECT_EQ(text(4, 1), "");
    EXPECT_EQ(grid.at(4, 1).font, 0);
    EXPECT_NE(trace_text().find("resizing spreadsheet by adding 1additional rows"), std::string::npos);
}

// Two columns go in before column 2, so "c" moves from 2 to 4 and the last used column from 7 to
// 9, which takes ten columns. The old clipboard text must be gone afterwards.
TEST_F(SelectionTest, AddColumnsMovesTheUsedAreaRightAndReplacesTheClipboard) {
    clip_grid.reshape(1, 1);
    clip_grid.at(0, 0).text = "clip";
    for (int c = 0; c < 8; ++c) grid.at(0, c).text = std::string(1, char('a' + c));
    grid.at(2, 7).text = "edge";
    select(0, 2, 0, 3);
    add_columns(*sheet);
    EXPECT_EQ(grid.columns(), 10);
    EXPECT_EQ(sheet->cols(), 10);
    const char* row0[] = {"a", "b", "", "", "c", "d", "e", "f", "g", "h"};
    for (int c = 0; c < 10; ++c) EXPECT_EQ(text(0, c), row0[c]) << c;
    EXPECT_EQ(text(2, 9), "edge");
    EXPECT_NE(clip_grid.at(0, 0).text, "clip");

    // With room on the right the used area moves without growing.
    grid.at(0, 8).text = "";
    grid.at(0, 9).text = "";
    grid.at(2, 9).text = "";
    // With columns 8 and 9 emptied, the used area ends at column 7, and moving it by one still
    // fits in ten columns.
    select(0, 0, 0, 0);
    add_columns(*sheet);
    EXPECT_EQ(grid.columns(), 10);
    EXPECT_EQ(text(0, 0), "");
    EXPECT_EQ(text(0, 1), "a");
}

TEST_F(SelectionTest, DeleteRowsAndColumnsPullTheRestUp) {
    for (int r = 0; r < 5; ++r) grid.at(r, 0).text = std::to_string(r);
    grid.at(9, 0).text = "nine";
    sheet->edit_row = 9;  // the selection was dragged from below: the editor sits elsewhere
    select(1, 0, 2, 0);
    delete_rows(*sheet);
    // Rows 1 and 2 go, so "3" and "4" move to rows 1 and 2, and "nine" from row 9 to row 7.
    EXPECT_EQ(text(0, 0), "0");
    EXPECT_EQ(text(1, 0), "3");
    EXPECT_EQ(text(2, 0), "4");
    EXPECT_EQ(text(3, 0), "");
    EXPECT_STREQ(sheet->editor->value(), "3");
    EXPECT_EQ(text(7, 0), "nine");  // moved up, not overwritten by the editor's text

    for (int c = 0; c < 4; ++c) grid.at(6, c).text = std::string(1, char('p' + c));
    select(6, 1, 6, 1);
    delete_columns(*sheet);
    EXPECT_EQ(text(6, 0), "p");
    EXPECT_EQ(text(6, 1), "r");
    EXPECT_EQ(text(6, 2), "s");
    EXPECT_EQ(text(6, 3), "");
}

TEST_F(SelectionTest, ClearAllResetsTheSheet) {
    grid.at(2, 2).text = "x";
    grid.at(2, 2).font = 5;
    fmtmap["c3"] = "%5.1f";
    input_history.push_front("x");
    sheet->col_width(1, 200);
    sheet_names.at(0) = "mine";
    clear_all(*sheet);
    EXPECT_EQ(text(2, 2), "");
    EXPECT_EQ(grid.at(2, 2).font, 0);
    EXPECT_TRUE(fmtmap.empty());
    EXPECT_TRUE(input_history.empty());
    EXPECT_EQ(sheet->col_width(1), 80);
    EXPECT_EQ(sheet_names.at(0), "Sheet 0");
}

// The counter's value is cut, not rounded: 6.7 gives 6. The cell outside the block keeps its 2.
TEST_F(SelectionTest, PrecisionCounterSetsTheSelection) {
    select(0, 0, 1, 1);
    set_selection_precision(*sheet, 6.7);
    EXPECT_EQ(grid.at(1, 1).precision, 6);
    EXPECT_EQ(grid.at(2, 2).precision, 2);
}
