// The thumbnail grid: thumbnail sizes, the checks before a picture is read, and the grid in a real window
// filling in while it takes clicks, with placeholders for the broken pictures.
#include "paint/GuiTest.h"
#include "paint/Preview.h"

#include "paint/ImageFormat.h"
#include "paint/TestDir.h"

#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Window.H>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace paint {
namespace {

using paint::testing::TestDir;

TEST(ThumbnailSize, LargerSideBecomesEightyOthersStay) {
    struct Case {
        int w, h, tw, th;
    } cases[] = {
        {200, 50, 80, 20}, {50, 200, 20, 80}, {400, 1, 80, 1},  {1, 400, 1, 80},
        {80, 80, 80, 80},  {30, 20, 30, 20},  {81, 81, 80, 80}, {1024, 768, 80, 60},
    };
    for (const Case& c : cases) {
        int tw = 0, th = 0;
        thumbnail_size(c.w, c.h, tw, th);
        EXPECT_EQ(tw, c.tw) << c.w << "x" << c.h;
        EXPECT_EQ(th, c.th) << c.w << "x" << c.h;
    }
}

// A picture of one colour saved by the program's own writers.
void write_picture(const std::string& path, int w, int h, Pixel colour) {
    Image image(w, h);
    std::fill(image.pixels(), image.pixels() + w * h, colour);
    ASSERT_TRUE(save_image(&image, path.c_str(), "*")) << path;
}

// A PNG whose header claims w x h pixels over the data of a small one.
void write_claiming_png(const std::string& path, uint32_t w, uint32_t h) {
    write_picture(path, 4, 4, 0);
    std::vector<unsigned char> b = paint::testing::read_file(path);
    for (int i = 0; i < 4; ++i) {
        b[16 + i] = static_cast<unsigned char>(w >> (24 - 8 * i));
        b[20 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
    }
    paint::testing::write_file(path, b.data(), b.size());
}

void truncate_file(const std::string& path) {
    std::vector<unsigned char> b = paint::testing::read_file(path);
    paint::testing::write_file(path, b.data(), b.size() / 2);
}

TEST(LoadThumbnail, ReducesGoodPicturesAndRefusesBadOnesBeforeReading) {
    TestDir t;
    write_picture(t.file("wide.png"), 200, 50, 0x000000FF);
    write_picture(t.file("small.bmp"), 30, 20, 0x0000FF00);
    write_picture(t.file("cut.png"), 300, 300, 0x00FF0000);
    truncate_file(t.file("cut.png"));
    write_claiming_png(t.file("huge.png"), 20000, 20000);
    write_claiming_png(t.file("big.png"), 5000, 5000);  // within the readers' limits, beyond a thumbnail's
    ASSERT_EQ(mkfifo(t.file("pipe.png").c_str(), 0644), 0);

    std::string error;
    std::unique_ptr<Image> wide(load_thumbnail(t.file("wide.png").c_str(), &error));
    ASSERT_TRUE(wide) << error;
    EXPECT_EQ(wide->width(), 80);
    EXPECT_EQ(wide->height(), 20);
    EXPECT_EQ(*wide->pixel(79, 19) & 0xFFFFFF, 0x0000FFu);
    std::unique_ptr<Image> small(load_thumbnail(t.file("small.bmp").c_str(), &error));
    ASSERT_TRUE(small) << error;
    EXPECT_EQ(small->width(), 30);
    EXPECT_EQ(small->height(), 20);

    struct Bad {
        const char* name;
        const char* why;  // a part of the reason
    } bad[] = {
        {"cut.png", ""},         {"huge.png", "too large"}, {"big.png", "thumbnail"},
        {"pipe.png", "regular"}, {"missing.png", ""},
    };
    for (const Bad& b : bad) {
        error.clear();
        EXPECT_EQ(load_thumbnail(t.file(b.name).c_str(), &error), nullptr) << b.name;
        EXPECT_FALSE(error.empty()) << b.name;
        EXPECT_NE(error.find(b.why), std::string::npos) << b.name << ": " << error;
    }
}

class PreviewWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(paint::testing::open_private_display());
        grid_ = new W_Preview(0, 0, 475, 355);
        grid_->box(FL_DOWN_FRAME);
        bar_ = new Fl_Scrollbar(478, 0, 18, 355);
        win_.end();
        grid_->set_scrollbar(bar_);
        grid_->listen_changes(&changes_);
    }
    void open(const std::string& folder) {
        ASSERT_TRUE(dir_.cd(folder.c_str()));
        grid_->set_directory(&dir_);
        changes_.notify(nullptr);
    }
    int index_of(const std::string& name) {
        for (int i = 0; i < grid_->count(); ++i)
            if (grid_->item(i).path == t_.file(name)) return i;
        return -1;
    }
    // The centre of the picture square of cell i, counted in the first visible row.
    int cell_x(int i) { return Fl::box_dx(grid_->box()) + (i % 5) * 88 + 44; }
    int cell_y(int i) { return Fl::box_dy(grid_->box()) + (i / 5) * 102 + 44; }
    std::vector<int> selected() {
        std::vector<int> out;
        for (int i = 0; i < grid_->count(); ++i)
            if (grid_->item(i).selected) out.push_back(i);
        return out;
    }
    TestDir t_;
    Directory dir_;
    CallbackList changes_;
    Fl_Window win_{500, 360, "Thumbnails"};
    W_Preview* grid_;
    Fl_Scrollbar* bar_;
};

TEST_F(PreviewWindow, ThumbnailsArriveWhileClicksAreTakenAndBrokenOnesShowThePlaceholder) {
    const char* exts[] = {"png", "bmp", "jpg", "xpm"};
    const Pixel colours[] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x0000FFFF};
    const int kGood = 60;
    for (int i = 0; i < kGood; ++i)
        write_picture(t_.file("p" + std::to_string(100 + i) + "." + exts[i % 4]), 160 + i, 120, colours[i % 4]);
    write_picture(t_.file("a_cut.png"), 300, 200, 0);
    truncate_file(t_.file("a_cut.png"));
    write_claiming_png(t_.file("a_huge.png"), 20000, 20000);
    paint::testing::write_file(t_.file("notes.txt"), "not a picture");
    mkdir(t_.file("folder.png").c_str(), 0755);
    win_.show();
    ASSERT_TRUE(paint::testing::wait_for([&] { return paint::testing::viewable(&win_); }));

    open(t_.path());
    // Every picture has its cell at once (folders and unknown files none); nothing is read yet.
    ASSERT_EQ(grid_->count(), kGood + 2);
    EXPECT_EQ(grid_->pending(), kGood + 2);
    ASSERT_EQ(index_of("a_cut.png"), 0);
    ASSERT_EQ(index_of("a_huge.png"), 1);

    // The loader reads one file per pass of the loop, so the click is taken long before the last one.
    paint::testing::real_click(&win_, cell_x(3), cell_y(3));
    ASSERT_TRUE(paint::testing::wait_for([&] { return selected() == std::vector<int>{3}; }));
    EXPECT_GT(grid_->pending(), kGood / 2);
    paint::testing::real_click(&win_, cell_x(6), cell_y(6), 1, "ctrl");
    ASSERT_TRUE(paint::testing::wait_for([&] { return selected() == std::vector<int>{3, 6}; }));
    EXPECT_GT(grid_->pending(), 0);

    ASSERT_TRUE(paint::testing::wait_for([&] { return grid_->pending() == 0; }));
    EXPECT_EQ(grid_->item(0).state, PreviewItem::kFailed);
    EXPECT_EQ(grid_->item(1).state, PreviewItem::kFailed);
    for (int i = 2; i < grid_->count(); ++i) {
        const PreviewItem& item = grid_->item(i);
        ASSERT_EQ(item.state, PreviewItem::kLoaded) << item.path;
        EXPECT_EQ(item.image->width(), 80) << item.path;
        EXPECT_LE(item.image->height(), 60) << item.path;
    }

    int index = 0;
    const char* first = grid_->next_selected(index);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, grid_->item(3).path);
    const char* second = grid_->next_selected(index);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, grid_->item(6).path);
    EXPECT_EQ(grid_->next_selected(index), nullptr);

    // What the user sees: the placeholder's red cross, a thumbnail's colour, the selected cell's dark blue.
    win_.redraw();
    Fl::flush();
    XSync(fl_display, 0);
    const std::string png = t_.file("shot.png");
    ASSERT_TRUE(tkdos::testing::screenshot(png));
    tkdos::testing::Shot shot = tkdos::testing::read_shot(png);
    ASSERT_TRUE(shot.ok());
    int rx = 0, ry = 0;
    paint::testing::root_position(&win_, 0, 0, rx, ry);
    const int dx = Fl::box_dx(grid_->box()), dy = Fl::box_dy(grid_->box());
    EXPECT_EQ(shot.px(rx + dx + 4 + 40, ry + dy + 4 + 40), 0xFF0000u);       // cell 0: the cross
    EXPECT_EQ(shot.px(rx + dx + 88 + 4 + 40, ry + dy + 4 + 40), 0xFF0000u);  // cell 1: the cross
    ASSERT_EQ(index_of("p102.jpg"), 4);
    const unsigned seen = shot.px(rx + dx + 4 * 88 + 4 + 40, ry + dy + 4 + 40);  // cell 4: blue
    EXPECT_GE(int(seen & 0xFF), 0xF0) << std::hex << seen;
    EXPECT_LE(int(seen >> 16), 8) << std::hex << seen;
    EXPECT_EQ(shot.px(rx + dx + 3 * 88 + 6, ry + dy + 6), 0x000040u);  // cell 3 selected: dark blue
}

TEST_F(PreviewWindow, DragSelectsARunScrolledRowsLoadFirstAndANarrowGridIgnoresTheMouse) {
    for (int i = 0; i < 40; ++i) write_picture(t_.file("q" + std::to_string(10 + i) + ".bmp"), 8, 8, 0x00808080);
    win_.show();
    ASSERT_TRUE(paint::testing::wait_for([&] { return paint::testing::viewable(&win_); }));
    open(t_.path());
    ASSERT_EQ(grid_->count(), 40);

    // Scrolled down before anything is read: the next thumbnail read is a visible one.
    bar_->value(4, 3, 0, 9);
    ASSERT_TRUE(grid_->load_next());
    EXPECT_EQ(grid_->item(20).state, PreviewItem::kLoaded);
    EXPECT_EQ(grid_->item(0).state, PreviewItem::kPending);
    bar_->value(0, 3, 0, 9);
    grid_->redraw();

    paint::testing::real_drag(&win_, cell_x(7), cell_y(7), cell_x(5), cell_y(5));
    EXPECT_EQ(selected(), (std::vector<int>{5, 6, 7}));
    // A plain click after the last item clears the selection and selects nothing.
    changes_.notify(nullptr);  // the same folder again
    ASSERT_TRUE(paint::testing::wait_for([&] { return grid_->pending() == 0; }));
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) names.push_back(grid_->item(i).path);
    for (int i = 3; i < 40; ++i) std::remove(names[static_cast<size_t>(i)].c_str());
    changes_.notify(nullptr);
    ASSERT_EQ(grid_->count(), 3);
    paint::testing::real_click(&win_, cell_x(1), cell_y(1));
    ASSERT_TRUE(paint::testing::wait_for([&] { return selected() == std::vector<int>{1}; }));
    paint::testing::real_click(&win_, cell_x(8), cell_y(8));
    ASSERT_TRUE(paint::testing::wait_for([&] { return selected().empty(); }));

    grid_->resize(0, 0, 80, 355);
    EXPECT_EQ(grid_->handle(FL_PUSH), 0);
}

}  // namespace
}  // namespace paint
