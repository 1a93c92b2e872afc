// PCX files of 256-colour screen areas: one 8-bit plane, run-length encoded, palette at the end.
// The writer makes standard files (each row encoded on its own, padded to the even bytes-per-line
// of the header); the reader takes those and the older form whose rows carry no pad byte.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kemra {

struct PcxPicture {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::vector<uint8_t> Pixels;          // Width * Height, row by row
    std::array<uint8_t, 768> Palette8{};  // 8-bit components as stored
};

// Pixels: Width * Height indices; Dac: 768 6-bit components (stored shifted left by 2).
std::string EncodePcx(const uint8_t* Pixels, int Width, int Height, int Left, int Top, int ScreenW, int ScreenH,
                      const uint8_t* Dac);
// False with a reason when the bytes are no 8-bit one-plane PCX of version 5, or are cut short.
bool DecodePcx(std::string_view Bytes, PcxPicture& Out, std::string& Error);

}  // namespace kemra
