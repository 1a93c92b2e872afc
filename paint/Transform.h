// Whole-image operations of the Edit menu: mirrors, quarter and half turns, the roll tool's cyclic shift and
// the two scalings behind resizing and thumbnails. Each changes the image in place and, unless no_undo is set,
// pushes one undo record. None notifies the listeners: the commands redraw afterwards.
#pragma once

#include "paint/Image.h"

namespace paint {

// The signature of an ActionUndo operation: applying the record calls it with (image, 1, 0).
void mirror_lr(Image* image, int no_undo, int = 0);
void mirror_ud(Image* image, int no_undo, int = 0);
void mirror_diag(Image* image, int no_undo, int = 0);
void rotate_left(Image* image, int no_undo, int = 0);
void rotate_right(Image* image, int no_undo, int = 0);
void rotate_180(Image* image, int no_undo, int = 0);
// new (x, y) = old ((x + dx) mod width, (y + dy) mod height); pushes nothing (the roll tool records the inverse).
void roll_image(Image* image, int dx, int dy);

// Fill image (already of the new size) from the old pixels: nearest neighbour, or area averaging.
void scale_fast(Image* image, int old_width, int old_height, const Pixel* old_pixels);
void scale_good(Image* image, int old_width, int old_height, const Pixel* old_pixels);

// What follows the resize dialog: the new size installed, scaled from the old pixels, whose buffer goes into an
// ImageUndo record. False (and nothing changed) when the size is out of range or the memory is not there.
bool resize_image_to(Image* image, int width, int height, bool good);

}  // namespace paint
