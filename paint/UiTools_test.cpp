// The modal loop, the icon registry and the question box, on a private X server with real clicks.
#include "paint/GuiTest.h"
#include "paint/UiTools.h"
#include "paint/ImageFormat.h"
#include "paint/MainWindow.h"
#include "paint/TestDir.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Preferences.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace paint {
namespace {

using testing::Script;
using testing::viewable;
using testing::window_titled;

// Looks at direct children only, which is enough for ask, as it puts its widgets straight into the
// window. Hidden buttons are found too, and round buttons count because they derive from
// Fl_Button. The label has to match exactly.
Fl_Button* button_labelled(Fl_Window* w, const char* label) {
    for (int i = 0; i < w->children(); ++i) {
        auto* b = dynamic_cast<Fl_Button*>(w->child(i));
        if (b && b->label() && std::strcmp(b->label(), label) == 0) return b;
    }
    return nullptr;
}

// Clicks the middle of the widget; a direct child's position is already relative to its window.
void click_on(Fl_Window* w, Fl_Widget* b) { testing::real_click(w, b->x() + b->w() / 2, b->y() + b->h() / 2); }

// Gives each test its own preferences in a fresh folder. set_ask_prefs hands the group over, so
// the fixture never deletes prefs_ itself: free_answers does, and it also empties the session
// lists, so no answer carries over into the next test.
class AskTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::open_private_display());
        // ask measures its texts in the current font, so one has to be set before the first
        // question.
        fl_font(FL_TIMES, 14);  // the program's font, as at start-up
        prefs_ = new Fl_Preferences(dir_.path().c_str(), "test", "questions");
        set_ask_prefs(prefs_);
    }
    void TearDown() override { free_answers(); }
    // Answers the question titled title by clicking the labelled widgets in turn.
    void answer_with(const char* title, std::vector<std::string> labels) {
        // Called before ask, because ask does not return until something is recorded. The steps
        // run later, inside its modal loop, when this function has returned; hence they copy title
        // and labels instead of referring to them.
        script_.then([=] { return viewable(window_titled(title)); },
                     [=, this] {
                         Fl_Window* w = window_titled(title);
                         window_ = w;
                         width_ = w->w();
                         for (const std::string& l : labels) {
                             Fl_Button* b = button_labelled(w, l.c_str());
                             ASSERT_NE(b, nullptr) << l;
                             click_on(w, b);
                         }
                     });

        script_.start();
    }
    paint::testing::TestDir dir_;
    Fl_Preferences* prefs_ = nullptr;
    Script script_;
    Fl_Window* window_ = nullptr;
    int width_ = 0;
};

// In "No filename !" the blank and the '!' at the end each become an underscore, so runs are not
// merged. The digit in "d_e9" and its own underscore stay, and an empty title gives an empty key.
TEST(AskKey, EveryOtherCharacterBecomesAnUnderscore) {
    struct Case {
        const char* title;
        const char* key;
    } cases[] = {{"Image was changed", "Image_was_changed"},
                 {"No filename !", "No_filename__"},
                 {"a-b.c/d_e9", "a_b_c_d_e9"},
                 {"", ""}};
    for (const Case& c : cases) {
        char* key = ask_key(c.title);
        EXPECT_STREQ(key, c.key) << c.title;
        std::free(key);
    }
}

TEST_F(AskTest, ShortMessageWindowAndTheButtonPressed) {
    int ok_x = 0, ok_w = 0;
    script_.then([] { return viewable(window_titled("One")); },
                 [&] {
                     Fl_Window* w = window_titled("One");
                     Fl_Button* ok = button_labelled(w, "OK");
                     ASSERT_NE(ok, nullptr);
                     ok_x = ok->x();
                     ok_w = ok->w();
                     width_ = w->w();
                     click_on(w, ok);
                 });
    script_.start();
    EXPECT_EQ(ask("One", nullptr, "short", "OK"), 0);
    // The smallest text width, 350, plus 88 for the icon and margins.
    EXPECT_EQ(width_, 438);
    // Drawing the box may have left another font current; the label has to be measured in the one
    // ask used.
    fl_font(FL_TIMES, 14);
    int tw = 0, th = 0;
    fl_measure("OK", tw, th, 0);
    // Layout starts 8 from the right edge, then goes left by the label width plus 16 and by
    // another 16 for the arrow. The button is wider by those same two amounts.
    EXPECT_EQ(ok_x, 438 - 8 - (tw + 16) - 16);
    EXPECT_EQ(ok_w, tw + 16 + 16);
}

// Remembering is allowed here, but the choice is left at "Always", which stores nothing.
TEST_F(AskTest, SecondButtonAnswersOneAndNothingIsRemembered) {
    answer_with("Image was changed", {"Close"});
    EXPECT_EQ(ask("Image was changed", nullptr, "m", "Save && Close", "Close", "Cancel"), 1);
    EXPECT_FALSE(prefs_->entryExists("Image_was_changed"));
}

TEST_F(AskTest, CloseBoxAnswersTen) {
    // FL_CLOSE makes the window call its callback, stop_modal, with itself as the widget.
    script_.then([] { return viewable(window_titled("Closing")); },
                 [] { Fl::handle(FL_CLOSE, window_titled("Closing")); });
    script_.start();
    EXPECT_EQ(ask("Closing", nullptr, "m", "A", "B", "C"), 10);
}

TEST_F(AskTest, NeverStoresTheAnswerUnderTheKey) {
    // The order matters: "Never" only sets the choice, while "Cancel" ends the loop, after which
    // the window is gone.
    answer_with("Image was changed", {"Never", "Cancel"});
    EXPECT_EQ(ask("Image was changed", nullptr, "m", "Save && Close", "Close", "Cancel"), 2);
    // The default of -1 is no possible answer, so a missing entry cannot pass for a stored one.
    int stored = -1;
    prefs_->get("Image_was_changed", stored, -1);
    EXPECT_EQ(stored, 2);
    // Asked again: no window, the stored answer.
    EXPECT_EQ(ask("Image was changed", nullptr, "m", "Save && Close", "Close", "Cancel"), 2);
}

// "B" is button 1. The answer is kept in the session lists, which ask searches before the
// preferences, so nothing may appear in the store.
TEST_F(AskTest, NotInThisSessionRemembersForTheRunOnly) {
    answer_with("Session", {"Not in this session", "B"});
    EXPECT_EQ(ask("Session", nullptr, "m", "A", "B"), 1);
    EXPECT_FALSE(prefs_->entryExists("Session"));
    EXPECT_EQ(ask("Session", nullptr, "m", "A", "B"), 1);  // would wait for a click otherwise
}

TEST_F(AskTest, WithoutRememberingTheChoicesAreHiddenAndIgnored) {
    bool hidden = false;
    script_.then([] { return viewable(window_titled("Plain")); },
                 [&] {
                     Fl_Window* w = window_titled("Plain");
                     // The choices are hidden rather than left out, so the search still finds
                     // "Never". Being hidden it cannot be clicked, and setonly ticks it from code.
                     Fl_Button* never = button_labelled(w, "Never");
                     hidden = never && !never->visible();
                     never->setonly();  // even ticked, it counts only when remembering is allowed
                     click_on(w, button_labelled(w, "Yes"));
                 });
    script_.start();
    EXPECT_EQ(ask("Plain", nullptr, "m", "Yes", nullptr, nullptr, false), 0);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(prefs_->entryExists("Plain"));
}

TEST_F(AskTest, FailedSavesAlwaysReportEvenAfterNever) {
    // "Never" stored for these titles (by an older run) must not silence a later failure.
    prefs_->set("Unknown_extension", 0);
    // The key is the title as ask_key changes it. With remembering allowed, the stored 0 would be
    // returned at once and no window would open.
    prefs_->set("Error_while_opening_file", 0);
    set_save_reporter(report_in_question_box);
    // The first failure is repeated at the end, to show that having reported it once does not
    // silence it.
    struct Case {
        std::string path;
        const char* title;
    } cases[] = {{dir_.file("noext"), "Unknown extension"},
                 {dir_.file("no/such/folder/pic.png"), "Error while opening file"},
                 {dir_.file("noext"), "Unknown extension"}};
    Image image(2, 2);
    for (const Case& c : cases) {
        bool shown = false, choices_hidden = false;
        // A new script for each case, as its steps refer to the two flags of this round.
        Script script;
        script.then([&] { return viewable(window_titled(c.title)); },
                    [&] {
                        Fl_Window* w = window_titled(c.title);
                        shown = true;
                        Fl_Button* never = button_labelled(w, "Never");
                        choices_hidden = never && !never->visible();
                        click_on(w, button_labelled(w, "OK"));
                    });
        script.start();
        EXPECT_FALSE(save_image(&image, c.path.c_str(), "*"));
        EXPECT_TRUE(shown) << c.title;
        EXPECT_TRUE(choices_hidden) << c.title;
    }
    // Puts the shared reporter back, so later tests do not open question boxes on a failed save.
    set_save_reporter(nullptr);
}

// Runs without the fixture, so no preferences are set: ask warns, then opens its window as usual.
// Closing it gives 10.
TEST(AskWithoutStore, WarnsAndStillAsks) {
    ASSERT_TRUE(testing::open_private_display());
    Script script;
    script.then([] { return viewable(window_titled("Lonely")); },
                [] { Fl::handle(FL_CLOSE, window_titled("Lonely")); });
    script.start();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ask("Lonely", nullptr, "m", "OK"), 10);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("ui_tools.cxx.ask():ask_prefs=0"), std::string::npos);
}

// The outer window is shown beforehand, so run_modal neither makes it modal nor hides it; the
// inner one is shown and hidden by its own loop.
TEST(RunModal, NestsAndLeavesAShownWindowShown) {
    ASSERT_TRUE(testing::open_private_display());
    Fl_Window outer(100, 100, "outer");
    outer.callback(stop_modal);
    outer.show();
    Fl_Window inner(80, 80, "inner");
    inner.callback(stop_modal);
    Script script;
    // The outer loop is ended only once the inner window is hidden. Recorded earlier, &outer would
    // be taken by the inner loop as its own result.
    script.then([&] { return viewable(&inner); }, [&] { stop_modal(&inner); })
        .then([&] { return !inner.shown(); }, [&] { stop_modal(&outer); });
    script.start();
    Fl_Widget* outer_result = nullptr;
    Script nest;
    // This step runs from within the outer loop's event handling, which is what nests the second
    // run_modal.
    nest.then([&] { EXPECT_EQ(run_modal(&inner), &inner); });
    nest.start();
    outer_result = run_modal(&outer);
    EXPECT_EQ(outer_result, &outer);
    EXPECT_TRUE(outer.shown());
    EXPECT_FALSE(inner.shown());
    // The pointer was null before the outer loop began, and each loop puts back what it found.
    EXPECT_EQ(recorded_widget(), nullptr);
}

// An XPM header gives width, height, number of colours and characters per pixel: here 2 by 2
// pixels, two colours, one character each.
const char* const kDot[] = {"2 2 2 1", ". c #000000", "# c #ffffff", ".#", "#."};

TEST(Icons, FromDataFromFilesAndReplaced) {
    paint::testing::TestDir dir;
    const std::string xpm = dir.file("i.xpm"), other = dir.file("i.txt");
    // The leading blanks check that the header test skips white space before the comment.
    paint::testing::write_file(xpm,
                               "  /* XPM */\nstatic const char* x[] = {\n\"1 1 1 1\",\n\". c #ff0000\",\n\".\"};\n");
    paint::testing::write_file(other, "/* not an XPM */ hello");
    EXPECT_TRUE(register_icon("dot", kDot));
    ASSERT_NE(find_icon("dot"), nullptr);
    EXPECT_EQ(find_icon("dot")->w(), 2);
    EXPECT_TRUE(register_icon(xpm.c_str()));
    ASSERT_NE(find_icon(xpm.c_str()), nullptr);
    EXPECT_EQ(find_icon(xpm.c_str())->w(), 1);
    EXPECT_FALSE(register_icon(other.c_str()));
    EXPECT_FALSE(register_icon(dir.file("missing.xpm").c_str()));
    EXPECT_EQ(find_icon(other.c_str()), nullptr);
    EXPECT_TRUE(register_icon("dot", kDot));  // replaces the one stored there
    // "a" sorts before "dot" and "z" after it, so the tree branches both ways. The search for "m"
    // goes right from "dot", then left from "z" into an empty link.
    EXPECT_TRUE(register_icon("a", kDot));
    EXPECT_TRUE(register_icon("z", kDot));
    EXPECT_NE(find_icon("a"), nullptr);
    EXPECT_NE(find_icon("z"), nullptr);
    EXPECT_EQ(find_icon("m"), nullptr);
    // Has to come before xpm goes out of scope, because the tree holds a pointer to its text as a
    // name.
    free_icons();
    EXPECT_EQ(find_icon("dot"), nullptr);
}

}  // namespace
}  // namespace paint
