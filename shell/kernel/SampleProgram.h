// Stand-ins while the shell's own programs and savers are still to come: "Sample", a small built-in
// program in the main menu (a "BlueWin" window with the minimise, maximise and close buttons and
// one push area that counts presses, so that windows, looks, placement and input can be seen and
// driven), and the saver "Black", which only darkens the screen.
#pragma once

namespace kemra {

void RegSampleProgram();
void RegSampleSaver();

}  // namespace kemra
