// Output drivers: the silent driver (rendered on the BIOS timer tick) and the Sound Blaster driver
// (rendered in the card's interrupt). A driver owns the mixing buffer and the device buffer: Service
// mixes the voices into one half, Render converts the mixed half into the device's format.
#pragma once
#include <cstdint>
#include <string>

#include "shell/graphics/SoundFrame.h"

namespace kemra {

class SoundVoice;

// Format bits (low word) and driver options (high word) of Open and of the driver's Flags.
enum : uint32_t {
    sfStereo = 0x100,
    sfSigned = 0x200,
    sf16Bit = 0x400,
    sf24Bit = 0x800,
    sfOption = 0x1000,
    sfSurround = 0x4000,
    sfManualService = 0x10000,
    sfDeviceDefaults = 0x10000000,
};

struct TDriverInfo {
    std::string DriverName;  // at most 63 characters
    std::string DeviceName;  // at most 63 characters
    int32_t MaxRateMono = 0, DefaultRateMono = 0, MaxRateStereo = 0, DefaultRateStereo = 0, MinRate = 0;
    int32_t MaxRecordRateMono = 0, MaxRecordRateStereo = 0;
    uint32_t Caps = 0;
    uint32_t DspVersion = 0;   // major x 256 + minor
    uint32_t SynthMemory = 0;  // bytes of wavetable memory
};

struct TVoiceNode {
    SoundVoice* Voice;
    TVoiceNode* Next;
};

class SoundDriver {
public:
    TVoiceNode* Voices = nullptr;
    uint8_t Present = 0;
    int32_t VoiceCount = 0;
    int32_t MixChannels = 2;
    int32_t OutChannels = 1;
    int32_t OutBytesPerFrame = 1;
    uint32_t Flags = 0;
    int32_t Rate = 0;
    TMixBlock MixBuf;
    int32_t HalfLength = 0;
    uint8_t DosBusy = 0;
    uint32_t RenderCount = 0, LastRenderCount = 0;
    TDriverInfo Info;
    uint8_t Half = 0;

    virtual ~SoundDriver() = default;
    virtual void Done() = 0;
    virtual bool GetInfo(TDriverInfo& info);
    virtual bool Open(int32_t rate, uint32_t flags) = 0;
    virtual void Close() = 0;
    virtual std::string Name() = 0;
    virtual int32_t MixerChannelCount() { return 0; }
    virtual int32_t MixerChannelId(int32_t) { return 0; }
    virtual std::string MixerChannelName(int32_t) { return "N/A"; }
    virtual int32_t MixerChannelMax(int32_t) { return 0; }
    virtual int32_t GetMixerLevel(int32_t) { return 0; }
    virtual bool SetMixerLevel(int32_t, int32_t) { return false; }
    virtual bool NeedsService();
    virtual void SetManualService(bool on);
    virtual void Service();
    virtual void Render() = 0;
    virtual void RefreshVolumes();
    virtual int16_t ChannelGain(int channel, int volume, int pan, int depth);
    virtual int32_t* GetMixHalf(int half);
    virtual int32_t HalfLengthFrames() { return HalfLength; }
    virtual uint8_t* OutputBuffer() = 0;
    virtual bool RefuseFormat(int32_t rate, uint32_t flags);

protected:
    // Steps 1 to 5 of Open shared by both drivers; false when the format is refused.
    bool PrepareFormat(int32_t& rate, uint32_t flags, bool fallBack);
    // Converts half Half of the mixing buffer into Dest (surround lags by the other half, SurroundHalf).
    void ConvertHalf(uint8_t* dest, int surroundHalf, bool rightFirst);
    // Fills Bytes of a device buffer with the silence of the output format.
    void FillSilence(uint8_t* dest, uint32_t frames);
};

class SilentDriver : public SoundDriver {
public:
    // nullptr while a silent driver exists.
    static SilentDriver* Init(uint16_t bufSize, bool hookClock);
    ~SilentDriver() override;
    void Done() override { delete this; }
    bool Open(int32_t rate, uint32_t flags) override;
    void Close() override;
    std::string Name() override { return "Silent driver v1.0a4"; }
    void Render() override;
    uint8_t* OutputBuffer() override { return out_; }

private:
    SilentDriver() = default;
    uint8_t* out_ = nullptr;
    uint32_t outSize_ = 0;
    void* work_ = nullptr;
    int32_t bufSize_ = 1024;
};

// The BLASTER variable's entries; -1 for a missing or unreadable value.
struct TBlasterEnv {
    int32_t Base = -1, Irq = -1, Dma = -1, HighDma = -1;
    bool Usable() const { return Base >= 0 && Dma >= 0; }
};
TBlasterEnv ParseBlaster(std::string_view text);

class BlasterDriver : public SoundDriver {
public:
    // nullptr while a Blaster driver exists or when no card is found.
    static BlasterDriver* Init(uint16_t bufSize);
    ~BlasterDriver() override;
    void Done() override { delete this; }
    bool Open(int32_t rate, uint32_t flags) override;
    void Close() override;
    std::string Name() override { return "Sound Blaster driver v2.0b1"; }
    int32_t MixerChannelCount() override;
    int32_t MixerChannelId(int32_t index) override { return index; }
    std::string MixerChannelName(int32_t id) override;
    int32_t MixerChannelMax(int32_t id) override;
    int32_t GetMixerLevel(int32_t id) override;
    bool SetMixerLevel(int32_t id, int32_t level) override;
    void Render() override;
    uint8_t* OutputBuffer() override;

    // The card's resources as the driver found them.
    uint16_t BasePort() const;
    int IrqLine() const;
    int Dma8() const;
    int Dma16() const;
    bool Playing() const;
    bool HighSpeed() const;

private:
    BlasterDriver() = default;
    void* work_ = nullptr;
};

// Library-wide state set up at start-up: the global proxy stream and the DOS busy flag.
void InitSoundUnits();

}  // namespace kemra
