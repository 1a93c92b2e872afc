// Feeds arbitrary bytes to the BMP reader: it must return an image or record one error, never crash.
#include "paint/ImageFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    paint::MemoryInputStream in(data, size, "fuzz.bmp");
    paint::Image* image = paint::read_bmp(&in);
    if (!image && !in.has_error()) std::abort();
    delete image;
    return 0;
}
