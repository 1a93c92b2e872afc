// The cursor sets: white shapes with a black outline (neutral) or black shapes with a white outline
// (graphite), with a ring of busy dots and a few coloured parts, each drawn into the top-left corner
// of its 32 x 32 cell, where the loader's visible box begins.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "shell/kernel/ArrowShape.h"
#include "tools/kernelpics/Canvas.h"
#include "tools/kernelpics/Files.h"
#include "tools/picgen/PicWriter.h"

namespace kernelpics {

namespace {

// Builds the list of named cursor images with their hot spots, one set per call of DrawCursors.
// That call first loads the file-level palette indices, which the helpers read while painting, so
// the colours must be set before any shape is drawn and two calls must not overlap. Simple shapes
// go through a yes/no Mask that Outlined turns into fill and edge pixels. The arrow, the busy
// ring, the barred ring and the hourglass write palette indices straight into an image, because
// they need more than those two values or their own layering.
constexpr int N = 32;
constexpr uint8_t kBlack = 224, kWhite = 15;
// The set being drawn: the shapes' fill and outline, the busy ring's ground and lit dots.
uint8_t gFill = kWhite, gEdge = kBlack, gRingGround = 8;
// Ordered from the leading dot backwards: PutBusyRing uses [0] for the head and [1] and [2] for
// the two dots trailing it.
uint8_t gLit[3] = {15, 11, 3};

// Indexed row first, m[y][x]. Drawing only ever sets cells, so several shapes in one mask merge
// into a single silhouette with one common outline.
struct Mask {
    bool m[N][N] = {};
    // Tests each pixel centre by counting edge crossings to its right, toggling on each. The
    // even-odd rule applies within one call only; a second polygon cannot punch a hole in the
    // first. An empty list paints nothing.
    void Poly(const std::vector<Pt>& pts, float ox = 0, float oy = 0) {
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const float px = x + 0.5f - ox, py = y + 0.5f - oy;
                bool in = false;
                for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    const Pt& a = pts[i];
                    const Pt& b = pts[j];
                    // The first comparison must stay first: it rejects horizontal edges, whose
                    // division would be by zero, and counts a vertex shared by two edges
                    // consistently.
                    if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
                }
                if (in) m[y][x] = true;
            }
    }
    // Both ends are included, so Rect(1, 1, 3, 1) sets three pixels; parts outside the cell are
    // clipped.
    void Rect(int x1, int y1, int x2, int y2) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (x >= 0 && y >= 0 && x < N && y < N) m[y][x] = true;
    }
};

// The fill where the mask is, the outline around it (8-neighbourhood), transparent elsewhere.
picgen::IndexedImage Outlined(const Mask& mask) {
    picgen::IndexedImage img(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            if (mask.m[y][x]) {
                img.Set(x, y, gFill);
                continue;
            }
            // Neighbours outside the cell are skipped, and a shape touching the border loses its
            // outline on that side. Shapes therefore start about one pixel in from the top and
            // left.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int X = x + dx, Y = y + dy;
                    if (X >= 0 && Y >= 0 && X < N && Y < N && mask.m[Y][X]) img.Set(x, y, gEdge);
                }
        }
    return img;
}

// A double arrow along the x axis, centred on the origin: length 2 * half, shaft 3 wide, heads 9.
std::vector<Pt> DoubleArrow(float half, float angle, Pt centre) {
    // half must exceed 4.5, or the two heads overlap and the shaft turns inside out. With half 10
    // the shaft runs from -5.5 to 5.5.
    const std::vector<Pt> shape = {
        {-half, 0}, {-half + 4.5f, -4.5f}, {-half + 4.5f, -1.5f}, {half - 4.5f, -1.5f}, {half - 4.5f, -4.5f},
        {half, 0},  {half - 4.5f, 4.5f},   {half - 4.5f, 1.5f},   {-half + 4.5f, 1.5f}, {-half + 4.5f, 4.5f}};
    std::vector<Pt> out;
    // y grows downwards, so a positive angle turns clockwise on the screen: pi / 2 carries the
    // right-hand tip to the bottom.
    const float c = std::cos(angle), s = std::sin(angle);
    for (const Pt& p : shape) out.push_back({centre.x + p.x * c - p.y * s, centre.y + p.x * s + p.y * c});
    return out;
}

// A single arrow pointing along the angle (0: right), its tip at half from the centre.
std::vector<Pt> SingleArrow(float half, float angle, Pt centre) {
    const std::vector<Pt> shape = {{half, 0},  {half - 6, -6}, {half - 6, -2}, {-half, -2},
                                   {-half, 2}, {half - 6, 2},  {half - 6, 6}};
    std::vector<Pt> out;
    const float c = std::cos(angle), s = std::sin(angle);
    for (const Pt& p : shape) out.push_back({centre.x + p.x * c - p.y * s, centre.y + p.x * s + p.y * c});
    return out;
}

// Blanks in the rows leave the image as it was; '#' takes the edge colour and any other character
// the fill.
void PutArrow(picgen::IndexedImage& img) {
    for (int y = 0; y < kemra::kArrowHeight; ++y)
        for (int x = 0; x < kemra::kArrowWidth; ++x) {
            const char c = kemra::kArrowRows[y][x];
            if (c != ' ') img.Set(x, y, c == '#' ? gEdge : gFill);
        }
}

// Eight dots on a ring around (cx, cy); three of them lit, starting at the phase's dot.
void PutBusyRing(picgen::IndexedImage& img, int cx, int cy, int phase) {
    img.Fill(cx - 5, cy - 5, cx + 5, cy + 5, gEdge);
    // Rounds the square into a disc by writing index 0 to its corners, which also erases whatever
    // was there. Offset (5, 2) is 5.39 away and stays, (5, 3) is 5.83 away and goes.
    for (int y = cy - 5; y <= cy + 5; ++y)
        for (int x = cx - 5; x <= cx + 5; ++x)
            if (std::hypot(x - cx, y - cy) > 5.6) img.Set(x, y, 0);
    for (int y = cy - 4; y <= cy + 4; ++y)
        for (int x = cx - 4; x <= cx + 4; ++x)
            if (std::hypot(x - cx, y - cy) <= 4.6) img.Set(x, y, gRingGround);
    for (int k = 0; k < 8; ++k) {
        // Dot 0 is at the top and k runs clockwise; the diagonal dots round from 2.12 to an offset
        // of 2.
        const double a = k * M_PI / 4 - M_PI / 2;
        const int x = cx + int(std::lround(3 * std::cos(a))), y = cy + int(std::lround(3 * std::sin(a)));
        // Distance of dot k ahead of the head, modulo 8. In phase 1 dot 2 gives 0, dot 1 gives 7
        // and dot 0 gives 6, so the tail follows clockwise motion. Adding 8 keeps the remainder
        // non-negative for phases up to 4.
        const int lit = (k - phase * 2 + 8) % 8;
        const uint8_t c = lit == 0 ? gLit[0] : lit == 7 ? gLit[1] : lit == 6 ? gLit[2] : 7;
        img.Set(x, y, c);
    }
}

}  // namespace

std::vector<CursorFile> DrawCursors(bool graphite) {
    gFill = graphite ? kBlack : kWhite;
    gEdge = graphite ? kWhite : kBlack;
    gRingGround = graphite ? kBlack : 8;
    // The casts are required: narrowing a non-constant int inside braces does not compile.
    const uint8_t lit[3] = {uint8_t(graphite ? 14 : 15), uint8_t(graphite ? 6 : 11), uint8_t(graphite ? 8 : 3)};
    std::copy(lit, lit + 3, gLit);
    std::vector<CursorFile> out;
    // Each cursor gets a fresh mask, so shapes never carry over; hx and hy are stored as the hot
    // spot.
    auto outlined = [&](const std::string& name, const std::function<void(Mask&)>& draw, int hx, int hy) {
        Mask m;
        draw(m);
        out.push_back({name, Outlined(m), hx, hy});
    };
    {
        picgen::IndexedImage img(N, N);
        PutArrow(img);
        out.push_back({"default", img, 0, 0});
    }
    const float pi = float(M_PI);
    outlined(
        "move",
        [&](Mask& m) {
            m.Poly(DoubleArrow(10, 0, {11, 11}));
            m.Poly(DoubleArrow(10, pi / 2, {11, 11}));
        },
        11, 11);
    outlined(
        "size_hor",
        [&](Mask& m) {
            m.Poly(DoubleArrow(10, 0, {11, 6}));
        },
        11, 6);
    outlined(
        "size_ver",
        [&](Mask& m) {
            m.Poly(DoubleArrow(10, pi / 2, {6, 11}));
        },
        6, 11);
    // d1 for the lower-left corner (/), d2 for the lower-right (\).
    outlined(
        "size_d1",
        [&](Mask& m) {
            // The minus sign makes the arrow lean like /, as y grows downwards. Its tips lie 11 *
            // 0.707 = 7.8 from the centre, between about 2.2 and 17.8 on both axes.
            m.Poly(DoubleArrow(11, -pi / 4, {10, 10}));
        },
        10, 10);
    outlined(
        "size_d2",
        [&](Mask& m) {
            m.Poly(DoubleArrow(11, pi / 4, {10, 10}));
        },
        10, 10);
    outlined(
        "textsel",
        [&](Mask& m) {
            // The serifs leave column 4 open in rows 1 and 16; Outlined fills that notch with the
            // edge colour.
            m.Rect(1, 1, 3, 1);
            m.Rect(5, 1, 7, 1);
            m.Rect(4, 2, 4, 15);
            m.Rect(1, 16, 3, 16);
            m.Rect(5, 16, 7, 16);
            m.Rect(2, 8, 6, 8);
        },
        4, 8);
    {
        // A red ring with a bar across, outlined.
        picgen::IndexedImage img(N, N);
        const float c = 9;
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 19; ++x) {
                const float dx = x + 0.5f - c, dy = y + 0.5f - c, d = std::hypot(dx, dy);
                // Perpendicular distance from the diagonal running from upper left to lower right.
                const float bar = std::fabs((dx - dy) / std::sqrt(2.f));
                const bool red = (d >= 5.5f && d <= 8.f) || (d < 5.5f && bar <= 1.6f);
                // Red wins where the bands overlap: at d = 5 a pixel with bar = 1 is red, one with
                // bar = 3 is edge.
                const bool edge = !red && ((d > 8.f && d <= 9.3f) || (d >= 4.3f && d < 5.5f) ||
                                           (d < 5.5f && bar > 1.6f && bar <= 2.8f));
                if (red) img.Set(x, y, 12);
                else if (edge) img.Set(x, y, gEdge);
            }
        out.push_back({"no", img, 9, 9});
    }
    {
        // An hourglass: an outlined frame, the glass in the fill, yellow sand.
        picgen::IndexedImage img(N, N);
        img.Fill(0, 0, 12, 1, gEdge);
        img.Fill(0, 19, 12, 20, gEdge);
        for (int y = 2; y <= 18; ++y) {
            const int t = y <= 10 ? y - 2 : 18 - y;  // 0 at the ends, 8 at the waist
            // Integer division moves each wall in by one column every two rows: t = 3 gives 2 and
            // 10, t = 8 gives 5 and 7, leaving one column at the waist.
            const int x1 = 1 + t * 4 / 8, x2 = 11 - t * 4 / 8;
            img.Set(x1, y, gEdge);
            img.Set(x2, y, gEdge);
            for (int x = x1 + 1; x < x2; ++x) {
                const bool sand = (y >= 6 && y <= 9) || (y >= 15 && y <= 17) || (x == 6 && y > 10 && y < 15);
                img.Set(x, y, sand ? 14 : gFill);
            }
        }
        out.push_back({"wait", img, 6, 10});
    }
    for (int phase = 0; phase < 4; ++phase) {
        picgen::IndexedImage img(N, N);
        PutArrow(img);
        // Must follow PutArrow, since the ring overwrites its square. Four phases of two dots each
        // make one full turn.
        PutBusyRing(img, 17, 20, phase);
        out.push_back({"working" + std::to_string(phase + 1), img, 0, 0});
    }
    outlined(
        "scr_up",
        [&](Mask& m) {
            m.Poly(SingleArrow(8, -pi / 2, {7, 9}));
        },
        7, 9);
    outlined(
        "scr_down",
        [&](Mask& m) {
            m.Poly(SingleArrow(8, pi / 2, {7, 9}));
        },
        7, 9);
    outlined(
        "scr_left",
        [&](Mask& m) {
            m.Poly(SingleArrow(8, pi, {9, 7}));
        },
        9, 7);
    outlined(
        "scr_rght",
        [&](Mask& m) {
            m.Poly(SingleArrow(8, 0, {9, 7}));
        },
        9, 7);
    outlined(
        "scr_ver",
        [&](Mask& m) {
            m.Poly(DoubleArrow(10, pi / 2, {6, 11}));
            // Two rows thick because the centre, y = 11, is the boundary between pixel rows 10 and
            // 11.
            m.Rect(1, 10, 10, 11);
        },
        6, 11);
    outlined(
        "scr_hor",
        [&](Mask& m) {
            m.Poly(DoubleArrow(10, 0, {11, 6}));
            m.Rect(10, 1, 11, 10);
        },
        11, 6);
    return out;
}

}  // namespace kernelpics
