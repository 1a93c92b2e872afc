/*
 * Builds a settings sheet from kemra.ini [Taskbar] and writes its state back only when the save
 * button is clicked. OnInit reads the keys first and then creates the controls from them, keeping
 * their handles in the program's data block, which the paint, change and save handlers all reach
 * through D. The change handlers only enable or disable dependent controls; they store nothing.
 * Saving writes the whole set of keys and then restarts the task bar, while closing just releases
 * the block.
 */
#include "shell/programs/settings/BarSetup.h"

#include "platform/Cp866.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/CheckBox.h"
#include "shell/controls/RadioButton.h"
#include "shell/controls/SpinEdit.h"
#include "shell/graphics/Ini.h"
#include "shell/kernel/ProgData.h"
#include "shell/programs/settings/Settings.h"

namespace kemra {

using namespace platform::literals;

namespace {

// Me->Data must already hold the block made by StartSheet, as there is no null check here;
// handlers may use this only between a successful OnInit and OnClose.
TBarSetupData& D(PProg Me) { return *static_cast<TBarSetupData*>(Me->Data); }

void SetSpinEnabled(PCtl Spin, bool On) {
    if (!Spin) return;
    Spin->Enabled = On;
    // The spin control holds an edit control with an Enabled flag of its own, so both flags have
    // to change together, and before the redraw that shows them.
    if (PCtl edit = KindOf<TSpinEditData>(Spin).Edit) edit->Enabled = On;
    SpinEdit_Redraw(Spin);
}

void SetCheckEnabled(PCtl Check, bool On) {
    if (!Check) return;
    Check->Enabled = On;
    Check_Redraw(Check);
}

// Serves both width radios. It looks only at FixedRadio, so the result is the same whichever of
// the two reports the change.
void OnWidthModeChange(PProg Me, PCtl) {
    TBarSetupData& d = D(Me);
    const bool fixed = Radio_GetChecked(d.FixedRadio) != 0;
    SetSpinEnabled(d.WidthSpin, fixed);
    SetCheckEnabled(d.CenteredCheck, fixed);
}

void OnClockChange(PProg Me, PCtl) {
    TBarSetupData& d = D(Me);
    // Seconds need a clock to appear on: the box is disabled only when both clocks are off. Its
    // check mark is left alone and comes back into use with either clock.
    SetCheckEnabled(d.SecondsCheck, Check_GetChecked(d.DigitalCheck) || Check_GetChecked(d.AnalogCheck));
}

void OnSaveClick(PProg Me, PCtl) {
    TBarSetupData& d = D(Me);
    SetFileSection("kemra.ini", "Taskbar");
    SetStr("Position", Radio_GetChecked(d.TopRadio) ? "Top" : "Bottom");
    SetStr("ButtonWidthMode", Radio_GetChecked(d.FixedRadio) ? "Fixed" : "Max");
    // The width is stored in "Max" mode too, so the number is still there when the user returns to
    // fixed buttons.
    SetInt("ButtonWidth", SpinEdit_GetValue(d.WidthSpin));
    SetBool("ClockDigital", Check_GetChecked(d.DigitalCheck));
    SetBool("ClockAnalog", Check_GetChecked(d.AnalogCheck));
    SetBool("ClockShowSeconds", Check_GetChecked(d.SecondsCheck));
    SetStr("Height", Check_GetChecked(d.DoubleCheck) ? "Double" : "Normal");
    SetBool("Centered", Check_GetChecked(d.CenteredCheck));
    SetBool("Transparent", Check_GetChecked(d.TransparentCheck));
    // Has to stay last, after all the keys are set, so that the restarted bar can pick up the
    // complete new settings.
    RestartTaskBar();
}

void OnPaint(PProg Me) {
    TBarSetupData& d = D(Me);
    const TRect& c = Me->ClientRect;
    // The rectangle's edges are inclusive, hence the + 1: edges 0 and 319 give a width of 320. The
    // two buttons are placed from W and H, so they follow the bottom right corner.
    const int W = c.X2 - c.X1 + 1, H = c.Y2 - c.Y1 + 1;
    PaintSheetFooter(Me);
    Label_Paint(d.PosLbl, 4, 10, 122);
    Radio_Paint(d.TopRadio, 128, 10);
    Radio_Paint(d.BottomRadio, 128, 30);
    Label_Paint(d.WidthLbl, 4, 65, 122);
    Radio_Paint(d.FixedRadio, 128, 65);
    SpinEdit_Paint(d.WidthSpin, 232, 65, 305);
    Radio_Paint(d.MaxRadio, 128, 85);
    Check_Paint(d.DoubleCheck, 128, 110);
    Check_Paint(d.CenteredCheck, 128, 130);
    Label_Paint(d.ClockLbl, 4, 165, 122);
    Check_Paint(d.DigitalCheck, 128, 165);
    Check_Paint(d.AnalogCheck, 128, 185);
    Check_Paint(d.SecondsCheck, 128, 205);
    Check_Paint(d.TransparentCheck, 128, 240);
    Button_Paint(d.TryBtn, W - 225, H - 26, W - 110);
    Button_Paint(d.CloseBtn, W - 105, H - 26, W - 5);
}

void OnClose(PProg Me) {
    SheetClosed(Me);
    // Frees the block that D refers to, so nothing may use D(Me) after this.
    FreeProgData<TBarSetupData>(Me);
}

void OnInit(PProg Me) {
    // Wide enough for the captions in the shell's font.
    TBarSetupData* sheet =
        StartSheet<TBarSetupData>(Me, "Панель задач: настройка"_cp866.view(), 320, 300, OnPaint, OnClose);
    if (!sheet) return;
    TBarSetupData& d = *sheet;

    // Values compare without case; a missing key is added with the default given here.
    SetFileSection("kemra.ini", "Taskbar");
    // An unknown word falls back to the default side: "bottom" in any case gives the bottom, while
    // anything else gives the top. The width mode and height below follow the same pattern.
    const bool top = UpperCase(GetStr("Position", "TOP")) != "BOTTOM";
    const bool fixed = UpperCase(GetStr("ButtonWidthMode", "FIXED")) != "MAX";
    const int width = GetInt("ButtonWidth", 90);
    const bool digital = GetBool("ClockDigital", true), analog = GetBool("ClockAnalog", true);
    const bool seconds = GetBool("ClockShowSeconds", true);
    const bool twice = UpperCase(GetStr("Height", "NORMAL")) == "DOUBLE";
    const bool transparent = GetBool("Transparent", false), centered = GetBool("Centered", false);

    d.PosLbl = Label_Create(Me, "Положення:"_cp866.view(), nullptr, lsNormal, laRight);
    d.TopRadio = Radio_Create(Me, "Зверху"_cp866.view(), top, 1);
    // Passing the negation guarantees that exactly one radio of the pair starts checked.
    d.BottomRadio = Radio_Create(Me, "Знизу"_cp866.view(), !top, 1);
    d.WidthLbl = Label_Create(Me, "Ширина кнопок:"_cp866.view(), nullptr, lsNormal, laRight);
    d.FixedRadio = Radio_Create(Me, "Фiксована"_cp866.view(), fixed, 2);
    d.WidthSpin = SpinEdit_Create(Me, 20, 200, 10, int16_t(width));
    // The change handler runs only on a later change, so the disabled state for "Max" has to be
    // set here as well.
    if (d.WidthSpin && !fixed) SetSpinEnabled(d.WidthSpin, false);
    d.MaxRadio = Radio_Create(Me, "Максимальна"_cp866.view(), !fixed, 2);
    Radio_SetOnChange(d.FixedRadio, OnWidthModeChange);
    Radio_SetOnChange(d.MaxRadio, OnWidthModeChange);
    d.DoubleCheck = Check_Create(Me, "Подвiйна висота"_cp866.view(), twice);
    d.CenteredCheck = Check_Create(Me, "Центрувати кнопки"_cp866.view(), centered);
    d.ClockLbl = Label_Create(Me, "Годинник:"_cp866.view(), nullptr, lsNormal, laRight);
    d.DigitalCheck = Check_Create(Me, "Цифровий"_cp866.view(), digital);
    d.AnalogCheck = Check_Create(Me, "Графiчний"_cp866.view(), analog);
    Check_SetOnChange(d.DigitalCheck, OnClockChange);
    Check_SetOnChange(d.AnalogCheck, OnClockChange);
    d.SecondsCheck = Check_Create(Me, "Iз секундами"_cp866.view(), seconds);
    // Applies the rule of OnClockChange to the values just read, setting the flag directly without
    // a redraw.
    if (d.SecondsCheck) d.SecondsCheck->Enabled = digital || analog;
    d.TransparentCheck = Check_Create(Me, "Прозорий вигляд панелi"_cp866.view(), transparent);
    d.TryBtn = Button_Create(Me, "Спробувати"_cp866.view(), PicApply, 1, OnSaveClick);
    if (d.TryBtn) ReassignPStr("Зберегти настройки i\rперезапустити панель задач"_cp866.view(), d.TryBtn->Hint);
    d.CloseBtn = CreateCloseButton(Me);
    Me->FocusCtl = d.TopRadio;
    Me->DefCtl = d.TryBtn;
    Me->CancelCtl = d.CloseBtn;
}

}  // namespace

void BarSetupUnitInit() { RegBuiltIn("BarSetup", "", "pic\\i_barset.bmp", OnInit); }

}  // namespace kemra
