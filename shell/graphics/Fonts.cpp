/*
 * Draws and measures text from one current font image, either bitmap glyphs (RAF) or scaled pen
 * strokes (CHR). SetFont checks an image's signature and tables and then publishes its pointer,
 * length and kind together; drawing and measuring read those shared variables and branch on the
 * kind. Nothing is copied, so the caller's bytes must outlive their use as the current font.
 * Height and ascent queries check the image passed to them instead. With no font set, drawing does
 * nothing and widths are 0.
 */
#include "shell/graphics/Fonts.h"

#include <algorithm>
#include <cmath>

#include "platform/DosFs.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Log.h"

// The run tree's default font, built in (made at build time by tools/embed).
extern const unsigned char kBuiltInFontData[];
extern const unsigned kBuiltInFontData_size;

namespace kemra {

const uint8_t* FontPtr = nullptr;
uint8_t FontKind = fkNone;
// Written when SetFont accepts a RAF image; it keeps its last value when a CHR image or no font
// follows.
uint16_t RafGlyphSize = 0;
uint16_t RafFixedAdvance = 0;
double VFontSize = 0.65;
uint8_t VFontStyle = 0;

namespace {

std::size_t FontLen = 0;  // bytes of the current image

// RAF layout.
constexpr std::size_t kRafWidths = 7, kRafGlyphs = 263;
// CHR layout.
constexpr std::size_t kChrCount = 129, kChrFirst = 132, kChrTop = 136, kChrBottom = 138, kChrTables = 144;

const uint8_t* Bytes(TFontImage f) { return reinterpret_cast<const uint8_t*>(f.data()); }
// Multi-byte numbers in a CHR image are stored low byte first.
int U16(const uint8_t* p) { return p[0] | (p[1] << 8); }

bool HasRafSignature(TFontImage f) { return f.size() >= 4 && f.substr(0, 4) == std::string_view("\3RAF", 4); }
bool HasChrSignature(TFontImage f) { return f.size() >= 4 && f.substr(0, 4) == std::string_view("PK\x08\x08", 4); }

// The first size test must come before bytes 4 and 5 are read. Code 0 has no glyph, hence 255
// cells: a font 2 bytes wide and 3 rows high needs 263 + 255 * 6 = 1793 bytes.
bool RafComplete(TFontImage f) {
    if (f.size() < kRafGlyphs) return false;
    const std::size_t w = Bytes(f)[4], h = Bytes(f)[5];
    return f.size() >= kRafGlyphs + 255 * w * h;
}

// Each character takes a two-byte offset and a one-byte width, so two characters need 144 + 6 =
// 150 bytes. Stroke data is not measured here; DrawStrokes bounds its own reads.
bool ChrComplete(TFontImage f) {
    if (f.size() < kChrTables) return false;
    const std::size_t n = U16(Bytes(f) + kChrCount);
    return n > 0 && f.size() >= kChrTables + 3 * n;
}

// Kind and completeness together: an image that is cut short is no font at all.
uint8_t CheckedKind(TFontImage f, const char** why) {
    if (HasRafSignature(f)) {
        if (RafComplete(f)) return fkRaf;
        *why = "RAF font is shorter than its glyph table, failed";
        return fkNone;
    }
    if (HasChrSignature(f)) {
        if (ChrComplete(f)) return fkChr;
        *why = "PK font is shorter than its character tables, failed";
        return fkNone;
    }
    *why = "proposed font has no RAF nor PK signature, failed";
    return fkNone;
}

TFontImage Current() { return FontPtr ? TFontImage(reinterpret_cast<const char*>(FontPtr), FontLen) : TFontImage(); }

// ---- RAF ------------------------------------------------------------------------------------------

int RafWidth(uint8_t c) { return FontPtr[kRafWidths + c]; }

// The cell of fixed-pitch RAF text: the blank's width + 1, or the widest digit's + 1 where the digits
// are wider (as in fonts drawn from proportional faces), so that numbers in a column keep their places
// and never run into each other.
int RafFixedPitch() {
    int w = RafWidth(' ');
    for (uint8_t c = '0'; c <= '9'; ++c) w = std::max(w, RafWidth(c));
    return w + 1;
}

void OutTextRaf(int X, int Y, uint32_t Colour, std::string_view S) {
    if (FontKind != fkRaf) return;
    const int W = FontPtr[4], H = FontPtr[5];
    int pen = X;
    for (char ch : S) {
        const uint8_t c = uint8_t(ch);
        const int w = RafWidth(c);
        // In fixed pitch a narrower letter sits in the middle of its cell, in line with the digits.
        const int x = RafFixedAdvance ? pen + std::max(0, (RafFixedAdvance - w) / 2) : pen;
        if (c != 0) {  // code 0 has no glyph: it only advances
            const uint8_t* glyph = FontPtr + kRafGlyphs + std::size_t(c - 1) * W * H;
            // A width of 9 needs two byte columns. The cap at W keeps a glyph whose width exceeds
            // its bitmap from reading into the next one: width 12 in a one-column font draws 8
            // pixels but still advances 13.
            const int cols = std::min(W, (w + 7) / 8);
            for (int k = 0; k < cols; ++k)
                for (int r = 0; r < H; ++r) {
                    // Glyph bytes run down each 8-pixel column before the next column starts, with
                    // bit 7 as the leftmost pixel.
                    const uint8_t b = glyph[k * H + r];
                    if (!b) continue;
                    for (int bit = 7; bit >= 0; --bit)
                        if (b & (1 << bit)) PutPixel(x + 8 * k + (7 - bit), Y + r, Colour);
                }
        }
        pen += RafFixedAdvance ? RafFixedAdvance : w + 1;
    }
}

// Counts the blank pixel after the last letter too, matching the pen movement in OutTextRaf.
int TextWidthRaf(std::string_view S) {
    int sum = 0;
    for (char ch : S) sum += RafWidth(uint8_t(ch)) + 1;
    return sum;
}

// ---- CHR ------------------------------------------------------------------------------------------

int ChrCount() { return U16(FontPtr + kChrCount); }
int ChrFirst() { return FontPtr[kChrFirst]; }
int ChrTop(const uint8_t* f) { return int8_t(f[kChrTop]); }
// Signed, since the bottom may lie below the baseline: 0xFD is -3.
int ChrBottom(const uint8_t* f) { return int8_t(f[kChrBottom]); }
bool ChrHas(uint8_t c) { return c >= ChrFirst() && c < ChrFirst() + ChrCount(); }
// Width in font units; a letter the font lacks measures 0 and does not advance.
int ChrWidth(uint8_t c) { return ChrHas(c) ? FontPtr[kChrTables + 2 * ChrCount() + (c - ChrFirst())] : 0; }
// Bit 7 belongs to the stroke's op, so the sign is bit 6 and the range is -64 to 63: 0x7D gives
// 125 - 128 = -3.
int Signed7(int v) { return (v & 0x40) ? (v & 0x7F) - 128 : v & 0x7F; }

// Thickens to the right only, by repeating the line; a T of 0 draws nothing.
void ThickLine(int x1, int y1, int x2, int y2, uint8_t Colour, int T) {
    for (int i = 0; i < T; ++i) AALine(x1 + i, y1, x2 + i, y2, Colour);
}

void DrawStrokes(uint8_t c, int X0, int Yb, uint8_t Colour, double Size, uint8_t Style, bool italic) {
    if (!FontPtr || FontKind != fkChr) return;
    if (!ChrHas(c)) {
        LogError("VFont", "DrawChar", std::string("Char not in font: \"") + char(c) + "\"");
        return;
    }
    const int T = RoundEven(Size * ((Style & fsBold) ? 2.4 : 1.2));
    const int n = ChrCount();
    const std::size_t data = kChrTables + 3 * std::size_t(n);
    // Stroke offsets count from the end of the width table, not from the start of the image.
    std::size_t pos = data + U16(FontPtr + kChrTables + 2 * (c - ChrFirst()));
    // The pen moves in font units; every point is scaled (and sheared for italics) on its own.
    auto sx = [&](int x, int y) { return X0 + RoundEven(italic ? x * Size + y * Size / 4 : x * Size); };
    // Font y grows upwards from the baseline while screen y grows downwards.
    auto sy = [&](int y) { return Yb - RoundEven(y * Size); };
    int px = 0, py = 0;
    // A character's strokes end with op 0; a font cut short ends them at the image's end.
    while (pos + 1 < FontLen) {
        const uint8_t a = FontPtr[pos], b = FontPtr[pos + 1];
        pos += 2;
        // The op's high bit comes from the x byte and its low bit from the y byte: 0x80, 0x8A is
        // op 3 to (0, 10).
        const int op = ((a >> 7) << 1) | (b >> 7);
        const int x = Signed7(a), y = Signed7(b);
        // Must run before px and py are updated, as they still hold the line's start. Other ops
        // just move the pen.
        if (op == 3) ThickLine(sx(px, py), sy(py), sx(x, y), sy(y), Colour, T);
        px = x;
        py = y;
        if (op == 0) break;
    }
}

// Rounds the bold sum once, whereas TextWidthVFont rounds its parts separately. A bold letter 4
// units wide at 0.65 gives round(3.16) = 3 here and 3 + 1 = 4 there.
int CharWidthVFont(uint8_t c) {
    const double w = ChrWidth(c) * VFontSize;
    return (VFontStyle & fsBold) ? RoundEven(w + VFontSize * 2.4 - 1) : RoundEven(w);
}

}  // namespace

// Halves go to even under the default floating-point rounding mode: 6.5 becomes 6, where
// std::round would give 7.
int RoundEven(double v) { return int(std::nearbyint(v)); }

void FontUnitInit() {
    FontPtr = nullptr;
    FontLen = 0;
    FontKind = fkNone;
    RafFixedAdvance = 0;
    VFontSize = 0.65;
    VFontStyle = 0;
}

uint8_t FontKindOf(TFontImage Font) {
    const char* why = nullptr;
    return CheckedKind(Font, &why);
}

void SetFont(TFontImage Font) {
    const char* why = nullptr;
    const uint8_t kind = CheckedKind(Font, &why);
    // A rejected image also drops the previous font, so nothing keeps pointing at bytes the caller
    // may release.
    if (kind == fkNone) {
        FontPtr = nullptr;
        FontLen = 0;
        FontKind = fkNone;
        LogError("Font", "SetFont", why);
        return;
    }
    FontPtr = Bytes(Font);
    FontLen = Font.size();
    FontKind = kind;
    if (kind == fkRaf) RafGlyphSize = uint16_t(FontPtr[4] * FontPtr[5]);
}

// Empty when no font is set; handing that back to SetFont logs an error and leaves no font.
TFontImage GetFont() { return Current(); }

TFontImage BuiltInFont() {
    return TFontImage(reinterpret_cast<const char*>(::kBuiltInFontData), ::kBuiltInFontData_size);
}

void OutText(int X, int Y, uint32_t Colour, std::string_view S) {
    if (FontKind == fkRaf) OutTextRaf(X, Y, Colour, S);
    else if (FontKind == fkChr) OutTextVFont(X, Y + 1, uint8_t(Colour), VFontSize, VFontStyle, S);
}

void OutTextFixed(int X, int Y, uint32_t Colour, std::string_view S) {
    if (FontKind == fkRaf) {
        // OutTextRaf takes any non-zero value as the cell width, so it must return to 0 or later
        // OutText calls would stay in fixed pitch.
        RafFixedAdvance = uint16_t(RafFixedPitch());
        OutText(X, Y, Colour, S);
        RafFixedAdvance = 0;
    } else {
        OutText(X, Y, Colour, S);
    }
}

void OutTextVFont(int X, int Y, uint8_t Colour, double Size, uint8_t Style, std::string_view S) {
    if (FontKind != fkChr) return;
    if (Style & fsUnderline) {
        // Counts the lines beyond the first; the clamp keeps one line at small sizes, where the
        // rounding gives 0 - 1.
        const int n = std::max(0, RoundEven(Size / 1.2) - 1);
        const int h = VFontHeight(Current(), Size), w = TextWidthVFont(S, Size, Style);
        for (int i = 0; i <= n; ++i) Line(X, Y + h - i, X + w, Y + h - i, Colour);
    }
    const int Yb = Y + RoundEven(ChrTop(FontPtr) * Size);
    const int E = (Style & fsBold) ? RoundEven(Size * 2.4) - 1 : 0;
    int pen = X;
    for (char ch : S) {
        const uint8_t c = uint8_t(ch);
        DrawStrokes(c, pen, Yb, Colour, Size, Style, Style & fsItalic);
        // Rounds letter by letter exactly as TextWidthVFont does, so the measured width equals the
        // pen's total advance. A letter missing from the font still adds E.
        pen += RoundEven(ChrWidth(c) * Size) + E;
    }
}

int TextWidth(std::string_view S) {
    if (FontKind == fkRaf) return TextWidthRaf(S);
    if (FontKind == fkChr) return TextWidthVFont(S, VFontSize, VFontStyle);
    return 0;
}

int TextWidthFixed(std::string_view S) {
    if (FontKind == fkRaf) return RafFixedPitch() * int(S.size());
    return TextWidth(S);
}

int TextWidthVFont(std::string_view S, double Size, uint8_t Style) {
    if (FontKind != fkChr) return 0;
    int sum = 0;
    for (char ch : S) sum += RoundEven(ChrWidth(uint8_t(ch)) * Size);
    if (Style & fsBold) sum += (RoundEven(Size * 2.4) - 1) * int(S.size());
    return sum;
}

int CharWidth(char Ch) {
    if (FontKind == fkRaf) return RafWidth(uint8_t(Ch)) + 1;
    if (FontKind == fkChr) return CharWidthVFont(uint8_t(Ch));
    return 0;
}

int FontHeight(TFontImage Font) {
    switch (FontKindOf(Font)) {
        case fkRaf: return Bytes(Font)[5];
        // The image is the caller's, but the scale is the current VFontSize.
        case fkChr: return VFontHeight(Font, VFontSize);
        default: return 0;
    }
}

int VFontHeight(TFontImage Font, double Size) {
    if (FontKindOf(Font) != fkChr) return 0;
    const uint8_t* f = Bytes(Font);
    // The + 1 inside counts both end rows: top 10 and bottom -3 span 14 units, giving 15 at size
    // 1.
    return RoundEven((ChrTop(f) - ChrBottom(f) + 1) * Size) + 1;
}

int VFontAscent(TFontImage Font, double Size) {
    if (FontKindOf(Font) != fkChr) return 0;
    return RoundEven((ChrTop(Bytes(Font)) + 1) * Size);
}

// Checks the length but not the signature, so the result is meaningful for RAF files only.
uint8_t RafFileHeight(const std::string& FileName) {
    const auto data = platform::dos::ReadFile(FileName);
    return data && data->size() >= 6 ? uint8_t((*data)[5]) : 0;
}

}  // namespace kemra
