// The month calendar: one month as seven weekday rows by up to six week columns with the chosen day
// highlighted; the arrow keys, Home, End and the mouse move the day. It only shows and picks a date:
// programs read it with Calendar_GetDate, and the system clock is never touched.
#pragma once
#include <cstdint>

#include "shell/controls/Controls.h"

namespace kemra {

struct TCalendarData {
    int16_t Year = 1980, Month = 1, Day = 1;
    // Computed by each drawing, for the mouse.
    int16_t WeekColumns = 0;
    uint8_t FirstRow = 1;  // row of day 1: 1 Monday .. 7 Sunday
    uint8_t LastRow = 1;   // row of the month's last day
};

// Days in a month of the Gregorian calendar (0 for a month outside 1..12).
int MonthLength(int Year, int Month);

PCtl Calendar_Create(PProg Me, int Year, int Month, int Day);
// The rectangle (X, Y, X + 150, Y + 115) in client coordinates; then drawn.
void Calendar_Paint(PCtl Ctl, int X, int Y);
// Stores the date with the day clamped to the month; redrawn when the setter may draw.
void Calendar_SetDate(PCtl Ctl, int Year, int Month, int Day);
void Calendar_GetDate(PCtl Ctl, int& Year, int& Month, int& Day);

}  // namespace kemra
