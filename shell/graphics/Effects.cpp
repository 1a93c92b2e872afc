/*
 * Draws the shell's effects on a 256-colour screen: fades, blends, shadows, textures and a zooming
 * frame. Colours are worked out in the DAC's 6-bit range 0 .. 63 and turned back into palette
 * indices through two tables built from Palette, ColorCube for blends and blurs and ShadowTable
 * for plain shadows. Drawing only reads these tables, so after a change of Palette the order is
 * ClearColorCache, then MakeColorCube and MakeShadowTable. Blends and shadows read the screen
 * before writing it, so drawing one twice can change the result.
 */
#include "shell/graphics/Effects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Bios.h"
#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Notices.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Mouse.h"
#include "shell/graphics/Vesa.h"

namespace kemra {

using namespace platform::literals;

// Palette indices by colour, 16 steps per channel, at red * 256 + green * 16 + blue.
uint8_t ColorCube[4096];
uint8_t ShadowTable[256];

namespace {

struct CacheEntry {
    uint8_t R, G, B, Index;
};
// Earlier NearestColor answers. The first gCacheFill entries are valid; once all 64 are, gCachePos
// is the oldest and the next to be replaced.
CacheEntry gCache[64];
int gCacheFill = 0;
int gCachePos = 0;

// Stays in 0 .. n - 1 for negative v too: Mod(-1, 8) is 7, where % alone gives -1 and would index
// before a pattern table.
inline int Mod(int v, int n) { return ((v % n) + n) % n; }
inline bool OnScreen(int X, int Y) { return X >= 0 && Y >= 0 && X <= MaxX && Y <= MaxY; }
inline int Dist(const TRGB& c, int R, int G, int B) {
    return std::abs(c.Red - R) + std::abs(c.Green - G) + std::abs(c.Blue - B);
}
// Channels must be 0 .. 63: dividing by 4 gives steps 0 .. 15, and a larger value would spill into
// the next channel or leave the table.
inline uint8_t Cube(int R, int G, int B) { return ColorCube[(R / 4) * 256 + (G / 4) * 16 + B / 4]; }

// The busy wait of the animations: a count of sine evaluations, scaled by the machine's speed.
void Sines(int32_t n) {
    // volatile keeps the compiler from dropping a loop whose result is not used.
    volatile double sink = 0;
    for (int32_t i = 0; i < n; ++i) sink = sink + std::sin(0.123);
}

// An animation's pause of n sines. On the virtual clock the time they would take on this machine passes on the
// clock instead: a scripted run sees the same ticks go by without spinning through them.
void AnimationPause(int32_t n) {
    if (!platform::bios::VirtualClock()) {
        Sines(n);
        return;
    }
    static double owed = 0;  // ticks, the fraction carried to the next pause
    // The speed check counts the sines of one tick in units of 40.
    if (MachineSpeed > 0 && n > 0) owed += double(n) / (40.0 * double(MachineSpeed));
    // With a MachineSpeed of 100, 1000 sines are 1000 / 4000 = 0.25 tick: three such pauses
    // advance nothing and the fourth moves the clock by one.
    const uint32_t whole = uint32_t(owed);
    owed -= whole;
    platform::bios::AdvanceTicks(whole);
}

struct AnimSettings {
    // 0 to 10, faster as it grows; -1 turns the fade off.
    int Speed;
    bool StopOnMouse;
};

// True when the user moved the mouse, holds a button or has typed: animations give way.
bool UserActs() {
    int16_t dx = 0, dy = 0;
    GetMouseMotion(dx, dy);
    return dx != 0 || dy != 0 || GetMouseButtons() != 0 || platform::bios::KeyPressed();
}

AnimSettings ReadFade() {
    SetSection("Graphics");
    AnimSettings s;
    s.Speed = GetInt("FadeSpeed", 5);
    s.StopOnMouse = s.Speed == -1 ? false : GetBool("StopAnimsOnMouse", true);
    return s;
}

// Screen-clipped horizontal line.
void HLine(int X1, int X2, int Y, uint8_t Color) {
    if (Y < 0 || Y > MaxY) return;
    if (X1 > X2) std::swap(X1, X2);
    X1 = std::max(X1, 0);
    X2 = std::min(X2, int(MaxX));
    if (X1 <= X2) VesaFillRun(X1, Y, X2 - X1 + 1, Color);
}

}  // namespace

// ---- Palette -----------------------------------------------------------------------------------------

int ParsePalette(std::string_view Text, TPalette& Pal) {
    // Each line gives one colour as three decimal numbers, 0 to 255. The result is -1 when the
    // text or a blank line ends the palette, else the index of the line that could not be read;
    // the colours before it are stored by then.
    std::size_t pos = 0;
    for (int n = 0; n < 256 && pos < Text.size(); ++n) {
        std::size_t end = Text.find('\n', pos);
        if (end == std::string_view::npos) end = Text.size();
        const std::string line(Text.substr(pos, end - pos));
        pos = end + 1;
        int v[3];
        const char* p = line.c_str();
        int got = 0;
        for (; got < 3; ++got) {
            char* e = nullptr;
            long x = std::strtol(p, &e, 10);
            if (e == p) break;
            // Out-of-range numbers are clamped here and divided by 4 below: 300 becomes 255 and
            // then 63.
            v[got] = int(std::clamp(x, 0L, 255L));
            p = e;
        }
        // A line without three numbers ends the palette: the entries after it keep what they hold.
        if (got < 3) return line.find_first_not_of(" \t\r\x1a") == std::string::npos ? -1 : n;
        Pal[n] = TRGB{uint8_t(v[0] / 4), uint8_t(v[1] / 4), uint8_t(v[2] / 4)};
        if (n < 128) Pal[255 - n] = TRGB{uint8_t(63 - v[0] / 4), uint8_t(63 - v[1] / 4), uint8_t(63 - v[2] / 4)};
    }
    return -1;
}

bool LoadPalette(const std::string& FileName, TPalette& Pal) {
    auto data = FileExists(FileName) ? platform::dos::ReadFile(FileName) : std::nullopt;
    if (!data) {
        LogError("Gfx", "Load", "Palette file not found: " + FileName);
        LogCont("Ignoring palette load request");
        return false;
    }
    // Pal starts from the colours now in the DAC, so entries the file does not set keep what the
    // screen shows. This has to come before parsing.
    GetDACBlock(Pal.Bytes());
    // Damage is reported but the result stays true; false means that no file was read and Pal was
    // not touched.
    if (const int bad = ParsePalette(*data, Pal); bad >= 0) {
        LogError("Gfx", "Load", "Palette file damaged: " + FileName + ", colour " + std::to_string(bad));
        LogCont("The colours from there on are kept as they were");
        // The upper-case key makes spellings of one name that differ only in case share a notice.
        NoticeOnce("file:" + UpperCase(FileName), "Файл пошкоджено: "_cp866.str() + FileName);
    }
    return true;
}

void SetPalette() { SetDACBlock(Palette.Bytes()); }

void BlackPalette() {
    uint8_t black[768] = {};
    SetDACBlock(black);
}

// Changes the DAC only; Palette keeps its entry, so the next SetPalette brings the old colour
// back.
void SetColor8(uint8_t Index, uint8_t R, uint8_t G, uint8_t B) {
    // (255 + 1) div 4 is 64, one past the DAC's 6 bits: the top values stay at 63.
    auto six = [](uint8_t v) { return uint8_t(std::min((v + 1) / 4, 63)); };
    SetDACColor(Index, six(R), six(G), six(B));
}

void FadeOut() {
    const AnimSettings s = ReadFade();
    if (s.Speed != -1) {
        // Speed 5 gives 5 * MachineSpeed sines, which is 5 / 40 = 0.125 tick a step on the virtual
        // clock, or 4 ticks for all 32 steps.
        const int32_t delay = (10 - std::clamp(s.Speed, 0, 10)) * MachineSpeed;
        // The darkening adds up in this copy; Palette stays intact for FadeIn to return to.
        TPalette p = Palette;
        for (int i = 0; i < 32; ++i) {
            DarkenPalette(p.Bytes(), 2);
            SetDACBlock(p.Bytes());
            AnimationPause(delay);
            if (s.StopOnMouse && UserActs()) break;
        }
    }
    // Reached after an early stop and with fading turned off as well, so the screen ends black
    // either way.
    BlackPalette();
}

void FadeIn() {
    const AnimSettings s = ReadFade();
    if (s.Speed != -1) {
        const int32_t delay = (10 - std::clamp(s.Speed, 0, 10)) * MachineSpeed;
        for (int k = 31; k >= 0; --k) {
            // A fresh copy each time, since channels already darkened to 0 could not be brightened
            // back. The amount falls from 62 to 0.
            TPalette p = Palette;
            DarkenPalette(p.Bytes(), uint8_t(2 * k));
            SetDACBlock(p.Bytes());
            AnimationPause(delay);
            if (s.StopOnMouse && UserActs()) break;
        }
    }
    SetPalette();
}

void SetBrightness(int Brightness, int Contrast) {
    uint8_t* b = Palette.Bytes();
    for (int i = 0; i < 768; ++i) {
        // Contrast 5 with brightness 0 changes nothing. With contrast 10 and brightness 1 a
        // channel of 40 becomes 8 * 2 + 32 + 5 = 53. The result replaces Palette, so a further
        // call starts from it.
        const long v = std::lround((b[i] - 32) * double(Contrast) / 5.0) + 32 + Brightness * 5;
        b[i] = uint8_t(std::clamp(v, 0L, 63L));
    }
    SetPalette();
}

// ---- Colour arithmetic ---------------------------------------------------------------------------------

void MakeShadowTable() {
    for (int i = 0; i < 256; ++i) {
        const TRGB& c = Palette[i];
        // The target is 14 levels darker, stopped at 0: a red of 20 becomes 6. On equal distances
        // the lowest index wins.
        const int r = std::max(c.Red - 14, 0), g = std::max(c.Green - 14, 0), b = std::max(c.Blue - 14, 0);
        int best = 0, bestD = 1 << 30;
        for (int j = 0; j < 256; ++j) {
            const int d = Dist(Palette[j], r, g, b);
            if (d < bestD) bestD = d, best = j;
        }
        ShadowTable[i] = uint8_t(best);
    }
}

void MakeColorCube() {
    // Each cell's point spreads the 16 steps over the whole range 0..63: the top cells stand for full
    // intensity (white stays white, pure red stays red) instead of their cell's low corner 60.
    auto point = [](int c) { return uint8_t((c * 63 + 7) / 15); };
    // Step 8 stands for (8 * 63 + 7) / 15 = 34 and step 15 for 63.
    for (int r = 0; r < 16; ++r)
        for (int g = 0; g < 16; ++g)
            for (int b = 0; b < 16; ++b) ColorCube[r * 256 + g * 16 + b] = NearestColor(point(r), point(g), point(b));
}

uint8_t NearestColor(uint8_t R, uint8_t G, uint8_t B) {
    for (int i = 0; i < gCacheFill; ++i)
        if (gCache[i].R == R && gCache[i].G == G && gCache[i].B == B) return gCache[i].Index;
    // The search begins at 1: index 0 marks a transparent pixel in images and is not returned,
    // even for black.
    int best = 1, bestD = 1 << 30;
    for (int j = 1; j < 256; ++j) {
        const int d = Dist(Palette[j], R, G, B);
        if (d < bestD) bestD = d, best = j;
    }
    const CacheEntry e{R, G, B, uint8_t(best)};
    if (gCacheFill < 64) gCache[gCacheFill++] = e;
    else {
        gCache[gCachePos] = e;
        gCachePos = (gCachePos + 1) % 64;
    }
    return uint8_t(best);
}

// Cached answers are indices chosen for the colours Palette held at the time, so they go stale
// when it changes.
void ClearColorCache() {
    gCacheFill = 0;
    gCachePos = 0;
}

uint8_t MixColors(uint8_t A, uint8_t B, int Percent) {
    const TRGB& a = Palette[A];
    const TRGB& b = Palette[B];
    // Percent is the share of A. Red 63 over red 0 at 50 gives 31, which falls into step 7 of the
    // cube. Because of these steps even a colour mixed with itself may come back as another index.
    const int r = (Percent * a.Red + (100 - Percent) * b.Red) / 100;
    const int g = (Percent * a.Green + (100 - Percent) * b.Green) / 100;
    const int bl = (Percent * a.Blue + (100 - Percent) * b.Blue) / 100;
    return Cube(std::clamp(r, 0, 63), std::clamp(g, 0, 63), std::clamp(bl, 0, 63));
}

// ---- Blends -----------------------------------------------------------------------------------------------

void BlendPixel(int X, int Y, uint8_t Color, int Percent) {
    if (OnScreen(X, Y)) VesaPutPixel(X, Y, MixColors(Color, VesaGetPixel(X, Y), Percent));
}

void BlendBar(int X1, int Y1, int X2, int Y2, uint8_t Color, int Percent) {
    if (Y2 < Y1) return;
    // A reversed width becomes a single column, while a reversed height draws nothing.
    if (X2 < X1) X2 = X1;
    const int a = std::max(X1, 0), b = std::min(X2, int(MaxX));
    if (a > b) return;
    std::vector<uint8_t> row(std::size_t(b - a + 1));
    for (int y = std::max(Y1, 0); y <= std::min(Y2, int(MaxY)); ++y) {
        VesaReadRun(a, y, int(row.size()), row.data());
        // Equal neighbours are mixed once and filled as one run: 7 7 7 3 takes two mixes. The row
        // was copied beforehand, so the fills do not disturb what is still to be read.
        for (std::size_t i = 0; i < row.size();) {
            std::size_t j = i + 1;
            while (j < row.size() && row[j] == row[i]) ++j;
            VesaFillRun(a + int(i), y, int(j - i), MixColors(Color, row[i], Percent));
            i = j;
        }
    }
}

void BlendFrame3D(int X1, int Y1, int X2, int Y2, uint8_t TopLeft, uint8_t BottomRight, int Percent) {
    BlendBar(X1, Y1, X2, Y1, TopLeft, Percent);
    // The sides leave out the corner rows, which belong to the top and bottom lines; a second
    // blend would tint the corners more.
    if (Y2 - 1 >= Y1 + 1) BlendBar(X1, Y1 + 1, X1, Y2 - 1, TopLeft, Percent);
    BlendBar(X1, Y2, X2, Y2, BottomRight, Percent);
    if (Y2 - 1 >= Y1 + 1) BlendBar(X2, Y1 + 1, X2, Y2 - 1, BottomRight, Percent);
}

// Pixels of 0 are transparent and leave the screen as it is.
void BlendImage(int X, int Y, int Percent, const TImage* Img) {
    if (!Img) return;
    for (int r = 0; r < Img->Height; ++r) {
        const uint8_t* row = Img->Row(r);
        for (int c = 0; c < Img->Width; ++c)
            if (row[c]) BlendPixel(X + c, Y + r, row[c], Percent);
    }
}

void BlendImage50(int X, int Y, const TImage* Img) { BlendImage(X, Y, 50, Img); }

void GlassStripesBar(int X1, int Y1, int X2, int Y2) {
    // Picked by screen row, so bars drawn side by side continue each other's stripes.
    static const uint8_t stripe[8] = {255, 254, 253, 252, 251, 252, 253, 254};
    for (int y = Y1; y <= Y2; ++y) BlendBar(X1, y, X2, y, stripe[Mod(y, 8)], 80);
}

void BlurBarCyber(int X1, int Y1, int X2, int Y2, int Add) {
    const uint32_t start = platform::bios::Ticks();
    if (X1 > X2) std::swap(X1, X2);
    if (Y1 > Y2) std::swap(Y1, Y2);
    const int a = std::max(X1, 0), b = std::min(X2, int(MaxX));
    if (a <= b) {
        const int w = b - a + 1;
        // row has one entry more than the bar is wide, for the right neighbour of the last column.
        std::vector<uint8_t> row(static_cast<std::size_t>(w) + 1), below(static_cast<std::size_t>(w));
        // Each pixel becomes the average of itself, its right and its lower neighbour, plus Add:
        // reds 10, 20 and 30 with Add 5 give 25. Working downwards means the row below still holds
        // its old colours when it is read.
        for (int y = std::max(Y1, 0); y <= std::min(Y2, int(MaxY)); ++y) {
            VesaReadRun(a, y, w, row.data());
            row[std::size_t(w)] = VesaGetPixel(b + 1, y);
            for (int i = 0; i < w; ++i) below[std::size_t(i)] = VesaGetPixel(a + i, y + 1);
            auto colour = [&](uint8_t p, uint8_t q, uint8_t s) {
                int r, g, bl;
                if (p == q && q == s) r = Palette[p].Red, g = Palette[p].Green, bl = Palette[p].Blue;
                else {
                    r = (Palette[p].Red + Palette[q].Red + Palette[s].Red) / 3;
                    g = (Palette[p].Green + Palette[q].Green + Palette[s].Green) / 3;
                    bl = (Palette[p].Blue + Palette[q].Blue + Palette[s].Blue) / 3;
                }
                return Cube(std::clamp(r + Add, 0, 63), std::clamp(g + Add, 0, 63), std::clamp(bl + Add, 0, 63));
            };
            for (int i = 0; i < w;) {
                // A run lasts while all three inputs repeat, so one average serves the whole of
                // it.
                int j = i + 1;
                while (j < w && row[j] == row[i] && row[j + 1] == row[i + 1] && below[j] == below[i]) ++j;
                VesaFillRun(a + i, y, j - i, colour(row[i], row[i + 1], below[i]));
                i = j;
            }
        }
    }
    LogSystem("Gfx", "BlurBarCyber", "Work time: " + IntToStr(int(platform::bios::Ticks() - start)));
}

void AALine(int X1, int Y1, int X2, int Y2, uint8_t Color) {
    // Straight lines leave here, so major is at least 1 below and the division is defined.
    if (X1 == X2 || Y1 == Y2) {
        Line(X1, Y1, X2, Y2, Color);
        return;
    }
    PutPixel(X1, Y1, Color);
    PutPixel(X2, Y2, Color);
    const bool xMajor = std::abs(X2 - X1) >= std::abs(Y2 - Y1);
    // Order the ends so that the major coordinate increases.
    if ((xMajor && X1 > X2) || (!xMajor && Y1 > Y2)) {
        std::swap(X1, X2);
        std::swap(Y1, Y2);
    }
    const int major = xMajor ? X2 - X1 : Y2 - Y1;
    const double slope = xMajor ? double(Y2 - Y1) / major : double(X2 - X1) / major;
    double m = xMajor ? Y1 : X1;
    for (int i = 1; i < major; ++i) {
        m += slope;
        const double whole = std::floor(m);
        // The share of the pixel at whole; the one after it gets the rest. From (0, 0) to (10, 4)
        // the first step has m = 0.4: 60 percent at y 0 and 40 at y 1. Shares of 11 or less are
        // not drawn.
        const int w = int(std::lround((1.0 - (m - whole)) * 100));
        const int p = xMajor ? X1 + i : Y1 + i;
        const int q = int(whole);
        if (w > 11) xMajor ? BlendPixel(p, q, Color, w) : BlendPixel(q, p, Color, w);
        if (100 - w > 11) xMajor ? BlendPixel(p, q + 1, Color, 100 - w) : BlendPixel(q + 1, p, Color, 100 - w);
    }
}

// ---- Shadows ------------------------------------------------------------------------------------------------

void ShadowPixel(int X, int Y) {
    if (OnScreen(X, Y)) VesaPutPixel(X, Y, ShadowTable[VesaGetPixel(X, Y)]);
}

void ShadowBar(int X1, int Y1, int X2, int Y2) {
    if (X1 > X2) std::swap(X1, X2);
    if (Y1 > Y2) std::swap(Y1, Y2);
    const int a = std::max(X1, 0), b = std::min(X2, int(MaxX));
    if (a > b) return;
    std::vector<uint8_t> row(std::size_t(b - a + 1));
    for (int y = std::max(Y1, 0); y <= std::min(Y2, int(MaxY)); ++y) {
        VesaReadRun(a, y, int(row.size()), row.data());
        for (auto& p : row) p = ShadowTable[p];
        VesaWriteRun(a, y, int(row.size()), row.data());
    }
}

void FastShadow(int X1, int Y1, int X2, int Y2, int Depth) {
    if (Depth <= 0) return;
    // For a box 10, 10 to 50, 30 with Depth 4 the lower bar is 14, 31 to 54, 34 and the right one
    // 51, 14 to 54, 30. The corner belongs to the lower bar alone, as shading it twice would
    // darken it twice.
    ShadowBar(X1 + Depth, Y2 + 1, X2 + Depth, Y2 + Depth);
    ShadowBar(X2 + 1, Y1 + Depth, X2 + Depth, Y2);
}

void SmoothShadow(int X1, int Y1, int X2, int Y2, int Depth) {
    if (Depth <= 0) return;
    // Depth 4 gives rings of 60, 45, 30 and 15 percent from the box outwards.
    const int step = 60 / Depth;
    int P = 60;
    for (int i = 1; i <= Depth; ++i) {
        // Ring i runs i pixels below and to the right of the box, and its near ends L and T move
        // back by one pixel a ring.
        const int r = Y2 + i, c = X2 + i, L = X1 + 2 * Depth - i, T = Y1 + 2 * Depth - i;
        BlendBar(L, r, c, r, 224, P);
        if (r - 1 >= T) BlendBar(c, T, c, r - 1, 224, P);
        // Outer rings also wrap around the near ends of the inner ones, so the shadow fades out
        // there too.
        if (i > 1) {
            if (r - 1 >= Y2 + 1) BlendBar(L, Y2 + 1, L, r - 1, 224, P);
            if (c - 1 >= X2 + 1) BlendBar(X2 + 1, T, c - 1, T, 224, P);
        }
        P -= step;
    }
}

void PutImageShadowed(int X, int Y, int Depth, const TImage* Img) {
    if (!Img) return;
    const int w = Img->Width, h = Img->Height;
    // Drawn pixel by pixel, so that a pointer at the screen's edge stays visible.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (const uint8_t v = Img->Row(r)[c]; v && OnScreen(X + c, Y + r)) VesaPutPixel(X + c, Y + r, v);
    if (Depth == 0) return;
    // The image is on the screen by now, so a shadow pixel that would fall on one of its own drawn
    // pixels is skipped.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            if (!Img->Row(r)[c]) continue;
            const int tc = c + Depth, tr = r + Depth;
            if (tc >= 0 && tr >= 0 && tc < w && tr < h && Img->Row(tr)[tc]) continue;
            ShadowPixel(X + tc, Y + tr);
        }
}

// ---- Textures --------------------------------------------------------------------------------------------------

void MetalBar(int X1, int Y1, int X2, int Y2, int Percent) {
    static const uint8_t stepPattern[24] = {1, 1, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0};
    static const int runLength[20] = {14, 23, 17, 12, 25, 9, 20, 15, 11, 24, 8, 21, 22, 13, 16, 19, 10, 7, 27, 18};
    static const int rowOffset[20] = {1, -2, 1, 2, 0, 0, -1, 2, -2, 0, 1, 0, -1, 2, 1, -2, 2, -1, -2, -1};
    if (X2 < X1 || Y2 < Y1) return;
    // Percent 50 gives base 240, with limits 238 and 242.
    const int base = Percent * 32 / 100 + 224;
    const int lo = std::max(base - 2, 224), hi = std::min(base + 2, 255);
    int k = 0;
    for (int y = Y1; y <= Y2; ++y) {
        // Each row starts up to 2 shades off base. The tables are fixed and tied to the position,
        // so redrawing the same bar gives the same texture.
        int C = base + rowOffset[Mod(X1 + y, 20)];
        int x = X1;
        do {
            // A run covers runLength + 1 pixels unless X2 cuts it. k goes on from row to row,
            // which keeps the breaks from lining up.
            const int E = std::min(x + runLength[k], X2);
            k = (k + 1) % 20;
            // Each run moves by one shade: up at the lower limit, down at the upper one, by the
            // pattern in between.
            if (C == lo || (C != hi && stepPattern[Mod(x + y, 24)] == 0)) ++C;
            else --C;
            HLine(x, E, y, uint8_t(C));
            x = E + 1;
        } while (x <= X2);
    }
}

void MetalPatch(int X1, int Y1, int X2, int Y2, int Side) {
    // Side 0 follows the left neighbour and 1 the right; 2 picks one of them at random.
    if (Side == 2) Side = Random(2);
    if (X2 < X1 || Y2 < Y1) return;
    auto metal = [](int v) { return v >= 232 && v <= 255; };
    for (int y = Y1; y <= Y2; ++y) {
        int left = int(GetPixel(X1 - 1, y)), right = int(GetPixel(X2 + 1, y));
        // A neighbour outside 232 .. 255 does not count as metal and takes the shade of the other
        // side.
        if (!metal(left)) left = right;
        else if (!metal(right)) right = left;
        if (X2 - X1 <= 20) {
            HLine(X1, X2, y, uint8_t(Side == 0 ? left : right));
            continue;
        }
        int C = left;
        for (int x = X1; x <= X2;) {
            const int E = std::min(x + Random(21), X2);
            // Wider patches walk from the left shade towards the right one, a step a run; within
            // one shade of it the step is random.
            if (std::abs(right - C) >= 2) C += right > C ? 1 : -1;
            else C += Random(2) ? 1 : -1;
            C = std::clamp(C, 232, 255);
            HLine(x, E, y, uint8_t(C));
            x = E + 1;
        }
    }
}

namespace {
void Stripes(int X1, int Y1, int X2, int Y2, int base) {
    // Leaves room for one shade on either side within 224 .. 255.
    base = std::clamp(base, 225, 254);
    const int shade[4] = {base + 1, base, base - 1, base};
    for (int y = Y1; y <= Y2; ++y) HLine(X1, X2, y, uint8_t(shade[Mod(y, 4)]));
}
}  // namespace

void StripedBar(int X1, int Y1, int X2, int Y2, int Percent) {
    if (X2 < X1 || Y2 < Y1) return;
    Stripes(X1, Y1, X2, Y2, Percent * 32 / 100 + 224);
}

void StripedPatch(int X1, int Y1, int X2, int Y2, int Side) {
    if (X2 < X1 || Y2 < Y1) return;
    // Samples a row where y mod 4 is 1, which Stripes draws in base itself: Y1 = 10 reads row 9.
    // Another row could give base plus or minus one and shift the shades of the patch.
    const int row = (Y1 / 4) * 4 + 1;
    Stripes(X1, Y1, X2, Y2, int(GetPixel(Side != 0 ? X2 + 1 : X1 - 1, row)));
}

void PapirusBar(int X1, int Y1, int X2, int Y2, uint8_t Edge, uint8_t Fill) {
    static const uint8_t specks[7] = {106, 107, 84, 203, 204, 179, 180};
    if (X2 < X1) return;
    Bar(X1 + 2, Y1 + 2, X2 - 2, Y2 - 2, Fill);
    for (int x = X1 + 2; x <= X2 - 2; ++x) {
        // The border wavers: b decides which of two lines gets the edge pixel. If it is the outer
        // one, the pixel inside is filled; if it is the inner one, the outer pixel keeps the
        // background.
        const int b = Random(2);
        PutPixel(x, Y1 + b, Edge);
        if (b == 1) PutPixel(x, Y2 - 1, Fill);
        else PutPixel(x, Y1 + 1, Fill);
        PutPixel(x, Y2 - 1 + b, Edge);
    }
    for (int y = Y1 + 2; y <= Y2 - 2; ++y) {
        const int b = Random(2);
        PutPixel(X1 + b, y, Edge);
        if (b == 1) PutPixel(X2 - 1, y, Fill);
        else PutPixel(X1 + 1, y, Fill);
        PutPixel(X2 - 1 + b, y, Edge);
    }
    PutPixel(X1 + 1, Y1 + 1, Edge);
    PutPixel(X1 + 1, Y2 - 1, Edge);
    PutPixel(X2 - 1, Y1 + 1, Edge);
    PutPixel(X2 - 1, Y2 - 1, Edge);
    // One speck for about 7 pixels of the box, placed within the filled area.
    const int n = (X2 - X1) * (Y2 - Y1) / 7;
    for (int i = 0; i < n; ++i) PutPixel(X1 + 2 + Random(X2 - X1 - 3), Y1 + 2 + Random(Y2 - Y1 - 3), specks[Random(7)]);
}

// ---- Animation ----------------------------------------------------------------------------------------------------

void ZoomRect(const TRect& From, const TRect& To) {
    if (!AnimsOn) return;
    const int div = std::max(MaxY / 3, 1);
    // With MaxY 479, corners that move 800 pixels in total give 800 / 159 + 18 = 23 steps.
    const int steps = (std::abs(To.X1 - From.X1) + std::abs(To.Y1 - From.Y1) + std::abs(To.X2 - From.X2) +
                       std::abs(To.Y2 - From.Y2)) /
                          div +
                      18;
    SetSection("Graphics");
    int speed = GetInt("ZoomSpeed", 50);
    if (speed == -1) return;
    // The default of 50 is cut to 10, which makes the delay 0 and leaves a pause of one sine a
    // step.
    speed = std::clamp(speed, 0, 10);
    const int32_t delay = (10 - speed) * MachineSpeed / 2;
    const bool stop = GetBool("StopAnimsOnMouse", true);
    auto at = [&](int s) {
        auto mv = [&](int a, int b) { return int(std::lround(a + double(b - a) * s / steps)); };
        return TRect{int16_t(mv(From.X1, To.X1)), int16_t(mv(From.Y1, To.Y1)), int16_t(mv(From.X2, To.X2)),
                     int16_t(mv(From.Y2, To.Y2))};
    };
    auto frame = [](const TRect& r) { XorFrame(r.X1, r.Y1, r.X2, r.Y2); };
    // Two frames stay on the screen at a time; each step takes the older one away by drawing it
    // again in XOR.
    TRect older = From, newer = at(1);
    frame(older);
    frame(newer);
    for (int s = 2; s <= steps; ++s) {
        frame(older);
        older = newer;
        newer = at(s);
        frame(newer);
        AnimationPause(delay + 1);
        if (stop && UserActs()) break;
    }
    // Removes the last two frames, also after an early stop, so the picture beneath is restored.
    frame(older);
    frame(newer);
}

}  // namespace kemra
