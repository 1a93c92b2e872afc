// Builder of CHR stroked fonts (the BGI stroked layout): pen strokes in font units, y up from the
// baseline, x and y within -64..63.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

struct Stroke {
    bool draw;  // a line from the pen to (x, y); else a move
    int x, y;
};

struct ChrGlyph {
    int width = 0;
    std::vector<Stroke> strokes;
};

class ChrFont {
public:
    // Codes first .. first + count - 1; top is the capital height, bottom the (negative) descent.
    ChrFont(int first, int count, int top, int bottom, std::string name);
    ChrGlyph& Glyph(int code);
    const ChrGlyph& Glyph(int code) const;
    int First() const { return first_; }
    int Count() const { return int(glyphs_.size()); }
    // The whole file image; throws when a coordinate does not fit in 7 bits or the strokes pass 64 KB.
    std::string Bytes() const;

private:
    int first_, top_, bottom_;
    std::string name_;
    std::vector<ChrGlyph> glyphs_;
};

}  // namespace fontgen
