// The video card: a VGA with VESA BIOS extensions and 2 MB of video memory, seen through int 10h
// calls and a 64 KB window at segment A000h that a bank register positions in the linear picture.
//
// Modes: 03h (text, where the card starts), 13h (320 x 200), VESA 100h (640 x 400), 101h (640 x 480),
// 103h (800 x 600), 105h (1024 x 768), 107h (1280 x 1024), all with 8 bits per pixel.
// Settings (read by Reset, which runs once by itself before the first call):
//   KEMRA_REFUSE_MODES   "all": no VESA BIOS answers (4F02h and 4F05h fail); or a list of VESA mode
//                        numbers in hex ("101,103") that 4F02h refuses.
//   KEMRA_VESA_GRANULARITY   window granularity in KB (1, 2, 4, ... 64; default 64).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace platform::vesa {

// The registers of an int 10h call; Buffer stands for ES:DX of the DAC block calls.
struct Regs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    void* Buffer = nullptr;
};

// Supported calls:
//   AH=00h set BIOS mode AL (03h, 13h); AH=0Fh current mode in AL;
//   AX=4F02h set VESA mode BX; AX=4F05h BH=0 set window BL=0 to position DX (granularity units),
//   BH=1 read it into DX (AX=004Fh on success, 014Fh on failure);
//   AX=1010h DAC entry BX := DH, CH, CL; AX=1012h / 1017h write / read CX DAC entries from BX with
//   Buffer (3 bytes each, 6-bit components).
void Int10(Regs& r);

// The 64 KB window at A000h as the current bank shows it; valid for 65536 bytes.
uint8_t* Window();

// ---- What a presenter or a test sees ---------------------------------------------------------------
int Mode();           // BIOS mode number, or the VESA mode number
bool GraphicsMode();  // false in text mode
int Width();          // pixels of the mode (0 in text mode)
int Height();
const uint8_t* Framebuffer();  // the linear picture, Width() * Height() bytes
const uint8_t* Dac();          // 256 entries of R, G, B, 6-bit
uint16_t WindowPosition();     // the bank register, in granularity units
unsigned Granularity();        // KB
uint32_t BankSwitches();       // 4F05h position writes since Reset or ResetBankSwitches
void ResetBankSwitches();
// Called after a mode set and after the DAC changed (a presenter redraws then).
void SetChangeHook(std::function<void()> hook);

// The card as at power-on: text mode 03h, the standard VGA palette in the DAC, the settings read
// from the environment again.
void Reset();
void SetRefusedModes(const std::string& list);  // same form as KEMRA_REFUSE_MODES
void SetGranularity(unsigned kb);

}  // namespace platform::vesa
