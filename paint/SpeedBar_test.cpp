// The speed bar: its default buttons, keeping them in the preferences, editing and moving them, and
// pressing them with real clicks (the name question of "New" answered and cancelled).
#include "paint/GuiTest.h"
#include "paint/SpeedBar.h"

#include "paint/TestDir.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Preferences.H>
#include <FL/Fl_Window.H>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace paint {
namespace {

using paint::testing::Script;
using paint::testing::TestDir;

// The button names from left to right, so order and content can be compared in one expectation.
std::vector<std::string> names(const Speedbar& bar) {
    std::vector<std::string> out;
    for (int i = 0; i < bar.count(); ++i) out.push_back(bar.button(i).name);
    return out;
}

// The "Button%d" groups of a preferences file, by name.
std::vector<std::string> stored(const std::string& folder) {
    // Opens the preferences afresh to see what reached the disk. Callers first destroy the window,
    // which makes the bar save, and then root_, so no older copy is in use.
    Fl_Preferences root(folder.c_str(), "test", "speedbar");
    Fl_Preferences group(root, "Speedbar");
    std::vector<std::string> out;
    // Counting stops at the first missing number, so a gap in the numbering would show up as a
    // shorter list.
    for (int i = 0; group.groupExists(("Button" + std::to_string(i)).c_str()); ++i) {
        Fl_Preferences b(group, ("Button" + std::to_string(i)).c_str());
        char* name = nullptr;
        b.get("Name", name, "");
        out.push_back(name);
        std::free(name);
    }
    return out;
}

// Each test gets its own folder, directory and listener list. Tests keep the window in a local
// variable, so the bar is destroyed and saves before root_ and the folder go.
class SpeedbarTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(paint::testing::open_private_display()); }
    // A bar loaded from the test's preferences, in a window.
    std::unique_ptr<Fl_Window> window_with_bar(Speedbar*& bar) {
        // A new window is the current group until end(), which makes the bar its child. The window
        // therefore owns the bar, and the caller's pointer is dead once the window is reset.
        auto win = std::make_unique<Fl_Window>(400, 100, "Bar");
        bar = new Speedbar(5, 4, 390, 84);
        win->end();
        root_ = std::make_unique<Fl_Preferences>(t_.path().c_str(), "test", "speedbar");
        bar->load(root_.get());
        bar->set_directory(&dir_);
        bar->set_changed_list(&changes_);
        return win;
    }
    TestDir t_;
    Directory dir_;
    CallbackList changes_;
    std::unique_ptr<Fl_Preferences> root_;
};

// Goes through three windows over the same preferences: the defaults are written, one button is
// removed, and the shortened bar is read back.
TEST_F(SpeedbarTest, DefaultsAreKeptAndARemovedButtonLeavesNoGap) {
    Speedbar* bar = nullptr;
    auto win = window_with_bar(bar);
    EXPECT_EQ(names(*bar), (std::vector<std::string>{"Home", "New", "Floppy", "CD-ROM"}));
    EXPECT_EQ(bar->button(1).command, "mkdir $?");
    EXPECT_EQ(bar->button(1).dir, "$?");
    EXPECT_EQ(bar->button(0).dir, "~");
    EXPECT_NE(bar->button(3).button->image(), nullptr);  // the built-in icon
    // Destroying the window runs the bar's destructor and with it save. The preferences root must
    // still exist at this moment, so it is reset afterwards.
    win.reset();                                         // the bar saves as it goes
    root_.reset();
    EXPECT_EQ(stored(t_.path()), (std::vector<std::string>{"Home", "New", "Floppy", "CD-ROM"}));

    win = window_with_bar(bar);
    bar->remove_at(2);
    bar->remove_at(7);  // beyond the last: nothing
    EXPECT_EQ(names(*bar), (std::vector<std::string>{"Home", "New", "CD-ROM"}));
    // The old fourth button has closed up to its neighbour, exactly one button width of 64 away.
    EXPECT_EQ(bar->button(2).button->x(), bar->button(1).button->x() + 64);
    win.reset();
    root_.reset();
    EXPECT_EQ(stored(t_.path()), (std::vector<std::string>{"Home", "New", "CD-ROM"}));
    win = window_with_bar(bar);
    EXPECT_EQ(names(*bar), (std::vector<std::string>{"Home", "New", "CD-ROM"}));
    EXPECT_EQ(bar->button(2).icon, "dir-cdrom");
}

// Checks both edges of a button and the two ends of the row, where moves must leave the order
// alone.
TEST_F(SpeedbarTest, MouseIndexAndMovesStopAtTheEnds) {
    Speedbar* bar = nullptr;
    auto win = window_with_bar(bar);
    struct Case {
        int x, index;
    } cases[] = {{4, -1}, {5, 0}, {68, 0}, {69, 1}, {5 + 64 * 3 + 10, 3}, {390, 4}};
    for (const Case& c : cases) EXPECT_EQ(bar->index_at(c.x), c.index) << c.x;
    // The first button cannot go left nor the last one right.
    bar->move_left_at(0);
    bar->move_right_at(3);
    EXPECT_EQ(names(*bar), (std::vector<std::string>{"Home", "New", "Floppy", "CD-ROM"}));
    bar->move_right_at(0);
    EXPECT_EQ(names(*bar), (std::vector<std::string>{"New", "Home", "Floppy", "CD-ROM"}));
    // The moved button has also been placed anew: index 0 starts right after the box's border.
    EXPECT_EQ(bar->button(0).button->x(), 5 + Fl::box_dx(bar->box()));
    bar->move_left_at(3);
    EXPECT_EQ(names(*bar), (std::vector<std::string>{"New", "Home", "CD-ROM", "Floppy"}));
}

// The other shown window: the question or dialog the bar opened.
Fl_Window* other_window(Fl_Window* own) {
    // Windows that exist but are not yet viewable are passed over, so the script neither types nor
    // clicks before the question is on screen.
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
        if (w != own && paint::testing::viewable(w)) return w;
    return nullptr;
}

TEST_F(SpeedbarTest, NewAsksForANameAndCancelChangesNothing) {
    mkdir(t_.file("pics").c_str(), 0755);
    // The question is answered with the bare name "pics", which is relative, so the directory has
    // to start in the parent folder.
    ASSERT_TRUE(dir_.cd(t_.path().c_str()));
    Speedbar* bar = nullptr;
    auto win = window_with_bar(bar);
    int heard = 0;
    void* sender = nullptr;
    struct Ear {
        int* heard;
        void** sender;
    } ear{&heard, &sender};
    // The lambda captures nothing, so it can serve as a plain function pointer; the counters reach
    // it through the data pointer to ear.
    changes_.add(
        [](void* data, void* s) {
            auto* e = static_cast<Ear*>(data);
            ++*e->heard;
            *e->sender = s;
        },
        &ear);
    win->show();
    ASSERT_TRUE(paint::testing::wait_for([&] { return paint::testing::viewable(win.get()); }));
    Fl_Button* news = bar->button(1).button;
    // Taken once, relative to the window. The script never moves or edits a button, so the same
    // point serves both clicks.
    const int nx = news->x() + news->w() / 2, ny = news->y() + news->h() / 2;

    // Each step waits for the effect of the one before. The second click comes after the listener
    // was called, which happens once the question is closed and the directory changed, and the
    // last step waits for the cancelled question to vanish.
    Script s;
    Fl_Window* question = nullptr;
    s.then([&] { paint::testing::real_click(win.get(), nx, ny); })
        .then([&] { return (question = other_window(win.get())) != nullptr; },
              [&] {
                  paint::testing::real_type(question, "pics");
                  paint::testing::real_keys(question, "Return");
              })
        .then([&] { return heard == 1; }, [&] { paint::testing::real_click(win.get(), nx, ny); })
        .then([&] { return (question = other_window(win.get())) != nullptr; },
              [&] { paint::testing::real_keys(question, "Escape"); })
        .then([&] { return other_window(win.get()) == nullptr; }, [] {});
    // A question left open would hold its own loop for ever: a failed step closes it.
    s.on_timeout = [&] {
        if (Fl_Window* q = other_window(win.get())) q->hide();
    };
    s.start();
    // The clicks are handled in here: the first one opens the question, whose own loop then runs
    // inside this wait.
    ASSERT_TRUE(paint::testing::wait_for([&] { return s.finished() || s.timed_out(); }));
    ASSERT_FALSE(s.timed_out());
    EXPECT_EQ(std::string(dir_.path()), t_.file("pics"));
    // The bar passes itself to the listeners, which tells them who made the change.
    EXPECT_EQ(sender, bar);
    EXPECT_EQ(heard, 1);  // the cancelled press changed nothing
}

TEST_F(SpeedbarTest, InsertAfterTheLastNamesTheButtonAfterTheFolderAndEditCancelKeepsIt) {
    mkdir(t_.file("holiday").c_str(), 0755);
    ASSERT_TRUE(dir_.cd(t_.file("holiday").c_str()));
    Speedbar* bar = nullptr;
    auto win = window_with_bar(bar);
    win->show();
    ASSERT_TRUE(paint::testing::wait_for([&] { return paint::testing::viewable(win.get()); }));
    // Prepares one key press for the next "Speedbutton params" dialog. The caller must hold the
    // returned script until the dialog has closed, since its steps run during the dialog's loop.
    auto answer = [&](const char* keys) {
        auto s = std::make_unique<Script>();
        s->then(
            [] {
                // The title lookup is tested first, because there is no such window until the
                // dialog opens.
                return paint::testing::window_titled("Speedbutton params") &&
                       paint::testing::viewable(paint::testing::window_titled("Speedbutton params"));
            },
            [keys] { paint::testing::real_keys(paint::testing::window_titled("Speedbutton params"), keys); });
        s->start();
        return s;
    };
    {
        auto s = answer("Return");
        // Position 390 gives the count, 4, so the button is appended. The call returns after
        // Return has pressed OK, which is why the script must be finished on the next line.
        bar->insert_at(bar->index_at(390));  // right of the last button
        EXPECT_TRUE(s->finished());
    }
    ASSERT_EQ(bar->count(), 5);
    EXPECT_EQ(bar->button(4).name, "holiday");
    EXPECT_EQ(bar->button(4).icon, "dir");
    EXPECT_EQ(bar->button(4).dir, t_.file("holiday"));
    EXPECT_EQ(bar->button(4).button->x(), bar->button(3).button->x() + 64);
    {
        auto s = answer("Escape");
        // A record that belongs to no bar will do, since the dialog works on its four texts.
        // Escape must leave them as they were.
        SpeedButton copy{"x", "y", "z", "w"};
        EXPECT_FALSE(edit_speed_button(copy));
        EXPECT_EQ(copy.name, "x");
        EXPECT_EQ(copy.dir, "w");
    }
    // Pressing the new button goes to its folder.
    ASSERT_TRUE(dir_.cd(t_.path().c_str()));
    // The dir text has no "$?" in it, so this press asks nothing and needs no script.
    bar->press(4);
    EXPECT_EQ(std::string(dir_.path()), t_.file("holiday"));
}

}  // namespace
}  // namespace paint
