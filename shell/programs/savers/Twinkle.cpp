// "Black": a dark screen with points that light up, flare into small crosses and go out again.
#include <array>

#include "shell/graphics/Graphics.h"
#include "shell/graphics/Helpers.h"
#include "shell/kernel/Programs.h"
#include "shell/programs/savers/Savers.h"

namespace kemra {
namespace {

struct TPoint {
    // Phase is the point's clock: Frame adds one per call, draws nothing below -1, and lights or
    // erases one part of the cross at each step from -1 to 8.
    int16_t X = 0, Y = 0, Color = 0, Phase = 0;
};

std::array<TPoint, 45> Points;
TSaverPace Pace;

void NewPoint(TPoint& p) {
    // The offset of 1 keeps the cross's pixels at X - 1 and Y - 1 from going negative.
    p.X = int16_t(1 + Random(MaxX - 1));
    p.Y = int16_t(1 + Random(MaxY - 1));
    p.Color = int16_t(1 + Random(5));
    // Negative starts stagger the points: from -5, four frames draw nothing and the fifth, at -1,
    // lights the centre.
    p.Phase = int16_t(-Random(21));
}

void Orthogonal(const TPoint& p, int c) {
    PutPixel(p.X - 1, p.Y, c);
    PutPixel(p.X + 1, p.Y, c);
    PutPixel(p.X, p.Y - 1, c);
    PutPixel(p.X, p.Y + 1, c);
}

void Diagonal(const TPoint& p, int c) {
    PutPixel(p.X - 1, p.Y - 1, c);
    PutPixel(p.X + 1, p.Y - 1, c);
    PutPixel(p.X - 1, p.Y + 1, c);
    PutPixel(p.X + 1, p.Y + 1, c);
}

void Frame() {
    for (TPoint& p : Points) {
        switch (p.Phase) {
            case -1:
            case 7: PutPixel(p.X, p.Y, p.Color); break;
            // Colour + 8 marks a peak: a point of colour 3 shows its centre in 11 here and its
            // arms in 11 at phase 2.
            case 0: PutPixel(p.X, p.Y, p.Color + 8); break;
            case 1:
            case 5: Orthogonal(p, p.Color); break;
            case 2: Orthogonal(p, p.Color + 8); break;
            case 3: Diagonal(p, p.Color); break;
            case 4: Diagonal(p, 0); break;
            case 6: Orthogonal(p, 0); break;
            case 8:
                PutPixel(p.X, p.Y, 0);
                NewPoint(p);
                // Skips the increment below, so the new point keeps the phase it was just given.
                continue;
            default: break;
        }
        ++p.Phase;
    }
}

void Start() {
    Bar(0, 0, MaxX, MaxY, 224);
    for (TPoint& p : Points) NewPoint(p);
    Pace.Start(1, 1, 2);
}

void Step() { Pace.Run(Frame); }

}  // namespace

void RegTwinkleSaver() { RegScrSaver("Black", Start, Step); }

}  // namespace kemra
