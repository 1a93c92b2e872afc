// skingen OUTDIR [LOOK]: draws a window skin of the shell: the title bar, its buttons and the resize
// corners, each file three equal parts side by side (active, inactive, pressed), as palette-indexed
// BMP files whose pixel values are indices of the shell's palette. LOOK is "default" (blue bars with
// square buttons) or "graphite" (dark grey bars with round buttons and an amber close button).
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "tools/picgen/PicWriter.h"
#include "tools/skingen/MenuPieces.h"

namespace {

using picgen::IndexedImage;

constexpr int kTitleH = 20;   // title bar height = button part height
constexpr int kButtonW = 18;  // every title button
constexpr int kCornerW = 16;  // resize corners
constexpr int kBottomH = 4;   // bottom border
constexpr int kEndW = 6;      // title bar ends
constexpr int kMidW = 8;      // title bar tile
constexpr int kRightW = 4;    // the piece right of the buttons

enum State { kActive = 0, kInactive = 1, kPressed = 2 };

bool gGraphite = false;  // the look being drawn

// Rows of the title bar's vertical shading for a state (palette indices: 29, 18, 23 and 1 are the
// palette's blues, 224..255 its grey ramp, 88 amber).
uint8_t TitleShade(State s, int y) {
    if (gGraphite) {
        // A smooth ramp down the bar; the active bar ends in an amber rule.
        const int last = kTitleH - 1;
        if (s == kInactive) return y == 0 ? 254 : y == last ? 244 : uint8_t(252 - 4 * (y - 1) / (last - 1));
        if (y == last) return s == kActive ? 88 : 6;
        if (y == 0) return s == kActive ? 239 : 232;
        return uint8_t((s == kActive ? 236 : 232) - 7 * (y - 1) / (last - 2));
    }
    if (s == kInactive) return y == 0 ? 250 : y < 10 ? 240 : y < kTitleH - 1 ? 236 : 230;
    if (s == kPressed) return y == 0 ? 18 : y < 10 ? 23 : y < kTitleH - 1 ? 1 : 1;
    return y == 0 ? 29 : y < 10 ? 18 : y < kTitleH - 1 ? 23 : 1;
}

void ShadeColumns(IndexedImage& img, int x0, int w, State s) {
    for (int y = 0; y < kTitleH; ++y)
        for (int x = x0; x < x0 + w; ++x) img.Set(x, y, TitleShade(s, y));
}

// A file of three parts, each drawn by Part(state, image, left x of the part).
IndexedImage ThreeParts(int w, int h, const std::function<void(State, IndexedImage&, int)>& part) {
    IndexedImage img(w * 3, h);
    for (int s = 0; s < 3; ++s) part(State(s), img, s * w);
    return img;
}

// ---- Title buttons ----------------------------------------------------------------------------------

using Glyph = std::function<void(IndexedImage&, int, int, uint8_t)>;  // image, box origin x, y, colour

void Plot(IndexedImage& img, int x, int y, int dx, int dy, uint8_t c) { img.Set(x + dx, y + dy, c); }

// A round button: a shaded disc with a dark rim; the close button's is amber.
void RoundButton(const Glyph& glyph, bool danger, State s, IndexedImage& img, int x0) {
    const double cx = x0 + 8.5, cy = 9, r = 7.2;
    uint8_t rim = 230, top = 248, bottom = 242, ink = 230;
    if (danger) rim = 6, top = 89, bottom = 88, ink = 15;
    if (s == kInactive) rim = 244, top = 252, bottom = 250, ink = 244;
    if (s == kPressed) top = danger ? 88 : 242, bottom = danger ? 6 : 246;
    for (int y = 0; y < kTitleH; ++y)
        for (int x = x0; x < x0 + kButtonW; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d > r + 0.4) continue;
            img.Set(x, y, d > r - 0.8 ? rim : (y < cy ? top : bottom));
        }
    const int shift = s == kPressed ? 1 : 0;
    glyph(img, x0 + 2 + shift, 2 + shift, ink);
}

IndexedImage Button(const Glyph& glyph, bool danger) {
    return ThreeParts(kButtonW, kTitleH, [&](State s, IndexedImage& img, int x0) {
        ShadeColumns(img, x0, kButtonW, s);
        if (gGraphite) return RoundButton(glyph, danger, s, img, x0);
        const int bx = x0 + 2, by = 3, size = 14;
        const uint8_t border = s == kInactive ? 230 : 1;
        uint8_t fill = s == kInactive ? 248 : danger ? 12 : 29;
        if (s == kPressed) fill = danger ? 4 : 18;
        const uint8_t ink = s == kInactive ? 232 : danger ? 15 : 23;
        img.Fill(bx + 1, by + 1, bx + size - 2, by + size - 2, fill);
        for (int i = 1; i < size - 1; ++i) {
            img.Set(bx + i, by, border);
            img.Set(bx + i, by + size - 1, border);
            img.Set(bx, by + i, border);
            img.Set(bx + size - 1, by + i, border);
        }
        // Light upper-left inside edge, unless pressed.
        if (s != kPressed)
            for (int i = 1; i < size - 2; ++i) {
                img.Set(bx + i, by + 1, 15);
                img.Set(bx + 1, by + i, 15);
            }
        const int shift = s == kPressed ? 1 : 0;
        glyph(img, bx + shift, by + shift, ink);
    });
}

void MinGlyph(IndexedImage& img, int x, int y, uint8_t c) { img.Fill(x + 4, y + 9, x + 9, y + 10, c); }

void MaxGlyph(IndexedImage& img, int x, int y, uint8_t c) {
    img.Fill(x + 3, y + 3, x + 10, y + 4, c);
    for (int i = 3; i <= 10; ++i) {
        Plot(img, x, y, 3, i, c);
        Plot(img, x, y, 10, i, c);
        Plot(img, x, y, i, 10, c);
    }
}

void CloseGlyph(IndexedImage& img, int x, int y, uint8_t c) {
    for (int i = 3; i <= 10; ++i) {
        Plot(img, x, y, i, i, c);
        Plot(img, x, y, i + 1, i, c);
        Plot(img, x, y, 13 - i, i, c);
        Plot(img, x, y, 12 - i, i, c);
    }
}

void HelpGlyph(IndexedImage& img, int x, int y, uint8_t c) {
    const char* rows[] = {"  ####  ", " ##  ## ", "     ## ", "    ##  ",
                          "   ##   ", "   ##   ", "        ", "   ##   "};
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 8; ++k)
            if (rows[r][k] == '#') Plot(img, x, y, 3 + k, 3 + r, c);
}

void SlideGlyph(IndexedImage& img, int x, int y, uint8_t c) {
    for (int i = 0; i < 4; ++i)
        for (int j = -i; j <= i; ++j) Plot(img, x, y, 5 + i, 7 + j, c);
    img.Fill(x + 9, y + 6, x + 10, y + 8, c);
}

void TackGlyph(IndexedImage& img, int x, int y, uint8_t c) {
    img.Fill(x + 5, y + 3, x + 8, y + 6, c);
    img.Fill(x + 3, y + 7, x + 10, y + 7, c);
    img.Fill(x + 6, y + 8, x + 7, y + 11, c);
}

// ---- Title bar and border pieces ---------------------------------------------------------------------

IndexedImage TitleEnd(bool left) {
    return ThreeParts(kEndW, kTitleH, [&](State s, IndexedImage& img, int x0) {
        ShadeColumns(img, x0, kEndW, s);
        uint8_t edge = s == kInactive ? 230 : 1, light = s == kInactive ? 252 : 29;
        if (gGraphite) edge = s == kInactive ? 244 : 226, light = s == kInactive ? 255 : 240;
        const int outer = left ? x0 : x0 + kEndW - 1, inner = left ? x0 + 1 : x0 + kEndW - 2;
        // The graphite bar runs on into its buttons without an edge on the right.
        if (gGraphite && !left) return;
        for (int y = 0; y < kTitleH; ++y) img.Set(outer, y, edge);
        for (int y = 1; y < kTitleH - 1; ++y) img.Set(inner, y, left ? light : TitleShade(s, y));
    });
}

IndexedImage TitleMiddle() {
    return ThreeParts(kMidW, kTitleH, [](State s, IndexedImage& img, int x0) { ShadeColumns(img, x0, kMidW, s); });
}

IndexedImage RightPiece() {
    return ThreeParts(kRightW, kTitleH, [](State s, IndexedImage& img, int x0) {
        ShadeColumns(img, x0, kRightW, s);
        const uint8_t edge = gGraphite ? (s == kInactive ? 244 : 226) : s == kInactive ? 230 : 1;
        for (int y = 0; y < kTitleH; ++y) img.Set(x0 + kRightW - 1, y, edge);
    });
}

IndexedImage Corner(bool left) {
    return ThreeParts(kCornerW, kBottomH, [&](State s, IndexedImage& img, int x0) {
        uint8_t fill = s == kInactive ? 8 : s == kPressed ? 23 : 9;
        uint8_t light = s == kInactive ? 7 : 11, dark = s == kInactive ? 230 : 1, grip = 15;
        // Graphite corners wear the frame's greys and amber grip marks.
        if (gGraphite) {
            fill = s == kInactive ? 246 : s == kPressed ? 229 : 232;
            light = s == kInactive ? 252 : 236, dark = s == kInactive ? 240 : 224, grip = s == kInactive ? 255 : 88;
        }
        img.Fill(x0, 0, x0 + kCornerW - 1, kBottomH - 1, fill);
        for (int x = x0; x < x0 + kCornerW; ++x) {
            img.Set(x, 0, s == kPressed ? dark : light);
            img.Set(x, kBottomH - 1, s == kPressed ? light : dark);
        }
        // Grip marks along the corner.
        for (int k = 0; k < 4; ++k) {
            const int gx = left ? x0 + 3 + 3 * k : x0 + kCornerW - 4 - 3 * k;
            img.Set(gx, 1, grip);
            img.Set(gx, 2, dark);
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string look = argc == 3 ? argv[2] : "default";
    if ((argc != 2 && argc != 3) || (look != "default" && look != "graphite")) {
        std::fprintf(stderr, "usage: skingen OUTDIR [default|graphite]\n");
        return 2;
    }
    const std::string dir = argv[1];
    gGraphite = look == "graphite";
    const skingen::MenuLook menus = gGraphite ? skingen::MenuLook::Graphite : skingen::MenuLook::Default;
    struct File {
        const char* name;
        IndexedImage image;
    } files[] = {
        {"win_min.bmp", Button(MinGlyph, false)},
        {"win_max.bmp", Button(MaxGlyph, false)},
        {"win_clos.bmp", Button(CloseGlyph, true)},
        {"win_help.bmp", Button(HelpGlyph, false)},
        {"win_lsld.bmp", Button(SlideGlyph, false)},
        {"win_tach.bmp", Button(TackGlyph, false)},
        {"win_lsiz.bmp", Corner(true)},
        {"win_rsiz.bmp", Corner(false)},
        {"win_movl.bmp", TitleEnd(true)},
        {"win_movc.bmp", TitleMiddle()},
        {"win_movr.bmp", TitleEnd(false)},
        {"win_rght.bmp", RightPiece()},
        {"btn_rght.bmp", skingen::RightArrowPieces(menus)},
        {"check.bmp", skingen::CheckPieces(menus)},
        {"radio.bmp", skingen::RadioPieces(menus)},
    };
    for (const File& f : files) {
        if (!picgen::SaveFile(dir + "/" + f.name, picgen::WriteBmp8(f.image))) {
            std::fprintf(stderr, "skingen: cannot write %s/%s\n", dir.c_str(), f.name);
            return 1;
        }
    }
    return 0;
}
