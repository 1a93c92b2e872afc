/*
 * Evaluates the formulas of the sheet, as numbers or as strings. evaluate picks one of two parsers
 * by the first telling letter, and getdata then replaces the function calls in the text by their
 * values, from the rightmost to the leftmost. What remains is split into tokens and computed by a
 * recursive descent in calculate. An error that abandons the formula is kept in abort_text, which
 * evaluate returns in place of a value. Results go into valmap, where later formulas look names up
 * first.
 */
#include "sheet/Formula.h"

#include "sheet/Cells.h"
#include "sheet/Settings.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Both parsers share these maps. fnmap gives a function name its id, constmap holds constants and
// the names formulas assign, and valmap holds the latest result of each evaluated cell.
std::map<CellKey, int> fnmap;
std::map<CellKey, std::string> constmap;
std::map<CellKey, std::string> valmap;

double number_result = 0;
std::string formula_result;
int evaluate_count = 0;
const char number_delimiters[] = "+-*/%^=()";
// The characters * / % ^ are missing here on purpose of the grammar: in a string formula they are
// ordinary text.
const char string_delimiters[] = "+-=()";
const char range_too_large_text[] = "range too large";
const char result_too_large_text[] = "result too large";
const char formula_too_large_text[] = "formula too large";
const char division_by_zero_text[] = "division by zero";
// Non-empty means the current formula is abandoned; getdata tests it after each calculation and
// stops.
std::string abort_text;
std::function<void()> home_loan_request;

// serror and parse_error_text address these texts by position, so a new text belongs at the end.
static const char* const error_texts[] = {
    "syntax error",
    "unbalanced parentheses",
    "no expression present",
    "variable not defined",
    "string error",
    "function does not exist",
    "error in token type in atom",
    "max number of expression tokens exceeds array size available",
    "max number of arguments exceeds array size available",
    "range error",
    "incorrect number of arguments for function",
};

const char* parse_error_text(int index) {
    // An index outside the table, such as the -1 that evaluate sets as "no error", gives an empty
    // text.
    if (index < 0 || index >= int(std::size(error_texts))) return "";
    return error_texts[index];
}

static void abort_with(const std::string& text) {
    // The first error wins, so a follow-up error cannot hide the cause.
    if (abort_text.empty()) abort_text = text;
}

// How many arguments the number functions that take a fixed number of them need. (In a string formula a name
// means the string function of the same id, so these counts do not apply there.)
static int fixed_argument_count(const std::string& name) {
    static const std::map<std::string, int> counts = {
        {"area", 1}, {"fact", 1},  {"acos", 1}, {"asin", 1},    {"atan", 1},  {"atan2", 2},  {"ceil", 1},
        {"cos", 1},  {"cosh", 1},  {"exp", 1},  {"abs", 1},     {"fabs", 1},  {"floor", 1},  {"fmod", 2},
        {"log", 1},  {"log10", 1}, {"pow", 2},  {"sin", 1},     {"sinh", 1},  {"sqrt", 1},   {"tan", 1},
        {"tanh", 1}, {"rand", 0},  {"rint", 1}, {"randmax", 0}, {"srand", 1}, {"homeln", 0},
    };
    auto it = counts.find(name);
    // -1 means the count is not checked, as for sum and prod, which take a list.
    return it == counts.end() ? -1 : it->second;
}

// The arguments a call was given: f() has none, though the splitter hands over its closing parenthesis.
static int given_argument_count(const std::vector<std::string>& arguments) {
    // For "rand()" tokenise delivers the single argument ")", which must count as none.
    if (arguments.size() == 1 && arguments[0].find_first_not_of(") ") == std::string::npos) return 0;
    return int(arguments.size());
}

// Past the last token the parser looks at an empty slot that no operator matches, so every level ends.
static Token end_token;

static void fill_maps() {
    // Number and string functions share ids, for example 20 for acos and TIME. This works because
    // each parser passes its id to its own call function.
    static const std::pair<const char*, int> functions[] = {
        {"area", 1},      {"prod", 5},   {"fact", 6},   {"sum", 7},     {"acos", 20},   {"asin", 21},
        {"atan", 22},     {"atan2", 23}, {"ceil", 24},  {"cos", 25},    {"cosh", 26},   {"exp", 27},
        {"abs", 28},      {"fabs", 28},  {"floor", 29}, {"fmod", 30},   {"log", 33},    {"log10", 34},
        {"pow", 36},      {"sin", 37},   {"sinh", 38},  {"sqrt", 39},   {"tan", 40},    {"tanh", 41},
        {"randmax", 42},  {"srand", 43}, {"rand", 44},  {"rint", 45},   {"goal", 100},  {"homeln", 800},
        {"mytestf", 999}, {"Range", 1},  {"Strcat", 2}, {"Tolower", 3}, {"Toupper", 4}, {"Spaces", 5},
        {"Left", 6},      {"Right", 7},  {"Mid", 8},    {"Substr", 8},  {"TIME", 20},
    };
    for (auto& [name, id] : functions) fnmap[name] = id;
    constmap["pi"] = "3.14159265358979323846";
    constmap["e_"] = "2.71828182845904523536";
    constmap["Str"] = "hello ";
    constmap["Sp1"] = " ";
}

Parser::Parser() : current(&end_token) { fill_maps(); }

bool Parser::push_token(std::string text, char type) {
    // The slots are reused from formula to formula, so token_count alone says which ones are
    // valid. On a full array the caller gets false and stops splitting.
    if (token_count >= int(tokens.size())) {
        serror(7);
        return false;
    }
    tokens[token_count].text = std::move(text);
    tokens[token_count].type = type;
    ++token_count;
    return true;
}

void Parser::next_token() {
    ++current_index;
    // current never points outside the valid tokens, so the grammar can read it without testing
    // for the end.
    current = current_index >= 0 && current_index < token_count ? &tokens[current_index] : &end_token;
}

void Parser::put_back() {
    --current_index;
    int slot = current_index;
    current = slot >= 0 && slot < token_count ? &tokens[slot] : &end_token;
}

// Finds the next name directly followed by a parenthesis. In "2+sin(1)" the parenthesis is at 5,
// so arg_start becomes 6 and call_start walks back to 2. A parenthesis after a delimiter, as in
// 2*(3+4), only groups and is passed over. Without a match call_start is -1 and arg_start keeps
// its old value.
void Parser::find_call(const std::string& text, int from) {
    call_start = -1;
    const char* delims = call_delimiters();
    auto is_delim = [&](char c) { return std::strchr(delims, c) != nullptr && c != '\0'; };
    // The search starts at 1 at the earliest, because a parenthesis at 0 has no name before it and
    // text[i - 1] must exist.
    for (std::size_t i = std::size_t(std::max(from, 1)); i < text.size(); ++i) {
        if (text[i] != '(' || is_delim(text[i - 1])) continue;
        arg_start = int(i) + 1;
        std::size_t s = i;
        while (s > 0 && !is_delim(text[s - 1])) --s;
        call_start = int(s);
        return;
    }
}

void Parser::match_paren(const std::string& text, int from) {
    call_end = -1;
    int open = 0, close = 0;
    for (std::size_t i = std::size_t(std::max(from, 0)); i < text.size(); ++i) {
        if (text[i] == '(') ++open;
        if (text[i] == ')') ++close;
        // The first point where as many parentheses are closed as opened is the partner: in
        // "f(g(1))+2" it is at 6. If none is found, call_end stays -1, which callers see as an end
        // before the start.
        if (open >= 1 && open == close) {
            call_end = int(i);
            return;
        }
    }
}

// Lower-case letters then digits, as "b12": a name the number parser looks up and nothing else.
static bool is_cell_name(const std::string& s) {
    std::size_t n = 0;
    while (n < s.size() && s[n] >= 'a' && s[n] <= 'z') ++n;
    if (n == 0 || n == s.size()) return false;
    for (std::size_t i = n; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Reduces text until no function call is left, one call a round. "sqrt(abs(-16))+1" becomes
// "sqrt(16)+1" and then "4+1", which evaluate computes afterwards. On an error abort_text is set
// and text may be only partly reduced.
void Parser::getdata(std::string& text) {
    // Spaces are removed everywhere, also between quotes, so the later steps need not skip them.
    std::string squeezed;
    squeezed.reserve(text.size());
    for (char c : text)
        if (c != ' ') squeezed += c;
    text.swap(squeezed);
    for (int calls = 0;; ++calls) {
        // Tested each round, since a string result can be longer than the call it replaces.
        if (calls >= call_limit || text.size() > formula_limit) {
            abort_with(formula_too_large_text);
            return;
        }
        find_call(text, 1);
        if (call_start == -1) return;
        match_paren(text, call_start);
        if (call_end <= call_start) {
            // A call without its closing parenthesis: nothing sensible can replace it.
            abort_with(parse_error_text(1));
            return;
        }
        int last = call_start;
        // Moves on to the last call in the whole text. It cannot contain another call, as that one
        // would start further right, so its arguments are free of calls.
        for (;;) {
            find_call(text, arg_start);
            if (call_start == -1) break;
            last = call_start;
        }
        call_start = last;
        match_paren(text, call_start);
        if (call_end <= call_start) {
            abort_with(parse_error_text(1));
            return;
        }
        // Ranges are expanded in this copy only, so call_start and call_end stay valid positions
        // in text for the replacement below.
        call_text = text.substr(std::size_t(call_start), std::size_t(call_end - call_start + 1));
        // A name the program does not know, or a call with the wrong number of arguments, is an error the user
        // must see, not a value made up from the arguments.
        const std::string name = call_text.substr(0, call_text.find('('));
        if (fnmap.find(CellKey(name)) == fnmap.end()) {
            abort_with(std::string(parse_error_text(5)) + ": " + name);
            return;
        }
        if (!expand_range(call_text)) return;
        tokenise(call_text);
        const bool numbers = dynamic_cast<ExprParser*>(this) != nullptr;
        // String formulas skip the count check, because the table holds number functions only.
        const int need = numbers ? fixed_argument_count(name) : -1;
        if (need >= 0 && given_argument_count(arguments) != need) {
            abort_with(std::string(parse_error_text(10)) + " " + name);
            return;
        }
        // The arguments are replaced in place by their values, which have to be ready before the
        // call itself is calculated.
        for (std::string& arg : arguments) {
            clear_result_for_argument();
            // A number function reads each argument's text as a number. For a plain cell name (what a range
            // becomes) that text may be the cell's own: the number printed from it to 18 digits reads back as
            // the very same number, so evaluating the name would only cost time.
            if (numbers && is_cell_name(arg)) {
                arg = lookup_name(arg);
                continue;
            }
            arg = calculate(arg);
            if (!abort_text.empty()) return;
        }
        std::string value = calculate(call_text);
        if (!abort_text.empty()) return;
        int start = call_start;
        text.replace(std::size_t(start), std::size_t(call_end - start + 1), value);
        // The rightmost call began at the very start, so no other call can be left.
        if (start <= 0) return;
    }
}

// Replaces ranges such as a1:b3 by their lists of addresses, column by column. Returns false when a bound
// was passed (the formula is abandoned); a malformed range is left as typed.
bool Parser::expand_range(std::string& call) {
    if (call.empty()) return true;
    // The list follows the case of the function name. In a string formula only names that begin
    // with a capital are looked up, while a1 would be taken as literal text.
    bool upper = std::isupper((unsigned char)call[0]);
    long cells = 0;
    int ranges = 0;
    std::size_t pos = 0;
    while ((pos = call.find(':', pos)) != std::string::npos) {
        if (++ranges > range_count_limit) {
            abort_with(formula_too_large_text);
            return false;
        }
        // A digit must stand before the colon and a letter after it, as in a1:b3.
        if (pos < 2 || !std::isdigit((unsigned char)call[pos - 1]) || pos + 1 >= call.size() ||
            !std::isalpha((unsigned char)call[pos + 1])) {
            serror(9);
            return true;
        }
        // b and e enclose just this range between its neighbouring separators, so other arguments
        // of the call stay untouched.
        std::size_t b = call.find_last_of(",;(", pos);
        b = b == std::string::npos ? 0 : b + 1;
        std::size_t e = call.find_first_of(",;)", pos);
        if (e == std::string::npos) e = call.size();
        auto split = [](const std::string& a, long& col, long& row) {
            std::size_t n = 0;
            while (n < a.size() && std::isalpha((unsigned char)a[n])) ++n;
            col = col_from_letters(std::string_view(a).substr(0, n));
            row = to_long(std::string_view(a).substr(n));
        };
        long c1, r1, c2, r2;
        split(call.substr(b, pos - b), c1, r1);
        split(call.substr(pos + 1, e - pos - 1), c2, r2);
        // A range must run forward in both directions; b3:a1 is reported and left alone.
        if (c2 < c1 || r2 < r1) {
            serror(9);
            return true;
        }
        long width = c2 - c1 + 1;
        long height = r2 - r1 + 1;
        // cells adds up the ranges of the call, so several small ones share a single limit. The
        // height is tested first to bound one factor before the multiplication.
        if (height > range_cell_limit || width * height > range_cell_limit - cells) {
            abort_with(range_too_large_text);
            return false;
        }
        cells += width * height;
        std::string list;
        for (long c = c1; c <= c2; ++c) {
            std::string letters = col_letters(c, upper ? 'A' : 'a');
            for (long r = r1; r <= r2; ++r) {
                list += letters;
                list += std::to_string(r);
                list += ',';
            }
        }
        // Both loops ran at least once, so there is a trailing comma to remove.
        list.pop_back();
        call.replace(b, e - b, list);
        trace("found range expr %s expanded to %s", call.c_str(), list.c_str());
        // Continues behind the inserted list. For "sum(a1:b2)" the call is now "sum(a1,a2,b1,b2)".
        pos = b + list.size();
    }
    trace("\n");
    return true;
}

// Splits the text between the parentheses at commas and semicolons into arguments. The last one
// keeps a closing parenthesis: "pow(2,3)" gives "2" and "3)". That does no harm to calculate,
// whose grammar stops at the parenthesis.
void Parser::tokenise(const std::string& call) {
    arguments.clear();
    std::size_t open = call.find('(');
    if (open == std::string::npos) {
        trace("data error in tokenise called by getdata\n");
        return;
    }
    std::size_t start = open + 1;
    std::size_t d = 1;
    // Extra opening parentheses are skipped and counted, and scan leaves out as many at the end:
    // "f((2))" gives "2)".
    while (start < call.size() && call[start] == '(') {
        ++start;
        ++d;
    }
    std::size_t scan = call.size() + 1 >= d ? call.size() - d + 1 : 0;
    if (scan > call.size()) scan = call.size();
    std::size_t prev = start;
    for (std::size_t i = start; i < scan; ++i) {
        if (call[i] != ',' && call[i] != ';') continue;
        // An empty argument before a separator becomes one blank, so the positions of the others
        // do not change.
        arguments.push_back(i > prev ? call.substr(prev, i - prev) : std::string(" "));
        prev = i + 1;
    }
    arguments.push_back(prev < scan ? call.substr(prev, scan - prev) : std::string());
}

// A stored result comes before a constant, and both come before the text of the cell. In the last
// case formula_result is overwritten as well.
std::string Parser::lookup_name(const std::string& name) {
    CellKey key(name);
    if (auto v = valmap.find(key); v != valmap.end()) return v->second;
    if (auto c = constmap.find(key); c != constmap.end()) return c->second;
    std::size_t n = 0;
    while (n < name.size() && std::isalpha((unsigned char)name[n])) ++n;
    long col = col_from_letters(std::string_view(name).substr(0, n));
    // Addresses count rows from one and the grid from zero, so b12 reads row 11.
    long row = to_long(std::string_view(name).substr(n)) - 1;
    formula_result = grid.at(row, col).text;
    return formula_result;
}

// ---- number formulas ----

int ExprParser::split_tokens(const std::string& text) {
    token_count = 0;
    current_index = -1;
    // With the index at -1, the first next_token lands on token 0.
    current = &end_token;
    std::string run;
    // A run that begins with a small letter is a name; anything else is read as a number.
    auto run_type = [&] { return std::islower((unsigned char)run[0]) ? 'V' : 'N'; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // strchr also finds the terminating zero of the delimiter list, so a zero character needs
        // its own test to count as ordinary text.
        if (!std::strchr(number_delimiters, c) || c == '\0') {
            run += c;
            continue;
        }
        if (!run.empty()) {
            char type = run_type();
            // Values put in by getdata can look like this too, since %.18g writes small numbers
            // with a negative exponent.
            if (type == 'N' && (run.back() == 'e' || run.back() == 'E')) {
                // 2e-3 and 1E+20 are one number; whatever follows the exponent digits is a delimiter.
                run += c;
                std::size_t j = i + 1;
                while (j < text.size() && std::isdigit((unsigned char)text[j])) run += text[j++];
                if (!push_token(std::move(run), 'N')) return token_count;
                run.clear();
                // At the end of the text an empty delimiter token is stored, which matches no
                // operator.
                if (!push_token(j < text.size() ? std::string(1, text[j]) : std::string(), 'D')) return token_count;
                i = j;
                continue;
            }
            if (!push_token(std::move(run), type)) return token_count;
            run.clear();
        }
        if (!push_token(std::string(1, c), 'D')) return token_count;
    }
    if (!run.empty()) push_token(std::move(run), run_type());
    return token_count;
}

// Whether the parentheses of an expression close within the tokens it may hold; otherwise the formula
// is abandoned with an error text (its cut value would only be what the last formula left).
static bool nesting_fits(const std::string& text) {
    int depth = 0;
    for (char c : text) {
        // Each open parenthesis makes the grammar call itself once more, so this also bounds the
        // depth of the recursion.
        if (c == '(' && ++depth > nesting_limit) {
            abort_with(formula_too_large_text);
            return false;
        }
        // A stray closing parenthesis must not push the depth below zero, or it would allow extra
        // nesting later.
        if (c == ')' && depth > 0) --depth;
    }
    return true;
}

// Computes one expression without nested calls and returns it as text, so that getdata can paste
// it into the formula. Empty text gives a single blank and an error.
std::string ExprParser::calculate(const std::string& text) {
    if (!nesting_fits(text)) return result = formula_too_large_text;
    split_tokens(text);
    next_token();
    if (token_count == 0) {
        serror(2);
        result = " ";
        return result;
    }
    statement(number_result);
    char buf[64];
    // Seventeen significant digits are enough to restore a double exactly, so nothing is lost when
    // the text is read again.
    std::snprintf(buf, sizeof buf, "%.18g", number_result);
    result = buf;
    return result;
}

// Looks one token past a leading name to tell an assignment, a call and a plain expression apart;
// in the last case put_back returns to the name. A call is recognised only at the start, which is
// how getdata passes it in.
void ExprParser::statement(double& r) {
    if (current->type != 'V') {
        sum(r);
        return;
    }
    std::string name = current->text;
    next_token();
    if (first() == '=') {
        next_token();
        sum(r);
        char buf[64];
        // The stored constant has the six significant digits of %g, while r goes on with full
        // precision.
        std::snprintf(buf, sizeof buf, "%g", r);
        constmap[CellKey(name)] = buf;
    } else if (first() == '(') {
        auto f = fnmap.find(CellKey(name));
        if (f == fnmap.end()) {
            serror(5);
            return;
        }
        function_id = f->second;
        next_token();
        double unused = 0;
        // This only steps over the argument text. Its value is dropped, since the arguments were
        // split and computed beforehand.
        sum(unused);
        r = call_function(function_id);
    } else {
        put_back();
        sum(r);
    }
}

// The loop works from left to right, so 10-3-2 is 5. Products are read one level down and
// therefore bind more tightly.
void ExprParser::sum(double& r) {
    product(r);
    while (first() == '+' || first() == '-') {
        char op = first();
        next_token();
        double t = 0;
        product(t);
        r = op == '+' ? r + t : r - t;
    }
}

void ExprParser::product(double& r) {
    power(r);
    while (first() == '*' || first() == '/' || first() == '%') {
        char op = first();
        next_token();
        double t = 0;
        power(t);
        if (op == '*') {
            r = r * t;
        } else if (op == '/') {
            if (t == 0) {
                // r keeps its old value here, which does not matter because evaluate returns the
                // abort text instead.
                abort_with(division_by_zero_text);
                return;
            }
            r = r / t;
        } else {
            // Integer remainder of the truncated operands, with the sign of the left one.
            double a = std::trunc(r), b = std::trunc(t);
            if (b == 0) {
                abort_with(division_by_zero_text);
                return;
            }
            // 7.9%3 becomes 7%3, which is 1, and -7%3 is -1.
            r = !std::isfinite(a) ? NAN : std::fmod(a, b);
        }
    }
}

void ExprParser::power(double& r) {
    unary(r);
    if (first() != '^') return;
    next_token();
    double e = 0;
    // Calling itself for the exponent groups from the right: 2^3^2 is 2^9, or 512.
    power(e);
    r = std::pow(r, e);  // real powers: 2^0.5 is the square root of 2, 2^-1 a half
}

// Takes one sign before a value. This also covers a call replaced by a negative number, as in
// 3--2, where the second minus arrives here. The sign is applied before a power, so -2^2 is 4.
void ExprParser::unary(double& r) {
    char op = 0;
    if (current->type == 'D' && (first() == '+' || first() == '-')) {
        op = first();
        next_token();
    }
    primary(r);
    if (op == '-') r = -r;
}

void ExprParser::primary(double& r) {
    if (first() == '(') {
        next_token();
        sum(r);
        // Without the closing parenthesis the position is not moved on, and r keeps the value
        // computed so far.
        if (first() != ')') {
            serror(1);
            return;
        }
        next_token();
        return;
    }
    atom(r);
}

void ExprParser::atom(double& r) {
    switch (current->type) {
        case 'N':
            r = std::atof(current->text.c_str());
            next_token();
            break;
        case 'V':
            // A call replaced by "inf" or "nan" (a domain error of the C library) keeps that value; as a name
            // it would read some cell instead.
            if (current->text == "inf" || current->text == "nan") r = std::atof(current->text.c_str());
            else r = std::atof(lookup_name(current->text).c_str());
            next_token();
            break;
        // A delimiter is left in place for the levels above and r is not changed, so a missing
        // right operand counts as the 0 it was set to.
        case 'D': break;
        default: serror(6); break;
    }
}

// ---- string formulas ----

int StrExprParser::split_tokens(const std::string& text) {
    token_count = 0;
    current_index = -1;
    current = &end_token;
    std::string run;
    // Ends the current run and decides its type. A leading quote is dropped and marks literal
    // text, a capital marks a name to look up, and other text stands for itself: A1+abc is the
    // value of A1 followed by abc.
    auto flush = [&]() {
        if (run.empty()) return true;
        bool ok;
        if (run[0] == '"') ok = push_token(run.substr(1), 'S');
        else ok = push_token(run, std::isupper((unsigned char)run[0]) ? '$' : 'S');
        run.clear();
        return ok;
    };
    for (char c : text) {
        if (c != '\0' && std::strchr(string_delimiters, c)) {
            if (!flush()) return token_count;
            if (!push_token(std::string(1, c), 'D')) return token_count;
        } else {
            run += c;
        }
    }
    // The last run has no delimiter after it, so it must be stored here.
    flush();
    return token_count;
}

std::string StrExprParser::calculate(const std::string& text) {
    if (!nesting_fits(text)) return result = formula_too_large_text;
    split_tokens(text);
    next_token();
    if (token_count == 0) {
        serror(2);
        result = " ";
        return result;
    }
    // The string grammar writes straight into the member result, which stays there after the call.
    statement(result);
    return result;
}

// Works like the number statement, but tests the second token whatever the first one is. An
// assignment stores the whole string in constmap.
void StrExprParser::statement(std::string& r) {
    std::string name = current->text;
    next_token();
    if (first() == '=') {
        next_token();
        concatenation(r);
        constmap[CellKey(name)] = r;
    } else if (first() == '(') {
        auto f = fnmap.find(CellKey(name));
        if (f == fnmap.end()) {
            serror(5);
            return;
        }
        function_id = f->second;
        next_token();
        concatenation(r);
        r = call_string_function(function_id);
    } else {
        put_back();
        concatenation(r);
    }
}

void StrExprParser::concatenation(std::string& r) {
    primary(r);
    while (first() == '+' || first() == '-') {
        char op = first();
        next_token();
        std::string t;
        primary(t);
        if (op == '+') {
            // The length is tested before joining, so r never grows past string_limit by an
            // addition.
            if (r.size() + t.size() > string_limit) {
                abort_with(result_too_large_text);
                return;
            }
            // Minus removes each occurrence of the right operand: banana minus an leaves ba.
            r += t;
        } else if (!t.empty()) {
            // Searching again from the start also removes matches that arise when the pieces close
            // up, so aabb minus ab is empty. An empty operand has to be skipped, as it would be
            // found forever.
            for (std::size_t p; (p = r.find(t)) != std::string::npos;) r.erase(p, t.size());
        }
    }
}

void StrExprParser::primary(std::string& r) {
    if (first() == '(') {
        next_token();
        concatenation(r);
        if (first() != ')') {
            serror(1);
            return;
        }
        next_token();
        return;
    }
    atom(r);
}

void StrExprParser::atom(std::string& r) {
    switch (current->type) {
        case 'S':
            r = current->text;
            next_token();
            break;
        case '$':
            r = lookup_name(current->text);
            next_token();
            break;
        case 'D': break;
        default: serror(4); break;
    }
}

// ---- the sheet's entry ----

ExprParser& number_parser() {
    // Built on first use and kept for the whole run; the constructor fills the shared function and
    // constant maps.
    static ExprParser p;
    return p;
}

StrExprParser& string_parser() {
    static StrExprParser p;
    return p;
}

// Computes the formula text of the cell at the zero-based row and col and records the result under
// its address. The first character is dropped as the equals sign, so text must begin with one.
std::string evaluate(const std::string& text, long row, long col) {
    trace("times evaluate called ");
    ansi_colour(1, 1, 0);
    trace("%d\n", evaluate_count);
    ansi_colour(1, 7, 0);
    ++evaluate_count;

    bool is_string = false;
    // The first letter or quote decides: =B1+x is a string formula, =b1+2 a number formula.
    // Without any letter it is a number formula.
    for (char c : text) {
        if (std::isupper((unsigned char)c) || c == '"') {
            is_string = true;
            break;
        }
        if (std::islower((unsigned char)c)) break;
    }
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    // Returns before the parsers are touched, so valmap keeps the cell's previous result.
    if (end > 0 && std::strchr("+-*/%^", text[end - 1])) return "expr incomplete";

    std::string body = text.empty() ? std::string() : text.substr(1);
    // Cleared before and after the work, so an error of one formula cannot abandon the next.
    abort_text.clear();
    std::string res;
    std::string key;
    Parser& p = is_string ? static_cast<Parser&>(string_parser()) : static_cast<Parser&>(number_parser());
    p.last_error = -1;
    p.getdata(body);
    // The remaining text is computed only when all calls could be replaced.
    if (abort_text.empty()) res = p.calculate(body);
    if (!abort_text.empty()) res = abort_text;
    abort_text.clear();
    // The case of the column letters keeps to the kind of formula, so a string result for column
    // 1, row 0 is stored under B1 and a number under b1.
    key = col_letters(col, is_string ? 'A' : 'a') + std::to_string(row + 1);
    formula_result = res;
    // An error text is stored like a value; a number formula that refers to this cell reads it as
    // 0 through atof.
    valmap[CellKey(key)] = res;
    return res;
}
