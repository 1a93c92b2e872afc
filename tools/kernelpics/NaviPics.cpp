// The navigation panel's pictures: the computer at the head of the path, the search, back, favourites
// and go buttons (the go arrow is the program wizard's too), and the panel's own picture for the main
// menu.
#include <cmath>
#include <vector>

#include "tools/kernelpics/Canvas.h"
#include "tools/kernelpics/Files.h"

namespace kernelpics {

namespace {

const Colour kWhite{255, 255, 255}, kDark{60, 62, 74}, kEdge{96, 100, 116}, kGrey{150, 150, 160}, kLight{210, 214, 224},
    kSky{120, 176, 240}, kBlue{40, 96, 200}, kDeepGreen{20, 100, 36}, kGreen{80, 200, 90}, kGold{200, 140, 20},
    kYellow{250, 220, 60}, kRed{220, 40, 40};

// A screen on a desk-top case with its drive slot.
void ComputerIcon(Canvas& c) {
    c.RoundRect(2, 0.5f, 14, 9.5f, 1, kDark);
    c.Rect(3.1f, 1.6f, 12.9f, 8.4f, kSky);
    c.Polygon({{3.1f, 8.4f}, {6.5f, 5}, {8.5f, 7}, {10.5f, 5.3f}, {12.9f, 7.6f}, {12.9f, 8.4f}}, kBlue, 0.7f);
    c.Rect(6.5f, 9.5f, 9.5f, 11, kEdge);
    c.RoundRect(0.5f, 11, 15.5f, 15.5f, 1, kDark);
    c.Rect(1.4f, 11.9f, 14.6f, 14.6f, kLight);
    c.Rect(2.5f, 12.8f, 7.5f, 13.6f, kEdge);
    c.Ellipse(13, 13.2f, 0.9f, 0.9f, Colour{40, 160, 64});
}

// A magnifying glass: a ring with a glassy centre and a dark handle.
void SearchIcon(Canvas& c) {
    c.Line(9.8f, 9.8f, 14.8f, 14.8f, 3.2f, kDark);
    c.Ellipse(6.5f, 6.5f, 5.8f, 5.8f, kDark);
    c.Ellipse(6.5f, 6.5f, 4.4f, 4.4f, Colour{200, 228, 255});
    c.Ellipse(5.2f, 5, 1.6f, 1.2f, kWhite, 0.8f);
}

// An arrow along the row, in two greens: left (back) or right (go).
void RowArrow(Canvas& c, bool Left) {
    auto x = [Left](float v) { return Left ? 16 - v : v; };
    auto arrow = [&](float Tail, float Neck, float Tip, float Half, float Shaft, Colour Ink) {
        c.Polygon({{x(Tail), 8 - Shaft},
                   {x(Neck), 8 - Shaft},
                   {x(Neck), 8 - Half},
                   {x(Tip), 8},
                   {x(Neck), 8 + Half},
                   {x(Neck), 8 + Shaft},
                   {x(Tail), 8 + Shaft}},
                  Ink);
    };
    arrow(1, 8, 15.2f, 6.8f, 2.8f, kDeepGreen);
    arrow(2, 8.8f, 13.4f, 4.9f, 1.9f, kGreen);
}
void BackIcon(Canvas& c) { RowArrow(c, true); }
// "Почати пошук", and the program wizard's "make" button too.
void GoIcon(Canvas& c) { RowArrow(c, false); }

// A five-pointed star, gold with a lighter face.
void FavorIcon(Canvas& c) {
    c.Polygon(Star(8, 8.6f, 8, 3.4f), kGold);
    c.Polygon(Star(8, 8.6f, 6.1f, 2.6f), kYellow);
}

// A compass: a ring with its needle, north red.
void NaviIcon(Canvas& c) {
    c.Ellipse(8, 8, 7.5f, 7.5f, kDark);
    c.Ellipse(8, 8, 6.3f, 6.3f, kWhite);
    for (int i = 0; i < 4; ++i) {
        const float a = float(i) * 1.5707963f;
        c.Line(8 + 5.1f * std::cos(a), 8 + 5.1f * std::sin(a), 8 + 6.1f * std::cos(a), 8 + 6.1f * std::sin(a), 0.9f,
               kGrey);
    }
    c.Polygon({{8, 1.8f}, {10.2f, 8}, {5.8f, 8}}, kRed);
    c.Polygon({{8, 14.2f}, {10.2f, 8}, {5.8f, 8}}, kBlue);
    c.Ellipse(8, 8, 1.2f, 1.2f, kDark);
}

}  // namespace

std::vector<PictureFile> DrawNaviPictures(const picgen::Palette256& pal) {
    return DrawSmallPictures(pal, {{"comp", ComputerIcon},
                                   {"b_search", SearchIcon},
                                   {"b_back", BackIcon},
                                   {"b_go", GoIcon},
                                   {"b_favor", FavorIcon},
                                   {"i_navi", NaviIcon}});
}

}  // namespace kernelpics
