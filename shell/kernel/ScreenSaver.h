// The screen-saver runner: the saver chosen in kemra.ini starts after its idle time and runs until
// the mouse or the keyboard is touched; then the desktop comes back as it was.
#pragma once
#include <cstdint>

#include "shell/kernel/Programs.h"

namespace kemra {

extern TScrSaver* IdleSaver;     // nil: none chosen
extern uint32_t IdleSaverDelay;  // ticks of rest before it starts

// [ScreenSaver] Name and Time: the saver found by name (letter case ignored), or none.
void ChooseScrSaver();
// Runs the chosen saver until the user acts; always false.
bool ExecScrSaver();

}  // namespace kemra
