// The picture control: shows a picture the program owns, optionally zoomed eight times (every pixel
// an 8 x 8 block, for icon-sized images) and in a sunken frame.
#pragma once
#include <cstdint>

#include "shell/controls/Controls.h"
#include "shell/graphics/Graphics.h"

namespace kemra {

struct TPictureData {
    // A picture, or with Zoom a plain image (AsPicture); the program's, never freed here.
    TPicture Image = nullptr;
    uint8_t Framed = 0;       // a sunken frame with a 3-pixel margin
    uint8_t Zoom = 0;         // every pixel drawn as an 8 x 8 block
    uint8_t Transparent = 0;  // palette index 0 is not drawn
};

// Enabled 0: it takes no presses and no focus.
PCtl Picture_Create(PProg Me, TPicture Image, uint8_t Framed, uint8_t Zoom, uint8_t Transparent);
// The rectangle (X, Y, X + W, Y + H) in client coordinates, W and H the picture's size (times 8
// zoomed, 0 without one), 5 more each when framed; then drawn.
void Picture_Paint(PCtl Ctl, int X, int Y);
// Stores and redraws under the setter rule; the rectangle keeps its size and the old picture is
// not erased first.
void Picture_SetImage(PCtl Ctl, TPicture Image);

}  // namespace kemra
