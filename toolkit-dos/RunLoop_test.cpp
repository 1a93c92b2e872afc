#include "toolkit-dos/RunLoop.h"

#include <gtest/gtest.h>
// After GoogleTest: the X11 header defines names such as None that GoogleTest uses.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include "toolkit-dos/testing/XDriver.h"

namespace t = tkdos::testing;

TEST(TkdosRunLoop, TimerFiresAndHiddenLastWindowEndsLoopWithDisplayClosed) {
    t::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    Fl_Window win(100, 80, "runloop");
    win.end();
    win.show();
    struct State {
        Fl_Window* win;
        int fired = 0;
    } st{&win};
    // No input arrives: the timer alone must wake the loop, twice, and then hide the window.
    Fl::add_timeout(
        0.01,
        [](void* p) {
            auto* s = static_cast<State*>(p);
            if (++s->fired < 2)
                Fl::repeat_timeout(
                    0.01,
                    [](void* q) {
                        auto* s2 = static_cast<State*>(q);
                        ++s2->fired;
                        s2->win->hide();
                    },
                    p);
        },
        &st);
    EXPECT_EQ(tkdos::run(), 0);
    EXPECT_EQ(st.fired, 2);
    EXPECT_TRUE(tkdos::display_closed());
    EXPECT_EQ(fl_display, nullptr);
    tkdos::close_display();  // a second close is harmless
}

TEST(TkdosRunLoop, ClosingWithWindowsShownThenDestroyingThemIsSafe) {
    t::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    auto* win = new Fl_Window(100, 80, "closing");
    win->end();
    win->show();
    Fl::check();
    tkdos::close_display();
    EXPECT_FALSE(win->shown());
    delete win;  // must not touch the closed connection
    // The display can be opened again afterwards.
    Fl_Window again(50, 50, "again");
    again.show();
    Fl::check();
    EXPECT_TRUE(again.shown());
    tkdos::close_display();
}

TEST(TkdosRunLoop, ProgramReturnsFromLoopOnceItsWindowIsHidden) {
    t::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    std::string out = t::capture({TKDOS_PROBE, "probe-hide", "hide"});
    EXPECT_EQ(out, "run returned 0, closed 1\n");
}
