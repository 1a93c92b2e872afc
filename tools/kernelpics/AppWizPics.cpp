// The program wizard's pictures: its icon and the faint picture behind the labels of its first page
// (its "make" button shows the navigation panel's go arrow, pic\b_go.bmp).
#include <cmath>
#include <vector>

#include "tools/kernelpics/Canvas.h"
#include "tools/kernelpics/Files.h"

namespace kernelpics {

namespace {

const Colour kDark{60, 62, 74}, kBlue{40, 96, 200}, kRed{220, 40, 40}, kWindow{224, 228, 236}, kGold{250, 210, 60},
    kGoldEdge{170, 120, 20}, kWhite{255, 255, 255};

// A small four-rayed sparkle.
void Sparkle(Canvas& c, float x, float y, float s, Colour col, float alpha = 1) {
    c.Polygon({{x, y - s},
               {x + s * 0.28f, y - s * 0.28f},
               {x + s, y},
               {x + s * 0.28f, y + s * 0.28f},
               {x, y + s},
               {x - s * 0.28f, y + s * 0.28f},
               {x - s, y},
               {x - s * 0.28f, y - s * 0.28f}},
              col, alpha);
}

// A wand from (x1, y1) to its tip (x2, y2): a dark stick with a white end.
void Wand(Canvas& c, float x1, float y1, float x2, float y2, float w, Colour stick, Colour tip) {
    c.Line(x1, y1, x2, y2, w, stick);
    const float tx = x1 + (x2 - x1) * 0.78f, ty = y1 + (y2 - y1) * 0.78f;
    c.Line(tx, ty, x2, y2, w * 0.8f, tip);
}

// The icon: a program's window with a wand over it and a star where the wand touches.
void WizardIcon(Canvas& c) {
    c.RoundRect(0.5f, 3.5f, 12.5f, 15.5f, 1.2f, kDark);
    c.Rect(1.3f, 4.3f, 11.7f, 6.6f, kBlue);
    c.Rect(9, 4.8f, 11, 6.1f, kRed);
    c.Rect(1.3f, 6.6f, 11.7f, 14.7f, kWindow);
    c.Rect(2.8f, 8.4f, 8.5f, 9.4f, Colour{150, 150, 160});
    c.Rect(2.8f, 10.8f, 6.8f, 11.8f, Colour{150, 150, 160});
    Wand(c, 6, 15, 12.6f, 4.6f, 1.7f, kDark, kWhite);
    c.Polygon(Star(12.2f, 4, 3.7f, 1.6f), kGoldEdge);
    c.Polygon(Star(12.2f, 4, 2.8f, 1.2f), kGold);
}

// Behind the first page's labels (dark text on the window's grey): a large wand whose star trails
// sparkles down the column, in tints only a little lighter than the grey so the labels stay clear.
void WizardBackdrop(Canvas& c) {
    const float W = float(c.Width()), H = float(c.Height());
    const Colour pale{196, 200, 212}, paler{204, 208, 218}, star{216, 210, 178};
    // The trail: sparkles of falling size along a gentle curve from the star.
    for (int i = 0; i < 9; ++i) {
        const float t = i / 8.0f;
        const float x = W * (0.70f - 0.45f * t) + 10 * std::sin(t * 5), y = 52 + t * (H - 70);
        Sparkle(c, x, y, 7 - 4 * t, paler);
    }
    for (int i = 0; i < 6; ++i) {
        const float t = (i + 0.5f) / 6;
        c.Ellipse(W * (0.30f + 0.5f * t) - 8 * std::cos(t * 4), 70 + t * (H - 90), 1.6f, 1.6f, paler);
    }
    // The wand, from the lower left to the star at the top right.
    c.Line(14, H - 14, W - 34, 46, 7, pale);
    c.Line(W * 0.68f, 70, W - 34, 46, 6, paler);
    c.Polygon(Star(W - 30, 36, 27, 11, 0.12f), pale);
    c.Polygon(Star(W - 30, 36, 21, 8.5f, 0.12f), star);
    Sparkle(c, W - 8, 8, 6, paler);
    Sparkle(c, W - 62, 14, 4.5f, paler);
}

}  // namespace

std::vector<PictureFile> DrawAppWizPictures(const picgen::Palette256& pal) {
    std::vector<PictureFile> out;
    Canvas icon(16, 16, 4), backdrop(135, 210, 4);
    WizardIcon(icon);
    WizardBackdrop(backdrop);
    out.push_back({"i_appwiz", icon.ToIndexed(pal, false)});
    out.push_back({"w_appwiz", backdrop.ToIndexed(pal, false)});
    return out;
}

}  // namespace kernelpics
