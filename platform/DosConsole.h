// DOS console input (int 21h AH=06h, DL=FFh): the characters of the BIOS keyboard buffer, in the
// layout a loaded keyb gives them; an extended key arrives as 0 followed by its scan code.
#pragma once

namespace platform::dos {

// The next character, or -1 when none waits (the zero flag of the call). Never waits.
int DirectConsoleInput();

}  // namespace platform::dos
