// The analog clock: a square face with hour ticks, minute ticks on larger faces, and hour, minute
// and optional second hands. Programs set and read its time; it takes no focus and no mouse.
#pragma once
#include <cstdint>

#include "shell/controls/Controls.h"

namespace kemra {

struct TClockData {
    int16_t Hour = 0, Minute = 0, Second = 0;
    uint8_t HourColour = 0, MinuteColour = 0, SecondColour = 0;
    uint8_t Spare = 0;
    uint8_t ShowSeconds = 0;
};

PCtl Clock_Create(PProg Me, int Hour, int Minute, int Second, bool ShowSeconds);
// The square (X1, Y, X2, Y + X2 - X1) in client coordinates, then the face and the hands.
void Clock_Paint(PCtl Ctl, int X1, int Y, int X2);
// Moves the hands: the old ones erased and the new ones drawn when the setter may draw.
void Clock_SetTime(PCtl Ctl, int Hour, int Minute, int Second);
void Clock_GetTime(PCtl Ctl, int& Hour, int& Minute, int& Second);

}  // namespace kemra
