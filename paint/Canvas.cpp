/*
 * Shows an image zoomed and scrolled, and passes the mouse to the current tool in image
 * coordinates. zoom_ is the number of image pixels per screen pixel in 16.16 fixed point: 65536 is
 * full size, 32768 doubles the picture, 131072 halves it. The canvas owns its tool, pens and
 * paints but only listens to the image, which may be destroyed first. Changes collect in the
 * image's dirty rectangle, and draw() repaints that part and resets it. When the image, the button
 * or a paint changes, the tool is bound again, so it works with the current ones.
 */
#include "paint/Canvas.h"

#include "paint/Util.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Valuator.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace paint {

namespace {
const Fl_Color kGrey = fl_rgb_color(127, 127, 127);
}

// Two sets of pen and paint: index 0 for the left and middle buttons, 1 for the right one.
W_Canvas::W_Canvas(int x, int y, int w, int h, const char* label) : Fl_Widget(x, y, w, h, label) {
    pens_[0] = new Pen;
    pens_[1] = new Pen;
    paints_[0] = new ColorPaint(0xFF0000);
    paints_[1] = new ColorPaint(0x0000FF);
}

W_Canvas::~W_Canvas() {
    // The window deletes the neighbouring widgets (scrollbars, options area) in an order of its own: only
    // the image is let go here.
    if (image_) {
        // Drops a preview that isn't part of the image and takes the canvas off both listener
        // lists; otherwise the image would later call a deleted object.
        image_->revert();
        image_->free_mask();
        image_->destroyed_listeners().remove(destroyed, this);
        image_->changed_listeners().remove(changed, this);
        image_ = nullptr;
    }
    if (tool_) {
        // Unbound before finish(), so the tool ends without an image. It goes before the pens and
        // paints, to which it may have been bound.
        tool_->bind(nullptr, nullptr, nullptr);
        tool_->finish();
        delete tool_;
    }
    for (int i = 0; i < 2; ++i) {
        delete pens_[i];
        delete paints_[i];
    }
}

int W_Canvas::inner_x() const { return x() + Fl::box_dx(box()); }
int W_Canvas::inner_y() const { return y() + Fl::box_dy(box()); }
int W_Canvas::inner_w() const { return w() - Fl::box_dw(box()); }
int W_Canvas::inner_h() const { return h() - Fl::box_dh(box()); }

// 64-bit products: images of 32768 pixels and more convert correctly too.
int W_Canvas::image_x(int mx) const {
    // At zoom 131072 and scroll 10, a point 30 pixels inside the left edge is image column 30 * 2
    // + 10 = 70. The result isn't limited to the image: callers must expect values outside it.
    return static_cast<int>((static_cast<int64_t>(mx - inner_x()) * zoom_ >> 16) + scroll_x_);
}
int W_Canvas::image_y(int my) const {
    return static_cast<int>((static_cast<int64_t>(my - inner_y()) * zoom_ >> 16) + scroll_y_);
}
int W_Canvas::screen_x(int ix) const {
    // The reverse of image_x(): column 70 gives (70 - 10) / 2 = 30 pixels from the edge. The
    // division needs a zoom_ other than 0, which set_zoom() ensures with its minimum of 1.
    return static_cast<int>((static_cast<int64_t>(ix - scroll_x_) << 16) / zoom_ + inner_x());
}
int W_Canvas::screen_y(int iy) const {
    return static_cast<int>((static_cast<int64_t>(iy - scroll_y_) << 16) / zoom_ + inner_y());
}

// Takes over the bar's callback. The bar still belongs to its window and isn't deleted here.
void W_Canvas::set_hscrollbar(Fl_Scrollbar* s) {
    hscroll_ = s;
    s->callback(scrolled, this);
}
void W_Canvas::set_vscrollbar(Fl_Scrollbar* s) {
    vscroll_ = s;
    s->callback(scrolled, this);
}
void W_Canvas::set_zoom_slider(Fl_Valuator* v) {
    slider_ = v;
    v->callback(zoomed, this);
}

void W_Canvas::scrolled(Fl_Widget*, void* self) {
    auto* c = static_cast<W_Canvas*>(self);
    // One callback serves both bars, so both are read; a direction without a bar keeps its offset.
    c->set_scroll(c->hscroll_ ? static_cast<int>(c->hscroll_->value()) : c->scroll_x_,
                  c->vscroll_ ? static_cast<int>(c->vscroll_->value()) : c->scroll_y_);
}

// The slider is 0 at full size and symmetric around it: 131072 (half size) gives 1, 32768 (double
// size) gives -1. zoom_for_slider() reverses this: -1 gives 65536 / 2 = 32768.
double W_Canvas::slider_for_zoom(int z) { return z < 65536 ? 1.0 - 65536.0 / z : z / 65536.0 - 1.0; }

int W_Canvas::zoom_for_slider(double s) { return static_cast<int>(s < 0 ? 65536.0 / (1.0 - s) : (s + 1.0) * 65536.0); }

void W_Canvas::zoomed(Fl_Widget*, void* self) {
    auto* c = static_cast<W_Canvas*>(self);
    const int z = zoom_for_slider(c->slider_->value());
    // set_zoom() writes the slider back, which doesn't loop: setting a valuator's value in code
    // doesn't run its callback.
    c->set_zoom(z);
    if (c->status_) {
        char text[64];
        // The text gives image pixels per screen pixel: "2" for 131072, "1/2" for 32768.
        if (z >= 65536) std::snprintf(text, sizeof text, "scale:%3.3g", z / 65536.0);
        else std::snprintf(text, sizeof text, "scale:1/%3.3g", 65536.0 / z);
        c->status_->value(text);
        c->status_->redraw();
    }
    c->redraw();
}

void W_Canvas::set_zoom(int z) {
    // Zoom is a divisor elsewhere, so it must not reach 0.
    zoom_ = std::max(z, 1);
    if (slider_) slider_->value(slider_for_zoom(zoom_));
    update_scrollbars();
    redraw();
}

namespace {
int clamp_scroll(int want, int visible, int total) {
    // The upper limit comes first and 0 last, so an image smaller than the view stays at 0: want
    // 50, visible 200, total 120 gives -80 and then 0.
    if (want > total - visible) want = total - visible;
    return std::max(want, 0);
}
}  // namespace

// Limits the offsets to the image, or to 0 without one. The bars aren't touched: scrolled() passes
// in what they already show.
void W_Canvas::set_scroll(int sx, int sy) {
    const int iw = image_ ? image_->width() : 0, ih = image_ ? image_->height() : 0;
    scroll_x_ = clamp_scroll(sx, static_cast<int>(static_cast<int64_t>(inner_w()) * zoom_ >> 16), iw);
    scroll_y_ = clamp_scroll(sy, static_cast<int>(static_cast<int64_t>(inner_h()) * zoom_ >> 16), ih);
    redraw();
}

void W_Canvas::update_scrollbars() {
    const int iw = image_ ? image_->width() : 0, ih = image_ ? image_->height() : 0;
    // The visible width in image pixels: 400 screen pixels at zoom 32768 show 200.
    const int vw = static_cast<int>(static_cast<int64_t>(inner_w()) * zoom_ >> 16);
    const int vh = static_cast<int>(static_cast<int64_t>(inner_h()) * zoom_ >> 16);
    // Where there is a bar, its position wins over the stored offset. The limited offset then goes
    // back to the bar along with the new visible part and image size, so this has to run after a
    // change of zoom, image or widget size.
    scroll_x_ = clamp_scroll(hscroll_ ? static_cast<int>(hscroll_->value()) : scroll_x_, vw, iw);
    scroll_y_ = clamp_scroll(vscroll_ ? static_cast<int>(vscroll_->value()) : scroll_y_, vh, ih);
    if (hscroll_) hscroll_->value(scroll_x_, vw, 0, iw);
    if (vscroll_) vscroll_->value(scroll_y_, vh, 0, ih);
}

// Called while the image is being destroyed, so the pointer is only dropped: no revert() and no
// removal from its lists, as attach() would do. The tool loses the image too and keeps its pen and
// paint.
void W_Canvas::destroyed(void* self, void* sender) {
    auto* c = static_cast<W_Canvas*>(self);
    if (sender == c->image_) {
        c->image_ = nullptr;
        if (c->tool_) c->tool_->bind(nullptr, c->pens_[c->button_], c->paints_[c->button_]);
        c->redraw();
    } else {
        warning("w_canvas.cxx.canvasdestroyed:Got destroyed message from weird canvas ?\n");
    }
}

// Without FL_DAMAGE_ALL set, draw() limits itself to the dirty rectangle.
void W_Canvas::changed(void* self, void*) {
    // Only the image's dirty rectangle needs drawing again.
    static_cast<W_Canvas*>(self)->damage(FL_DAMAGE_USER1);
}

// The old image is released completely before the new one is taken, so attaching the same image
// again doesn't register the listeners twice. Null leaves the canvas empty. The image isn't owned.
void W_Canvas::attach(Image* image) {
    if (image_) {
        // A preview that was never made part of the image (an ellipse not drawn) is dropped with the view.
        image_->revert();
        image_->free_mask();
        image_->destroyed_listeners().remove(destroyed, this);
        image_->changed_listeners().remove(changed, this);
    }
    image_ = image;
    if (image_) {
        // The mask is made before the tool is bound to the image.
        image_->create_mask();
        image_->destroyed_listeners().add(destroyed, this);
        image_->changed_listeners().add(changed, this);
        if (tool_) tool_->bind(image_, pens_[button_], paints_[button_]);
        if (anchor_) anchor_->show();
    } else {
        if (anchor_) {
            anchor_->hide();
            // A hidden widget no longer paints its area, so the parent has to.
            if (anchor_->parent()) anchor_->parent()->redraw();
        }
        if (tool_) tool_->bind(nullptr, pens_[button_], paints_[button_]);
    }
    update_scrollbars();
    redraw();
}

// Takes ownership of tool, which must not be the current one, since that is deleted before the new
// one is stored. Null leaves the canvas without a tool.
void W_Canvas::set_tool(Tool* tool) {
    if (tool_) {
        // The panel leaves the anchor before its tool is deleted.
        if (options_ && anchor_) anchor_->remove(options_);
        options_ = nullptr;
        tool_->finish();
        delete tool_;
    }
    tool_ = tool;
    if (!tool_) return;
    // Starts with the left button's pen and paint; each press binds those of its own button.
    tool_->bind(image_, pens_[0], paints_[0]);
    // The anchor takes the panel's widgets; afterwards whatever group was open before is open again (closing
    // the anchor would leave its window open for the next widgets anyone makes).
    Fl_Group* was_open = Fl_Group::current();
    if (anchor_) anchor_->begin();
    options_ = tool_->options();
    if (options_ && anchor_) {
        // A panel that was made in another group is moved into the anchor, 3 pixels in from its
        // corner.
        anchor_->add(options_);
        options_->position(anchor_->x() + 3, anchor_->y() + 3);
        options_->show();
    }
    if (anchor_) anchor_->redraw();
    Fl_Group::current(was_open);
    redraw();
}

// Takes ownership of p; i is 0 or 1. Passing the current paint must do nothing, as it would be
// deleted and then kept. The tool is bound again so that it doesn't hold on to the deleted one.
void W_Canvas::replace_paint(int i, Paint* p) {
    if (p == paints_[i]) return;
    delete paints_[i];
    paints_[i] = p;
    if (tool_) tool_->bind(image_, pens_[button_], paints_[button_]);
}

void W_Canvas::resize(int x, int y, int w, int h) {
    Fl_Widget::resize(x, y, w, h);
    // The visible part has changed, so the offsets may now lie too far right or down.
    update_scrollbars();
}

void W_Canvas::draw() {
    const bool only_dirty = !(damage() & FL_DAMAGE_ALL);
    draw_box();
    const int X = inner_x(), Y = inner_y(), W = inner_w(), H = inner_h();
    if (!image_) {
        fl_rectf(X, Y, W, H - 1, kGrey);
        return;
    }
    // The size on screen of what is left of the image from the scroll offset on: width 100, scroll
    // 20 and zoom 32768 give 80 * 2 = 160. It is limited to the widget in 64 bits before it is
    // narrowed to int.
    const int64_t iw64 = (static_cast<int64_t>(image_->width() - scroll_x_) << 16) / zoom_;
    const int64_t ih64 = (static_cast<int64_t>(image_->height() - scroll_y_) << 16) / zoom_;
    const int iw = static_cast<int>(std::clamp<int64_t>(iw64, 0, W));
    const int ih = static_cast<int>(std::clamp<int64_t>(ih64, 0, H - 1));
    int cx, cy, cw, ch;
    // Pixels outside the current clip region needn't be computed.
    fl_clip_box(X, Y, iw, ih, cx, cy, cw, ch);
    int x1, y1, x2, y2;
    image_->dirty_rect(x1, y1, x2, y2);
    // An empty dirty rectangle has x1 > x2; then the whole clipped part is drawn.
    if (only_dirty && x1 <= x2 && y1 <= y2) {
        const int dx1 = screen_x(x1), dy1 = screen_y(y1);
        // x2 is inclusive, so its right edge is where column x2 + 1 begins; one more pixel covers
        // the rounding down. At double size, with no scroll and the edge at 0, column 5 covers 10
        // to 13, the end not included.
        const int dx2 = screen_x(x2 + 1) + 1, dy2 = screen_y(y2 + 1) + 1;
        const int nx1 = std::max(cx, dx1), ny1 = std::max(cy, dy1);
        const int nx2 = std::min(cx + cw, dx2), ny2 = std::min(cy + ch, dy2);
        cx = nx1;
        cy = ny1;
        cw = std::max(nx2 - nx1, 0);
        ch = std::max(ny2 - ny1, 0);
    }
    // Reset once the rectangle has been read, so that later changes collect afresh.
    image_->reset_dirty();
    if (!only_dirty) {
        // The right strip takes the full height and the lower one only the image's width, so they
        // don't overlap.
        if (iw < W) fl_rectf(X + iw, Y, W - iw, H - 1, kGrey);
        if (ih < H - 1) fl_rectf(X, Y + ih, iw, H - 1 - ih, kGrey);
    }
    if (cw > 0 && ch > 0) {
        std::vector<unsigned char> rgb(static_cast<size_t>(cw) * static_cast<size_t>(ch) * 3);
        unsigned char* out = rgb.data();
        // The image position of the first column in 16.16, scroll included. Each screen pixel adds
        // zoom_, and the upper part picks the nearest source pixel at or before it: at 32768 the
        // columns run 0, 0, 1, 1.
        const int64_t fx0 = static_cast<int64_t>(cx - X) * zoom_ + (static_cast<int64_t>(scroll_x_) << 16);
        int64_t fy = static_cast<int64_t>(cy - Y) * zoom_ + (static_cast<int64_t>(scroll_y_) << 16);
        for (int row = 0; row < ch; ++row, fy += zoom_) {
            const int sy = std::min(static_cast<int>(fy >> 16), image_->height() - 1);
            const Pixel* src = image_->pixel(0, sy);
            int64_t fx = fx0;
            for (int col = 0; col < cw; ++col, fx += zoom_) {
                // The lowest byte goes out first, and fl_draw_image() reads red, green, blue:
                // 0x0000FF in a Pixel is red.
                const Pixel p = src[std::min(static_cast<int>(fx >> 16), image_->width() - 1)];
                *out++ = static_cast<unsigned char>(p);
                *out++ = static_cast<unsigned char>(p >> 8);
                *out++ = static_cast<unsigned char>(p >> 16);
            }
        }
        // The rectangle has already been cut to the clip box.
        fl_push_no_clip();
        fl_draw_image(rgb.data(), cx, cy, cw, ch, 3);
        fl_pop_clip();
    }
    if (tool_ && cw > 0 && ch > 0) {
        // overlay() hands over an array made with new[], deleted below, or null. It holds x, y, x,
        // y for each line in image coordinates. A -1 in any of the four places ends the list, so
        // it can't serve as a coordinate.
        if (int* lines = tool_->overlay()) {
            fl_push_clip(cx, cy, cw, ch);
            for (int i = 0; lines[i] != -1 && lines[i + 1] != -1 && lines[i + 2] != -1 && lines[i + 3] != -1; i += 4) {
                const int ax = screen_x(lines[i]), ay = screen_y(lines[i + 1]);
                const int bx = screen_x(lines[i + 2]), by = screen_y(lines[i + 3]);
                // White dashes over a black line stay visible on light and dark pictures.
                fl_color(FL_BLACK);
                fl_line_style(FL_SOLID);
                fl_line(ax, ay, bx, by);
                fl_color(FL_WHITE);
                fl_line_style(FL_DASH);
                fl_line(ax, ay, bx, by);
            }
            // The line style is shared by all FLTK drawing and must be put back.
            fl_line_style(0);
            fl_pop_clip();
            delete[] lines;
        }
    }
}

// Needs an image, which handle() checks beforehand. The bounds are tested before the pixel is
// read, because the mouse may be outside the image.
void W_Canvas::show_status(int ix, int iy, bool clear) {
    if (!status_) return;
    if (clear || ix < 0 || iy < 0 || ix >= image_->width() || iy >= image_->height()) {
        status_->value("");
    } else {
        char text[64];
        std::snprintf(text, sizeof text, "%5d %5d %8.8x", ix, iy, static_cast<unsigned>(*image_->pixel(ix, iy)));
        status_->value(text);
    }
    status_->redraw();
}

int W_Canvas::handle(int event) {
    if (!image_) return Fl_Widget::handle(event);
    switch (event) {
        case FL_PUSH:
        case FL_RELEASE:
        case FL_ENTER:
        case FL_LEAVE:
        case FL_DRAG:
        case FL_MOVE: break;
        default: return Fl_Widget::handle(event);
    }
    const int ix = image_x(Fl::event_x()), iy = image_y(Fl::event_y());
    show_status(ix, iy, event == FL_LEAVE);
    bool again = false;
    switch (event) {
        case FL_PUSH: {
            // Kept until the next press, so the pen and paint stay the same through a drag.
            button_ = Fl::event_button() == FL_RIGHT_MOUSE ? 1 : 0;
            image_->set_press_point(ix, iy);
            if (tool_) tool_->bind(image_, pens_[button_], paints_[button_]);
            // With SHIFT or CTRL the press picks for the paint instead of drawing; pressed_ stays
            // false, so the drags and the release that follow don't reach the tool.
            if (Fl::event_state(FL_SHIFT)) {
                paints_[button_]->pick(ix, iy);
                pressed_ = false;
            } else if (Fl::event_state(FL_CTRL)) {
                paints_[button_]->pick2(ix, iy);
                pressed_ = false;
            } else {
                pressed_ = true;
                if (tool_) again = tool_->press(ix, iy);
            }
            break;
        }
        case FL_RELEASE:
            if (pressed_ && tool_) again = tool_->release(ix, iy);
            pressed_ = false;
            break;
        case FL_DRAG:
            if (pressed_ && tool_) again = tool_->drag(ix, iy);
            break;
        // Moves, and also entering and leaving, go to the tool as a move, whether or not a button
        // was pressed.
        default:
            if (tool_) again = tool_->move(ix, iy);
            break;
    }
    if (again) {
        // A stroke marks what it changed; overlay lines moved without a pixel change need the whole view.
        int x1, y1, x2, y2;
        image_->dirty_rect(x1, y1, x2, y2);
        if (x1 <= x2 && y1 <= y2) damage(FL_DAMAGE_USER1);
        else redraw();
    }
    // FLTK sends the drags and the release only to a widget that accepted the push, and moves only
    // to one that accepted the enter event.
    return 1;
}

}  // namespace paint
