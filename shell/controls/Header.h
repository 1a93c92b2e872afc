// The header: a section caption in the comment colour with a rule to the right of it.
#pragma once
#include <string_view>

#include "shell/controls/Controls.h"

namespace kemra {

PCtl Header_Create(PProg Me, std::string_view Caption);
// The rectangle (X1, Y, X2, Y + 15) in client coordinates; then drawn.
void Header_Paint(PCtl Ctl, int X1, int Y, int X2);

}  // namespace kemra
