/*
 * Turns button clicks and key presses into arithmetic, with the display text as the working value.
 * Keys press the matching button, so both ways run the same click handlers. An operator stores the
 * display in Acc and waits in PendingOp; the next operator or "=" makes Evaluate read the second
 * operand from the display and show the result. NewEntry tells OnDigit to start a fresh number
 * instead of adding to the one shown.
 */
#include "shell/programs/calc/Calc.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Cp866.h"
#include "shell/kernel/ProgData.h"
#include "shell/controls/Buttons.h"

namespace kemra {

using namespace platform::literals;

namespace {

// What the display holds: a longer result is shown as "Error" rather than cut, and a longer entry
// takes no more digits.
constexpr std::size_t kDisplayChars = 20;
constexpr const char* kError = "Error";

TCalcData& D(PProg Me) { return *static_cast<TCalcData*>(Me->Data); }

std::string DisplayText(PProg Me) { return Label_GetText(D(Me).Display); }
void Show(PProg Me, std::string_view Text) { Label_SetText(D(Me).Display, Text); }

// The character after a caption's leading blank: what the button means.
char MeaningOf(PCtl Btn) {
    const std::string caption = Button_GetCaption(Btn);
    return caption.size() > 1 ? caption[1] : 0;
}

void OnDigit(PProg Me, PCtl Sender) {
    TCalcData& d = D(Me);
    std::string t = DisplayText(Me);
    if (d.NewEntry) {
        t = "0";
        d.NewEntry = false;
    }
    std::string digit(1, MeaningOf(Sender));
    if (digit == "." && t.find('.') != std::string::npos) digit.clear();
    // A lone "0" gives way to a digit but stays before a point: "007" becomes "7", while "." after
    // a result gives "0.".
    if (t == "0" && digit != ".") t.clear();
    if (t.size() + digit.size() > kDisplayChars) return;
    Show(Me, t + digit);
}

void Evaluate(PProg Me) {
    TCalcData& d = D(Me);
    if (!d.PendingOp) return;
    // The operand is whatever the display shows, so "2+=" takes 2 twice and gives 4.
    d.Operand = CalcValue(DisplayText(Me));
    d.NewEntry = true;
    const char op = d.PendingOp;
    // Cleared before the calculation, so a refused division leaves nothing waiting either.
    d.PendingOp = 0;
    double r = 0;
    switch (op) {
        case '+': r = d.Acc + d.Operand; break;
        case '-': r = d.Acc - d.Operand; break;
        case '*': r = d.Acc * d.Operand; break;
        default:
            // Only a division has no result for a zero operand.
            if (d.Operand == 0) return Show(Me, kError);
            r = d.Acc / d.Operand;
    }
    Show(Me, CalcFormat(r));
}

void OnOperator(PProg Me, PCtl Sender) {
    TCalcData& d = D(Me);
    if (d.PendingOp) Evaluate(Me);
    // Read after Evaluate, so in "2+3*4" the "*" first shows 5 and then stores it. The value comes
    // back from the text, rounded to 10 decimals: "1/3*3=" shows 0.9999999999.
    d.Acc = CalcValue(DisplayText(Me));
    d.PendingOp = MeaningOf(Sender);
    d.NewEntry = true;
}

void OnEqual(PProg Me, PCtl) { Evaluate(Me); }

void OnClear(PProg Me, PCtl) {
    TCalcData& d = D(Me);
    d.Acc = d.Operand = 0;
    // No fresh entry is needed here, as OnDigit replaces a lone "0" anyway.
    d.NewEntry = false;
    d.PendingOp = 0;
    Show(Me, "0");
}

// Sine, cosine and tangent of the display in radians; a pending operator stays pending.
void OnFunction(PProg Me, PCtl Sender) {
    TCalcData& d = D(Me);
    const double x = CalcValue(DisplayText(Me));
    d.NewEntry = true;
    const std::string caption = Button_GetCaption(Sender);
    if (caption == " Sin") return Show(Me, CalcFormat(std::sin(x)));
    if (caption == " Cos") return Show(Me, CalcFormat(std::cos(x)));
    // What is neither sine nor cosine is the tangent, which grows without bound where the cosine
    // nears 0, as at 1.5707963.
    if (std::fabs(std::cos(x)) < 0.000001) return Show(Me, kError);
    Show(Me, CalcFormat(std::sin(x) / std::cos(x)));
}

bool OnKey(PProg Me, char Key, char) {
    TCalcData& d = D(Me);
    PCtl btn = nullptr;
    if (Key >= '0' && Key <= '9') btn = d.Digit[Key - '0'];
    switch (Key) {
        case '+': btn = d.PlusBtn; break;
        case '-': btn = d.MinusBtn; break;
        case '*': btn = d.MulBtn; break;
        case '/': btn = d.DivBtn; break;
        case '=': btn = d.EqualBtn; break;
        case '.': btn = d.PointBtn; break;
        case 'c':
        case 'C': btn = d.ClearBtn; break;
        default: break;
    }
    if (!btn) return false;
    PressCtl(Me, btn);
    return true;
}

void OnPaint(PProg Me) {
    TCalcData& d = D(Me);
    Label_Paint(d.Display, 12, 10, 175);
    Button_Paint(d.ClearBtn, 12, 40, 65);
    // The last column holds the function buttons and is 43 pixels wide against 23 for the others;
    // its bottom cell is empty and skipped.
    static constexpr int kX[] = {12, 42, 72, 102, 132}, kX2[] = {35, 65, 95, 125, 175}, kY[] = {67, 97, 127, 157};
    const PCtl grid[4][5] = {{d.Digit[7], d.Digit[8], d.Digit[9], d.PlusBtn, d.SinBtn},
                             {d.Digit[4], d.Digit[5], d.Digit[6], d.MinusBtn, d.CosBtn},
                             {d.Digit[1], d.Digit[2], d.Digit[3], d.MulBtn, d.TgBtn},
                             {d.PointBtn, d.Digit[0], d.EqualBtn, d.DivBtn, nullptr}};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col)
            if (grid[row][col]) Button_Paint(grid[row][col], kX[col], kY[row], kX2[col]);
}

void OnClose(PProg Me) { FreeProgData<TCalcData>(Me); }

void OnInit(PProg Me) {
    AssignPStr("Calculator", Me->WinTitle);
    Me->MinX = 187;
    Me->MinY = 190;
    // The handlers read Me->Data through D, so they are set once the data exists; on failure the
    // window is not built.
    if (!NewProgData<TCalcData>(Me, "Calc")) return;
    Me->OnPaint = OnPaint;
    Me->OnClose = OnClose;
    Me->OnKey = OnKey;
    InitWindow(Me, "BlueDlg", wbClose);
    DrawWindowAni(Me);
    TCalcData& d = D(Me);
    d.Display = Label_Create(Me, "0", nullptr, lsBoxed, laRight);
    // Captions need their leading blank: MeaningOf reads the second character, and OnFunction
    // compares the whole text.
    auto button = [&](std::string_view caption, TCtlNotify click) {
        return Button_Create(Me, caption, nullptr, 1, click);
    };
    for (int i = 0; i < 10; ++i) d.Digit[i] = button(" " + std::to_string(i), OnDigit);
    d.PlusBtn = button(" +", OnOperator);
    d.MinusBtn = button(" -", OnOperator);
    d.MulBtn = button(" *", OnOperator);
    d.DivBtn = button(" /", OnOperator);
    d.PointBtn = button(" .", OnDigit);
    d.EqualBtn = button(" =", OnEqual);
    d.ClearBtn = button(" C", OnClear);
    d.SinBtn = button(" Sin", OnFunction);
    d.CosBtn = button(" Cos", OnFunction);
    d.TgBtn = button(" Tg", OnFunction);
    Me->DefCtl = d.EqualBtn;
    Me->CancelCtl = d.ClearBtn;
    Me->FocusCtl = nullptr;
}

}  // namespace

std::string CalcFormat(double X) {
    if (!std::isfinite(X)) return kError;
    // The longest finite double takes 309 digits, a sign, a point and 10 decimals, 321 characters
    // in all, so nothing is cut here.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%21.10f", X);
    std::string s(buf);
    s.erase(0, s.find_first_not_of(' '));
    while (!s.empty() && s.back() == '0') s.pop_back();
    // Dropping zeros stops at the point, so 10.0000000000 becomes "10." and then "10", keeping its
    // own zero.
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";  // a tiny negative result
    return s.size() > kDisplayChars ? kError : s;
}

double CalcValue(std::string_view Text) {
    const std::string s(Text);
    // strtod skips leading blanks, so a padded text has to be refused here; the end check below
    // refuses trailing characters, as in "5x".
    if (s.empty() || s.front() == ' ') return 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(v) ? v : 0;
}

void CalcUnitInit() { RegBuiltIn("Calc", "Калькулятор"_cp866.view(), "pic\\i_calc.bmp", OnInit); }

}  // namespace kemra
