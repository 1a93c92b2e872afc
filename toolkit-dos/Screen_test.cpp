/*
 * Checks the NANOSCR parser directly, and the flags '1' and '3' through a probe program started on
 * a private X display, whose output, window and exit code are observed from outside.
 */
#include "toolkit-dos/Screen.h"

#include <gtest/gtest.h>

#include "toolkit-dos/testing/XDriver.h"

namespace t = tkdos::testing;

TEST(TkdosScreen, ModeFromNanoscr) {
    struct Case {
        const char* value;
        int w, h, bits;
        char flag;
    };
    // "1024 768 32" gives 32 bits because 32 is no listed pixel format and falls to the default
    // branch, while "junk" yields no number at all and keeps the defaults.
    const Case cases[] = {
        {"800 600 565", 800, 600, 16, 0},     {"640 480 8888 1", 640, 480, 32, '1'},
        {"1024 768 32", 1024, 768, 32, 0},    {"800 600 888", 800, 600, 24, 0},
        {"800 600 555 3", 800, 600, 15, '3'}, {"640 480 8", 640, 480, 8, 0},
        {"1280", 1280, 768, 32, 0},           {"", 1024, 768, 32, 0},
        {"junk", 1024, 768, 32, 0},
    };
    for (const Case& c : cases) {
        tkdos::ScreenMode m = tkdos::parse_screen_mode(c.value);
        EXPECT_EQ(m.width, c.w) << c.value;
        EXPECT_EQ(m.height, c.h) << c.value;
        EXPECT_EQ(m.bits, c.bits) << c.value;
        EXPECT_EQ(m.flag, c.flag) << c.value;
    }
    // With a null value the caller's own defaults come back as they are.
    tkdos::ScreenMode small = tkdos::parse_screen_mode(nullptr, {800, 600, 32, 0});
    EXPECT_EQ(small.width, 800);
}

TEST(TkdosScreen, FlagOneSilencesOutputWhileGraphicsShown) {
    t::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    // The word "shown" is missing with flag 1, yet the last line arrives, so standard output has
    // been put back by then.
    EXPECT_EQ(t::capture({"env", "NANOSCR=640 480 8888 1", TKDOS_PROBE, "say1", "say"}), "run returned 0, closed 1\n");
    EXPECT_EQ(t::capture({"env", "NANOSCR=640 480 8888", TKDOS_PROBE, "say0", "say"}),
              "shown\nrun returned 0, closed 1\n");
}

TEST(TkdosScreen, FlagThreeStartsOnTextScreen) {
    t::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    // The process number in the title keeps the exact-name search from matching the window of
    // another run.
    std::string title = "probe-text-" + std::to_string(getpid());
    pid_t pid = t::spawn({TKDOS_PROBE, title}, {"NANOSCR=640 480 8888 3"});
    // The window shows only once the graphics screen is asked for; the switch key reaches the
    // program once it has hidden its window, so ask until it shows.
    auto visible = [&] {
        return !t::capture({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}).empty();
    };
    ASSERT_TRUE(t::until([&] {
        if (visible()) return true;
        t::run({"xdotool", "key", "alt+comma"});
        return false;
    }));
    std::string win = t::find_window(title);
    ASSERT_FALSE(win.empty());
    t::key(win, "Escape");
    EXPECT_EQ(t::wait_exit(pid), 0);
}
