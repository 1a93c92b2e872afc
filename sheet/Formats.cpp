/*
 * Turns a cell's text into what the sheet shows, next to small number, rounding and date helpers.
 * display_text evaluates a formula when the cell asks for it, then hands numeric values to
 * format_number, which chooses between the built-in flags, the cell's own printf format and the
 * plain text. Both end in put_display, so their results share display_buffer and last only until
 * the next such call. As long as money_locale is empty, numbers get neither a currency symbol nor
 * separators.
 */
#include "sheet/Formats.h"

#include "sheet/Cells.h"
#include "sheet/Formula.h"

#include <clocale>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

char display_buffer[254];
std::map<CellKey, std::string> fmtmap;
MoneyLocale money_locale;
char currency_char = '\0';
std::function<std::time_t()> sheet_clock = [] { return std::time(nullptr); };

void load_money_locale() {
    // Only the monetary category: LC_NUMERIC stays "C", so atof and printf keep their '.'.
    if (std::setlocale(LC_MONETARY, "") == nullptr) std::setlocale(LC_MONETARY, "C");
    // The lconv strings belong to the C library and a later setlocale or localeconv may overwrite
    // them, so they are copied out at once.
    const std::lconv* lc = std::localeconv();
    money_locale.symbol = lc->currency_symbol ? lc->currency_symbol : "";
    money_locale.thousands_sep = lc->mon_thousands_sep ? lc->mon_thousands_sep : "";
    money_locale.grouping = lc->mon_grouping ? lc->mon_grouping : "";
    currency_char = money_locale.symbol.empty() ? '\0' : money_locale.symbol[0];
}

static const char* put_display(const std::string& s) {
    // Longer text is cut to 253 bytes, which leaves the last byte of the buffer for the
    // terminator.
    std::size_t n = std::min<std::size_t>(s.size(), display_limit);
    std::memcpy(display_buffer, s.data(), n);
    display_buffer[n] = '\0';
    return display_buffer;
}

// fmt must take an int precision and then a double. snprintf returns the full length even when buf
// is too small, so the second pass can allocate exactly that plus a terminator: 1e308 in fixed
// form with 255 decimals needs 565 characters.
static std::string printf_double(const char* fmt, int prec, double x) {
    char buf[512];
    int n = std::snprintf(buf, sizeof buf, fmt, prec, x);
    if (n < 0) return {};
    if (std::size_t(n) < sizeof buf) return std::string(buf, n);
    std::vector<char> big(std::size_t(n) + 1);
    std::snprintf(big.data(), big.size(), fmt, prec, x);
    return std::string(big.data(), n);
}

std::string group_digits(const std::string& number, const std::string& sep, const std::string& grouping) {
    if (sep.empty() || grouping.empty()) return number;
    std::size_t start = 0;
    while (start < number.size() && !std::isdigit((unsigned char)number[start])) ++start;
    std::size_t end = start;
    while (end < number.size() && std::isdigit((unsigned char)number[end])) ++end;
    std::string digits = number.substr(start, end - start);
    // Groups are counted from the right; each grouping byte is one group, the last repeats, CHAR_MAX or 0
    // ends the grouping.
    std::vector<std::size_t> cuts;
    std::size_t pos = digits.size();
    std::size_t gi = 0;
    int g = 0;
    while (true) {
        // Once the grouping bytes run out, g keeps its last value. With bytes 3 and 2, the eight
        // digits of 12345678 are cut at 5, 3 and 1, giving 1,23,45,678.
        if (gi < grouping.size()) g = (unsigned char)grouping[gi++];
        if (g <= 0 || g == CHAR_MAX) break;
        // Stops when no digit would remain left of the cut, so 123 gets no leading separator.
        if (pos <= std::size_t(g)) break;
        pos -= std::size_t(g);
        cuts.push_back(pos);
    }
    // The cuts run from right to left, so an insertion does not shift the offsets still to come.
    for (std::size_t c : cuts) digits.insert(c, sep);
    return number.substr(0, start) + digits + number.substr(end);
}

const char* format_number(long row, long col, const std::string& t) {
    // Text with an exponent is shown as it stands, and so is any word that contains an e; no flag
    // of the cell is touched on this path.
    if (t.find_first_of("eE") != std::string::npos) return put_display(t);
    Cells& cell = grid.at(row, col);
    if (cell.bitA(FA_FORMAT)) {
        std::string prefix;
        double x = std::atof(t.c_str());
        if (cell.bitA(FA_PLUS)) prefix = "+";
        if (x < 0) {
            cell.set_bitB(FB_NEGATIVE);
            // printf writes the minus itself, so the plus prefix must go.
            prefix.clear();
        } else {
            cell.clear_bitB(FB_NEGATIVE);
        }
        std::string num;
        if (cell.bitA(FA_SIGNIFICANT)) {
            // At precision 2 this gives six significant digits: 3.14159265 becomes 3.14159.
            num = printf_double("%.*g", cell.precision + 4, x);
        } else {
            // The # flag keeps the decimal point even without decimals, so 12 at precision 0 shows
            // as "12.".
            num = printf_double("%#.*f", cell.precision, x);
        }
        if (cell.bitA(FA_GROUPING) && num.find_first_of("eE") == std::string::npos)
            num = group_digits(num, money_locale.thousands_sep, money_locale.grouping);
        if (!cell.bitA(FA_SIGNIFICANT) && cell.bitA(FA_CURRENCY)) {
            // The whole symbol: its first byte alone would be a cut UTF-8 letter, or a NUL in the C locale.
            std::string cur = money_locale.symbol.empty() ? std::string() : money_locale.symbol + " ";
            return put_display(cur + prefix + num);
        }
        return put_display(prefix + num);
    }
    auto f = fmtmap.find(CellKey(address_text(row, col)));
    // The stored format goes to printf with exactly one double, so it has to pass usable_format
    // first; otherwise the text is shown unformatted.
    if (f != fmtmap.end() && usable_format(f->second)) {
        char buf[1024];
        std::snprintf(buf, sizeof buf, f->second.c_str(), std::atof(t.c_str()));
        return put_display(buf);
    }
    return put_display(t);
}

const char* display_text(long row, long col) {
    const Cells& cell = grid.at(row, col);
    std::string own = cell.text;
    std::string t = own;
    if (!t.empty() && t[0] == '=' && cell.bitA(FA_EVALUATE)) t = evaluate(t, row, col);
    double x = std::atof(t.c_str());
    const Cells& after = grid.at(row, col);  // evaluation may have run a calculator's form into the grid
    // atof gives 0 for words as well as for zero, so a zero counts as a number only when the typed
    // text starts with 0. "0" is formatted to "0.00", while "=0" shows "0" and "abc" stays as
    // typed.
    if (x != 0 || (!own.empty() && own[0] == '0')) {
        if (x == 0 && !after.bitA(FA_SHOW_ZEROS)) return put_display(" ");
        return format_number(row, col, t);
    }
    return put_display(t);
}

bool usable_format(const std::string& f) {
    int conversions = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') continue;
        if (i + 1 < f.size() && f[i + 1] == '%') {
            ++i;
            continue;
        }
        ++i;
        while (i < f.size() && std::strchr("-+ #0", f[i])) ++i;
        // Reads an optional width or precision, where no digits count as 0. A fourth digit ends
        // the reading before v can grow large, and values from 254 up are refused.
        auto number = [&]() {
            long v = 0;
            std::size_t digits = 0;
            while (i < f.size() && std::isdigit((unsigned char)f[i])) {
                v = v * 10 + (f[i] - '0');
                ++i;
                if (++digits > 3) return false;
            }
            return v <= display_limit;
        };
        if (!number()) return false;
        if (i < f.size() && f[i] == '.') {
            ++i;
            if (!number()) return false;
        }
        if (i >= f.size() || !std::strchr("eEfFgG", f[i])) return false;
        ++conversions;
    }
    // A second conversion would make printf read an argument that is not passed.
    return conversions == 1;
}

const char* int_text(long n) {
    static char buf[254];
    std::snprintf(buf, sizeof buf, "%ld", n);
    return buf;
}

const char* fixed_text(float x, int digits) {
    // Each overload has its own buffer, and the next call of the same overload overwrites the
    // returned text.
    static char buf[254];
    std::snprintf(buf, sizeof buf, "%.*f", digits, double(x));
    return buf;
}

const char* fixed_text(double x, int digits) {
    static char buf[254];
    std::snprintf(buf, sizeof buf, "%.*f", digits, x);
    return buf;
}

std::string date_text() {
    std::time_t now = sheet_clock();
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[255];
    std::size_t n = std::strftime(buf, sizeof buf, "%a %Y %m %d %H:%M:%S%Z", &tm);
    return std::string(buf, n);
}

// Rounds halves away from zero by keeping one extra digit: 2.345 to 2 places becomes 2345, plus 5
// is 2350, a tenth of it is 235, and the result is 2.35. Negative values subtract the 5 instead.
double round_to(double x, int n) {
    double t = x * std::pow(10.0, n + 1);
    t = x < 0 ? t - 5 : t + 5;
    t /= 10;
    return std::trunc(t) / std::pow(10.0, n);
}
