// The pipe-network solver's forms: gas properties and run controls in columns A to C, the pipe table from
// E2, and the pipe rows loaded into the gas working values with values carried down from the rows above.
#include "sheet/CellAccess.h"
#include "sheet/Calculators.h"
#include "sheet/Dialogs.h"
#include "sheet/Elevation.h"
#include "sheet/GasFlow.h"
#include "sheet/Menus.h"
#include "sheet/PressureRun.h"
#include "sheet/Settings.h"
#include "sheet/Spreadsheet.h"

#include <algorithm>
#include <ctime>
#include <string>

// Lays out the forms of sheet 1 and prepares a pressure run. A "y" in b9 builds a new run array
// below the pipe table; otherwise the counts kept in b10 and b11 locate the existing one. Gas
// defaults and blank pipe cells are then filled in, and mainpressrun computes the segments. The
// steps share the globals gas, sections, segments and runarray_row, so their order matters: the
// run needs the filled table and calls load_pipe_row again for the rows it computes.
int pipe_first_row = 4;
int pipe_first_col = 5;

namespace {

struct PipeColumn {
    const char* letters;
    const char* title;
    const char* unit;
    int precision;  // -1: left as it is
};
// The letters must agree with the column numbers the pressure run uses: g is 7 (KP), x is 24
// (DENSITY). Columns u to w have no entry, so setup_Pipe gives them no title, unit or precision.
const PipeColumn pipe_columns[] = {
    {"e", "ident", "", -1},       {"f", "name", "", -1},       {"g", "kp", "", 0},           {"h", "Pup", "kPag", 0},
    {"i", "Pdown", "kPag", 0},    {"j", "flow", "sm3/hr", 0},  {"k", "brflow", "sm3/hr", 0}, {"l", "diam", "mm", 1},
    {"m", "dragf", "-", 2},       {"n", "rough", "micron", 0}, {"o", "length ", "km", 1},    {"p", "temp", "dC", 0},
    {"q", "z", "-", 3},           {"r", "el data", "m", 0},    {"s", "el calc", "m", 0},     {"t", "deltah", "m", 0},
    {"x", "density", "kg/m3", 2}, {"y", "head", "kPa", 2},
};

// A number of the gas table: 0 (or no number) gives the default, which is written back.
double gas_property(Spreadsheet& s, const char* cell, double fallback) {
    double v = get_cell_double(s, cell);
    // A typed 0 cannot be told from a blank cell: 0 in b3 becomes 1 % v/v.
    if (v == 0) {
        v = fallback;
        set_cell_double(s, cell, v);
    }
    return v;
}

}  // namespace

void setup_Gas(Spreadsheet& s) {
    const char* rows[][3] = {{"2", "S.G.", "-"},
                             {"3", "N2", "%v/v"},
                             {"4", "CO2", "%v/v"},
                             {"5", "dyn viscosity", "microPa/s"},
                             {"6", "HHV", "MJ/m3"}};
    for (auto& r : rows) {
        int row = to_int(r[0]);
        set_cell_text(s, row, "a", r[1]);
        set_cell_text(s, row, "c", r[2]);
    }
    set_cell_precision(s, "b2", 3);
    set_block_precision(s, "b3", "b6", 2);
    set_block_textcolour(s, "a2", "c6", 136);
    set_block_align(s, "a2", "c6", 8);
    set_cell_cformat(s, "b8", "%5.2e");
    trace("setup_Gas\n");
}

void setup_Pipe(Spreadsheet& s) {
    for (const auto& c : pipe_columns) {
        set_cell_text(s, 2, c.letters, c.title);
        if (*c.unit) set_cell_text(s, 3, c.letters, c.unit);
    }
    pipe_first_row = 2 + 2;
    pipe_first_col = 5;
    trace("row and col offset %d %d\n", pipe_first_row, pipe_first_col);
    set_column_width(s, "a", 115);
    set_column_width(s, "b", 60);
    set_column_width(s, "c", 60);
    set_column_widths(s, "f", "z", 50);
    set_column_widths(s, "d", "e", 60);
    set_column_widths(s, "j", "k", 60);
    trace("setup_Pipe\n");
    for (const auto& c : pipe_columns) {
        // Skipped before the cast below, which would turn -1 into 255.
        if (c.precision < 0) continue;
        long col = col_from_letters(c.letters);
        // grid.at counts rows from 0, so sheet row 4 is index 3.
        for (int r = pipe_first_row - 1; r < grid.rows(); ++r) grid.at(r, col).precision = uint8_t(c.precision);
    }
}

// Converts sheet units to those of gas; a value that is not positive is replaced by what gas still
// holds from the last row loaded. With 200 mm in one row gas.D is 0.2, and a blank in the next row
// is filled with 200. Rows must therefore be loaded from the top down the first time; after that
// the cells hold their own values.
void load_pipe_row(Spreadsheet& s, int row) {
    double v = get_cell_double(s, row, "l");
    if (v > 0) gas.D = v / 1000;
    else set_cell_double(s, row, "l", gas.D * 1000);
    v = get_cell_double(s, row, "m");
    if (v > 0) gas.Df = v;
    else set_cell_double(s, row, "m", gas.Df);
    v = get_cell_double(s, row, "n");
    if (v > 0) gas.e = v / 1000000;
    else set_cell_double(s, row, "n", gas.e * 1000000);
    v = get_cell_double(s, row, "o");
    if (v > 0) gas.L = v * 1000;
    else set_cell_double(s, row, "o", gas.L / 1000);
    v = get_cell_double(s, row, "p");
    if (v > 0) gas.T = v + kelvin_offset;
    else set_cell_double(s, row, "p", gas.T - kelvin_offset);
    // Taken afresh on every load and not carried down. The reverse rows of the pressure run flip
    // the sign of gas.H after loading, and the next load undoes that.
    gas.H = get_cell_double(s, row, "t");
}

void fill_pipe_table(Spreadsheet& s, int sections) {
    // Rows whose ident starts with "." are passed over, so here they neither receive values nor
    // hand any on.
    for (int row = pipe_first_row; row < pipe_first_row + sections; ++row)
        if (get_cell_text(s, row, pipe_first_col).rfind(".", 0) != 0) load_pipe_row(s, row);
}

bool take_network_sheet(Spreadsheet& s) {
    if (grid_sheet != 0) run_command(1);  // the network lives in sheet 1, whichever sheet is in view
    // Checked again because the command may have left another sheet in view.
    if (grid_sheet != 0) return false;
    const bool network_form = get_cell_text(s, "a2") == "S.G." && get_cell_text(s, "e2") == "ident";
    bool empty = true;
    for (long k = 0; k < grid.cells().count() && empty; ++k) empty = grid.cells().at(k).text.empty();
    if (network_form || empty) return true;
    std::string question = "The pipe network writes its forms into sheet 1 \"" + sheet_names.at(0) +
                           "\", which holds other data.\nWrite over it?";
    // Without a dialog hook the answer is no, and other data stays untouched.
    return ask_choice && ask_choice(question, "Cancel", "Write over it") == 1;
}

void pipenetwork_run(Spreadsheet& s) {
    sheet_names.at(0) = "pipe network";
    setup_Gas(s);
    setup_Pipe(s);
    set_cell_text(s, "a9", "New runarray y/n?");
    set_cell_text(s, "a10", "sectns");
    set_cell_text(s, "a11", "segs");
    set_cell_text(s, "a8", "iteration tolerance");
    std::string answer = get_cell_text(s, "b9");
    if (!answer.empty() && (answer[0] == 'y' || answer[0] == 'Y')) {
        if (!count_sections(s)) return;
        // The array starts at row 20 or lower down: 5 sections give 20, 30 sections give 39, clear
        // of a table ending at row 33. The branch for an existing array must use the same formula,
        // or it would look in the wrong rows.
        runarray_row = std::max(sections + 9, 20);
        segments = count_segments(s);
        if (segments == 0) return;
        // Rows past the grid's last one would all fall on it: the run array would overwrite itself.
        const int needed = runarray_row + 2 * segments + 1;
        // With the array at row 39 and 4 segments, needed is 48.
        if (needed > grid.rows()) {
            std::string why = "the run array needs rows down to " + std::to_string(needed) + ", the sheet has " +
                              std::to_string(grid.rows()) + ": add rows (Edit, Preferences, no of rows)";
            trace("%s\n", why.c_str());
            if (show_message) show_message(why);
            segments = 0;
            return;
        }
        for (int r = runarray_row; r < runarray_row + 2 * segments; ++r)
            for (int c = 1; c <= 14; ++c) set_cell_text(s, r, c, "");
        place_runarray_titles(s);
        segments = find_segments(s);
        if (segments == 0 || !analyse_runarray(s, runarray_row)) return;
        if (!order_segments(s)) {
            segments = 0;
            return;
        }
        elevation_profile(s);
        // These two counts are all that a later run without "y" has to find the array again.
        set_cell_int(s, "b10", long(sections));
        set_cell_int(s, "b11", long(segments));
    } else {
        // The table can hold no more sections than the grid has rows.
        sections = int(std::clamp<long>(get_cell_int(s, "b10"), 0, grid.rows()));
        segments = int(std::clamp<long>(get_cell_int(s, "b11"), 0, grid.rows()));
        runarray_row = std::max(sections + 9, 20);
        elevation_profile(s);
    }
    gas.G = gas_property(s, "b2", 0.625);
    gas.N2 = gas_property(s, "b3", 1.0);
    gas.CO2 = gas_property(s, "b4", 2.0);
    // The cell keeps 11 while gas.mu gets 0.000011.
    gas.mu = gas_property(s, "b5", 11.0) / 1000000;
    gas.HHV = gas_property(s, "b6", 39.0);
    set_cell_cformat(s, "b8", "%5.2e");
    // Called only to put the default in b8; mainpressrun reads the tolerance from that cell
    // itself.
    gas_property(s, "b8", 1e-05);
    // Must come before the run, which refuses to start when a computed row lacks a diameter, drag
    // factor, roughness, length or temperature.
    fill_pipe_table(s, sections);
    if (!cold_start) trace(" Normal continuation of pipeline network with number of segments = %d\n", segments);
    if (segments == 0) return;
    std::clock_t started = std::clock();
    mainpressrun(s);
    // Processor time in clock ticks, not seconds.
    long cycles = long(std::clock() - started);
    trace("mainpressrun %ld clocks\n", cycles);
    // One row below the run count that mainpressrun writes: with the array at row 20 and 3
    // segments, that is row 24 under row 23.
    set_cell_text(s, runarray_row + segments + 1, 10, "Cycles");
    set_cell_int(s, runarray_row + segments + 1, 11, cycles);
}
