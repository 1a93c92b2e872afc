// The shell's drawing interface: screen size, palette, pixels, lines, bars, 3D frames and panels,
// image blocks and tall pictures, edge saves, skinned bars and PCX screen areas.
//
// Colours: every colour argument here is a 32-bit value of which only the low byte, a palette index,
// is used. Index 0 is transparent in every draw whose name ends in T (and in the shadowed and blended
// draws of Effects.h); 224..255 is the grey ramp; the standard 16 colours lie at 0..15.
// Coordinates are screen pixels, corners included.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace kemra {

// ---- Palette ------------------------------------------------------------------------------------
// 6-bit components (0..63), as the DAC takes them.
struct TRGB {
    uint8_t Red, Green, Blue;
};
struct TPalette {
    TRGB Entry[256];
    TRGB& operator[](int i) { return Entry[i & 255]; }
    const TRGB& operator[](int i) const { return Entry[i & 255]; }
    uint8_t* Bytes() { return &Entry[0].Red; }  // 768 bytes R, G, B, R, G, B ...
    const uint8_t* Bytes() const { return &Entry[0].Red; }
};
static_assert(sizeof(TPalette) == 768);

// ---- Image blocks -----------------------------------------------------------------------------------
// Width, Height, then Width * Height palette indices row by row from the top. Blocks live on the
// shell's heap (platform::mem), ImageSize bytes each; a block may be larger than 64 KB.
struct TImage {
    uint16_t Width;
    uint16_t Height;
    uint8_t* Pixels() { return reinterpret_cast<uint8_t*>(this) + 4; }
    const uint8_t* Pixels() const { return reinterpret_cast<const uint8_t*>(this) + 4; }
    uint8_t* Row(int y) { return Pixels() + std::size_t(y) * Width; }
    const uint8_t* Row(int y) const { return Pixels() + std::size_t(y) * Width; }
};
static_assert(sizeof(TImage) == 4);
using PImage = TImage*;

// ---- Pictures ------------------------------------------------------------------------------------------
// A picture is a plain TImage (its first word, the width, is never 0) or a chain of strips: a strip
// has a 0 word, a reserved 0 word, the pointer to the next part and a TImage of the full width; the
// last part of a chain is always a plain TImage. The parts run from top to bottom.
struct TPictureHead {
    uint16_t Kind;  // the width of a plain image; 0 for a strip
    uint16_t Reserved;
};
using TPicture = TPictureHead*;
struct TStrip {
    uint16_t Kind;      // 0
    uint16_t Reserved;  // 0
    TPicture Next;
    TImage Image;  // followed by its pixels
};
// Bytes of a strip record before its image.
constexpr std::size_t kStripHead = offsetof(TStrip, Image);

inline bool IsStrip(const TPictureHead* p) { return p && p->Kind == 0; }
inline TImage* PartImage(TPicture p) {
    return IsStrip(p) ? &reinterpret_cast<TStrip*>(p)->Image : reinterpret_cast<TImage*>(p);
}
inline TPicture NextPart(TPicture p) { return IsStrip(p) ? reinterpret_cast<TStrip*>(p)->Next : nullptr; }
inline TPicture AsPicture(TImage* img) { return reinterpret_cast<TPicture>(img); }

// Four images cut from one skin bitmap (SplitImage3/4).
struct TImageSet {
    PImage P0 = nullptr, P1 = nullptr, P2 = nullptr, P3 = nullptr;
};

// ---- Globals ----------------------------------------------------------------------------------------------
extern int16_t MaxX, MaxY;     // screen width - 1 and height - 1 of the mode in use
extern int16_t ScreenBPP;      // bits per pixel asked for; 8 after a fall-back
extern int16_t DesktopColor;   // desktop fill colour of the colour scheme
extern TPalette Palette;       // the palette in force
extern uint8_t ButtonCorners;  // 0 sharp, 1 rounded (Frame3D)
extern bool AnimsOn;           // zoom animations allowed

// ---- Set-up -------------------------------------------------------------------------------------------------
namespace Gfx {
void Init();  // reads [Graphics], opens the mode, loads the palette and the colour scheme
}
void OpenGraphics(int X, int Y, int BPP);  // ends the program with exit code 13 when no mode can be set
void SetScreenSize(int X, int Y, int BPP);
void CloseGraphics();

// ---- Primitives ------------------------------------------------------------------------------------------------
void PutPixel(int X, int Y, uint32_t Color);
uint32_t GetPixel(int X, int Y);  // 0 off the screen
void Line(int X1, int Y1, int X2, int Y2, uint32_t Color);
void Rectangle(int X1, int Y1, int X2, int Y2, uint32_t Color);
void Ellipse(int X, int Y, int RX, int RY, uint32_t Color);
void FillCircle(int X, int Y, int R, uint32_t Color);
void Bar(int X1, int Y1, int X2, int Y2, uint32_t Color);  // nothing when a corner is off the screen
void ClearScreen();
void Frame3D(int X1, int Y1, int X2, int Y2, uint32_t TopLeft, uint32_t BottomRight);
void Panel3D(int X1, int Y1, int X2, int Y2, uint32_t TopLeft, uint32_t BottomRight, uint32_t Fill);
void TopLeftLines(int X1, int Y1, int X2, int Y2, uint32_t Color);
void TabFrame(int X1, int Y1, int X2, int Y2, uint32_t TopLeft, uint32_t Right);
void TabPanel(int X1, int Y1, int X2, int Y2, uint32_t TopLeft, uint32_t Right, uint32_t Fill);
void InvertBar(int X1, int Y1, int X2, int Y2);  // every index + 128; nothing unless wholly on the screen
void XorFrame(int X1, int Y1, int X2, int Y2);

// ---- Images and pictures ------------------------------------------------------------------------------------------
uint32_t ImageSize(int W, int H);  // W * H + 4
uint32_t BufImageSize(const TImage* Img);
// A block of W x H with its size set and its pixels not yet filled (for loaders); nullptr when the
// heap cannot hold it or a side is 0.
PImage AllocImage(int W, int H);
// A picture of W x H cut into strips of RowsPerStrip rows (0: 64000 div W), pixels not filled;
// nullptr (nothing kept) when the heap cannot hold it or a side is 0.
TPicture AllocPicture(int W, int H, int RowsPerStrip = 0);
// Row Y of a picture (walks the chain); nullptr past its last row.
uint8_t* PictureRow(TPicture P, int Y);
// Rows of a picture for a loader that fills it from top to bottom: remembers the strip it is in, so a row
// costs a walk only where it passes into the next strip (a row above the last one walks from the start).
class PictureRows {
public:
    explicit PictureRows(TPicture P) : picture_(P), part_(P) {}
    uint8_t* Row(int Y);

private:
    TPicture picture_, part_;
    int first_ = 0;  // the picture's row at the top of part_
};

void NewImage(int X1, int Y1, int X2, int Y2, PImage& Img);  // Img nullptr when the heap is full
void GetImage(int X1, int Y1, int X2, int Y2, PImage Img);
void FreeImage(PImage Img);
void PutImage(int X, int Y, const TImage* Img);   // nothing unless it fits on the screen wholly
void PutImageT(int X, int Y, const TImage* Img);  // index 0 leaves the screen as it is
int ImageWidth(const TImage* Img);
int ImageHeight(const TImage* Img);
void NewBlackPixel(PImage& Img);  // a 1 x 1 image of index 0: the picture that could not be loaded
int PictureWidth(TPicture P);
int PictureHeight(TPicture P);
void GetPicture(int X1, int Y1, int X2, int Y2, TPicture& P);
void PutPicture(int X, int Y, TPicture P);
void PutPictureT(int X, int Y, TPicture P);
// Only the part of the picture inside X1..X2, Y1..Y2 (screen coordinates, cut to the screen);
// Transparent leaves index 0 as the screen has it.
void PutPictureClipped(int X, int Y, TPicture P, int X1, int Y1, int X2, int Y2, bool Transparent);
void FreePicture(TPicture& P);
int32_t PictureMemSize(int X1, int Y1, int X2, int Y2);
void SplitImage3(PImage& Src, TImageSet& S);
void SplitImage4(PImage& Src, TImageSet& S);
void FreeImage3(TImageSet& S);
void FreeImage4(TImageSet& S);
void PutImageZoom8(int X, int Y, const TImage* Img);
void PutImageZoom8T(int X, int Y, const TImage* Img);
void SkinBarH(int X1, int Y, int X2, const TImage* Left, const TImage* Right);
void SkinBarV(int X, int Y1, int Y2, const TImage* Top, const TImage* Bottom);
void SkinBarTiled(int X1, int Y, int X2, const TImage* Left, const TImage* Middle, const TImage* Right);

// ---- Edge saves (rubber-band frames)
// ----------------------------------------------------------------------------------
void NewFrameSave(PImage& Top, PImage& Bottom, PImage& Left, PImage& Right);
void SaveFrame(int X1, int Y1, int X2, int Y2, PImage Top, PImage Bottom, PImage Left, PImage Right);
void RestoreFrame(int X1, int Y1, int X2, int Y2, PImage Top, PImage Bottom, PImage Left, PImage Right);
void FreeFrameSave(PImage& Top, PImage& Bottom, PImage& Left, PImage& Right);

// ---- PCX screen areas
// ------------------------------------------------------------------------------------------------------ FileName is a
// DOS path. SavePCX returns false when the file could not be written (the old file, if any, is kept); LoadPCX false
// when the file is missing or not a PCX file this shell reads.
bool SavePCX(int X1, int Y1, int X2, int Y2, const std::string& FileName);
bool LoadPCX(int X, int Y, const std::string& FileName);

}  // namespace kemra
