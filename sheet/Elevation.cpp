// The elevation profile of the pipe network, computed before every pressure run.
#include "sheet/Elevation.h"

#include "sheet/CellAccess.h"
#include "sheet/Calculators.h"
#include "sheet/ClampedArray.h"
#include "sheet/Cells.h"
#include "sheet/Settings.h"
#include "sheet/Spreadsheet.h"

#include <cstdlib>

namespace {

enum RunColumn { C_KIND = 4, C_START, C_END, C_FROM, C_TO, C_CONN1, C_CONN2 };

long run_value(Spreadsheet& s, int i, int col) { return get_cell_int(s, runarray_row + i, col); }

bool is_row(long row) { return row >= 1 && row <= grid.rows(); }

// Row 0 (no inlet or outlet row) and rows outside the grid name no cell: they read as a blank cell, 0.
double cell(Spreadsheet& s, long row, const char* letters) {
    return is_row(row) ? get_cell_double(s, int(row), letters) : 0.0;
}

// A given elevation counts at the inlet and outlet only when above 0; else the one used last time.
double end_elevation(Spreadsheet& s, long row) {
    double given = cell(s, row, "r");
    return given > 0 ? given : cell(s, row, "s");
}

// The points of one segment, kept between calls as the sheet's other working arrays are.
ClampedArray<int> point_rows;
ClampedArray<double> point_distances;
ClampedArray<double> point_elevations;

}  // namespace

void load_segment_rows(Spreadsheet& s, int i) {
    long start = run_value(s, i, C_START), end = run_value(s, i, C_END);
    for (long row = start; row <= end; ++row)
        if (is_row(row)) load_pipe_row(s, int(row));
}

int elevation_profile(Spreadsheet& s) {
    for (int i = 0; i < segments; ++i) {
        load_segment_rows(s, i);
        long type = run_value(s, i, C_KIND);
        long inlet = run_value(s, i, C_FROM), outlet = run_value(s, i, C_TO);
        long start = run_value(s, i, C_START), end = run_value(s, i, C_END);
        long conn1 = run_value(s, i, C_CONN1), conn2 = run_value(s, i, C_CONN2);
        // A broken run array (rows outside the table) is left alone rather than written over other cells.
        if (!is_row(start) || !is_row(end) || end < start) {
            trace("elevation profile: segment %d has no rows\n", i + 1);
            continue;
        }
        if (std::labs(type) < 20) {
            outlet = end + 1;  // the dummy row after an open-ended segment
        } else if (conn1 != 0 && conn2 != 0) {
            inlet = conn1;
            outlet = conn2;
        }
        const double z_out = end_elevation(s, outlet);
        const double z_in = end_elevation(s, inlet);
        set_cell_double(s, int(start), "r", z_in);
        set_cell_double(s, int(start), "s", z_in);

        const int reserved = int(end - start) + 2;
        point_rows.resize(reserved);
        point_distances.resize(reserved);
        point_elevations.resize(reserved);
        int n = 0;
        auto add_point = [&](long row, double distance, double elevation) {
            point_rows.at(n) = int(row);
            point_distances.at(n) = distance;
            point_elevations.at(n) = elevation;
            ++n;
        };
        add_point(start, 0, z_in);
        double distance = 0;
        for (long k = start + 1; k < end; ++k) {
            distance += cell(s, k, "o");
            double given = cell(s, k, "r");
            if (given != 0) {
                add_point(k, distance, given);
                set_cell_double(s, int(k), "s", given);
            }
        }
        double total = 0;
        for (long k = start; k < end; ++k) total += cell(s, k, "o");
        double z_end = cell(s, end, "r");
        add_point(end, total, z_end);
        set_cell_double(s, int(end), "s", z_end);

        trace("row  distance  elevation    in segm %d\n", i + 1);
        for (int p = 0; p < n; ++p)
            trace("%d %g %g\n", point_rows.at(p), point_distances.at(p), point_elevations.at(p));

        for (int p = 0; p + 1 < n; ++p) {
            const int from_row = point_rows.at(p), to_row = point_rows.at(p + 1);
            const double span = point_distances.at(p + 1) - point_distances.at(p);
            const double rise = point_elevations.at(p + 1) - point_elevations.at(p);
            double len = 0;
            for (int k = from_row + 1; k < to_row; ++k) {
                len += cell(s, k, "o");
                // Points with no length between them: the rows between take the lower point's elevation.
                double elevation = point_elevations.at(p) + (span != 0 ? rise * len / span : 0.0);
                trace("row len len_total elevr %d %g %g %g\n", k, len, span, elevation);
                set_cell_double(s, k, "s", elevation);
            }
        }
        for (long m = start; m < end; ++m) set_cell_double(s, int(m), "t", cell(s, m + 1, "s") - cell(s, m, "s"));
        set_cell_double(s, int(end), "t", z_out - cell(s, end, "s"));
    }
    return 1;
}
