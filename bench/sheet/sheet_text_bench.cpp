// A 1000 × 50 sheet of varied texts and settings written into a sheet text and read back, as a sheet switch
// does it; prints the text's size and the cells per second of each direction. Needs a display (the sheet
// widget keeps the sizes).
#include "sheet/Cells.h"
#include "sheet/Inserts.h"
#include "sheet/Settings.h"
#include "sheet/SheetText.h"
#include "sheet/Spreadsheet.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    int passes = argc > 1 ? std::atoi(argv[1]) : 5;
    if (passes < 1) passes = 1;
    const int rows = 1000, cols = 50;
    trace_out = nullptr;
    install_inserts();
    sheet_texts.resize(2);
    sheet_names.resize(2);
    grid = CellGrid(1, 1);
    grid.resize_columns(cols);
    grid.resize_rows(rows);
    Spreadsheet sheet(0, 0, 800, 600);
    sheet.rows(rows);
    sheet.cols(cols);
    sheet.row_height_all(25);
    sheet.col_width_all(80);
    auto fill = [&] {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                Cells& cell = grid.at(r, c);
                cell.text = (r + c) % 3 ? std::to_string(r * cols + c) : std::string();
                cell.precision = uint8_t(c % 5);
                cell.font = uint8_t(r % 2);
            }
    };
    fill();
    double best_put = 0, best_get = 0;
    std::size_t size = 0;
    for (int p = 0; p < passes; ++p) {
        auto t0 = std::chrono::steady_clock::now();
        put_sheet_text(sheet, 1);
        auto t1 = std::chrono::steady_clock::now();
        size = sheet_texts.at(1).size();
        get_sheet_text(sheet, 1);
        auto t2 = std::chrono::steady_clock::now();
        double cells = double(rows) * cols;
        best_put = std::max(best_put, cells / std::chrono::duration<double>(t1 - t0).count());
        best_get = std::max(best_get, cells / std::chrono::duration<double>(t2 - t1).count());
    }
    std::printf("sheet text of %d x %d cells: %zu bytes; write %.0f cells/s, read %.0f cells/s\n", rows, cols, size,
                best_put, best_get);
    return 0;
}
