#include "shell/controls/DropDown.h"

namespace kemra {

namespace {

TDropDownData& K(PCtl c) { return KindOf<TDropDownData>(c); }

// The inner button while the program still has it and it still belongs to this drop-down.
PCtl InnerButton(PCtl c) { return InnerCtl(c, K(c).Button); }

// The menus on the screen now, innermost first: a drop-down destroyed while its menu is shown (its
// window closed by another program's handler run from the menu's wait) leaves the freeing to the
// drop procedure, once ShowMenu no longer reads the items.
struct TShowing {
    PMenuItem Menu;
    bool Orphaned;
    TShowing* Outer;
};
TShowing* gShowing = nullptr;

void Drop(PProg Owner, PCtl Sender) {
    PCtl b = InnerButton(Sender);
    if (!b || !K(Sender).Menu) return;
    TShowing showing{K(Sender).Menu, false, gShowing};
    gShowing = &showing;
    ShowMenu(Owner, showing.Menu, b->Rect.X1, b->Rect.Y2 + 2);
    gShowing = showing.Outer;
    if (showing.Orphaned) FreeMenu(showing.Menu);
}

void DropDown_Destroy(PCtl c) {
    TDropDownData& d = K(c);
    ReleaseInnerButton(c, d.Button);
    bool shown = false;
    for (TShowing* s = gShowing; s; s = s->Outer)
        if (s->Menu == d.Menu) s->Orphaned = shown = true;
    if (!shown) FreeMenu(d.Menu);
    FreeKindData<TDropDownData>(c);
}

}  // namespace

PCtl DropDown_Create(PProg Me, std::string_view Caption, PMenuItem Menu, PImage Picture, uint8_t Style) {
    PCtl c = CreateMenuHolder<TDropDownData>(Me, "DropDown_Create", Menu);
    if (!c) return nullptr;
    TDropDownData& d = K(c);
    c->OnDestroy = DropDown_Destroy;
    d.Button = CreateInnerButton(c, Caption, Picture, Style, Drop, bgDropDown);
    return c;
}

void DropDown_Paint(PCtl Ctl, int X1, int Y1, int X2) {
    if (PCtl b = InnerButton(Ctl)) Button_Paint(b, X1, Y1, X2);
}

PCtl DropDown_GetButton(PCtl Ctl) { return InnerButton(Ctl); }

}  // namespace kemra
