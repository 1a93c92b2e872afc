// The viewer's zoom arithmetic: steps of a tenth in single precision, scaled sizes cut to whole
// pixels, and the place of the picture inside the scroll area.
#pragma once

namespace vimora {

struct Size {
    int w = 0, h = 0;
};

struct Place {
    int x = 0, y = 0;
};

// The menu's zoom commands (the menu items' data).
enum ZoomCommand { kZoomIn = 1, kZoomOut = 2, kZoomReset = 3 };

// Picture size times zoom, each cut to an integer.
Size scaled_size(int w, int h, float zoom);

// The factor after a command.
float stepped_zoom(float zoom, int command);

// Whether a picture of w x h can be shown at the factor: both scaled sides at least one pixel, and
// the copy within the limits of a picture that can be read.
bool zoom_fits(int w, int h, float zoom);

// Where the box goes in an area at (0, top) of area_w x area_h: centred when the area is wider
// and higher than the copy, else at the area's corner (the scroll bars reach the rest).
Place place_box(int area_w, int area_h, int top, Size copy);

}  // namespace vimora
