// The spin edit: an input line for a whole number with up and down arrows that repeat while held and
// a drag handle whose vertical motion sets the speed of change. The value stays within its bounds
// whatever is typed, pasted or stepped.
#pragma once
#include <cstdint>

#include "shell/controls/Buttons.h"

namespace kemra {

// What holds the spin edit's pointer: nothing, the down arrow, the up arrow, the drag handle.
enum : uint8_t { ssIdle = 0, ssDownHeld = 1, ssUpHeld = 2, ssDragHeld = 3 };

struct TSpinEditData {
    PCtl Edit = nullptr;  // the inner input line
    int16_t Min = 0, Max = 0, Step = 1, Value = 0;
    uint8_t State = ssIdle;
    TCtlNotify OnChange = nullptr;  // Sender: the spin edit
};

// Bounds given the wrong way round are swapped and a value outside them is brought in (logged). The
// inner line (Master and focus target: the spin edit) takes digits only, at most four.
PCtl SpinEdit_Create(PProg Me, int16_t Min, int16_t Max, int16_t Step, int16_t Value);
// The rectangle (X1, Y, X2, Y + 20) in client coordinates; the inner line, the arrows and the
// handle placed and drawn.
void SpinEdit_Paint(PCtl Ctl, int X1, int Y, int X2);
// After the program changed Visible or Enabled (the inner line follows both).
void SpinEdit_Redraw(PCtl Ctl);
int16_t SpinEdit_GetValue(PCtl Ctl);
void SpinEdit_SetOnChange(PCtl Ctl, TCtlNotify Proc);

}  // namespace kemra
