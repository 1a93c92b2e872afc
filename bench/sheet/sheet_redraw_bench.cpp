// A sheet of 10,000 formulas (range sums and references) evaluated cell by cell in drawing order, the way
// a full redraw of the grid evaluates them; prints formulas per second.
#include "sheet/Cells.h"
#include "sheet/Formats.h"
#include "sheet/Formula.h"
#include "sheet/Settings.h"

#include <chrono>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    int passes = argc > 1 ? std::atoi(argv[1]) : 5;
    if (passes < 1) passes = 1;
    const int rows = 500, number_cols = 10, formula_cols = 20;
    grid = CellGrid(1, 1);
    grid.resize_columns(number_cols + formula_cols);
    grid.resize_rows(rows);
    number_parser();
    string_parser();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < number_cols; ++c) grid.at(r, c).text = std::to_string(r * number_cols + c + 1);
        std::string n = std::to_string(r + 1);
        for (int c = number_cols; c < number_cols + formula_cols; ++c) {
            std::string f;
            switch (c % 4) {
                case 0: f = "=sum(a" + n + ":j" + n + ")"; break;                        // a row of ten
                case 1: f = "=sum(a1:a" + std::to_string(r % 20 + 1) + ")*2"; break;     // a column piece
                case 2: f = "=" + col_letters(c - 1, 'a') + n + "+b" + n + "/3"; break;  // the cell to the left
                default: f = "=(c" + n + "-d" + n + ")^2+sqrt(e" + n + ")"; break;
            }
            grid.at(r, c).text = f;
        }
    }
    const long formulas = long(rows) * formula_cols;
    trace_out = nullptr;  // the trace line of every evaluation would dominate the time

    double best = 0;
    std::size_t shown = 0;
    for (int p = 0; p < passes; ++p) {
        auto t0 = std::chrono::steady_clock::now();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < number_cols + formula_cols; ++c) shown += std::string(display_text(r, c)).size();
        auto t1 = std::chrono::steady_clock::now();
        double s = std::chrono::duration<double>(t1 - t0).count();
        double rate = formulas / s;
        std::printf("pass %d: %ld formulas in %.3f s, %.0f formulas per second\n", p + 1, formulas, s, rate);
        if (rate > best) best = rate;
    }
    std::printf("best: %.0f formulas per second (%zu characters shown)\n", best, shown);
    return 0;
}
