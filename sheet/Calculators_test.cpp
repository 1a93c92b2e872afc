// The calculators inside a sheet: the home loan's yearly table and summary, and the single-pipe gas flow
// solved for each variable from its default form.
#include "sheet/CellAccess.h"
#include "sheet/Calculators.h"
#include "sheet/Dialogs.h"
#include "sheet/GasFlow.h"
#include "sheet/Inserts.h"
#include "sheet/Menus.h"
#include "sheet/SheetWidgetSupport.h"

#include <FL/Fl_Menu_Bar.H>
#include <FL/x.H>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace t = tkdos::testing;

namespace {

class CalculatorTest : public CalculatorSheetFixture {
protected:
    void SetUp() override {
        CalculatorSheetFixture::SetUp();
        install_inserts();
        sheet->row_height_all(25);
        sheet->col_width_all(80);
        dwgmap.clear();
        units_metric = 1;
        answer = std::string("m");
        ask_text = [this](const std::string& prompt, const std::string&) {
            prompts.push_back(prompt);
            return answer;
        };
        click_row = 0;
    }
    void TearDown() override {
        use_toolkit_dialogs();
        CalculatorSheetFixture::TearDown();
    }
    double num(const std::string& a) { return get_cell_double(*sheet, a); }
    std::optional<std::string> answer;
    std::vector<std::string> prompts;
};

// ---- home loan ----

TEST_F(CalculatorTest, HomeLoanFormThenTwentyYearTable) {
    run_command(800);
    EXPECT_EQ(text(2, 0), "Homeloan calculator ");
    EXPECT_EQ(text(1, 0), "=homeln()");
    EXPECT_TRUE(grid.at(1, 0).bitB(FB_HIDDEN));
    // The form's own formulas are not evaluated when drawn: drawing them would start the form again.
    EXPECT_FALSE(grid.at(1, 0).bitA(FA_EVALUATE));
    EXPECT_FALSE(grid.at(16, 0).bitA(FA_EVALUATE));
    EXPECT_EQ(sheet->col_width(0), 190);
    EXPECT_EQ(sheet->col_width(3), 100);
    set_cell_text(*sheet, "b4", "100000");
    set_cell_text(*sheet, "b5", "6");
    set_cell_text(*sheet, "b6", "12");
    set_cell_text(*sheet, "b7", "20");
    set_cell_text(*sheet, "b8", "2027");
    set_cell_text(*sheet, "b13", "200000");
    set_cell_text(*sheet, "b14", "3");
    set_cell_text(*sheet, "b15", "0");
    set_cell_text(*sheet, "b16", "1");
    run_command(801);
    EXPECT_NEAR(num("b11"), 716.43, 0.01);
    EXPECT_NEAR(num("c4"), 2027, 1e-9);
    EXPECT_NEAR(num("c23"), 2046, 1e-9);
    EXPECT_EQ(text(23, 2), "");  // row 24: past the table
    for (int row = 4; row <= 23; ++row) EXPECT_NEAR(get_cell_double(*sheet, row, "g"), 8597.2, 0.1) << row;
    EXPECT_NEAR(num("h23"), 0, 1e-6);
    EXPECT_NEAR(num("d5"), num("h4"), 1e-9);
    // Without inflation the real columns are the nominal ones.
    EXPECT_NEAR(num("j7"), num("e7"), 1e-6);
    EXPECT_NEAR(num("k7"), num("f7"), 1e-6);
    EXPECT_EQ(get_cell_text(*sheet, "d25"), "totals ");
    EXPECT_EQ(get_cell_text(*sheet, "d26"), "real ");
    EXPECT_EQ(get_cell_text(*sheet, "j27"), " = real cost/period");
    EXPECT_EQ(get_cell_text(*sheet, "i27"), "real costs - increase in real value");
    EXPECT_EQ(sheet->row_height(26), 100);
    EXPECT_NEAR(num("g25"), 716.43 * 240, 2);
    EXPECT_EQ(grid.at(3, 1).precision, 0);
}

TEST_F(CalculatorTest, RunAfterTheHomeLoanMenuItemRunsItsContinuation) {
    Fl_Menu_Bar bar(0, 0, 400, 30);
    bar.copy(menubar_table);
    bar.callback(menu_callback, &bar);
    const int sheet_before = selected_sheet;
    bar.picked(bar.find_item("User functions/home loan"));
    ASSERT_EQ(text(2, 0), "Homeloan calculator ");
    set_cell_text(*sheet, "b4", "100000");
    set_cell_text(*sheet, "b5", "6");
    set_cell_text(*sheet, "b6", "12");
    set_cell_text(*sheet, "b7", "20");
    set_cell_text(*sheet, "b8", "2027");
    bar.picked(bar.find_item("Run"));
    EXPECT_EQ(selected_sheet, sheet_before);
    EXPECT_NEAR(num("b11"), 716.43, 0.01);
    EXPECT_EQ(get_cell_text(*sheet, "b4"), "100000");  // the form was continued, not started again
}

TEST_F(CalculatorTest, HomeLoanTenYearsAndNoPrincipal) {
    run_command(800);
    set_cell_text(*sheet, "c30", "old");
    set_cell_text(*sheet, "b4", "0");
    set_cell_text(*sheet, "b6", "4");
    set_cell_text(*sheet, "b7", "0");  // 0 means ten years
    set_cell_text(*sheet, "b8", "2000");
    set_cell_text(*sheet, "b13", "1000");
    set_cell_text(*sheet, "b14", "4");
    run_command(801);
    EXPECT_EQ(num("b11"), 0);
    EXPECT_NEAR(num("c13"), 2009, 1e-9);
    EXPECT_EQ(get_cell_text(*sheet, "c14"), "");
    EXPECT_EQ(get_cell_text(*sheet, "c30"), "");  // rows from 14 on were cleared
    EXPECT_EQ(get_cell_text(*sheet, "d17"), "totals ");
    EXPECT_EQ(get_cell_text(*sheet, "d18"), "real ");
    EXPECT_EQ(get_cell_text(*sheet, "j19"), " = real cost/period");
    EXPECT_EQ(num("e8"), 0);
    EXPECT_NEAR(num("i4"), 1000 * std::pow(1.01, 4), 1e-6);  // the valuation still follows C and g
    EXPECT_NEAR(num("i13"), 1000 * std::pow(1.01, 40), 1e-6);
}

// ---- gas flow ----

TEST(GasFlow, PressureDensityAndCompressibilityFormulas) {
    EXPECT_NEAR(mean_pressure(6996.325, 3801.325), 5556.3905, 1e-4);
    EXPECT_DOUBLE_EQ(mean_pressure(500, 500), 500);
    EXPECT_NEAR(mean_pressure_cubic(6996.325, 3801.325), 5556.3905, 1e-4);
    EXPECT_NEAR(gas_density(101.325, 288.15, 0.998), 0.7636, 1e-12);
    // Outside the method's range (strict bounds) the factor is 0. Worked by hand for G 0.6, N2 1, CO2 2:
    // Ft = 226.29 / (99.15 + 127.14 - 3.681) = 1.016536 and Fp = 156.47 / (160.8 - 4.332 + 1.608) = 0.989840, so
    // pi = 4 at pm = 4 x 6894.76 / 0.989840 = 27862.11 kPa, and tau = T x 0.0036 x 1.016536 is 0.84 at 229.5378 K,
    // 1.4 at 382.5629 K, 1.09 at 297.853 K and 0.88 at 240.468 K.
    const double G = 0.6, N2 = 1, CO2 = 2;
    struct Range {
        double pm, T;
        bool inside;
    } range[] = {
        {0, 293.15, false},    {27862.12, 293.15, false}, {27862.10, 293.15, true}, {3000, 229.537, false},
        {3000, 229.539, true}, {3000, 382.564, false},    {3000, 382.562, true},
    };
    for (const Range& r : range)
        EXPECT_EQ(nx19_z(r.pm, r.T, G, N2, CO2) != 0, r.inside) << r.pm << " kPa, " << r.T << " K";
    // The regions of the method meet without a jump, below pi 1.3 (8000 kPa) and above it (14000 kPa).
    for (double pm : {8000.0, 14000.0})
        for (double T : {297.8526, 240.4681})
            EXPECT_NEAR(nx19_z(pm, T - 1e-4, G, N2, CO2), nx19_z(pm, T + 1e-4, G, N2, CO2), 1e-5) << pm << " " << T;
}

TEST_F(CalculatorTest, ColdStartComputesTheDefaultFlow) {
    run_command(810);
    EXPECT_EQ(prompts, (std::vector<std::string>{"Input units - metric/english ?"}));
    EXPECT_EQ(text(0, 0), "Flow of natural gas in a pipe");
    EXPECT_EQ(get_cell_text(*sheet, "g3"), "thousnd std cf/d");
    EXPECT_EQ(get_cell_text(*sheet, "e3"), "<--calc-->");
    EXPECT_NEAR(num("d3"), 393038.28, 0.01);
    EXPECT_NEAR(num("d19"), 0.89363, 1e-5);
    EXPECT_NEAR(num("d5"), 363.167, 1e-3);
    EXPECT_NEAR(num("h3"), 339519.04, 0.01) << "393038.28 std m3/hr is 339519.04 thousand std cf/d";
    EXPECT_EQ(grid.at(2, 3).text_colour, 88);
    EXPECT_EQ(sheet_names.at(0), "pipe flow equations");
    ASSERT_EQ(dwgmap.count(CellKey("f16")), 1u);
    const Drawing& guide = dwgmap.find(CellKey("f16"))->second;
    EXPECT_EQ(guide.type, 513);
    EXPECT_EQ(guide.fill_colour, -16640);
    EXPECT_EQ(guide.norows, 4);
    EXPECT_EQ(guide.nocols, 2);
    EXPECT_TRUE(grid.at(0, 1).bitB(FB_LOCKED));
    EXPECT_FALSE(grid.at(2, 3).bitB(FB_LOCKED));
}

TEST_F(CalculatorTest, EachClickedRowSolvesItsVariable) {
    run_command(810);
    set_cell_text(*sheet, "d3", "393038");
    struct Case {
        int row;           // 1-based row clicked
        const char* cell;  // where the result goes
        double expected, tolerance;
    } cases[] = {
        {6, "d6", 6895.00, 0.005},
        {7, "d7", 3700.01, 0.005},
        {8, "d8", 847.00, 0.005},
        {9, "d9", 1300.00, 0.005},
    };
    for (const auto& c : cases) {
        // Each starts from the default form.
        run_command(810);
        set_cell_text(*sheet, "d3", "393038");
        click_row = c.row - 1;
        run_command(811);
        EXPECT_NEAR(num(c.cell), c.expected, c.tolerance) << c.row;
        EXPECT_EQ(get_cell_text(*sheet, "e" + std::to_string(c.row)), "<--calc-->");
        EXPECT_EQ(get_cell_text(*sheet, "e3"), "");
        EXPECT_EQ(grid.at(c.row - 1, 3).text_colour, 88);
        EXPECT_EQ(grid.at(c.row - 1, 7).text_colour, 88);
        EXPECT_EQ(grid.at(2, 3).text_colour, 136);  // the flow is no longer the computed row
    }
    // A flow too large for any outlet pressure gives 0 kPa gauge.
    run_command(810);
    set_cell_text(*sheet, "d3", "2000000");
    click_row = 6;
    run_command(811);
    EXPECT_EQ(num("d7"), 0);
    // Row 2 computes nothing but still reads the form; rows 4, 5 and 12 compute the flow.
    run_command(810);
    set_cell_text(*sheet, "d3", "5");
    click_row = 1;
    run_command(811);
    EXPECT_EQ(num("d3"), 5);
    EXPECT_NEAR(num("h3"), 4.31916, 1e-9) << "5 std m3/hr is 4.31916 thousand std cf/d";
    for (int row : {4, 5, 12}) {
        set_cell_text(*sheet, "d3", "5");
        click_row = row - 1;
        run_command(811);
        EXPECT_NEAR(num("d3"), 393038.28, 0.01) << row;
    }
}

TEST_F(CalculatorTest, UnitsChosenAtTheColdStart) {
    struct Case {
        std::optional<std::string> answer;
        int before, after;
    } cases[] = {
        {std::string("english"), 1, 0}, {std::string("English"), 1, 0}, {std::string("metric"), 0, 1},
        {std::string("x"), 0, 1},       {std::string(""), 0, 1},        {std::nullopt, 0, 0},
        {std::nullopt, 1, 1},
    };
    for (const auto& c : cases) {
        units_metric = uint8_t(c.before);
        answer = c.answer;
        run_command(810);
        EXPECT_EQ(units_metric, c.after) << c.answer.value_or("(cancelled)");
    }
    // English input: column H is read, column D rewritten from it.
    answer = std::string("e");
    run_command(810);
    set_cell_text(*sheet, "h8", "20");
    set_cell_text(*sheet, "d8", "1");
    click_row = 0;
    run_command(811);
    EXPECT_NEAR(num("d8"), 507.99973, 1e-5) << "20 inch is 508 mm, by the factor 0.0393701";
    EXPECT_EQ(grid.at(1, 6).text_colour, 88);
    EXPECT_EQ(grid.at(1, 2).text_colour, 136);
    // Pressures the wrong way round are reported in G7 and the run goes on.
    set_cell_text(*sheet, "h7", "3000");
    run_command(811);
    EXPECT_EQ(get_cell_text(*sheet, "g7"), "error : P down > P up");
}

// Each run's message cells speak of that run: the pressure message goes once the pressures are right, an
// outlet below the atmosphere and figures outside the NX-19 method's range are named, and a result without
// a value leaves the variable's cell as it was.
TEST_F(CalculatorTest, GasFlowMessagesBelongToTheRunThatGaveThem) {
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, const char*>> cells;
        int row;  // 1-based row clicked
        const char* g7;
        const char* g19;   // start of the message
        const char* kept;  // a cell whose text the run must leave (empty: none)
    } cases[] = {
        {"pressures the wrong way round", {{"d7", "8000"}}, 3, "error : P down > P up", "", "d3"},
        {"pressures corrected", {}, 3, "", "", nullptr},
        {"outlet below the atmosphere",
         {{"d3", "2000000"}},
         7,
         "error : flow too large for a real outlet pressure",
         "",
         nullptr},
        {"pressure above the method's range",
         {{"d6", "40000"}, {"d7", "38000"}},
         3,
         "",
         "error : mean pressure 39",
         "d3"},
        {"temperature above the method's range", {{"d12", "250"}}, 6, "", "error : temperature 250.0 dC", "d6"},
    };
    for (const auto& c : cases) {
        run_command(810);
        if (std::string(c.label) == "pressures corrected") set_cell_text(*sheet, "d7", "3700");
        for (auto [cell, text] : c.cells) set_cell_text(*sheet, cell, text);
        std::string before = c.kept ? get_cell_text(*sheet, c.kept) : "";
        click_row = c.row - 1;
        run_command(811);
        EXPECT_EQ(get_cell_text(*sheet, "g7"), c.g7) << c.label;
        EXPECT_EQ(get_cell_text(*sheet, "g19").rfind(c.g19, 0), 0u) << c.label << ": " << get_cell_text(*sheet, "g19");
        if (c.kept) EXPECT_EQ(get_cell_text(*sheet, c.kept), before) << c.label;
    }
    // A stale message goes with the next good run of the same form.
    run_command(810);
    set_cell_text(*sheet, "d7", "8000");
    click_row = 2;
    run_command(811);
    EXPECT_EQ(get_cell_text(*sheet, "g7"), "error : P down > P up");
    set_cell_text(*sheet, "d7", "3700");
    run_command(811);
    EXPECT_EQ(get_cell_text(*sheet, "g7"), "");
    EXPECT_NEAR(num("d3"), 393038.28, 0.01);
}

TEST_F(CalculatorTest, GasFlowFormOnScreen) {
    window->show();
    run_command(810);
    sheet->redraw();
    std::string png =
        (std::filesystem::temp_directory_path() / ("tavrek-pipeflow-" + std::to_string(getpid()) + ".png")).string();
    // Text is smoothed: red ink is any strongly red pixel.
    auto reddish = [](unsigned p) {
        int r = int(p >> 16), g = int((p >> 8) & 255), b = int(p & 255);
        return r > 200 && g < 120 && b < 120;
    };
    t::Shot shot;
    // Row 1 is 100 high, the others 25; column A 240 wide, B to D 100: D3 starts at (500, 198) in the
    // window, of which the 600-wide window shows the first 60 pixels.
    const int row3 = 55 + 18 + 100 + 25;
    auto red_in = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1 && y < shot.h; ++y)
            for (int x = x0; x < x1 && x < shot.w; ++x)
                if (reddish(shot.px(x, y))) return true;
        return false;
    };
    auto has_red = [&] { return red_in(500, row3, 560, row3 + 25); };
    for (int tries = 0; tries < 100; ++tries) {
        Fl::check();
        char id[32];
        std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(fl_xid(window.get())));
        if (window->shown() && t::run({"import", "-window", id, png}) == 0) {
            shot = t::read_shot(png);
            if (shot.ok() && has_red()) break;
        }
        usleep(100000);
    }
    ASSERT_TRUE(shot.ok());
    // The computed flow in D3 and the chosen units' heading (C2) are drawn in red, the label of row 3 is
    // not.
    EXPECT_TRUE(has_red());
    EXPECT_TRUE(red_in(400, row3 - 25, 500, row3));
    EXPECT_FALSE(red_in(62, row3, 300, row3 + 25));
    int ink = 0;
    for (int y = row3; y < row3 + 25; ++y)
        for (int x = 62; x < 60 + 240; ++x) ink += shot.px(x, y) != 0xFFFFFFu && shot.px(x, y) != 0u;
    EXPECT_GT(ink, 20);
    if (!HasFailure()) std::remove(png.c_str());
}

// ---- pipe network forms ----

TEST_F(CalculatorTest, PipeNetworkFormOnABlankSheet) {
    run_command(812);
    EXPECT_EQ(sheet_names.at(0), "pipe network");
    EXPECT_NEAR(num("b2"), 0.625, 1e-12);
    EXPECT_EQ(num("b3"), 1);
    EXPECT_EQ(num("b4"), 2);
    EXPECT_EQ(num("b5"), 11);
    EXPECT_EQ(num("b6"), 39);
    EXPECT_NEAR(gas.mu, 1.1e-05, 1e-18);
    EXPECT_STREQ(display_text(7, 1), "1.00e-05");
    EXPECT_EQ(get_cell_text(*sheet, "a9"), "New runarray y/n?");
    EXPECT_EQ(get_cell_text(*sheet, "e2"), "ident");
    EXPECT_EQ(get_cell_text(*sheet, "o2"), "length ");
    EXPECT_EQ(get_cell_text(*sheet, "j3"), "sm3/hr");
    EXPECT_EQ(get_cell_text(*sheet, "u2"), "");
    EXPECT_EQ(sheet->col_width(0), 115);
    EXPECT_EQ(sheet->col_width(4), 60);
    EXPECT_EQ(sheet->col_width(9), 60);
    EXPECT_EQ(sheet->col_width(11), 50);
    EXPECT_EQ(grid.at(30, 11).precision, 1);  // diam, down to the last row
    EXPECT_EQ(grid.at(3, 16).precision, 3);
    EXPECT_EQ(get_cell_text(*sheet, "e4"), "");  // nothing else is written
    // Values the user gave are kept.
    set_cell_text(*sheet, "b2", "0.7");
    run_command(813);
    EXPECT_NEAR(num("b2"), 0.7, 1e-12);
    EXPECT_NEAR(gas.G, 0.7, 1e-12);
}

TEST_F(CalculatorTest, PipeRowsCarryValuesDownFromTheRowsAbove) {
    gas.D = 0.5;  // left from an earlier calculation
    gas.T = kelvin_offset + 15;
    run_command(812);
    set_cell_text(*sheet, "b10", "4");
    set_cell_text(*sheet, "e4", "a");
    set_cell_text(*sheet, "e5", "a");
    set_cell_text(*sheet, "l5", "300");
    set_cell_text(*sheet, "p5", "-5");  // 0 or below cannot be entered: carried down instead
    set_cell_text(*sheet, "e6", ".dummy");
    set_cell_text(*sheet, "e7", "b");
    set_cell_text(*sheet, "t7", "12");
    run_command(813);
    EXPECT_EQ(num("l4"), 500);  // the first row takes the diameter left in the working values
    EXPECT_EQ(num("l5"), 300);
    EXPECT_EQ(get_cell_text(*sheet, "l6"), "");  // dummy rows are not loaded
    EXPECT_EQ(num("l7"), 300);
    EXPECT_NEAR(num("p5"), 15, 1e-9);
    EXPECT_NEAR(gas.D, 0.3, 1e-12);
    EXPECT_EQ(gas.H, 12);
}

// ---- run array ----

TEST(SegmentKey, LettersFromTheFirstOrSecondCharacter) {
    struct Case {
        const char* ident;
        const char* key;
    } cases[] = {{"!A3", "A"}, {"<B7", "B"}, {"#C1", "C"}, {"main12", "main"}, {"", ""}, {".x1", "."}, {"-B1", "B"}};
    for (const auto& c : cases) EXPECT_EQ(segment_key(c.ident), c.key) << c.ident;
}

TEST_F(CalculatorTest, RunArrayGroupsClassifiesAndOrdersSegments) {
    struct Segment {
        std::string key, type;
        long kind, start, end, from, to;
    };
    struct Case {
        std::vector<std::string> idents;
        std::vector<Segment> segments;  // in run-array order; empty: the analysis stops
        int warnings;
    } cases[] = {
        {{"A1", "A2", "B1", "B2", "C1"},
         {{"A", "simple pipe", 1, 4, 5, 4, 0},
          {"B", "simple pipe", 1, 6, 7, 6, 0},
          {"C", "simple pipe", 1, 8, 8, 8, 0}},
         2},
        {{"A1", "A2", ".1", "B1"}, {{"A", "simple pipe", 1, 4, 5, 4, 0}, {"B", "simple pipe", 1, 7, 7, 7, 0}}, 0},
        {{"A1", "A2", "A3", ".", "B1<A2", "B2", "."},
         {{"A", "simple pipe", 1, 4, 6, 4, 0}, {"B", "branch line out", 9, 8, 9, 5, 0}},
         0},
        {{"A1", "A2", "B1<A1", "B2"}, {}, 1},
        {{"A1", "A2", "A3", "A4", "A5", "A6", "L1<A2", "L2", "L4>A6"},
         {{"A", "simple pipe", 1, 4, 9, 4, 0}, {"L", "loop", 22, 10, 12, 5, 9}},
         1},  // no dummy row after A
        {{"A1", "A2", "A3", "A4", "A5", "A6", "!L1<A2", "L4>A6"},
         {{"A", "simple pipe", 1, 4, 9, 4, 0}, {"L", "loop", -22, 10, 11, 5, 9}},
         1},
        {{"-B1", "B2", ".", "C1", "C2-"},
         {{"B", "P, flow at end", -1, 4, 5, 4, 5}, {"C", "reverse flow", 3, 7, 8, 7, 0}},
         0},
        // B takes its gas from C, which is listed after it: B ends up below C.
        {{"A1", ".", "B1<C2", "B2", ".", "C1", "C2", "C3"},
         {{"A", "simple pipe", 1, 4, 4, 4, 0},
          {"C", "simple pipe", 1, 9, 11, 9, 0},
          {"B", "branch line out", 9, 6, 7, 10, 0}},
         0},
    };
    std::vector<std::string> warnings;
    show_message = [&](const std::string& m) { warnings.push_back(m); };
    for (const auto& c : cases) {
        run_command(45);   // CLEAR ALL
        run_command(812);  // a fresh form
        for (std::size_t i = 0; i < c.idents.size(); ++i) set_cell_text(*sheet, int(4 + i), 5, c.idents[i]);
        set_cell_text(*sheet, "b9", "y");
        warnings.clear();
        run_command(813);
        std::string label = c.idents[2];
        // The analysis's own warnings; the pressure run that follows may add its messages.
        int analysis_warnings = int(std::count_if(warnings.begin(), warnings.end(), [](const std::string& m) {
            return m.rfind("no dummy cell", 0) == 0 || m.rfind("can't have a branch", 0) == 0;
        }));
        EXPECT_EQ(analysis_warnings, c.warnings) << label;
        if (c.segments.empty()) {
            EXPECT_EQ(get_cell_text(*sheet, "b11"), "") << label;
            continue;
        }
        ASSERT_EQ(get_cell_int(*sheet, "b11"), long(c.segments.size())) << label;
        EXPECT_EQ(get_cell_int(*sheet, "b10"), long(c.idents.size())) << label;
        const int R = std::max(int(c.idents.size()) + 9, 20);
        EXPECT_EQ(get_cell_text(*sheet, R - 1, 1), "Segment type");
        EXPECT_EQ(get_cell_text(*sheet, R - 2, 1), "RUN");
        for (std::size_t i = 0; i < c.segments.size(); ++i) {
            const Segment& e = c.segments[i];
            int row = R + int(i);
            EXPECT_EQ(get_cell_text(*sheet, row, 2), e.key) << label << " " << i;
            EXPECT_EQ(get_cell_text(*sheet, row, 1), e.type) << label << " " << i;
            EXPECT_EQ(get_cell_int(*sheet, row, 3), long(i + 1)) << label << " " << i;
            EXPECT_EQ(get_cell_int(*sheet, row, 4), e.kind) << label << " " << i;
            EXPECT_EQ(get_cell_int(*sheet, row, 5), e.start) << label << " " << i;
            EXPECT_EQ(get_cell_int(*sheet, row, 6), e.end) << label << " " << i;
            EXPECT_EQ(get_cell_int(*sheet, row, 7), e.from) << label << " " << i;
            EXPECT_EQ(get_cell_int(*sheet, row, 8), e.to) << label << " " << i;
        }
        EXPECT_EQ(get_cell_text(*sheet, R + int(c.segments.size()), 2), "") << label;  // deleted rows cleared
        EXPECT_EQ(grid.at(R - 1, 0).text_colour, 88);
    }
}

// Segments that take their gas from each other in a circle have no order: a message, and no pressure run.
TEST_F(CalculatorTest, SegmentsFeedingEachOtherInACircleStopTheRun) {
    std::vector<std::string> shown;
    show_message = [&](const std::string& m) { shown.push_back(m); };
    run_command(45);
    run_command(812);
    const char* idents[] = {"A1", "A2", ".", "B1<C2", "B2", "B3", ".", "C1<B2", "C2", "C3", "."};
    for (int i = 0; i < 11; ++i) set_cell_text(*sheet, 4 + i, 5, idents[i]);
    set_cell_text(*sheet, "b9", "y");
    run_command(813);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("segments take their gas from each other in a circle", 0), 0u) << shown[0];
    EXPECT_EQ(get_cell_text(*sheet, "b11"), "");
    EXPECT_EQ(trace_text().find("Main pressure run"), std::string::npos);
}

TEST_F(CalculatorTest, SectionCountMessages) {
    struct Case {
        std::vector<std::string> idents;
        std::string message;
    } cases[] = {
        {{}, "No sections found- check data - \nmust start in row 4"},
        {{"A1", "A2", "", "A4"}, "Gap in ident column at row 6"},
    };
    std::vector<std::string> shown;
    show_message = [&](const std::string& m) { shown.push_back(m); };
    for (const auto& c : cases) {
        run_command(45);
        run_command(812);
        for (std::size_t i = 0; i < c.idents.size(); ++i) set_cell_text(*sheet, int(4 + i), 5, c.idents[i]);
        set_cell_text(*sheet, "b9", "Yes");
        shown.clear();
        run_command(813);
        EXPECT_EQ(shown, std::vector<std::string>{c.message});
    }
}

}  // namespace
