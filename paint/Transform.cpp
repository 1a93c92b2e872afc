/*
 * Mirrors, turns, rolls and rescales an Image. The quarter and half turns run two mirrors with
 * no_undo 1 and then record one action themselves, so a turn is undone in one step. Operations
 * that keep the size write into the image's own rows, while mirror_diag and resize_image_to
 * install a new buffer through swap_buffer and become responsible for the old one. The scalers
 * fill an image already at its new size from a separate old buffer.
 */
#include "paint/Transform.h"

#include "paint/Undo.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace paint {

namespace {

// The arguments 1 and 0 reach the inverse as no_undo and the unused int, so undoing records
// nothing new.
void push(Image* image, int no_undo, ActionUndo::Operation inverse) {
    if (no_undo != 1) image->push_undo(new ActionUndo(inverse, 1, 0));
}

size_t at(int x, int y, int width) {
    return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width);
}

}  // namespace

void mirror_lr(Image* image, int no_undo, int) {
    for (int y = 0; y < image->height(); ++y) std::reverse(image->pixel(0, y), image->pixel(0, y) + image->width());
    push(image, no_undo, mirror_lr);
}

void mirror_ud(Image* image, int no_undo, int) {
    const int w = image->width(), h = image->height();
    // Stops at half the height: going on would swap the rows back. With an odd height the middle
    // row stays.
    for (int y = 0; y < h / 2; ++y)
        std::swap_ranges(image->pixel(0, y), image->pixel(0, y) + w, image->pixel(0, h - 1 - y));
    push(image, no_undo, mirror_ud);
}

void mirror_diag(Image* image, int no_undo, int) {
    const int w = image->width(), h = image->height();
    const Pixel* old = image->pixels();
    Pixel* fresh = new Pixel[std::max<size_t>(static_cast<size_t>(w) * static_cast<size_t>(h), 1)];
    // The new image is h wide and w high: from 4 × 3, old (3, 0) lands at new (0, 3).
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < h; ++x) fresh[at(x, y, h)] = old[at(y, x, w)];
    // The old buffer can go at once, because a second mirror_diag restores the picture without it.
    delete[] image->swap_buffer(h, w, fresh);
    push(image, no_undo, mirror_diag);
}

void rotate_left(Image* image, int no_undo, int) {
    // Old top right goes to top left, where the diagonal mirror leaves it; mirroring the diagonal
    // first would turn the other way.
    mirror_lr(image, 1);
    mirror_diag(image, 1);
    push(image, no_undo, rotate_right);
}

void rotate_right(Image* image, int no_undo, int) {
    mirror_ud(image, 1);
    mirror_diag(image, 1);
    push(image, no_undo, rotate_left);
}

void rotate_180(Image* image, int no_undo, int) {
    mirror_ud(image, 1);
    mirror_lr(image, 1);
    push(image, no_undo, rotate_180);
}

void roll_image(Image* image, int dx, int dy) {
    const int w = image->width(), h = image->height();
    if (w <= 0 || h <= 0) return;
    // C++ keeps the sign of a remainder, hence the second step: with w = 4, dx = -1 gives -1, then
    // 3.
    dx = ((dx % w) + w) % w;
    dy = ((dy % h) + h) % h;
    // The rows are overwritten while later ones still need them as sources, so they are read from
    // a copy.
    std::vector<Pixel> copy(image->pixels(), image->pixels() + static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const Pixel* src = &copy[at(0, (y + dy) % h, w)];
        Pixel* dst = image->pixel(0, y);
        std::copy(src + dx, src + w, dst);
        std::copy(src, src + dx, dst + (w - dx));
    }
}

void scale_fast(Image* image, int old_width, int old_height, const Pixel* old_pixels) {
    const int W = image->width(), H = image->height();
    if (W <= 0 || H <= 0) return;
    // Column step in 1/65536 pixels: 100 to 50 gives 131072, so f >> 16 runs 0, 2, 4. Rounding the
    // step down keeps the last source column below old_width.
    const int64_t step = int64_t(old_width) * 65536 / W;
    for (int i = 0; i < H; ++i) {
        const int64_t row = int64_t(old_height) * i / H;
        const Pixel* src = old_pixels + static_cast<size_t>(row) * static_cast<size_t>(old_width);
        Pixel* dst = image->pixel(0, i);
        int64_t f = 0;
        for (int j = 0; j < W; ++j, f += step) dst[j] = src[f >> 16];
    }
}

namespace {

struct Sum {
    double c[4] = {0, 0, 0, 0};
    void add(Pixel p, double weight) {
        for (int k = 0; k < 4; ++k) c[k] += ((p >> (8 * k)) & 255) * weight;
    }
    void add(const Sum& s, double weight) {
        for (int k = 0; k < 4; ++k) c[k] += s.c[k] * weight;
    }
    Pixel average(double divisor) const {
        Pixel out = 0;
        for (int k = 0; k < 4; ++k) {
            // The weights sum to the divisor only up to rounding: a flat area must keep its value, not lose one.
            double v = divisor > 0 ? c[k] / divisor + 1e-6 : 0;
            out |= static_cast<Pixel>(std::clamp(static_cast<int>(v), 0, 255)) << (8 * k);
        }
        return out;
    }
};

// One source row from column x0 to x1, the end columns weighted by the parts of them the span covers.
Sum row_sum(const Pixel* row, double x0, double x1, int ix0, int ix1) {
    // Needs ix0 < ix1, or one pixel would be counted twice. From 0.75 to 2.5 the weights are 0.25,
    // 1 and 0.5, together the span's 1.75.
    Sum s;
    s.add(row[ix0], ix0 + 1 - x0);
    for (int x = ix0 + 1; x < ix1; ++x) s.add(row[x], 1.0);
    s.add(row[ix1], x1 - ix1);
    return s;
}

}  // namespace

void scale_good(Image* image, int old_width, int old_height, const Pixel* old_pixels) {
    const int W = image->width(), H = image->height();
    if (W <= 0 || H <= 0 || old_width <= 0 || old_height <= 0) return;
    auto source = [&](int x, int y) { return old_pixels[at(x, y, old_width)]; };
    for (int i = 0; i < H; ++i) {
        // Spans run from 0 to old_height - 1, so iy1 is a valid row even for the last i; the
        // columns below work alike.
        const double y0 = double(old_height - 1) * i / H, y1 = double(old_height - 1) * (i + 1) / H;
        const int iy0 = static_cast<int>(y0), iy1 = static_cast<int>(y1);
        Pixel* dst = image->pixel(0, i);
        for (int j = 0; j < W; ++j) {
            const double x0 = double(old_width - 1) * j / W, x1 = double(old_width - 1) * (j + 1) / W;
            const int ix0 = static_cast<int>(x0), ix1 = static_cast<int>(x1);
            // A span inside one pixel needs no averaging. A source one pixel wide or high has
            // empty spans, which land in the ix0 == ix1 or iy0 == iy1 cases and so never divide by
            // their zero length.
            if (ix0 == ix1 && iy0 == iy1) {
                dst[j] = source(ix0, iy0);
            } else if (iy0 == iy1) {
                dst[j] = row_sum(&old_pixels[at(0, iy0, old_width)], x0, x1, ix0, ix1).average(x1 - x0);
            } else if (ix0 == ix1) {
                Sum s;
                s.add(source(ix0, iy0), iy0 + 1 - y0);
                for (int y = iy0 + 1; y < iy1; ++y) s.add(source(ix0, y), 1.0);
                s.add(source(ix0, iy1), y1 - iy1);
                dst[j] = s.average(y1 - y0);
            } else {
                Sum total;
                for (int y = iy0; y <= iy1; ++y) {
                    double weight = y == iy0 ? iy0 + 1 - y0 : y == iy1 ? y1 - iy1 : 1.0;
                    total.add(row_sum(&old_pixels[at(0, y, old_width)], x0, x1, ix0, ix1), weight);
                }
                dst[j] = total.average((x1 - x0) * (y1 - y0));
            }
        }
    }
}

bool resize_image_to(Image* image, int width, int height, bool good) {
    if (width < 1 || height < 1 || width > 65534 || height > 65534 || int64_t(width) * height > kMaxImagePixels)
        return false;
    // Allocated before the image is touched, so a failure leaves it as it was.
    Pixel* fresh = new (std::nothrow) Pixel[static_cast<size_t>(width) * static_cast<size_t>(height)];
    if (!fresh) return false;
    const int w = image->width(), h = image->height();
    Pixel* old = image->swap_buffer(width, height, fresh);
    if (good) scale_good(image, w, h, old);
    else scale_fast(image, w, h, old);
    // Pushed after scaling, since the record takes over the buffer the scalers read.
    image->push_undo(new ImageUndo(w, h, old));
    return true;
}

}  // namespace paint
