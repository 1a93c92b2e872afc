// BMP decoding, plain and remapped, of any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/shellpic/FuzzSetup.h"

// Decodes the same bytes twice, without and with remapping, drawing and then freeing any picture
// that results. A null picture is an accepted outcome, so refused input just ends that pass.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    shellpic::SetUpOnce();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (bool remap : {false, true}) {
        kemra::TPicture P = kemra::DecodeBMP(bytes, "FUZZ.BMP", remap, nullptr, remap);
        if (P) kemra::PutPicture(0, 0, P), kemra::FreePicture(P);
    }
    return 0;
}
