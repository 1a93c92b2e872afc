// WAV headers and data of any bytes.
#include "fuzz/sound/FuzzPlay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    soundfuzz::PlayBytes<kemra::WavSample>(data, size);
    return 0;
}
