// Voices and the mixer: a voice groups samples that share per-channel volumes and is mixed by its
// driver one half-buffer at a time; the converters clip the 32-bit mixing values into the device's
// output format.
#pragma once
#include <cstdint>
#include <string>

namespace kemra {

class SoundDriver;
class WaveSample;

struct TSampleNode {
    WaveSample* Sample;
    TSampleNode* Next;
};

class SoundVoice {
public:
    SoundDriver* Driver = nullptr;
    uint8_t Active = 0;
    uint16_t Period = 1024;
    int32_t OutRate = 0;
    int32_t PeriodBytes = 0;
    int32_t Param = 1;
    int32_t OutFrameBytes = 2;
    uint32_t Position = 0, LastPosition = 0;
    int32_t SampleCount = 0;
    uint32_t Remainder = 0;
    uint16_t Volume[5] = {0, 0, 0, 0, 0};
    TSampleNode* Samples = nullptr;

    // The driver must be open: the output rate is taken here.
    SoundVoice(SoundDriver& driver, int32_t param);
    static SoundVoice* Init(SoundDriver& driver, int32_t param) { return new SoundVoice(driver, param); }
    virtual ~SoundVoice();
    virtual void Done() { delete this; }
    virtual void SetPeriod(uint16_t frames);
    virtual void SetParam(int32_t value);
    virtual void SetVolume(int channel, int volume);
    virtual int GetVolume(int channel);
    virtual bool PositionChanged();
    virtual std::string Name() { return "AudioCore2 b1.020107.BP"; }
    virtual void Mix(int32_t* buffer, uint32_t frames);
    virtual int32_t Gain(int channel, int sampleVolume);
    virtual void OnTick() {}
};

// True while DOS is inside a call (samples then read nothing).
bool InDosBusy();

// ---- Clip and convert ---------------------------------------------------------------------------------
constexpr int32_t kClipLimit = (1 << 29) - 1;
inline int32_t ClipMix(int32_t v) { return v > kClipLimit ? kClipLimit : v < -kClipLimit ? -kClipLimit : v; }

// Frames of 2 values (stereo source) into stereo or mono output; the surround forms take frames of
// 3 values and the surround value of the same frame from Lag.
void StereoTo8Signed(const int32_t* src, uint8_t* dst, uint32_t frames);
void StereoTo8Unsigned(const int32_t* src, uint8_t* dst, uint32_t frames);
void StereoTo8UnsignedRightFirst(const int32_t* src, uint8_t* dst, uint32_t frames);
void StereoTo16Signed(const int32_t* src, uint8_t* dst, uint32_t frames);
void StereoTo16Unsigned(const int32_t* src, uint8_t* dst, uint32_t frames);
void StereoTo24(const int32_t* src, uint8_t* dst, uint32_t frames);
void MonoTo8Signed(const int32_t* src, uint8_t* dst, uint32_t frames);
void MonoTo8Unsigned(const int32_t* src, uint8_t* dst, uint32_t frames);
void MonoTo16Signed(const int32_t* src, uint8_t* dst, uint32_t frames);
void MonoTo16Unsigned(const int32_t* src, uint8_t* dst, uint32_t frames);
void MonoTo24(const int32_t* src, uint8_t* dst, uint32_t frames);
void SurroundTo8Signed(const int32_t* src, const int32_t* lag, uint8_t* dst, uint32_t frames);
void SurroundTo8Unsigned(const int32_t* src, const int32_t* lag, uint8_t* dst, uint32_t frames);
void SurroundTo8UnsignedRightFirst(const int32_t* src, const int32_t* lag, uint8_t* dst, uint32_t frames);
void SurroundTo16Signed(const int32_t* src, const int32_t* lag, uint8_t* dst, uint32_t frames);
void SurroundTo16Unsigned(const int32_t* src, const int32_t* lag, uint8_t* dst, uint32_t frames);
void SurroundTo24(const int32_t* src, const int32_t* lag, uint8_t* dst, uint32_t frames);

}  // namespace kemra
