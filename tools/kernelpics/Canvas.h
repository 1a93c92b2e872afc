// A supersampled colour canvas for drawing the kernel's pictures with smooth edges, and its
// reduction to the shell's palette (index 0 where the picture is transparent).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/picgen/PicWriter.h"

namespace kernelpics {

struct Colour {
    float r = 0, g = 0, b = 0;  // 0..255
};
Colour Mix(Colour a, Colour b, float t);

struct Pt {
    float x, y;
};
// The corners of a five-pointed star round (cx, cy), one point upwards (turned by Turn radians
// clockwise): outer radius R, inner radius r.
std::vector<Pt> Star(float cx, float cy, float R, float r, float Turn = 0);

// Samples of S x S per pixel; every shape is painted over what is there.
class Canvas {
public:
    Canvas(int w, int h, int s = 4);
    int Width() const { return w_; }
    int Height() const { return h_; }
    // Polygon in pixel coordinates (even-odd rule).
    void Polygon(const std::vector<Pt>& pts, Colour c, float alpha = 1);
    void Rect(float x1, float y1, float x2, float y2, Colour c, float alpha = 1);
    void RoundRect(float x1, float y1, float x2, float y2, float r, Colour c, float alpha = 1);
    void Ellipse(float cx, float cy, float rx, float ry, Colour c, float alpha = 1);
    void Ring(float cx, float cy, float r1, float r2, Colour c, float alpha = 1);
    void Line(float x1, float y1, float x2, float y2, float width, Colour c, float alpha = 1);
    // Any shape given by a test on sample positions; the colour may depend on the position.
    template <class Inside, class Paint>
    void Fill(Inside inside, Paint paint, float alpha = 1);
    // A coverage mask (0..1 per pixel of Width x Height at this canvas' scale x S) painted in a colour.
    void Coverage(const std::vector<float>& mask, int mw, int mh, int ox, int oy, Colour c, float alpha = 1);

    // Reduced to palette indices: a pixel whose coverage is under half is 0; with Dither an ordered
    // dither spreads the colours between the palette's entries.
    picgen::IndexedImage ToIndexed(const picgen::Palette256& pal, bool dither) const;

private:
    int w_, h_, s_;
    std::vector<Colour> c_;
    std::vector<float> a_;
    void Blend(int i, Colour c, float alpha);
};

template <class Inside, class Paint>
void Canvas::Fill(Inside inside, Paint paint, float alpha) {
    for (int y = 0; y < h_ * s_; ++y)
        for (int x = 0; x < w_ * s_; ++x) {
            const float px = (x + 0.5f) / s_, py = (y + 0.5f) / s_;
            if (inside(px, py)) Blend(y * w_ * s_ + x, paint(px, py), alpha);
        }
}

// Text through FreeType: the text in a face at a pixel size, as coverage at S times the size (for a
// canvas of scale S, drawn with Canvas::Coverage).
struct TextMask {
    int w = 0, h = 0;
    std::vector<float> m;
};
TextMask RenderText(const std::string& fontFile, const std::u32string& text, int px, int s);

picgen::Palette256 ReadPalette(const std::string& file);
uint8_t Nearest(const picgen::Palette256& pal, Colour c);

}  // namespace kernelpics
