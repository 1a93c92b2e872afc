#include "viewer/Zoom.h"

#include "toolkit-dos/PictureFile.h"

namespace vimora {

Size scaled_size(int w, int h, float zoom) { return Size{static_cast<int>(w * zoom), static_cast<int>(h * zoom)}; }

float stepped_zoom(float zoom, int command) {
    switch (command) {
        case kZoomIn: return zoom + 0.1f;
        case kZoomOut: return zoom - 0.1f;
        case kZoomReset: return 1.0f;
        default: return zoom;
    }
}

bool zoom_fits(int w, int h, float zoom) {
    if (!(zoom > 0)) return false;
    // The copy is held in memory too: it keeps to the limits of a picture that can be read.
    const double sw = double(w) * zoom, sh = double(h) * zoom;
    if (sw > tkdos::kMaxPictureSide || sh > tkdos::kMaxPictureSide || sw * sh > tkdos::kMaxPicturePixels) return false;
    Size s = scaled_size(w, h, zoom);
    return s.w >= 1 && s.h >= 1;
}

Place place_box(int area_w, int area_h, int top, Size copy) {
    if (area_w > copy.w && area_h > copy.h) return Place{(area_w - copy.w) / 2, (area_h - copy.h) / 2 + top};
    return Place{0, top};
}

}  // namespace vimora
