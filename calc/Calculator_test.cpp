/*
 * Presses key labels on a Calculator and compares the display text, including its trailing blank.
 * Keys feeds a sequence to one engine and keeps the display after each key; After does the same on
 * a fresh engine and returns the last display. RunTable goes through After for each row, so no row
 * sees state left by another. Tests of memory, depth or the inverse flag hold their own Calculator
 * and read its accessors.
 */
#include "calc/Calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using zubrik::Calculator;

namespace {

// Presses the blank-separated keys; returns the display after each one.
std::vector<std::string> Keys(Calculator& c, const std::string& seq) {
    std::istringstream in(seq);
    std::vector<std::string> shown;
    std::string k;
    while (in >> k) {
        // A wrong label is reported but the display is still stored, so the results stay in step
        // with the keys.
        EXPECT_TRUE(c.press(k)) << "unknown key " << k;
        shown.push_back(c.display());
    }
    return shown;
}

std::string After(const std::string& seq) {
    Calculator c;
    auto shown = Keys(c, seq);
    return shown.empty() ? c.display() : shown.back();
}

struct Case {
    const char* keys;
    const char* display;
};

void RunTable(const std::vector<Case>& cases) {
    // EXPECT lets the remaining rows run after a mismatch; the message names the keys because the
    // rows share this line.
    for (const Case& t : cases) EXPECT_EQ(After(t.keys), t.display) << "keys: " << t.keys;
}

TEST(CalculatorEngine, StartsAtZeroInRadians) {
    Calculator c;
    EXPECT_EQ(c.display(), "0 ");
    EXPECT_EQ(c.angle_text(), "RAD");
    EXPECT_EQ(c.bracket_text(), "");
    EXPECT_EQ(c.memory_text(), "");
    EXPECT_EQ(c.base(), 10);
}

TEST(CalculatorEngine, DigitEntryShowsEachStep) {
    Calculator c;
    EXPECT_EQ(Keys(c, "1 2 . 5"), (std::vector<std::string>{"1 ", "12 ", "12. ", "12.5 "}));
    Calculator d;
    // The second point is ignored. The 0 after it has to show as 0.0, since the count of decimals
    // typed, not the value, sets the places.
    EXPECT_EQ(Keys(d, ". . 0 5"), (std::vector<std::string>{"0. ", "0. ", "0.0 ", "0.05 "}));
    RunTable({
        {"1 . 1 2 3 4 5 6 7 8 9", "1.123456789 "},      // a ninth decimal is taken
        {"1 . 1 2 3 4 5 6 7 8 9 5", "1.123456789 "},    // a tenth is not
        {"9 9 9 9 9 9 9 9 9 9 9 9 9", "99999999999 "},  // digits stop once past 1e10
        {"5 +/- 3", "-53 "},
        {"5 +/- . 5", "-5.5 "},
        {"7 = 8", "8 "},  // a result is replaced by the next number
        {"4 C", "0 "},
    });
}

TEST(CalculatorEngine, PrecedenceAndBrackets) {
    // The last two rows rest on floating point: 1 / 0 is infinity rather than an error, and the
    // sign printed with nan depends on the platform.
    RunTable({
        {"2 + 3 x 4 =", "14 "},
        {"2 x 3 + 4 =", "10 "},
        {"2 + 3 x 2 x^y 3 =", "26 "},
        {"2 x^y 3 x^y 2 =", "64 "},  // equal precedence runs left to right
        {"1 0 - 4 - 3 =", "3 "},
        {"8 / 2 / 2 =", "2 "},
        {"2 x [ 3 + 4 ] =", "14 "},
        {"2 x [ 3 + 4 =", "14 "},  // = closes what is open
        {"[ [ 1 + 2 ] x [ 3 + 4 ] ] - 1 =", "20 "},
        {"2 x [ 3 + 4 ]", "7 "},  // ] shows the bracket's value
        {"2 + 3 x", "3 "},        // an operator shows the last result
        {"2 x 3 +", "6 "},
        {"1 + 2 exch", "1 "},
        {"8 - 2 exch =", "-6 "},
        {"[ 5 exch", "5 "},         // nothing below the bracket to swap with
        {"2 7 inv x^y 3 =", "3 "},  // root
        {"1 / 3 =", "0.333333333 "},
        {"1 / 0 =", "inf "},
        {"0 - 1 = sqrt", "-nan "},
    });
}

TEST(CalculatorEngine, BracketLevelsAreBounded) {
    Calculator c;
    for (int i = 0; i < 10; ++i) c.press("[");
    EXPECT_EQ(c.bracket_text(), "10 [ max 10");
    // An eleventh bracket is refused without touching the depth.
    c.press("[");
    EXPECT_EQ(c.depth(), 10);
    EXPECT_EQ(c.bracket_text(), "10 [ max 10");
    // A long chain at every level stays within the stacks and still evaluates.
    Calculator d;
    std::string seq;
    // At each level / first reduces 2 x 3 to 6, leaving + and / pending: twenty operators in all
    // before = unwinds the ten brackets.
    for (int i = 0; i < 10; ++i) seq += "1 + 2 x 3 / [ ";
    seq += "1 =";
    Keys(d, seq);
    EXPECT_EQ(d.depth(), 0);
    EXPECT_TRUE(std::isfinite(d.value()));
    Calculator e;
    Keys(e, "[ [ AC");
    EXPECT_EQ(e.bracket_text(), "");
    // Operators pressed over and over never pile up.
    Calculator f;
    std::string many = "2";
    // An x waits above the pending +, and the next + reduces both, so no more than two operators
    // are ever pending.
    for (int i = 0; i < 200; ++i) many += i % 2 ? " x" : " +";
    many += " 3 =";
    Keys(f, many);
    EXPECT_EQ(f.display(), "2 ");  // 2 + 0 x 0 + ... + 0 x 3
}

TEST(CalculatorEngine, Bases) {
    // Changing the base alters how the value is shown, not the value, so 255 typed in base 10
    // turns into ff.
    RunTable({
        {"base2 1 0 1 1", "1011 "},
        {"base2 2 3 4 5 6 7 8 9", "0 "},  // digits the base lacks do nothing
        {"base2 1 9 1", "11 "},
        {"base8 7 8 9 1", "71 "},
        {"base16 1 sqrt x^y sin cos tan log", "1abcdef "},
        {"2 5 5 base16", "ff "},
        {"2 5 5 base2", "11111111 "},
        {"1 0 0 base8", "144 "},
        {". 5 base16", "0.8 "},  // 0.5 in hex
        {"1 0 0 0 0 0 0 base2", "can't display "},
        {"5 +/- base2", "-101 "},
        {"base2 1 . 1", "1.1 "},
        {"base2 1 .", "1. "},
        {"base2 1 . 0", "1.0 "},
        {"base16 log log base10", "255 "},
        {"base16 sqrt + 1 =", "b "},
        {"base10 sqrt", "0 "},  // back in base 10 the hex row is functions again
    });
    // 8 and 4096 are exact powers of their base, where a highest place guessed one too low would
    // spoil the digits.
    EXPECT_EQ(Calculator::base_text(8, 2, -2), "1000");
    EXPECT_EQ(Calculator::base_text(0, 16, 2), "0.00");
    EXPECT_EQ(Calculator::base_text(0.1, 2, -2), "0.000110011");  // nine digits after the point
    EXPECT_EQ(Calculator::base_text(4096, 16, -2), "1000");
}

TEST(CalculatorEngine, ExponentEntryKeepsThreeDigits) {
    Calculator c;
    // The 1 matters: on a zero entry e/p would give pi instead of starting an exponent.
    EXPECT_EQ(Keys(c, "1 e/p 2 3 4 5"),
              (std::vector<std::string>{"1 ", "1.e0 ", "1.e2 ", "1.e23 ", "1.e234 ", "1.e345 "}));
    RunTable({
        {"2 . 5 e/p 3", "2.5e3 "},
        {"2 . 5 e/p 3 =", "2500 "},
        {"2 e/p 3 +/-", "2.e-3 "},
        {"2 e/p 3 +/- 1", "2.e-31 "},
        {"2 e/p 3 +/- =", "0.002 "},
        {"e/p", "3.14159265 "},  // on zero the key gives pi
        {"2 + e/p =", "5.14159265 "},
        {"base16 2 e/p 3", "23 "},  // no exponent outside base 10
    });
}

TEST(CalculatorEngine, FunctionsAndAngleModes) {
    // The engine starts in RAD, so one d-r-g gives GRAD and two give DEG. The sine of pi is not
    // quite 0 because pi is a rounded double; elsewhere nine significant digits hide such errors.
    RunTable({
        {"9 sqrt", "3 "},
        {"9 inv sqrt", "81 "},
        {"1 0 0 log", "2 "},
        {"3 inv log", "1000 "},
        {"1 ln", "0 "},
        {"1 inv ln", "2.71828183 "},
        {"7 . 7 5 int", "7 "},
        {"7 . 7 5 +/- int", "-7 "},
        {"7 . 7 5 inv int", "0.75 "},
        {"1 8 0 d->r", "3.14159265 "},
        {"e/p inv d->r", "180 "},
        {"4 1/x", "0.25 "},
        {"e/p sin", "1.2246468e-16 "},
        {"d-r-g d-r-g 9 0 sin", "1 "},  // DEG
        {"d-r-g d-r-g 1 inv sin", "90 "},
        {"d-r-g d-r-g 6 0 cos", "0.5 "},
        {"d-r-g d-r-g 4 5 tan", "1 "},
        {"d-r-g 1 0 0 sin", "1 "},  // GRAD
        {"d-r-g 1 inv tan", "50 "},
        {"0 inv cos", "1.57079633 "},  // RAD
    });
    Calculator c;
    const char* modes[] = {"GRAD", "DEG", "RAD"};
    for (const char* m : modes) {
        c.press("d-r-g");
        EXPECT_EQ(c.angle_text(), m);
    }
}

TEST(CalculatorEngine, Factorial) {
    // 31 is the last whole number the product loop handles, with b = 32. For -1.5 the loop has
    // nothing to multiply and leaves 1.
    RunTable({
        {"3 x!", "6 "},
        {"0 x!", "1 "},
        {". 5 x!", "1 "},
        {"4 . 7 x!", "24 "},
        {"1 2 x!", "479001600 "},
        {"3 1 x!", "8.22283865e+33 "},
        {"1 +/- x!", "Error: -ve integer "},
        {"5 +/- x!", "Error: -ve integer "},
        {"1 . 5 +/- x!", "1 "},
    });
    Calculator c;
    Keys(c, "4 0 x!");
    // 40! comes from the series with b = 41. Dividing makes the tolerance relative; near 8e47
    // neighbouring doubles lie much further apart than 1e-9.
    EXPECT_NEAR(c.value() / 8.159152832478977e47, 1.0, 1e-9);
    EXPECT_NEAR(Calculator::gamma_lanczos(41) / 8.159152832478977e47, 1.0, 1e-9);
    Calculator e;
    Keys(e, "2 + 1 +/- x!");
    EXPECT_EQ(e.display(), "Error: -ve integer ");
    EXPECT_EQ(After("2 + 1 +/- x! 5 ="), "5 ");  // the error cleared the pending sum
}

TEST(CalculatorEngine, Memory) {
    struct MemCase {
        const char* keys;
        const char* display;
        double memory;
        const char* flag;
    };
    // Memory keys end the entry, so in 5 M+ 3 M+ the 3 starts a new number instead of making 53: 3
    // is shown while memory holds 8.
    const MemCase cases[] = {
        {"5 M+ 3 M+", "3 ", 8, "M"},       {"5 M+ 3 inv M+", "3 ", 2, "M"},
        {"5 Mst 3 M*", "3 ", 15, "M"},     {"6 Mst 3 inv M*", "3 ", 2, "M"},
        {"5 Mst MC", "5 ", 0, ""},         {"5 Mst 9 inv MC", "5 ", 9, "M"},  // Mex
        {"5 Mst AC Mrc", "5 ", 5, "M"},    {"5 Mst AC Mrc x 2 =", "10 ", 5, "M"},
        {"4 Mst 2 + Mrc =", "6 ", 4, "M"}, {"0 Mst", "0 ", 0, ""},
    };
    for (const MemCase& t : cases) {
        Calculator c;
        Keys(c, t.keys);
        EXPECT_EQ(c.display(), t.display) << t.keys;
        EXPECT_EQ(c.memory(), t.memory) << t.keys;
        EXPECT_EQ(c.memory_text(), t.flag) << t.keys;
    }
}

TEST(CalculatorEngine, InverseModeEndsWithANewNumberOrOperator) {
    struct InvCase {
        const char* keys;
        bool inverse;
    };
    // Besides a second inv, it is clear_entry that turns the flag off. A function or base change
    // only marks the entry as finished, so inv base16 keeps the flag, while 2 sqrt inv 3 loses it
    // at the 3.
    const InvCase cases[] = {
        {"inv", true},           {"inv inv", false}, {"1 inv 2", true},  // a digit that continues the number
        {"1 inv +", false},                                              // an operator
        {"7 = inv 5", false},  // the first digit of a new number (clears the entry)
        {"inv 5", true},       // at start the zero is still being typed
        {"2 sqrt inv 3", false}, {"inv AC", false},  {"inv base16", true},
    };
    for (const InvCase& t : cases) {
        Calculator c;
        Keys(c, t.keys);
        EXPECT_EQ(c.inverse(), t.inverse) << t.keys;
    }
}

TEST(CalculatorEngine, DisplayIsCutToNineteenCharacters) {
    Calculator c;
    EXPECT_EQ(c.format_value(-1.2345678901234567e-300, -2), "-1.23456789e-300 ");
    // Style 0 prints plain digits, where a result in style -2 would switch to an exponent.
    EXPECT_EQ(c.format_value(1e15, 0), "1000000000000000 ");
    // The full text has 23 characters and a blank, so the cut also takes the blank.
    EXPECT_EQ(c.format_value(-123456789012.123456789, 9).size(), zubrik::kDisplayWidth);
    EXPECT_FALSE(c.press("nonsense"));
}

}  // namespace
