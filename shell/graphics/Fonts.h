// The shell's text: RAF raster fonts (bitmap glyphs) and CHR stroked fonts (pen strokes scaled by a
// factor). A font is a whole file image in memory, held by whoever loaded it (the resource cache);
// SetFont makes it current and the image must stay alive while it is. Code that draws with another
// font saves the current one with GetFont and sets it back before returning.
//
// Font images are checked when they are made current: a RAF image must hold its whole glyph table,
// a CHR image its header, offset and width tables; strokes are never read past the image's end.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kemra {

// A font file image: the file's bytes as the resource cache holds them; empty for no font.
using TFontImage = std::string_view;

enum : uint8_t { fkRaf = 0, fkChr = 1, fkNone = 2 };
// Style bits of stroked text; they combine.
enum : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4 };

extern const uint8_t* FontPtr;    // the current font's image, nullptr when there is none
extern uint8_t FontKind;          // fkRaf, fkChr or fkNone
extern uint16_t RafGlyphSize;     // W * H of the current RAF font (the printer reads it)
extern uint16_t RafFixedAdvance;  // non-zero only during a fixed-pitch draw: the advance of every letter
extern double VFontSize;          // scale and style of stroked text drawn by OutText and friends
extern uint8_t VFontStyle;

void FontUnitInit();

// fkRaf for a length-prefixed "RAF" at the start, fkChr for "PK" 8 8, else fkNone (also when the
// image is too short for the tables its header announces).
uint8_t FontKindOf(TFontImage Font);
void SetFont(TFontImage Font);
TFontImage GetFont();
// A raster font built into the shell, for when a font file is missing or damaged.
TFontImage BuiltInFont();

void OutText(int X, int Y, uint32_t Colour, std::string_view S);
// Fixed pitch, for columns of numbers: with a RAF font every letter takes a cell of the blank's
// width + 1, widened to the widest digit's + 1, and sits in its middle; CHR text is drawn as OutText.
void OutTextFixed(int X, int Y, uint32_t Colour, std::string_view S);
// Stroked text with the current CHR font; (X, Y) is the top-left corner of the text box.
void OutTextVFont(int X, int Y, uint8_t Colour, double Size, uint8_t Style, std::string_view S);

int TextWidth(std::string_view S);
int TextWidthFixed(std::string_view S);
int TextWidthVFont(std::string_view S, double Size, uint8_t Style);
int CharWidth(char Ch);
// Of the given image, not the current font.
int FontHeight(TFontImage Font);
int VFontHeight(TFontImage Font, double Size);
int VFontAscent(TFontImage Font, double Size);
// The glyph height (byte 5) of a RAF file, read without loading the font; 0 when it cannot be read.
uint8_t RafFileHeight(const std::string& FileName);

// Rounding used by every size computation: to the nearest integer, halves to the even neighbour.
int RoundEven(double v);

}  // namespace kemra
