/*
 * Reads desktop-entry text and saved icon positions into structs, writes the positions back, and
 * steps a grid that hands out places for icons. Both parsers take their lines from
 * tkdos::TextLines and report no errors: a missing key leaves its field empty, and an unreadable
 * coordinate becomes 0. The lines format_icon_positions writes are in the form
 * parse_icon_positions reads, and find_position searches such a table.
 */
#include "desktop/DesktopEntry.h"

#include <cstdlib>

#include "toolkit-dos/TextLines.h"

namespace qevo {

std::string DesktopEntry::image_file() const {
    return Icon.find(".xpm") != std::string::npos ? Icon : std::string("ICONS\\Exec.xpm");
}

DesktopEntry parse_desktop_entry(std::string_view text) {
    DesktopEntry e;
    struct Key {
        std::string_view key;
        std::string DesktopEntry::*field;
    };
    // Keys are compared at column 0 with their "=" included, so "TryExec=x" cannot match "Exec=",
    // and the order of the rows does not matter.
    static const Key keys[] = {
        {"Type=", &DesktopEntry::Type}, {"Name=", &DesktopEntry::Name},         {"TryExec=", &DesktopEntry::TryExec},
        {"Exec=", &DesktopEntry::Exec}, {"Icon=", &DesktopEntry::Icon},         {"Comment=", &DesktopEntry::Comment},
        {"Path=", &DesktopEntry::Path}, {"MimeType=", &DesktopEntry::MimeType},
    };
    tkdos::TextLines lines(text);
    for (std::string_view line; lines.next(line);) {
        for (const Key& k : keys) {
            if (line.substr(0, k.key.size()) == k.key) {
                e.*k.field = std::string(line.substr(k.key.size()));
                break;
            }
        }
    }
    return e;
}

std::vector<IconPosition> parse_icon_positions(std::string_view text) {
    std::vector<IconPosition> out;
    tkdos::TextLines lines(text);
    for (std::string_view view; out.size() < static_cast<size_t>(kMaxIcons) && lines.next(view);) {
        const std::string line(view);
        size_t first = line.find(',');
        std::string name = line.substr(0, first);
        if (name.empty()) break;
        IconPosition p;
        p.name = name;
        if (first != std::string::npos) {
            // atoi stops at the first character that is no digit: "Odd,1,2,3" gives x 1 and, from
            // after the last comma, y 3. With a single comma both read the same number.
            p.x = std::atoi(line.c_str() + first + 1);
            p.y = std::atoi(line.c_str() + line.rfind(',') + 1);
        }
        out.push_back(p);
    }
    return out;
}

std::string format_icon_positions(const std::vector<IconPosition>& icons) {
    std::string s;
    for (const auto& p : icons) s += p.name + "," + std::to_string(p.x) + "," + std::to_string(p.y) + "\n";
    return s;
}

// The result points into the table, so it is valid only while the table lives and is not changed.
const IconPosition* find_position(const std::vector<IconPosition>& table, std::string_view name) {
    for (const auto& p : table)
        if (p.name == name) return &p;
    return nullptr;
}

void IconGrid::advance() {
    if (y_ <= h_ - 70) {
        y_ += 70;
    } else {
        y_ = 20;
        // For a width of 400 the columns are 20, 120, 220 and 320; since 320 >= 300 the grid is
        // then full. Nothing clears full_, and y_ is already back at 20, so full() must be checked
        // before a place is used.
        if (x_ >= w_ - 100) full_ = true;
        else x_ += 100;
    }
}

}  // namespace qevo
