/*
 * Compares the fast inverse transform with the direct sum on random blocks, then checks that
 * LoadJPG answers a missing file and an empty one with the black pixel and a log entry giving the
 * reason.
 */
#include "shell/graphics/Jpeg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "shell/graphics/Pic.h"
#include "shell/graphics/PicTestSupport.h"

namespace kemra {
namespace {

TEST(JpegTransform, FastSeparableFormMatchesTheDirectSum) {
    std::mt19937 rnd(3);
    for (int trial = 0; trial < 300; ++trial) {
        float F[64] = {};
        // Sparse blocks like real ones, dense ones, and ones that saturate.
        const int kind = trial % 3;
        for (int i = 0; i < 64; ++i) {
            if (kind == 0 && i > 10) break;
            const int range = kind == 2 ? 2000 : 300;
            // Higher rows get smaller values: with range 300, row 0 spans -300 to 300 and row 7,
            // divided by 8, about -37 to 37.
            F[i] = float(int(rnd() % (2 * range + 1)) - range) / float(1 + i / 8);
        }
        uint8_t fast[64], direct[64];
        jpeg::InverseDct(F, fast, 8);
        jpeg::InverseDctDirect(F, direct, 8);
        // One level of difference is allowed, since the two forms can round a sample near a half
        // differently.
        for (int i = 0; i < 64; ++i) ASSERT_LE(std::abs(int(fast[i]) - int(direct[i])), 1) << trial << " at " << i;
    }
}

class JpegFile : public pictest::PicFixture {};

TEST_F(JpegFile, NameWithoutDotIsOpenedWithJpgAppended) {
    TPicture P = nullptr;
    LoadJPG("C:\\PHOTO", P);
    EXPECT_TRUE(pictest::IsBlackPixel(P));
    EXPECT_NE(LogText().find("File not found: C:\\PHOTO.JPG"), std::string::npos);
    EXPECT_NE(LogText().find("Returning black pixel"), std::string::npos);
    FreePicture(P);
    // An empty file is no JPEG.
    WriteFile("EMPTY.JPG", "");
    LoadJPG("C:\\EMPTY", P);
    EXPECT_TRUE(pictest::IsBlackPixel(P));
    EXPECT_NE(LogText().find("Invalid file format (unknown tag)"), std::string::npos);
    FreePicture(P);
}

}  // namespace
}  // namespace kemra
