// The single-pipe gas-flow calculator: a form of quantities in metric (column D) and English (column H)
// units, solved for the variable of the row the user clicked.
#include "sheet/CellAccess.h"
#include "sheet/Calculators.h"
#include "sheet/Dialogs.h"
#include "sheet/GasFlow.h"
#include "sheet/Inserts.h"
#include "sheet/Menus.h"
#include "sheet/Selection.h"
#include "sheet/Settings.h"
#include "sheet/Spreadsheet.h"

#include <FL/Enumerations.H>

#include <cmath>
#include <cstdio>

namespace {

// Each factor turns a metric display unit into the English one by multiplication, and back by
// division: 1,000 kPa gauge × 0.145038 is 145.038 psi gauge. Powers of ten between display and
// working units are applied separately in the row converters.
constexpr double flow_factor = 0.863832;
constexpr double hhv_factor = 26.8392;
constexpr double energy_factor = 0.947817;
constexpr double psi_factor = 0.145038;
constexpr double inch_factor = 0.0393701;
constexpr double mile_factor = 0.6213727366498067;
constexpr double foot_factor = 3.28084;
constexpr double viscosity_factor = 0.671969;

// One row of the form: the working value, its metric display and its English display.
struct Row {
    // Points into the global gas record, so a value converted from a cell is at once what the
    // solvers work with.
    double* value;
    // The four converters go between a display unit and the working unit. Each from/to pair must
    // stay an exact inverse, or a value would drift each time it is written to a cell and read
    // back on the next run.
    double (*from_metric)(double);
    double (*to_metric)(double);
    double (*from_english)(double);
    double (*to_english)(double);
};

// Ties a form row to its field and units. Pressures are gauge on the form but absolute in gas, so
// atmosphere_kpa is added on the way in and taken off on the way out. Lengths and diameters are
// held in metres (500 mm becomes 0.5) and temperatures in kelvin (59 deg F is 15 deg C, plus
// kelvin_offset).
const Row& row_of(int r) {
    static const Row rows[] = {
        {&gas.Q, [](double d) { return d; }, [](double v) { return v; }, [](double h) { return h / flow_factor; },
         [](double v) { return v * flow_factor; }},
        {&gas.HHV, [](double d) { return d; }, [](double v) { return v; }, [](double h) { return h / hhv_factor; },
         [](double v) { return v * hhv_factor; }},
        {&gas.E, [](double d) { return d; }, [](double v) { return v; }, [](double h) { return h / energy_factor; },
         [](double v) { return v * energy_factor; }},
        {&gas.pu, [](double d) { return d + atmosphere_kpa; }, [](double v) { return v - atmosphere_kpa; },
         [](double h) { return h / psi_factor + atmosphere_kpa; },
         [](double v) { return (v - atmosphere_kpa) * psi_factor; }},
        {&gas.pd, [](double d) { return d + atmosphere_kpa; }, [](double v) { return v - atmosphere_kpa; },
         [](double h) { return h / psi_factor + atmosphere_kpa; },
         [](double v) { return (v - atmosphere_kpa) * psi_factor; }},
        {&gas.D, [](double d) { return d / 1000; }, [](double v) { return v * 1000; },
         [](double h) { return h / inch_factor / 1000; }, [](double v) { return v * inch_factor * 1000; }},
        {&gas.L, [](double d) { return d * 1000; }, [](double v) { return v / 1000; },
         [](double h) { return h / mile_factor * 1000; }, [](double v) { return v * mile_factor / 1000; }},
        {&gas.H, [](double d) { return d; }, [](double v) { return v; }, [](double h) { return h / foot_factor; },
         [](double v) { return v * foot_factor; }},
        {&gas.e, [](double d) { return d / 1000000; }, [](double v) { return v * 1000000; },
         [](double h) { return h / inch_factor / 1000000; }, [](double v) { return v * inch_factor * 1000000; }},
        {&gas.T, [](double d) { return d + kelvin_offset; }, [](double v) { return v - kelvin_offset; },
         [](double h) { return (h - 32) * 5 / 9 + kelvin_offset; },
         [](double v) { return (v - kelvin_offset) * 9 / 5 + 32; }},
        {&gas.mu, [](double d) { return d / 1000000; }, [](double v) { return v * 1000000; },
         [](double h) { return h / viscosity_factor / 1000000; },
         [](double v) { return v * viscosity_factor * 1000000; }},
    };
    // The table starts at sheet row 3, so r must lie in 3 to 13; there is no bounds check. A new
    // row has to be inserted in sheet order and the loops over 3 to 13 adjusted with it.
    return rows[r - 3];
}

// Fixed texts only: columns D and H are left out because they hold the values. The row number is
// kept as text so that one array type serves all six entries; pipeflow_form converts it with
// to_int.
const char* const form_texts[][6] = {
    // row, A, B, C, F, G
    {"3", " flow", "100-500,000", "std m3/hr", "100-500,000", "thousnd std cf/d"},
    {"4", " higher heating value", "36-40", "MJ/m3", "1,300-1,500", "btu/std cf"},
    {"5", " energy flow", "", "TJ/day", "", "billion btu/day"},
    {"6", " upstream pressure", "1,000-15,000", "kPa gauge", "150-2,000", "psi gauge"},
    {"7", " downstream pressure", "1,000-10,000", "kPa gauge", "150-1,500", "psi gauge"},
    {"8", " internal diameter ", "100-1,000", "mm", "4-40", "inch"},
    {"9", " length", "10-1,000", "km", "5-1,000", "mile"},
    {"10", " elevation difference", "+250 -250", "m", "+1,000 -1,000", "ft"},
    {"11", " pipe roughness", "10-40", "micron", "0.5-5", "inch x 1e3"},
    {"12", " temperature", "15-50", "deg C", "60-120", "deg F"},
    {"13", " dynamic viscosity", "~11", "Pa.s x 1e6", "~7.4", "lb/ft.s x1e6"},
    {"14", "", "", "common", "", ""},
    {"15", " S.G.", "0.6-0.7", "-", "", ""},
    {"16", " N2", "~1", "%v/v", "", ""},
    {"17", " CO2", "~2", "%v/v", "", ""},
    {"18", " dragfactor", "~0.95-1.0", "-", "", ""},
    {"19", " calculated z", "0.8-0.9", "-", "", ""},
};

// These quantities have no English counterpart, so they go to column D alone, without conversion.
void write_common(Spreadsheet& s) {
    set_cell_double(s, "d15", gas.G);
    set_cell_double(s, "d16", gas.N2);
    set_cell_double(s, "d17", gas.CO2);
    set_cell_double(s, "d18", gas.Df);
    set_cell_double(s, "d19", gas.z);
}

}  // namespace

// Lays out the form from an empty sheet and fills it with the default figures. The clearing must
// come first, since it would otherwise undo the layout, and the values are written last, once the
// formats are in place. Nothing is solved here; pipeflow_run calls pipeflow_solve next.
void pipeflow_form(Spreadsheet& s) {
    trace("cold start of pipeflow\n");
    clear_all(s);
    set_row_height(s, "1", 100);
    clear_column_number_format(s, "b");
    clear_column_number_format(s, "f");
    set_column_width(s, "a", 240);
    set_column_widths(s, "b", "d", 100);
    set_column_widths(s, "f", "h", 100);
    set_column_align(s, "a", 4);
    for (const char* c : {"b", "e", "f"}) set_column_align(s, c, 0);

    set_cell_text(s, "a1", "Flow of natural gas in a pipe");
    set_cell_align(s, "a1", 128);
    set_cell_font_and_size(s, "a1", 9, 12);
    set_cell_textcolour(s, "a1", 60);
    set_cell_fontsize(s, "a1", 16);
    set_cell_font_and_size(s, "d3", 10, 12);
    set_cell_font_and_size(s, "h3", 10, 12);
    set_cell_textcolour(s, "a3", 60);
    set_block_textcolour(s, "a6", "a9", 60);
    set_block_font(s, "d6", "d9", 10);
    set_block_font(s, "h6", "h9", 10);

    set_cell_text(s, "b1", "based on American Gas Association equation");
    set_cell_align(s, "b1", 128);
    set_cell_font_and_size(s, "b1", 10, 12);
    set_cell_textcolour(s, "b1", 60);
    set_cell_textcolour(s, "d19", 88);

    set_cell_text(s, "a2", " variable");
    set_block_font(s, "a2", "h2", 9);

    set_cell_precision(s, "d3", 2);
    set_cell_precision(s, "h3", 2);
    const char* precisions[][3] = {{"d3", "f3", "0"},  {"d4", "f4", "1"},   {"d5", "f7", "0"},  {"d8", "f8", "1"},
                                   {"d9", "f10", "0"}, {"d12", "f12", "0"}, {"d19", "f19", "3"}};
    // The character becomes its digit, '3' - '0' being 3, so an entry in this table can only be a
    // single digit.
    for (auto& p : precisions) set_block_precision(s, p[0], p[1], p[2][0] - '0');

    for (auto& r : form_texts) {
        int row = to_int(r[0]);
        set_cell_text(s, row, "a", r[1]);
        set_cell_text(s, row, "b", r[2]);
        set_cell_text(s, row, "c", r[3]);
        set_cell_text(s, row, "f", r[4]);
        set_cell_text(s, row, "g", r[5]);
    }
    set_cell_text(s, "b2", "typical value");
    set_cell_text(s, "c2", "metric units");
    set_cell_text(s, "d2", "actual value");
    set_cell_text(s, "f2", "typical value");
    set_cell_text(s, "g2", "english units");
    set_cell_text(s, "h2", "actual value");
    set_cell_font_and_size(s, "c14", 9, 12);

    // The two blocks cover the label columns B, C, F and G; the value columns D and H stay outside
    // them because the user types there.
    lock_block(s, "b1", "c20");
    lock_block(s, "f1", "g20");

    // With no dialog hook set, or when the question is cancelled, there is no answer and
    // units_metric keeps its earlier setting.
    auto answer = ask_text ? ask_text("Input units - metric/english ?", "m") : std::nullopt;
    if (answer) {
        // An empty answer becomes a space, which counts as metric like everything else that does
        // not start with E or e.
        char first = answer->empty() ? ' ' : (*answer)[0];
        units_metric = first == 'E' || first == 'e' ? 0 : 1;
        trace("%c%s", first, units_metric ? "  Using Metric units\n" : "  Using English units\n");
    }

    // Replaces the whole record, so figures from an earlier calculation are lost. It has to
    // precede the loop, which shows each working value in both unit systems.
    gas = gas_defaults();
    for (int r = 3; r <= 13; ++r) {
        const Row& row = row_of(r);
        set_cell_double(s, r, "d", row.to_metric(*row.value));
        set_cell_double(s, r, "h", row.to_english(*row.value));
    }
    write_common(s);

    std::string guide = std::string(" Guide:\n") + " 1.Change data according to initial units choice\n" +
                        " 2.Choose a variable by clicking in row (3,6,7,8,or 9)\n" +
                        " 3.Press Run or Alt-Z to recalculate that variable";
    // A drawing stores its fill in 16 bits. fl_rgb_color packs red, green and blue above a zero
    // index byte, so the low half keeps only blue: 191 gives 0xBF00, which is -16640 as an
    // int16_t.
    int pale = int16_t(fl_rgb_color(250, 255, 191) & 0xffffu);
    // Row 15 and column 5 count from zero, so the note starts at cell f16; 513 is INSERT_NOTE.
    add_drawing(s, 1, 15, 5, 4, 2, 513, guide, _FL_RSHADOW_BOX, 0, 1, pale, 4, 12, 0, 140);
    sheet_names.at(0) = "pipe flow equations";
}

// Reads the form into gas, solves for the variable of the clicked row and writes the result in
// both unit systems. The cells are the source of the inputs: what gas held for rows 3 to 13 and 15
// to 18 is overwritten from them before a solver runs.
void pipeflow_solve(Spreadsheet& s) {
    if (!cold_start) trace("continuation run of pipeflow\n");
    // Removes the marker and the highlight of the previous run, so that only the variable solved
    // now stands out. The colour reset stops at row 18, which leaves d19 with the colour the form
    // gave it.
    set_block_text(s, "e3", "e9", "");
    set_block_textcolour(s, "d3", "d18", 136);
    set_block_textcolour(s, "h3", "h18", 136);
    set_cell_textcolour(s, "a3", 60);
    set_block_textcolour(s, "a6", "a9", 60);
    set_cell_font_and_size(s, "a3", 9, 12);
    set_block_font(s, "a6", "a9", 9);

    // click_row counts from zero while the form rows follow the sheet's labels: a click on index 5
    // means row 6, the upstream pressure.
    int r = click_row + 1;
    switch (r) {
        case 3: trace("flow"); break;
        case 6: trace("pup"); break;
        case 7: trace("pdown"); break;
        case 8: trace("diam"); break;
        case 9: trace("length"); break;
        default: break;
    }
    // The heading of the unit system being read is highlighted and the other one set back, so the
    // user sees which column counts as input.
    if (!units_metric) {
        trace(" english units input\n");
        set_cell_textcolour(s, "g2", 88);
        set_cell_textcolour(s, "c2", 136);
    } else {
        trace(" metric input\n");
        set_cell_textcolour(s, "c2", 88);
        set_cell_textcolour(s, "g2", 136);
    }
    // Only the column of the chosen units is read; the other is rewritten from it, so a figure
    // typed there is lost. In metric mode, 100 in d8 puts 0.1 in gas.D and 3.93701 in h8.
    for (int row = 3; row <= 13; ++row) {
        const Row& form = row_of(row);
        if (units_metric) {
            *form.value = form.from_metric(get_cell_double(s, row, "d"));
            set_cell_double(s, row, "h", form.to_english(*form.value));
        } else {
            *form.value = form.from_english(get_cell_double(s, row, "h"));
            set_cell_double(s, row, "d", form.to_metric(*form.value));
        }
    }
    // The message cells speak of this run only: a message left from an earlier run would stand beside
    // values it no longer describes.
    set_cell_text(s, "g7", "");
    set_cell_text(s, "g19", "");
    // Tested on the pressures as entered, before a solver replaces one of them. Equal pressures
    // count as an error too. The message does not stop the run.
    if (gas.pd >= gas.pu) set_cell_text(s, "g7", "error : P down > P up");
    // These have a metric cell only, so they are read from column D in either unit mode. The z in
    // d19 is not read, being a result.
    gas.G = get_cell_double(s, "d15");
    gas.N2 = get_cell_double(s, "d16");
    gas.CO2 = get_cell_double(s, "d17");
    gas.Df = get_cell_double(s, "d18");

    // Called before the solver, so the row is marked as the chosen one even when no result comes
    // out.
    auto computed = [&](int row) {
        std::string n = std::to_string(row);
        set_cell_text(s, "e" + n, "<--calc-->");
        set_cell_textcolour(s, "d" + n, 88);
        set_cell_textcolour(s, "h" + n, 88);
    };
    // A result without a value (no compressibility for these figures) leaves the variable as it was; the
    // message below says why.
    auto solved = [](double v, double& target) {
        // Rejects infinities as well as NaN. The false return also makes the caller skip its cell
        // writes, so the sheet and gas both keep the entered value.
        if (!std::isfinite(v)) return false;
        target = v;
        return true;
    };
    switch (r) {
        // A click on the heading row only converts the inputs to the other unit system; no
        // variable is solved.
        case 2: break;
        case 6:
            computed(6);
            if (solved(upstream_pressure(), gas.pu)) {
                // The solver works in absolute pressure, so the atmosphere comes off before
                // display, as in the row table.
                set_cell_double(s, "d6", gas.pu - atmosphere_kpa);
                set_cell_double(s, "h6", (gas.pu - atmosphere_kpa) * psi_factor);
            }
            // Outside the if on purpose of showing gas.z even when the pressure could not be
            // solved.
            set_cell_double(s, "d19", gas.z);
            break;
        case 7:
            computed(7);
            if (solved(downstream_pressure(), gas.pd)) {
                set_cell_double(s, "d7", gas.pd - atmosphere_kpa);
                set_cell_double(s, "h7", (gas.pd - atmosphere_kpa) * psi_factor);
            }
            set_cell_double(s, "d19", gas.z);
            break;
        case 8:
            computed(8);
            if (solved(diameter_for_flow(), gas.D)) {
                set_cell_double(s, "d8", gas.D * 1000);
                set_cell_double(s, "h8", gas.D * inch_factor * 1000);
            }
            set_cell_double(s, "d19", gas.z);
            break;
        case 9:
            computed(9);
            if (solved(length_for_flow(), gas.L)) {
                set_cell_double(s, "d9", gas.L / 1000);
                set_cell_double(s, "h9", gas.L * mile_factor / 1000);
            }
            set_cell_double(s, "d19", gas.z);
            break;
        // Row 3 and all rows without a case of their own solve for flow.
        default:
            computed(3);
            if (solved(flow_from_pressures(), gas.Q)) {
                set_cell_double(s, "d3", gas.Q);
                set_cell_double(s, "h3", gas.Q * flow_factor);
                // Cubic metres per hour times MJ per cubic metre times 24 hours, over a million,
                // gives TJ per day: 100,000 × 38 × 24 / 1,000,000 is 91.2. The energy row depends
                // on the flow, so it is refreshed along with it.
                set_cell_double(s, "d5", gas.Q * gas.HHV * 24 / 1000000);
                set_cell_double(s, "h5", get_cell_double(s, "d5") * energy_factor);
            }
            set_cell_double(s, "d19", gas.z);
            break;
    }
    // Written as a negation so that a NaN is caught as well as zero and negative values. Row 2 is
    // left out because no solver ran for it.
    if (r != 2 && !(gas.z > 0)) {
        std::string why = nx19_range_text(nx19_mean_pressure, gas.T, gas.G, gas.N2, gas.CO2);
        // An empty range text means that no limit was named, so a general message takes its place.
        set_cell_text(s, "g19", "error : " + (why.empty() ? std::string("no compressibility for these values") : why));
    } else if (r == 7 && gas.pd == atmosphere_kpa) {
        // Chosen when the outlet pressure equals atmosphere_kpa exactly, which is zero gauge. It
        // is reached only with a positive z, so a compressibility error takes precedence.
        set_cell_text(s, "g7", "error : flow too large for a real outlet pressure");
    }
    // Logged in metric display units whatever the input mode, with the pressures as gauge and the
    // temperature in deg C.
    trace(
        "Flow %.0f HHV %.1f TJpd %f Pu %f\nPd %f Diam %f Leng %f Deltah %f\nRough %.0f Tabs %.1f Eta %.1f SG %.4f\n"
        "N2 %.1f CO2 %.1f  Dragf %.2f Z %.4f\n",
        gas.Q, gas.HHV, gas.Q * gas.HHV * 24 / 1000000, gas.pu - atmosphere_kpa, gas.pd - atmosphere_kpa, gas.D * 1000,
        gas.L / 1000, gas.H, gas.e * 1000000, gas.T - kelvin_offset, gas.mu * 1000000, gas.G, gas.N2, gas.CO2, gas.Df,
        gas.z);
}

// The first run builds the form and then solves it at once, reading the defaults back from the
// cells; later runs keep what the user typed.
void pipeflow_run(Spreadsheet& s) {
    if (cold_start) pipeflow_form(s);
    pipeflow_solve(s);
}

// Fills the calculator hook of the menus, which does nothing until this has been called.
void install_calculators() {
    calculator = [](int code) {
        // The hook works on whichever sheet the_sheet points to when the command runs, and there
        // may be none.
        if (!the_sheet) return;
        if (code == 800 || code == 801) homeloan(*the_sheet);
        if (code == 810 || code == 811) pipeflow_run(*the_sheet);
        // The network is solved only if take_network_sheet succeeds; the && keeps it from being
        // called for other codes.
        if ((code == 812 || code == 813) && take_network_sheet(*the_sheet)) pipenetwork_run(*the_sheet);
        the_sheet->redraw();
    };
}
