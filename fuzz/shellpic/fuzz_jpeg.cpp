// JPEG decoding of any bytes, to samples and to a picture.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/shellpic/FuzzSetup.h"
#include "shell/graphics/Jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    shellpic::SetUpOnce();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kemra::jpeg::Samples s;
    kemra::jpeg::Refusal why;
    kemra::jpeg::DecodeSamples(bytes, s, why);
    kemra::TPicture P = kemra::DecodeJPG(bytes, "FUZZ.JPG");
    if (P) kemra::PutPicture(0, 0, P), kemra::FreePicture(P);
    return 0;
}
