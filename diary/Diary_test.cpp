// The diary's routines in this process, on a real window, with the clock fixed at 5 March 2027
// (no date helper lies beside the test program, so the diary takes the date from its clock).
#include <gtest/gtest.h>

#include "diary/Diary.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/fl_draw.H>

#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "diary/CMultiTabs.h"
#include "diary/test_display.h"

namespace diary {
namespace {

namespace fs = std::filesystem;

std::time_t fixed_clock() { return 1804240800; }  // 2027-03-05 10:00 UTC

// A routine that ends the process (the diary's exits do) must not pass for a finished test.
bool g_in_test = false;
void ended_inside_a_test() {
    if (g_in_test) {
        std::fputs("the diary ended the process in the middle of a test\n", stderr);
        std::_Exit(1);
    }
}

struct DiaryState : testing::DiaryFolderFixture {
    // The diary's clock and bell are the test's own for its length.
    platform::testing::Keep<std::time_t (*)()> clock_kept{clock_now};
    void SetUp() override {
        DiaryFolderFixture::SetUp();
        clock_now = fixed_clock;
        static bool registered = (std::atexit(ended_inside_a_test), true);
        (void)registered;
        g_in_test = true;
    }
    void TearDown() override {
        g_in_test = false;
        DiaryFolderFixture::TearDown();
    }

    void start() {
        make_window();
        main_window->show();
        load_diary();
        Fl::flush();
    }
    void type_note(const char* text) { journal_buffer->text(text); }
    void click_day(int day) { day_button[button_of_day(cal, day)]->do_callback(); }
};

TEST_F(DiaryState, StartsOnTodayFromTheClockWhenTheDateHelperIsMissing) {
    start();
    EXPECT_EQ(cal.date_text, "Fri Mar 05");
    EXPECT_EQ(cal.month, 3);
    EXPECT_EQ(cal.year, 2027);
    EXPECT_EQ(cal.today, 5);
    EXPECT_EQ(cal.selected_day, 5);
    EXPECT_EQ(day_button[cal.selected_button]->labelcolor(), 88u);
    EXPECT_STREQ(journal_day_box->label(), "Friday 5 March 2027");
    EXPECT_STREQ(date_box->label(), "Fri Mar 05");
    EXPECT_STREQ(month_box->label(), "March");
    EXPECT_STREQ(year_box->label(), "2027");
    EXPECT_EQ(tabs->value(), page_about);
    EXPECT_EQ(month_file, "KWMFILES/2027-3.kwm");
    EXPECT_FALSE(unsaved_work());
}

TEST_F(DiaryState, DayLooksFollowNotesAndAppointments) {
    start();
    struct Case {
        int day;
        bool note, appointment;
        Fl_Boxtype box;
    } cases[] = {
        {10, false, false, FL_UP_BOX},
        {11, true, false, FL_ROUND_UP_BOX},
        {12, false, true, FL_DOWN_BOX},
        {13, true, true, FL_ROUND_DOWN_BOX},
    };
    for (const Case& c : cases) {
        if (c.note) book.note[c.day] = "n";
        book.appointment_count[c.day] = c.appointment ? 1 : 0;
    }
    number_day_buttons();
    for (const Case& c : cases) EXPECT_EQ(day_button[button_of_day(cal, c.day)]->box(), c.box) << c.day;

    // A note typed on a day is stored when the day changes, and the button shows it at once.
    click_day(20);
    EXPECT_EQ(tabs->value(), page_journal);
    type_note("typed");
    EXPECT_TRUE(unsaved_work());
    click_day(21);
    EXPECT_EQ(book.note[20], "typed");
    EXPECT_EQ(day_button[button_of_day(cal, 20)]->box(), FL_ROUND_UP_BOX);
    EXPECT_EQ(day_button[button_of_day(cal, 20)]->labelcolor(), 56u);
    EXPECT_EQ(day_button[button_of_day(cal, 21)]->labelcolor(), 88u);
    click_day(20);
    EXPECT_EQ(journal_buffer->length(), 5);
    EXPECT_TRUE(save_all());
    EXPECT_FALSE(unsaved_work());
    EXPECT_TRUE(fs::exists("KWMFILES/2027-3.kwm"));
}

TEST_F(DiaryState, NoteArrowsJumpToTheNearestDayWithANote) {
    start();
    book.note[3] = "three";
    book.note[20] = "twenty";
    struct Step {
        Fl_Button* const* button;
        int day_after;
    } steps[] = {
        {&next_note_button, 20}, {&next_note_button, 20}, {&prev_note_button, 3},
        {&prev_note_button, 3},  {&next_note_button, 20},
    };
    for (const Step& s : steps) {
        (*s.button)->do_callback();
        EXPECT_EQ(cal.selected_day, s.day_after);
    }
    char* shown = journal_buffer->text();
    EXPECT_STREQ(shown, "twenty");
    free(shown);
}

// The weekday line stays on the one line of its 20-pixel boxes, also on the longest dates, and
// keeps its full size where it fits.
TEST_F(DiaryState, TheWeekdayLineFitsItsBoxes) {
    start();
    auto fits = [](Fl_Box* box) {
        fl_font(box->labelfont(), box->labelsize());
        return fl_width(box->label()) <= box->w() - 6;
    };
    EXPECT_EQ(journal_day_box->labelsize(), 12);
    for (int i = 0; i < 6; ++i) next_month_button->do_callback();
    click_day(29);
    EXPECT_STREQ(journal_day_box->label(), "Wednesday 29 September 2027");
    for (Fl_Box* box : {journal_day_box, appointments_day_box}) {
        EXPECT_TRUE(fits(box)) << box->label() << " at size " << box->labelsize();
        EXPECT_GE(box->labelsize(), 9);
    }
    click_day(3);
    EXPECT_TRUE(fits(journal_day_box));
}

TEST_F(DiaryState, MonthAndYearButtonsSaveAndKeepWithinTheYears) {
    start();
    click_day(5);
    type_note("March note");
    next_month_button->do_callback();
    EXPECT_EQ(cal.month, 4);
    EXPECT_EQ(cal.selected_day, 1);
    EXPECT_EQ(journal_buffer->length(), 0);
    EXPECT_TRUE(fs::exists("KWMFILES/2027-3.kwm"));
    EXPECT_FALSE(fs::exists("KWMFILES/2027-4.kwm"));  // nothing in April: no file

    // From January of year 1 back one month: December of year 1.
    cal.year = 1;
    cal.month = 1;
    prev_month_button->do_callback();
    EXPECT_EQ(cal.month, 12);
    EXPECT_EQ(cal.year, 1);
    EXPECT_EQ(month_file, "KWMFILES/1-12.kwm");
    EXPECT_STREQ(year_box->label(), "1");
    cal.year = 9999;
    next_year_button->do_callback();
    EXPECT_EQ(cal.year, 9999);
    EXPECT_EQ(button_of_day(cal, 1), 4);  // December 9999 starts on a Wednesday
    EXPECT_TRUE(day_button[4]->visible());
    EXPECT_FALSE(day_button[3]->visible());
    EXPECT_FALSE(day_button[35]->visible());

    cal.year = 2027;
    cal.month = 4;
    prev_month_button->do_callback();
    EXPECT_EQ(book.note[5], "March note");
}

TEST_F(DiaryState, SayingsFillAnEmptyNoteAndBecomeItWhenKept) {
    std::ofstream("KWMFILES/fortune.kwm") << "A saying.";
    start();
    prefs.sayings = 1;
    click_day(8);
    char* shown = journal_buffer->text();
    EXPECT_STREQ(shown, "A saying.");
    free(shown);
    click_day(9);
    EXPECT_EQ(book.note[8], "A saying.");  // ordinary editor content
}

TEST_F(DiaryState, TabChangeStoresTheNoteAndShowsTheJournal) {
    start();
    click_day(7);
    type_note("kept");
    tabs->value(page_help);
    tabs->do_callback();
    EXPECT_EQ(book.note[7], "kept");
    tabs->value(page_journal);
    tabs->do_callback();
    char* shown = journal_buffer->text();
    EXPECT_STREQ(shown, "kept");
    free(shown);
}

// Answers the question that is open (the toolkit's message window) with its Esc button, "No".
void answer_no(void*) {
    Fl_Window* question = Fl::first_window();
    if (!question || question == main_window) {
        Fl::repeat_timeout(0.05, answer_no);
        return;
    }
    Fl::e_keysym = FL_Escape;
    Fl::e_state = 0;
    Fl::handle(FL_SHORTCUT, question);
}

TEST_F(DiaryState, ClosingTheWindowAndAnsweringNoKeepsRunningWithNothingSaved) {
    start();
    click_day(6);
    type_note("not yet");
    Fl::add_timeout(0.1, answer_no);
    main_window->do_callback();  // the close box
    EXPECT_TRUE(main_window->shown());
    EXPECT_FALSE(fs::exists("KWMFILES/2027-3.kwm"));
    EXPECT_TRUE(unsaved_work());
}

// Answers every message window that comes up (the toolkit's one window for every message), each with
// the next of the keys given, Esc once they are used up, and keeps the texts it showed.
std::vector<int> g_answer_keys;
std::vector<std::string> g_messages;
void answer_messages(void*) {
    Fl::repeat_timeout(0.02, answer_messages);
    Fl_Window* w = Fl::first_window();
    if (!w || w == main_window || w == alert_window || !w->visible()) return;
    std::string text;
    for (int i = 0; i < w->children(); ++i)
        if (const char* label = w->child(i)->label()) text += std::string(label) + "\n";
    g_messages.push_back(text);
    Fl::e_keysym = FL_Escape;
    if (!g_answer_keys.empty()) {
        Fl::e_keysym = g_answer_keys.front();
        g_answer_keys.erase(g_answer_keys.begin());
    }
    Fl::e_state = 0;
    Fl::handle(FL_SHORTCUT, w);
}

struct DiaryMessages : DiaryState {
    void SetUp() override {
        DiaryState::SetUp();
        g_answer_keys.clear();
        g_messages.clear();
        Fl::add_timeout(0.02, answer_messages);
    }
    void TearDown() override {
        Fl::remove_timeout(answer_messages);
        DiaryState::TearDown();
    }
    static std::string read_file(const char* path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string numbers_line(int day = 0, int value = 0) {
        std::string s;
        for (int d = 1; d <= kMonthDays; ++d) s += (d == day ? std::to_string(value) : "0") + " ";
        return s + "\n";
    }
};

TEST_F(DiaryMessages, AFailedSaveIsSaidOnceAndNamedByTheOneLeavingQuestion) {
    start();
    fs::create_directories("KWMFILES/todo.kwm/inside");  // the to-do list can no longer be replaced
    todo_buffer->text("buy milk");
    click_day(5);
    type_note("kept");
    EXPECT_FALSE(save_all());
    EXPECT_FALSE(save_all());  // the same failure again is not said again
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(g_messages[0].find("The to-do list could not be saved.\nCannot replace KWMFILES/todo.kwm"),
              std::string::npos)
        << g_messages[0];
    EXPECT_EQ(read_file("KWMFILES/2027-3.kwm"), numbers_line(5, 4) + "kept\n" + numbers_line());

    // Leaving: no error boxes, one question naming only what is not saved; Esc is its cancel, Stay.
    EXPECT_FALSE(save_for_leaving());
    ASSERT_EQ(g_messages.size(), 2u);
    EXPECT_NE(g_messages[1].find("These are not saved:\n- the to-do list: Cannot replace KWMFILES/todo.kwm"),
              std::string::npos)
        << g_messages[1];
    EXPECT_EQ(g_messages[1].find("contacts"), std::string::npos) << g_messages[1];
    EXPECT_NE(g_messages[1].find("Exit anyway and lose them?"), std::string::npos) << g_messages[1];
    g_answer_keys = {FL_Enter};
    EXPECT_TRUE(save_for_leaving());  // Exit
    EXPECT_EQ(g_messages.size(), 3u);
}

TEST_F(DiaryMessages, AMonthFileCutShortIsSaidDamagedAndWrittenOverOnlyWithTheUsersSay) {
    const std::string cut = numbers_line(5, 20) + "Cut short";
    std::ofstream("KWMFILES/2027-3.kwm", std::ios::binary) << cut;
    start();
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(g_messages[0].find("KWMFILES/2027-3.kwm is damaged: it ends early, in the note of day 5."),
              std::string::npos)
        << g_messages[0];
    EXPECT_EQ(book.note[5], "Cut short");  // what could be read is shown
    EXPECT_TRUE(save_all());               // nothing changed: the file is left alone, nothing asked
    EXPECT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(read_file("KWMFILES/2027-3.kwm"), cut);

    click_day(5);
    type_note("Cut short, mended");
    g_answer_keys = {FL_Enter};  // "Write over"
    EXPECT_TRUE(save_all());
    ASSERT_EQ(g_messages.size(), 2u);
    EXPECT_NE(g_messages[1].find("Write the notes and appointments of March 2027, as shown now, over it?"),
              std::string::npos)
        << g_messages[1];
    EXPECT_EQ(read_file("KWMFILES/2027-3.kwm"), numbers_line(5, 17) + "Cut short, mended\n" + numbers_line());
    type_note("Cut short, mended again");
    EXPECT_TRUE(save_all());  // the file is whole now: no more questions
    EXPECT_EQ(g_messages.size(), 2u);
}

}  // namespace
}  // namespace diary
