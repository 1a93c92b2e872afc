// What every control kind has in common: the drawing and setter rules, placing a control from
// client coordinates, the modal mouse tracking of press-and-hold controls, the kind records on the
// shell's heap, and the paint box kind. Kinds are plain procedures over the kernel's PCtl.
#pragma once
#include <cstdint>
#include <new>

#include "platform/Memory.h"
#include "shell/graphics/Fonts.h"
#include "shell/graphics/Log.h"
#include "shell/kernel/KernelOps.h"

namespace kemra {

// The control whose modal mouse loop or popup runs.
extern PCtl TrackedCtl;

// Drawing rule: (Exposed or FullRedraw) and Visible.
bool CtlMayDraw(PCtl Ctl);
// Setter rule: AutoRedraw, no OnInit running, and the drawing rule.
bool CtlSetterMayDraw(PCtl Ctl);
// The control's screen rectangle from coordinates relative to its owner's client area.
void PlaceCtl(PCtl Ctl, int X1, int Y1, int X2, int Y2);
// Hides the pointer when it overlaps the control (ShowMouse shows it again).
void HideMouseCtl(PCtl Ctl);
// The common redraw after Visible or Enabled changed: drawn when visible, else its area erased.
void RedrawCtl(PCtl Ctl, void (*Draw)(PCtl Ctl));
// A setter's redraw: Draw under the setter rule, with the pointer hidden over the control.
void SetterRedraw(PCtl Ctl, void (*Draw)(PCtl Ctl));
// The pointer's hot spot lies in the control's rectangle (edges inclusive).
bool PointerInCtl(PCtl Ctl);
// The control is still there: its program has not closed (the record with this serial is on the
// list) and it is still one of the program's controls. A modal loop runs other programs' handlers,
// which may close the owner; kinds check this before they touch the control again.
bool CtlAlive(PProg Owner, uint32_t Serial, PCtl Ctl);
// Who a button, scroll bar or tab set names in its notifications: its compound control, or itself.
inline PCtl NotifySender(PCtl Ctl) { return Ctl->Master ? Ctl->Master : Ctl; }
// A compound control's inner control while its program still has it and it still names Outer as
// its Master; nullptr otherwise (the program destroyed it on its own).
PCtl InnerCtl(PCtl Outer, PCtl Inner);

// The modal loop of a press: TrackedCtl := Ctl; F9 still saves the screen; waits through MouseWait
// with the given procedures until every button is up. Timers, idle handlers and hints keep running.
void TrackCtlMouse(PCtl Ctl, TPointerProc BeforeMove, TPointerProc AfterMove, TPointerHitTest HitTest);
// A control's menu on the secondary button: waits until every button is up (F9 still saves the
// screen), then shows Menu at the pointer with TrackedCtl := Ctl and the owner as the sender;
// nothing when the control went meanwhile.
void ShowCtlMenu(PCtl Ctl, PMenuItem Menu);
// The usual press: OnCross(Ctl, Inside) each time the pointer crosses the control's edge; true when
// the buttons were released with the pointer inside (false when the control went meanwhile).
bool TrackPress(PCtl Ctl, void (*OnCross)(PCtl Ctl, bool Inside));

// A press that holds the pointer still (scroll arrows and thumb, spin arrows and handle): the
// pointer is put back after every move, and OnMotion(DX, DY) gets the motion while the control is
// there. Code that moves the pointer meanwhile (a thumb carrying it along) moves where it is held.
void TrackPointerHeld(PCtl Ctl, void (*OnMotion)(int DX, int DY));
void HoldPointerAt(int16_t X, int16_t Y);

// A kind record of type T on the shell's heap, stored in Ctl->KindData; nullptr when the heap is full.
template <class T>
T* NewKindData(PCtl Ctl) {
    void* mem = platform::mem::GetMem(sizeof(T));
    if (!mem) return nullptr;
    T* d = new (mem) T;
    Ctl->KindData = d;
    return d;
}
template <class T>
void FreeKindData(PCtl Ctl) {
    if (!Ctl->KindData) return;
    T* d = static_cast<T*>(Ctl->KindData);
    d->~T();
    platform::mem::FreeMem(d, sizeof(T));
    Ctl->KindData = nullptr;
}
// A new control with a fresh kind record of type T; nullptr (logged under Proc) when the heap is full.
template <class T>
PCtl CreateKindCtl(PProg Me, const char* Proc) {
    PCtl c = CreateCtl(Me);
    if (c && !NewKindData<T>(c)) {
        DestroyCtl(Me, c);
        c = nullptr;
    }
    if (!c) LogError("Ctl", Proc, "Not enough memory");
    return c;
}
template <class T>
T& KindOf(PCtl Ctl) {
    return *static_cast<T*>(Ctl->KindData);
}

// Draws in the kernel's default font and leaves the current one as it was.
class DefaultFontScope {
public:
    DefaultFontScope() : old_(GetFont()) { SetFont(DefaultFont); }
    ~DefaultFontScope() {
        if (!old_.empty()) SetFont(old_);
    }

private:
    TFontImage old_;
};

// ---- Paint box: an area the program draws itself, with press and release callbacks ----------------

using TPaintBoxProc = void (*)(PProg Owner, PCtl Ctl, int16_t X, int16_t Y);
struct TPaintBoxData {
    uint8_t Framed = 0;
    TPaintBoxProc OnDown = nullptr;  // at the press, relative to the box's top-left corner
    TPaintBoxProc OnUp = nullptr;    // at the release inside the box
};

// Enabled 0 until the program wants the mouse; no focus; rectangle (-1, -1, -1, -1) until painted.
PCtl PaintBox_Create(PProg Me, uint8_t Framed);
void PaintBox_Paint(PCtl Ctl, int X1, int Y1, int X2, int Y2);

// The unit's initialisation: registers the skin loader with the kernel.
void InitControlsUnit();

}  // namespace kemra
