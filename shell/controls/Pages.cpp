/*
 * Ties runs of a program's controls to the tabs of an inner tab set. Adding a page walks the
 * owner's control list back to the head remembered at the previous page and stores those pointers.
 * Painting places and draws the control, then sets Visible on the listed controls that still
 * exist. A tab change only repaints the window, so the owner's paint code has to reach Pages_Paint
 * for the switch to take effect.
 */
#include "shell/controls/Pages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "shell/graphics/Effects.h"

namespace kemra {

namespace {

TPagesData& P(PCtl c) { return KindOf<TPagesData>(c); }

void NoChange(PProg, PCtl) {}
void NoFocus(PCtl, bool) {}

// The inner tab set's change: the whole window again, whose OnPaint shows the new page's controls.
void TabChanged(PProg Owner, PCtl Sender) {
    // The repaint can run program code that destroys Sender or its owner, so the serial is taken
    // first and checked before Sender is used again.
    const uint32_t serial = Owner->Serial;
    RepaintWindow(Owner);
    if (!CtlAlive(Owner, serial, Sender)) return;
    P(Sender).OnChange(Owner, Sender);
}

void Draw(PCtl c) {
    if (!CtlMayDraw(c)) return;
    const TRect& r = c->Rect;
    BlendBar(r.X1 + 1, r.Y2, r.X2, r.Y2, 224, 50);
    BlendBar(r.X1, r.Y2, r.X1, r.Y2, 224, 25);
    BlendBar(r.X2, r.Y1 + 23, r.X2, r.Y2 - 1, 224, 50);
    BlendBar(r.X2, r.Y1 + 22, r.X2, r.Y1 + 22, 224, 25);
    PCtl tabs = P(c).TabSet;
    if (!tabs || !(tabs->Exposed || FullRedraw)) return;
    HideMouseXY(r.X1, r.Y1, r.X2, r.Y1 + 22);
    TabSet_SetRect(tabs, r.X1, r.Y1, r.X2, r.Y2);
    ShowMouse();
}

void OnDestroy(PCtl c) {
    // The lists go before the record that holds them; the controls they name are not destroyed
    // here.
    TPagesData& d = P(c);
    for (int i = 0; i < d.PageCount; ++i)
        if (d.Pages[i].Ctls) platform::mem::FreeMem(d.Pages[i].Ctls, uint32_t(d.Pages[i].Count * sizeof(PCtl)));
    FreeKindData<TPagesData>(c);
}

}  // namespace

PCtl Pages_Create(PProg Me, uint8_t Style) {
    PCtl c = CreateKindCtl<TPagesData>(Me, "Pages_Create");
    if (!c) return nullptr;
    c->Enabled = 0;
    c->OnFocus = NoFocus;
    c->OnDestroy = OnDestroy;
    TPagesData& d = P(c);
    d.OnChange = NoChange;
    d.TabSet = TabSet_Create(Me, Style, TabChanged);
    if (d.TabSet) d.TabSet->Master = c;
    // Taken after the inner tab set is created, which keeps the tab set itself off the first page.
    d.LastCtl = Me->Ctls;
    return c;
}

bool Pages_AddPage(PCtl Ctl, std::string_view Caption, std::string_view Hint, PImage Picture) {
    TPagesData& d = P(Ctl);
    PProg owner = Ctl->Owner;
    if (!d.TabSet || d.PageCount >= kMaxTabs) {
        LogError("Ctl", "Pages_AddPage", "Too many pages, not added: " + std::string(Caption));
        return false;
    }
    // The controls created since the previous page, newest first.
    std::vector<PCtl> fresh;
    for (PCtl c = owner->Ctls; c && c != d.LastCtl; c = c->Next) fresh.push_back(c);
    if (int(fresh.size()) > kMaxPageCtls) {
        // The page keeps the ones created first; the rest belong to no page.
        LogError("Ctl", "Pages_AddPage",
                 "Too many controls on page " + std::string(Caption) +
                     ", not on it: " + std::to_string(fresh.size() - kMaxPageCtls));
        // Newest first, so the excess is cut from the front: of 73 controls the 3 newest go and 70
        // stay.
        fresh.erase(fresh.begin(), fresh.end() - kMaxPageCtls);
    }
    TPage page;
    page.Count = int16_t(fresh.size());
    if (!fresh.empty()) {
        page.Ctls = static_cast<PCtl*>(platform::mem::GetMem(uint32_t(fresh.size() * sizeof(PCtl))));
        if (!page.Ctls) {
            LogError("Ctl", "Pages_AddPage", "Not enough memory");
            return false;
        }
        std::copy(fresh.begin(), fresh.end(), page.Ctls);
    }
    // The list is allocated before the tab is added, so running out of memory leaves no tab
    // without a page. PageCount and LastCtl move only on success; after a refusal the next call
    // gathers the same controls again.
    if (!TabSet_AddTab(d.TabSet, Caption, Hint, Picture)) {
        if (page.Ctls) platform::mem::FreeMem(page.Ctls, uint32_t(page.Count * sizeof(PCtl)));
        return false;
    }
    d.Pages[d.PageCount++] = page;
    d.LastCtl = owner->Ctls;
    return true;
}

void Pages_Paint(PCtl Ctl, int X1, int Y1, int X2, int Y2) {
    PlaceCtl(Ctl, X1, Y1, X2, Y2);
    Draw(Ctl);
    TPagesData& d = P(Ctl);
    // Counted from 1, so page i matches i + 1; 0, as without a tab set, hides the controls of
    // every page.
    const int current = Pages_GetIndex(Ctl);
    // Only controls the program still has: one it destroyed is no longer touched.
    std::vector<PCtl> alive;
    for (PCtl c = Ctl->Owner->Ctls; c; c = c->Next) alive.push_back(c);
    for (int i = 0; i < d.PageCount; ++i)
        for (int k = 0; k < d.Pages[i].Count; ++k) {
            PCtl c = d.Pages[i].Ctls[k];
            if (std::find(alive.begin(), alive.end(), c) != alive.end()) c->Visible = i + 1 == current;
        }
}

int Pages_GetIndex(PCtl Ctl) { return P(Ctl).TabSet ? TabSet_GetIndex(P(Ctl).TabSet) : 0; }

void PaintPagesFrame(PProg Me) {
    // Corners are inclusive, so the strips meet without overlapping. Between the side strips, rows
    // Y1 + 5 to Y1 + 26 are left undrawn for the tab row.
    const TRect& c = Me->ClientRect;
    DrawProgBG(Me, c.X1, c.Y1, c.X2, c.Y1 + 4);
    DrawProgBG(Me, c.X1, c.Y1 + 5, c.X1 + 4, c.Y2 - 34);
    DrawProgBG(Me, c.X2 - 4, c.Y1 + 5, c.X2, c.Y2 - 34);
    DrawProgBG(Me, c.X1, c.Y2 - 33, c.X2, c.Y2);
    DrawWinBG(c.X1 + 5, c.Y1 + 27, c.X2 - 5, c.Y2 - 34, false, false);
}

}  // namespace kemra
