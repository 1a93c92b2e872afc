// Geometry turned into pixel positions: a clipped line, a scan-line flood fill, the outline and the fill of a
// general conic A·x² + B·x·y + C·y² + D·x + E·y + F = 0. They know nothing of images; callbacks do the work.
#pragma once

#include <cstdint>

namespace paint {

using PlotFn = void (*)(int x, int y, void* data);
using SpanFn = void (*)(int x_left, int x_right, int y, void* data);
using TestFn = bool (*)(int x, int y, void* data);

// Clipped to width × height when width > 0; exactly max(dx, dy) + 1 points of the visible part.
void draw_line(int x1, int y1, int x2, int y2, int width, int height, PlotFn plot, void* data);

// Spans of pixels passing test, connected to (x, y). The test must fail for pixels a span has handled.
// Returns the right end of the first span. Runs on its own stack, so any image size fills.
int flood_fill(int x, int y, int width, int height, TestFn test, void* test_data, SpanFn span, void* span_data);

// The curve from the start point through as many octants as reach the end point's (all 8 when they are equal).
void draw_conic(int xs, int ys, int xe, int ye, int64_t A, int64_t B, int64_t C, int64_t D, int64_t E, int64_t F,
                PlotFn plot, void* data);

void fill_conic(double A, double B, double C, double D, double E, double F, SpanFn span, void* data, int width,
                int height);

}  // namespace paint
