// The settings sheets' pictures: the printer set-up's port and paper pictures with the samples of the
// printer's own fonts, and the keyboard sheet's hot keys and task-bar language previews.
#include "tools/kernelpics/SheetPics.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/kernelpics/Canvas.h"

namespace kernelpics {

namespace {

const Colour kWhite{255, 255, 255}, kInk{40, 44, 60}, kPaper{250, 250, 246}, kEdge{96, 100, 116}, kFold{200, 204, 216},
    kBlue{40, 96, 200}, kSky{120, 176, 240}, kRed{220, 40, 40}, kGrey{150, 150, 160}, kDark{60, 62, 74},
    kMetal{176, 180, 192}, kNavy{24, 44, 120}, kPin{224, 192, 96};

Colour Of(const picgen::Rgb& c) { return {float(c.R), float(c.G), float(c.B)}; }

// ---- The printer set-up -------------------------------------------------------------------------------

// The printer port's plug: the 25-pin shell with its two rows of pins and the cable.
void PortPlug(Canvas& c) {
    c.Rect(6.5f, 9, 9.5f, 16, kDark);
    c.Rect(7.2f, 9, 8.8f, 16, kGrey);
    c.Polygon({{0.5f, 2}, {15.5f, 2}, {13.5f, 9.5f}, {2.5f, 9.5f}}, kDark);
    c.Polygon({{1.5f, 2.8f}, {14.5f, 2.8f}, {12.8f, 8.7f}, {3.2f, 8.7f}}, kMetal);
    c.Polygon({{3, 4}, {13, 4}, {12, 7.8f}, {4, 7.8f}}, kInk);
    for (int i = 0; i < 5; ++i) c.Rect(3.9f + i * 1.9f, 4.7f, 4.9f + i * 1.9f, 5.6f, kPin);
    for (int i = 0; i < 4; ++i) c.Rect(4.9f + i * 1.9f, 6.4f, 5.9f + i * 1.9f, 7.2f, kPin);
}

// A sheet of paper with lines of text across its width; A3, twice A4, shows the fold between its halves.
void Sheet(Canvas& c, float x1, float y1, float x2, float y2, bool a3) {
    const float fold = 3;
    c.Polygon({{x1, y1}, {x2 - fold, y1}, {x2, y1 + fold}, {x2, y2}, {x1, y2}}, kEdge);
    c.Polygon({{x1 + 0.8f, y1 + 0.8f},
               {x2 - fold - 0.3f, y1 + 0.8f},
               {x2 - 0.8f, y1 + fold + 0.3f},
               {x2 - 0.8f, y2 - 0.8f},
               {x1 + 0.8f, y2 - 0.8f}},
              kPaper);
    c.Polygon({{x2 - fold, y1}, {x2 - fold, y1 + fold}, {x2, y1 + fold}}, kFold);
    for (float y = y1 + 3; y + 1 < y2 - 1.5f; y += 2.2f)
        c.Rect(x1 + 2, y, x2 - (y < y1 + fold + 1 ? fold + 1.5f : 2), y + 0.9f, kBlue);
    if (!a3) return;
    const bool portrait = y2 - y1 > x2 - x1;
    for (float t = 0; t < 1; t += 0.25f) {
        if (portrait) {
            const float x = x1 + 1 + t * (x2 - x1 - 2), y = (y1 + y2) / 2;
            c.Rect(x, y - 0.5f, x + 1.6f, y + 0.5f, kEdge);
        } else {
            const float y = y1 + 1 + t * (y2 - y1 - 2), x = (x1 + x2) / 2;
            c.Rect(x - 0.5f, y, x + 0.5f, y + 1.6f, kEdge);
        }
    }
}

// The sample "Abcdefg 123" as the printer puts it on paper, on the preview's grey: the shape of the
// text sampled on a grid of dots (twice, half a dot apart, when emphasised); letter quality is smooth.
picgen::IndexedImage PrintedSample(const picgen::Palette256& pal, const std::string& face, int px, float pitch,
                                   float dot, bool twice) {
    const int W = 160, H = 36, S = 4;
    Canvas c(W, H, S);
    c.Rect(0, 0, W, H, Of(pal[7]));
    const TextMask t = RenderText(face, U"Abcdefg 123", px, S);
    const float ox = std::round((W - float(t.w) / S) / 2), oy = std::round((H - float(t.h) / S) / 2);
    const Colour ink{20, 22, 34};
    if (pitch <= 0) {
        c.Coverage(t.m, t.w, t.h, int(ox * S), int(oy * S), ink);
        return c.ToIndexed(pal, false);
    }
    auto inked = [&](float x, float y) {
        const int X = int((x - ox) * S), Y = int((y - oy) * S);
        return X >= 0 && Y >= 0 && X < t.w && Y < t.h && t.m[std::size_t(Y) * t.w + X] > 0.5f;
    };
    auto onDot = [&](float x, float y, float shift) {
        const float gx = ox + shift + std::round((x - ox - shift) / pitch) * pitch,
                    gy = oy + std::round((y - oy) / pitch) * pitch;
        return std::hypot(x - gx, y - gy) < dot && inked(gx, gy);
    };
    c.Fill([&](float x, float y) { return onDot(x, y, 0) || (twice && onDot(x, y, pitch / 2)); },
           [&](float, float) { return ink; });
    return c.ToIndexed(pal, false);
}

// ---- The keyboard sheet -------------------------------------------------------------------------------

// A small window: its frame, a title bar (blue when active) and a light body.
void MiniWindow(Canvas& c, float x1, float y1, float x2, float y2, bool active, float alpha = 1) {
    c.Rect(x1, y1, x2, y2, kDark, alpha);
    c.Rect(x1 + 0.8f, y1 + 0.8f, x2 - 0.8f, y1 + 4.2f, active ? kBlue : kGrey, alpha);
    c.Rect(x1 + 0.8f, y1 + 5, x2 - 0.8f, y2 - 0.8f, Colour{232, 234, 240}, alpha);
    c.Rect(x2 - 3.6f, y1 + 1.6f, x2 - 1.6f, y1 + 3.4f, kWhite, alpha);
}

void Arrow(Canvas& c, float x1, float x2, float y, bool right) {
    const float tip = right ? x2 : x1, base = right ? x2 - 6 : x1 + 6, tail = right ? x1 : x2;
    const Colour dark{20, 100, 36}, light{80, 200, 90};
    c.Polygon({{tip, y},
               {base, y - 5},
               {base, y - 2.2f},
               {tail, y - 2.2f},
               {tail, y + 2.2f},
               {base, y + 2.2f},
               {base, y + 5}},
              dark);
    const float in = right ? -1 : 1;
    c.Polygon({{tip + 1.6f * in, y},
               {base, y - 3.2f},
               {base, y - 1.3f},
               {tail - in, y - 1.3f},
               {tail - in, y + 1.3f},
               {base, y + 1.3f},
               {base, y + 3.2f}},
              light);
}

void Screen(Canvas& c, float y) {
    c.Rect(20, y + 0.5f, 58, y + 19.5f, kDark);
    c.Rect(20.8f, y + 1.3f, 57.2f, y + 18.7f, Colour{40, 72, 150});
}

// One pictogram a row beside the key of each window action, in their order on the page.
picgen::IndexedImage HotKeys(const picgen::Palette256& pal) {
    const int W = 60, H = 145;
    Canvas c(W, H, 4);
    for (int row = 0; row < 2; ++row) {  // the window before and after
        const float y = row * 25.f;
        MiniWindow(c, 26, y + 1, 50, y + 14, false);
        MiniWindow(c, 34, y + 6, 58, y + 19, true);
        Arrow(c, 2, 21, y + 10, row == 1);
    }
    {  // maximise: the window fills the screen
        const float y = 50;
        c.Rect(2, y + 8.5f, 14, y + 11.5f, kDark);
        c.Rect(6.5f, y + 4, 9.5f, y + 16, kDark);
        Screen(c, y);
        MiniWindow(c, 21, y + 1.5f, 57, y + 18.5f, true);
    }
    {  // minimise: the window goes down into its task-bar button
        const float y = 75;
        c.Rect(2, y + 8.5f, 14, y + 11.5f, kDark);
        Screen(c, y);
        c.Rect(20.8f, y + 15.5f, 57.2f, y + 18.7f, kFold);
        c.Rect(33, y + 16.2f, 47, y + 18.2f, kBlue);
        MiniWindow(c, 29, y + 2.5f, 51, y + 10, true, 0.55f);
        c.Polygon({{36.5f, y + 10}, {43.5f, y + 10}, {40, y + 15}}, kWhite);
    }
    {  // close: the window crossed out
        const float y = 100;
        c.Line(3, y + 5, 13, y + 15, 2.6f, kDark);
        c.Line(13, y + 5, 3, y + 15, 2.6f, kDark);
        MiniWindow(c, 20, y + 1, 58, y + 19, true);
        c.Line(31, y + 7, 47, y + 17, 2.8f, kRed);
        c.Line(47, y + 7, 31, y + 17, 2.8f, kRed);
    }
    {  // the main menu: a list of programs with one chosen
        const float y = 125;
        // The start button with its drop arrow.
        c.RoundRect(1, y + 4, 17, y + 16, 2, kDark);
        c.RoundRect(1.8f, y + 4.8f, 16.2f, y + 15.2f, 1.5f, kFold);
        c.Polygon({{5, y + 8}, {13, y + 8}, {9, y + 12.5f}}, kDark);
        c.Rect(20, y + 0.5f, 52, y + 19.5f, kDark);
        c.Rect(20.8f, y + 1.3f, 51.2f, y + 18.7f, Colour{236, 238, 244});
        for (int i = 0; i < 4; ++i) {
            const float iy = y + 2.2f + i * 4.2f;
            if (i == 1) c.Rect(21.5f, iy - 0.6f, 50.5f, iy + 3.4f, kBlue);
            c.Rect(23, iy, 26, iy + 2.8f, i == 1 ? kWhite : kSky);
            c.Rect(28, iy + 0.9f, 46 - i * 3, iy + 1.9f, i == 1 ? kWhite : kEdge);
        }
    }
    return c.ToIndexed(pal, false);
}

// The task bar's right end as each choice of the language shows it: the clock alone, the layout's name
// before it, or its flag.
picgen::IndexedImage LanguagePreview(const picgen::Palette256& pal, const std::string& bold, int shown) {
    const int W = 84, H = 22, S = 4;
    Canvas c(W, H, S);
    c.Fill([](float, float) { return true; },
           [](float, float y) {
               return Mix(Colour{236, 238, 244}, Colour{176, 182, 198}, y / 22);
           });
    c.Rect(0, 0, W, 1, kWhite);
    c.Rect(0, H - 1, W, H, kEdge);
    c.RoundRect(46, 3, 82, 19, 2, kDark);
    c.RoundRect(46.8f, 3.8f, 81.2f, 18.2f, 1.5f, kNavy);
    const TextMask clock = RenderText(bold, U"10:20", 11, S);
    c.Coverage(clock.m, clock.w, clock.h, int((64 - float(clock.w) / S / 2) * S),
               int((11 - float(clock.h) / S / 2) * S), kWhite);
    if (shown == 1) {
        const TextMask name = RenderText(bold, U"UA", 11, S);
        c.Coverage(name.m, name.w, name.h, int((33 - float(name.w) / S / 2) * S), int((11 - float(name.h) / S / 2) * S),
                   kInk);
    } else if (shown == 2) {
        c.Rect(24, 4.5f, 42, 17.5f, kDark);
        c.Rect(25, 5.5f, 41, 11, Colour{0, 87, 183});
        c.Rect(25, 11, 41, 16.5f, Colour{255, 215, 0});
    }
    return c.ToIndexed(pal, false);
}

}  // namespace

std::vector<PictureFile> DrawSheetPictures(const picgen::Palette256& pal, const std::string& FontDir) {
    const std::string dir = FontDir + "/";
    std::vector<PictureFile> out;
    auto small = [&](const char* name, auto draw) {
        Canvas c(16, 16, 4);
        draw(c);
        out.push_back({name, c.ToIndexed(pal, false)});
    };
    small("pic/b_jack1", PortPlug);
    small("pic/b_a4p", [](Canvas& c) { Sheet(c, 3, 1, 13, 15, false); });
    small("pic/b_a4l", [](Canvas& c) { Sheet(c, 1, 3, 15, 13, false); });
    small("pic/b_a3p", [](Canvas& c) { Sheet(c, 2, 0.5f, 14, 15.5f, true); });
    small("pic/b_a3l", [](Canvas& c) { Sheet(c, 0.5f, 2, 15.5f, 14, true); });
    out.push_back({"prog/prnsetup/draft", PrintedSample(pal, dir + "DejaVuSansMono.ttf", 23, 1.7f, 0.75f, false)});
    out.push_back(
        {"prog/prnsetup/emphasiz", PrintedSample(pal, dir + "DejaVuSansMono-Bold.ttf", 23, 1.7f, 0.8f, true)});
    out.push_back({"prog/prnsetup/proport", PrintedSample(pal, dir + "DejaVuSans.ttf", 24, 1.25f, 0.72f, false)});
    out.push_back({"prog/prnsetup/nlq", PrintedSample(pal, dir + "DejaVuSerif.ttf", 24, 0, 0, false)});
    out.push_back({"pic/bar_ctls", HotKeys(pal)});
    const std::string bold = dir + "DejaVuSans-Bold.ttf";
    out.push_back({"prog/taskbar/lng-none", LanguagePreview(pal, bold, 0)});
    out.push_back({"prog/taskbar/lng-name", LanguagePreview(pal, bold, 1)});
    out.push_back({"prog/taskbar/lng-flag", LanguagePreview(pal, bold, 2)});
    return out;
}

}  // namespace kernelpics
