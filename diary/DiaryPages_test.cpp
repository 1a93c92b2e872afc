// The diary's pages in this process, on a real window of a private display, with the clock fixed
// at 5 March 2027, 09:55 UTC (no date helper lies beside the test program).
#include <gtest/gtest.h>

#include "diary/Diary.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/Fl_Select_Browser.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>
#include <FL/fl_draw.H>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "diary/CMultiTabs.h"
#include "diary/test_display.h"
#include "toolkit-dos/testing/XDriver.h"

namespace diary {
namespace {

namespace fs = std::filesystem;

// A constant clock never moves on during a test, so the delays computed for alarms do not depend
// on how long the test takes: 1804240800 is 10:00 UTC, less 300 seconds gives 09:55.
std::time_t fixed_clock() { return 1804240800 - 5 * 60; }  // 2027-03-05 09:55 UTC

// A missing file gives "" just as an empty one does, so a test that cares about the difference
// asks fs::exists as well.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string text_of(Fl_Text_Buffer* b) {
    // Fl_Text_Buffer::text() hands over a malloc'd copy that the caller owns, so it is copied into
    // a string and released with free(), not delete.
    char* t = b->text();
    std::string s = t;
    std::free(t);
    return s;
}

// These are globals because ring_bell and the timeout take plain function pointers, which cannot
// capture the fixture. SetUp sets both back to zero for each test.
int bells = 0;
int messages_answered = 0;

// Closes the message window that is open (the toolkit's one window for every message) with Esc.
void answer_message(void*) {
    // A message box runs its own event loop and blocks the call that opened it, so a test arms
    // this as a timeout before the step that raises the message. One arming answers one message.
    Fl_Window* w = Fl::first_window();
    // With no window open, or one of the diary's own in front, the message has not appeared yet,
    // so the timeout tries again 0.02 seconds later.
    if (!w || w == main_window || w == alert_window) {
        Fl::repeat_timeout(0.02, answer_message);
        return;
    }
    ++messages_answered;
    // FLTK closes a window on an Escape shortcut that no widget takes, and reads the key from
    // e_keysym. The modifier state is cleared so that the key counts as plain Esc.
    Fl::e_keysym = FL_Escape;
    Fl::e_state = 0;
    Fl::handle(FL_SHORTCUT, w);
}

// Each test drives the real widgets through their callbacks: it fills inputs, presses buttons,
// then checks labels, the tables in memory and the files. Nothing is started in SetUp, so a test
// can first put files in the data folder and then call start() to have them loaded.
struct Pages : testing::DiaryFolderFixture {
    // The diary's clock and bell are the test's own for its length.
    platform::testing::Keep<std::time_t (*)()> clock_kept{clock_now};
    platform::testing::Keep<void (*)()> bell_kept{ring_bell};
    void SetUp() override {
        DiaryFolderFixture::SetUp();
        // The clock has to be replaced before start(), because the month shown first and the
        // alarms are worked out from it.
        clock_now = fixed_clock;
        ring_bell = [] { ++bells; };
        bells = 0;
        messages_answered = 0;
    }
    void TearDown() override {
        // FLTK's timeouts belong to the process and would fire in a later test. Without an
        // argument remove_timeout drops every timeout of that callback, so all alarms go whatever
        // description they point at.
        Fl::remove_timeout(cb_alarm);
        Fl::remove_timeout(answer_message);
        DiaryFolderFixture::TearDown();
    }

    // The order matters: make_window() sets the widget pointers that the other steps use,
    // load_diary() fills the tables, and only then can schedule_alarms() find today's
    // appointments. Messages about damaged files come up inside this call, so their answer must be
    // armed before it.
    void start() {
        make_window();
        main_window->show();
        load_diary();
        schedule_alarms();
        Fl::flush();
    }
    void show_page(Fl_Group* page) {
        tabs->value(page);
        // The callback is run explicitly, so the page change is handled before this returns.
        tabs->do_callback();
    }
    // Buttons are numbered by their place in the month grid, not by date: a 31-day month that
    // starts in the last column needs 6 + 31 = 37 of them. The number is therefore looked up from
    // the month shown at the moment of the call.
    void click_day(int day) { day_button[button_of_day(cal, day)]->do_callback(); }
    void press(Fl_Widget* w) { w->do_callback(); }
    void add_appointment(const char* time, const char* text) {
        appointment_time_input->value(time);
        appointment_text_input->value(text);
        press(appointment_add_button);
    }
    void add_holiday(const char* day, const char* month, const char* text) {
        holiday_day_input->value(day);
        holiday_month_input->value(month);
        holiday_text_input->value(text);
        press(holiday_add_button);
    }
    void add_contact(const char* text) {
        contact_buffer->text(text);
        press(contact_add_button);
    }
    // k is the row on the screen, 0 to 9, not the slot: with slot 2 in the first row, row 9 holds
    // slot 11. A label may be null, which std::string must not be given, so an unset row reads as
    // "".
    std::string row_time(int k) { return appointment_time_row[k]->label() ? appointment_time_row[k]->label() : ""; }
    std::string row_text(int k) { return appointment_text_row[k]->label() ? appointment_text_row[k]->label() : ""; }
    // The one search button serves all pages; which data is searched depends on the page shown
    // when it is pressed.
    void search_for(const char* text) {
        search_input->value(text);
        press(search_button);
    }
};

TEST_F(Pages, AppointmentsAreSortedByNumberAndCorrected) {
    start();
    show_page(page_appointments);
    click_day(12);
    add_appointment("930", "late");
    add_appointment("0815", "early");
    add_appointment("-5", "midnight");
    add_appointment("2500", "too late");
    // "-5" is raised to "0000" and "2500" lowered to "2400", while "930" stays as typed, without a
    // leading zero. The order follows the time, not the order of entry.
    EXPECT_EQ(row_time(0), "0000");
    EXPECT_EQ(row_time(1), "0815");
    EXPECT_EQ(row_time(2), "930");
    EXPECT_EQ(row_time(3), "2400");
    EXPECT_EQ(row_text(3), "too late");
    EXPECT_STREQ(appointment_counter_box->label(), "4/4");
    EXPECT_EQ(day_button[button_of_day(cal, 12)]->box(), FL_DOWN_BOX);
    // Empty inputs add and change nothing.
    appointment_text_input->value("");
    press(appointment_add_button);
    press(appointment_modify_button);
    EXPECT_EQ(book.appointment_count[12], 4);

    // Stepping highlights the slot shown on the input line; Modify changes it in place.
    press(appointment_prev_button);
    press(appointment_prev_button);
    // Adding left slot 4 on the input line, so two steps back reach slot 2, which is row 1 while
    // slot 1 is at the top.
    EXPECT_STREQ(appointment_time_input->value(), "0815");
    EXPECT_EQ(appointment_time_row[1]->labelcolor(), 88u);
    EXPECT_EQ(appointment_time_row[1]->labelfont(), 9);
    EXPECT_EQ(appointment_time_row[0]->labelcolor(), 56u);
    appointment_time_input->value("1300");
    appointment_text_input->value("lunch");
    press(appointment_modify_button);
    // Slots are sorted again after Modify: 0815 turned into 1300 passes 930 and moves from row 1
    // to row 2.
    EXPECT_EQ(row_time(2), "1300");
    EXPECT_EQ(row_text(2), "lunch");

    EXPECT_TRUE(save_all());
    MonthBook back;
    // ASSERT stops the test here, since the checks below mean nothing if the file was not parsed.
    // Slots count from 1, so row 2 on the page is slot[12][3] in the book.
    ASSERT_TRUE(parse_month_file(read_file("KWMFILES/2027-3.kwm"), back).ok);
    EXPECT_EQ(back.appointment_count[12], 4);
    EXPECT_STREQ(back.slot[12][3].description, "lunch");

    // "@>" on the Appointments page goes to the next day with appointments.
    click_day(1);
    press(appointment_next_day_button);
    // Days 2 to 11 have no appointments and are stepped over.
    EXPECT_EQ(cal.selected_day, 12);
    EXPECT_EQ(row_time(0), "0000");
}

TEST_F(Pages, ElevenAppointmentsScrollAndTheTwentyFifthIsRefused) {
    start();
    show_page(page_appointments);
    click_day(20);
    for (int i = 1; i <= 11; ++i) add_appointment(std::to_string(100 * i).c_str(), ("a" + std::to_string(i)).c_str());
    // There are ten rows, so the eleventh entry, which becomes the current one, pushes the first
    // slot off the top.
    EXPECT_EQ(row_time(0), "200");  // slots 2..11 shown
    EXPECT_EQ(row_time(9), "1100");
    EXPECT_EQ(appointment_time_row[9]->labelcolor(), 88u);
    for (int i = 12; i <= 24; ++i) add_appointment(std::to_string(100 * i).c_str(), "b");
    EXPECT_EQ(book.appointment_count[20], 24);
    // Must be armed before the refused Add, which does not return until its message is closed.
    Fl::add_timeout(0.05, answer_message);
    add_appointment("2400", "one too many");
    EXPECT_EQ(messages_answered, 1);
    EXPECT_EQ(book.appointment_count[20], 24);
    // Stepping back above the shown rows scrolls them.
    for (int i = 0; i < 30; ++i) press(appointment_prev_button);
    // From slot 24, 23 presses reach slot 1; the other seven must leave it there.
    EXPECT_STREQ(appointment_counter_box->label(), "1/24");
    EXPECT_EQ(row_time(0), "100");
}

TEST_F(Pages, DeletingTheOnlyAppointmentEmptiesCounterAndInputs) {
    start();
    click_day(9);
    show_page(page_appointments);
    add_appointment("1000", "only one");
    press(appointment_delete_button);
    EXPECT_EQ(book.appointment_count[9], 0);
    EXPECT_STREQ(appointment_counter_box->label(), "");
    EXPECT_STREQ(appointment_time_input->value(), "");
    EXPECT_STREQ(appointment_text_input->value(), "");
    EXPECT_EQ(row_time(0), "");
    press(appointment_delete_button);  // nothing left: nothing happens
    EXPECT_EQ(book.appointment_count[9], 0);
    // Deleting the last of three keeps the one before on the input line.
    add_appointment("800", "a");
    add_appointment("900", "b");
    add_appointment("1000", "c");
    press(appointment_delete_button);
    // Three entries leave slot 3 current; once it is gone the current slot falls back to 2, the
    // new last one.
    EXPECT_STREQ(appointment_counter_box->label(), "2/2");
    EXPECT_STREQ(appointment_text_input->value(), "b");
}

TEST_F(Pages, AlarmsRingTenMinutesBeforeTodaysLaterAppointments) {
    start();  // today, 5 March, 09:55
    show_page(page_appointments);
    add_appointment("1000", "five minutes");
    add_appointment("1005", "ten minutes");
    add_appointment("1006", "eleven minutes");
    add_appointment("900", "past");
    const std::vector<AppointmentRecord>& records = alarm_records();
    ASSERT_EQ(records.size(), 4u);
    for (const AppointmentRecord& r : records)
        EXPECT_EQ(Fl::has_timeout(cb_alarm, const_cast<char*>(r.description)) != 0,
                  std::string(r.description) == "eleven minutes")
            << r.description;

    // Appointments of another day set no alarm, and do not drop today's.
    click_day(6);
    add_appointment("1100", "tomorrow");
    EXPECT_EQ(alarm_records().size(), 4u);

    // The alarm: the alert window with the description, and the bell.
    cb_alarm(const_cast<char*>(records[3].description));
    // The callback is called directly with a description, as the timeout would pass it, which
    // spares the test the minute until the alarm is due.
    EXPECT_TRUE(alert_window->shown());
    EXPECT_STREQ(alert_output->value(), "Your next appointment is in 10 minutes or less!\neleven minutes");
    EXPECT_EQ(bells, 1);
    // On the screen: the alert window's colour around the white output holding the text.
    tkdos::testing::Shot seen;
    // The window may take a moment to be mapped and painted, so the screen is captured again and
    // again until the colours are there or the limit of 20 runs out.
    bool drawn = tkdos::testing::until(
        [&] {
            // Nothing is drawn unless FLTK gets to handle its events, so each attempt lets it run
            // before the capture.
            Fl::check();
            std::string png = (dir / "alert.png").string();
            if (!tkdos::testing::screenshot(png)) return false;
            seen = tkdos::testing::read_shot(png);
            int window = 0, ink = 0;
            // Fl::get_color() gives 0xRRGGBB00; shifting by 8 leaves 0xRRGGBB, the form compared
            // with the pixels of the shot.
            unsigned back = Fl::get_color(93) >> 8, paper = Fl::get_color(255) >> 8;
            for (int y = 0; y < seen.h; ++y)
                for (int x = 0; x < seen.w; ++x) {
                    unsigned c = seen.px(x, y);
                    window += c == back;
                    ink += c != back && c != paper && c == (Fl::get_color(4) >> 8);
                }
            // The limits ask for an area of window colour and some text, not exact counts, which
            // would vary with the fonts.
            return window > 5000 && ink > 50;
        },
        20);
    EXPECT_TRUE(drawn);
    // When KWM_SHOTS names a folder, the picture is kept there for viewing; unset, nothing is
    // copied.
    if (const char* keep = std::getenv("KWM_SHOTS"))
        fs::copy_file(dir / "alert.png", fs::path(keep) / "kwm-alert.png", fs::copy_options::overwrite_existing);
    alert_window->hide();

    // The alarm is set again for what is still ahead.
    EXPECT_TRUE(Fl::has_timeout(cb_alarm, const_cast<char*>(alarm_records()[3].description)));

    // Deleting today's appointments down to none drops every alarm.
    std::vector<void*> places;
    // The addresses are collected before the deletions change the records. Later they are only
    // compared with the arguments of pending timeouts, never read through.
    for (const AppointmentRecord& r : alarm_records()) places.push_back(const_cast<char*>(r.description));
    click_day(5);
    // The page opens at the first slot, so three presses remove 900, 1000 and 1005 and leave the
    // 1006 entry, the one with an alarm.
    for (int i = 0; i < 3; ++i) press(appointment_delete_button);
    EXPECT_EQ(alarm_records().size(), 1u);
    EXPECT_EQ(Fl::has_timeout(cb_alarm, const_cast<char*>(alarm_records()[0].description)) != 0,
              std::string(alarm_records()[0].description) == "eleven minutes");
    press(appointment_delete_button);
    EXPECT_TRUE(alarm_records().empty());
    for (void* p : places) EXPECT_FALSE(Fl::has_timeout(cb_alarm, p));
}

TEST_F(Pages, ContactsSortedSavedAndShown) {
    start();
    EXPECT_TRUE(fs::exists("KWMFILES/contact.kwm"));  // created empty at start
    EXPECT_EQ(read_file("KWMFILES/contact.kwm"), "");
    show_page(page_contacts);
    EXPECT_STREQ(contact_counter_box->label(), "");
    contact_buffer->text("");
    press(contact_add_button);  // an empty editor adds nothing
    add_contact("beta\nthe second");
    add_contact("Alpha");
    add_contact("gamma with a first line longer than thirty-eight characters\nand more");
    // The box holds the first 38 characters of the record's first line.
    EXPECT_STREQ(contact_first_line_box->label(), "gamma with a first line longer than th");
    EXPECT_STREQ(contact_counter_box->label(), "3/3");
    EXPECT_EQ(contact_list->size(), 3);
    press(contact_delete_button);  // the last of three
    EXPECT_EQ(contact_list->size(), 2);
    // Records stay in the order they were added until a save sorts them: after beta and Alpha,
    // deleting gamma leaves Alpha as number 2.
    EXPECT_EQ(text_of(contact_buffer), "Alpha");
    EXPECT_STREQ(contact_counter_box->label(), "2/2");
    press(contact_prev_button);
    contact_buffer->text("beta\nchanged");
    press(contact_modify_button);
    EXPECT_TRUE(unsaved_work());  // Esc saves first
    EXPECT_TRUE(save_all());
    EXPECT_FALSE(unsaved_work());
    // The first line holds the count and the length of each record: 5 for "Alpha", 12 for "beta",
    // the newline and "changed". The records follow with nothing between them, so the lengths
    // alone tell where one ends. Alpha now comes first.
    EXPECT_EQ(read_file("KWMFILES/contact.kwm"), "2 5 12 \nAlphabeta\nchanged");

    // The list: its button shows and hides it; picking a line shows that record.
    press(contact_list_button);
    // Fl_Browser's own visible(int line) hides the widget's visible(), so the cast is needed to
    // ask about the widget itself.
    EXPECT_TRUE(static_cast<Fl_Widget*>(contact_list)->visible());
    contact_list->select(2);
    contact_list->do_callback();
    EXPECT_FALSE(static_cast<Fl_Widget*>(contact_list)->visible());
    EXPECT_EQ(text_of(contact_buffer), "beta\nchanged");
    EXPECT_STREQ(contact_counter_box->label(), "2/2");
}

TEST_F(Pages, DamagedContactsAreNeverSavedOver) {
    // A negative length makes the whole file unreadable, not just one record.
    const std::string damaged = "2 -5 3 \nabc";
    std::ofstream("KWMFILES/contact.kwm", std::ios::binary) << damaged;
    Fl::add_timeout(0.05, answer_message);
    start();
    EXPECT_EQ(messages_answered, 1);
    show_page(page_contacts);
    add_contact("new");
    Fl::add_timeout(0.05, answer_message);
    // The save must report failure because the new contact exists only in memory, and the file
    // must keep its bytes exactly.
    EXPECT_FALSE(save_all());
    EXPECT_EQ(read_file("KWMFILES/contact.kwm"), damaged);
}

TEST_F(Pages, HolidaysColourTheirDaysInEveryYear) {
    start();
    show_page(page_holidays);
    add_holiday("10", "3", "First");
    add_holiday("10", "3", "Second");
    add_holiday("40", "2", "Leap");
    add_holiday("1", "1", "New Year");
    EXPECT_STREQ(holiday_counter_box->label(), "4/4");
    // The table is kept in date order, so 1 January takes row 0 and February row 1, though they
    // were added last. Day 40 is cut to the month's last day.
    EXPECT_STREQ(holiday_day_row[1]->label(), "28");  // 2027 is no leap year
    EXPECT_STREQ(holiday_month_row[1]->label(), "February");
    EXPECT_FALSE(fs::exists("KWMFILES/holiann.kwm"));
    // Add changes only the table in memory and marks it as changed; the file first appears with
    // the save.
    EXPECT_TRUE(unsaved_work());
    EXPECT_TRUE(save_all());
    EXPECT_FALSE(unsaved_work());
    HolidayTable back;
    ASSERT_TRUE(parse_holiday_file(read_file("KWMFILES/holiann.kwm"), back).ok);
    EXPECT_EQ(back.count, 4);

    Fl_Button* b10 = day_button[button_of_day(cal, 10)];
    EXPECT_EQ(b10->color(), 95u);
    EXPECT_STREQ(b10->tooltip(), "Second");  // the later entry
    EXPECT_EQ(day_button[button_of_day(cal, 11)]->color(), 49u);
    click_day(10);
    EXPECT_TRUE(journal_holiday_box->visible());
    EXPECT_STREQ(journal_holiday_box->label(), "Second");
    click_day(11);
    EXPECT_FALSE(journal_holiday_box->visible());

    // March of another year: the same day.
    next_year_button->do_callback();
    for (int i = 0; i < 2; ++i) next_month_button->do_callback();
    prev_month_button->do_callback();
    prev_month_button->do_callback();
    EXPECT_EQ(cal.year, 2028);
    EXPECT_EQ(cal.month, 3);
    // The button is looked up again, as 10 March is a Wednesday in 2027 and a Friday in 2028 and
    // so sits on another button.
    EXPECT_EQ(day_button[button_of_day(cal, 10)]->color(), 95u);

    // Deleting: the rows below the last keep the emptied entry; the file follows at the next save.
    show_page(page_holidays);
    for (int i = 0; i < 4; ++i) press(holiday_delete_button);
    EXPECT_STREQ(holiday_counter_box->label(), "");
    EXPECT_TRUE(save_all());
    // An emptied table is still written, as a count of 0; otherwise the deleted holidays would
    // come back at the next start.
    EXPECT_EQ(read_file("KWMFILES/holiann.kwm"), "0\n");
    EXPECT_EQ(day_button[button_of_day(cal, 10)]->color(), 49u);
}

// Typing (or pasting) stops at what the files keep: the text shown in the input is the text saved.
TEST_F(Pages, InputsTakeNoMoreThanTheFilesKeep) {
    start();
    const std::string longer(80, 'x');
    struct {
        Fl_Input* input;
        size_t kept;
    } cases[] = {{appointment_time_input, 19}, {appointment_text_input, 59}, {holiday_text_input, 25}};
    // The array above is filled after start(), because the input pointers are set by
    // make_window().
    for (auto& c : cases) {
        c.input->value("");
        // insert() edits at the cursor as typing does and so meets the input's length limit, which
        // is what is being tested.
        c.input->insert(longer.c_str());
        EXPECT_EQ(std::strlen(c.input->value()), c.kept);
    }
}

// The longest month names fit the rows' month boxes, in the plain font and in the shown entry's bold.
TEST_F(Pages, MonthNamesFitTheHolidayRows) {
    start();
    show_page(page_holidays);
    add_holiday("1", "9", "a");
    add_holiday("2", "11", "b");
    for (int r = 0; r < 2; ++r) {
        Fl_Box* b = holiday_month_row[r];
        // fl_width() measures in the font set last, so the box's own font and size are selected
        // first. The 6 pixels taken off the box's width leave room at its sides.
        fl_font(b->labelfont(), b->labelsize());
        EXPECT_LE(fl_width(b->label()), b->w() - 6) << b->label() << " at " << b->labelsize();
    }
    EXPECT_STREQ(holiday_month_row[0]->label(), "September");
}

TEST_F(Pages, TheHundredAndFirstHolidayIsRefused) {
    start();
    show_page(page_holidays);
    for (int i = 1; i <= 100; ++i)
        add_holiday(std::to_string(i % 28 + 1).c_str(), std::to_string(i % 12 + 1).c_str(), "h");
    EXPECT_STREQ(holiday_counter_box->label(), "100/100");
    EXPECT_STREQ(holiday_day_row[0]->label(), holidays.entry[91].day);  // entries 91..100 shown
    Fl::add_timeout(0.05, answer_message);
    add_holiday("1", "1", "one too many");
    EXPECT_EQ(messages_answered, 1);
    EXPECT_EQ(holidays.count, 100);
    // An empty description adds nothing.
    add_holiday("1", "1", "");
    // No answer is armed for this Add, so a message box would block the test: an empty description
    // has to be turned away silently even when the table is full.
    EXPECT_EQ(holidays.count, 100);
    for (int i = 0; i < 120; ++i) press(holiday_prev_button);
    // 99 presses lead from entry 100 to entry 1, and the other 21 have no effect.
    EXPECT_STREQ(holiday_counter_box->label(), "1/100");
    EXPECT_EQ(holiday_day_row[0]->labelcolor(), 88u);
}

TEST_F(Pages, TodoAndPreferencesReachTheirFiles) {
    // The fields are font, size, three more settings and the sayings switch. Font 20 and size 0
    // are not accepted and come out as 8 and 12.
    std::ofstream("KWMFILES/prefs.kwm") << "20 0 1 1 1 1";
    std::ofstream("KWMFILES/todo.kwm") << "buy milk\n";
    start();
    EXPECT_EQ(prefs.font, 8);
    EXPECT_EQ(prefs.size, 12);
    EXPECT_EQ(prefs.sayings, 1);
    EXPECT_EQ(text_of(todo_buffer), "buy milk\n");
    todo_buffer->append("call Anna\n");
    EXPECT_TRUE(unsaved_work());
    EXPECT_TRUE(save_all());
    EXPECT_EQ(read_file("KWMFILES/todo.kwm"), "buy milk\ncall Anna\n");

    show_page(page_preferences);
    EXPECT_EQ(font_slider->value(), 8.0);
    EXPECT_EQ(sayings_check->value(), 1);
    font_slider->value(4);
    // The slider's fraction is dropped, not rounded: 20.7 gives size 20.
    size_slider->value(20.7);
    press(font_slider);
    EXPECT_EQ(sample_box->labelfont(), 4);
    EXPECT_EQ(sample_box->labelsize(), 20);
    EXPECT_EQ(journal_editor->textfont(), 8);  // not yet applied
    sayings_check->value(0);
    press(sayings_check);
    // Save also applies: the editors, lists and row labels take the new font without Apply being
    // pressed.
    press(preferences_save_button);
    EXPECT_EQ(read_file("KWMFILES/prefs.kwm"), "4 20 1 1 1 0");
    for (Fl_Text_Editor* e : {journal_editor, todo_editor, contact_editor}) {
        EXPECT_EQ(e->textfont(), 4);
        EXPECT_EQ(e->textsize(), 20);
    }
    EXPECT_EQ(journal_hits->textfont(), 4);
    EXPECT_EQ(holiday_text_row[0]->labelfont(), 4);
    // Highlighting a row brings the rows back to fonts 8 and 9; the size stays.
    show_page(page_appointments);
    add_appointment("1200", "noon");
    add_appointment("1300", "one");
    EXPECT_EQ(appointment_time_row[0]->labelfont(), 8);
    EXPECT_EQ(appointment_time_row[1]->labelfont(), 9);
    EXPECT_EQ(appointment_time_row[1]->labelsize(), 20);
}

TEST_F(Pages, SearchGoesRoundTheMonthAndTheContacts) {
    start();
    // The notes go straight into the book, on days other than the selected 5th, so storing the
    // shown note cannot overwrite them.
    book.note[3] = "a walk in the park";
    book.note[20] = "park again";
    show_page(page_journal);
    search_for("");  // nothing searched
    EXPECT_EQ(cal.selected_day, 5);
    // The search begins at the start of the month, not at the selected day: from the 5th it finds
    // the 3rd before the 20th, then wraps round to the 3rd.
    for (int want : {3, 20, 3}) {
        search_for("park");
        EXPECT_EQ(cal.selected_day, want);
        EXPECT_EQ(tabs->value(), page_journal);
    }
    EXPECT_EQ(text_of(journal_buffer), "a walk in the park");

    show_page(page_appointments);
    click_day(8);
    add_appointment("1000", "dentist");
    click_day(1);
    search_for("dent");
    EXPECT_EQ(cal.selected_day, 8);
    EXPECT_EQ(tabs->value(), page_appointments);
    EXPECT_EQ(row_text(0), "dentist");

    show_page(page_contacts);
    add_contact("Bob\ndentist");
    add_contact("Anna\nteacher");
    add_contact("Carl\ndentist");
    search_for("dentist");
    EXPECT_EQ(text_of(contact_buffer), "Bob\ndentist");  // saved, so sorted: Anna, Bob, Carl
    search_for("dentist");
    EXPECT_EQ(text_of(contact_buffer), "Carl\ndentist");
    search_for("dentist");
    EXPECT_EQ(text_of(contact_buffer), "Bob\ndentist");
    // Both matches are found by their place in the sorted list: Bob is 2, Carl is 3, and the third
    // search passes the end and returns to 2.
    EXPECT_STREQ(contact_counter_box->label(), "2/3");
}

TEST_F(Pages, GlobalSearchListsEveryMonthAndOpensAHit) {
    MonthBook other;
    other.note[5] = "the blue house";
    set_field(other.slot[7][1].time, "900");
    set_field(other.slot[7][1].description, "blue door");
    set_field(other.slot[7][2].time, "1000");
    set_field(other.slot[7][2].description, "blue again");
    other.appointment_count[7] = 2;
    std::ofstream("KWMFILES/2011-3.kwm", std::ios::binary) << format_month_file(other);
    std::ofstream("KWMFILES/2011-10.kwm", std::ios::binary) << format_month_file(other);
    // A name without a month number must be skipped and not listed or reported.
    std::ofstream("KWMFILES/2011-x.kwm", std::ios::binary) << "not a month";
    start();
    book.note[2] = "blue today";
    show_page(page_search);
    search_for("blue");
    EXPECT_STREQ(search_text_output->value(), "blue");
    ASSERT_EQ(journal_hits->size(), 3);
    EXPECT_STREQ(journal_hits->text(1), "Year: 2011 Date: 05 Month: March");
    // Months are ordered by number; as plain text "2011-10" would come before "2011-3".
    EXPECT_STREQ(journal_hits->text(2), "Year: 2011 Date: 05 Month: October");
    EXPECT_STREQ(journal_hits->text(3), "Year: 2027 Date: 02 Month: March");  // saved before searching
    // This note was only in memory, so its line shows that the search covers the current month as
    // well.
    ASSERT_EQ(appointment_hits->size(), 4);
    EXPECT_STREQ(appointment_hits->text(1), "Year: 2011 Date: 07 Month: March");
    // Each matching appointment has its own line, so two on one day give two equal lines, and two
    // files give four.
    EXPECT_STREQ(appointment_hits->text(2), "Year: 2011 Date: 07 Month: March");

    journal_hits->select(1);
    journal_hits->do_callback();
    EXPECT_EQ(cal.year, 2011);
    EXPECT_EQ(cal.month, 3);
    EXPECT_EQ(cal.selected_day, 5);
    EXPECT_EQ(tabs->value(), page_journal);
    EXPECT_EQ(text_of(journal_buffer), "the blue house");
    EXPECT_STREQ(month_box->label(), "March");

    show_page(page_search);
    appointment_hits->select(4);
    appointment_hits->do_callback();
    EXPECT_EQ(cal.month, 10);
    EXPECT_EQ(cal.selected_day, 7);
    EXPECT_EQ(tabs->value(), page_appointments);
    EXPECT_EQ(row_text(0), "blue door");
    EXPECT_STREQ(appointment_counter_box->label(), "1/2");
}

}  // namespace
}  // namespace diary
