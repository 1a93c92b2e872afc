/*
 * Turns a box on and off by mouse or Space, and holds the placing and drawing shared with the
 * radio button. While the mouse holds the box only Shown changes; Checked follows after the
 * release, and OnChange is called last.
 */
#include "shell/controls/CheckBox.h"

namespace kemra {

namespace {

TCheckData& K(PCtl c) { return KindOf<TCheckData>(c); }

void Check_Draw(PCtl c) { DrawTickCtl(c, CtlSkin.Check, K(c).Caption, K(c).Shown); }

void Check_Cross(PCtl c, bool inside) {
    // Inside, the box shows what a release would give; outside, what it has now. Copying Shown to
    // Checked after the release is therefore right in both cases.
    K(c).Shown = inside ? !K(c).Checked : K(c).Checked;
    Check_Draw(c);
}

void Check_Mouse(PCtl c, int16_t, int16_t) {
    K(c).Shown = !K(c).Checked;
    Check_Draw(c);
    // Noted before tracking, because c may be gone when TrackPress returns.
    PProg owner = c->Owner;
    const uint32_t serial = owner->Serial;
    const bool inside = TrackPress(c, Check_Cross);
    if (!CtlAlive(owner, serial, c)) return;
    K(c).Checked = K(c).Shown;
    Check_Draw(c);
    // The change procedure may close the window: nothing of the box is touched after it.
    if (inside) K(c).OnChange(owner, c);
}

bool Check_Key(PCtl c, char Key, char) {
    if (Key != ' ') return false;
    K(c).Checked = !K(c).Checked;
    K(c).Shown = K(c).Checked;
    Check_Draw(c);
    K(c).OnChange(c->Owner, c);
    return true;
}

void Check_Destroy(PCtl c) {
    if (K(c).Caption) FreePStr(K(c).Caption, "Ctl - Check_OnDestroy");
    FreeKindData<TCheckData>(c);
}

}  // namespace

void PlaceTickCtl(PCtl Ctl, int X, int Y, PString Caption) {
    DefaultFontScope font;
    // The 21 pixels are the caption's offset in DrawTickCtl; change both together.
    PlaceCtl(Ctl, X, Y + 2, X + TextWidth(PStr(Caption)) + 21, Y + 16);
}

void DrawTickCtl(PCtl Ctl, const TImageSet& Set, PString Caption, uint8_t Shown) {
    if (!CtlMayDraw(Ctl)) return;
    const TRect& r = Ctl->Rect;
    PutImageT(r.X1, r.Y1, SkinPiece(Set, Shown, Ctl->Enabled));
    DefaultFontScope font;
    OutText(r.X1 + 21, r.Y1 + 2, Ctl->Enabled ? Text : TextDisabled, FitText(PStr(Caption), r.X2 - r.X1 - 21));
}

PCtl Check_Create(PProg Me, std::string_view Caption, uint8_t Checked) {
    return CreateTickCtl<TCheckData>(Me, "Check_Create", Caption, Checked, Check_Mouse, Check_Key, Check_Destroy);
}

void Check_Paint(PCtl Ctl, int X, int Y) {
    PlaceTickCtl(Ctl, X, Y, K(Ctl).Caption);
    Check_Draw(Ctl);
}

void Check_Redraw(PCtl Ctl) { RedrawCtl(Ctl, Check_Draw); }
uint8_t Check_GetChecked(PCtl Ctl) { return K(Ctl).Checked; }
// NoNotify replaces null, so OnChange is called without a test.
void Check_SetOnChange(PCtl Ctl, TCtlNotify Proc) { K(Ctl).OnChange = Proc ? Proc : NoNotify; }

}  // namespace kemra
