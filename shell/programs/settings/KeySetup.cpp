#include "shell/programs/settings/KeySetup.h"

#include <algorithm>
#include <string>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/CheckBox.h"
#include "shell/controls/Controls.h"
#include "shell/controls/Header.h"
#include "shell/controls/InpLine.h"
#include "shell/controls/ListBox.h"
#include "shell/controls/Pages.h"
#include "shell/controls/PictureCtl.h"
#include "shell/controls/RadioButton.h"
#include "shell/controls/Slider.h"
#include "shell/controls/TimerCtl.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Ini.h"
#include "shell/kernel/ProgData.h"
#include "shell/programs/settings/Settings.h"

namespace kemra {

using namespace platform::literals;

namespace {

constexpr const char* kDelayText[4] = {"0.25", "0.5", "0.75", "1.0"};
constexpr const char* kRateText[32] = {"30.0", "26.7", "24.0", "21.8", "20.0", "18.5", "17.1", "16.0",
                                       "15.0", "13.3", "12.0", "10.9", "10.0", "9.2",  "8.6",  "8.0",
                                       "7.5",  "6.7",  "6.0",  "5.5",  "5.0",  "4.6",  "4.3",  "4.0",
                                       "3.7",  "3.3",  "3.0",  "2.7",  "2.5",  "2.3",  "2.1",  "2.0"};
constexpr const char* kSwitchWords[6] = {"LeftShift", "LeftCtrl", "LeftAlt", "RightShift", "RightCtrl", "RightAlt"};
constexpr const char* kPreviewFiles[3] = {"prog\\taskbar\\lng-none.bmp", "prog\\taskbar\\lng-name.bmp",
                                          "prog\\taskbar\\lng-flag.bmp"};
constexpr const char* kHotKeyFile = "pic\\bar_ctls.bmp";

TKeySetupData& D(PProg Me) { return *static_cast<TKeySetupData*>(Me->Data); }

// A picture the sheet can do without: nil (and nothing cached) when the file is not there.
PImage OptionalPicture(const std::string& File) { return FileExists(File) ? LoadPicRes(File) : nullptr; }

std::string FlagFileOf(const std::string& Layout) { return "prog\\taskbar\\" + Layout.substr(0, 2) + ".bmp"; }

void FillLayouts(PProg Me) {
    TKeySetupData& d = D(Me);
    platform::dos::SearchRec rec;
    for (int rc = platform::dos::FindFirst("*.kbd", 0, rec); rc == 0; rc = platform::dos::FindNext(rec)) {
        if (rec.Attr & platform::dos::faDirectory) continue;
        const std::string name = UpperCase(rec.Name);
        const std::string flag = FlagFileOf(name);
        if (!ListBox_AddItem(d.LayoutList, name.substr(0, 2), OptionalPicture(flag), 0)) break;
        ListBox_AddColumn(d.LayoutList, rec.Name, nullptr);
        if (name.find("-OFF") == std::string::npos) {
            TListItem* item = ListBox_GetItem(d.LayoutList, ListBox_GetCount(d.LayoutList));
            item->Tagged = 1;
            ++KindOf<TListData>(d.LayoutList).TagCount;
        }
    }
}

void ShowPreview(PProg Me) {
    TKeySetupData& d = D(Me);
    const int shown = Radio_GetChecked(d.RadioFlag) ? 2 : Radio_GetChecked(d.RadioName) ? 1 : 0;
    if (d.Preview) Picture_SetImage(d.Preview, AsPicture(d.PreviewPic[shown]));
}

void OnDelayChange(PProg Me, PCtl) {
    TKeySetupData& d = D(Me);
    Label_SetText(d.DelayValue, std::string(kDelayText[Slider_GetPos(d.DelaySlider)]) + " сек"_cp866.str());
}

void OnRateChange(PProg Me, PCtl) {
    TKeySetupData& d = D(Me);
    Label_SetText(d.RateValue, std::string(RepeatRateText(31 - Slider_GetPos(d.RateSlider))) + " / сек"_cp866.str());
}

void OnBlinkChange(PProg Me, PCtl) {
    TKeySetupData& d = D(Me);
    d.BlinkPeriod = int16_t(19 - Slider_GetPos(d.BlinkSlider));
}

void OnShowLanguageChange(PProg Me, PCtl) { ShowPreview(Me); }

// The preview cursor: a bar that changes colour every BlinkPeriod ticks while its page is shown.
void OnBlinkTimer(PProg Me, PCtl, uint16_t Count) {
    TKeySetupData& d = D(Me);
    d.BlinkCount = int16_t(d.BlinkCount + Count);
    if (d.BlinkCount < d.BlinkPeriod) return;
    d.BlinkCount = 0;
    d.BlinkColour = d.BlinkColour == Disabled ? Static : Disabled;
    if (Pages_GetIndex(d.Pages) != 1 || !d.BlinkBox || !d.BlinkBox->Visible) return;
    const TRect& box = d.BlinkBox->Rect;
    const TRect bar{int16_t(box.X1 + 34), int16_t(box.Y1 + 3), int16_t(box.X1 + 35), int16_t(box.Y1 + 17)};
    HideMouseRect(bar);
    Bar(bar.X1, bar.Y1, bar.X2, bar.Y2, d.BlinkColour);
    ShowMouse();
}

void OnSaveClick(PProg Me, PCtl) {
    TKeySetupData& d = D(Me);
    SetFileSection("kemra.ini", "Keyboard");
    SetInt("RepeatDelay", Slider_GetPos(d.DelaySlider));
    SetInt("RepeatSpeed", 31 - Slider_GetPos(d.RateSlider));
    SetSection("Controls");
    SetInt("CursorBlinkPeriod", 19 - Slider_GetPos(d.BlinkSlider));
    SetSection("Taskbar");
    SetStr("ShowLanguage", Radio_GetChecked(d.RadioNo) ? "No" : Radio_GetChecked(d.RadioFlag) ? "Flag" : "Name");
    std::array<bool, 6> checked{};
    for (int i = 0; i < 6; ++i) checked[i] = Check_GetChecked(d.SwitchCheck[i]) != 0;
    SetStr("SwitchLanguage", SwitchLanguageOf(checked));
    SaveIni();
    // A layout switched off is kept as "??-off.kbd", which the kernel's "??.kbd" search passes by.
    for (int i = 1; i <= ListBox_GetCount(d.LayoutList); ++i) {
        const TListItem* item = ListBox_GetItem(d.LayoutList, i);
        const std::string file(ListBox_CellText(item, 2));
        const bool on = UpperCase(file).find("-OFF") == std::string::npos;
        if (bool(item->Tagged) == on) continue;
        const std::string to = file.substr(0, 2) + (item->Tagged ? ".kbd" : "-off.kbd");
        if (platform::dos::RenameFile(file, to) != 0)
            LogError("KeySetup", "OnSaveClick", "Cannot rename " + file + " to " + to);
    }
    if (Me->Parent) SendMsg(Me, Me->Parent, "Settings:OpenSheet", nullptr);
    RestartKemra();
}

void OnPaint(PProg Me) {
    TKeySetupData& d = D(Me);
    const TRect& c = Me->ClientRect;
    const int W = c.X2 - c.X1 + 1, H = c.Y2 - c.Y1 + 1;
    PaintPagedSheetFrame(Me);
    Pages_Paint(d.Pages, 5, 5, W - 5, H - 35);
    // "Швидкiсть"
    Header_Paint(d.SpeedHdr, 15, 40, W - 15);
    Label_Paint(d.DelayLbl, 25, 55, W - 12);
    Slider_Paint(d.DelaySlider, 25, 75, 175);
    Label_Paint(d.DelayValue, 185, 75, 255);
    Label_Paint(d.RateLbl, 25, 115, W - 25);
    Slider_Paint(d.RateSlider, 25, 135, 175);
    Label_Paint(d.RateValue, 185, 135, 255);
    Header_Paint(d.CursorHdr, 15, 180, W - 15);
    Label_Paint(d.BlinkLbl, 25, 195, W - 25);
    Slider_Paint(d.BlinkSlider, 25, 215, 175);
    PaintBox_Paint(d.BlinkBox, 185, 215, 255, 235);
    // "Гарячi клавiшi"
    for (int i = 0; i < 6; ++i) {
        Label_Paint(d.HotKeyLbl[i], 15, 40 + i * 25, 130);
        InpLine_Paint(d.HotKeyLine[i], 140, 40 + i * 25, 230);
    }
    if (d.HotKeyPicCtl) Picture_Paint(d.HotKeyPicCtl, 240, 40);
    // "Мови"
    Header_Paint(d.LayoutsHdr, 15, 40, 115);
    ListBox_Paint(d.LayoutList, 15, 57, 115, 140);
    Header_Paint(d.ShowHdr, 140, 40, W - 15);
    if (d.Preview) Picture_Paint(d.Preview, 140, 57);
    Radio_Paint(d.RadioNo, 140, 85);
    Radio_Paint(d.RadioName, 140, 105);
    Radio_Paint(d.RadioFlag, 140, 125);
    Header_Paint(d.SwitchHdr, 15, 165, W - 15);
    for (int i = 0; i < 6; ++i) Check_Paint(d.SwitchCheck[i], i < 3 ? 15 : 140, 180 + (i % 3) * 20);
    Button_Paint(d.TryBtn, W - 225, H - 26, W - 110);
    Button_Paint(d.CloseBtn, W - 105, H - 26, W - 5);
}

void OnClose(PProg Me) {
    SheetClosed(Me);
    if (!Me->Data) return;
    TKeySetupData& d = D(Me);
    for (int i = 1; i <= ListBox_GetCount(d.LayoutList); ++i) {
        const std::string flag = FlagFileOf(std::string(ListBox_CellText(ListBox_GetItem(d.LayoutList, i), 1)));
        if (ListBox_GetItem(d.LayoutList, i)->Picture) FreeRes(flag.substr(flag.rfind('\\') + 1));
    }
    if (d.HotKeyPic) FreeRes("bar_ctls.bmp");
    for (int i = 0; i < 3; ++i)
        if (d.PreviewPic[i]) FreeRes(std::string_view(kPreviewFiles[i]).substr(13));
    FreeProgData<TKeySetupData>(Me);
}

void OnInit(PProg Me) {
    // Wide enough for the captions in the shell's font.
    TKeySetupData* sheet =
        StartSheet<TKeySetupData>(Me, "Клавiатура: настройка"_cp866.view(), 320, 285, OnPaint, OnClose, 3);
    if (!sheet) return;
    TKeySetupData& d = *sheet;
    d.HotKeyPic = OptionalPicture(kHotKeyFile);
    for (int i = 0; i < 3; ++i) d.PreviewPic[i] = OptionalPicture(kPreviewFiles[i]);
    SetFileSection("kemra.ini", "Keyboard");
    const int delay = std::clamp(GetInt("RepeatDelay", 1), 0, 3);
    const int speed = std::clamp(GetInt("RepeatSpeed", 12), 0, 31);
    SetSection("Controls");
    const int blink = std::clamp(GetInt("CursorBlinkPeriod", 5), 1, 18);
    SetSection("Taskbar");
    const std::string show = UpperCase(GetStr("ShowLanguage", "NAME"));
    const std::string switchKeys = UpperCase(GetStr("SwitchLanguage", ""));

    d.Pages = Pages_Create(Me, 1);
    d.SpeedHdr = Header_Create(Me, "Якщо натиснути i тримати клавiшу..."_cp866.view());
    d.DelayLbl = Label_Create(Me, "Затримка перед першим повторенням:"_cp866.view(), nullptr, lsNormal, laLeft);
    d.DelaySlider = Slider_Create(Me, 0, 3, int16_t(delay), 1, 1, OnDelayChange);
    d.DelayValue = Label_Create(Me, "", nullptr, lsBoxed, laCentre);
    d.RateLbl = Label_Create(Me, "Швидкiсть повторень:"_cp866.view(), nullptr, lsNormal, laLeft);
    d.RateSlider = Slider_Create(Me, 0, 31, int16_t(31 - speed), 1, 0, OnRateChange);
    d.RateValue = Label_Create(Me, "", nullptr, lsBoxed, laCentre);
    d.CursorHdr = Header_Create(Me, "Курсор"_cp866.view());
    d.BlinkLbl = Label_Create(Me, "Швидкiсть блимання:"_cp866.view(), nullptr, lsNormal, laLeft);
    d.BlinkSlider = Slider_Create(Me, 1, 18, int16_t(19 - blink), 1, 0, OnBlinkChange);
    d.BlinkBox = PaintBox_Create(Me, 1);
    if (d.DelayLbl) d.DelayLbl->FocusTarget = d.DelaySlider;
    if (d.RateLbl) d.RateLbl->FocusTarget = d.RateSlider;
    if (d.BlinkLbl) d.BlinkLbl->FocusTarget = d.BlinkSlider;
    OnDelayChange(Me, nullptr);
    OnRateChange(Me, nullptr);
    Pages_AddPage(d.Pages, "Швидкiсть"_cp866.view(), "", nullptr);

    const std::string kKeyNames[6] = {"Попереднє вiкно:"_cp866.str(), "Наступне вiкно:"_cp866.str(),
                                      "Розгорнути:"_cp866.str(),      "Згорнути:"_cp866.str(),
                                      "Закрити:"_cp866.str(),         "Головне меню:"_cp866.str()};
    const char* const keys[6] = {"Alt+F7", "Alt+F8", "Alt+plus", "Alt+minus", "Alt+F5", "Alt+F9"};
    for (int i = 0; i < 6; ++i) {
        d.HotKeyLbl[i] = Label_Create(Me, kKeyNames[i], nullptr, 1, laRight);
        d.HotKeyLine[i] = InpLine_Create(Me, keys[i], nullptr);
        if (d.HotKeyLine[i]) d.HotKeyLine[i]->Enabled = 0;
    }
    if (d.HotKeyPic) d.HotKeyPicCtl = Picture_Create(Me, AsPicture(d.HotKeyPic), 0, 0, 1);
    Pages_AddPage(d.Pages, "Гарячi клавiшi"_cp866.view(), "", nullptr);

    d.LayoutsHdr = Header_Create(Me, "Доступнi мови"_cp866.view());
    d.LayoutList = ListBox_Create(Me, true);
    if (d.LayoutList) {
        ListBox_SetColumn(d.LayoutList, 2, lcLeft, false);
        FillLayouts(Me);
    }
    d.ShowHdr = Header_Create(Me, "Мова на панелi задач"_cp866.view());
    const int shown = show == "NO" ? 0 : show == "FLAG" ? 2 : show == "NAME" ? 1 : -1;
    d.Preview = Picture_Create(Me, AsPicture(shown >= 0 ? d.PreviewPic[shown] : nullptr), 0, 0, 1);
    d.RadioNo = Radio_Create(Me, "Не показувати"_cp866.view(), shown == 0, 1);
    d.RadioName = Radio_Create(Me, "Показувати назву"_cp866.view(), shown == 1, 1);
    d.RadioFlag = Radio_Create(Me, "Показувати прапор"_cp866.view(), shown == 2, 1);
    for (PCtl r : {d.RadioNo, d.RadioName, d.RadioFlag}) Radio_SetOnChange(r, OnShowLanguageChange);
    d.SwitchHdr = Header_Create(Me, "Комбiнацiя клавiш для переключення мови"_cp866.view());
    const std::string kSwitchNames[6] = {"Лiвий Shift"_cp866.str(), "Лiвий Ctrl"_cp866.str(),
                                         "Лiвий Alt"_cp866.str(),   "Правий Shift"_cp866.str(),
                                         "Правий Ctrl"_cp866.str(), "Правий Alt"_cp866.str()};
    for (int i = 0; i < 6; ++i)
        d.SwitchCheck[i] =
            Check_Create(Me, kSwitchNames[i], switchKeys.find(UpperCase(kSwitchWords[i])) != std::string::npos);
    Pages_AddPage(d.Pages, "Мови"_cp866.view(), "", nullptr);

    d.TryBtn = Button_Create(Me, "Спробувати"_cp866.view(), PicApply, 1, OnSaveClick);
    if (d.TryBtn) ReassignPStr("Зберегти настройки та\rперезапустити Кемра"_cp866.view(), d.TryBtn->Hint);
    d.CloseBtn = CreateCloseButton(Me);
    d.BlinkTimer = Timer_Create(Me, 1, 1, OnBlinkTimer);
    Me->FocusCtl = d.BlinkSlider;
    Me->DefCtl = d.TryBtn;
    Me->CancelCtl = d.CloseBtn;
    d.BlinkCount = 0;
    d.BlinkPeriod = int16_t(19 - blink);
    d.BlinkColour = 15;
}

}  // namespace

const char* RepeatRateText(int Speed) { return kRateText[std::clamp(Speed, 0, 31)]; }

std::string SwitchLanguageOf(const std::array<bool, 6>& Checked) {
    std::string s;
    for (int i = 0; i < 6; ++i)
        if (Checked[i]) s += kSwitchWords[i];
    return s;
}

void KeySetupUnitInit() { RegBuiltIn("KeySetup", "", "pic\\i_keyset.bmp", OnInit); }

}  // namespace kemra
