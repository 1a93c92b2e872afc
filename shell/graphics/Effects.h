// Palette operations and the effects that fake translucency, shadows and textures with 256 colours:
// fades, brightness, the colour cube and shadow table, nearest-colour search, blends, shadows,
// metal, striped and papyrus textures and the zoom animation of windows.
// Colours here are bytes (palette indices); Percent is 0..100, the share of the first colour.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/graphics/Graphics.h"

namespace kemra {

struct TRect;

// ---- Tables ------------------------------------------------------------------------------------
// Entry R4 * 256 + G4 * 16 + B4 (each a 6-bit component div 4) is the index nearest to that colour.
extern uint8_t ColorCube[4096];
// Entry i is the index nearest to colour i darkened by 14 on each component.
extern uint8_t ShadowTable[256];

// ---- Palette ---------------------------------------------------------------------------------------
// A palette file: one colour a line, red green blue 0..255; line n is index n. Entries the text
// does not give keep what Pal holds; lines 0..127 also set the inverse colour at 255 - n.
// -1 when every line was read; otherwise the colour at which a line without three numbers
// stopped it (a damaged file).
int ParsePalette(std::string_view Text, TPalette& Pal);
// Reads the DAC into Pal, then the file over it; a missing file is logged and leaves Pal unchanged.
bool LoadPalette(const std::string& FileName, TPalette& Pal);
void SetPalette();
void BlackPalette();
void SetColor8(uint8_t Index, uint8_t R, uint8_t G, uint8_t B);
void FadeOut();
void FadeIn();
void SetBrightness(int Brightness, int Contrast);

// ---- Colour arithmetic ---------------------------------------------------------------------------------
void MakeShadowTable();
void MakeColorCube();
uint8_t NearestColor(uint8_t R, uint8_t G, uint8_t B);  // 6-bit components; never 0
void ClearColorCache();
uint8_t MixColors(uint8_t A, uint8_t B, int Percent);

// ---- Blends -----------------------------------------------------------------------------------------------
void BlendPixel(int X, int Y, uint8_t Color, int Percent);
void BlendBar(int X1, int Y1, int X2, int Y2, uint8_t Color, int Percent);
void BlendFrame3D(int X1, int Y1, int X2, int Y2, uint8_t TopLeft, uint8_t BottomRight, int Percent);
void BlendImage(int X, int Y, int Percent, const TImage* Img);
void BlendImage50(int X, int Y, const TImage* Img);
void GlassStripesBar(int X1, int Y1, int X2, int Y2);
void BlurBarCyber(int X1, int Y1, int X2, int Y2, int Add);
void AALine(int X1, int Y1, int X2, int Y2, uint8_t Color);

// ---- Shadows ----------------------------------------------------------------------------------------------------
void ShadowPixel(int X, int Y);
void ShadowBar(int X1, int Y1, int X2, int Y2);
void FastShadow(int X1, int Y1, int X2, int Y2, int Depth);
void SmoothShadow(int X1, int Y1, int X2, int Y2, int Depth);
void PutImageShadowed(int X, int Y, int Depth, const TImage* Img);

// ---- Textures (grey ramp 224..255)
// ------------------------------------------------------------------------------------
void MetalBar(int X1, int Y1, int X2, int Y2, int Percent);
void MetalPatch(int X1, int Y1, int X2, int Y2, int Side);
void StripedBar(int X1, int Y1, int X2, int Y2, int Percent);
void StripedPatch(int X1, int Y1, int X2, int Y2, int Side);
void PapirusBar(int X1, int Y1, int X2, int Y2, uint8_t Edge, uint8_t Fill);

// ---- Animation
// --------------------------------------------------------------------------------------------------------------
void ZoomRect(const TRect& From, const TRect& To);

}  // namespace kemra
