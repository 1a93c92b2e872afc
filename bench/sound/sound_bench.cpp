// Mixes samples through the silent driver (Service and Render of each half, as the tick does) and
// reports the share of real time that mixing one second of output costs.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "shell/graphics/SoundDriver.h"
#include "shell/graphics/SoundMixer.h"
#include "shell/graphics/SoundSample.h"
#include "shell/graphics/SoundTestSupport.h"

using namespace kemra;

namespace {

// Returns the seconds of computing spent per second of output, so a result of 0.01 means one
// percent of real time. The wave lasts three seconds, which at the highest speed used here, 1.5,
// is just enough for the two seconds rendered (1.5 x 2 = 3).
double Run(uint32_t outFlags, int count, const kemra::soundtest::WavFormat& fmt, double speed) {
    SilentDriver* d = SilentDriver::Init(0, false);
    d->Open(44100, outFlags);
    SoundVoice* v = SoundVoice::Init(*d, 1);
    std::vector<int16_t> wave(fmt.Rate * fmt.Channels * 3);
    // The subtraction is unsigned and wraps for small values; narrowing to 16 bits brings the sign
    // back, so i = 0 gives -30000.
    for (size_t i = 0; i < wave.size(); ++i) wave[i] = int16_t((i * 97) % 60000 - 30000);
    std::string pcm = fmt.Bits == 16 ? kemra::soundtest::Pcm16(wave) : std::string(wave.size(), '\x90');
    const std::string file = kemra::soundtest::Wav(fmt, pcm);
    // Held by pointer, so that a stream keeps its address while the vector grows; each sample was
    // given a reference to its stream.
    std::vector<std::unique_ptr<MemoryStream>> streams;
    std::vector<WaveSample*> samples;
    for (int i = 0; i < count; ++i) {
        streams.push_back(std::make_unique<MemoryStream>(file));
        WaveSample* s = WavSample::Init(*v, *streams.back());
        s->SetSpeed(speed);
        s->Play();
        samples.push_back(s);
    }
    const int halves = int(2.0 * 44100 / d->HalfLength);  // two seconds of output
    const auto t0 = std::chrono::steady_clock::now();
    for (int h = 0; h < halves; ++h) d->Render();
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Torn down in the reverse order of dependence: samples, then their voice, then the driver.
    for (WaveSample* s : samples) s->Done();
    v->Done();
    d->Done();
    return secs / 2.0;
}

}  // namespace

int main() {
    struct Case {
        const char* name;
        uint32_t out;
        int samples;  // on one voice
        kemra::soundtest::WavFormat fmt;
        double speed;
    };
    // The first two cases differ only in the number of samples, so their difference is the cost of
    // seven more.
    const Case cases[] = {
        {"1 x 16-bit stereo 44100 -> 16-bit stereo", sfStereo | sf16Bit, 1, {1, 2, 44100, 16}, 1.0},
        {"8 x 16-bit stereo 44100 -> 16-bit stereo", sfStereo | sf16Bit, 8, {1, 2, 44100, 16}, 1.0},
        {"8 x 8-bit mono 22050 -> 8-bit stereo", sfStereo, 8, {1, 1, 22050, 8}, 1.0},
        {"4 x 16-bit mono 22050 at 1.5x -> surround", sfSurround | sf16Bit, 4, {1, 1, 22050, 16}, 1.5},
    };
    for (const Case& c : cases)
        std::printf("%-46s %8.4f ms per second of sound\n", c.name, 1000.0 * Run(c.out, c.samples, c.fmt, c.speed));
    return 0;
}
