// The splitter: a bar between two panes that the user drags, moves with the cursor keys, or
// collapses to one side of its area with a click (and brings back with a second one). The program
// lays its panes out from Splitter_GetPos in its OnPaint; the splitter repaints the window after a
// move.
#pragma once
#include <cstdint>

#include "shell/controls/Controls.h"

namespace kemra {

// Orientation: a vertical bar moves along X, a horizontal one along Y.
enum : uint8_t { splHorizontal = 0, splVertical = 1 };
// Collapse: none, towards the start (left or top) of the area, towards its end (right or bottom).
enum : uint8_t { splNoCollapse = 0, splToStart = 1, splToEnd = 2 };

struct TSplitterData {
    uint8_t Orientation = splVertical;
    uint8_t Collapse = splNoCollapse;
    TRect Area;            // screen coordinates: where the bar may go
    int16_t PosX = 0;      // client coordinates: the bar's centre (vertical bar)
    int16_t PosY = 0;      // likewise for a horizontal bar
    int16_t SavedPos = 0;  // where the bar stood before the last collapse
};

PCtl Splitter_Create(PProg Me, int16_t Pos, uint8_t Orientation, uint8_t Collapse);
// The area (X1, Y1, X2, Y2) in client coordinates; the position is kept within it along the bar's
// axis, the bar's rectangle is five pixels across its centre, and it is drawn.
void Splitter_Paint(PCtl Ctl, int X1, int Y1, int X2, int Y2);
int16_t Splitter_GetPos(PCtl Ctl);
// Stores only: the program repaints.
void Splitter_SetPos(PCtl Ctl, int16_t V);

}  // namespace kemra
