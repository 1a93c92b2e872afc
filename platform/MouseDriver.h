// The mouse driver (int 33h): buttons, the motion counters in mickeys, the wheel and the pointer
// position the driver keeps (one mickey per pixel, within the screen of the current video mode).
// Host input (a presenter's window, a script) feeds it through the Input functions.
// Setting: KEMRA_NOMOUSE=1 means no driver is installed (function 0 answers AX=0).
//
// Scripted runs gain the commands (registered by RegisterScriptCommands):
//   move X Y          the pointer to screen position X, Y as motion (one mickey per pixel)
//   down [BUTTON]     press a button: left (default), right or middle
//   up [BUTTON]       release it
//   click [BUTTON]    press and release: the first state read after it sees the button down
//   wheel N           N wheel steps, positive towards the user
#pragma once
#include <cstdint>

namespace platform::mouse {

struct Regs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

// Functions: 0 reset (AX=FFFFh and BX=buttons when installed, else AX=0); 3 buttons in BL, wheel
// steps since the last read in BH (signed), position in CX, DX; 4 set the position to CX, DX;
// 0Bh motion counters since the last read in CX, DX (signed); 11h wheel check (AX=574Dh, CX bit 0).
void Int33(Regs& r);

enum : uint8_t { kLeft = 1, kRight = 2, kMiddle = 4 };

// ---- Input side ------------------------------------------------------------------------------
void InputMotion(int dx, int dy);
void InputButtons(uint8_t buttons);        // the state now
void InputButtonsQueued(uint8_t buttons);  // a state every later read sees in turn (scripts)
// One button pressed or released, after the changes queued before it: each read sees one change,
// so a press and its release that come between two reads are both seen.
void InputButtonChange(uint8_t button, bool down);
void InputWheel(int steps);
uint8_t Buttons();  // the state the next read reports
void PointerPosition(int& x, int& y);

// The driver as at start: settings from the environment, no motion, no buttons, 3 buttons and a wheel.
void Reset();
void SetInstalled(bool on);
void RegisterScriptCommands();

}  // namespace platform::mouse
