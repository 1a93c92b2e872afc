/*
 * Checks the zoom arithmetic against worked numbers. Several factors are reached by repeated steps
 * from 1.0, so the rounding that builds up in single precision also reaches the size and limit
 * checks. Table cases print their input on failure, because one loop runs them all.
 */
#include "viewer/Zoom.h"

#include <gtest/gtest.h>

using namespace vimora;

namespace {

TEST(VimoraZoom, StepsAndCutSizes) {
    float z = 1.0f;
    for (int i = 0; i < 3; ++i) z = stepped_zoom(z, kZoomIn);
    EXPECT_FLOAT_EQ(z, 1.3f);
    struct Case {
        int w, h;
        float zoom;
        int sw, sh;
    };
    const Case cases[] = {
        {100, 80, z, 130, 104},     {101, 77, z, 131, 100},  // 131.3 and 100.1: cut, not rounded
        {33, 33, 1.5f, 49, 49},                              // 49.5
        {640, 480, 1.0f, 640, 480}, {100, 80, 0.1f, 10, 8},
    };
    for (const Case& c : cases) {
        Size s = scaled_size(c.w, c.h, c.zoom);
        EXPECT_EQ(s.w, c.sw) << c.w << "x" << c.h << " at " << c.zoom;
        EXPECT_EQ(s.h, c.sh) << c.w << "x" << c.h << " at " << c.zoom;
    }
    EXPECT_EQ(stepped_zoom(0.4f, kZoomReset), 1.0f);
    EXPECT_EQ(stepped_zoom(0.4f, 99), 0.4f);
}

TEST(VimoraZoom, StepsDownStopBeforeNothingIsLeft) {
    float z = 1.0f;
    for (int i = 0; i < 9; ++i) z = stepped_zoom(z, kZoomOut);
    EXPECT_NEAR(z, 0.1f, 1e-6);
    EXPECT_TRUE(zoom_fits(100, 80, z));
    EXPECT_FALSE(zoom_fits(5, 80, z));  // half a pixel wide
    // Ten steps down leave a rounding residue near zero, not a dependable 0; the sign check or the
    // one-pixel minimum refuses it.
    const float tenth = stepped_zoom(z, kZoomOut);
    EXPECT_FALSE(zoom_fits(100, 80, tenth));
    EXPECT_FALSE(zoom_fits(100000, 100000, -0.1f));
    EXPECT_FALSE(zoom_fits(100, 80, 0.0f));
    EXPECT_TRUE(zoom_fits(1, 1, 1.0f));
    // Stepping up stops where the copy would be larger than any picture that can be read.
    EXPECT_TRUE(zoom_fits(5000, 5000, 1.1f));
    EXPECT_FALSE(zoom_fits(6000, 6000, 1.1f));
    // 36043 x 11 is few pixels, so the side limit alone must refuse this.
    EXPECT_FALSE(zoom_fits(32767, 10, 1.1f));
    // Limits are compared in double before the cut to int, which could not hold 3e34.
    EXPECT_FALSE(zoom_fits(30000, 30000, 1e30f));
}

TEST(VimoraZoom, SmallPicturesAreCentred) {
    struct Case {
        int w, h, x, y;
    };
    // Both sides must be strictly smaller to centre: 300 x 434 gets x = 0, not 150, because its
    // height equals the area's.
    const Case cases[] = {
        {100, 80, 250, 203},  // 26 + (434 - 80) / 2
        {599, 433, 0, 26},    // (1 / 2, 1 / 2): integer halves
        {800, 300, 0, 26},    // wider than the area: scrolled, not centred
        {300, 434, 0, 26},    // as high as the area
        {1, 1, 299, 242},
    };
    for (const Case& c : cases) {
        Place p = place_box(600, 434, 26, Size{c.w, c.h});
        EXPECT_EQ(p.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(p.y, c.y) << c.w << "x" << c.h;
    }
}

}  // namespace
