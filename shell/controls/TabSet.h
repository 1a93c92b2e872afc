// The tab set: a row of up to 15 tabs above a page line; the program decides what each page shows.
#pragma once
#include <cstdint>
#include <string_view>

#include "shell/controls/Buttons.h"
#include "shell/controls/Controls.h"

namespace kemra {

constexpr int kMaxTabs = 15;

struct TTab {
    PString Caption = nullptr;
    PString Hint = nullptr;
    PImage Picture = nullptr;  // the program's
    int16_t Right = 0;         // screen X of the tab's right edge, set while drawing
};

struct TTabSetData {
    TTab Tabs[kMaxTabs];
    int16_t Count = 0;
    int16_t Index = 0;       // the selected tab, 1-based; 0 without tabs
    int16_t PageBottom = 0;  // screen Y of the page's bottom (the focus rings reach it)
    uint8_t Style = 0;       // the tab row's background: 0 the window colour, 1 the dark one
    TCtlNotify OnChange = nullptr;
};

PCtl TabSet_Create(PProg Me, uint8_t Style, TCtlNotify OnChange);
// The rectangle (X1, Y1, X2, Y1 + 22) and PageBottom in client coordinates (SetRect: screen
// coordinates); drawn with the row erased.
void TabSet_Paint(PCtl Ctl, int X1, int Y1, int X2, int PageBottom);
void TabSet_SetRect(PCtl Ctl, int X1, int Y1, int X2, int PageBottom);
// The first tab becomes the selected one (without OnChange); a tab past the 15th is refused (logged)
// and false returned.
bool TabSet_AddTab(PCtl Ctl, std::string_view Caption, std::string_view Hint, PImage Picture);
void TabSet_SetIndex(PCtl Ctl, int N);
int TabSet_GetIndex(PCtl Ctl);

}  // namespace kemra
