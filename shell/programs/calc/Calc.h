// The calculator: a display and a fixed grid of buttons for the four operations, sine, cosine and
// tangent. It evaluates strictly from left to right; the display's text is the value every
// operation reads (a text that is no number, such as "Error", counts as 0).
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "shell/kernel/KernelOps.h"

namespace kemra {

struct TCalcData {
    PCtl Display = nullptr;
    std::array<PCtl, 10> Digit{};
    PCtl PlusBtn = nullptr, MinusBtn = nullptr, MulBtn = nullptr, DivBtn = nullptr;
    PCtl EqualBtn = nullptr, PointBtn = nullptr, ClearBtn = nullptr, SinBtn = nullptr, CosBtn = nullptr,
         TgBtn = nullptr;
    bool NewEntry = false;  // the next digit or point starts a new number
    char PendingOp = 0;     // 0, or the operator waiting for its second operand
    double Acc = 0;
    double Operand = 0;
};

// Fixed notation with 10 decimals, trailing zeros and a trailing point dropped (2.5, 3, -0.25);
// "Error" for a value that is no finite number or does not fit the 21-character field.
std::string CalcFormat(double X);
// The display text as a number: 0 for a text that is not one whole.
double CalcValue(std::string_view Text);

// Registers "Calc" with its main-menu title.
void CalcUnitInit();

}  // namespace kemra
