// The push button (dialog buttons, tool buttons with pictures, latched toggles, the inner button of
// the drop-down and cycle buttons) and the label (static lines of text, a picture, a sunken box).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/controls/Controls.h"

namespace kemra {

// A click or change: the owning program and the control (or its compound control).
using TCtlNotify = void (*)(PProg Owner, PCtl Sender);
// The notification that does nothing: where a kind is given none.
inline void NoNotify(PProg, PCtl) {}

// Button glyphs at the right end.
enum : uint8_t { bgNone = 0, bgDropDown = 1, bgUp = 2, bgCycle = 3, bgDialog = 4 };

struct TButtonData {
    PString Caption = nullptr;
    TCtlNotify OnClick = nullptr;
    uint8_t Down = 0;          // latched (only Button_SetDown sets it)
    uint8_t Pressed = 0;       // held by the mouse or flashed by Space
    PImage Picture = nullptr;  // the program's (a cached resource); never freed here
    uint8_t Style = 0;         // 1 picture left of a left-aligned caption, 0 picture above a centred one
    uint8_t Glyph = bgNone;
};

PCtl Button_Create(PProg Me, std::string_view Caption, PImage Picture, uint8_t Style, TCtlNotify OnClick);
// The rectangle (X1, Y1, X2, Y1 + H) in client coordinates, H 35 for a style 0 button with a
// picture, else 20; then drawn.
void Button_Paint(PCtl Btn, int X1, int Y1, int X2);
int Button_GetWidth(PCtl Btn);
void Button_Redraw(PCtl Btn);
void Button_SetCaption(PCtl Btn, std::string_view S);
void Button_SetPicture(PCtl Btn, PImage Img);
void Button_SetCaptionPic(PCtl Btn, std::string_view S, PImage Img);
void Button_SetDown(PCtl Btn, uint8_t Down);
void Button_SetGlyph(PCtl Btn, uint8_t Glyph);
std::string Button_GetCaption(PCtl Btn);
PImage Button_GetPicture(PCtl Btn);
uint8_t Button_GetDown(PCtl Btn);

// The inner button of a compound control (the drop-down and cycle buttons): a new button with the
// glyph whose Master is Outer; Outer becomes the disabled, unplaced holder (Enabled 0, rectangle
// (-1, -1, -1, -1)) whose focus rings go round its button. nullptr when the button cannot be made.
PCtl CreateInnerButton(PCtl Outer, std::string_view Caption, PImage Picture, uint8_t Style, TCtlNotify OnClick,
                       uint8_t Glyph);
// A compound control of kind T that holds a menu handed over to it (T::Menu); the menu is freed when
// the control cannot be made. Logged under Proc.
template <class T>
PCtl CreateMenuHolder(PProg Me, const char* Proc, PMenuItem Menu) {
    PCtl c = CreateKindCtl<T>(Me, Proc);
    if (!c) {
        FreeMenu(Menu);
        return nullptr;
    }
    KindOf<T>(c).Menu = Menu;
    return c;
}
// For the compound control's OnDestroy: a button the program keeps after its holder went no longer
// names it and clicks without effect.
void ReleaseInnerButton(PCtl Outer, PCtl Inner);

// Label styles: colours Text, TextDisabled, TextComment, and Static text in a sunken box.
enum : uint8_t { lsNormal = 0, lsDisabled = 1, lsComment = 2, lsBoxed = 3 };
// Label alignments.
enum : uint8_t { laLeft = 0, laRight = 1, laCentre = 2 };

struct TLabelData {
    PString Text = nullptr;  // lines apart by carriage returns
    uint8_t Align = laLeft;
    uint8_t Style = lsNormal;
    int16_t Lines = 1;
    PImage Picture = nullptr;  // drawn before the first line
};

PCtl Label_Create(PProg Me, std::string_view Text, PImage Picture, uint8_t Style, uint8_t Align);
// The rectangle (X1, Y1, X2, Y1 + 15 x Lines + 5) in client coordinates; then drawn.
void Label_Paint(PCtl Lbl, int X1, int Y1, int X2);
void Label_SetText(PCtl Lbl, std::string_view S);
void Label_SetStyle(PCtl Lbl, uint8_t Style);
std::string Label_GetText(PCtl Lbl);
PImage Label_GetPicture(PCtl Lbl);
// The text as one line into clipbrd.txt of the current folder (and the host's clipboard when the
// shell found one); false when the file could not be written.
bool Label_CopyToClipboard(PCtl Lbl);

}  // namespace kemra
