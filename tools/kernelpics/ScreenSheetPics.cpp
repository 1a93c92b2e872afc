// The screen set-up sheet's pictures: the menu pictures of skins, colour schemes and cursor sets, the
// monitor its previews sit in with the monitor's front controls, the eight popup-menu styles, the three
// window backgrounds and the desktop as each video mode shows it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/kernelpics/Canvas.h"
#include "tools/kernelpics/Files.h"

namespace kernelpics {

namespace {

const Colour kWhite{255, 255, 255}, kBlack{0, 0, 0}, kInk{40, 44, 60}, kEdge{96, 100, 116}, kBlue{40, 96, 200},
    kSky{120, 176, 240}, kGreen{40, 160, 64}, kYellow{250, 220, 60}, kRed{220, 40, 40}, kGrey{150, 150, 160},
    kLight{214, 214, 222}, kDark{60, 62, 74}, kFace{176, 176, 188};

// ---- The menu pictures (16 x 16) ---------------------------------------------------------------------

// A window whose frame is being painted over: the look of a skin.
void SkinIcon(Canvas& c) {
    c.RoundRect(0.5f, 1.5f, 13.5f, 13.5f, 1.5f, kDark);
    c.Rect(1.5f, 2.5f, 12.5f, 5.5f, kBlue);
    c.Rect(1.5f, 2.5f, 12.5f, 3.5f, kSky, 0.6f);
    c.Rect(1.5f, 5.5f, 12.5f, 12.5f, kLight);
    // The brush across the corner, its tip wet with the title's colour.
    c.Line(15, 6.5f, 8.5f, 13, 2.2f, Colour{150, 92, 40});
    c.Line(9, 12.5f, 6.8f, 14.7f, 2.6f, kGrey);
    c.Ellipse(5.8f, 15, 1.6f, 1.1f, kRed);
}

// An artist's palette with its dabs of colour: a colour scheme.
void SchemeIcon(Canvas& c) {
    c.Fill(
        [](float x, float y) {
            const bool body = std::hypot((x - 8) / 7.4f, (y - 8.3f) / 6.4f) <= 1;
            const bool thumb = std::hypot(x - 10.4f, y - 11.3f) < 1.6f;
            return body && !thumb;
        },
        [](float, float) {
            return Colour{120, 80, 40};
        });
    c.Fill(
        [](float x, float y) {
            const bool body = std::hypot((x - 8) / 6.4f, (y - 8.3f) / 5.4f) <= 1;
            const bool thumb = std::hypot(x - 10.4f, y - 11.3f) < 2.4f;
            return body && !thumb;
        },
        [](float, float) {
            return Colour{226, 184, 120};
        });
    const Colour dabs[] = {kRed, kYellow, kGreen, kBlue, kWhite};
    const Pt at[] = {{4.2f, 7.2f}, {6.8f, 4.6f}, {10.2f, 4.4f}, {12.6f, 7}, {5, 10.8f}};
    for (int i = 0; i < 5; ++i) c.Ellipse(at[i].x, at[i].y, 1.5f, 1.4f, dabs[i]);
}

// The arrow pointer with the hourglass behind it: a cursor set.
void CursorSetIcon(Canvas& c) {
    c.Polygon({{8.5f, 4.5f}, {15, 4.5f}, {12.6f, 9}, {15, 13.5f}, {8.5f, 13.5f}, {10.9f, 9}}, kDark);
    c.Polygon({{9.8f, 5.4f}, {13.7f, 5.4f}, {11.8f, 9}, {13.7f, 12.6f}, {9.8f, 12.6f}, {11.7f, 9}}, kYellow);
    c.Rect(8, 3.4f, 15.5f, 4.6f, kEdge);
    c.Rect(8, 13.4f, 15.5f, 14.6f, kEdge);
    const std::vector<Pt> arrow = {{0, 0}, {0, 12}, {3, 9.2f}, {5.2f, 14}, {7.2f, 13.2f}, {5, 8.5f}, {9, 8.5f}};
    std::vector<Pt> outer, inner;
    for (const Pt& p : arrow) {
        outer.push_back({1 + p.x, 0.5f + p.y});
        inner.push_back({1.9f + p.x * 0.78f, 2.1f + p.y * 0.78f});
    }
    c.Polygon(outer, kBlack);
    c.Polygon(inner, kWhite);
}

// ---- The popup-menu styles (16 x 16): a small menu of three items in each look -------------------------

// What lies under a menu: a bit of desktop with a window corner, so that see-through styles show it.
void Underlay(Canvas& c) {
    c.Rect(0, 0, 16, 16, Colour{40, 110, 170});
    c.Rect(7, 0, 16, 6, kBlue);
    c.Rect(7, 6, 16, 16, kWhite);
    c.Rect(9, 8.5f, 15, 9.5f, kGrey);
    c.Rect(9, 11.5f, 14, 12.5f, kGrey);
}

// The three item strokes and the hover bar of the second item.
void Items(Canvas& c, Colour ink, Colour hover, float hoverAlpha = 1) {
    c.Rect(2.5f, 6.6f, 12.5f, 9.4f, hover, hoverAlpha);
    c.Rect(4, 3.4f, 11, 4.6f, ink);
    c.Rect(4, 7.4f, 9.5f, 8.6f, hover.r + hover.g + hover.b > 400 ? kInk : kWhite);
    c.Rect(4, 11.4f, 10.5f, 12.6f, ink);
}

void MenuFrame(Canvas& c, Colour light, Colour dark) {
    c.Rect(1, 1, 14, 15, dark);
    c.Rect(1, 1, 13, 14, light);
}

void PopNormal(Canvas& c) {
    Underlay(c);
    MenuFrame(c, kWhite, kDark);
    c.Rect(2, 2, 13, 14, kFace);
    Items(c, kInk, kBlue);
}

void PopTransparent(Canvas& c) {
    Underlay(c);
    c.Rect(1, 1, 14, 15, kFace, 0.62f);
    c.Rect(1, 1, 14, 2, kWhite, 0.5f);
    Items(c, kInk, kBlue, 0.8f);
}

void PopStriped(Canvas& c) {
    Underlay(c);
    c.Rect(1, 1, 14, 15, kLight, 0.55f);
    for (int y = 1; y < 15; y += 2) c.Rect(1, float(y), 14, float(y) + 1, kWhite, 0.45f);
    Items(c, kInk, kBlue, 0.8f);
}

void PopBlurred(Canvas& c) {
    // The desktop as through frosted glass: only soft, darkened shapes remain.
    c.Rect(0, 0, 16, 16, Colour{40, 110, 170});
    c.Rect(7, 6, 16, 16, kWhite);
    c.Rect(7, 0, 16, 6, kBlue);
    c.Fill([](float x, float y) { return x > 1 && x < 14 && y > 1 && y < 15; },
           [](float x, float y) {
               return Mix(Colour{30, 60, 110}, Colour{120, 140, 170}, (x + y) / 32);
           },
           0.85f);
    Items(c, kWhite, kSky, 0.9f);
}

void PopGradient(Canvas& c) {
    Underlay(c);
    MenuFrame(c, kWhite, kEdge);
    c.Fill([](float x, float y) { return x > 2 && x < 13 && y > 2 && y < 14; },
           [](float x, float) {
               return Mix(Colour{200, 200, 206}, kWhite, (x - 2) / 8);
           });
    Items(c, kInk, kBlue);
}

void PopMetal(Canvas& c) {
    Underlay(c);
    MenuFrame(c, kWhite, kEdge);
    c.Fill([](float x, float y) { return x > 2 && x < 13 && y > 2 && y < 14; },
           [](float x, float y) {
               const float grain = 0.5f + 0.5f * std::sin(y * 5.1f + std::sin(x * 0.7f) * 1.3f);
               return Mix(Colour{150, 154, 164}, Colour{214, 216, 224}, grain);
           });
    Items(c, kInk, Colour{90, 96, 116});
}

void PopPapirus(Canvas& c) {
    Underlay(c);
    // A scroll of old paper with its rolled ends.
    c.Rect(1.5f, 2, 13.5f, 14, Colour{234, 210, 160});
    c.Rect(1.5f, 2, 13.5f, 14, Colour{200, 160, 100}, 0.25f);
    c.RoundRect(0.5f, 0.5f, 14.5f, 2.8f, 1.1f, Colour{150, 104, 56});
    c.RoundRect(0.5f, 13.2f, 14.5f, 15.5f, 1.1f, Colour{150, 104, 56});
    c.Rect(1.5f, 1.2f, 13.5f, 1.8f, Colour{214, 186, 138});
    Items(c, Colour{84, 56, 30}, Colour{150, 104, 56});
}

void PopXP(Canvas& c) {
    Underlay(c);
    c.Rect(1, 1, 14, 15, Colour{120, 130, 150});
    c.Rect(2, 2, 13, 14, kWhite);
    c.Rect(2, 2, 4, 14, Colour{200, 206, 220});
    c.Rect(2.5f, 6.6f, 12.5f, 9.4f, Colour{180, 200, 240});
    c.Rect(2.5f, 6.6f, 12.5f, 9.4f, Colour{50, 90, 190}, 0.35f);
    c.Rect(5, 3.4f, 11, 4.6f, kInk);
    c.Rect(5, 7.4f, 10, 8.6f, kInk);
    c.Rect(5, 11.4f, 11, 12.6f, kInk);
}

// ---- The window backgrounds (16 x 16): a window's client area in each ----------------------------------

void WindowAround(Canvas& c) {
    c.RoundRect(0.5f, 0.5f, 15.5f, 15.5f, 1.5f, kDark);
    c.Rect(1.5f, 1.5f, 14.5f, 4.5f, kBlue);
    c.Rect(12, 2.3f, 13.8f, 3.8f, kRed);
}

void BgSolid(Canvas& c) {
    WindowAround(c);
    c.Rect(1.5f, 4.5f, 14.5f, 14.5f, kFace);
}

void BgStriped(Canvas& c) {
    WindowAround(c);
    c.Rect(1.5f, 4.5f, 14.5f, 14.5f, kFace);
    for (int y = 5; y < 15; y += 2) c.Rect(1.5f, float(y), 14.5f, float(y) + 1, kWhite, 0.55f);
}

void BgMetal(Canvas& c) {
    WindowAround(c);
    c.Fill([](float x, float y) { return x > 1.5f && x < 14.5f && y > 4.5f && y < 14.5f; },
           [](float x, float y) {
               const float grain = 0.5f + 0.5f * std::sin(y * 4.3f + std::sin(x * 0.9f) * 1.7f);
               return Mix(Colour{140, 144, 156}, Colour{222, 224, 232}, grain);
           });
}

// ---- The monitor (96 x 92) and its front controls (72 x 44) -----------------------------------------------

// The glass the previews draw on: (10, 8) - (85, 59), as the sheet draws its miniature screen.
constexpr int kMonW = 96, kMonH = 92, kGlassX1 = 10, kGlassY1 = 8, kGlassX2 = 85, kGlassY2 = 59;

picgen::IndexedImage MonitorPicture(const picgen::Palette256& pal) {
    Canvas c(kMonW, kMonH, 4);
    const Colour caseTop{226, 228, 234}, caseBottom{168, 170, 182}, rim{96, 98, 112};
    // The stand: a neck and a foot with a shadow under it.
    c.Ellipse(48, 88.5f, 30, 3, kBlack, 0.35f);
    c.Polygon({{40, 68}, {56, 68}, {59, 80}, {37, 80}}, Colour{140, 142, 154});
    c.Polygon({{41.5f, 68}, {54.5f, 68}, {56.5f, 78}, {39.5f, 78}}, Colour{190, 192, 202});
    c.RoundRect(18, 79, 78, 88, 3.5f, rim);
    c.RoundRect(19, 79.8f, 77, 87, 3, Colour{196, 198, 208});
    c.Rect(22, 80.5f, 74, 82, kWhite, 0.5f);
    // The case with light from above, a rim and the bezel round the glass.
    c.RoundRect(0.5f, 0.5f, 95.5f, 70.5f, 5, rim);
    c.Fill(
        [](float x, float y) {
            const float r = 4.3f, cx = std::clamp(x, 1.5f + r, 94.5f - r), cy = std::clamp(y, 1.5f + r, 69.5f - r);
            return std::hypot(x - cx, y - cy) <= r;
        },
        [&](float, float y) { return Mix(caseTop, caseBottom, y / 70); });
    c.Rect(3, 2, 93, 3, kWhite, 0.6f);
    c.Rect(kGlassX1 - 2, kGlassY1 - 2, kGlassX2 + 3, kGlassY2 + 3, Colour{120, 122, 136});
    c.Rect(kGlassX1 - 1, kGlassY1 - 1, kGlassX2 + 2, kGlassY2 + 2, Colour{30, 32, 40});
    c.Rect(kGlassX1, kGlassY1, kGlassX2 + 1, kGlassY2 + 1, Colour{25, 25, 25});
    c.Polygon({{kGlassX1, kGlassY1}, {kGlassX1 + 40, kGlassY1}, {kGlassX1, kGlassY1 + 30}}, kWhite, 0.06f);
    // A maker's badge, the power button and its lamp on the chin.
    c.Rect(40, 63, 56, 65, Colour{130, 132, 146});
    c.Ellipse(84, 64.5f, 2.4f, 2.4f, rim);
    c.Ellipse(84, 64.5f, 1.7f, 1.7f, Colour{200, 202, 212});
    c.Ellipse(77, 64.5f, 1.2f, 1.2f, Colour{60, 220, 90});
    return c.ToIndexed(pal, false);
}

// The monitor's front panel: a brightness and a contrast button with their signs, beside the sliders.
picgen::IndexedImage MonitorControls(const picgen::Palette256& pal) {
    const int W = 72, H = 44;
    Canvas c(W, H, 4);
    c.RoundRect(0.5f, 0.5f, W - 0.5f, H - 0.5f, 4, Colour{96, 98, 112});
    c.Fill(
        [&](float x, float y) {
            const float r = 3.2f, cx = std::clamp(x, 1.5f + r, W - 1.5f - r),
                        cy = std::clamp(y, 1.5f + r, H - 1.5f - r);
            return std::hypot(x - cx, y - cy) <= r;
        },
        [&](float, float y) {
            return Mix(Colour{226, 228, 234}, Colour{168, 170, 182}, y / H);
        });
    auto knob = [&](float cx, float cy) {
        c.Ellipse(cx + 0.8f, cy + 1, 8.6f, 8.6f, kBlack, 0.3f);
        c.Ellipse(cx, cy, 8.6f, 8.6f, Colour{96, 98, 112});
        c.Ellipse(cx, cy, 7.6f, 7.6f, Colour{236, 238, 244});
        c.Ellipse(cx + 0.6f, cy + 0.8f, 6.6f, 6.6f, Colour{188, 190, 202});
    };
    // Brightness: a sun.
    knob(18, 20);
    c.Ellipse(18, 20, 2.6f, 2.6f, Colour{230, 170, 20});
    for (int i = 0; i < 8; ++i) {
        const float a = i * 3.14159265f / 4, s = std::sin(a), k = std::cos(a);
        c.Line(18 + k * 3.8f, 20 + s * 3.8f, 18 + k * 5.4f, 20 + s * 5.4f, 1.1f, Colour{230, 170, 20});
    }
    // Contrast: a circle half dark, half light.
    knob(50, 20);
    c.Ellipse(50, 20, 4.8f, 4.8f, kInk);
    c.Fill([](float x, float y) { return x >= 50 && std::hypot(x - 50, y - 20) <= 3.9f; },
           [](float, float) { return kWhite; });
    // The lamps under the buttons.
    c.Rect(12, 35, 24, 37, Colour{120, 122, 136});
    c.Rect(44, 35, 56, 37, Colour{120, 122, 136});
    return c.ToIndexed(pal, false);
}

// ---- The video modes (76 x 52): the desktop as each mode shows it ----------------------------------------

// The task bar, a window and icons at their size in pixels on a screen of Width x Height, scaled to the
// glass: a small mode fills the glass with a few large things, a large one leaves room around them.
picgen::IndexedImage ModePicture(const picgen::Palette256& pal, int Width, int Height) {
    const int W = kGlassX2 - kGlassX1 + 1, H = kGlassY2 - kGlassY1 + 1;
    Canvas c(W, H, 4);
    const float sx = float(W) / Width, sy = float(H) / Height;
    c.Rect(0, 0, float(W), float(H), Colour{0, 80, 160});
    // The task bar: 24 pixels high, a start button, two window buttons and the clock.
    const float bar = std::max(24 * sy, 2.5f);
    c.Rect(0, 0, float(W), bar, kFace);
    c.Rect(0, bar - std::max(sy, 0.5f), float(W), bar, kEdge);
    const float inset = std::max(3 * sy, 0.6f);
    c.Rect(2 * sx, inset, 70 * sx, bar - inset, kGreen);
    c.Rect(76 * sx, inset, 196 * sx, bar - inset, kLight);
    c.Rect(200 * sx, inset, 320 * sx, bar - inset, kWhite);
    c.Rect(W - 70 * sx, inset, W - 4 * sx, bar - inset, Colour{200, 202, 214});
    // Icons down the left: 32 pixels square, 60 apart.
    for (int i = 0; i < 6; ++i) {
        const float y = 24 + 16 + i * 60;
        if ((y + 32) * sy > H) break;
        c.RoundRect(16 * sx, y * sy, 48 * sx, (y + 32) * sy, std::max(4 * sx, 0.4f),
                    i % 3 == 0   ? kYellow
                    : i % 3 == 1 ? kSky
                                 : Colour{120, 220, 140});
    }
    // A window of 360 x 260 pixels: frame, title bar, its buttons and a few lines of text.
    const float x1 = 100 * sx, y1 = 64 * sy, x2 = 460 * sx, y2 = 324 * sy;
    c.Rect(x1 + 4 * sx, y1 + 4 * sy, x2 + 4 * sx, y2 + 4 * sy, kBlack, 0.35f);
    c.Rect(x1, y1, x2, y2, kDark);
    c.Rect(x1 + std::max(sx, 0.5f), y1 + 20 * sy, x2 - std::max(sx, 0.5f), y2 - std::max(sy, 0.5f), kWhite);
    c.Rect(x1 + std::max(sx, 0.5f), y1 + std::max(sy, 0.5f), x2 - std::max(sx, 0.5f), y1 + 20 * sy, kBlue);
    c.Rect(x2 - 20 * sx, y1 + 4 * sy, x2 - 6 * sx, y1 + 16 * sy, kRed);
    for (int i = 0; i < 6; ++i) {
        const float ly = y1 + (40 + i * 30) * sy;
        c.Rect(x1 + 20 * sx, ly, x1 + (i % 2 ? 220 : 300) * sx, ly + std::max(10 * sy, 0.7f), kGrey);
    }
    return c.ToIndexed(pal, false);
}

using Draw = void (*)(Canvas&);

}  // namespace

std::vector<PictureFile> DrawScreenSheetPictures(const picgen::Palette256& pal) {
    std::vector<PictureFile> out;
    const std::pair<const char*, Draw> small[] = {
        {"f_skin", SkinIcon},         {"f_pal", SchemeIcon},    {"f_curset", CursorSetIcon}, {"b_popst0", PopNormal},
        {"b_popst1", PopTransparent}, {"b_popst2", PopStriped}, {"b_popst3", PopBlurred},    {"b_popst4", PopGradient},
        {"b_popst5", PopMetal},       {"b_popst6", PopPapirus}, {"b_popst7", PopXP},         {"b_wbgst0", BgSolid},
        {"b_wbgst1", BgStriped},      {"b_wbgst2", BgMetal}};
    for (const auto& [name, draw] : small) {
        Canvas c(16, 16, 4);
        draw(c);
        out.push_back({name, c.ToIndexed(pal, false)});
    }
    out.push_back({"monitor", MonitorPicture(pal)});
    out.push_back({"mon_ctls", MonitorControls(pal)});
    const std::pair<const char*, std::pair<int, int>> modes[] = {{"resx400", {640, 400}},
                                                                 {"resx480", {640, 480}},
                                                                 {"resx600", {800, 600}},
                                                                 {"resx768", {1024, 768}},
                                                                 {"resx1024", {1280, 1024}}};
    for (const auto& [name, size] : modes) out.push_back({name, ModePicture(pal, size.first, size.second)});
    return out;
}

}  // namespace kernelpics
