// Builder of RAF raster fonts: W byte columns of H rows per glyph, one width byte per code.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

class RafFont {
public:
    // W byte columns (8 pixels each) and H rows per glyph.
    RafFont(int columns, int height);
    int Columns() const { return columns_; }
    int Height() const { return height_; }
    // Pixel width of a code (its advance is width + 1).
    void SetWidth(uint8_t code, int width);
    int Width(uint8_t code) const { return widths_[code]; }
    // Sets one pixel of a glyph; pixels outside the glyph box are ignored. Code 0 has no glyph.
    void SetPixel(uint8_t code, int x, int y);
    bool Pixel(uint8_t code, int x, int y) const;
    // The whole file image.
    std::string Bytes() const;

private:
    std::size_t Offset(uint8_t code, int x, int y) const;
    int columns_, height_;
    std::array<uint8_t, 256> widths_{};
    std::vector<uint8_t> glyphs_;
};

}  // namespace fontgen
