/*
 * Splits C text into tokens in two layers. raw() yields keywords, single characters, end of file
 * or an error from a short look-ahead buffer; next() builds identifiers and strings from these and
 * drops blanks and comments. One raw token can be pushed back, which is how next() returns what
 * ended an identifier or followed a slash. An error sticks: after it, next() keeps answering
 * kError.
 */
#include "paint/CCodeLexer.h"

#include "paint/Util.h"

#include <cctype>
#include <cstring>

namespace paint {

// Reads the first token at once, so token() is valid from the start. The look-ahead must be as
// long as the longest keyword before fill() runs. The input is read ahead of the current token, so
// nobody else should read from it meanwhile.
CCodeLexer::CCodeLexer(InputStream* input, const char* const* keywords, bool owns)
    : ErrorCreator(input->name()), input_(input), owns_(owns), keywords_(keywords) {
    for (const char* const* k = keywords; *k; ++k) {
        ++keyword_count_;
        lookahead_size_ = std::max(lookahead_size_, std::strlen(*k));
    }
    fill();
    next();
}

// Without ownership the caller must keep the input alive as long as the lexer is used.
CCodeLexer::~CCodeLexer() {
    if (owns_) delete input_;
}

// Tops the look-ahead up with a single read of at most 64 bytes. Near the end of the input it
// stays shorter, and raw() takes an empty one as the end.
void CCodeLexer::fill() {
    if (lookahead_.size() >= lookahead_size_) return;
    char buffer[64];
    size_t want = lookahead_size_ - lookahead_.size();
    size_t got = input_->read(buffer, std::min(want, sizeof buffer));
    lookahead_.append(buffer, got);
}

void CCodeLexer::consume(size_t n) {
    lookahead_.erase(0, n);
    fill();
}

// 1 when the look-ahead sorts before the keyword, -1 after it, 0 when the keyword is a prefix of it.
static int compare_prefix(const std::string& lookahead, const char* keyword) {
    // Bytes are compared unsigned, to match the table's byte order. A look-ahead that ends inside
    // the keyword sorts before it: "sta" against "static" gives 1.
    for (size_t i = 0;; ++i) {
        unsigned char k = static_cast<unsigned char>(keyword[i]);
        if (k == 0) return 0;
        if (i >= lookahead.size()) return 1;
        unsigned char l = static_cast<unsigned char>(lookahead[i]);
        if (l < k) return 1;
        if (l > k) return -1;
    }
}

int CCodeLexer::raw() {
    // 0 means that nothing is pushed back.
    if (pushed_) {
        int t = pushed_;
        pushed_ = 0;
        return t;
    }
    if (lookahead_.empty()) {
        // The input's error is copied to the lexer's own, so that has_error() in next() sees it
        // from then on.
        if (input_->has_error()) {
            error("parsing", "%s", input_->error_text());
            return kError;
        }
        return kEndOfFile;
    }
    // Binary search; it relies on the table's descending order.
    int low = 0, high = keyword_count_ - 1;
    while (low <= high) {
        int mid = (low + high) / 2;
        int c = compare_prefix(lookahead_, keywords_[mid]);
        if (c == 0) {
            while (mid + 1 < keyword_count_ && compare_prefix(lookahead_, keywords_[mid + 1]) == 0) ++mid;
            consume(std::strlen(keywords_[mid]));
            return kKeyword + mid;
        }
        // The table descends: a look-ahead that sorts before the keyword lies further on.
        if (c > 0) low = mid + 1;
        else high = mid - 1;
    }
    // Characters come out signed, from -128 to 127: byte 0xE9 gives -23. So they can't collide
    // with the token codes, which start at 256.
    int c = static_cast<signed char>(lookahead_[0]);
    consume(1);
    return c;
}

// The range test comes first because isalpha() is undefined for most negative values.
static bool is_ident_start(int c) { return (c >= 0 && c < 256 && std::isalpha(c)) || c == '_' || c == '$'; }
static bool is_ident_char(int c) { return is_ident_start(c) || (c >= '0' && c <= '9'); }

static int hex_value(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The opening quote has been consumed by next(). Reading with raw() keeps blanks and comment signs
// as part of the string.
int CCodeLexer::string_token() {
    std::string s;
    for (;;) {
        int c = raw();
        if (c == kEndOfFile) {
            error("parsing", "String without end");
            return kError;
        }
        if (c == kError) return kError;
        // A keyword inside a string arrives as one token and is turned back into its letters.
        if (c >= kKeyword) {
            s += keywords_[c - kKeyword];
            continue;
        }
        if (c == '"') break;
        if (c != '\\') {
            s += static_cast<char>(c);
            continue;
        }
        int e = raw();
        if (e == kError) return kError;
        if (e == kEndOfFile) {
            error("parsing", "String without end");
            return kError;
        }
        // Escape letters count in either case: \N is a line feed like \n.
        int lower = (e >= 'A' && e <= 'Z') ? e - 'A' + 'a' : e;
        switch (lower) {
            case '"':
            case '\'':
            case '\\': s += static_cast<char>(e); break;
            case 'a': s += '\a'; break;
            case 'b': s += '\b'; break;
            case 'e': s += '\x1b'; break;
            case 'f': s += '\f'; break;
            case 'n': s += '\n'; break;
            case 'r': s += '\r'; break;
            case 't': s += '\t'; break;
            case 'v': s += '\v'; break;
            case 'x': {
                int h1 = raw();
                // The second digit is read only after a valid first one. Otherwise h2 is 0, which
                // is no hex digit either, and the test below reports the error.
                int h2 = (h1 >= 0 && h1 < 256 && hex_value(h1) >= 0) ? raw() : 0;
                if (h1 >= kKeyword || h2 >= kKeyword || hex_value(h1) < 0 || hex_value(h2) < 0) {
                    if (h1 == kError || h2 == kError) return kError;
                    error("parsing", "Invalid \\xhex data in string");
                    return kError;
                }
                // Exactly two digits: \x41 gives 4 * 16 + 1 = 65, an "A".
                s += static_cast<char>(hex_value(h1) * 16 + hex_value(h2));
                break;
            }
            case 'u': error("parsing", "Sorry - unicode not yet supported"); return kError;
            default: error("parsing", "Unknown \\? construction in string"); return kError;
        }
    }
    text_ = std::move(s);
    return kString;
}

int CCodeLexer::next() {
    for (;;) {
        if (has_error()) return token_ = kError;
        int c;
        do c = raw();
        while (c == ' ' || c == '\n' || c == '\t' || (c == '\r' && skip_carriage_returns_));
        if (c == '/') {
            int d = raw();
            if (d == '/') {
                // The line feed is consumed too. At the end of the file the outer loop calls raw()
                // again and gets kEndOfFile once more.
                do c = raw();
                while (c != '\n' && c != kEndOfFile && c != kError);
                if (c == kError) return token_ = kError;
                continue;
            }
            if (d == '*') {
                int prev = 0;
                for (;;) {
                    c = raw();
                    if (c == kEndOfFile || c == kError) break;
                    if (prev == '*' && c == '/') break;
                    prev = c;
                }
                if (c == kError) return token_ = kError;
                continue;
            }
            // Not a comment: the character after the slash is kept for the next call. The one slot
            // is free, because raw() has just emptied it.
            pushed_ = d;
            return token_ = '/';
        }
        if (is_ident_start(c) && c < 256) {
            std::string id;
            int t = c;
            for (;;) {
                // A keyword within a name belongs to the name: with "int" as a keyword, "print"
                // arrives as p, r, int and is joined again. A keyword that doesn't start like an
                // identifier ends the name.
                if (t >= kKeyword) {
                    const char* k = keywords_[t - kKeyword];
                    if (!is_ident_start(static_cast<unsigned char>(k[0]))) break;
                    id += k;
                } else if (t >= 0 && t < 256 && is_ident_char(t)) {
                    id += static_cast<char>(t);
                } else {
                    break;
                }
                // 255 characters are accepted, the 256th is an error.
                if (id.size() > 255) {
                    error("parsing", "identifier too long");
                    return token_ = kError;
                }
                t = raw();
            }
            // Whatever ended the name is still to be read: "ab;" gives the identifier and then the
            // semicolon.
            pushed_ = t;
            text_ = std::move(id);
            return token_ = kIdentifier;
        }
        if (c == '"') return token_ = string_token();
        return token_ = c;
    }
}

// Moves on only when the token matches; otherwise the caller can try another one.
bool CCodeLexer::accept(int t) {
    if (token_ != t) return false;
    next();
    return true;
}

// On a mismatch the token stays and an error is recorded, so the next call of next() returns
// kError.
void CCodeLexer::expect(int t) {
    if (token_ == t) {
        next();
        return;
    }
    // Copied, because token_name() builds the names of characters in one shared buffer: the second
    // call below would overwrite the first name.
    std::string wanted = token_name(t);
    error("parsing", "needed %s, but found %s", wanted.c_str(), token_name(token_));
}

const char* CCodeLexer::token_name(int t) {
    switch (t) {
        case kIdentifier: return "an identifier";
        case kEndOfFile: return "end of file";
        case kError: return "an error while reading";
        case kString: return "a string";
        case kInteger: return "an integer";
        case kFloat: return "a floating point number";
        case kComment: return "a comment";
        default: break;
    }
    if (t >= kKeyword && t < kKeyword + keyword_count_) return keywords_[t - kKeyword];
    // The range begins at -128 because raw() returns signed characters. The result is valid until
    // the next call.
    if (t >= -128 && t < 256) {
        name_buffer_[0] = '\'';
        name_buffer_[1] = static_cast<char>(t);
        name_buffer_[2] = '\'';
        name_buffer_[3] = 0;
        return name_buffer_;
    }
    return "an invalid token (this can't happen)";
}

}  // namespace paint
