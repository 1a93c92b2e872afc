/*
 * Draws one random curve after another by stepping an angle and plotting the point it gives. Step
 * asks the pace how many points are due, and NextPoint evaluates the current curve through
 * PolarPoint, then advances the angle and the count. When a curve is finished, BeginCurve replaces
 * it within the same call. Start must run first, since it stores the screen size the others work
 * with.
 */
#include "shell/programs/savers/Polar.h"

#include <algorithm>
#include <cmath>

#include "shell/graphics/Graphics.h"
#include "shell/graphics/Helpers.h"
#include "shell/kernel/Programs.h"
#include "shell/programs/savers/Savers.h"

namespace kemra {
namespace {

struct TFormulaShape {
    int AFactor, KAddend, StepsFactor;
};

constexpr TFormulaShape kShapes[16] = {
    {3, 0, 14},  {1, 50, 5},   {1, 45, 15}, {2, 20, 20},  {1, 15, 12}, {1, 20, 30}, {5, 15, 17}, {7, 70, 13},
    {4, 60, 11}, {11, 100, 3}, {3, 18, 15}, {3, 200, 10}, {3, 25, 8},  {5, 1, 30},  {1, 70, 8},  {2, 40, 30},
};

// Formula 16 takes the default; 6 does not get here from PolarPoint, which gives it a separate
// exponent for each axis. The result may be infinite or NaN and is left for OnAxis to reject.
double Radius(const TPolarCurve& c, double t) {
    const double K = c.K, A = c.A, B = c.B;
    switch (c.F) {
        case 1: return K * std::exp(t / A);
        case 2: return K * std::cos(A * t);
        case 3: return K * std::sin(t / A);
        case 4: return K * std::log(t / A);
        case 5: return K * std::exp(std::sin(A * t));
        case 7: return K * std::exp(std::cos(A / t));
        case 8: return K * std::cos(std::exp(std::sin(A / t)));
        case 9: return K * std::sin(A * std::log(t));
        case 10: return K * std::cos(std::exp(t) / std::sin(B * t) / A);
        case 11: return K * std::exp(std::cos(A * std::log(B / (t * t))));
        case 12: return K * std::cos(A * t) * std::sin(t / B);
        case 13: return K * std::cos(A * t) / std::sin(t / B);
        case 14: return K * std::sin(t / A) * std::log(A * t) / std::cos(t / B);
        case 15: return K * std::log(t) * std::sin(A * t) * std::cos(t / B);
        default: return K * std::cos(t / A);
    }
}

// The coordinate when it is on the screen: compared before rounding, so no value can overflow.
bool OnAxis(double centre, double offset, int max, int& out) {
    // The test is made on the double because converting an out-of-range double to int is
    // undefined. An offset sum of -0.4 rounds to zero and is kept, -0.5 rounds to -1 and is not.
    const double v = std::round(centre + offset);
    if (!(v >= 0 && v <= max)) return false;  // also NaN
    out = int(v);
    return true;
}

// The saver's state.
TPolarCurve Curve;
int ScreenX = 0, ScreenY = 0;  // the screen size kept at start
double T = 0.01;
int N = 0;
int FirstX = -1, FirstY = -1;  // the first point, when it was on the screen
int CurveCount = 0;
TSaverPace Pace;

void BeginCurve() {
    // The count runs from 0 to 7, so the screen is cleared before every eighth curve and the
    // others draw over what is there.
    if (CurveCount == 0) Bar(0, 0, ScreenX, ScreenY, 224);
    Curve = NewPolarCurve(ScreenX, ScreenY);
    CurveCount = CurveCount == 7 ? 0 : CurveCount + 1;
    T = 0.01;
    N = 0;
    FirstX = FirstY = -1;
}

// One point of the curve; true when it was drawn.
bool NextPoint() {
    int x = 0, y = 0;
    const bool on = PolarPoint(Curve, T, ScreenX, ScreenY, x, y);
    T += 0.01;
    ++N;
    if (N == 1 && on) FirstX = x, FirstY = y;
    if (on) PutPixel(x, y, uint32_t(Curve.Color));
    // A return to the first pixel closes the curve. The wait of 300 points is needed because steps
    // of 0.01 can put neighbouring points on the same pixel at the very start.
    if (N > Curve.Steps || (on && N > 300 && x == FirstX && y == FirstY)) BeginCurve();
    return on;
}

void Start() {
    ScreenX = MaxX;
    ScreenY = MaxY;
    CurveCount = 0;
    BeginCurve();
    Pace.Start(30, 1, 60);
}

void Step() {
    // Points off the screen pass without taking a point's time; a bound keeps the step short.
    int budget = 4000;
    for (int n = Pace.Due(); n > 0 && budget > 0; --n)
        while (budget-- > 0 && !NextPoint()) {}
}

}  // namespace

TPolarCurve NewPolarCurve(int MaxX, int MaxY) {
    TPolarCurve c;
    c.Steps = 200;
    c.K = 1;
    c.Color = 1 + Random(14);
    c.A = 2 + Random(8);
    c.B = 2 + Random(8);
    c.F = 1 + Random(16);
    c.CX = Random(MaxX);
    c.CY = Random(MaxY);
    // K takes the larger of A and B before A is scaled. With F 2, A 5 and B 3, K becomes 5 and
    // then 55, A stays 5 and Steps becomes 1000.
    c.K *= std::max(c.A, c.B);
    const TFormulaShape& s = kShapes[c.F - 1];
    c.A *= s.AFactor;
    c.K += s.KAddend;
    c.Steps *= s.StepsFactor;
    return c;
}

bool PolarPoint(const TPolarCurve& C, double t, int MaxX, int MaxY, int& X, int& Y) {
    if (C.F == 6) {
        const double k = C.K, a = C.A;
        return OnAxis(C.CX, k * std::exp(std::cos(t / a)), MaxX, X) &&
               OnAxis(C.CY, k * std::exp(std::sin(t / a)), MaxY, Y);
    }
    const double r = Radius(C, t);
    return OnAxis(C.CX, r * std::cos(t), MaxX, X) && OnAxis(C.CY, r * std::sin(t), MaxY, Y);
}

void RegPolarSaver() { RegScrSaver("Polar", Start, Step); }

}  // namespace kemra
