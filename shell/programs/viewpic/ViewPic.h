// The picture viewer "ViewPic": one BMP, GIF or JPEG file in a window sized to the picture, over a
// status line with the format, the size and the colour depth. It has no main-menu entry; picture
// files open in it by their extension, the file name as its parameter, each in its own window.
#pragma once
#include <cstdint>
#include <string>

#include "shell/kernel/KernelOps.h"

namespace kemra {

struct TViewPicData {
    PCtl PictureCtl = nullptr;
    PCtl StatusLabel = nullptr;
    TPicture Picture = nullptr;
};

// The status line's colour text for a colour depth (PicBPP); empty for a depth it does not name.
std::string ColourText(uint16_t BPP);

// Registers "ViewPic" (no menu title).
void ViewPicUnitInit();

}  // namespace kemra
