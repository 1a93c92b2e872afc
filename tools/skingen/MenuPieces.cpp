#include "tools/skingen/MenuPieces.h"

#include <cmath>

namespace skingen {

namespace {

using picgen::IndexedImage;

constexpr int kArrowW = 8, kArrowH = 10;
constexpr int kBoxSize = 16;  // check and radio pieces: the menus' picture column is 16 wide

// Ink of the box pieces: enabled, disabled.
struct BoxInk {
    uint8_t border, fillTop, fillBottom, mark, markShade;
};
constexpr BoxInk kEnabled{232, 255, 250, 23, 18};
constexpr BoxInk kDisabled{246, 252, 250, 245, 248};
constexpr BoxInk kGraphiteEnabled{230, 255, 251, 6, 88};
constexpr BoxInk kGraphiteDisabled{244, 253, 251, 244, 248};

// A right-pointing triangle, its tip at the middle row; the disabled one is embossed.
void Arrow(IndexedImage& img, int x0, int y0, uint8_t ink) {
    for (int c = 0; c < 5; ++c)
        for (int r = c; r <= kArrowH - 1 - c; ++r) img.Set(x0 + 1 + c, y0 + r, ink);
}

// A chevron two pixels thick, its tip at the middle row.
void Chevron(IndexedImage& img, int x0, int y0, uint8_t ink) {
    for (int r = 0; r < kArrowH; ++r) {
        const int x = r < kArrowH / 2 ? r : kArrowH - 1 - r;
        img.Set(x0 + 1 + x, y0 + r, ink);
        img.Set(x0 + 2 + x, y0 + r, ink);
    }
}

// Fills one piece's box of the check box: a one-pixel border, a light gradient inside; square
// corners keep their border.
void Box(IndexedImage& img, int x0, const BoxInk& ink, bool square = false) {
    const int a = 1, b = kBoxSize - 2;
    for (int y = a; y <= b; ++y)
        for (int x = a; x <= b; ++x) {
            const bool edge = x == a || x == b || y == a || y == b;
            const bool corner = (x == a || x == b) && (y == a || y == b);
            if (corner && !square) continue;  // softened corners stay transparent
            const uint8_t fill = uint8_t(ink.fillTop - (ink.fillTop - ink.fillBottom) * (y - a) / (b - a));
            img.Set(x0 + x, y, edge ? ink.border : fill);
        }
}

// A tick two pixels thick: down from the left to the low point, then up to the right.
void Tick(IndexedImage& img, int x0, const BoxInk& ink) {
    const int lowX = 6, lowY = 11;
    for (int i = 0; i <= 3; ++i) {  // the short stroke
        img.Set(x0 + lowX - 3 + i, lowY - 3 + i, ink.mark);
        img.Set(x0 + lowX - 3 + i, lowY - 4 + i, ink.mark);
    }
    for (int i = 1; i <= 6; ++i) {  // the long stroke
        img.Set(x0 + lowX + i, lowY - i, ink.mark);
        img.Set(x0 + lowX + i, lowY - 1 - i, ink.mark);
    }
    img.Set(x0 + lowX, lowY - 1, ink.mark);
    img.Set(x0 + lowX, lowY, ink.markShade);
}

void Disc(IndexedImage& img, int x0, double radius, const BoxInk& ink, bool ring) {
    const double c = (kBoxSize - 1) / 2.0;
    for (int y = 0; y < kBoxSize; ++y)
        for (int x = 0; x < kBoxSize; ++x) {
            const double d = std::hypot(x - c, y - c);
            if (d > radius + 0.35) continue;
            if (ring) {
                const bool edge = d > radius - 0.85;
                const uint8_t fill = uint8_t(ink.fillTop - (ink.fillTop - ink.fillBottom) * y / (kBoxSize - 1));
                img.Set(x0 + x, y, edge ? ink.border : fill);
            } else {
                img.Set(x0 + x, y, d > radius - 0.7 ? ink.markShade : ink.mark);
            }
        }
}

}  // namespace

IndexedImage RightArrowPieces(MenuLook look) {
    IndexedImage img(kArrowW * 3, kArrowH);
    auto draw = look == MenuLook::Graphite ? Chevron : Arrow;
    draw(img, 0, 0, 224);  // normal: the text colour
    draw(img, kArrowW + 1, 1, 15);
    draw(img, kArrowW, 0, 8);       // disabled: grey over a white emboss
    draw(img, 2 * kArrowW, 0, 15);  // pressed: white on the highlight bar
    return img;
}

IndexedImage CheckPieces(MenuLook look) {
    IndexedImage img(kBoxSize * 4, kBoxSize);
    const bool graphite = look == MenuLook::Graphite;
    const BoxInk& on = graphite ? kGraphiteEnabled : kEnabled;
    const BoxInk& off = graphite ? kGraphiteDisabled : kDisabled;
    const BoxInk* inks[4] = {&on, &off, &on, &off};
    for (int p = 0; p < 4; ++p) {
        Box(img, p * kBoxSize, *inks[p], graphite);
        if (p >= 2) Tick(img, p * kBoxSize, *inks[p]);
    }
    return img;
}

IndexedImage RadioPieces(MenuLook look) {
    IndexedImage img(kBoxSize * 4, kBoxSize);
    const bool graphite = look == MenuLook::Graphite;
    const BoxInk& on = graphite ? kGraphiteEnabled : kEnabled;
    const BoxInk& off = graphite ? kGraphiteDisabled : kDisabled;
    const BoxInk* inks[4] = {&on, &off, &on, &off};
    for (int p = 0; p < 4; ++p) {
        Disc(img, p * kBoxSize, 6.6, *inks[p], true);
        if (p >= 2) Disc(img, p * kBoxSize, 3.0, *inks[p], false);
    }
    return img;
}

}  // namespace skingen
