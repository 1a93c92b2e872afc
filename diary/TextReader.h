// Reading the diary's text-mode files from memory with the C library's reading rules they were
// made for ("%i" numbers, fgets lines, fixed runs of bytes).
#pragma once
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace diary {

// A cursor over the file's bytes with the C library's reading rules the file was made for.
class TextReader {
public:
    explicit TextReader(std::string_view bytes) : s_(bytes) {}

    bool at_end() const { return pos_ >= s_.size(); }

    enum class Number { ok, end, bad };
    // "%i": blanks skipped, optional sign, decimal, 0x hexadecimal or 0 octal.
    Number number(long& value) {
        while (!at_end() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        if (at_end()) return Number::end;
        char buf[32];
        size_t n = 0;
        while (pos_ + n < s_.size() && n < sizeof buf - 1 &&
               (std::isalnum(static_cast<unsigned char>(s_[pos_ + n])) || s_[pos_ + n] == '-' || s_[pos_ + n] == '+'))
            buf[n] = s_[pos_ + n], ++n;
        buf[n] = '\0';
        char* end = nullptr;
        errno = 0;
        value = std::strtol(buf, &end, 0);
        if (end == buf || errno == ERANGE) return Number::bad;
        pos_ += static_cast<size_t>(end - buf);
        return Number::ok;
    }

    // fgets with a buffer of size n: up to n-1 characters, stopping after a line feed.
    void rest_of_line(size_t n) {
        for (size_t i = 0; i + 1 < n && !at_end(); ++i)
            if (s_[pos_++] == '\n') break;
    }

    // Up to n bytes (fewer at the end of the file).
    std::string_view take(size_t n) {
        size_t k = n < s_.size() - pos_ ? n : s_.size() - pos_;
        std::string_view r = s_.substr(pos_, k);
        pos_ += k;
        return r;
    }

private:
    std::string_view s_;
    size_t pos_ = 0;
};

}  // namespace diary
