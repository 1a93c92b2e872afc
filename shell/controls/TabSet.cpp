/*
 * Draws a row of selectable tabs and turns pointer, key and program input into a new selected
 * index. Drawing measures the captions and leaves the right edge of each tab in its record; hit
 * testing reads those edges, so a tab set has to be drawn before a pointer position can find a
 * tab. A press, a key or TabSet_SetIndex that moves the index redraws first and then calls
 * OnChange. HotTab and the gHeld variables are shared by all tab sets and describe the press being
 * tracked.
 */
#include "shell/controls/TabSet.h"

#include <string>

#include "shell/controls/CtlSkins.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Mouse.h"

namespace kemra {

namespace {

int16_t HotTab = 0;  // the tab under the pointer while a tab set is held

TTabSetData& T(PCtl c) { return KindOf<TTabSetData>(c); }

void NoChange(PProg, PCtl) {}

// A picture takes its width and a gap of 3, so one 16 pixels wide moves the caption 19 to the
// right.
int PicWidth(const TTab& t) { return t.Picture ? ImageWidth(t.Picture) + 3 : 0; }

// The tab under (X, Y), 1-based; 0 for none.
int TabAt(PCtl c, int x, int y) {
    const TTabSetData& d = T(c);
    const TRect& r = c->Rect;
    // Count is tested first, since an empty set has no last tab whose Right could be read.
    if (d.Count == 0 || y < r.Y1 || y > r.Y2 - 4 || x < r.X1 + 2 || x > d.Tabs[d.Count - 1].Right) return 0;
    // Right edges alone decide, so the gap before a tab belongs to it: with edges at 50 and 90, x
    // = 51 gives tab 2.
    for (int i = 1; i <= d.Count; ++i)
        if (x <= d.Tabs[i - 1].Right) return i;
    return 0;
}

const TImage* TabPiece(const TImageSet& set, bool enabled, bool selected, bool hot) {
    if (!enabled) return set.P0;
    if (selected) return set.P1;  // the fourth piece
    if (hot) return set.P3;       // the pressed one
    return set.P2;
}

void Draw(PCtl c, bool eraseRow) {
    if (!CtlMayDraw(c)) return;
    TTabSetData& d = T(c);
    const TRect& r = c->Rect;
    const bool enabled = c->Enabled;
    if (TabSkin) {
        SkinBarH(r.X1, r.Y2 - TabLineHeight + 1, r.X2, SkinPiece(CtlSkin.TabLineL, false, enabled),
                 SkinPiece(CtlSkin.TabLineR, false, enabled));
    } else if (enabled) {
        Panel3D(r.X1, r.Y2 - 3, r.X2, r.Y2, ActLight3D, ActDark3D, Act3D);
    } else {
        Panel3D(r.X1, r.Y2 - 3, r.X2, r.Y2, Dark3D, Dark3D, WindowBG);
    }
    if (eraseRow) DrawWinBG(r.X1, r.Y1, r.X2, r.Y2 - TabLineHeight, d.Style != 0, false);
    DefaultFontScope font;
    int x = r.X1 + 2;
    for (int i = 1; i <= d.Count; ++i) {
        TTab& t = d.Tabs[i - 1];
        const std::string caption = PStr(t.Caption);
        // With x = 12, a caption 30 wide and no picture, the tab ends at 49 and the next starts at
        // 51.
        const int picW = PicWidth(t), right = x + TextWidth(caption) + picW + 7;
        // The hot tab gets the active colours too, but without a skin the selected one alone is
        // joined to the page line.
        const bool selected = i == d.Index, sel = selected || i == HotTab;
        if (TabSkin) {
            SkinBarH(x, r.Y1, right, TabPiece(CtlSkin.TabL, enabled, selected, i == HotTab),
                     TabPiece(CtlSkin.TabR, enabled, selected, i == HotTab));
        } else if (!enabled) {
            TabPanel(x, r.Y1, right, r.Y2 - 4, Dark3D, Dark3D, WindowBG);
            // Covers the top row of the page line between the tab's sides; the line therefore has
            // to be drawn before the tabs.
            if (selected) Line(x + 1, r.Y2 - 3, right - 1, r.Y2 - 3, WindowBG);
        } else if (sel) {
            TabPanel(x, r.Y1, right, r.Y2 - 4, ActLight3D, ActDark3D, Act3D);
            if (selected) Line(x + 1, r.Y2 - 3, right - 1, r.Y2 - 3, Act3D);
        } else {
            TabPanel(x, r.Y1, right, r.Y2 - 4, Light3D, Dark3D, Face3D);
        }
        if (t.Picture) {
            if (enabled) PutImageT(x + 4, r.Y1 + 2, t.Picture);
            else BlendImage50(x + 4, r.Y1 + 2, t.Picture);
        }
        OutText(x + picW + 4, r.Y1 + 4, !enabled ? TextDisabled : sel ? TextActive : Text, caption);
        // TabAt works from this edge, so a changed caption or picture counts for the pointer after
        // the next drawing.
        t.Right = int16_t(right);
        x = right + 2;
    }
}

void DrawErased(PCtl c) { Draw(c, true); }
void DrawKept(PCtl c) { Draw(c, false); }

void Changed(PCtl c) { T(c).OnChange(c->Owner, NotifySender(c)); }

PCtl gHeld = nullptr;
PProg gHeldOwner = nullptr;
uint32_t gHeldSerial = 0;

void HeldAfter(int16_t& X, int16_t& Y) {
    // The control may be destroyed while it is held, so it is checked by owner and serial before
    // it is touched.
    if (gHeld && CtlAlive(gHeldOwner, gHeldSerial, gHeld)) {
        const int16_t hot = int16_t(TabAt(gHeld, X, Y));
        if (hot != HotTab) {
            HotTab = hot;
            Draw(gHeld, false);
        }
    }
    // The pointer comes after the tabs, or their redraw would cover it.
    DrawPointer(X, Y);
}

void OnMouse(PCtl c, int16_t X, int16_t Y) {
    PProg owner = c->Owner;
    const uint32_t serial = owner->Serial;
    // The outer press is kept and put back after tracking, so a press handled inside another
    // leaves the outer one its control.
    PCtl const outer = gHeld;
    PProg const outerOwner = gHeldOwner;
    const uint32_t outerSerial = gHeldSerial;
    gHeld = c, gHeldOwner = owner, gHeldSerial = serial;
    HotTab = int16_t(TabAt(c, X, Y));
    Draw(c, false);
    TrackCtlMouse(c, ErasePointer, HeldAfter, PointerOverlaps);
    gHeld = outer, gHeldOwner = outerOwner, gHeldSerial = outerSerial;
    // Taken and cleared before the last drawing, so that no tab stays hot, even when the control
    // is gone.
    const int16_t hot = HotTab;
    HotTab = 0;
    if (!CtlAlive(owner, serial, c)) return;
    TTabSetData& d = T(c);
    const int16_t old = d.Index;
    // 0 means released off the tabs: the old selection stays and OnChange is not called.
    if (hot != 0) d.Index = hot;
    Draw(c, false);
    if (d.Index != old) Changed(c);
}

// A key that moves between tabs is taken even when the index cannot move: 77 on the last tab
// returns true without a redraw or OnChange.
bool OnKey(PCtl c, char Key, char ExtKey) {
    if (Key != 0) return false;
    TTabSetData& d = T(c);
    const int16_t old = d.Index;
    switch (uint8_t(ExtKey)) {
        case 73:
        case 75:
            if (d.Index > 1) --d.Index;
            break;
        case 77:
        case 81:
            if (d.Index < d.Count) ++d.Index;
            break;
        case 71:
            // Without the test an empty set would get index 1; case 79 needs none, as Count is
            // then 0.
            if (d.Count > 0) d.Index = 1;
            break;
        case 79: d.Index = d.Count; break;
        default: return false;
    }
    if (d.Index != old) {
        Draw(c, false);
        Changed(c);
    }
    return true;
}

// The hint the kernel shows: the tab's under the pointer.
void OnHint(PCtl c) {
    const int i = TabAt(c, MouseX, MouseY);
    ReassignPStr(i ? PStr(T(c).Tabs[i - 1].Hint) : std::string(), c->Hint);
}

// The rings go round the tab row and the page.
void OnFocus(PCtl c, bool Focused) {
    const int16_t y2 = c->Rect.Y2;
    // DrawFocusFrame works from the control's rectangle, so it is stretched for the call and put
    // back, or clicks and drawing would use the page's height.
    c->Rect.Y2 = std::max(y2, T(c).PageBottom);
    DrawFocusFrame(c, Focused);
    c->Rect.Y2 = y2;
}

// The strings go before the data that hold their pointers; pictures belong to the program and are
// left alone.
void OnDestroy(PCtl c) {
    TTabSetData& d = T(c);
    for (int i = 0; i < d.Count; ++i) {
        if (d.Tabs[i].Caption) FreePStr(d.Tabs[i].Caption, "Ctl - TabSet_OnDestroy (name)");
        if (d.Tabs[i].Hint) FreePStr(d.Tabs[i].Hint, "Ctl - TabSet_OnDestroy (hint)");
    }
    FreeKindData<TTabSetData>(c);
}

}  // namespace

PCtl TabSet_Create(PProg Me, uint8_t Style, TCtlNotify OnChange) {
    PCtl c = CreateKindCtl<TTabSetData>(Me, "TabSet_Create");
    if (!c) return nullptr;
    TTabSetData& d = T(c);
    d.Style = Style;
    // Changed calls OnChange without a null test, so a missing procedure is replaced by an empty
    // one.
    d.OnChange = OnChange ? OnChange : NoChange;
    c->OnMouse = OnMouse;
    c->OnKey = OnKey;
    c->OnFocus = OnFocus;
    c->OnHint = OnHint;
    c->OnDestroy = OnDestroy;
    return c;
}

void TabSet_Paint(PCtl Ctl, int X1, int Y1, int X2, int PageBottom) {
    PlaceCtl(Ctl, X1, Y1, X2, Y1 + 22);
    // With the client area starting at screen Y 50, a PageBottom of 130 is stored as 180.
    T(Ctl).PageBottom = int16_t(PageBottom + Ctl->Owner->ClientRect.Y1);
    Draw(Ctl, true);
}

void TabSet_SetRect(PCtl Ctl, int X1, int Y1, int X2, int PageBottom) {
    SetRect(X1, Y1, X2, Y1 + 22, Ctl->Rect);
    T(Ctl).PageBottom = int16_t(PageBottom);
    Draw(Ctl, true);
}

bool TabSet_AddTab(PCtl Ctl, std::string_view Caption, std::string_view Hint, PImage Picture) {
    TTabSetData& d = T(Ctl);
    if (d.Count >= kMaxTabs) {
        LogError("Ctl", "TabSet_AddTab", "Too many tabs, not added: " + std::string(Caption));
        return false;
    }
    TTab& t = d.Tabs[d.Count];
    AssignPStr(Caption, t.Caption);
    AssignPStr(Hint, t.Hint);
    t.Picture = Picture;
    ++d.Count;
    if (d.Index == 0) d.Index = 1;
    SetterRedraw(Ctl, DrawErased);
    return true;
}

void TabSet_SetIndex(PCtl Ctl, int N) {
    TTabSetData& d = T(Ctl);
    // An index out of range is ignored without a log line, and the present one causes neither a
    // redraw nor OnChange.
    if (N < 1 || N > d.Count || N == d.Index) return;
    d.Index = int16_t(N);
    SetterRedraw(Ctl, DrawKept);
    Changed(Ctl);
}

int TabSet_GetIndex(PCtl Ctl) { return T(Ctl).Index; }

}  // namespace kemra
