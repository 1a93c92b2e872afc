// Geometry turned into pixel positions: a clipped line, a scan-line flood fill, the outline and the fill of a
// general conic A·x² + B·x·y + C·y² + D·x + E·y + F = 0. They know nothing of images; callbacks do the work.
#pragma once

#include <cstdint>
#include <vector>

namespace paint {

using PlotFn = void (*)(int x, int y, void* data);
using SpanFn = void (*)(int x_left, int x_right, int y, void* data);
using TestFn = bool (*)(int x, int y, void* data);

// Clipped to width × height when width > 0; exactly max(dx, dy) + 1 points of the visible part.
void draw_line(int x1, int y1, int x2, int y2, int width, int height, PlotFn plot, void* data);

// Spans of pixels passing test, connected to (x, y). The test must fail for pixels a span has handled.
// Returns the right end of the first span. Runs on its own stack, so any image size fills.
int flood_fill(int x, int y, int width, int height, TestFn test, void* test_data, SpanFn span, void* span_data);

// The same fill with the test and the span as inlined callables: test(x, y) -> bool, span(left, right, y).
template <typename Test, typename Span>
int flood_fill_with(int x, int y, int width, int height, Test&& test, Span&& span);

// One pending fill: the span [left, right] on row y, scanning its neighbour rows from column j.
struct FillFrame {
    int y, left, right;
    int phase;  // 0: the row above, 1: the row below, 2: done
    int j;
};

// The span of passing pixels on row y containing x; handed to span at once.
template <typename Test, typename Span>
FillFrame open_fill_span(int x, int y, int width, Test& test, Span& span) {
    // A seed that fails its own test gives the empty span [x, x - 1].
    int left = x, right = x - 1;
    if (test(x, y)) {
        right = x;
        while (left > 0 && test(left - 1, y)) --left;
        while (right + 1 < width && test(right + 1, y)) ++right;
    }
    span(left, right, y);
    return FillFrame{y, left, right, 0, left};
}

template <typename Test, typename Span>
int flood_fill_with(int x, int y, int width, int height, Test&& test, Span&& span) {
    if (x < 0 || y < 0 || x >= width || y >= height) return x - 1;
    // The order of spans is that of the recursive scan-line fill; the pending rows live on the heap.
    std::vector<FillFrame> stack;
    stack.push_back(open_fill_span(x, y, width, test, span));
    int first_right = stack.back().right;
    while (!stack.empty()) {
        FillFrame& f = stack.back();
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
        while (j <= f.right && !test(j, ny)) ++j;
        if (j > f.right) {
            f.j = j;
            continue;
        }
        FillFrame child = open_fill_span(j, ny, width, test, span);
        f.j = child.right + 1;
        stack.push_back(child);  // may move f; it is not used after this
    }
    return first_right;
}

// The curve from the start point through as many octants as reach the end point's (all 8 when they are equal).
void draw_conic(int xs, int ys, int xe, int ye, int64_t A, int64_t B, int64_t C, int64_t D, int64_t E, int64_t F,
                PlotFn plot, void* data);

void fill_conic(double A, double B, double C, double D, double E, double F, SpanFn span, void* data, int width,
                int height);

}  // namespace paint
