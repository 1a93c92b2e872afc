// The timer control: an invisible control that calls a program procedure every Interval ticks
// while it is enabled, and goes with its window.
#pragma once
#include <cstdint>

#include "shell/controls/Controls.h"

namespace kemra {

// Count: the intervals elapsed since the last call (more than 1 after a long handler).
using TTimerCtlProc = void (*)(PProg Owner, PCtl Ctl, uint16_t Count);

struct TTimerCtlData {
    TTimerCtlProc Proc = nullptr;
    uint8_t Enabled = 0;
};

PCtl Timer_Create(PProg Me, uint16_t Interval, uint8_t Enabled, TTimerCtlProc Proc);
// A disabled timer keeps its kernel timer running and only skips the call.
void Timer_SetEnabled(PCtl Ctl, uint8_t Enabled);

}  // namespace kemra
