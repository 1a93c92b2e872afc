// The HTML view: the current HTML page (HtmlPage.h, HtmlLayout.h) in a framed area with a vertical
// scroll bar on its right. The page belongs to the HTML unit, not to a view, so the shell shows one
// page at a time; the help viewer is the view's user. The keys Up, Down, PgUp, PgDn, Home and End
// and the wheel scroll the page; a click on a link's text tells the owner where it leads.
#pragma once
#include <cstdint>
#include <string>

#include "shell/kernel/KernelOps.h"

namespace kemra {

// A click on a link: Href as the page wrote it (upper case, as every attribute value).
using THtmlLinkProc = void (*)(PProg Owner, PCtl View, const std::string& Href);

struct THtmlData {
    int16_t LaidOutWidth = 0;  // the view width of the last layout, 0: not laid out
    PCtl ScrollBar = nullptr;
    THtmlLinkProc OnLink = nullptr;
    // The page file this view shows and its offset: a second view that took the one page over
    // gives it back by reading the file again.
    PString FileName = nullptr;
    int16_t Offset = 0;
};

// Page pixels hidden above the view that has the page; 0 for every new page.
extern int16_t HtmlOffset;

PCtl HTML_Create(PProg Me);
// Client-relative; the rightmost 16 pixels hold the scroll bar.
void HTML_Paint(PCtl Ctl, int X1, int Y1, int X2, int Y2);
// Replaces the page with the file (a missing one leaves the page empty and is logged) and redraws.
void HTML_LoadFile(PCtl Ctl, const std::string& FileName);
void HTML_SetOnLink(PCtl Ctl, THtmlLinkProc OnLink);

}  // namespace kemra
