// The cycle button: a button that steps through the items of a menu on each click, showing the
// current item's caption and picture and calling its OnClick (the notepad's code-page switch). The
// outer control holds the menu; its inner button is the part that is drawn, takes the presses and
// holds the focus.
#pragma once
#include <cstdint>

#include "shell/controls/Buttons.h"
#include "shell/kernel/PopupMenu.h"

namespace kemra {

struct TCycleButtonData {
    PCtl Button = nullptr;
    PMenuItem Menu = nullptr;     // the cycle button's from its creation: freed with it
    PMenuItem Current = nullptr;  // the item shown
};

// The outer control: Enabled 0, rectangle (-1, -1, -1, -1). The inner button (glyph: the cycle
// arrow, Master: the cycle button) shows the menu's first item. A chosen item's OnClick receives the
// owning program as its Sender, as from a popup menu.
PCtl CycleButton_Create(PProg Me, PMenuItem Menu, uint8_t Style);
// Button_Paint of the inner button.
void CycleButton_Paint(PCtl Ctl, int X1, int Y1, int X2);
// The inner button; nullptr once the program destroyed it.
PCtl CycleButton_GetButton(PCtl Ctl);

}  // namespace kemra
