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
        auto& chain = rows_[static_cast<size_t>(y)];
        int x = 0;
        while (x < width_) {
            if (now[x] == image->saved_pixel(x, y)) {
                ++x;
                continue;
            }
            int start = x;
            while (x < width_ && now[x] != image->saved_pixel(x, y)) ++x;
            UndoRun run{static_cast<uint32_t>(start), static_cast<uint32_t>(x - start), {}};
            run.pixels.reserve(run.length);
            for (int i = start; i < x; ++i) run.pixels.push_back(image->saved_pixel(i, y));
            size += 12 + 4L * run.length;
            chain.insert(chain.begin(), std::move(run));
        }
    }
}

void ShadowUndo::apply(Image* image) {
    if (image->width() != width_ || image->height() != height_)
        fatal_error("Internal error: undo data has wrong width or height");
    for (int y = 0; y < height_; ++y) {
        for (const UndoRun& run : rows_[static_cast<size_t>(y)])
            std::copy(run.pixels.begin(), run.pixels.end(), image->pixel(static_cast<int>(run.start), y));
    }
}

}  // namespace paint
