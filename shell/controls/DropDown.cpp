#include "shell/controls/DropDown.h"

namespace kemra {

namespace {

TDropDownData& K(PCtl c) { return KindOf<TDropDownData>(c); }

// The inner button while the program still has it and it still belongs to this drop-down.
PCtl InnerButton(PCtl c) {
    PCtl b = K(c).Button;
    for (PCtl x = c->Owner->Ctls; x; x = x->Next)
        if (x == b) return b->Master == c ? b : nullptr;
    return nullptr;
}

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

void DropDown_Focus(PCtl c, bool Focused) {
    if (PCtl b = InnerButton(c)) DrawFocusFrame(b, Focused);
}

void DropDown_Destroy(PCtl c) {
    TDropDownData& d = K(c);
    // A button the program keeps after its drop-down went no longer names it nor drops anything.
    if (PCtl b = InnerButton(c)) {
        b->Master = nullptr;
        KindOf<TButtonData>(b).OnClick = NoNotify;
    }
    bool shown = false;
    for (TShowing* s = gShowing; s; s = s->Outer)
        if (s->Menu == d.Menu) s->Orphaned = shown = true;
    if (!shown) FreeMenu(d.Menu);
    FreeKindData<TDropDownData>(c);
}

}  // namespace

PCtl DropDown_Create(PProg Me, std::string_view Caption, PMenuItem Menu, PImage Picture, uint8_t Style) {
    PCtl c = CreateKindCtl<TDropDownData>(Me, "DropDown_Create");
    if (!c) {
        // The menu was handed over: it goes even when its drop-down could not be made.
        FreeMenu(Menu);
        return nullptr;
    }
    TDropDownData& d = K(c);
    d.Menu = Menu;
    c->Enabled = 0;
    c->OnFocus = DropDown_Focus;
    c->OnDestroy = DropDown_Destroy;
    SetRect(-1, -1, -1, -1, c->Rect);
    d.Button = Button_Create(Me, Caption, Picture, Style, Drop);
    if (d.Button) {
        d.Button->Master = c;
        KindOf<TButtonData>(d.Button).Glyph = bgDropDown;
    }
    return c;
}

void DropDown_Paint(PCtl Ctl, int X1, int Y1, int X2) {
    if (PCtl b = InnerButton(Ctl)) Button_Paint(b, X1, Y1, X2);
}

PCtl DropDown_GetButton(PCtl Ctl) { return InnerButton(Ctl); }

}  // namespace kemra
