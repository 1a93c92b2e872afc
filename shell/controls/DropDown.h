// The drop-down button: a button with a drop arrow that opens a popup menu under itself (choices,
// and menus such as the help topics). The outer control holds the menu; its inner button is the
// part that is drawn, takes the presses and holds the focus.
#pragma once
#include <cstdint>
#include <string_view>

#include "shell/controls/Buttons.h"
#include "shell/kernel/PopupMenu.h"

namespace kemra {

struct TDropDownData {
    PCtl Button = nullptr;
    PMenuItem Menu = nullptr;  // the drop-down's from its creation: freed with it
};

// The outer control: Enabled 0, rectangle (-1, -1, -1, -1). The inner button (glyph: drop arrow,
// Master: the drop-down) is created last and so becomes the program's FocusCtl. The chosen item's
// OnClick receives the owning program as its Sender.
PCtl DropDown_Create(PProg Me, std::string_view Caption, PMenuItem Menu, PImage Picture, uint8_t Style);
// Button_Paint of the inner button.
void DropDown_Paint(PCtl Ctl, int X1, int Y1, int X2);
// The inner button (for the button setters); nullptr once the program destroyed it.
PCtl DropDown_GetButton(PCtl Ctl);

}  // namespace kemra
