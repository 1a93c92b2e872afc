#include "sheet/SheetTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using FormulaTest = SheetFixture;

TEST_F(FormulaTest, NumberGrammar) {
    struct {
        const char* formula;
        const char* value;
    } cases[] = {
        {"=2+3*4", "14"},
        {"=(2+3)*4", "20"},
        {"=2^3^2", "512"},
        {"=-2^2", "4"},
        {"=2^0", "1"},
        {"=2^0.5", "1.41421356237309515"},
        {"=2^-1", "0.5"},
        {"=9^0.5^-1", "81"},
        {"=3^3", "27"},
        {"=7%3", "1"},
        {"=-7%3", "-1"},
        {"=7.9%2.5", "1"},
        {"=10-2-3", "5"},
        {"=12/3/2", "2"},
        {"=2e-3*1000", "2"},
        {"=1e+2+1", "101"},
        {"=1E+2+1", "1E21"},  // an upper-case letter makes a string formula
        {"=1,5+1", "2"},
        {"=0.1", "0.100000000000000006"},
        {"=pi*2", "6.28318530717958623"},
        {"= 2 + 3 ", "5"},
        {"=(2+3", "5"},
        {"=", " "},
        {"=1+", "expr incomplete"},
        {"=1+   ", "expr incomplete"},
        {"=2*", "expr incomplete"},
        {"=7%0", "division by zero"},
        {"=1/0", "division by zero"},
        {"=1+2/(1-1)*3", "division by zero"},
        {"=0/5", "0"},
    };
    for (auto c : cases) EXPECT_EQ(eval_at("j20", c.formula), c.value) << c.formula;
}

TEST_F(FormulaTest, IncompleteFormulaStoresNothing) {
    eval_at("c3", "=1+");
    EXPECT_EQ(valmap.count("c3"), 0u);
    eval_at("c3", "=4");
    EXPECT_EQ(valmap["c3"], "4");
}

TEST_F(FormulaTest, ReferencesSeeValuesOrRawTexts) {
    cell("a1").text = "5";
    EXPECT_EQ(eval_at("b1", "=a1*2"), "10");
    cell("a2").text = "=3";
    EXPECT_EQ(eval_at("b2", "=a2+1"), "1");  // a2 not evaluated yet: its text reads as 0
    EXPECT_EQ(eval_at("a2", "=3"), "3");
    EXPECT_EQ(eval_at("b2", "=a2+1"), "4");
    cell("a1").text = "7";
    EXPECT_EQ(eval_at("b3", "=x+1"), "8");  // a name found nowhere reads cell A1
}

TEST_F(FormulaTest, NamesAreAssignedAndCutToEightCharacters) {
    EXPECT_EQ(eval_at("a5", "=x=5"), "5");
    EXPECT_EQ(constmap["x"], "5");
    EXPECT_EQ(eval_at("a6", "=x*2"), "10");
    EXPECT_EQ(eval_at("a7", "=longname12=3"), "3");
    EXPECT_EQ(constmap.count("longname"), 1u);
    EXPECT_EQ(eval_at("a8", "=longname99+1"), "4");
    EXPECT_EQ(eval_at("a9", "=y=1/3"), "0.333333333333333315");
    EXPECT_EQ(constmap["y"], "0.333333");
}

TEST_F(FormulaTest, RangesExpandColumnByColumn) {
    cell("a1").text = "1";
    cell("a2").text = "2";
    cell("a3").text = "3";
    cell("b1").text = "10";
    cell("b2").text = "20";
    EXPECT_EQ(eval_at("d1", "=sum(a1:a3)"), "6");
    EXPECT_NE(trace_text().find("found range expr sum(a1,a2,a3) expanded to a1,a2,a3\n"), std::string::npos);
    EXPECT_EQ(eval_at("d2", "=sum(a1:b2)"), "33");
    EXPECT_NE(trace_text().find("expanded to a1,a2,b1,b2"), std::string::npos);
    EXPECT_EQ(eval_at("d3", "=sum(a1:a2,b1:b2)*2"), "66");
    EXPECT_EQ(eval_at("d4", "=prod(a2:a3;b1)"), "60");
    std::string before = trace_text();
    eval_at("d5", "=sum(b2:a1)");
    EXPECT_EQ(trace_text().substr(before.size()).find("found range"), std::string::npos);
}

TEST_F(FormulaTest, RangeValuesOnATableOfSheets) {
    // Each sheet: column a from the top, then formulas evaluated in order in column c; the values are those the
    // evaluator has always given, to the last printed digit.
    struct Case {
        std::vector<std::string> column;
        std::vector<std::pair<std::string, std::string>> formulas;
    } cases[] = {
        // Sums whose printed form rounds, and texts with more digits than a double holds.
        {{"0.1", "0.2", "0.3"},
         {{"=sum(a1:a3)", "0.600000000000000089"},
          {"=prod(a1:a3)", "0.00600000000000000099"},
          {"=sum(a1:a3)*3", "1.80000000000000027"}}},
        {{"1.00000000000000000001", "2.9999999999999999999", "1e-320", "123456789012345678901"},
         {{"=sum(a1:a4)", "1.23456789012345684e+20"},
          {"=prod(a3:a4)", "1.23455414590467059e-300"},
          {"=sum(a3:a3)", "9.99988867182683005e-321"}}},
        // Texts that are not plain numbers: read as far as they go, blanks first, hexadecimal, empty cells.
        {{" 7", "12abc", "", "0x10", "-0", "abc"},
         {{"=sum(a1:a6)", "35"}, {"=prod(a5:a5)", "-0"}, {"=sum(a5:a5)", "0"}}},
        // Beyond the range of a double, and not a number.
        {{"1e308", "1e308", "nan", "-inf"}, {{"=sum(a1:a2)", "inf"}, {"=sum(a3:a4)", "nan"}, {"=sum(a4:a4)", "-inf"}}},
        // Cells holding formulas: their evaluated values are read, printed to 18 digits; later formulas read
        // earlier ones; fixed-argument functions take a range of the right size.
        {{"=1/3", "=2/3", "=a1+a2", "2", "=1e-17"},
         {{"=a1", "0.333333333333333315"},
          {"=a2", "0.66666666666666663"},
          {"=a3", "1"},
          {"=sum(a1:a4)", "4"},
          {"=pow(a3:a4)", "1"},
          {"=sqrt(sum(a1:a3))", "1.41421356237309515"},
          {"=sum(c1:c3)", "2"},
          {"=sum(a1:a4,c4:c4)/4", "2"},
          {"=sum(a4:a5)", "2"}}},
        // Names assigned in the sheet are kept to six digits and read back as they are kept.
        {{"4"},
         {{"=x=2/3", "0.66666666666666663"},
          {"=sum(a1:a1,x)", "4.66666700000000034"},
          {"=x*3", "2.00000100000000014"}}},
    };
    for (const Case& c : cases) {
        grid = CellGrid(1, 1);  // a fresh sheet
        grid.resize_columns(10);
        grid.resize_rows(20);
        valmap.clear();
        constmap.erase("x");
        for (std::size_t r = 0; r < c.column.size(); ++r) {
            const std::string address = "a" + std::to_string(r + 1);
            cell(address).text = c.column[r];
            if (!c.column[r].empty() && c.column[r][0] == '=')
                eval_at(address, c.column[r]);  // as a redraw of the column would
        }
        int row = 1;
        for (const auto& [formula, want] : c.formulas) {
            const std::string address = "c" + std::to_string(row++);
            cell(address).text = formula;
            EXPECT_EQ(eval_at(address, formula), want) << formula << " with a1 = " << c.column[0];
        }
    }
}

TEST_F(FormulaTest, CallsAreReplacedInnermostFirst) {
    struct {
        const char* formula;
        const char* value;
    } cases[] = {
        {"=sqrt(abs(-16))", "4"},
        {"=foo(2,3)", "function does not exist: foo"},
        {"=1+sum(1,2)+sum(3,4)", "11"},
        {"=sum(1,,2)", "3"},
        {"=sum(sum(1,2),prod(2,3))", "9"},
        {"=2*(sum(1,1)+1)", "6"},
        {"=sum(1+,2)", "3"},
        {"=1+sin(2", "unbalanced parentheses"},
        {"=sum(1)+sin(2", "unbalanced parentheses"},
        {"=sum((1),2)", "3"},
        {"=sum(2)*Strcat(5)", "0"},
    };
    for (auto c : cases) EXPECT_EQ(eval_at("e1", c.formula), c.value) << c.formula;
}

TEST_F(FormulaTest, UnknownFunctionsAndWrongArgumentCountsAreErrors) {
    struct {
        const char* formula;
        const char* value;
    } cases[] = {
        {"=foo(1)", "function does not exist: foo"},
        {"=1+sum(2,bar(3))", "function does not exist: bar"},
        {"=sin(1,2)", "incorrect number of arguments for function sin"},
        {"=sqrt()", "incorrect number of arguments for function sqrt"},
        {"=atan2(1)", "incorrect number of arguments for function atan2"},
        {"=2*rand(5)", "incorrect number of arguments for function rand"},
        {"=pow(2,3)", "8"},
        {"=sum(1)+sum(1,2,3)", "7"},  // any number of arguments
        {"=randmax()", "2147483647"},
    };
    for (auto c : cases) EXPECT_EQ(eval_at("f1", c.formula), c.value) << c.formula;
    EXPECT_EQ(valmap["f1"], "2147483647");
    eval_at("f2", "=foo(1)");
    EXPECT_EQ(valmap["f2"], "function does not exist: foo");  // what a formula reading f2 sees
}

TEST_F(FormulaTest, KindFollowsTheFirstLetter) {
    cell("a1").text = "abc";
    EXPECT_EQ(eval_at("b1", "=A1"), "abc");
    EXPECT_EQ(valmap.count("B1"), 1u);
    EXPECT_EQ(valmap.count("b1"), 0u);
    EXPECT_EQ(eval_at("b2", "=2+3"), "5");
    EXPECT_EQ(valmap.count("b2"), 1u);
}

TEST_F(FormulaTest, EvaluationCounterIsTraced) {
    int before = evaluate_count;
    eval_at("a1", "=1");
    EXPECT_EQ(evaluate_count, before + 1);
    std::string expected = "times evaluate called \x1b[1;31;40m" + std::to_string(before) + "\n\x1b[1;37;40m";
    EXPECT_EQ(trace_text().substr(0, expected.size()), expected);
}

TEST_F(FormulaTest, TooManyTokensKeepsTheFirst128) {
    std::string f = "=1";
    for (int i = 0; i < 100; ++i) f += "+1";
    EXPECT_EQ(eval_at("a1", f), "64");  // tokens 1 .. 128: "1" and 63 pairs of "+1", the last "+" alone
    EXPECT_EQ(number_parser().last_error, 7);
}

TEST_F(FormulaTest, BoundsGiveErrorTextsInsteadOfHanging) {
    grid.resize_columns(50);
    struct {
        const char* formula;
        const char* shown;
    } cases[] = {
        {"=sum(a1:zzz100000)", range_too_large_text},
        {"=sum(a1:a99999999999)", range_too_large_text},
        {"=fact(1e18)", result_too_large_text},
        {"=fact(171)", result_too_large_text},
        {"=Spaces(1000000000)", result_too_large_text},
        {"=2^1e300", "inf"},
        {"=0.5^1e12", "0"},
        {"=srand(1e300)", "1.00000000000000005e+300"},
    };
    for (auto c : cases) EXPECT_EQ(eval_at("a1", c.formula), c.shown) << c.formula;
    EXPECT_EQ(eval_at("b1", "=fact(170)").substr(0, 6), "7.2574");

    // Strings that double on every reference stop at the bound, not at the end of memory.
    cell("c1").text = "=C1+C1+C1+C1";
    valmap["C1"] = std::string(60000, 'x');
    EXPECT_EQ(eval_at("c1", cell("c1").text), result_too_large_text);
}

TEST_F(FormulaTest, RunawayCallsEndTheFormula) {
    std::string f = "=";
    for (int i = 0; i < 2000; ++i) f += "sum(1)+";
    f += "1";
    EXPECT_EQ(eval_at("a1", f), formula_too_large_text);
}

// Parentheses nested deeper than an expression's tokens can close give an error text, whatever value the
// last formula left behind; calls nested as deep are replaced one by one and still evaluate.
TEST_F(FormulaTest, DeepNestingGivesAnErrorText) {
    auto nested = [](int depth, const char* open, const char* inner, const char* close) {
        std::string f = "=";
        for (int i = 0; i < depth; ++i) f += open;
        f += inner;
        for (int i = 0; i < depth; ++i) f += close;
        return f;
    };
    struct {
        std::string formula;
        const char* shown;
    } cases[] = {
        {nested(63, "(", "7", ")"), "7"},
        {nested(64, "(", "7", ")"), formula_too_large_text},
        {nested(200, "(", "7", ")"), formula_too_large_text},
        {nested(500, "(", "7", ")"), formula_too_large_text},
        {nested(200, "1+(", "1", ")"), formula_too_large_text},
        {nested(200, "(", "\"s\"", ")"), formula_too_large_text},  // a string formula
        {"=sum(" + nested(100, "(", "2", ")").substr(1) + ")", formula_too_large_text},
        {nested(200, "sum(", "3", ")"), "3"},
    };
    for (const auto& c : cases) {
        eval_at("b1", "=0");  // the value a cut formula would otherwise show
        EXPECT_EQ(eval_at("a1", c.formula), c.shown) << c.formula.substr(0, 40);
    }
}

TEST_F(FormulaTest, HomeLoanIsRequestedNotRunDuringEvaluation) {
    int requests = 0;
    home_loan_request = [&] { ++requests; };
    cold_start = 0;
    cell("a1").text = "keep";
    EXPECT_EQ(eval_at("b1", "=homeln()"), "0");
    EXPECT_EQ(eval_at("b2", "=goal()"), "0");
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(cold_start, 1);
    EXPECT_EQ(cell("a1").text, "keep");
    home_loan_request = nullptr;
}
