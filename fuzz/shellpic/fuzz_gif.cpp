// GIF decoding of any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/shellpic/FuzzSetup.h"

// Decodes the bytes as a GIF, then draws and frees the picture when one is returned; null is an
// accepted outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    shellpic::SetUpOnce();
    kemra::TPicture P = kemra::DecodeGIF(std::string_view(reinterpret_cast<const char*>(data), size), "FUZZ.GIF");
    if (P) kemra::PutPicture(0, 0, P), kemra::FreePicture(P);
    return 0;
}
