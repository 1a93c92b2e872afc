// A small built-in program that the shell starts while its own programs are still to come: a
// "BlueWin" window with the minimise, maximise and close buttons and one push area that counts
// presses, so that windows, looks, placement and input can be seen and driven.
#pragma once

namespace kemra {

void RegSampleProgram();

}  // namespace kemra
