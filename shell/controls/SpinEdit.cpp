#include "shell/controls/SpinEdit.h"

#include <algorithm>
#include <string>

#include "shell/controls/CtlSkins.h"
#include "shell/controls/InpLine.h"

namespace kemra {

namespace {

TSpinEditData& K(PCtl c) { return KindOf<TSpinEditData>(c); }
PCtl Edit(PCtl c) { return InnerCtl(c, K(c).Edit); }
void SpinEdit_Destroy(PCtl c);
bool IsSpinEdit(PCtl c) { return c && c->OnDestroy == SpinEdit_Destroy; }

int16_t Clamp(const TSpinEditData& d, int32_t v) {
    return int16_t(std::max<int32_t>(std::min<int32_t>(v, d.Max), d.Min));
}

// The line shows the value (left alone when it already does: the cursor stays).
void ShowValue(PCtl c) {
    PCtl e = Edit(c);
    const std::string t = std::to_string(K(c).Value);
    if (e && InpLine_GetText(e) != t) InpLine_SetText(e, t);
}

void Notify(PCtl c) { K(c).OnChange(c->Owner, c); }

// ---- The text as a number --------------------------------------------------------------------------------

// Typable: what typing and the arrows give, an optional minus and at most four digits, or nothing.
// Pasted: any other whole number, blanks around it allowed. Bad: everything else.
enum class TText { Typable, Pasted, Bad };

TText ReadNumber(std::string_view t, int32_t& n) {
    n = 0;
    std::string_view s = t;
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    const bool negative = !s.empty() && s.front() == '-';
    std::string_view digits = s.substr(negative ? 1 : 0);
    if (digits.empty()) return s.size() == t.size() ? TText::Typable : TText::Bad;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return TText::Bad;
        // Far beyond any 16-bit bound: the rest only grows it.
        n = std::min<int32_t>(n * 10 + (ch - '0'), 1000000);
    }
    if (negative) n = -n;
    return s.size() == t.size() && digits.size() <= 4 ? TText::Typable : TText::Pasted;
}

// The value from the line after an edit; true when it changed. The value never leaves its bounds.
// A typed number that further digits could still bring within them stays as typed until Commit
// (Enter, the focus leaving); one that no digit can bring back, anything pasted, and anything that
// is not a number show the value at once.
bool TakeText(PCtl c, bool Commit) {
    PCtl e = Edit(c);
    if (!e) return false;
    TSpinEditData& d = K(c);
    const int16_t old = d.Value;
    int32_t n = 0;
    const TText kind = ReadNumber(InpLine_GetText(e), n);
    if (kind == TText::Bad) {
        LogDebug("Ctl", "SpinEdit", "A text that is not a number was refused");
        ShowValue(c);
        return false;
    }
    d.Value = Clamp(d, n);
    const bool within = n >= d.Min && n <= d.Max;
    const bool outOfReach = n >= 0 ? n > d.Max : n < d.Min;
    if (kind == TText::Pasted && !within) LogDebug("Ctl", "SpinEdit", "A pasted number was brought within the bounds");
    if (kind == TText::Pasted || Commit || (!within && outOfReach)) ShowValue(c);
    return d.Value != old;
}

// Steps the value, within its bounds; the line shows it.
void StepBy(PCtl c, int32_t Delta) {
    TSpinEditData& d = K(c);
    d.Value = Clamp(d, int32_t(d.Value) + Delta);
    ShowValue(c);
}

// The inner line's filter: a digit, while the line holds at most three.
std::string DigitFilter(PProg, PCtl Sender, std::string_view Key) {
    PCtl line = IsSpinEdit(Sender) ? Edit(Sender) : Sender;
    if (!line || Key.size() != 1 || Key[0] < '0' || Key[0] > '9') return {};
    return InpLine_GetText(line).size() <= 3 ? std::string(Key) : std::string();
}

// ---- Drawing ---------------------------------------------------------------------------------------------

int ArrowX(PCtl c) { return c->Rect.X2 - SpinDragWidth - SpinArrowWidth; }

void DrawPieces(PCtl c) {
    const TSpinEditData& d = K(c);
    const TRect& r = c->Rect;
    PutImageT(ArrowX(c), r.Y1, SkinPiece(CtlSkin.SpinUp, d.State == ssUpHeld, c->Enabled));
    PutImageT(ArrowX(c), r.Y1 + 11, SkinPiece(CtlSkin.SpinDown, d.State == ssDownHeld, c->Enabled));
    PutImageT(r.X2 - SpinDragWidth + 1, r.Y1, SkinPiece(CtlSkin.SpinDrag, d.State == ssDragHeld, c->Enabled));
}

void Draw(PCtl c) {
    if (PCtl e = Edit(c)) {
        e->Enabled = c->Enabled;
        e->Visible = c->Visible;
        InpLine_SetRect(e, c->Rect.X1, c->Rect.Y1, ArrowX(c) - 2);
    }
    if (CtlMayDraw(c)) DrawPieces(c);
}

void RedrawPieces(PCtl c) {
    if (!CtlMayDraw(c)) return;
    HideMouseCtl(c);
    DrawPieces(c);
    ShowMouse();
}

// ---- Holding an arrow or the handle --------------------------------------------------------------------

struct THeld {
    PCtl Ctl = nullptr;
    PProg Owner = nullptr;
    uint32_t Serial = 0;
    int32_t Drag = 0;  // the pointer's motion gathered, upwards positive
    int32_t Fine = 0;  // the value in tenths
    int Sign = 0;      // of Drag div 5, as the pointer shows it
};
THeld gHeld;

bool HeldAlive() { return gHeld.Ctl && CtlAlive(gHeld.Owner, gHeld.Serial, gHeld.Ctl); }

// The pointer stays where it was; over the handle its vertical motion only adds to Drag.
void HeldMotion(int, int DY) {
    if (K(gHeld.Ctl).State == ssDragHeld) gHeld.Drag -= DY;
}

PImage DragCursor(int Sign) { return ScrollCursors[Sign < 0 ? scDown : Sign > 0 ? scUp : scVer]; }

// Rounds tenths to the nearest whole, halves away from zero.
int32_t RoundTenths(int32_t f) { return f >= 0 ? (f + 5) / 10 : -((-f + 5) / 10); }

void Repeat(void* Owner, uint16_t Count) {
    PCtl c = static_cast<PCtl>(Owner);
    if (c != gHeld.Ctl || !HeldAlive()) return;
    TSpinEditData& d = K(c);
    const int32_t steps = std::max<int32_t>(1, Count);
    switch (d.State) {
        case ssDownHeld: d.Value = Clamp(d, int32_t(d.Value) - steps * d.Step); break;
        case ssUpHeld: d.Value = Clamp(d, int32_t(d.Value) + steps * d.Step); break;
        case ssDragHeld: {
            for (int32_t k = 0; k < steps; ++k) {
                gHeld.Fine += gHeld.Drag / 5;
                d.Value = Clamp(d, RoundTenths(gHeld.Fine));
                gHeld.Fine = std::clamp<int32_t>(gHeld.Fine, d.Min * 10, d.Max * 10);
                if ((d.Value == d.Min && gHeld.Drag < 0) || (d.Value == d.Max && gHeld.Drag > 0)) gHeld.Drag = 0;
            }
            const int sign = (gHeld.Drag / 5 > 0) - (gHeld.Drag / 5 < 0);
            if (sign != gHeld.Sign) {
                gHeld.Sign = sign;
                IntSelectCursor(DragCursor(sign), true);
            }
            break;
        }
        default: return;
    }
    ShowValue(c);
    Notify(c);
}

// Holds the pressed piece until the release; false when the spin edit went meanwhile.
bool Hold(PCtl c, uint8_t State, uint16_t Interval, PImage Cursor) {
    TSpinEditData& d = K(c);
    PProg owner = c->Owner;
    const uint32_t serial = owner->Serial;
    d.State = State;
    IntSelectCursor(Cursor, false);
    RedrawPieces(c);
    const THeld outer = gHeld;
    gHeld = THeld{c, owner, serial, 0, int32_t(d.Value) * 10, 0};
    AddTimer(c, Repeat, Interval);
    TrackPointerHeld(c, HeldMotion);
    gHeld = outer;
    IntSelectCursor(KernelCursors[crDefault], false);
    if (!CtlAlive(owner, serial, c)) return false;
    RemoveTimer(c, Repeat);
    d.State = ssIdle;
    RedrawPieces(c);
    return true;
}

// A press on the text goes to the line (its edit menu may paste); the value follows what it holds.
void TextPress(PCtl c, int16_t X, int16_t Y) {
    PCtl e = Edit(c);
    if (!e) return;
    PProg owner = c->Owner;
    const uint32_t serial = owner->Serial;
    InpLine_OnMouse(e, X, Y);
    if (CtlAlive(owner, serial, c) && TakeText(c, false)) Notify(c);
}

void SpinEdit_Mouse(PCtl c, int16_t X, int16_t Y) {
    TSpinEditData& d = K(c);
    if (!c->Enabled) {
        IntSelectCursor(KernelCursors[crNo], false);
        TrackCtlMouse(c, ErasePointer, DrawPointer, PointerOverlaps);
        IntSelectCursor(KernelCursors[crDefault], false);
        return;
    }
    TrackedCtl = c;
    d.Value = Clamp(d, d.Value);
    const TRect& r = c->Rect;
    const int ax = ArrowX(c);
    const bool onArrows = X >= ax && X <= r.X2 - SpinDragWidth - 1;
    PProg owner = c->Owner;
    const uint32_t serial = owner->Serial;
    if (onArrows && (Y >= r.Y1 + 11 || Y <= r.Y1 + 9)) {
        const bool down = Y >= r.Y1 + 11;
        StepBy(c, down ? -d.Step : d.Step);
        Notify(c);
        if (!CtlAlive(owner, serial, c)) return;
        Hold(c, down ? ssDownHeld : ssUpHeld, 4, ScrollCursors[down ? scDown : scUp]);
    } else if (X >= r.X2 - SpinDragWidth + 1) {
        Hold(c, ssDragHeld, 1, ScrollCursors[scVer]);
    } else if (X <= ax - 2) {
        TextPress(c, X, Y);
    } else {
        TrackCtlMouse(c, ErasePointer, DrawPointer, PointerOverlaps);
    }
}

// The inner line's own presses (it lies over the spin edit's text part).
void LineMouse(PCtl e, int16_t X, int16_t Y) {
    if (IsSpinEdit(e->Master)) TextPress(e->Master, X, Y);
    else InpLine_OnMouse(e, X, Y);
}

// The pointer resting on the text shows the spin edit's hint.
void LineHint(PCtl e) {
    if (IsSpinEdit(e->Master)) ReassignPStr(PStr(e->Master->Hint), e->Hint);
}

bool SpinEdit_Key(PCtl c, char Key, char ExtKey) {
    PProg owner = c->Owner;
    const uint32_t serial = owner->Serial;
    bool handled = true;
    if (Key == 0 && (ExtKey == 72 || ExtKey == 80)) {
        StepBy(c, ExtKey == 72 ? K(c).Step : -K(c).Step);
    } else {
        PCtl e = Edit(c);
        if (!e) return false;
        handled = InpLine_OnKey(e, Key, ExtKey);
        if (!CtlAlive(owner, serial, c)) return handled;
        TakeText(c, Key == 13);
    }
    Notify(c);
    return handled;
}

void SpinEdit_Focus(PCtl c, bool Focused) {
    // The focus leaving commits what was typed.
    if (!Focused) TakeText(c, true);
    if (PCtl e = Edit(c)) InpLine_DrawFocus(e, Focused);
    DrawFocusFrame(c, Focused);
}

void SpinEdit_Wheel(PCtl c, int16_t Delta) { StepBy(c, -int32_t(Delta) * K(c).Step); }

void SpinEdit_Destroy(PCtl c) {
    RemoveTimer(c, Repeat);
    if (gHeld.Ctl == c) gHeld.Ctl = nullptr;
    // A line the program keeps after its spin edit went is a line of its own again.
    if (PCtl e = Edit(c)) {
        e->Master = nullptr;
        e->FocusTarget = e;
        e->OnMouse = InpLine_OnMouse;
        e->OnHint = EmptyCtlProc;
        InpLine_SetOnChar(e, nullptr);
    }
    FreeKindData<TSpinEditData>(c);
}

}  // namespace

PCtl SpinEdit_Create(PProg Me, int16_t Min, int16_t Max, int16_t Step, int16_t Value) {
    PCtl c = CreateKindCtl<TSpinEditData>(Me, "SpinEdit_Create");
    if (!c) return nullptr;
    TSpinEditData& d = K(c);
    if (Min > Max) {
        LogError("Ctl", "SpinEdit_Create", "The bounds were given the wrong way round");
        std::swap(Min, Max);
    }
    d.Min = Min, d.Max = Max, d.Step = Step;
    d.Value = Clamp(d, Value);
    if (d.Value != Value) LogError("Ctl", "SpinEdit_Create", "The value lay outside its bounds");
    d.OnChange = NoNotify;
    c->OnMouse = SpinEdit_Mouse;
    c->OnKey = SpinEdit_Key;
    c->OnFocus = SpinEdit_Focus;
    c->OnWheel = SpinEdit_Wheel;
    c->OnDestroy = SpinEdit_Destroy;
    d.Edit = InpLine_Create(Me, std::to_string(d.Value), nullptr);
    if (d.Edit) {
        d.Edit->Master = c;
        d.Edit->FocusTarget = c;
        d.Edit->OnMouse = LineMouse;
        d.Edit->OnHint = LineHint;
        InpLine_SetOnChar(d.Edit, DigitFilter);
        // The focus is the spin edit's, as a control created last holds it, never its line's.
        if (Me->FocusCtl == d.Edit) Me->FocusCtl = c;
    }
    return c;
}

void SpinEdit_Paint(PCtl Ctl, int X1, int Y, int X2) {
    PlaceCtl(Ctl, X1, Y, X2, Y + 20);
    Draw(Ctl);
}

void SpinEdit_Redraw(PCtl Ctl) {
    if (PCtl e = Edit(Ctl)) {
        e->Enabled = Ctl->Enabled;
        e->Visible = Ctl->Visible;
    }
    RedrawCtl(Ctl, Draw);
}

int16_t SpinEdit_GetValue(PCtl Ctl) { return K(Ctl).Value; }

void SpinEdit_SetOnChange(PCtl Ctl, TCtlNotify Proc) { K(Ctl).OnChange = Proc ? Proc : NoNotify; }

}  // namespace kemra
