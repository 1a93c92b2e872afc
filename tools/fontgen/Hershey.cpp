/*
 * Turns Hershey text into glyphs made of pen-down polylines, in one pass. The outer loop and the
 * wrap loop share one line reader and its position, so a continuation line is not taken for a new
 * glyph. Coordinates stay relative to 'R', with y down.
 */
#include "tools/fontgen/Hershey.h"

#include <stdexcept>

namespace fontgen {

std::vector<HersheyGlyph> ParseHershey(std::string_view text) {
    std::vector<HersheyGlyph> out;
    std::string line;
    std::size_t pos = 0;
    auto nextLine = [&](std::string& l) {
        if (pos >= text.size()) return false;
        std::size_t e = text.find('\n', pos);
        if (e == std::string_view::npos) e = text.size();
        l.assign(text.substr(pos, e - pos));
        if (!l.empty() && l.back() == '\r') l.pop_back();
        pos = e + 1;
        return true;
    };
    std::string l;
    while (nextLine(l)) {
        if (l.empty()) continue;
        if (l.size() < 10) throw std::runtime_error("short Hershey line");
        // The count includes the bounds pair, so 12 needs 8 + 24 = 32 characters and yields at
        // most 11 vertices.
        int count = std::stoi(l.substr(5, 3));
        // Long glyphs wrap over several lines.
        while (l.size() < 8 + 2 * std::size_t(count)) {
            std::string more;
            if (!nextLine(more)) throw std::runtime_error("Hershey glyph ends early");
            l += more;
        }
        HersheyGlyph g;
        g.left = l[8] - 'R';
        g.right = l[9] - 'R';
        std::vector<HersheyPoint> path;
        for (int i = 1; i < count; ++i) {
            char cx = l[8 + 2 * i], cy = l[9 + 2 * i];
            // Tested before decoding, or the pair would become the point (-50, 0). Repeated lifts
            // add no empty path.
            if (cx == ' ' && cy == 'R') {
                if (!path.empty()) g.paths.push_back(std::move(path));
                path.clear();
                continue;
            }
            path.push_back({cx - 'R', cy - 'R'});
        }
        if (!path.empty()) g.paths.push_back(std::move(path));
        out.push_back(std::move(g));
    }
    return out;
}

}  // namespace fontgen
