// The about box: a fixed dialog with the shell's large logo, eight lines on the product and a
// close button that Enter and Esc press too.
#pragma once
#include <array>

#include "shell/kernel/KernelOps.h"

namespace kemra {

struct TAboutData {
    PImage Logo = nullptr;  // from the resource cache, released when the box closes
    PCtl LogoCtl = nullptr;
    std::array<PCtl, 8> Lines{};
    PCtl CloseBtn = nullptr;
};

// Registers "AboutApp" with its main-menu title.
void AboutAppUnitInit();

}  // namespace kemra
