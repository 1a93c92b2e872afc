/*
 * Opens the screen mode and palette, draws shapes and bitmaps through the VESA layer, and manages
 * the memory of images and pictures. An image is one block with a small size header; a picture is
 * a chain of strips closed by a plain image, so that tall bitmaps are held in pieces. Picture
 * functions walk that chain from top to bottom, moving down by each part's height. MaxX and MaxY
 * are shared by the clipping code and the edge saves, so the mode has to be set before any of
 * these are used. Allocation can fail with a null pointer, and most release functions also clear
 * the caller's pointers.
 */
#include "shell/graphics/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Cp866.h"
#include "platform/Memory.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Vesa.h"

namespace kemra {

using namespace platform::literals;

// The last column and row, not the size: a 640 x 480 mode gives 639 and 479.
int16_t MaxX = 0, MaxY = 0;
int16_t ScreenBPP = 8;
int16_t DesktopColor = 1;
TPalette Palette{};
// 0 draws frames with full corners, any other value leaves the corner pixels out; Frame3D reads it
// on each call.
uint8_t ButtonCorners = 0;
bool AnimsOn = false;

namespace {

inline bool OnScreen(int X, int Y) { return X >= 0 && Y >= 0 && X <= MaxX && Y <= MaxY; }

// Copies the screen area (X, Y, W x H) into Img's pixels; parts off the screen read as 0.
void CopyArea(int X, int Y, int W, int H, TImage* Img) {
    for (int y = 0; y < H; ++y) {
        uint8_t* row = Img->Row(y);
        const int sy = Y + y;
        if (sy < 0 || sy > MaxY) {
            std::memset(row, 0, std::size_t(W));
            continue;
        }
        const int a = std::max(X, 0), b = std::min(X + W - 1, int(MaxX));
        // The whole row lies to the left or right of the screen. Without this exit the run length
        // below would not be positive and the fills would reach outside the row.
        if (a > b) {
            std::memset(row, 0, std::size_t(W));
            continue;
        }
        // Three pieces make up the row: zeros, screen pixels, zeros. With MaxX 639, X 636 and W
        // 10, four pixels are read and the last six become 0.
        std::memset(row, 0, std::size_t(a - X));
        VesaReadRun(a, sy, b - a + 1, row + (a - X));
        std::memset(row + (b - X + 1), 0, std::size_t(X + W - 1 - b));
    }
}

// Takes its ends in either order and clips them to the screen, so callers may pass spans that run
// off it.
void HLine(int X1, int X2, int Y, uint8_t Color) {
    if (Y < 0 || Y > MaxY) return;
    if (X1 > X2) std::swap(X1, X2);
    X1 = std::max(X1, 0);
    X2 = std::min(X2, int(MaxX));
    if (X1 <= X2) VesaFillRun(X1, Y, X2 - X1 + 1, Color);
}

// Releases a picture part of either kind.
void FreePart(TPicture p) {
    if (IsStrip(p)) {
        TImage* img = PartImage(p);
        platform::mem::FreeMem(p, kStripHead + ImageSize(img->Width, img->Height));
    } else {
        FreeImage(reinterpret_cast<TImage*>(p));
    }
}

TStrip* AllocStrip(int W, int R) {
    auto* s = static_cast<TStrip*>(platform::mem::GetMem(kStripHead + ImageSize(W, R)));
    if (!s) return nullptr;
    s->Kind = 0;
    s->Reserved = 0;
    // The link stays null until AllocPicture hangs on the next part, so a half-built chain can be
    // released at any time.
    s->Next = nullptr;
    s->Image.Width = uint16_t(W);
    s->Image.Height = uint16_t(R);
    return s;
}

}  // namespace

// ---- Set-up --------------------------------------------------------------------------------------------

void SetScreenSize(int X, int Y, int BPP) {
    MaxX = int16_t(X - 1);
    MaxY = int16_t(Y - 1);
    ScreenBPP = int16_t(BPP);
}

void OpenGraphics(int X, int Y, int BPP) {
    LogSystem("Gfx", "OpenGraphics", "X=" + IntToStr(X) + " Y=" + IntToStr(Y) + ", BPP=" + IntToStr(BPP));
    SetScreenSize(X, Y, BPP);
    // Both fallbacks below keep this value and only have to correct the screen size, so that MaxX
    // and MaxY match the 800 x 600 mode.
    uint16_t mode = 0x103;
    if (BPP != 8) {
        LogError("Gfx", "OpenGraphics", "only 8 BPP modes supported");
        LogCont("Setting 800x600x256");
        SetScreenSize(800, 600, 8);
    } else if (X == 320 && Y == 200) mode = 0x13;
    else if (X == 640 && Y == 400) mode = 0x100;
    else if (X == 640 && Y == 480) mode = 0x101;
    else if (X == 800 && Y == 600) mode = 0x103;
    else if (X == 1024 && Y == 768) mode = 0x105;
    else if (X == 1280 && Y == 1024) mode = 0x107;
    else {
        LogError("Gfx", "OpenGraphics", "unknown 8 BPP video mode");
        LogCont("Setting 800x600x256");
        SetScreenSize(800, 600, 8);
    }
    SetVesaMode(mode);
    // SetVesaMode reports through VesaError. On failure the log is closed, the message is printed
    // and the program ends with code 13, so callers never see a failed return.
    if (VesaError != 0) {
        LogFatal("Gfx", "OpenGraphics", "Cannot open graphics mode :(");
        LogCont("VESA or this video mode is not supported by your video card");
        Log::Done();
        MaxX = MaxY = 0;
        static const std::string lines[] = {
            "UKR: Не можу встановити графiчний режим."_cp866,
            "     Якщо Кемра запускається з-пiд Windows 200 або XP, спробуйте запустити його"_cp866,
            "     з-пiд розгорнутого на повний екран (Alt+Enter) FAR'а чи Command Prompt'а."_cp866,
            "     Коли це не допоможе, спробуйте пiд Windows 98 або пiд DOS."_cp866,
            "ENG: Cannot open graphics mode.",
            "     If Kemra is runned under Windows 2000 or XP, try to run it from",
            "     FAR or Command Prompt in full-screen mode (Alt+Enter).",
            "     If this doesn't help, try to run it under Windows 98 or DOS.",
        };
        // The host terminal reads UTF-8.
        for (const auto& l : lines) std::printf("%s\n", platform::Cp866ToUtf8(l).c_str());
        std::fflush(stdout);
        std::exit(13);
    }
    LogSystem("Gfx", "OpenGraphics", "Graphics mode opened (VESA supported)");
    // Fills Palette with the colours the card holds now, so it is valid even before a palette file
    // is loaded.
    GetDACBlock(Palette.Bytes());
}

void CloseGraphics() {
    LogSystem("Gfx", "Init", "Graphics shutdown sequence started");
    VesaRestoreMode();
}

namespace Gfx {

// The order counts: the mode comes first, then the palette, then the tables made from it. The
// desktop colour is read last, from the colour scheme's own ini file.
void Init() {
    LogSystem("Gfx", "Init", "Graphics init sequence started");
    SetSection("Graphics");
    const int x = GetInt("X", 640), y = GetInt("Y", 480), bpp = GetInt("BPP", 8);
    OpenGraphics(x, y, bpp);
    // Only the exact text ROUNDED gives 1; the default and any other value give 0.
    ButtonCorners = GetStr("ButtonCorners", "Sharp") == "ROUNDED" ? 1 : 0;
    const std::string pal = GetStr("Palette", "colors\\kemra.pal");
    if (FileExists(pal)) {
        LoadPalette(pal, Palette);
        SetPalette();
    } else {
        LogError("Gfx", "Init", "Palette file not found: " + pal);
        LogCont("Ignoring palette set request");
        // The tables are built from the palette the card holds, so blends still find real colours.
        GetDACBlock(Palette.Bytes());
    }
    MakeShadowTable();
    MakeColorCube();
    const std::string scheme = GetStr("ColorScheme", "colors\\default.ini");
    // Remembers the current ini file before the scheme takes its place; SetFile(main) below puts
    // it back, so later reads don't go to the scheme.
    const std::string main = CurFile ? PStr(CurFile->Name) : std::string("kemra.ini");
    if (FileExists(scheme)) Ini::Load(scheme);
    else SetFile(scheme);
    SetSection("Colors");
    DesktopColor = int16_t(GetInt("Desktop", 1));
    SetFile(main);
    ClearColorCache();
    AnimsOn = true;
}

}  // namespace Gfx

// ---- Primitives ----------------------------------------------------------------------------------------

void PutPixel(int X, int Y, uint32_t Color) { VesaPutPixel(X, Y, uint8_t(Color)); }
uint32_t GetPixel(int X, int Y) { return VesaGetPixel(X, Y); }

// The VESA drawing calls take no colour of their own but use the one set last, so it has to be set
// right before. The same goes for the shapes below.
void Line(int X1, int Y1, int X2, int Y2, uint32_t Color) {
    VesaSetColor(Color);
    VesaLine(X1, Y1, X2, Y2);
}

void Rectangle(int X1, int Y1, int X2, int Y2, uint32_t Color) {
    VesaSetColor(Color);
    VesaRectangle(X1, Y1, X2, Y2);
}

void Ellipse(int X, int Y, int RX, int RY, uint32_t Color) {
    VesaSetColor(Color);
    VesaEllipse(X, Y, RX, RY);
}

// Draws pairs of rows outwards from the centre, with a half width from Pythagoras: for R = 5 and i
// = 3 it is sqrt(25 - 9) = 4, so nine pixels. The middle row is drawn twice, which a solid colour
// doesn't show. A negative R draws nothing.
void FillCircle(int X, int Y, int R, uint32_t Color) {
    for (int i = 0; i <= R; ++i) {
        const int d = int(std::lround(std::sqrt(double(R) * R - double(i) * i)));
        HLine(X - d, X + d, Y - i, uint8_t(Color));
        HLine(X - d, X + d, Y + i, uint8_t(Color));
    }
}

void Bar(int X1, int Y1, int X2, int Y2, uint32_t Color) {
    VesaSetColor(Color);
    VesaBar(X1, Y1, X2, Y2);
}

void ClearScreen() { Bar(0, 0, MaxX, MaxY, uint32_t(DesktopColor)); }

void Frame3D(int X1, int Y1, int X2, int Y2, uint32_t TopLeft, uint32_t BottomRight) {
    if (ButtonCorners == 0) {
        Line(X1, Y1, X2, Y1, TopLeft);
        // In a frame two rows high there are no rows between top and bottom. Without the check the
        // line would run backwards, from Y1 + 1 to Y1, and paint over both.
        if (Y2 - 1 >= Y1 + 1) Line(X1, Y1 + 1, X1, Y2 - 1, TopLeft);
        Line(X1, Y2, X2, Y2, BottomRight);
        if (Y2 - 1 >= Y1 + 1) Line(X2, Y1 + 1, X2, Y2 - 1, BottomRight);
        return;
    }
    // Rounded corners: the lines stop one pixel short, so the four corner pixels keep what was
    // behind them.
    if (X2 - 1 >= X1 + 1) {
        Line(X1 + 1, Y1, X2 - 1, Y1, TopLeft);
        Line(X1 + 1, Y2, X2 - 1, Y2, BottomRight);
    }
    if (Y2 - 1 >= Y1 + 1) {
        Line(X1, Y1 + 1, X1, Y2 - 1, TopLeft);
        Line(X2, Y1 + 1, X2, Y2 - 1, BottomRight);
    }
    // One pixel inside two of the corners thickens the bend.
    PutPixel(X1 + 1, Y1 + 1, TopLeft);
    PutPixel(X2 - 1, Y2 - 1, BottomRight);
}

// The frame has to follow the fill, because rounded corners put two of their pixels inside the
// filled area.
void Panel3D(int X1, int Y1, int X2, int Y2, uint32_t TopLeft, uint32_t BottomRight, uint32_t Fill) {
    Bar(X1 + 1, Y1 + 1, X2 - 1, Y2 - 1, Fill);
    Frame3D(X1, Y1, X2, Y2, TopLeft, BottomRight);
}

void TopLeftLines(int X1, int Y1, int X2, int Y2, uint32_t Color) {
    Line(X1, Y1, X2, Y1, Color);
    if (Y2 >= Y1 + 1) Line(X1, Y1 + 1, X1, Y2, Color);
}

// Has no bottom line, and the sides run all the way to Y2, so the tab stays open towards what lies
// below it.
void TabFrame(int X1, int Y1, int X2, int Y2, uint32_t TopLeft, uint32_t Right) {
    TopLeftLines(X1, Y1, X2, Y2, TopLeft);
    if (Y2 >= Y1 + 1) Line(X2, Y1 + 1, X2, Y2, Right);
}

void TabPanel(int X1, int Y1, int X2, int Y2, uint32_t TopLeft, uint32_t Right, uint32_t Fill) {
    TabFrame(X1, Y1, X2, Y2, TopLeft, Right);
    // Fills down to Y2 itself, unlike Panel3D, as there is no bottom edge to spare.
    Bar(X1 + 1, Y1 + 1, X2 - 1, Y2, Fill);
}

// Adds 128 modulo 256, so a second call with the same corners restores the screen: 200 becomes 72,
// then 200 again. The area isn't clipped: if either corner is off the screen, nothing changes.
void InvertBar(int X1, int Y1, int X2, int Y2) {
    if (!OnScreen(X1, Y1) || !OnScreen(X2, Y2)) return;
    if (X1 > X2) std::swap(X1, X2);
    if (Y1 > Y2) std::swap(Y1, Y2);
    const int w = X2 - X1 + 1;
    std::vector<uint8_t> row(static_cast<std::size_t>(w));
    for (int y = Y1; y <= Y2; ++y) {
        VesaReadRun(X1, y, w, row.data());
        for (auto& b : row) b = uint8_t(b + 128);
        VesaWriteRun(X1, y, w, row.data());
    }
}

// No pixel may be inverted twice, or it would drop out of the frame. So the rows own the corners,
// the columns start one pixel in, and a frame one pixel high or wide is drawn as a single line. A
// side with an end off the screen is left out whole.
void XorFrame(int X1, int Y1, int X2, int Y2) {
    if (X1 > X2) std::swap(X1, X2);
    if (Y1 > Y2) std::swap(Y1, Y2);
    InvertBar(X1, Y1, X2, Y1);
    if (Y2 != Y1) InvertBar(X1, Y2, X2, Y2);
    if (Y2 - 1 >= Y1 + 1) {
        InvertBar(X1, Y1 + 1, X1, Y2 - 1);
        if (X2 != X1) InvertBar(X2, Y1 + 1, X2, Y2 - 1);
    }
}

// ---- Images ------------------------------------------------------------------------------------------------

uint32_t ImageSize(int W, int H) { return uint32_t(W) * uint32_t(H) + 4; }
uint32_t BufImageSize(const TImage* Img) { return Img ? ImageSize(Img->Width, Img->Height) : 0; }

// Gives null for sizes outside 1 to 65535 as well as when memory runs out. The pixels are not set
// here.
PImage AllocImage(int W, int H) {
    if (W <= 0 || H <= 0 || W > 0xFFFF || H > 0xFFFF) return nullptr;
    auto* img = static_cast<TImage*>(platform::mem::GetMem(ImageSize(W, H)));
    if (!img) return nullptr;
    img->Width = uint16_t(W);
    img->Height = uint16_t(H);
    return img;
}

// Splits the height into strips of about 64000 bytes unless the caller sets the row count. 640 x
// 480 gives R = 100: four strips of 100 rows, then a plain image of 80. Null means a bad size or
// no memory, with nothing left allocated.
TPicture AllocPicture(int W, int H, int RowsPerStrip) {
    if (W <= 0 || H <= 0 || W > 0xFFFF || H > 0xFFFF) return nullptr;
    int R = RowsPerStrip > 0 ? RowsPerStrip : 64000 / W;
    // Rows wider than 64000 pixels would give 0 rows per strip, and the loop below would never
    // advance.
    if (R <= 0) R = 1;
    TPicture first = nullptr;
    TStrip* prev = nullptr;
    int y = 0;
    auto link = [&](TPicture part) {
        if (prev) prev->Next = part;
        else first = part;
    };
    // The strict comparison leaves at least one row for the closing image. The chain has to end in
    // one, since a plain image has no link to a further part.
    while (H - y > R) {
        TStrip* s = AllocStrip(W, R);
        if (!s) {
            FreePicture(first);
            return nullptr;
        }
        link(reinterpret_cast<TPicture>(s));
        prev = s;
        y += R;
    }
    PImage last = AllocImage(W, H - y);
    if (!last) {
        FreePicture(first);
        return nullptr;
    }
    link(AsPicture(last));
    return first;
}

// Searches from the first part on every call. Rows outside the picture give null.
uint8_t* PictureRow(TPicture P, int Y) {
    if (Y < 0) return nullptr;
    for (TPicture p = P; p; p = NextPart(p)) {
        TImage* img = PartImage(p);
        if (Y < img->Height) return img->Row(Y);
        Y -= img->Height;
    }
    return nullptr;
}

// Remembers the part it last used, so reading downwards doesn't search from the top each time.
// With parts of 100 rows, Row(250) stops at the part starting at 200; Row(199) then rewinds and
// ends at 100. After running past the end it gives null until a smaller Y rewinds it.
uint8_t* PictureRows::Row(int Y) {
    if (Y < first_) {
        part_ = picture_;
        first_ = 0;
    }
    while (part_ && Y - first_ >= PartImage(part_)->Height) {
        first_ += PartImage(part_)->Height;
        part_ = NextPart(part_);
    }
    return part_ && Y >= 0 ? PartImage(part_)->Row(Y - first_) : nullptr;
}

// The corners are inclusive and may come in either order. Img is null if no memory was found.
void NewImage(int X1, int Y1, int X2, int Y2, PImage& Img) {
    if (X1 > X2) std::swap(X1, X2);
    if (Y1 > Y2) std::swap(Y1, Y2);
    Img = AllocImage(X2 - X1 + 1, Y2 - Y1 + 1);
    if (Img) CopyArea(X1, Y1, Img->Width, Img->Height, Img);
}

void GetImage(int X1, int Y1, int X2, int Y2, PImage Img) { VesaGetImage(X1, Y1, X2, Y2, Img); }

// Takes the pointer by value, so the caller's copy still holds the old address afterwards and has
// to be cleared there.
void FreeImage(PImage Img) {
    if (Img) platform::mem::FreeMem(Img, BufImageSize(Img));
}

void PutImage(int X, int Y, const TImage* Img) { VesaPutImage(X, Y, Img); }
void PutImageT(int X, int Y, const TImage* Img) { VesaPutImageT(X, Y, Img); }
int ImageWidth(const TImage* Img) { return Img ? Img->Width : 0; }
int ImageHeight(const TImage* Img) { return Img ? Img->Height : 0; }

void NewBlackPixel(PImage& Img) {
    Img = AllocImage(1, 1);
    if (Img) Img->Pixels()[0] = 0;
}

// The first part speaks for all, as AllocPicture gives every part the same width.
int PictureWidth(TPicture P) { return P ? PartImage(P)->Width : 0; }

int PictureHeight(TPicture P) {
    int h = 0;
    for (TPicture p = P; p; p = NextPart(p)) h += PartImage(p)->Height;
    return h;
}

void GetPicture(int X1, int Y1, int X2, int Y2, TPicture& P) {
    if (X1 > X2) std::swap(X1, X2);
    if (Y1 > Y2) std::swap(Y1, Y2);
    const int W = X2 - X1 + 1, H = Y2 - Y1 + 1;
    // If this fails, P is null and the loop copies nothing.
    P = AllocPicture(W, H);
    int y = Y1;
    for (TPicture p = P; p; p = NextPart(p)) {
        TImage* img = PartImage(p);
        CopyArea(X1, y, W, img->Height, img);
        y += img->Height;
    }
}

void PutPicture(int X, int Y, TPicture P) {
    for (TPicture p = P; p; p = NextPart(p)) {
        TImage* img = PartImage(p);
        PutImage(X, Y, img);
        Y += img->Height;
    }
}

void PutPictureT(int X, int Y, TPicture P) {
    for (TPicture p = P; p; p = NextPart(p)) {
        TImage* img = PartImage(p);
        PutImageT(X, Y, img);
        Y += img->Height;
    }
}

void PutPictureClipped(int X, int Y, TPicture P, int X1, int Y1, int X2, int Y2, bool Transparent) {
    // Cuts the window down to what the picture and the screen share. A picture 50 wide at X = 100
    // with a window from 120 to 200 leaves 120 to 149, and reading starts 20 pixels into each row.
    // A null picture has width 0, so the range is empty and the function returns.
    X1 = std::max({X1, X, 0});
    Y1 = std::max({Y1, Y, 0});
    X2 = std::min({X2, X + PictureWidth(P) - 1, int(MaxX)});
    Y2 = std::min(Y2, int(MaxY));
    if (X1 > X2) return;
    for (TPicture p = P; p && Y <= Y2; p = NextPart(p)) {
        const TImage* img = PartImage(p);
        // Y is the top of the current part here. A part wholly above the window has no rows to
        // draw and only moves Y down.
        for (int y = std::max(Y, Y1); y < Y + img->Height && y <= Y2; ++y) {
            const uint8_t* src = img->Row(y - Y) + (X1 - X);
            if (!Transparent) {
                VesaWriteRun(X1, y, X2 - X1 + 1, src);
                continue;
            }
            for (int x = X1; x <= X2;) {  // runs of visible pixels
                while (x <= X2 && !src[x - X1]) ++x;
                int end = x;
                while (end <= X2 && src[end - X1]) ++end;
                // False when the row ends in zeros and no run is left. The pixels 0 0 5 5 0 7 give
                // a run of two at offset 2 and a run of one at offset 5.
                if (end > x) VesaWriteRun(x, y, end - x, src + (x - X1));
                x = end;
            }
        }
        Y += img->Height;
    }
}

void FreePicture(TPicture& P) {
    for (TPicture p = P; p;) {
        // The link lies inside the block about to be released, so it has to be read first.
        TPicture next = NextPart(p);
        FreePart(p);
        p = next;
    }
    P = nullptr;
}

int32_t PictureMemSize(int X1, int Y1, int X2, int Y2) {
    const int64_t area = int64_t(X2 - X1) * (Y2 - Y1);
    return int32_t(area + 12 * (area / 64000) + 12);
}

namespace {

// Part I of N equal parts side by side (each Width div N wide).
PImage Cut(const TImage* Src, int N, int I) {
    // Columns left over from the division are dropped: a width of 20 cut in three gives parts of
    // 6, and the last two columns go unused.
    const int w = Src->Width / N;
    PImage part = AllocImage(w, Src->Height);
    if (!part) {
        NewBlackPixel(part);
        return part;
    }
    for (int y = 0; y < Src->Height; ++y) std::memcpy(part->Row(y), Src->Row(y) + I * w, std::size_t(w));
    return part;
}

}  // namespace

// Takes over Src: it is released and nulled in every case, and the parts are copies. From left to
// right they become P2, P0 and P3.
void SplitImage3(PImage& Src, TImageSet& S) {
    // Too narrow to cut (the 1 x 1 substitute among them): black pixels.
    if (!Src || Src->Width < 3) {
        NewBlackPixel(S.P2);
        NewBlackPixel(S.P0);
        NewBlackPixel(S.P3);
    } else {
        S.P2 = Cut(Src, 3, 0);
        S.P0 = Cut(Src, 3, 1);
        S.P3 = Cut(Src, 3, 2);
    }
    // P1 is the same block as P0, not a copy, so it must not be released on its own.
    S.P1 = S.P0;
    FreeImage(Src);
    Src = nullptr;
}

// As SplitImage3, but the fourth quarter becomes a separate P1, so the set needs FreeImage4.
void SplitImage4(PImage& Src, TImageSet& S) {
    if (!Src || Src->Width < 4) {
        NewBlackPixel(S.P2);
        NewBlackPixel(S.P0);
        NewBlackPixel(S.P3);
        NewBlackPixel(S.P1);
    } else {
        S.P2 = Cut(Src, 4, 0);
        S.P0 = Cut(Src, 4, 1);
        S.P3 = Cut(Src, 4, 2);
        S.P1 = Cut(Src, 4, 3);
    }
    FreeImage(Src);
    Src = nullptr;
}

// Leaves P1 alone, as it shares P0's block in a set from SplitImage3. A P1 with its own block
// would be lost here.
void FreeImage3(TImageSet& S) {
    FreeImage(S.P2);
    FreeImage(S.P0);
    FreeImage(S.P3);
    S = TImageSet{};
}

void FreeImage4(TImageSet& S) {
    FreeImage(S.P2);
    FreeImage(S.P0);
    FreeImage(S.P3);
    // Guards against a double release, so sets from either split can be passed.
    if (S.P1 != S.P0) FreeImage(S.P1);
    S = TImageSet{};
}

// Paints each pixel as a block of 8 x 8: with X = 10 and Y = 20, column 2 of row 1 covers 26 to 33
// across and 28 to 35 down.
void PutImageZoom8(int X, int Y, const TImage* Img) {
    if (!Img) return;
    for (int r = 0; r < Img->Height; ++r)
        for (int c = 0; c < Img->Width; ++c) Bar(X + 8 * c, Y + 8 * r, X + 8 * c + 7, Y + 8 * r + 7, Img->Row(r)[c]);
}

void PutImageZoom8T(int X, int Y, const TImage* Img) {
    if (!Img) return;
    for (int r = 0; r < Img->Height; ++r)
        for (int c = 0; c < Img->Width; ++c)
            if (Img->Row(r)[c]) Bar(X + 8 * c, Y + 8 * r, X + 8 * c + 7, Y + 8 * r + 7, Img->Row(r)[c]);
}

// Puts the two images at the ends and stretches Left's last column over the gap, row by row. From
// 0 to 99 with ends 10 wide, the gap is 10 to 89.
void SkinBarH(int X1, int Y, int X2, const TImage* Left, const TImage* Right) {
    if (!Left || !Right) return;
    PutImageT(X1, Y, Left);
    PutImageT(X2 - Right->Width + 1, Y, Right);
    const int a = X1 + Left->Width, b = X2 - Right->Width;
    // No gap is left. HLine swaps reversed ends, so without this exit it would paint over the end
    // images.
    if (a > b) return;
    for (int r = 0; r < Left->Height; ++r) HLine(a, b, Y + r, Left->Row(r)[Left->Width - 1]);
}

// The upright counterpart: the bottom row of Top is drawn down the gap, one column at a time.
void SkinBarV(int X, int Y1, int Y2, const TImage* Top, const TImage* Bottom) {
    if (!Top || !Bottom) return;
    PutImageT(X, Y1, Top);
    PutImageT(X, Y2 - Bottom->Height + 1, Bottom);
    const int a = Y1 + Top->Height, b = Y2 - Bottom->Height;
    if (a > b) return;
    for (int c = 0; c < Top->Width; ++c) Line(X + c, a, X + c, b, Top->Row(Top->Height - 1)[c]);
}

void SkinBarTiled(int X1, int Y, int X2, const TImage* Left, const TImage* Middle, const TImage* Right) {
    if (!Left || !Middle || !Right) return;
    PutImageT(X1, Y, Left);
    const int start = X1 + Left->Width, end = X2 - Right->Width;  // the span between, inclusive
    const int span = end - start + 1;
    if (span > 0 && Middle->Width > 0) {
        // A span of 100 with tiles 30 wide takes three whole tiles and a rest of 10, which is
        // filled with the left part of one more tile.
        const int n = span / Middle->Width, rest = span - n * Middle->Width;
        for (int i = 0; i < n; ++i) PutImage(start + i * Middle->Width, Y, Middle);
        if (rest > 0) {
            // The left part of a tile: from the last tile on the screen, or from the tile itself.
            PImage part = AllocImage(rest, Middle->Height);
            if (part) {
                // Reads the pixels back from the last whole tile drawn, so the tiles have to be on
                // the screen already. With no whole tile, the rows come from Middle itself.
                if (n > 0) CopyArea(start + (n - 1) * Middle->Width, Y, rest, Middle->Height, part);
                else
                    for (int r = 0; r < Middle->Height; ++r)
                        std::memcpy(part->Row(r), Middle->Row(r), std::size_t(rest));
                PutImage(start + n * Middle->Width, Y, part);
                FreeImage(part);
            }
        }
    }
    PutImageT(X2 - Right->Width + 1, Y, Right);
}

// ---- Edge saves ------------------------------------------------------------------------------------------------

void NewFrameSave(PImage& Top, PImage& Bottom, PImage& Left, PImage& Right) {
    Top = AllocImage(MaxX + 1, 1);
    Bottom = AllocImage(MaxX + 1, 1);
    Left = AllocImage(1, MaxY + 1);
    Right = AllocImage(1, MaxY + 1);
}

namespace {

// Moves the on-screen part of a row or column between the screen and a buffer (index = offset
// from the start of the span).
void RowXfer(int X1, int X2, int Y, uint8_t* buf, bool save) {
    if (!buf || Y < 0 || Y > MaxY) return;
    const int a = std::max(X1, 0), b = std::min(X2, int(MaxX));
    if (a > b) return;
    // The buffer is indexed from X1 even when X1 is off the screen: with X1 = -5, column 0 goes to
    // buf[5]. Saving and restoring thus agree on the places as long as they get the same
    // coordinates.
    if (save) VesaReadRun(a, Y, b - a + 1, buf + (a - X1));
    else VesaWriteRun(a, Y, b - a + 1, buf + (a - X1));
}

// Works pixel by pixel, because the run calls go along a row.
void ColXfer(int X, int Y1, int Y2, uint8_t* buf, bool save) {
    if (!buf || X < 0 || X > MaxX) return;
    for (int y = std::max(Y1, 0); y <= std::min(Y2, int(MaxY)); ++y) {
        if (save) buf[y - Y1] = VesaGetPixel(X, y);
        else VesaPutPixel(X, y, buf[y - Y1]);
    }
}

void FrameXfer(int X1, int Y1, int X2, int Y2, PImage Top, PImage Bottom, PImage Left, PImage Right, bool save) {
    if (X1 > X2) std::swap(X1, X2);
    if (Y1 > Y2) std::swap(Y1, Y2);
    // The buffers hold one screen width or height; a longer span is cut to it.
    auto fitsRow = [&](PImage b) { return b && X2 - X1 + 1 <= b->Width ? b->Pixels() : nullptr; };
    // A null result, from a missing buffer or one shorter than the span, makes RowXfer or ColXfer
    // skip that side.
    auto fitsCol = [&](PImage b) { return b && Y2 - Y1 + 1 <= b->Height ? b->Pixels() : nullptr; };
    RowXfer(X1, X2, Y1, fitsRow(Top), save);
    RowXfer(X1, X2, Y2, fitsRow(Bottom), save);
    // The corners travel with the rows, so the columns cover only what lies between, if anything.
    if (Y2 - 1 >= Y1 + 1) {
        ColXfer(X1, Y1 + 1, Y2 - 1, fitsCol(Left), save);
        ColXfer(X2, Y1 + 1, Y2 - 1, fitsCol(Right), save);
    }
}

}  // namespace

void SaveFrame(int X1, int Y1, int X2, int Y2, PImage Top, PImage Bottom, PImage Left, PImage Right) {
    FrameXfer(X1, Y1, X2, Y2, Top, Bottom, Left, Right, true);
}

// Needs the coordinates and buffers given to SaveFrame; the buffers are only read, so the same
// save can be restored again.
void RestoreFrame(int X1, int Y1, int X2, int Y2, PImage Top, PImage Bottom, PImage Left, PImage Right) {
    FrameXfer(X1, Y1, X2, Y2, Top, Bottom, Left, Right, false);
}

void FreeFrameSave(PImage& Top, PImage& Bottom, PImage& Left, PImage& Right) {
    FreeImage(Top);
    FreeImage(Bottom);
    FreeImage(Left);
    FreeImage(Right);
    // FreeImage can't clear these itself. Once null, they are skipped by later saves and restores
    // and can be released again without effect.
    Top = Bottom = Left = Right = nullptr;
}

// ---- PCX ---------------------------------------------------------------------------------------------------------

bool SavePCX(int X1, int Y1, int X2, int Y2, const std::string& FileName) {
    return VesaSavePCX(X1, Y1, X2, Y2, FileName);
}

bool LoadPCX(int X, int Y, const std::string& FileName) { return VesaLoadPCX(X, Y, FileName); }

}  // namespace kemra
