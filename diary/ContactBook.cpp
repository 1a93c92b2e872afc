#include "diary/ContactBook.h"

#include <algorithm>

#include "diary/TextReader.h"

namespace diary {

std::string format_contact_file(const std::vector<std::string>& records) {
    std::string out = std::to_string(records.size()) + " ";
    for (const std::string& r : records) out += std::to_string(r.size()) + " ";
    out += "\n";
    for (const std::string& r : records) out += r;
    return out;
}

ParseResult parse_contact_file(std::string_view bytes, std::vector<std::string>& records) {
    ParseResult result;
    records.clear();
    TextReader in(bytes);
    long count = 0;
    switch (in.number(count)) {
        case TextReader::Number::end: result.ok = true; return result;  // an empty file: no records
        case TextReader::Number::bad: result.error = "the number of contacts is not a number"; return result;
        case TextReader::Number::ok: break;
    }
    if (count < 0) {
        result.error = "the number of contacts is negative";
        return result;
    }
    // Every length the file gives is read, so the texts are found where they lie even when more
    // records are listed than the book takes.
    std::vector<long> lengths;
    for (long i = 0; i < count; ++i) {
        long n = 0;
        TextReader::Number got = in.number(n);
        if (got == TextReader::Number::end) break;
        if (got == TextReader::Number::bad || n < 0) {
            result.error = "the length of contact " + std::to_string(i + 1) + " is not a length";
            return result;
        }
        lengths.push_back(n);
    }
    in.rest_of_line(4);
    for (size_t i = 0; i < lengths.size(); ++i) {
        // Empty records at the end are there even though no byte is left for them.
        if (in.at_end() && lengths[i] > 0) break;
        std::string text(in.take(static_cast<size_t>(lengths[i])));
        if (records.size() < static_cast<size_t>(kMaxContacts)) records.push_back(std::move(text));
    }
    result.ok = true;
    return result;
}

void sort_contacts(std::vector<std::string>& records) { std::stable_sort(records.begin(), records.end()); }

std::string first_line(std::string_view text, size_t max) {
    size_t end = text.find('\n');
    if (end == std::string_view::npos) end = text.size();
    return std::string(text.substr(0, std::min(end, max)));
}

}  // namespace diary
