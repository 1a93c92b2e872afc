// The settings sheet "Дата i час": a year, a month and a day on the first page, the hour and the
// minute on the second; "Прийняти" sets the DOS clock (never the host's) and restarts the timers and
// the task bar, whose date line is built at its start. The platform keeps the setting for the next
// start of the shell.
#pragma once
#include "shell/kernel/KernelOps.h"

namespace kemra {

struct TTimSetupData {
    PCtl Pages = nullptr;
    PCtl YearLbl = nullptr, YearSpin = nullptr, MonthLbl = nullptr, MonthDrop = nullptr, Calendar = nullptr;
    PCtl HourLbl = nullptr, HourSpin = nullptr, MinuteLbl = nullptr, MinuteSpin = nullptr, Clock = nullptr;
    PCtl AcceptBtn = nullptr, CloseBtn = nullptr;
    PImage CalendarPic = nullptr, ClockPic = nullptr;
};

// The years the sheet offers: the DOS clock's range.
constexpr int kFirstYear = 1980, kLastYear = 2099;

// Registers "TimSetup" (no menu title: the settings window opens it).
void TimSetupUnitInit();

}  // namespace kemra
