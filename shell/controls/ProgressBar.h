// The progress bar: how far Pos has come from Min to Max, or a "busy" animation of moving diagonal
// stripes when the end cannot be known.
#pragma once
#include <cstdint>

#include "shell/controls/Controls.h"

namespace kemra {

struct TProgressData {
    int16_t Min = 0, Max = 1, Pos = 0;
    uint8_t Busy = 0;
};

// A busy bar counts 1 .. 5 on a one-tick timer; otherwise Max is at least Min + 1.
PCtl Progress_Create(PProg Me, int16_t Min, int16_t Max, int16_t Pos, uint8_t Busy);
// The rectangle (X1, Y, X2, Y + 21) in client coordinates; then drawn.
void Progress_Paint(PCtl Ctl, int X1, int Y, int X2);
// A value past Max starts again at Min.
void Progress_SetPos(PCtl Ctl, int16_t Pos);
// Pos is kept within Min .. Max.
void Progress_SetRange(PCtl Ctl, int16_t Min, int16_t Max, int16_t Pos);
// One step: Pos + 1, or the busy stripes moved on by one pixel.
void Progress_Step(PCtl Ctl);
void Progress_SetBusy(PCtl Ctl, uint8_t Busy);
void Progress_Redraw(PCtl Ctl);

// The x of value V between the bar's inner edges (X1 + 3 at Min, X2 - 3 at Max); an empty range
// (Min >= Max) shows V >= Max as full and anything below as empty.
int ProgressPosToX(const TRect& R, const TProgressData& D, int V);

}  // namespace kemra
