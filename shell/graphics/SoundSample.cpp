/*
 * Plays WAV and VOC sound out of a stream into a voice's mixing buffer. Each Init walks the file's
 * headers to find the format and the byte range of the sound, then Finish allocates the buffers
 * and sets the speed. During playback ReadFrames pulls chunks through Decode, steps through them
 * at the wanted rate and adds the scaled values to the buffer. Decoded, ChunkPos and BytesConsumed
 * together describe the place in the file, so code that moves the stream has to reset all of them.
 */
#include "shell/graphics/SoundSample.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "shell/graphics/SoundDriver.h"
#include "shell/graphics/SoundMixer.h"

namespace kemra {

namespace {

// Bounds the header walk, so that a file made of endless tiny or empty chunks is given up.
constexpr int kMaxHeaders = 32;

// Assembled byte by byte, so neither alignment nor the byte order of the machine matters.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Sets the stream past a chunk or block; false when that lies beyond what a stream can address.
bool SkipTo(TStream& s, int64_t position) {
    // Callers add sizes of up to 32 bits to a position in 64-bit arithmetic, so a huge size
    // arrives here unwrapped and is refused.
    if (position < 0 || position > std::numeric_limits<int32_t>::max()) return false;
    s.Seek(int32_t(position));
    return s.Status == 0;
}

// Adds without wrapping: a loud mix clips instead of turning over.
inline void AddSat(int32_t& acc, int64_t v) {
    const int64_t sum = int64_t(acc) + v;
    acc = int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Active must be set before the volumes, because SetChannelVolume does nothing on an inactive
// sample. The node and SampleCount change together, as the destructor bounds its search by that
// count.
WaveSample::WaveSample(SoundVoice& voice) : Voice(&voice) {
    voice.Samples = new TSampleNode{this, voice.Samples};
    ++voice.SampleCount;
    Active = 1;
    SetChannelVolume(0, 256);
    SetChannelVolume(1, 256);
    SetChannelVolume(2, 0);
    SetChannelVolume(3, 0);
    SetChannelVolume(4, 0);
}

WaveSample::~WaveSample() {
    FreeDmaBlock(DecodeBuf);
    FreeDmaBlock(RawBuf);
    // A voice destroyed earlier has cleared this pointer and deleted the node itself.
    if (!Voice) return;
    TSampleNode** link = &Voice->Samples;
    for (int32_t i = 0; *link && i < Voice->SampleCount; ++i, link = &(*link)->Next) {
        if ((*link)->Sample == this) {
            TSampleNode* dead = *link;
            *link = dead->Next;
            delete dead;
            --Voice->SampleCount;
            break;
        }
    }
}

// Flags and Rate must be filled in beforehand: the first gives the frame size, the second the
// step. DecodeBuf takes 4 bytes a frame, enough for two 16-bit channels, whatever the source
// format. On failure the caller ends the sample, and its destructor releases what was allocated.
bool WaveSample::Finish(TStream& stream) {
    Stream = &stream;
    BytesPerFrame = ((Flags & sm16Bit) ? 2 : 1) * ((Flags & smStereo) ? 2 : 1);
    // The constructor needs both buffers: without them there is nothing to play into.
    if (!AllocDmaBlock(DecodeBuf, kSampleChunk * 4) || !AllocDmaBlock(RawBuf, kSampleChunk * BytesPerFrame))
        return false;
    BytesConsumed = 0;
    SetSpeed(1.0);
    return true;
}

WavSample* WavSample::Init(SoundVoice& voice, TStream& stream) {
    if (stream.Status != 0) return nullptr;
    // The sample is already linked to the voice while the file is still being examined, so every
    // refusal has to go through Done.
    WavSample* s = new WavSample(voice);
    // A refused file leaves the stream as it was, so that the next reader can try it.
    const int32_t entry = stream.GetPos();
    auto fail = [s, &stream, entry] {
        s->Done();
        stream.Reset();
        stream.Seek(entry);
        return nullptr;
    };
    uint8_t riff[12];
    stream.Read(riff, sizeof riff);
    uint16_t tag = 0, bits = 0, channels = 0;
    uint32_t rate = 0, byteRate = 0;
    bool data = false;
    for (int i = 0; i < kMaxHeaders && stream.Status == 0; ++i) {
        uint8_t h[8];
        stream.Read(h, sizeof h);
        if (stream.Status != 0) break;
        // The position just after the chunk header, from which the next chunk is found however
        // much of this one was read.
        const int64_t start = stream.GetPos();
        const uint32_t size = U32(h + 4);
        // The walk ends at the sound data, so a format chunk has to come before it; otherwise tag
        // is still 0 and the file is refused.
        if (std::memcmp(h, "data", 4) == 0) {
            s->DataStart = uint32_t(start);
            s->DataLength = size;
            data = true;
            break;
        }
        if (std::memcmp(h, "fmt ", 4) == 0) {
            uint8_t f[16];
            stream.Read(f, sizeof f);
            if (stream.Status != 0) break;
            tag = U16(f);
            channels = U16(f + 2);
            rate = U32(f + 4);
            byteRate = U32(f + 8);
            bits = U16(f + 14);
        }
        // Chunks of odd size are followed by a pad byte.
        if (!SkipTo(stream, start + size + (size & 1))) break;
    }
    if (!data || stream.Status != 0) return fail();
    // Only PCM of 8 or 16 bits; a zero rate would leave nothing to measure the frames by.
    // Mono or stereo only: more channels would be played as noise.
    if (tag != 1 || (bits != 8 && bits != 16) || rate == 0 || (channels != 1 && channels != 2)) return fail();
    (void)byteRate;
    // smSigned stays clear: 8-bit WAV data is unsigned, and the 16-bit path of Decode does not
    // look at the flag.
    s->Flags = 0;
    if (bits == 16) s->Flags |= sm16Bit;
    if (channels == 2) s->Flags |= smStereo;
    // A data size past the end of the file plays what the file holds.
    const int32_t fileSize = stream.GetSize();
    // With data starting at byte 44 of a 1000-byte file, a header claiming 5000 bytes is cut to
    // 956.
    const uint32_t held = fileSize > int32_t(s->DataStart) ? uint32_t(fileSize) - s->DataStart : 0;
    s->DataLength = std::min(s->DataLength, held);
    // Has to be set before Finish, whose SetSpeed(1.0) derives EffRate and Step from it.
    s->Rate = rate;
    if (!s->Finish(stream)) return fail();
    return s;
}

VocSample* VocSample::Init(SoundVoice& voice, TStream& stream) {
    if (stream.Status != 0) return nullptr;
    VocSample* s = new VocSample(voice);
    // A refused file leaves the stream as it was, so that the next reader can try it.
    const int32_t entry = stream.GetPos();
    auto fail = [s, &stream, entry] {
        s->Done();
        stream.Reset();
        stream.Seek(entry);
        return nullptr;
    };
    uint8_t h[24];
    stream.Read(h, sizeof h);
    if (stream.Status != 0 || std::memcmp(h, "Creative Voice File\x1A", 20) != 0) return fail();
    // The header itself says where the first block starts, so a longer header is passed over
    // correctly.
    if (!SkipTo(stream, U16(h + 20))) return fail();
    s->Flags = 0;
    bool data = false, extended = false;
    uint32_t blockData = 0;
    for (int i = 0; i < kMaxHeaders && stream.Status == 0; ++i) {
        uint8_t b[4];
        stream.Read(b, sizeof b);
        if (stream.Status != 0) break;
        const uint8_t type = b[0];
        // Block lengths take three bytes, low byte first, after the type byte.
        const uint32_t len = uint32_t(b[1]) | uint32_t(b[2]) << 8 | uint32_t(b[3]) << 16;
        const int64_t start = stream.GetPos();
        if (type == 1) {
            uint8_t f[2];
            stream.Read(f, sizeof f);
            if (stream.Status != 0) break;
            // The rate byte below stands for 1000000 / (256 - f[0]): 165 gives 10989. The divisor
            // is at least 256, since f[0] is at most 255.
            if (f[1] != 0) return fail();  // packed data
            // An extended block before it gave the rate and the channels already.
            if (!extended) s->Rate = 256000000u / (65536u - 256u * f[0]);
            // The length counts the two bytes just read, which are not sound. A length of 1002
            // leaves 1000.
            blockData = len >= 2 ? len - 2 : 0;
        } else if (type == 8) {
            uint8_t f[4];
            stream.Read(f, sizeof f);
            if (stream.Status != 0) break;
            if (f[2] != 0) return fail();
            // The remainder is below 65536, so the divisor in the next line is at least 1.
            const uint32_t product = (uint32_t(f[3]) + 1) * U16(f) % 65536u;
            s->Rate = 256000000u / (65536u - product);
            if (f[3] != 0) s->Flags |= smStereo;
            extended = true;
        } else if (type == 9) {
            uint8_t f[12];
            stream.Read(f, sizeof f);
            if (stream.Status != 0) break;
            s->Rate = U32(f);
            if (f[5] == 2) s->Flags |= smStereo;
            if (U16(f + 6) == 4) s->Flags |= sm16Bit | smSigned;
            // Twelve bytes of the block are its own header; a shorter length yields no data rather
            // than wrapping to a huge one.
            blockData = len >= 12 ? len - 12 : 0;
            // 8-bit unsigned or 16-bit signed PCM only: packed codecs would play as noise.
            const uint16_t codec = U16(f + 6);
            if (s->Rate == 0 || (f[5] != 1 && f[5] != 2) || (codec != 0 && codec != 4)) return fail();
        }
        // A type 8 block describes the sound that follows and is normally 4 bytes long, so it
        // fails the length test and the walk goes on. For types 1 and 9 the stream now stands
        // right behind the fields, at the first byte of sound.
        if ((type == 1 || type == 8 || type == 9) && len > 12) {
            s->DataStart = uint32_t(stream.GetPos());
            data = true;
            break;
        }
        if (!SkipTo(stream, start + len)) break;
    }
    if (!data || stream.Status != 0) return fail();
    // The sound block's own data: the blocks after it are no sound to play.
    const int32_t size = stream.GetSize();
    // Takes the smaller of what the block claims and what the stream holds after DataStart.
    s->DataLength = std::min(blockData, size > int32_t(s->DataStart) ? uint32_t(size) - s->DataStart : 0u);
    if (!s->Finish(stream)) return fail();
    return s;
}

// A trailing partial frame does not count: 10 bytes at 4 per frame are 2 frames.
uint32_t WaveSample::Frames() { return Active && BytesPerFrame ? DataLength / BytesPerFrame : 0; }

// A paused sample goes on where it stood, with its stream position and decoded chunk untouched.
// Otherwise it starts over, even when already playing; Decoded = 0 makes the next ReadFrames fetch
// a fresh chunk.
void WaveSample::Play() {
    if (!Active) return;
    if (!(Flags & smPaused)) {
        Decoded = 0;
        Stream->Reset();
        Stream->Seek(int32_t(DataStart));
        BytesConsumed = 0;
    }
    if (Flags & smPaused) {
        Flags = (Flags & ~smPaused) | smPlaying;
    } else {
        ChunkPos = 0;
        ChunkFrac = 0;
        Flags |= smPlaying;
    }
}

// A stopped sample has neither flag set and is left alone.
void WaveSample::PauseToggle() {
    if (!Active) return;
    if (Flags & smPlaying) Flags = (Flags & ~smPlaying) | smPaused;
    else if (Flags & smPaused) Flags = (Flags & ~smPaused) | smPlaying;
}

void WaveSample::Stop() {
    // Clearing the paused flag as well makes the next Play start from the beginning.
    if (Active) Flags &= ~(smPlaying | smPaused);
}

// Muting zeroes the gains inside ReadFrames, so the sample keeps advancing in silence.
void WaveSample::SetMute(bool on) {
    if (!Active) return;
    if (on) Flags |= smMuted;
    else Flags &= ~smMuted;
}

void WaveSample::SetChannelVolume(int channel, int volume) {
    if (!Active || channel < 0 || channel >= 5) return;
    volume = std::clamp(volume, 0, 512);
    ChannelVolume[channel] = uint16_t(volume);
    // The gain is computed once here, not for every frame. It goes stale when the voice's volume,
    // Param or voice count changes, until this is called again. Without a voice it is 0.
    ChannelGain[channel] = Voice ? Voice->Gain(channel, volume) : 0;
}

int WaveSample::GetChannelVolume(int channel) {
    if (!Active || channel < 0 || channel >= 5) return 0;
    if (Voice && channel > Voice->Driver->MixChannels) return 0;
    return ChannelVolume[channel];
}

// Negative frames mean the start, and a frame beyond the data is ignored. The exact end is
// accepted: the next Decode finds nothing and playback stops. Clearing Decoded drops the chunk
// that belongs to the old place.
void WaveSample::SeekFrame(int32_t frame) {
    if (!Active) return;
    if (frame < 0) frame = 0;
    const uint64_t bytes = uint64_t(frame) * BytesPerFrame;
    if (bytes > DataLength) return;
    Stream->Seek(int32_t(DataStart + bytes));
    ChunkPos = 0;
    ChunkFrac = 0;
    Decoded = 0;
    BytesConsumed = uint32_t(bytes);
}

uint32_t WaveSample::Position() {
    if (!Active) return 0;
    // Frames taken from the stream, less those of the current chunk, plus the place within it.
    // After two full chunks with ChunkPos 100 this is 16384 - 8192 + 100 = 8292.
    const int64_t p = int64_t(ChunkPos) + BytesConsumed / BytesPerFrame - Decoded;
    return p > 0 ? uint32_t(p) : 0;
}

void WaveSample::SetSpeed(double factor) {
    if (!Active) return;
    EffRate = uint32_t(std::clamp(std::round(Rate * factor), 0.0, 4294967295.0));
    const int32_t out = Voice ? Voice->OutRate : 0;
    // Source frames per output frame in 16.16 form: 11025 into 22050 gives 32768, so each source
    // frame is used twice. A step of 0 holds the same frame.
    Step = (EffRate == 0 || out <= 0) ? 0 : uint32_t(std::lround(double(EffRate) * 65536.0 / out));
}

// Takes the playing rate itself, where SetSpeed takes a factor of the file's rate.
void WaveSample::SetRate(uint32_t effRate) {
    if (!Active) return;
    EffRate = effRate;
    const int32_t out = Voice ? Voice->OutRate : 0;
    Step = (effRate == 0 || Rate == 0 || out <= 0) ? 0 : uint32_t(std::lround(double(effRate) * 65536.0 / out));
}

void WaveSample::SetOption(bool on) {
    if (!Active) return;
    if (on) Flags |= smOption;
    else Flags &= ~smOption;
}

uint32_t WaveSample::Decode(int16_t* dest, uint32_t maxFrames) {
    if (!Active || !Stream) return 0;
    if (Voice && Voice->Driver->DosBusy) return 0;
    if (BytesConsumed >= DataLength) return 0;
    // The check above guarantees that this unsigned subtraction cannot wrap. The division keeps to
    // whole frames.
    const uint32_t frames = std::min(maxFrames, (DataLength - BytesConsumed) / BytesPerFrame);
    uint32_t bytes = 0;
    if (Flags & sm16Bit) {
        // 16-bit data needs no conversion and goes straight into the destination.
        bytes = Stream->ReadHuge(dest, frames * BytesPerFrame);
    } else {
        const uint32_t perFrame = BytesPerFrame;  // 1 or 2 bytes: one per channel
        uint8_t* raw = RawBuf.As<uint8_t>();
        uint32_t done = 0;
        while (done < frames) {
            const uint32_t n = std::min(kSampleChunk, frames - done);
            const uint32_t got = Stream->ReadHuge(raw, n * perFrame);
            // Each raw byte becomes one 16-bit value, so the offset counts values: frames times
            // channels.
            int16_t* d = dest + done * perFrame;
            // Multiplying by 256 spreads 8 bits over the 16-bit range. Unsigned bytes are centred
            // first: 128 becomes 0, 255 becomes 32512 and 0 becomes -32768.
            if (Flags & smSigned)
                for (uint32_t i = 0; i < got; ++i) d[i] = int16_t(int8_t(raw[i]) * 256);
            else
                for (uint32_t i = 0; i < got; ++i) d[i] = int16_t((int(raw[i]) - 128) * 256);
            bytes += got;
            done += n;
            // A short read means the stream has no more to give; bytes holds what really arrived.
            if (got < n * perFrame) break;
        }
    }
    const int32_t pos = Stream->GetPos();
    // Taken from the stream's own position rather than from the request, so that a short read
    // keeps Position in step.
    BytesConsumed = pos > int32_t(DataStart) ? uint32_t(pos) - DataStart : 0;
    return bytes / BytesPerFrame;
}

// Adds to what the buffer already holds, so several samples can share it. When the sound ends
// midway the rest stays untouched, and the full count is still returned.
uint32_t WaveSample::ReadFrames(int32_t* buffer, uint32_t frames) {
    if (!Active) return 0;
    int32_t gain[5];
    for (int c = 0; c < 5; ++c) gain[c] = (Flags & smMuted) ? 0 : ChannelGain[c];
    // The distance between frames in the buffer, which must match the channel count Mix advances
    // by.
    const uint32_t mc = Voice ? uint32_t(std::clamp(Voice->Driver->MixChannels, 1, 5)) : 2;
    int16_t* dec = DecodeBuf.As<int16_t>();
    if ((Flags & smPlaying) && Decoded == 0) {
        Decoded = Decode(dec, kSampleChunk);
        if (Decoded == 0) Flags &= ~smPlaying;
    }
    const bool stereo = (Flags & smStereo) != 0;
    uint32_t level = 0;
    int32_t* out = buffer;
    for (uint32_t i = 0; i < frames && (Flags & smPlaying); ++i, out += mc) {
        if (stereo) {
            AddSat(out[0], int64_t(dec[2 * ChunkPos]) * gain[0]);
            AddSat(out[1], int64_t(dec[2 * ChunkPos + 1]) * gain[1]);
        } else {
            const int32_t v = dec[ChunkPos];
            // A mono value goes to each mixing channel, scaled by that channel's own gain.
            for (uint32_t c = 0; c < mc; ++c) AddSat(out[c], int64_t(v) * gain[c]);
            level += uint32_t(std::abs(v) >> 8);
        }
        // The whole part of the sum moves ChunkPos and the fraction is carried on. At a step of
        // 32768 the position advances on every second output frame.
        ChunkFrac += Step;
        ChunkPos += ChunkFrac >> 16;
        ChunkFrac &= 0xFFFF;
        while (ChunkPos >= Decoded) {
            // Decode fills a chunk completely while data lasts, so a short one is taken as the
            // last.
            if (Decoded < kSampleChunk) {  // the end of the data
                Flags &= ~smPlaying;
                break;
            }
            // The overshoot is carried into the new chunk: position 8193 becomes 1. The loop then
            // tests again, because a short new chunk may already be passed.
            Decoded = Decode(dec, kSampleChunk);
            ChunkPos %= kSampleChunk;
            if (Decoded == 0) {
                Flags &= ~smPlaying;
                break;
            }
        }
    }
    LevelSum += level * std::max(ChannelVolume[0], ChannelVolume[1]);
    FramesMixed += frames;
    return frames;
}

}  // namespace kemra
