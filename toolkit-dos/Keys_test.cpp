#include "toolkit-dos/Keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "toolkit-dos/testing/XDriver.h"

namespace fs = std::filesystem;
namespace t = tkdos::testing;

namespace {
std::string unique(const std::string& base) { return base + "-" + std::to_string(getpid()); }
}  // namespace

TEST(TkdosKeys, EscEndsWithZeroAndTakesQuitPathOnlyWithUnsavedWork) {
    t::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    fs::path saved = fs::temp_directory_path() / unique("tkdos_saved");
    fs::remove(saved);
    struct Case {
        const char* mode;
        bool expect_saved;
    };
    for (Case c : {Case{"", false}, Case{"unsaved", true}}) {
        std::string title = unique(std::string("probe-esc") + c.mode);
        pid_t pid = t::spawn({TKDOS_PROBE, title, c.mode, saved.string()});
        std::string win = t::find_window(title);
        ASSERT_FALSE(win.empty());
        t::key(win, "Escape");
        EXPECT_EQ(t::wait_exit(pid), 0) << c.mode;  // 3 would mean the loop ended normally
        EXPECT_EQ(fs::exists(saved), c.expect_saved) << c.mode;
        fs::remove(saved);
    }
}

TEST(TkdosKeys, EscKeepsProgramWhoseQuitPathRefusesAndAltCommaHidesAndShowsIt) {
    t::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    std::string title = unique("probe-stay");
    pid_t pid = t::spawn({TKDOS_PROBE, title, "stay"});
    std::string win = t::find_window(title);
    ASSERT_FALSE(win.empty());
    t::key(win, "Escape");
    t::key(win, "Escape");
    // The program is still there and reacts: Alt+comma switches to the text screen ...
    t::key(win, "alt+comma");
    t::wait_window_gone(title);
    EXPECT_EQ(kill(pid, 0), 0);  // hidden, not ended
    // ... and the next Alt+comma, which reaches no window, brings the windows back.
    t::run({"xdotool", "key", "alt+comma"});
    EXPECT_FALSE(t::find_window(title).empty());
    kill(pid, SIGTERM);
    t::wait_exit(pid);
}
