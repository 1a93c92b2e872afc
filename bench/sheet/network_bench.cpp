// A pipe network of 1,000 segments: a trunk line of 1,100 rows, 50 loops along it and 949 branch lines off
// it. The run array is built once; then each continuation run (elevation profile and pressure run) is
// timed. Prints the time per run and the passes it took. Needs a display (the sheet widget keeps the sizes).
#include "sheet/CellAccess.h"
#include "sheet/Calculators.h"
#include "sheet/Cells.h"
#include "sheet/Dialogs.h"
#include "sheet/PressureRun.h"
#include "sheet/Settings.h"
#include "sheet/Spreadsheet.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Segment keys of four letters, apart from the trunk's "A".
std::string key(char first, int n) {
    std::string k(1, first);
    for (int d : {676, 26, 1}) k += char('A' + n / d % 26);
    return k;
}

}  // namespace

int main(int argc, char** argv) {
    int passes = argc > 1 ? std::atoi(argv[1]) : 3;
    if (passes < 1) passes = 1;
    const int trunk = 1100, loops = 50, branches = 949;
    trace_out = nullptr;
    show_message = [](const std::string& m) { std::fprintf(stderr, "message: %s\n", m.c_str()); };
    ask_text = [](const std::string&, const std::string&) { return std::optional<std::string>(); };
    const int rows = 8200, cols = 26;
    grid = CellGrid(1, 1);
    grid.resize_columns(cols);
    grid.resize_rows(rows);
    sheet_names.resize(1);
    Spreadsheet sheet(0, 0, 800, 600);
    sheet.rows(rows);
    sheet.cols(cols);
    cold_start = 1;
    pipenetwork_run(sheet);

    auto row_text = [&](int row, const char* col, const std::string& text) { set_cell_text(sheet, row, col, text); };
    int row = 4;
    // The trunk: 0.1 km rows of 600 mm.
    for (int k = 1; k <= trunk; ++k, ++row) {
        row_text(row, "e", "A" + std::to_string(k));
        if (k == 1) {
            for (auto [col, v] : {std::pair{"h", "7000"},
                                  {"j", "50000"},
                                  {"l", "600"},
                                  {"m", "0.95"},
                                  {"n", "20"},
                                  {"o", "0.1"},
                                  {"p", "15"}})
                row_text(row, col, v);
        }
    }
    row_text(row++, "e", ".");
    // Loops from trunk row 20j + 3 to 20j + 7, and branches off the other trunk rows, each taking 10 sm3/h.
    auto loop_start = [](int j) { return 20 * j + 3; };
    for (int j = 0; j < loops; ++j) {
        std::string k = key('L', j);
        row_text(row, "e", k + "1<A" + std::to_string(loop_start(j)));
        row_text(row, "l", "300");
        row_text(row, "o", "0.2");
        ++row;
        row_text(row++, "e", k + "2>A" + std::to_string(loop_start(j) + 4));
        row_text(row, "e", ".");
        row_text(row++, "l", "600");
    }
    int made = 0;
    for (int t = 2; t <= trunk && made < branches; ++t) {
        if (t % 20 == 3 || t % 20 == 7) continue;  // take-off and rejoin rows of the loops
        set_cell_text(sheet, 3 + t, "k", "10");
        std::string k = key('B', made);
        row_text(row, "e", k + "1<A" + std::to_string(t));
        row_text(row, "l", "100");
        row_text(row, "o", "1");
        ++row;
        row_text(row++, "e", k + "2");
        row_text(row, "e", ".");
        row_text(row, "l", "600");
        row_text(row++, "o", "0.1");
        ++made;
    }
    std::printf("network: %d rows, %d segments (1 trunk, %d loops, %d branches)\n", row - 4, 1 + loops + made, loops,
                made);

    set_cell_text(sheet, "b9", "y");
    cold_start = 0;
    auto t0 = std::chrono::steady_clock::now();
    pipenetwork_run(sheet);
    auto t1 = std::chrono::steady_clock::now();
    std::printf("building the run array and the first run: %.2f s, %ld segments, %d passes\n",
                std::chrono::duration<double>(t1 - t0).count(), get_cell_int(sheet, "b11"), runs);

    set_cell_text(sheet, "b9", "n");
    double best = 1e300;
    for (int p = 0; p < passes; ++p) {
        auto a = std::chrono::steady_clock::now();
        pipenetwork_run(sheet);
        auto b = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(b - a).count());
    }
    const int R = std::max(row - 4 + 9, 20);
    int failed = 0;
    for (int i = 0; i < segments; ++i) {
        bool bad = get_cell_text(sheet, R + i, 14) != "Yes";
        failed += bad;
        if (bad && std::getenv("NETWORK_BENCH_LIST"))
            std::printf("%s %s %s %s %s %s\n", get_cell_text(sheet, R + i, 1).c_str(),
                        get_cell_text(sheet, R + i, 2).c_str(), get_cell_text(sheet, R + i, 5).c_str(),
                        get_cell_text(sheet, R + i, 6).c_str(), get_cell_text(sheet, R + i, 7).c_str(),
                        get_cell_text(sheet, R + i, 12).c_str());
    }
    std::printf(
        "continuation run (profile and pressure run): %.3f s per run, %d passes, %d of %d segments not "
        "consistent\n",
        best, runs, failed, segments);
    return 0;
}
