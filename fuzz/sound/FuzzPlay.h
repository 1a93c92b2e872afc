// Plays whatever sample a reader makes of the bytes through a silent driver: header parsing,
// decoding, resampling, seeking and the end of the data all see the input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/graphics/SoundDriver.h"
#include "shell/graphics/SoundMixer.h"
#include "shell/graphics/SoundSample.h"

namespace soundfuzz {

template <class Reader>
void PlayBytes(const uint8_t* data, size_t size) {
    static kemra::SilentDriver* driver = [] {
        kemra::SilentDriver* d = kemra::SilentDriver::Init(0, false);
        d->Open(11025, kemra::sfStereo | kemra::sf16Bit);
        return d;
    }();
    static kemra::SoundVoice* voice = kemra::SoundVoice::Init(*driver, 1);
    kemra::MemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
    kemra::WaveSample* s = Reader::Init(*voice, stream);
    if (!s) return;
    s->Play();
    for (int i = 0; i < 8 && s->IsPlaying(); ++i) {
        driver->Service();
        if (i == 3) s->SeekFrame(int32_t(s->Length() / 2));
        if (i == 5) s->SetSpeed(1.7);
    }
    s->Done();
}

}  // namespace soundfuzz
