/*
 * Decides when a control may draw, places it on the screen, and runs the modal mouse loops of
 * press-and-hold controls. The loops all go through TrackCtlMouse and differ only in the
 * procedures run before and after each pointer move. Those procedures receive nothing but
 * coordinates, so the press they serve is kept in file-level variables, which each tracking
 * function saves on entry and restores on exit. Handlers that run during a loop can destroy the
 * control, so owner and serial are copied beforehand and checked through CtlAlive.
 */
#include "shell/controls/Controls.h"

#include "shell/controls/CtlSkins.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Mouse.h"

namespace kemra {

PCtl TrackedCtl = nullptr;

bool CtlMayDraw(PCtl Ctl) { return Ctl && (Ctl->Exposed || FullRedraw) && Ctl->Visible; }

bool CtlSetterMayDraw(PCtl Ctl) { return Ctl && Ctl->AutoRedraw && !InOnInit && CtlMayDraw(Ctl); }

// Both corners are offset by the client area's top-left: with the client area at (50, 40), a box
// 10, 10, 59, 29 lands on 60, 50, 109, 69.
void PlaceCtl(PCtl Ctl, int X1, int Y1, int X2, int Y2) {
    const TRect& c = Ctl->Owner->ClientRect;
    SetRect(X1 + c.X1, Y1 + c.Y1, X2 + c.X1, Y2 + c.Y1, Ctl->Rect);
}

void HideMouseCtl(PCtl Ctl) { HideMouseRect(Ctl->Rect); }

void RedrawCtl(PCtl Ctl, void (*Draw)(PCtl Ctl)) {
    if (!Ctl || !(Ctl->Exposed || FullRedraw)) return;
    HideMouseCtl(Ctl);
    if (Ctl->Visible) Draw(Ctl);
    else EraseFocusFrame(Ctl);
    ShowMouse();
}

void SetterRedraw(PCtl Ctl, void (*Draw)(PCtl Ctl)) {
    if (!CtlSetterMayDraw(Ctl)) return;
    HideMouseCtl(Ctl);
    Draw(Ctl);
    ShowMouse();
}

// Ctl is only compared, never dereferenced, so a pointer to a destroyed control may be passed.
// ProgAlive has to come first, because the list is read through Owner.
bool CtlAlive(PProg Owner, uint32_t Serial, PCtl Ctl) {
    if (!ProgAlive(Owner, Serial)) return false;
    for (PCtl c = Owner->Ctls; c; c = c->Next)
        if (c == Ctl) return true;
    return false;
}

// Inner's Master is read only once Inner is found on the list, so a stale Inner is fine, but Outer
// must still exist.
PCtl InnerCtl(PCtl Outer, PCtl Inner) {
    if (!Outer || !Inner) return nullptr;
    for (PCtl c = Outer->Owner->Ctls; c; c = c->Next)
        if (c == Inner) return Inner->Master == Outer ? Inner : nullptr;
    return nullptr;
}

bool PointerInCtl(PCtl Ctl) { return PointInRect(MouseX, MouseY, Ctl->Rect); }

void TrackCtlMouse(PCtl Ctl, TPointerProc BeforeMove, TPointerProc AfterMove, TPointerHitTest HitTest) {
    TrackedCtl = Ctl;
    for (;;) {
        PollScreenshotKey();
        if (MouseWait(BeforeMove, AfterMove, HitTest) == 0) break;
    }
}

namespace {

void (*gOnCross)(PCtl, bool) = nullptr;
bool gPressInside = false;
PCtl gPressed = nullptr;
PProg gPressOwner = nullptr;
uint32_t gPressSerial = 0;

bool PressedAlive() { return CtlAlive(gPressOwner, gPressSerial, gPressed); }

// The side is sampled again just before the move, so PressAfter compares the positions around this
// one move only.
void PressBefore(int16_t& X, int16_t& Y) {
    if (PressedAlive()) gPressInside = PointerInCtl(gPressed);
    ErasePointer(X, Y);
}

void PressAfter(int16_t& X, int16_t& Y) {
    const bool inside = PressedAlive() && PointerInCtl(gPressed);
    if (PressedAlive() && inside != gPressInside) {
        gPressInside = inside;
        // Runs between ErasePointer and DrawPointer, so the callback can draw while the pointer is
        // off the screen.
        gOnCross(gPressed, inside);
    }
    DrawPointer(X, Y);
}

// The press whose pointer is held still, and where it is held.
struct THeldStill {
    PCtl Ctl = nullptr;
    PProg Owner = nullptr;
    uint32_t Serial = 0;
    void (*OnMotion)(int, int) = nullptr;
    int16_t X = 0, Y = 0;
} gStill;

void StillBefore(int16_t& X, int16_t& Y) {
    gStill.X = X;
    gStill.Y = Y;
    ErasePointer(X, Y);
}

// Held at X 100 and moved to 104, the pointer goes back to 100 and OnMotion gets 4. Once the
// control is gone, the pointer moves freely again.
void StillAfter(int16_t& X, int16_t& Y) {
    if (CtlAlive(gStill.Owner, gStill.Serial, gStill.Ctl)) {
        const int dx = X - gStill.X, dy = Y - gStill.Y;
        X = gStill.X;
        Y = gStill.Y;
        gStill.OnMotion(dx, dy);
    }
    DrawPointer(X, Y);
}

// ---- Paint box -------------------------------------------------------------------------------------

void NoPaintBoxProc(PProg, PCtl, int16_t, int16_t) {}

void PaintBox_Mouse(PCtl Ctl, int16_t X, int16_t Y) {
    TrackedCtl = Ctl;
    PProg owner = Ctl->Owner;
    // Read before OnDown, since Ctl may no longer exist afterwards.
    const uint32_t serial = owner->Serial;
    KindOf<TPaintBoxData>(Ctl).OnDown(owner, Ctl, int16_t(X - Ctl->Rect.X1), int16_t(Y - Ctl->Rect.Y1));
    // OnDown may have run its own loop to the release, or closed its window.
    if (!CtlAlive(owner, serial, Ctl) || GetMouseButtons() == 0) return;
    TrackCtlMouse(Ctl, ErasePointer, DrawPointer, PointerOverlaps);
    if (CtlAlive(owner, serial, Ctl) && PointerInCtl(Ctl))
        KindOf<TPaintBoxData>(Ctl).OnUp(Ctl->Owner, Ctl, int16_t(MouseX - Ctl->Rect.X1),
                                        int16_t(MouseY - Ctl->Rect.Y1));
}

void PaintBox_Destroy(PCtl Ctl) { FreeKindData<TPaintBoxData>(Ctl); }

}  // namespace

// Presses may nest, so the outer one's state is put back at the end. gPressInside needs no saving
// because PressBefore samples it again.
bool TrackPress(PCtl Ctl, void (*OnCross)(PCtl Ctl, bool Inside)) {
    void (*const outer)(PCtl, bool) = gOnCross;
    PCtl const outerCtl = gPressed;
    PProg const outerOwner = gPressOwner;
    const uint32_t outerSerial = gPressSerial;
    gOnCross = OnCross;
    gPressed = Ctl;
    gPressOwner = Ctl->Owner;
    gPressSerial = Ctl->Owner->Serial;
    gPressInside = PointerInCtl(Ctl);
    TrackCtlMouse(Ctl, PressBefore, PressAfter, PointerOverlaps);
    // Must precede the restoring below: PressedAlive looks at the globals of this press.
    const bool inside = PressedAlive() && PointerInCtl(Ctl);
    gOnCross = outer;
    gPressed = outerCtl;
    gPressOwner = outerOwner;
    gPressSerial = outerSerial;
    return inside;
}

void ShowCtlMenu(PCtl Ctl, PMenuItem Menu) {
    PProg owner = Ctl->Owner;
    const uint32_t serial = owner->Serial;
    if (MouseButtons() != 0) TrackCtlMouse(Ctl, ErasePointer, DrawPointer, PointerOverlaps);
    if (!CtlAlive(owner, serial, Ctl)) return;
    // Set again because no loop ran if the buttons were already up, and handlers in the wait may
    // have tracked another control.
    TrackedCtl = Ctl;
    ShowMenu(owner, Menu, MouseX, MouseY);
}

void TrackPointerHeld(PCtl Ctl, void (*OnMotion)(int DX, int DY)) {
    const THeldStill outer = gStill;
    gStill = THeldStill{Ctl, Ctl->Owner, Ctl->Owner->Serial, OnMotion, MouseX, MouseY};
    TrackCtlMouse(Ctl, StillBefore, StillAfter, PointerOverlaps);
    gStill = outer;
}

// Lasts until the next StillBefore, which takes the spot from the pointer again.
void HoldPointerAt(int16_t X, int16_t Y) {
    gStill.X = X;
    gStill.Y = Y;
}

PCtl PaintBox_Create(PProg Me, uint8_t Framed) {
    PCtl c = CreateKindCtl<TPaintBoxData>(Me, "PaintBox_Create");
    if (!c) return nullptr;
    TPaintBoxData& d = KindOf<TPaintBoxData>(c);
    d.Framed = Framed;
    // Empty procedures rather than nullptr, because PaintBox_Mouse calls both without a test.
    d.OnDown = NoPaintBoxProc;
    d.OnUp = NoPaintBoxProc;
    c->OnMouse = PaintBox_Mouse;
    c->OnDestroy = PaintBox_Destroy;
    c->Enabled = 0;
    c->FocusTarget = nullptr;
    SetRect(-1, -1, -1, -1, c->Rect);
    return c;
}

void PaintBox_Paint(PCtl Ctl, int X1, int Y1, int X2, int Y2) {
    // Placed even when nothing is drawn, so hit tests and relative coordinates have a current
    // rectangle.
    PlaceCtl(Ctl, X1, Y1, X2, Y2);
    if (!CtlMayDraw(Ctl) || !KindOf<TPaintBoxData>(Ctl).Framed) return;
    const TRect& r = Ctl->Rect;
    Rectangle(r.X1, r.Y1, r.X2, r.Y2, Static);
    Rectangle(r.X1 + 1, r.Y1 + 1, r.X2 - 1, r.Y2 - 1, WindowBG);
    // For a box spanning 100 to 199, the outline is at 100 and 199, the inner ring at 101 and 198,
    // and the fill covers 102 to 197.
    Bar(r.X1 + 2, r.Y1 + 2, r.X2 - 2, r.Y2 - 2, Disabled);
}

void InitControlsUnit() { RegUnitResources(upControls, "control skins", LoadCtlSkin, FreeCtlSkin); }

}  // namespace kemra
