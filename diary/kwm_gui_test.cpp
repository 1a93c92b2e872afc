// The diary program itself in real windows on the test display, driven by real input, on a fixed
// date (5 March 2027, a Friday) for the program and its date helper alike.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_PNG_Image.H>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "diary/test_display.h"
#include "toolkit-dos/testing/XDriver.h"

namespace {

namespace tt = tkdos::testing;
namespace fs = std::filesystem;

constexpr const char* kMain = "The Mirrowen";
constexpr const char* kMessage = "The Mirrowen - Message";
// The selected day's number is drawn in red.
bool reddish(unsigned c) { return (c >> 16) > 160 && ((c >> 8) & 0xFF) < 90 && (c & 0xFF) < 90; }

// March 2027 starts on a Monday: day d has button d + 1.
int button_x(int day) { return 5 + 20 * ((day) % 7) + 10; }
int button_y(int day) { return 140 + 20 * ((day) / 7) + 10; }

std::string numbers_line(int day = 0, int value = 0) {
    std::string s;
    for (int d = 1; d <= 31; ++d) s += (d == day ? std::to_string(value) : "0") + " ";
    return s + "\n";
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

unsigned rgb_of(Fl_Color c) { return Fl::get_color(c) >> 8; }

struct Diary : ::testing::Test {
    fs::path dir;
    pid_t pid = -1;
    std::string win;
    int wx = 0, wy = 0;

    void SetUp() override {
        ASSERT_TRUE(diary::testing::use_private_display());
        char tmpl[] = "/tmp/kwm-gui-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        if (pid > 0 && kill(pid, 0) == 0) {
            kill(pid, SIGKILL);
            tt::wait_exit(pid);
        }
        fs::remove_all(dir);
    }

    // The diary, or the command given, which runs it (as its last word).
    void start(std::vector<std::string> command = {KWM_PROGRAM}) {
        ASSERT_EQ(tt::run({"sh", "-c", "command -v faketime >/dev/null"}), 0)
            << "faketime (Debian package faketime) is needed to fix the date";
        // The fixed date reaches the diary and the date helper it runs. A sanitizer runtime must
        // accept the preloaded clock library ahead of it, and its leak check at the end does not
        // work under that library (the program's own code is leak-checked by the unit tests).
        std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
        std::vector<std::string> env = {"ASAN_OPTIONS=" + asan + (asan.empty() ? "" : ":") +
                                        "verify_asan_link_order=0:detect_leaks=0"};
        // The clock library preloaded directly where Debian keeps it: the faketime wrapper's
        // semaphores, left behind by programs a test had to kill, make a later start fail.
        const std::string lib = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
        std::vector<std::string> argv = command;
        if (fs::exists(lib)) {
            env.push_back("LD_PRELOAD=" + lib);
            env.push_back("FAKETIME=@2027-03-05 10:00:00");
        } else {
            argv.insert(argv.begin(), {"faketime", "2027-03-05 10:00:00"});
        }
        pid = tt::spawn(argv, env, dir.string());
        ASSERT_GT(pid, 0);
    }

    void find_main() {
        win = tt::find_window(kMain);
        ASSERT_FALSE(win.empty());
        std::string geo = tt::capture({"xdotool", "getwindowgeometry", "--shell", win});
        wx = std::stoi(geo.substr(geo.find("X=") + 2));
        wy = std::stoi(geo.substr(geo.find("Y=") + 2));
    }

    // Presses Return in the message window that must come up. The toolkit shows every message in
    // one window, so a message that follows at once may reuse it before it is seen gone: then the
    // answer is taken once the window is gone or shows another picture.
    void answer_message(bool another_follows = false, const char* key = "Return") {
        std::string msg = tt::find_window(kMessage);
        ASSERT_FALSE(msg.empty());
        const std::string png = (dir / "message.png").string();
        const std::string before = tt::run({"import", "-window", msg, png}) == 0 ? read_file(png) : std::string();
        tt::key(msg, key);
        if (!another_follows) {
            EXPECT_TRUE(tt::wait_window_gone(kMessage));
            return;
        }
        EXPECT_TRUE(tt::until([&] {
            const std::string shown =
                tt::capture({"xdotool", "search", "--onlyvisible", "--name", "^" + std::string(kMessage) + "$"});
            if (shown.substr(0, shown.find('\n')) != msg) return true;  // gone, or another window
            return tt::run({"import", "-window", msg, png}) == 0 && read_file(png) != before;
        }));
    }

    tt::Shot shot(const std::string& name) {
        std::string png = (dir / (name + ".png")).string();
        EXPECT_TRUE(tt::screenshot(png));
        // Kept for a person to look at when KWM_SHOTS names a folder.
        if (const char* keep = std::getenv("KWM_SHOTS"))
            fs::copy_file(png, fs::path(keep) / (name + ".png"), fs::copy_options::overwrite_existing);
        return tt::read_shot(png);
    }

    int red_in_button(const tt::Shot& s, int day) {
        int n = 0;
        for (int y = button_y(day) - 8; y < button_y(day) + 8; ++y)
            for (int x = button_x(day) - 8; x < button_x(day) + 8; ++x) n += reddish(s.px(wx + x, wy + y));
        return n;
    }

    // Pixels of text in the journal editor's first lines.
    int journal_ink(const tt::Shot& s) { return s.count_not(wx + 226, wy + 64, 300, 30, rgb_of(214)); }

    // The program takes real input in its order, so a click needs no wait; what it leads to is
    // waited for where a test looks at it.
    void click(int x, int y) { tt::click(win, x, y); }
    void click_day(int day) { click(button_x(day), button_y(day)); }
    void click_exit() { tt::click(win, 30, 310); }

    // Screenshots until what they show meets cond (the program draws when it gets to it; on a machine
    // under heavy load a screenshot alone can take seconds).
    template <typename Cond>
    tt::Shot shot_until(const std::string& name, Cond cond) {
        tt::Shot s;
        if (!tt::until(
                [&] {
                    s = shot(name);
                    return s.ok() && cond(s);
                },
                45))
            ADD_FAILURE() << name << ": the screen never showed what the test waits for";
        return s;
    }
    // The rectangle shows more than `ink` pixels of text on the ground colour of the list it lies in:
    // that list drawn, not the page shown before the program took the clicks, nor an unpainted
    // (black) window, whose pixels all differ from the ground as well.
    static bool text_on(const tt::Shot& s, int x, int y, int w, int h, unsigned ground, int ink) {
        const int other = s.count_not(x, y, w, h, ground);
        return other > ink && other <= w * h * 3 / 4;
    }
    // Tabs in the band above the pages, in window coordinates.
    void click_tab(int x) { click(x, 12); }
};

// The tabs' places in the one-row band: Appointments, Contacts, Holidays, Global Search.
constexpr int kAppointmentsTab = 255, kContactsTab = 335, kTodoTab = 390, kHolidaysTab = 440, kSearchTab = 520,
              kPreferencesTab = 610, kHelpTab = 672;

TEST_F(Diary, AppointmentsAndHolidaysTypedOnTheirPages) {
    fs::create_directory(dir / "KWMFILES");
    start();
    find_main();
    click_tab(kAppointmentsTab);
    click(260, 280);  // the time input
    tt::type(win, "0815");
    click(500, 280);  // the description input
    tt::type(win, "Breakfast");
    click(187, 145);  // Add
    // Row 0 shows the appointment; the day's button is pressed in (it has appointments).
    tt::Shot added = shot_until("kwm-appointment", [&](const tt::Shot& s) {
        return text_on(s, wx + 222, wy + 64, 76, 8, rgb_of(207), 20) &&
               text_on(s, wx + 307, wy + 64, 200, 8, rgb_of(207), 40);
    });
    EXPECT_GT(added.count_not(wx + 222, wy + 64, 76, 8, rgb_of(207)), 20);
    EXPECT_EQ(added.count_not(wx + 222, wy + 84, 74, 8, rgb_of(207)), 0);  // row 1 empty
    EXPECT_GT(red_in_button(added, 5), 5);

    click_tab(kHolidaysTab);
    click(240, 280);
    tt::type(win, "10");
    click(300, 280);
    tt::type(win, "3");
    click(500, 280);
    tt::type(win, "Spring fair");
    click(187, 145);  // Add
    tt::Shot listed = shot_until(
        "kwm-holiday", [&](const tt::Shot& s) { return text_on(s, wx + 342, wy + 64, 200, 8, rgb_of(246), 40); });
    EXPECT_GT(listed.count_not(wx + 342, wy + 64, 200, 8, rgb_of(246)), 40);
    // Saving (the Search button saves first) colours day 10 of March.
    click(190, 310);
    tt::Shot coloured = shot_until("kwm-holiday-day", [&](const tt::Shot& s) {
        return s.px(wx + button_x(10) - 7, wy + button_y(10) + 6) == rgb_of(95);
    });
    EXPECT_EQ(coloured.px(wx + button_x(10) - 7, wy + button_y(10) + 6), rgb_of(95));
    EXPECT_NE(coloured.px(wx + button_x(11) - 7, wy + button_y(11) + 6), rgb_of(95));

    // The search over every month lists the day with the appointment.
    click_tab(kSearchTab);
    click(400, 310);
    tt::type(win, "Break");
    click(190, 310);
    tt::Shot found = shot_until(
        "kwm-global-search", [&](const tt::Shot& s) { return text_on(s, wx + 490, wy + 76, 240, 8, rgb_of(238), 40); });
    EXPECT_GT(found.count_not(wx + 490, wy + 76, 240, 8, rgb_of(238)), 40);  // appointments list
    EXPECT_EQ(found.count_not(wx + 225, wy + 76, 240, 8, rgb_of(238)), 0);   // no note holds it

    click_exit();
    EXPECT_EQ(tt::wait_exit(pid), 0);
    pid = -1;
    std::string month = read_file(dir / "KWMFILES" / "2027-3.kwm");
    EXPECT_EQ(month.substr(0, month.find('\n') + 1), numbers_line());
    EXPECT_NE(month.find(numbers_line(5, 1)), std::string::npos);
    EXPECT_NE(month.find("Breakfast"), std::string::npos);
    std::string holidays = read_file(dir / "KWMFILES" / "holiann.kwm");
    ASSERT_EQ(holidays.size(), 2 + 32u);
    EXPECT_EQ(holidays.substr(0, 2), "1\n");
    EXPECT_STREQ(holidays.c_str() + 2, "10");
    EXPECT_STREQ(holidays.c_str() + 5, "3");
    EXPECT_STREQ(holidays.c_str() + 8, "Spring fair");
}

TEST_F(Diary, FirstStartThenANoteSurvivesTheExit) {
    start();
    answer_message();  // the first-start message, once
    find_main();
    EXPECT_TRUE(fs::is_directory(dir / "KWMFILES"));

    tt::Shot first = shot_until("kwm-start", [&](const tt::Shot& s) {
        return s.px(wx + 400, wy + 200) == rgb_of(46) && red_in_button(s, 5) > 5;
    });
    ASSERT_TRUE(first.ok());
    // The About page: the licence display's colour where the journal editor would be.
    EXPECT_EQ(first.px(wx + 400, wy + 200), rgb_of(46));
    // Today is selected: day 5's number in red, day 6's not.
    EXPECT_GT(red_in_button(first, 5), 5);
    EXPECT_EQ(red_in_button(first, 6), 0);

    click_day(5);  // a day button brings up the Journal page
    click(400, 150);
    tt::type(win, "Hello diary");
    tt::Shot typed = shot_until("kwm-typed", [&](const tt::Shot& s) { return journal_ink(s) > 30; });
    EXPECT_EQ(typed.px(wx + 400, wy + 200), rgb_of(214));
    EXPECT_GT(journal_ink(typed), 30);
    // The editor ends inside the window: its right border (and scroll bar) is not cut at the edge.
    EXPECT_NE(typed.px(wx + 739, wy + 150), rgb_of(214));
    click_day(6);  // leaving the day stores the note
    tt::Shot moved =
        shot_until("kwm-day6", [&](const tt::Shot& s) { return red_in_button(s, 6) > 5 && journal_ink(s) == 0; });
    EXPECT_GT(red_in_button(moved, 6), 5);
    EXPECT_EQ(journal_ink(moved), 0);
    click_exit();
    EXPECT_EQ(tt::wait_exit(pid), 0);
    pid = -1;
    EXPECT_EQ(read_file(dir / "KWMFILES" / "2027-3.kwm"), numbers_line(5, 11) + "Hello diary\n" + numbers_line());

    // Started again: no message, and the Journal tab (the first tab, at the band's left end)
    // shows the note of today.
    start();
    find_main();
    click(165, 12);
    tt::Shot again =
        shot_until("kwm-again", [&](const tt::Shot& s) { return journal_ink(s) > 30 && red_in_button(s, 5) > 5; });
    EXPECT_GT(journal_ink(again), 30);
    EXPECT_GT(red_in_button(again, 5), 5);
    tt::key(win, "Escape");  // nothing unsaved: ends at once
    EXPECT_EQ(tt::wait_exit(pid), 0);
    pid = -1;
    EXPECT_EQ(read_file(dir / "KWMFILES" / "2027-3.kwm"), numbers_line(5, 11) + "Hello diary\n" + numbers_line());
}

TEST_F(Diary, ClearingTheOnlyNoteRemovesTheMonthFile) {
    fs::create_directory(dir / "KWMFILES");
    std::ofstream(dir / "KWMFILES" / "2027-3.kwm", std::ios::binary) << numbers_line(9, 1) + "x\n" + numbers_line();
    // The licence text the build lays out beside the program.
    fs::copy_file(fs::path(KWM_PROGRAM).parent_path() / "KWMFILES" / "COPYING", dir / "KWMFILES" / "COPYING");
    start();
    find_main();
    tt::Shot about = shot_until(
        "kwm-about", [&](const tt::Shot& s) { return s.count_not(wx + 226, wy + 115, 400, 60, rgb_of(46)) > 200; });
    EXPECT_GT(about.count_not(wx + 226, wy + 115, 400, 60, rgb_of(46)), 200);  // the licence text
    click_day(9);
    click(400, 150);
    tt::key(win, "ctrl+a");
    tt::key(win, "Delete");
    click_day(10);
    click_exit();
    EXPECT_EQ(tt::wait_exit(pid), 0);
    pid = -1;
    EXPECT_FALSE(fs::exists(dir / "KWMFILES" / "2027-3.kwm"));
    EXPECT_TRUE(fs::is_directory(dir / "KWMFILES"));  // the data folder itself stays
}

TEST_F(Diary, ADamagedMonthFileIsNeverSavedOver) {
    fs::create_directory(dir / "KWMFILES");
    const std::string damaged = numbers_line(4, -7) + "\n" + numbers_line();
    std::ofstream(dir / "KWMFILES" / "2027-3.kwm", std::ios::binary) << damaged;
    start();
    answer_message();  // the month could not be read
    find_main();
    click_day(4);
    click(400, 150);
    tt::type(win, "lost");
    click_day(5);
    click_exit();
    answer_message();  // one question names the month as not saved over the damaged file: Exit
    EXPECT_EQ(tt::wait_exit(pid), 0);
    pid = -1;
    EXPECT_EQ(read_file(dir / "KWMFILES" / "2027-3.kwm"), damaged);
}

TEST_F(Diary, AMonthFileCutShortIsCalledDamagedAndKeptUnlessTheUserAgrees) {
    fs::create_directory(dir / "KWMFILES");
    const std::string cut = numbers_line(5, 20) + "Cut short";  // 9 of the note's 20 characters, no more
    std::ofstream(dir / "KWMFILES" / "2027-3.kwm", std::ios::binary) << cut;
    start();
    answer_message();  // the month file is damaged: it ends early
    find_main();
    click_day(5);  // what could be read is shown
    EXPECT_GT(journal_ink(shot_until("kwm-cut", [&](const tt::Shot& s) { return journal_ink(s) > 30; })), 30);
    click(400, 150);
    tt::type(win, "!");
    click_exit();
    answer_message(true, "Escape");  // write over the damaged file? Its cancel: keep the file
    answer_message();                // the month is named as not saved: Exit
    EXPECT_EQ(tt::wait_exit(pid), 0);
    pid = -1;
    EXPECT_EQ(read_file(dir / "KWMFILES" / "2027-3.kwm"), cut);
}

TEST_F(Diary, WithAReadOnlyDataFolderExitAsksOneQuestionThatEscAnswersStay) {
    // The data folder read-only, as on a write-protected disk: a private read-only mount of it.
    if (tt::run({"sh", "-c", "unshare -m --propagation private true 2>/dev/null"}) != 0)
        GTEST_SKIP() << "no private mounts here (unshare -m)";
    fs::create_directory(dir / "KWMFILES");
    std::ofstream(dir / "KWMFILES" / "contact.kwm");
    start({"unshare", "-m", "--propagation", "private", "sh", "-c",
           "mount --bind -o ro KWMFILES KWMFILES && exec \"$0\"", KWM_PROGRAM});
    find_main();
    click_day(5);
    click(400, 150);
    tt::type(win, "not saved");
    for (const char* answer : {"Escape", "Return"}) {
        tt::move(win, 410, 160);  // off the Exit button: a click's move there must be a real move
        click_exit();
        // One question names what is not saved, each time: Esc is its cancel, Stay; Return leaves.
        answer_message(false, answer);
        if (std::string(answer) == "Escape") EXPECT_EQ(kill(pid, 0), 0) << "the diary did not stay";
    }
    EXPECT_EQ(tt::wait_exit(pid, 20), 0);
    pid = -1;
    EXPECT_FALSE(fs::exists(dir / "KWMFILES" / "2027-3.kwm"));
}

TEST_F(Diary, MonthButtonsSaveAndShowTheOtherMonth) {
    start();
    answer_message();
    find_main();
    click_day(5);
    click(400, 150);
    tt::type(win, "March");
    click(135, 100);  // next month: saves March, shows April
    const std::string march = numbers_line(5, 5) + "March\n" + numbers_line();
    EXPECT_TRUE(tt::until([&] { return read_file(dir / "KWMFILES" / "2027-3.kwm") == march; }, 20));
    EXPECT_EQ(read_file(dir / "KWMFILES" / "2027-3.kwm"), march);
    // April 2027 starts on a Thursday: day 1 is selected on button 5 (screen column 4, row 0).
    auto red_of_april_1 = [&](const tt::Shot& s) {
        int red = 0;
        for (int y = 142; y < 158; ++y)
            for (int x = 87; x < 103; ++x) red += reddish(s.px(wx + x, wy + y));
        return red;
    };
    tt::Shot april = shot_until("kwm-april", [&](const tt::Shot& s) { return red_of_april_1(s) > 5; });
    EXPECT_GT(red_of_april_1(april), 5);
    EXPECT_EQ(journal_ink(april), 0);
    click(15, 100);  // back to March: the note is there
    click_day(5);
    EXPECT_GT(journal_ink(shot_until("kwm-march", [&](const tt::Shot& s) { return journal_ink(s) > 30; })), 30);
    // Esc ends the program at once, but a note just typed is saved first.
    click(400, 150);
    tt::type(win, "!");
    tt::key(win, "Escape");
    EXPECT_EQ(tt::wait_exit(pid), 0);
    pid = -1;
    EXPECT_EQ(read_file(dir / "KWMFILES" / "2027-3.kwm"), numbers_line(5, 6) + "March!\n" + numbers_line());
}

TEST_F(Diary, ContactsToDoPreferencesAndHelpUnderRealInput) {
    fs::create_directory(dir / "KWMFILES");
    fs::copy_file(fs::path(KWM_PROGRAM).parent_path() / "KWMFILES" / "help.htm", dir / "KWMFILES" / "help.htm");
    start();
    find_main();
    click_tab(kContactsTab);
    click(400, 200);
    tt::type(win, "Zed");
    tt::key(win, "Return");
    tt::type(win, "Road 1");
    click(187, 145);  // Add
    click(400, 200);  // back into the editor (the button took the keyboard)
    tt::key(win, "ctrl+a");
    tt::key(win, "Delete");
    tt::type(win, "Amy");
    click(187, 145);
    // The list of first lines, in the order they were added until the next save.
    click(230, 42);
    tt::Shot list = shot_until("kwm-contact-list", [&](const tt::Shot& s) {
        return s.count_not(wx + 245, wy + 72, 150, 20, rgb_of(230)) > 30;
    });
    EXPECT_GT(list.count_not(wx + 245, wy + 72, 150, 20, rgb_of(230)), 30);
    click(300, 62);  // the first line: Zed
    tt::Shot zed = shot_until("kwm-contact-zed", [&](const tt::Shot& s) {
        return s.count_not(wx + 400, wy + 150, 150, 30, rgb_of(247)) == 0 &&  // the list is gone
               s.count_not(wx + 226, wy + 84, 100, 12, rgb_of(247)) > 20;     // the editor's second line
    });
    EXPECT_EQ(zed.count_not(wx + 400, wy + 150, 150, 30, rgb_of(247)), 0);
    EXPECT_GT(zed.count_not(wx + 226, wy + 84, 100, 12, rgb_of(247)), 20);

    click_tab(kTodoTab);
    click(400, 200);
    tt::type(win, "buy milk");

    click_tab(kPreferencesTab);
    click(340, 170);  // the sayings option
    click(410, 52);   // the font slider, far to the right
    click(187, 200);  // Save
    ASSERT_TRUE(tt::until([&] { return fs::exists(dir / "KWMFILES" / "prefs.kwm"); }, 20));
    // The sample box shows its text in the chosen font; the option's box is ticked.
    tt::Shot page = shot_until(
        "kwm-preferences", [&](const tt::Shot& s) { return s.count_not(wx + 430, wy + 50, 295, 40, rgb_of(7)) > 50; });
    EXPECT_GT(page.count_not(wx + 430, wy + 50, 295, 40, rgb_of(7)), 50);
    std::istringstream prefs(read_file(dir / "KWMFILES" / "prefs.kwm"));
    int font = -1, size = -1, f1 = -1, f2 = -1, f3 = -1, sayings = -1;
    prefs >> font >> size >> f1 >> f2 >> f3 >> sayings;
    EXPECT_GT(font, 8);
    EXPECT_LE(font, 15);
    EXPECT_EQ(size, 12);
    EXPECT_EQ(f1 + f2 + f3, 0);
    EXPECT_EQ(sayings, 1);

    click_tab(kHelpTab);
    tt::Shot help = shot_until(
        "kwm-help", [&](const tt::Shot& s) { return s.count_not(wx + 230, wy + 40, 400, 200, 0xFFFFFF) > 500; });
    EXPECT_GT(help.count_not(wx + 230, wy + 40, 400, 200, 0xFFFFFF), 500);

    click_exit();
    EXPECT_EQ(tt::wait_exit(pid), 0);
    pid = -1;
    EXPECT_EQ(read_file(dir / "KWMFILES" / "contact.kwm"), "2 3 10 \nAmyZed\nRoad 1");
    EXPECT_EQ(read_file(dir / "KWMFILES" / "todo.kwm"), "buy milk");
}

}  // namespace
