// The check box: a caption beside a tick that the mouse or Space turns on and off.
#pragma once
#include <cstdint>
#include <string_view>

#include "shell/controls/Buttons.h"
#include "shell/controls/CtlSkins.h"

namespace kemra {

struct TCheckData {
    PString Caption = nullptr;
    TCtlNotify OnChange = nullptr;
    uint8_t Checked = 0;
    uint8_t Shown = 0;  // the tick as drawn: differs from Checked while the mouse holds the box
};

PCtl Check_Create(PProg Me, std::string_view Caption, uint8_t Checked);
// The rectangle (X, Y + 2, X + caption width + 21, Y + 16) in client coordinates; then drawn.
void Check_Paint(PCtl Ctl, int X, int Y);
void Check_Redraw(PCtl Ctl);
uint8_t Check_GetChecked(PCtl Ctl);
void Check_SetOnChange(PCtl Ctl, TCtlNotify Proc);

// What the check box and the radio button share: their place from the caption's width, and the
// tick piece of Set (Shown + 2 x Enabled) with the caption beside it.
void PlaceTickCtl(PCtl Ctl, int X, int Y, PString Caption);
void DrawTickCtl(PCtl Ctl, const TImageSet& Set, PString Caption, uint8_t Shown);
// A new check box or radio button record T (Caption, OnChange, Checked, Shown) with its handlers.
template <class T>
PCtl CreateTickCtl(PProg Me, const char* Proc, std::string_view Caption, uint8_t Checked, TCtlMouseProc Mouse,
                   TCtlKeyFunc Key, TCtlProc Destroy) {
    PCtl c = CreateKindCtl<T>(Me, Proc);
    if (!c) return nullptr;
    T& d = KindOf<T>(c);
    AssignPStr(Caption, d.Caption);
    d.OnChange = NoNotify;
    d.Checked = d.Shown = Checked ? 1 : 0;
    c->OnMouse = Mouse;
    c->OnKey = Key;
    c->OnDestroy = Destroy;
    return c;
}

}  // namespace kemra
