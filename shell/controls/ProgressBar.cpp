/*
 * Draws a progress bar as vertical lines up to a position, or as diagonal stripes that a timer
 * keeps moving. Range, position and busy flag live in the control's kind data, set up by
 * Progress_Create and freed by Progress_Destroy. Progress_Draw paints the whole bar from that
 * data, while Progress_SetPos and Progress_Step touch only the changed part where they can. Full
 * and partial drawing both take their columns from ProgressPosToX, so they agree.
 */
#include "shell/controls/ProgressBar.h"

#include <algorithm>

namespace kemra {

namespace {

TProgressData& K(PCtl c) { return KindOf<TProgressData>(c); }

void BusyTick(void* Owner, uint16_t Count);

// The stripes of a busy bar at column x.
void BusyColumn(int x, int y1, int y2, int pos) {
    for (int y = y1; y <= y2; ++y) PutPixel(x, y, (x + y + pos) % 5 == 0 ? TextComment : TextDisabled);
}

// The position lines from x1 to x2, on the columns an odd distance from the bar's left edge.
void PosLines(const TRect& r, int x1, int x2) {
    for (int x = std::max(x1, r.X1 + 3); x <= x2; ++x)
        if ((x - r.X1) % 2 != 0) Line(x, r.Y1 + 3, x, r.Y2 - 3, TextComment);
}

void Progress_Draw(PCtl c) {
    if (!CtlMayDraw(c)) return;
    const TProgressData& d = K(c);
    const TRect& r = c->Rect;
    // A busy bar's Pos also reaches Max as it cycles, so Busy is ruled out first.
    const bool full = !d.Busy && d.Pos >= d.Max;
    Rectangle(r.X1, r.Y1, r.X2, r.Y2, TextComment);
    Rectangle(r.X1 + 1, r.Y1 + 1, r.X2 - 1, r.Y2 - 1, WindowBG);
    Bar(r.X1 + 2, r.Y1 + 2, r.X2 - 2, r.Y2 - 2, full ? Act3D : TextDisabled);
    if (d.Busy) {
        for (int x = r.X1 + 3; x <= r.X2 - 3; ++x)
            for (int y = r.Y1 + 3; y <= r.Y2 - 3; ++y)
                if ((x + y + d.Pos) % 5 == 0) PutPixel(x, y, TextComment);
    } else if (d.Pos != d.Min) {
        PosLines(r, r.X1 + 3, ProgressPosToX(r, d, d.Pos));
    }
}

void Progress_Destroy(PCtl c) {
    // BusyTick reads the kind data, so its timer goes before that data is freed.
    if (K(c).Busy) RemoveTimer(c, BusyTick);
    FreeKindData<TProgressData>(c);
}

void BusyTick(void* Owner, uint16_t Count) {
    PCtl c = static_cast<PCtl>(Owner);
    // After a long pause the stripes only need to move once across the bar.
    const int steps = std::min<int>(Count, std::max(1, c->Rect.X2 - c->Rect.X1));
    for (int i = 0; i < steps; ++i) Progress_Step(c);
}

}  // namespace

int ProgressPosToX(const TRect& R, const TProgressData& D, int V) {
    const int inner = R.X2 - R.X1 - 6;
    if (D.Max <= D.Min) return V >= D.Max ? R.X1 + 3 + inner : R.X1 + 3;
    // V outside the range is held to its ends. With edges 10 and 210 and range 0 .. 100, V = 50
    // gives 194 * 50 / 100 = 97, so x = 110.
    const int64_t span = int64_t(D.Max) - D.Min, at = std::clamp<int64_t>(int64_t(V) - D.Min, 0, span);
    return R.X1 + int(int64_t(inner) * at / span) + 3;
}

PCtl Progress_Create(PProg Me, int16_t Min, int16_t Max, int16_t Pos, uint8_t Busy) {
    PCtl c = CreateKindCtl<TProgressData>(Me, "Progress_Create");
    if (!c) return nullptr;
    TProgressData& d = K(c);
    d.Busy = Busy ? 1 : 0;
    if (d.Busy) {
        d.Min = 1, d.Max = 5, d.Pos = 1;
        AddTimer(c, BusyTick, 1);
    } else {
        // Min 9, Max 3 becomes 9 .. 10; Min 32767 becomes 32766 .. 32767, as Max could not go
        // higher.
        d.Min = Min;
        // The widest range that still has Max above Min.
        if (Min >= Max) d.Min = std::min<int16_t>(Min, INT16_MAX - 1), Max = int16_t(d.Min + 1);
        d.Max = Max;
        d.Pos = Pos;
    }
    c->Enabled = 0;
    c->OnDestroy = Progress_Destroy;
    return c;
}

void Progress_Paint(PCtl Ctl, int X1, int Y, int X2) {
    PlaceCtl(Ctl, X1, Y, X2, Y + 21);
    Progress_Draw(Ctl);
}

void Progress_SetPos(PCtl Ctl, int16_t Pos) {
    TProgressData& d = K(Ctl);
    const int16_t old = d.Pos;
    d.Pos = Pos > d.Max ? d.Min : Pos;
    if (!CtlSetterMayDraw(Ctl) || d.Pos == old) return;
    const TRect& r = Ctl->Rect;
    HideMouseCtl(Ctl);
    // A full bar has its own background: leaving or reaching the end redraws it all.
    // Values below Min show one line at the left edge: they too redraw it all.
    if (d.Busy || d.Pos >= d.Max || old >= d.Max || d.Pos < d.Min || old < d.Min) {
        Progress_Draw(Ctl);
    } else if (d.Pos > old) {
        // Starts one column past the old end; from Min it starts at the first column, because Min
        // itself shows no line.
        PosLines(r, old == d.Min ? r.X1 + 3 : ProgressPosToX(r, d, old) + 1, ProgressPosToX(r, d, d.Pos));
    } else {
        const int from = d.Pos == d.Min ? r.X1 + 3 : ProgressPosToX(r, d, d.Pos) + 1;
        const int to = ProgressPosToX(r, d, old);
        if (from <= to) Bar(from, r.Y1 + 3, to, r.Y2 - 3, TextDisabled);
        Rectangle(r.X1 + 2, r.Y1 + 2, r.X2 - 2, r.Y2 - 2, TextDisabled);
    }
    ShowMouse();
}

void Progress_SetRange(PCtl Ctl, int16_t Min, int16_t Max, int16_t Pos) {
    TProgressData& d = K(Ctl);
    d.Min = Min, d.Max = Max;
    // The lower bound is applied last, so it wins in an empty range: Min 7, Max 2, Pos 0 gives 7.
    d.Pos = std::max(std::min(Pos, Max), Min);
    SetterRedraw(Ctl, Progress_Draw);
}

void Progress_Step(PCtl Ctl) {
    TProgressData& d = K(Ctl);
    if (!d.Busy) {
        // At 32767 the sum would not fit in int16_t, so the wrap to Min is made here.
        if (d.Pos < INT16_MAX) Progress_SetPos(Ctl, int16_t(d.Pos + 1));
        else Progress_SetPos(Ctl, d.Min);
        return;
    }
    if (!CtlSetterMayDraw(Ctl)) return;
    // Pos rises by one as the picture moves one pixel left, which keeps x + y + Pos the same for
    // each moved pixel. In the range 1 .. 5 the wrap from 5 to 1 also continues the pattern modulo
    // 5.
    d.Pos = d.Pos >= d.Max ? d.Min : int16_t(d.Pos + 1);
    const TRect& r = Ctl->Rect;
    const int x1 = r.X1 + 4, x2 = r.X2 - 3, y1 = r.Y1 + 3, y2 = r.Y2 - 3;
    HideMouseCtl(Ctl);
    if (x1 <= x2 && y1 <= y2) {
        PImage strip = AllocImage(x2 - x1 + 1, y2 - y1 + 1);
        if (strip) {
            GetImage(x1, y1, x2, y2, strip);
            PutImage(x1 - 1, y1, strip);
            FreeImage(strip);
        }
        BusyColumn(x2, y1, y2, d.Pos);
    }
    ShowMouse();
}

void Progress_SetBusy(PCtl Ctl, uint8_t Busy) {
    TProgressData& d = K(Ctl);
    Busy = Busy ? 1 : 0;
    // The timer changes only when the mode does, so a repeated call adds no second one.
    if (Busy && !d.Busy) AddTimer(Ctl, BusyTick, 1);
    if (!Busy && d.Busy) RemoveTimer(Ctl, BusyTick);
    d.Busy = Busy;
    SetterRedraw(Ctl, Progress_Draw);
}

void Progress_Redraw(PCtl Ctl) { RedrawCtl(Ctl, Progress_Draw); }

}  // namespace kemra
