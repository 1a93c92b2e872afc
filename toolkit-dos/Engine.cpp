/*
 * Draws into a linear frame buffer through one set of routines per pixel size, and sets up the
 * device records that describe such buffers. The public drawing calls all pass through Clip first
 * and then through the subdriver stored in the device, so the templates below do no bounds checks
 * of their own. select_subdriver decides which depths exist, and both the layout and the mapping
 * code ask it. A memory device begins as a copy of another device and cannot be drawn on until
 * map_mem_gc gives it a buffer.
 */
#include "toolkit-dos/Engine.h"

#include <algorithm>
#include <cstring>

namespace tkdos::engine {
namespace {

template <int Bytes>
uint8_t* At(ScreenDevice* psd, int x, int y) {
    return psd->addr + std::size_t(y) * psd->pitch + std::size_t(x) * Bytes;
}

template <int Bytes>
void Put(uint8_t* p, Pixel v) {
    // The low byte goes first: with three bytes, 0x112233 is stored as 33 22 11. ReadPixelT must
    // keep the same order.
    for (int i = 0; i < Bytes; ++i) p[i] = uint8_t(v >> (8 * i));
}

template <int Bytes>
void DrawPixelT(ScreenDevice* psd, int x, int y, Pixel v) {
    Put<Bytes>(At<Bytes>(psd, x, y), v);
}

template <int Bytes>
Pixel ReadPixelT(ScreenDevice* psd, int x, int y) {
    const uint8_t* p = At<Bytes>(psd, x, y);
    Pixel v = 0;
    for (int i = 0; i < Bytes; ++i) v |= Pixel(p[i]) << (8 * i);
    return v;
}

template <int Bytes>
void FillRectT(ScreenDevice* psd, int x, int y, int w, int h, Pixel v) {
    for (int row = y; row < y + h; ++row) {
        uint8_t* p = At<Bytes>(psd, x, row);
        if constexpr (Bytes == 1) {
            std::memset(p, int(v & 0xFF), std::size_t(w));
        } else {
            for (int i = 0; i < w; ++i, p += Bytes) Put<Bytes>(p, v);
        }
    }
}

template <int Bits, int Bytes>
constexpr Subdriver kDriver{Bits, DrawPixelT<Bytes>, ReadPixelT<Bytes>, FillRectT<Bytes>};

// The far edges are fixed before x and y move, so a cut on the left also shortens the width: x -3
// and w 10 become x 0 and w 7. False means nothing is left to draw, or the device has no buffer or
// subdriver yet.
bool Clip(const ScreenDevice* psd, int& x, int& y, int& w, int& h) {
    const int x2 = std::min(x + w, psd->xres), y2 = std::min(y + h, psd->yres);
    x = std::max(x, 0), y = std::max(y, 0);
    w = x2 - x, h = y2 - y;
    return w > 0 && h > 0 && psd->addr && psd->subdriver;
}

}  // namespace

const Subdriver* select_subdriver(int bpp) {
    switch (bpp) {
        case 8: return &kDriver<8, 1>;
        // 15 bits still fill two bytes, the same rounding up as (bpp + 7) / 8 in the layout code.
        case 15: return &kDriver<15, 2>;
        case 16: return &kDriver<16, 2>;
        case 24: return &kDriver<24, 3>;
        case 32: return &kDriver<32, 4>;
        default: return nullptr;
    }
}

bool compute_layout(int xres, int yres, int planes, int bpp, int* linelen, int* pitch, std::size_t* size) {
    if (planes != 1 || !select_subdriver(bpp) || xres <= 0 || yres <= 0) return false;
    *linelen = xres;
    *pitch = xres * ((bpp + 7) / 8);
    *size = std::size_t(*pitch) * std::size_t(yres);
    return true;
}

void generic_screen_info(const ScreenDevice* psd, ScreenInfo* info) {
    info->rows = psd->yvirtres;
    info->cols = psd->xvirtres;
    info->planes = psd->planes;
    info->bpp = psd->bpp;
    info->ncolors = psd->ncolors;
    info->pixtype = psd->pixtype;
    info->portrait = psd->portrait;
    info->pitch = psd->pitch;
    // A plain 96-dpi screen until the driver knows better.
    info->xdpcm = info->ydpcm = 38;
}

ScreenDevice* allocate_mem_gc(ScreenDevice* psd) {
    auto* mem = new ScreenDevice(*psd);
    // The copy loses kOwnsFrameBuffer here, so freeing it cannot delete the frame buffer of the
    // device it came from.
    mem->flags = kMemoryDevice;
    mem->addr = nullptr;
    mem->driver = nullptr;
    return mem;
}

bool map_mem_gc(ScreenDevice* mem, int w, int h, int planes, int bpp, int linelen, int pitch, std::size_t size,
                uint8_t* addr) {
    const Subdriver* sub = select_subdriver(bpp);
    // Nothing in the record changes unless every check passes. A longer line or a larger buffer
    // than needed is accepted.
    if (!sub || planes != 1 || w <= 0 || h <= 0 || linelen < w || pitch < w * ((bpp + 7) / 8) ||
        size < std::size_t(pitch) * std::size_t(h))
        return false;
    mem->xres = mem->xvirtres = w;
    mem->yres = mem->yvirtres = h;
    mem->planes = planes;
    mem->bpp = bpp;
    mem->linelen = linelen;
    mem->pitch = pitch;
    mem->size = size;
    mem->addr = addr;
    mem->subdriver = sub;
    return true;
}

void free_mem_gc(ScreenDevice* mem) {
    if (mem && (mem->flags & kOwnsFrameBuffer)) delete[] mem->addr;
    delete mem;
}

void draw_pixel(ScreenDevice* psd, int x, int y, Pixel p) {
    int w = 1, h = 1;
    if (Clip(psd, x, y, w, h)) psd->subdriver->DrawPixel(psd, x, y, p);
}

Pixel read_pixel(ScreenDevice* psd, int x, int y) {
    int w = 1, h = 1;
    return Clip(psd, x, y, w, h) ? psd->subdriver->ReadPixel(psd, x, y) : 0;
}

void fill_rect(ScreenDevice* psd, int x, int y, int w, int h, Pixel p) {
    if (Clip(psd, x, y, w, h)) psd->subdriver->FillRect(psd, x, y, w, h, p);
}

Pixel pixel_for(const ScreenDevice* psd, Rgb c) {
    switch (psd->pixtype) {
        case PixelType::TrueColor8888:
        case PixelType::TrueColor888: return Pixel(c.r) << 16 | Pixel(c.g) << 8 | c.b;
        case PixelType::TrueColor565: return Pixel(c.r >> 3) << 11 | Pixel(c.g >> 2) << 5 | Pixel(c.b >> 3);
        case PixelType::TrueColor555: return Pixel(c.r >> 3) << 10 | Pixel(c.g >> 3) << 5 | Pixel(c.b >> 3);
        case PixelType::Palette: break;
    }
    // Each channel falls into one of six levels, 0 to 5: 255 * 6 >> 8 is 5. Pure red gives 16 + 5
    // * 36 = 196 and white gives 231, the last index used.
    auto level = [](uint8_t v) { return Pixel((v * 6) >> 8); };
    return 16 + level(c.r) * 36 + level(c.g) * 6 + level(c.b);
}

}  // namespace tkdos::engine
