/*
 * Shows a box with a logo, eight centred lines and a close button. OnInit allocates the program
 * data, draws the empty window and then creates the controls; OnPaint places them from the current
 * client size, and OnClose releases the picture and the data.
 */
#include "shell/programs/about/AboutApp.h"

#include <cstring>
#include <string>

#include "platform/Cp866.h"
#include "shell/kernel/ProgData.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/PictureCtl.h"

namespace kemra {

using namespace platform::literals;

namespace {

constexpr const char* kLogo = "pic\\biglogo.bmp";

// Dereferences Data unchecked, so it may be used only after NewProgData has succeeded.
TAboutData& D(PProg Me) { return *static_cast<TAboutData*>(Me->Data); }

// The day the shell was built, as DD.MM.YYYY.
std::string BuildDate() {
    static constexpr const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char* date = __DATE__;  // "Mmm dd yyyy"
    // Each name takes three letters, so the offset gives the month: "Mar" is at 6, and 6 / 3 + 1 =
    // 3.
    const int month = int((std::strstr(kMonths, std::string(date, 3).c_str()) - kMonths) / 3) + 1;
    // The compiler pads a day below 10 with a space, so " 5" becomes "05".
    const std::string day = date[4] == ' ' ? std::string("0") + date[5] : std::string(date + 4, 2);
    return day + "." + IntToStr2(month) + "." + std::string(date + 7, 4);
}

// The logo is as wide as the box: the lines stand under it, in groups apart by a wider gap.
constexpr int kLogoY = 10;
// Offsets from the first line: steps of 15 within a group and 25 between groups.
constexpr int kLineY[8] = {0, 15, 40, 55, 70, 95, 110, 125};

void OnPaint(PProg Me) {
    TAboutData& d = D(Me);
    const TRect& c = Me->ClientRect;
    const int W = c.X2 - c.X1, H = c.Y2 - c.Y1;
    Picture_Paint(d.LogoCtl, (W - ImageWidth(d.Logo)) / 2, kLogoY);
    // Follows the logo's height: a logo 100 high puts the first line at 10 + 100 + 12 = 122.
    const int top = kLogoY + ImageHeight(d.Logo) + 12;
    for (int i = 0; i < 8; ++i) Label_Paint(d.Lines[i], 5, top + kLineY[i], W - 5);
    Button_Paint(d.CloseBtn, W - 90, H - 30, W - 9);
}

void OnClose(PProg Me) {
    // Without data there is nothing to release.
    if (!Me->Data) return;
    FreeRes("biglogo.bmp");
    FreeProgData<TAboutData>(Me);
}

void OnInit(PProg Me) {
    AssignPStr("Кемра: About"_cp866.view(), Me->WinTitle);
    Me->MinX = 450;
    Me->MinY = 335;
    if (!NewProgData<TAboutData>(Me, "AboutApp")) return;
    Me->OnPaint = OnPaint;
    Me->OnClose = OnClose;
    InitWindow(Me, "BlueDlg", wbClose);
    // Draws the frame and background without calling OnPaint, so the controls need not exist yet.
    DrawWindowAni(Me);
    TAboutData& d = D(Me);
    d.Logo = LoadPicRes(kLogo);
    d.LogoCtl = Picture_Create(Me, AsPicture(d.Logo), 0, 0, 1);
    const std::string lines[8] = {
        "Кемра - робоче середовище для DOS"_cp866.str(),
        "Збiрка вiд "_cp866.str() + BuildDate(),
        "Вiкна зi скiнами, елементи керування, меню,"_cp866.str(),
        "довiдка в HTML, шрифти, малюнки i звук"_cp866.str(),
        "у 256 кольорах VESA."_cp866.str(),
        "Для ПК з DOS, картою VGA з VESA i мишею."_cp866.str(),
        "Тексти українською, кодова сторiнка 866."_cp866.str(),
        "Enter або Esc закриває це вiкно."_cp866.str(),
    };
    for (int i = 0; i < 8; ++i) d.Lines[i] = Label_Create(Me, lines[i], nullptr, lsNormal, laCentre);
    d.CloseBtn = Button_Create(Me, "Закрити"_cp866.view(), PicCancel, 1, [](PProg p, PCtl) { CloseProg(p); });
    // One button serves as both default and cancel control.
    Me->DefCtl = d.CloseBtn;
    Me->CancelCtl = d.CloseBtn;
}

}  // namespace

void AboutAppUnitInit() { RegBuiltIn("AboutApp", "Про Кемра"_cp866.view(), "pic\\i_kemra.bmp", OnInit); }

}  // namespace kemra
