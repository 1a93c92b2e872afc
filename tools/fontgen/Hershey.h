// Reader of Hershey font files (.jhf): one glyph per line, its number, its vertex count, its left
// and right bounds and then its vertices as letter pairs (offset from "R"); " R" lifts the pen.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace fontgen {

struct HersheyPoint {
    int x, y;  // y grows downwards, as in the source data
};

struct HersheyGlyph {
    int left = 0, right = 0;
    std::vector<std::vector<HersheyPoint>> paths;  // each a polyline drawn with the pen down
};

// Glyphs in file order; throws std::runtime_error on a malformed line.
std::vector<HersheyGlyph> ParseHershey(std::string_view text);

}  // namespace fontgen
