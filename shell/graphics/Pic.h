// The picture unit: BMP, CUR, GIF and JPEG files into the shell's pictures (TPicture, TImage).
// Every loader delivers a picture: after a failure it logs why and delivers the one-pixel
// substitute (NewBlackPixel), so callers never receive nil. Pictures taller than one block are
// chains of strips (Graphics.h).
//
// Each format has a decoder that takes the file's bytes and returns the picture or nullptr (after
// its log lines); the Load operations read the file and substitute. Decoders check every size,
// count and offset against the bytes they were given.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/graphics/Graphics.h"

namespace kemra {

// Called at the start of a load and after each decoded row (JPEG: each block of rows); the
// picture viewer puts its busy-cursor step here and the empty procedure back afterwards.
using TPicProgress = void (*)();
extern TPicProgress PicProgress;
// Colour depth of the last picture loaded (BMP/CUR bits per pixel, GIF colour resolution, JPEG
// bits per sample times components); 0 at start.
extern uint16_t PicBPP;
// Why the last BMP, GIF or JPEG load delivered the substitute: nothing went wrong, no such file, a
// picture larger than the heap can hold (its size in PicFailWidth x PicFailHeight), or contents
// the loader could not read.
enum class TPicFailure : uint8_t { None, NotFound, TooBig, Unreadable };
extern TPicFailure PicFailure;
extern int32_t PicFailWidth, PicFailHeight;
// kemra.ini [Pic] DitherBMP24 (default True), read again at each 24-bit load.
extern bool DitherBMP24;

void PicUnitInit();
void PicNoProgress();  // the unit's empty progress procedure

// ---- BMP and CUR ---------------------------------------------------------------------------------
// Remap maps the file's colours to the nearest shell palette entries; Colours, when given, replaces
// the file's palette for remapping. Dither: error diffusion of 24-bit pictures.
TPicture DecodeBMP(std::string_view Data, const std::string& FileName, bool Remap, const TPalette* Colours,
                   bool Dither);
// FileName and PalFile are DOS paths; PalFile (a palette file) may be empty.
void IntLoadBMP(const std::string& FileName, const std::string& PalFile, bool Remap, TPicture& P);
void LoadBMP(const std::string& FileName, TPicture& P);  // pixel values taken as palette indices

// A cursor cut to its visible part, transparency from its mask, and its hot spot.
PImage DecodeCUR(std::string_view Data, const std::string& FileName, int& HotX, int& HotY);
void LoadCUR(const std::string& FileName, PImage& P, int16_t& HotX, int16_t& HotY);

// ---- GIF -------------------------------------------------------------------------------------------
// The first image of the file, its colours the nearest entries of the current palette.
TPicture DecodeGIF(std::string_view Data, const std::string& FileName);
void LoadGIF(const std::string& FileName, TPicture& P);

// ---- JPEG ------------------------------------------------------------------------------------------
// Baseline JPEG: grey pictures on the grey ramp 224..255, colour ones dithered through ColorCube.
TPicture DecodeJPG(std::string_view Data, const std::string& FileName);
void LoadJPG(const std::string& FileName, TPicture& P);  // ".JPG" is appended to a name without "."

// Rows per strip of a picture W wide: 64000 div W (at least 1).
int StripRows(int W);

}  // namespace kemra
