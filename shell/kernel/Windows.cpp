/*
 * Orders overlapping windows by Z and repaints the screen as that order or their rectangles
 * change. Queries walk ProgList comparing Z, and activation renumbers Z so that the chosen window
 * passes the others of its kind. A move or minimise goes through RemoveFromScreen, which collects
 * the touching windows in ZList for RepaintZList to draw. ZList, ActiveProg, FullRedraw and
 * WorkArea are globals that a program's paint callback can change midway. Exposed flags derive
 * from Z and rectangles, so they need UpdateExposed after either changes.
 */
#include "shell/kernel/Windows.h"

#include "shell/graphics/Effects.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Log.h"
#include "shell/kernel/EventLoop.h"
#include "shell/kernel/Messages.h"

namespace kemra {

PProg ZList[kZListMax];
int ZListCount = 0;

namespace {

bool IsWindowKind(PProg p) { return p->Kind == wkNormal || p->Kind == wkChild; }

TRect ScreenRect() { return TRect{0, 0, MaxX, MaxY}; }

// Takes null, so the result of a top-window search can be passed straight in.
void FocusIn(PProg p) {
    if (p && p->FocusCtl && !Collapsed(p)) p->FocusCtl->OnFocus(p->FocusCtl, true);
}

}  // namespace

void UpdateClientRect(PProg P) {
    if (P->Look) AddRect(P->WinRect, P->Look->Insets, P->ClientRect);
    else P->ClientRect = P->WinRect;
}

// Zero width marks a side panel slid in by SlidePanel; height is not looked at.
bool Collapsed(PProg P) { return P->WinRect.X1 == P->WinRect.X2; }

// ---- The stacking list ----------------------------------------------------------------------------

void ZListClear() { ZListCount = 0; }

// Duplicates are accepted, so callers that need unique entries test ZListContains first.
bool ZListAdd(PProg P) {
    if (ZListCount >= kZListMax) {
        LogError("Kernel", "ZListAdd", "Too many windows to repaint, ignoring " + PStr(P->Name));
        return false;
    }
    ZList[ZListCount++] = P;
    return true;
}

bool ZListContains(PProg P) {
    for (int i = 0; i < ZListCount; ++i)
        if (ZList[i] == P) return true;
    return false;
}

int ZListTop() {
    int top = -1;
    for (int i = 0; i < ZListCount; ++i)
        if (top < 0 || ZList[i]->Z > ZList[top]->Z) top = i;
    return top;
}

void ZListSort() {
    for (int i = 0; i + 1 < ZListCount; ++i)
        for (int j = i + 1; j < ZListCount; ++j)
            if (ZList[j]->Kind == wkPanel || ZList[j]->Z < ZList[i]->Z) {
                PProg t = ZList[i];
                ZList[i] = ZList[j];
                ZList[j] = t;
            }
}

// ---- Queries --------------------------------------------------------------------------------------------

int MaxZ(PProg Except) {
    // With no window found the result is 0, so the first one activated gets Z 1, the least that
    // TopOver reports.
    int z = 0;
    for (PProg p = ProgList; p; p = p->Next)
        if (p != Except && p->Visible && IsWindowKind(p) && p->Z > z) z = p->Z;
    return z;
}

PProg ProgAt(int X, int Y) {
    PProg best = nullptr;
    for (PProg p = ProgList; p; p = p->Next)
        if (p->Visible && p->Kind != wkNone && PointInRect(X, Y, p->WinRect) && (!best || p->Z > best->Z)) best = p;
    return best;
}

namespace {
PProg TopOver(const TRect& R, bool activatableOnly) {
    PProg best = nullptr;
    for (PProg p = ProgList; p; p = p->Next) {
        if (!p->Visible || p->Kind == wkNone || (activatableOnly && !p->Activatable)) continue;
        if (RectsOverlap(p->WinRect, R) && (!best || p->Z > best->Z)) best = p;
    }
    // A Z of 0 or less counts as not stacked; testing the highest one is enough.
    return best && best->Z > 0 ? best : nullptr;
}
}  // namespace

PProg TopProgOver(const TRect& R) { return TopOver(R, false); }
PProg TopActivatableOver(const TRect& R) { return TopOver(R, true); }

bool IsOverlapped(PProg P) {
    for (PProg p = ProgList; p; p = p->Next)
        if (p != P && p->Visible && p->Kind != wkNone && p->Z > P->Z && RectsOverlap(p->WinRect, P->WinRect))
            return true;
    return false;
}

// Except names a window leaving its place: it may still be visible at its old rectangle and would
// hide what must be repainted. One window has to cover P alone; two covering half each do not
// count.
bool IsCoveredExcept(PProg P, PProg Except) {
    for (PProg p = ProgList; p; p = p->Next)
        if (p != P && p != Except && p->Visible && p->Kind != wkNone && p->Z > P->Z &&
            RectInRect(P->WinRect, p->WinRect))
            return true;
    return false;
}

bool LiesInsideLower(PProg P) {
    for (PProg p = ProgList; p; p = p->Next)
        if (p != P && p->Visible && p->Kind != wkNone && p->Z < P->Z && RectInRect(P->WinRect, p->WinRect)) return true;
    return false;
}

// The highest window touching the control's rectangle decides, so even a slight overlap clears the
// flag for the whole control.
void UpdateExposed() {
    for (PProg p = ProgList; p; p = p->Next)
        for (PCtl c = p->Ctls; c; c = c->Next) {
            if (!p->Visible) {
                c->Exposed = 0;
                continue;
            }
            PProg top = nullptr;
            for (PProg q = ProgList; q; q = q->Next)
                if (q->Visible && q->Kind != wkNone && RectsOverlap(q->WinRect, c->Rect) && (!top || q->Z > top->Z))
                    top = q;
            c->Exposed = (!top || top == p) ? 1 : 0;
        }
}

// ---- Activation and geometry -------------------------------------------------------------------------------

void ActivateWindow(PProg P, bool Repaint) {
    if (!P || !P->Activatable || P == ActiveProg) return;
    // Taken before the renumbering, which changes the Z values this compares.
    const bool overlapped = IsOverlapped(P);
    PProg former = ActiveProg;
    ActiveProg = P;
    // Closes the gap P leaves. With A, B, C at 1, 2, 3, activating A lowers B to 1 and C to 2, so
    // A gets 3; otherwise Z would climb with each activation.
    if (P->Visible)
        for (PProg p = ProgList; p; p = p->Next)
            if (p != P && p->Kind != wkPanel && p->Z > P->Z) --p->Z;
    P->Z = int16_t(MaxZ(P) + 1);
    P->Visible = 1;
    UpdateExposed();
    if (former && former->Visible && former->Look) {
        DrawFrameOnly(former);
        if (former->FocusCtl) former->FocusCtl->OnFocus(former->FocusCtl, false);
    }
    if (overlapped || Repaint) FullRepaint(P);
    else DrawFrameOnly(P);
    // ActiveProg is read again because FullRepaint runs the program's OnPaint, which may have
    // activated another window.
    if (ActiveProg == P && !FullRedraw) FocusIn(P);
    FireEvent("ActivateWin", P);
}

void MoveWindow(PProg P, int X1, int Y1, int X2, int Y2) {
    TRect r;
    SetRect(X1, Y1, X2, Y2, r);
    if (PProg top = TopProgOver(P->WinRect); top && top != P) ActivateWindow(P, false);
    if (RectsEqual(r, P->WinRect)) {
        DrawFrameOnly(P);
        return;
    }
    // A child docked on the right goes against the new edge: X2 = 300 and MinX = 100 put it at 301
    // to 401, its top lowered by the parent's upper inset.
    if (PProg c = P->Child; c && c->Kind == wkChild && c->Side == sdRight && P->Look) {
        const int y = Y1 + P->Look->Insets.Y1;
        MoveWindow(c, X2 + 1, y, X2 + c->MinX + 1, y + c->MinY);
    }
    HideMouseRect(ScreenRect());
    ZoomRect(P->WinRect, r);
    // Runs while WinRect still holds the old place, since that is the area to clear. ClientRect is
    // then derived anew before the paint uses it.
    RemoveFromScreen(P);
    P->WinRect = r;
    UpdateClientRect(P);
    FullRepaint(P);
    UpdateExposed();
    ShowMouse();
}

void RemoveFromScreen(PProg P) {
    HideMouseRect(P->WinRect);
    ZListClear();
    ZListAdd(P);
    // The closure of the windows touching P, directly or through others.
    for (bool grown = true; grown;) {
        // Passes repeat until one adds nothing. If P touches B and B touches C, C joins too,
        // because redrawing B can paint over C. A refused add leaves grown false, so a full list
        // still ends the loop.
        grown = false;
        for (PProg p = ProgList; p; p = p->Next) {
            if (!p->Visible || p->Kind == wkNone || ZListContains(p)) continue;
            for (int i = 0; i < ZListCount; ++i)
                if (RectsOverlap(p->WinRect, ZList[i]->WinRect)) {
                    if (ZListAdd(p)) grown = true;
                    break;
                }
        }
    }
    // A lower window that contains P's rectangle also touches it and is repainted below, so the
    // desktop fill would be needless.
    if (!LiesInsideLower(P)) FillDesktop(P->WinRect);
    for (int i = 0; i < ZListCount; ++i)
        if (ZList[i] == P) {
            // The last entry fills the hole; the lost order does not matter, as RepaintZList
            // sorts.
            ZList[i] = ZList[--ZListCount];
            break;
        }
    RepaintZList(P);
    UpdateExposed();
    ShowMouse();
}

void RepaintZList(PProg Except) {
    ZListSort();
    // The repaints may use the list themselves (a program moving a window from its paint): a copy.
    PProg order[kZListMax];
    const int n = ZListCount;
    for (int i = 0; i < n; ++i) order[i] = ZList[i];
    // Saved and put back, not just cleared: a paint that moves a window re-enters here, and the
    // outer pass must still find the flag set.
    const bool was = FullRedraw;
    FullRedraw = true;
    for (int i = 0; i < n; ++i)
        if (!IsCoveredExcept(order[i], Except)) FullRepaint(order[i]);
    FullRedraw = was;
}

void MinimizeWindow(PProg P) {
    if (!P) return;
    // Hidden first, so that the search below cannot pick P again.
    P->Visible = 0;
    RemoveFromScreen(P);
    ActiveProg = TopActivatableOver(ScreenRect());
    if (ActiveProg) {
        DrawFrameOnly(ActiveProg);
        FocusIn(ActiveProg);
    }
    UpdateExposed();
    FireEvent("MinimizeWin", P);
    FireEvent("ActivateWin", ActiveProg);
}

// Works as a toggle: a window that exactly fills WorkArea counts as maximised. RestoreRect is
// stored before MoveWindow overwrites WinRect.
void MaximizeWindow(PProg P) {
    if (!P) return;
    if (RectsEqual(P->WinRect, WorkArea)) {
        MoveWindow(P, P->RestoreRect.X1, P->RestoreRect.Y1, P->RestoreRect.X2, P->RestoreRect.Y2);
    } else {
        P->RestoreRect = P->WinRect;
        MoveWindow(P, WorkArea.X1, WorkArea.Y1, WorkArea.X2, WorkArea.Y2);
    }
}

void SlidePanel(PProg P) {
    if (!P || P->Kind != wkPanel) return;
    P->RestoreRect = P->WinRect;
    TRect r = P->WinRect;
    // The width goes back to WorkArea: a left panel at 0 to 50 with WorkArea.X1 = 51 ends at 0 to
    // 0 with WorkArea.X1 = 1.
    const int w = r.X2 - r.X1;
    if (P->Side == sdLeft) {
        r.X2 = r.X1;
        WorkArea.X1 = int16_t(WorkArea.X1 - w);
    } else if (P->Side == sdRight) {
        r.X1 = r.X2;
        WorkArea.X2 = int16_t(WorkArea.X2 + w);
    }
    MoveWindow(P, r.X1, r.Y1, r.X2, r.Y2);
    ActiveProg = TopProgOver(WorkArea);
    if (ActiveProg) {
        DrawFrameOnly(ActiveProg);
        FocusIn(ActiveProg);
    }
    FireEvent("ActivateWin", ActiveProg);
}

void RenameWindow(PProg P, std::string_view Title) {
    if (!P) return;
    ReassignPStr(Title, P->WinTitle);
    if (P->Visible) DrawFrameOnly(P);
    FireEvent("RenameWin", P);
}

void FitWindow(PProg P, bool Animate) {
    if (!P || !IsWindowKind(P)) return;
    int x1 = P->WinRect.X1, y1 = P->WinRect.Y1, x2 = P->WinRect.X2, y2 = P->WinRect.Y2;
    // Shifts first and cuts last. In 0 to 639, 600 to 700 shifts by 61 to 539 to 639. 100 to 900
    // becomes -161 to 639, then 0 to 800, and is cut to 0 to 639.
    auto fit = [](int& a, int& b, int lo, int hi) {
        if (b > hi) {
            a -= b - hi;
            b = hi;
        }
        if (a < lo) {
            b += lo - a;
            a = lo;
        }
        if (b > hi) b = hi;
    };
    fit(x1, x2, WorkArea.X1, WorkArea.X2);
    fit(y1, y2, WorkArea.Y1, WorkArea.Y2);
    TRect r;
    SetRect(x1, y1, x2, y2, r);
    if (RectsEqual(r, P->WinRect)) return;
    if (Animate && P->Visible) {
        MoveWindow(P, x1, y1, x2, y2);
    } else {
        // Nothing is painted on this path; the caller has to draw the window if it is on screen.
        P->WinRect = r;
        UpdateClientRect(P);
    }
}

void FitAllWindows(bool Animate) {
    for (PProg p = ProgList; p; p = p->Next)
        if (IsWindowKind(p)) FitWindow(p, Animate);
}

// ---- Painting ----------------------------------------------------------------------------------------------------

void DrawWindow(PProg P) {
    HideMouseRect(P->WinRect);
    // Painting also makes a window visible, so drawing a minimised one returns it to the searches.
    P->Visible = 1;
    if (P->Look) P->Look->DrawFrame(P);
    // Backgrounds 0 and 1 are filled here; 2 and 3 select the same fills but wait for a direct
    // DrawProgBG call.
    if (!Collapsed(P) && P->ClientBG < 2)
        DrawProgBG(P, P->ClientRect.X1, P->ClientRect.Y1, P->ClientRect.X2, P->ClientRect.Y2);
    ShowMouse();
}

void DrawWindowAni(PProg P) {
    TRect from;
    const TRect& w = P->WinRect;
    if (P->Kind == wkPanel || P->Kind == wkChild) {
        from = w;
        switch (P->Side) {
            case sdLeft: from.X2 = int16_t(w.X1 + 2); break;
            case sdRight: from.X1 = int16_t(w.X2 - 2); break;
            case sdTop: from.Y2 = int16_t(w.Y1 + 2); break;
            default: from.Y1 = int16_t(w.Y2 - 2); break;
        }
    } else {
        // Other windows grow from a 4-pixel box around the pointer's hot spot, not from a screen
        // edge.
        const int x = MouseX + CursorHotX, y = MouseY + CursorHotY;
        SetRect(x - 2, y - 2, x + 2, y + 2, from);
    }
    HideMouseRect(TRect{0, 0, MaxX, MaxY});
    ZoomRect(from, w);
    DrawWindow(P);
    ShowMouse();
}

void DrawFrameOnly(PProg P) {
    if (!P->Look) return;
    HideMouseRect(P->WinRect);
    P->Look->DrawFrame(P);
    ShowMouse();
}

void FullRepaint(PProg P) {
    // Declared first so that it lasts through OnPaint and the focus callback.
    const TPointerHold hold(P->WinRect);
    DrawWindow(P);
    P->OnPaint(P);
    if (P == ActiveProg) FocusIn(P);
}

void RepaintWindow(PProg P) {
    // Skipped when a higher window overlaps, since the paint would go over it.
    if (P && TopProgOver(P->WinRect) == P) FullRepaint(P);
}

void DrawWinBG(int X1, int Y1, int X2, int Y2, bool Dark, bool AsNeighbour) {
    switch (WinBGMode) {
        case bgMetal:
            if (AsNeighbour) MetalPatch(X1, Y1, X2, Y2, 2);
            else MetalBar(X1, Y1, X2, Y2, Dark ? 56 : 70);
            return;
        case bgStriped: StripedBar(X1, Y1, X2, Y2, Dark ? 80 : 90); return;
        default: break;
    }
    uint32_t c = Dark ? WindowDarkBG : WindowBG;
    if (AsNeighbour) {
        // The colour is copied from the screen, so the area to the left must already be painted.
        // An accent pixel there is passed over for one further left.
        c = GetPixel(X1 - 1, Y1);
        if ((c & 255) == Accent) c = GetPixel(X1 - 3, Y1);
    }
    Bar(X1, Y1, X2, Y2, c);
}

void DrawWinDarkBG(int X1, int Y1, int X2, int Y2) {
    switch (WinBGMode) {
        case bgMetal: MetalBar(X1, Y1, X2, Y2, 56); return;
        case bgStriped: StripedBar(X1, Y1, X2, Y2, 80); return;
        default: Bar(X1, Y1, X2, Y2, WindowDarkBG);
    }
}

void DrawProgBG(PProg P, int X1, int Y1, int X2, int Y2) {
    switch (P->ClientBG) {
        case 1:
        case 3: DrawWinDarkBG(X1, Y1, X2, Y2); break;
        case 0:
        case 2: DrawWinBG(X1, Y1, X2, Y2, false, false); break;
        default: break;
    }
}

void FillDesktop(const TRect& R) { Bar(R.X1, R.Y1, R.X2, R.Y2, uint32_t(DesktopColor)); }

}  // namespace kemra
