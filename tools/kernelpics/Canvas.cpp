/*
 * Draws shapes on an oversampled canvas and reduces the result to an image in a 256-colour
 * palette. Most shapes pass Fill a test for being inside and a colour, while Coverage sends a
 * ready mask straight to Blend. Samples keep a colour and an opacity, and later shapes mix over
 * earlier ones, so call order matters. ToIndexed then averages the samples of a pixel and lets
 * Nearest pick the palette entry.
 */
#include "tools/kernelpics/Canvas.h"
#include "tools/kernelpics/Files.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kernelpics {

// t = 0 gives a and t = 1 gives b; t is not clamped. From 100 to 200 with t = 0.25 the result is
// 125.
Colour Mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Ten points 36 degrees apart, outer radius R at even steps and inner radius r at odd ones. With
// Turn, in radians, at 0 the first point lies at cy - R, the top of the star.
std::vector<Pt> Star(float cx, float cy, float R, float r, float Turn) {
    std::vector<Pt> pts;
    for (int i = 0; i < 10; ++i) {
        const float a = Turn + float(M_PI) * (-0.5f + float(i) / 5), rad = i % 2 ? r : R;
        pts.push_back({cx + rad * std::cos(a), cy + rad * std::sin(a)});
    }
    return pts;
}

// The opacities take their size from c_, so c_ must be declared before a_ in the class. Opacity 0
// marks a sample as undrawn.
Canvas::Canvas(int w, int h, int s) : w_(w), h_(h), s_(s), c_(std::size_t(w) * h * s * s), a_(c_.size(), 0.f) {}

void Canvas::Blend(int i, Colour c, float alpha) {
    const float a = a_[std::size_t(i)];
    // An undrawn sample has no colour worth mixing, so it takes the new one whole and only its
    // opacity records the alpha. Opacity 0.5 covered with alpha 0.5 becomes 0.75.
    c_[std::size_t(i)] = a == 0 ? c : Mix(c_[std::size_t(i)], c, alpha);
    a_[std::size_t(i)] = a + (1 - a) * alpha;
}

void Canvas::Polygon(const std::vector<Pt>& pts, Colour c, float alpha) {
    Fill(
        [&](float x, float y) {
            bool in = false;
            for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Pt& a = pts[i];
                const Pt& b = pts[j];
                // Even-odd rule: each edge crossed to the right of the point flips the answer.
                // Comparing with > at both ends counts a shared corner once and skips level edges,
                // so the division never meets zero.
                if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
            }
            return in;
        },
        [&](float, float) { return c; }, alpha);
}

void Canvas::Rect(float x1, float y1, float x2, float y2, Colour c, float alpha) {
    // The right and lower edges are excluded, so rectangles that share an edge do not blend twice
    // along it.
    Fill([&](float x, float y) { return x >= x1 && x < x2 && y >= y1 && y < y2; }, [&](float, float) { return c; },
         alpha);
}

void Canvas::RoundRect(float x1, float y1, float x2, float y2, float r, Colour c, float alpha) {
    Fill(
        [&](float x, float y) {
            if (x < x1 || x >= x2 || y < y1 || y >= y2) return false;
            // Finds the nearest point of the rectangle shrunk by r; only near the corners does the
            // distance to it exceed r. The radius must not be over half the shorter side, or clamp
            // gets its limits reversed.
            const float cx = std::clamp(x, x1 + r, x2 - r), cy = std::clamp(y, y1 + r, y2 - r);
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
        },
        [&](float, float) { return c; }, alpha);
}

void Canvas::Ellipse(float cx, float cy, float rx, float ry, Colour c, float alpha) {
    Fill([&](float x, float y) { return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1; },
         [&](float, float) { return c; }, alpha);
}

void Canvas::Ring(float cx, float cy, float r1, float r2, Colour c, float alpha) {
    Fill(
        [&](float x, float y) {
            const float d = std::hypot(x - cx, y - cy);
            return d >= r1 && d <= r2;
        },
        [&](float, float) { return c; }, alpha);
}

void Canvas::Line(float x1, float y1, float x2, float y2, float width, Colour c, float alpha) {
    const float dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy, h = width / 2;
    Fill(
        [&](float x, float y) {
            // Position of the nearest point along the line, held between the ends, which gives
            // round caps reaching half the width beyond them. A line of zero length becomes a
            // round dot.
            const float t = len2 > 0 ? std::clamp(((x - x1) * dx + (y - y1) * dy) / len2, 0.f, 1.f) : 0.f;
            return std::hypot(x - (x1 + t * dx), y - (y1 + t * dy)) <= h;
        },
        [&](float, float) { return c; }, alpha);
}

// The mask is stored row by row, and its size and offsets count samples, not pixels: with 4
// samples per side, ox = 8 starts at pixel 2. Mask values scale alpha, and parts off the canvas
// are skipped.
void Canvas::Coverage(const std::vector<float>& mask, int mw, int mh, int ox, int oy, Colour c, float alpha) {
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x) {
            const int X = ox + x, Y = oy + y;
            const float m = mask[std::size_t(y) * mw + x];
            if (X < 0 || Y < 0 || X >= w_ * s_ || Y >= h_ * s_ || m <= 0) continue;
            Blend(Y * w_ * s_ + X, c, alpha * m);
        }
}

picgen::IndexedImage Canvas::ToIndexed(const picgen::Palette256& pal, bool dither) const {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    picgen::IndexedImage out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < s_; ++sy)
                for (int sx = 0; sx < s_; ++sx) {
                    const std::size_t i = std::size_t((y * s_ + sy) * w_ * s_ + x * s_ + sx);
                    // Weighting by opacity keeps undrawn samples from tinting the edge pixels.
                    r += c_[i].r * a_[i];
                    g += c_[i].g * a_[i];
                    b += c_[i].b * a_[i];
                    a += a_[i];
                }
            // Pixels less than half covered are left as the new image has them. With 4 by 4
            // samples the sum must reach 8, which also keeps the divisor below above zero.
            if (a < 0.5f * s_ * s_) continue;
            Colour c{r / a, g / a, b / a};
            if (dither) {
                // Shifts the colour by -22.5 to 22.5 depending on the position in a 4 by 4 tile;
                // the shifts cancel out over a tile.
                const float d = (bayer[y & 3][x & 3] - 7.5f) * 3.0f;
                c = {std::clamp(c.r + d, 0.f, 255.f), std::clamp(c.g + d, 0.f, 255.f), std::clamp(c.b + d, 0.f, 255.f)};
            }
            out.Set(x, y, Nearest(pal, c));
        }
    return out;
}

picgen::Palette256 ReadPalette(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the palette " + file);
    picgen::Palette256 pal{};
    for (auto& e : pal) {
        // Read as int because extracting into uint8_t would take single characters instead of
        // numbers.
        int r, g, b;
        if (!(in >> r >> g >> b)) throw std::runtime_error("short palette " + file);
        e = {uint8_t(r), uint8_t(g), uint8_t(b)};
    }
    return pal;
}

uint8_t Nearest(const picgen::Palette256& pal, Colour c) {
    int best = 1;
    float bestD = 1e30f;
    // Index 0 is transparent; 128..223 are the contrasts an inverted bar makes, kept for that.
    for (int i = 1; i < 256; ++i) {
        if (i >= 128 && i < 224) continue;
        const float dr = pal[i].R - c.r, dg = pal[i].G - c.g, db = pal[i].B - c.b;
        // Green differences weigh most and red least: a gap of 10 adds 400 in green, 300 in blue
        // and 200 in red. On a tie the lower index stays.
        const float d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
        if (d < bestD) bestD = d, best = i;
    }
    return uint8_t(best);
}

// Each picture gets its own 16 by 16 canvas with 4 by 4 samples per pixel, and the results keep
// the order of the list.
std::vector<PictureFile> DrawSmallPictures(const picgen::Palette256& pal,
                                           std::initializer_list<std::pair<const char*, DrawSmall>> Pictures) {
    std::vector<PictureFile> out;
    for (const auto& [name, draw] : Pictures) {
        Canvas c(16, 16, 4);
        draw(c);
        out.push_back({name, c.ToIndexed(pal, false)});
    }
    return out;
}

}  // namespace kernelpics
