#include "shell/graphics/Vesa.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/DosFs.h"
#include "platform/Vesa.h"
#include "shell/graphics/Pcx.h"

namespace kemra {

uint16_t ScreenWidth = 0, ScreenHeight = 0;
uint16_t WinGranularity = 64;
uint16_t BankShift = 0, BankStep = 1;
uint16_t CurBank = 0;
uint16_t DrawColor = 0;
int16_t PenX = 0, PenY = 0;
uint8_t SavedMode = 3;
uint8_t VesaError = 0;

namespace {

bool gModeSaved = false;

inline bool OnScreen(int X, int Y) { return unsigned(X) < ScreenWidth && unsigned(Y) < ScreenHeight; }

inline uint32_t Address(int X, int Y) { return uint32_t(Y) * ScreenWidth + uint32_t(X); }

// Selects the bank that holds the 64 KB block Block of the linear picture, unless it is selected.
inline void SelectBlock(uint32_t Block) {
    const uint16_t bank = uint16_t(Block << BankShift);
    if (bank == CurBank) return;
    platform::vesa::Regs r;
    r.ax = 0x4F05;
    r.bx = 0;
    r.dx = bank;
    platform::vesa::Int10(r);
    CurBank = bank;
}

inline uint8_t* At(uint32_t A) {
    SelectBlock(A >> 16);
    return platform::vesa::Window() + (A & 0xFFFF);
}

// Walks Count bytes from linear address A, one piece per bank.
template <class F>
void Runs(uint32_t A, uint32_t Count, F&& f) {
    uint32_t done = 0;
    while (done < Count) {
        const uint32_t off = A & 0xFFFF;
        const uint32_t n = std::min<uint32_t>(Count - done, 0x10000 - off);
        f(At(A), done, n);
        A += n;
        done += n;
    }
}

void Plot(int X, int Y) {
    if (OnScreen(X, Y)) *At(Address(X, Y)) = uint8_t(DrawColor);
}

// The window's start for the 64 KB block last used: a walk along a line asks for the bank only when it crosses
// into another block.
struct BlockCursor {
    uint32_t block = ~0u;
    uint8_t* base = nullptr;
    uint8_t* operator()(uint32_t A) {
        if ((A >> 16) != block) {
            block = A >> 16;
            base = At(A) - (A & 0xFFFF);
        }
        return base + (A & 0xFFFF);
    }
};

// Count + 1 points from address A, each a step of major bytes, the m-th part of them also a step of minor bytes
// (Bresenham's error against count). The offset into the selected 64 KB block steps with the point; the bank is
// asked for only where the line leaves the block. The inner loop runs unchecked for as many points as surely stay
// in the block: after j steps the offset has moved by j majors and at most (err + j * m) / count minors.
void StepLine(uint32_t A, int count, int m, int32_t major, int32_t minor, uint8_t colour) {
    // Sums of at most 65536 x 4096 x 2 fit 32 bits unsigned: count and m stay below the screen's 4096 columns.
    const uint32_t upMinor = uint32_t(std::max(minor, 0)), downMinor = uint32_t(std::max(-minor, 0));
    const uint32_t n = uint32_t(std::max(count, 1));
    const uint32_t upRate = uint32_t(std::max(major, 0)) * n + uint32_t(m) * upMinor;
    const uint32_t downRate = uint32_t(std::max(-major, 0)) * n + uint32_t(m) * downMinor;
    // The divisions once a line, as reciprocals that round down, so a chunk never runs past the block.
    const uint64_t upInverse = upRate ? 0xFFFFFFFFu / upRate : 0, downInverse = downRate ? 0xFFFFFFFFu / downRate : 0;
    uint32_t start = A & ~0xFFFFu, off = A & 0xFFFF;
    uint8_t* base = At(A) - off;
    int err = 0;
    int64_t left = int64_t(count) + 1;
    for (;;) {
        // Points j = 0 .. steps: the room left in the block over the rate, less the minor steps err may owe.
        auto steps = [&](uint32_t room, uint32_t owed, uint64_t inverse) -> int64_t {
            const int64_t have = int64_t(room) * n - int64_t(err) * owed;
            return have <= 0 ? 0 : int64_t(uint64_t(have) * inverse >> 32);
        };
        int64_t safe = left;
        if (upRate) safe = std::min(safe, steps(0xFFFF - off, upMinor, upInverse) + 1);
        if (downRate) safe = std::min(safe, steps(off, downMinor, downInverse) + 1);
        safe = std::max<int64_t>(safe, 1);  // the point at the offset itself lies in the block
        left -= safe;
        for (int64_t j = 0; j < safe; ++j) {
            base[off] = colour;
            off += uint32_t(major);
            err += m;
            if (err >= count) {
                err -= count;
                off += uint32_t(minor);
            }
        }
        if (left <= 0) return;
        if (off > 0xFFFF) {  // also a step back below the block: the offset wraps round
            A = start + off;
            start = A & ~0xFFFFu;
            off = A & 0xFFFF;
            base = At(A) - off;
        }
    }
}

}  // namespace

void VesaUnitInit() {
    WinGranularity = 64;
    auto data = platform::dos::ReadFile("VESA.INI");
    if (data && data->size() >= 2) {
        unsigned v = uint8_t((*data)[0]) | uint8_t((*data)[1]) << 8;
        if (v > 64) v = 64;
        // Only a power of two gives a bank shift; anything else is taken as the common 64 KB.
        if (v >= 1 && (v & (v - 1)) == 0) WinGranularity = uint16_t(v);
    }
}

void SetVesaMode(uint16_t Mode) {
    BankShift = 0;
    while ((WinGranularity << BankShift) < 64) ++BankShift;
    BankStep = uint16_t(1u << BankShift);
    platform::vesa::Regs r;
    if (!gModeSaved) {
        r.ax = 0x0F00;
        platform::vesa::Int10(r);
        SavedMode = uint8_t(r.ax & 0xFF);
    }
    int w = 0, h = 0;
    switch (Mode) {
        case 0x13: w = 320, h = 200; break;
        case 0x100: w = 640, h = 400; break;
        case 0x101: w = 640, h = 480; break;
        case 0x103: w = 800, h = 600; break;
        case 0x105: w = 1024, h = 768; break;
        case 0x107: w = 1280, h = 1024; break;
        default: VesaError = 1; return;
    }
    if (Mode == 0x13) {
        r = {};
        r.ax = 0x0013;
        platform::vesa::Int10(r);
    } else {
        r = {};
        r.ax = 0x4F02;
        r.bx = Mode;
        platform::vesa::Int10(r);
        if (r.ax != 0x004F) {
            VesaError = 1;
            return;
        }
    }
    gModeSaved = true;
    r = {};
    r.ax = 0x4F05;
    platform::vesa::Int10(r);
    if (r.ax != 0x004F) {
        VesaError = 1;
        return;
    }
    ScreenWidth = uint16_t(w);
    ScreenHeight = uint16_t(h);
    CurBank = 0;
    VesaError = 0;
}

void VesaRestoreMode() {
    platform::vesa::Regs r;
    r.ax = SavedMode;
    platform::vesa::Int10(r);
    gModeSaved = false;
    ScreenWidth = ScreenHeight = 0;
    CurBank = 0;
}

void VesaSetColor(uint32_t Color) { DrawColor = uint16_t(Color); }

void VesaPutPixel(int X, int Y, uint8_t Color) {
    if (OnScreen(X, Y)) *At(Address(X, Y)) = Color;
}

uint8_t VesaGetPixel(int X, int Y) { return OnScreen(X, Y) ? *At(Address(X, Y)) : 0; }

void VesaFillRun(int X, int Y, int Count, uint8_t Color) {
    if (Count <= 0) return;
    Runs(Address(X, Y), uint32_t(Count), [&](uint8_t* p, uint32_t, uint32_t n) { std::memset(p, Color, n); });
}

void VesaWriteRun(int X, int Y, int Count, const uint8_t* Src) {
    if (Count <= 0) return;
    Runs(Address(X, Y), uint32_t(Count), [&](uint8_t* p, uint32_t at, uint32_t n) { std::memcpy(p, Src + at, n); });
}

void VesaReadRun(int X, int Y, int Count, uint8_t* Dst) {
    if (Count <= 0) return;
    Runs(Address(X, Y), uint32_t(Count), [&](uint8_t* p, uint32_t at, uint32_t n) { std::memcpy(Dst + at, p, n); });
}

void VesaLine(int X1, int Y1, int X2, int Y2) {
    // Points off the screen are skipped, so a line may run off it without writing outside.
    const int dx = std::abs(X2 - X1), dy = std::abs(Y2 - Y1);
    const int sx = X2 >= X1 ? 1 : -1, sy = Y2 >= Y1 ? 1 : -1;
    PenX = int16_t(X2);
    PenY = int16_t(Y2);
    if (dy == 0 && dx > 0) {  // one row: a clipped run, the same pixels as the stepping below
        if (unsigned(Y1) >= ScreenHeight) return;
        int a = std::max(std::min(X1, X2), 0), b = std::min(std::max(X1, X2), int(ScreenWidth) - 1);
        if (a <= b) VesaFillRun(a, Y1, b - a + 1, uint8_t(DrawColor));
        return;
    }
    if (dx == 0 && dy > 0) {  // one column: walk the addresses, switching banks only at boundaries
        if (unsigned(X1) >= ScreenWidth) return;
        const int a = std::max(std::min(Y1, Y2), 0), b = std::min(std::max(Y1, Y2), int(ScreenHeight) - 1);
        StepLine(Address(X1, a), b - a, 0, ScreenWidth, 0, uint8_t(DrawColor));
        return;
    }
    // The screen's size and the colour held locally: stores through the window pointer would otherwise make the
    // compiler read the globals again for every pixel.
    BlockCursor at;
    const uint8_t colour = uint8_t(DrawColor);
    const unsigned width = ScreenWidth, height = ScreenHeight;
    auto plot = [&](int x, int y) {
        if (unsigned(x) < width && unsigned(y) < height) *at(uint32_t(y) * width + uint32_t(x)) = colour;
    };
    int x = X1, y = Y1, err = 0;
    if (OnScreen(X1, Y1) && OnScreen(X2, Y2)) {
        // Every point lies between the ends, so none needs clipping.
        const int32_t across = sx, down = sy * int32_t(width);
        if (dx < dy) StepLine(Address(X1, Y1), dy, dx, down, across, colour);
        else StepLine(Address(X1, Y1), dx, dy, across, down, colour);
        return;
    }
    if (dx < dy) {
        for (int i = 0; i <= dy; ++i) {
            plot(x, y);
            y += sy;
            err += dx;
            if (err >= dy) {
                err -= dy;
                x += sx;
            }
        }
    } else {
        for (int i = 0; i <= dx; ++i) {
            plot(x, y);
            x += sx;
            err += dy;
            if (dx > 0 && err >= dx) {
                err -= dx;
                y += sy;
            }
        }
    }
}

void VesaRectangle(int X1, int Y1, int X2, int Y2) {
    VesaLine(X1, Y1, X2, Y1);
    VesaLine(X1, Y2, X2, Y2);
    VesaLine(X1, Y1, X1, Y2);
    VesaLine(X2, Y1, X2, Y2);
}

void VesaBar(int X1, int Y1, int X2, int Y2) {
    if (!OnScreen(X1, Y1) || !OnScreen(X2, Y2)) return;
    if (X1 > X2) std::swap(X1, X2);
    if (Y1 > Y2) std::swap(Y1, Y2);
    const int w = X2 - X1 + 1;
    // Rows of the full width lie one after the other: one run for the whole bar.
    if (w == ScreenWidth) VesaFillRun(0, Y1, w * (Y2 - Y1 + 1), uint8_t(DrawColor));
    else
        for (int y = Y1; y <= Y2; ++y) VesaFillRun(X1, y, w, uint8_t(DrawColor));
}

void VesaEllipse(int X, int Y, int RX, int RY) {
    if (RX == 0 || RY == 0) return;
    RX = std::abs(RX);
    RY = std::abs(RY);
    auto plot4 = [&](int x, int y) {
        Plot(X + x, Y + y);
        Plot(X - x, Y + y);
        Plot(X - x, Y - y);
        Plot(X + x, Y - y);
        PenX = int16_t(X + x);
        PenY = int16_t(Y - y);
    };
    const int64_t rx2 = int64_t(RX) * RX, ry2 = int64_t(RY) * RY;
    int64_t x = 0, y = RY;
    int64_t px = 0, py = 2 * rx2 * y;
    // Decision values scaled by 4 to stay in whole numbers.
    int64_t d = 4 * ry2 - 4 * rx2 * RY + rx2;
    while (px < py) {
        plot4(int(x), int(y));
        ++x;
        px += 2 * ry2;
        if (d < 0) d += 4 * (px + ry2);
        else {
            --y;
            py -= 2 * rx2;
            d += 4 * (px - py + ry2);
        }
    }
    d = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
    while (y >= 0) {
        plot4(int(x), int(y));
        --y;
        py -= 2 * rx2;
        if (d > 0) d += 4 * (rx2 - py);
        else {
            ++x;
            px += 2 * ry2;
            d += 4 * (px - py + rx2);
        }
    }
}

uint32_t VesaImageSize(int X1, int Y1, int X2, int Y2) {
    return uint32_t(std::abs(X2 - X1) + 1) * uint32_t(std::abs(Y2 - Y1) + 1) + 4;
}

void VesaGetImage(int X1, int Y1, int X2, int Y2, TImage* Block) {
    if (!Block || !OnScreen(X1, Y1) || !OnScreen(X2, Y2)) return;
    if (X1 > X2) std::swap(X1, X2);
    if (Y1 > Y2) std::swap(Y1, Y2);
    Block->Width = uint16_t(X2 - X1 + 1);
    Block->Height = uint16_t(Y2 - Y1 + 1);
    for (int y = 0; y < Block->Height; ++y) VesaReadRun(X1, Y1 + y, Block->Width, Block->Row(y));
}

namespace {
bool Fits(int X, int Y, const TImage* B) {
    return B && B->Width > 0 && B->Height > 0 && OnScreen(X, Y) && X + B->Width <= ScreenWidth &&
           Y + B->Height <= ScreenHeight;
}
}  // namespace

void VesaPutImage(int X, int Y, const TImage* Block) {
    if (!Fits(X, Y, Block)) return;
    if (Block->Width == ScreenWidth) VesaWriteRun(0, Y, Block->Width * Block->Height, Block->Pixels());
    else
        for (int y = 0; y < Block->Height; ++y) VesaWriteRun(X, Y + y, Block->Width, Block->Row(y));
}

void VesaPutImageT(int X, int Y, const TImage* Block) {
    if (!Fits(X, Y, Block)) return;
    for (int y = 0; y < Block->Height; ++y) {
        const uint8_t* src = Block->Row(y);
        Runs(Address(X, Y + y), Block->Width, [&](uint8_t* p, uint32_t at, uint32_t n) {
            for (uint32_t i = 0; i < n; ++i)
                if (src[at + i]) p[i] = src[at + i];
        });
    }
}

void VesaCopySubImage(int X1, int Y1, int X2, int Y2, TImage* Dest, const TImage* Source) {
    if (!Dest || !Source) return;
    auto inside = [&](int x, int y) { return unsigned(x) < Source->Width && unsigned(y) < Source->Height; };
    if (!inside(X1, Y1) || !inside(X2, Y2)) return;
    if (X1 > X2) std::swap(X1, X2);
    if (Y1 > Y2) std::swap(Y1, Y2);
    const int w = X2 - X1 + 1, h = Y2 - Y1 + 1;
    // Source and Dest may be the same block: rows move upwards and leftwards only, so copy in order.
    for (int y = 0; y < h; ++y)
        std::memmove(Dest->Pixels() + std::size_t(y) * w, Source->Row(Y1 + y) + X1, std::size_t(w));
    Dest->Width = uint16_t(w);
    Dest->Height = uint16_t(h);
}

void SetDACColor(uint8_t Index, uint8_t R, uint8_t G, uint8_t B) {
    platform::vesa::Regs r;
    r.ax = 0x1010;
    r.bx = Index;
    r.dx = uint16_t(R << 8);
    r.cx = uint16_t(G << 8 | B);
    platform::vesa::Int10(r);
}

void SetDACBlock(const uint8_t* Pal) {
    platform::vesa::Regs r;
    r.ax = 0x1012;
    r.bx = 0;
    r.cx = 256;
    r.Buffer = const_cast<uint8_t*>(Pal);
    platform::vesa::Int10(r);
}

void GetDACBlock(uint8_t* Pal) {
    platform::vesa::Regs r;
    r.ax = 0x1017;
    r.bx = 0;
    r.cx = 256;
    r.Buffer = Pal;
    platform::vesa::Int10(r);
}

void DarkenPalette(uint8_t* Pal, uint8_t Step) {
    for (int i = 0; i < 768; ++i) Pal[i] = Pal[i] > Step ? uint8_t(Pal[i] - Step) : 0;
}

bool VesaSavePCX(int X1, int Y1, int X2, int Y2, const std::string& FileName) {
    VesaError = 3;
    if (!OnScreen(X1, Y1) || !OnScreen(X2, Y2)) return false;
    const int left = std::min(X1, X2), top = std::min(Y1, Y2);
    const int w = std::abs(X2 - X1) + 1, h = std::abs(Y2 - Y1) + 1;
    std::string pixels(std::size_t(w) * h, '\0');
    for (int y = 0; y < h; ++y) VesaReadRun(left, top + y, w, reinterpret_cast<uint8_t*>(pixels.data()) + y * w);
    uint8_t dac[768];
    GetDACBlock(dac);
    const std::string file =
        EncodePcx(reinterpret_cast<const uint8_t*>(pixels.data()), w, h, left, top, ScreenWidth, ScreenHeight, dac);
    if (!platform::dos::WriteFileAtomic(FileName, file)) return false;
    VesaError = 0;
    return true;
}

bool VesaLoadPCX(int X, int Y, const std::string& FileName) {
    VesaError = 3;
    auto bytes = platform::dos::ReadFile(FileName);
    if (!bytes) return false;
    PcxPicture pic;
    std::string error;
    if (!DecodePcx(*bytes, pic, error)) return false;
    uint8_t dac[768];
    for (int i = 0; i < 768; ++i) dac[i] = uint8_t(pic.Palette8[i] / 4);
    SetDACBlock(dac);
    for (int y = 0; y < pic.Height; ++y) {
        const int sy = Y + y;
        if (unsigned(sy) >= ScreenHeight) continue;
        // The visible part of the row, in one run.
        const int a = std::max(X, 0), b = std::min(X + pic.Width, int(ScreenWidth));
        if (a < b) VesaWriteRun(a, sy, b - a, pic.Pixels.data() + std::size_t(y) * pic.Width + (a - X));
    }
    VesaError = 0;
    return true;
}

}  // namespace kemra
