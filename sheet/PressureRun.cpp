// The pressure run: passes over the run array in its order, each segment computed by its kind, until the
// run check succeeds or 50 passes are done. Residual functions write the rows of their paths on every
// evaluation, so after a root finder the sheet holds the rows of its root.
#include "sheet/PressureRun.h"

#include "sheet/CellAccess.h"
#include "sheet/Calculators.h"
#include "sheet/Dialogs.h"
#include "sheet/Elevation.h"
#include "sheet/Formats.h"
#include "sheet/GasFlow.h"
#include "sheet/Settings.h"
#include "sheet/Spreadsheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

int iteration_count = 0;
int runs = 0;
std::string run_stop_reason;

namespace {

constexpr double atm = atmosphere_kpa;

// Pipe-table columns.
enum PipeColumn { KP = 7, PUP, PDOWN, FLOW, BRFLOW, DIAM, LENGTH = 15, ZCOL = 17, ELCALC = 19, DENSITY = 24, HEAD };
// Run-array columns.
enum RunColumn { KEY = 2, KIND = 4, START, END, FROM, TO, CONN1, CONN2, ITERATIONS };

Spreadsheet* sheet = nullptr;
double tolerance = 1e-05;
int segment_index = 0;  // the segment being computed

bool in_table(long row) { return row >= pipe_first_row && row < pipe_first_row + sections; }

// Row 0 (a tag that names no ident) and rows outside the grid name no cell: they read as a blank cell.
double num(long row, int col) { return row >= 1 && row <= grid.rows() ? get_cell_double(*sheet, int(row), col) : 0; }

// Results go into the pipe table only; a value without a number leaves its cell empty rather than "nan".
void put(long row, int col, double v) {
    if (!in_table(row)) return;
    if (std::isfinite(v)) set_cell_double(*sheet, int(row), col, v);
    else set_cell_text(*sheet, int(row), col, "");
}

long run_value(int i, int col) { return get_cell_int(*sheet, runarray_row + i, col); }

std::string segment_name(int i) {
    return "segment " + std::to_string(i + 1) + " (" + get_cell_text(*sheet, runarray_row + i, KEY) + ")";
}

// Ends the run after this pass. Only the first reason of a run is shown; the rest go to the trace.
void stop_run(const std::string& why) {
    runs = 50;
    trace("%s\n", why.c_str());
    if (!run_stop_reason.empty()) return;
    run_stop_reason = why;
    if (show_message) show_message(why);
}

// The first row of the segment being computed whose outlet would lie below the atmosphere or whose
// compressibility has no value. Root finders try flows that fail on their way to one that does not, so a
// fault counts only where the segment ends up: the caller decides with flush_fault.
std::string pending_fault;

void row_fault(long row, double pd) {
    if (!pending_fault.empty()) return;
    if (!(gas.z > 0)) {
        std::string why = nx19_range_text(nx19_mean_pressure, gas.T, gas.G, gas.N2, gas.CO2);
        pending_fault = "no compressibility at row " + std::to_string(row) + " in " + segment_name(segment_index) +
                        ": " + (why.empty() ? "the pressures have no value" : why);
    } else if (pd == atm) {
        pending_fault = "flow too large for a real outlet pressure at row " + std::to_string(row) + " in " +
                        segment_name(segment_index) + " - check data";
    }
}

void flush_fault() {
    if (pending_fault.empty()) return;
    std::string why;
    why.swap(pending_fault);
    stop_run(why);
}

bool row_failed(double pd) { return pd == atm || !(gas.z > 0); }

// The results of one computed row; pu and pd at its drawn upstream and downstream ends.
void write_row(long row, double pu, double pd, double flow, double rise) {
    put(row, PUP, pu - atm);
    put(row, PDOWN, pd - atm);
    put(row, FLOW, flow);
    put(row, ZCOL, gas.z);
    put(row, DENSITY, gas_density((pu + pd) / 2, gas.T, gas.z));
    put(row, HEAD, num(row, DENSITY) * 9.8 * rise / 1000);
}

void load_row(long row) {
    if (in_table(row)) load_pipe_row(*sheet, int(row));
}

// Gas along the drawing: pu = p, the outlet computed.
void forward_row(long row, double p, double q) {
    load_row(row);
    gas.pu = p;
    gas.Q = q;
    gas.pd = downstream_pressure();
    write_row(row, gas.pu, gas.pd, gas.Q, gas.H);
    if (row_failed(gas.pd)) row_fault(row, gas.pd);
}

// Gas along the drawing: pd = p, the inlet computed.
void backward_row(long row, double p, double q) {
    load_row(row);
    gas.pd = p;
    gas.Q = q;
    gas.pu = upstream_pressure();
    write_row(row, gas.pu, gas.pd, gas.Q, gas.H);
    if (!(gas.z > 0)) row_fault(row, gas.pu);
}

// Gas against the drawing: it enters at the row's drawn downstream end at p; gas.pu becomes the pressure at
// its drawn upstream end.
void reverse_row(long row, double p, double q) {
    load_row(row);
    gas.H = -gas.H;
    gas.pu = p;
    gas.Q = q;
    double p_out = downstream_pressure();
    gas.pu = p_out;
    write_row(row, p_out, p, -gas.Q, gas.H);
    if (row_failed(p_out)) row_fault(row, p_out);
}

// Rows first..last forward from p with flow q, each taking its branch flow off the flow of the row above.
// Returns the last outlet pressure; rows after one whose outlet fell to the atmosphere are computed too
// (they show 0 kPag), and the first such row is the segment's fault.
double forward_rows(long first, long last, double p, double q) {
    forward_row(first, p, q);
    for (long r = first + 1; r <= last; ++r) forward_row(r, gas.pd, gas.Q - num(r, BRFLOW));
    return gas.pd;
}

// Sum of lengths (km) at the diameter d0 (mm): the flow equation's length scales with D^-5.
double equivalent_km(long first, long last, double d0) {
    double sum = 0;
    for (long r = first; r <= last; ++r) {
        double d = num(r, DIAM);
        if (d > 0) sum += num(r, LENGTH) * std::pow(d0 / d, 5);
    }
    return sum;
}

// A root finder gave up: its message, with what the last flow it tried ran into.
void iteration_failed(const std::string& why) {
    std::string detail;
    detail.swap(pending_fault);
    stop_run(detail.empty() ? why : why + "\n" + detail);
}

// Calls f and notes where it was last called, so the sheet can be left holding the root's rows.
struct Tracked {
    Residual f;
    double last = std::nan("");
    double operator()(double q) {
        last = q;
        pending_fault.clear();
        return f(q);
    }
};

// Root of f on the bracket [x1, x2]; the rows of the root are the last ones written. A failure stops the
// run with a message naming the segment.
std::optional<double> solve(Tracked& f, double x1, double x2, const char* what) {
    Residual g = [&f](double q) { return f(q); };
    auto root = zbrent(g, x1, x2, tolerance);
    if (!root) {
        iteration_failed(std::string(what) + " iteration found no root - check data\nin " +
                         segment_name(segment_index));
        return root;
    }
    if (f.last != *root) f(*root);
    return root;
}

struct Segment {
    int i;
    long type, s, e, a, b, c1, c2;
};

// The main line after a loop or ring main rejoins it at row b: row b from the node's pressure, then the
// rest of the segment that holds b.
void after_rejoin(long b) {
    long end = run_value(find_which_segment(*sheet, int(b)), END);
    forward_rows(b, end, num(b - 1, PDOWN) + atm, num(b - 1, FLOW) - num(b, BRFLOW));
}

void write_iterations(int i) { set_cell_int(*sheet, runarray_row + i, ITERATIONS, long(iteration_count)); }

// Pressure-defined rows s..e with the gas along the drawing: the inlet pressure for flow Q, minus pin.
double pressure_defined_residual(const Segment& g, double pin, double pout, double q) {
    backward_row(g.e, pout, q);
    for (long r = g.e - 1; r >= g.s && gas.z > 0; --r) backward_row(r, gas.pu, gas.Q + num(r + 1, BRFLOW));
    return gas.z > 0 ? gas.pu - pin : std::nan("");
}

// The same with the gas entering at the End row and leaving at the Start row.
double reverse_pressure_defined_residual(const Segment& g, double pin, double pout, double q) {
    double flow = q;
    double p = pout;
    for (long r = g.s; r <= g.e; ++r) {
        if (r > g.s) flow = gas.Q + num(r, BRFLOW);
        load_row(r);
        gas.H = -gas.H;
        gas.pd = p;
        gas.Q = flow;
        gas.pu = upstream_pressure();
        write_row(r, gas.pd, gas.pu, -gas.Q, gas.H);
        if (!(gas.z > 0)) {
            row_fault(r, gas.pu);
            return std::nan("");
        }
        p = gas.pu;
    }
    return gas.pu - pin;
}

// Kinds 2, -2 and 25: the flow that joins the two known pressures.
void pressure_defined(const Segment& g, double pin, double pout, bool positive) {
    double base_d = num(g.s, DIAM);
    double km = equivalent_km(g.s, g.e, base_d);
    gas.L = km * 1000;
    gas.D = base_d / 1000;
    gas.pu = pin;
    gas.pd = pout;
    gas.H = num(g.e, ELCALC) - num(g.s, ELCALC);
    double guess = flow_from_pressures();
    trace("total leng %g fl first guess %g min flow %d\n", km, guess, 0);
    Tracked f{[&](double q) {
        return positive ? pressure_defined_residual(g, pin, pout, q)
                        : reverse_pressure_defined_residual(g, pin, pout, q);
    }};
    Residual fr = [&f](double q) { return f(q); };
    double x1 = 1.5 * guess, x2 = guess / 1.5;
    const char* sign = positive ? "+ve" : "-ve";
    if (!zbrac(fr, x1, x2, 101.335, 1e10)) {
        iteration_failed(std::string(sign) + " flow pressure defined segment iteration failed - check data\nin " +
                         segment_name(g.i));
        return;
    }
    iteration_count = 0;
    trace("running zbrent \n");
    if (!solve(f, x1, x2, positive ? "+ve flow pressure defined segment" : "-ve flow pressure defined segment")) return;
    trace("loop iterations completed - no iterations %d\n", iteration_count);
    write_iterations(g.i);
    if (std::labs(g.type) == 25) {
        double sign_s = positive ? 1 : -1;
        put(g.c1, BRFLOW, sign_s * num(g.s, FLOW));
        put(g.c2, BRFLOW, -sign_s * num(g.e, FLOW));
    }
}

void pressure_defined_segment(const Segment& g) {
    double pin = (g.type == 2 ? num(g.s, KP) : num(g.e, KP)) + atm;
    double pout = (g.type == 2 ? num(g.e, KP) : num(g.s, KP)) + atm;
    load_segment_rows(*sheet, g.i);
    if (pin < pout) {
        // Nothing can be computed for it, so no later pass could succeed either.
        stop_run("press in < press out -need to use a compressor in segment " + std::to_string(g.i));
        return;
    }
    pressure_defined(g, pin, pout, g.type == 2);
}

void free_connection(Segment g) {
    double p1 = num(g.c1, PUP) + atm, p2 = num(g.c2, PUP) + atm;
    trace("rowfrom p1 rowto p2 : %ld %g %ld %g\n", g.c1, p1 - atm, g.c2, p2 - atm);
    if (p1 == p2) {
        trace("inlet and outlet pressures equal - may need a compressor in segment %d\n", g.i);
        return;
    }
    load_segment_rows(*sheet, g.i);
    if (p1 > p2) {
        pressure_defined(g, p1, p2, true);
    } else {
        std::swap(g.c1, g.c2);
        pressure_defined(g, num(g.c1, PUP) + atm, num(g.c2, PUP) + atm, false);
    }
}

// The loopee (main rows a..b-1) from the take-off pressure with what the looper leaves; returns the
// pressure where the looper rejoins.
double main_path(long a, long b, double pmain, double flow) { return forward_rows(a, b - 1, pmain, flow); }

// The start of a loop or ring main: the pressure at its take-off node (the take-off row's inlet) and the
// flow that reaches it. False when the take-off or rejoin row is not a row of the table.
bool take_off(const Segment& g, const char* what, double& pmain, double& total) {
    if (!in_table(g.a) || !in_table(g.b) || g.b <= g.a) {
        stop_run(std::string(what) + " has no take-off or rejoin row in the table - check data\nin " +
                 segment_name(g.i));
        return false;
    }
    pmain = num(g.a - 1, PDOWN) + atm;
    put(g.a, PUP, pmain - atm);
    total = num(g.a - 1, FLOW);
    return true;
}

// The end of a loop or ring main: its flow from the bracket, which it takes at the take-off row and
// returns at the rejoin row as branch flows, and the main line after the rejoin.
void solve_parallel(const Segment& g, Tracked& f, double x1, double x2, const char* what) {
    iteration_count = 0;
    if (!solve(f, x1, x2, what)) return;
    put(g.a, BRFLOW, num(g.s, FLOW));
    put(g.b, BRFLOW, -num(g.e, FLOW));
    trace("%s - iterations %d\n", what, iteration_count);
    write_iterations(g.i);
    after_rejoin(g.b);
}

void loop_segment(const Segment& g) {
    const long a = g.a, b = g.b;
    double pmain, total;
    if (!take_off(g, "loop", pmain, total)) return;
    double loopee_off = 0, looper_off = 0;
    for (long r = a + 1; r < b; ++r) loopee_off += num(r, BRFLOW);
    for (long r = g.s; r <= g.e; ++r) looper_off += num(r, BRFLOW);
    if (loopee_off + looper_off > total) {
        stop_run("insufficient flow upstream of loop -check data\nin " + segment_name(g.i));
        return;
    }
    const double d0 = num(a, DIAM);
    double looper = equivalent_km(g.s, g.e, d0);
    for (long r = a; r < b; ++r) load_row(r);
    double loopee = equivalent_km(a, b - 1, d0);
    double est = total / (1 + std::sqrt(looper / loopee));
    trace("equiv leng looper loopee %g %g\n", looper, loopee);
    trace("first estimate looper flow %g\n", est);

    Tracked f{[&](double q) {
        double p_main = main_path(a, b, pmain, total - q);
        double p_loop = forward_rows(g.s, g.e, pmain, q);
        return p_loop - p_main;
    }};
    Residual fr = [&f](double q) { return f(q); };
    double x1 = 0.1 * est, x2 = std::max(1.1 * est, looper_off);
    if (!zbrac(fr, x1, x2, 0.1, total)) {
        // Once the run has stopped, a knock-on failure of this loop is only traced: no question for the user.
        if (!run_stop_reason.empty()) {
            iteration_failed("loop iteration failed - check data\nin " + segment_name(g.i));
            return;
        }
        char preset[512];
        std::snprintf(preset, sizeof preset, "%.*f", 18, round_to(est, 0));
        auto answer = ask_text ? ask_text("loop iteration failed\nenter a starting value for looper flow ", preset)
                               : std::nullopt;
        if (!answer) {
            pending_fault.clear();
            stop_run("loop iteration failed - check data\nin " + segment_name(g.i));
            return;
        }
        est = std::atof(answer->c_str());
        x1 = 0.1 * est;
        x2 = 1.1 * est;
    }
    solve_parallel(g, f, x1, x2, "loop");
}

void ring_main_segment(const Segment& g) {
    const long a = g.a, b = g.b;
    double pmain, total;
    if (!take_off(g, "ring main", pmain, total)) return;
    trace("main pu %g\n", pmain - atm);
    double ring = 0, main = 0;
    for (long r = g.s; r <= g.e; ++r) ring += num(r, BRFLOW);
    for (long r = a + 1; r <= b; ++r) main += num(r, BRFLOW);
    trace("total oftake flows in ringmain and main are %g %g\n", ring, main);
    if (ring == 0) {
        stop_run("no flows out from ringmain, ignoring it!\nin " + segment_name(g.i));
        return;
    }
    if (ring + main > total) {
        stop_run("insufficient flow upstream of ringmain -check data\nin " + segment_name(g.i));
        return;
    }
    Tracked f{[&](double q) {
        double p_rejoin = main_path(a, b, pmain, total - q);
        long k = g.s;
        double cumulative = 0;
        for (; k <= g.e; ++k) {
            cumulative += num(k, BRFLOW);
            if (cumulative > q) break;
        }
        trace("neutral point in ringmain at row %ld\n", k - 1);
        // The neutral node is the inlet of row k: the take-off side reaches it through rows s..k-1, the
        // rejoin side through rows e..k.
        double p_fwd = k > g.s ? forward_rows(g.s, k - 1, pmain, q) : pmain;
        if (k > g.e) return p_rejoin - p_fwd;
        reverse_row(g.e, p_rejoin, ring - q);
        for (long r = g.e - 1; r >= k; --r) reverse_row(r, gas.pu, gas.Q - num(r + 1, BRFLOW));
        double result = gas.pu - p_fwd;
        trace("ringmainfn returns %g\n", result);
        return result;
    }};
    Residual fr = [&f](double q) { return f(q); };
    double x1 = ring / 4, x2 = ring / 2;
    if (!zbrac(fr, x1, x2, 0.1, total)) {
        iteration_failed(
            "ringmain iteration failed - check data:\ntry reducing ringmain diameter or change it to a looper\nin " +
            segment_name(g.i));
        return;
    }
    solve_parallel(g, f, x1, x2, "ringmain");
}

void compute_segment(const Segment& g) {
    switch (g.type) {
        case 1: forward_rows(g.s, g.e, num(g.s, PUP) + atm, num(g.s, FLOW)); break;
        case 4: forward_rows(g.s, g.e, num(g.a, PDOWN) + atm, num(g.a, FLOW)); break;
        case 9: forward_rows(g.s, g.e, num(g.a, PUP) + atm, num(g.a, BRFLOW)); break;
        case -1:
            backward_row(g.e, num(g.e, PDOWN) + atm, num(g.e, FLOW));
            for (long r = g.e - 1; r >= g.s && gas.z > 0; --r) backward_row(r, gas.pu, gas.Q + num(r + 1, BRFLOW));
            break;
        case 3:
            reverse_row(g.e, num(g.e, PDOWN) + atm, std::fabs(num(g.e, FLOW)));
            for (long r = g.e - 1; r >= g.s; --r) reverse_row(r, gas.pu, gas.Q - num(r + 1, BRFLOW));
            break;
        case 2:
        case -2: pressure_defined_segment(g); break;
        case 25: free_connection(g); break;
        case 22:
        case -22: loop_segment(g); break;
        case 23:
        case -23: ring_main_segment(g); break;
        default: break;
    }
}

// Every computed row needs a diameter, drag factor, roughness, length and temperature (carried down from
// the rows above when left empty); without one the flow equation has no value.
bool pipe_data_complete() {
    static const struct {
        int col;
        const char* name;
    } needed[] = {{DIAM, "diameter"}, {13, "drag factor"}, {14, "roughness"}, {LENGTH, "length"}, {16, "temperature"}};
    for (int i = 0; i < segments; ++i) {
        long s = run_value(i, START), e = run_value(i, END);
        for (long r = std::max<long>(s, pipe_first_row); r <= e && in_table(r); ++r)
            for (const auto& n : needed)
                if (!(num(r, n.col) > 0)) {
                    std::string why = std::string("no ") + n.name + " at row " + std::to_string(r) + " in " +
                                      segment_name(i) + " - check data";
                    trace("%s\n", why.c_str());
                    if (show_message) show_message(why);
                    return false;
                }
    }
    return true;
}

}  // namespace

int zbrac(const Residual& f, double& x1, double& x2, double lo, double hi) {
    if (x1 == x2) {
        trace("bad initial range in zbrac\n");
        return 0;
    }
    double f1 = f(x1), f2 = f(x2);
    if (f1 == 0 || f2 == 0) {
        trace("zbrac can't find interval\n");
        return 0;
    }
    trace("zbrac start : fl %g fh %g\n", f1, f2);
    auto limit = [&](double x) { return std::fmin(std::fmax(x, lo), hi); };
    for (int j = 1; j <= 50; ++j) {
        if (f1 * f2 < 0) {
            trace("zbrac success : fl %g fh %g -no of iterations %d\n", f1, f2, j);
            return 1;
        }
        if (std::fabs(f1) < std::fabs(f2)) {
            x1 = limit(x1 + 1.5 * (x1 - x2));
            f1 = f(x1);
        } else {
            x2 = limit(x2 + 1.5 * (x2 - x1));
            f2 = f(x2);
        }
    }
    trace("zbrac fail : max double of iterations exceeded %d\n", 51);
    return 0;
}

std::optional<double> zbrent(const Residual& f, double x1, double x2, double tol) {
    const double EPS = 1e-16;
    double a = x1, b = x2, c = x2, d = 0, e = 0;
    double fa = f(a), fb = f(b);
    if ((fa > 0 && fb > 0) || (fa < 0 && fb < 0) || std::isnan(fa) || std::isnan(fb)) {
        trace("Root must be bracketed in zbrent : %g %g %g %g\n", x1, x2, fa, fb);
        return std::nullopt;
    }
    double fc = fb;
    for (iteration_count = 1; iteration_count <= 100; ++iteration_count) {
        if ((fb > 0 && fc > 0) || (fb < 0 && fc < 0)) {
            c = a;
            fc = fa;
            e = d = b - a;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        double tol1 = 2 * EPS * std::fabs(b);
        double xm = 0.5 * (c - b);
        if (std::fabs(xm) <= tol1 || std::fabs(fb) < tol) return b;
        if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
            double s = fb / fa, p, q;
            if (a == c) {
                p = 2 * xm * s;
                q = 1 - s;
            } else {
                q = fa / fc;
                double r = fb / fc;
                p = s * (2 * xm * q * (q - r) - (b - a) * (r - 1));
                q = (q - 1) * (r - 1) * (s - 1);
            }
            if (p > 0) q = -q;
            p = std::fabs(p);
            if (2 * p < std::fmin(3 * xm * q - std::fabs(tol1 * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = xm;
                e = d;
            }
        } else {
            d = xm;
            e = d;
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > tol1 ? d : std::copysign(tol1, xm);
        fb = f(b);
        if (std::isnan(fb)) {
            trace("zbrent : the function has no value at %g\n", b);
            return std::nullopt;
        }
    }
    std::fputs("Maximum double of iterationcountations exceeded in zbrent\n", stderr);
    return std::nullopt;
}

void mainpressrun(Spreadsheet& s) {
    sheet = &s;
    ansi_colour(1, 6, 0);
    trace("Main pressure run\n");
    ansi_colour(1, 7, 0);
    tolerance = get_cell_double(s, "b8");
    if (!(tolerance > 0)) tolerance = 1e-05;
    run_stop_reason.clear();
    // Verdicts of an earlier run would stand beside results they no longer describe.
    for (int i = 0; i < segments; ++i)
        for (int c = 12; c <= 14; ++c) set_cell_text(s, runarray_row + i, c, "");
    for (int c = 10; c <= 12; ++c) set_cell_text(s, runarray_row + segments, c, "");
    runs = 0;
    if (!pipe_data_complete()) return;
    int ok = 0;
    do {
        for (int i = 0; i < segments; ++i) {
            Segment g{i,
                      run_value(i, KIND),
                      run_value(i, START),
                      run_value(i, END),
                      run_value(i, FROM),
                      run_value(i, TO),
                      run_value(i, CONN1),
                      run_value(i, CONN2)};
            trace("segment type %ld start %ld end %ld\n", g.type, g.s, g.e);
            if (!in_table(g.s) || !in_table(g.e) || g.e < g.s) continue;
            segment_index = i;
            pending_fault.clear();
            compute_segment(g);
            flush_fault();
        }
        ++runs;
        ok = check_run(s);
    } while (runs <= 49 && !ok);
    trace("number of runs %d\n", runs);
    set_cell_text(s, runarray_row + segments, 10, "Runs reqd:");
    set_cell_int(s, runarray_row + segments, 11, long(runs));
    if (runs == 50) set_cell_text(s, runarray_row + segments, 12, "= MAX");
    if (!ok) {
        trace("errors found\n");
        if (show_message && run_stop_reason.empty()) show_message("errors found!");
    }
}
