// Tabbed pages: an inner tab set and page membership. The controls a program creates before it adds
// a page belong to that page, and only the current page's controls are visible.
#pragma once
#include <cstdint>
#include <string_view>

#include "shell/controls/TabSet.h"

namespace kemra {

constexpr int kMaxPages = 30;     // room in the record; the tab set allows 15
constexpr int kMaxPageCtls = 70;  // controls of one page; later ones are refused

struct TPage {
    int16_t Count = 0;
    PCtl* Ctls = nullptr;  // on the shell's heap, Count entries
};

struct TPagesData {
    PCtl TabSet = nullptr;  // the inner tab set; its Master is the Pages control
    TPage Pages[kMaxPages];
    int16_t PageCount = 0;
    PCtl LastCtl = nullptr;         // the head of the owner's controls when the previous page was added
    TCtlNotify OnChange = nullptr;  // after a page change; the program may store its own
};

PCtl Pages_Create(PProg Me, uint8_t Style);
// The controls created since the previous page become this page's; false when the page is refused
// (the tab set is full or the heap cannot hold its list).
bool Pages_AddPage(PCtl Ctl, std::string_view Caption, std::string_view Hint, PImage Picture);
// The rectangle in client coordinates (tab row on top, the page below it down to Y2); then drawn, and
// only the current page's controls left visible.
void Pages_Paint(PCtl Ctl, int X1, int Y1, int X2, int Y2);
int Pages_GetIndex(PCtl Ctl);
// The frame of a window whose client is pages from (5, 5) to (W - 5, H - 35) with its buttons below:
// the program's background round them, the window's under the tab row.
void PaintPagesFrame(PProg Me);

}  // namespace kemra
