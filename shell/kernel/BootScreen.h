// The boot screen: the logo in the middle of a grey screen and a progress frame below it that every
// file loaded during the start fills by one step.
#pragma once
#include "shell/graphics/Graphics.h"

namespace kemra {

// Fills the screen, draws the logo (index 0 transparent) centred and the empty progress frame; the
// step count starts at 0.
void ShowBootLogo(const TImage* Logo);
// One step of the progress bar while the boot screen is on (and counted); nothing after it ended.
void BootStep();
void EndBootScreen();
int BootStepCount();

}  // namespace kemra
