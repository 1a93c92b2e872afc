// The painting tools on an image with its stroke mask, as the canvas drives them.
#include "paint/Tools.h"

#include "paint/FileWidgets.h"
#include "paint/Maze.h"
#include "paint/Undo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace paint {
namespace {

constexpr Pixel kWhite = 0x00FFFFFF, kInk = 0x000000FF;

class ToolTest : public ::testing::Test {
protected:
    ToolTest() : image_(20, 20), paint_(kInk) { image_.create_mask(); }
    template <typename T>
    T* make() {
        tool_ = std::make_unique<T>();
        tool_->bind(&image_, &pen_, &paint_);
        return static_cast<T*>(tool_.get());
    }
    int inked() {
        int n = 0;
        for (int y = 0; y < image_.height(); ++y)
            for (int x = 0; x < image_.width(); ++x) n += *image_.pixel(x, y) == kInk;
        return n;
    }
    bool ink(int x, int y) { return *image_.pixel(x, y) == kInk; }
    int records() {
        int n = 0;
        for (int i = 0; i < Image::kUndoSize; ++i) n += image_.undo_slot(i) != nullptr;
        return n;
    }
    Image image_;
    Pen pen_;  // one pixel, full pressure
    ColorPaint paint_;
    std::unique_ptr<Tool> tool_;
};

TEST_F(ToolTest, FreehandFollowsThePointerAndUndoesInOne) {
    auto* t = make<ToolDot>();
    EXPECT_TRUE(t->press(2, 2));
    EXPECT_TRUE(t->drag(6, 2));
    EXPECT_TRUE(t->drag(6, 5));
    EXPECT_FALSE(t->release(6, 5));
    EXPECT_EQ(inked(), 8);
    EXPECT_TRUE(ink(4, 2) && ink(6, 4));
    EXPECT_EQ(records(), 1);
    image_.undo();
    EXPECT_EQ(inked(), 0);
}

TEST_F(ToolTest, LineShowsOnlyTheLastPreview) {
    auto* t = make<ToolLine>();
    t->press(1, 1);
    t->drag(10, 1);
    t->drag(1, 10);
    t->release(1, 10);
    EXPECT_EQ(inked(), 10);
    EXPECT_TRUE(ink(1, 5));
    EXPECT_FALSE(ink(5, 1));
}

TEST_F(ToolTest, RectangleOutlineAndBackOntoItsStartRow) {
    auto* t = make<ToolRect>();
    t->press(2, 2);
    t->drag(6, 5);
    EXPECT_EQ(inked(), 2 * 5 + 2 * 2);  // 5 columns on two rows, 2 rows between in two columns
    EXPECT_TRUE(ink(2, 2) && ink(6, 5) && ink(2, 4) && ink(6, 3));
    EXPECT_FALSE(ink(4, 3));
    t->drag(9, 2);  // back on the start row: only the pen at the pointer
    EXPECT_EQ(inked(), 1);
    EXPECT_TRUE(ink(9, 2));
    t->release(9, 2);
    EXPECT_EQ(records(), 1);
}

TEST_F(ToolTest, FilledRectangleIsClampedToTheImage) {
    auto* t = make<ToolFRect>();
    t->press(15, 15);
    t->drag(30, 25);
    t->release(30, 25);
    EXPECT_EQ(inked(), 5 * 5);
    EXPECT_TRUE(ink(19, 19) && ink(15, 15));
}

TEST_F(ToolTest, FillStopsAtOtherColoursEvenInTransparencyOnly) {
    for (int y = 0; y < 20; ++y) *image_.pixel(10, y) = kWhite | 0x01000000;  // a wall of almost white
    auto* t = make<ToolFill>();
    EXPECT_TRUE(t->press(3, 3));
    EXPECT_EQ(inked(), 10 * 20);
    EXPECT_FALSE(ink(10, 5));
    EXPECT_FALSE(ink(11, 5));
    EXPECT_EQ(records(), 1);
    // Outside the image and with pressure 0: nothing, no record.
    EXPECT_FALSE(t->press(-1, 3));
    pen_.set_pressure(0);
    EXPECT_FALSE(t->press(15, 3));
    EXPECT_EQ(records(), 1);
}

// A perfect maze on even cells of a width x height picture: passages white, walls dark or almost white.
std::vector<Pixel> maze_picture(int width, int height, uint32_t seed) {
    std::vector<Pixel> out =
        make_maze<Pixel>(width, height, (width + 1) / 2, (height + 1) / 2, 0x00102030, kWhite, seed);
    // Some walls become almost white, a difference only in transparency that the fill must not cross.
    for (size_t i = 0; i < out.size(); i += 7)
        if (out[i] != kWhite) out[i] = kWhite | 0x01000000;
    return out;
}

TEST(FillUndo, RestoresAMazeExactly) {
    struct Case {
        int width, height, pressure;
    } cases[] = {{9, 7, 255}, {301, 173, 255}, {301, 173, 100}, {1024, 1024, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " pressure " << c.pressure);
        const std::vector<Pixel> maze = maze_picture(c.width, c.height, uint32_t(c.width * 7 + c.pressure));
        Image image(c.width, c.height);
        std::copy(maze.begin(), maze.end(), image.pixels());
        image.create_mask();
        Pen pen;
        pen.set_pressure(c.pressure);
        ColorPaint paint(kInk);
        ToolFill tool;
        tool.bind(&image, &pen, &paint);
        ASSERT_TRUE(tool.press(0, 0));
        // Every pixel reachable from the seed through its own shade changed, and nothing else did.
        std::vector<char> reach(maze.size(), 0);
        std::vector<std::pair<int, int>> todo{{0, 0}};
        reach[0] = 1;
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            const std::pair<int, int> next[4] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (auto [nx, ny] : next) {
                if (nx < 0 || ny < 0 || nx >= c.width || ny >= c.height) continue;
                const size_t i = size_t(ny) * c.width + nx;
                if (!reach[i] && maze[i] == kWhite) reach[i] = 1, todo.emplace_back(nx, ny);
            }
        }
        const Pixel filled = blend(c.pressure, kInk, kWhite);
        size_t wrong = 0, changed = 0;
        for (size_t i = 0; i < maze.size(); ++i) {
            wrong += image.pixels()[i] != (reach[i] ? filled : maze[i]);
            changed += image.pixels()[i] != maze[i];
        }
        EXPECT_EQ(wrong, 0u);
        EXPECT_GT(changed, maze.size() / 8);
        image.undo();
        EXPECT_TRUE(std::equal(maze.begin(), maze.end(), image.pixels()));
    }
}

// A plain colour is painted straight in with its record written from the spans; any other paint goes through the
// stroke's pre-stroke rows. A gradient of one colour paints the same pixels, so both ways must give the same
// pixels and the same undo record, run for run.
TEST(FillUndo, PlainColourRecordMatchesThePaintPass) {
    struct Case {
        int width, height, pressure;
        Pixel colour;
    } cases[] = {{301, 173, 255, kInk}, {301, 173, 100, kInk}, {130, 67, 255, kWhite}, {67, 130, 1, kWhite}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " pressure " << c.pressure);
        const std::vector<Pixel> maze = maze_picture(c.width, c.height, uint32_t(c.width + c.pressure));
        Image direct(c.width, c.height), passed(c.width, c.height);
        Pen pen;
        pen.set_pressure(c.pressure);
        ColorPaint plain(c.colour);
        GradientPaint gradient(c.colour, c.colour);
        for (auto [image, paint] : {std::pair<Image*, Paint*>{&direct, &plain}, {&passed, &gradient}}) {
            std::copy(maze.begin(), maze.end(), image->pixels());
            image->create_mask();
            ToolFill tool;
            tool.bind(image, &pen, paint);
            ASSERT_TRUE(tool.press(c.width / 2, 1));
        }
        ASSERT_TRUE(std::equal(direct.pixels(), direct.pixels() + maze.size(), passed.pixels()));
        int x1, y1, x2, y2, px1, py1, px2, py2;
        direct.dirty_rect(x1, y1, x2, y2);
        passed.dirty_rect(px1, py1, px2, py2);
        EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({px1, py1, px2, py2}));
        const int slot = (direct.undo_index() + Image::kUndoSize - 1) % Image::kUndoSize;
        const auto* a = dynamic_cast<ShadowUndo*>(direct.undo_slot(slot));
        const auto* b = dynamic_cast<ShadowUndo*>(passed.undo_slot(slot));
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->size, b->size);
        for (int y = 0; y < c.height; ++y) {
            ASSERT_EQ(a->runs(y).size(), b->runs(y).size()) << "row " << y;
            for (size_t i = 0; i < a->runs(y).size(); ++i) {
                EXPECT_EQ(a->runs(y)[i].start, b->runs(y)[i].start);
                EXPECT_EQ(a->runs(y)[i].length, b->runs(y)[i].length);
            }
        }
        direct.undo();
        EXPECT_TRUE(std::equal(maze.begin(), maze.end(), direct.pixels()));
    }
}

TEST_F(ToolTest, RollMovesThePressedPixelToTheCornerAndUndoesExactly) {
    *image_.pixel(5, 7) = 0x00123456;
    std::vector<Pixel> before(image_.pixels(), image_.pixels() + 400);
    auto* t = make<ToolRoll>();
    EXPECT_TRUE(t->press(5, 7));
    EXPECT_EQ(*image_.pixel(0, 0), 0x00123456u);
    image_.undo();
    EXPECT_EQ(std::vector<Pixel>(image_.pixels(), image_.pixels() + 400), before);
    EXPECT_EQ(records(), 0);  // applying pushed nothing
    EXPECT_TRUE(t->move(-3, 45));
    std::unique_ptr<int[]> lines(t->overlay());
    const int expected[] = {0, 5, 20, 5, 17, 0, 17, 20, -1};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(lines[i], expected[i]) << i;
}

TEST_F(ToolTest, ControlPointsArePickedWithinSquaredDistance200) {
    ToolControlPoints t;
    int pts[4] = {0, 0, 50, 50};
    t.points = pts;
    t.count = 2;
    struct Case {
        int x, y, selected;
    } cases[] = {{10, 10, 0}, {14, 2, 0}, {10, 10, 0}, {40, 40, 1}, {25, 25, -1}};
    // (14, 2) is at 200: still chosen; (10, 10) lies at 200 from (0, 0) and nearer than (50, 50).
    for (const Case& c : cases) {
        EXPECT_TRUE(t.press(c.x, c.y));
        EXPECT_EQ(t.selected, c.selected) << c.x << "," << c.y;
    }
    t.press(10, 11);  // 221: nothing selected, a drag changes nothing
    EXPECT_EQ(t.selected, -1);
    int pts0 = pts[0];
    EXPECT_FALSE(t.drag(3, 3));
    EXPECT_EQ(pts[0], pts0);
    t.press(1, 1);
    EXPECT_TRUE(t.drag(3, 4));
    EXPECT_EQ(pts[0], 3);
    EXPECT_EQ(pts[1], 4);
}

TEST_F(ToolTest, EllipseIsOnlyDrawnByDrawAndDiscardedOtherwise) {
    auto* t = make<ToolCircle>();
    EXPECT_NE(t->options(), nullptr);
    t->press(10, 10);
    EXPECT_TRUE(t->drag(15, 10));
    EXPECT_EQ(t->xy[2], 10);
    EXPECT_EQ(t->xy[3], 5);
    EXPECT_EQ(t->xy[4], 5);
    EXPECT_STREQ(t->panel->fields[3]->value(), "5");
    EXPECT_GT(inked(), 10);
    EXPECT_TRUE(ink(10, 5) && ink(5, 10) && ink(15, 10));
    EXPECT_FALSE(ink(10, 10));
    t->release(15, 10);
    EXPECT_TRUE(t->control_mode);
    std::unique_ptr<int[]> lines(t->overlay());
    EXPECT_NE(lines, nullptr);
    EXPECT_EQ(records(), 0);
    t->finish();  // replaced without "Draw": gone
    EXPECT_EQ(inked(), 0);
}

TEST_F(ToolTest, DrawCommitsTheEllipseAndResets) {
    auto* t = make<ToolFCircle>();
    t->options();
    t->press(10, 10);
    t->drag(14, 10);
    t->release(14, 10);
    t->draw_now();
    EXPECT_EQ(records(), 1);
    EXPECT_TRUE(ink(10, 10));  // filled
    EXPECT_FALSE(t->control_mode);
    EXPECT_STREQ(t->panel->fields[0]->value(), "0");
    const int after = inked();
    t->finish();
    EXPECT_EQ(inked(), after);
}

// Undo while an ellipse waits for "Draw" takes back the last stroke for good: the ellipse is then
// drawn on the image as the undo left it, and the undone pixels never come back.
TEST_F(ToolTest, UndoWhileAnEllipseWaitsForDrawStaysUndone) {
    make<ToolFRect>();
    tool_->press(0, 0);
    tool_->drag(19, 19);
    tool_->release(19, 19);
    ASSERT_EQ(inked(), 20 * 20);
    auto* t = make<ToolFCircle>();
    t->options();
    t->press(10, 10);
    t->drag(13, 10);
    t->release(13, 10);
    image_.undo();
    EXPECT_EQ(inked(), 0);  // the rectangle and the ellipse's preview are gone
    t->draw_now();
    EXPECT_TRUE(ink(10, 10));
    EXPECT_FALSE(ink(0, 10)) << "the undone rectangle came back in the ellipse's rows";
    EXPECT_FALSE(ink(19, 10));
    EXPECT_FALSE(ink(10, 0));
    EXPECT_EQ(records(), 1);
    image_.undo();  // and the ellipse is undone on its own
    EXPECT_EQ(inked(), 0);
    t->finish();
}

TEST_F(ToolTest, CollinearPointsDrawNothingAndPanelFieldsRender) {
    auto* t = make<ToolCircle>();
    t->options();
    const char* values[6] = {"10", "10", "12", "12", "14", "14"};
    for (int i = 0; i < 5; ++i) t->panel->fields[i]->value_printf_raw("%s", values[i]);
    t->panel->fields[5]->value_check(values[5]);
    EXPECT_EQ(inked(), 0);
    t->panel->fields[5]->value_check("6");  // no longer on one line
    EXPECT_GT(inked(), 0);
    t->finish();
}

}  // namespace
}  // namespace paint
