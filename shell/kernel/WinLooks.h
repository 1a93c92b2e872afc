// The six window looks: "GrayBox", "UpperPan", "LowerPan", the skinned "BlueWin" and "BlueDlg",
// and "EmptyWin" (registered last: the stand-in for an unknown name).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/graphics/Graphics.h"
#include "shell/graphics/Helpers.h"
#include "shell/kernel/Hints.h"
#include "shell/kernel/Programs.h"

namespace kemra {

// The per-window data of the skinned looks; rectangles are relative (AnchorRect).
struct TSkinData {
    uint8_t Movable = 0;
    uint8_t HasBorders = 0;
    TRect TitleRect;
    TRect MinRect, MaxRect, CloseRect, HelpRect, SlideRect, TackRect;
    TRect HoleRect;
    TRect LeftEdgeRect, RightEdgeRect, BottomEdgeRect, BottomLeftRect, BottomRightRect;
    uint8_t LeftSizable = 0, RightSizable = 0, BottomSizable = 0;
    uint8_t HasHole = 0;
};

struct TSkin {
    TImageSet Min, Max, Close, Help, Slide, Tack, LSiz, RSiz, MovL, MovC, MovR, Rght;
    int16_t TitleH = 1, BottomH = 1, ButtonW = 1, CornerW = 1, RightW = 1;
    bool TitleSkinned = false, MidSkinned = false;
    int16_t HoleWidth = 10, BorderWidth = 4;
    uint8_t DrawUnderSkin = 0;  // 0 buttons, 1 background, 2 nothing
    bool DrawHole = false;
    std::string HeaderFontName;
    TFontImage HeaderFont;
    bool HeaderFontCached = false;  // the cache holds the file (FreeRes at the end)
};

// Title colours of one state.
struct TTitleColors {
    uint8_t WindowBG, BG, Font, FontShadow, Hole, Light, LightPlus, Dark, DarkPlus;
};

extern TSkin Skin;
extern TTitleColors ActColors, InActColors;
extern std::string SkinDir;  // [Boot] SkinDir, with a final backslash

// Loads the skin from SkinDir and registers the six looks.
void SetupWinLooks();
void DoneWinLooks();

// A skin file of SkinDir cut into its image set (Pieces 3 or 4); a file that cannot be read gives
// 1 x 1 black pieces.
void LoadSkinSet(std::string_view Name, TImageSet& Set, int Pieces);

// The absolute rectangle of a relative skin rectangle of P.
TRect SkinRect(PProg P, const TRect& Rel);

}  // namespace kemra
