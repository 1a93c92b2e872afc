// Bytes as a sheet text read into a small grid, then written back and read again: nothing may crash, hang,
// write outside the grid or grow without bound, and what was written must read back without a message.
#include "sheet/Cells.h"
#include "sheet/Dialogs.h"
#include "sheet/Formats.h"
#include "sheet/Formula.h"
#include "sheet/Inserts.h"
#include "sheet/SheetText.h"
#include "sheet/Settings.h"
#include "sheet/Spreadsheet.h"

#include <FL/Fl_Window.H>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Spreadsheet* sheet = [] {
        trace_out = nullptr;
        show_message = [](const std::string&) {};
        number_parser();
        string_parser();
        install_inserts();
        sheet_texts.resize(2);
        sheet_names.resize(2);
        auto* s = new Spreadsheet(0, 0, 400, 300);
        return s;
    }();
    grid = CellGrid(1, 1);
    grid.resize_columns(6);
    grid.resize_rows(9);
    sheet->rows(9);
    sheet->cols(6);
    sheet->row_height_all(25);
    sheet->col_width_all(80);
    active_rows = 9;
    active_cols = 6;
    sheet_texts.at(1) = std::string(reinterpret_cast<const char*>(data), size);
    get_sheet_text(*sheet, 1);
    // The grid keeps its size whatever the text says.
    if (grid.rows() != 9 || grid.columns() != 6) std::abort();
    put_sheet_text(*sheet, 0);
    std::string written = sheet_texts.at(0);
    int bad = 0;
    show_message = [&](const std::string&) { ++bad; };
    for (int k = 0; k < grid.cells().count(); ++k) grid.cells().at(k) = Cells{};
    get_sheet_text(*sheet, 0);
    show_message = [](const std::string&) {};
    // Cell texts holding the separator or a line end cannot be read back (the format has no quoting).
    bool plain = true;
    for (int k = 0; k < grid.cells().count(); ++k) {
        const std::string& t = grid.cells().at(k).text;
        if (t.find('`') != std::string::npos || t.find('\n') != std::string::npos) plain = false;
    }
    for (const auto& [key, d] : dwgmap)
        if (d.text.find('`') != std::string::npos || d.text.find('\n') != std::string::npos) plain = false;
    if (bad && plain && written.find('\r') == std::string::npos) std::abort();
    return 0;
}
