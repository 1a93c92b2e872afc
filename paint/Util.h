// Small helpers of the paint program: formatting into new texts, a growable text buffer, the command line
// shared with the toolkit, and the reports of broken invariants.
#pragma once

#include <cstdarg>

namespace paint {

// Formats with printf conventions into a new text of exactly the needed size; free it with std::free.
char* str_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
char* str_vprintf(const char* format, va_list args);

// An invariant only a programming error can break: reports it on standard error and aborts.
[[noreturn]] void fatal_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Reports a broken invariant on standard error and goes on.
void warning(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A growable zero-terminated text; grows in steps of 128 bytes beyond what is needed, never shrinks.
class StringBuffer {
public:
    StringBuffer() = default;
    ~StringBuffer();
    StringBuffer(const StringBuffer&) = delete;
    StringBuffer& operator=(const StringBuffer&) = delete;

    void add_char(char c);
    void add(const char* s);
    void add_and_free(char* s);
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The text; "" when nothing was added yet.
    const char* text() const { return text_ ? text_ : ""; }
    int length() const { return length_; }
    int capacity() const { return capacity_; }
    // Hands the text to the caller (free it with std::free; null when nothing was added) and empties the buffer.
    char* take();
    void replace_all(const char* pattern, const char* replacement);

private:
    void grow_to(long capacity);
    int capacity_ = 0;
    int length_ = 0;
    char* text_ = nullptr;
};

// The program's command line: the toolkit takes its own options first; what is left are the program's
// options (before "--") and the file names.
class CommandLine {
public:
    CommandLine(int argc, char** argv);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    static CommandLine* instance();
    bool has(const char* option);
    int find(const char* option);
    int next_file();
    const char* argument(int i);
    int argc() const { return argc_; }
    bool used(int i) const { return i >= 0 && i <= argc_ && used_[i]; }

private:
    int argc_;
    char** argv_;
    char* used_;
    int options_end_;
};

}  // namespace paint
