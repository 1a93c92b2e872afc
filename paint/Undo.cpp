#include "paint/Undo.h"

#include "paint/Util.h"

#include <algorithm>

namespace paint {

ImageUndo::ImageUndo(int width, int height, Pixel* pixels) : width_(width), height_(height), pixels_(pixels) {
    size = static_cast<long>(width) * height * 4;
}

ImageUndo::~ImageUndo() { delete[] pixels_; }

void ImageUndo::apply(Image* image) {
    Pixel* old = image->swap_buffer(width_, height_, pixels_);
    delete[] old;
    pixels_ = nullptr;
    image->touch(0, 0, width_, height_);
}

ShadowUndo::ShadowUndo(Image* image) : width_(image->width()), height_(image->height()) {
    rows_.resize(static_cast<size_t>(height_));
    size = 12L * height_;
    for (int y = 0; y < height_; ++y) {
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
            int start = x;
            while (x < width_ && now[x] != before[x]) ++x;
            row.runs.push_back(UndoRun{static_cast<uint32_t>(start), static_cast<uint32_t>(x - start)});
            size += 12 + 4L * (x - start);
        }
        // Found left to right; the chain keeps the newest (rightmost) first, its pixels in the same order.
        std::reverse(row.runs.begin(), row.runs.end());
        size_t count = 0;
        for (const UndoRun& run : row.runs) count += run.length;
        row.pixels.reserve(count);
        for (const UndoRun& run : row.runs)
            row.pixels.insert(row.pixels.end(), before + run.start, before + run.start + run.length);
        row.runs.shrink_to_fit();
    }
}

void ShadowUndo::apply(Image* image) {
    if (image->width() != width_ || image->height() != height_)
        fatal_error("Internal error: undo data has wrong width or height");
    for (int y = 0; y < height_; ++y) {
        const Row& row = rows_[static_cast<size_t>(y)];
        const Pixel* from = row.pixels.data();
        for (const UndoRun& run : row.runs) {
            std::copy(from, from + run.length, image->pixel(static_cast<int>(run.start), y));
            from += run.length;
        }
    }
}

}  // namespace paint
