/*
 * Builds and replays records that put an image's earlier pixels back. One kind holds a whole pixel
 * buffer and hands it to the image in apply; the other holds, row by row, the runs of columns a
 * stroke changed. Its two constructors find those runs either by comparing each row with its saved
 * copy or by scanning the coverage cells, so both must run while that stroke data still exists.
 * Its apply then walks the runs and writes back stored pixels or one stored colour.
 */
#include "paint/Undo.h"

#include "paint/Util.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace paint {

ImageUndo::ImageUndo(int width, int height, Pixel* pixels) : width_(width), height_(height), pixels_(pixels) {
    size = static_cast<long>(width) * height * 4;
}

ImageUndo::~ImageUndo() { delete[] pixels_; }

void ImageUndo::apply(Image* image) {
    Pixel* old = image->swap_buffer(width_, height_, pixels_);
    delete[] old;
    // The image now holds the buffer; without the null the destructor would free it under the
    // image. The record has nothing left for a second apply.
    pixels_ = nullptr;
    image->touch(0, 0, width_, height_);
}

ShadowUndo::ShadowUndo(Image* image) : width_(image->width()), height_(image->height()) {
    rows_.resize(static_cast<size_t>(height_));
    size = 12L * height_;
    for (int y = 0; y < height_; ++y) {
        // A row without a saved copy has nothing to compare with; its entry stays empty and apply
        // passes over it.
        if (!image->row_saved(y)) continue;
        const Pixel* now = image->pixel(0, y);
        const Pixel* before = image->saved_row(y);
        Row& row = rows_[static_cast<size_t>(y)];
        int x = 0;
        while (x < width_) {
            if (now[x] == before[x]) {
                ++x;
                continue;
            }
            // With changes at columns 2, 3 and 6 the runs are (2,2) and (6,1), and size grows by
            // 12+8 and 12+4 bytes.
            int start = x;
            while (x < width_ && now[x] != before[x]) ++x;
            row.runs.push_back(UndoRun{static_cast<uint32_t>(start), static_cast<uint32_t>(x - start)});
            size += 12 + 4L * (x - start);
        }
        // Found left to right; the chain keeps the newest (rightmost) first, its pixels in the same order.
        std::reverse(row.runs.begin(), row.runs.end());
        size_t count = 0;
        // Counting first lets the row's pixel buffer be allocated once.
        for (const UndoRun& run : row.runs) count += run.length;
        row.pixels.reserve(count);
        for (const UndoRun& run : row.runs)
            row.pixels.insert(row.pixels.end(), before + run.start, before + run.start + run.length);
        row.runs.shrink_to_fit();
    }
}

namespace {

// Bit i set when cells[i] is not 0, for the first n (at most 64) cells.
uint64_t covered_mask(const uint8_t* cells, int n) {
    uint64_t mask = 0;
#if defined(__SSE2__)
    int i = 0;
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i));
        // The compare marks the zero bytes, so the bits are inverted. The inversion also sets the
        // upper 16 bits, which must be masked off or they would spill into the next group's cells.
        const auto clear = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
        mask |= static_cast<uint64_t>(~clear & 0xFFFFu) << i;
    }
    // The last n % 16 cells go one by one, so that no load reads past cells + n.
    for (; i < n; ++i) mask |= static_cast<uint64_t>(cells[i] != 0) << i;
#else
    for (int i = 0; i < n; ++i) mask |= static_cast<uint64_t>(cells[i] != 0) << i;
#endif
    return mask;
}

}  // namespace

ShadowUndo::ShadowUndo(Image* image, Pixel before) : width_(image->width()), height_(image->height()) {
    rows_.resize(static_cast<size_t>(height_));
    size = 12L * height_;
    int x1, y1, x2, y2;
    image->dirty_rect(x1, y1, x2, y2);
    for (int y = y1; y <= y2; ++y) {
        const uint8_t* covered = image->coverage(0, y);
        Row& row = rows_[static_cast<size_t>(y)];
        size_t count = 0;
        // Sixty-four cells at a time, as a mask of the covered ones: a maze row has hundreds of short runs, and
        // each change between clear and covered is a run's edge.
        bool inside = false;
        int start = 0;
        for (int base = x1; base <= x2; base += 64) {
            const int n = std::min(64, x2 + 1 - base);
            const uint64_t mask = covered_mask(covered + base, n);
            // Each bit is compared with its left neighbour, and bit 0 with the state carried over
            // from the previous 64 cells. Mask 0110 gives edges 1010: a run opens at bit 1 and
            // closes before bit 3, so its length is 2.
            uint64_t edges = mask ^ ((mask << 1) | (inside ? 1u : 0u));
            while (edges) {
                const int i = __builtin_ctzll(edges);
                edges &= edges - 1;
                if (!inside) {
                    start = base + i;
                } else {
                    row.runs.push_back(UndoRun{static_cast<uint32_t>(start), static_cast<uint32_t>(base + i - start)});
                    count += static_cast<size_t>(base + i - start);
                }
                inside = !inside;
            }
        }
        if (inside) {  // a run up to the rectangle's right edge
            row.runs.push_back(UndoRun{static_cast<uint32_t>(start), static_cast<uint32_t>(x2 + 1 - start)});
            count += static_cast<size_t>(x2 + 1 - start);
        }
        // Found left to right; the chain keeps the newest (rightmost) first.
        std::reverse(row.runs.begin(), row.runs.end());
        row.one_colour = true;
        row.colour = before;
        // Charges four bytes a pixel like the other constructor, although the row stores a single
        // colour.
        size += 12L * static_cast<long>(row.runs.size()) + 4L * static_cast<long>(count);
    }
}

void ShadowUndo::apply(Image* image) {
    // Runs are absolute columns and rows_ has one entry per row, so another image size would send
    // the writes to wrong places.
    if (image->width() != width_ || image->height() != height_)
        fatal_error("Internal error: undo data has wrong width or height");
    for (int y = 0; y < height_; ++y) {
        const Row& row = rows_[static_cast<size_t>(y)];
        if (row.one_colour) {
            for (const UndoRun& run : row.runs)
                std::fill_n(image->pixel(static_cast<int>(run.start), y), run.length, row.colour);
            continue;
        }
        // The stored pixels have no separators: from stays in step only because the runs are
        // visited in the order in which they were stored.
        const Pixel* from = row.pixels.data();
        for (const UndoRun& run : row.runs) {
            std::copy(from, from + run.length, image->pixel(static_cast<int>(run.start), y));
            from += run.length;
        }
    }
}

}  // namespace paint
