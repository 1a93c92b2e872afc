/*
 * Draws a section caption with a thin rule and sets no input handlers: Header_Create stores the
 * caption in a disabled control, and Header_Paint places that control, then draws it.
 */
#include "shell/controls/Header.h"

namespace kemra {

namespace {

struct THeaderData {
    PString Caption = nullptr;
};

void Header_Draw(PCtl c) {
    if (!CtlMayDraw(c)) return;
    const TRect& r = c->Rect;
    DefaultFontScope font;
    const std::string caption = FitText(PStr(KindOf<THeaderData>(c).Caption), r.X2 - r.X1 + 1);
    const uint8_t bg = c->Owner->ClientBG;
    DrawWinBG(r.X1, r.Y1, r.X2, r.Y2, bg == 1 || bg == 3, true);
    Line(r.X1, r.Y1 + 10, r.X2, r.Y1 + 10, WindowDarkBG);
    // The second line starts where the caption ends and is left out when the text fills the width:
    // with X1 = 10, X2 = 110 and w = 100 there is nothing left to draw.
    const int w = TextWidth(caption);
    if (r.X1 + w < r.X2) Line(r.X1 + w, r.Y1 + 9, r.X2, r.Y1 + 9, TextComment);
    OutText(r.X1, r.Y1, TextComment, caption);
}

void Header_Destroy(PCtl c) {
    if (KindOf<THeaderData>(c).Caption) FreePStr(KindOf<THeaderData>(c).Caption, "Ctl - Header_Destroy");
    FreeKindData<THeaderData>(c);
}

}  // namespace

PCtl Header_Create(PProg Me, std::string_view Caption) {
    PCtl c = CreateKindCtl<THeaderData>(Me, "Header_Create");
    if (!c) return nullptr;
    AssignPStr(Caption, KindOf<THeaderData>(c).Caption);
    c->Enabled = 0;
    c->OnDestroy = Header_Destroy;
    return c;
}

void Header_Paint(PCtl Ctl, int X1, int Y, int X2) {
    PlaceCtl(Ctl, X1, Y, X2, Y + 15);
    Header_Draw(Ctl);
}

}  // namespace kemra
