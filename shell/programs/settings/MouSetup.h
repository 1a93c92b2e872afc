// The settings sheet "Мишка": pointer speed, the hand the buttons are laid out for, whether new
// windows move the pointer to their default button and whether screenshots show the pointer. Each
// change is written to kemra.ini [Mouse] at once and takes effect at once.
#pragma once
#include "shell/kernel/KernelOps.h"

namespace kemra {

struct TMouSetupData {
    PCtl SpeedLbl = nullptr, SpeedSlider = nullptr, HandLbl = nullptr, LeftRadio = nullptr, RightRadio = nullptr;
    PCtl PlaceCheck = nullptr, ShotCheck = nullptr, CloseBtn = nullptr;
};

// Registers "MouSetup" (no menu title: the settings window opens it).
void MouSetupUnitInit();

}  // namespace kemra
