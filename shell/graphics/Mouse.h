// The shell's interface to the mouse driver: buttons, wheel, motion and the left-handed setting that
// swaps the two main buttons for the whole shell.
#pragma once
#include <cstdint>

namespace kemra {

struct TMouseRegs {
    uint16_t AX = 0, BX = 0, CX = 0, DX = 0;
};
extern TMouseRegs MouseRegs;

extern uint16_t LeftButton, RightButton, MiddleButton, NoButton;
extern bool MouseWheel;

void MouseCall(uint16_t AX);
uint16_t ResetMouse();  // number of buttons, 0 without a driver
bool HasWheel();
uint16_t GetMouseButtons();
void GetMouseButtonsWheel(uint16_t& Buttons, int16_t& Wheel);
void GetMouseMotion(int16_t& DX, int16_t& DY);
void ReadMouseHand();

namespace Mouse {
void Init();  // ends the program with exit code 10 when no driver answers
}

}  // namespace kemra
