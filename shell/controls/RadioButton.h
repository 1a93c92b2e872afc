// The radio button: of all radio buttons of one program with the same group number, the one
// chosen last is checked.
#pragma once
#include <cstdint>
#include <string_view>

#include "shell/controls/Buttons.h"

namespace kemra {

struct TRadioData {
    PString Caption = nullptr;
    TCtlNotify OnChange = nullptr;
    uint16_t Group = 0;
    uint8_t Checked = 0;
    uint8_t Shown = 0;  // the tick as drawn while the mouse holds the button
};

PCtl Radio_Create(PProg Me, std::string_view Caption, uint8_t Checked, uint16_t Group);
// As Check_Paint.
void Radio_Paint(PCtl Ctl, int X, int Y);
uint8_t Radio_GetChecked(PCtl Ctl);
void Radio_SetOnChange(PCtl Ctl, TCtlNotify Proc);
// Every radio button of the program in the group unchecked (and redrawn where it shows).
void ClearRadioGroup(PProg Prog, uint16_t Group);

}  // namespace kemra
