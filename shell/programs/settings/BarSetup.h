// The settings sheet "Панель задач": the task bar's side, button widths, clocks, height and look
// (kemra.ini [Taskbar]); "Спробувати" writes them and restarts the task bar at once, and the sheet
// stays open.
#pragma once
#include "shell/kernel/KernelOps.h"

namespace kemra {

struct TBarSetupData {
    PCtl PosLbl = nullptr, TopRadio = nullptr, BottomRadio = nullptr;
    PCtl WidthLbl = nullptr, FixedRadio = nullptr, WidthSpin = nullptr, MaxRadio = nullptr;
    PCtl ClockLbl = nullptr, DigitalCheck = nullptr, AnalogCheck = nullptr, SecondsCheck = nullptr;
    PCtl DoubleCheck = nullptr, CenteredCheck = nullptr, TransparentCheck = nullptr;
    PCtl TryBtn = nullptr, CloseBtn = nullptr;
};

// Registers "BarSetup" (no menu title: the settings window opens it).
void BarSetupUnitInit();

}  // namespace kemra
