/*
 * Turns presses, drags and releases of the pointer into changes of an image. The drawing tools
 * mark coverage with the pen, let the paint colour what is covered through apply(), and end by
 * pushing an undo record and committing. Until that commit, revert() takes the image back, which
 * is how lines, rectangles and ellipses are redrawn at each drag. The plain-colour fill and the
 * roll change pixels by paths of their own. Ellipses stay adjustable after release, by control
 * points or by a panel whose fields mirror the same six coordinates.
 */
#include "paint/Tools.h"

#include "paint/FileWidgets.h"
#include "paint/Raster.h"
#include "paint/Transform.h"
#include "paint/Undo.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace paint {

// Pen and paint keep their own image pointers, so all three are set together; otherwise a stroke
// could mark one image and colour another. Either may be null, and the strokes then skip that
// part.
void Tool::bind(Image* img, Pen* p, Paint* pt) {
    if (p) p->image = img;
    if (pt) pt->image = img;
    image = img;
    pen = p;
    paint = pt;
}

void Tool::apply() {
    if (paint) paint->apply();
}

// The undo record is made before the commit, while the stroke still counts as a change that
// revert() could take back.
void Tool::finish_stroke() {
    if (!image) return;
    image->push_undo(new ShadowUndo(image));
    image->commit();
}

namespace {
void stamp(Pen* pen, int x, int y) {
    if (pen) pen->stamp(x, y);
}
}  // namespace

// ---- freehand, line, rectangles

bool ToolDot::press(int px, int py) {
    x = px;
    y = py;
    stamp(pen, px, py);
    apply();
    return true;
}

// Each drag joins the previous position to the new one and then moves the start along, so quick
// movements leave no gaps. Nothing is reverted, as the stroke builds up.
bool ToolDot::drag(int px, int py) {
    if (pen) draw_line(x, y, px, py, -1, -1, pen_plot, pen);
    x = px;
    y = py;
    apply();
    return true;
}

bool ToolDot::release(int, int) {
    finish_stroke();
    return false;
}

bool ToolLine::press(int px, int py) {
    x = px;
    y = py;
    stamp(pen, px, py);
    apply();
    return true;
}

// The start stays at the press point. Reverting first removes the line of the previous drag, so
// just the latest one remains.
bool ToolLine::drag(int px, int py) {
    image->revert();
    if (pen) draw_line(x, y, px, py, -1, -1, pen_plot, pen);
    apply();
    return true;
}

bool ToolLine::release(int, int) {
    finish_stroke();
    return false;
}

bool ToolRect::press(int px, int py) {
    x = px;
    y = py;
    stamp(pen, px, py);
    apply();
    return true;
}

bool ToolRect::drag(int px, int py) {
    image->revert();
    if (px == x || py == y) {
        stamp(pen, px, py);
    } else {
        const int sx = px > x ? 1 : -1, sy = py > y ? 1 : -1;
        // The end test comes after the stamping, so both end columns are included in either
        // direction. From (2,1) to (5,3) this stamps columns 2 to 5 on rows 1 and 3, and the loop
        // below adds rows 1 and 2 at columns 2 and 5; row 3 has its corners already.
        for (int cx = x;; cx += sx) {
            stamp(pen, cx, y);
            stamp(pen, cx, py);
            if (cx == px) break;
        }
        for (int cy = y; cy != py; cy += sy) {
            stamp(pen, x, cy);
            stamp(pen, px, cy);
        }
    }
    apply();
    return true;
}

bool ToolRect::release(int, int) {
    finish_stroke();
    return false;
}

bool ToolFRect::drag(int px, int py) {
    image->revert();
    const int w = image->width(), h = image->height();
    if (w <= 0 || h <= 0) return true;
    // Coverage is written directly below, without the pen's own plotting, so the corners must lie
    // inside the image. A rectangle dragged past an edge is cut off there.
    int left = std::clamp(std::min(x, px), 0, w - 1), right = std::clamp(std::max(x, px), 0, w - 1);
    int top = std::clamp(std::min(y, py), 0, h - 1), bottom = std::clamp(std::max(y, py), 0, h - 1);
    image->touch(left, top, right, bottom);
    if (image->has_mask() && pen) {
        const uint8_t pressure = static_cast<uint8_t>(pen->pressure());
        for (int cy = top; cy <= bottom; ++cy)
            for (int cx = left; cx <= right; ++cx) *image->coverage(cx, cy) = pressure;
    }
    for (int cy = top; cy <= bottom; ++cy) {
        stamp(pen, left, cy);
        stamp(pen, right, cy);
    }
    // Stops before right, because the loop over the rows has stamped that column from top to
    // bottom.
    for (int cx = left; cx < right; ++cx) {
        stamp(pen, cx, top);
        stamp(pen, cx, bottom);
    }
    apply();
    return true;
}

// ---- fill

namespace {
// Adds up the differences of the four bytes, so the result runs from 0 to 1020. For 0xFF102030 and
// 0xFF112233 it is 0 + 1 + 2 + 3 = 6.
int distance(Pixel a, Pixel b) {
    int d = 0;
    for (int shift = 0; shift < 32; shift += 8)
        d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return d;
}

}  // namespace

// Fills the connected area of the clicked colour, span by span. Zero pressure is refused because
// coverage 0 means "not yet filled": such a pixel would pass the test again and the search would
// not end.
bool ToolFill::press(int px, int py) {
    if (!pen || pen->pressure() == 0 || !image->has_mask() || px < 0 || py < 0 || px >= image->width() ||
        py >= image->height())
        return false;
    target = *image->pixel(px, py);
    tolerance = 0;
    const bool exact = tolerance == 0;
    const int width = image->width(), height = image->height();
    // A plain colour over pixels all of the target colour gives one colour: each span is painted as it is found
    // and its run goes straight into the undo record, so no row is copied before the stroke, no pass blends the
    // dirty rectangle and no pass compares the rows after it. The result is the same as the paint's own pass.
    auto* solid = dynamic_cast<ColorPaint*>(paint);
    const bool direct = exact && solid && !image->any_row_saved();
    const uint8_t pressure = static_cast<uint8_t>(pen->pressure());
    const Pixel painted = direct ? blend(pressure, solid->colour, target) : 0;
    // Painted pixels no longer have the target colour, so then the colour alone tells which are left.
    const bool colour_tells = direct && painted != target;
    // A pixel of the fill: of the target colour (with no tolerance only the very colour, no need to sum the
    // channels) and not yet covered. Which spans are found first does not change which are found, so the fill
    // keeps its own stack of seeds.
    const Pixel want = target;  // locals, which the writes to the rows cannot alias
    const int within = tolerance;
    auto passes = [=](const Pixel* row, const uint8_t* covered, int x) {
        if (exact ? row[x] != want : distance(row[x], want) > within) return false;
        return colour_tells || covered[x] == 0;
    };
    int top = height, bottom = -1, leftmost = width, rightmost = -1;

    std::vector<std::pair<int, int>> seeds{{px, py}};
    while (!seeds.empty()) {
        const auto [x, y] = seeds.back();
        seeds.pop_back();
        Pixel* row = image->pixel(0, y);
        uint8_t* covered = image->coverage(0, y);
        // A seed may have been swallowed by another span since it was pushed, so it is tested
        // again.
        if (!passes(row, covered, x)) continue;
        int left = x, right = x;
        while (left > 0 && passes(row, covered, left - 1)) --left;
        while (right + 1 < width && passes(row, covered, right + 1)) ++right;
        if (direct) {
            for (int i = left; i <= right; ++i) covered[i] = pressure;
            if (colour_tells)
                for (int i = left; i <= right; ++i) row[i] = painted;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            leftmost = std::min(leftmost, left);
            // rightmost is one past the last painted column, while bottom is the last painted row
            // itself.
            rightmost = std::max(rightmost, right + 1);
        } else {
            pen_span(left, right, y, pen);
        }
        for (int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= height) continue;
            const Pixel* next = image->pixel(0, ny);
            const uint8_t* next_covered = image->coverage(0, ny);
            bool before = false;  // whether the pixel to the left passes, within the span
            // One seed is enough for each run of passing pixels, as the run is widened when the
            // seed is taken. For a span 2 to 6 with passing pixels 2, 3 and 5 above it, the seeds
            // are 2 and 5. Looking no further than left and right keeps the fill from slipping
            // through diagonal gaps.
            for (int i = left; i <= right; ++i) {
                const bool now = passes(next, next_covered, i);
                if (now && !before) seeds.emplace_back(i, ny);
                before = now;
            }
        }
    }
    if (!direct) {
        apply();
        finish_stroke();
        return true;
    }
    image->touch_unsaved(leftmost, top, rightmost, bottom);
    // Every covered pixel was of the target colour; none changed when the paint gives the target again.
    image->push_undo(colour_tells && bottom >= 0 ? new ShadowUndo(image, target) : new ShadowUndo(image));
    image->commit();
    return true;
}

// ---- roll

bool ToolRoll::press(int px, int py) {
    const int w = image->width(), h = image->height();
    if (w <= 0 || h <= 0) return false;
    // The undo rolls by the complement: with a width of 100, a roll by 30 is followed by one of
    // 70, which makes a full turn.
    roll_image(image, px, py);
    image->push_undo(new ActionUndo(roll_image, w - px, h - py));
    return true;
}

bool ToolRoll::move(int px, int py) {
    const int w = image ? image->width() : 0, h = image ? image->height() : 0;
    if (w <= 0 || h <= 0) return false;
    // The remainder of a negative number is negative in C++, so the width is added and the
    // remainder taken again: -3 at width 10 gives 7.
    x = ((px % w) + w) % w;
    y = ((py % h) + h) % h;
    return true;
}

int* ToolRoll::overlay() {
    if (!image) return nullptr;
    // Two segments of four coordinates each, closed by -1: a horizontal and a vertical line
    // crossing at the pointer. The array is new at each call and the tool keeps no pointer to it.
    return new int[9]{0, y, image->width(), y, x, 0, x, image->height(), -1};
}

// ---- ellipses

bool ToolControlPoints::press(int px, int py) {
    selected = -1;
    long best = 0;
    for (int i = 0; i < count; ++i) {
        long dx = px - points[2 * i], dy = py - points[2 * i + 1];
        long d = dx * dx + dy * dy;
        if (selected < 0 || d < best) {
            selected = i;
            best = d;
        }
    }
    // 200 is a squared distance, about 14 pixels: an offset of (10,10) still picks the point,
    // (15,0) gives 225 and does not.
    if (best > 200) selected = -1;
    return true;
}

bool ToolControlPoints::drag(int px, int py) {
    if (selected < 0 || selected >= count) return false;
    points[2 * selected] = px;
    points[2 * selected + 1] = py;
    return true;
}

ToolCircle::ToolCircle() {
    points = xy;
    count = 3;
}

ToolCircle::~ToolCircle() { delete panel; }

// The first gesture puts all three points on the press position, which draws nothing yet. Once a
// release has set control_mode, a press selects a point instead.
bool ToolCircle::press(int px, int py) {
    if (control_mode) return ToolControlPoints::press(px, py);
    for (int i = 0; i < 3; ++i) {
        xy[2 * i] = px;
        xy[2 * i + 1] = py;
    }
    render();
    return true;
}

bool ToolCircle::drag(int px, int py) {
    // render() returns before its own revert when the points span no area, so the previous ellipse
    // has to be removed here.
    image->revert();
    if (control_mode) {
        ToolControlPoints::drag(px, py);
    } else {
        // Makes a circle: the first point is the centre, the second lies r above it and the third
        // r to its left.
        const double dx = px - xy[0], dy = py - xy[1];
        const int r = static_cast<int>(std::sqrt(dx * dx + dy * dy));
        xy[2] = xy[0];
        xy[3] = xy[1] - r;
        xy[4] = xy[0] - r;
        xy[5] = xy[1];
    }
    render();
    if (panel) panel->show_points();
    return true;
}

bool ToolCircle::release(int, int) {
    control_mode = true;
    return true;
}

int* ToolCircle::overlay() {
    if (!control_mode) return nullptr;
    return new int[9]{xy[0], xy[1], xy[2], xy[3], xy[0], xy[1], xy[4], xy[5], -1};
}

// The points are a centre O and the ends P and Q of two conjugate radii u and v. Points O + a*u +
// b*v with a*a + b*b = 1 form the ellipse, and eliminating a and b gives the coefficients A to F.
// With O at (0,0), P at (0,-5) and Q at (-5,0), det is -25, A and C are 25, B is 0 and F is -625,
// so x*x + y*y = 25.
bool ToolCircle::render_outline(bool filled) {
    if (!image) return false;
    const int64_t ox = xy[0], oy = xy[1];
    const int64_t ux = xy[2] - ox, uy = xy[3] - oy, vx = xy[4] - ox, vy = xy[5] - oy;
    const int64_t det = ux * vy - vx * uy;
    // With u and v parallel or zero there is no ellipse to draw.
    if (det == 0) return false;
    image->revert();
    const int64_t A = vy * vy + uy * uy;
    const int64_t B = -2 * (ux * uy + vx * vy);
    const int64_t C = vx * vx + ux * ux;
    const int64_t D = -(2 * A * ox + B * oy);
    const int64_t E = -(B * ox + 2 * C * oy);
    const int64_t F = A * ox * ox + B * ox * oy + C * oy * oy - det * det;
    if (pen) {
        if (filled)
            fill_conic(double(A), double(B), double(C), double(D), double(E), double(F), pen_span, pen, image->width(),
                       image->height());
        draw_conic(xy[2], xy[3], xy[2], xy[3], A, B, C, D, E, F, pen_plot, pen);
    }
    apply();
    return true;
}

bool ToolCircle::render() { return render_outline(false); }

bool ToolFCircle::render() { return render_outline(true); }

void ToolCircle::read_panel() {
    if (!panel) return;
    // A field without a number leaves its coordinate as it was.
    for (int i = 0; i < 6; ++i) std::sscanf(panel->fields[i]->value(), "%d", &xy[i]);
    render();
}

void ToolCircle::draw_now() {
    render();
    // The ellipse is already in the image, so clearing the points does not alter it. With all of
    // them zero, a later render draws nothing until new points are set.
    for (int& v : xy) v = 0;
    control_mode = false;
    finish_stroke();
    if (panel) panel->show_points();
}

Fl_Widget* ToolCircle::options() {
    delete panel;
    panel = new CircleOptionsDialog(this);
    // panel must be assigned first, since read_panel() does nothing without one. The fields were
    // just filled from xy, so this draws the current ellipse again.
    read_panel();
    return panel->group;
}

// An ellipse not yet fixed with the Draw button is dropped here, without an undo record.
void ToolCircle::finish() {
    delete panel;
    panel = nullptr;
    if (image) {
        image->revert();
        image->commit();
    }
}

namespace {
void field_edited(Fl_Widget*, void* tool) { static_cast<ToolCircle*>(tool)->read_panel(); }
void draw_pressed(Fl_Widget*, void* tool) { static_cast<ToolCircle*>(tool)->draw_now(); }
}  // namespace

CircleOptionsDialog::CircleOptionsDialog(ToolCircle* t) : tool(t) {
    // Built outside any open group: the canvas places it in its options area.
    Fl_Group* current = Fl_Group::current();
    Fl_Group::current(nullptr);
    // A new Fl_Group makes itself the current group, so the fields and the button created next
    // become its children until end().
    group = new Fl_Group(0, 0, 80, 254);
    static const char* labels[6] = {"Ox", "Oy", "Px", "Py", "Qx", "Qy"};
    static const int ys[6] = {5, 41, 77, 113, 149, 186};
    for (int i = 0; i < 6; ++i) {
        fields[i] = new Pattern_Input(22, ys[i], 50, 25, labels[i]);
        fields[i]->user_data(tool);
        fields[i]->value_printf_raw("%d", tool->xy[i]);
        fields[i]->set_pattern("%d");
        fields[i]->set_callback(field_edited);
    }
    auto* draw = new Fl_Button(5, 221, 70, 25, "Draw");
    draw->callback(draw_pressed, tool);
    group->end();
    alive_ = new Fl_Widget_Tracker(group);
    Fl_Group::current(current);
}

CircleOptionsDialog::~CircleOptionsDialog() {
    // FLTK deletes a group together with its parent, so the group may be gone by now; the tracker
    // tells, and prevents a second delete.
    if (!alive_->deleted()) {
        if (group->parent()) group->parent()->remove(group);
        delete group;
    }
    delete alive_;
}

void CircleOptionsDialog::show_points() {
    for (int i = 0; i < 6; ++i) fields[i]->value_printf_raw("%d", tool->xy[i]);
}

}  // namespace paint
