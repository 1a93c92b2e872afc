/*
 * Checks the whole-image operations on small pictures whose pixel values encode their positions,
 * so a misplaced pixel shows up as a wrong number. Most cases run an operation, compare the rows
 * with a table or a second image, then undo and compare with a fresh copy. The scaling tests also
 * use flat and two-valued pictures, where the weighted averages can be worked out by hand.
 */
#include "paint/Transform.h"
#include "paint/Undo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace paint {
namespace {

// A 4 × 3 image whose pixels are their own (x, y): 10·x + y.
std::unique_ptr<Image> numbered(int w = 4, int h = 3) {
    // Values are distinct only up to a height of 10: in a taller image (0, 10) and (1, 0) are both
    // 10.
    auto image = std::make_unique<Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) *image->pixel(x, y) = static_cast<Pixel>(10 * x + y);
    return image;
}

// Keeps the row structure, so a 4 × 3 and a 3 × 4 image differ even with the same pixels in
// sequence.
std::vector<std::vector<Pixel>> rows(const Image& image) {
    std::vector<std::vector<Pixel>> r;
    for (int y = 0; y < image.height(); ++y)
        r.emplace_back(image.pixels() + y * image.width(), image.pixels() + (y + 1) * image.width());
    return r;
}

using Rows = std::vector<std::vector<Pixel>>;

TEST(Transforms, WhereEachPixelGoes) {
    struct Case {
        const char* name;
        void (*op)(Image*, int, int);
        Rows expected;
    } cases[] = {
        {"mirror_lr", mirror_lr, {{30, 20, 10, 0}, {31, 21, 11, 1}, {32, 22, 12, 2}}},
        {"mirror_ud", mirror_ud, {{2, 12, 22, 32}, {1, 11, 21, 31}, {0, 10, 20, 30}}},
        {"mirror_diag", mirror_diag, {{0, 1, 2}, {10, 11, 12}, {20, 21, 22}, {30, 31, 32}}},
        {"rotate_left", rotate_left, {{30, 31, 32}, {20, 21, 22}, {10, 11, 12}, {0, 1, 2}}},
        {"rotate_right", rotate_right, {{2, 1, 0}, {12, 11, 10}, {22, 21, 20}, {32, 31, 30}}},
        {"rotate_180", rotate_180, {{32, 22, 12, 2}, {31, 21, 11, 1}, {30, 20, 10, 0}}},
    };
    for (const Case& c : cases) {
        auto image = numbered();
        // Called with no_undo 0, so each operation leaves the one record that undo applies below.
        c.op(image.get(), 0, 0);
        EXPECT_EQ(rows(*image), c.expected) << c.name;
        // Undoing restores the exact image and pushes nothing.
        image->undo();
        EXPECT_EQ(rows(*image), rows(*numbered())) << c.name;
        // Looks through every slot, since a record pushed by the inverse could sit in any of them.
        for (int i = 0; i < Image::kUndoSize; ++i) EXPECT_EQ(image->undo_slot(i), nullptr) << c.name;
    }
}

TEST(Transforms, Identities) {
    struct Case {
        const char* name;
        std::vector<void (*)(Image*, int, int)> ops;
    } cases[] = {
        {"lr lr", {mirror_lr, mirror_lr}},
        {"ud ud", {mirror_ud, mirror_ud}},
        {"diag diag", {mirror_diag, mirror_diag}},
        {"left right", {rotate_left, rotate_right}},
        {"left ×4", {rotate_left, rotate_left, rotate_left, rotate_left}},
        {"180 180", {rotate_180, rotate_180}},
        {"left left 180", {rotate_left, rotate_left, rotate_180}},
    };
    for (const Case& c : cases) {
        // Not square, so a quarter turn that mixed up width and height would not come back to 5 ×
        // 2.
        auto image = numbered(5, 2);
        for (auto op : c.ops) op(image.get(), 1, 0);
        EXPECT_EQ(rows(*image), rows(*numbered(5, 2))) << c.name;
        EXPECT_EQ(image->undo_index(), 0) << "told not to record";
    }
}

TEST(Transforms, Roll) {
    struct Case {
        int dx, dy;
        int same_dx, same_dy;
    } cases[] = {{4, 3, 0, 0}, {-1, 0, 3, 0}, {9, -4, 1, 2}, {1, 1, 5, 4}};
    // Shifts equal modulo 4 and 3 must agree: 9 is 1 modulo 4, and -4 is 2 modulo 3.
    for (const Case& c : cases) {
        auto a = numbered(), b = numbered();
        roll_image(a.get(), c.dx, c.dy);
        roll_image(b.get(), c.same_dx, c.same_dy);
        EXPECT_EQ(rows(*a), rows(*b)) << c.dx << "," << c.dy;
    }
    auto image = numbered();
    roll_image(image.get(), 1, 2);
    EXPECT_EQ(*image->pixel(0, 0), 12u) << "new (0, 0) is old (1, 2)";
    // The inverse shift is the size less the shift: 1 + 3 = 4 and 2 + 1 = 3 are whole turns, so
    // every pixel returns.
    image->push_undo(new ActionUndo(roll_image, 4 - 1, 3 - 2));
    image->undo();
    EXPECT_EQ(rows(*image), rows(*numbered()));
}

TEST(Scaling, FastTakesEverySecondPixelOfEverySecondRow) {
    auto big = numbered(100, 50);
    ASSERT_TRUE(resize_image_to(big.get(), 50, 25, false));
    // New (x, y) comes from old (2x, 2y), whose value is 20x + 2y.
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_EQ(*big->pixel(x, y), static_cast<Pixel>(10 * (2 * x) + 2 * y));
    big->undo();
    EXPECT_EQ(big->width(), 100);
    EXPECT_EQ(rows(*big), rows(*numbered(100, 50)));
}

TEST(Scaling, GoodAveragesAreas) {
    // 2 × 2 to 1 × 1: the spans 0 … 1 give column 1 and row 1 no weight.
    Image two(2, 2);
    two.pixels()[0] = 0x10203040;
    two.pixels()[1] = two.pixels()[2] = two.pixels()[3] = 0xFFFFFFFF;
    Image one(1, 1);
    // The four pixels weigh 1, 0, 0 and 0, so the first must come through unchanged in all four
    // channels.
    scale_good(&one, 2, 2, two.pixels());
    EXPECT_EQ(one.pixels()[0], 0x10203040u);

    // Enlarging a row of 0 and 200 blends along it; a flat picture stays flat.
    Image row(2, 1);
    row.pixels()[0] = 0;
    row.pixels()[1] = 200;
    // The last span, 0.75 to 1, does reach column 1, but with weight 0, so the 200 adds nothing.
    Image wide(4, 1);
    scale_good(&wide, 2, 1, row.pixels());
    EXPECT_EQ(std::vector<Pixel>(wide.pixels(), wide.pixels() + 4), (std::vector<Pixel>{0, 0, 0, 0}))
        << "spans of a quarter pixel inside column 0";
    Image flat(9, 7);
    std::fill(flat.pixels(), flat.pixels() + 63, 0x80402010u);
    // The spans are 2 columns by 2 rows, and the weights of the rows are fractions. A sum falling
    // just under a whole number would lose one in a channel when cut to int.
    Image small(4, 3);
    scale_good(&small, 9, 7, flat.pixels());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(small.pixels()[i], 0x80402010u) << i;
    Image column(1, 3);
    Image tall(1, 9);
    std::fill(tall.pixels(), tall.pixels() + 9, 0x00000064u);
    // With a source one pixel wide the column spans are empty, so this runs the branch that sums
    // down a single column.
    scale_good(&column, 1, 9, tall.pixels());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(column.pixels()[i], 0x64u);
}

TEST(Scaling, ResizeRefusesSizesOutOfRange) {
    auto image = numbered();
    // Zero, one above the limit of 65534, and negative; the size and undo index below show that a
    // refusal changes nothing.
    for (auto [w, h] : {std::pair{0, 5}, {65535, 1}, {5, -1}}) EXPECT_FALSE(resize_image_to(image.get(), w, h, true));
    EXPECT_EQ(image->width(), 4);
    EXPECT_EQ(image->undo_index(), 0);
}

}  // namespace
}  // namespace paint
