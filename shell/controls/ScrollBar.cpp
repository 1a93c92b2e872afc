#include "shell/controls/ScrollBar.h"

#include <algorithm>

#include "shell/controls/CtlSkins.h"

namespace kemra {

namespace {

enum : int { kNone = 0, kTrack = 1, kUp = 2, kDown = 3 };

TScrollBarData& K(PCtl c) { return KindOf<TScrollBarData>(c); }

// The bar being held: its part, the frozen pointer and the displacement gathered since.
struct THeld {
    PCtl Bar = nullptr;
    PProg Owner = nullptr;
    uint32_t Serial = 0;
    int Part = kNone;
    int Drag = 0;
    int DragSign = 0;
};
THeld gHeld;

bool HeldAlive() { return gHeld.Bar && CtlAlive(gHeld.Owner, gHeld.Serial, gHeld.Bar); }
int PressedPart(PCtl c) { return gHeld.Bar == c && K(c).Pressed ? gHeld.Part : kNone; }

// Length along the bar (L) and of the track between the arrows (L - 32).
int Along(PCtl c) { return K(c).Vertical ? c->Rect.Y2 - c->Rect.Y1 : c->Rect.X2 - c->Rect.X1; }
int TrackLen(PCtl c) { return Along(c) - 32; }

// Rounds a non-negative ratio to the nearest whole.
int64_t RoundDiv(int64_t a, int64_t b) { return a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b)); }

int32_t LastPos(const TScrollBarData& d) { return std::max<int32_t>(1, d.Max - d.Page + 1); }

// The screen rectangle of offsets From .. To along the bar, across its whole thickness.
TRect Span(PCtl c, int From, int To) {
    const TRect& r = c->Rect;
    TRect s;
    if (K(c).Vertical) SetRect(r.X1, r.Y1 + From, r.X2, r.Y1 + To, s);
    else SetRect(r.X1 + From, r.Y1, r.X1 + To, r.Y2, s);
    return s;
}

void ComputeThumb(PCtl c) {
    const TScrollBarData& d = K(c);
    const int from = ScrollPosToPixel(c, d.Pos - 1), to = ScrollPosToPixel(c, d.Pos + d.Page + d.Extra - 1);
    K(c).ThumbRect = Span(c, from, std::max(from, to));
}

int ThumbLength(PCtl c) {
    const TRect& t = K(c).ThumbRect;
    return K(c).Vertical ? t.Y2 - t.Y1 : t.X2 - t.X1;
}

// Extra grows until the thumb reaches its minimum length. A track too short to hold that length
// keeps the thumb's own length; the smallest Extra is searched, not counted up one by one, so a
// huge range costs no more than a small one.
void FitThumb(PCtl c) {
    TScrollBarData& d = K(c);
    d.Extra = 0;
    ComputeThumb(c);
    if (ThumbLength(c) >= MinThumbLength || TrackLen(c) <= MinThumbLength) return;
    uint32_t lo = 1, hi = UINT16_MAX;
    while (lo < hi) {
        const uint32_t mid = (lo + hi) / 2;
        d.Extra = uint16_t(mid);
        ComputeThumb(c);
        if (ThumbLength(c) >= MinThumbLength) hi = mid;
        else lo = mid + 1;
    }
    d.Extra = uint16_t(lo);
    ComputeThumb(c);
}

// Track rows (columns) From .. To; Below: the part below (right of) the thumb, whose pattern is
// counted from the bar's far end.
void DrawTrack(PCtl c, int From, int To, bool Below) {
    const TScrollBarData& d = K(c);
    const TImageSet& set = d.Vertical ? CtlSkin.ScrVer : CtlSkin.ScrHor;
    const int l = Along(c);
    for (int o = std::max(From, 15); o <= std::min(To, l - 15); ++o) {
        const bool second = ((Below ? l - 15 - o : o - 15) % 2) == 0;
        const TImage* piece = SkinPiece(set, second, c->Enabled);
        if (d.Vertical) PutImage(c->Rect.X1, c->Rect.Y1 + o, piece);
        else PutImage(c->Rect.X1 + o, c->Rect.Y1, piece);
    }
}

void DrawThumb(PCtl c) {
    const TScrollBarData& d = K(c);
    const TRect& t = d.ThumbRect;
    const bool pressed = PressedPart(c) == kTrack;
    if (ThumbEndSkin) {
        if (d.Vertical)
            SkinBarV(t.X1, t.Y1, t.Y2, SkinPiece(CtlSkin.ScrThumbUp, pressed, c->Enabled),
                     SkinPiece(CtlSkin.ScrThumbDown, pressed, c->Enabled));
        else
            SkinBarH(t.X1, t.Y1, t.X2, SkinPiece(CtlSkin.ScrThumbLeft, pressed, c->Enabled),
                     SkinPiece(CtlSkin.ScrThumbRight, pressed, c->Enabled));
    } else if (!c->Enabled) {
        Panel3D(t.X1, t.Y1, t.X2, t.Y2, TextDisabled, TextDisabled, WindowBG);
    } else if (pressed) {
        Panel3D(t.X1, t.Y1, t.X2, t.Y2, ActDark3D, ActLight3D, Act3D);
    } else {
        Panel3D(t.X1, t.Y1, t.X2, t.Y2, Light3D, Dark3D, Face3D);
    }
    if (!ThumbGripSkin) return;
    const TImage* grip = SkinPiece(d.Vertical ? CtlSkin.ScrVGrip : CtlSkin.ScrHGrip, pressed, c->Enabled);
    const int gw = ImageWidth(grip), gh = ImageHeight(grip);
    // A thumb shorter than its grip goes without.
    if (gw > t.X2 - t.X1 + 1 || gh > t.Y2 - t.Y1 + 1) return;
    const int s = pressed ? 1 : 0;
    PutImageT(t.X1 + (t.X2 - t.X1 + 1 - gw) / 2 + s, t.Y1 + (t.Y2 - t.Y1 + 1 - gh) / 2 + s, grip);
}

// The thumb's first and last offset along the bar.
int ThumbFrom(PCtl c) { return K(c).Vertical ? K(c).ThumbRect.Y1 - c->Rect.Y1 : K(c).ThumbRect.X1 - c->Rect.X1; }
int ThumbTo(PCtl c) { return K(c).Vertical ? K(c).ThumbRect.Y2 - c->Rect.Y1 : K(c).ThumbRect.X2 - c->Rect.X1; }

void FullDraw(PCtl c) {
    if (!CtlMayDraw(c)) return;
    TScrollBarData& d = K(c);
    d.Scrollable = d.Page < d.Max && d.Pos > 0 && d.Pos + d.Page - 1 <= d.Max;
    FitThumb(c);
    const int part = PressedPart(c);
    const TImageSet& up = d.Vertical ? CtlSkin.ScrUp : CtlSkin.ScrLeft;
    const TImageSet& down = d.Vertical ? CtlSkin.ScrDown : CtlSkin.ScrRight;
    const int l = Along(c);
    // Between the arrows first: arrows of a bar shorter than both keep their place on top.
    if (d.Scrollable && TrackLen(c) > 0) {
        DrawThumb(c);
        DrawTrack(c, 16, ThumbFrom(c) - 1, false);
        DrawTrack(c, ThumbTo(c) + 1, ScrollPosToPixel(c, d.Max + d.Extra), true);
        DrawTrack(c, 15, 15, false);
        DrawTrack(c, l - 15, l - 15, true);
    } else if (l - 15 >= 15) {
        const TRect s = Span(c, 15, l - 15);
        const uint8_t bg = c->Owner->ClientBG;
        DrawWinBG(s.X1, s.Y1, s.X2, s.Y2, bg == 1 || bg == 3, false);
    }
    PutImageT(d.UpRect.X1, d.UpRect.Y1, SkinPiece(up, part == kUp, c->Enabled && d.Pos > 1));
    PutImageT(d.DownRect.X1, d.DownRect.Y1, SkinPiece(down, part == kDown, c->Enabled && d.Pos + d.Page - 1 < d.Max));
}

void Notify(PCtl c) { K(c).OnChange(c->Owner, NotifySender(c)); }

// Moves by Delta tenths; redraws what changed and tells the owner. False when the bar went with
// its window in the owner's change procedure.
bool ScrollBy(PCtl c, int32_t Delta) {
    TScrollBarData& d = K(c);
    const int32_t old = d.Pos, last = LastPos(d);
    d.Fine = std::clamp<int32_t>(d.Fine + Delta, 10, last * 10);
    d.Pos = int32_t(RoundDiv(d.Fine, 10));
    if (d.Pos == old) return true;
    if (CtlMayDraw(c)) {
        HideMouseCtl(c);
        const bool ends = old == 1 || old == last || d.Pos == 1 || d.Pos == last;
        if (ends || !d.Scrollable || TrackLen(c) <= 0) {
            FullDraw(c);
        } else {
            const int oldFrom = ThumbFrom(c), oldTo = ThumbTo(c);
            const TRect& t = d.ThumbRect;
            Bar(t.X1, t.Y1, t.X2, t.Y2, WindowBG);
            ComputeThumb(c);
            DrawThumb(c);
            if (Delta <= 0) DrawTrack(c, ThumbTo(c) + 1, oldTo, true);
            else DrawTrack(c, oldFrom, ThumbFrom(c) - 1, false);
        }
        ShowMouse();
    }
    PProg owner = c->Owner;
    const uint32_t serial = owner->Serial;
    Notify(c);
    return CtlAlive(owner, serial, c);
}

bool ScrollTo(PCtl c, int32_t Pos) { return ScrollBy(c, Pos * 10 - K(c).Fine); }

// ---- Holding the bar -------------------------------------------------------------------------------

PImage AxisCursor(PCtl c, int Sign) {
    const bool v = K(c).Vertical;
    if (Sign < 0) return ScrollCursors[v ? scUp : scLeft];
    if (Sign > 0) return ScrollCursors[v ? scDown : scRight];
    return ScrollCursors[v ? scVer : scHor];
}

// The pointer stays where it was: its motion only adds to Drag.
void HeldMotion(int DX, int DY) {
    gHeld.Drag += K(gHeld.Bar).Vertical ? DY : DX;
    const int sign = (gHeld.Drag / 5 > 0) - (gHeld.Drag / 5 < 0);
    if (gHeld.Part == kTrack && sign != gHeld.DragSign) {
        gHeld.DragSign = sign;
        IntSelectCursor(AxisCursor(gHeld.Bar, sign), false);
    }
}

void Repeat(void* Owner, uint16_t Count) {
    PCtl c = static_cast<PCtl>(Owner);
    if (c != gHeld.Bar || !HeldAlive()) return;
    TScrollBarData& d = K(c);
    switch (gHeld.Part) {
        case kUp:
            if (d.Pos > 1) ScrollBy(c, -2 * int32_t(Count));
            break;
        case kDown:
            if (d.Pos + d.Page - 1 < d.Max) ScrollBy(c, 2 * int32_t(Count));
            break;
        case kTrack: {
            if (gHeld.Drag == 0) break;
            const int32_t hi = LastPos(d) * 10;
            int64_t f = int64_t(d.Fine) + int64_t(Count) * (gHeld.Drag / 5);
            if (f <= 10 || f >= hi) gHeld.Drag = 0;
            f = std::clamp<int64_t>(f, 10, hi);
            const int32_t to = int32_t(RoundDiv(f, 10));
            if (to != d.Pos) {
                // The pointer rides on the thumb.
                const int move = ScrollPosToPixel(c, to - 1) - ScrollPosToPixel(c, d.Pos - 1);
                const bool shown = PointerShown;
                if (shown) ErasePointer(MouseX, MouseY);
                if (d.Vertical) MouseY = int16_t(MouseY + move);
                else MouseX = int16_t(MouseX + move);
                HoldPointerAt(MouseX, MouseY);
                if (shown) DrawPointer(MouseX, MouseY);
            }
            ScrollBy(c, int32_t(f) - d.Fine);
            break;
        }
        default: break;
    }
}

// A press on the track outside the thumb centres the thumb on the press.
bool JumpTo(PCtl c, int Offset) {
    TScrollBarData& d = K(c);
    const int track = TrackLen(c);
    const int t = ScrollPosToPixel(c, d.Page + d.Extra) - ScrollPosToPixel(c, 0);
    const int off = std::clamp(Offset - 16 - t / 2, 0, std::max(0, track - t));
    // The unit at that pixel of the track, as the thumb is placed: the ends of the track reach the
    // ends of the range, and a thumb of no length divides nothing.
    const int64_t pos = RoundDiv(int64_t(off) * (int64_t(d.Max) + d.Extra), std::max(1, track));
    d.Pos = int32_t(std::clamp<int64_t>(pos + 1, 1, LastPos(d)));
    d.Fine = d.Pos * 10;
    PProg owner = c->Owner;
    const uint32_t serial = owner->Serial;
    Notify(c);
    return CtlAlive(owner, serial, c);
}

void ScrollBar_Mouse(PCtl c, int16_t X, int16_t Y) {
    TScrollBarData& d = K(c);
    PProg owner = c->Owner;
    const uint32_t serial = owner->Serial;
    if (!c->Enabled || !d.Scrollable) {
        IntSelectCursor(KernelCursors[crNo], false);
        TrackCtlMouse(c, ErasePointer, DrawPointer, PointerOverlaps);
        IntSelectCursor(KernelCursors[crDefault], false);
        return;
    }
    TrackedCtl = c;
    int part = kTrack;
    if (PointInRect(X, Y, d.UpRect)) part = kUp;
    else if (PointInRect(X, Y, d.DownRect)) part = kDown;
    // A bar too short for a track has only its arrows.
    if (part == kTrack && TrackLen(c) <= 0) return;
    if (part == kTrack && !PointInRect(X, Y, d.ThumbRect)) {
        if (!JumpTo(c, d.Vertical ? Y - c->Rect.Y1 : X - c->Rect.X1)) return;
    }
    const THeld outer = gHeld;
    gHeld = THeld{c, owner, serial, part, 0, 0};
    d.Fine = d.Pos * 10;
    bool alive = true;
    if (part == kTrack) IntSelectCursor(AxisCursor(c, 0), false);
    else IntSelectCursor(AxisCursor(c, part == kUp ? -1 : 1), false);
    if (part == kUp) alive = ScrollBy(c, -10);
    if (part == kDown) alive = ScrollBy(c, 10);
    if (alive) {
        K(c).Pressed = 1;
        AddTimer(c, Repeat, 1);
        FullDraw(c);
        gHeld.Drag = 0;
        TrackPointerHeld(c, HeldMotion);
        alive = CtlAlive(owner, serial, c);
    }
    IntSelectCursor(KernelCursors[crDefault], false);
    gHeld = outer;
    if (!alive) return;
    RemoveTimer(c, Repeat);
    K(c).Pressed = 0;
    HideMouseCtl(c);
    FullDraw(c);
    ShowMouse();
}

bool ScrollBar_Key(PCtl c, char Key, char ExtKey) {
    if (Key != 0) return false;
    TScrollBarData& d = K(c);
    d.Fine = d.Pos * 10;
    // A page of one unit still moves by one.
    const int32_t page = std::max<int32_t>(1, d.Page - 1);
    switch (uint8_t(ExtKey)) {
        case 71: ScrollTo(c, 1); return true;
        case 72:
        case 75:
            if (d.Pos >= 2) ScrollBy(c, -10);
            return true;
        case 73:
            if (d.Pos >= d.Page) ScrollBy(c, -page * 10);
            else ScrollTo(c, 1);
            return true;
        case 80:
        case 77:
            if (d.Pos + d.Page - 1 < d.Max) ScrollBy(c, 10);
            return true;
        case 79: ScrollTo(c, LastPos(d)); return true;
        case 81:
            if (d.Pos + d.Page < LastPos(d)) ScrollBy(c, page * 10);
            else ScrollTo(c, LastPos(d));
            return true;
        default: return false;
    }
}

void ScrollBar_Destroy(PCtl c) {
    RemoveTimer(c, Repeat);
    if (gHeld.Bar == c) gHeld.Bar = nullptr;
    FreeKindData<TScrollBarData>(c);
}

}  // namespace

int ScrollPosToPixel(PCtl Bar, int32_t V) {
    const TScrollBarData& d = K(Bar);
    const int64_t units = int64_t(d.Max) + d.Extra, track = TrackLen(Bar);
    if (units <= 0 || track <= 0) return 16;
    return int(RoundDiv(int64_t(V) * track, units)) + 16;
}

PCtl ScrollBar_Create(PProg Me, int16_t Max, int16_t Page, int16_t Pos, uint8_t Vertical, TCtlNotify OnChange) {
    PCtl c = CreateKindCtl<TScrollBarData>(Me, "ScrollBar_Create");
    if (!c) return nullptr;
    TScrollBarData& d = K(c);
    d.Vertical = Vertical ? 1 : 0;
    d.OnChange = OnChange ? OnChange : NoNotify;
    d.Max = Max, d.Page = Page, d.Pos = Pos;
    d.Fine = 10;
    c->OnMouse = ScrollBar_Mouse;
    c->OnKey = ScrollBar_Key;
    c->OnDestroy = ScrollBar_Destroy;
    return c;
}

PCtl ScrollBar_CreateSide(PProg Me, PCtl Owner, TCtlNotify OnChange) {
    PCtl bar = ScrollBar_Create(Me, 0, 0, 0, 1, OnChange);
    if (!bar) return nullptr;
    bar->Master = Owner;
    bar->FocusTarget = Owner;
    bar->AutoRedraw = 0;
    return bar;
}

void DrawFocusFrameWithBar(PCtl Ctl, bool Focused) {
    Ctl->Rect.X2 = int16_t(Ctl->Rect.X2 + 16);
    DrawFocusFrame(Ctl, Focused);
    Ctl->Rect.X2 = int16_t(Ctl->Rect.X2 - 16);
}

void ScrollBar_SetRect(PCtl Bar, int X1, int Y1, int X2, int Y2) {
    TScrollBarData& d = K(Bar);
    SetRect(X1, Y1, X2, Y2, Bar->Rect);
    if (d.Vertical) {
        SetRect(X1, Y1, X2, Y1 + 14, d.UpRect);
        SetRect(X1, Y2 - 14, X2, Y2, d.DownRect);
    } else {
        SetRect(X1, Y1, X1 + 14, Y2, d.UpRect);
        SetRect(X2 - 14, Y1, X2, Y2, d.DownRect);
    }
    FullDraw(Bar);
}

void ScrollBar_SetParams(PCtl Bar, int32_t Max, int32_t Page, int32_t Pos) {
    TScrollBarData& d = K(Bar);
    d.Max = Max, d.Page = Page, d.Pos = Pos;
    d.Fine = int32_t(Pos) * 10;
    if (CtlSetterMayDraw(Bar)) SetterRedraw(Bar, FullDraw);
    else d.Extra = 0;
}

int16_t ScrollBar_GetPos(PCtl Bar) { return int16_t(K(Bar).Pos & 0xFFFF); }

}  // namespace kemra
