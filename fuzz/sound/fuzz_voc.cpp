// VOC blocks of any bytes.
#include "fuzz/sound/FuzzPlay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    soundfuzz::PlayBytes<kemra::VocSample>(data, size);
    return 0;
}
