// Writer of the shell's own pictures: palette-indexed BMP files (8 and 4 bits per pixel) whose pixel
// values are shell palette indices (0 transparent), and 32 x 32 4-bit CUR cursors. Generators of
// skins, icons and cursors draw into an IndexedImage by code or read one from a small text source.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace picgen {

struct Rgb {
    uint8_t R = 0, G = 0, B = 0;  // 8-bit components
};
using Palette256 = std::array<Rgb, 256>;

struct IndexedImage {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Pixels;  // row by row from the top

    IndexedImage() = default;
    IndexedImage(int w, int h, uint8_t fill = 0) : Width(w), Height(h), Pixels(std::size_t(w) * h, fill) {}
    uint8_t At(int x, int y) const { return Pixels[std::size_t(y) * Width + x]; }
    void Set(int x, int y, uint8_t v) {
        if (x >= 0 && y >= 0 && x < Width && y < Height) Pixels[std::size_t(y) * Width + x] = v;
    }
    void Fill(int x1, int y1, int x2, int y2, uint8_t v) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) Set(x, y, v);
    }
};

// The palette stored in the files: only viewers outside the shell use it (the shell takes the pixel
// values as they are). The default is the shell's standard 16 colours and a grey ramp elsewhere.
Palette256 DefaultPalette();

// Bottom-up uncompressed BMP with a 40-byte info header. Throws std::invalid_argument for an empty
// image, and for a 4-bit one with a value above 15.
std::string WriteBmp8(const IndexedImage& img, const Palette256& pal = DefaultPalette());
std::string WriteBmp4(const IndexedImage& img, const Palette256& pal = DefaultPalette());

// A 32 x 32 cursor: pixel 0 is transparent, 1..15 the standard colours and 224 (or any other grey
// of the ramp, 224..255) black. Throws std::invalid_argument for another size or value.
std::string WriteCur(const IndexedImage& img, int hotX, int hotY);

// A picture as text: legend lines "c = index" (one character and a palette index), a line "----",
// then one line per row, one character per pixel. Lines starting with "#" are comments.
// Throws std::invalid_argument with the line number for a character the legend lacks.
IndexedImage ParsePicText(std::string_view text);

// Writes a temporary file beside the target and renames it over the target; false on failure.
bool SaveFile(const std::string& path, std::string_view data);

}  // namespace picgen
