/*
 * Shows the mouse settings from kemra.ini [Mouse] and stores each one as soon as its control
 * changes, so there is no save button and closing has nothing to write. OnInit reads the keys,
 * creates the controls from them and attaches one handler per setting. Each handler selects the
 * section, writes its key and, for speed, buttons and screenshots, also updates the running shell.
 */
#include "shell/programs/settings/MouSetup.h"

#include <algorithm>

#include "platform/Cp866.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/CheckBox.h"
#include "shell/controls/RadioButton.h"
#include "shell/controls/Slider.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Mouse.h"
#include "shell/kernel/ProgData.h"
#include "shell/programs/settings/Settings.h"

namespace kemra {

using namespace platform::literals;

namespace {

TMouSetupData& D(PProg Me) { return *static_cast<TMouSetupData*>(Me->Data); }

// The selected file and section are shared by the Set and Get calls, and other code may select
// another between two events, so each handler calls this before it writes.
void SelectMouse() { SetFileSection("kemra.ini", "Mouse"); }

void OnSpeedChange(PProg Me, PCtl) {
    const int16_t speed = Slider_GetPos(D(Me).SpeedSlider);
    SelectMouse();
    SetInt("Speed", speed);
    // Changes the speed of the running pointer; the ini entry alone would leave this variable at
    // its old value.
    MouseSpeed = speed;
}

void OnHandChange(PProg Me, PCtl) {
    SelectMouse();
    SetStr("Hand", Radio_GetChecked(D(Me).LeftRadio) ? "Left" : "Right");
    // Comes after SetStr so that the new value is already in place when the hand setting is read.
    ReadMouseHand();
}

void OnPlaceChange(PProg Me, PCtl) {
    SelectMouse();
    // Only the key changes here; unlike the other handlers, this one touches no running state.
    SetStr("PlaceMouse", Check_GetChecked(D(Me).PlaceCheck) ? "Animate" : "No");
}

void OnShotsChange(PProg Me, PCtl) {
    const bool shown = Check_GetChecked(D(Me).ShotCheck) != 0;
    SelectMouse();
    SetBool("OnScreenshots", shown);
    PointerOnScreenshots = shown;
}

void OnPaint(PProg Me) {
    TMouSetupData& d = D(Me);
    const TRect& c = Me->ClientRect;
    const int W = c.X2 - c.X1 + 1, H = c.Y2 - c.Y1 + 1;
    PaintSheetFooter(Me);
    Label_Paint(d.SpeedLbl, 10, 10, 175);
    Slider_Paint(d.SpeedSlider, 185, 10, W - 10);
    Label_Paint(d.HandLbl, 10, 50, 175);
    Radio_Paint(d.RightRadio, 185, 50);
    Radio_Paint(d.LeftRadio, 185, 70);
    Check_Paint(d.PlaceCheck, 10, 110);
    Check_Paint(d.ShotCheck, 10, 135);
    Button_Paint(d.CloseBtn, W - 105, H - 26, W - 5);
}

void OnClose(PProg Me) {
    SheetClosed(Me);
    FreeProgData<TMouSetupData>(Me);
}

void OnInit(PProg Me) {
    // Wide enough for the captions in the shell's font.
    TMouSetupData* sheet = StartSheet<TMouSetupData>(Me, "Мишка: настройка"_cp866.view(), 330, 200, OnPaint, OnClose);
    if (!sheet) return;
    TMouSetupData& d = *sheet;

    // Values compare without case, so a default written for a missing key reads as the same value.
    SelectMouse();
    // Keeps a hand-edited value within the slider's range of 1 to 15: 0 becomes 1 and 40 becomes
    // 15.
    const int speed = std::clamp(GetInt("Speed", 8), 1, 15);
    const bool left = UpperCase(GetStr("Hand", "Right")) == "LEFT";
    // Any word except "No" counts as on, so an unfamiliar value shows a checked box, and switching
    // the box off and on again replaces it with "Animate".
    const bool place = UpperCase(GetStr("PlaceMouse", "Animate")) != "NO";
    const bool shots = GetBool("OnScreenshots", true);

    d.SpeedLbl = Label_Create(Me, "Швидкiсть курсора:"_cp866.view(), nullptr, lsNormal, laRight);
    d.SpeedSlider = Slider_Create(Me, 1, 15, int16_t(speed), 1, 0, OnSpeedChange);
    if (d.SpeedLbl) d.SpeedLbl->FocusTarget = d.SpeedSlider;
    d.HandLbl = Label_Create(Me, "Розташування кнопок:"_cp866.view(), nullptr, lsNormal, laRight);
    d.RightRadio = Radio_Create(Me, "Для правої руки"_cp866.view(), left ? 0 : 1, 1);
    d.LeftRadio = Radio_Create(Me, "Для лiвої руки"_cp866.view(), left ? 1 : 0, 1);
    // The label leads to whichever radio is checked at this moment; the target is not updated when
    // the choice changes later.
    if (d.HandLbl) d.HandLbl->FocusTarget = left ? d.LeftRadio : d.RightRadio;
    // Both radios share one handler, which asks only LeftRadio, so either of them can report the
    // change.
    Radio_SetOnChange(d.RightRadio, OnHandChange);
    Radio_SetOnChange(d.LeftRadio, OnHandChange);
    d.PlaceCheck = Check_Create(Me, "Ставити курсор на кнопку за умовчанням"_cp866.view(), place ? 1 : 0);
    Check_SetOnChange(d.PlaceCheck, OnPlaceChange);
    d.ShotCheck = Check_Create(Me, "Курсор видимий на знiмках екрана"_cp866.view(), shots ? 1 : 0);
    Check_SetOnChange(d.ShotCheck, OnShotsChange);
    d.CloseBtn = CreateCloseButton(Me);
    Me->FocusCtl = d.SpeedSlider;
    Me->CancelCtl = d.CloseBtn;
}

}  // namespace

void MouSetupUnitInit() { RegBuiltIn("MouSetup", "", "pic\\i_mouset.bmp", OnInit); }

}  // namespace kemra
