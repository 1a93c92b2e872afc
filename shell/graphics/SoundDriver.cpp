/*
 * Mixes voices into a double buffer of 32-bit values and converts one half at a time to the output
 * format. One driver is run by the clock interrupt and discards the sound, the other by the sound
 * card's own interrupt. In both, Init sets up the device, Open settles the format through
 * PrepareFormat and allocates buffers, and the interrupt calls Render, which runs Service and
 * ConvertHalf. Static records hold what the handlers need, which allows one driver of each kind at
 * a time. Close takes the driver away from the handler before it frees the buffers.
 */
#include "shell/graphics/SoundDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/Bios.h"
#include "platform/DosFs.h"
#include "platform/Memory.h"
#include "shell/graphics/SoundMixer.h"
#include "shell/graphics/SoundSample.h"

namespace kemra {

namespace hw = platform::sound;

// ---- Shared by both drivers ----------------------------------------------------------------------------
bool SoundDriver::GetInfo(TDriverInfo& info) {
    if (!Present) return false;
    info = Info;
    return true;
}

bool SoundDriver::NeedsService() {
    hw::Poll();  // the hardware moves on while the application polls
    // Only a difference counts: three renders between two calls still give a single true.
    const bool changed = RenderCount != LastRenderCount;
    LastRenderCount = RenderCount;
    return changed;
}

void SoundDriver::SetManualService(bool on) {
    if (on) Flags |= sfManualService;
    else Flags &= ~sfManualService;
}

// Mixes the next half. Half is flipped first, so on return it names the half just mixed, which is
// the one ConvertHalf reads. Under manual service Render leaves this call to the application.
void SoundDriver::Service() {
    if (!MixBuf) return;
    Half = uint8_t(1 - Half);
    DosBusy = InDosBusy() ? 1 : 0;
    int32_t* half = GetMixHalf(Half);
    // Cleared first, because all voices in the list then mix into this same half.
    FillDWord(half, 0, uint32_t(HalfLength * MixChannels), 0);
    for (TVoiceNode* v = Voices; v; v = v->Next) v->Voice->Mix(half, uint32_t(HalfLength));
}

void SoundDriver::RefreshVolumes() {
    for (TVoiceNode* v = Voices; v; v = v->Next)
        for (int c = 0; c <= MixChannels && c < 5; ++c) v->Voice->SetVolume(c, v->Voice->Volume[c]);
}

// Gives one mix channel's share of a volume, where a factor of 256 is full. At depth 0 and pan 0
// channels 0 and 1 both get 256; at pan 128 channel 0 falls to 128, while channel 1 comes to 384
// and is cut to 256.
int16_t SoundDriver::ChannelGain(int channel, int volume, int pan, int depth) {
    pan = std::clamp(pan, -256, 256);
    depth = std::clamp(depth, -256, 256);
    // Without surround there is no third channel to take over the sound, so the depth stops at
    // -128, where channels 0 and 1 still keep half their factor.
    if (!(Flags & sfSurround)) depth = std::max(depth, -128);
    int factor;
    switch (channel) {
        case 0: factor = (256 - std::abs(depth)) * (256 - pan) >> 8; break;
        case 1: factor = (256 - std::abs(depth)) * (pan + 256) >> 8; break;
        // Channel 2 sounds at negative depth only and loses an eighth of the pan: depth -256 with
        // pan 256 gives 256 - 32 = 224.
        case 2: factor = depth >= 0 ? 0 : std::max(0, std::abs(depth) - (std::abs(pan) >> 3)); break;
        default: factor = 0; break;
    }
    factor = std::min(factor, 256);
    return int16_t(factor * volume >> 8);
}

// The halves lie one after the other, each HalfLength * MixChannels values long. The result is
// null while no buffer is allocated.
int32_t* SoundDriver::GetMixHalf(int half) {
    if (!MixBuf) return nullptr;
    return MixBuf.As<int32_t>() + size_t(half) * HalfLength * MixChannels;
}

// True when the device cannot play this: a wanted stereo or width bit missing from Caps, or a rate
// above the limit for mono or stereo.
bool SoundDriver::RefuseFormat(int32_t rate, uint32_t flags) {
    if (!Present) return true;
    for (uint32_t bit : {uint32_t(sfStereo), uint32_t(sf24Bit), uint32_t(sf16Bit)})
        if ((flags & bit) && !(Info.Caps & bit)) return true;
    if (flags & sfStereo) return rate > Info.MaxRateStereo;
    return rate > Info.MaxRateMono;
}

// Completes the flags, picks a rate and sets the frame layout that the buffer sizes in Open depend
// on. On false the old Flags and channel counts are untouched. rate is changed in place, so the
// caller goes on with the rate chosen here.
bool SoundDriver::PrepareFormat(int32_t& rate, uint32_t flags, bool fallBack) {
    uint32_t f = flags;
    // Device defaults add what the card can do to what was asked for; without stereo on the card,
    // stereo and surround are dropped even if the caller set them.
    if (f & sfDeviceDefaults) {
        f |= Info.Caps & 0xFFFF;
        if (!(Info.Caps & sfStereo)) f &= ~(sfStereo | sfSurround);
    }
    // The sign follows from the width, whatever the caller passed: 16 and 24 bits are signed, 8
    // bits unsigned.
    if (f & (sf16Bit | sf24Bit)) f |= sfSigned;
    else f &= ~sfSigned;
    // Surround is mixed in three channels but played as stereo, so it needs the stereo bit and two
    // output channels.
    if (f & sfSurround) f |= sfStereo;
    if (rate <= 0) rate = (f & sfStereo) ? Info.DefaultRateStereo : Info.DefaultRateMono;
    if (RefuseFormat(rate, f)) {
        // A format asked for explicitly is refused rather than replaced; falling back is for
        // callers that left the choice to the device.
        if (!fallBack || !(f & sfDeviceDefaults)) return false;
        // The device's own rate, and only the formats it can play: a card handed a width it
        // lacks would play noise.
        for (uint32_t bit : {uint32_t(sfStereo), uint32_t(sf24Bit), uint32_t(sf16Bit)})
            if (!(Info.Caps & bit)) f &= ~bit;
        if (!(f & sfStereo)) f &= ~sfSurround;
        if (!(f & (sf16Bit | sf24Bit))) f &= ~sfSigned;
        rate = (f & sfStereo) ? Info.DefaultRateStereo : Info.DefaultRateMono;
    }
    Flags = f;
    MixChannels = (f & sfSurround) ? 3 : 2;
    OutChannels = (f & sfStereo) ? 2 : 1;
    OutBytesPerFrame = ((f & sf24Bit) ? 3 : (f & sf16Bit) ? 2 : 1) * OutChannels;
    return true;
}

// Converts the half named by Half to the output format at dest. Surround also takes in the half
// numbered surroundHalf. rightFirst matters only for unsigned 8-bit output with two channels.
void SoundDriver::ConvertHalf(uint8_t* dest, int surroundHalf, bool rightFirst) {
    const int32_t* src = GetMixHalf(Half);
    if (!src || !dest) return;
    const uint32_t n = uint32_t(HalfLength);
    const bool sgn = (Flags & sfSigned) != 0;
    const int width = (Flags & sf24Bit) ? 24 : (Flags & sf16Bit) ? 16 : 8;
    if (Flags & sfSurround) {
        const int32_t* lag = GetMixHalf(surroundHalf);
        if (width == 24) SurroundTo24(src, lag, dest, n);
        else if (width == 16) sgn ? SurroundTo16Signed(src, lag, dest, n) : SurroundTo16Unsigned(src, lag, dest, n);
        else if (sgn) SurroundTo8Signed(src, lag, dest, n);
        else rightFirst ? SurroundTo8UnsignedRightFirst(src, lag, dest, n) : SurroundTo8Unsigned(src, lag, dest, n);
    } else if (Flags & sfStereo) {
        if (width == 24) StereoTo24(src, dest, n);
        else if (width == 16) sgn ? StereoTo16Signed(src, dest, n) : StereoTo16Unsigned(src, dest, n);
        else if (sgn) StereoTo8Signed(src, dest, n);
        else rightFirst ? StereoTo8UnsignedRightFirst(src, dest, n) : StereoTo8Unsigned(src, dest, n);
    } else {
        if (width == 24) MonoTo24(src, dest, n);
        else if (width == 16) sgn ? MonoTo16Signed(src, dest, n) : MonoTo16Unsigned(src, dest, n);
        else sgn ? MonoTo8Signed(src, dest, n) : MonoTo8Unsigned(src, dest, n);
    }
}

// Silence is 0 for signed samples but the middle of the range for unsigned ones, 0x7F at 8 bits;
// zeros there would put the output at its lowest level.
void SoundDriver::FillSilence(uint8_t* dest, uint32_t frames) {
    const bool sgn = (Flags & sfSigned) != 0;
    const uint32_t values = frames * uint32_t(OutChannels);
    if (Flags & sf24Bit) Fill24(dest, 0, values, sgn ? 0 : 0x7FFFFF);
    else if (Flags & sf16Bit) FillWord(dest, 0, values, sgn ? 0 : 0x7FFF);
    else FillByte(dest, 0, values, sgn ? 0 : 0x7F);
}

// ---- Silent driver ------------------------------------------------------------------------------------------
namespace {

// State for the clock handler, which gets no argument and so finds its driver through current. The
// destructor gives the vector back at program end if the driver was never deleted.
struct SilentUnit {
    hw::Vector savedTick = nullptr;
    bool hooked = false;
    SilentDriver* current = nullptr;
    bool exists = false;
    ~SilentUnit() {  // the exit procedure
        if (hooked) hw::SetVector(0x1C, savedTick);
        hooked = false;
    }
};
SilentUnit gSilent;

// Interrupts are off while rendering, so that a further tick cannot start a second Render inside
// the first.
void SilentTick() {
    hw::DisableInterrupts();
    if (gSilent.current) gSilent.current->Render();
    hw::EnableInterrupts();
}

void* GetWorkBlock() { return platform::mem::GetMem(4096); }
void FreeWorkBlock(void*& p) {
    platform::mem::FreeMem(p, 4096);
    p = nullptr;
}

}  // namespace

// Returns null when a silent driver exists already or the work block cannot be had. Without
// hookClock nothing here calls Render, so the caller has to.
SilentDriver* SilentDriver::Init(uint16_t bufSize, bool hookClock) {
    if (gSilent.exists) return nullptr;
    void* work = GetWorkBlock();
    if (!work) return nullptr;
    SilentDriver* d = new SilentDriver();
    d->work_ = work;
    d->bufSize_ = bufSize > 8191 ? 8191 : bufSize == 0 ? 1024 : bufSize;
    d->HalfLength = d->bufSize_;
    if (hookClock) {
        gSilent.savedTick = hw::GetVector(0x1C);
        hw::SetVector(0x1C, SilentTick);
        gSilent.hooked = true;
    }
    TDriverInfo& i = d->Info;
    i.DriverName = d->Name();
    i.DeviceName = "Silent output";
    i.MaxRateMono = 96000, i.DefaultRateMono = 22050;
    i.MaxRateStereo = 96000, i.DefaultRateStereo = 22050;
    i.MinRate = 4000;
    i.Caps = 0xF00;
    d->Present = 1;
    gSilent.exists = true;
    return d;
}

SilentDriver::~SilentDriver() {
    // Close clears current first, so a tick that arrives before the vector is put back finds no
    // driver to render.
    Close();
    if (gSilent.hooked) {
        hw::SetVector(0x1C, gSilent.savedTick);
        gSilent.hooked = false;
    }
    FreeWorkBlock(work_);
    Present = 0;
    gSilent.exists = false;
}

bool SilentDriver::Open(int32_t rate, uint32_t flags) {
    Close();  // opening an open driver starts it afresh instead of losing its buffers
    if (!PrepareFormat(rate, flags, false)) return false;
    // One half lasts one clock tick, of which there are 18.2 a second: at 22050 Hz that is 1211.5,
    // rounded to 1212 frames. This replaces the length set by Init.
    HalfLength = std::max<int32_t>(1, int32_t(std::lround(rate / 18.2)));
    outSize_ = uint32_t(HalfLength * OutBytesPerFrame * 2);
    out_ = static_cast<uint8_t*>(platform::mem::GetMem(outSize_));
    if (!out_) return false;
    if (!AllocDmaBlock(MixBuf, uint32_t(HalfLength * MixChannels * 8))) {
        platform::mem::FreeMem(out_, outSize_);
        out_ = nullptr;
        return false;
    }
    FillDWord(MixBuf.Base, 0, MixBuf.Size / 4, 0);
    FillSilence(out_, uint32_t(HalfLength * 2));
    Rate = rate;
    gSilent.current = this;
    return true;
}

// current is cleared before the buffers are freed, so that no tick renders into freed memory. out_
// is freed with the size it was allocated with, which is why Open calls this before it changes
// outSize_.
void SilentDriver::Close() {
    if (gSilent.current == this) gSilent.current = nullptr;
    FreeDmaBlock(MixBuf);
    if (out_) platform::mem::FreeMem(out_, outSize_);
    out_ = nullptr;
}

void SilentDriver::Render() {
    if (!MixBuf || !out_) return;
    if (!(Flags & sfManualService)) Service();
    ConvertHalf(out_, 1, false);
    ++RenderCount;
}

// ---- Sound Blaster -------------------------------------------------------------------------------------------
TBlasterEnv ParseBlaster(std::string_view text) {
    std::string t(text);
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    auto value = [&](char letter, int base) -> int32_t {
        const size_t at = t.find(letter);
        if (at == std::string::npos) return -1;
        size_t e = at + 1;
        while (e < t.size() && ((t[e] >= '0' && t[e] <= '9') || (t[e] >= 'A' && t[e] <= 'F'))) ++e;
        if (e == at + 1 || e - at - 1 > 6) return -1;
        int32_t v = 0;
        for (size_t i = at + 1; i < e; ++i) {
            const int d = t[i] <= '9' ? t[i] - '0' : t[i] - 'A' + 10;
            if (d >= base) return -1;
            v = v * base + d;
        }
        return v;
    };
    TBlasterEnv b;
    b.Dma = value('D', 10);
    b.HighDma = value('H', 10);
    b.Irq = value('I', 10);
    b.Base = value('A', 16);
    return b;
}

namespace {

// The card's resources and playing state, shared by the port routines, the interrupt handler and
// the driver object. current is the open driver that the handler renders for; instance is the one
// that exists, open or not.
struct BlasterUnit {
    uint16_t base = 0;
    int irq = -1, dma8 = -1, dma16 = -1;
    uint16_t dsp = 0;
    TIrqHook hook;
    uint16_t dmaSeg = 0;     // the DOS block
    uint32_t dmaLinear = 0;  // the buffer inside it (within one DMA page)
    uint32_t dmaBytes = 0;
    uint8_t halfToggle = 0;
    bool playing = false, highSpeed = false;
    // Set by the handler and awaited by StopOutput, hence volatile: the waiting loop must read it
    // afresh each time.
    volatile bool irqSeen = false;
    BlasterDriver* current = nullptr;
    BlasterDriver* instance = nullptr;
    std::vector<std::pair<uint8_t, uint8_t>> savedMixer;
    ~BlasterUnit();
};
BlasterUnit gSb;

// Bit 7 of the status port is set while the DSP is busy. The number of tries is bounded, so an
// absent card gives false instead of a hang.
bool DspWrite(uint8_t v) {
    for (uint32_t i = 0; i < 65536; ++i)
        if (!(PortInByte(uint16_t(gSb.base + 0x0C)) & 0x80)) {
            PortOutByte(uint16_t(gSb.base + 0x0C), v);
            return true;
        }
    return false;
}
// Bit 7 of the status port is set when a byte is ready. A timeout gives 0, which cannot be told
// from a 0 that was read.
uint8_t DspRead() {
    for (uint32_t i = 0; i < 65536; ++i)
        if (PortInByte(uint16_t(gSb.base + 0x0E)) & 0x80) return PortInByte(uint16_t(gSb.base + 0x0A));
    return 0;
}
// Raises and lowers the reset line; a DSP that is there answers with 0xAA. Waiting for a
// difference of two ticks ensures one whole tick, as the first may come at once.
bool DspReset() {
    PortOutByte(uint16_t(gSb.base + 6), 1);
    const uint32_t t0 = platform::bios::Ticks();
    while (platform::bios::Ticks() - t0 < 2) platform::bios::WaitTick();
    PortOutByte(uint16_t(gSb.base + 6), 0);
    return DspRead() == 0xAA;
}
// Major version in the high byte, minor in the low one, so version 4.5 compares as 0x405. It is -1
// when the DSP does not take the command.
int32_t DspVersion() {
    if (!DspWrite(0xE1)) return -1;
    const uint8_t major = DspRead();
    const uint8_t minor = DspRead();
    return major << 8 | minor;
}
uint8_t MixerRead(uint8_t reg) {
    PortOutByte(uint16_t(gSb.base + 4), reg);
    return PortInByte(uint16_t(gSb.base + 5));
}
void MixerWrite(uint8_t reg, uint8_t v) {
    PortOutByte(uint16_t(gSb.base + 4), reg);
    PortOutByte(uint16_t(gSb.base + 5), v);
}

// Resources of a DSP 4 card from its mixer; false when they cannot be read.
bool ResourcesFromMixer() {
    if ((MixerRead(0x80) & 0x0F) == 0 && MixerRead(0x81) == 0) {
        MixerWrite(0x80, 0x02);
        MixerWrite(0x81, 0x22);
    }
    switch (MixerRead(0x80) & 0x0F) {
        case 1: gSb.irq = 2; break;
        case 2: gSb.irq = 5; break;
        case 4: gSb.irq = 7; break;
        case 8: gSb.irq = 10; break;
        default: return false;
    }
    const uint8_t r81 = MixerRead(0x81);
    // Each case is a single bit, so a register with two channels selected is refused instead of
    // guessed at.
    switch (r81 & 0x0B) {
        case 1: gSb.dma8 = 0; break;
        case 2: gSb.dma8 = 1; break;
        case 8: gSb.dma8 = 3; break;
        default: return false;
    }
    switch (r81 & 0xE0) {
        case 0x20: gSb.dma16 = 5; break;
        case 0x40: gSb.dma16 = 6; break;
        case 0x80: gSb.dma16 = 7; break;
        // With no 16-bit channel selected, 16-bit sound goes through the 8-bit one.
        case 0x00: gSb.dma16 = gSb.dma8; break;
        default: return false;
    }
    return true;
}

// Fills gSb from the BLASTER variable when that is usable, else by trying the ports from 0x200 to
// 0x2E0. True means that the DSP answered a reset and has version 2.0 or later.
bool Detect() {
    const TBlasterEnv env = ParseBlaster(platform::dos::GetEnv("BLASTER"));
    if (env.Usable()) {
        // Without its interrupt line the card cannot be driven: refused, as a bad DMA channel is.
        if (env.Irq < 0 || env.Irq > 15 || env.Dma > 3 || env.HighDma > 7 || env.Base > 0xFFF0) return false;
        // The limit of 0xFFF0 above keeps Base + 0x0F, the highest port used, within 16 bits.
        gSb.base = uint16_t(env.Base);
        gSb.irq = env.Irq;
        gSb.dma8 = env.Dma;
        gSb.dma16 = env.HighDma >= 0 ? env.HighDma : env.Dma;
    } else {
        bool found = false;
        for (uint16_t b = 0x200; b <= 0x2E0 && !found; b = uint16_t(b + 0x20)) {
            gSb.base = b;
            found = DspVersion() >= 0;
        }
        if (!found) return false;
        // A card found by probing must be of version 4, because its line and channels are then
        // read from the mixer, which older cards do not offer.
        if (!DspReset() || DspVersion() < 0x400) return false;
        if (!ResourcesFromMixer()) return false;
    }
    if (!DspReset()) return false;
    const int32_t v = DspVersion();
    if (v < 0x200) return false;
    gSb.dsp = uint16_t(v);
    return true;
}

// The wavetable chip's base, or 0 when none answers.
uint16_t ProbeWavetable() {
    uint16_t chip = 0;
    // A chip must pass all three register checks at its offset. The loop goes on after a match, so
    // the highest answering offset is returned.
    for (uint16_t off = 0; off <= 0x80; off = uint16_t(off + 0x20)) {
        PortOutWord(uint16_t(0xE02 + off), 0x00E0);
        if ((PortInWord(uint16_t(0xE00 + off)) & 0x0F) != 0x0C) continue;
        PortOutWord(uint16_t(0xE02 + off), 0x003D);
        if ((PortInWord(uint16_t(0xA00 + off)) & 0x7E) != 0x58) continue;
        PortOutWord(uint16_t(0xE02 + off), 0x003E);
        if ((PortInWord(uint16_t(0xA00 + off)) & 3) != 3) continue;
        chip = uint16_t(0x600 + off);
    }
    return chip;
}

// ---- Mixer channels ----
struct MixerChan {
    uint8_t left, right;
};
// Mixer registers by channel number, in the order of kChanNames. Channels with one register for
// both sides have it in both columns.
constexpr MixerChan kSb16Chan[11] = {{0x30, 0x31}, {0x32, 0x33}, {0x36, 0x37}, {0x34, 0x35}, {0x38, 0x39}, {0x3A, 0x3A},
                                     {0x3B, 0x3B}, {0x43, 0x43}, {0x41, 0x42}, {0x44, 0x45}, {0x46, 0x47}};
constexpr uint8_t kProChan[5] = {0x22, 0x04, 0x28, 0x26, 0x2E};
constexpr uint8_t kSb2Chan[4] = {0x02, 0x0A, 0x08, 0x06};
const char* const kChanNames[11] = {"Master",     "Wave",        "CD",          "Midi",   "Line in", "Microphone",
                                    "PC Speaker", "AGC Control", "Out amplify", "Treble", "Bass"};

int ChannelCountFor(uint16_t dsp) {
    if (dsp >= 0x400) return 11;
    if (dsp >= 0x300) return 5;
    if (dsp >= 0x210) return 4;
    return 0;
}
// Has to pass before the tables are indexed. Channel 14 has no table entry, so the mixer methods
// handle it before they look one up.
bool KnownChannel(int id) {
    if (gSb.dsp >= 0x400 && id == 14) return true;
    return id >= 0 && id < ChannelCountFor(gSb.dsp);
}

// Keeps the registers the driver may change, so that its destructor can write them back. Cards
// below 0x210 have none saved.
void SaveMixer() {
    gSb.savedMixer.clear();
    auto keep = [](uint8_t r) { gSb.savedMixer.emplace_back(r, MixerRead(r)); };
    if (gSb.dsp >= 0x400) {
        for (const auto& c : kSb16Chan) keep(c.left), keep(c.right);
        for (uint8_t r = 0x3C; r <= 0x43; ++r) keep(r);
        keep(0x90);
    } else if (gSb.dsp >= 0x300) {
        for (uint8_t r : kProChan) keep(r);
        keep(0x0C), keep(0x0E);
    } else if (gSb.dsp >= 0x210) {
        for (uint8_t r : kSb2Chan) keep(r);
    }
}

// Sets the playing rate. Version 4 takes it in Hz, high byte first. Older cards take a time
// constant in microsecond steps, and rate is changed to what that really gives: 22050 mono yields
// the constant 210, a step of 46 and so 21739 Hz.
void SetOutputRate(int32_t& rate, bool stereo) {
    if (gSb.dsp >= 0x400) {
        DspWrite(0x42);
        DspWrite(uint8_t(rate >> 8));
        DspWrite(uint8_t(rate));
        return;
    }
    const uint32_t product = uint32_t(rate) * (stereo ? 2 : 1) % 65536u;
    // The product is taken modulo 65536 and can come out as 0, which must not reach the division.
    const uint32_t q = product ? 256000000u / product : 0;
    const uint8_t tc = uint8_t(255 - (q ? (q - 1) >> 8 : 0));
    DspWrite(0x40);
    DspWrite(tc);
    rate = int32_t(1000000 / (1000000 / std::max(rate, 1) + 1));
    uint8_t r0e = MixerRead(0x0E);
    if (rate > 35999) {
        MixerWrite(0x0E, uint8_t(r0e | 0x10));
    } else {
        MixerWrite(0x0E, uint8_t(r0e & ~0x10));
        const uint8_t r0c = MixerRead(0x0C);
        MixerWrite(0x0C, uint8_t(rate > 17999 ? r0c | 0x08 : r0c & ~0x08));
    }
}

void StopOutput(bool sixteen, bool stereo) {
    if (!gSb.playing) return;
    // 18 ticks are about a second, so a card that sends no more interrupts cannot hold up the
    // program for long.
    const uint32_t deadline = platform::bios::Ticks() + 18;
    auto waitLast = [&] {
        // The flag is cleared after the stop command, so that an interrupt from before it does not
        // end the wait.
        gSb.irqSeen = false;
        while (!gSb.irqSeen && platform::bios::Ticks() < deadline) {
            hw::Poll();
            if (!gSb.irqSeen) platform::bios::WaitTick();
        }
    };
    if (gSb.dsp >= 0x400) {
        DspWrite(sixteen ? 0xD9 : 0xDA);
        waitLast();
        DspReset();
    } else if (gSb.highSpeed) {
        // In high-speed mode the DSP takes no commands, so a reset is the only way to stop it.
        DspReset();
        if (stereo) MixerWrite(0x0E, uint8_t(MixerRead(0x0E) & ~0x02));
        MixerWrite(0x04, 0x0E);
    } else {
        DspWrite(0xDA);
        waitLast();
    }
    if (gSb.dsp < 0x400) DspWrite(0xD3);
    gSb.playing = false;
    gSb.highSpeed = false;
}

// Runs when the card has played one half and begins the other. Render refills the finished half,
// which halfToggle names, and then the toggle moves on: 0 on the first interrupt after Open, 1 on
// the next.
void BlasterIrq() {
    hw::DisableInterrupts();
    BlasterDriver* d = gSb.current;
    if (d && gSb.dsp >= 0x400) {
        const uint8_t st = MixerRead(0x82);
        // Version 4 has separate acknowledge ports for 8-bit and 16-bit transfers. Without this
        // read the card would keep its interrupt pending.
        if (st & 1) PortInByte(uint16_t(gSb.base + 0x0E));
        else PortInByte(uint16_t(gSb.base + 0x0F));
        // Neither bit set means the interrupt did not come from sound output, so nothing is
        // rendered.
        if (st & 3) {
            d->Render();
            gSb.irqSeen = true;
        }
    } else {
        PortInByte(uint16_t(gSb.base + 0x0E));
        if (d) d->Render();
        gSb.irqSeen = true;
    }
    gSb.halfToggle = uint8_t(1 - gSb.halfToggle);
    if (gSb.irq >= 8) PortOutByte(0xA0, 0x20);
    PortOutByte(0x20, 0x20);
    hw::EnableInterrupts();
}

// Covers a program that ends with the driver still alive: the card must not go on raising an
// interrupt whose handler is gone.
BlasterUnit::~BlasterUnit() {  // the exit procedure
    if (!instance) return;
    StopOutput((instance->Flags & sf16Bit) != 0, (instance->Flags & sfStereo) != 0);
    UnhookIrq(hook);
}

void FreeDmaBuffer() {
    if (gSb.dmaSeg) hw::DosFree(gSb.dmaSeg);
    gSb.dmaSeg = 0;
    gSb.dmaLinear = 0;
    gSb.dmaBytes = 0;
}

// A DMA buffer of Bytes that does not cross a DMA page (64 KB, or 128 KB on the 16-bit controller):
// the controller's address wraps within its page.
bool AllocDmaBuffer(uint32_t bytes, bool sixteenBitChannel) {
    const uint32_t page = sixteenBitChannel ? 0x20000 : 0x10000;
    // Twice the size is allocated so that a buffer moved up to the next page still fits. For
    // 0x4000 bytes at 0x1E000 the end would lie past 0x20000, so the buffer starts at 0x20000 and
    // ends within the block's 0x26000.
    const uint16_t seg = hw::DosAlloc(bytes * 2);
    if (!seg) return false;
    uint32_t lin = uint32_t(seg) * 16;
    if (lin / page != (lin + bytes - 1) / page) lin = (lin / page + 1) * page;
    gSb.dmaSeg = seg;
    gSb.dmaLinear = lin;
    gSb.dmaBytes = bytes;
    return true;
}

uint8_t* DmaBuffer() { return gSb.dmaLinear ? hw::DosPtr(gSb.dmaLinear) : nullptr; }

}  // namespace

BlasterDriver* BlasterDriver::Init(uint16_t bufSize) {
    // One driver at a time, since all of them would share gSb and its interrupt hook.
    if (gSb.instance) return nullptr;
    if (!Detect()) return nullptr;
    void* work = GetWorkBlock();
    if (!work) return nullptr;
    BlasterDriver* d = new BlasterDriver();
    d->work_ = work;
    // The limit keeps 16-bit stereo within one DMA transfer: 8191 frames * 4 bytes * 2 halves =
    // 65528, which fits both a 64 KB page and a 16-bit length.
    d->HalfLength = bufSize > 8191 ? 8191 : bufSize == 0 ? 1024 : bufSize;
    uint16_t chip = 0;
    if (gSb.dsp >= 0x400) chip = ProbeWavetable();
    TDriverInfo& i = d->Info;
    i.DriverName = d->Name();
    i.DspVersion = gSb.dsp;
    i.MinRate = 4000;
    if (gSb.dsp < 0x210) {
        i.DeviceName = "Soundblaster 2.0";
        i.MaxRateMono = 23000, i.DefaultRateMono = 22050, i.MaxRecordRateMono = 13000;
    } else if (gSb.dsp < 0x300) {
        i.DeviceName = "Soundblaster 2.1";
        i.MaxRateMono = 44100, i.DefaultRateMono = 44100, i.MaxRecordRateMono = 15000;
    } else if (gSb.dsp < 0x400) {
        i.DeviceName = "Soundblaster Pro";
        i.MaxRateMono = 44100, i.DefaultRateMono = 44100, i.MaxRateStereo = 23000, i.DefaultRateStereo = 23000;
        i.MaxRecordRateMono = 44100, i.MaxRecordRateStereo = 22050;
        i.Caps = 0x100;
    } else if (chip || gSb.dsp < 0x411) {
        i.DeviceName = !chip ? "Soundblaster 16" : gSb.dsp >= 0x410 ? "Soundblaster AWE64" : "Soundblaster AWE32";
        i.MaxRateMono = 45454, i.DefaultRateMono = 44100, i.MaxRateStereo = 45454, i.DefaultRateStereo = 44100;
        i.MinRate = 5000;
        i.MaxRecordRateMono = 44100, i.MaxRecordRateStereo = 44100;
        i.Caps = 0x700;
    } else {
        i.DeviceName = "Soundblaster Live!";
        i.MaxRateMono = 48000, i.DefaultRateMono = 44100, i.MaxRateStereo = 48000, i.DefaultRateStereo = 44100;
        i.MaxRecordRateMono = 48000, i.MaxRecordRateStereo = 48000;
        i.Caps = 0x700;
    }
    // Saved before anything can change a level, so that the destructor restores what the user had
    // set.
    SaveMixer();
    HookIrq(gSb.hook, BlasterIrq, uint16_t(gSb.irq));
    d->Present = 1;
    gSb.playing = false;
    gSb.instance = d;
    return d;
}

BlasterDriver::~BlasterDriver() {
    // Output is stopped and the interrupt unhooked before the buffers and the object go, so the
    // handler cannot meet a half-removed driver. The mixer is written back afterwards, which also
    // undoes the changes made by Open.
    if (gSb.instance == this) {
        StopOutput((Flags & sf16Bit) != 0, (Flags & sfStereo) != 0);
        UnhookIrq(gSb.hook);
    }
    Close();
    FreeWorkBlock(work_);
    for (const auto& [reg, v] : gSb.savedMixer) MixerWrite(reg, v);
    gSb.savedMixer.clear();
    gSb.instance = nullptr;
    gSb.current = nullptr;
    Present = 0;
}

bool BlasterDriver::Open(int32_t rate, uint32_t flags) {
    Close();  // opening an open driver starts it afresh instead of losing its buffers
    if (!PrepareFormat(rate, flags, true)) return false;
    // Read from Flags, not from the argument, because PrepareFormat may have added or dropped the
    // width and stereo.
    const bool sixteen = (Flags & sf16Bit) != 0, stereo = (Flags & sfStereo) != 0;
    const int channel = sixteen ? gSb.dma16 : gSb.dma8;
    // Channels from 4 up belong to the 16-bit controller, whose pages are 128 KB.
    if (!AllocDmaBuffer(uint32_t(HalfLength * OutBytesPerFrame * 2), channel >= 4)) return false;
    if (!AllocDmaBlock(MixBuf, uint32_t(HalfLength * MixChannels * 8))) {
        FreeDmaBuffer();
        return false;
    }
    FillDWord(MixBuf.Base, 0, MixBuf.Size / 4, 0);
    // The card starts on this buffer before the first Render, so it has to hold silence by then.
    FillSilence(DmaBuffer(), uint32_t(HalfLength * 2));

    // Start the output.
    const uint32_t half = gSb.dmaBytes >> 1;
    gSb.halfToggle = 0;
    // The buffer starts on a multiple of 16, so the shift to a segment loses nothing and the
    // offset is 0.
    const TRealPtr buf{uint16_t(gSb.dmaLinear >> 4), 0};
    if (gSb.dsp >= 0x400) {
        SetOutputRate(rate, stereo);
        uint32_t units;
        uint8_t cmd;
        if (sixteen) {
            // The DSP counts 16-bit samples, less one, and interrupts after each such block. 1024
            // stereo frames are 4096 bytes, or 2048 units, sent as 2047.
            units = half >> 1;
            cmd = 0xB6;
            ProgramDmaChannel(uint8_t(gSb.dma16), buf, uint16_t(gSb.dmaBytes >> 1), dmaAutoInit | dmaSixteenBit);
        } else {
            units = half;
            cmd = 0xC6;
            ProgramDmaChannel(uint8_t(gSb.dma8), buf, uint16_t(gSb.dmaBytes), dmaAutoInit);
        }
        const bool sgn = (Flags & sfSigned) != 0;
        const uint8_t mode = uint8_t((sgn ? 0x10 : 0) | (stereo ? 0x20 : 0));
        DspWrite(cmd);
        DspWrite(mode);
        DspWrite(uint8_t(units - 1));
        DspWrite(uint8_t((units - 1) >> 8));
    } else if (gSb.dsp >= 0x210 && (rate > 23000 || stereo)) {
        // High-speed output, for stereo and for rates above 23000. The block is again half the
        // buffer, so each interrupt falls on the change of halves.
        DspWrite(0xD1);
        gSb.highSpeed = true;
        if (stereo && gSb.dsp >= 0x300) MixerWrite(0x0E, uint8_t(MixerRead(0x0E) | 0x02));
        ProgramDmaChannel(uint8_t(gSb.dma8), buf, uint16_t(gSb.dmaBytes), dmaAutoInit);
        SetOutputRate(rate, stereo);
        DspWrite(0x48);
        DspWrite(uint8_t(half - 1));
        DspWrite(uint8_t((half - 1) >> 8));
        DspWrite(0x90);
    } else {
        DspWrite(0xD1);
        ProgramDmaChannel(uint8_t(gSb.dma8), buf, uint16_t(gSb.dmaBytes), dmaAutoInit);
        SetOutputRate(rate, stereo);
        if (stereo) MixerWrite(0x0E, uint8_t(MixerRead(0x0E) | 0x20));
        DspWrite(0x48);
        DspWrite(uint8_t(half - 1));
        DspWrite(uint8_t((half - 1) >> 8));
        DspWrite(0x1C);
    }
    gSb.playing = true;
    // SetOutputRate may have changed rate to what the card really plays, and that value is the one
    // kept.
    Rate = rate;
    gSb.current = this;
    return true;
}

// The card is stopped before its buffer is freed; otherwise it would go on playing memory that no
// longer belongs to it. Open calls this first, also on a driver that was never opened.
void BlasterDriver::Close() {
    if (gSb.playing && gSb.instance == this) StopOutput((Flags & sf16Bit) != 0, (Flags & sfStereo) != 0);
    if (gSb.current == this) gSb.current = nullptr;
    FreeDmaBuffer();
    FreeDmaBlock(MixBuf);
}

void BlasterDriver::Render() {
    if (!MixBuf || !DmaBuffer()) return;
    if (!(Flags & sfManualService)) Service();
    // Cards before version 4 take the right sample of an 8-bit stereo pair first.
    const bool rightFirst = gSb.dsp < 0x400;
    ConvertHalf(OutputBuffer(), 1 - gSb.halfToggle, rightFirst);
    ++RenderCount;
}

uint8_t* BlasterDriver::OutputBuffer() {
    uint8_t* b = DmaBuffer();
    // halfToggle selects the half that is not being played: for 1024 frames of 4 bytes the offset
    // is 0 or 4096.
    return b ? b + size_t(HalfLength) * OutBytesPerFrame * gSb.halfToggle : nullptr;
}

int32_t BlasterDriver::MixerChannelCount() { return ChannelCountFor(gSb.dsp); }

std::string BlasterDriver::MixerChannelName(int32_t id) {
    // The low 12 bits are the channel number; bit 0x1000 selects the right side and is ignored
    // here.
    const int c = id & 0x0FFF;
    if (!KnownChannel(c)) return "N/A";
    return c == 14 ? "3D enhancement" : kChanNames[c];
}

// The highest level fits the bits a register has for it: 31 for five bits, 15 for four, 1 for the
// switches.
int32_t BlasterDriver::MixerChannelMax(int32_t id) {
    const int c = id & 0x0FFF;
    if (!KnownChannel(c)) return 0;
    if (c == 7 || c == 14) return 1;
    if (c == 8) return 3;
    if (gSb.dsp >= 0x400) return 31;
    if (gSb.dsp >= 0x300) return 15;
    if (gSb.dsp >= 0x210) return 7;
    return 0;
}

int32_t BlasterDriver::GetMixerLevel(int32_t id) {
    const int c = id & 0x0FFF;
    const bool right = (id & 0x1000) != 0;
    if (!KnownChannel(c)) return 0;
    if (gSb.dsp >= 0x400) {
        if (c == 7) return MixerRead(0x43) & 1;
        if (c == 14) return MixerRead(0x90) & 1;
        if (c == 8) return 0;  // set only
        // The level sits in the top five bits: a register value of 0xF8 reads as 31.
        return MixerRead(right ? kSb16Chan[c].right : kSb16Chan[c].left) >> 3;
    }
    if (gSb.dsp >= 0x300) {
        const uint8_t v = MixerRead(kProChan[c]);
        // Both sides share a register, left in the high four bits and right in the low four.
        return right ? (v & 0x0F) : (v >> 4);
    }
    return MixerRead(kSb2Chan[c]);
}

bool BlasterDriver::SetMixerLevel(int32_t id, int32_t level) {
    const int c = id & 0x0FFF;
    const bool right = (id & 0x1000) != 0;
    if (!KnownChannel(c)) return false;
    // Clamped before any shifting, so that a level too large cannot spill into neighbouring bits.
    level = std::clamp(level, 0, MixerChannelMax(id));
    if (gSb.dsp >= 0x400) {
        // The switches follow the level both ways, so they can be turned off again.
        if (c == 7) MixerWrite(0x43, uint8_t((MixerRead(0x43) & ~1) | level));
        else if (c == 14) MixerWrite(0x90, uint8_t((MixerRead(0x90) & ~1) | level));
        else if (c == 8) MixerWrite(right ? 0x42 : 0x41, uint8_t(level * 64));
        else MixerWrite(right ? kSb16Chan[c].right : kSb16Chan[c].left, uint8_t(level << 3));
        return true;
    }
    if (gSb.dsp >= 0x300) {
        // The register is read first to keep the other side: 0x5A with left set to 12 becomes
        // 0xCA.
        const uint8_t v = MixerRead(kProChan[c]);
        MixerWrite(kProChan[c], right ? uint8_t((v & 0xF0) | level) : uint8_t((v & 0x0F) | level << 4));
        return true;
    }
    const uint8_t reg = kSb2Chan[c];
    // Register 0x0A gets half the level, so 7 is written as 3. These cards have no separate sides,
    // and the right-side bit has no effect.
    MixerWrite(reg, uint8_t(reg == 0x0A || reg == 0x0B ? level / 2 : level));
    return true;
}

uint16_t BlasterDriver::BasePort() const { return gSb.base; }
int BlasterDriver::IrqLine() const { return gSb.irq; }
int BlasterDriver::Dma8() const { return gSb.dma8; }
int BlasterDriver::Dma16() const { return gSb.dma16; }
bool BlasterDriver::Playing() const { return gSb.playing; }
bool BlasterDriver::HighSpeed() const { return gSb.highSpeed; }

void InitSoundUnits() {
    // streams: the global proxy stream; sound core: the DOS busy flag is read through the platform
    SoundProxyStream();
}

}  // namespace kemra
