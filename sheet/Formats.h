// What a cell shows: formulas evaluated, numbers formatted by the cell's flags and precision or by a
// printf format of its own; and the small text and number routines the rest of the program uses.
#pragma once

#include "sheet/CellKey.h"

#include <ctime>
#include <functional>
#include <map>
#include <string>

constexpr int display_limit = 253;
extern char display_buffer[254];

// printf formats by cell key ("b12"); an empty entry counts as absent.
extern std::map<CellKey, std::string> fmtmap;

// Currency and grouping come from the user's monetary locale only; numbers keep the C decimal point.
struct MoneyLocale {
    std::string symbol;         // whole currency symbol ("$", "€"); empty in the C locale
    std::string thousands_sep;  // monetary thousands separator
    std::string grouping;       // monetary grouping, as localeconv gives it
};
extern MoneyLocale money_locale;
extern char currency_char;  // first byte of the currency symbol (the trace reports it)
// Reads the monetary category of the environment's locale; a locale that is not installed leaves the C
// values. Nothing else of the program's locale changes.
void load_money_locale();

// The shown text of cell (row, col) into display_buffer.
const char* display_text(long row, long col);
// The formatted number of value text t for cell (row, col) into display_buffer.
const char* format_number(long row, long col, const std::string& t);

// A format is usable when it holds exactly one conversion e, E, f, F, g or G with optional flags
// (- + blank # 0), width and precision; "%%" is literal text. No '*', no length modifiers.
bool usable_format(const std::string& format);

const char* int_text(long n);
const char* fixed_text(float x, int digits);
const char* fixed_text(double x, int digits);

// The clock behind date_text (tests set their own).
extern std::function<std::time_t()> sheet_clock;
std::string date_text();
double round_to(double x, int n);

// Inserts separators into the integer digits of a number text as grouping says.
std::string group_digits(const std::string& number, const std::string& sep, const std::string& grouping);
