/*
 * Evaluates keys as they arrive. Pending operands sit in value_ and pending operators in op_,
 * where op_[i] joins value_[i] and value_[i + 1], and value_[top_] is the current entry. An
 * operator first reduces what binds at least as tightly, then starts a new operand above; an open
 * bracket records in bracket_base_ how far down such reductions may go. Functions and memory keys
 * change the entry in place and set new_entry_, so a following digit starts a new number while an
 * operator carries on from the result.
 */
#include "calc/Calculator.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace zubrik {

namespace {
constexpr double kPi = 3.141592653589793;

std::string Printf(const char* fmt, double x) {
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, x);
    return buf;
}
}  // namespace

Calculator::Calculator() {
    clear_entry(0);
    angle_mode_ = kRad;
    base_ = 10;
    depth_ = 0;
    // Level 0 is the expression outside brackets; its base of 0 stops reductions at the bottom
    // operand.
    bracket_base_[0] = 0;
    memory_ = 0;
    display_value(0, 0);
}

// Makes the given level the top operand and starts it from zero. What lies below stays, so
// press_operator can open the next operand with it and clear can wipe just the current one.
void Calculator::clear_entry(int level) {
    top_ = level;
    value_[top_] = 0;
    new_entry_ = point_ = exponent_entry_ = false;
    scale_ = 1;
    decimals_ = 0;
    inverse_ = false;  // the window puts the normal labels back
}

// Writes x from the highest place down, cutting rather than rounding. A c of 1 or more pads to
// that many places, -1 leaves a bare point after a whole number, 0 and -2 add nothing. For 0.5 in
// base 16, p = 0 gives "0" and the point, then 0.5 / (1/16) gives 8 with nothing left: "0.8".
std::string Calculator::base_text(double x, int base, int c) {
    if (!std::isfinite(x)) return Printf("%.9g", x);
    std::string s;
    if (x < 0) {
        s = "-";
        x = -x;
    }
    if (x == 0) {
        s = "0";  // no sign on zero
        if (c >= 1) s += "." + std::string(static_cast<std::size_t>(c), '0');
        return s;
    }
    const double b = base;
    // Only a first guess at the highest place. For 8 in base 2, a p of 2 would give 8 / 4 = 2,
    // which is no binary digit.
    int p = static_cast<int>(std::log(x) / std::log(b));
    if (p < 0) p = 0;
    while (std::pow(b, p + 1) <= x) ++p;  // the quotient of logarithms can fall just short
    double rem = x;
    int after_point = 0;
    for (;; --p) {
        double place = std::pow(b, p);
        int digit = static_cast<int>(rem / place);
        if (digit >= base) digit = base - 1;
        if (digit < 0) digit = 0;
        rem -= digit * place;
        if (rem < 0) rem = 0;
        s += "0123456789abcdef"[digit];
        // Eighteen characters and the blank from format_value fill kDisplayWidth exactly. 1000000
        // in base 2 needs twenty digits and ends here.
        if (s.size() > 18) return "can't display";
        if (p == 0) {
            if (rem == 0) {
                if (c == -1 || c >= 1) s += ".";
                break;
            }
            s += ".";
        } else if (p < 0) {
            if (rem == 0 || ++after_point == 9) break;
        }
    }
    if (c >= 1) {
        // The point is sure to be there: the loop adds one to a whole number when c >= 1, and a
        // fraction already has it.
        std::size_t dot = s.find('.');
        int have = static_cast<int>(s.size() - dot - 1);
        if (have < c) s.append(static_cast<std::size_t>(c - have), '0');
    }
    if (s.size() > 18) return "can't display";
    return s;
}

std::string Calculator::format_value(double x, int style) const {
    std::string s;
    if (style >= 0) {
        if (base_ == 10) {
            char fmt[8];
            std::snprintf(fmt, sizeof fmt, "%%.%df", style > 9 ? 9 : style);
            s = Printf(fmt, x);
        } else {
            s = base_text(x, base_, style);
        }
    } else if (style == -1) {
        if (base_ == 10) {
            s = Printf("%.1f", x);
            s.pop_back();
        } else {
            s = base_text(x, base_, -1);
        }
    } else if (style == -2) {
        s = base_ == 10 ? Printf("%.9g", x) : base_text(x, base_, -2);
    } else {
        // Shows the mantissa as keyed, not x: 2.5 with exponent 3 gives 2.5e3. Only zeros are
        // stripped, so 2 keeps its point, as in 2.e3.
        s = Printf("%.8f", mantissa_);
        if (s.find('.') != std::string::npos)
            while (!s.empty() && s.back() == '0') s.pop_back();
        char e[16];
        std::snprintf(e, sizeof e, "e%d", exponent_);
        s += e;
    }
    s += ' ';
    if (s.size() > kDisplayWidth) s.resize(kDisplayWidth);
    return s;
}

void Calculator::display_value(double x, int style) {
    display_ = format_value(x, style);
    if (style >= 0) exponent_entry_ = false;
}

void Calculator::enter_digit(int d) {
    // A digit the base does not have does nothing at all (keys 2..9 in base 2).
    if (d < -1 || d > 15 || (d >= 0 && d >= base_)) return;
    // Has to run before the entry is used: it also resets the point, scale and decimals of the
    // finished number.
    if (new_entry_) clear_entry(top_);
    double& v = value_[top_];
    if (d == -1) {
        if (point_) return;
        point_ = true;
        display_value(v, -1);
        return;
    }
    if (exponent_entry_) {
        int s = exponent_ < 0 ? -1 : 1;
        int m = std::abs(exponent_);
        // Makes room by dropping the hundreds: 234 followed by 5 becomes 34, then 345.
        if (d + 10 * m > 999) m -= 100 * (m / 100);
        exponent_ = d * s + 10 * (s * m);
        v = mantissa_ * std::pow(10.0, exponent_);
        display_value(v, -3);
        return;
    }
    // signbit also sees the minus of -0, so +/- may come before the first digit. 5 +/- 3 gives 10
    // * -5 - 3 = -53.
    const double sign = std::signbit(v) ? -1 : 1;
    if (point_) {
        if (decimals_ < 9) {
            ++decimals_;
            scale_ /= base_;
            v += sign * d * scale_;
        }
    } else if (std::fabs(v) < 1e10) {
        // The limit is tested before the digit goes in, so 9999999999 still takes an eleventh
        // digit; later ones are ignored.
        v = base_ * v + sign * d;
    }
    display_value(v, decimals_);
}

// The result replaces the left operand. The right one keeps its old value, so the caller has to
// lower top_.
void Calculator::apply_op(int i) {
    double& a = value_[i];
    const double b = value_[i + 1];
    switch (op_[i]) {
        case kAdd: a = a + b; break;
        case kSubtract: a = a - b; break;
        case kMultiply: a = a * b; break;
        case kDivide: a = a / b; break;
        case kPower: a = std::pow(a, b); break;
        case kRoot: a = std::pow(a, 1 / b); break;
        default: break;
    }
}

// Working from the top down is right only because press_operator leaves strictly rising precedence
// within a bracket. For 2 + 3 x 4, value_[1] becomes 12, then value_[0] becomes 14.
void Calculator::apply_down_to(int base) {
    for (int i = top_ - 1; i >= base; --i) apply_op(i);
    top_ = base;
}

void Calculator::press_operator(int code) {
    if (code == kEquals) {
        while (depth_ > 0) close_bracket();
        apply_down_to(0);
        new_entry_ = true;
        display_value(value_[0], -2);
        return;
    }
    if (code < 0 || code > kRoot) return;
    // The base test keeps the reduction inside the open bracket. With >=, equal operators run left
    // to right: in 2 x^y 3 x^y 2 the second power first reduces the left side to 8, giving 64.
    while (top_ != bracket_base_[depth_] && prec_[op_[top_ - 1]] >= prec_[code]) {
        --top_;
        apply_op(top_);
    }
    // Three precedence levels over eleven bracket levels never fill the stacks; should that
    // ever change, a further operator is refused rather than written past their ends.
    if (top_ + 1 >= static_cast<int>(value_.size()) || top_ >= static_cast<int>(op_.size())) return;
    op_[top_] = code;
    // Saved first, because clear_entry moves top_ to a zeroed operand while the display goes on
    // showing the left side.
    const double result = value_[top_];
    clear_entry(top_ + 1);
    display_value(result, -2);
}

// Takes no new slot, so the bracket's value ends up where the outer operator looks for its right
// side. In 2 x [ 3 + 4 ] the base is 1, 3 and 4 go to value_[1] and value_[2], and closing leaves
// 7 in value_[1].
void Calculator::open_bracket() {
    if (depth_ > kMaxBrackets - 1) return;
    new_entry_ = true;
    ++depth_;
    bracket_base_[depth_] = top_;
}

void Calculator::close_bracket() {
    if (depth_ > 0) {
        apply_down_to(bracket_base_[depth_]);
        --depth_;
        new_entry_ = true;
    }
    display_value(value_[top_], -2);
}

void Calculator::exchange() {
    if (top_ > bracket_base_[depth_]) std::swap(value_[top_], value_[top_ - 1]);
    display_value(value_[top_], -2);
    new_entry_ = true;
}

void Calculator::all_clear() {
    clear_entry(0);
    display_value(0, -2);
    depth_ = 0;
}

// Pending operators and open brackets stay, so 2 + 5 C 3 = gives 5.
void Calculator::clear() {
    clear_entry(top_);
    display_value(0, -2);
}

void Calculator::change_sign() {
    if (exponent_entry_) {
        exponent_ = -exponent_;
        value_[top_] = mantissa_ * std::pow(10.0, exponent_);
        display_value(value_[top_], -3);
    } else {
        value_[top_] = -value_[top_];
        display_value(value_[top_], -2);
    }
}

void Calculator::enter_exponent() {
    if (value_[top_] == 0 || new_entry_) {
        value_[top_] = kPi;
        display_value(kPi, -2);
        // Marks pi as finished, so a digit replaces it instead of being appended.
        new_entry_ = true;
    } else if (base_ == 10 && !exponent_entry_) {
        exponent_entry_ = true;
        exponent_ = 0;
        mantissa_ = value_[top_];
        display_value(value_[top_], -3);
    }
}

void Calculator::set_base(int b) {
    if (b != 2 && b != 8 && b != 10 && b != 16) return;
    base_ = b;
    display_value(value_[top_], -2);
    // The digits and scale_ so far belong to the old base, so typing cannot continue this number.
    new_entry_ = true;
}

void Calculator::cycle_angle_mode() { angle_mode_ = (angle_mode_ + 1) % 3; }

void Calculator::toggle_inverse() { inverse_ = !inverse_; }

double Calculator::to_radians(double x) const {
    return angle_mode_ == kDeg ? x * kPi / 180 : angle_mode_ == kGrad ? x * kPi / 200 : x;
}

double Calculator::from_radians(double x) const {
    return angle_mode_ == kDeg ? x * 180 / kPi : angle_mode_ == kGrad ? x * 200 / kPi : x;
}

// Reads inverse_ but leaves it on; the next clear_entry turns it off.
void Calculator::unary(double (*normal)(double), double (*inverse_fn)(double)) {
    double& v = value_[top_];
    v = inverse_ ? inverse_fn(v) : normal(v);
    display_value(v, -2);
    new_entry_ = true;
}

void Calculator::square_root() {
    unary([](double x) { return std::sqrt(x); }, [](double x) { return x * x; });
}

// The code is chosen before press_operator reaches clear_entry, which drops the inverse.
void Calculator::power_key() { press_operator(inverse_ ? kRoot : kPower); }

// Does not go through unary, whose plain function pointers cannot carry the angle mode. The mode
// converts the argument of the sine but the result of the arcsine.
void Calculator::sine() {
    double& v = value_[top_];
    v = inverse_ ? from_radians(std::asin(v)) : std::sin(to_radians(v));
    display_value(v, -2);
    new_entry_ = true;
}

void Calculator::cosine() {
    double& v = value_[top_];
    v = inverse_ ? from_radians(std::acos(v)) : std::cos(to_radians(v));
    display_value(v, -2);
    new_entry_ = true;
}

void Calculator::tangent() {
    double& v = value_[top_];
    v = inverse_ ? from_radians(std::atan(v)) : std::tan(to_radians(v));
    display_value(v, -2);
    new_entry_ = true;
}

void Calculator::log10_key() {
    unary([](double x) { return std::log10(x); }, [](double x) { return std::pow(10.0, x); });
}

void Calculator::ln_key() {
    unary([](double x) { return std::log(x); }, [](double x) { return std::exp(x); });
}

void Calculator::int_key() {
    // Truncation is toward zero: -7.75 splits into -7 and -0.75.
    unary([](double x) { return std::trunc(x); }, [](double x) { return x - std::trunc(x); });
}

void Calculator::deg_to_rad() {
    unary([](double x) { return x * kPi / 180; }, [](double x) { return x * 180 / kPi; });
}

void Calculator::reciprocal() {
    auto r = [](double x) { return 1 / x; };
    unary(r, r);
}

// Works in logarithms because t to the power b + 0.5 overflows a double well before Gamma(b) does.
// Gamma(b) is (b - 1)!, which is why factorial passes v + 1.
double Calculator::gamma_lanczos(double b) {
    static const double cof[6] = {76.18009172947146,  -86.50532032941678,   24.01409824083091,
                                  -1.231739572450155, 0.001208650973866179, -0.000005395239384953};
    double series = 1.000000000190015;
    for (int j = 0; j < 6; ++j) series += cof[j] / (b + j + 1);
    const double t = b + 5.5;
    const double ln_gamma = std::log(2.5066282746310007 * series / b) - (t - (b + 0.5) * std::log(t));
    return std::exp(ln_gamma);
}

void Calculator::factorial() {
    double& v = value_[top_];
    const double b = v + 1;
    if (b <= 0 && b == std::floor(b)) {
        clear_entry(0);
        display_ = "Error: -ve integer ";
        return;
    }
    if (b > 32) {
        v = gamma_lanczos(b);
    } else {
        double product = 1;
        // The bound is exclusive: 3 gives b = 4 and multiplies 2 and 3, while 4.7 gives floor(5.7)
        // = 5 and so 24.
        for (int k = 2; k < static_cast<int>(std::floor(b)); ++k) product *= k;
        v = product;
    }
    display_value(v, -2);
    new_entry_ = true;
}

void Calculator::memory_done() {
    display_value(value_[top_], -2);
    new_entry_ = true;
}

void Calculator::memory_add() {
    memory_ += inverse_ ? -value_[top_] : value_[top_];
    memory_done();
}

void Calculator::memory_times() {
    memory_ = inverse_ ? memory_ / value_[top_] : memory_ * value_[top_];
    memory_done();
}

void Calculator::memory_clear() {
    // Inverse swaps memory and entry, so neither value is lost.
    if (inverse_) std::swap(memory_, value_[top_]);
    else memory_ = 0;
    memory_done();
}

void Calculator::memory_store() {
    memory_ = value_[top_];
    memory_done();
}

void Calculator::memory_recall() {
    value_[top_] = memory_;
    memory_done();
}

std::string Calculator::angle_text() const {
    static const char* names[] = {"DEG", "RAD", "GRAD"};
    return names[angle_mode_];
}

std::string Calculator::bracket_text() const {
    if (depth_ == 0) return "";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d [ max %d", depth_, kMaxBrackets);
    return buf;
}

std::string Calculator::memory_text() const { return memory_ != 0 ? "M" : ""; }

// True means the label is known, not that anything changed: "9" in base 2 is ignored and still
// returns true. The hex row has to be tried before the table, or "sqrt" in base 16 would take a
// root instead of entering a.
bool Calculator::press(std::string_view key) {
    // The first function row doubles as the hex digits a..f.
    static const char* hex_row[] = {"sqrt", "x^y", "sin", "cos", "tan", "log"};
    if (base_ == 16)
        for (int i = 0; i < 6; ++i)
            if (key == hex_row[i]) {
                enter_digit(10 + i);
                return true;
            }
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
        enter_digit(key[0] - '0');
        return true;
    }
    struct Entry {
        const char* label;
        void (Calculator::*fn)();
    };
    static const Entry table[] = {
        {"+/-", &Calculator::change_sign},    {"C", &Calculator::clear},
        {"AC", &Calculator::all_clear},       {"e/p", &Calculator::enter_exponent},
        {"sqrt", &Calculator::square_root},   {"x^y", &Calculator::power_key},
        {"sin", &Calculator::sine},           {"cos", &Calculator::cosine},
        {"tan", &Calculator::tangent},        {"log", &Calculator::log10_key},
        {"ln", &Calculator::ln_key},          {"int", &Calculator::int_key},
        {"d->r", &Calculator::deg_to_rad},    {"d-r-g", &Calculator::cycle_angle_mode},
        {"[", &Calculator::open_bracket},     {"]", &Calculator::close_bracket},
        {"exch", &Calculator::exchange},      {"1/x", &Calculator::reciprocal},
        {"x!", &Calculator::factorial},       {"M+", &Calculator::memory_add},
        {"M*", &Calculator::memory_times},    {"MC", &Calculator::memory_clear},
        {"Mst", &Calculator::memory_store},   {"Mrc", &Calculator::memory_recall},
        {"inv", &Calculator::toggle_inverse},
    };
    for (const Entry& e : table)
        if (key == e.label) {
            (this->*e.fn)();
            return true;
        }
    struct Op {
        const char* label;
        int code;
    };
    static const Op ops[] = {{"+", kAdd}, {"-", kSubtract}, {"x", kMultiply}, {"/", kDivide}, {"=", kEquals}};
    for (const Op& o : ops)
        if (key == o.label) {
            press_operator(o.code);
            return true;
        }
    if (key == ".") {
        enter_digit(-1);
        return true;
    }
    static const int bases[] = {2, 8, 10, 16};
    for (int b : bases)
        if (key == "base" + std::to_string(b)) {
            set_base(b);
            return true;
        }
    return false;
}

}  // namespace zubrik
