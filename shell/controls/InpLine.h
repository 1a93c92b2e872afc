// The input line: the shell's single-line editor (file names, search texts, numbers, fields) with
// horizontal scrolling behind two arrows, a selection made with Shift and the cursor keys or by
// dragging, a blinking cursor, a character filter, and the clipboard file clipbrd.txt with an edit
// menu on the secondary button.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/controls/Controls.h"

namespace kemra {

// The most characters a line holds; longer texts, typed, pasted or set, are cut here.
constexpr int kInpLineMax = 255;

// The character filter: gets the typed character as a one-character text and gives the text to
// insert (empty: the character is refused).
using TInpCharFunc = std::string (*)(PProg Owner, PCtl Sender, std::string_view Key);

struct TInpLineData {
    uint8_t Text[kInpLineMax + 1] = {};  // length-prefixed, in the record
    uint16_t CurPos = 0;                 // a gap: 0 before the first character, Length after the last
    uint8_t CursorColour = 0;            // the colour the cursor line was drawn in last (the blink)
    PImage Picture = nullptr;            // at the left end; the program's
    int16_t PicWidth = 0;                // its width + 4, or 0
    uint8_t Overflow = 0;                // the text does not fit: the arrows are live
    uint16_t FirstVis = 1, LastVis = 0;  // 1-based, the visible characters
    uint16_t PrevWidth = 30000;          // the box's width at the last draw
    uint8_t SelActive = 0;
    uint16_t SelStart = 0, SelEnd = 0;  // gaps, SelStart <= SelEnd: characters SelStart + 1 .. SelEnd
    PMenuItem EditMenu = nullptr;
    TInpCharFunc OnChar = nullptr;
    uint8_t LeftArrowDown = 0, RightArrowDown = 0;
};

// CurPos at the end; a blink timer every [Controls] CursorBlinkPeriod ticks (none when 0 or less);
// the edit menu, its Paste item enabled only when clipbrd.txt exists now.
PCtl InpLine_Create(PProg Me, std::string_view Text, PImage Picture);
// The rectangle (X1, Y1, X2, Y1 + 20) in client coordinates (SetRect: in screen coordinates); then drawn.
void InpLine_Paint(PCtl Ctl, int X1, int Y1, int X2);
void InpLine_SetRect(PCtl Ctl, int X1, int Y1, int X2);
void InpLine_SetText(PCtl Ctl, std::string_view S);
std::string InpLine_GetText(PCtl Ctl);
void InpLine_SetOnChar(PCtl Ctl, TInpCharFunc F);
bool InpLine_OnKey(PCtl Ctl, char Key, char ExtKey);
void InpLine_OnMouse(PCtl Ctl, int16_t X, int16_t Y);
void InpLine_Draw(PCtl Ctl);
// The full draw as the focused line or not: while the focus moves the kernel's record still names
// the control that loses it (the spin edit draws its inner line so).
void InpLine_DrawFocus(PCtl Ctl, bool Focused);

}  // namespace kemra
