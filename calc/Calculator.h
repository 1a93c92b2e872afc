// Zubrik's engine: operator-precedence evaluation with up to ten bracket levels, digit entry in
// bases 2, 8, 10 and 16 with a decimal point and a decimal exponent, functions in three angle
// modes, one memory, and the one-line display text with its three indicators.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace zubrik {

enum Operator { kAdd = 0, kSubtract, kMultiply, kDivide, kPower, kRoot, kEquals };
enum AngleMode { kDeg = 0, kRad = 1, kGrad = 2 };

// Display texts are cut to this many characters.
inline constexpr std::size_t kDisplayWidth = 19;
inline constexpr int kMaxBrackets = 10;

class Calculator {
public:
    Calculator();

    // Engine operations, one per key.
    void enter_digit(int d);  // 0..15, or -1 for the decimal point
    void press_operator(int code);
    void open_bracket();
    void close_bracket();
    void exchange();
    void clear();      // the C key
    void all_clear();  // the AC key
    void change_sign();
    void enter_exponent();
    void set_base(int b);
    void cycle_angle_mode();
    void toggle_inverse();
    // The function keys; each uses its inverse form while inverse is on.
    void square_root();  // x^2
    void power_key();    // x^(1/y)
    void sine();         // asin
    void cosine();       // acos
    void tangent();      // atan
    void log10_key();    // 10^x
    void ln_key();       // e^x
    void int_key();      // frac
    void deg_to_rad();   // r->d
    void reciprocal();
    void factorial();
    void memory_add();    // M-
    void memory_times();  // M/
    void memory_clear();  // Mex
    void memory_store();
    void memory_recall();

    // One key by its label on the normal key set ("7", ".", "+/-", "sqrt", "x^y", "M+", "[", ...;
    // the base keys are "base2" .. "base16"). In base 16 the six keys "sqrt" to "log" enter the
    // digits a to f. Returns false for an unknown label.
    bool press(std::string_view key);

    // What the window shows.
    const std::string& display() const { return display_; }
    std::string angle_text() const;
    std::string bracket_text() const;
    std::string memory_text() const;
    bool inverse() const { return inverse_; }
    int base() const { return base_; }
    int angle_mode() const { return angle_mode_; }
    int depth() const { return depth_; }
    double value() const { return value_[top_]; }
    double memory() const { return memory_; }

    // The display text of a value in a style: >= 0 a number being typed with that many decimals,
    // -1 the point just keyed, -2 a result, -3 exponent entry.
    std::string format_value(double x, int style) const;
    // Bases 2, 8 and 16; c decimals as above.
    static std::string base_text(double x, int base, int c);
    // Gamma by the six-term Lanczos series.
    static double gamma_lanczos(double b);

private:
    void clear_entry(int level);
    void display_value(double x, int style);
    void apply_op(int i);
    void apply_down_to(int base);
    void unary(double (*normal)(double), double (*inverse_fn)(double));
    double to_radians(double x) const;
    double from_radians(double x) const;
    void memory_done();

    std::array<double, 44> value_{};
    std::array<int, 6> prec_{1, 1, 2, 2, 3, 3};
    std::array<int, 33> op_{};
    int top_ = 0;
    std::array<int, kMaxBrackets + 1> bracket_base_{};
    int depth_ = 0;
    double memory_ = 0;
    bool new_entry_ = false;
    bool point_ = false;
    double scale_ = 1;
    int decimals_ = 0;
    bool inverse_ = false;
    bool exponent_entry_ = false;
    int exponent_ = 0;
    double mantissa_ = 0;
    int base_ = 10;
    int angle_mode_ = kRad;
    std::string display_;
};

}  // namespace zubrik
