// Presenters show the video card's picture to the person at the host: a real window (SDL2), or
// nothing at all for scripted runs, whose "shot" command writes the screen as a PNG file.
//
// The window shows the framebuffer through the DAC, scaled to fit with its aspect kept, and is
// redrawn while the shell polls for input: only the rectangles that changed are sent to the host. Keys become BIOS key
// words as a US keyboard gives them; the shift flags follow the host's modifier keys. The shell draws its own pointer,
// so a click in the window captures the host pointer (its motion then becomes mickeys); Ctrl+F10 releases it, as does
// leaving the window. Closing the window calls the close handler (the shell leaves the way its main menu's exit does).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::present {

// Opens the window; false with the reason when no window can be opened (no display).
bool OpenWindow(std::string& error);
void Close();
bool WindowOpen();
bool PointerCaptured();
// Draws what changed of the picture now (a window only).
void Refresh();
// A rectangle of the window, in its pixels.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};
// The rectangles the last draw sent to the window (for tests); empty when nothing had changed.
std::vector<Rect> LastPresented();
void SetCloseHandler(std::function<void()> handler);
// While a host program has the terminal, the window steps aside (the mouse released) and comes
// back after it; nothing without a window.
void HideWindow();
void ShowWindow();

// The screen as the viewer sees it: Width x Height RGB triples, each DAC component shifted left by
// 2 (as PCX files store them). Text mode shows as 640 x 400 black.
std::vector<uint8_t> ScreenRgb(int& width, int& height);
// Writes ScreenRgb as an 8-bit RGB PNG file (host path); false with the reason on failure.
bool WritePng(const std::string& hostPath, std::string& error);
// Writes Width x Height RGB triples as an 8-bit RGB PNG file, atomically (another card's screen).
bool WriteRgbPng(const std::string& hostPath, const std::vector<uint8_t>& rgb, int width, int height,
                 std::string& error);
// Registers the scripted run's "shot FILE" (host path, relative to the current folder).
void RegisterScriptCommands();

// ---- Keyboard mapping (used by the window; exposed for tests) -------------------------------------
// Make code (scan code set 1) of an SDL scancode; nullopt for keys the PC keyboard lacks.
std::optional<uint8_t> MakeCodeOfScancode(int sdlScancode);
// BIOS shift flags (int 16h AH=12h) from SDL modifier bits, lock keys included.
uint16_t ShiftFlagsOfMods(unsigned sdlMods);
// True for the modifier keys that change only the shift flags.
bool IsModifierScancode(int sdlScancode);

}  // namespace platform::present
