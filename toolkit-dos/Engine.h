// The graphics engine's side of a screen driver: the screen-device record a driver fills, its slot
// table, and the least of the engine that a driver needs: the frame-buffer layout, the drawing
// subdrivers for 8, 15/16, 24 and 32 bits per pixel, rectangles, and the memory drawing contexts.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tkdos::engine {

using Pixel = uint32_t;  // a value in the device's own format (palette index or packed colour)

// Device flags.
constexpr int kScreenDevice = 0x01;
constexpr int kMemoryDevice = 0x02;
constexpr int kOwnsFrameBuffer = 0x10;  // the device allocated its frame buffer and frees it with itself

// Pixel types.
enum class PixelType { Palette, TrueColor8888, TrueColor888, TrueColor565, TrueColor555 };

struct ScreenDevice;

// Drawing into a frame buffer of one depth.
struct Subdriver {
    int bits;
    void (*DrawPixel)(ScreenDevice*, int x, int y, Pixel);
    Pixel (*ReadPixel)(ScreenDevice*, int x, int y);
    void (*FillRect)(ScreenDevice*, int x, int y, int w, int h, Pixel);  // already clipped
};

struct Rgb {
    uint8_t r, g, b;
};

struct ScreenInfo {
    int rows = 0, cols = 0;    // resolution
    int xdpcm = 0, ydpcm = 0;  // dots per centimetre
    int planes = 0, bpp = 0;
    long ncolors = 0;
    PixelType pixtype = PixelType::Palette;
    bool portrait = false;
    int pitch = 0;
};

// The driver's operations in the engine's slot order.
struct ScreenDevice {
    ScreenDevice* (*Open)(ScreenDevice*) = nullptr;
    void (*Close)(ScreenDevice*) = nullptr;
    void (*SetPalette)(ScreenDevice*, int first, int count, const Rgb* entries) = nullptr;
    void (*GetScreenInfo)(ScreenDevice*, ScreenInfo*) = nullptr;
    ScreenDevice* (*AllocateMemGC)(ScreenDevice*) = nullptr;
    bool (*MapMemGC)(ScreenDevice* mem, int w, int h, int planes, int bpp, int linelen, int pitch, std::size_t size,
                     uint8_t* addr) = nullptr;
    void (*FreeMemGC)(ScreenDevice*) = nullptr;
    void (*SetPortrait)(ScreenDevice*, int) = nullptr;
    void (*Update)(ScreenDevice*, int x, int y, int w, int h) = nullptr;
    void (*PreSelect)(ScreenDevice*) = nullptr;

    int xres = 0, yres = 0, xvirtres = 0, yvirtres = 0;
    int planes = 0, bpp = 0;
    int linelen = 0;  // pixels per line
    int pitch = 0;    // bytes per line
    std::size_t size = 0;
    long ncolors = 0;
    PixelType pixtype = PixelType::Palette;
    int flags = 0;
    bool portrait = false;
    uint8_t* addr = nullptr;
    const Subdriver* subdriver = nullptr;
    void* driver = nullptr;  // the driver's own state
};

// ---- Input devices ----------------------------------------------------------------------------
using Key = uint16_t;
using Modifiers = uint16_t;

// Modifier bits.
constexpr Modifiers kModLeftShift = 0x0001, kModRightShift = 0x0002, kModLeftCtrl = 0x0040, kModRightCtrl = 0x0080,
                    kModLeftAlt = 0x0100, kModRightAlt = 0x0200, kModNumLock = 0x1000, kModCapsLock = 0x2000,
                    kModAltGr = 0x4000, kModScrollLock = 0x8000;
constexpr Modifiers kModAlt = kModLeftAlt | kModRightAlt, kModCtrl = kModLeftCtrl | kModRightCtrl;

// Key values of the special keys.
constexpr Key kKeyLeft = 0xF800, kKeyRight = 0xF801, kKeyUp = 0xF802, kKeyDown = 0xF803, kKeyInsert = 0xF804,
              kKeyDelete = 0xF805, kKeyHome = 0xF806, kKeyEnd = 0xF807, kKeyPageUp = 0xF808, kKeyPageDown = 0xF809,
              kKeyF1 = 0xF81B, kKeyF11 = 0xF825, kKeyF12 = 0xF827;

// Mouse buttons.
constexpr int kButtonLeft = 4, kButtonMiddle = 2, kButtonRight = 1;

// Results of a keyboard read.
constexpr int kKeyNone = 0, kKeyPressed = 1, kKeyReleased = 2, kKeyQuit = -2;

struct MouseDevice {
    bool (*Open)(MouseDevice*) = nullptr;
    void (*Close)() = nullptr;
    int (*GetButtonInfo)() = nullptr;
    void (*GetDefaultAccel)(int* scale, int* threshold) = nullptr;
    int (*Read)(int* dx, int* dy, int* dz, int* buttons) = nullptr;  // 1: relative motion
    bool (*Poll)() = nullptr;
};

struct KeyboardDevice {
    bool (*Open)(KeyboardDevice*) = nullptr;
    void (*Close)() = nullptr;
    void (*GetModifierInfo)(Modifiers* supported, Modifiers* current) = nullptr;
    int (*Read)(Key* key, Modifiers* modifiers, uint8_t* scan) = nullptr;
    bool (*Poll)() = nullptr;
};

// The frame-buffer layout for a resolution and depth: bytes per line (whole pixels, no padding),
// pixels per line, and size. False for a depth the engine cannot draw.
bool compute_layout(int xres, int yres, int planes, int bpp, int* linelen, int* pitch, std::size_t* size);
const Subdriver* select_subdriver(int bpp);

// The generic part of a driver's GetScreenInfo.
void generic_screen_info(const ScreenDevice* psd, ScreenInfo* info);

// The engine's memory drawing contexts, for the three slots of a driver that has nothing of its own.
ScreenDevice* allocate_mem_gc(ScreenDevice* psd);
bool map_mem_gc(ScreenDevice* mem, int w, int h, int planes, int bpp, int linelen, int pitch, std::size_t size,
                uint8_t* addr);
void free_mem_gc(ScreenDevice* mem);

// Drawing, clipped to the device.
void draw_pixel(ScreenDevice* psd, int x, int y, Pixel p);
Pixel read_pixel(ScreenDevice* psd, int x, int y);
void fill_rect(ScreenDevice* psd, int x, int y, int w, int h, Pixel p);
// The device's pixel for a colour (in palette modes, the nearest of the 6x6x6 cube at index 16 up).
Pixel pixel_for(const ScreenDevice* psd, Rgb c);

}  // namespace tkdos::engine
