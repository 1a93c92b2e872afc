// Any bytes as a font image: made current, measured and drawn in every style.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/shellpic/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    shellpic::SetUpOnce();
    // An exact copy, so that a read past the image is a read past its block.
    const std::vector<char> image(data, data + size);
    const kemra::TFontImage font(image.data(), image.size());
    std::string text;
    for (int c = 0; c < 256; c += 7) text += char(c);
    kemra::SetFont(font);
    kemra::FontHeight(font);
    kemra::VFontAscent(font, 1.5);
    kemra::TextWidth(text);
    kemra::TextWidthFixed(text);
    kemra::OutText(5, 5, 15, text);
    kemra::OutTextFixed(5, 40, 15, text);
    for (uint8_t style = 0; style < 8; ++style) kemra::OutTextVFont(5, 80, 15, 0.8 + style * 0.3, style, text);
    kemra::SetFont(kemra::TFontImage());
    return 0;
}
