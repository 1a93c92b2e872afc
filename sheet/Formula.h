// Formulas: a cell text beginning with "=" is evaluated each time the cell is drawn. Number formulas are
// written in lower case, string formulas with upper-case references or a leading double quote. Errors come
// back as texts, never as exceptions.
#pragma once

#include "sheet/CellKey.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

extern std::map<CellKey, int> fnmap;
extern std::map<CellKey, std::string> constmap;
extern std::map<CellKey, std::string> valmap;

extern double number_result;
extern std::string formula_result;
extern int evaluate_count;
extern const char number_delimiters[];
extern const char string_delimiters[];

// Bounds that keep a formula evaluated during a redraw from hanging or exhausting memory; past them the
// cell shows an error text instead.
constexpr long range_cell_limit = 100000;      // cells named by the ranges of one formula
constexpr std::size_t string_limit = 65536;    // length of any string value
constexpr std::size_t formula_limit = 100000;  // length of a formula while its calls are replaced
constexpr int call_limit = 1000;               // function calls replaced in one formula
constexpr int range_count_limit = 1000;        // ranges in one function call
constexpr int nesting_limit = 63;              // parentheses open at once: deeper ones cannot close in 128 tokens
constexpr int factorial_limit = 170;           // the largest factorial a double holds
extern const char range_too_large_text[];
extern const char result_too_large_text[];
extern const char formula_too_large_text[];
extern const char division_by_zero_text[];

const char* parse_error_text(int index);

// Functions that start a calculator do not run it while the sheet is being drawn: they call this request,
// and the window runs the calculator once the redraw is over.
extern std::function<void()> home_loan_request;

struct Token {
    std::string text;
    char type = 'E';
};

class Parser {
public:
    Parser();
    virtual ~Parser() = default;

    int call_start = -1;
    int call_end = -1;
    int arg_start = 0;
    std::array<Token, 128> tokens;
    Token* current;
    int current_index = -1;
    int token_count = 0;
    std::string call_text;
    std::vector<std::string> arguments;
    int function_id = 0;
    int last_error = -1;  // the error table index the last evaluation selected, -1 for none

    void getdata(std::string& text);
    virtual std::string calculate(const std::string& text) = 0;
    void tokenise(const std::string& call);
    bool expand_range(std::string& call);
    std::string lookup_name(const std::string& name);
    void next_token();
    void put_back();
    void find_call(const std::string& text, int from);
    void match_paren(const std::string& text, int from);

protected:
    virtual const char* call_delimiters() const = 0;
    virtual void clear_result_for_argument() {}
    void serror(int index) {
        if (last_error < 0) last_error = index;
    }
    bool push_token(std::string text, char type);
    char first() const { return current->text.empty() ? '\0' : current->text[0]; }
};

class ExprParser : public Parser {
public:
    std::string result;
    std::string calculate(const std::string& text) override;
    int split_tokens(const std::string& text);
    double call_function(int id);

protected:
    const char* call_delimiters() const override { return "+-*/%^=();,"; }

private:
    void statement(double& r);
    void sum(double& r);
    void product(double& r);
    void power(double& r);
    void unary(double& r);
    void primary(double& r);
    void atom(double& r);
};

class StrExprParser : public Parser {
public:
    std::string result;
    std::string calculate(const std::string& text) override;
    int split_tokens(const std::string& text);
    std::string call_string_function(int id);

protected:
    const char* call_delimiters() const override { return "+-=();,"; }
    void clear_result_for_argument() override { result.clear(); }

private:
    void statement(std::string& r);
    void concatenation(std::string& r);
    void primary(std::string& r);
    void atom(std::string& r);
};

// The two parsers of the sheet (built on first use).
ExprParser& number_parser();
StrExprParser& string_parser();

// Evaluates a cell's formula text (with its "=") for the 0-based cell (row, col) and stores the result in
// valmap under the cell's key.
std::string evaluate(const std::string& text, long row, long col);

// Set when a bound was passed during the current evaluation; evaluate then returns it.
extern std::string abort_text;
