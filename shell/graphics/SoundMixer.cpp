/*
 * Mixes sound samples for a driver and converts the 32-bit result into device bytes. A voice links
 * itself into its driver's list; Mix walks the voice's own list of samples and lets each one add
 * its frames to the buffer, cutting the work at period boundaries so that OnTick falls on them.
 * Gain turns a sample volume into the multiplier that the sample caches, so changes of volume,
 * Param or voice count must be followed by a recalculation. The converters then clip the sums,
 * scale them and write them low byte first.
 */
#include "shell/graphics/SoundMixer.h"

#include <cmath>

#include "platform/SoundHw.h"
#include "shell/graphics/SoundDriver.h"
#include "shell/graphics/SoundSample.h"

namespace kemra {

// The driver must be open, because Rate, Flags and MixChannels are read here. Linking comes before
// RefreshVolumes: Gain divides by VoiceCount, so the samples of the other voices hold multipliers
// worked out for the old count.
SoundVoice::SoundVoice(SoundDriver& driver, int32_t param) : Driver(&driver) {
    driver.Voices = new TVoiceNode{this, driver.Voices};
    ++driver.VoiceCount;
    OutFrameBytes = (driver.Flags & sfStereo) ? 4 : 2;
    Position = 0;
    Remainder = 0;
    OutRate = driver.Rate;
    Param = param;
    SetPeriod(1024);
    for (int c = 0; c <= driver.MixChannels; ++c) SetVolume(c, 256);
    Samples = nullptr;
    Active = 1;
    driver.RefreshVolumes();
}

SoundVoice::~SoundVoice() {
    // Unlink from the driver; the samples belong to the application.
    TVoiceNode** link = &Driver->Voices;
    // Walking by the address of the link lets the first node be removed like any other, with no
    // special case for the list head.
    for (int32_t i = 0; *link && i < Driver->VoiceCount; ++i, link = &(*link)->Next) {
        if ((*link)->Voice == this) {
            TVoiceNode* dead = *link;
            *link = dead->Next;
            delete dead;
            --Driver->VoiceCount;
            break;
        }
    }
    // Samples still attached lose their voice rather than keep a dangling one.
    for (TSampleNode* n = Samples; n;) {
        // Next is fetched before the node is deleted. Clearing Voice also tells the sample's
        // destructor that there is no list left to unlink from.
        TSampleNode* next = n->Next;
        n->Sample->Voice = nullptr;
        delete n;
        n = next;
    }
    // One voice fewer means a smaller divisor in Gain, so this has to follow the decrement of
    // VoiceCount.
    Driver->RefreshVolumes();
}

void SoundVoice::SetPeriod(uint16_t frames) {
    Period = frames;
    // Each mixing value takes 4 bytes: 1024 frames of two channels make 8192. Position restarts
    // because boundaries are counted as multiples of Period.
    PeriodBytes = Driver->MixChannels * Period * 4;
    Position = 0;
    Remainder = 0;
}

void SoundVoice::SetParam(int32_t value) {
    Param = value;
    // Storing Param alone would change nothing audible, since samples keep computed gains. Setting
    // each volume to its present value makes them compute again.
    for (int c = 0; c <= Driver->MixChannels && c < 5; ++c) SetVolume(c, Volume[c]);
}

// Volumes are held to 0..512, and a channel out of range is ignored. Every attached sample is then
// given its own volume again, which refreshes its cached gain.
void SoundVoice::SetVolume(int channel, int volume) {
    if (channel < 0 || channel > Driver->OutChannels || channel >= 5) return;
    if (volume > 512) volume = 512;
    if (volume < 0) volume = 0;
    Volume[channel] = uint16_t(volume);
    for (TSampleNode* n = Samples; n; n = n->Next)
        n->Sample->SetChannelVolume(channel, n->Sample->ChannelVolume[channel]);
}

int SoundVoice::GetVolume(int channel) {
    if (channel < 0 || channel > Driver->MixChannels || channel >= 5) return 0;
    return Volume[channel];
}

bool SoundVoice::PositionChanged() {
    // Compares with the position seen at the previous call, so one movement is reported once. A
    // new voice answers false until something has been mixed.
    const bool changed = Position != LastPosition;
    LastPosition = Position;
    return changed;
}

// The product is formed in 64 bits before the divisions, so little is lost to rounding. Volumes of
// 256 and 256 with Param 1 and one voice give 256 * 256 / 4 = 16384; a second voice makes it 8192.
int32_t SoundVoice::Gain(int channel, int sampleVolume) {
    // A zero divisor silences the voice instead of dividing by it.
    if (Param == 0 || Driver->VoiceCount == 0 || channel < 0 || channel >= 5) return 0;
    const bool surround = (Driver->Flags & sfSurround) != 0;
    if (!surround || channel < 2) {
        if (channel > Driver->MixChannels) return 0;
        return int32_t(int64_t(sampleVolume) * Volume[channel] / Param / Driver->VoiceCount / 4);
    }
    // In surround mode channel 2 is weakened by 0.711: two volumes of 256 give 11649 instead of
    // 16384. Channels 3 and 4 get nothing.
    if (channel == 2)
        return int32_t(std::lround(double(Volume[2]) / Param / Driver->VoiceCount / 4 * sampleVolume * 0.711));
    return 0;
}

// Samples add to the buffer and nothing is cleared here, so the buffer must hold its starting
// values on entry. With Period 1024, two calls of 1500 frames are cut as 1024 + 476 and 548 + 952,
// ticking at positions 1024 and 2048.
void SoundVoice::Mix(int32_t* buffer, uint32_t frames) {
    if (!Active) return;
    uint32_t remaining = frames;
    while (remaining > 0) {
        uint32_t n;
        if (frames > Period) {
            if (Remainder > 0) {
                n = std::min(Remainder, remaining);
                Remainder = 0;
            } else {
                n = std::min<uint32_t>(Period, remaining);
            }
        } else {
            n = remaining;
            // A call no longer than a period may still cross a boundary. After 600 frames 424
            // remain, so the next 600 are cut into 424 and 176.
            if (Remainder > 0) {
                n = std::min(n, Remainder);
                Remainder -= n;
            }
        }
        // Without this a zero period would leave the loop with no progress and no end.
        if (n == 0) n = remaining;  // a period of 0 frames
        for (TSampleNode* s = Samples; s; s = s->Next) s->Sample->ReadFrames(buffer, n);
        Position += n;
        if (Period && Position % Period == 0) OnTick();
        remaining -= n;
        buffer += n * uint32_t(Driver->MixChannels);
    }
    // Frames left to the next boundary; exactly on one, this is a whole Period rather than 0.
    Remainder = Period ? Period - Position % Period : 0;
}

bool InDosBusy() { return platform::sound::InDos(); }

// ---- Converters ---------------------------------------------------------------------------------------------
namespace {

// Clipped values stay within 29 bits plus sign, so the shift yields -64..63, half the 8-bit range.
// Right shifts round down, so small negative values become -1.
inline uint8_t S8(int32_t v) { return uint8_t(int8_t(ClipMix(v) >> 23)); }
inline uint16_t S16(int32_t v) { return uint16_t(int16_t(ClipMix(v) >> 15)); }
// Doubling before the shift by 8 gives the same half-range scale as the 16-bit form; clipping
// first keeps the doubled value inside 32 bits.
inline uint32_t S24(int32_t v) { return uint32_t((2 * ClipMix(v)) >> 8); }
// The extra bit of shift compared with S8 averages the two channels. Both are clipped first, so
// their sum is at most 2^30 - 2 and cannot overflow.
inline uint8_t M8(int32_t l, int32_t r) { return uint8_t(int8_t((ClipMix(l) + ClipMix(r)) >> 24)); }
inline uint16_t M16(int32_t l, int32_t r) { return uint16_t(int16_t((ClipMix(l) + ClipMix(r)) >> 16)); }
inline uint32_t M24(int32_t l, int32_t r) { return uint32_t((ClipMix(l) + ClipMix(r)) >> 8); }
inline void Put16(uint8_t*& d, uint16_t v) { *d++ = uint8_t(v), *d++ = uint8_t(v >> 8); }
inline void Put24(uint8_t*& d, uint32_t v) { *d++ = uint8_t(v), *d++ = uint8_t(v >> 8), *d++ = uint8_t(v >> 16); }

// The front values of a surround frame with the lagging surround value taken off and added.
inline void Front(const int32_t* f, int32_t lagS, int32_t& l, int32_t& r) {
    // Clipping each term before the subtraction or addition keeps the result inside 32 bits; the
    // outer clip brings it back to the range the scalers expect.
    const int32_t s = ClipMix(lagS);
    l = ClipMix(ClipMix(f[0]) - s);
    r = ClipMix(ClipMix(f[1]) + s);
}

}  // namespace

void StereoTo8Signed(const int32_t* s, uint8_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i, s += 2) *d++ = S8(s[0]), *d++ = S8(s[1]);
}
void StereoTo8Unsigned(const int32_t* s, uint8_t* d, uint32_t n) {
    // Unsigned output has its silence at 0x80. The cast drops the carry: -64 is 0xC0, and adding
    // 0x80 leaves 0x40.
    for (uint32_t i = 0; i < n; ++i, s += 2) *d++ = uint8_t(S8(s[0]) + 0x80), *d++ = uint8_t(S8(s[1]) + 0x80);
}
void StereoTo8UnsignedRightFirst(const int32_t* s, uint8_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i, s += 2) *d++ = uint8_t(S8(s[1]) + 0x80), *d++ = uint8_t(S8(s[0]) + 0x80);
}
void StereoTo16Signed(const int32_t* s, uint8_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i, s += 2) Put16(d, S16(s[0])), Put16(d, S16(s[1]));
}
void StereoTo16Unsigned(const int32_t* s, uint8_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i, s += 2)
        Put16(d, uint16_t(S16(s[0]) + 0x8000)), Put16(d, uint16_t(S16(s[1]) + 0x8000));
}
void StereoTo24(const int32_t* s, uint8_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i, s += 2) Put24(d, S24(s[0])), Put24(d, S24(s[1]));
}
void MonoTo8Signed(const int32_t* s, uint8_t* d, uint32_t n) {
    // Both values of a source frame are consumed for one output value, so the destination needs
    // half the bytes of the stereo form.
    for (uint32_t i = 0; i < n; ++i, s += 2) *d++ = M8(s[0], s[1]);
}
void MonoTo8Unsigned(const int32_t* s, uint8_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i, s += 2) *d++ = uint8_t(M8(s[0], s[1]) + 0x80);
}
void MonoTo16Signed(const int32_t* s, uint8_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i, s += 2) Put16(d, M16(s[0], s[1]));
}
void MonoTo16Unsigned(const int32_t* s, uint8_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i, s += 2) Put16(d, uint16_t(M16(s[0], s[1]) + 0x8000));
}
void MonoTo24(const int32_t* s, uint8_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i, s += 2) Put24(d, M24(s[0], s[1]));
}

void SurroundTo8Signed(const int32_t* s, const int32_t* lag, uint8_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i, s += 3) {
        int32_t l, r;
        // The third value of frame i is taken from lag, which must therefore hold n full frames
        // too; s[2] itself is not used.
        Front(s, lag[3 * i + 2], l, r);
        *d++ = S8(l), *d++ = S8(r);
    }
}
void SurroundTo8Unsigned(const int32_t* s, const int32_t* lag, uint8_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i, s += 3) {
        int32_t l, r;
        Front(s, lag[3 * i + 2], l, r);
        *d++ = uint8_t(S8(l) + 0x80), *d++ = uint8_t(S8(r) + 0x80);
    }
}
void SurroundTo8UnsignedRightFirst(const int32_t* s, const int32_t* lag, uint8_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i, s += 3) {
        int32_t l, r;
        Front(s, lag[3 * i + 2], l, r);
        *d++ = uint8_t(S8(r) + 0x80), *d++ = uint8_t(S8(l) + 0x80);
    }
}
void SurroundTo16Signed(const int32_t* s, const int32_t* lag, uint8_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i, s += 3) {
        int32_t l, r;
        Front(s, lag[3 * i + 2], l, r);
        Put16(d, S16(l)), Put16(d, S16(r));
    }
}
void SurroundTo16Unsigned(const int32_t* s, const int32_t* lag, uint8_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i, s += 3) {
        int32_t l, r;
        Front(s, lag[3 * i + 2], l, r);
        Put16(d, uint16_t(S16(l) + 0x8000)), Put16(d, uint16_t(S16(r) + 0x8000));
    }
}
void SurroundTo24(const int32_t* s, const int32_t* lag, uint8_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i, s += 3) {
        int32_t l, r;
        Front(s, lag[3 * i + 2], l, r);
        Put24(d, S24(l)), Put24(d, S24(r));
    }
}

}  // namespace kemra
