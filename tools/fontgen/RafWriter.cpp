/*
 * Keeps a one-bit raster for codes 1 to 255 and a width for all 256 codes, then writes them after
 * a 7-byte header. Pixels are stored in file order, so Bytes copies both arrays unchanged.
 */
#include "tools/fontgen/RafWriter.h"

#include <algorithm>
#include <stdexcept>

namespace fontgen {

RafFont::RafFont(int columns, int height) : columns_(columns), height_(height) {
    // 263 is the 7 header bytes plus 256 widths. The limit holds columns * height to 255, so each
    // also fits its single header byte.
    if (columns < 1 || height < 1 || 263 + 255 * columns * height > 65536)
        throw std::invalid_argument("RAF glyph box too large for a 64 KB font");
    glyphs_.assign(std::size_t(255) * columns * height, 0);
}

void RafFont::SetWidth(uint8_t code, int width) { widths_[code] = uint8_t(std::clamp(width, 0, 255)); }

std::size_t RafFont::Offset(uint8_t code, int x, int y) const {
    // Bytes run down one byte column before the next: with 2 columns of 16 rows, code 2 at (9, 3)
    // is 32 + 16 + 3 = 51. Callers reject code 0 first.
    return std::size_t(code - 1) * columns_ * height_ + std::size_t(x / 8) * height_ + y;
}

void RafFont::SetPixel(uint8_t code, int x, int y) {
    if (code == 0 || x < 0 || y < 0 || x >= columns_ * 8 || y >= height_) return;
    glyphs_[Offset(code, x, y)] |= uint8_t(0x80 >> (x % 8));
}

bool RafFont::Pixel(uint8_t code, int x, int y) const {
    if (code == 0 || x < 0 || y < 0 || x >= columns_ * 8 || y >= height_) return false;
    return glyphs_[Offset(code, x, y)] & (0x80 >> (x % 8));
}

std::string RafFont::Bytes() const {
    std::string out;
    out += char(3);
    out += "RAF";
    out += char(columns_);
    out += char(height_);
    out += char(0);
    out.append(reinterpret_cast<const char*>(widths_.data()), widths_.size());
    out.append(reinterpret_cast<const char*>(glyphs_.data()), glyphs_.size());
    return out;
}

}  // namespace fontgen
