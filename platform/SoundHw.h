// The PC's sound hardware as the sound library sees it: I/O ports, the two 8237 DMA controllers,
// the interrupt controllers and vectors, conventional memory below 1 MB, the DOS busy flag, and a
// Sound Blaster card (DSP, mixer) that plays what the DMA controller hands it.
//
// Interrupts are callbacks run on the shell's own thread: the hardware advances only inside Poll()
// (or RunCard() in tests), which fires the due timer ticks (vector 1Ch) and lets the card play the
// time that has passed since the last poll, raising its interrupt at the end of each block.
//
// KEMRA_SOUND chooses what the card is: "none" (or unset) - no card; "sdl" - a card whose output
// goes to the host's audio device; "file:PATH" - a card whose output is written to the host WAV
// file PATH when playback stops or the program ends. KEMRA_SB_DSP ("4.05", "3.02" ...) picks the
// card's DSP version (default 4.05, a Sound Blaster 16).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform::sound {

// ---- Ports ------------------------------------------------------------------------------------
void OutByte(uint16_t port, uint8_t value);
void OutWord(uint16_t port, uint16_t value);
void OutDWord(uint16_t port, uint32_t value);
uint8_t InByte(uint16_t port);
uint16_t InWord(uint16_t port);

// ---- Interrupt vectors ---------------------------------------------------------------------------
using Vector = void (*)();
Vector GetVector(uint8_t n);
void SetVector(uint8_t n, Vector v);
// cli / sti: interrupts are held back while disabled (a poll then runs nothing).
void DisableInterrupts();
void EnableInterrupts();

// ---- Conventional memory -----------------------------------------------------------------------
// Paragraph-aligned blocks of the 1 MB the DMA controller reaches; 0 when there is no room.
uint16_t DosAlloc(uint32_t bytes);
void DosFree(uint16_t segment);
uint8_t* DosPtr(uint32_t linear);  // nullptr beyond 1 MB
uint32_t DosFreeBytes();

// ---- DOS busy flag -------------------------------------------------------------------------------
bool InDos();
void SetInDos(bool busy);  // tests: a DOS call "in progress"

// ---- DMA controller (read back for tests) -----------------------------------------------------------
struct DmaChannelState {
    uint16_t BaseAddress = 0;  // as programmed (a word address on channels 4-7)
    uint16_t BaseCount = 0;    // as programmed (transfers - 1)
    uint8_t Page = 0;
    uint8_t Mode = 0;  // as programmed, channel bits stripped
    bool Masked = true;
};
DmaChannelState DmaChannel(int channel);

// ---- The card ------------------------------------------------------------------------------------
struct CardConfig {
    bool Present = false;
    uint16_t Base = 0x220;
    int Irq = 5;
    int Dma8 = 1;
    int Dma16 = 5;
    uint16_t Dsp = 0x0405;  // major x 256 + minor
    // Resource registers of the DSP 4 mixer as the card starts (IRQ 5, DMA 1 and 5).
    uint8_t Mixer80 = 0x02;
    uint8_t Mixer81 = 0x22;
};
// Replaces the card (and resets the DMA controllers, the interrupt masks and the output capture).
void ConfigureCard(const CardConfig& config);
CardConfig CurrentCard();
// The card KEMRA_SOUND and KEMRA_SB_DSP describe.
CardConfig CardFromEnvironment();

// Where the card's sound goes.
enum class Output { None, Memory, File, Sdl };
void SetOutput(Output out, const std::string& hostFile = {});
Output CurrentOutput();

// What the card played (Memory and File outputs), as signed 16-bit values, frames interleaved
// left first; 8-bit data is widened as (b - 128) x 256.
struct Capture {
    int Rate = 0;
    int Channels = 0;
    std::vector<int16_t> Samples;
};
const Capture& Captured();
void ClearCapture();
// Writes the capture to the File output's path now (temporary file, then renamed); false on failure.
bool FlushFile();

// State of the card for tests: playing, 16-bit mode, the block length in transfer units.
bool CardPlaying();
bool CardSpeaker();
uint32_t CardFrameRate();

// ---- Time ----------------------------------------------------------------------------------------
// Fires the timer ticks and lets the card play for the time passed since the last call.
void Poll();
// Tests: the card transfers this many units (bytes or words) at once, with its interrupts.
void RunCard(uint32_t units);
// Tests: fires the timer tick vector (1Ch) this many times.
void RunTicks(uint32_t ticks);

}  // namespace platform::sound
