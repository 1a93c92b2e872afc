#include "shell/programs/settings/TimSetup.h"

#include <algorithm>
#include <string>

#include "platform/Bios.h"
#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/Calendar.h"
#include "shell/controls/Clock.h"
#include "shell/controls/DropDown.h"
#include "shell/controls/Pages.h"
#include "shell/controls/Question.h"
#include "shell/controls/SpinEdit.h"
#include "shell/kernel/ProgData.h"
#include "shell/programs/settings/Settings.h"

namespace kemra {

using namespace platform::literals;

namespace {

const std::string kMonths[12] = {
    "Сiчень (1)"_cp866.str(),   "Лютий (2)"_cp866.str(),    "Березень (3)"_cp866.str(),  "Квiтень (4)"_cp866.str(),
    "Травень (5)"_cp866.str(),  "Червень (6)"_cp866.str(),  "Липень (7)"_cp866.str(),    "Серпень (8)"_cp866.str(),
    "Вересень (9)"_cp866.str(), "Жовтень (10)"_cp866.str(), "Листопад (11)"_cp866.str(), "Грудень (12)"_cp866.str(),
};

TTimSetupData& D(PProg Me) { return *static_cast<TTimSetupData*>(Me->Data); }

// The month (1..12) whose name the drop-down shows, 0 for none.
int ShownMonth(const TTimSetupData& d) {
    const std::string caption = Button_GetCaption(DropDown_GetButton(d.MonthDrop));
    for (int m = 0; m < 12; ++m)
        if (caption == kMonths[m]) return m + 1;
    return 0;
}

void OnDateChange(PProg Me, PCtl) {
    TTimSetupData& d = D(Me);
    int year, month, day;
    Calendar_GetDate(d.Calendar, year, month, day);
    if (const int shown = ShownMonth(d)) month = shown;
    // The calendar keeps the day within the month's length.
    Calendar_SetDate(d.Calendar, SpinEdit_GetValue(d.YearSpin), month, day);
}

void OnMonthClick(void* Sender, TMenuItem* Item) {
    PProg Me = static_cast<PProg>(Sender);
    if (!Me || !Me->Data) return;
    Button_SetCaption(DropDown_GetButton(D(Me).MonthDrop), PStr(Item->Caption));
    OnDateChange(Me, nullptr);
}

void OnTimeChange(PProg Me, PCtl) {
    TTimSetupData& d = D(Me);
    int hour, minute, second;
    Clock_GetTime(d.Clock, hour, minute, second);
    Clock_SetTime(d.Clock, SpinEdit_GetValue(d.HourSpin), SpinEdit_GetValue(d.MinuteSpin), second);
}

constexpr auto kOkText = "Гаразд"_cp866;
const TAnswer kOk[] = {{kOkText.view()}};

void OnAcceptClick(PProg Me, PCtl) {
    TTimSetupData& d = D(Me);
    int year, month, day, hour, minute, second;
    Calendar_GetDate(d.Calendar, year, month, day);
    Clock_GetTime(d.Clock, hour, minute, second);
    LogDebug("TimSetup", "OnAcceptClick", "before=" + std::to_string(platform::bios::Ticks()));
    // The DOS clock: an offset over the host's, which is never changed.
    const bool dateSet = platform::dos::SetDate(year, month, day);
    const bool timeSet = platform::dos::SetTime(hour, minute, 1, 0);
    LogDebug("TimSetup", "OnAcceptClick", " after=" + std::to_string(platform::bios::Ticks()));
    const platform::dos::DateTime now = platform::dos::Now();
    LogDebug(
        "TimSetup", "OnAcceptClick",
        "GetTime: " + std::to_string(now.Hour) + ":" + std::to_string(now.Minute) + ":" + std::to_string(now.Second));
    const std::string wanted = std::to_string(year) + "-" + IntToStr2(month) + "-" + IntToStr2(day) + " " +
                               IntToStr2(hour) + ":" + IntToStr2(minute) + ":01";
    if (!dateSet || !timeSet) {
        // The clock kept what DOS refused: say so and leave the sheet open with the choice.
        LogError("TimSetup", "OnAcceptClick",
                 "DOS refused the " + std::string(dateSet ? "time" : "date") + " " + wanted);
        AskQuestion(Me, "Дата i час"_cp866.view(),
                    dateSet ? "DOS не прийняв цей час."_cp866.view() : "DOS не прийняв цю дату."_cp866.view(), kOk, 0,
                    0);
        return;
    }
    LogSystem("TimSetup", "OnAcceptClick", "DOS clock set to " + wanted);
    ResetTimers();
    RestartTaskBar();
    CloseProg(Me);
}

void OnPaint(PProg Me) {
    TTimSetupData& d = D(Me);
    const TRect& c = Me->ClientRect;
    const int W = c.X2 - c.X1 + 1, H = c.Y2 - c.Y1 + 1;
    PaintPagedSheetFrame(Me);
    Pages_Paint(d.Pages, 5, 5, W - 5, H - 35);
    Label_Paint(d.YearLbl, 10, 40, 66);
    SpinEdit_Paint(d.YearSpin, 72, 40, W - 70);
    Label_Paint(d.MonthLbl, 10, 70, 66);
    DropDown_Paint(d.MonthDrop, 72, 70, W - 20);
    Calendar_Paint(d.Calendar, 50, 105);
    Label_Paint(d.HourLbl, 20, 40, 90);
    SpinEdit_Paint(d.HourSpin, 100, 40, W - 50);
    Label_Paint(d.MinuteLbl, 20, 70, 90);
    SpinEdit_Paint(d.MinuteSpin, 100, 70, W - 50);
    Clock_Paint(d.Clock, 50, 105, W - 56);
    Button_Paint(d.AcceptBtn, W - 215, H - 26, W - 115);
    Button_Paint(d.CloseBtn, W - 105, H - 26, W - 5);
}

void OnClose(PProg Me) {
    SheetClosed(Me);
    if (!Me->Data) return;
    FreeRes("b_calend.bmp");
    FreeRes("b_clock.bmp");
    // The month menu belongs to its drop-down, which frees it.
    FreeProgData<TTimSetupData>(Me);
}

void OnInit(PProg Me) {
    // Wide enough for the captions in the shell's font.
    TTimSetupData* sheet =
        StartSheet<TTimSetupData>(Me, "Дата i час: настройка"_cp866.view(), 240, 280, OnPaint, OnClose, 3);
    if (!sheet) return;
    TTimSetupData& d = *sheet;
    d.CalendarPic = LoadPicRes("pic\\b_calend.bmp");
    d.ClockPic = LoadPicRes("pic\\b_clock.bmp");
    PMenuItem menu = NewMenu();
    for (const std::string& m : kMonths) AddMenuItem(menu, m, "", "", nullptr, 1, OnMonthClick);

    const platform::dos::DateTime now = platform::dos::Now();
    const int year = std::clamp(now.Year, kFirstYear, kLastYear);
    d.Pages = Pages_Create(Me, 1);

    d.YearLbl = Label_Create(Me, "Рiк:"_cp866.view(), nullptr, lsNormal, laRight);
    d.YearSpin = SpinEdit_Create(Me, kFirstYear, kLastYear, 1, int16_t(year));
    SpinEdit_SetOnChange(d.YearSpin, OnDateChange);
    d.MonthLbl = Label_Create(Me, "Мiсяць:"_cp866.view(), nullptr, lsNormal, laRight);
    d.MonthDrop = DropDown_Create(Me, kMonths[now.Month - 1], menu, nullptr, 1);
    d.Calendar = Calendar_Create(Me, year, now.Month, now.Day);
    if (d.YearLbl) d.YearLbl->FocusTarget = d.YearSpin;
    if (d.MonthLbl && d.MonthDrop) d.MonthLbl->FocusTarget = DropDown_GetButton(d.MonthDrop);
    Pages_AddPage(d.Pages, "Дата"_cp866.view(), "", d.CalendarPic);

    d.HourLbl = Label_Create(Me, "Години:"_cp866.view(), nullptr, lsNormal, laRight);
    d.HourSpin = SpinEdit_Create(Me, 0, 23, 1, int16_t(now.Hour));
    d.MinuteLbl = Label_Create(Me, "Хвилини:"_cp866.view(), nullptr, lsNormal, laRight);
    d.MinuteSpin = SpinEdit_Create(Me, 0, 59, 1, int16_t(now.Minute));
    SpinEdit_SetOnChange(d.HourSpin, OnTimeChange);
    SpinEdit_SetOnChange(d.MinuteSpin, OnTimeChange);
    d.Clock = Clock_Create(Me, now.Hour, now.Minute, 42, false);
    if (d.HourLbl) d.HourLbl->FocusTarget = d.HourSpin;
    if (d.MinuteLbl) d.MinuteLbl->FocusTarget = d.MinuteSpin;
    Pages_AddPage(d.Pages, "Час"_cp866.view(), "", d.ClockPic);

    d.AcceptBtn = Button_Create(Me, "Прийняти"_cp866.view(), PicOk, 1, OnAcceptClick);
    if (d.AcceptBtn) ReassignPStr("Установити вказану дату i час"_cp866.view(), d.AcceptBtn->Hint);
    d.CloseBtn = CreateCloseButton(Me);
    Me->FocusCtl = d.Calendar;
    Me->DefCtl = d.AcceptBtn;
    Me->CancelCtl = d.CloseBtn;
}

}  // namespace

void TimSetupUnitInit() { RegBuiltIn("TimSetup", "", "pic\\i_timset.bmp", OnInit); }

}  // namespace kemra
