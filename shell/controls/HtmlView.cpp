#include "shell/controls/HtmlView.h"

#include <algorithm>

#include "shell/controls/Controls.h"
#include "shell/controls/ScrollBar.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Mouse.h"
#include "shell/kernel/HtmlLayout.h"
#include "shell/kernel/HtmlPage.h"

namespace kemra {

int16_t HtmlOffset = 0;

namespace {

constexpr int kStep = 10;       // page pixels of one scroll-bar unit and of Up and Down
constexpr int kWheelStep = 30;  // page pixels of one wheel step

// The view whose page the HTML unit holds.
PCtl gPageView = nullptr;

THtmlData& H(PCtl c) { return KindOf<THtmlData>(c); }

void HideMouseView(PCtl c) { HideMouseXY(c->Rect.X1, c->Rect.Y1, c->Rect.X2 + 16, c->Rect.Y2); }

void SetOffset(PCtl c, int v) {
    HtmlOffset = int16_t(std::clamp(v, int(INT16_MIN), int(INT16_MAX)));
    H(c).Offset = HtmlOffset;
}

void FreePage() {
    FreeSrcLines();
    FreeChunks();
    FreePageItems();
}

// The unit holds one page: a view whose page another view replaced reads its file again.
void TakePage(PCtl c) {
    if (gPageView == c) return;
    THtmlData& d = H(c);
    if (d.FileName) HtmlLoadPage(PStr(d.FileName));
    else FreePage();
    gPageView = c;
    d.LaidOutWidth = 0;
    HtmlOffset = d.Offset;
}

// The largest offset the keys and the wheel go to: the one the drawing allows, at which the page's
// last line lies wholly inside the frame (one less than the frame's height would keep it out).
int LastOffset(PCtl c) { return HtmlPageHeight - (c->Rect.Y2 - c->Rect.Y1) + 5; }

// The view's page in the unit, laid out for the view's width.
void Prepare(PCtl c) {
    TakePage(c);
    THtmlData& d = H(c);
    const TRect& r = c->Rect;
    const int w = r.X2 - r.X1 + 1;
    if (w == d.LaidOutWidth) return;
    FreePageItems();
    ParseChunks(w, r.Y2 - r.Y1 + 1);
    d.LaidOutWidth = int16_t(w);
}

void HtmlDraw(PCtl c, bool WithScrollBar) {
    if (!CtlMayDraw(c)) return;
    Prepare(c);
    THtmlData& d = H(c);
    const TRect r = c->Rect;
    Rectangle(r.X1, r.Y1, r.X2, r.Y2, Static);
    Rectangle(r.X1 + 1, r.Y1 + 1, r.X2 - 1, r.Y2 - 1, WindowBG);
    Bar(r.X1 + 2, r.Y1 + 2, r.X2 - 2, r.Y2 - 2, HtmlPageBG);
    if (HtmlPageHeight < r.Y2 - r.Y1 - 5) SetOffset(c, 0);
    else SetOffset(c, std::clamp(int(HtmlOffset), 0, LastOffset(c)));
    const int h = r.Y2 - r.Y1;
    DrawPage(r.X1, r.Y1, r.X2, r.Y2, HtmlOffset);
    if (!WithScrollBar || !d.ScrollBar) return;
    // At the very end the offset passes the bar's last step: the thumb stays at the bottom.
    const int max = (HtmlPageHeight + 9) / kStep, page = (h + 9) / kStep;
    const int pos = std::min((HtmlOffset + 9) / kStep + 1, std::max(1, max - page + 1));
    ScrollBar_SetParams(d.ScrollBar, max, page, pos);
    if (CtlMayDraw(c)) ScrollBar_SetRect(d.ScrollBar, r.X2 + 2, r.Y1, r.X2 + 16, r.Y2);
}

void OnFocus(PCtl c, bool Focused);

// The bar's pictures reach over the right line of the focus frame: a focused view draws it again.
void DrawNow(PCtl c) {
    HideMouseView(c);
    HtmlDraw(c, true);
    if (c->Owner->FocusCtl == c && c->Owner == ActiveProg) OnFocus(c, true);
    ShowMouse();
}

void OnScroll(PProg, PCtl Sender) {
    Prepare(Sender);
    SetOffset(Sender, kStep * ScrollBar_GetPos(H(Sender).ScrollBar) - kStep);
    HideMouseView(Sender);
    HtmlDraw(Sender, false);
    ShowMouse();
}

bool OnKey(PCtl c, char Key, char ExtKey) {
    if (Key != 0) return false;
    Prepare(c);
    const int page = c->Rect.Y2 - c->Rect.Y1 - 30;
    int v = HtmlOffset;
    switch (uint8_t(ExtKey)) {
        case 72: v = std::max(v - kStep, 0); break;
        case 80: v = std::min(v + kStep, LastOffset(c)); break;
        case 73: v = std::max(v - page, 0); break;
        case 81: v = std::min(v + page, LastOffset(c)); break;
        case 71: v = 0; break;
        case 79: v = LastOffset(c); break;
        default: return false;
    }
    SetOffset(c, v);
    DrawNow(c);
    return true;
}

void OnWheel(PCtl c, int16_t Steps) {
    Prepare(c);
    const int v = std::clamp(HtmlOffset + kWheelStep * Steps, 0, std::max(0, LastOffset(c)));
    if (v == HtmlOffset) return;
    SetOffset(c, v);
    DrawNow(c);
}

void OnMouse(PCtl c, int16_t X, int16_t Y) {
    THtmlData& d = H(c);
    if (!d.OnLink || !(MouseButtons() & LeftButton)) return;
    Prepare(c);
    const THtmlItem* link = HtmlLinkAt(X - c->Rect.X1, Y - c->Rect.Y1 + HtmlOffset);
    if (link) d.OnLink(c->Owner, c, PStr(link->Link));
}

void OnFocus(PCtl c, bool Focused) {
    if (CtlMayDraw(c)) DrawFocusFrameWithBar(c, Focused);
}

void OnDestroy(PCtl c) {
    if (gPageView == c) {
        FreePage();
        gPageView = nullptr;
    }
    if (H(c).FileName) FreePStr(H(c).FileName, "HTML - HtmlDestroy");
    PCtl bar = H(c).ScrollBar;
    FreeKindData<THtmlData>(c);
    // The bar goes with the view; when the owner closes it went first.
    if (PCtl own = InnerCtl(c, bar)) DestroyCtl(c->Owner, own);
}

}  // namespace

PCtl HTML_Create(PProg Me) {
    PCtl c = CreateKindCtl<THtmlData>(Me, "HTML_Create");
    if (!c) return nullptr;
    c->OnKey = OnKey;
    c->OnFocus = OnFocus;
    c->OnDestroy = OnDestroy;
    c->OnWheel = OnWheel;
    c->OnMouse = OnMouse;
    PCtl bar = ScrollBar_CreateSide(Me, c, OnScroll);
    if (!bar) {
        DestroyCtl(Me, c);
        return nullptr;
    }
    H(c).ScrollBar = bar;
    Me->FocusCtl = c;  // the bar, made last, took it
    return c;
}

void HTML_Paint(PCtl Ctl, int X1, int Y1, int X2, int Y2) {
    LogDebug("HTML", "HTML_Paint", "Entering...");
    PlaceCtl(Ctl, X1, Y1, X2 - 16, Y2);
    HtmlDraw(Ctl, true);
    LogDebug("HTML", "HTML_Paint", "Done!");
}

void HTML_LoadFile(PCtl Ctl, const std::string& FileName) {
    HtmlLoadPage(FileName);
    gPageView = Ctl;
    ReassignPStr(FileName, H(Ctl).FileName);
    H(Ctl).LaidOutWidth = 0;
    SetOffset(Ctl, 0);
    if (CtlSetterMayDraw(Ctl)) DrawNow(Ctl);
}

void HTML_SetOnLink(PCtl Ctl, THtmlLinkProc OnLink) { H(Ctl).OnLink = OnLink; }

}  // namespace kemra
