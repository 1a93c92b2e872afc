// What every reader target sets up once: a screen to draw on, a palette with its colour cube, and a
// heap budget large enough for the pictures a short input can announce.
#pragma once
#include "platform/Memory.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Fonts.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Pic.h"

namespace shellpic {

inline void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::mem::SetBudget(64u << 20);
    kemra::OpenGraphics(640, 480, 8);
    for (int i = 0; i < 256; ++i)
        kemra::Palette[i] = {uint8_t((i * 7) % 64), uint8_t((i * 13) % 64), uint8_t((i * 29) % 64)};
    kemra::ClearColorCache();
    kemra::MakeColorCube();
    kemra::PicUnitInit();
    kemra::FontUnitInit();
}

}  // namespace shellpic
