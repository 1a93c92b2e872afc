// The task bar: a panel docked at the top or bottom edge with the start button (the main menu), one
// latching button per open window, a digital and an analog clock and the keyboard-layout indicator.
// It follows the kernel's window events and owns the global window keys (Alt+F5, F7, F8, F9, minus
// and =) and the layout switch combination. Settings come from kemra.ini [Taskbar] at its start.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "shell/kernel/KernelOps.h"

namespace kemra {

// The most window buttons the bar holds; a window beyond them gets none (and a log line).
constexpr int kTaskBarButtons = 21;

struct TTaskBarButton {
    PProg Prog = nullptr;
    PCtl Button = nullptr;
    bool Down = false;  // latched: the window is the active one
};

enum : uint8_t { twFixed = 0, twMax = 1 };
enum : uint8_t { tlNone = 0, tlName = 1, tlFlag = 2 };

struct TTaskBarData {
    std::array<TTaskBarButton, kTaskBarButtons> Buttons;  // left to right; 0 .. Count - 1 are used
    int16_t Count = 0;
    uint8_t WidthMode = twFixed;
    int16_t ButtonWidth = 120;
    PCtl StartButton = nullptr;
    PCtl ClockLabel = nullptr;
    PCtl ClockTimer = nullptr;  // the 18-tick timer control
    PCtl AnalogClock = nullptr;
    PImage StartPicture = nullptr;
    bool ClockDigital = true, ClockShowSeconds = true, ClockAnalog = true, Transparent = false, Centered = false;
    bool AtBottom = false;
    uint8_t ButtonStyle = 1;  // 1 picture left of the caption, 0 above it (the double-height bar)
    bool DoubleHeight = false;
    std::string DateText;  // the short date line, built once at the start
    uint8_t LanguageMode = tlName;
    PCtl LanguageBox = nullptr;
    std::array<PImage, 6> Flags{};  // flag picture of each layout, nullptr for none
    uint16_t SwitchMask = 0x0200;
    bool SwitchArmed = false;
    int16_t Inset = 0;
};

// The bar's record, when it runs.
PProg FindTaskBar();
// The shift-word bits of a SwitchLanguage value: every word of the six that occurs in it.
uint16_t SwitchMaskOf(const std::string& Value);

// Registers "TaskBar" (no menu title, no icon).
void TaskBarUnitInit();

}  // namespace kemra
