// A real sheet widget in a window on a private X server, for the tests of commands that work on it.
#pragma once

#include "sheet/Calculators.h"
#include "sheet/CellAccess.h"
#include "sheet/GasFlow.h"
#include "sheet/Menus.h"
#include "sheet/SheetTestSupport.h"
#include "sheet/Selection.h"
#include "sheet/Spreadsheet.h"
#include "toolkit-dos/testing/XDriver.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

#include <memory>

// Gives a test a table of 12 rows and 8 columns over a grid of the same size, rows 25 high and
// columns 80 wide. A derived fixture calls this SetUp first and this TearDown last, since the
// widget exists only between them.
class WidgetFixture : public SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        ASSERT_TRUE(display.ok());
        sheet_names.resize(3);
        selected_sheet = 0;
        window = std::make_unique<Fl_Double_Window>(600, 400, "sheet test");
        // The new window is still the current group, so it becomes the sheet's parent and owner:
        // resetting the window deletes the sheet too, and a plain pointer is enough here.
        sheet = new Spreadsheet(20, 55, 560, 300);
        sheet->when(FL_WHEN_CHANGED | FL_WHEN_RELEASE);
        sheet->row_header(1);
        sheet->col_header(1);
        sheet->col_header_height(18);
        sheet->row_header_width(40);
        grid = CellGrid(1, 1);
        grid.resize_columns(8);
        grid.resize_rows(12);
        sheet->rows(12);
        sheet->cols(8);
        sheet->row_height_all(25);
        sheet->col_width_all(80);
        window->end();
        select(-1, -1, -1, -1);
        input_history.clear();
        zoom = 100;
    }
    void TearDown() override {
        window.reset();
        SheetFixture::TearDown();
    }
    void select(int top, int left, int bottom, int right) {
        // Set in both places because drawing copies the widget's selection over these globals at
        // the start of a page.
        sel_top = top, sel_left = left, sel_bottom = bottom, sel_right = right;
        sheet->set_selection(top, left, bottom, right);
    }
    // A click on a cell as the table reports it.
    void open_cell(int row, int col) { sheet->do_callback(Fl_Table::CONTEXT_CELL, row, col); }
    std::string text(int row, int col) { return grid.at(row, col).text; }

    // Declared before the window so that it is destroyed after it.
    tkdos::testing::PrivateDisplay display;
    std::unique_ptr<Fl_Double_Window> window;
    Spreadsheet* sheet = nullptr;
};

// A 26-column, 40-row sheet with the calculators installed and their working values reset.
class CalculatorSheetFixture : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        install_calculators();
        grid = CellGrid(1, 1);
        grid.resize_columns(26);
        grid.resize_rows(40);
        sheet->rows(40);
        sheet->cols(26);
        gas = GasValues{};
        the_sheet = sheet;
    }
    void TearDown() override {
        // Cleared before the base class deletes the widget it points to.
        the_sheet = nullptr;
        cold_start = 1;
        WidgetFixture::TearDown();
    }
};
