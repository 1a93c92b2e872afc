// The pipe network's elevation profile: inlet, measured points and end of each segment, the rows between
// interpolated by length, and the rise to the next row.
#include "sheet/CellAccess.h"
#include "sheet/Calculators.h"
#include "sheet/Dialogs.h"
#include "sheet/Elevation.h"
#include "sheet/GasFlow.h"
#include "sheet/Menus.h"
#include "sheet/Settings.h"
#include "sheet/SheetWidgetSupport.h"

#include <cmath>
#include <map>
#include <vector>

namespace {

class ElevationTest : public CalculatorSheetFixture {
protected:
    // The pressure run after the profile reports on the pipe data these networks leave out.
    void SetUp() override {
        CalculatorSheetFixture::SetUp();
        show_message = [](const std::string&) {};
    }
    void TearDown() override {
        use_toolkit_dialogs();
        CalculatorSheetFixture::TearDown();
    }
    double num(int row, const char* col) { return get_cell_double(*sheet, row, col); }
};

struct Segment {
    long type, start, end, from, to, conn1, conn2;
};

TEST_F(ElevationTest, ProfileOfOneSegment) {
    struct Case {
        const char* label;
        Segment seg;
        std::map<int, double> length, given, used;  // per row: O, R and S before the run
        std::vector<double> s, t;                   // S and T expected from Start to End
        std::map<int, double> r;                    // R expected afterwards where it changes
    } cases[] = {
        {"measured at inlet and end",
         {1, 10, 14, 10, 0, 0, 0},
         {{10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}},
         {{10, 100}, {14, 120}, {15, 130}},
         {},
         {100, 105, 110, 115, 120},
         {5, 5, 5, 5, 10},
         {}},
        // A 0 is no point; a negative one is, but not at the outlet row, whose el calc is taken instead.
        {"zero and negative points",
         {1, 4, 8, 4, 0, 0, 0},
         {{4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}},
         {{4, 50}, {6, -10}, {7, 0}, {8, 30}, {9, -5}},
         {{9, 12}},
         {50, 20, -10, 10, 30},
         {-30, -30, 20, 20, -18},
         {}},
        // One row: the user's el data is replaced by the inlet's elevation, read from its el calc.
        {"one row from another segment",
         {9, 6, 6, 4, 0, 0, 0},
         {{6, 1}},
         {{6, 999}, {7, 80}},
         {{4, 70}},
         {70},
         {10},
         {{6, 70}}},
        // A loop takes its ends from the connections, not from from and to.
        {"loop between its connections",
         {22, 10, 12, 5, 9, 4, 8},
         {{10, 2}, {11, 1}, {12, 5}},
         {{4, 100}, {5, 1}, {8, 200}, {9, 999}, {12, 160}},
         {},
         {100, 120, 160},
         {20, 40, 40},
         {{10, 100}}},
        // A branch line in has no inlet row: its inlet reads as 0, and no other row is written.
        {"no inlet row", {7, 4, 5, 0, 0, 0, 0}, {{4, 1}, {5, 1}}, {{5, 40}}, {}, {0, 40}, {40, -40}, {{1, 0}}},
    };
    for (const auto& c : cases) {
        for (int r = 1; r <= 40; ++r)
            for (int col : {15, 18, 19, 20}) set_cell_text(*sheet, r, col, "");  // O, R, S, T
        for (auto [row, v] : c.length) set_cell_double(*sheet, row, "o", v);
        for (auto [row, v] : c.given) set_cell_double(*sheet, row, "r", v);
        for (auto [row, v] : c.used) set_cell_double(*sheet, row, "s", v);
        runarray_row = 20;
        segments = 1;
        const long values[] = {c.seg.type, c.seg.start, c.seg.end, c.seg.from, c.seg.to, c.seg.conn1, c.seg.conn2};
        for (int k = 0; k < 7; ++k) set_cell_int(*sheet, 20, 4 + k, values[k]);
        EXPECT_EQ(elevation_profile(*sheet), 1);
        for (std::size_t k = 0; k < c.s.size(); ++k) {
            int row = int(c.seg.start + long(k));
            EXPECT_NEAR(num(row, "s"), c.s[k], 1e-9) << c.label << " row " << row;
            EXPECT_NEAR(num(row, "t"), c.t[k], 1e-9) << c.label << " row " << row;
        }
        for (auto [row, v] : c.r) EXPECT_NEAR(num(row, "r"), v, 1e-9) << c.label << " row " << row;
        EXPECT_EQ(get_cell_text(*sheet, 1, 19), "") << c.label;
    }
}

TEST_F(ElevationTest, PointsWithNoLengthBetweenThemGiveNoNaN) {
    gas.L = 0;  // empty lengths carry down 0 km
    set_cell_double(*sheet, 4, "r", 10);
    set_cell_double(*sheet, 6, "r", 30);
    runarray_row = 20;
    segments = 1;
    const long values[] = {1, 4, 6, 4, 0, 0, 0};
    for (int k = 0; k < 7; ++k) set_cell_int(*sheet, 20, 4 + k, values[k]);
    elevation_profile(*sheet);
    for (int row = 4; row <= 6; ++row) {
        EXPECT_TRUE(std::isfinite(num(row, "s"))) << row;
        EXPECT_TRUE(std::isfinite(num(row, "t"))) << row;
    }
    EXPECT_EQ(num(5, "s"), 10);
    EXPECT_EQ(num(6, "s"), 30);
}

// Through the solver: the profile is filled when the run array is built and again on a continuation.
TEST_F(ElevationTest, SolverFillsTheProfileOnEveryRun) {
    run_command(812);
    const char* idents[] = {"A1", "A2", "A3", "A4", "A5", "."};
    for (int k = 0; k < 6; ++k) {
        set_cell_text(*sheet, 4 + k, 5, idents[k]);
        set_cell_double(*sheet, 4 + k, "o", 1);
    }
    set_cell_double(*sheet, 4, "r", 100);
    set_cell_double(*sheet, 8, "r", 120);
    set_cell_double(*sheet, 9, "r", 130);
    set_cell_text(*sheet, "b9", "y");
    run_command(813);
    const double built[] = {100, 105, 110, 115, 120};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(num(4 + k, "s"), built[k], 1e-9) << k;
    EXPECT_NEAR(num(8, "t"), 10, 1e-9);

    set_cell_text(*sheet, "b9", "n");
    set_cell_double(*sheet, 6, "r", 200);
    cold_start = 0;
    run_command(813);
    const double continued[] = {100, 150, 200, 160, 120};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(num(4 + k, "s"), continued[k], 1e-9) << k;
    EXPECT_NEAR(num(4, "t"), 50, 1e-9);
}

}  // namespace
