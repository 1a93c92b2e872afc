// Samples: one sound file played from a stream through a voice. WAV (RIFF) and VOC (Creative
// Voice) files differ only in their headers; both then play raw PCM from a byte range of the stream,
// decoded in chunks of 8192 frames to 16-bit form and resampled by a 16.16 fixed-point step.
#pragma once
#include <cstdint>

#include "shell/graphics/SoundFrame.h"

namespace kemra {

class SoundVoice;

constexpr uint32_t kSampleChunk = 8192;  // frames decoded at a time

enum : uint32_t {
    smPlaying = 0x01,
    smPaused = 0x02,
    smMuted = 0x10,
    smStereo = 0x100,
    smSigned = 0x200,
    sm16Bit = 0x400,
    smOption = 0x1000,
};

class WaveSample {
public:
    uint32_t BytesPerFrame = 1;
    uint32_t Flags = 0;
    uint32_t Rate = 0;
    uint32_t EffRate = 0;
    TMixBlock DecodeBuf;
    uint32_t ChunkPos = 0;
    uint32_t Step = 0;
    uint32_t ChunkFrac = 0;
    uint16_t ChannelVolume[5] = {0, 0, 0, 0, 0};
    int32_t ChannelGain[5] = {0, 0, 0, 0, 0};
    uint32_t LevelSum = 0, FramesMixed = 0;
    SoundVoice* Voice = nullptr;
    uint8_t Active = 0;
    uint32_t DataStart = 0;
    uint32_t DataLength = 0;
    uint32_t BytesConsumed = 0;
    TMixBlock RawBuf;
    uint32_t Decoded = 0;
    TStream* Stream = nullptr;

    virtual ~WaveSample();
    virtual void Done() { delete this; }
    virtual uint32_t Frames();
    virtual uint32_t GetBytesPerFrame() { return Active ? BytesPerFrame : 0; }
    virtual uint32_t GetRate() { return Active ? Rate : 0; }
    virtual void Play();
    virtual void PauseToggle();
    virtual void Stop();
    virtual bool IsPlaying() { return Active && (Flags & smPlaying); }
    virtual bool IsPaused() { return Active && (Flags & smPaused); }
    virtual bool IsMuted() { return Active && (Flags & smMuted); }
    virtual void SetMute(bool on);
    virtual void SetChannelVolume(int channel, int volume);
    virtual int GetChannelVolume(int channel);
    virtual void SeekFrame(int32_t frame);
    virtual uint32_t Position();
    virtual uint32_t Length() { return Frames(); }
    virtual void SetSpeed(double factor);
    virtual void SetRate(uint32_t effRate);
    virtual void SetOption(bool on);
    // Mixes Frames output frames into the driver's mixing buffer; returns Frames.
    virtual uint32_t ReadFrames(int32_t* buffer, uint32_t frames);
    // Decodes at most MaxFrames frames to 16-bit form; the frames actually read.
    virtual uint32_t Decode(int16_t* dest, uint32_t maxFrames);

protected:
    explicit WaveSample(SoundVoice& voice);
    // What both constructors do once the header was accepted; false when the buffers are missing.
    bool Finish(TStream& stream);
};

class WavSample : public WaveSample {
public:
    // nullptr when the stream has an error, the file is not accepted or its header cannot be read.
    static WavSample* Init(SoundVoice& voice, TStream& stream);

private:
    using WaveSample::WaveSample;
};

class VocSample : public WaveSample {
public:
    static VocSample* Init(SoundVoice& voice, TStream& stream);

private:
    using WaveSample::WaveSample;
};

}  // namespace kemra
