#include "shell/programs/settings/Settings.h"

#include "platform/Cp866.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/Pages.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Ini.h"
#include "shell/kernel/ProgData.h"

namespace kemra {

using namespace platform::literals;

namespace {

constexpr const char* kSettingsIni = "settings.ini";

struct TSheet {
    const char* Name;     // the sheet's registered program
    const char* Picture;  // its button's picture
    std::string Caption, Label;
};

// In the record's order; the window shows them in kRows order with "Загальне" third.
const TSheet kSheets[kSheetCount] = {
    {"ScrSetup", "pic\\i_scrset.bmp", "Екран"_cp866.str(), "Теми, кольори, скiни,\rвiдеорежим, ефекти"_cp866.str()},
    {"BarSetup", "pic\\i_barset.bmp", "Панель задач"_cp866.str(), "Положення, режим\rроботи, годинник"_cp866.str()},
    {"KeySetup", "pic\\i_keyset.bmp", "Клавiатура"_cp866.str(),
     "Швидкiсть клавiатури,\rгарячi клавiшi, мови"_cp866.str()},
    {"MouSetup", "pic\\i_mouset.bmp", "Мишка"_cp866.str(), "Швидкiсть руху,\rкнопки, опцiї"_cp866.str()},
    {"TimSetup", "pic\\i_timset.bmp", "Дата i час"_cp866.str(), "Дата,\rчас"_cp866.str()},
    {"PrnSetup", "pic\\i_prnset.bmp", "Принтер"_cp866.str(), "Порт, шрифт,\rформат паперу"_cp866.str()},
};
constexpr const char* kCommonPicture = "pic\\i_ctlset.bmp";
// Top to bottom: a sheet's index, or -1 for "Загальне".
constexpr int kRows[kSheetCount + 1] = {0, 1, -1, 4, 2, 3, 5};
// The order in which open sheets are closed before another opens.
constexpr int kCloseOrder[kSheetCount] = {0, 1, 4, 2, 3, 5};

TSettingsData& D(PProg Me) { return *static_cast<TSettingsData*>(Me->Data); }

int SheetOf(const TSettingsData& d, PCtl Btn) {
    for (int i = 0; i < kSheetCount; ++i)
        if (d.SheetBtn[i] == Btn) return i;
    return -1;
}

int SheetNamed(std::string_view Name) {
    for (int i = 0; i < kSheetCount; ++i)
        if (Name == kSheets[i].Name) return i;
    return -1;
}

// settings.ini selected at [Common]; a missing file starts empty and is written on the first save.
void SelectSettingsIni() {
    if (FileExists(kSettingsIni)) Ini::Load(kSettingsIni);
    else {
        LogError("Settings", "SelectSettingsIni",
                 std::string("File not found, starting an empty one: ") + kSettingsIni);
        NewIniFile(kSettingsIni);
    }
    SetSection("Common");
}

void ReleaseSettingsIni() {
    FreeFile(kSettingsIni);
    SetFile("kemra.ini");
}

void OnSheetClick(PProg Me, PCtl Sender) {
    TSettingsData& d = D(Me);
    const int sheet = SheetOf(d, Sender);
    if (sheet < 0) return;
    const uint8_t newDown = Button_GetDown(Sender) ? 0 : 1;
    for (int i : kCloseOrder) {
        if (!Button_GetDown(d.SheetBtn[i])) continue;
        Button_SetDown(d.SheetBtn[i], 0);
        if (PProg open = FindProg(kSheets[i].Name)) CloseProg(open);
    }
    Button_SetDown(Sender, newDown);
    if (newDown) RunChild(Me, kSheets[sheet].Name, "");
}

void* OnMessage(PProg Me, PProg Sender, std::string_view Msg, void*) {
    if (!Sender || !Me->Data) return nullptr;
    TSettingsData& d = D(Me);
    if (Msg == "Settings:CloseSheet") {
        const int sheet = SheetNamed(PStr(Sender->Name));
        if (sheet >= 0) Button_SetDown(d.SheetBtn[sheet], 0);
    } else if (Msg == "Settings:OpenSheet") {
        SelectSettingsIni();
        IniUpCase = false;
        SetStr("OpenSheet", PStr(Sender->Name));
        IniUpCase = true;
        SaveIni();
        ReleaseSettingsIni();
    }
    return nullptr;
}

void OnPaint(PProg Me) {
    TSettingsData& d = D(Me);
    const TRect& c = Me->ClientRect;
    const int W = c.X2 - c.X1, H = c.Y2 - c.Y1;
    PaintSheetFooter(Me);
    for (int row = 0; row < kSheetCount + 1; ++row) {
        const int y = 10 + row * 40, sheet = kRows[row];
        if (sheet < 0) {
            Button_Paint(d.CommonBtn, 10, y, 106);
            continue;
        }
        Button_Paint(d.SheetBtn[sheet], 10, y, 106);
        Label_Paint(d.SheetLbl[sheet], 115, y, W - 6);
    }
    Button_Paint(d.CloseBtn, W - 105, H - 26, W - 5);
    // A sheet the shell restarted for opens again on the first paint after the start.
    if (!d.OpenSheet.empty()) {
        const std::string sheet = std::move(d.OpenSheet);
        d.OpenSheet.clear();
        RunChild(Me, sheet, "");
    }
}

void OnClose(PProg Me) {
    if (!Me->Data) return;
    for (const TSheet& s : kSheets) FreeRes(std::string_view(s.Picture).substr(4));
    FreeRes(std::string_view(kCommonPicture).substr(4));
    FreeProgData<TSettingsData>(Me);
}

void OnInit(PProg Me) {
    Me->OnPaint = OnPaint;
    Me->OnMessage = OnMessage;
    Me->OnClose = OnClose;
    AssignPStr("Настройки"_cp866.view(), Me->WinTitle);
    Me->MinX = 290;  // room for the captions and labels in the shell's font
    Me->MinY = 334;
    if (!NewProgData<TSettingsData>(Me, "Settings")) return;
    InitWindow(Me, "BlueDlg", wbClose);
    DrawWindowAni(Me);
    TSettingsData& d = D(Me);
    for (int i = 0; i < kSheetCount; ++i) d.SheetPic[i] = LoadPicRes(kSheets[i].Picture);
    d.CommonPic = LoadPicRes(kCommonPicture);

    // The sheet to reopen is read once and cleared in the file at once, so a later start opens none.
    SelectSettingsIni();
    IniUpCase = false;
    d.OpenSheet = GetStr("OpenSheet", "").substr(0, 8);
    SetStr("OpenSheet", "");
    IniUpCase = true;
    SaveIni();
    ReleaseSettingsIni();

    for (int row = 0; row < kSheetCount + 1; ++row) {
        const int sheet = kRows[row];
        if (sheet < 0) {
            d.CommonBtn = Button_Create(Me, "Загальне"_cp866.view(), d.CommonPic, 0, OnSheetClick);
            if (d.CommonBtn) d.CommonBtn->Enabled = 0;
            continue;
        }
        PCtl btn = Button_Create(Me, kSheets[sheet].Caption, d.SheetPic[sheet], 0, OnSheetClick);
        d.SheetBtn[sheet] = btn;
        if (!btn) continue;
        if (d.OpenSheet == kSheets[sheet].Name) Button_SetDown(btn, 1);
        // A sheet this build does not have cannot open: its button says so by being disabled.
        if (!FindBuiltIn(kSheets[sheet].Name)) btn->Enabled = 0;
    }
    for (int i = 0; i < kSheetCount; ++i)
        d.SheetLbl[i] = Label_Create(Me, kSheets[i].Label, nullptr, lsComment, laLeft);
    d.CloseBtn = CreateCloseButton(Me);
    Me->CancelCtl = d.CloseBtn;
    Me->FocusCtl = d.SheetBtn[0] && d.SheetBtn[0]->Enabled ? d.SheetBtn[0] : d.SheetBtn[4];
}

}  // namespace

void InitSheetWindow(PProg Me) {
    if (Me->Parent) InitChildWindow(Me, "BlueDlg", wbSlide, sdRight);
    else InitWindow(Me, "BlueDlg", wbMin | wbClose);
}

void SheetClosed(PProg Me) {
    if (Me->Parent) SendMsg(Me, Me->Parent, "Settings:CloseSheet", nullptr);
}

void PaintSheetFooter(PProg Me) {
    const TRect& c = Me->ClientRect;
    DrawWinDarkBG(c.X1, c.Y2 - 34, c.X2, c.Y2);
    BlendBar(c.X1, c.Y2 - 35, c.X2, c.Y2 - 35, 224, 50);
}

void PaintPagedSheetFrame(PProg Me) { PaintPagesFrame(Me); }

PCtl CreateCloseButton(PProg Me) {
    return Button_Create(Me, "Закрити"_cp866.view(), PicCancel, 1, [](PProg p, PCtl) { CloseProg(p); });
}

void RestartTaskBar() {
    const bool anims = AnimsOn;
    AnimsOn = false;
    if (PProg bar = FindProg("TaskBar")) CloseProg(bar);
    RunBuiltIn("TaskBar", "");
    AnimsOn = anims;
}

void SettingsUnitInit() { RegBuiltIn("Settings", "Настройки"_cp866.view(), "pic\\i_setup.bmp", OnInit); }

}  // namespace kemra
