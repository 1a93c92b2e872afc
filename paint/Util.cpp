/*
 * Provides printf-style formatting, reports on standard error, a growable text and the record of
 * which command-line arguments are already taken. str_vprintf does the formatting for str_printf
 * and StringBuffer::printf; its texts come from malloc, as the buffer's own do, so either can be
 * released with free. The command line registers itself in one shared pointer and keeps a flag per
 * argument, set by the toolkit pass, by find, by argument and by next_file. Options must be looked
 * up before files are fetched, because next_file hands out whatever is still unflagged.
 */
#include "paint/Util.h"

#include <FL/Fl.H>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace paint {

// Formats twice: a first pass without a buffer measures the text, the second fills it. The
// measuring pass uses up its argument list, hence the copy. "%s=%d" with "width" and 640 measures
// 9, so 10 bytes are allocated.
char* str_vprintf(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) n = 0;
    char* text = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
    if (!text) throw std::bad_alloc();
    std::vsnprintf(text, static_cast<size_t>(n) + 1, format, args);
    return text;
}

char* str_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = str_vprintf(format, args);
    va_end(args);
    return text;
}

void fatal_error(const char* format, ...) {
    std::fputs("Internal error:\n", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputs("\n", stderr);
    std::abort();
}

void warning(const char* format, ...) {
    std::fputs("Warning:Internal error:\n", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputs("\n", stderr);
}

StringBuffer::~StringBuffer() {
    // A capacity above 0 means that text_ is owned; a fresh or taken buffer has 0 and a null text.
    if (capacity_ > 0) std::free(text_);
}

// The capacity asked for must exceed length_, as the terminator is written at that index. The old
// text is released only after the copy, and a failed allocation throws with the buffer unchanged.
void StringBuffer::grow_to(long capacity) {
    char* bigger = static_cast<char*>(std::malloc(static_cast<size_t>(capacity)));
    if (!bigger) throw std::bad_alloc();
    if (length_ > 0) std::memcpy(bigger, text_, static_cast<size_t>(length_));
    bigger[length_] = 0;
    if (capacity_ > 0) std::free(text_);
    text_ = bigger;
    capacity_ = static_cast<int>(capacity);
}

void StringBuffer::add_char(char c) {
    if (length_ + 1 >= capacity_) grow_to(static_cast<long>(capacity_) + 128);
    text_[length_++] = c;
    text_[length_] = 0;
}

void StringBuffer::add(const char* s) {
    size_t n = std::strlen(s);
    // The terminator needs a byte too, so reaching the capacity exactly already grows. s must not
    // point into this buffer, since growing frees the old text before s is copied.
    if (static_cast<long>(length_) + static_cast<long>(n) >= capacity_)
        grow_to(static_cast<long>(capacity_) + static_cast<long>(n) + 128);
    std::memcpy(text_ + length_, s, n + 1);
    length_ += static_cast<int>(n);
}

void StringBuffer::add_and_free(char* s) {
    add(s);
    std::free(s);
}

void StringBuffer::printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = str_vprintf(format, args);
    va_end(args);
    add_and_free(text);
}

char* StringBuffer::take() {
    char* text = text_;
    text_ = nullptr;
    capacity_ = 0;
    length_ = 0;
    return text;
}

void StringBuffer::replace_all(const char* pattern, const char* replacement) {
    size_t plen = std::strlen(pattern);
    size_t rlen = std::strlen(replacement);
    // An empty pattern would match at every position and the loop would not end.
    if (plen == 0 || !text_) return;
    size_t from = 0;
    for (;;) {
        char* hit = std::strstr(text_ + from, pattern);
        if (!hit) return;
        size_t at = static_cast<size_t>(hit - text_);
        size_t tail = static_cast<size_t>(length_) - at - plen;
        size_t new_length = static_cast<size_t>(length_) - plen + rlen;
        if (new_length < static_cast<size_t>(capacity_)) {
            // The tail, with its terminator, moves before the replacement is written; a longer
            // replacement would otherwise overwrite it. The ranges can overlap, hence memmove.
            std::memmove(text_ + at + rlen, text_ + at + plen, tail + 1);
            std::memcpy(text_ + at, replacement, rlen);
        } else {
            size_t capacity = new_length + 128;
            char* bigger = static_cast<char*>(std::malloc(capacity));
            if (!bigger) throw std::bad_alloc();
            std::memcpy(bigger, text_, at);
            std::memcpy(bigger + at, replacement, rlen);
            std::memcpy(bigger + at + rlen, text_ + at + plen, tail + 1);
            std::free(text_);
            text_ = bigger;
            capacity_ = static_cast<int>(capacity);
        }
        length_ = static_cast<int>(new_length);
        // The search goes on behind the inserted text. For "aaa" with "a" to "aa", from becomes 2,
        // 4 and 6, and the result is six letters.
        from = at + rlen;
    }
}

namespace {
CommandLine* the_command_line = nullptr;
}

CommandLine::CommandLine(int argc, char** argv) : argc_(argc), argv_(argv), options_end_(argc) {
    if (the_command_line) fatal_error("Internall error:2 program classes defined");
    the_command_line = this;
    // One byte more than there are arguments, because used accepts i == argc_.
    used_ = static_cast<char*>(std::calloc(static_cast<size_t>(argc) + 1, 1));
    int i = 1;
    while (i < argc) {
        int before = i;
        // Fl::arg moves i past what it recognises: "-scheme plastic" at 1 takes i to 3 and flags 1
        // and 2. If i stays put, the argument is not the toolkit's and remains unflagged, except
        // for "--", which ends the scan.
        Fl::arg(argc, argv, i);
        for (int k = before; k < i && k < argc; ++k) used_[k] = 1;
        if (i >= argc) break;
        if (i == before) {
            if (std::strcmp(argv[i], "--") == 0) {
                options_end_ = i;
                used_[i] = 1;
                break;
            }
            ++i;
        }
    }
}

CommandLine::~CommandLine() {
    std::free(used_);
    if (the_command_line == this) the_command_line = nullptr;
}

CommandLine* CommandLine::instance() {
    if (!the_command_line) fatal_error("Internal error:No program defined");
    return the_command_line;
}

bool CommandLine::has(const char* option) { return find(option) != 0; }

// Index 0 is the program's name, so 0 can mean not found. The match is flagged, which keeps it out
// of next_file.
int CommandLine::find(const char* option) {
    for (int i = 1; i < options_end_; ++i) {
        if (std::strcmp(argv_[i], option) == 0) {
            used_[i] = 1;
            return i;
        }
    }
    return 0;
}

// Searches to argc_, not options_end_, so arguments after "--" are handed out as files even when
// they look like options.
int CommandLine::next_file() {
    for (int i = 1; i < argc_; ++i) {
        if (!used_[i]) {
            used_[i] = 1;
            return i;
        }
    }
    return 0;
}

const char* CommandLine::argument(int i) {
    used_[i] = 1;
    return argv_[i];
}

}  // namespace paint
