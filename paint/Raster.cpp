/*
 * Turns lines, flood fills and conics into calls of the plot and span callbacks. draw_line cuts
 * the segment to the image and then steps along its longer axis. flood_fill has open_span report a
 * run of pixels and keeps a frame for that run on a heap stack until both neighbour rows are
 * scanned. draw_conic gets its first and last octants from octant_of and tracks the curve between
 * them in integers, while fill_conic solves one quadratic per row in doubles.
 */
#include "paint/Raster.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace paint {

void draw_line(int x1, int y1, int x2, int y2, int width, int height, PlotFn plot, void* data) {
    // Both stepping loops move x upward, so the left end must come first; a line given from right
    // to left is plotted from left to right.
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (width > 0) {
        // The bits tell which borders an end lies beyond: 8 left, 4 right, 1 above, 2 below. A bit
        // shared by both ends puts the whole line outside, so nothing is plotted.
        auto code = [&](long x, long y) {
            int c = 0;
            if (x < 0) c |= 8;
            if (x >= width) c |= 4;
            if (y < 0) c |= 1;
            if (y >= height) c |= 2;
            return c;
        };
        // 64-bit while clipping: the products of far-off end points overflow int.
        long ax = x1, ay = y1, bx = x2, by = y2;
        for (;;) {
            int c1 = code(ax, ay), c2 = code(bx, by);
            if (c1 == 0 && c2 == 0) break;
            if (c1 & c2) return;
            // Each turn moves one end onto one border, then classes both ends again. As the ends
            // share no bit here, the other end is not beyond that border and the divisor cannot be
            // zero. In a 10 × 10 image (-5, 20)-(15, -12) first becomes (1, 9)-(15, -12), then (1,
            // 9)-(7, 0).
            if (c1 & 2) {
                ax += (height - 1 - ay) * (bx - ax) / (by - ay);
                ay = height - 1;
            } else if (c2 & 2) {
                bx = ax + (height - 1 - ay) * (bx - ax) / (by - ay);
                by = height - 1;
            } else if (c1 & 1) {
                ax += (0 - ay) * (bx - ax) / (by - ay);
                ay = 0;
            } else if (c2 & 1) {
                bx = ax + (0 - ay) * (bx - ax) / (by - ay);
                by = 0;
            } else if (c1 & 4) {
                ay += (width - 1 - ax) * (by - ay) / (bx - ax);
                ax = width - 1;
            } else if (c2 & 4) {
                by = ay + (width - 1 - ax) * (by - ay) / (bx - ax);
                bx = width - 1;
            } else if (c1 & 8) {
                ay += (0 - ax) * (by - ay) / (bx - ax);
                ax = 0;
            } else {
                by = ay + (0 - ax) * (by - ay) / (bx - ax);
                bx = 0;
            }
        }
        x1 = static_cast<int>(ax);
        y1 = static_cast<int>(ay);
        x2 = static_cast<int>(bx);
        y2 = static_cast<int>(by);
    }
    long dx = long(x2) - x1, dy = std::labs(long(y2) - y1);
    int ystep = y2 >= y1 ? 1 : -1;
    int x = x1, y = y1;
    plot(x, y, data);
    if (dy < dx) {
        // From (0, 0) to (4, 1) error runs -2, 0, 2, -4, -2, so y moves on the third step, to (3,
        // 1).
        long error = 2 * dy - dx;
        while (x != x2) {
            ++x;
            if (error > 0) {
                y += ystep;
                error += 2 * (dy - dx);
            } else {
                error += 2 * dy;
            }
            plot(x, y, data);
        }
    } else {
        // Equal dx and dy land here: error starts at dx and keeps that value, so each step is
        // diagonal. A single point skips the loop, having been plotted above.
        long error = 2 * dx - dy;
        while (y != y2) {
            y += ystep;
            if (error > 0) {
                ++x;
                error += 2 * (dx - dy);
            } else {
                error += 2 * dx;
            }
            plot(x, y, data);
        }
    }
}

namespace {

// One pending fill: the span [left, right] on row y, scanning its neighbour rows from column j.
struct FillFrame {
    int y, left, right;
    int phase;  // 0: the row above, 1: the row below, 2: done
    int j;
};

// The span of passing pixels on row y containing x; handed to span at once.
FillFrame open_span(int x, int y, int width, TestFn test, void* test_data, SpanFn span, void* span_data) {
    // A seed that fails its own test gives the empty span [x, x - 1].
    int left = x, right = x - 1;
    if (test(x, y, test_data)) {
        right = x;
        while (left > 0 && test(left - 1, y, test_data)) --left;
        while (right + 1 < width && test(right + 1, y, test_data)) ++right;
    }
    // Reported before a neighbour row is scanned, so that the test already fails on these pixels
    // by then. If it still passed, a child would find its parent's row open again and the fill
    // would not end.
    span(left, right, y, span_data);
    return FillFrame{y, left, right, 0, left};
}

}  // namespace

int flood_fill(int x, int y, int width, int height, TestFn test, void* test_data, SpanFn span, void* span_data) {
    // A seed inside the image that fails its test also returns x - 1, but reports an empty span;
    // here no span is reported.
    if (x < 0 || y < 0 || x >= width || y >= height) return x - 1;
    // The order of spans is that of the recursive scan-line fill; the pending rows live on the heap.
    std::vector<FillFrame> stack;
    stack.push_back(open_span(x, y, width, test, test_data, span, span_data));
    int first_right = stack.back().right;
    while (!stack.empty()) {
        FillFrame& f = stack.back();
        // Rows beyond the top and bottom edges are skipped before ny is used, so test is not
        // called outside the image.
        if (f.phase == 0 && f.y == 0) {
            f.phase = 1;
            f.j = f.left;
        }
        if (f.phase == 1 && f.y + 1 >= height) f.phase = 2;
        if (f.phase == 2 || f.left > f.right) {
            stack.pop_back();
            continue;
        }
        int ny = f.phase == 0 ? f.y - 1 : f.y + 1;
        if (f.j > f.right) {
            f.phase += 1;
            f.j = f.left;
            continue;
        }
        int j = f.j;
        while (j <= f.right && !test(j, ny, test_data)) ++j;
        if (j > f.right) {
            f.j = j;
            continue;
        }
        FillFrame child = open_span(j, ny, width, test, test_data, span, span_data);
        // The child may reach past this span on either side. Scanning resumes after its right end,
        // and a wall in the row can lead to a second child further right.
        f.j = child.right + 1;
        stack.push_back(child);  // may move f; it is not used after this
    }
    return first_right;
}

namespace {

// Numbers octants in the order the curve is walked, travel being the gradient turned to (-gy, gx).
// Gradient (8, 0) gives 2, whose side step is (0, 1); a zero gradient gives 3.
int octant_of(int64_t gx, int64_t gy) {
    int upper = std::llabs(gx) > std::llabs(gy) ? 1 : 0;
    if (gx >= 0 && gy < 0) return upper;
    if (gx >= 0 && gy >= 0) return 3 - upper;
    if (gx < 0 && gy > 0) return 4 + upper;
    return 7 - upper;
}

}  // namespace

// Midpoint tracking: d approximates the conic's value halfway between the two candidate pixels,
// one a side step away and one a diagonal step, and its sign picks one. u and v are what d gains
// by either step, and k1, k2, k3 are the constant changes of u and v. For x² + y² - 16 = 0 from
// (4, 0), the first pass plots (4, 0), (4, 1), (3, 2) and the second (2, 3), (1, 4).
void draw_conic(int xs, int ys, int xe, int ye, int64_t A, int64_t B, int64_t C, int64_t D, int64_t E, int64_t F,
                PlotFn plot, void* data) {
    static const int side_x[8] = {1, 0, 0, -1, -1, 0, 0, 1};
    static const int side_y[8] = {0, 1, 1, 0, 0, -1, -1, 0};
    static const int diag_x[8] = {1, 1, -1, -1, -1, -1, 1, 1};
    static const int diag_y[8] = {1, 1, 1, 1, -1, -1, -1, -1};
    static const int weights_d[8][5] = {{4, 2, 1, 4, 2},   {1, 2, 4, 2, 4},   {1, -2, 4, -2, 4}, {4, -2, 1, -4, 2},
                                        {4, 2, 1, -4, -2}, {1, 2, 4, -2, -4}, {1, -2, 4, 2, -4}, {4, -2, 1, 4, -2}};
    static const int weights_u[8][5] = {{2, 1, 0, 2, 0},  {0, 1, 2, 0, 2},  {0, -1, 2, 0, 2},  {2, -1, 0, -2, 0},
                                        {2, 1, 0, -2, 0}, {0, 1, 2, 0, -2}, {0, -1, 2, 0, -2}, {2, -1, 0, 2, 0}};
    static const int pq[8][2] = {{0, 1}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}, {0, -1}};

    const int64_t x0 = xs, y0 = ys;
    // With the origin moved to the start point A, B and C stay as they are, F becomes the value
    // there, and D and E become the gradient.
    const int64_t Fp = A * x0 * x0 + B * x0 * y0 + C * y0 * y0 + D * x0 + E * y0 + F;
    const int64_t Dp = 2 * A * x0 + B * y0 + D;
    const int64_t Ep = B * x0 + 2 * C * y0 + E;
    int o = octant_of(Dp, Ep);
    const int64_t coef[5] = {A, B, C, Dp, Ep};
    int64_t wd = 0, wu = 0;
    for (int i = 0; i < 5; ++i) {
        wd += weights_d[o][i] * coef[i];
        wu += weights_u[o][i] * coef[i];
    }
    // weights_d holds four times the midpoint's terms. For the circle above wd is -11, so d starts
    // at -2 where the exact value is -2.75.
    int64_t d = wd / 4 + Fp;
    int64_t u = wu / 2;
    int64_t v = u + pq[o][0] * Dp + pq[o][1] * Ep;

    int sx = side_x[o], sy = side_y[o], ddx = diag_x[o], ddy = diag_y[o];
    int64_t s = int64_t(ddx) * ddy;
    // sy * ddy is 1 for a vertical side step and 0 for a horizontal one, making k1 2C or 2A.
    int64_t k1 = 2 * (A + int64_t(sy) * ddy * (C - A));
    int64_t k2 = k1 + s * B;
    int64_t k3 = 2 * (A + C + s * B);

    // The end gradient is taken in 32-bit arithmetic (wrapping, as the caller's coordinates fit it).
    auto wrap32 = [](int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); };
    int32_t gx = wrap32(Dp + 2 * A * (int64_t(xe) - xs) + B * (int64_t(ye) - ys));
    int32_t gy = wrap32(Ep + B * (int64_t(xe) - xs) + 2 * C * (int64_t(ye) - ys));
    // The end point matters just through its octant, so the walk can run past it to the octant's
    // end. Equal octants turn 0 into 8, and the count + 1 passes then cover the first octant
    // twice.
    int count = octant_of(gx, gy) - o;
    if (count <= 0) count += 8;

    // A conic without curvature never leaves an octant; bound each pass instead of stepping forever.
    const long kMaxStepsPerPass = 1L << 20;
    int x = xs, y = ys;
    for (int pass = 0; pass <= count; ++pass) {
        long steps = 0;
        if ((o & 1) == 0) {
            // Plotting comes before stepping, so the pixel a pass stops on is left to the next
            // pass, and the very last one reached is not plotted.
            while (2 * v <= k2 && steps++ < kMaxStepsPerPass) {
                plot(x, y, data);
                if (d < 0) {
                    x += sx;
                    y += sy;
                    u += k1;
                    v += k2;
                    d += u;
                } else {
                    x += ddx;
                    y += ddy;
                    u += k2;
                    v += k3;
                    d += v;
                }
            }
            // In the next octant the side step turns by 90° and the diagonal stays. The order
            // matters, since these lines read old values of variables set further down. In the
            // circle example d goes from 3 to -3, near the exact -2.75 at (1, 3.5).
            d = d - u + v / 2 - k2 / 2 + 3 * k3 / 8;
            u = -u + v - k2 / 2 + k3 / 2;
            v = v - k2 + k3 / 2;
            k1 = k1 - 2 * k2 + k3;
            k2 = k3 - k2;
            int t = sx;
            sx = -sy;
            sy = t;
        } else {
            while (2 * u < k2 && steps++ < kMaxStepsPerPass) {
                plot(x, y, data);
                if (d > 0) {
                    x += sx;
                    y += sy;
                    u += k1;
                    v += k2;
                    d += u;
                } else {
                    x += ddx;
                    y += ddy;
                    u += k2;
                    v += k3;
                    d += v;
                }
            }
            // Here the diagonal turns and the side step stays, so k1 is kept. v must be set before
            // u because it needs the old u.
            int64_t t = k1 - k2;
            d = d + u - v + t;
            v = 2 * u - v + t;
            u = u + t;
            k3 = k3 + 4 * t;
            k2 = k1 + t;
            int tx = ddx;
            ddx = -ddy;
            ddy = tx;
        }
        o = (o + 1) % 8;
    }
}

namespace {

// Truncation toward zero that cannot overflow; false for values that are not numbers.
bool truncate_to_int(double value, int& out) {
    // Infinities are clamped like huge values. For NaN out is not written, so callers must check
    // the result.
    if (std::isnan(value)) return false;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) out = std::numeric_limits<int>::max();
    else if (value <= static_cast<double>(std::numeric_limits<int>::min())) out = std::numeric_limits<int>::min();
    else out = static_cast<int>(value);
    return true;
}

}  // namespace

void fill_conic(double A, double B, double C, double D, double E, double F, SpanFn span, void* data, int width,
                int height) {
    // A row's discriminant in x is r·y² + o·y + D² - 4AF, and its roots bound the rows. For (x -
    // 5)² + (y - 5)² = 9, r = -4, o = 40 and t = 576, giving rows 2 and 8.
    double r = B * B - 4 * A * C;
    double o = 2 * B * D - 4 * A * E;
    double t = o * o - 4 * r * (D * D - 4 * A * F);
    // Negated so that a NaN returns as well.
    if (!(t > 0)) return;
    int first, last;
    if (!truncate_to_int((std::sqrt(t) - o) / (2 * r), first) || !truncate_to_int((-std::sqrt(t) - o) / (2 * r), last))
        return;
    if (first > last) std::swap(first, last);
    // A negative height leaves the rows unclipped and 0 yields nothing, whereas a width of 0
    // leaves the columns unclipped.
    if (height >= 0) {
        if (first < 0) first = 0;
        if (first >= height || last < 0) return;
        if (last > height - 1) last = height - 1;
    }
    for (long row = first; row <= last; ++row) {
        double y = static_cast<double>(row);
        double b = B * y + D;
        double q = b * b - 4 * A * (C * y * y + E * y + F);
        // Truncation can pick a row just outside an ellipse: a root of 2.5 gives row 2, where q is
        // negative.
        if (q < 0) continue;
        int left, right;
        if (!truncate_to_int((std::sqrt(q) - b) / (2 * A), left) ||
            !truncate_to_int((-std::sqrt(q) - b) / (2 * A), right))
            continue;
        if (left > right) std::swap(left, right);
        if (width > 0) {
            if (left < 0) left = 0;
            if (left >= width || right < 0) continue;
            if (right > width - 1) right = width - 1;
        }
        span(left, right, static_cast<int>(row), data);
    }
}

}  // namespace paint
