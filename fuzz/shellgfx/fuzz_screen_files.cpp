// Feeds bytes to the PCX reader and to the palette-file reader; neither may crash or read outside
// its input, and a decoded PCX picture must hold exactly its width times height pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/graphics/Effects.h"
#include "shell/graphics/Pcx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kemra::PcxPicture pic;
    std::string error;
    if (kemra::DecodePcx(bytes, pic, error)) {
        if (pic.Pixels.size() != std::size_t(pic.Width) * std::size_t(pic.Height)) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    kemra::TPalette pal{};
    kemra::ParsePalette(bytes, pal);
    for (int i = 0; i < 768; ++i)
        if (pal.Bytes()[i] > 63) std::abort();
    return 0;
}
