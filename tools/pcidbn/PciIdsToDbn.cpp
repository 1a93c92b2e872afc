/*
 * Walks the text once, line by line, carrying one piece of state: the key of the current vendor,
 * which prefixes the device lines below it. SplitEntry cuts a line into key and name and relies on
 * TakeHex4 for the key. A line that does not split is dropped without an error.
 */
#include "tools/pcidbn/PciIdsToDbn.h"

#include <cctype>

namespace pcidbn {
namespace {

// Looks at the first four characters only. On false, out may hold the digits read so far.
bool TakeHex4(std::string_view s, std::string& out) {
    if (s.size() < 4) return false;
    out.clear();
    for (int i = 0; i < 4; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (!std::isxdigit(c)) return false;
        out += static_cast<char>(std::toupper(c));
    }
    return true;
}

// "XXXX  name": the id, then blanks, then a name that is not empty.
bool SplitEntry(std::string_view s, std::string& id, std::string_view& name) {
    if (!TakeHex4(s, id) || s.size() < 6 || s[4] != ' ') return false;
    std::size_t p = s.find_first_not_of(' ', 4);
    if (p == std::string_view::npos) return false;
    name = s.substr(p);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    return !name.empty();
}

}  // namespace

std::string PciIdsToDbn(std::string_view ids) {
    std::string out;
    std::string vendor;  // empty outside a vendor's block
    std::size_t pos = 0;
    while (pos < ids.size()) {
        std::size_t end = ids.find('\n', pos);
        if (end == std::string_view::npos) end = ids.size();
        std::string_view line = ids.substr(pos, end - pos);
        // Without a final newline this lands past the end and stops the loop.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;

        std::string id;
        std::string_view name;
        if (line[0] == '\t') {
            if (line.size() > 1 && line[1] == '\t') continue;  // subsystem
            if (!vendor.empty() && SplitEntry(line.substr(1), id, name))
                out.append("d ").append(vendor).append(id).append(" ").append(name).append("\n");
            continue;
        }
        // Any other unindented line (the class lists start with "C ") ends the vendor block.
        vendor.clear();
        // A line such as "C 02  Network controller" fails here on its second character, so vendor
        // stays empty and the indented lines after it are dropped.
        if (SplitEntry(line, id, name)) {
            vendor = id;
            out.append("v ").append(vendor).append(" ").append(name).append("\n");
        }
    }
    return out;
}

}  // namespace pcidbn
