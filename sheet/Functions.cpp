// The built-in functions of number and string formulas.
#include "sheet/Formats.h"
#include "sheet/Formula.h"
#include "sheet/Cells.h"
#include "sheet/Settings.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// Carries out a single built-in function call for the number or string parser, picked by an
// integer id and fed from the parser's arguments, which are held as texts. The number side turns
// those texts into doubles and leaves its answer in the global number_result as well as returning
// it; the string side builds a text that starts with a double quote. An id means different things
// on the two sides: 7 adds numbers but takes the right end of a string. A call past a bound sets
// abort_text, where the first error recorded is kept.
static void too_large() {
    if (abort_text.empty()) abort_text = result_too_large_text;
}

// Arguments are read with atof, so 12abc counts as 12 and a text with no leading number as 0. The
// result is reset first, so an id without a case returns 0.
double ExprParser::call_function(int id) {
    std::vector<double> v;
    v.reserve(arguments.size());
    for (const std::string& a : arguments) v.push_back(std::atof(a.c_str()));
    double a = v.empty() ? 0 : v[0];
    double b = v.size() > 1 ? v[1] : 0;
    number_result = 0;
    // With any count other than two, number_result keeps the 0 set above and only a trace line is
    // written.
    auto two = [&](double (*f)(double, double)) {
        if (v.size() == 2) number_result = f(a, b);
        else trace("incorrect arguments\n");
    };
    switch (id) {
        case 1: number_result = 3.14159 * a * a; break;
        case 5:
            number_result = 1;
            for (double x : v) number_result *= x;
            break;
        case 7:
            number_result = 0;
            for (double x : v) number_result += x;
            break;
        case 6:
            // a is truncated; beyond the largest factorial a double holds the loop would only count to infinity.
            if (a > factorial_limit) {
                too_large();
                break;
            }
            number_result = 1;
            // Multiplies while k does not exceed a, so 5.5 gives 1*2*3*4*5 = 120, and 0 or a
            // negative number leaves 1.
            for (int k = 1; a >= k; ++k) number_result *= k;
            break;
        case 20: number_result = std::acos(a); break;
        case 21: number_result = std::asin(a); break;
        case 22: number_result = std::atan(a); break;
        case 23: two([](double x, double y) { return std::atan2(x, y); }); break;
        case 24: number_result = std::ceil(a); break;
        case 25: number_result = std::cos(a); break;
        case 26: number_result = std::cosh(a); break;
        case 27: number_result = std::exp(a); break;
        case 28: number_result = std::fabs(a); break;
        case 29: number_result = std::floor(a); break;
        case 30: two([](double x, double y) { return std::fmod(x, y); }); break;
        case 33: number_result = std::log(a); break;
        case 34: number_result = std::log10(a); break;
        case 36: two([](double x, double y) { return std::pow(x, y); }); break;
        case 37: number_result = std::sin(a); break;
        case 38: number_result = std::sinh(a); break;
        case 39: number_result = std::sqrt(a); break;
        case 40: number_result = std::tan(a); break;
        case 41: number_result = std::tanh(a); break;
        case 42: number_result = 2147483647; break;
        case 43: {
            // Truncated to 64 bits (held within range), its low 32 bits seed the generator.
            double t = std::trunc(a);
            // Converting an out-of-range double to an integer is undefined, hence the clamp just
            // inside the 64-bit limits; a NaN is unequal to itself and becomes 0.
            int64_t n = !(t == t) ? 0 : t >= 9.2e18 ? INT64_MAX : t <= -9.2e18 ? INT64_MIN : int64_t(t);
            std::srand(unsigned(uint64_t(n) & 0xffffffffu));
            number_result = a;
            break;
        }
        case 44: number_result = std::rand(); break;
        // Under the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives
        // 4.
        case 45: number_result = std::rint(a); break;
        case 100:
        case 800:
            cold_start = 1;
            if (home_loan_request) home_loan_request();
            break;
        case 999: number_result = 123.456; break;
        default: break;
    }
    return number_result;
}

std::string StrExprParser::call_string_function(int id) {
    const std::size_t n = arguments.size();
    const std::string empty;
    const std::string& first = n > 0 ? arguments[0] : empty;
    std::string r = "\"";
    auto count = [&](std::size_t i) { return i < n ? to_long(arguments[i]) : 0L; };
    switch (id) {
        case 1: return std::string();
        case 2: {
            std::size_t total = 0;
            for (const std::string& a : arguments) total += a.size();
            // The lengths are added up before anything is joined, so an oversized result is never
            // built.
            if (total > string_limit) {
                too_large();
                return r;
            }
            for (const std::string& a : arguments) r += a;
            break;
        }
        case 3:
            for (char c : first) r += char(std::tolower((unsigned char)c));
            break;
        case 4:
            for (char c : first) r += char(std::toupper((unsigned char)c));
            break;
        case 5: {
            long k = count(0);
            if (k > long(string_limit)) {
                too_large();
                return r;
            }
            if (k > 0) r.append(std::size_t(k), ' ');
            break;
        }
        case 6: {
            // Lacks the leading quote, so the formula takes it as an assignment to the name Ans,
            // and the cell shows args:2.
            if (n != 2) return "Ans=args:2";
            long k = count(1);
            if (k > 0) r += first.substr(0, std::size_t(std::min<long>(k, long(first.size()))));
            break;
        }
        case 7: {
            if (n != 2) return "Ans=args:2";
            long d = std::min<long>(count(1), long(first.size()));
            if (d > 0) r += first.substr(first.size() - std::size_t(d));  // a negative count gives the prefix alone
            break;
        }
        case 8: {
            if (n != 3) return "Ans=args:3";
            // An empty text has no valid position: p would be clamped to 0 and p - 1 would wrap to
            // a huge index.
            if (first.empty()) break;
            long p = count(1);
            long len = long(first.size());
            // Positions count from 1 and are clamped to the text: for Hello, position 9 becomes 5
            // and yields o.
            if (p < 1) p = 1;
            if (p > len) p = len;
            long k = count(2);
            std::size_t from = std::size_t(p - 1);
            // A negative length takes everything from the position on; one that is too long is cut
            // by substr.
            r += k < 0 ? first.substr(from) : first.substr(from, std::size_t(k));
            break;
        }
        case 20: r += date_text(); break;
        case 0: return std::string(1, '\1');
        default: return "=Ans=NoStrfnfound ";
    }
    return r;
}
