#include "shell/controls/Buttons.h"

#include <cstring>

#include "platform/DosFs.h"
#include "shell/controls/CtlSkins.h"
#include "shell/graphics/Clipboard.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Fonts.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Helpers.h"

namespace kemra {

namespace {

// A copy of a skin piece H rows high: its upper half, its middle row repeated, its lower half; so a
// button taller (or lower) than its skin keeps both edges.
PImage FitPieceHeight(const TImage* piece, int h) {
    PImage img = AllocImage(piece->Width, h);
    if (!img) return nullptr;
    const int ph = piece->Height, top = ph / 2, bottom = ph - top;
    for (int y = 0; y < h; ++y) {
        int r = ph / 2;
        if (y < top && y < h / 2) r = y;
        else if (h - 1 - y < bottom && h - 1 - y < h - h / 2) r = ph - 1 - (h - 1 - y);
        std::memcpy(img->Row(y), piece->Row(r), piece->Width);
    }
    return img;
}

// ---- Button --------------------------------------------------------------------------------------

TButtonData& B(PCtl c) { return KindOf<TButtonData>(c); }

const TImageSet* GlyphSet(uint8_t glyph) {
    switch (glyph) {
        case bgDropDown: return &CtlSkin.GlyphDown;
        case bgUp: return &CtlSkin.GlyphUp;
        case bgCycle: return &CtlSkin.GlyphRight;
        case bgDialog: return &CtlSkin.GlyphDialog;
        default: return nullptr;
    }
}

int PicWidth(const TButtonData& d) { return d.Style == 1 && d.Picture ? ImageWidth(d.Picture) + 4 : 0; }

int GlyphWidth(const TButtonData& d) {
    const TImageSet* g = GlyphSet(d.Glyph);
    return g ? ImageWidth(g->P2) + 1 : 0;
}

void SkinnedBackground(PCtl c, const TButtonData& d, bool isDefault) {
    const bool style0 = d.Style == 0;
    const TImageSet& l = style0 ? CtlSkin.Button2L : CtlSkin.ButtonL;
    const TImageSet& m = style0 ? CtlSkin.Button2C : CtlSkin.ButtonC;
    const TImageSet& r = style0 ? CtlSkin.Button2R : CtlSkin.ButtonR;
    auto piece = [&](const TImageSet& s) -> const TImage* {
        if (!c->Enabled) return s.P0;
        if (d.Down || d.Pressed) return s.P3;
        if (isDefault) return s.P1;
        return s.P2;
    };
    const TRect& rc = c->Rect;
    const int h = rc.Y2 - rc.Y1 + 1;
    const TImage *pl = piece(l), *pm = piece(m), *pr = piece(r);
    PImage fl = nullptr, fm = nullptr, fr = nullptr;
    if (pl->Height != h) {
        fl = FitPieceHeight(pl, h);
        fm = FitPieceHeight(pm, h);
        fr = FitPieceHeight(pr, h);
        if (fl && fm && fr) pl = fl, pm = fm, pr = fr;
    }
    if (ButtonMiddleSkin) SkinBarTiled(rc.X1, rc.Y1, rc.X2, pl, pm, pr);
    else SkinBarH(rc.X1, rc.Y1, rc.X2, pl, pr);
    for (PImage p : {fl, fm, fr})
        if (p) FreeImage(p);
}

void Button_Draw(PCtl c) {
    if (!CtlMayDraw(c)) return;
    const TButtonData& d = B(c);
    const TRect& r = c->Rect;
    const bool isDefault = c->Owner->DefCtl == c;
    uint8_t light = Light3D, dark = Dark3D, face = Face3D, ink = Text;
    if (isDefault) light = ActLight3D, dark = ActDark3D, face = Act3D, ink = TextActive;
    int s = 0;
    if (d.Down || d.Pressed) light = ActDark3D, dark = ActLight3D, face = Act3D, ink = TextActive, s = 1;
    if (!c->Enabled) light = Disabled, dark = Disabled, face = WindowBG, ink = TextDisabled;

    if (ButtonSkin) {
        SkinnedBackground(c, d, isDefault);
    } else if (c->Enabled) {
        Panel3D(r.X1, r.Y1, r.X2, r.Y2, light, dark, face);
    } else {
        Frame3D(r.X1, r.Y1, r.X2, r.Y2, Disabled, Disabled);
        const uint8_t bg = c->Owner->ClientBG;
        DrawWinBG(r.X1 + 1, r.Y1 + 1, r.X2 - 1, r.Y2 - 1, bg == 1 || bg == 3, false);
    }
    if (c->Enabled && c->Owner->CancelCtl == c) {
        PutPixel(r.X1 + 1, r.Y1 + 1, 12);
        PutPixel(r.X2 - 1, r.Y1 + 1, 12);
        PutPixel(r.X1 + 1, r.Y2 - 1, 12);
        PutPixel(r.X2 - 1, r.Y2 - 1, 12);
    }
    const int picW = PicWidth(d), glyphW = GlyphWidth(d);
    if (const TImageSet* g = GlyphSet(d.Glyph)) {
        const TImage* piece = SkinPiece(*g, d.Pressed, c->Enabled);
        PutImageT(r.X2 + s - glyphW, (r.Y1 + r.Y2 - ImageHeight(piece)) / 2 + s, piece);
    }
    DefaultFontScope font;
    const std::string caption = FitText(PStr(d.Caption), r.X2 - r.X1 - picW - glyphW - 2);
    auto picture = [&](int x, int y) {
        if (!d.Picture) return;
        if (c->Enabled) PutImageT(x, y, d.Picture);
        else BlendImage50(x, y, d.Picture);
    };
    if (d.Style == 1) {
        picture(r.X1 + s + 3, r.Y1 + s + 2);
        OutText(r.X1 + picW + 3 + s, r.Y1 + 4 + s, ink, caption);
    } else {
        if (d.Picture) picture((r.X1 + r.X2 - glyphW - ImageWidth(d.Picture)) / 2 + s, r.Y1 + s + 2);
        OutText((r.X1 + r.X2 - glyphW - TextWidth(caption)) / 2 + 1 + s, r.Y2 - 16 + s, ink, caption);
    }
}

void Click(PCtl c) {
    TrackedCtl = c;
    B(c).OnClick(c->Owner, NotifySender(c));
}

void Button_Cross(PCtl c, bool inside) {
    if (B(c).Down) return;
    B(c).Pressed = inside ? 1 : 0;
    Button_Draw(c);
}

void Button_Mouse(PCtl c, int16_t, int16_t) {
    if (!B(c).Down) B(c).Pressed = 1;
    Button_Draw(c);
    PProg owner = c->Owner;
    const uint32_t serial = owner->Serial;
    const bool inside = TrackPress(c, Button_Cross);
    // Another program's handler, run by the wait, may have closed this window meanwhile.
    if (!CtlAlive(owner, serial, c)) return;
    if (!B(c).Down) B(c).Pressed = 0;
    Button_Draw(c);
    // The click may close the window: nothing of the button is touched after it.
    if (inside) Click(c);
}

bool Button_Key(PCtl c, char Key, char) {
    if (Key != ' ') return false;
    B(c).Pressed = 1;
    Button_Draw(c);
    WaitTicks(2);
    B(c).Pressed = 0;
    Button_Draw(c);
    Click(c);
    return true;
}

void Button_Destroy(PCtl c) {
    if (B(c).Caption) FreePStr(B(c).Caption, "Ctl - Button_OnDestroy");
    FreeKindData<TButtonData>(c);
}

// ---- Label ---------------------------------------------------------------------------------------

TLabelData& L(PCtl c) { return KindOf<TLabelData>(c); }

void CountLines(TLabelData& d) {
    const std::string t = PStr(d.Text);
    int n = 1;
    for (char ch : t) n += ch == '\r';
    d.Lines = int16_t(std::min(n, 32767));
}

uint8_t StyleColour(uint8_t style) {
    switch (style) {
        case lsDisabled: return TextDisabled;
        case lsComment: return TextComment;
        case lsBoxed: return Static;
        default: return Text;
    }
}

void Label_Draw(PCtl c, uint8_t colour, bool erasing = false) {
    if (!CtlMayDraw(c)) return;
    const TLabelData& d = L(c);
    const TRect& r = c->Rect;
    int indent = 0;
    if (d.Style == lsBoxed) {
        Rectangle(r.X1, r.Y1, r.X2, r.Y2, Static);
        Rectangle(r.X1 + 1, r.Y1 + 1, r.X2 - 1, r.Y2 - 1, WindowBG);
        Bar(r.X1 + 2, r.Y1 + 2, r.X2 - 2, r.Y2 - 2, Disabled);
        indent = 3;
    }
    const int picW = d.Picture ? ImageWidth(d.Picture) + 4 : 0;
    DefaultFontScope font;
    std::string rest = PStr(d.Text);
    for (int i = 1; i <= d.Lines; ++i) {
        const std::size_t cr = rest.find('\r');
        std::string line = FitText(rest.substr(0, cr), r.X2 - r.X1 - picW - 2 * indent + 1);
        rest = cr == std::string::npos ? std::string() : rest.substr(cr + 1);
        const int y = r.Y1 + 4 + 14 * (i - 1), w = TextWidth(line);
        int offset = indent;
        if (d.Align == laRight) offset = r.X2 - r.X1 - picW - indent - w + 1;
        else if (d.Align == laCentre) offset = (r.X2 - r.X1 - picW - 2 * indent - w + 1) / 2 + indent;
        // On a textured background the text in the window colour would stay visible: the
        // background itself goes back over it.
        if (erasing && d.Style != lsBoxed && WinBGMode != bgSolid) {
            if (w > 0) DrawWinBG(r.X1 + offset + picW, y, r.X1 + offset + picW + w - 1, y + 13, false, true);
        } else {
            OutText(r.X1 + offset + picW, y, colour, line);
        }
        if (i == 1 && d.Picture) PutImageT(r.X1 + offset, y - 1, d.Picture);
    }
}

uint8_t EraseColour(const TLabelData& d) { return d.Style == lsBoxed ? TextDisabled : WindowBG; }

void Label_Destroy(PCtl c) {
    if (L(c).Text) FreePStr(L(c).Text, "Ctl - Label_Destroy");
    FreeKindData<TLabelData>(c);
}

}  // namespace

// ---- Button --------------------------------------------------------------------------------------

PCtl Button_Create(PProg Me, std::string_view Caption, PImage Picture, uint8_t Style, TCtlNotify OnClick) {
    PCtl c = CreateKindCtl<TButtonData>(Me, "Button_Create");
    if (!c) return nullptr;
    TButtonData& d = B(c);
    AssignPStr(Caption, d.Caption);
    d.Picture = Picture;
    d.Style = Style;
    d.OnClick = OnClick ? OnClick : NoNotify;
    c->OnMouse = Button_Mouse;
    c->OnKey = Button_Key;
    c->OnDestroy = Button_Destroy;
    return c;
}

void Button_Paint(PCtl Btn, int X1, int Y1, int X2) {
    const TButtonData& d = B(Btn);
    const int h = d.Style == 0 && d.Picture ? 35 : 20;
    PlaceCtl(Btn, X1, Y1, X2, Y1 + h);
    Button_Draw(Btn);
}

int Button_GetWidth(PCtl Btn) {
    const TButtonData& d = B(Btn);
    DefaultFontScope font;
    return TextWidth(PStr(d.Caption)) + 5 + PicWidth(d) + GlyphWidth(d);
}

void Button_Redraw(PCtl Btn) { RedrawCtl(Btn, Button_Draw); }

void Button_SetCaption(PCtl Btn, std::string_view S) {
    ReassignPStr(S, B(Btn).Caption);
    SetterRedraw(Btn, Button_Draw);
}

void Button_SetPicture(PCtl Btn, PImage Img) {
    B(Btn).Picture = Img;
    SetterRedraw(Btn, Button_Draw);
}

void Button_SetCaptionPic(PCtl Btn, std::string_view S, PImage Img) {
    ReassignPStr(S, B(Btn).Caption);
    B(Btn).Picture = Img;
    SetterRedraw(Btn, Button_Draw);
}

void Button_SetDown(PCtl Btn, uint8_t Down) {
    B(Btn).Down = Down ? 1 : 0;
    SetterRedraw(Btn, Button_Draw);
}

void Button_SetGlyph(PCtl Btn, uint8_t Glyph) {
    B(Btn).Glyph = Glyph <= bgDialog ? Glyph : uint8_t(bgNone);
    SetterRedraw(Btn, Button_Draw);
}

std::string Button_GetCaption(PCtl Btn) { return PStr(B(Btn).Caption); }
PImage Button_GetPicture(PCtl Btn) { return B(Btn).Picture; }
uint8_t Button_GetDown(PCtl Btn) { return B(Btn).Down; }

namespace {

void InnerButtonFocus(PCtl Outer, bool Focused) {
    for (PCtl c = Outer->Owner->Ctls; c; c = c->Next)
        if (c->Master == Outer) DrawFocusFrame(c, Focused);
}

}  // namespace

PCtl CreateInnerButton(PCtl Outer, std::string_view Caption, PImage Picture, uint8_t Style, TCtlNotify OnClick,
                       uint8_t Glyph) {
    Outer->Enabled = 0;
    Outer->OnFocus = InnerButtonFocus;
    SetRect(-1, -1, -1, -1, Outer->Rect);
    PCtl b = Button_Create(Outer->Owner, Caption, Picture, Style, OnClick);
    if (!b) return nullptr;
    b->Master = Outer;
    B(b).Glyph = Glyph <= bgDialog ? Glyph : uint8_t(bgNone);
    return b;
}

void ReleaseInnerButton(PCtl Outer, PCtl Inner) {
    if (!(Inner = InnerCtl(Outer, Inner))) return;
    Inner->Master = nullptr;
    B(Inner).OnClick = NoNotify;
}

// ---- Label ---------------------------------------------------------------------------------------

PCtl Label_Create(PProg Me, std::string_view Text, PImage Picture, uint8_t Style, uint8_t Align) {
    PCtl c = CreateKindCtl<TLabelData>(Me, "Label_Create");
    if (!c) return nullptr;
    TLabelData& d = L(c);
    AssignPStr(Text, d.Text);
    d.Picture = Picture;
    d.Style = Style <= lsBoxed ? Style : uint8_t(lsNormal);
    d.Align = Align <= laCentre ? Align : uint8_t(laLeft);
    CountLines(d);
    c->Enabled = 0;
    c->OnDestroy = Label_Destroy;
    return c;
}

void Label_Paint(PCtl Lbl, int X1, int Y1, int X2) {
    PlaceCtl(Lbl, X1, Y1, X2, Y1 + 15 * L(Lbl).Lines + 5);
    Label_Draw(Lbl, StyleColour(L(Lbl).Style));
}

void Label_SetText(PCtl Lbl, std::string_view S) {
    TLabelData& d = L(Lbl);
    if (!CtlSetterMayDraw(Lbl)) {
        ReassignPStr(S, d.Text);
        CountLines(d);
        return;
    }
    HideMouseCtl(Lbl);
    Label_Draw(Lbl, EraseColour(d), true);
    ReassignPStr(S, d.Text);
    CountLines(d);
    Label_Draw(Lbl, StyleColour(d.Style));
    ShowMouse();
}

void Label_SetStyle(PCtl Lbl, uint8_t Style) {
    TLabelData& d = L(Lbl);
    if (Style > lsBoxed) Style = lsNormal;
    if (!CtlSetterMayDraw(Lbl)) {
        d.Style = Style;
        return;
    }
    HideMouseCtl(Lbl);
    Label_Draw(Lbl, EraseColour(d), true);
    d.Style = Style;
    Label_Draw(Lbl, StyleColour(d.Style));
    ShowMouse();
}

std::string Label_GetText(PCtl Lbl) { return PStr(L(Lbl).Text); }
PImage Label_GetPicture(PCtl Lbl) { return L(Lbl).Picture; }

bool Label_CopyToClipboard(PCtl Lbl) {
    const bool ok = platform::dos::WriteFileAtomic("clipbrd.txt", PStr(L(Lbl).Text) + "\r\n");
    if (!ok) LogError("Ctl", "Label_CopyToClipboard", "Cannot write clipbrd.txt");
    if (ok && WindowsPresent) WinCopy();
    return ok;
}

}  // namespace kemra
