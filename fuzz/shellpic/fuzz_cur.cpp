// Cursor decoding of any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/shellpic/FuzzSetup.h"

// Decodes the bytes as a cursor, then draws and frees the image if there is one. Null means
// refused input and is no failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    shellpic::SetUpOnce();
    int hx = 0, hy = 0;
    kemra::PImage img =
        kemra::DecodeCUR(std::string_view(reinterpret_cast<const char*>(data), size), "FUZZ.CUR", hx, hy);
    if (img) kemra::PutImageT(0, 0, img), kemra::FreeImage(img);
    return 0;
}
