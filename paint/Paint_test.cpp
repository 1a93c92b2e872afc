/*
 * Checks the route of a stroke from the pen's stamp to the finished pixels. The first tests pin
 * the arithmetic of blend and the pen's mask cell by cell, since the later ones use blend to work
 * out their expected pixels. The paint tests share one order: a Stroke sets up an image with a
 * coverage mask, spans mark coverage, and the paint's apply then turns that coverage into colour.
 * A paint needs its image pointer set before apply or pick.
 */
#include "paint/Paint.h"
#include "paint/Raster.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace paint {
namespace {

// The weight is out of 256, and the cases straddle the step where it becomes c + 1: 66 still
// weighs 66, while 67 weighs 68. That extra one lets 255 reach the full colour.
TEST(Blend, CoverageWeights) {
    struct Case {
        int c;
        Pixel colour, base, expected;
    } cases[] = {
        {255, 0x12345678, 0x9ABCDEF0, 0x12345678}, {0, 0x12345678, 0x9ABCDEF0, 0x9ABCDEF0},
        {66, 0x000000FF, 0x00000000, 0x00000041},   // 255·66/256
        {67, 0x000000FF, 0x00000000, 0x00000043},   // 255·68/256
        {128, 0x00FF0000, 0x0000FF00, 0x00807E00},  // 129/256 and 127/256
        {128, 0xFF0000FF, 0x000000FF, 0x800000FF},  // transparency in between, blue unchanged
        {200, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blend(c.c, c.colour, c.base), c.expected) << c.c << " " << std::hex << c.colour;
}

// Steps of 5 include both ends, 0 and 255. Blending white with white would show a rounding loss at
// once, and a carry out of the red, green or blue byte would end up in the top one.
TEST(Blend, OpaqueStaysOpaqueAndChannelsStayInTheirBytes) {
    for (int c = 0; c <= 255; c += 5) {
        Pixel p = blend(c, 0x00FFFFFF, 0x00FFFFFF);
        EXPECT_EQ(p, 0x00FFFFFFu) << c;
        EXPECT_EQ(blend(c, 0x00123456, 0x00ABCDEF) >> 24, 0u) << c;
    }
}

// Cells come row by row, widened to int so that a mismatch prints as numbers. make_mask is not
// called here, so the setters themselves have to keep the mask current.
std::vector<int> mask_of(int size, int pressure, int falloff, int shape) {
    Pen pen;
    pen.set_size(size);
    pen.set_pressure(pressure);
    pen.set_falloff(falloff);
    pen.set_shape(shape);
    return std::vector<int>(pen.mask().begin(), pen.mask().end());
}

TEST(Pen, Masks) {
    struct Case {
        int size, pressure, falloff, shape;
        std::vector<int> expected;
    } cases[] = {
        {1, 255, 0, Pen::kCircle, {255}},
        {1, 100, 0, Pen::kCircle, {100}},
        {3, 255, 0, Pen::kCircle, {74, 127, 74, 127, 255, 127, 74, 127, 74}},
        {3, 255, 255, Pen::kCircle, {255, 255, 255, 255, 255, 255, 255, 255, 255}},
        {5, 255, 0, Pen::kCircle, {14,  64, 85, 64,  14,  64,  134, 170, 134, 64, 85, 170, 255,
                                   170, 85, 64, 134, 170, 134, 64,  14,  64,  85, 64, 14}},
        {3, 255, 0, Pen::kSquare, {126, 126, 126, 126, 254, 126, 126, 126, 126}},
        {3, 255, 0, Pen::kDiagonal, {126, 0, 0, 0, 254, 0, 0, 0, 126}},
        {3, 255, 0, Pen::kCross, {0, 126, 0, 126, 254, 126, 0, 126, 0}},
        {2, 200, 128, Pen::kSquare, {99, 99, 99, 199}},  // the rim's negative share shifts down to -1
    };
    for (const Case& c : cases)
        EXPECT_EQ(mask_of(c.size, c.pressure, c.falloff, c.shape), c.expected)
            << c.size << " " << c.pressure << " " << c.falloff << " " << c.shape;
}

TEST(Pen, NoCellExceedsThePressure) {
    for (int shape = 0; shape < 4; ++shape)
        for (int size : {1, 4, 9, 16})
            for (int f : {0, 100, 255})
                for (int v : mask_of(size, 90, f, shape)) EXPECT_LE(v, 90);
}

// 7 lies outside the four shapes. The call ends the process, so it runs in a child process and the
// message is matched there.
TEST(PenDeathTest, UnknownShapeIsAnInternalError) {
    Pen pen;
    EXPECT_DEATH(pen.set_shape(7), "crashed itself to heaven: pen type invalid");
}

// An image on a canvas: coverage gathered by the pen, blended by a paint.
struct Stroke {
    // The pen points at the image beside it, so a copied Stroke would still draw on the first
    // one's image.
    Image image;
    Pen pen;
    Stroke(int w, int h) : image(w, h) {
        image.create_mask();
        pen.image = &image;
    }
    void span(int l, int r, int y) { pen_span(l, r, y, &pen); }
};

// At pressure 128 black over white leaves 255·127/256 = 126 per channel. A second apply that
// started from the painted pixel would give 126·127/256 = 62 instead.
TEST(Paint, ReapplyingDuringAStrokeBlendsFromThePreStrokePixels) {
    Stroke s(8, 4);
    s.pen.set_pressure(128);
    ColorPaint paint(0x00000000);
    paint.image = &s.image;
    s.span(1, 3, 2);
    paint.apply();
    paint.apply();
    EXPECT_EQ(*s.image.pixel(2, 2), blend(128, 0, 0x00FFFFFF));
    EXPECT_EQ(*s.image.pixel(4, 2), 0x00FFFFFFu);
    EXPECT_EQ(*s.image.pixel(2, 1), 0x00FFFFFFu);
    // pick reads the pixel as painted, not its value from before the stroke.
    paint.pick(2, 2);
    EXPECT_EQ(paint.colour, blend(128, 0, 0x00FFFFFF));
}

// t is the expected weight of the second colour. Direction 0 runs down the rows (255·3/4 = 191), 1
// along the columns (255·255/256 = 254), 2 towards the bottom right corner and 3 towards the
// bottom left.
TEST(Paint, GradientByDirection) {
    struct Case {
        int direction, x, y, t;
    } cases[] = {
        {1, 0, 0, 0}, {1, 255, 0, 254}, {0, 0, 3, 191}, {2, 255, 3, 253}, {3, 0, 3, 254}, {3, 255, 0, 0},
    };
    for (const Case& c : cases) {
        Stroke s(256, 4);
        GradientPaint paint(0x00000000, 0x000000FF, c.direction);
        paint.image = &s.image;
        s.span(0, 255, c.y);
        paint.apply();
        EXPECT_EQ(*s.image.pixel(c.x, c.y), blend(255, blend(c.t, 0x000000FF, 0), 0x00FFFFFF))
            << c.direction << " " << c.x << "," << c.y;
    }
}

TEST(Paint, ConvertChangesOnlyExactMatches) {
    Stroke s(4, 1);
    *s.image.pixel(0, 0) = 0x00102030;
    *s.image.pixel(1, 0) = 0x01102030;  // differs in transparency only
    *s.image.pixel(2, 0) = 0x00102031;
    ConvertPaint paint;
    paint.image = &s.image;
    // pick2 supplies the colour to be replaced; with the default from of 0 no pixel here would
    // match.
    paint.pick2(0, 0);
    paint.to = 0x00ABCDEF;
    s.span(0, 3, 0);
    paint.apply();
    EXPECT_EQ(*s.image.pixel(0, 0), 0x00ABCDEFu);
    EXPECT_EQ(*s.image.pixel(1, 0), 0x01102030u);
    EXPECT_EQ(*s.image.pixel(2, 0), 0x00102031u);
    EXPECT_EQ(*s.image.pixel(3, 0), 0x00FFFFFFu);
}

TEST(Paint, MultiMixesByTheNoiseTables) {
    std::srand(7);
    MultiPaint paint(0x00000000, 0x000000FF);
    Stroke s(300, 2);
    paint.image = &s.image;
    s.span(0, 299, 1);
    paint.apply();
    for (int x : {0, 17, 256, 299}) {
        // The expected weight is read from the paint's own tables, so the check holds for whatever
        // noise they contain. For x = 299 the column is 299 & 255 = 43, giving tab2[42] ^
        // tab1[43].
        int t = paint.tab2[(x & 255) ^ 1] ^ paint.tab1[x & 255];
        EXPECT_EQ(*s.image.pixel(x, 1), blend(t, 0x000000FF, 0)) << x;
    }
    EXPECT_EQ(*s.image.pixel(0, 1), *s.image.pixel(256, 1)) << "the pattern repeats every 256 columns";
}

TEST(Paint, CloneRepeatsTheSourceAndForgetsAClosedOne) {
    auto* source = new Image(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) *source->pixel(x, y) = static_cast<Pixel>(10 * y + x);
    CopyPaint paint;
    paint.image = source;
    // Picking while the paint's image is the source makes that image the clone source and sets the
    // mark.
    paint.pick(1, 0);  // mark (1, 0) on the source
    EXPECT_EQ(paint.source(), source);
    Stroke s(7, 2);
    paint.image = &s.image;
    s.image.set_press_point(0, 0);  // ox = −1, oy = 0
    s.span(0, 6, 1);
    paint.apply();
    std::vector<Pixel> row;
    for (int x = 0; x < 7; ++x) row.push_back(*s.image.pixel(x, 1));
    // Column x reads source column (x + 1) mod 3 of row 1, whose pixels are 10, 11, 12: x = 0
    // gives 11, and x = 2 wraps round to 10.
    EXPECT_EQ(row, (std::vector<Pixel>{11, 12, 10, 11, 12, 10, 11}));

    // The paint has to drop its pointer when the source dies, or the next apply would read freed
    // memory.
    delete source;
    EXPECT_EQ(paint.source(), nullptr);
    // The painted image is its own source now, read as it was before the stroke.
    s.image.commit();
    for (int x = 0; x < 7; ++x) *s.image.pixel(x, 0) = static_cast<Pixel>(100 + x);
    // Pressing exactly on the mark makes the offset zero, so each pixel is copied onto itself and
    // the row must come out unchanged.
    s.image.set_press_point(paint.mark_x, paint.mark_y);
    s.span(0, 6, 0);
    paint.apply();
    for (int x = 0; x < 7; ++x) EXPECT_EQ(*s.image.pixel(x, 0), static_cast<Pixel>(100 + x)) << x;
}

TEST(Paint, PenSpanAndPlotFeedTheCoverageMask) {
    Stroke s(10, 10);
    s.pen.set_size(3);
    s.pen.set_shape(Pen::kSquare);
    draw_line(2, 5, 7, 5, 10, 10, pen_plot, &s.pen);
    // The stamp centred on x = 3 also covers this pixel, with a rim value of 126, yet the 254
    // stays: overlapping stamps neither add up nor lower the coverage.
    EXPECT_EQ(*s.image.coverage(2, 5), 254);
    EXPECT_EQ(*s.image.coverage(7, 6), 126);
    EXPECT_EQ(*s.image.coverage(5, 7), 0);
    s.span(-3, 20, 9);  // clipped to the row
    // A span writes the pen's plain pressure, 255, not the 254 of the square mask's centre.
    EXPECT_EQ(*s.image.coverage(0, 9), 255);
    EXPECT_EQ(*s.image.coverage(9, 9), 255);
    EXPECT_TRUE(s.image.row_saved(9));
}

}  // namespace
}  // namespace paint
