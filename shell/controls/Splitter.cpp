/*
 * Draws a splitter bar, drags it as an outline, moves it by keys and collapses it on a click.
 * Splitter_Paint sets the ground for the rest: it stores the area in screen coordinates, limits
 * the position and sets the control's rectangle, and the mouse and key handlers work from those
 * values, so they rely on an earlier paint. The handlers store a new position in client
 * coordinates and repaint the window, which brings control back to Splitter_Paint through the
 * program's paint code. The state of a drag is in gDrag, which the tracking callbacks share.
 */
#include "shell/controls/Splitter.h"

#include <algorithm>

#include "shell/controls/CtlSkins.h"
#include "shell/graphics/Effects.h"

namespace kemra {

namespace {

TSplitterData& K(PCtl c) { return KindOf<TSplitterData>(c); }
bool Vertical(PCtl c) { return K(c).Orientation == splVertical; }

// The client area's offset along the bar's axis, and the area's ends there in client coordinates.
int Offset(PCtl c) { return Vertical(c) ? c->Owner->ClientRect.X1 : c->Owner->ClientRect.Y1; }
int AreaStart(PCtl c) { return (Vertical(c) ? K(c).Area.X1 : K(c).Area.Y1) - Offset(c); }
int AreaEnd(PCtl c) { return (Vertical(c) ? K(c).Area.X2 : K(c).Area.Y2) - Offset(c); }

// The bar's rectangle with its centre at screen coordinate G along the axis.
TRect BarAt(PCtl c, int G) {
    const TRect& a = K(c).Area;
    TRect r;
    if (Vertical(c)) SetRect(G - 2, a.Y1, G + 2, a.Y2, r);
    else SetRect(a.X1, G - 2, a.X2, G + 2, r);
    return r;
}

void Draw(PCtl c) {
    if (!CtlMayDraw(c)) return;
    const TSplitterData& d = K(c);
    const TRect& r = c->Rect;
    const bool v = Vertical(c);
    int from = v ? r.Y1 : r.X1, to = v ? r.Y2 : r.X2;
    if (d.Collapse != splNoCollapse) {
        // The arrow points where a click would move the bar.
        if (v) {
            const int x = r.X1 + 2;
            // At either end of the area the arrow points back inwards, whatever the collapse side.
            // With an area of 10 to 290 and splToStart, a bar at 100 points left and a bar at 10
            // points right.
            const bool left = x == d.Area.X2 || (x != d.Area.X1 && d.Collapse == splToStart);
            const TImage* arrow = SkinPiece(left ? CtlSkin.SplLeft : CtlSkin.SplRight, false, c->Enabled);
            const int h = ImageHeight(arrow);
            PutImageT(r.X1, r.Y1, arrow);
            PutImageT(r.X1, r.Y2 - h, arrow);
            // Keeps the dots clear of the arrows at both ends of the bar.
            from += h + 2, to -= h + 2;
        } else {
            const int y = r.Y1 + 2;
            const bool down = y != d.Area.Y2 && (y == d.Area.Y1 || d.Collapse != splToStart);
            const TImage* arrow = SkinPiece(down ? CtlSkin.SplDown : CtlSkin.SplUp, false, c->Enabled);
            const int w = ImageWidth(arrow);
            PutImageT(r.X1, r.Y1, arrow);
            PutImageT(r.X2 - w, r.Y1, arrow);
            from += w + 2, to -= w + 2;
        }
    }
    const uint8_t ink = c->Enabled ? Lines : Disabled, edge = c->Enabled ? Lines2 : Disabled2;
    // Setting the low bit starts on an odd screen coordinate, so 40 and 41 both give 41 and the
    // pattern doesn't shift with the bar's ends.
    for (int t = from | 1; t <= to; t += 2) {
        if (v) {
            Line(r.X1 + 1, t, r.X2 - 1, t, ink);
            PutPixel(r.X1, t, edge);
            PutPixel(r.X2, t, edge);
        } else {
            Line(t, r.Y1 + 1, t, r.Y2 - 1, ink);
            PutPixel(t, r.Y1, edge);
            PutPixel(t, r.Y2, edge);
        }
    }
}

// ---- Dragging ------------------------------------------------------------------------------------------

// The bar being dragged: its screen coordinate along the axis, whether its outline is on the
// screen, and the pointer before the move under way.
struct TDrag {
    PCtl Ctl = nullptr;
    PProg Owner = nullptr;
    // Owner and Serial are kept beside Ctl so that DragAlive can ask about the control without
    // reading through a pointer that may be stale.
    uint32_t Serial = 0;
    int G = 0;
    bool Outline = false;
    int16_t SavedX = 0, SavedY = 0;
};
TDrag gDrag;

bool DragAlive() { return gDrag.Ctl && CtlAlive(gDrag.Owner, gDrag.Serial, gDrag.Ctl); }

// A second call at the same G takes the outline off again, so G must not change while Outline is
// true.
void XorOutline() {
    const TRect r = BarAt(gDrag.Ctl, gDrag.G);
    XorFrame(r.X1, r.Y1, r.X2, r.Y2);
    gDrag.Outline = !gDrag.Outline;
}

void DragBefore(int16_t& X, int16_t& Y) {
    gDrag.SavedX = X;
    gDrag.SavedY = Y;
    // The pointer was drawn over the outline, so it comes off first.
    ErasePointer(X, Y);
    // A window closed meanwhile took the outline with it.
    if (gDrag.Outline && DragAlive()) XorOutline();
    gDrag.Outline = false;
}

// The bar follows the pointer along its axis and stops at the area's ends; there the pointer is
// held too, so it stays on the bar.
void DragAfter(int16_t& X, int16_t& Y) {
    if (DragAlive()) {
        PCtl c = gDrag.Ctl;
        const TRect& a = K(c).Area;
        const bool v = Vertical(c);
        const int delta = v ? X - gDrag.SavedX : Y - gDrag.SavedY;
        const int g = std::clamp(gDrag.G + delta, v ? int(a.X1) : int(a.Y1), v ? int(a.X2) : int(a.Y2));
        // The pointer moves by as much as the bar did. From a bar at 100 and a pointer at 101, a
        // motion of 1000 with the area ending at 290 leaves them at 290 and 291.
        if (v) X = int16_t(gDrag.SavedX + g - gDrag.G);
        else Y = int16_t(gDrag.SavedY + g - gDrag.G);
        gDrag.G = g;
        XorOutline();
    }
    DrawPointer(X, Y);
}

// Drawing during the drag takes the outline off first, so it leaves no traces.
bool DragOverlaps(const TRect& R) {
    if (gDrag.Outline && DragAlive() && RectsOverlap(R, BarAt(gDrag.Ctl, gDrag.G))) return true;
    return PointerOverlaps(R);
}

void Splitter_Mouse(PCtl c, int16_t, int16_t) {
    TSplitterData& d = K(c);
    PProg owner = c->Owner;
    // Read before tracking starts, because the window may be closed while the button is held.
    const uint32_t serial = owner->Serial;
    const bool v = Vertical(c);
    const int start = v ? c->Rect.X1 + 2 : c->Rect.Y1 + 2;
    const TRect pressed = c->Rect;
    IntSelectCursor(ScrollCursors[v ? scHor : scVer], false);
    // The previous drag state is put back after tracking, so a press handled inside another one
    // doesn't lose the outer drag. The results must be read from gDrag before that.
    const TDrag outer = gDrag;
    gDrag = TDrag{c, owner, serial, start, false, MouseX, MouseY};
    TrackCtlMouse(c, DragBefore, DragAfter, DragOverlaps);
    const int g = gDrag.G;
    const bool alive = DragAlive();
    gDrag = outer;
    IntSelectCursor(KernelCursors[crDefault], false);
    // From here on c and d are used again, so a control that went away during tracking has to stop
    // here. The cursor is already restored by then.
    if (!alive) return;
    int pos = g - Offset(c);
    // Ending on the starting coordinate counts as a click, even if the bar was moved away and back
    // in between.
    if (g == start && d.Collapse != splNoCollapse) {
        const int lo = AreaStart(c), hi = AreaEnd(c);
        // Strictly inside the area the bar collapses and its place is saved; at an end it returns
        // to the saved place. With an area of 10 to 290 and splToStart, a click at 100 gives 10
        // and the next one gives 100.
        if (pos > lo && pos < hi) {
            d.SavedPos = int16_t(pos);
            pos = d.Collapse == splToStart ? lo : hi;
        } else {
            pos = d.SavedPos;
        }
    }
    Splitter_SetPos(c, int16_t(pos));
    ZoomRect(pressed, BarAt(c, pos + Offset(c)));
    RepaintWindow(owner);
}

// Handles extended keys, which come with Key zero; both arrow pairs work for either orientation.
// SavedPos is left alone, so a click after Home returns to the place last saved by a click or
// given at creation.
bool Splitter_Key(PCtl c, char Key, char ExtKey) {
    if (Key != 0) return false;
    const int pos = Splitter_GetPos(c), lo = AreaStart(c), hi = AreaEnd(c);
    int to = pos;
    switch (uint8_t(ExtKey)) {
        case 72:
        case 75: to = std::max(lo, pos - 5); break;
        case 80:
        case 77: to = std::min(hi, pos + 5); break;
        case 71: to = lo; break;
        case 79: to = hi; break;
        default: return false;
    }
    if (to != pos) {
        Splitter_SetPos(c, int16_t(to));
        RepaintWindow(c->Owner);
    }
    // The key counts as handled even when the bar is already at the end and nothing is repainted.
    return true;
}

void Splitter_Destroy(PCtl c) {
    // Makes DragAlive false at once for a drag of this control, before its data is freed.
    if (gDrag.Ctl == c) gDrag.Ctl = nullptr;
    FreeKindData<TSplitterData>(c);
}

}  // namespace

PCtl Splitter_Create(PProg Me, int16_t Pos, uint8_t Orientation, uint8_t Collapse) {
    PCtl c = CreateKindCtl<TSplitterData>(Me, "Splitter_Create");
    if (!c) return nullptr;
    TSplitterData& d = K(c);
    // Values other than splVertical become horizontal, and an unknown collapse value becomes none.
    // Orientation has to be set before Splitter_SetPos, which uses it to choose between PosX and
    // PosY.
    d.Orientation = Orientation == splVertical ? splVertical : splHorizontal;
    d.Collapse = Collapse <= splToEnd ? Collapse : uint8_t(splNoCollapse);
    Splitter_SetPos(c, Pos);
    d.SavedPos = Pos;
    c->OnMouse = Splitter_Mouse;
    c->OnKey = Splitter_Key;
    c->OnDestroy = Splitter_Destroy;
    return c;
}

void Splitter_Paint(PCtl Ctl, int X1, int Y1, int X2, int Y2) {
    TSplitterData& d = K(Ctl);
    const TRect& client = Ctl->Owner->ClientRect;
    SetRect(X1 + client.X1, Y1 + client.Y1, X2 + client.X1, Y2 + client.Y1, d.Area);
    if (Vertical(Ctl)) {
        // The limited position is written back, so a bar pushed in by a smaller area stays there
        // when the area grows again. In an area of 10 to 290, 500 becomes 290 and -40 becomes 10.
        // If X2 is less than X1, X1 wins.
        d.PosX = int16_t(std::max(std::min<int>(d.PosX, X2), X1));
        Ctl->Rect = BarAt(Ctl, client.X1 + d.PosX);
    } else {
        d.PosY = int16_t(std::max(std::min<int>(d.PosY, Y2), Y1));
        Ctl->Rect = BarAt(Ctl, client.Y1 + d.PosY);
    }
    Draw(Ctl);
}

int16_t Splitter_GetPos(PCtl Ctl) { return Vertical(Ctl) ? K(Ctl).PosX : K(Ctl).PosY; }

// V isn't limited here; until the next Splitter_Paint, Splitter_GetPos returns it as given.
void Splitter_SetPos(PCtl Ctl, int16_t V) {
    if (Vertical(Ctl)) K(Ctl).PosX = V;
    else K(Ctl).PosY = V;
}

}  // namespace kemra
