// The main window in this process on a private X server: the image list, the closing question and its
// answers, new images, the roll command and the open dialog, driven by real clicks and keys.
#include "paint/GuiTest.h"
#include "paint/MainWindow.h"

#include "paint/FileDialog.h"
#include "paint/FileWidgets.h"
#include "paint/ImageFormat.h"
#include "paint/TestDir.h"
#include "paint/Transform.h"
#include "paint/UiTools.h"
#include "paint/Undo.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Output.H>
#include <FL/fl_draw.H>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace paint {
namespace {

using testing::Script;
using testing::viewable;
using testing::window_titled;

// Searches depth first in child order and gives the first match, or null. Labels are compared as
// raw strings, so the marks count: a button shown as "Save & Close" is found only as "Save &&
// Close".
Fl_Button* button_in(Fl_Group* g, const char* label) {
    for (int i = 0; i < g->children(); ++i) {
        Fl_Widget* c = g->child(i);
        if (c->label() && std::strcmp(c->label(), label) == 0) {
            if (auto* b = dynamic_cast<Fl_Button*>(c)) return b;
        }
        // A child that matched by label but is no button still gets searched here if it is a
        // group.
        if (Fl_Group* inner = c->as_group())
            if (Fl_Button* b = button_in(inner, label)) return b;
    }
    return nullptr;
}

// Steps that wait for the window titled title, click its button labelled label and wait for the window to
// go (the next question may have the same title).
void answer(Script& s, const char* title, const char* label) {
    // Both steps run after this function has returned, so they hold the slot for the tracker by
    // shared pointer: the first step fills it and the second reads it.
    auto gone = std::make_shared<std::unique_ptr<Fl_Widget_Tracker>>();
    s.then([=] { return viewable(window_titled(title)); },
           [=] {
               // The tracker is made before the click, because the click may delete the window. It
               // follows this very window, so a second one with the same title is not mistaken for
               // it.
               Fl_Window* w = window_titled(title);
               *gone = std::make_unique<Fl_Widget_Tracker>(w);
               Fl_Button* b = button_in(w, label);
               // A failed ASSERT leaves only this step's function; the script itself is not ended
               // by it.
               ASSERT_NE(b, nullptr) << title << " / " << label;
               // Children of a plain group have coordinates relative to the window, so the centre
               // needs no offset for the nesting.
               testing::real_click(w, b->x() + b->w() / 2, b->y() + b->h() / 2);
           });
    // A window can go by being deleted or merely hidden. deleted() must be asked first, as the
    // tracker's widget() is null after a deletion.
    s.then([=] { return !*gone || (*gone)->deleted() || !(*gone)->widget()->visible(); }, [] {});
}

// Gives each test a main window from the base fixture, a temporary folder and a script of steps. A
// script does nothing until start(), and its steps run while events are handled, so a test either
// enters a call that loops or uses wait_for.
class MainWindowTest : public testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        fl_font(FL_TIMES, 14);
    }
    // The image is handed to the main window and the tests do not delete it. The flag is set
    // explicitly either way, since it decides whether closing asks a question.
    Image* add_image(const char* name, bool modified = false) {
        Image* image = new Image(8, 8);
        image->set_attr("Name", name);
        image->set_modified(modified);
        mw_->add(image);
        return image;
    }
    // Reads the item array of the "&Views" submenu from its user data. Call it again after each
    // change of the list instead of keeping the pointer, as the array may have been rebuilt.
    const Fl_Menu_Item* views() {
        return static_cast<const Fl_Menu_Item*>(mw_->menu->find_item("&Views")->user_data());
    }
    paint::testing::TestDir dir_;
    Script script_;
};

// With a, b and c open and index 1 selected, closing b moves c from index 2 to 1. The list, the
// canvas and the menu must all agree on c afterwards.
TEST_F(MainWindowTest, ClosingTheMiddleOfThreeMakesTheLastCurrent) {
    add_image("a");
    add_image("b");
    Image* c = add_image("c");
    mw_->rebuild_views();
    EXPECT_STREQ(views()[2].label(), "c");
    EXPECT_TRUE(views()[2].value());
    mw_->select(1);
    EXPECT_TRUE(mw_->close_image());
    EXPECT_EQ(mw_->count(), 2);
    EXPECT_EQ(mw_->current(), c);
    EXPECT_EQ(mw_->canvas->image(), c);
    EXPECT_STREQ(views()[0].label(), "a");
    EXPECT_STREQ(views()[1].label(), "c");
    // A null label ends a menu array, so this shows that the menu shrank to two entries.
    EXPECT_EQ(views()[2].label(), nullptr);
}

// Quitting starts from the current image, so "second" is asked about before "first". The cancel
// must keep both "first" and the window, and a second quit must then succeed.
TEST_F(MainWindowTest, QuittingAsksForEachChangedImageAndCancelKeepsTheRest) {
    Image* first = add_image("first", true);
    add_image("second", true);
    // The close box ends the run loop; "Close" for the current (second) image, "Cancel" for the first.
    script_.then([] { Fl::handle(FL_CLOSE, window_titled("Korvadine")); });
    answer(script_, "Image was changed", "Close");
    answer(script_, "Image was changed", "Cancel");
    // Waits until the cancelled question is gone with one image left. Clearing the flag lets the
    // next close pass without a question, which is what makes run() return below.
    script_.then([&] { return !window_titled("Image was changed") && mw_->count() == 1; },
                 [&] {
                     EXPECT_EQ(mw_->current(), first);
                     EXPECT_TRUE(mw_->window->shown());
                     first->set_modified(false);
                     Fl::handle(FL_CLOSE, mw_->window);
                 });
    script_.start();
    mw_->run();
    EXPECT_TRUE(testing::wait_for([&] { return script_.finished(); }));
    EXPECT_EQ(mw_->count(), 0);
}

// The "File" attribute supplies the path, so the button can write without asking for a name.
// Loading the file again proves that the changed pixel reached the disk before the image was
// closed.
TEST_F(MainWindowTest, SaveAndCloseWritesTheFileAndClosesTheImage) {
    const std::string path = dir_.file("kept.bmp");
    Image* image = add_image("kept", true);
    image->set_attr("File", path.c_str());
    *image->pixel(1, 1) = 0x00102030;
    answer(script_, "Image was changed", "Save && Close");
    script_.start();
    EXPECT_TRUE(mw_->close_image());
    EXPECT_EQ(mw_->count(), 0);
    std::string error;
    std::unique_ptr<Image> back(load_image(path.c_str(), "*", &error));
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(*back->pixel(1, 1), 0x00102030u);
}

TEST_F(MainWindowTest, AFailedSaveKeepsTheImageOpenAndChanged) {
    Image* image = add_image("lost?", true);
    // The folder is never created, so the file cannot be opened for writing and the error box
    // follows the question.
    image->set_attr("File", dir_.file("no-such-folder/x.png").c_str());
    answer(script_, "Image was changed", "Save && Close");
    answer(script_, "Error while opening file", "OK");
    script_.start();
    EXPECT_FALSE(mw_->close_image());
    // close_image can return before the script has seen the error box go, so the remaining step
    // gets its turn here.
    EXPECT_TRUE(testing::wait_for([&] { return script_.finished(); }));
    EXPECT_EQ(mw_->current(), image);
    EXPECT_TRUE(image->modified());
}

// The first save has no "File" attribute and must leave the flag set; the second has one and must
// clear it.
TEST_F(MainWindowTest, SaveWithoutAFileNameSaysSoAndSaveClearsTheFlag) {
    Image* image = add_image("unnamed", true);
    answer(script_, "No filename !", "OK");
    script_.start();
    mw_->save();
    EXPECT_TRUE(testing::wait_for([&] { return script_.finished(); }));
    EXPECT_TRUE(image->modified());
    image->set_attr("File", dir_.file("named.xpm").c_str());
    mw_->save();
    EXPECT_FALSE(image->modified());
    EXPECT_FALSE(paint::testing::read_file(dir_.file("named.xpm")).empty());
}

// Called by the toolkit whenever it handles events: while a save runs, only from the save's progress.
struct SaveWatch {
    MainWindow* mw = nullptr;
    int checks = 0;
    std::string status;
    bool shown_after_close = false;
    static void check(void* data) {
        auto* w = static_cast<SaveWatch*>(data);
        // Only the first call acts and later ones just count. The counter goes up before any event
        // is sent, so a check run from inside those events returns here at once.
        if (w->checks++ > 0) return;
        // The field's text may be null, which a std::string cannot be built from.
        w->status = w->mw->status->value() ? w->mw->status->value() : "";
        // A close and the undo key sent now are dropped: the picture being written must stay as it is.
        Fl::handle(FL_CLOSE, w->mw->window);
        // Shortcut handling reads the key and modifiers from these globals, so they are set before
        // the event. The state is cleared afterwards, or Ctrl would seem held for later events.
        Fl::e_keysym = 'z';
        Fl::e_state = FL_CTRL;
        Fl::handle(FL_SHORTCUT, w->mw->window);
        Fl::e_state = 0;
        w->shown_after_close = w->mw->window->shown();
    }
};

// Noise compresses badly, which keeps the PNG writer busy long enough for progress to be reported.
TEST_F(MainWindowTest, ALargeSaveShowsItsProgressAndIgnoresInputMeanwhile) {
    const std::string path = dir_.file("large.png");
    auto* image = new Image(1200, 1200);
    uint32_t seed = 7;
    // The unsigned product wraps, which is well defined: seed 7 becomes 3429651764, and dropping
    // its low 8 bits gives the pixel 13397077. The mask keeps the top byte zero.
    for (int i = 0; i < 1200 * 1200; ++i) image->pixels()[i] = (seed = seed * 1103515245 + 12345) >> 8 & 0xFFFFFF;
    // Copied before the save, to compare with both the written file and the picture still in
    // memory.
    const std::vector<Pixel> pixels(image->pixels(), image->pixels() + 1200 * 1200);
    image->set_attr("Name", "large");
    image->set_attr("File", path.c_str());
    // An undo would roll the picture: the shortcut sent during the save must not reach it.
    image->push_undo(new ActionUndo(roll_image, 1, 0));
    mw_->add(image);
    // A known text, so that the test can tell whether the save puts the old status back.
    mw_->status->value("1:1");
    SaveWatch watch{mw_.get()};
    // Registered around the save alone, so each counted call comes from within it. It must be
    // removed again because watch is a local.
    Fl::add_check(SaveWatch::check, &watch);
    mw_->save();
    Fl::remove_check(SaveWatch::check, &watch);
    EXPECT_GT(watch.checks, 0) << "the toolkit never ran while the picture was written";
    // With a start of 0, rfind can match only at the front, so this tests for a prefix.
    EXPECT_EQ(watch.status.rfind("Saving ", 0), 0u) << watch.status;
    EXPECT_TRUE(watch.shown_after_close);
    EXPECT_STREQ(mw_->status->value(), "1:1");
    EXPECT_FALSE(image->modified());
    ASSERT_EQ(mw_->current(), image);
    std::string error;
    std::unique_ptr<Image> back(load_image(path.c_str(), "*", &error));
    ASSERT_NE(back, nullptr) << error;
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), back->pixels()));
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), image->pixels())) << "the key reached the editor";
}

TEST_F(MainWindowTest, NewAsksAgainForAZeroSizeAndCancelMakesNothing) {
    int shown = 0;
    auto size_window = [&] { return viewable(window_titled("Size of new image ?")); };
    script_.then(size_window, [&] {
        ++shown;
        Fl_Window* w = window_titled("Size of new image ?");
        // The cast relies on the width field being the dialog's first child.
        auto* width = static_cast<Pattern_Input*>(w->child(0));
        width->take_focus();
        // Puts the cursor at 0 and the mark at the end, so the typed "0" replaces the whole text
        // instead of adding to it.
        width->position(0, width->size());
        testing::real_type(w, "0");
    });
    // Typed keys arrive later through the X server. Waiting for the field to turn invalid keeps
    // Return from overtaking the "0".
    script_.then(
        [] {
            auto* w = window_titled("Size of new image ?");
            return w && !static_cast<Pattern_Input*>(w->child(0))->valid();
        },
        [] {
            Fl_Window* w = window_titled("Size of new image ?");
            testing::real_keys(w, "Return");
        });
    // Shown again after "&OK" with the invalid field: the window is the same, kept shown between the runs
    // only if the dialog loops; a click on "&Cancel" ends it.
    answer(script_, "Size of new image ?", "&Cancel");
    script_.start();
    mw_->new_image();
    EXPECT_TRUE(testing::wait_for([&] { return script_.finished(); }));
    EXPECT_EQ(mw_->count(), 0);
    EXPECT_EQ(shown, 1);
}

TEST_F(MainWindowTest, NewMakesAWhiteImageOfTheAskedSize) {
    // The fields are left untouched, so the 400 x 320 expected below is the dialog's own default.
    answer(script_, "Size of new image ?", "&OK");
    script_.start();
    mw_->new_image();
    ASSERT_EQ(mw_->count(), 1);
    EXPECT_EQ(mw_->current()->width(), 400);
    EXPECT_EQ(mw_->current()->height(), 320);
    EXPECT_STREQ(mw_->current()->get_attr("Name"), "New Image");
    EXPECT_TRUE(mw_->current()->modified());
}

TEST_F(MainWindowTest, RollLeavesNoToolButtonChosenUntilAnotherTool) {
    add_image("r");
    mw_->roll();
    EXPECT_NE(dynamic_cast<ToolRoll*>(mw_->canvas->tool()), nullptr);
    // Roll has no button of its own here, so a button left pressed would show a tool that is not
    // in use.
    for (Fl_Button* b : mw_->tool_buttons) EXPECT_EQ(b->value(), 0);
    Fl_Button* line = mw_->tool_buttons[1];
    testing::real_click(mw_->window, line->x() + 16, line->y() + 16);
    // The click is delivered as a real event, so the tool changes only once the loop has run.
    ASSERT_TRUE(testing::wait_for([&] { return dynamic_cast<ToolLine*>(mw_->canvas->tool()) != nullptr; }));
    EXPECT_EQ(line->value(), 1);
}

TEST_F(MainWindowTest, CtrlOOpensTheOpenDialogAndOpensTheTypedFile) {
    const std::string path = dir_.file("p.bmp");
    {
        Image image(5, 4);
        ASSERT_TRUE(save_image(&image, path.c_str(), "*"));
    }
    // The typed name has no folder and is looked up in the current directory, so that must be the
    // test's folder.
    ASSERT_TRUE(mw_->directory->cd(dir_.path().c_str()));
    script_.then([&] { testing::real_keys(mw_->window, "ctrl+o"); });
    script_.then([] { return viewable(window_titled("Open file ...")); },
                 [&] {
                     Fl_Window* w = window_titled("Open file ...");
                     EXPECT_EQ(window_titled("Browser"), nullptr);
                     testing::real_type(w, "p.bmp");
                 });
    answer(script_, "Open file ...", "Open");
    script_.start();
    // The file is opened after the dialog has ended, so the test waits for the image and not for
    // the end of the script.
    ASSERT_TRUE(testing::wait_for([&] { return mw_->count() == 1; }));
    EXPECT_EQ(mw_->current()->width(), 5);
    EXPECT_STREQ(mw_->current()->get_attr("Name"), "p.bmp");
    EXPECT_STREQ(views()[0].label(), "p.bmp");
}

// Open through a missing folder: the dialog ends with the typed name, which does not open, and the folder is left
// at the deepest one of the path that exists, as the status line says.
TEST_F(MainWindowTest, OpenThroughAMissingFolderSaysWhereTheFolderIsLeft) {
    // Only "pics" exists; "gone" below it does not, so "pics" is the deepest folder that can be
    // reached.
    ASSERT_EQ(mkdir(dir_.file("pics").c_str(), 0755), 0);
    const std::string typed = dir_.file("pics/gone/p.bmp");
    // One step finds these and later steps use them by reference, so they must live until the wait
    // at the end of the test.
    Fl_Window* w = nullptr;
    FileInputBox* entry = nullptr;
    script_.then([&] { testing::real_keys(mw_->window, "ctrl+o"); });
    script_.then(
        [&] {
            if (!viewable(w = window_titled("Open file ..."))) return false;
            for (int i = 0; i < w->children() && !entry; ++i) entry = dynamic_cast<FileInputBox*>(w->child(i));
            return entry != nullptr;
        },
        [&] { testing::real_keys(w, "shift+Home"); });  // the cursor starts at the end: all of it is selected
    // Cursor at 0 and mark at the end mean that all the old text is selected and typing will
    // replace it.
    script_.then([&] { return std::min(entry->mark(), entry->position()) == 0 && entry->mark() == entry->size(); },
                 [&] { testing::real_type(w, typed); });
    // Return is held back until the whole path has arrived, or a cut-off name would be submitted.
    script_.then([&] { return entry->value() == typed; }, [&] { testing::real_keys(w, "Return"); });
    answer(script_, "Error while opening file", "OK");
    script_.start();
    ASSERT_TRUE(testing::wait_for([&] { return script_.finished() && !window_titled("Error while opening file"); }));
    EXPECT_EQ(mw_->count(), 0);
    EXPECT_EQ(std::string(mw_->directory->path()), dir_.file("pics"));
    EXPECT_EQ(std::string(mw_->status->value()), "In " + dir_.file("pics") + ", no folder \"gone\"");
}

TEST_F(MainWindowTest, EditCommandsActOnTheCurrentImageAndUndo) {
    Image* image = new Image(6, 3);
    image->set_modified(false);
    mw_->add(image);
    // A quarter turn swaps 6 x 3 to 3 x 6, so the sizes alone show whether the edit and its undo
    // took place.
    mw_->edit(rotate_left);
    EXPECT_EQ(image->width(), 3);
    EXPECT_EQ(image->height(), 6);
    mw_->undo();
    EXPECT_EQ(image->width(), 6);
    mw_->remove(image);
    mw_->edit(rotate_left);  // no image: nothing happens
    mw_->undo();
    EXPECT_EQ(mw_->canvas->image(), nullptr);
}

}  // namespace
}  // namespace paint
