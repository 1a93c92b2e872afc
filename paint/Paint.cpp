/*
 * Turns pen strokes into pixels in two stages. A Pen first writes strengths from 0 to 255 into the
 * image's coverage, by stamping its mask or by filling spans. A paint's apply() then goes over the
 * dirty rectangle and mixes its colour into the covered pixels in proportion. Where a row has a
 * saved copy, the mix starts from the pre-stroke value, so apply() can run again during a stroke
 * without the paint building up.
 */
#include "paint/Paint.h"

#include "paint/Util.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace paint {

Pixel blend(int c, Pixel colour, Pixel base) {
    if (c == 255) return colour;  // the weights are 256 and 0: each channel comes out as the colour's
    // The weights add up to 256, so the shift by 8 divides exactly. For c = 128 they are 129 and
    // 127: a channel of 200 over 100 gives 38500 >> 8 = 150.
    uint32_t a = c > 66 ? static_cast<uint32_t>(c) + 1 : static_cast<uint32_t>(c);
    uint32_t b = 256 - a;
    Pixel out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t channel = (((colour >> shift) & 255) * a + ((base >> shift) & 255) * b) >> 8;
        out |= (channel & 255) << shift;
    }
    return out;
}

void Pen::set_size(int size) {
    // A mask needs at least one cell (its radius divides).
    size_ = std::max(size, 1);
    make_mask();
}

void Pen::set_pressure(int pressure) {
    pressure_ = std::clamp(pressure, 0, 255);
    make_mask();
}

void Pen::set_falloff(int falloff) {
    falloff_ = std::clamp(falloff, 0, 255);
    make_mask();
}

// The shape is not clamped like the other settings; an unknown one ends in make_mask's
// fatal_error.
void Pen::set_shape(int shape) {
    shape_ = shape;
    make_mask();
}

void Pen::make_mask() {
    // Size 5 gives centre 2 and radius 3. Size 4 gives 2 and 2, so an even pen reaches one cell
    // further to the left and top.
    const int size = size_, c = size / 2, r = (size + 1) / 2, p = pressure_, f = falloff_;
    if (shape_ < kCircle || shape_ > kCross)
        fatal_error("Unfortunately, this program crashed itself to heaven: pen type invalid");
    mask_.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) {
            const int dx = std::abs(c - j), dy = std::abs(c - i);
            long u = 0;
            if (shape_ == kCircle) {
                if (dx * dx + dy * dy > r * r) continue;
                // Strength fades linearly from the centre, and the falloff lifts the rim. With
                // size 5, pressure 200 and falloff 0, the centre gets 200 and a cell two away has
                // v = 85 and gets 66.
                long v = static_cast<long>((r - std::sqrt(double(dx * dx + dy * dy))) * 255.0) / r;
                u = p * v * (255 - f) / 65025 + p * f / 255;
            } else {
                if (shape_ == kDiagonal && j != i) continue;
                if (shape_ == kCross && j != c && i != c) continue;
                // These shapes measure distance by the larger axis, so strength drops in square
                // rings. At distance 2 with radius 2, v is -1, and the clamp below turns the
                // negative result into 0.
                long m = long(std::max(dx, dy)) * 256;
                long v = 255 - m / r;
                u = ((p * v * (256 - f)) >> 16) + ((p * f) >> 8);
            }
            mask_[static_cast<size_t>(i) * static_cast<size_t>(size) + static_cast<size_t>(j)] =
                static_cast<uint8_t>(std::clamp<long>(u, 0, p));
        }
    }
}

void Pen::stamp(int x, int y) {
    if (image) image->stamp(x, y, mask_.data(), size_);
}

void pen_plot(int x, int y, void* pen) { static_cast<Pen*>(pen)->stamp(x, y); }

// Fills a run, both ends included, at full pressure without using the mask. In an image 10 wide,
// -3 to 12 is clipped to 0 to 9.
void pen_span(int x_left, int x_right, int y, void* data) {
    Pen* pen = static_cast<Pen*>(data);
    Image* image = pen->image;
    if (!image) return;
    if (image->has_mask() && y >= 0 && y < image->height()) {
        int from = std::max(x_left, 0), to = std::min(x_right, image->width() - 1);
        for (int x = from; x <= to; ++x) *image->coverage(x, y) = static_cast<uint8_t>(pen->pressure());
    }
    image->touch(x_left, y, x_right + 1, y);
}

namespace {

// The common frame: every covered pixel of the dirty rectangle from its pre-stroke value.
template <typename ColourAt>
void blend_dirty(Image* image, ColourAt colour_at) {
    if (!image || !image->has_mask()) return;
    int x1, y1, x2, y2;
    image->dirty_rect(x1, y1, x2, y2);
    for (int y = y1; y <= y2; ++y) {
        const uint8_t* coverage = image->coverage(0, y);
        Pixel* row = image->pixel(0, y);
        // A row without a saved copy serves as its own base.
        const Pixel* saved = image->row_saved(y) ? image->saved_row(y) : row;
        for (int x = x1; x <= x2; ++x) {
            int c = coverage[x];
            if (c == 0) continue;
            Pixel base = saved[x];
            Pixel out;
            // A paint returns false to leave a pixel as it is.
            if (colour_at(x, y, base, out)) row[x] = blend(c, out, base);
        }
    }
}

}  // namespace

void ColorPaint::apply() {
    blend_dirty(image, [&](int, int, Pixel, Pixel& out) {
        out = colour;
        return true;
    });
}

void ColorPaint::pick(int x, int y) { colour = *image->pixel(x, y); }

void GradientPaint::apply() {
    if (!image) return;
    const long w = image->width(), h = image->height();
    blend_dirty(image, [&](int x, int y, Pixel, Pixel& out) {
        // t stays below 255: in a height of 320, row 160 gives 127. Adding w in the last case
        // keeps it from going negative.
        long t;
        switch (direction) {
            case 0: t = y * 255L / h; break;
            case 1: t = x * 255L / w; break;
            case 2: t = (long(x) + y) * 255 / (w + h); break;
            default: t = (long(y) - x + w) * 255 / (w + h); break;
        }
        out = blend(static_cast<int>(t), colour2, colour1);
        return true;
    });
}

// Without this the source would later notify a paint that no longer exists.
CopyPaint::~CopyPaint() { set_source(nullptr); }

void CopyPaint::source_destroyed(void* self, void* image) {
    CopyPaint* paint = static_cast<CopyPaint*>(self);
    if (paint->source_ == image) paint->source_ = nullptr;
}

void CopyPaint::set_source(Image* source) {
    // Returning early avoids registering twice with the same image.
    if (source_ == source) return;
    if (source_) source_->destroyed_listeners().remove(source_destroyed, this);
    source_ = source;
    if (source_) source_->destroyed_listeners().add(source_destroyed, this);
}

void CopyPaint::pick(int x, int y) {
    mark_x = x;
    mark_y = y;
    set_source(image);
}

void CopyPaint::apply() {
    if (!image) return;
    Image* src = source_ ? source_ : image;
    const long sw = src->width(), sh = src->height();
    if (sw <= 0 || sh <= 0) return;
    // The offset makes the press point read the mark. With width 100, press 250 and mark 30, it
    // goes from 220 to -80, and (250 + 80) % 100 is 30. It must not stay positive, as % keeps a
    // negative sign.
    long ox = long(image->press_x()) - mark_x, oy = long(image->press_y()) - mark_y;
    // Whole periods at once: the result equals subtracting the size while the offset is positive.
    if (ox > 0) ox -= ((ox + sw - 1) / sw) * sw;
    if (oy > 0) oy -= ((oy + sh - 1) / sh) * sh;
    const bool self = src == image;
    blend_dirty(image, [&](int x, int y, Pixel, Pixel& out) {
        int sx = static_cast<int>((x - ox) % sw), sy = static_cast<int>((y - oy) % sh);
        // Copying within one image reads saved pixels, since this pass may already have painted
        // the live ones.
        out = self ? src->saved_pixel(sx, sy) : *src->pixel(sx, sy);
        return true;
    });
}

void ConvertPaint::apply() {
    blend_dirty(image, [&](int, int, Pixel base, Pixel& out) {
        // Compares the pre-stroke value exactly, so near shades stay.
        if (base != from) return false;
        out = to;
        return true;
    });
}

void ConvertPaint::pick(int x, int y) { to = *image->pixel(x, y); }
void ConvertPaint::pick2(int x, int y) { from = *image->pixel(x, y); }

// The tables are drawn once per object, so the texture holds still between calls of apply(). It
// repeats every 256 pixels.
MultiPaint::MultiPaint(Pixel c1, Pixel c2) : colour1(c1), colour2(c2) {
    for (int i = 0; i < 256; ++i) {
        tab1[i] = static_cast<uint8_t>(std::rand() & 255);
        tab2[i] = static_cast<uint8_t>(std::rand() & 255);
    }
}

void MultiPaint::apply() {
    blend_dirty(image, [&](int x, int y, Pixel, Pixel& out) {
        int t = tab2[(x & 255) ^ (y & 255)] ^ tab1[x & 255];
        out = blend(t, colour2, colour1);
        return true;
    });
}

void MultiPaint::pick(int x, int y) { colour1 = *image->pixel(x, y); }
void MultiPaint::pick2(int x, int y) { colour2 = *image->pixel(x, y); }

}  // namespace paint
