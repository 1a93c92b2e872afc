// The lines of a text file held in memory, ended by LF or CR LF; a last line may lack its end.
// Only the line end is taken off a line, so a last line without one keeps its last letter.
#pragma once
#include <string_view>

namespace tkdos {

class TextLines {
public:
    explicit TextLines(std::string_view text) : text_(text) {}
    // The next line into `line`; false after the last one.
    bool next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        size_t end = text_.find('\n', pos_);
        line = text_.substr(pos_, end == std::string_view::npos ? std::string_view::npos : end - pos_);
        pos_ = end == std::string_view::npos ? text_.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return true;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace tkdos
