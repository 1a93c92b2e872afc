// "Surface3D": a 19 x 19 grid of points rippling like water, seen at a slant.
#include <array>
#include <cmath>

#include "shell/graphics/Graphics.h"
#include "shell/graphics/Vesa.h"
#include "shell/kernel/Programs.h"
#include "shell/programs/savers/Savers.h"

namespace kemra {
namespace {

struct TOffset {
    int16_t DX = 0, DY = 0;  // where the point was drawn last, from the centre
};

double Phase = 0;
int CX = 0, CY = 0;
std::array<std::array<TOffset, 19>, 19> Grid;
TSaverPace Pace;

void Frame() {
    for (int i = -9; i <= 9; ++i)
        for (int j = -9; j <= 9; ++j) {
            TOffset& o = Grid[i + 9][j + 9];
            // The erased place gets 0, not the background: the surface leaves a faint trace.
            VesaPutPixel(CX + o.DX, CY + o.DY, 0);
            const double x = j / 2.0, y = i / 2.0;
            const double h = 2 * std::cos(std::sqrt(x * x + y * y) - Phase);
            o.DX = int16_t(std::lround((j + i) * 15.0));
            o.DY = int16_t(std::lround((j - i - h) * 15.0 / 2));
            VesaPutPixel(CX + o.DX, CY + o.DY, uint8_t(std::lround(h * 5.5) + 212));
        }
    Phase += 0.2;
}

void Start() {
    Phase = 0;
    CX = MaxX / 2;
    CY = (MaxY * 2) / 3;
    Grid = {};
    Bar(0, 0, MaxX, MaxY, 224);
    Pace.Start(1, 1, 2);
}

void Step() { Pace.Run(Frame); }

}  // namespace

void RegSurfaceSaver() { RegScrSaver("Surface3D", Start, Step); }

}  // namespace kemra
