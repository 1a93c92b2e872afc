// A formula summing a column, =sum(a1:aN), evaluated as a redraw does, for columns of 1,000, 10,000 and 100,000
// numbers; prints the time per cell of the range against a plain loop that reads each cell's text as a number
// and adds it up (the least any sheet keeping texts must do).
#include "sheet/Cells.h"
#include "sheet/Formula.h"
#include "sheet/Settings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

template <class F>
double BestNs(int rounds, F&& f) {
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

}  // namespace

int main() {
    trace_out = nullptr;
    number_parser();
    std::printf("%-8s %14s %14s %7s  %s\n", "cells", "formula/cell", "plain/cell", "ratio", "sum");
    int status = 0;
    for (int n : {1000, 10000, 100000}) {
        grid = CellGrid(1, 1);
        grid.resize_columns(2);
        grid.resize_rows(n + 1);
        valmap.clear();
        constmap.clear();
        for (int r = 0; r < n; ++r) grid.at(r, 0).text = std::to_string(r % 1000) + "." + std::to_string(r % 7);
        const std::string formula = "=sum(a1:a" + std::to_string(n) + ")";
        std::string value;
        const int rounds = n >= 100000 ? 5 : 20;
        const double ours = BestNs(rounds, [&] { value = evaluate(formula, n, 1); });
        double total = 0;
        const double plain = BestNs(rounds, [&] {
            total = 0;
            for (int r = 0; r < n; ++r) total += std::atof(grid.at(r, 0).text.c_str());
        });
        char expect[64];
        std::snprintf(expect, sizeof expect, "%.18g", total);
        std::printf("%-8d %11.1f ns %11.1f ns %7.2f  %s%s\n", n, ours / n, plain / n, ours / plain, value.c_str(),
                    value == expect ? "" : "   (DIFFERS FROM THE PLAIN SUM)");
        if (value != expect) status = 1;
    }
    return status;
}
