// Bytes as the texts of a few cells: the first line is the cell being drawn, the others its neighbours.
// Every cell is shown as a redraw shows it; nothing may crash, hang or grow without bound.
#include "sheet/Cells.h"
#include "sheet/Formats.h"
#include "sheet/Formula.h"
#include "sheet/Settings.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        trace_out = nullptr;
        grid = CellGrid(1, 1);
        grid.resize_columns(10);
        grid.resize_rows(10);
        number_parser();
        string_parser();
        return true;
    }();
    (void)ready;
    std::string in(reinterpret_cast<const char*>(data), size);
    for (int k = 0; k < grid.cells().count(); ++k) grid.cells().at(k) = Cells{};
    valmap.clear();
    fmtmap.clear();
    int cell = 0;
    std::size_t start = 0;
    while (start <= in.size() && cell < 6) {
        std::size_t nl = in.find('\n', start);
        std::string line = in.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        Cells& c = grid.at(cell / 3, cell % 3);
        c.text = line.substr(0, 1000);
        if (cell == 5) {
            // The last line may carry a cell format instead of a text.
            c.clear_bitA(FA_FORMAT);
            fmtmap["c2"] = line;
            c.text = "3.25";
        }
        ++cell;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    for (int pass = 0; pass < 2; ++pass)
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) display_text(r, c);
    return 0;
}
