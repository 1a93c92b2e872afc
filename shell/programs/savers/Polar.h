// "Polar": curves given in polar form drawn point by point, a new random one whenever one is done.
#pragma once

namespace kemra {

struct TPolarCurve {
    int F = 1;         // the formula, 1..16
    int A = 2, B = 2;  // shape parameters
    int K = 1;         // the radius factor
    int CX = 0, CY = 0;
    int Color = 1;
    int Steps = 200;  // the most points the curve may have
};

// A new random curve for a screen of MaxX x MaxY (the largest coordinates).
TPolarCurve NewPolarCurve(int MaxX, int MaxY);

// The curve's point at the angle t. False when it lies off the screen, or the formula gives no
// finite number there: a radius that grows without bound never reaches an integer coordinate.
bool PolarPoint(const TPolarCurve& C, double t, int MaxX, int MaxY, int& X, int& Y);

}  // namespace kemra
