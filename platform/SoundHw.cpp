/*
 * Emulates the hardware a DOS sound driver expects: interrupt vectors and masks, the first
 * megabyte of memory, two DMA controllers and a sound card with its DSP and mixer. Port writes
 * enter through OutByte, which offers them to the card first, then to the interrupt masks and the
 * DMA registers. Sound moves when Poll turns elapsed time into transfer units: CardStep fetches
 * each through DMA, gathers samples into a frame, and EmitFrame sends it to memory, a WAV file or
 * SDL. At the end of a block RaiseIrq calls the program's handler directly, on the same call
 * stack. The state is global and has no locking.
 */
#include "platform/SoundHw.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>

#include "platform/Bios.h"
#include "platform/DosFs.h"

namespace platform::sound {
namespace {

// The PC timer's input clock divided by its full 16-bit count, about 18.2 ticks a second.
constexpr double kTicksPerSecond = 1193182.0 / 65536.0;

// ---- Interrupt vectors and controllers ------------------------------------------------------------
// Plain arrays: no destructor runs for them at exit, so exit procedures may still restore vectors.
Vector gVectors[256] = {};
// A nesting depth, not a flag: Poll does nothing while it is above zero, so two DisableInterrupts
// calls need two EnableInterrupts calls.
int gCli = 0;
uint8_t gPicMask[2] = {0xF8, 0xFF};

// ---- Conventional memory ----------------------------------------------------------------------
constexpr uint32_t kLowMem = 1u << 20;
// Segments count 16-byte paragraphs and the end is exclusive: 0x9000 paragraphs, or 576 KiB, can
// be handed out.
constexpr uint16_t kFirstSeg = 0x1000, kEndSeg = 0xA000;  // what DOS leaves free
// The hardware's state is never destroyed: exit procedures of the drivers still stop the card.
std::vector<uint8_t>& LowMem() {
    static auto* mem = new std::vector<uint8_t>(kLowMem, 0);
    return *mem;
}
// DosAlloc relies on the map's ascending segment order to find gaps between neighbouring blocks.
std::map<uint16_t, uint16_t>& DosBlocks() {  // segment -> paragraphs
    static auto* blocks = new std::map<uint16_t, uint16_t>();
    return *blocks;
}
bool gInDos = false;

// ---- DMA controllers ----------------------------------------------------------------------------
struct DmaChannelHw {
    // Counts hold the number of transfers minus one. The base pair keeps what the program wrote,
    // so that an auto-initialised transfer can reload the current pair.
    uint16_t baseAddr = 0, curAddr = 0, baseCount = 0, curCount = 0;
    uint8_t page = 0, mode = 0;
    bool masked = true;
};
struct DmaController {
    // One flip-flop serves all four channels of a controller, so an address or count must be
    // written as a complete low and high pair before another register is touched.
    bool flipFlop = false;  // false: the next byte is the low one
    DmaChannelHw ch[4];
};
DmaController gDma[2];
// Indexed by channel number; the ports do not follow channel order, so channel 1 has its page at
// 83h.
constexpr uint8_t kPagePort[8] = {0x87, 0x83, 0x81, 0x82, 0x88, 0x8B, 0x89, 0x8A};

// Reads one transfer unit of a channel in playback; masked channels give nothing.
bool DmaReadUnit(int channel, uint16_t& value) {
    DmaController& c = gDma[channel / 4];
    DmaChannelHw& h = c.ch[channel % 4];
    if (h.masked) return false;
    uint32_t linear;
    // An 8-bit channel addresses bytes: page 0x02 with address 0x1234 reads 0x21234. A 16-bit
    // channel addresses words and ignores the page's lowest bit: page 0x03 with address 0x1000
    // reads 0x22000.
    if (channel < 4) {
        linear = uint32_t(h.page) << 16 | h.curAddr;
        value = LowMem()[linear % kLowMem];
    } else {
        linear = uint32_t(h.page & 0xFE) << 16 | uint32_t(h.curAddr) << 1;
        value = uint16_t(LowMem()[linear % kLowMem] | LowMem()[(linear + 1) % kLowMem] << 8);
    }
    // The address is 16 bits wide and wraps without carrying into the page, so a transfer stays
    // inside its 64 KiB page, or 128 KiB on a 16-bit channel.
    ++h.curAddr;
    // The test sees the count before the decrement, so a count of 3 gives four transfers. With
    // mode bit 0x10 the channel then starts over from its base; otherwise it masks itself and
    // yields nothing until the program unmasks it.
    if (h.curCount-- == 0) {  // terminal count
        if (h.mode & 0x10) {
            h.curAddr = h.baseAddr;
            h.curCount = h.baseCount;
        } else {
            h.masked = true;
        }
    }
    return true;
}

bool DmaPortOut(uint16_t port, uint8_t v) {
    // Puts one byte into half of a 16-bit register, chosen by the flip-flop: 0xFF and then 0x07
    // give 0x07FF. The current value follows the base on each write, so programming a channel also
    // restarts it.
    auto word = [&](DmaController& c, uint16_t& base, uint16_t& cur) {
        if (!c.flipFlop) base = uint16_t((base & 0xFF00) | v);
        else base = uint16_t((base & 0x00FF) | v << 8);
        cur = base;
        c.flipFlop = !c.flipFlop;
    };
    if (port < 0x08) {
        DmaChannelHw& h = gDma[0].ch[port / 2];
        if (port & 1) word(gDma[0], h.baseCount, h.curCount);
        else word(gDma[0], h.baseAddr, h.curAddr);
        return true;
    }
    // The second controller's registers lie two ports apart. C6h gives index 3, which is the count
    // of its channel 1, channel 5 overall.
    if (port >= 0xC0 && port < 0xD0 && (port & 1) == 0) {
        int idx = (port - 0xC0) / 2;  // C0 C2 C4 ... CE
        DmaChannelHw& h = gDma[1].ch[idx / 2];
        if (idx & 1) word(gDma[1], h.baseCount, h.curCount);
        else word(gDma[1], h.baseAddr, h.curAddr);
        return true;
    }
    for (int ch = 0; ch < 8; ++ch)
        if (port == kPagePort[ch]) {
            gDma[ch / 4].ch[ch % 4].page = v;
            return true;
        }
    int ctl = -1, reg = -1;
    // Both controllers share one register numbering from here on: 0Ah and D4h both become register
    // 2.
    if (port >= 0x08 && port <= 0x0F) ctl = 0, reg = port - 0x08;
    if (port >= 0xD0 && port <= 0xDE && (port & 1) == 0) ctl = 1, reg = (port - 0xD0) / 2;
    if (ctl < 0) return false;
    DmaController& c = gDma[ctl];
    switch (reg) {
        // The low two bits pick the channel and bit 2 is its new state: 0x05 masks channel 1, 0x01
        // unmasks it.
        case 2: c.ch[v & 3].masked = (v & 4) != 0; break;     // single mask
        // The channel bits are stripped before storing: 0x59 sets channel 1 to mode 0x58, which
        // includes the auto-initialise bit 0x10.
        case 3: c.ch[v & 3].mode = uint8_t(v & 0xFC); break;  // mode
        case 4: c.flipFlop = false; break;                    // flip-flop clear
        case 5:                                               // master clear
            for (auto& h : c.ch) h.masked = true;
            c.flipFlop = false;
            break;
        case 7:  // all masks
            for (int i = 0; i < 4; ++i) c.ch[i].masked = (v >> i) & 1;
            break;
        default: break;
    }
    return true;
}

// ---- The card ---------------------------------------------------------------------------------------
struct Card {
    CardConfig cfg;
    std::array<uint8_t, 256> mixer{};
    uint8_t mixerIndex = 0;
    std::deque<uint8_t> out;  // bytes the DSP has for reading
    bool resetLatch = false;
    // command parser
    uint8_t cmd = 0;
    // While this is above zero, DspWrite takes each byte as a parameter, even one that equals a
    // command code.
    int paramsWanted = 0;
    std::vector<uint8_t> params;
    // playback
    bool speaker = false;
    uint8_t timeConstant = 0;
    uint32_t rate = 0;  // set by 41h/42h
    bool rateByTc = true;
    uint16_t blockLen = 0x7FF;  // 48h: transfer units - 1
    bool playing = false, sixteen = false, stereo = false, isSigned = false;
    bool exitAfterBlock = false;
    bool highSpeed = false;
    // Transfer units left until the block interrupt. It needs more than 16 bits, since a block
    // length of 0xFFFF means 65536 units.
    uint32_t blockLeft = 0;
    std::vector<int16_t> frame;  // samples of the frame being assembled
};
Card& gCard = *new Card();
bool gCardInit = false;

Output gOutput = Output::None;
bool gOutputInit = false;
std::string& gOutFile = *new std::string();
Capture& gCapture = *new Capture();
SDL_AudioDeviceID gSdlDev = 0;
int gSdlRate = 0, gSdlChannels = 0;

// Packs "major.minor" into a word: "3.2" gives 0x0302. A missing minor number stays 5, so "3"
// gives 0x0305; text that does not parse or is out of range gives 0x0405.
uint16_t ParseDsp(const std::string& s) {
    unsigned major = 4, minor = 5;
    if (std::sscanf(s.c_str(), "%u.%u", &major, &minor) >= 1 && major >= 1 && major <= 15 && minor < 256)
        return uint16_t(major << 8 | minor);
    return 0x0405;
}

void InitOutputFromEnv() {
    // The environment is read once. SetOutput sets the same flag, so an output chosen in code is
    // not overridden later.
    if (gOutputInit) return;
    gOutputInit = true;
    const std::string v = dos::GetEnv("KEMRA_SOUND");
    if (v == "sdl") gOutput = Output::Sdl;
    else if (v.rfind("file:", 0) == 0 && v.size() > 5) gOutput = Output::File, gOutFile = v.substr(5);
    else gOutput = Output::None;
}

void ResetMixer() {
    gCard.mixer.fill(0);
    gCard.mixer[0x80] = gCard.cfg.Mixer80;
    gCard.mixer[0x81] = gCard.cfg.Mixer81;
}

void InitCard() {
    // ConfigureCard sets this flag too, which keeps an explicit configuration from being replaced
    // by the environment's at the first port access.
    if (gCardInit) return;
    gCardInit = true;
    gCard = Card();
    gCard.cfg = CardFromEnvironment();
    ResetMixer();
}

// Frames per second. A time constant describes the rate of single samples, so stereo halves it:
// 166 gives 1000000 / 90 = 11111, or 5555 stereo frames. A rate set by 41h or 42h already counts
// frames. The divisor is at least 1, as the constant is one byte.
uint32_t FrameRate() {
    const Card& c = gCard;
    const int channels = c.stereo ? 2 : 1;
    if (!c.rateByTc) return c.rate;
    const uint32_t byteRate = 1000000u / (256u - c.timeConstant);
    return byteRate / channels;
}

void CloseSdl() {
    if (gSdlDev) SDL_CloseAudioDevice(gSdlDev);
    gSdlDev = 0;
}

void EmitFrame(const std::vector<int16_t>& f) {
    const int rate = int(FrameRate());
    const int channels = int(f.size());
    if (gOutput == Output::Memory || gOutput == Output::File) {
        // A capture holds a single format, so a new rate or channel count starts it afresh. The
        // flush must come before the fields change, because FlushFile builds the WAV header from
        // them.
        if (gCapture.Rate != rate || gCapture.Channels != channels) {
            if (!gCapture.Samples.empty() && gOutput == Output::File) FlushFile();
            gCapture.Samples.clear();
            gCapture.Rate = rate;
            gCapture.Channels = channels;
        }
        gCapture.Samples.insert(gCapture.Samples.end(), f.begin(), f.end());
    } else if (gOutput == Output::Sdl) {
        if (!gSdlDev || gSdlRate != rate || gSdlChannels != channels) {
            CloseSdl();
            // A failure here or in opening the device turns output off, so later frames are
            // dropped rather than trying SDL again each time.
            if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                gOutput = Output::None;
                return;
            }
            SDL_AudioSpec want{}, have{};
            want.freq = rate;
            want.format = AUDIO_S16SYS;
            want.channels = uint8_t(channels);
            want.samples = 1024;
            // No format changes are allowed, so SDL converts as needed and the queued samples can
            // stay in the requested format.
            gSdlDev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (!gSdlDev) {
                gOutput = Output::None;
                return;
            }
            gSdlRate = rate;
            gSdlChannels = channels;
            // SDL opens a device paused; without this call the queue would fill and nothing would
            // be heard.
            SDL_PauseAudioDevice(gSdlDev, 0);
        }
        SDL_QueueAudio(gSdlDev, f.data(), uint32_t(f.size() * sizeof(int16_t)));
    }
}

void RaiseIrq() {
    const int irq = gCard.cfg.Irq;
    if (irq < 0 || irq > 15) return;
    if (gPicMask[irq >> 3] & (1 << (irq & 7))) return;
    const uint8_t vec = uint8_t(irq < 8 ? 0x08 + irq : 0x70 + (irq - 8));
    if (gVectors[vec]) gVectors[vec]();
}

void StopPlaying() {
    gCard.playing = false;
    // Drops a half-built stereo frame, so the next playback starts on the right channel.
    gCard.frame.clear();
    if (gOutput == Output::File) FlushFile();
}

void DspReset() {
    StopPlaying();
    Card& c = gCard;
    c.out.clear();
    // 0xAA is the answer drivers look for after a reset; the queue is emptied first so that it is
    // the next byte read. Rate, time constant and block length survive the reset.
    c.out.push_back(0xAA);
    c.paramsWanted = 0;
    c.params.clear();
    c.speaker = false;
    c.exitAfterBlock = false;
    c.highSpeed = false;
    c.mixer[0x82] &= ~3;
}

void StartPlaying(bool sixteen, bool stereo, bool isSigned, uint16_t len, bool byTc) {
    Card& c = gCard;
    c.playing = true;
    c.sixteen = sixteen;
    c.stereo = stereo;
    c.isSigned = isSigned;
    c.rateByTc = byTc;
    c.blockLen = len;
    // The length is given as units minus one, so 0x7FF plays 2048 units before the interrupt.
    c.blockLeft = uint32_t(len) + 1;
    c.exitAfterBlock = false;
    c.frame.clear();
}

// Commands that RunCommand ignores, such as 0x14, still need their count here. Otherwise their
// length bytes would be run as commands: a low byte of 0xD3 would switch the speaker off.
int ParamCount(uint8_t cmd) {
    if (cmd == 0x40) return 1;
    if (cmd == 0x41 || cmd == 0x42 || cmd == 0x48 || cmd == 0x14 || cmd == 0x24 || cmd == 0x91) return 2;
    if ((cmd & 0xF0) == 0xB0 || (cmd & 0xF0) == 0xC0) return 3;
    return 0;
}

// Runs once the last parameter has arrived, so indexing the parameters is within bounds for each
// command that ParamCount knows.
void RunCommand() {
    Card& c = gCard;
    const uint8_t cmd = c.cmd;
    const auto& p = c.params;
    const bool dsp4 = c.cfg.Dsp >= 0x400;
    switch (cmd) {
        case 0xE1:
            c.out.push_back(uint8_t(c.cfg.Dsp >> 8));
            c.out.push_back(uint8_t(c.cfg.Dsp));
            break;
        case 0xD1: c.speaker = true; break;
        case 0xD3: c.speaker = false; break;
        case 0x40:
            c.timeConstant = p[0];
            c.rateByTc = true;
            break;
        case 0x41:
        case 0x42:
            if (dsp4) {
                // The rate comes high byte first, unlike block lengths: 0x56, 0x22 is 22050.
                c.rate = uint32_t(p[0]) << 8 | p[1];
                c.rateByTc = false;
            }
            break;
        case 0x48: c.blockLen = uint16_t(p[0] | p[1] << 8); break;
        case 0x1C:  // 8-bit auto-initialise
        case 0x90:  // the same in high-speed mode
            // These commands carry no format of their own: the length comes from an earlier 48h
            // and stereo from a mixer bit, which counts from DSP 3.00 on.
            StartPlaying(false, (c.mixer[0x0E] & 0x02) != 0 && c.cfg.Dsp >= 0x300, false, c.blockLen, true);
            c.highSpeed = cmd == 0x90;
            break;
        case 0xD9:
        case 0xDA:
            // Playback goes on to the end of the current block; CardStep then stops it.
            if (c.playing) c.exitAfterBlock = true;
            break;
        default:
            // Bit 3 clear selects playback and bit 2 auto-initialise. 0xB6 with 0x30, 0xFF, 0x03
            // starts repeating 16-bit signed stereo in blocks of 1024 units.
            if (dsp4 && ((cmd & 0xF0) == 0xB0 || (cmd & 0xF0) == 0xC0) && !(cmd & 0x08)) {
                const bool sixteen = (cmd & 0xF0) == 0xB0;
                const uint16_t len = uint16_t(p[1] | p[2] << 8);
                StartPlaying(sixteen, (p[0] & 0x20) != 0, (p[0] & 0x10) != 0, len, c.rateByTc);
                // Must follow StartPlaying, which clears this flag.
                if (!(cmd & 0x04)) c.exitAfterBlock = true;  // single cycle
            }
            break;
    }
}

void DspWrite(uint8_t v) {
    Card& c = gCard;
    if (c.paramsWanted > 0) {
        c.params.push_back(v);
        if (--c.paramsWanted == 0) RunCommand();
        return;
    }
    if (c.highSpeed && c.playing) return;  // high-speed mode hears nothing but a reset
    c.cmd = v;
    c.params.clear();
    c.paramsWanted = ParamCount(v);
    if (c.paramsWanted == 0) RunCommand();
}

// One transfer unit from the DMA channel into the frame being assembled.
bool CardStep() {
    Card& c = gCard;
    const int channel = c.sixteen ? c.cfg.Dma16 : c.cfg.Dma8;
    // Returning false leaves the card playing with its block count unchanged, so sound resumes
    // when the program unmasks the DMA channel.
    if (channel < 0 || channel > 7) return false;
    uint16_t unit = 0;
    if (c.sixteen && channel < 4) {  // 16-bit data through an 8-bit channel: two bytes
        uint16_t lo = 0, hi = 0;
        // The block length counts 16-bit samples while this channel counts bytes, so one step uses
        // two DMA transfers.
        if (!DmaReadUnit(channel, lo) || !DmaReadUnit(channel, hi)) return false;
        unit = uint16_t(lo | hi << 8);
    } else if (!DmaReadUnit(channel, unit)) {
        return false;
    }
    int16_t s;
    // Everything becomes signed 16-bit. Unsigned silence, 0x8000 or 0x80, maps to 0, and an
    // unsigned 8-bit 0xFF becomes 127 * 256 = 32512.
    if (c.sixteen) s = c.isSigned ? int16_t(unit) : int16_t(unit - 0x8000);
    else s = c.isSigned ? int16_t(int8_t(uint8_t(unit)) * 256) : int16_t((int(uint8_t(unit)) - 128) * 256);
    c.frame.push_back(s);
    const size_t channels = c.stereo ? 2 : 1;
    if (c.frame.size() == channels) {
        if (channels == 2 && c.cfg.Dsp < 0x400) std::swap(c.frame[0], c.frame[1]);  // right byte first
        EmitFrame(c.frame);
        c.frame.clear();
    }
    // The counter is reloaded, the status bit set and any stop carried out before the interrupt.
    // The handler may start the next block itself, and a stop made after it would cancel that new
    // playback.
    if (--c.blockLeft == 0) {
        c.blockLeft = uint32_t(c.blockLen) + 1;
        const bool stop = c.exitAfterBlock;
        c.mixer[0x82] |= c.sixteen ? 2 : 1;
        c.out.push_back(0);  // the data-available bit goes up with the interrupt
        if (stop) StopPlaying();
        RaiseIrq();
    }
    return true;
}

uint8_t CardIn(uint16_t reg) {
    Card& c = gCard;
    switch (reg) {
        case 0x5: {
            if (c.mixerIndex == 0x82) return c.mixer[0x82];
            return c.mixer[c.mixerIndex];
        }
        case 0xA: {
            if (c.out.empty()) return 0xFF;
            uint8_t v = c.out.front();
            c.out.pop_front();
            return v;
        }
        case 0xC: return 0x7F;  // always ready for a write
        case 0xE: {
            // Bit 7 of the result says whether data waits. It is worked out before the
            // acknowledgement below clears the interrupt bit it depends on.
            const bool avail = !c.out.empty() || (c.mixer[0x82] & 1);
            c.mixer[0x82] &= ~1;  // acknowledges an 8-bit interrupt
            // Before DSP 4.00 this one read acknowledges both kinds of interrupt; from 4.00 on, a
            // 16-bit one is acknowledged at register 0xF.
            if (!c.cfg.Dsp || c.cfg.Dsp < 0x400) c.mixer[0x82] &= ~3;
            return avail ? 0xFF : 0x7F;
        }
        case 0xF: c.mixer[0x82] &= ~2; return 0xFF;
        default: return 0xFF;
    }
}

void CardOut(uint16_t reg, uint8_t v) {
    Card& c = gCard;
    switch (reg) {
        case 0x4: c.mixerIndex = v; break;
        case 0x5:
            if (c.mixerIndex == 0x00) {  // mixer reset
                // A mixer reset keeps registers 0x80 and 0x81, which come from the card's
                // configuration, and clears the rest, pending interrupt bits included.
                const uint8_t r80 = c.mixer[0x80], r81 = c.mixer[0x81];
                c.mixer.fill(0);
                c.mixer[0x80] = r80, c.mixer[0x81] = r81;
            } else if (c.mixerIndex != 0x82) {
                c.mixer[c.mixerIndex] = v;
            }
            break;
        case 0x6:
            // A reset takes two writes, bit 0 set and then clear; a lone 0 does nothing.
            if (v & 1) c.resetLatch = true;
            else if (c.resetLatch) c.resetLatch = false, DspReset();
            break;
        case 0xC: DspWrite(v); break;
        default: break;
    }
}

bool OnCard(uint16_t port, uint16_t& reg) {
    // Any port access may be the first use of the card, so it is set up here. The card answers 16
    // ports from its base: with a base of 0x220, port 0x22C is register 0xC.
    InitCard();
    if (!gCard.cfg.Present) return false;
    if (port < gCard.cfg.Base || port > gCard.cfg.Base + 0x0F) return false;
    reg = uint16_t(port - gCard.cfg.Base);
    return true;
}

// Poll state
bool gInPoll = false;
bool gPollStarted = false;
uint32_t gLastTick = 0;
double gLastTime = 0.0;
double gUnitCarry = 0.0;

// On the virtual clock time advances in whole ticks, so the sound produced depends on the run's
// ticks and not on the host's speed.
double NowSeconds() { return bios::VirtualClock() ? bios::Ticks() / kTicksPerSecond : bios::HostSeconds(); }

struct ExitFlush {
    // Writes samples still in the capture when the program ends without stopping playback.
    ~ExitFlush() {
        if (gOutput == Output::File && !gCapture.Samples.empty()) FlushFile();
        CloseSdl();
    }
};
ExitFlush gExitFlush;

}  // namespace

// ---- Ports --------------------------------------------------------------------------------------------
void OutByte(uint16_t port, uint8_t value) {
    uint16_t reg;
    if (OnCard(port, reg)) return CardOut(reg, value);
    // End-of-interrupt writes are swallowed because RaiseIrq keeps no record of interrupts in
    // service.
    if (port == 0x21) gPicMask[0] = value;
    else if (port == 0xA1) gPicMask[1] = value;
    else if (port == 0x20 || port == 0xA0) return;  // end of interrupt
    else DmaPortOut(port, value);
}
void OutWord(uint16_t port, uint16_t value) {
    OutByte(port, uint8_t(value));
    OutByte(uint16_t(port + 1), uint8_t(value >> 8));
}
void OutDWord(uint16_t port, uint32_t value) {
    OutWord(port, uint16_t(value));
    OutWord(uint16_t(port + 2), uint16_t(value >> 16));
}
uint8_t InByte(uint16_t port) {
    uint16_t reg;
    if (OnCard(port, reg)) return CardIn(reg);
    if (port == 0x21) return gPicMask[0];
    if (port == 0xA1) return gPicMask[1];
    return 0xFF;  // nothing answers
}
uint16_t InWord(uint16_t port) { return uint16_t(InByte(port) | InByte(uint16_t(port + 1)) << 8); }

// ---- Vectors -----------------------------------------------------------------------------------------------
Vector GetVector(uint8_t n) { return gVectors[n]; }
void SetVector(uint8_t n, Vector v) { gVectors[n] = v; }
void DisableInterrupts() { ++gCli; }
void EnableInterrupts() {
    // An unmatched enable is ignored, so it cannot cancel a later DisableInterrupts.
    if (gCli > 0) --gCli;
}

// ---- Conventional memory -------------------------------------------------------------------------------
uint16_t DosAlloc(uint32_t bytes) {
    // Returns the segment of a zeroed block, or 0 on failure. Sizes round up to paragraphs: 20
    // bytes take 2.
    if (bytes == 0 || bytes > kLowMem) return 0;
    const uint32_t paras = (bytes + 15) / 16;
    uint32_t seg = kFirstSeg;
    for (const auto& [s, n] : DosBlocks()) {
        // First fit: the candidate moves past each block until the gap before the next is large
        // enough. With 0x10 paragraphs used at 0x1000 and a block at 0x1020, a request for 0x10
        // lands at 0x1010.
        if (seg + paras <= s) break;
        seg = std::max<uint32_t>(seg, uint32_t(s) + n);
    }
    if (seg + paras > kEndSeg) return 0;
    DosBlocks()[uint16_t(seg)] = uint16_t(paras);
    std::fill_n(LowMem().begin() + seg * 16, paras * 16, 0);
    return uint16_t(seg);
}
void DosFree(uint16_t segment) { DosBlocks().erase(segment); }
// Only the starting address is checked; the caller must keep its accesses within the megabyte. The
// pointer stays valid because the memory is not resized.
uint8_t* DosPtr(uint32_t linear) { return linear < kLowMem ? LowMem().data() + linear : nullptr; }
// Adds up all free space, so after fragmentation DosAlloc can refuse a request smaller than this.
uint32_t DosFreeBytes() {
    uint32_t used = 0;
    for (const auto& b : DosBlocks()) used += b.second;
    return (kEndSeg - kFirstSeg - used) * 16;
}

bool InDos() { return gInDos; }
void SetInDos(bool busy) { gInDos = busy; }

DmaChannelState DmaChannel(int channel) {
    DmaChannelState s;
    if (channel < 0 || channel > 7) return s;
    const DmaChannelHw& h = gDma[channel / 4].ch[channel % 4];
    // Reports the programmed base values, not the current position. A channel outside 0 to 7 gives
    // a default state.
    s.BaseAddress = h.baseAddr;
    s.BaseCount = h.baseCount;
    s.Page = h.page;
    s.Mode = h.mode;
    s.Masked = h.masked;
    return s;
}

// ---- Card ------------------------------------------------------------------------------------------------
CardConfig CardFromEnvironment() {
    CardConfig c;
    const std::string v = dos::GetEnv("KEMRA_SOUND");
    // The environment provides a card only if it also names a usable output; "file:" with no path
    // gives none.
    c.Present = v == "sdl" || (v.rfind("file:", 0) == 0 && v.size() > 5);
    const std::string dsp = dos::GetEnv("KEMRA_SB_DSP");
    if (!dsp.empty()) c.Dsp = ParseDsp(dsp);
    return c;
}

// Puts the card, DMA controllers, interrupt masks and timing back to their starting state and
// discards the capture unwritten. Vectors and DOS memory blocks are left alone.
void ConfigureCard(const CardConfig& config) {
    InitOutputFromEnv();
    gCardInit = true;
    gCard = Card();
    gCard.cfg = config;
    // Must come after the configuration is stored, since it copies registers 0x80 and 0x81 from
    // it.
    ResetMixer();
    for (auto& c : gDma) c = DmaController();
    gPicMask[0] = 0xF8;
    gPicMask[1] = 0xFF;
    gCapture = Capture();
    gUnitCarry = 0.0;
    gPollStarted = false;
}
CardConfig CurrentCard() {
    InitCard();
    return gCard.cfg;
}

void SetOutput(Output out, const std::string& hostFile) {
    gOutputInit = true;
    if (gOutput == Output::Sdl && out != Output::Sdl) CloseSdl();
    gOutput = out;
    gOutFile = hostFile;
}
Output CurrentOutput() {
    InitOutputFromEnv();
    return gOutput;
}

const Capture& Captured() { return gCapture; }
void ClearCapture() { gCapture.Samples.clear(); }

// Writes the whole capture each time and keeps the samples, so a later flush replaces the file
// with a longer one. Returns false if no file is set or any write fails.
bool FlushFile() {
    if (gOutFile.empty()) return false;
    const uint32_t dataBytes = uint32_t(gCapture.Samples.size() * 2);
    const uint16_t channels = uint16_t(std::max(gCapture.Channels, 1));
    const uint32_t rate = uint32_t(std::max(gCapture.Rate, 1));
    std::string h;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) h.push_back(char(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) { h.push_back(char(v)), h.push_back(char(v >> 8)); };
    h += "RIFF";
    // The 44-byte header less the 8 bytes of the "RIFF" tag and this size field. 100 stereo frames
    // are 400 data bytes, giving 436.
    u32(36 + dataBytes);
    h += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * channels * 2);
    u16(uint16_t(channels * 2));
    u16(16);
    h += "data";
    u32(dataBytes);
    const std::string tmp = gOutFile + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(h.data(), 1, h.size(), f) == h.size();
    for (int16_t s : gCapture.Samples) {
        // Splitting each sample into bytes keeps the file little-endian whatever the host's byte
        // order.
        const unsigned char b[2] = {uint8_t(s), uint8_t(uint16_t(s) >> 8)};
        ok = ok && std::fwrite(b, 1, 2, f) == 2;
    }
    // The close comes first in the expression so that it runs even after a failed write, and its
    // result counts because buffered data may fail to reach the disk only then.
    ok = (std::fclose(f) == 0) && ok;
    std::error_code ec;
    // Renaming a finished temporary file means that a failed write leaves an earlier capture file
    // untouched.
    if (ok) std::filesystem::rename(tmp, gOutFile, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

bool CardPlaying() { return gCard.playing; }
bool CardSpeaker() { return gCard.speaker; }
uint32_t CardFrameRate() { return gCard.playing ? FrameRate() : 0; }

// ---- Time ----------------------------------------------------------------------------------------------
void RunTicks(uint32_t ticks) {
    // The vector is looked up on each tick, so a handler that removes or replaces itself takes
    // effect at the next one.
    for (uint32_t i = 0; i < ticks; ++i)
        if (gVectors[0x1C]) gVectors[0x1C]();
}

void RunCard(uint32_t units) {
    InitCard();
    // Playing is checked before each unit because a block's end, or the handler it calls, can stop
    // the card midway.
    for (uint32_t i = 0; i < units && gCard.playing; ++i)
        if (!CardStep()) break;
}

void Poll() {
    // Handlers called from here may poll again, and that inner call must do nothing. Returning
    // before the clocks are updated leaves the missed time to the next Poll, within its limits of
    // 18 ticks and one second.
    if (gInPoll || gCli > 0) return;
    gInPoll = true;
    InitOutputFromEnv();
    InitCard();
    const uint32_t tick = bios::Ticks();
    const double now = NowSeconds();
    // The first poll only sets the starting point, so time before it produces neither ticks nor
    // sound.
    if (!gPollStarted) {
        gPollStarted = true;
        gLastTick = tick;
        gLastTime = now;
    }
    // A shell that was busy for long loses ticks, as DOS does when interrupts stay off.
    RunTicks(std::min<uint32_t>(tick - gLastTick, 18));
    gLastTick = tick;
    if (gCard.playing) {
        const double elapsed = std::clamp(now - gLastTime, 0.0, 1.0);
        // The fraction of a unit is carried over to keep the average rate exact: at 11111 Hz mono
        // one tick is about 610.28 units, so 610 run and 0.28 waits for the next poll.
        const double units = elapsed * FrameRate() * (gCard.stereo ? 2 : 1) + gUnitCarry;
        const uint32_t whole = uint32_t(units);
        gUnitCarry = units - whole;
        RunCard(whole);
    } else {
        gUnitCarry = 0.0;
    }
    // Updated while the card is idle too, so a sound started after a long silence is not rushed
    // forward by all that time.
    gLastTime = now;
    gInPoll = false;
}

}  // namespace platform::sound
