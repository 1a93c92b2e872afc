// The boot logo and the small pictures of the kernel: the main menu's and the file types'.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/kernelpics/Canvas.h"
#include "tools/kernelpics/Files.h"

namespace kernelpics {

namespace {

const Colour kWhite{255, 255, 255}, kBlack{0, 0, 0}, kInk{40, 44, 60}, kPaper{250, 250, 246}, kEdge{96, 100, 116},
    kFold{200, 204, 216}, kBlue{40, 96, 200}, kSky{120, 176, 240}, kGreen{40, 160, 64}, kYellow{250, 220, 60},
    kRed{220, 40, 40}, kDarkRed{140, 20, 24}, kGrey{150, 150, 160}, kDark{60, 62, 74};

}  // namespace

// ---- Text through FreeType ----------------------------------------------------------------------------

TextMask RenderText(const std::string& fontFile, const std::u32string& text, int px, int s) {
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType does not start");
    FT_Face face;
    if (FT_New_Face(lib, fontFile.c_str(), 0, &face)) throw std::runtime_error("cannot open " + fontFile);
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(px * s));
    const int asc = int(face->size->metrics.ascender >> 6), desc = int(-face->size->metrics.descender >> 6);
    int width = 0;
    for (char32_t ch : text) {
        FT_Load_Char(face, ch, FT_LOAD_DEFAULT);
        width += int(face->glyph->advance.x >> 6);
    }
    TextMask t;
    t.w = width + 2 * s;
    t.h = asc + desc;
    t.m.assign(std::size_t(t.w) * t.h, 0.f);
    int pen = s;
    for (char32_t ch : text) {
        FT_Load_Char(face, ch, FT_LOAD_RENDER);
        const FT_Bitmap& b = face->glyph->bitmap;
        for (unsigned y = 0; y < b.rows; ++y)
            for (unsigned x = 0; x < b.width; ++x) {
                const int X = pen + face->glyph->bitmap_left + int(x), Y = asc - face->glyph->bitmap_top + int(y);
                if (X >= 0 && Y >= 0 && X < t.w && Y < t.h)
                    t.m[std::size_t(Y) * t.w + X] =
                        std::max(t.m[std::size_t(Y) * t.w + X], b.buffer[y * b.pitch + x] / 255.f);
            }
        pen += int(face->glyph->advance.x >> 6);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return t;
}

namespace {

// ---- The boot logo ------------------------------------------------------------------------------------

picgen::IndexedImage Logo(const picgen::Palette256& pal, const std::string& bold, const std::string& plain) {
    const int W = 360, H = 132, S = 4;
    Canvas c(W, H, S);
    // The plate: a deep blue with light from above, a thin light rim and a darker lower band.
    const Colour top{44, 92, 176}, bottom{12, 24, 72};
    c.Fill(
        [&](float x, float y) {
            const float r = 14, cx = std::clamp(x, r, W - r), cy = std::clamp(y, r, H - r);
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
        },
        [&](float, float y) { return Mix(top, bottom, y / H); });
    c.Fill(
        [&](float x, float y) {
            const float r = 12.5f, cx = std::clamp(x, r + 1.5f, W - r - 1.5f),
                        cy = std::clamp(y, r + 1.5f, H - r - 1.5f);
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r && y < H * 0.6f;
        },
        [&](float, float) {
            return Colour{150, 190, 250};
        },
        0.55f);
    // A sheen across the upper half.
    c.Fill([&](float x, float y) { return y > 4 && y < 50 - x * 0.08f && x > 4 && x < W - 4; },
           [&](float, float) { return kWhite; }, 0.10f);
    // The emblem: a small window with its title bar and a pointer resting on it.
    const float ex = 26, ey = 30;
    c.RoundRect(ex + 3, ey + 3, ex + 79, ey + 69, 4, kBlack, 0.45f);
    c.RoundRect(ex, ey, ex + 76, ey + 66, 4, Colour{224, 228, 236});
    c.RoundRect(ex, ey, ex + 76, ey + 16, 4, Colour{32, 80, 168});
    c.Rect(ex, ey + 10, ex + 76, ey + 16, Colour{32, 80, 168});
    c.Rect(ex + 1, ey + 1, ex + 75, ey + 6, Colour{110, 160, 235}, 0.6f);
    for (int i = 0; i < 3; ++i)
        c.RoundRect(ex + 45 + i * 10, ey + 4, ex + 53 + i * 10, ey + 12, 1.5f, i == 2 ? kRed : Colour{200, 215, 240});
    c.Rect(ex + 6, ey + 22, ex + 70, ey + 60, kWhite);
    const Colour lines[] = {{40, 96, 200}, {90, 90, 110}, {90, 90, 110}, {40, 160, 64}, {90, 90, 110}};
    for (int i = 0; i < 5; ++i)
        c.Rect(ex + 11, ey + 27 + i * 6.5f, ex + 11 + (i % 2 ? 44 : 54), ey + 30 + i * 6.5f, lines[i]);
    const std::vector<Pt> arrow = {{0, 0}, {0, 22}, {5.5f, 17}, {9.5f, 26}, {13, 24.5f}, {9, 16}, {16, 16}};
    std::vector<Pt> a1, a2;
    for (const Pt& p : arrow) {
        a1.push_back({ex + 54 + p.x * 1.05f, ey + 38 + p.y * 1.05f});
        a2.push_back({ex + 55.5f + p.x * 0.82f, ey + 40.3f + p.y * 0.82f});
    }
    c.Polygon(a1, kBlack);
    c.Polygon(a2, kWhite);
    // The name, in white with a soft shadow, and a line under it.
    const TextMask name = RenderText(bold, U"Кемра", 58, S);
    const int nx = 124 * S, ny = 20 * S;
    c.Coverage(name.m, name.w, name.h, nx + 3 * S, ny + 3 * S, Colour{0, 8, 32}, 0.55f);
    c.Coverage(name.m, name.w, name.h, nx, ny, Colour{250, 252, 255});
    c.Rect(127, 94, 330, 96, Colour{250, 200, 70});
    const TextMask tag = RenderText(plain, U"графічна оболонка для DOS", 15, S);
    c.Coverage(tag.m, tag.w, tag.h, 126 * S, 100 * S, Colour{200, 215, 245});
    return c.ToIndexed(pal, true);
}

// ---- Small pictures -----------------------------------------------------------------------------------

// A sheet of paper with its corner folded, the base of every file-type picture.
void Page(Canvas& c) {
    c.Polygon({{2.5f, 0.5f}, {10.5f, 0.5f}, {14, 4}, {14, 15.5f}, {2.5f, 15.5f}}, kEdge);
    c.Polygon({{3.5f, 1.5f}, {10, 1.5f}, {13, 4.5f}, {13, 14.5f}, {3.5f, 14.5f}}, kPaper);
    c.Polygon({{10, 1}, {10, 5}, {14, 5}}, kFold);
    c.Line(10, 1, 10, 5, 0.9f, kEdge);
    c.Line(10, 5, 14, 5, 0.9f, kEdge);
}

using Draw = void (*)(Canvas&);

void FileIcon(Canvas& c) { Page(c); }

void TextIcon(Canvas& c) {
    Page(c);
    for (int i = 0; i < 5; ++i) c.Rect(5, 6 + i * 2, i % 2 ? 10 : 12, 7 + i * 2, kInk, 0.85f);
}

void PictureIcon(Canvas& c) {
    Page(c);
    c.Rect(4.5f, 6, 12.5f, 13.5f, kSky);
    c.Ellipse(10.5f, 8, 1.5f, 1.5f, kYellow);
    c.Polygon({{4.5f, 13.5f}, {4.5f, 11}, {7, 8.5f}, {10, 12}, {12.5f, 10.5f}, {12.5f, 13.5f}}, kGreen);
}

void ProgramIcon(Canvas& c) {
    c.RoundRect(0.5f, 1.5f, 15.5f, 14.5f, 1.5f, kDark);
    c.Rect(1.5f, 2.5f, 14.5f, 5.5f, kBlue);
    c.Rect(11, 3, 13.5f, 5, kRed);
    c.Rect(1.5f, 5.5f, 14.5f, 13.5f, Colour{20, 24, 36});
    c.Line(3.5f, 8, 6, 9.8f, 1.1f, Colour{120, 240, 120});
    c.Line(6, 9.8f, 3.5f, 11.6f, 1.1f, Colour{120, 240, 120});
    c.Rect(7.5f, 11, 11.5f, 12.2f, Colour{120, 240, 120});
}

void VideoIcon(Canvas& c) {
    c.Rect(1, 2, 15, 14, kDark);
    for (int i = 0; i < 5; ++i) {
        c.Rect(2 + i * 2.7f, 3, 3.5f + i * 2.7f, 4.3f, kPaper);
        c.Rect(2 + i * 2.7f, 11.7f, 3.5f + i * 2.7f, 13, kPaper);
    }
    c.Rect(2, 5.5f, 14, 10.5f, kSky);
    c.Polygon({{6.5f, 6}, {6.5f, 10}, {10.5f, 8}}, kWhite);
}

// A ring between radii r1 and r2 around (cx, cy), without the angles from a1 to a2 (radians,
// 0 to the right, growing clockwise on the screen).
void Arc(Canvas& c, float cx, float cy, float r1, float r2, float a1, float a2, Colour col) {
    c.Fill(
        [=](float x, float y) {
            const float d = std::hypot(x - cx, y - cy), a = std::atan2(y - cy, x - cx);
            return d >= r1 && d <= r2 && !(a >= a1 && a <= a2);
        },
        [=](float, float) { return col; });
}

constexpr float kPi = 3.14159265f;

void WaveIcon(Canvas& c) {
    c.Polygon({{1.5f, 6}, {4.5f, 6}, {8.5f, 2.5f}, {8.5f, 13.5f}, {4.5f, 10}, {1.5f, 10}}, kDark);
    c.Polygon({{2.3f, 6.8f}, {4.8f, 6.8f}, {7.7f, 4.3f}, {7.7f, 11.7f}, {4.8f, 9.2f}, {2.3f, 9.2f}}, kGrey);
    // Sound waves to the right of the speaker only.
    for (const float r : {3.2f, 5.8f})
        c.Fill(
            [r](float x, float y) {
                const float d = std::hypot(x - 9, y - 8);
                return d >= r - 0.6f && d <= r + 0.6f && std::fabs(std::atan2(y - 8, x - 9)) < 0.85f;
            },
            [](float, float) { return kBlue; });
}

void HtmlIcon(Canvas& c) {
    Page(c);
    c.Ellipse(8.5f, 10, 4.2f, 4.2f, kBlue);
    c.Ellipse(8.5f, 10, 1.7f, 4.2f, kSky);
    c.Rect(4.3f, 9.5f, 12.7f, 10.5f, kSky);
}

void RasterFontIcon(Canvas& c) {
    Page(c);
    // A blocky "A" of whole pixels.
    c.Rect(7, 6, 10, 7, kInk);
    c.Rect(6, 7, 7, 14, kInk);
    c.Rect(10, 7, 11, 14, kInk);
    c.Rect(7, 10, 10, 11, kInk);
}

void VectorFontIcon(Canvas& c) {
    Page(c);
    c.Line(5, 14, 8.5f, 5.5f, 1.4f, kRed);
    c.Line(8.5f, 5.5f, 12, 14, 1.4f, kRed);
    c.Line(6.5f, 11, 10.5f, 11, 1.1f, kRed);
}

void ShotIcon(Canvas& c) {
    c.RoundRect(0.5f, 4, 15.5f, 14, 2, kDark);
    c.Rect(4, 2.5f, 9, 4.5f, kDark);
    c.RoundRect(1.5f, 5, 14.5f, 8, 1, kGrey);
    c.Ellipse(8, 9.5f, 3.8f, 3.8f, Colour{200, 204, 216});
    c.Ellipse(8, 9.5f, 2.6f, 2.6f, Colour{30, 60, 140});
    c.Ellipse(7.2f, 8.6f, 0.9f, 0.9f, kWhite);
    c.Rect(12, 5.5f, 14, 6.8f, kYellow);
}

void RestartIcon(Canvas& c) {
    // A circular arrow: the ring open at the top right, the head at its upper end.
    Arc(c, 8, 8.5f, 4.0f, 6.4f, -kPi / 2, -kPi / 8, kGreen);
    c.Polygon({{7.2f, -0.2f}, {12.2f, 3.3f}, {7.2f, 6.8f}}, kGreen);
}

void ExitIcon(Canvas& c) {
    // The power sign: a ring open at the top and a bar through the gap.
    Arc(c, 8, 8.8f, 4.4f, 6.6f, -kPi / 2 - 0.55f, -kPi / 2 + 0.55f, kRed);
    c.RoundRect(6.8f, 0.6f, 9.2f, 9.3f, 1.1f, kRed);
}

void SaverIcon(Canvas& c) {
    c.RoundRect(0.5f, 1, 15.5f, 12, 1.5f, kGrey);
    c.Rect(2, 2.5f, 14, 10.5f, Colour{8, 10, 40});
    const Pt stars[] = {{4, 4}, {9, 3.5f}, {12, 6}, {6.5f, 7.5f}, {10.5f, 9}, {3.5f, 9.3f}};
    for (const Pt& s : stars) c.Ellipse(s.x + 0.5f, s.y + 0.5f, 0.7f, 0.7f, s.x == 9 ? kYellow : kWhite);
    c.Rect(6, 12, 10, 14, kGrey);
    c.Rect(3.5f, 14, 12.5f, 15.3f, kDark);
}

void SampleIcon(Canvas& c) {
    c.RoundRect(0.5f, 1.5f, 15.5f, 14.5f, 1.5f, kDark);
    c.Rect(1.5f, 2.5f, 14.5f, 5.5f, kBlue);
    c.Rect(1.5f, 5.5f, 14.5f, 13.5f, Colour{224, 228, 236});
    c.Rect(3, 7.5f, 9, 9, kBlue, 0.8f);
    c.Rect(3, 10.5f, 12, 12, kGrey);
}

// A manila folder with its tab, the back a shade darker than the front.
void FolderIcon(Canvas& c) {
    const Colour back{214, 168, 60}, front{246, 204, 96}, rim{150, 106, 30};
    c.Polygon({{0.5f, 3}, {1.5f, 2}, {6, 2}, {7.5f, 3.5f}, {14.5f, 3.5f}, {15.5f, 4.5f}, {15.5f, 14.5f}, {0.5f, 14.5f}},
              rim);
    c.Polygon({{1.3f, 3.3f}, {1.8f, 2.8f}, {5.7f, 2.8f}, {7.2f, 4.3f}, {14.7f, 4.3f}, {14.7f, 13.7f}, {1.3f, 13.7f}},
              back);
    c.Polygon({{0.5f, 6.5f}, {15.5f, 6.5f}, {15.5f, 14.5f}, {0.5f, 14.5f}}, rim);
    c.Polygon({{1.3f, 7.3f}, {14.7f, 7.3f}, {14.7f, 13.7f}, {1.3f, 13.7f}}, front);
    c.Rect(1.3f, 7.3f, 14.7f, 8.3f, Colour{255, 232, 160});
}

// The way up: a folder with a green arrow rising out of it.
void UpIcon(Canvas& c) {
    FolderIcon(c);
    c.Polygon({{8.5f, 0.5f}, {13.8f, 6}, {10.6f, 6}, {10.6f, 11.8f}, {6.4f, 11.8f}, {6.4f, 6}, {3.2f, 6}},
              Colour{20, 100, 36});
    c.Polygon({{8.5f, 2}, {12, 5.3f}, {9.8f, 5.3f}, {9.8f, 11}, {7.2f, 11}, {7.2f, 5.3f}, {5, 5.3f}},
              Colour{80, 200, 90});
}

// A 3.5" diskette: dark body, the metal shutter at the top, the label below.
void FloppyIcon(Canvas& c) {
    c.Polygon({{1, 1}, {13.5f, 1}, {15, 2.5f}, {15, 15}, {1, 15}}, kDark);
    c.Rect(4.5f, 1, 11.5f, 6, Colour{200, 204, 216});
    c.Rect(8.5f, 2, 10.3f, 5, kDark);
    c.Rect(3, 8.5f, 13, 15, kPaper);
    c.Rect(4, 10, 12, 10.8f, kBlue, 0.8f);
    c.Rect(4, 12, 10, 12.8f, kBlue, 0.8f);
}

// A hard disk: a grey box with its activity light.
void FixedIcon(Canvas& c) {
    c.RoundRect(0.5f, 4.5f, 15.5f, 12.5f, 1.5f, kEdge);
    c.RoundRect(1.3f, 5.3f, 14.7f, 11.7f, 1, Colour{200, 204, 216});
    c.Rect(2.5f, 9, 9.5f, 10.2f, kGrey);
    c.Ellipse(12.5f, 9.5f, 1.1f, 1.1f, kGreen);
}

// A compact disc: a silver disc with a sheen over its lower half and its hole.
void CdromIcon(Canvas& c) {
    c.Ellipse(8, 8, 7.3f, 7.3f, kEdge);
    c.Ellipse(8, 8, 6.5f, 6.5f, Colour{220, 224, 232});
    Arc(c, 8, 8, 3, 6, -kPi, 0, Colour{150, 200, 250});
    c.Ellipse(8, 8, 2.4f, 2.4f, kEdge);
    c.Ellipse(8, 8, 1.4f, 1.4f, kWhite);
}

// ---- The notepad's tool-bar pictures and its menu picture ----------------------------------------------

// New: a blank sheet with a spark at its corner.
void NewIcon(Canvas& c) {
    Page(c);
    const float x = 4.5f, y = 4.5f;
    c.Polygon({{x, y - 4},
               {x + 1, y - 1},
               {x + 4, y},
               {x + 1, y + 1},
               {x, y + 4},
               {x - 1, y + 1},
               {x - 4, y},
               {x - 1, y - 1}},
              kYellow);
    c.Ellipse(x, y, 1.1f, 1.1f, kWhite);
}

// Open: a folder with its front swung open.
void OpenIcon(Canvas& c) {
    const Colour back{214, 168, 60}, front{246, 204, 96}, rim{150, 106, 30};
    c.Polygon({{0.5f, 3}, {1.5f, 2}, {6, 2}, {7.5f, 3.5f}, {13.5f, 3.5f}, {14.5f, 4.5f}, {14.5f, 14.5f}, {0.5f, 14.5f}},
              rim);
    c.Polygon({{1.3f, 3.3f}, {1.8f, 2.8f}, {5.7f, 2.8f}, {7.2f, 4.3f}, {13.7f, 4.3f}, {13.7f, 13.7f}, {1.3f, 13.7f}},
              back);
    c.Rect(3, 5.5f, 12, 10, kPaper);
    c.Polygon({{3, 7.5f}, {15.8f, 7.5f}, {13, 14.5f}, {0.5f, 14.5f}}, rim);
    c.Polygon({{3.6f, 8.3f}, {14.6f, 8.3f}, {12.4f, 13.7f}, {1.6f, 13.7f}}, front);
}

// Save: a floppy disk with an arrow going into it.
void SaveIcon(Canvas& c) {
    c.Polygon({{1, 3}, {12.5f, 3}, {15, 5.5f}, {15, 15.5f}, {1, 15.5f}}, kBlue);
    c.Rect(4, 3, 11, 7.5f, Colour{200, 204, 216});
    c.Rect(8.5f, 3.8f, 10.2f, 6.8f, kDark);
    c.Rect(3, 10, 13, 15.5f, kPaper);
    c.Rect(4, 11.5f, 12, 12.2f, kGrey, 0.8f);
    c.Rect(4, 13.3f, 10, 14, kGrey, 0.8f);
    c.Polygon({{4.5f, 0}, {7.5f, 0}, {7.5f, 3}, {9.5f, 3}, {6, 7}, {2.5f, 3}, {4.5f, 3}}, kGreen);
}

// The font: a serif "A" beside a small "a".
void FontIcon(Canvas& c) {
    c.Polygon({{5, 1.5f}, {7, 1.5f}, {11.5f, 13.5f}, {9.3f, 13.5f}, {6, 4.5f}, {2.7f, 13.5f}, {0.5f, 13.5f}}, kInk);
    c.Rect(3, 9, 9, 10.5f, kInk);
    c.Rect(0, 13.2f, 4, 14.5f, kInk);
    c.Rect(8, 13.2f, 12.5f, 14.5f, kInk);
    c.Ring(13, 11.8f, 1.3f, 2.5f, kRed);
    c.Rect(14.3f, 9.3f, 15.6f, 14.4f, kRed);
}

// Print: a printer with a sheet coming out of it.
void PrintIcon(Canvas& c) {
    c.Rect(4, 0.5f, 12, 6, kEdge);
    c.Rect(4.8f, 1.3f, 11.2f, 6, kPaper);
    c.RoundRect(0.5f, 5, 15.5f, 12.5f, 1.5f, kDark);
    c.RoundRect(1.3f, 5.8f, 14.7f, 11.7f, 1, Colour{200, 204, 216});
    c.Ellipse(12.7f, 7.6f, 0.9f, 0.9f, kGreen);
    c.Rect(3.5f, 10, 12.5f, 15.5f, kEdge);
    c.Rect(4.3f, 10.5f, 11.7f, 15.5f, kPaper);
    c.Rect(5.3f, 12, 10.7f, 12.7f, kInk, 0.8f);
    c.Rect(5.3f, 13.8f, 9, 14.5f, kInk, 0.8f);
}

// The viewer: an eye.
void ViewIcon(Canvas& c) {
    c.Fill([](float x,
              float y) { return std::abs(y - 8) < 5.5f * std::sqrt(std::max(0.f, 1 - (x - 8) * (x - 8) / 56.f)); },
           [](float, float) { return kDark; });
    c.Fill([](float x,
              float y) { return std::abs(y - 8) < 4.6f * std::sqrt(std::max(0.f, 1 - (x - 8) * (x - 8) / 46.f)); },
           [](float, float) { return kWhite; });
    c.Ellipse(8, 8, 3.4f, 3.4f, kBlue);
    c.Ellipse(8, 8, 1.6f, 1.6f, kBlack);
    c.Ellipse(9.2f, 6.8f, 0.8f, 0.8f, kWhite);
}

// The editor: a pencil across a line of writing.
void EditIcon(Canvas& c) {
    c.Rect(0.5f, 14, 9, 15, kInk, 0.8f);
    c.Polygon({{12.5f, 0.5f}, {15.5f, 3.5f}, {5.5f, 13.5f}, {2.5f, 10.5f}}, kDark);
    c.Polygon({{12.5f, 1.6f}, {14.4f, 3.5f}, {5.5f, 12.4f}, {3.6f, 10.5f}}, kYellow);
    c.Polygon({{12.5f, 0.5f}, {15.5f, 3.5f}, {14, 5}, {11, 2}}, kRed);
    c.Polygon({{2.5f, 10.5f}, {5.5f, 13.5f}, {0.8f, 15.2f}}, Colour{236, 200, 150});
    c.Polygon({{1.5f, 13}, {3, 14.5f}, {0.8f, 15.2f}}, kInk);
}

// The notepad: a pad of lined paper under its binding rings.
void MemoIcon(Canvas& c) {
    c.Rect(1.5f, 1.5f, 14.5f, 15.5f, kEdge);
    c.Rect(2.3f, 2.3f, 13.7f, 14.7f, Colour{252, 248, 214});
    c.Rect(1.5f, 1.5f, 14.5f, 4, kBlue);
    for (int i = 0; i < 4; ++i) c.Rect(4, 6.5f + i * 2.1f, i == 3 ? 9 : 12, 7.2f + i * 2.1f, kSky);
    for (int i = 0; i < 4; ++i) c.Ring(3.5f + i * 3, 1.8f, 0.7f, 1.4f, kGrey);
}

// A program's window with a dialog's buttons: the icon of the shell's small dialogs.
void AppIcon(Canvas& c) {
    c.RoundRect(0.5f, 1.5f, 15.5f, 14.5f, 1.5f, kDark);
    c.Rect(1.5f, 2.5f, 14.5f, 5.5f, kBlue);
    c.Rect(11, 3, 13.5f, 5, kRed);
    c.Rect(1.5f, 5.5f, 14.5f, 13.5f, Colour{224, 228, 236});
    c.Rect(3, 7.3f, 13, 8.6f, kGrey);
    c.RoundRect(6, 10.2f, 9.2f, 12.6f, 0.6f, kGreen);
    c.RoundRect(10, 10.2f, 13.2f, 12.6f, 0.6f, kGrey);
}

// The start button's emblem: the boot logo's small window with a pointer resting on it.
void ShellIcon(Canvas& c) {
    c.RoundRect(0.5f, 1.5f, 13.5f, 12.5f, 1.5f, kDark);
    c.RoundRect(1.2f, 2.2f, 12.8f, 11.8f, 1, Colour{224, 228, 236});
    c.Rect(1.2f, 2.2f, 12.8f, 5, Colour{32, 80, 168});
    c.Rect(9.5f, 3, 11.5f, 4.5f, kRed);
    c.Rect(3, 7, 9, 8, kBlue);
    c.Rect(3, 9.3f, 7.5f, 10.3f, kGrey);
    const std::vector<Pt> arrow = {{0, 0}, {0, 8.5f}, {2.2f, 6.6f}, {3.6f, 9.6f}, {5, 9}, {3.6f, 6.1f}, {6.3f, 6.1f}};
    std::vector<Pt> outer, inner;
    for (const Pt& p : arrow) {
        outer.push_back({8.6f + p.x * 1.12f, 6.2f + p.y * 1.0f});
        inner.push_back({9.3f + p.x * 0.8f, 7.3f + p.y * 0.76f});
    }
    c.Polygon(outer, kBlack);
    c.Polygon(inner, kWhite);
}

// A pocket calculator: its display and a grid of keys, the last one red.
void CalcIcon(Canvas& c) {
    c.RoundRect(2, 0.5f, 14, 15.5f, 1.5f, kDark);
    c.Rect(3.5f, 2, 12.5f, 5.5f, Colour{170, 210, 170});
    c.Rect(8, 3.2f, 11.5f, 4.3f, kInk, 0.8f);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            c.Rect(3.5f + col * 3.2f, 7 + row * 2.9f, 5.7f + col * 3.2f, 8.9f + row * 2.9f,
                   row == 2 && col == 2 ? kRed : Colour{220, 224, 232});
}

// The brick game: three rows of bricks, a ball on its way down and the bat below.
void ArkanoidIcon(Canvas& c) {
    c.RoundRect(0.5f, 0.5f, 15.5f, 15.5f, 1.5f, kDark);
    const Colour rows[] = {kRed, Colour{250, 170, 40}, kGreen};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            c.Rect(1.8f + col * 4.3f, 1.8f + row * 2.6f, 5.5f + col * 4.3f, 3.8f + row * 2.6f, rows[row]);
    c.Ellipse(8.5f, 10.5f, 1.4f, 1.4f, kWhite);
    c.RoundRect(3.5f, 13, 11.5f, 14.6f, 0.7f, Colour{200, 206, 220});
}

// The help viewer: an open book with lines of text on both pages.
void HelpIcon(Canvas& c) {
    c.RoundRect(0.5f, 2.5f, 15.5f, 14.5f, 1, kDark);
    c.Rect(1.3f, 3.2f, 7.7f, 13.6f, kWhite);
    c.Rect(8.3f, 3.2f, 14.7f, 13.6f, kWhite);
    c.Rect(7.6f, 2.5f, 8.4f, 14.5f, kBlue);
    for (int i = 0; i < 4; ++i) {
        c.Rect(2.5f, 5 + i * 2.1f, i == 3 ? 5 : 6.6f, 5.8f + i * 2.1f, kSky);
        c.Rect(9.4f, 5 + i * 2.1f, i == 0 ? 11.5f : 13.6f, 5.8f + i * 2.1f, kSky);
    }
}

// The task manager: a list of three rows, each with its little bar of memory.
void TaskManIcon(Canvas& c) {
    c.RoundRect(0.5f, 1.5f, 15.5f, 14.5f, 1.5f, kDark);
    c.Rect(1.5f, 2.5f, 14.5f, 5.5f, kBlue);
    c.Rect(11, 3, 13.5f, 5, kRed);
    c.Rect(1.5f, 5.5f, 14.5f, 13.5f, kWhite);
    const float bars[] = {7, 4, 5.5f};
    for (int i = 0; i < 3; ++i) {
        c.Rect(3, 7 + i * 2.2f, 5, 8.4f + i * 2.2f, i == 0 ? kBlue : kGrey);
        c.Rect(6, 7 + i * 2.2f, 6 + bars[i], 8.4f + i * 2.2f, kGreen);
    }
}

// A small window frame, the base of the second-copy and to-the-front buttons.
void SmallWindow(Canvas& c, float x, float y, Colour body) {
    c.Rect(x, y, x + 10, y + 8, kDark);
    c.Rect(x + 1, y + 1, x + 9, y + 2.6f, kBlue);
    c.Rect(x + 1, y + 2.6f, x + 9, y + 7, body);
}

// Another copy: a second window cascaded over the first, with a green plus.
void SecondWindowIcon(Canvas& c) {
    SmallWindow(c, 0.5f, 1.5f, Colour{200, 204, 216});
    SmallWindow(c, 5, 6, Colour{236, 238, 244});
    c.Rect(9.2f, 8.4f, 10.8f, 13.6f, kGreen);
    c.Rect(7.4f, 10.2f, 12.6f, 11.8f, kGreen);
}

// To the front: a window with a green arrow rising over it.
void UpWindowIcon(Canvas& c) {
    SmallWindow(c, 0.5f, 6.5f, Colour{236, 238, 244});
    c.Polygon({{11.5f, 0.5f}, {15.5f, 5}, {13, 5}, {13, 11}, {10, 11}, {10, 5}, {7.5f, 5}}, Colour{20, 100, 36});
    c.Polygon({{11.5f, 2}, {14.2f, 4.3f}, {12.3f, 4.3f}, {12.3f, 10.3f}, {10.7f, 10.3f}, {10.7f, 4.3f}, {8.8f, 4.3f}},
              Colour{80, 200, 90});
}

// A child dialog: a small window with a button row, in the list's kind column.
void DialogKindIcon(Canvas& c) {
    c.Rect(2, 3, 14, 13, kDark);
    c.Rect(3, 4, 13, 6, kBlue);
    c.Rect(3, 6, 13, 12, Colour{224, 228, 236});
    c.Rect(8, 9.5f, 12, 11, kGrey);
}

// A panel docked to one side of the screen: the screen's outline with the panel's strip filled.
void PanelKindIcon(Canvas& c, int side) {
    c.Rect(1, 2, 15, 14, kDark);
    c.Rect(2, 3, 14, 13, Colour{236, 238, 244});
    if (side == 0) c.Rect(2, 3, 6, 13, kBlue);
    if (side == 2) c.Rect(2, 3, 14, 6, kBlue);
    if (side == 3) c.Rect(2, 10, 14, 13, kBlue);
}
void PanelLeftIcon(Canvas& c) { PanelKindIcon(c, 0); }
void PanelUpIcon(Canvas& c) { PanelKindIcon(c, 2); }
void PanelDownIcon(Canvas& c) { PanelKindIcon(c, 3); }

// ---- The file manager's pictures -------------------------------------------------------------------------------

void RenameIcon(Canvas& c) {
    c.Rect(0.5f, 5, 12, 12, kEdge);
    c.Rect(1.5f, 6, 11, 11, kWhite);
    c.Rect(3, 7.5f, 7, 9.5f, kBlue, 0.8f);
    c.Line(8, 7, 8, 10, 1, kInk);
    // A pencil over the field's right end.
    c.Line(15, 1.5f, 9.5f, 9, 2.6f, Colour{230, 160, 40});
    c.Line(15, 1.5f, 13.8f, 3.2f, 2.6f, kRed);
    c.Polygon({{8.4f, 8.2f}, {10.6f, 9.8f}, {8.6f, 11}}, kInk);
}

void MoveIcon(Canvas& c) {
    Page(c);
    c.Polygon({{3, 7}, {8.5f, 7}, {8.5f, 4.5f}, {13.5f, 9}, {8.5f, 13.5f}, {8.5f, 11}, {3, 11}}, Colour{20, 60, 150});
    c.Polygon({{4, 8}, {9.5f, 8}, {9.5f, 6.8f}, {12.3f, 9}, {9.5f, 11.2f}, {9.5f, 10}, {4, 10}}, kSky);
}

void NewFolderIcon(Canvas& c) {
    FolderIcon(c);
    const Colour star{250, 240, 120}, rim{200, 120, 10};
    std::vector<Pt> outer, inner;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + float(i) * kPi / 5, r = i % 2 ? 1.9f : 4.6f;
        outer.push_back({11 + std::cos(a) * (r + 0.7f), 4.6f + std::sin(a) * (r + 0.7f)});
        inner.push_back({11 + std::cos(a) * r, 4.6f + std::sin(a) * r});
    }
    c.Polygon(outer, rim);
    c.Polygon(inner, star);
}

void EraseIcon(Canvas& c) {
    c.Line(3, 3, 13, 13, 3.6f, kDarkRed);
    c.Line(13, 3, 3, 13, 3.6f, kDarkRed);
    c.Line(3, 3, 13, 13, 2.2f, kRed);
    c.Line(13, 3, 3, 13, 2.2f, kRed);
}

// Two panels side by side in one window: the file manager.
void FilerIcon(Canvas& c) {
    c.RoundRect(0.5f, 1.5f, 15.5f, 14.5f, 1.5f, kDark);
    c.Rect(1.5f, 2.5f, 14.5f, 5, kBlue);
    c.Rect(1.5f, 5, 14.5f, 13.5f, Colour{224, 228, 236});
    for (float x : {2.3f, 8.6f}) {
        c.Rect(x, 6, x + 5.1f, 12.8f, kWhite);
        c.Rect(x + 0.6f, 6.8f, x + 2.2f, 8, Colour{246, 204, 96});
        c.Rect(x + 2.6f, 7, x + 4.5f, 7.8f, kGrey);
        c.Rect(x + 0.4f, 8.9f, x + 4.7f, 10, kBlue, 0.85f);
        c.Rect(x + 0.6f, 11, x + 4.3f, 11.8f, kGrey);
    }
}

// ---- The settings window's pictures ------------------------------------------------------------------------------

// A cog wheel: eight teeth round a ring with a hole.
void Cog(Canvas& c, float cx, float cy, float r, Colour rim, Colour body) {
    const auto inside = [=](float x, float y, float grow) {
        const float d = std::hypot(x - cx, y - cy), a = std::atan2(y - cy, x - cx);
        const float tooth = std::cos(a * 8) > 0.2f ? r : r * 0.78f;
        return d <= tooth + grow && d >= r * 0.3f - grow;
    };
    c.Fill([=](float x, float y) { return inside(x, y, 0.6f); }, [=](float, float) { return rim; });
    c.Fill([=](float x, float y) { return inside(x, y, -0.4f); }, [=](float, float) { return body; });
}
void SettingsIcon(Canvas& c) {
    Cog(c, 6, 6, 5.5f, kDark, kGrey);
    Cog(c, 11.2f, 11.2f, 4.3f, Colour{20, 60, 150}, kSky);
}

// A screen on its stand.
void Monitor(Canvas& c, Colour screen) {
    c.RoundRect(0.5f, 1, 15.5f, 12, 1.2f, kDark);
    c.Rect(1.6f, 2.1f, 14.4f, 10.9f, screen);
    c.Rect(6.5f, 12, 9.5f, 14, kEdge);
    c.Rect(4, 13.8f, 12, 15.2f, kDark);
}
void ScreenSetIcon(Canvas& c) {
    Monitor(c, kSky);
    c.Ellipse(5, 5, 1.6f, 1.6f, kYellow);
    c.Polygon({{1.6f, 10.9f}, {6, 6.5f}, {9, 9}, {11.5f, 6.8f}, {14.4f, 9.6f}, {14.4f, 10.9f}}, kGreen);
}
void BarSetIcon(Canvas& c) {
    Monitor(c, Colour{224, 228, 236});
    c.Rect(1.6f, 8.6f, 14.4f, 10.9f, kBlue);
    c.Rect(2.3f, 9.1f, 4.3f, 10.4f, kGreen);
    c.Rect(5, 9.1f, 8.2f, 10.4f, kSky);
    c.Rect(11.4f, 9.1f, 13.8f, 10.4f, kWhite);
}
// Controls: a ticked box over a slider.
void CommonSetIcon(Canvas& c) {
    c.Rect(1, 1, 8, 8, kEdge);
    c.Rect(2, 2, 7, 7, kWhite);
    c.Line(2.8f, 4.5f, 4.3f, 6, 1.3f, kGreen);
    c.Line(4.3f, 6, 6.6f, 2.8f, 1.3f, kGreen);
    c.Rect(10, 3, 15, 4.2f, kBlue);
    c.Rect(10, 5.4f, 13.5f, 6.6f, kGrey);
    c.Rect(1, 11.4f, 15, 12.6f, kEdge);
    c.RoundRect(8, 9, 11, 15, 0.8f, kDark);
    c.RoundRect(8.7f, 9.7f, 10.3f, 14.3f, 0.5f, kSky);
}
// A clock face with its hands at Hour, Minute.
void ClockFace(Canvas& c, float cx, float cy, float r, float hour, float minute) {
    c.Ellipse(cx, cy, r, r, kDark);
    c.Ellipse(cx, cy, r - 1, r - 1, kWhite);
    for (int i = 0; i < 12; i += 3) {
        const float a = float(i) * kPi / 6;
        c.Ellipse(cx + std::sin(a) * (r - 2), cy - std::cos(a) * (r - 2), 0.5f, 0.5f, kEdge);
    }
    const float ah = (hour + minute / 60) * kPi / 6, am = minute * kPi / 30;
    c.Line(cx, cy, cx + std::sin(ah) * r * 0.45f, cy - std::cos(ah) * r * 0.45f, 1.4f, kInk);
    c.Line(cx, cy, cx + std::sin(am) * r * 0.7f, cy - std::cos(am) * r * 0.7f, 1, kBlue);
}
// A calendar leaf: a red head with its rings and a grid of days.
void CalendarLeaf(Canvas& c, float x1, float y1, float x2, float y2) {
    c.RoundRect(x1, y1, x2, y2, 1, kEdge);
    c.Rect(x1 + 0.8f, y1 + 0.8f, x2 - 0.8f, y1 + 4, kRed);
    c.Rect(x1 + 0.8f, y1 + 4, x2 - 0.8f, y2 - 0.8f, kPaper);
    for (float x = x1 + 2.5f; x < x2 - 1.5f; x += 2.6f)
        for (float y = y1 + 5.6f; y < y2 - 1.2f; y += 2.4f) c.Rect(x, y, x + 1.4f, y + 1.2f, kGrey);
    c.Rect(x1 + 2.5f + 2.6f, y1 + 5.6f + 2.4f, x1 + 3.9f + 2.6f, y1 + 6.8f + 2.4f, kBlue);
}
void CalendarIcon(Canvas& c) { CalendarLeaf(c, 1, 1.5f, 15, 14.5f); }
void ClockIcon(Canvas& c) { ClockFace(c, 8, 8, 7.3f, 10, 10); }
void TimeSetIcon(Canvas& c) {
    CalendarLeaf(c, 0.5f, 0.5f, 12, 12);
    ClockFace(c, 10.8f, 10.8f, 5, 2, 0);
}
void KeySetIcon(Canvas& c) {
    c.RoundRect(0.5f, 4, 15.5f, 13, 1.5f, kDark);
    c.RoundRect(1.3f, 4.8f, 14.7f, 12.2f, 1, Colour{200, 204, 216});
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 5; ++k) {
            const float x = 2.2f + k * 2.5f + row * 0.8f, y = 5.7f + row * 2.3f;
            c.Rect(x, y, x + 1.8f, y + 1.6f, kWhite);
        }
    c.Rect(4.3f, 10.3f, 11.7f, 11.6f, kWhite);
}
void MouseSetIcon(Canvas& c) {
    c.Line(8, 0.5f, 8, 4, 1, kEdge);
    c.Ellipse(8, 9.5f, 5.3f, 6.2f, kDark);
    c.Ellipse(8, 9.5f, 4.4f, 5.3f, Colour{224, 228, 236});
    c.Rect(7.6f, 4, 8.4f, 8.6f, kDark);
    c.Rect(3.6f, 8.2f, 12.4f, 8.9f, kDark);
    c.Fill([](float x, float y) { return x < 7.6f && y < 8.2f && std::hypot((x - 8) / 4.4f, (y - 9.5f) / 5.3f) < 1; },
           [](float, float) { return kSky; });
}
// The picture viewer: a landscape picture under a magnifying glass.
void ViewPicIcon(Canvas& c) {
    c.Rect(0.5f, 1.5f, 12.5f, 11.5f, kEdge);
    c.Rect(1.5f, 2.5f, 11.5f, 10.5f, kSky);
    c.Ellipse(8.5f, 4.8f, 1.4f, 1.4f, kYellow);
    c.Polygon({{1.5f, 10.5f}, {1.5f, 8}, {4.5f, 5.5f}, {7.5f, 9}, {11.5f, 7}, {11.5f, 10.5f}}, kGreen);
    c.Line(11.2f, 11.2f, 15, 15, 2.2f, kDark);
    c.Ring(9.5f, 9.5f, 2.6f, 3.7f, kDark);
    c.Ellipse(9.5f, 9.5f, 2.6f, 2.6f, kWhite, 0.45f);
}

// The sound player's buttons: play, pause, stop, and the speaker beside its volume slider.
void PlayIcon(Canvas& c) {
    c.Polygon({{3.5f, 1.5f}, {14, 8}, {3.5f, 14.5f}}, Colour{20, 110, 40});
    c.Polygon({{4.6f, 3.5f}, {12, 8}, {4.6f, 12.5f}}, kGreen);
}

void PauseIcon(Canvas& c) {
    for (float x : {3.f, 9.f}) {
        c.RoundRect(x, 2, x + 4, 14, 0.8f, kDark);
        c.Rect(x + 1, 3, x + 3, 13, kBlue);
    }
}

void StopIcon(Canvas& c) {
    c.RoundRect(2.5f, 2.5f, 13.5f, 13.5f, 1, kDarkRed);
    c.Rect(3.7f, 3.7f, 12.3f, 12.3f, kRed);
}

// The print queue's arrows: a job nearer to or further from the head of the queue.
void ArrowIcon(Canvas& c, bool Up) {
    auto arrow = [&](float Tip, float Head, float Half, float Shaft, float End, Colour Ink) {
        auto y = [Up](float v) { return Up ? v : 16 - v; };
        c.Polygon({{8, y(Tip)},
                   {8 + Half, y(Head)},
                   {8 + Shaft, y(Head)},
                   {8 + Shaft, y(End)},
                   {8 - Shaft, y(End)},
                   {8 - Shaft, y(Head)},
                   {8 - Half, y(Head)}},
                  Ink);
    };
    arrow(1.5f, 8, 6, 2.5f, 14.5f, Colour{20, 100, 36});
    arrow(3.2f, 7.2f, 4, 1.7f, 13.7f, Colour{80, 200, 90});
}
void ArrowUpIcon(Canvas& c) { ArrowIcon(c, true); }
void ArrowDownIcon(Canvas& c) { ArrowIcon(c, false); }

void SpeakerIcon(Canvas& c) {
    c.Polygon({{2.5f, 5.5f}, {6, 5.5f}, {11, 1.5f}, {11, 14.5f}, {6, 10.5f}, {2.5f, 10.5f}}, kDark);
    c.Polygon({{3.3f, 6.3f}, {6.3f, 6.3f}, {10.2f, 3.3f}, {10.2f, 12.7f}, {6.3f, 9.7f}, {3.3f, 9.7f}}, kGrey);
}

// The address book's contacts: a girl with long red hair and a bow, a boy with short dark hair.
const Colour kSkin{246, 204, 170}, kSkinEdge{176, 120, 96};
void Bust(Canvas& c, Colour shirt) {
    c.RoundRect(2.5f, 11, 13.5f, 17, 3, Mix(shirt, kBlack, 0.35f));
    c.RoundRect(3.3f, 11.8f, 12.7f, 17, 2.4f, shirt);
    c.Rect(6.8f, 9.5f, 9.2f, 12, kSkin);
}
void Face(Canvas& c) {
    c.Ellipse(8, 7, 4.1f, 4.5f, kSkinEdge);
    c.Ellipse(8, 7, 3.4f, 3.8f, kSkin);
    c.Ellipse(6.6f, 7.2f, 0.5f, 0.6f, kInk);
    c.Ellipse(9.4f, 7.2f, 0.5f, 0.6f, kInk);
}
void GirlIcon(Canvas& c) {
    const Colour hair{196, 72, 36};
    c.RoundRect(3, 3, 13, 13.5f, 3.5f, hair);
    Bust(c, Colour{224, 80, 150});
    Face(c);
    c.Polygon({{4, 6}, {5.5f, 2.8f}, {9, 2.4f}, {12, 4}, {12.2f, 6}, {9, 4.6f}, {6, 5}}, hair);
    c.Polygon({{10.5f, 2.2f}, {13.5f, 0.8f}, {13.5f, 4.2f}}, kYellow);
    c.Polygon({{10.5f, 2.2f}, {8.2f, 0.8f}, {8.6f, 3.6f}}, kYellow);
}
void BoyIcon(Canvas& c) {
    const Colour hair{70, 48, 32};
    Bust(c, kBlue);
    Face(c);
    c.Polygon({{3.8f, 7}, {4, 4}, {6, 2.4f}, {10, 2.4f}, {12, 4}, {12.2f, 7}, {11.2f, 5}, {7, 5}, {4.8f, 5.6f}}, hair);
}
// The address book's layouts: the list (rows) beside or above the input lines.
void Pane(Canvas& c, float x1, float y1, float x2, float y2, bool rows) {
    c.Rect(x1, y1, x2, y2, kEdge);
    c.Rect(x1 + 0.8f, y1 + 0.8f, x2 - 0.8f, y2 - 0.8f, rows ? kWhite : kFold);
    for (float y = y1 + 2; y + 1 < y2 - 0.8f; y += 2.4f) c.Rect(x1 + 2, y, x2 - 2, y + 1, rows ? kBlue : kWhite);
}
void LayHorIcon(Canvas& c) {
    Pane(c, 0.5f, 1.5f, 7.5f, 14.5f, true);
    Pane(c, 8.5f, 1.5f, 15.5f, 14.5f, false);
}
void LayVerIcon(Canvas& c) {
    Pane(c, 0.5f, 0.5f, 15.5f, 7.5f, true);
    Pane(c, 0.5f, 8.5f, 15.5f, 15.5f, false);
}

}  // namespace

std::vector<PictureFile> DrawPictures(const picgen::Palette256& pal, const std::string& bold,
                                      const std::string& plain) {
    std::vector<PictureFile> out;
    out.push_back({"biglogo", Logo(pal, bold, plain)});
    struct Small {
        const char* name;
        Draw draw;
    };
    const Small small[] = {{"b_sshot", ShotIcon},       {"b_restar", RestartIcon}, {"b_exit", ExitIcon},
                           {"b_ssaver", SaverIcon},     {"file", FileIcon},        {"f_txt", TextIcon},
                           {"f_pic", PictureIcon},      {"f_prog", ProgramIcon},   {"f_video", VideoIcon},
                           {"f_wav", WaveIcon},         {"f_htm", HtmlIcon},       {"f_rfont", RasterFontIcon},
                           {"f_vfont", VectorFontIcon}, {"i_sampl", SampleIcon},   {"i_kemra", ShellIcon},
                           {"folder", FolderIcon},      {"i_app", AppIcon},        {"up", UpIcon},
                           {"d_floppy", FloppyIcon},    {"d_fixed", FixedIcon},    {"d_cdrom", CdromIcon},
                           {"b_rename", RenameIcon},    {"b_move", MoveIcon},      {"b_new_f", NewFolderIcon},
                           {"b_erase", EraseIcon},      {"i_filer", FilerIcon},    {"b_new", NewIcon},
                           {"b_open", OpenIcon},        {"b_save", SaveIcon},      {"b_font", FontIcon},
                           {"i_print", PrintIcon},      {"b_view", ViewIcon},      {"b_edit", EditIcon},
                           {"i_memo", MemoIcon}};
    // The programs' own pictures: the calculator's, the task manager's, the help viewer's, the
    // picture viewer's and the sound player's.
    const Small programs[] = {{"i_calc", CalcIcon},     {"i_tskman", TaskManIcon},    {"b_2ndwin", SecondWindowIcon},
                              {"b_upw", UpWindowIcon},  {"p_dialog", DialogKindIcon}, {"p_pan_l", PanelLeftIcon},
                              {"p_pan_u", PanelUpIcon}, {"p_pan_d", PanelDownIcon},   {"i_vpic", ViewPicIcon},
                              {"b_play", PlayIcon},     {"b_pause", PauseIcon},       {"b_stop", StopIcon},
                              {"speaker", SpeakerIcon}, {"i_help", HelpIcon},         {"girl-r", GirlIcon},
                              {"boy", BoyIcon},         {"i_arka", ArkanoidIcon}};
    auto add = [&](const Small& s) {
        Canvas c(16, 16, 4);
        s.draw(c);
        out.push_back({s.name, c.ToIndexed(pal, false)});
    };
    for (const Small& s : small) add(s);
    for (const Small& s : programs) add(s);
    // The settings window's and its sheets'.
    const Small settings[] = {{"i_setup", SettingsIcon},   {"i_scrset", ScreenSetIcon}, {"i_barset", BarSetIcon},
                              {"i_ctlset", CommonSetIcon}, {"i_timset", TimeSetIcon},   {"i_keyset", KeySetIcon},
                              {"i_mouset", MouseSetIcon},  {"i_prnset", PrintIcon},     {"b_calend", CalendarIcon},
                              {"b_clock", ClockIcon}};
    for (const Small& s : settings) add(s);
    // The print spooler's.
    const Small spooler[] = {
        {"b_pause2", PauseIcon}, {"b_help", HelpIcon}, {"b_up", ArrowUpIcon}, {"b_down", ArrowDownIcon}};
    for (const Small& s : spooler) add(s);
    return out;
}

// The flags of the keyboard layouts the task bar shows, 18 x 16 with a dark edge: a list row keeps
// 20 pixels for a picture before its text (the keyboard sheet lists the layouts with their flags).
std::vector<PictureFile> DrawFlags(const picgen::Palette256& pal) {
    std::vector<PictureFile> out;
    const float W = 18, H = 16;
    auto framed = [&](const char* name, auto paint) {
        Canvas c(int(W), int(H), 4);
        c.Rect(0, 1, W, H - 1, kDark);
        paint(c);
        out.push_back({name, c.ToIndexed(pal, false)});
    };
    framed("UA", [&](Canvas& c) {
        c.Rect(1, 2, W - 1, 8, Colour{0, 87, 183});
        c.Rect(1, 8, W - 1, H - 2, Colour{255, 215, 0});
    });
    // At this size the red diagonals would only smear: white diagonals and the red cross on white.
    framed("EN", [&](Canvas& c) {
        const Colour navy{24, 44, 140};
        c.Rect(1, 2, W - 1, H - 2, navy);
        // The diagonals, kept inside the field.
        const float fw = W - 2, fh = H - 4, len = std::sqrt(fw * fw + fh * fh);
        c.Fill(
            [&](float x, float y) {
                if (x < 1 || x > W - 1 || y < 2 || y > H - 2) return false;
                const float u = x - 1, v = y - 2;
                return std::fabs(u * fh - v * fw) / len < 1.1f || std::fabs(u * fh - (fh - v) * fw) / len < 1.1f;
            },
            [&](float, float) { return kWhite; });
        c.Rect(W / 2 - 2.5f, 2, W / 2 + 2.5f, H - 2, kWhite);
        c.Rect(1, H / 2 - 2.5f, W - 1, H / 2 + 2.5f, kWhite);
        c.Rect(W / 2 - 1.5f, 2, W / 2 + 1.5f, H - 2, kRed);
        c.Rect(1, H / 2 - 1.5f, W - 1, H / 2 + 1.5f, kRed);
    });
    return out;
}

// The address book's own pictures (prog\friends\ of the run tree).
std::vector<PictureFile> DrawFriendsPictures(const picgen::Palette256& pal) {
    return DrawSmallPictures(pal, {{"lay-hor", LayHorIcon}, {"lay-ver", LayVerIcon}});
}

}  // namespace kernelpics
