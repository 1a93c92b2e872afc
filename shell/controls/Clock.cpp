/*
 * Draws a clock face and its hands from a stored time, which changes only when Clock_SetTime is
 * called. A new time does not repaint the face: the old hands are drawn over in the window
 * background and the new ones put in their place. The control is created disabled and without the
 * focus.
 */
#include "shell/controls/Clock.h"

#include <cmath>
#include <numbers>

#include "shell/graphics/Graphics.h"

namespace kemra {

namespace {

TClockData& K(PCtl c) { return KindOf<TClockData>(c); }

struct Face {
    int Cx, Cy, R;
};

Face FaceOf(PCtl c) {
    const TRect& r = c->Rect;
    // The radius comes from the width alone, as Clock_Paint makes the box square. An unplaced
    // clock, with all corners at -1, gets radius 0 and no hands.
    return {(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2, (r.X2 - r.X1) / 2};
}

void PointAt(const Face& f, double angle, int length, int& x, int& y) {
    x = f.Cx + int(std::lround(length * std::cos(angle)));
    // Angles run anticlockwise from three o'clock, but screen Y grows downwards, hence the minus.
    y = f.Cy - int(std::lround(length * std::sin(angle)));
}

void Hand(const Face& f, double angle, int length, uint8_t colour, int thickness) {
    int x, y;
    PointAt(f, angle, length, x, y);
    for (int dy = 0; dy < thickness; ++dy)
        for (int dx = 0; dx < thickness; ++dx) Line(f.Cx + dx, f.Cy + dy, x + dx, y + dy, colour);
}

// The hands in their colours, or all in the window background to erase them.
void DrawHands(PCtl c, bool erase) {
    const TClockData& d = K(c);
    const Face f = FaceOf(c);
    if (f.R <= 0) return;  // a box too small for a face: nothing to point with
    constexpr double pi = std::numbers::pi;
    // All three stay below R, where the marks are. A radius of 36 gives 20, 28 and 33.
    const int hourLen = f.R * 5 / 9, minuteLen = f.R * 7 / 9, secondLen = f.R <= 30 ? f.R - 1 : f.R - 3;
    if (d.ShowSeconds) Hand(f, (15 - d.Second) * pi / 30, secondLen, erase ? WindowBG : d.SecondColour, 1);
    Hand(f, (15 - d.Minute) * pi / 30, minuteLen, erase ? WindowBG : d.MinuteColour, 1);
    // Minutes move the hour hand on: 14:30 gives (3 - 14.5) x 30 = -345 degrees, the same as 15,
    // halfway between two and three. Hours above 12 need no reduction, since the angle simply goes
    // round again.
    Hand(f, (3 - (d.Hour + d.Minute / 60.0)) * pi / 6, hourLen, erase ? WindowBG : d.HourColour, f.R > 30 ? 2 : 1);
}

void DrawFace(PCtl c) {
    const TClockData& d = K(c);
    const TRect& r = c->Rect;
    Bar(r.X1, r.Y1, r.X2, r.Y2, WindowBG);
    const Face f = FaceOf(c);
    if (f.R <= 0) return;
    constexpr double pi = std::numbers::pi;
    const bool big = f.R > 30;
    for (int i = 1; i <= 12; ++i) {
        int x, y;
        PointAt(f, (3 - i) * pi / 6, f.R, x, y);
        const uint8_t colour = i % 3 == 0 ? d.HourColour : d.MinuteColour;
        if (big) Bar(x, y, x + 1, y + 1, colour);
        else PutPixel(x, y, colour);
    }
    if (big)
        for (int i = 0; i < 60; ++i) {
            // These places already have the larger hour marks.
            if (i % 5 == 0) continue;
            int x, y;
            PointAt(f, (15 - i) * pi / 30, f.R, x, y);
            PutPixel(x, y, d.SecondColour);
        }
}

void Clock_Draw(PCtl c) {
    if (!CtlMayDraw(c)) return;
    DrawFace(c);
    DrawHands(c, false);
}

void Clock_Destroy(PCtl c) { FreeKindData<TClockData>(c); }

}  // namespace

PCtl Clock_Create(PProg Me, int Hour, int Minute, int Second, bool ShowSeconds) {
    PCtl c = CreateKindCtl<TClockData>(Me, "Clock_Create");
    if (!c) return nullptr;
    TClockData& d = K(c);
    d.Hour = int16_t(Hour);
    d.Minute = int16_t(Minute);
    d.Second = int16_t(Second);
    d.HourColour = Text;
    d.MinuteColour = TextComment;
    d.SecondColour = TextDisabled;
    d.ShowSeconds = ShowSeconds ? 1 : 0;
    c->Enabled = 0;
    c->FocusTarget = nullptr;
    // Drops the focus if creating the control gave it to the clock.
    if (Me->FocusCtl == c) Me->FocusCtl = nullptr;
    SetRect(-1, -1, -1, -1, c->Rect);
    c->OnDestroy = Clock_Destroy;
    return c;
}

void Clock_Paint(PCtl Ctl, int X1, int Y, int X2) {
    // A box given backwards is taken as empty: the face stays square and never turns inside out.
    if (X2 < X1) X2 = X1;
    PlaceCtl(Ctl, X1, Y, X2, Y + X2 - X1);
    Clock_Draw(Ctl);
}

void Clock_SetTime(PCtl Ctl, int Hour, int Minute, int Second) {
    TClockData& d = K(Ctl);
    // Asked once, so that hiding and showing the mouse stay paired.
    const bool draw = CtlSetterMayDraw(Ctl);
    if (draw) {
        HideMouseCtl(Ctl);
        // Must come before the new time is stored: DrawHands finds the old hands from the old
        // fields.
        DrawHands(Ctl, true);
    }
    d.Hour = int16_t(Hour);
    d.Minute = int16_t(Minute);
    d.Second = int16_t(Second);
    if (draw) {
        DrawHands(Ctl, false);
        ShowMouse();
    }
}

void Clock_GetTime(PCtl Ctl, int& Hour, int& Minute, int& Second) {
    const TClockData& d = K(Ctl);
    Hour = d.Hour;
    Minute = d.Minute;
    Second = d.Second;
}

}  // namespace kemra
