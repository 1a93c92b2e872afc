// The pipe network's pressure run, checked against a calculation of its own: the same flow equation and
// compressibility, each row's unknown pressure and each loop's unknown flow found by bisection.
#include "sheet/CellAccess.h"
#include "sheet/Calculators.h"
#include "sheet/Dialogs.h"
#include "sheet/GasFlow.h"
#include "sheet/Menus.h"
#include "sheet/PressureRun.h"
#include "sheet/SheetText.h"
#include "sheet/SheetWidgetSupport.h"
#include "sheet/Workbook.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

namespace {

// ---- the independent calculation ----

constexpr double atm = 101.325;
const double G = 0.6, N2 = 1, CO2 = 2, mu = 11e-6;

struct Pipe {
    double diam_mm, length_km, rise = 0;
    double dragf = 0.95, rough_um = 20, temp_c = 15;
};

// Root of f between lo and hi (f changes sign there), halving until the bracket is below 1e-9.
double bisect(const std::function<double(double)>& f, double lo, double hi) {
    double flo = f(lo);
    for (int i = 0; i < 400 && hi - lo > 1e-9; ++i) {
        double mid = (lo + hi) / 2, fm = f(mid);
        if ((fm < 0) == (flo < 0)) {
            lo = mid;
            flo = fm;
        } else {
            hi = mid;
        }
    }
    return (lo + hi) / 2;
}

// pu² - pd² less the elevation and friction terms of the flow equation; 0 for the pressures that carry q.
double drive(const Pipe& p, double pu, double pd, double q) {
    q = std::max(q, 0.1);
    const double D = p.diam_mm / 1000, L = p.length_km * 1000, T = p.temp_c + 273.15, e = p.rough_um * 1e-6;
    const double Re = std::max(0.0004336 * G / (mu * D) * q, 10.0);
    const double x = 3.7 * D / e, Ft = 4 * std::log10(x);
    double F = Ft, dfac = 1;
    if (Re < std::pow(x, 1 / p.dragf) * 1.413 * Ft) {
        F = bisect([&](double f) { return f - 4 * std::log10(Re / (1.413 * f)); }, 0.5, 100);
        dfac = p.dragf;
    }
    const double pm = 2.0 / 3 * (pu + pd - pu * pd / (pu + pd));
    const double z = nx19_z(pm, T, G, N2, CO2);
    const double pm2 = 2.0 / 3 * (pu * pu * pu - pd * pd * pd) / (pu * pu - pd * pd);
    return pu * pu - pd * pd - 0.0683911 * G * p.rise * pm2 * pm2 / (T * z) -
           q * q * G * T * L * z / (4635022561.0 * F * F * dfac * dfac * std::pow(D, 5));
}

double outlet(const Pipe& p, double pu, double q) {
    // Gas running downhill can gain more pressure than friction takes.
    return bisect([&](double pd) { return drive(p, pu, pd, q); }, 1, pu + 100);
}
double inlet(const Pipe& p, double pd, double q) {
    return bisect([&](double pu) { return drive(p, pu, pd, q); }, pd - 100, pd + 20000);
}
// Along the drawing from the pressure at the drawn upstream end, whichever way the gas runs.
double along(const Pipe& p, double p_up, double signed_q) {
    if (signed_q >= 0) return outlet(p, p_up, signed_q);
    Pipe back = p;
    back.rise = -p.rise;
    return inlet(back, p_up, -signed_q);
}

// ---- the sheet ----

struct Entry {
    int row;
    const char* ident;
    Pipe pipe{0, 0};  // 0: carried down from the row above
    double pup = 0, flow = 0, brflow = 0, el = 0, kp = 0, pdown = 0;
};

class NetworkTest : public CalculatorSheetFixture {
protected:
    void SetUp() override {
        CalculatorSheetFixture::SetUp();
        show_message = [this](const std::string& m) { messages.push_back(m); };
        ask_text = [](const std::string&, const std::string&) { return std::optional<std::string>(); };
    }
    void TearDown() override {
        use_toolkit_dialogs();
        CalculatorSheetFixture::TearDown();
    }
    void put(int row, const char* col, double v) {
        if (v != 0) set_cell_double(*sheet, row, col, v);
    }
    // Writes the forms, the gas and the pipe table, builds the run array and runs the network.
    void run(const std::vector<Entry>& entries) {
        run_command(45);
        run_command(812);
        set_cell_text(*sheet, "b2", "0.6");
        set_cell_text(*sheet, "b3", "1");
        set_cell_text(*sheet, "b4", "2");
        set_cell_text(*sheet, "b5", "11");
        set_cell_text(*sheet, "b6", "38.5");
        for (const Entry& e : entries) {
            set_cell_text(*sheet, e.row, 5, e.ident);
            put(e.row, "l", e.pipe.diam_mm);
            put(e.row, "o", e.pipe.length_km);
            put(e.row, "h", e.pup);
            put(e.row, "i", e.pdown);
            put(e.row, "j", e.flow);
            put(e.row, "k", e.brflow);
            put(e.row, "r", e.el);
            put(e.row, "g", e.kp);
            if (e.row == 4) {
                put(e.row, "m", e.pipe.dragf);
                put(e.row, "n", e.pipe.rough_um);
                put(e.row, "p", e.pipe.temp_c);
            }
        }
        set_cell_text(*sheet, "b9", "y");
        messages.clear();
        run_command(813);
        R = int(std::max(get_cell_int(*sheet, "b10") + 9, 20L));
    }
    double pup(int row) { return get_cell_double(*sheet, row, "h") + atm; }
    double pdown(int row) { return get_cell_double(*sheet, row, "i") + atm; }
    double flow(int row) { return get_cell_double(*sheet, row, "j"); }
    std::string verdict(int segment) { return get_cell_text(*sheet, R + segment, 14); }
    long passes() { return get_cell_int(*sheet, R + int(get_cell_int(*sheet, "b11")), 11); }
    // Every pressure and flow the run left is a number.
    void expect_readable(int last_row) {
        for (int r = 4; r <= last_row; ++r)
            for (const char* c : {"h", "i", "j", "k", "q", "x", "y"}) {
                std::string t = get_cell_text(*sheet, r, int(col_from_letters(c)) + 1);
                EXPECT_EQ(t.find("nan"), std::string::npos) << c << r;
                EXPECT_EQ(t.find("inf"), std::string::npos) << c << r;
            }
    }
    std::vector<std::string> messages;
    int R = 20;
};

constexpr double p_tol = 1e-3;  // kPa
constexpr double q_tol = 0.05;  // sm3/h

TEST_F(NetworkTest, StraightLineOfSegmentsWithElevation) {
    const Pipe pipe{300, 10};
    run({{4, "A1", pipe, 5000, 50000, 0, 100},
         {5, "A2", {}, 0, 0, 5000},
         {6, "A3", {}, 0, 0, 3000, 150},
         {7, ".", {}, 0, 0, 0, 160},
         {8, "B1#A3"},
         {9, "B2", {}, 0, 0, 2000, 140},
         {10, ".", {}, 0, 0, 0, 140},
         {11, "C1<A2"},
         {12, "C2", {}, 0, 0, 0, 120},
         {13, ".", {}, 0, 0, 0, 120}});
    auto with_rise = [&](double rise) {
        Pipe p = pipe;
        p.rise = rise;
        return p;
    };
    // A: rises 25, 25 and 10 m to the dummy row; B from A's outlet falls 10 m; C from A2's inlet falls 5 m.
    const double a1 = outlet(with_rise(25), 5000 + atm, 50000);
    const double a2 = outlet(with_rise(25), a1, 45000);
    const double a3 = outlet(with_rise(10), a2, 42000);
    const double b1 = outlet(with_rise(-10), a3, 42000);
    const double b2 = outlet(with_rise(0), b1, 40000);
    const double c1 = outlet(with_rise(-5), a1, 5000);
    const double c2 = outlet(with_rise(0), c1, 5000);
    const std::map<int, double> expected = {{4, a1}, {5, a2}, {6, a3}, {8, b1}, {9, b2}, {11, c1}, {12, c2}};
    for (auto [row, p] : expected) EXPECT_NEAR(pdown(row), p, p_tol) << row;
    const std::map<int, double> flows = {{4, 50000}, {5, 45000}, {6, 42000}, {8, 42000},
                                         {9, 40000}, {11, 5000}, {12, 5000}};
    for (auto [row, q] : flows) EXPECT_NEAR(flow(row), q, q_tol) << row;
    EXPECT_NEAR(pup(8), a3, p_tol);
    EXPECT_NEAR(pup(11), a1, p_tol);
    // Density at the mean pressure, and the head of the rise from it.
    const double z4 = get_cell_double(*sheet, 4, "q");
    const double rho = (5000 + atm + a1) / 2 / 101.325 * 0.7636 * 0.998 / z4 * 288.15 / (15 + 273.15);
    EXPECT_NEAR(get_cell_double(*sheet, 4, "x"), rho, 1e-9);
    EXPECT_NEAR(get_cell_double(*sheet, 4, "y"), rho * 9.8 * 25 / 1000, 1e-9);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(verdict(i), "Yes") << i;
    EXPECT_EQ(passes(), 1);
    EXPECT_EQ(get_cell_text(*sheet, R + 3, 10), "Runs reqd:");
    EXPECT_EQ(get_cell_text(*sheet, R + 4, 10), "Cycles");
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(NetworkTest, LoopSharesTheFlowWithTheMainLine) {
    const Pipe main{400, 5}, looper{250, 5};
    run({{4, "A1", main, 4000, 80000},
         {5, "A2"},
         {6, "A3", {}, 0, 0, 4000},
         {7, "A4"},
         {8, "A5"},
         {9, "A6", {}, 0, 0, 2000},
         {10, "."},
         {11, "L1<A2", looper},
         {12, "L2", {}, 0, 0, 3000},
         {13, "L3>A5"},
         {14, "."}});
    const double pmain = outlet(main, 4000 + atm, 80000);
    struct Paths {
        double loopee[3], looper[3];
    };
    auto paths = [&](double q) {
        Paths p{};
        p.loopee[0] = outlet(main, pmain, 80000 - q);
        p.loopee[1] = outlet(main, p.loopee[0], 76000 - q);
        p.loopee[2] = outlet(main, p.loopee[1], 76000 - q);
        p.looper[0] = outlet(looper, pmain, q);
        p.looper[1] = outlet(looper, p.looper[0], q - 3000);
        p.looper[2] = outlet(looper, p.looper[1], q - 3000);
        return p;
    };
    const double q = bisect(
        [&](double x) {
            Paths p = paths(x);
            return p.looper[2] - p.loopee[2];
        },
        3001, 75000);
    const Paths p = paths(q);
    const double a5 = outlet(main, p.loopee[2], 73000), a6 = outlet(main, a5, 71000);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(pdown(5 + k), p.loopee[k], p_tol) << k;
        EXPECT_NEAR(pdown(11 + k), p.looper[k], p_tol) << k;
    }
    EXPECT_NEAR(pdown(8), a5, p_tol);
    EXPECT_NEAR(pdown(9), a6, p_tol);
    EXPECT_NEAR(flow(11), q, q_tol);
    EXPECT_NEAR(flow(5), 80000 - q, q_tol);
    EXPECT_NEAR(flow(8), 73000, q_tol);
    // The looper's flows stand as branch flows where it leaves and rejoins the main line.
    EXPECT_NEAR(get_cell_double(*sheet, 5, "k"), q, q_tol);
    EXPECT_NEAR(get_cell_double(*sheet, 8, "k"), -(q - 3000), q_tol);
    EXPECT_EQ(verdict(0), "Yes");
    EXPECT_EQ(verdict(1), "Yes");
    EXPECT_GT(get_cell_int(*sheet, R + 1, 11), 0);  // iterations of the root finder
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// A ring main fed from both ends (the neutral point inside it), and one whose offtakes are small enough
// that all its gas comes from the take-off and the rest rejoins the main line.
TEST_F(NetworkTest, RingMainFedFromOneOrBothEnds) {
    const Pipe main{300, 3}, ring{200, 3};
    struct Case {
        const char* label;
        double offtakes[4];
        bool neutral_inside;
    } cases[] = {
        {"fed from both ends", {0, 12000, 10000, 8000}, true},
        {"fed from the take-off only", {0, 6000, 4000, 5000}, false},
    };
    for (const auto& c : cases) {
        const double* off = c.offtakes;
        run({{4, "A1", main, 3000, 60000},
             {5, "A2"},
             {6, "A3", {}, 0, 0, 3000},
             {7, "A4"},
             {8, "A5", {}, 0, 0, 1000},
             {9, "."},
             {10, "R1<A2", ring},
             {11, "R2", {}, 0, 0, off[1]},
             {12, "R3", {}, 0, 0, off[2]},
             {13, "R4<A4", {}, 0, 0, off[3]},
             {14, "."}});
        const double ring_total = off[1] + off[2] + off[3];
        const double pmain = outlet(main, 3000 + atm, 60000);
        // Walked round the ring from the take-off with q entering it, each row's flow signed by its direction.
        struct State {
            double main_b, ring_end, ring_p[4], ring_q[4], main_p[2];
        };
        auto state = [&](double q) {
            State s{};
            s.main_p[0] = outlet(main, pmain, 60000 - q);
            s.main_p[1] = outlet(main, s.main_p[0], 57000 - q);
            s.main_b = s.main_p[1];
            double p = pmain, left = q;
            for (int k = 0; k < 4; ++k) {
                left -= off[k];
                s.ring_q[k] = left;
                p = along(ring, p, left);
                s.ring_p[k] = p;
            }
            s.ring_end = p;
            return s;
        };
        const double q = bisect([&](double x) { return state(x).ring_end - state(x).main_b; }, 1, 56999);
        const State s = state(q);
        // Pup is the node before a row and Pdown the node after it, whichever way the gas runs.
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(flow(10 + k), s.ring_q[k], q_tol) << c.label << " " << k;
            EXPECT_NEAR(pup(10 + k), k > 0 ? s.ring_p[k - 1] : pmain, p_tol) << c.label << " " << k;
            EXPECT_NEAR(pdown(10 + k), s.ring_p[k], p_tol) << c.label << " " << k;
        }
        EXPECT_EQ(s.ring_q[3] < 0, c.neutral_inside) << c.label;
        EXPECT_NEAR(pdown(5), s.main_p[0], p_tol) << c.label;
        EXPECT_NEAR(pdown(6), s.main_p[1], p_tol) << c.label;
        // After the rejoin the main line carries what the ring did not take.
        const double after = 57000 - ring_total;
        const double a4 = outlet(main, s.main_b, after), a5 = outlet(main, a4, after - 1000);
        EXPECT_NEAR(pdown(7), a4, p_tol) << c.label;
        EXPECT_NEAR(pdown(8), a5, p_tol) << c.label;
        EXPECT_NEAR(flow(7), after, q_tol) << c.label;
        EXPECT_EQ(verdict(0), "Yes") << c.label;
        EXPECT_EQ(verdict(1), "Yes") << c.label;
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
}

// One segment of one row is the single-pipe calculator's pipe: the same data give its worked numbers.
TEST_F(NetworkTest, OneSegmentGivesTheSinglePipeAnswer) {
    const Pipe pipe{847, 1300, 0, 0.97, 15, 20};
    struct Case {
        std::vector<Entry> rows;
        int row;
        const char* column;
        double expected;
    } cases[] = {
        {{{4, "A1", pipe, 6895, 393038}, {5, "."}}, 4, "i", 3700.01},
        // Pressure and flow at the end: a stub of a millimetre after the pipe carries the end's pressure.
        {{{4, "-A1", pipe, 0, 0}, {5, "A2", Pipe{847, 1e-6}, 0, 393038, 0, 0, 0, 3700}, {6, "."}}, 4, "h", 6895.00},
    };
    for (const auto& c : cases) {
        run(c.rows);
        EXPECT_NEAR(get_cell_double(*sheet, c.row, c.column), c.expected, 0.005) << c.column;
        EXPECT_NEAR(get_cell_double(*sheet, c.row, "q"), 0.8936, 5e-4);
    }
}

// Networks that cannot be computed say why, naming the segment or row, and leave numbers in the sheet.
TEST_F(NetworkTest, FailuresStopTheRunWithAMessage) {
    const Pipe pipe{300, 10};
    struct Case {
        const char* label;
        std::vector<Entry> rows;
        const char* message;  // the start of the one message shown
        long passes;
    } cases[] = {
        {"flow too large",
         {{4, "A1", pipe, 500, 900000}, {5, "A2"}, {6, "."}},
         "flow too large for a real outlet pressure at row 4 in segment 1 (A)",
         51},
        {"above the NX-19 range",
         {{4, "A1", pipe, 30000, 1000}, {5, "."}},
         "no compressibility at row 4 in segment 1 (A): mean pressure",
         51},
        // No flow joins two equal pressures: there is nothing to bracket.
        {"no bracket",
         {{4, "A1", pipe, 5000, 50000},
          {5, "A2"},
          {6, "."},
          {7, "P1/", Pipe{300, 100}, 0, 0, 0, 0, 4000},
          {8, "P2/", {}, 0, 0, 0, 0, 4000},
          {9, "."}},
         "+ve flow pressure defined segment iteration failed - check data\nin segment 2 (P)",
         51},
        {"compressor",
         {{4, "P1/", pipe, 0, 0, 0, 0, 400}, {5, "P2/", {}, 0, 0, 0, 0, 500}, {6, "."}},
         "press in < press out -need to use a compressor in segment 0",
         51},
        {"ring main without offtakes",
         {{4, "A1", pipe, 3000, 60000}, {5, "A2"}, {6, "A3"}, {7, "."}, {8, "R1<A2"}, {9, "R2<A3"}, {10, "."}},
         "no flows out from ringmain, ignoring it!\nin segment 2 (R)",
         51},
        {"loop offtakes above its supply",
         {{4, "A1", pipe, 3000, 1000},
          {5, "A2"},
          {6, "A3"},
          {7, "."},
          {8, "L1<A2", {}, 0, 0, 5000},
          {9, "L2>A3"},
          {10, "."}},
         "insufficient flow upstream of loop -check data\nin segment 2 (L)",
         51},
    };
    for (const auto& c : cases) {
        run(c.rows);
        ASSERT_FALSE(messages.empty()) << c.label;
        EXPECT_EQ(messages.front().rfind(c.message, 0), 0u) << c.label << ": " << messages.front();
        EXPECT_EQ(passes(), c.passes) << c.label;
        EXPECT_NE(get_cell_text(*sheet, R + int(get_cell_int(*sheet, "b11")), 12), "= MAX") << c.label;
        expect_readable(12);
    }
}

// A network whose check never succeeds runs 50 passes; a corrected one clears the old verdicts.
TEST_F(NetworkTest, FiftyPassesThenTheVerdictsOfTheNextRun) {
    const Pipe pipe{300, 10};
    // A branch line in is recorded but never computed: its check fails on every pass.
    run({{4, "A1", pipe, 5000, 50000}, {5, "A2"}, {6, "."}, {7, "B1"}, {8, "B2>A2"}, {9, "."}});
    EXPECT_EQ(passes(), 50);
    EXPECT_EQ(get_cell_text(*sheet, R + 2, 12), "= MAX");
    EXPECT_EQ(messages, std::vector<std::string>{"errors found!"});
    EXPECT_EQ(verdict(0), "No");  // B has no source: it comes first
    EXPECT_EQ(verdict(1), "Yes");

    run({{4, "A1", pipe, 5000, 50000}, {5, "A2", {}, 0, 0, 1000}, {6, "."}, {7, "B1<A2"}, {8, "B2"}, {9, "."}});
    EXPECT_EQ(passes(), 1);
    EXPECT_EQ(get_cell_text(*sheet, R + 2, 12), "");
    EXPECT_EQ(verdict(1), "Yes");
    EXPECT_TRUE(messages.empty());
}

// A run array that would reach past the grid's last row is not built: its rows would all land on that row.
TEST_F(NetworkTest, ARunArrayLargerThanTheSheetIsNotBuilt) {
    std::vector<Entry> rows;
    for (int k = 0; k < 14; ++k) rows.push_back({4 + k, k % 2 ? "." : (k % 4 ? "B1" : "A1")});
    rows[0] = {4, "A1", Pipe{300, 10}, 5000, 50000};
    run(rows);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "the run array needs rows down to 52, the sheet has 40: add rows (Edit, Preferences, no of rows)");
    for (int r = 18; r <= 40; ++r)
        for (int c = 1; c <= 14; ++c) EXPECT_EQ(get_cell_text(*sheet, r, c), "") << r << " " << c;
}

// The run check on rows written by hand: the verdict, the largest mismatches and the trace's reasons.
TEST_F(NetworkTest, RunCheckVerdicts) {
    struct PipeRow {
        int row;
        double pup, pdown, flow, brflow;
    };
    struct Case {
        const char* label;
        long kind, start, end, from, to;
        std::vector<PipeRow> rows;
        const char* verdict;
        double pdiff, fldiff;  // 0: the cell stays empty
        const char* traced;    // a line the check writes (empty: none expected)
    } cases[] = {
        {"consistent simple pipe",
         1,
         4,
         6,
         4,
         0,
         {{4, 500, 400, 100, 0}, {5, 400, 300, 90, 10}, {6, 300, 200, 90, 0}},
         "Yes",
         0,
         0,
         ""},
        {"flow difference of 0.0005",
         1,
         4,
         6,
         4,
         0,
         {{4, 500, 400, 100, 0}, {5, 400, 300, 90, 10}, {6, 300, 200, 89.9995, 0}},
         "Yes",
         0,
         0.0005,
         "WARNING : segment 1 row 6 flow balance difference"},
        {"flow difference of 0.002",
         1,
         4,
         6,
         4,
         0,
         {{4, 500, 400, 100, 0}, {5, 400, 300, 90, 10}, {6, 300, 200, 89.998, 0}},
         "No",
         0,
         0.002,
         "FLOW ERROR in seg A flowdiff"},
        {"pressure step of 0.0002",
         1,
         4,
         6,
         4,
         0,
         {{4, 500, 400, 100, 0}, {5, 400.0002, 300, 90, 10}, {6, 300, 200, 90, 0}},
         "No",
         0.0002,
         0,
         "ERROR in seg 1 pu 400.0002 at row 5 pd 400.0000 at row 4"},
        {"take-off row at 0 kPag",
         9,
         4,
         5,
         8,
         0,
         {{4, 0, 400, 10, 0}, {5, 400, 300, 10, 0}, {8, 0, 0, 0, 10}},
         "No",
         0,
         0,
         "ERROR in seg 1"},
        {"continuation from the source's outlet",
         4,
         4,
         5,
         8,
         0,
         {{4, 300, 250, 50, 0}, {5, 250, 200, 50, 0}, {8, 400, 300, 50, 0}},
         "Yes",
         0,
         0,
         ""},
        {"loop -22 ends at its rejoin row",
         -22,
         4,
         5,
         10,
         12,
         {{4, 500, 450, 30, 0}, {5, 450, 420, 30, 0}, {12, 420, 400, 70, -30}},
         "Yes",
         0,
         0,
         ""},
        {"loop -22 short of its rejoin row",
         -22,
         4,
         5,
         10,
         12,
         {{4, 500, 450, 30, 0}, {5, 450, 421, 30, 0}, {12, 420, 400, 70, -30}},
         "No",
         1,
         0,
         "ERROR in seg 1 pu 420.0000 at row 12 pd 421.0000 at row 5"},
    };
    for (const auto& c : cases) {
        run_command(45);
        run_command(812);
        set_cell_text(*sheet, "e4", "A1");
        sections = 12;
        runarray_row = 20;
        segments = 1;
        set_cell_text(*sheet, 20, 2, "A");
        const long run[] = {c.kind, c.start, c.end, c.from, c.to};
        for (int k = 0; k < 5; ++k) set_cell_int(*sheet, 20, 4 + k, run[k]);
        for (const PipeRow& r : c.rows) {
            set_cell_double(*sheet, r.row, "h", r.pup);
            set_cell_double(*sheet, r.row, "i", r.pdown);
            set_cell_double(*sheet, r.row, "j", r.flow);
            set_cell_double(*sheet, r.row, "k", r.brflow);
        }
        std::fflush(trace_file);
        long before = std::ftell(trace_file);
        EXPECT_EQ(check_run(*sheet), std::string(c.verdict) == "Yes" ? 1 : 0) << c.label;
        EXPECT_EQ(get_cell_text(*sheet, 20, 14), c.verdict) << c.label;
        if (c.pdiff == 0) {
            EXPECT_EQ(get_cell_text(*sheet, 20, 12), "") << c.label;
        } else {
            EXPECT_NEAR(get_cell_double(*sheet, 20, 12), c.pdiff, 1e-9) << c.label;
        }
        if (c.fldiff == 0) {
            EXPECT_EQ(get_cell_text(*sheet, 20, 13), "") << c.label;
        } else {
            EXPECT_NEAR(get_cell_double(*sheet, 20, 13), c.fldiff, 1e-9) << c.label;
        }
        std::string lines = trace_text().substr(std::size_t(before));
        if (*c.traced) {
            EXPECT_NE(lines.find(c.traced), std::string::npos) << c.label << "\n" << lines;
        } else {
            EXPECT_EQ(lines.find("ERROR"), std::string::npos) << c.label << "\n" << lines;
        }
    }
}

// ---- the root finders ----

TEST(RootFinding, ZbracWidensOrGivesUp) {
    struct Case {
        const char* label;
        std::function<double(double)> f;
        double x1, x2, lo, hi;
        int result;
        int max_calls;
    } cases[] = {
        {"equal ends", [](double x) { return x - 5; }, 3, 3, 0, 100, 0, 0},
        {"zero at an end", [](double x) { return x - 5; }, 5, 7, 0, 100, 0, 2},
        {"bracketed at once", [](double x) { return x - 5; }, 0, 10, -100, 100, 1, 2},
        {"widened to the root", [](double x) { return x - 100; }, 1, 2, 0, 1e6, 1, 52},
        {"no sign change in 50 passes", [](double x) { return x * x + 1; }, 1, 2, -1e300, 1e300, 0, 52},
        {"held below by hi", [](double x) { return x - 100; }, 1, 2, 0, 50, 0, 52},
    };
    for (const auto& c : cases) {
        int calls = 0;
        Residual f = [&](double x) {
            ++calls;
            return c.f(x);
        };
        double x1 = c.x1, x2 = c.x2;
        EXPECT_EQ(zbrac(f, x1, x2, c.lo, c.hi), c.result) << c.label;
        EXPECT_LE(calls, c.max_calls) << c.label;
        if (c.result) {
            EXPECT_LT(c.f(x1) * c.f(x2), 0) << c.label;
        }
        EXPECT_TRUE(x1 >= std::min(c.lo, c.x1) && x2 <= std::max(c.hi, c.x2)) << c.label;
    }
}

TEST(RootFinding, ZbrentFindsTheRootOrSaysItCannot) {
    struct Case {
        const char* label;
        std::function<double(double)> f;
        double x1, x2, tol;
        std::optional<double> root;
        int iterations;  // -1: not checked
    } cases[] = {
        {"not bracketed", [](double x) { return x * x + 1; }, -1, 1, 1e-9, std::nullopt, 77},
        {"straight line", [](double x) { return 3 * x - 6; }, 0, 10, 1e-12, 2.0, -1},
        {"cosine", [](double x) { return std::cos(x) - x; }, 0, 1, 1e-12, 0.7390851332151607, -1},
        // The residual is small at once, however wide the bracket still is.
        {"small residual at an end", [](double x) { return 1e-6 * (x - 3); }, 0, 1000, 1.0, 0.0, 1},
        {"no value", [](double x) { return x > 0.5 ? std::nan("") : -1.0; }, 0, 1, 1e-9, std::nullopt, -1},
        // A jump from -1 to 1 far inside a huge bracket: bisection would need thousands of halvings.
        {"more than 100 iterations", [](double x) { return x > 1e-300 ? 1.0 : -1.0; }, -1e300, 1e300, 1e-9,
         std::nullopt, 101},
    };
    for (const auto& c : cases) {
        int calls = 0;
        Residual f = [&](double x) {
            ++calls;
            return c.f(x);
        };
        iteration_count = 77;
        auto root = zbrent(f, c.x1, c.x2, c.tol);
        ASSERT_EQ(root.has_value(), c.root.has_value()) << c.label;
        if (root) {
            EXPECT_NEAR(*root, *c.root, 1e-9) << c.label;
        }
        if (c.iterations >= 0) {
            EXPECT_EQ(iteration_count, c.iterations) << c.label;
        }
        EXPECT_LE(calls, 102) << c.label;
    }
}

}  // namespace

namespace {

// The network's forms go into sheet 1 whichever sheet is in view, and never over other data unasked.
TEST_F(NetworkTest, FormsGoIntoSheetOneAndAskBeforeWritingOverData) {
    install_sheet_texts();
    sheet_texts.resize(3);
    for (int i = 0; i < 3; ++i) sheet_texts.at(i) = empty_sheet_text;
    grid_sheet = selected_sheet = 0;
    std::vector<std::string> questions;
    int answer = 0;
    ask_choice = [&](const std::string& q, const std::string&, const std::string&) {
        questions.push_back(q);
        return answer;
    };
    struct Case {
        const char* label;
        int sheet_in_view;      // 0-based
        const char* sheet1_a1;  // what sheet 1 holds before the run
        int answer;             // 0 keep, 1 write over
        bool asked, forms_written;
    } cases[] = {
        {"another sheet in view, sheet 1 empty", 1, "", 0, false, true},
        {"sheet 1 holds data, kept", 0, "my data", 0, true, false},
        {"sheet 1 holds data, written over", 0, "my data", 1, true, true},
        {"another sheet in view, sheet 1 holds data, kept", 2, "my data", 0, true, false},
    };
    for (const auto& c : cases) {
        run_command(1);
        run_command(45);
        set_cell_text(*sheet, "a1", c.sheet1_a1);
        if (c.sheet_in_view != 0) {
            run_command(c.sheet_in_view + 1);
            run_command(45);
            set_cell_text(*sheet, "c3", "other sheet");
        }
        questions.clear();
        answer = c.answer;
        run_command(812);
        EXPECT_EQ(grid_sheet, 0) << c.label;
        EXPECT_EQ(questions.size(), c.asked ? 1u : 0u) << c.label;
        EXPECT_EQ(get_cell_text(*sheet, "e2"), c.forms_written ? "ident" : "") << c.label;
        EXPECT_EQ(get_cell_text(*sheet, "a1"), c.sheet1_a1) << c.label;
        if (c.sheet_in_view != 0) {
            run_command(c.sheet_in_view + 1);  // the sheet that was in view kept its data
            EXPECT_EQ(get_cell_text(*sheet, "c3"), "other sheet") << c.label;
            EXPECT_EQ(get_cell_text(*sheet, "e2"), "") << c.label;
        }
    }
    // A sheet that holds the network's forms already is the network's: no question.
    run_command(1);
    run_command(45);
    run_command(812);
    set_cell_text(*sheet, "e4", "A1");
    questions.clear();
    run_command(813);
    EXPECT_TRUE(questions.empty());
    run_command(1);
}

// The example workbook of start program 3 runs to a consistent network.
TEST_F(NetworkTest, ExampleWorkbookRunsToResults) {
    install_sheet_texts();
    sheet_texts.resize(5);
    sheet_names.resize(5);
    grid_sheet = selected_sheet = 0;
    grid.resize_columns(50);
    grid.resize_rows(100);
    sheet->rows(100);
    sheet->cols(50);
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tavrek-example-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(TAVREK_RUN_DIR "/data/example.tvk.gz", dir / "example.tvk.gz");
    file_name = (dir / "example.tvk.gz").string();
    load_workbook_file(*sheet, -1);
    EXPECT_EQ(sheet_names.at(0), "pipe network");
    EXPECT_EQ(current_function, 812);
    messages.clear();
    run_command(813);
    const int segments_built = int(get_cell_int(*sheet, "b11"));
    EXPECT_EQ(segments_built, 4);
    R = int(std::max(get_cell_int(*sheet, "b10") + 9, 20L));
    for (int i = 0; i < segments_built; ++i) EXPECT_EQ(verdict(i), "Yes") << i;
    for (int row = 4; row <= 12; ++row) EXPECT_GT(get_cell_double(*sheet, row, "i"), 0) << row;
    EXPECT_TRUE(messages.empty()) << messages.front();
    expect_readable(26);
    std::filesystem::remove_all(dir);
}

}  // namespace
