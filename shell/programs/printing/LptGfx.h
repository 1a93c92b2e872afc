// Text files into print files: the bytes an Epson ESC/P dot-matrix printer takes, ready for the print
// spooler to send one by one. Two modes, by kemra.ini [Print] TextMode:
//   - the printer's own fonts ("Printer" and any value but "Kemra"): the text's code page 866 bytes,
//     broken into lines of 68, 96 or 136 characters by the paper;
//   - raster ("Kemra"): every line drawn with the RAF font [Print] KemraFont and sent as one 8-dot
//     bit-image line of at most 800, 1132 or 1600 dots.
// Lines end at LF or CR LF; with [Print] JustifyText every broken line is stretched to the full
// width. Pages break where the printer's page length says; the one form feed ends the file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/graphics/Fonts.h"

namespace kemra {

enum class TPrinterFont : uint8_t { FastDraft, Draft, Emphasized, Proportional, Nlq };

struct TPrintSettings {
    bool Justify = true;
    bool Raster = true;                             // "Kemra": the shell's own font
    int Paper = 0;                                  // 0 A4 portrait, 1 A4 landscape or A3 portrait, 2 A3 landscape
    TPrinterFont PrinterFont = TPrinterFont::Nlq;   // printer-font mode only
    std::string KemraFont = "Fonts\\Printer8.raf";  // raster mode only
    uint16_t Port = 0;                              // the printer the file goes to: 0 LPT1, 1 LPT2, 2 LPT3
};

// Line widths by paper: characters in printer-font mode, dots in raster mode.
int TextLineChars(int Paper);
int RasterLineDots(int Paper);

// The [Print] settings of kemra.ini (a missing key is added with its default); the current ini
// file and section are as they were afterwards. PrinterFont is read only in printer-font mode,
// KemraFont only in raster mode. Port: "LPT2" or "LPT3", any other value LPT1.
TPrintSettings ReadPrintSettings();

// The print file of a text. RasterFont is the RAF image raster mode draws with; it must be a RAF
// font (FontKindOf) when S.Raster is set.
std::string PrintFileOf(std::string_view Text, const TPrintSettings& S, TFontImage RasterFont);

// Writes the print file of the text file Source to Destination (DOS paths; created or replaced).
// A missing Source is logged and writes nothing. A raster font that cannot be loaded is logged and
// said on the screen, and the text prints with the printer's own font.
void DumpTextFile(std::string_view Source, std::string_view Destination);

// A new empty file in the shell's temporary folder (made when missing) for a print file; its DOS
// path, or empty when none could be made.
std::string NewPrintFile();

namespace LptGfx {
// The raster font of the conversion that runs: loaded through the resource cache for the length of
// one DumpTextFile (the kernel empties the cache when a DOS program runs, so it is not kept).
extern TFontImage PrinterRafFont;
// Loads FileName into PrinterRafFont unless it holds it already; false when it is no RAF font.
bool LoadPrinterFont(std::string_view FileName);
void FreePrinterFont();

// One text line as an 8-dot bit-image line: ESC "L" nL nH, one byte per dot column (bit 7 the top
// dot), CR LF; an empty line (or a Font that is no RAF font) is CR LF alone. Rows below the eighth
// give no dots; code 0 has no glyph.
std::string RenderRafLine(std::string_view S, TFontImage Font);
// The same, widened to Width columns by growing the blank columns before ink from left to right,
// pass after pass. A line that has no such column, or is wider than Width already, is rendered
// as it is.
std::string LineToGfxDumpJst(std::string_view S, int Width, TFontImage Font);
}  // namespace LptGfx

}  // namespace kemra
