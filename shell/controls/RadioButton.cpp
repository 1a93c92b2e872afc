#include "shell/controls/RadioButton.h"

#include "shell/controls/CheckBox.h"

namespace kemra {

namespace {

TRadioData& K(PCtl c) { return KindOf<TRadioData>(c); }

void Radio_Draw(PCtl c) { DrawTickCtl(c, CtlSkin.Radio, K(c).Caption, K(c).Shown); }

void Radio_Cross(PCtl c, bool inside) {
    K(c).Shown = inside || K(c).Checked;
    Radio_Draw(c);
}

// Checks the button after its group was cleared, draws it and tells the program.
void Choose(PCtl c) {
    ClearRadioGroup(c->Owner, K(c).Group);
    K(c).Checked = K(c).Shown = 1;
    Radio_Draw(c);
    // The change procedure may close the window: nothing of the button is touched after it.
    K(c).OnChange(c->Owner, c);
}

void Radio_Mouse(PCtl c, int16_t, int16_t) {
    K(c).Shown = 1;
    Radio_Draw(c);
    PProg owner = c->Owner;
    const uint32_t serial = owner->Serial;
    TrackPress(c, Radio_Cross);
    if (!CtlAlive(owner, serial, c)) return;
    // Shown is 1 after a release inside or on a button that was checked already.
    if (K(c).Shown) Choose(c);
    else Radio_Draw(c);
}

bool Radio_Key(PCtl c, char Key, char) {
    if (Key != ' ') return false;
    Choose(c);
    return true;
}

void Radio_Destroy(PCtl c) {
    if (K(c).Caption) FreePStr(K(c).Caption, "Ctl - Radio_OnDestroy");
    FreeKindData<TRadioData>(c);
}

}  // namespace

PCtl Radio_Create(PProg Me, std::string_view Caption, uint8_t Checked, uint16_t Group) {
    PCtl c = CreateTickCtl<TRadioData>(Me, "Radio_Create", Caption, Checked, Radio_Mouse, Radio_Key, Radio_Destroy);
    if (c) K(c).Group = Group;
    return c;
}

void Radio_Paint(PCtl Ctl, int X, int Y) {
    PlaceTickCtl(Ctl, X, Y, K(Ctl).Caption);
    Radio_Draw(Ctl);
}

uint8_t Radio_GetChecked(PCtl Ctl) { return K(Ctl).Checked; }
void Radio_SetOnChange(PCtl Ctl, TCtlNotify Proc) { K(Ctl).OnChange = Proc ? Proc : NoNotify; }

void ClearRadioGroup(PProg Prog, uint16_t Group) {
    for (PCtl c = Prog->Ctls; c; c = c->Next) {
        if (c->OnMouse != Radio_Mouse || K(c).Group != Group) continue;
        K(c).Checked = K(c).Shown = 0;
        if (!CtlMayDraw(c)) continue;
        HideMouseCtl(c);
        Radio_Draw(c);
        ShowMouse();
    }
}

}  // namespace kemra
