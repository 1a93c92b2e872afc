// The slider: a horizontal track bar for a small integer range (mouse speed, volume, screen mode),
// a row of short vertical strokes (even, or growing like a wedge) with an optional tick per value
// and the skinned thumb of "track.bmp".
#pragma once
#include <cstdint>

#include "shell/controls/Buttons.h"

namespace kemra {

// Stroke styles.
enum : uint8_t { ssEven = 0, ssWedge = 1 };

struct TSliderData {
    uint8_t Style = ssEven;
    int16_t Min = 0, Max = 0, Pos = 0;
    uint8_t Ticks = 0;              // 1: a full-height tick for every value
    TCtlNotify OnChange = nullptr;  // Sender: the slider itself
    uint8_t Pressed = 0;            // the mouse holds the thumb
};

PCtl Slider_Create(PProg Me, int16_t Min, int16_t Max, int16_t Pos, uint8_t Style, uint8_t Ticks, TCtlNotify OnChange);
// The rectangle (X1, Y, X2 - ((X2 - X1) and 1), Y + 20) in client coordinates (an even width); then drawn.
void Slider_Paint(PCtl Ctl, int X1, int Y, int X2);
// Pos := V kept within Min .. Max (Max checked first); the thumb moves on the screen; no OnChange.
void Slider_SetPos(PCtl Ctl, int16_t V);
int16_t Slider_GetPos(PCtl Ctl);
// After Enabled changed: drawn again when exposed.
void Slider_Redraw(PCtl Ctl);

// The thumb's middle for value V, and the value under screen X. An empty range (Max <= Min) keeps
// the thumb at the start and gives Min everywhere.
int SliderThumbX(PCtl Ctl, int V);
int SliderValueAt(PCtl Ctl, int X);

}  // namespace kemra
