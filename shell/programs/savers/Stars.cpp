// "Stars": a flight through a star field; grey stars brighten as they come closer, a few coloured
// ones among them.
#include <array>
#include <cmath>

#include "shell/graphics/Graphics.h"
#include "shell/graphics/Helpers.h"
#include "shell/kernel/Programs.h"
#include "shell/programs/savers/Savers.h"

namespace kemra {
namespace {

struct TStar {
    // Position and velocity times 32; 32-bit, so that large screens do not overflow them.
    int32_t X32 = 0, Y32 = 0, VX = 0, VY = 0;
    uint8_t Color = 0;
    int16_t Period = 0, Count = 0;
};

std::array<TStar, 300> Stars;
TSaverPace Pace;

void NewStar(TStar& s) {
    const int v = 18 + Random(18);
    const double a = Random(628) / 100.0;
    s.VX = int32_t(std::lround(std::cos(a) * v));
    s.VY = int32_t(std::lround(std::sin(a) * v));
    // The star starts some frames out along its path, so the field is full from the first frame.
    const int o = Random(MaxX / 9);
    s.X32 = s.VX * o + (MaxX / 2) * 32;
    s.Y32 = s.VY * o + (MaxY / 2) * 32;
    if (Random(21) == 3) {
        s.Color = uint8_t(32 + Random(192));
        s.Period = int16_t(v);
    } else {
        s.Color = 228;
        s.Period = int16_t(42 - v);
    }
    s.Count = 0;
}

bool Inside(const TStar& s) {
    const int x = s.X32 / 32, y = s.Y32 / 32;
    return s.X32 >= 0 && s.Y32 >= 0 && x <= MaxX && y <= MaxY;
}

void Frame() {
    for (TStar& s : Stars) {
        PutPixel(s.X32 / 32, s.Y32 / 32, 224);
        s.X32 += s.VX;
        s.Y32 += s.VY;
        if (!Inside(s)) NewStar(s);
        PutPixel(s.X32 / 32, s.Y32 / 32, s.Color);
        if (++s.Count >= s.Period && s.Color != 255) {
            ++s.Color;
            s.Count = 0;
        }
    }
}

void Start() {
    Bar(0, 0, MaxX, MaxY, 224);
    for (TStar& s : Stars) NewStar(s);
    Pace.Start(2, 1, 4);
}

void Step() { Pace.Run(Frame); }

}  // namespace

void RegStarsSaver() { RegScrSaver("Stars", Start, Step); }

}  // namespace kemra
