// Tokens of C source text, enough for XPM images: identifiers, strings with escapes, keywords recognised by
// prefix, single characters; comments are skipped.
#pragma once

#include "paint/Stream.h"

#include <string>

namespace paint {

class CCodeLexer : public ErrorCreator {
public:
    enum : int {
        kIdentifier = 256,
        kEndOfFile = 257,
        kError = 258,
        kString = 259,
        kInteger = 260,
        kFloat = 261,
        kComment = 262,
        kKeyword = 1024,
    };

    // keywords: null-terminated, in descending byte order.
    CCodeLexer(InputStream* input, const char* const* keywords, bool owns);
    ~CCodeLexer() override;

    int token() const { return token_; }
    const char* text() const { return text_.c_str(); }
    // The decoded text of the last string token, with its length (strings may hold zero bytes).
    const std::string& text_string() const { return text_; }
    int next();
    bool accept(int t);
    void expect(int t);
    const char* token_name(int t);
    // A carriage return is a token of its own (13) unless this is set: then it is a blank, as in the CR LF line
    // ends of a file saved on DOS.
    void skip_carriage_returns(bool skip) {
        skip_carriage_returns_ = skip;
        if (skip && token_ == '\r') next();  // the constructor has read the first token already
    }

private:
    int raw();
    void consume(size_t n);
    void fill();
    int string_token();

    InputStream* input_;
    int token_ = 0;
    int pushed_ = 0;
    bool owns_;
    bool skip_carriage_returns_ = false;
    const char* const* keywords_;
    int keyword_count_ = 0;
    size_t lookahead_size_ = 2;
    std::string lookahead_;
    std::string text_;
    char name_buffer_[8] = {};
};

}  // namespace paint
