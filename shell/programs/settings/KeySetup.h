// The settings sheet "Клавiатура": key repeat delay and rate, the text cursor's blink speed with a
// live preview, the task bar's window hot keys, and the keyboard layouts (which layout files are
// active, how the task bar shows the layout, which modifier keys switch it). "Спробувати" writes
// everything, switches layout files on or off by renaming them and restarts the shell, after which
// the settings window opens this sheet again.
#pragma once
#include <array>

#include "shell/kernel/KernelOps.h"

namespace kemra {

struct TKeySetupData {
    PCtl Pages = nullptr;
    PCtl SpeedHdr = nullptr, DelayLbl = nullptr, DelaySlider = nullptr, DelayValue = nullptr;
    PCtl RateLbl = nullptr, RateSlider = nullptr, RateValue = nullptr;
    PCtl CursorHdr = nullptr, BlinkLbl = nullptr, BlinkSlider = nullptr, BlinkBox = nullptr;
    PCtl TryBtn = nullptr, CloseBtn = nullptr;
    PImage HotKeyPic = nullptr;
    PCtl BlinkTimer = nullptr;
    std::array<PCtl, 6> HotKeyLbl{}, HotKeyLine{};
    PCtl HotKeyPicCtl = nullptr;
    PCtl LayoutsHdr = nullptr, LayoutList = nullptr, ShowHdr = nullptr;
    PCtl RadioNo = nullptr, RadioName = nullptr, RadioFlag = nullptr, Preview = nullptr, SwitchHdr = nullptr;
    std::array<PCtl, 6> SwitchCheck{};  // LeftShift, LeftCtrl, LeftAlt, RightShift, RightCtrl, RightAlt
    int16_t BlinkPeriod = 5, BlinkCount = 0;
    uint8_t BlinkColour = 15;
    std::array<PImage, 3> PreviewPic{};  // none, name, flag
};

// The rate in characters a second of a typematic rate setting 0..31, as the sheet shows it.
const char* RepeatRateText(int Speed);
// The words of the checked switch boxes, in their fixed order (LeftShift ... RightAlt).
std::string SwitchLanguageOf(const std::array<bool, 6>& Checked);

// Registers "KeySetup" (no menu title: the settings window opens it).
void KeySetupUnitInit();

}  // namespace kemra
