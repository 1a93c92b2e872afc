// The scroll bar: a sub-control of list boxes, memos and HTML views that shows a window of Page
// units out of Max starting at unit Pos, with two arrow buttons, a track and a thumb. Positions
// move in tenths of a unit (Fine), so dragging and the arrow repeat run at a speed proportional
// to the mouse displacement.
#pragma once
#include <cstdint>

#include "shell/controls/Buttons.h"

namespace kemra {

struct TScrollBarData {
    uint8_t Vertical = 1;
    TCtlNotify OnChange = nullptr;  // Sender: the bar's Master when set
    int32_t Max = 0;                // units (lines, items)
    int32_t Page = 0;               // units visible at once
    int32_t Pos = 1;                // the first visible unit, 1 .. Max - Page + 1
    int32_t Fine = 10;              // Pos in tenths
    uint16_t Extra = 0;             // virtual units that keep the thumb at its minimum length
    TRect UpRect, DownRect, ThumbRect;
    uint8_t Pressed = 0;
    uint8_t Scrollable = 0;  // Page < Max and Pos within the range
};

PCtl ScrollBar_Create(PProg Me, int16_t Max, int16_t Page, int16_t Pos, uint8_t Vertical, TCtlNotify OnChange);
// The vertical bar in the 16 pixels right of a compound control (list box, memo, HTML view): Owner
// is its Master and focus target and draws it (AutoRedraw 0). The bar, made last, holds the
// program's focus until the caller gives it back. nullptr when the heap is full.
PCtl ScrollBar_CreateSide(PProg Me, PCtl Owner, TCtlNotify OnChange);
// The focus frame of such a control: around the control and its bar.
void DrawFocusFrameWithBar(PCtl Ctl, bool Focused);
// Screen coordinates; the bar and its arrows placed and drawn.
void ScrollBar_SetRect(PCtl Bar, int X1, int Y1, int X2, int Y2);
void ScrollBar_SetParams(PCtl Bar, int32_t Max, int32_t Page, int32_t Pos);
int16_t ScrollBar_GetPos(PCtl Bar);

// The offset from the bar's top (left) edge of unit V along the track; a bar without a track
// (shorter than its two arrows) or without units maps everything to the track's start.
int ScrollPosToPixel(PCtl Bar, int32_t V);

}  // namespace kemra
