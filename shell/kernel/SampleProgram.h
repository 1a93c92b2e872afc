// A stand-in while the shell's own programs are still to come: "Sample", a small built-in program
// in the main menu (a "BlueWin" window with the minimise, maximise and close buttons and one push
// area that counts presses, so that windows, looks, placement and input can be seen and driven).
#pragma once

namespace kemra {

void RegSampleProgram();

}  // namespace kemra
