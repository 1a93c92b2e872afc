// "Rain": drops falling on a pond, each a ring that widens and fades; later drops lie lower and
// start brighter, so the pond has depth.
#include <algorithm>
#include <array>

#include "shell/graphics/Graphics.h"
#include "shell/graphics/Helpers.h"
#include "shell/kernel/Programs.h"
#include "shell/programs/savers/Savers.h"

namespace kemra {
namespace {

struct TDrop {
    int16_t X = 0, Y = 0, R = 0;
    uint8_t Color = 0;
};

std::array<TDrop, 45> Drops;
int S = 0;  // the shade of the next drop, 0..28
TSaverPace Pace;

void NewDrop(TDrop& d) {
    const int k = S;
    S = S == 28 ? 0 : S + 1;
    const int c = (2 * k) / 3;
    d.X = int16_t(1 + Random(MaxX - 2 * c));
    const int y = (k * MaxY) / 60 + MaxY / 2 + Random(40) - 20;
    d.Y = int16_t(std::clamp(y, MaxY / 2, std::max(MaxY / 2, MaxY - c)));
    d.R = 2;
    d.Color = uint8_t(228 + c);
}

void Frame() {
    for (TDrop& d : Drops) {
        Ellipse(d.X, d.Y, 2 * d.R, d.R, 224);
        --d.Color;
        ++d.R;
        if (d.Color > 224) Ellipse(d.X, d.Y, 2 * d.R, d.R, d.Color);
        else NewDrop(d);
    }
}

void Start() {
    Bar(0, 0, MaxX, MaxY, 224);
    S = 0;
    for (TDrop& d : Drops) NewDrop(d);
    Pace.Start(1, 2, 2);
}

void Step() { Pace.Run(Frame); }

}  // namespace

void RegRainSaver() { RegScrSaver("Rain", Start, Step); }

}  // namespace kemra
