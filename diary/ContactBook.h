// The contacts: up to 500 free-text records kept in "KWMFILES/contact.kwm", sorted by their text.
//
// File layout: the count and each record's length, every number followed by one blank, a line
// feed, then the records' characters back to back.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace diary {

constexpr int kMaxContacts = 500;
constexpr size_t kFirstLineMax = 38;    // the first-line box
constexpr size_t kListLineAtLoad = 18;  // list lines right after loading

struct ParseResult {
    bool ok = false;
    std::string error;  // why the bytes are not such a file
};

std::string format_contact_file(const std::vector<std::string>& records);
// Reads records (cleared first); at most 500 are kept, a file that ends early keeps what was read
// so far. A negative or unreadable number makes the bytes no contact file (records left empty).
ParseResult parse_contact_file(std::string_view bytes, std::vector<std::string>& records);

// Plain byte order, capital letters before small ones; records that compare equal keep their order.
void sort_contacts(std::vector<std::string>& records);

// The text up to its first line feed, at most max characters.
std::string first_line(std::string_view text, size_t max = kFirstLineMax);

}  // namespace diary
