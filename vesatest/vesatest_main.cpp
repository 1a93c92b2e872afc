// vesatest [WIDTHxHEIGHTxBITS]: the graphics engine on the DOS drivers and the VBE 2 card stand-in,
// shown in a window, or headless with KEMRA_SCRIPT=FILE (the shell's script commands: key, type,
// tick, move, click, shot FILE.png, exit). Without a mode the NANOSCR variable chooses, as in
// every toolkit program.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Bios.h"
#include "platform/Keys.h"
#include "platform/MouseDriver.h"
#include "platform/Presenter.h"
#include "platform/Script.h"
#include "vesatest/VesaTest.h"

namespace {

namespace present = platform::present;
namespace script = platform::script;
namespace bios = platform::bios;

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The card's picture in a window of the mode's size; keys become BIOS key words, motion mickeys.
class CardWindow {
public:
    explicit CardWindow(platform::Vbe2Card& card) : card_(card) {}
    ~CardWindow() {
        bios::SetInputPump(nullptr);
        if (window_) SDL_DestroyWindow(window_);
    }
    bool open(std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return false;
        }
        window_ = SDL_CreateWindow("vesatest - Esc ends", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 400, 0);
        if (!window_) {
            error = SDL_GetError();
            return false;
        }
        SDL_SetRelativeMouseMode(SDL_FALSE);
        bios::SetInputPump([this] { pump(); });
        return true;
    }
    bool closed() const { return closed_; }

private:
    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) closed_ = true;
            else if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
                bios::SetShiftFlags(present::ShiftFlagsOfMods(e.key.keysym.mod));
                if (e.type != SDL_KEYDOWN || present::IsModifierScancode(e.key.keysym.scancode)) continue;
                const auto make = present::MakeCodeOfScancode(e.key.keysym.scancode);
                if (!make) continue;
                if (auto k = platform::keys::BiosKeyFor(*make, bios::ShiftFlags())) bios::PushKey(k->scan, k->ch);
            } else if (e.type == SDL_MOUSEMOTION) {
                platform::mouse::InputMotion(e.motion.xrel, e.motion.yrel);
            } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
                const uint8_t b = e.button.button == SDL_BUTTON_LEFT    ? platform::mouse::kLeft
                                  : e.button.button == SDL_BUTTON_RIGHT ? platform::mouse::kRight
                                                                        : platform::mouse::kMiddle;
                platform::mouse::InputButtonChange(b, e.type == SDL_MOUSEBUTTONDOWN);
            }
        }
        // A frame at most every 15 ms.
        const uint32_t now = SDL_GetTicks();
        if (now - last_ < 15) return;
        last_ = now;
        int w, h;
        const std::vector<uint8_t> rgb = card_.ScreenRgb(w, h);
        int ww, wh;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (ww != w || wh != h) SDL_SetWindowSize(window_, w, h);
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (!s || s->w < w || s->h < h) return;
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3, s->format->format, s->pixels, s->pitch);
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        SDL_UpdateWindowSurface(window_);
    }

    platform::Vbe2Card& card_;
    SDL_Window* window_ = nullptr;
    bool closed_ = false;
    uint32_t last_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> nanoscr;
    if (argc > 2 || (argc == 2 && !(nanoscr = vesatest::nanoscr_of_mode(argv[1])))) {
        std::fprintf(stderr, "usage: vesatest [WIDTHxHEIGHTxBITS]   (bits 8, 15, 16, 24 or 32)\n");
        return 2;
    }
    platform::Vbe2Card card;
    const char* scriptFile = std::getenv("KEMRA_SCRIPT");
    const bool scripted = scriptFile && *scriptFile;
    std::unique_ptr<CardWindow> window;
    if (scripted) {
        std::string error;
        if (!script::Load(scriptFile, error)) {
            std::fprintf(stderr, "vesatest: %s\n", error.c_str());
            return 2;
        }
        script::RegisterCommand(
            "shot",
            [&card](const script::Command& c) {
                int w, h;
                const std::vector<uint8_t> rgb = card.ScreenRgb(w, h);
                std::string error;
                return present::WriteRgbPng(c.args[0], rgb, w, h, error) ? std::string() : error;
            },
            [](const script::Command& c) {
                return c.args.size() == 1 ? std::string() : std::string("shot takes one file name");
            });
        platform::mouse::RegisterScriptCommands();
        if (!script::Start(error)) {
            std::fprintf(stderr, "vesatest: %s\n", error.c_str());
            return 2;
        }
        // The next line runs only once the program has handled what came before it (the mouse
        // driver is read on every sixth pass), not on every poll of the drivers, or a shot could be
        // taken before a key was drawn and a modifier be held for the wrong key.
        bios::SetInputPump(nullptr);
    } else {
        window = std::make_unique<CardWindow>(card);
        std::string error;
        if (!window->open(error)) {
            std::fprintf(stderr, "vesatest: cannot open a window: %s\n", error.c_str());
            return 2;
        }
    }
    vesatest::VesaTest app(card, nanoscr, kFont);
    if (!app.open()) {
        std::fprintf(stderr, "Cannot initialise screen\n");
        return 1;
    }
    const int status = app.run(
        [&]() -> std::optional<int> {
            if (scripted && script::ExitRequested()) {
                if (!script::RunError().empty()) {
                    std::fprintf(stderr, "vesatest: %s\n", script::RunError().c_str());
                    return 2;
                }
                return 0;
            }
            if (window && window->closed()) return 0;
            return std::nullopt;
        },
        [&](int passes) {
            if (scripted && passes >= 6) script::Step();
        });
    return status;
}
