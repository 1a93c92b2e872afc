#include "shell/controls/Slider.h"

#include <algorithm>
#include <cmath>

#include "shell/controls/CtlSkins.h"
#include "shell/graphics/Graphics.h"

namespace kemra {

namespace {

TSliderData& K(PCtl c) { return KindOf<TSliderData>(c); }

// Without "track.bmp" the thumb is a drawn panel this many pixels either side of its middle, so the
// slider stays usable.
constexpr int kDrawnHalf = 4;

bool ThumbSkinned() { return ImageHeight(CtlSkin.Track.P2) > 1; }
int HalfWidth() { return ThumbSkinned() ? TrackHalfWidth : kDrawnHalf; }

// An empty or upside-down range has one value, Min.
int Range(const TSliderData& d) { return std::max(0, int(d.Max) - int(d.Min)); }

// Upper bound first: a range upside down keeps Min.
int16_t Clamp(const TSliderData& d, int V) { return int16_t(std::max<int>(std::min<int>(V, d.Max), d.Min)); }

void Stroke(PCtl c, int x, int ya, int yb) {
    const uint8_t inner = c->Enabled ? Lines : Disabled, ends = c->Enabled ? Lines2 : Disabled2;
    if (yb - ya >= 2) Line(x, ya + 1, x, yb - 1, inner);
    PutPixel(x, ya, ends);
    PutPixel(x, yb, ends);
}

void EraseThumb(PCtl c) {
    const int x = SliderThumbX(c, K(c).Pos), thw = HalfWidth();
    const uint8_t bg = c->Owner->ClientBG;
    DrawWinBG(x - thw, c->Rect.Y1, x + thw, c->Rect.Y2, bg == 1 || bg == 3, true);
}

void DrawThumb(PCtl c) {
    const TSliderData& d = K(c);
    const int x = SliderThumbX(c, d.Pos);
    const TRect& r = c->Rect;
    if (ThumbSkinned()) {
        PutImageT(x - TrackHalfWidth, r.Y1, SkinPiece(CtlSkin.Track, d.Pressed, c->Enabled));
    } else if (!c->Enabled) {
        Panel3D(x - kDrawnHalf, r.Y1, x + kDrawnHalf, r.Y2, TextDisabled, TextDisabled, WindowBG);
    } else if (d.Pressed) {
        Panel3D(x - kDrawnHalf, r.Y1, x + kDrawnHalf, r.Y2, ActDark3D, ActLight3D, Act3D);
    } else {
        Panel3D(x - kDrawnHalf, r.Y1, x + kDrawnHalf, r.Y2, Light3D, Dark3D, Face3D);
    }
}

void Draw(PCtl c) {
    if (!CtlMayDraw(c)) return;
    const TSliderData& d = K(c);
    const TRect& r = c->Rect;
    const int half = (r.X2 - r.X1) / 2, thw = HalfWidth();
    if (d.Style == ssWedge) {
        const int mid = (r.Y2 - r.Y1) / 2 + r.Y1;
        const double grow = half > 0 ? 6.0 / half : 0.0;
        double h = 2.0;
        for (int k = 0; k <= half; ++k, h += grow) {
            const int dh = int(std::lround(h));
            Stroke(c, r.X1 + 2 * k, mid - dh, mid + dh);
        }
    } else {
        for (int k = 0; k <= half; ++k) Stroke(c, r.X1 + 2 * k, r.Y1 + 4, r.Y2 - 4);
    }
    if (d.Ticks == 1) {
        const int range = Range(d);
        const double step = range > 0 ? double(std::max(0, half - thw - 1)) / range : 0.0;
        for (int k = 0; k <= range; ++k) Stroke(c, r.X1 + thw + 2 * int(std::lround(k * step)) + 1, r.Y1, r.Y2);
    }
    DrawThumb(c);
}

// Pos := V with the thumb moved on the screen (the pointer is off the screen or hidden by the caller).
void MoveThumb(PCtl c, int16_t V) {
    if (CtlMayDraw(c)) EraseThumb(c);
    K(c).Pos = V;
    Draw(c);
}

// The slider being held and the row the pointer is kept on.
struct THeld {
    PCtl Ctl = nullptr;
    PProg Owner = nullptr;
    uint32_t Serial = 0;
    int16_t Y = 0;
    bool Moving = false;  // a change is being told: the pointer drawn meanwhile only shows
};
THeld gHeld;

bool HeldAlive() { return gHeld.Ctl && CtlAlive(gHeld.Owner, gHeld.Serial, gHeld.Ctl); }

void HeldAfter(int16_t& X, int16_t& Y) {
    if (HeldAlive() && !gHeld.Moving) {
        PCtl c = gHeld.Ctl;
        X = int16_t(std::clamp<int>(X, c->Rect.X1, c->Rect.X2));
        Y = gHeld.Y;
        const int16_t v = int16_t(SliderValueAt(c, X));
        if (v != K(c).Pos) {
            gHeld.Moving = true;
            MoveThumb(c, v);
            K(c).OnChange(c->Owner, c);
            gHeld.Moving = false;
        }
    }
    DrawPointer(X, Y);
}

void Slider_Mouse(PCtl c, int16_t X, int16_t) {
    TrackedCtl = c;
    PProg owner = c->Owner;
    const uint32_t serial = owner->Serial;
    if (CtlMayDraw(c)) EraseThumb(c);
    K(c).Pos = int16_t(SliderValueAt(c, X));
    // Told also when the value stays: a click confirms it.
    K(c).OnChange(owner, c);
    if (!CtlAlive(owner, serial, c)) return;
    K(c).Pressed = 1;
    Draw(c);
    const THeld outer = gHeld;
    gHeld = THeld{c, owner, serial, MouseY, false};
    TrackCtlMouse(c, ErasePointer, HeldAfter, PointerOverlaps);
    gHeld = outer;
    if (!CtlAlive(owner, serial, c)) return;
    K(c).Pressed = 0;
    HideMouseCtl(c);
    MoveThumb(c, K(c).Pos);
    ShowMouse();
}

bool Slider_Key(PCtl c, char Key, char ExtKey) {
    if (Key != 0) return false;
    const TSliderData& d = K(c);
    int v;
    switch (uint8_t(ExtKey)) {
        case 71: v = d.Min; break;
        case 72:
        case 75: v = d.Pos - 1; break;
        case 77:
        case 80: v = d.Pos + 1; break;
        case 79: v = d.Max; break;
        default: return false;
    }
    const int16_t to = Clamp(d, v);
    if (to == d.Pos) return true;
    HideMouseCtl(c);
    MoveThumb(c, to);
    ShowMouse();
    K(c).OnChange(c->Owner, c);
    return true;
}

void Slider_Destroy(PCtl c) {
    if (gHeld.Ctl == c) gHeld.Ctl = nullptr;
    FreeKindData<TSliderData>(c);
}

}  // namespace

int SliderThumbX(PCtl Ctl, int V) {
    const TSliderData& d = K(Ctl);
    const TRect& r = Ctl->Rect;
    const int thw = HalfWidth(), half = (r.X2 - r.X1) / 2, range = Range(d);
    // An empty range divides nothing, and a slider no wider than its thumb has no track: the
    // thumb sits at the start.
    if (range == 0 || half <= thw) return r.X1 + thw;
    return r.X1 + thw + 2 * int(std::lround(double(V - d.Min) * (half - thw) / range));
}

int SliderValueAt(PCtl Ctl, int X) {
    const TSliderData& d = K(Ctl);
    const TRect& r = Ctl->Rect;
    const int thw = HalfWidth(), span = r.X2 - r.X1 - 2 * thw;
    // A slider no wider than its thumb has nowhere to slide.
    if (span <= 0 || Range(d) == 0) return d.Min;
    const int x = std::clamp(X, r.X1 + thw, r.X2 - thw);
    return Clamp(d, int(std::lround(double(x - r.X1 - thw) * Range(d) / span + d.Min)));
}

PCtl Slider_Create(PProg Me, int16_t Min, int16_t Max, int16_t Pos, uint8_t Style, uint8_t Ticks, TCtlNotify OnChange) {
    PCtl c = CreateKindCtl<TSliderData>(Me, "Slider_Create");
    if (!c) return nullptr;
    TSliderData& d = K(c);
    d.Style = Style == ssWedge ? ssWedge : ssEven;
    d.Min = Min;
    d.Max = Max;
    // A thumb outside the range would be drawn outside the slider.
    d.Pos = Clamp(d, Pos);
    d.Ticks = Ticks ? 1 : 0;
    d.OnChange = OnChange ? OnChange : NoNotify;
    c->OnMouse = Slider_Mouse;
    c->OnKey = Slider_Key;
    c->OnDestroy = Slider_Destroy;
    return c;
}

void Slider_Paint(PCtl Ctl, int X1, int Y, int X2) {
    PlaceCtl(Ctl, X1, Y, X2 - ((X2 - X1) & 1), Y + 20);
    Draw(Ctl);
}

void Slider_SetPos(PCtl Ctl, int16_t V) {
    const int16_t to = Clamp(K(Ctl), V);
    if (!CtlSetterMayDraw(Ctl)) {
        K(Ctl).Pos = to;
        return;
    }
    HideMouseCtl(Ctl);
    MoveThumb(Ctl, to);
    ShowMouse();
}

int16_t Slider_GetPos(PCtl Ctl) { return K(Ctl).Pos; }

void Slider_Redraw(PCtl Ctl) { RedrawCtl(Ctl, Draw); }

}  // namespace kemra
