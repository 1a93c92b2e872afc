// The settings sheet "Екран": themes, the appearance (skin, colour scheme, cursor set), the video mode
// with a brightness and contrast preview, and the effects (fades, zoom animations, the popup-menu style
// and the window background). A theme (themes\*.ini) fills the appearance; "Спробувати" writes the
// appearance and the mode into kemra.ini and restarts the shell, after which the settings window opens
// this sheet again. The effects are written the moment they change.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/graphics/Graphics.h"
#include "shell/kernel/KernelOps.h"

namespace kemra {

constexpr int kMaxThemes = 46;  // the theme list's room; further theme files are left out (logged)
constexpr int kMenuStyles = 8, kWinBGModes = 3, kVideoModes = 5;

struct TScrSetupData {
    TPalette SavedPalette{};  // the palette at the start: the base of the brightness preview
    bool Previewed = false;   // the brightness or contrast slider changed the palette
    PImage SkinItemPic = nullptr, SchemeItemPic = nullptr, CursorItemPic = nullptr, ModePicture = nullptr;
    PCtl Pages = nullptr, CloseBtn = nullptr;
    PCtl ModeSlider = nullptr, ModeLabel = nullptr, ModeLbl = nullptr, TryBtn = nullptr;
    PCtl SkinLbl = nullptr, SkinDrop = nullptr, SchemeLbl = nullptr, SchemeDrop = nullptr;
    PCtl CursorLbl = nullptr, CursorDrop = nullptr;
    PCtl FadeCheck = nullptr, FadeLbl = nullptr, FadeSlider = nullptr;
    PCtl ZoomCheck = nullptr, ZoomLbl = nullptr, ZoomSlider = nullptr;
    PImage MonitorPic = nullptr;
    std::array<PImage, kMenuStyles> MenuStylePics{};
    std::array<PImage, kWinBGModes> WinBGPics{};
    std::array<PImage, kVideoModes> ModePics{};  // slider positions 1 .. 5
    PCtl MenuStyleLbl = nullptr, MenuStyleDrop = nullptr, WinBGLbl = nullptr, WinBGDrop = nullptr;
    PCtl ModeBox = nullptr, ModePictureCtl = nullptr;
    PCtl BrightnessLbl = nullptr, BrightnessSlider = nullptr, ContrastLbl = nullptr, ContrastSlider = nullptr;
    PCtl ThemePreview = nullptr, LookPreview = nullptr, ThemeList = nullptr, StopAnimsCheck = nullptr;
    std::array<std::string, kMaxThemes> ThemeFiles{};  // file names under themes\, in list order
    int16_t ThemesNum = 0;
    std::string FontName;  // the [Boot] Font to write
};

// The last folder name of a path such as "skin\blue\" or "mouse\neutral", capitalised ("Blue"); the
// name of a file such as "colors\night.ini" without its extension ("Night").
std::string FolderCaption(std::string_view Path);
std::string FileCaption(std::string_view Path);
// The slider position (1 .. 5) of a [Graphics] Y: the listed mode nearest to it, the smaller of two
// equally near.
int ModePosition(int Y);
// The index of a [Menu] Style or [Boot] WinBGMode value (letter case ignored), -1 for another value.
int MenuStyleIndex(std::string_view Value);
int WinBGIndex(std::string_view Value);

// Registers "ScrSetup" (no menu title: the settings window opens it).
void ScrSetupUnitInit();

}  // namespace kemra
