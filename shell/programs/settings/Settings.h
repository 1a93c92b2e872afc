// The settings window "Настройки": one latching button per settings sheet; a sheet opens as the
// window's child docked to its right, one at a time. settings.ini [Common] OpenSheet names a sheet
// to reopen after the shell restarted itself to apply what that sheet set.
#pragma once
#include <array>
#include <string>

#include "shell/kernel/KernelOps.h"
#include "shell/kernel/ProgData.h"

namespace kemra {

constexpr int kSheetCount = 6;

struct TSettingsData {
    // The sheets in the order ScrSetup, BarSetup, KeySetup, MouSetup, TimSetup, PrnSetup.
    std::array<PCtl, kSheetCount> SheetBtn{};
    std::array<PImage, kSheetCount> SheetPic{};
    std::array<PCtl, kSheetCount> SheetLbl{};
    PCtl CommonBtn = nullptr;  // "Загальне": no sheet of its own, always disabled
    PImage CommonPic = nullptr;
    PCtl CloseBtn = nullptr;
    std::string OpenSheet;  // the sheet to start on the first paint (at most 8 characters)
};

// The sheet protocol: a sheet with a parent docks to its right with the slide button, one without
// opens as a window of its own.
void InitSheetWindow(PProg Me);
// A sheet's start: its slots, title and least client size, a fresh T in Data, its window by the
// sheet protocol with the client background given, opened with the animation. Nil without memory.
template <class T>
T* StartSheet(PProg Me, std::string_view Title, int16_t MinX, int16_t MinY, TProgProc Paint, TProgProc Close,
              uint8_t ClientBG = 0) {
    Me->OnPaint = Paint;
    Me->OnClose = Close;
    AssignPStr(Title, Me->WinTitle);
    Me->MinX = MinX;
    Me->MinY = MinY;
    T* d = NewProgData<T>(Me, PStr(Me->Name).c_str());
    if (!d) return nullptr;
    InitSheetWindow(Me);
    Me->ClientBG = ClientBG;
    DrawWindowAni(Me);
    return d;
}
// From a sheet's close handler: the parent releases the sheet's button.
void SheetClosed(PProg Me);
// The sheets' bottom strip: the dark background under the buttons and the blended line above it.
void PaintSheetFooter(PProg Me);
// The paged sheets' frame: the program background round the page area, which gets the window's.
void PaintPagedSheetFrame(PProg Me);
// The "Закрити" button that closes its window.
PCtl CreateCloseButton(PProg Me);
// Closes the running task bar (if any) and starts it again, without its opening animation.
void RestartTaskBar();

// Registers "Settings" with its main-menu title.
void SettingsUnitInit();

}  // namespace kemra
