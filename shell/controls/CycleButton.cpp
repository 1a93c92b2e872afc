#include "shell/controls/CycleButton.h"

namespace kemra {

namespace {

TCycleButtonData& K(PCtl c) { return KindOf<TCycleButtonData>(c); }

PCtl Inner(PCtl c) { return InnerCtl(c, K(c).Button); }

// Separators and disabled items take their turn as well; after the last comes the first.
void Cycle(PProg Owner, PCtl Sender) {
    TCycleButtonData& d = K(Sender);
    if (!d.Current) return;
    d.Current = d.Current->Next ? d.Current->Next : d.Menu->Items;
    if (PCtl b = Inner(Sender)) Button_SetCaptionPic(b, PStr(d.Current->Caption), d.Current->Picture);
    // The item's procedure may close the window: nothing of the cycle button is read after it.
    PMenuItem item = d.Current;
    if (item->OnClick) item->OnClick(Owner, item);
}

void CycleButton_Destroy(PCtl c) {
    TCycleButtonData& d = K(c);
    ReleaseInnerButton(c, d.Button);
    FreeMenu(d.Menu);
    FreeKindData<TCycleButtonData>(c);
}

}  // namespace

PCtl CycleButton_Create(PProg Me, PMenuItem Menu, uint8_t Style) {
    PCtl c = CreateMenuHolder<TCycleButtonData>(Me, "CycleButton_Create", Menu);
    if (!c) return nullptr;
    TCycleButtonData& d = K(c);
    d.Current = Menu ? Menu->Items : nullptr;
    if (!d.Current) LogError("Ctl", "CycleButton_Create", "The menu has no items");
    c->OnDestroy = CycleButton_Destroy;
    const std::string caption = d.Current ? PStr(d.Current->Caption) : std::string();
    d.Button = CreateInnerButton(c, caption, d.Current ? d.Current->Picture : nullptr, Style, Cycle, bgCycle);
    return c;
}

void CycleButton_Paint(PCtl Ctl, int X1, int Y1, int X2) {
    if (PCtl b = Inner(Ctl)) Button_Paint(b, X1, Y1, X2);
}

PCtl CycleButton_GetButton(PCtl Ctl) { return Inner(Ctl); }

}  // namespace kemra
