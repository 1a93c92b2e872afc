// The skin pictures the control kinds draw with, loaded once by the kernel's Init from the skin
// folder, the metrics and flags taken from them, the controls' [Controls] settings and the scroll
// cursors. A file that cannot be read leaves 1 x 1 black pieces and turns its flag off, so the
// kinds fall back to their drawn look.
#pragma once
#include <cstdint>

#include "shell/graphics/Graphics.h"

namespace kemra {

struct TCtlSkins {
    TImageSet InpLeft, InpRight;
    TImageSet ScrVer, ScrHor;  // tracks: first pattern, disabled, second pattern, disabled second
    TImageSet ScrUp, ScrDown, ScrLeft, ScrRight;
    TImageSet ScrHGrip, ScrVGrip;
    TImageSet ScrThumbUp, ScrThumbDown, ScrThumbLeft, ScrThumbRight;
    TImageSet Check, Radio;  // fourth piece: disabled checked
    TImageSet GlyphUp, GlyphDown, GlyphRight, GlyphDialog;
    TImageSet ButtonL, ButtonR, ButtonC;     // style 1; fourth piece: default button
    TImageSet Button2L, Button2R, Button2C;  // style 0
    TImageSet Track;
    TImageSet SpinUp, SpinDown, SpinDrag;
    TImageSet SplUp, SplDown, SplLeft, SplRight;
    TImageSet TabLineL, TabLineR;
    TImageSet TabL, TabR;  // fourth piece: the selected tab
};
extern TCtlSkins CtlSkin;

// Metrics and flags of the loaded skin.
extern int16_t InpArrowWidth;
extern bool ThumbGripSkin, ThumbEndSkin;
extern int16_t MinThumbLength;
extern bool ButtonSkin, ButtonMiddleSkin;
extern int16_t TrackHalfWidth;
extern int16_t SpinArrowWidth, SpinDragWidth;
extern bool TabSkin;
extern int16_t TabLineHeight;

// [Controls] settings read with the skin.
extern bool InpLineSelectAllOnFocus;
extern bool InpLineArrowsRemoveSel;

// The cursors shown while scroll bars, spin edits and splitters are dragged.
enum : int { scUp, scDown, scLeft, scRight, scVer, scHor, scCount };
extern PImage ScrollCursors[scCount];

// The piece of a set for a state: (Pressed + 2 x Enabled) picks P0 .. P3.
const TImage* SkinPiece(const TImageSet& Set, bool Pressed, bool Enabled);

// Loads every skin file from SkinDir (a boot step after each group), the six cursors from
// CursorsDir and the two [Controls] keys; FreeCtlSkin frees them all.
void LoadCtlSkin();
void FreeCtlSkin();

}  // namespace kemra
