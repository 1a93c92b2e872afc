#include "sheet/SheetWidgetSupport.h"
#include "sheet/Menus.h"
#include "sheet/Tavrek.h"

#include <FL/fl_draw.H>
#include <FL/x.H>

#include <chrono>

using SpreadsheetTest = WidgetFixture;

TEST_F(SpreadsheetTest, OpeningCellsKeepsTheLastTenTexts) {
    for (int k = 0; k < 11; ++k) {
        grid.at(k, 0).text = "t" + std::to_string(k);
        open_cell(k, 0);
    }
    ASSERT_EQ(input_history.size(), 10u);
    EXPECT_EQ(input_history.front(), "t10");
    EXPECT_EQ(input_history.back(), "t1");
    grid.at(11, 1).text = " ";
    open_cell(11, 1);
    EXPECT_EQ(input_history.size(), 10u);
    EXPECT_EQ(input_history.front(), "t10");
}

TEST_F(SpreadsheetTest, EditorStoresTheTextWithoutLeadingBlanks) {
    open_cell(2, 3);
    EXPECT_TRUE(sheet->editor->visible());
    sheet->editor->value("   =1+2");
    sheet->editor->do_callback();
    EXPECT_EQ(text(2, 3), "=1+2");
    EXPECT_FALSE(sheet->editor->visible());
    // A pending edit is stored when another cell is opened.
    open_cell(0, 0);
    sheet->editor->value("first");
    open_cell(1, 1);
    EXPECT_EQ(text(0, 0), "first");
}

TEST_F(SpreadsheetTest, LockedCellsNeverShowTheEditor) {
    grid.at(1, 1).set_bitB(FB_LOCKED);
    grid.at(1, 1).text = "keep";
    open_cell(1, 1);
    EXPECT_FALSE(sheet->editor->visible());
}

TEST_F(SpreadsheetTest, OpeningAFormulaErasesTheStoredResults) {
    valmap["a1"] = "3";
    grid.at(0, 1).text = "=a1";
    open_cell(0, 1);
    EXPECT_TRUE(valmap.empty());
    EXPECT_NE(trace_text().find("erasing temp variables"), std::string::npos);
}

TEST_F(SpreadsheetTest, UndoAndRedoWalkTheHistoryAsARing) {
    sheet->undo_input();  // empty history: nothing happens
    EXPECT_EQ(text(0, 0), "");
    for (const char* t : {"a", "b", "c"}) {
        grid.at(5, 5).text = t;
        open_cell(5, 5);
        sheet->editor->do_callback();
    }
    open_cell(0, 0);  // blank: not recorded
    sheet->undo_input();
    EXPECT_EQ(text(0, 0), "c");
    sheet->undo_input();
    EXPECT_EQ(text(0, 0), "b");
    sheet->redo_input();
    EXPECT_EQ(text(0, 0), "b");
    sheet->redo_input();
    EXPECT_EQ(text(0, 0), "c");
    EXPECT_EQ(input_history.front(), "c");
    EXPECT_EQ(input_history.back(), "a");
}

TEST_F(SpreadsheetTest, ZoomTruncatesAndDefaultZoomRestores) {
    sheet->set_zoom(140);
    EXPECT_EQ(sheet->col_width(0), 112);
    EXPECT_EQ(sheet->row_height(0), 35);
    EXPECT_EQ(grid.at(0, 0).size, 16);
    sheet->set_zoom(100);
    EXPECT_EQ(sheet->col_width(0), 80);
    EXPECT_EQ(sheet->row_height(0), 25);
    EXPECT_EQ(grid.at(0, 0).size, 11);  // 16 × 100/140 truncated
    sheet->set_zoom(60);
    sheet->default_zoom();
    EXPECT_EQ(sheet->col_width(0), 80);
    EXPECT_EQ(sheet->row_height(0), 25);
    EXPECT_EQ(grid.at(0, 0).size, 12);
    EXPECT_EQ(zoom, 100);
}

// What the grid looks like on screen: hidden cells show their text only while selected, locked cells are
// drawn unselected, a font number the machine lacks still draws.
TEST_F(SpreadsheetTest, HiddenLockedAndUnknownFontCellsAsDrawn) {
    for (int c = 0; c < 4; ++c) grid.at(0, c).text = "88888";
    grid.at(0, 0).set_bitB(FB_HIDDEN);
    grid.at(0, 1).set_bitB(FB_HIDDEN);
    grid.at(0, 2).set_bitB(FB_LOCKED);
    grid.at(0, 3).font = 250;
    select(0, 1, 0, 2);
    window->show();
    // Until the window is on the screen and drawn (20 s at most).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((!window->visible() || window->damage()) && std::chrono::steady_clock::now() < deadline) Fl::wait(0.05);
    XSync(fl_display, False);
    Fl::flush();
    ASSERT_TRUE(window->visible() && !window->damage());
    window->make_current();
    auto pixels_in = [&](int col, unsigned char want_r, unsigned char want_g, unsigned char want_b, bool dark) {
        int X, Y, W, H;
        sheet->cell_area(Fl_Table::CONTEXT_CELL, 0, col, X, Y, W, H);
        std::vector<unsigned char> buf(size_t(W) * H * 3);
        fl_read_image(buf.data(), X + 1, Y + 1, W - 4, H - 3);
        int n = 0;
        for (size_t k = 0; k + 2 < size_t(W - 4) * (H - 3) * 3; k += 3) {
            if (dark) n += buf[k] < 100 && buf[k + 1] < 100;
            else n += buf[k] == want_r && buf[k + 1] == want_g && buf[k + 2] == want_b;
        }
        return n;
    };
    EXPECT_EQ(pixels_in(0, 0, 0, 0, true), 0);         // hidden, not selected: no text
    EXPECT_GT(pixels_in(1, 0, 0, 0, true), 10);        // hidden but selected: text shows
    EXPECT_GT(pixels_in(1, 255, 255, 0, false), 500);  // ... on yellow
    EXPECT_EQ(pixels_in(2, 255, 255, 0, false), 0);    // locked: drawn unselected
    EXPECT_GT(pixels_in(3, 0, 0, 0, true), 10);        // unknown font falls back to the first
}

TEST_F(SpreadsheetTest, ACalculatorStartedByAFormulaRunsAfterTheRedraw) {
    int runs = 0;
    bool during_draw = false;
    calculator = [&](int code) {
        EXPECT_EQ(code, 800);
        ++runs;
        // The calculator writes a fresh form: the sheet is cleared first.
        clear_all(*sheet);
    };
    draw_inserts = [&](Spreadsheet&) { during_draw = runs > 0; };
    defer_calculators();
    grid.at(0, 0).text = "=homeln()";
    grid.at(0, 1).text = "=goal()";
    grid.at(3, 3).text = "data";
    window->show();
    Fl::flush();
    EXPECT_EQ(runs, 0);                                         // drawn, evaluated, but not run inside the draw
    for (int i = 0; i < 400 && runs == 0; ++i) Fl::wait(0.05);  // a loaded machine may take a while
    EXPECT_EQ(runs, 1);                                         // two formulas asked in one redraw: one run
    EXPECT_FALSE(during_draw);
    EXPECT_EQ(cold_start, 1);
    calculator = nullptr;
    draw_inserts = nullptr;
    home_loan_request = nullptr;
}
