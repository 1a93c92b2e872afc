#include "platform/Presenter.h"

#include <SDL2/SDL.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Bios.h"
#include "platform/Keys.h"
#include "platform/MouseDriver.h"
#include "platform/Script.h"
#include "platform/Vesa.h"

namespace platform::present {
namespace {

using Clock = std::chrono::steady_clock;

// Where the mode's picture lies in the window: scaled to fit with its aspect kept, centred, the
// rest black. Each window pixel shows the mode pixel its left/top edge falls in.
struct View {
    int winW = 0, winH = 0, modeW = 0, modeH = 0;  // what it was fitted for
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<int> srcX, srcY;  // the mode column and row of each window column and row of the picture
};

struct Window {
    SDL_Window* window = nullptr;
    int modeW = 0, modeH = 0;
    bool captured = false;
    bool inPump = false;
    bool closing = false;
    bool pending = false;      // the palette or the screen changed through the card (a fade step)
    bool full = true;          // the whole window must be drawn again (new surface, exposed, resized)
    int lastX = 0, lastY = 0;  // the host pointer's last place while captured, in mode pixels
    bool rebase = false;       // the next motion only tells the new place
    Clock::time_point last{};
    std::function<void()> onClose;
    // What the window shows now: only what differs from it is drawn and sent to the host again, so
    // that a clock that changes a few digits costs those digits, not a whole window.
    std::vector<uint8_t> shownFb, shownDac;
    bool shownGraphics = false;
    View view;
    std::vector<Rect> presented;
    std::vector<uint32_t> scratch;  // rows in ARGB8888 for windows of other pixel formats
};

Window& W() {
    static Window w;
    return w;
}

constexpr auto kFrame = std::chrono::milliseconds(15);
// More changed bands than this are sent as the one rectangle that holds them all.
constexpr std::size_t kMaxRects = 16;

void ScreenSize(int& w, int& h) {
    if (vesa::GraphicsMode()) {
        w = vesa::Width();
        h = vesa::Height();
    } else {
        w = 640;
        h = 400;
    }
}

void SetTitle() {
    Window& w = W();
    if (!w.window) return;
    SDL_SetWindowTitle(w.window,
                       w.captured ? "kemra - Ctrl+F10 releases the mouse" : "kemra - click to capture the mouse");
}

void Capture(bool on, int x = 0, int y = 0) {
    Window& w = W();
    if (w.captured == on) return;
    w.captured = on;
    SDL_SetWindowGrab(w.window, on ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
    w.lastX = x;
    w.lastY = y;
    w.rebase = false;
    if (!on) mouse::InputButtons(0);
    SetTitle();
}

View Fit(int winW, int winH, int sw, int sh) {
    View v;
    v.winW = winW;
    v.winH = winH;
    v.modeW = sw;
    v.modeH = sh;
    if (int64_t(winW) * sh <= int64_t(winH) * sw) {
        v.w = winW;
        v.h = int(int64_t(winW) * sh / sw);
    } else {
        v.h = winH;
        v.w = int(int64_t(winH) * sw / sh);
    }
    v.x = (winW - v.w) / 2;
    v.y = (winH - v.h) / 2;
    v.srcX.resize(std::size_t(v.w));
    v.srcY.resize(std::size_t(v.h));
    for (int i = 0; i < v.w; ++i) v.srcX[std::size_t(i)] = int(int64_t(i) * sw / v.w);
    for (int i = 0; i < v.h; ++i) v.srcY[std::size_t(i)] = int(int64_t(i) * sh / v.h);
    return v;
}

// The window pixels [lo, hi) of the picture that show the mode's [from, to).
void Span(const std::vector<int>& src, int from, int to, int& lo, int& hi) {
    lo = int(std::lower_bound(src.begin(), src.end(), from) - src.begin());
    hi = int(std::lower_bound(src.begin(), src.end(), to) - src.begin());
}

// The mode's changed areas since the window last showed it, one rectangle per band of changed
// rows; the shown copy is brought up to date. Empty when nothing changed.
std::vector<Rect> ChangedAreas(const uint8_t* fb, int sw, int sh) {
    Window& w = W();
    std::vector<Rect> out;
    int bandTop = -1, bandL = 0, bandR = 0;
    auto close = [&](int bottom) {
        if (bandTop < 0) return;
        out.push_back({bandL, bandTop, bandR - bandL, bottom - bandTop});
        bandTop = -1;
    };
    for (int y = 0; y < sh; ++y) {
        const uint8_t* now = fb + std::size_t(y) * sw;
        uint8_t* shown = w.shownFb.data() + std::size_t(y) * sw;
        if (std::memcmp(now, shown, std::size_t(sw)) == 0) {
            close(y);
            continue;
        }
        int l = 0, r = sw;
        while (now[l] == shown[l]) ++l;
        while (now[r - 1] == shown[r - 1]) --r;
        std::memcpy(shown + l, now + l, std::size_t(r - l));
        if (bandTop < 0) {
            bandTop = y;
            bandL = l;
            bandR = r;
        } else {
            bandL = std::min(bandL, l);
            bandR = std::max(bandR, r);
        }
    }
    close(sh);
    if (out.size() > kMaxRects) {
        Rect all = out.front();
        int right = all.x + all.w, bottom = out.back().y + out.back().h;
        for (const Rect& r : out) {
            all.x = std::min(all.x, r.x);
            right = std::max(right, r.x + r.w);
        }
        out = {{all.x, all.y, right - all.x, bottom - all.y}};
    }
    return out;
}

// Shows what changed since the last present: the whole window when it is new, exposed, resized or
// the palette or mode changed, else only the window rectangles that show changed mode pixels.
void Draw() {
    Window& w = W();
    if (!w.window) return;
    int sw, sh;
    ScreenSize(sw, sh);
    if (sw != w.modeW || sh != w.modeH) {
        w.modeW = sw;
        w.modeH = sh;
        // A new mode gets a window of its size (small modes doubled), as a monitor would show it.
        const int scale = sw <= 320 ? 2 : 1;
        SDL_SetWindowSize(w.window, sw * scale, sh * scale);
        w.full = true;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(w.window);
    w.last = Clock::now();
    w.pending = false;
    w.presented.clear();
    if (!surface) return;
    const bool graphics = vesa::GraphicsMode();
    const uint8_t* fb = vesa::Framebuffer();
    const uint8_t* dac = vesa::Dac();
    const std::size_t n = graphics ? std::size_t(sw) * sh : 0;
    if (w.view.winW != surface->w || w.view.winH != surface->h || w.view.modeW != sw || w.view.modeH != sh) {
        w.view = Fit(surface->w, surface->h, sw, sh);
        w.full = true;
    }
    if (w.full || graphics != w.shownGraphics || w.shownFb.size() != n || w.shownDac.size() != 768 ||
        std::memcmp(w.shownDac.data(), dac, 768) != 0) {
        w.full = true;
        w.shownGraphics = graphics;
        w.shownFb.assign(fb, fb + n);
        w.shownDac.assign(dac, dac + 768);
    }
    std::vector<Rect> areas;  // in window pixels
    if (w.full) areas.push_back({0, 0, surface->w, surface->h});
    else if (n) {
        for (const Rect& r : ChangedAreas(fb, sw, sh)) {
            int x0, x1, y0, y1;
            Span(w.view.srcX, r.x, r.x + r.w, x0, x1);
            Span(w.view.srcY, r.y, r.y + r.h, y0, y1);
            if (x1 > x0 && y1 > y0) areas.push_back({w.view.x + x0, w.view.y + y0, x1 - x0, y1 - y0});
        }
    }
    if (areas.empty()) return;

    const bool direct = surface->format->BytesPerPixel == 4;
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i) {
        const uint8_t r = uint8_t(dac[i * 3] << 2), g = uint8_t(dac[i * 3 + 1] << 2), b = uint8_t(dac[i * 3 + 2] << 2);
        lut[i] = direct ? SDL_MapRGB(surface->format, r, g, b) : 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    }
    const uint32_t black = direct ? SDL_MapRGB(surface->format, 0, 0, 0) : 0xFF000000u;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    for (const Rect& a : areas) {
        if (!direct) w.scratch.resize(std::size_t(a.w) * a.h);
        for (int y = a.y; y < a.y + a.h; ++y) {
            uint32_t* row = direct ? reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                                 std::size_t(y) * surface->pitch) +
                                         a.x
                                   : w.scratch.data() + std::size_t(y - a.y) * a.w;
            const int py = y - w.view.y;
            const uint8_t* src =
                graphics && py >= 0 && py < w.view.h ? fb + std::size_t(w.view.srcY[std::size_t(py)]) * sw : nullptr;
            for (int x = a.x; x < a.x + a.w; ++x) {
                const int px = x - w.view.x;
                row[x - a.x] = src && px >= 0 && px < w.view.w ? lut[src[w.view.srcX[std::size_t(px)]]] : black;
            }
        }
        if (!direct)
            SDL_ConvertPixels(a.w, a.h, SDL_PIXELFORMAT_ARGB8888, w.scratch.data(), a.w * 4, surface->format->format,
                              static_cast<uint8_t*>(surface->pixels) + std::size_t(a.y) * surface->pitch +
                                  std::size_t(a.x) * surface->format->BytesPerPixel,
                              surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    std::vector<SDL_Rect> rects;
    for (const Rect& a : areas) rects.push_back({a.x, a.y, a.w, a.h});
    if (SDL_UpdateWindowSurfaceRects(w.window, rects.data(), int(rects.size())) == 0) {
        w.full = false;
        w.presented = std::move(areas);
    }
}

// The mode pixel under a window position (the host pointer's place while captured); events count
// in the window's units, which a high-density screen makes smaller than its surface's pixels.
void ToMode(int x, int y, int& mx, int& my) {
    const View& v = W().view;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(W().window, &ww, &wh);
    const double px = ww > 0 ? double(x) * v.winW / ww : x, py = wh > 0 ? double(y) * v.winH / wh : y;
    mx = v.w ? int(std::floor((px - v.x) * v.modeW / v.w)) : x;
    my = v.h ? int(std::floor((py - v.y) * v.modeH / v.h)) : y;
}

void RequestClose() {
    Window& w = W();
    if (w.closing) return;
    w.closing = true;
    Capture(false);
    if (w.onClose) w.onClose();
    else std::exit(1);
}

void OnKey(const SDL_KeyboardEvent& e) {
    const uint16_t locks = bios::ShiftFlags() & bios::kInsert;
    // The modifiers as they were when this key moved, not as they are now.
    const uint16_t flags = uint16_t(ShiftFlagsOfMods(e.keysym.mod) | locks);
    bios::SetShiftFlags(flags);
    if (e.type != SDL_KEYDOWN || IsModifierScancode(e.keysym.scancode)) return;
    if (e.keysym.scancode == SDL_SCANCODE_F10 && (flags & bios::kCtrl)) {
        Capture(false);
        return;
    }
    auto make = MakeCodeOfScancode(e.keysym.scancode);
    if (!make) return;
    const int sc = e.keysym.scancode;
    const bool keypad = (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_0) || sc == SDL_SCANCODE_KP_PERIOD;
    const bool shifted = flags & (bios::kLeftShift | bios::kRightShift);
    // With Num Lock on (and no Shift) the keypad types digits under its own scan codes.
    if (keypad && (flags & bios::kNumLock) && !shifted && !(flags & (bios::kCtrl | bios::kAlt))) {
        static const char digits[] = "1234567890.";
        const int i = sc == SDL_SCANCODE_KP_PERIOD ? 10 : sc - SDL_SCANCODE_KP_1;
        bios::PushKey(*make, uint8_t(digits[i]));
        return;
    }
    if (*make == 0x52 && !(flags & (bios::kCtrl | bios::kAlt))) bios::SetShiftFlags(flags ^ bios::kInsert);
    if (auto k = keys::BiosKeyFor(*make, flags)) bios::PushKey(k->scan, k->ch);
}

// The driver's bit of a host button; 0 for the buttons a PC mouse lacks.
uint8_t ButtonBit(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return mouse::kLeft;
        case SDL_BUTTON_RIGHT: return mouse::kRight;
        case SDL_BUTTON_MIDDLE: return mouse::kMiddle;
        default: return 0;
    }
}

void Pump() {
    Window& w = W();
    if (!w.window || w.inPump) return;
    w.inPump = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: RequestClose(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) RequestClose();
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Capture(false);
                else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    w.full = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: OnKey(e.key); break;
            // Every press and release is queued in its order: a short click whose press and
            // release both came since the last poll is still seen by two reads.
            case SDL_MOUSEBUTTONDOWN:
                // The click that captures the pointer is not passed on.
                if (!w.captured) {
                    int x, y;
                    ToMode(e.button.x, e.button.y, x, y);
                    Capture(true, x, y);
                } else if (uint8_t b = ButtonBit(e.button.button)) mouse::InputButtonChange(b, true);
                break;
            case SDL_MOUSEBUTTONUP:
                if (w.captured)
                    if (uint8_t b = ButtonBit(e.button.button)) mouse::InputButtonChange(b, false);
                break;
            case SDL_MOUSEMOTION:
                if (w.captured) {
                    // Motion counts in pixels of the mode, however large the window is.
                    int x, y;
                    ToMode(e.motion.x, e.motion.y, x, y);
                    if (w.rebase) {
                        w.rebase = false;
                        w.lastX = x;
                        w.lastY = y;
                        break;
                    }
                    const int dx = x - w.lastX, dy = y - w.lastY;
                    w.lastX = x;
                    w.lastY = y;
                    if (dx || dy) mouse::InputMotion(dx, dy);
                    // Near the window's edge the host pointer goes back to the middle, so that the
                    // hand can go on moving; the jump itself is no motion.
                    int sw, sh;
                    ScreenSize(sw, sh);
                    if (x < sw / 4 || x > sw * 3 / 4 || y < sh / 4 || y > sh * 3 / 4) {
                        int ww, wh;
                        SDL_GetWindowSize(w.window, &ww, &wh);
                        w.rebase = true;
                        SDL_WarpMouseInWindow(w.window, ww / 2, wh / 2);
                    }
                }
                break;
            case SDL_MOUSEWHEEL:
                if (w.captured) {
                    const int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                    mouse::InputWheel(-y);  // DOS wheel drivers count steps towards the user
                }
                break;
            default: break;
        }
    }
    if (w.window && (w.pending || w.full || Clock::now() - w.last >= kFrame)) Draw();
    w.inPump = false;
}

}  // namespace

bool OpenWindow(std::string& error) {
    Window& w = W();
    if (w.window) return true;
    // The window's own surface, sent to the X server a rectangle at a time; SDL would otherwise
    // put a GPU texture behind it and draw the whole window for every change.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; only a driver asked for by
    // name (SDL_VIDEODRIVER) may be one of those.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) && !(asked && *asked)) {
        error = "no display (DISPLAY is not set); run it under a desktop, under xvfb-run, or with KEMRA_SCRIPT";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    int sw, sh;
    ScreenSize(sw, sh);
    w.window = SDL_CreateWindow("kemra", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, sw, sh,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    if (!SDL_GetWindowSurface(w.window)) {
        error = SDL_GetError();
        SDL_DestroyWindow(w.window);
        w.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    w.closing = false;
    w.full = true;
    SetTitle();
    vesa::SetChangeHook([] {
        // Fades change only the DAC: show each step, but no more often than a frame apart.
        Window& win = W();
        win.pending = true;
        if (Clock::now() - win.last >= std::chrono::milliseconds(8)) Draw();
    });
    bios::SetInputPump(Pump);
    // A shell with nothing to do sleeps in the host's event wait: it shows what it drew last, then
    // wakes at the first event or when its time is up.
    bios::SetInputWaiter([](double seconds) {
        Window& win = W();
        if (!win.window) return;
        Draw();
        SDL_WaitEventTimeout(nullptr, std::max(1, int(std::ceil(seconds * 1000.0))));
    });
    Draw();
    return true;
}

void Close() {
    Window& w = W();
    if (!w.window) return;
    Capture(false);
    vesa::SetChangeHook(nullptr);
    bios::SetInputPump(nullptr);
    bios::SetInputWaiter(nullptr);
    SDL_DestroyWindow(w.window);
    w.window = nullptr;
    w.modeW = w.modeH = 0;
    w.full = true;
    w.view = View();
    w.presented.clear();
    // The video subsystem stays up until the process ends: quitting it unloads the X libraries,
    // and a window opened later finds it ready.
}

bool WindowOpen() { return W().window != nullptr; }
bool PointerCaptured() { return W().captured; }

void Refresh() {
    if (W().window) Draw();
}

std::vector<Rect> LastPresented() { return W().presented; }

void SetCloseHandler(std::function<void()> handler) { W().onClose = std::move(handler); }

void HideWindow() {
    Window& w = W();
    if (!w.window) return;
    Capture(false);
    SDL_HideWindow(w.window);
    SDL_PumpEvents();
}

void ShowWindow() {
    Window& w = W();
    if (!w.window) return;
    SDL_ShowWindow(w.window);
    SDL_RaiseWindow(w.window);
    w.full = true;
    Draw();
}

std::vector<uint8_t> ScreenRgb(int& width, int& height) {
    ScreenSize(width, height);
    std::vector<uint8_t> rgb(std::size_t(width) * height * 3, 0);
    if (!vesa::GraphicsMode()) return rgb;
    const uint8_t* dac = vesa::Dac();
    const uint8_t* fb = vesa::Framebuffer();
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i) {
        const uint8_t* c = dac + fb[i] * 3;
        rgb[i * 3] = uint8_t(c[0] << 2);
        rgb[i * 3 + 1] = uint8_t(c[1] << 2);
        rgb[i * 3 + 2] = uint8_t(c[2] << 2);
    }
    return rgb;
}

bool WritePng(const std::string& hostPath, std::string& error) {
    int w, h;
    const std::vector<uint8_t> rgb = ScreenRgb(w, h);
    return WriteRgbPng(hostPath, rgb, w, h, error);
}

bool WriteRgbPng(const std::string& hostPath, const std::vector<uint8_t>& rgb, int w, int h, std::string& error) {
    if (w <= 0 || h <= 0 || rgb.size() < std::size_t(w) * h * 3) {
        error = hostPath + ": no picture to write";
        return false;
    }
    const std::string tmp = hostPath + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = hostPath + ": cannot write the file";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    volatile bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    else if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(rgb.data() + std::size_t(y) * w * 3));
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (std::fclose(f) != 0) ok = false;
    if (!ok || std::rename(tmp.c_str(), hostPath.c_str()) != 0) {
        std::remove(tmp.c_str());
        error = hostPath + ": cannot write the file";
        return false;
    }
    return true;
}

void RegisterScriptCommands() {
    script::RegisterCommand(
        "shot",
        [](const script::Command& c) {
            std::string error;
            if (!WritePng(c.args[0], error)) return error;
            return std::string();
        },
        [](const script::Command& c) {
            return c.args.size() == 1 ? std::string() : std::string("shot takes one file name");
        });
}

std::optional<uint8_t> MakeCodeOfScancode(int sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        static const uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                            0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                            0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        return letters[sc - SDL_SCANCODE_A];
    }
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return uint8_t(0x02 + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return uint8_t(0x3B + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return 0x1C;
        case SDL_SCANCODE_ESCAPE: return 0x01;
        case SDL_SCANCODE_BACKSPACE: return 0x0E;
        case SDL_SCANCODE_TAB: return 0x0F;
        case SDL_SCANCODE_SPACE: return 0x39;
        case SDL_SCANCODE_MINUS: return 0x0C;
        case SDL_SCANCODE_EQUALS: return 0x0D;
        case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
        case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
        case SDL_SCANCODE_BACKSLASH:
        case SDL_SCANCODE_NONUSHASH: return 0x2B;
        case SDL_SCANCODE_SEMICOLON: return 0x27;
        case SDL_SCANCODE_APOSTROPHE: return 0x28;
        case SDL_SCANCODE_GRAVE: return 0x29;
        case SDL_SCANCODE_COMMA: return 0x33;
        case SDL_SCANCODE_PERIOD: return 0x34;
        case SDL_SCANCODE_SLASH:
        case SDL_SCANCODE_KP_DIVIDE: return 0x35;
        case SDL_SCANCODE_F11: return 0x57;
        case SDL_SCANCODE_F12: return 0x58;
        case SDL_SCANCODE_HOME:
        case SDL_SCANCODE_KP_7: return 0x47;
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_KP_8: return 0x48;
        case SDL_SCANCODE_PAGEUP:
        case SDL_SCANCODE_KP_9: return 0x49;
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_KP_4: return 0x4B;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_KP_6: return 0x4D;
        case SDL_SCANCODE_END:
        case SDL_SCANCODE_KP_1: return 0x4F;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_KP_2: return 0x50;
        case SDL_SCANCODE_PAGEDOWN:
        case SDL_SCANCODE_KP_3: return 0x51;
        case SDL_SCANCODE_INSERT:
        case SDL_SCANCODE_KP_0: return 0x52;
        case SDL_SCANCODE_DELETE:
        case SDL_SCANCODE_KP_PERIOD: return 0x53;
        default: return std::nullopt;
    }
}

uint16_t ShiftFlagsOfMods(unsigned m) {
    uint16_t f = 0;
    if (m & KMOD_LSHIFT) f |= bios::kLeftShift;
    if (m & KMOD_RSHIFT) f |= bios::kRightShift;
    if (m & KMOD_LCTRL) f |= bios::kCtrl | bios::kLeftCtrl;
    if (m & KMOD_RCTRL) f |= bios::kCtrl | bios::kRightCtrl;
    if (m & KMOD_LALT) f |= bios::kAlt | bios::kLeftAlt;
    if (m & KMOD_RALT) f |= bios::kAlt | bios::kRightAlt;
    if (m & KMOD_CAPS) f |= bios::kCapsLock;
    if (m & KMOD_NUM) f |= bios::kNumLock;
    if (m & KMOD_SCROLL) f |= bios::kScrollLock;
    return f;
}

bool IsModifierScancode(int sc) {
    switch (sc) {
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
        case SDL_SCANCODE_LGUI:
        case SDL_SCANCODE_RGUI:
        case SDL_SCANCODE_CAPSLOCK:
        case SDL_SCANCODE_NUMLOCKCLEAR:
        case SDL_SCANCODE_SCROLLLOCK:
        case SDL_SCANCODE_MODE: return true;
        default: return false;
    }
}

}  // namespace platform::present
