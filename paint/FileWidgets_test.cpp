// The number-field patterns, the path entry's folder changes and completion, and the file list.
#include "paint/GuiTest.h"
#include "paint/FileWidgets.h"

#include "paint/TestDir.h"

#include <FL/Fl_Output.H>
#include <FL/Fl_Window.H>

#include <sys/stat.h>

#include <cstring>

#include <string>

namespace paint {
namespace {

using paint::testing::TestDir;
using paint::testing::write_file;

// Bounds are probed from both sides: for "%]0,65535]d", 0 fails because 0 > 0 is false, 1 and
// 65535 pass, and 65536 fails. "3x4" passes "%d x %d" because a blank in the pattern also stands
// for no blank at all. "%(0,255)d" fails because '(' opens no bounds and is read as an unknown
// conversion letter.
TEST(Pattern, NumbersBoundsBlanksAndLiterals) {
    struct Case {
        const char* pattern;
        const char* text;
        bool valid;
    } cases[] = {
        {"%]0,65535]d", "0", false},
        {"%]0,65535]d", "1", true},
        {"%]0,65535]d", "65535", true},
        {"%]0,65535]d", "65536", false},
        {"%]0,65535]d", " 12", true},
        {"%]0,65535]d", "12a", false},
        {"%]0,65535]d", "", false},
        {"%]0,1000]g", "0", false},
        {"%]0,1000]g", "0.5", true},
        {"%]0,1000]g", "1000", true},
        {"%]0,1000]g", "1000.5", false},
        {"%[0,10[d", "0", true},
        {"%[0,10[d", "10", false},
        {"%[/,10]d", "-99999", true},
        {"%[5,/d", "99999999", true},
        {"%[5,/d", "4", false},
        {"%d x %d", "3 x 4", true},
        {"%d x %d", "3x4", true},
        {"%d x %d", "3 y 4", false},
        {"%d", "-7", true},
        {"%d", "1.5", false},
        {"%f", "1.5", true},
        {"%e", "1e3", true},
        {"%%", "%", false},
        {"%(0,255)d", "12", false},
        {"abc", "abc", true},
        {"abc", "abcd", false},
        {"", "", true},
    };
    for (const Case& c : cases) EXPECT_EQ(pattern_matches(c.pattern, c.text), c.valid) << c.pattern << " / " << c.text;
}

// The death test runs the call in a child process, so the fatal error ends that one and not the
// test run.
TEST(Pattern, BoundsWithoutCommaAreFatal) { EXPECT_DEATH(pattern_matches("%[0]d", "1"), "Invalid pattern"); }

// A plain function pointer carries no state, so the count is global and the test sets it back to 0
// first.
int calls = 0;
void count_call(Fl_Widget*, void*) { ++calls; }

TEST(PatternInput, ColourValidityAndTheUserCallback) {
    Pattern_Input field(0, 0, 80, 24);
    field.set_callback(count_call);
    calls = 0;
    field.value("0");
    // The first check of "0" happens here, as value() only sets the text. It fails the low bound,
    // so the field turns red and the callback is not run.
    field.set_pattern("%]0,65535]d");
    EXPECT_FALSE(field.valid());
    EXPECT_EQ(field.textcolor(), FL_RED);
    EXPECT_EQ(calls, 0);
    field.value_check("12");
    EXPECT_TRUE(field.valid());
    EXPECT_EQ(field.textcolor(), FL_BLACK);
    EXPECT_EQ(calls, 1);
    field.value_printf_raw("%d", 0);  // shown as valid although it is not
    EXPECT_TRUE(field.valid());
    EXPECT_STREQ(field.value(), "0");
    EXPECT_EQ(calls, 1);
}

// A key as the toolkit delivers it to the focused widget.
int press(Fl_Widget& w, int key, const char* text = "", int state = 0) {
    // handle() reads the key from these static members, so they are filled by hand and the widget
    // is called directly, without the event loop. The text matters for keys that insert something.
    Fl::e_keysym = key;
    Fl::e_state = state;
    Fl::e_text = const_cast<char*>(text);
    Fl::e_length = static_cast<int>(std::strlen(text));
    return w.handle(FL_KEYBOARD);
}

// Listens on both lists. Paths are copied, since the sender's text may be gone once notify()
// returns, and null is recorded as "(none)".
struct Heard {
    int changes = 0;
    void* change_sender = nullptr;
    std::vector<std::string> selected;
    static void changed(void* self, void* sender) {
        auto* h = static_cast<Heard*>(self);
        ++h->changes;
        h->change_sender = sender;
    }
    static void picked(void* self, void* path) {
        static_cast<Heard*>(self)->selected.push_back(path ? static_cast<const char*>(path) : "(none)");
    }
};

// The window is declared after the two lists and so destroyed before them, which lets its child
// box_ take itself off lists that still exist. Each test gets its own fixture, so a folder change
// in one does not carry over to the next.
class PathEntry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(paint::testing::open_private_display());
        mkdir(t_.file("sub").c_str(), 0755);
        write_file(t_.file("abc1.bmp"), "");
        write_file(t_.file("abc2.bmp"), "");
        write_file(t_.file("zed.png"), "");
        ASSERT_TRUE(dir_.cd(t_.path().c_str()));
        changes_.add(Heard::changed, &heard_);
        selection_.add(Heard::picked, &heard_);
        box_ = new FileInputBox(0, 0, 300, 24);
        // box_ became a child because the window was still the open group; closing it keeps
        // widgets that a test makes later out of the window.
        win_.end();
        box_->set_directory(&dir_);
        box_->listen_changes(&changes_);
        box_->listen_selection(&selection_);
        win_.show();
        box_->take_focus();
    }
    // Built from the Directory's own path(), so the expected text matches however it spells the
    // test folder.
    std::string here(const std::string& rest = "") { return std::string(dir_.path()) + "/" + rest; }
    TestDir t_;
    Directory dir_;
    CallbackList changes_, selection_;
    Heard heard_;
    Fl_Window win_{300, 24};
    FileInputBox* box_;
};

// Four outcomes of the same search. "ab" finds two files and stops at "abc"; "z" finds one file
// and announces it; "su" finds one folder and enters it. By then the current folder is the empty
// "sub", so "nothing" finds no match and stays.
TEST_F(PathEntry, TabCompletesTheCommonBeginningAFileOrAFolder) {
    box_->value("ab");
    box_->position(2);
    EXPECT_EQ(press(*box_, FL_Tab), 1);
    EXPECT_EQ(std::string(box_->value()), here("abc"));
    box_->value("z");
    press(*box_, FL_Tab);
    EXPECT_EQ(std::string(box_->value()), here("zed.png"));
    ASSERT_FALSE(heard_.selected.empty());
    EXPECT_EQ(heard_.selected.back(), here("zed.png"));
    const std::string before = dir_.path();
    box_->value("/elsewhere/su");  // completion works in the current folder whatever the text says
    press(*box_, FL_Tab);
    EXPECT_EQ(std::string(dir_.path()), before + "/sub");
    EXPECT_EQ(std::string(box_->value()), before + "/sub/");
    EXPECT_EQ(heard_.change_sender, box_);
    box_->value("nothing");
    press(*box_, FL_Tab);
    EXPECT_STREQ(box_->value(), "nothing");
}

// A missing last name leaves the Directory where it was, so no change goes out and the typed text
// is announced once. The second Enter succeeds and is reported as a folder change instead.
TEST_F(PathEntry, EnterChangesFolderOrAnnouncesTheTypedName) {
    const std::string start = dir_.path();
    box_->value((start + "/missing").c_str());
    press(*box_, FL_Enter);
    EXPECT_EQ(std::string(dir_.path()), start);
    EXPECT_EQ(heard_.changes, 0);
    ASSERT_EQ(heard_.selected.size(), 1u);
    EXPECT_EQ(heard_.selected[0], start + "/missing");
    box_->value((start + "/sub").c_str());
    EXPECT_EQ(press(*box_, FL_Enter), 1);
    EXPECT_EQ(std::string(dir_.path()), start + "/sub");
    EXPECT_EQ(std::string(box_->value()), start + "/sub/");
    EXPECT_EQ(heard_.changes, 1);
    EXPECT_EQ(heard_.selected.size(), 1u);  // a successful Enter announces nothing
}

// A path through a missing folder leaves the Directory in the deepest folder of it that exists: the other widgets
// are told, the text stays as typed and the status line says so. A missing last name (a file still to be written)
// is no news.
TEST_F(PathEntry, EnterThroughAMissingFolderStopsInTheDeepestThatExistsAndSaysSo) {
    Fl_Output status(0, 0, 300, 16);
    box_->set_status(&status);
    const std::string start = dir_.path();
    const std::string typed = start + "/sub/missing/x.bmp";
    box_->value(typed.c_str());
    press(*box_, FL_Enter);
    EXPECT_EQ(std::string(dir_.path()), start + "/sub");
    EXPECT_EQ(heard_.changes, 1);
    EXPECT_EQ(heard_.change_sender, box_);
    EXPECT_EQ(std::string(box_->value()), typed);
    EXPECT_EQ(std::string(status.value()), "In " + start + "/sub, no folder \"missing\"");
    status.value("");
    box_->value((start + "/new.bmp").c_str());
    press(*box_, FL_Enter);
    EXPECT_EQ(std::string(dir_.path()), start);
    // Going back from "sub" to the start folder is a move, so it is announced although the Enter
    // failed on "new.bmp".
    EXPECT_EQ(heard_.changes, 2);
    EXPECT_STREQ(status.value(), "");
    box_->value("/");
    press(*box_, FL_Enter);
    box_->value("/no-such-folder-here/x.bmp");
    press(*box_, FL_Enter);
    // path() is empty at the root; the message writes "/" for it.
    EXPECT_STREQ(status.value(), "In /, no folder \"no-such-folder-here\"");
}

TEST_F(PathEntry, TypedSlashChangesFolderAndKeepsTheText) {
    const std::string start = dir_.path();
    box_->value("");
    box_->position(0);
    const std::string typed = start + "/sub";
    box_->value(typed.c_str());
    box_->position(box_->size());
    // The base class inserts the "/" from the event text, and the box then changes folder with the
    // full text.
    press(*box_, '/', "/");
    EXPECT_EQ(std::string(dir_.path()), start + "/sub");
    EXPECT_EQ(std::string(box_->value()), typed + "/");
    EXPECT_EQ(heard_.change_sender, box_);
    // Another sender's change shows the folder; a selection of none too.
    changes_.notify(nullptr);
    EXPECT_EQ(std::string(box_->value()), start + "/sub/");
    selection_.notify(const_cast<char*>("/x/y.png"));
    EXPECT_STREQ(box_->value(), "/x/y.png");
    selection_.notify(nullptr);
    EXPECT_EQ(std::string(box_->value()), start + "/sub/");
}

TEST_F(PathEntry, FileListListsRescansAndAnnouncesThePick) {
    auto* list = new FileBrowser(0, 0, 200, 200);
    list->listen_changes(&changes_);
    list->announce_to(&selection_);
    // Set before the Directory, so that the first rescan already uses it.
    list->set_pattern("*.bmp");
    list->set_directory(&dir_);
    ASSERT_EQ(list->count(), 2);
    EXPECT_STREQ(list->entry(1)->name, "abc1.bmp");
    list->set_pattern("*");
    EXPECT_EQ(list->count(), 2);  // no rescan until the folder changes
    changes_.notify(nullptr);
    EXPECT_EQ(list->count(), 4);
    // The item pointer is the index counted from 1. select() does not run the callback by itself
    // here, so the test does.
    list->select(reinterpret_cast<void*>(2));
    list->do_callback();
    ASSERT_FALSE(heard_.selected.empty());
    EXPECT_EQ(heard_.selected.back(), here("abc2.bmp"));
    EXPECT_EQ(std::string(box_->value()), here("abc2.bmp"));
    list->deselect();
    list->do_callback();
    EXPECT_EQ(heard_.selected.back(), "(none)");
    delete list;
    changes_.notify(nullptr);  // a deleted list is no longer told
}

}  // namespace
}  // namespace paint
