#include "tools/kernelpics/TanksPics.h"

#include <string>

#include "tools/kernelpics/Canvas.h"

namespace kernelpics {

namespace {

const Colour kWhite{255, 255, 255}, kBlack{0, 0, 0}, kTrack{44, 46, 54}, kWheel{150, 152, 160}, kSteel{210, 212, 220};

// The palette entries the game gives players 1 to 9.
constexpr int kPlayerIndex[9] = {9, 12, 10, 14, 13, 11, 6, 5, 3};

Colour Entry(const picgen::Palette256& pal, int i) {
    const picgen::Rgb& e = pal[std::size_t(i)];
    return Colour{float(e.R), float(e.G), float(e.B)};
}

// A tank seen from the side, facing right with its barrel raised, its tracks at the bottom of the
// canvas; X, Y its top left corner, Scale 1 for a picture 22 x 13.
void Tank(Canvas& c, float X, float Y, float Scale, Colour body) {
    const auto x = [&](float v) { return X + v * Scale; };
    const auto y = [&](float v) { return Y + v * Scale; };
    const Colour light = Mix(body, kWhite, 0.45f), dark = Mix(body, kBlack, 0.45f);
    // The barrel first, so that the turret covers its root.
    c.Line(x(11), y(4.2f), x(21.3f), y(0.8f), 1.7f * Scale, kTrack);
    c.Line(x(11), y(4.2f), x(21), y(0.9f), 0.9f * Scale, kSteel);
    // Turret and hull, lit from above.
    c.Ellipse(x(9.5f), y(5.6f), 4.3f * Scale, 3.3f * Scale, dark);
    c.Ellipse(x(9.5f), y(5.4f), 3.6f * Scale, 2.7f * Scale, body);
    c.Ellipse(x(8.6f), y(4.5f), 1.6f * Scale, 1.0f * Scale, light, 0.8f);
    c.Polygon({{x(1), y(6.2f)}, {x(21), y(6.2f)}, {x(19.2f), y(9.4f)}, {x(2.6f), y(9.4f)}}, dark);
    c.Polygon({{x(1.6f), y(6.6f)}, {x(20.3f), y(6.6f)}, {x(19.4f), y(8.2f)}, {x(2.4f), y(8.2f)}}, body);
    c.Rect(x(2), y(6.6f), x(20), y(7.2f), light, 0.7f);
    // Tracks with their wheels.
    c.RoundRect(x(1.2f), y(9), x(20.8f), y(13), 2 * Scale, kTrack);
    for (int i = 0; i < 5; ++i) c.Ellipse(x(4 + i * 3.5f), y(11), 1.2f * Scale, 1.2f * Scale, kWheel);
}

}  // namespace

std::vector<PictureFile> DrawTanksIcon(const picgen::Palette256& pal) {
    // A night field: a hill, a tank on it, and the arc of its shell ending in a burst.
    Canvas c(16, 16, 4);
    c.RoundRect(0.5f, 0.5f, 15.5f, 15.5f, 1.5f, Colour{16, 20, 44});
    c.Fill([](float px,
              float py) { return px > 0.6f && px < 15.4f && py < 15.4f && py > 11.6f + 0.05f * (px - 5) * (px - 5); },
           [](float, float py) {
               return Mix(Colour{170, 172, 182}, Colour{96, 98, 108}, (py - 11) / 4);
           });
    c.Line(11, 7.6f, 12.2f, 5.8f, 1.1f, Colour{175, 255, 255});
    c.Ellipse(13.1f, 4.2f, 2.4f, 2.4f, Colour{250, 150, 30});
    c.Ellipse(13.1f, 4.2f, 1.3f, 1.3f, Colour{255, 240, 90});
    Tank(c, 0.6f, 8.2f, 0.47f, Entry(pal, kPlayerIndex[2]));
    return {{"i_tanks", c.ToIndexed(pal, false)}};
}

std::vector<PictureFile> DrawTankPictures(const picgen::Palette256& pal) {
    std::vector<PictureFile> out;
    for (int i = 0; i < 9; ++i) {
        Canvas c(22, 14, 4);
        Tank(c, 0, 0.5f, 1, Entry(pal, kPlayerIndex[i]));
        out.push_back({"tank" + std::to_string(i + 1), c.ToIndexed(pal, false)});
    }
    return out;
}

}  // namespace kernelpics
