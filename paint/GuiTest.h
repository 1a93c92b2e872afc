// Driving the paint program's windows from inside a test: a script of steps run from the toolkit's own loop
// (so modal loops can be entered), each waiting for its condition, with real input through xdotool on a
// private X server.
#pragma once

#include <gtest/gtest.h>

#include "diary/test_display.h"
#include "toolkit-dos/testing/XDriver.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include "paint/MainWindow.h"
#include "paint/UiTools.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace paint::testing {

// One private X server per test process, opened once and ended at exit.
inline bool open_private_display() {
    static const bool ok = [] {
        if (!diary::testing::use_private_display()) return false;
        fl_open_display();
        return true;
    }();
    return ok;
}

// Waits in the toolkit loop until cond holds (20 s at most).
inline bool wait_for(const std::function<bool()>& cond) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Fl::wait(0.02);
    }
    return true;
}

inline bool viewable(Fl_Window* w) {
    if (!w || !w->shown() || !fl_display) return false;
    XWindowAttributes a;
    if (!XGetWindowAttributes(fl_display, fl_xid(w), &a)) return false;
    return a.map_state == IsViewable;
}

inline std::string xid(Fl_Window* w) { return std::to_string(static_cast<unsigned long>(fl_xid(w))); }

// The pointer moves without --sync: xdotool would wait for a motion that never comes when the pointer is
// there already; the server handles the move before the click all the same.
// Real pointer input at (x, y) of the window: button 1 by default; 0 only moves.
inline void real_click(Fl_Window* w, int x, int y, int button = 1, const char* modifier = nullptr) {
    XFlush(fl_display);
    // One xdotool call: the server handles the move, the modifier and the click in this order (from two
    // processes a click could be taken before the move and land where the pointer was).
    std::vector<std::string> argv = {"xdotool", "mousemove", "--window", xid(w), std::to_string(x), std::to_string(y)};
    if (button != 0) {
        if (modifier) argv.insert(argv.end(), {"keydown", modifier});
        argv.insert(argv.end(), {"click", std::to_string(button)});
        if (modifier) argv.insert(argv.end(), {"keyup", modifier});
    }
    tkdos::testing::run(argv);
}

// Where (x, y) of the window lies on the screen.
inline void root_position(Fl_Window* w, int x, int y, int& rx, int& ry) {
    ::Window child;
    XTranslateCoordinates(fl_display, fl_xid(w), RootWindow(fl_display, fl_screen), x, y, &rx, &ry, &child);
}

// Presses the button at (x0, y0), moves to (x1, y1) in steps and releases there. Each step waits until the
// toolkit has seen it: a batch of motions read at once is folded into one by the toolkit.
inline void real_drag(Fl_Window* w, int x0, int y0, int x1, int y1, int button = 1, int steps = 4) {
    const std::string id = xid(w);
    auto move_to = [&](int x, int y) {
        int rx = 0, ry = 0;
        root_position(w, x, y, rx, ry);
        XFlush(fl_display);
        tkdos::testing::run({"xdotool", "mousemove", "--window", id, std::to_string(x), std::to_string(y)});
        if (!wait_for([&] { return Fl::event_x_root() == rx && Fl::event_y_root() == ry; }))
            ADD_FAILURE() << "the toolkit never saw the pointer at " << x << ", " << y;
    };
    move_to(x0, y0);
    tkdos::testing::run({"xdotool", "mousedown", std::to_string(button)});
    if (!wait_for([] { return Fl::pushed() != nullptr; })) ADD_FAILURE() << "the press reached no widget";
    for (int i = 1; i <= steps; ++i) move_to(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    tkdos::testing::run({"xdotool", "mouseup", std::to_string(button)});
    if (!wait_for([] { return Fl::pushed() == nullptr; })) ADD_FAILURE() << "the release never came through";
}

// The focus and the keys in one xdotool call, so that the keys reach the window that was given the focus.
// Without a window manager the focus is set at once; --sync would wait for a change that may not come.
inline void real_keys(Fl_Window* w, const std::string& keys) {
    XFlush(fl_display);
    tkdos::testing::run({"xdotool", "windowfocus", xid(w), "key", "--clearmodifiers", keys});
}

inline void real_type(Fl_Window* w, const std::string& text) {
    XFlush(fl_display);
    tkdos::testing::run({"xdotool", "windowfocus", xid(w), "type", text});
}

// Ends the innermost modal loop with a widget of its own (none of the dialog's), so that a test whose window
// never came reports its failure instead of waiting for ever.
inline void end_modal_loop() {
    static Fl_Widget* marker = [] {
        Fl_Group* open = Fl_Group::current();
        Fl_Group::current(nullptr);
        auto* w = new Fl_Box(0, 0, 0, 0);
        Fl_Group::current(open);
        return w;
    }();
    paint::stop_modal(marker);
}

// The steps of a script run one after the other from a repeating timeout: a step's condition is polled
// until it holds (at most 20 s, then the test fails and the script gives up), then its action runs once.
class Script {
public:
    using Cond = std::function<bool()>;
    using Act = std::function<void()>;
    Script& then(Cond cond, Act act) {
        steps_.push_back({std::move(cond), std::move(act)});
        return *this;
    }
    Script& then(Act act) {
        return then([] { return true; }, std::move(act));
    }
    // Starts the script; it runs while the test is inside a toolkit wait (a modal loop).
    void start() {
        deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        Fl::add_timeout(0.02, tick, this);
    }
    bool finished() const { return next_ >= steps_.size(); }
    bool timed_out() const { return timed_out_; }
    ~Script() { Fl::remove_timeout(tick, this); }

private:
    static void tick(void* data) {
        auto* s = static_cast<Script*>(data);
        while (s->next_ < s->steps_.size() && s->steps_[s->next_].first()) {
            auto act = s->steps_[s->next_++].second;
            s->deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            act();
        }
        if (s->finished()) {
            // One more tick: a wait that ran the last action in this timeout blocks until the next event or
            // timeout, and a modal loop that the action ended must see its end. After that the script keeps
            // watch: a loop that its last action should have ended and that still runs 20 s later fails the
            // test and is ended, instead of waiting for ever.
            if (!s->woken_) {
                s->woken_ = true;
                s->deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                Fl::repeat_timeout(0.02, tick, data);
            } else if (std::chrono::steady_clock::now() > s->deadline_) {
                s->timed_out_ = true;
                ADD_FAILURE() << "the loop did not end after the script's last step";
                if (s->on_timeout) s->on_timeout();
                else end_modal_loop();
            } else {
                Fl::repeat_timeout(0.25, tick, data);
            }
            return;
        }
        if (std::chrono::steady_clock::now() > s->deadline_) {
            s->timed_out_ = true;
            ADD_FAILURE() << "script step " << s->next_ << " never came about";
            if (s->on_timeout) s->on_timeout();
            else end_modal_loop();
            Fl::repeat_timeout(0.02, tick, data);
            s->next_ = s->steps_.size();
            return;
        }
        Fl::repeat_timeout(0.02, tick, data);
    }
    std::vector<std::pair<Cond, Act>> steps_;
    size_t next_ = 0;
    bool timed_out_ = false;
    bool woken_ = false;
    std::chrono::steady_clock::time_point deadline_;

public:
    Act on_timeout;  // e.g. ends the modal loop so the test can report
};

// The shown top-level window with this title, or null.
inline Fl_Window* window_titled(const char* title) {
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
        if (w->label() && std::string(w->label()) == title) return w;
    return nullptr;
}

// The program's main window shown on the private X server, its questions' answers not stored.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(open_private_display());
        set_ask_prefs(nullptr);
        mw_ = std::make_unique<MainWindow>();
        mw_->window->show();
        ASSERT_TRUE(wait_for([&] { return viewable(mw_->window); }));
    }
    void TearDown() override {
        mw_.reset();
        free_answers();
    }
    std::unique_ptr<MainWindow> mw_;
};

}  // namespace paint::testing

// Xlib's macros would clash with names in the tests.
#undef None
#undef Bool
#undef Status
