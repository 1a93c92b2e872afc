/*
 * Checks how ClampedArray and ClampedMatrix treat positions outside their bounds and what a change
 * of size keeps. The array tests pin the nearest-element rule, resizing and the empty array. The
 * matrix tests show that its cells form one flat sequence, which explains both the results for
 * negative positions and the way cells move when the column count changes.
 */
#include "sheet/ClampedArray.h"

#include <gtest/gtest.h>

#include <string>

TEST(ClampedArray, IndicesBeyondEitherEndReachTheNearestElement) {
    ClampedArray<int> a(3);
    for (int i = 0; i < 3; ++i) a.at(i) = 10 + i;
    struct {
        long index;
        int value;
    } cases[] = {{-5, 10}, {-1, 10}, {0, 10}, {2, 12}, {3, 12}, {100, 12}};
    for (auto c : cases) EXPECT_EQ(a.at(c.index), c.value) << c.index;
}

TEST(ClampedArray, ResizeKeepsTheFirstElementsAndAddsNewOnes) {
    ClampedArray<std::string> a(2);
    a.at(0) = "a";
    a.at(1) = "b";
    a.resize(4);
    ASSERT_EQ(a.count(), 4);
    EXPECT_EQ(a.at(0), "a");
    EXPECT_EQ(a.at(1), "b");
    EXPECT_EQ(a.at(2), "");
    EXPECT_EQ(a.at(3), "");
    a.resize(1);
    ASSERT_EQ(a.count(), 1);
    EXPECT_EQ(a.at(0), "a");
    EXPECT_EQ(a.at(5), "a");
}

TEST(ClampedArray, EmptyArrayStillGivesAnElementSafely) {
    ClampedArray<int> a(0);
    // Even with no elements at() must return something that can be assigned to, and such writes
    // must not make the array grow.
    a.at(0) = 7;
    a.at(-3) = 8;
    EXPECT_EQ(a.count(), 0);
}

TEST(ClampedMatrix, PositionsClampToTheLastRowAndColumn) {
    ClampedMatrix<std::string> m(3, 4);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) m.at(r, c) = std::to_string(r) + "," + std::to_string(c);
    // Too large a row or column is cut to the last one, but a negative column counts back through
    // the flat order: row 2, column -1 is 2 * 4 - 1 = 7, the cell "1,3".
    struct {
        long r, c;
        const char* cell;
    } cases[] = {
        {5, 2, "2,2"}, {1, 9, "1,3"}, {7, 9, "2,3"}, {0, -1, "0,0"}, {2, -1, "1,3"}, {-4, 2, "0,0"},
    };
    for (auto c : cases) EXPECT_EQ(m.at(c.r, c.c), c.cell) << c.r << " " << c.c;
    EXPECT_EQ(m.row(1).at(2), "1,2");
    m.row(9).at(0) = "last";
    EXPECT_EQ(m.at(2, 0), "last");
}

TEST(ClampedMatrix, ResizingKeepsStorageOrder) {
    auto make = [] {
        ClampedMatrix<std::string> m(2, 3);
        const char* t[] = {"a", "b", "c", "d", "e", "f"};
        for (int k = 0; k < 6; ++k) m.at(k / 3, k % 3) = t[k];
        return m;
    };
    auto rows = [](ClampedMatrix<std::string>& m) {
        std::string s;
        for (int r = 0; r < m.rows(); ++r) {
            for (int c = 0; c < m.columns(); ++c) s += m.at(r, c).empty() ? "_" : m.at(r, c);
            s += "/";
        }
        return s;
    };
    auto m = make();
    m.resize_rows(3);
    EXPECT_EQ(rows(m), "abc/def/___/");
    m = make();
    // The flat order is cut anew at the new width, so "c" moves to the second row and "e" and "f"
    // drop off.
    m.resize_columns(2);
    EXPECT_EQ(rows(m), "ab/cd/");
    m = make();
    m.resize_columns(4);
    EXPECT_EQ(rows(m), "abcd/ef__/");
    m = make();
    m.reshape(1, 2);
    EXPECT_EQ(rows(m), "ab/");
}
