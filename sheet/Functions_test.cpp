/*
 * Checks the built-in functions mostly by evaluating whole formulas through eval_at and comparing
 * the text that comes back, with a few direct calls on the shared parsers. Rows of a table reuse
 * one cell, while some tests depend on what an earlier formula left behind, such as a seeded
 * generator or an assigned name.
 */
#include "sheet/SheetTestSupport.h"

#include "platform/TestRestore.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using FunctionsTest = SheetFixture;

// Prints with 18 significant digits, as number formulas do, so a value computed here can be
// compared as text, down to its last digit.
static std::string g18(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.18g", x);
    return buf;
}

// Expected values come largely from the same library at run time, so the rows do not depend on how
// a platform rounds the last digit or spells the results of sqrt(-1) and log(0).
TEST_F(FunctionsTest, NumberFunctionsMatchTheCLibrary) {
    struct {
        const char* formula;
        double value;
    } cases[] = {
        {"=acos(0.5)", std::acos(0.5)},
        {"=asin(0.5)", std::asin(0.5)},
        {"=atan(2)", std::atan(2.0)},
        {"=atan2(1,2)", std::atan2(1, 2)},
        {"=ceil(2.1)", 3},
        {"=ceil(-2.1)", -2},
        {"=cos(1)", std::cos(1.0)},
        {"=cosh(1)", std::cosh(1.0)},
        {"=exp(1)", std::exp(1.0)},
        {"=abs(-2.5)", 2.5},
        {"=fabs(-3)", 3},
        {"=floor(-2.1)", -3},
        {"=fmod(7.5,2)", std::fmod(7.5, 2)},
        {"=log(10)", std::log(10.0)},
        {"=log10(1000)", 3},
        {"=pow(2,10)", 1024},
        {"=sin(1)", std::sin(1.0)},
        {"=sinh(1)", std::sinh(1.0)},
        {"=sqrt(2)", std::sqrt(2.0)},
        {"=tan(1)", std::tan(1.0)},
        {"=tanh(1)", std::tanh(1.0)},
        {"=rint(2.5)", 2},
        {"=rint(3.5)", 4},
        {"=randmax()", 2147483647},
        {"=mytestf()", 123.456},
        {"=fact(5)", 120},
        {"=fact(5.5)", 120},
        {"=fact(0)", 1},
        {"=fact(-3)", 1},
        {"=area(1)", 3.14159},
        {"=area(2)", 3.14159 * 2 * 2},
        {"=sum(1,2,3)", 6},
        {"=prod(2,3,4)", 24},
        {"=sqrt(-1)", std::sqrt(-1.0)},
        {"=log(0)", std::log(0.0)},
    };
    for (auto c : cases) EXPECT_EQ(eval_at("a1", c.formula), g18(c.value)) << c.formula;
}

// A wrong count must surface as an error text, not as the 0 that call_function leaves in that
// case.
TEST_F(FunctionsTest, TwoArgumentFunctionsNeedTwo) {
    EXPECT_EQ(eval_at("a1", "=pow(2)"), "incorrect number of arguments for function pow");
    EXPECT_EQ(eval_at("a1", "=fmod(1,2,3)"), "incorrect number of arguments for function fmod");
}

// Order matters, since each rand formula advances the generator by one step. Seeding again must
// replay both values, and the direct srand call at the end shows that formulas draw from the C
// library's own generator.
TEST_F(FunctionsTest, SrandMakesRandRepeatable) {
    EXPECT_EQ(eval_at("a1", "=srand(7)"), "7");
    std::string first = eval_at("a2", "=rand()");
    std::string second = eval_at("a3", "=rand()");
    eval_at("a1", "=srand(7)");
    EXPECT_EQ(eval_at("a2", "=rand()"), first);
    EXPECT_EQ(eval_at("a3", "=rand()"), second);
    std::srand(7);
    EXPECT_EQ(first, g18(std::rand()));
}

// A1 is read as its raw text abc. Minus removes every occurrence of its right side, so banana
// without a leaves bnn, and a closing quote is kept as part of the text. Counts outside the text
// are clamped, as in Left with 9, which returns all of Hello.
TEST_F(FunctionsTest, StringFormulas) {
    cell("a1").text = "abc";
    struct {
        const char* formula;
        const char* shown;
    } cases[] = {
        {"=\"Hello", "Hello"},
        {"=\"Hello\"", "Hello\""},
        {"=A1+\"def", "abcdef"},
        {"=A1-\"b", "ac"},
        {"=A1-\"x", "abc"},
        {"=A1+", "expr incomplete"},
        {"=\"banana-\"a", "bnn"},
        {"=Strcat(\"ab,\"cd)", "abcd"},
        {"=Strcat(A1,\"x,A1)", "abcxabc"},
        {"=Toupper(\"ab)", "AB"},
        {"=Tolower(\"AbC)", "abc"},
        {"=Spaces(3)", "   "},
        {"=Spaces(-2)+\"x", "x"},
        {"=Left(\"Hello,2)", "He"},
        {"=Left(\"Hello,9)", "Hello"},
        {"=Right(\"Hello,3)", "llo"},
        {"=Right(\"Hello,9)", "Hello"},
        {"=Right(\"Hello,-2)", ""},
        {"=Mid(\"Hello,2,3)", "ell"},
        {"=Mid(\"Hello,0,2)", "He"},
        {"=Mid(\"Hello,4,9)", "lo"},
        {"=Mid(\"Hello,9,2)", "o"},
        {"=Substr(\"Hello,2,2)", "el"},
        {"=Str", "hello "},
        {"=Sp1", " "},
        {"=Range(1)+\"x", "x"},
        {"=Toupper(Strcat(\"a,\"b))", "AB"},
        {"=Strcat(A1:A2)", "abc"},
        {"=sqrtx(\"a)", "function does not exist: sqrtx"},
    };
    for (auto c : cases) EXPECT_EQ(eval_at("b5", c.formula), c.shown) << c.formula;
}

// The kind of the whole formula decides what an id means, even for a lower-case name: sum(xyz,2)
// takes the last two characters, yz, and Strcat puts a in front.
TEST_F(FunctionsTest, StringFunctionsCrossedIntoTheOtherKind) {
    struct {
        const char* formula;
        const char* shown;
    } cases[] = {
        {"=Strcat(\"a,sum(\"xyz,2))", "ayz"},  // sum's id is Right's in a string formula
        {"=Strcat(\"a,fact(\"xyz,1))", "ax"},  // and fact's is Left's
        {"=Toupper(\"x)+Spaces(2)+\"y", "X  y"},
    };
    for (auto c : cases) EXPECT_EQ(eval_at("c1", c.formula), c.shown) << c.formula;
}

TEST_F(FunctionsTest, NumberFunctionsHaveNoStringMeaning) {
    StrExprParser& p = string_parser();
    for (int id : {21, 25, 39, 42, 999}) EXPECT_EQ(p.call_string_function(id), "=Ans=NoStrfnfound ") << id;
    EXPECT_EQ(p.call_string_function(0), "\1");
    ExprParser& n = number_parser();
    // The ids below have no number case, so the 0 comes from the reset at the start of
    // call_function, whatever the arguments hold.
    n.arguments = {"ab", "cd"};
    for (int id : {2, 3, 4, 8}) EXPECT_EQ(n.call_function(id), 0) << id;
}

TEST_F(FunctionsTest, WrongArgumentCountsBecomeAnAssignmentToAns) {
    // One argument where two are needed: the returned assignment is then evaluated, which both
    // shows its value and stores it in constmap.
    EXPECT_EQ(eval_at("a1", "=Left(\"Hello)"), "args:2");
    EXPECT_EQ(constmap["Ans"], "args:2");
    EXPECT_EQ(eval_at("a1", "=Mid(\"Hello,1)"), "args:3");
}

// The second formula reads the name stored by the first, so the two must run in this order.
TEST_F(FunctionsTest, AssignmentsInStringFormulas) {
    EXPECT_EQ(eval_at("a1", "=X=\"abc"), "abc");
    EXPECT_EQ(constmap["X"], "abc");
    EXPECT_EQ(eval_at("a2", "=X+\"d"), "abcd");
}

// The shown text depends on the moment and includes the zone name, so both clock and zone are
// fixed before the formula is evaluated.
TEST_F(FunctionsTest, TimeUsesTheSheetClock) {
    platform::testing::TimeZone utc("UTC");
    platform::testing::Keep<std::function<std::time_t()>> clock(sheet_clock, [] { return std::time_t(1798761600); });
    EXPECT_EQ(eval_at("a1", "=TIME()"), "Fri 2027 01 01 00:00:00UTC");
}
