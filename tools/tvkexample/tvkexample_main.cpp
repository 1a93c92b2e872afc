// Writes the example workbook of the pipe network: the solver's forms, a gas, and a network of a main line
// with a looper, a branch line and a ring main, ready for Run. The file names sheet 1 "pipe network" and
// the network calculator as the function that Run continues.
#include "sheet/CellAccess.h"
#include "sheet/Calculators.h"
#include "sheet/Formats.h"
#include "sheet/Settings.h"
#include "sheet/SheetText.h"
#include "sheet/Spreadsheet.h"
#include "sheet/Workbook.h"

#include <cstdio>
#include <string>

namespace {

struct Row {
    const char* ident;
    const char* name;
    // Empty texts are left empty: the solver carries the row above down into them.
    const char *pup, *flow, *brflow, *diam, *length, *el;
};

const Row network[] = {
    {"A1", "inlet station", "5000", "80000", "", "400", "5", "100"},
    {"A2", "loop take-off", "", "", "", "", "", ""},
    {"A3", "town west", "", "", "4000", "", "", ""},
    {"A4", "", "", "", "", "", "", ""},
    {"A5", "loop rejoins", "", "", "", "", "", ""},
    {"A6", "branch take-off", "", "", "2000", "", "", ""},
    {"A7", "ring take-off", "", "", "", "", "", ""},
    {"A8", "ring rejoins", "", "", "", "", "", ""},
    {"A9", "end of main", "", "", "1500", "", "", "120"},
    {".", "", "", "", "", "", "", "120"},
    {"L1<A2", "looper", "", "", "", "250", "", ""},
    {"L2", "village", "", "", "3000", "", "", ""},
    {"L3>A5", "", "", "", "", "", "", "110"},
    {".", "", "", "", "", "", "", ""},
    {"B1<A6", "branch", "", "", "", "200", "8", ""},
    {"B2", "works", "", "", "500", "", "", ""},
    {"B3", "end of branch", "", "", "", "", "", "90"},
    {".", "", "", "", "", "", "", "90"},
    {"R1<A7", "ring", "", "", "", "150", "3", ""},
    {"R2", "estate north", "", "", "1500", "", "", ""},
    {"R3", "school", "", "", "1000", "", "", ""},
    {"R4<A8", "estate south", "", "", "800", "", "", "118"},
    {".", "", "", "", "", "", "", ""},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tvkexample OUTPUT.tvk\n");
        return 2;
    }
    trace_out = nullptr;
    sheet_clock = [] { return std::time_t(1798761600); };  // a fixed stamp: the same bytes on every build
    install_sheet_texts();
    sheet_texts.resize(5);
    sheet_names.resize(5);
    for (int i = 0; i < 5; ++i) sheet_names.at(i) = "Sheet " + std::to_string(i + 1);
    grid = CellGrid(1, 1);
    grid.resize_columns(50);
    grid.resize_rows(100);
    Spreadsheet sheet(0, 0, 1200, 600);
    sheet.rows(100);
    sheet.cols(50);
    sheet.row_height_all(25);
    sheet.col_width_all(80);
    for (int i = 1; i < 5; ++i) put_sheet_text(sheet, i);

    cold_start = 1;
    pipenetwork_run(sheet);  // the forms and the defaults, on a blank sheet
    set_cell_text(sheet, "b2", "0.6");
    set_cell_text(sheet, "b6", "38.5");
    set_cell_text(sheet, "b9", "y");
    set_cell_text(sheet, "m4", "0.95");
    set_cell_text(sheet, "n4", "20");
    set_cell_text(sheet, "p4", "15");
    int row = 4;
    for (const Row& r : network) {
        const std::pair<const char*, const char*> cells[] = {{"e", r.ident},  {"f", r.name},   {"h", r.pup},
                                                             {"j", r.flow},   {"k", r.brflow}, {"l", r.diam},
                                                             {"o", r.length}, {"r", r.el}};
        for (auto [col, text] : cells)
            if (*text) set_cell_text(sheet, row, col, text);
        ++row;
    }
    current_function = 812;
    file_name = argv[1];
    if (save_workbook(sheet) != 1) {
        std::fprintf(stderr, "tvkexample: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
