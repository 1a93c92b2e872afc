// The run check: after every pass of the pressure run, whether each segment starts at the pressure of the
// row it takes its gas from (or ends at the pressure of the row it rejoins), whether its pressures run on
// from row to row, and whether its flow changes from row to row by exactly the row's branch flow.
#include "sheet/CellAccess.h"
#include "sheet/Calculators.h"
#include "sheet/PressureRun.h"
#include "sheet/Settings.h"
#include "sheet/Spreadsheet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

enum PipeColumn { PUP = 8, PDOWN, FLOW, BRFLOW };
enum RunColumn { KEY = 2, KIND = 4, START, END, FROM, TO, CONN1, CONN2, PDIFF = 12, FLDIFF, RUNOK };

void red() { ansi_colour(1, 1, 0); }
void yellow() { ansi_colour(1, 3, 0); }
void plain() { ansi_colour(1, 7, 0); }

}  // namespace

int check_run(Spreadsheet& s) {
    yellow();
    trace("Checking run for pressure and flow consistency\n");
    plain();
    double tolerance = get_cell_double(s, "b8");
    if (!(tolerance > 0)) tolerance = 1e-05;
    const double pressure_limit = 10 * tolerance;
    // Row 0 names no pipe row and reads as a blank cell.
    auto num = [&](long row, int col) {
        return row >= 1 && row <= grid.rows() ? get_cell_double(s, int(row), col) : 0.0;
    };
    int all_ok = 1;
    for (int i = 0; i < segments; ++i) {
        const int rr = runarray_row + i;
        const long start = get_cell_int(s, rr, START), end = get_cell_int(s, rr, END);
        const long t = std::labs(get_cell_int(s, rr, KIND)), from = get_cell_int(s, rr, FROM);
        int ok = 1;
        double pmax = 0;
        set_cell_text(s, rr, PDIFF, "");

        double p_in, p_s;
        long r1, r2;
        if (t < 21) {
            p_in = t == 4 ? num(from, PDOWN) : num(from, PUP);
            p_s = num(start, PUP);
            r1 = start;
            r2 = start - 1;
        } else {
            long to = get_cell_int(s, rr, TO);
            long g = to != 0 ? to : get_cell_int(s, rr, CONN2);
            p_in = num(end, PDOWN);
            p_s = num(g, PUP);
            r1 = to;
            r2 = end;
        }
        double d = std::fabs(p_in - p_s);
        pmax = std::max(pmax, d);
        if (!(d <= pressure_limit) || p_in * p_s == 0) {
            red();
            trace("ERROR in seg %d pu %.4f at row %ld pd %.4f at row %ld\n", i + 1, p_s, r1, p_in, r2);
            plain();
            ok = 0;
        }
        for (long r = start + 1; r <= end; ++r) {
            double pu = num(r, PUP), pd = num(r - 1, PDOWN);
            d = std::fabs(pd - pu);
            pmax = std::max(pmax, d);
            if (!(d <= pressure_limit) || pd * pu == 0) {
                red();
                trace("ERROR in seg %d pu %.4f at row %ld pd %.4f at row %ld\n", i + 1, pu, r, pd, r - 1);
                plain();
                ok = 0;
            }
        }
        if (pmax > 0) set_cell_double(s, rr, PDIFF, pmax);

        double fmax = 0;
        set_cell_text(s, rr, FLDIFF, "");
        double prev = t == 4 ? num(from, FLOW) : num(start, FLOW);
        for (long r = start + 1; r <= end; ++r) {
            double flow = num(r, FLOW);
            double fd = std::fabs((prev - flow) - num(r, BRFLOW));
            fmax = std::max(fmax, fd);
            if (fd > 0) {
                yellow();
                trace("WARNING : segment %d row %ld flow balance difference %g\n", i + 1, r, fd);
                plain();
            }
            if (!(fd <= 0.001)) {
                red();
                trace("FLOW ERROR in seg %s flowdiff %g at row %ld\n", get_cell_text(s, rr, KEY).c_str(), fd, r);
                plain();
                ok = 0;
            }
            prev = flow;
        }
        if (fmax > 0) set_cell_double(s, rr, FLDIFF, fmax);
        set_cell_text(s, rr, RUNOK, ok ? "Yes" : "No");
        if (!ok) all_ok = 0;
    }
    trace(all_ok ? "Check run returns OK\n" : "Check run shows errors NOT OK\n");
    return all_ok;
}
