/*
 * Checks the raster functions through callbacks that record what they are given. The line and
 * conic helpers gather plotted pixels into a Points list, Grid serves as both image and test for
 * the flood fill, and Spans stores the rows of a filled conic. Short shapes are compared pixel by
 * pixel; longer ones are checked for properties such as staying near the curve, staying inside the
 * image and having no gaps.
 */
#include "paint/Raster.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace paint {
namespace {

using Points = std::vector<std::pair<int, int>>;

// Matches PlotFn, so data must point to a Points list; the order of the calls is kept.
void collect(int x, int y, void* data) { static_cast<Points*>(data)->emplace_back(x, y); }

// Clips to 10 × 10 unless told otherwise; a width of 0 turns clipping off.
Points line(int x1, int y1, int x2, int y2, int w = 10, int h = 10) {
    Points p;
    draw_line(x1, y1, x2, y2, w, h, collect, &p);
    return p;
}

// Compares order as well as position. For (0, 3)-(1, 0) the y loop runs with error -1, 1, -3, so x
// moves on the second step, to (1, 1). The two empty cases have both ends beyond a common border.
TEST(DrawLine, PointSets) {
    struct Case {
        int x1, y1, x2, y2, w, h;
        Points expected;
    } cases[] = {
        {3, 3, 3, 3, 10, 10, {{3, 3}}},
        {0, 0, 3, 3, 10, 10, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},  // 45°: one point per row
        {0, 0, 4, 1, 10, 10, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        {4, 1, 0, 0, 10, 10, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},  // ordered by x
        {2, 5, 2, 2, 10, 10, {{2, 5}, {2, 4}, {2, 3}, {2, 2}}},          // equal x keeps the order
        {0, 3, 1, 0, 10, 10, {{0, 3}, {0, 2}, {1, 1}, {1, 0}}},
        {-20, -20, -1, -5, 10, 10, {}},  // wholly outside
        {12, 0, 30, 9, 10, 10, {}},
        {-3, -3, 3, 3, 0, 0, {{-3, -3}, {-2, -2}, {-1, -1}, {0, 0}, {1, 1}, {2, 2}, {3, 3}}},  // unclipped
    };
    for (const Case& c : cases) EXPECT_EQ(line(c.x1, c.y1, c.x2, c.y2, c.w, c.h), c.expected) << c.x1 << "," << c.y1;
}

// The right end is cut to x = 9 and the left end to x = 0. As both ends have y = 5 the slope terms
// are zero, which leaves 10 pixels.
TEST(DrawLine, ClippedHorizontalRowKeepsItsRow) {
    Points p = line(-10, 5, 20, 5);
    ASSERT_EQ(p.size(), 10u);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(p[static_cast<size_t>(x)], std::make_pair(x, 5));
}

// Clipped ends are truncated to whole pixels, so exact positions are not compared. Each pixel must
// lie in the image and be at most one step from the one before, diagonals included.
TEST(DrawLine, ClippedLinesStayInsideAndConnected) {
    const int ends[][4] = {{-50, -30, 60, 45}, {-5, 20, 15, -12}, {3, -100, 6, 100}, {-1000000, 3, 1000000, 6}};
    for (auto& e : ends) {
        Points p = line(e[0], e[1], e[2], e[3], 10, 10);
        ASSERT_FALSE(p.empty());
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_TRUE(p[i].first >= 0 && p[i].first < 10 && p[i].second >= 0 && p[i].second < 10);
            if (i) {
                EXPECT_LE(std::max(std::abs(p[i].first - p[i - 1].first), std::abs(p[i].second - p[i - 1].second)), 1);
            }
        }
    }
}

// A grid of characters: '.' fills, anything else is wall; the span callback writes 'o'.
struct Grid {
    std::vector<std::string> rows;
    int spans = 0, empty_spans = 0;
    // Indexes without a range check, relying on flood_fill to ask for pixels inside the image.
    static bool test(int x, int y, void* d) {
        return static_cast<Grid*>(d)->rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '.';
    }
    // Writing 'o' makes the test fail for handled pixels, which the fill needs in order to end. An
    // empty span is counted but writes nothing.
    static void span(int l, int r, int y, void* d) {
        Grid* g = static_cast<Grid*>(d);
        ++g->spans;
        if (l > r) ++g->empty_spans;
        for (int x = l; x <= r; ++x) g->rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'o';
    }
    // The width comes from the first row, so the grid needs at least one row and rows of equal
    // length.
    int fill(int x, int y) {
        return flood_fill(x, y, static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), test, this, span,
                          this);
    }
};

// The seed's span is [0, 1], hence the result 1. The fill goes down to row 2, back up through
// column 3 to row 0, down again by column 7 and through the gap at column 5 to the last row. The
// three pixels at the lower left stay '.', being cut off by walls.
TEST(FloodFill, FillsTheConnectedRegionOnly) {
    Grid g{{
        "..#.....",
        ".##.###.",
        "....#...",
        "#####.##",
        "...#....",
    }};
    EXPECT_EQ(g.fill(1, 0), 1);
    EXPECT_EQ(g.rows, (std::vector<std::string>{
                          "oo#ooooo",
                          "o##o###o",
                          "oooo#ooo",
                          "#####o##",
                          "...#oooo",
                      }));
    EXPECT_EQ(g.empty_spans, 0);
}

// The seed is a wall, so the callback gets the span [1, 0] and no neighbour row is scanned,
// leaving row 0 as it was.
TEST(FloodFill, SeedThatFailsGivesOneEmptySpan) {
    Grid g{{"...", ".#.", "..."}};
    g.fill(1, 1);
    EXPECT_EQ(g.spans, 1);
    EXPECT_EQ(g.empty_spans, 1);
    EXPECT_EQ(g.rows[0], "...");
}

TEST(FloodFill, SerpentineMazeOfALargeImageNeedsNoDeepStack) {
    // Walls on every other row, with one gap alternating sides: one corridor of 1000 rows winds through it,
    // which a recursive fill would walk one frame per span.
    const int w = 64, h = 2001;
    Grid g;
    for (int y = 0; y < h; ++y) {
        std::string row(w, '.');
        if (y % 2 == 1) {
            row.assign(w, '#');
            // Row 1 opens at column 63, row 3 at column 0, and so on in turn, so each open row
            // must be crossed in full.
            row[(y / 2) % 2 ? 0 : w - 1] = '.';
        }
        g.rows.push_back(row);
    }
    g.fill(0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_NE(g.rows[static_cast<size_t>(y)][static_cast<size_t>(x)], '.') << x << "," << y;
}

Points conic(int xs, int ys, int xe, int ye, int64_t A, int64_t B, int64_t C, int64_t D, int64_t E, int64_t F) {
    Points p;
    draw_conic(xs, ys, xe, ye, A, B, C, D, E, F, collect, &p);
    return p;
}

// The start gradient (2r, 0) equals the end gradient, so all octants are walked. One pixel off the
// circle changes x² + y² by about 2r, which sets the tolerance: for r = 4, (3, 2) gives 13 - 16 =
// -3, within 8.
TEST(DrawConic, ClosedCircleWalksAllOctantsOnTheCurve) {
    for (int r : {4, 5, 17, 100}) {
        // x² + y² − r² = 0 from (r, 0) back to itself.
        Points p = conic(r, 0, r, 0, 1, 0, 1, 0, 0, -int64_t(r) * r);
        ASSERT_FALSE(p.empty()) << r;
        std::set<std::pair<int, int>> distinct(p.begin(), p.end());
        for (auto [x, y] : p) EXPECT_LE(std::abs(x * x + y * y - r * r), 2 * r) << r << ": " << x << "," << y;
        for (size_t i = 1; i < p.size(); ++i)
            EXPECT_LE(std::max(std::abs(p[i].first - p[i - 1].first), std::abs(p[i].second - p[i - 1].second)), 1) << r;
        for (auto extreme : Points{{r, 0}, {0, r}, {-r, 0}, {0, -r}}) EXPECT_TRUE(distinct.count(extreme)) << r;
        EXPECT_GE(p.size(), distinct.size()) << "the first octant comes twice";
    }
}

// At these radii an octant has very few pixels, so the switches between octants are tested more
// than the steps within them. The limit of 40 catches a walk that fails to stop.
TEST(DrawConic, TinyCirclesStayConnectedAndEnd) {
    for (int r : {1, 2, 3}) {
        Points p = conic(r, 0, r, 0, 1, 0, 1, 0, 0, -int64_t(r) * r);
        ASSERT_FALSE(p.empty());
        EXPECT_LT(p.size(), 40u);
        for (size_t i = 1; i < p.size(); ++i)
            EXPECT_LE(std::max(std::abs(p[i].first - p[i - 1].first), std::abs(p[i].second - p[i - 1].second)), 1) << r;
    }
}

// The gradients (40, 0) and (0, 40) lie in octants 2 and 3, so two passes run here against nine
// for the whole circle.
TEST(DrawConic, OpenArcStopsAfterTheEndOctant) {
    const int r = 20;
    Points whole = conic(r, 0, r, 0, 1, 0, 1, 0, 0, -r * r);
    Points quarter = conic(r, 0, 0, r, 1, 0, 1, 0, 0, -r * r);
    ASSERT_FALSE(quarter.empty());
    EXPECT_LT(quarter.size(), whole.size() / 2);
    for (auto [x, y] : quarter) EXPECT_LE(std::abs(x * x + y * y - r * r), 2 * r);
}

// The tolerance fits the flat side: one pixel too far at y = 13 gives 169/144, about 1.17.
TEST(DrawConic, EllipseStaysOnItsCurve) {
    // x²/a² + y²/b² = 1 with a = 30, b = 12, scaled to integers: b²x² + a²y² − a²b² = 0.
    const int64_t a = 30, b = 12;
    Points p = conic(30, 0, 30, 0, b * b, 0, a * a, 0, 0, -a * a * b * b);
    ASSERT_GT(p.size(), 100u);
    for (auto [x, y] : p) {
        double v = double(x) * x / (a * a) + double(y) * y / (b * b);
        EXPECT_NEAR(v, 1.0, 0.2) << x << "," << y;
    }
}

TEST(DrawConic, DegenerateConicEnds) {
    // No curvature at all: every pass ends after its step bound.
    long count = 0;
    // With A, B and C zero, k1, k2 and k3 are zero too, so u and v stay the same within a pass and
    // a loop once entered ends just by its step limit.
    draw_conic(
        0, 0, 5, 5, 0, 0, 0, 1, 1, 0, [](int, int, void* d) { ++*static_cast<long*>(d); }, &count);
    EXPECT_GT(count, 0);
}

struct Spans {
    std::vector<std::vector<int>> list;
    static void add(int l, int r, int y, void* d) { static_cast<Spans*>(d)->list.push_back({l, r, y}); }
};

TEST(FillConic, RowsOfACircleClippedToTheImage) {
    Spans s;
    // (x − 5)² + (y − 5)² − 9 = 0
    fill_conic(1, 0, 1, -10, -10, 41, Spans::add, &s, 100, 100);
    ASSERT_FALSE(s.list.empty());
    EXPECT_EQ(s.list.front()[2], 2);
    EXPECT_EQ(s.list.back()[2], 8);
    for (auto& span : s.list) {
        int y = span[2];
        EXPECT_LE(span[0], span[1]);
        // Truncation can place the left end slightly outside the circle, hence the slack of 6. Row
        // 3 starts at 2.76, cut to 2, where the sum is 9 + 4 = 13.
        EXPECT_LE((span[0] - 5) * (span[0] - 5) + (y - 5) * (y - 5), 9 + 6);
    }
    Spans clipped;
    // In an image 6 wide and 4 high rows 2 and 3 remain, and row 3 shrinks from [2, 7] to [2, 5].
    fill_conic(1, 0, 1, -10, -10, 41, Spans::add, &clipped, 6, 4);
    for (auto& span : clipped.list) {
        EXPECT_GE(span[0], 0);
        EXPECT_LE(span[1], 5);
        EXPECT_LE(span[2], 3);
    }
    EXPECT_EQ(clipped.list.back()[2], 3);
}

// Each call leaves at a different point or for a different reason: t is -64 for the first, the
// first row 2 is past the height for the second, each row's right end is negative for the third,
// and t is 0 for the line.
TEST(FillConic, NothingForCurvesWithoutRealPointsOrOutsideTheImage) {
    Spans s;
    fill_conic(1, 0, 1, 0, 0, 1, Spans::add, &s, 100, 100);        // x² + y² + 1 = 0
    fill_conic(1, 0, 1, -10, -10, 41, Spans::add, &s, 100, 1);     // rows 2 .. 8 of an image 1 high
    fill_conic(1, 0, 1, 400, 0, 39991, Spans::add, &s, 100, 100);  // centred at x = −200
    fill_conic(0, 0, 0, 1, 1, 0, Spans::add, &s, 100, 100);        // a line: no area
    EXPECT_TRUE(s.list.empty());
}

}  // namespace
}  // namespace paint
