#include "platform/Presenter.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/Bios.h"
#include "platform/MouseDriver.h"
#include "platform/TestDisplay.h"
#include "platform/Script.h"
#include "platform/Vesa.h"

using namespace platform;
namespace pt = platform::testing;

namespace {

using platform::testing::Png;
using platform::testing::ReadPng;

std::string TempName(const char* tag) {
    return (std::filesystem::temp_directory_path() /
            (std::string("kemra-") + tag + "-" + std::to_string(getpid()) + ".png"))
        .string();
}

// Fills the screen of a 640 x 480 mode through the card's window: the left half index 5, the
// right half index 200.
void PaintHalves() {
    vesa::Regs r;
    r.ax = 0x4F02;
    r.bx = 0x101;
    vesa::Int10(r);
    for (uint32_t a = 0; a < 640u * 480u; ++a) {
        if ((a & 0xFFFF) == 0) {
            vesa::Regs b;
            b.ax = 0x4F05;
            b.dx = uint16_t(a >> 16);
            vesa::Int10(b);
        }
        vesa::Window()[a & 0xFFFF] = (a % 640) < 320 ? 5 : 200;
    }
    r = {};
    r.ax = 0x1010;
    r.bx = 200;
    r.dx = 10 << 8;
    r.cx = 20 << 8 | 63;
    vesa::Int10(r);
}

mouse::Regs Int33(uint16_t ax) {
    mouse::Regs r;
    r.ax = ax;
    mouse::Int33(r);
    return r;
}
int Buttons() { return Int33(3).bx & 7; }
mouse::Regs Motion() { return Int33(0x0B); }

// Polls the window (each read pumps its events) until the condition holds; false after ten seconds.
template <class Cond>
bool PumpUntil(Cond cond) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        bios::PumpInput();
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Clicks into the window once it is mapped and has the keyboard; true once the pointer is captured.
bool ClickToCapture(const std::string& id) {
    if (!PumpUntil([] { return SDL_GetKeyboardFocus() != nullptr; })) return false;
    pt::Command("xdotool mousemove --window " + id + " 200 200 click 1");
    return PumpUntil([] { return present::PointerCaptured(); });
}

// Opens the window and shows the two halves in it; the window's X id, empty when it did not open.
std::string OpenWithHalves() {
    std::string error;
    if (!present::OpenWindow(error)) {
        ADD_FAILURE() << error;
        return {};
    }
    PaintHalves();
    present::Refresh();
    return pt::Command("xdotool search --name '^kemra' | head -1");
}

}  // namespace

TEST(PresenterKeys, HostScancodesBecomePcMakeCodes) {
    struct Case {
        SDL_Scancode sc;
        int make;  // -1: no PC key
    } cases[] = {
        {SDL_SCANCODE_A, 0x1E},      {SDL_SCANCODE_Z, 0x2C},         {SDL_SCANCODE_Q, 0x10},
        {SDL_SCANCODE_1, 0x02},      {SDL_SCANCODE_0, 0x0B},         {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_F1, 0x3B},        {SDL_SCANCODE_F10, 0x44},
        {SDL_SCANCODE_F11, 0x57},    {SDL_SCANCODE_F12, 0x58},       {SDL_SCANCODE_LEFT, 0x4B},
        {SDL_SCANCODE_DELETE, 0x53}, {SDL_SCANCODE_KP_ENTER, 0x1C},  {SDL_SCANCODE_GRAVE, 0x29},
        {SDL_SCANCODE_SLASH, 0x35},  {SDL_SCANCODE_APPLICATION, -1}, {SDL_SCANCODE_F13, -1},
    };
    for (const auto& c : cases) {
        auto m = present::MakeCodeOfScancode(c.sc);
        EXPECT_EQ(m ? int(*m) : -1, c.make) << SDL_GetScancodeName(c.sc);
    }
    EXPECT_TRUE(present::IsModifierScancode(SDL_SCANCODE_LSHIFT));
    EXPECT_TRUE(present::IsModifierScancode(SDL_SCANCODE_CAPSLOCK));
    EXPECT_FALSE(present::IsModifierScancode(SDL_SCANCODE_A));
}

TEST(PresenterKeys, ModifiersBecomeShiftFlags) {
    struct Case {
        unsigned mods;
        uint16_t flags;
    } cases[] = {
        {KMOD_NONE, 0},
        {KMOD_LSHIFT, bios::kLeftShift},
        {KMOD_RSHIFT, bios::kRightShift},
        {KMOD_LCTRL, bios::kCtrl | bios::kLeftCtrl},
        {KMOD_RCTRL, bios::kCtrl | bios::kRightCtrl},
        {KMOD_LALT | KMOD_RALT, bios::kAlt | bios::kLeftAlt | bios::kRightAlt},
        {KMOD_CAPS | KMOD_NUM, bios::kCapsLock | bios::kNumLock},
    };
    for (const auto& c : cases) EXPECT_EQ(present::ShiftFlagsOfMods(c.mods), c.flags) << c.mods;
}

TEST(PresenterScreen, ShotShowsTheFramebufferThroughTheDac) {
    vesa::Reset();
    int w, h;
    auto text = present::ScreenRgb(w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 400);
    EXPECT_EQ(std::count(text.begin(), text.end(), 0), 640 * 400 * 3) << "text mode shows black";
    PaintHalves();
    const std::string file = TempName("shot");
    std::string error;
    ASSERT_TRUE(present::WritePng(file, error)) << error;
    Png png;
    ASSERT_TRUE(ReadPng(file, png));
    EXPECT_EQ(png.w, 640);
    EXPECT_EQ(png.h, 480);
    // Index 5 of the standard palette is (42, 0, 42); 200 was set to (10, 20, 63).
    EXPECT_EQ(png.at(10, 300)[0], 168);
    EXPECT_EQ(png.at(10, 300)[1], 0);
    EXPECT_EQ(png.at(10, 300)[2], 168);
    EXPECT_EQ(png.at(600, 470)[0], 40);
    EXPECT_EQ(png.at(600, 470)[1], 80);
    EXPECT_EQ(png.at(600, 470)[2], 252);
    std::filesystem::remove(file);
    EXPECT_FALSE(present::WritePng("/nonexistent-folder/x.png", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST(PresenterScreen, ShotIsAScriptCommand) {
    vesa::Reset();
    PaintHalves();
    present::RegisterScriptCommands();
    const std::string file = TempName("script");
    std::string error;
    ASSERT_TRUE(script::LoadText("shot " + file + "\nexit\n", error, "t.txt")) << error;
    ASSERT_TRUE(script::Start(error)) << error;
    script::Step();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(script::RunError().empty()) << script::RunError();
    std::filesystem::remove(file);
    script::Reset();
    ASSERT_TRUE(script::LoadText("shot\n", error, "t.txt"));
    EXPECT_FALSE(script::Start(error));
    EXPECT_NE(error.find("shot takes one file name"), std::string::npos) << error;
    script::Reset();
    bios::SetInputPump(nullptr);
    bios::UseVirtualClock(false);
}

TEST(PresenterWindow, ShowsTheScreenAndTakesRealInput) {
    ASSERT_TRUE(std::getenv("DISPLAY")) << "window tests run under an X server (xvfb-run)";
    pt::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    vesa::Reset();
    mouse::Reset();
    bios::ClearKeys();
    const std::string id = OpenWithHalves();
    ASSERT_FALSE(id.empty());
    bool closed = false;
    present::SetCloseHandler([&] { closed = true; });
    // What a person sees: the window's own pixels as the X server holds them.
    const std::string file = TempName("window");
    pt::Command("import -window " + id + " " + file);
    Png png;
    ASSERT_TRUE(ReadPng(file, png)) << file;
    std::filesystem::remove(file);
    EXPECT_EQ(png.w, 640);
    EXPECT_EQ(png.h, 480);
    EXPECT_EQ(png.at(100, 240)[0], 168);
    EXPECT_EQ(png.at(100, 240)[2], 168);
    EXPECT_EQ(png.at(500, 240)[1], 80);
    EXPECT_EQ(png.at(500, 240)[2], 252);

    // A click captures the pointer and is not passed on; then the pointer's motion becomes mickeys.
    ASSERT_TRUE(ClickToCapture(id));
    EXPECT_EQ(Buttons(), 0);
    Motion();  // forget the warp of the capture
    pt::Command("xdotool mousemove_relative -- 40 0");
    int mx = 0, my = 0;
    EXPECT_TRUE(PumpUntil([&] {
        const mouse::Regs m = Motion();
        mx += int16_t(m.cx);
        my += int16_t(m.dx);
        return mx >= 40;
    }));
    EXPECT_EQ(mx, 40) << "host pixels to screen pixels, one mickey each";
    EXPECT_EQ(my, 0);
    pt::Command("xdotool mousedown 3");
    EXPECT_TRUE(PumpUntil([] { return Buttons() == mouse::kRight; }));
    pt::Command("xdotool mouseup 3");
    EXPECT_TRUE(PumpUntil([] { return Buttons() == 0; }));

    // Keys arrive as BIOS key words; Ctrl+F10 releases the pointer and is not passed on.
    pt::Command("xdotool key shift+a");
    ASSERT_TRUE(PumpUntil([] { return bios::KeysWaiting() > 0; }));
    EXPECT_EQ(bios::ReadKey(), 0x1E41);
    pt::Command("xdotool key F9");
    ASSERT_TRUE(PumpUntil([] { return bios::KeysWaiting() > 0; }));
    EXPECT_EQ(bios::ReadKey(), 0x4300);
    pt::Command("xdotool key ctrl+F10");
    EXPECT_TRUE(PumpUntil([] { return !present::PointerCaptured(); }));
    EXPECT_FALSE(bios::KeyPressed());

    // The keypad: digits with Num Lock, the cursor keys without.
    auto keypad = [&](SDL_Scancode sc, Uint16 mod) {
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.scancode = sc;
        k.key.keysym.mod = mod;
        SDL_PushEvent(&k);
        bios::PumpInput();
        return bios::KeyPressed() ? bios::ReadKey() : 0;
    };
    EXPECT_EQ(keypad(SDL_SCANCODE_KP_7, KMOD_NUM), 0x4737);
    EXPECT_EQ(keypad(SDL_SCANCODE_KP_PERIOD, KMOD_NUM), 0x532E);
    EXPECT_EQ(keypad(SDL_SCANCODE_KP_7, KMOD_NONE), 0x4700);
    EXPECT_EQ(keypad(SDL_SCANCODE_KP_8, KMOD_NUM | KMOD_LSHIFT), 0x4800) << "Shift gives the cursor key back";

    // Closing the window goes to the close handler.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    bios::PumpInput();
    EXPECT_TRUE(closed);
    present::Close();
    EXPECT_FALSE(present::WindowOpen());
}

TEST(PresenterWindow, ShortClicksAreAllCounted) {
    ASSERT_TRUE(std::getenv("DISPLAY")) << "window tests run under an X server (xvfb-run)";
    pt::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    vesa::Reset();
    mouse::Reset();
    const std::string id = OpenWithHalves();
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(ClickToCapture(id));
    // Twenty clicks, each press and release sent together, so that both come between two polls;
    // every one is seen as a press and a release by the reads that follow.
    pt::Command("xdotool click --repeat 20 --delay 1 1");
    int presses = 0, releases = 0, last = 0;
    EXPECT_TRUE(PumpUntil([&] {
        const int b = Buttons() & mouse::kLeft;
        if (b && !last) ++presses;
        if (!b && last) ++releases;
        last = b;
        return releases >= 20;
    }));
    EXPECT_EQ(presses, 20);
    EXPECT_EQ(releases, 20);
    present::Close();
}

TEST(PresenterWindow, FollowsModeChangesAndTextMode) {
    ASSERT_TRUE(std::getenv("DISPLAY")) << "window tests run under an X server (xvfb-run)";
    pt::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    vesa::Reset();
    std::string error;
    ASSERT_TRUE(present::OpenWindow(error)) << error;
    vesa::Regs r;
    r.ax = 0x13;  // 320 x 200 shows doubled
    vesa::Int10(r);
    vesa::Window()[0] = 15;
    present::Refresh();
    const std::string id = pt::Command("xdotool search --name '^kemra' | head -1");
    EXPECT_EQ(pt::Command("xdotool getwindowgeometry " + id + " | grep Geometry"), "  Geometry: 640x400");
    const std::string file = TempName("mode13");
    pt::Command("import -window " + id + " " + file);
    Png png;
    ASSERT_TRUE(ReadPng(file, png));
    std::filesystem::remove(file);
    EXPECT_EQ(png.at(0, 0)[0], 252);
    EXPECT_EQ(png.at(1, 1)[0], 252) << "one pixel of the mode is two by two in the window";
    EXPECT_EQ(png.at(2, 2)[0], 0);
    r = {};
    r.ax = 0x0003;
    vesa::Int10(r);
    present::Refresh();
    pt::Command("import -window " + id + " " + file);
    ASSERT_TRUE(ReadPng(file, png));
    std::filesystem::remove(file);
    EXPECT_EQ(png.at(0, 0)[0], 0) << "text mode shows black";
    present::Close();
}

// Pixels of the window (as the X server holds them) that differ from the screen scaled by `scale`;
// -1 when the window cannot be read.
int WindowDiffers(const std::string& id, int scale) {
    const std::string file = TempName("window");
    pt::Command("import -window " + id + " " + file);
    Png png;
    const bool read = ReadPng(file, png);
    std::filesystem::remove(file);
    int w, h;
    const std::vector<uint8_t> rgb = present::ScreenRgb(w, h);
    if (!read || png.w != w * scale || png.h != h * scale) return -1;
    int bad = 0;
    for (int y = 0; y < png.h; ++y)
        for (int x = 0; x < png.w; ++x)
            bad +=
                !std::equal(png.at(x, y), png.at(x, y) + 3, rgb.data() + (std::size_t(y / scale) * w + x / scale) * 3);
    return bad;
}

// A change of a few pixels (a clock's digits) sends only their rectangles to the host, at the
// window's scale, and the window still shows exactly the screen.
TEST(PresenterWindow, ASmallChangeSendsOnlyItsRectangles) {
    ASSERT_TRUE(std::getenv("DISPLAY")) << "window tests run under an X server (xvfb-run)";
    pt::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    vesa::Reset();
    // The mode set and the palette change show at once (the card's change hook) or at the refresh.
    const std::string id = OpenWithHalves();
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(WindowDiffers(id, 1), 0);
    auto fill = [](int x0, int y0, int w, int h, uint8_t colour) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const uint32_t a = uint32_t(y) * vesa::Width() + uint32_t(x);
                vesa::Regs b;
                b.ax = 0x4F05;
                b.dx = uint16_t(a >> 16);
                vesa::Int10(b);
                vesa::Window()[a & 0xFFFF] = colour;
            }
    };
    fill(100, 50, 10, 8, 15);
    fill(318, 300, 6, 4, 1);  // across the halves' border
    present::Refresh();
    EXPECT_EQ(present::LastPresented(), (std::vector<present::Rect>{{100, 50, 10, 8}, {318, 300, 6, 4}}));
    EXPECT_EQ(WindowDiffers(id, 1), 0);
    present::Refresh();
    EXPECT_TRUE(present::LastPresented().empty()) << "nothing changed, nothing sent";

    // A small mode shows doubled: one pixel is a 2 x 2 rectangle of the window.
    vesa::Regs r;
    r.ax = 0x13;
    vesa::Int10(r);
    present::Refresh();
    vesa::Window()[3 * 320 + 5] = 15;
    present::Refresh();
    EXPECT_EQ(present::LastPresented(), (std::vector<present::Rect>{{10, 6, 2, 2}}));
    EXPECT_EQ(WindowDiffers(id, 2), 0);
    present::Close();
}

// While a host program has the terminal the window steps aside, and it comes back after.
TEST(PresenterWindow, StepsAsideAndComesBack) {
    ASSERT_TRUE(std::getenv("DISPLAY")) << "window tests run under an X server (xvfb-run)";
    pt::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    vesa::Reset();
    std::string error;
    ASSERT_TRUE(present::OpenWindow(error)) << error;
    auto visibleWithin = [](bool wanted) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            const bool visible = !pt::Command("xdotool search --onlyvisible --name '^kemra'").empty();
            if (visible == wanted || std::chrono::steady_clock::now() > deadline) return visible;
            bios::PumpInput();
        }
    };
    EXPECT_TRUE(visibleWithin(true));
    present::HideWindow();
    EXPECT_FALSE(visibleWithin(false));
    EXPECT_FALSE(present::PointerCaptured());
    present::ShowWindow();
    EXPECT_TRUE(visibleWithin(true));
    present::Close();
}
