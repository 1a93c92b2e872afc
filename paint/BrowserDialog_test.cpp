// The Browser from the main window: thumbnails of a folder, three picked with the mouse and CTRL, opened in
// their order; a broken picture shows its placeholder and is not opened. What it shares with the Open/Save
// dialog: the speed bar's buttons, the tree and the Options menu.
#include "paint/GuiTest.h"
#include "paint/BrowserDialog.h"

#include "paint/FileDialog.h"
#include "paint/ImageFormat.h"
#include "paint/Preview.h"
#include "paint/SpeedBar.h"
#include "paint/TestDir.h"
#include "paint/TreeBrowser.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Preferences.H>

#include <string>
#include <vector>

namespace paint {
namespace {

using testing::Script;
using testing::TestDir;
using testing::viewable;
using testing::window_titled;

// Searches depth first and returns the first T it meets: a child is tested itself before its own
// children are searched. g must not be null, so the script below calls this only once the window
// has been found.
template <class T>
T* find_child(Fl_Group* g) {
    for (int i = 0; i < g->children(); ++i) {
        if (auto* t = dynamic_cast<T*>(g->child(i))) return t;
        if (auto* sub = g->child(i)->as_group())
            if (T* t = find_child<T>(sub)) return t;
    }
    return nullptr;
}

// GoogleTest makes a new fixture object for each test, so the tests don't see each other's files
// in dir_.
class BrowserTest : public testing::MainWindowFixture {
protected:
    TestDir dir_;
};

TEST_F(BrowserTest, ThreePicturesPickedWithCtrlOpenInTheirOrder) {
    // In name order these follow a_broken.png, so b0 lands in cell 1 and b5 in cell 6. The widths
    // run from 10 to 15 and tell the opened pictures apart.
    const char* names[] = {"b0.png", "b1.bmp", "b2.jpg", "b3.xpm", "b4.png", "b5.bmp"};
    for (int i = 0; i < 6; ++i) {
        Image image(10 + i, 8);
        ASSERT_TRUE(save_image(&image, dir_.file(names[i]).c_str(), "*"));
    }
    // The PNG signature with no valid chunk after it: the name and the first bytes say PNG, but
    // decoding fails. The "a" sorts it into cell 0.
    testing::write_file(dir_.file("a_broken.png"), "\x89PNG\r\n\x1a\n broken");
    ASSERT_TRUE(mw_->directory->cd(dir_.path().c_str()));
    const Fl_Menu_Item* item = mw_->menu->find_item("&File/&Browse");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->active());

    Script s;
    // Both are filled in by the first condition of the script; the lambdas hold them by reference
    // and use them only in later steps.
    Fl_Window* w = nullptr;
    W_Preview* grid = nullptr;
    // Cells stand five to a row, 88 wide and 102 high. Cell 6 is column 1, row 1, so the click
    // goes 88 + 44 = 132 right of and 102 + 44 = 146 below the inner corner.
    auto click_cell = [&](int i, const char* modifier) {
        const int x = grid->x() + Fl::box_dx(grid->box()) + (i % 5) * 88 + 44;
        const int y = grid->y() + Fl::box_dy(grid->box()) + (i / 5) * 102 + 44;
        testing::real_click(w, x, y, 1, modifier);
    };
    // The indices are gathered in ascending order, so want has to be ascending too, whatever the
    // order of the clicks.
    auto selected_are = [&](std::vector<int> want) {
        std::vector<int> got;
        for (int i = 0; i < grid->count(); ++i)
            if (grid->item(i).selected) got.push_back(i);
        return got == want;
    };
    // Each step waits for its condition and then acts, so a click is sent only after the selection
    // shows the one before it. The && keeps find_child() from running on a window that isn't there
    // yet.
    s.then([&] { return viewable(w = window_titled("Browser")) && (grid = find_child<W_Preview>(w)); },
           [&] { click_cell(5, nullptr); })
        .then([&] { return selected_are({5}); }, [&] { click_cell(2, "ctrl"); })
        .then(
            [&] {
                return selected_are({2, 5});
            },
            [&] { click_cell(6, "ctrl"); })
        .then(
            [&] {
                // The state of the broken picture is final only when no thumbnail is pending, so
                // the checks wait for that.
                return selected_are({2, 5, 6}) && grid->pending() == 0;
            },
            [&] {
                // Six saved pictures and the broken one.
                EXPECT_EQ(grid->count(), 7);
                EXPECT_EQ(grid->item(0).state, PreviewItem::kFailed);
                Fl_Button* open = nullptr;
                // Widgets may have no label, and a std::string can't be made from null, hence the
                // test before the comparison.
                for (int i = 0; i < w->children(); ++i)
                    if (w->child(i)->label() && std::string(w->child(i)->label()) == "Open")
                        open = static_cast<Fl_Button*>(w->child(i));
                ASSERT_NE(open, nullptr);
                testing::real_click(w, open->x() + open->w() / 2, open->y() + open->h() / 2);
            });
    // If a step never comes true, the window's callback is run as if the user closed it; the test
    // then fails at finished() below.
    s.on_timeout = [&] {
        if (Fl_Window* b = window_titled("Browser")) b->do_callback();
    };
    // Must come before browse(): the script works the dialog while browse() is running, and the
    // lines after it expect a finished script and a closed window.
    s.start();
    mw_->browse();
    EXPECT_TRUE(s.finished());
    // Clicked were cells 5, 2 and 6, opened are 2, 5 and 6: the grid's order counts, not the order
    // of the clicks. With cell 0 broken, these are b1, b4 and b5.
    ASSERT_EQ(mw_->count(), 3);
    EXPECT_STREQ(mw_->images[0]->get_attr("Name"), "b1.bmp");
    EXPECT_STREQ(mw_->images[1]->get_attr("Name"), "b4.png");
    EXPECT_STREQ(mw_->images[2]->get_attr("Name"), "b5.bmp");
    // b5 was made 10 + 5 wide, so the picture itself was loaded and not just its name.
    EXPECT_EQ(mw_->images[2]->width(), 15);
    EXPECT_EQ(window_titled("Browser"), nullptr);
}

// Walks the groups with a stack instead of recursion and returns null when no menu button has
// exactly this label.
Fl_Menu_Button* popup(Fl_Window* w, const char* label) {
    std::vector<Fl_Group*> groups{w};
    while (!groups.empty()) {
        Fl_Group* g = groups.back();
        groups.pop_back();
        for (int i = 0; i < g->children(); ++i) {
            Fl_Widget* c = g->child(i);
            if (auto* m = dynamic_cast<Fl_Menu_Button*>(c); m && m->label() && std::string(m->label()) == label)
                return m;
            if (c->as_group()) groups.push_back(c->as_group());
        }
    }
    return nullptr;
}

// The Options order and the speed bar's buttons outlive one dialog: the Directory keeps the order (the menu
// shows "Name" again), the preferences keep the buttons.
TEST_F(BrowserTest, OrderAndSpeedButtonsCarryOverToTheNextDialog) {
    // The preferences live in the test's own folder, and both dialogs get this root: that is how
    // the removed button reaches the second one.
    Fl_Preferences root(dir_.path().c_str(), "test", "browser");
    Directory& d = *mw_->directory;
    ASSERT_TRUE(d.cd(dir_.path().c_str()));
    {
        // The block ends the first dialog before the second is made, because the buttons are saved
        // on destruction.
        BrowserDialog first(&d, &root);
        Fl_Menu_Button* options = popup(first.window, "Options");
        ASSERT_NE(options, nullptr);
        // picked() does what a user's choice does: it changes the tick and then runs the item's
        // callback, which writes to the Directory.
        options->picked(options->find_item("Order by/Extension"));
        EXPECT_EQ(d.sort_code, Directory::kByExtension);
        options->picked(options->find_item("Order by/Backwards"));
        EXPECT_TRUE(d.backwards);
        first.speedbar->remove_at(2);  // Floppy
    }
    BrowserDialog second(&d, &root);
    Fl_Menu_Button* options = popup(second.window, "Options");
    EXPECT_EQ(d.sort_code, Directory::kByExtension);
    EXPECT_TRUE(options->find_item("Order by/Name")->value());
    EXPECT_FALSE(options->find_item("Order by/Extension")->value());
    EXPECT_TRUE(options->find_item("Order by/Backwards")->value());
    // One of four buttons is gone, and CD-ROM has moved from place 3 to 2.
    ASSERT_EQ(second.speedbar->count(), 3);
    EXPECT_EQ(second.speedbar->button(2).name, "CD-ROM");
    // The ticks sit in a static table that outlives this test, so Backwards is switched off
    // through the menu, which clears tick and Directory together. For the order, "Name" is ticked
    // already and only the Directory needs setting.
    options->picked(options->find_item("Order by/Backwards"));
    EXPECT_FALSE(d.backwards);
    d.sort_code = Directory::kByName;
}

// The Open/Save dialog carries the speed bar with the buttons the Browser kept, the folder tree on the current
// folder, and an Options menu whose ticks are its own (one table per kind of dialog).
TEST_F(BrowserTest, TheFileDialogHasTheSpeedBarTheTreeAndOptionsOfItsOwn) {
    Fl_Preferences root(dir_.path().c_str(), "test", "browser");
    testing::write_file(dir_.file(".hidden.png"), "");
    testing::write_file(dir_.file("shown.png"), "");
    Directory& d = *mw_->directory;
    ASSERT_TRUE(d.cd(dir_.path().c_str()));
    {
        BrowserDialog browser(&d, &root);
        // Saved when the block ends; the file dialog then loads the remaining three from the same
        // root, with Floppy still at 2.
        browser.speedbar->remove_at(3);  // CD-ROM
    }
    FileDialog dialog(&d, "Open file ...", "Open", &root);
    ASSERT_EQ(dialog.speedbar->count(), 3);
    EXPECT_EQ(dialog.speedbar->button(2).name, "Floppy");
    // The last part of the path: "/tmp/abc" gives "abc".
    const std::string folder = dir_.path().substr(dir_.path().rfind('/') + 1);
    ASSERT_NE(dialog.tree->selected(), nullptr);
    EXPECT_EQ(static_cast<TreeTextItem*>(dialog.tree->selected())->text(), folder);
    // Taken before the toggle, so that other files in the folder don't matter: only the one hidden
    // file may be added.
    const int shown = dialog.list->count();
    Fl_Menu_Button* options = popup(dialog.window, "Options");
    ASSERT_NE(options, nullptr);
    options->picked(options->find_item("Show hidden files"));
    EXPECT_EQ(dialog.list->count(), shown + 1);
    {
        // The Directory is showing hidden files at this moment, yet the Browser's tick is off,
        // since it reads its own table.
        BrowserDialog browser(&d, &root);
        EXPECT_FALSE(popup(browser.window, "Options")->find_item("Show hidden files")->value());
    }
    // Clears the tick in the static table as well as the Directory's flag, for the dialogs made
    // later.
    options->picked(options->find_item("Show hidden files"));
    EXPECT_FALSE(d.show_hidden);
}

}  // namespace
}  // namespace paint
