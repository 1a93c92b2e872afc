// Test helpers for toolkit programs run as real windows on the X server in DISPLAY: start a program,
// find its window, send it real input through xdotool, take screenshots, wait for its exit status.
#pragma once
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <FL/Fl_PNG_Image.H>

#include "platform/TestDisplay.h"

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace tkdos::testing {

// An X server of the test's own: tests run in parallel on one machine, and keys and the pointer of a
// shared server would reach whichever test's window has them. Sets DISPLAY for this process and
// the programs it starts; the server ends with the object.
class PrivateDisplay : public platform::testing::PrivateDisplay {
public:
    PrivateDisplay() : platform::testing::PrivateDisplay("1280x1024x24") {}
    const std::string& name() const { return display(); }
};

// Starts argv[0] with the arguments; extra_env entries ("NAME=value") are added to the environment.
// With out_file, standard output goes to that file.
inline pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env = {},
                   const std::string& cwd = {}, const std::string& out_file = {}) {
    pid_t pid = fork();
    if (pid == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
        if (!out_file.empty()) {
            FILE* f = std::fopen(out_file.c_str(), "w");
            if (!f) _exit(127);
            dup2(fileno(f), 1);
        }
        for (const auto& e : extra_env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// Exit status of the process, or -1 when it was killed by a signal.
// How long a test waits for something a program must do; a loaded machine may need all of it.
constexpr int kWaitSeconds = 60;

// Polls cond until it holds or kWaitSeconds pass; false on time-out.
template <typename Cond>
inline bool until(Cond cond, int seconds = kWaitSeconds) {
    // The deadline is on the clock: a condition that takes its time (a screenshot) must not stretch it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (cond()) return true;
        usleep(20000);
    }
    return cond();
}

// The exit status of a program; a program that does not end in time is killed (-1).
inline int wait_exit(pid_t pid, int seconds = kWaitSeconds) {
    int st = 0;
    bool ended = until([&] { return waitpid(pid, &st, WNOHANG) == pid; }, seconds);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &st, 0);
        return -1;
    }
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Runs a command to its end and returns its standard output.
inline std::string capture(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, n);
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return out;
}

inline int run(const std::vector<std::string>& argv) { return wait_exit(spawn(argv)); }

// The id of the first visible window with exactly this title; waits for it to appear, empty when
// it does not within the wait's deadline.
inline std::string find_window(const std::string& title) {
    std::string out;
    until([&] {
        return !(out = capture({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"})).empty();
    });
    auto nl = out.find('\n');
    return nl == std::string::npos ? out : out.substr(0, nl);
}

// Waits until no visible window has this title.
inline bool wait_window_gone(const std::string& title) {
    return until([&] { return capture({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}).empty(); });
}

// Waits until the window with this id no longer exists (a hidden toolkit window is destroyed).
inline bool wait_window_destroyed(const std::string& id) {
    return until([&] { return run({"sh", "-c", "xwininfo -id " + id + " >/dev/null 2>&1"}) != 0; });
}

// Real key presses (XTEST) into the window, which gets the input focus first.
// Several keys may be given apart by blanks ("Down Down Return").
inline void key(const std::string& win, const std::string& keys) {
    run({"timeout", "10", "xdotool", "windowfocus", "--sync", win});
    std::vector<std::string> argv = {"xdotool", "key", "--clearmodifiers"};
    std::string one;
    for (char c : keys + " ") {
        if (c != ' ') one.push_back(c);
        else if (!one.empty()) argv.push_back(one), one.clear();
    }
    run(argv);
}

inline void type(const std::string& win, const std::string& text) {
    run({"timeout", "10", "xdotool", "windowfocus", "--sync", win});
    run({"xdotool", "type", text});
}

// Moves the pointer inside the window, with or without button 1 held. The move waits until the
// pointer is there, for a few seconds at most: a move to where it already is never reports back.
inline void move(const std::string& win, int x, int y) {
    run({"timeout", "10", "xdotool", "mousemove", "--sync", "--window", win, std::to_string(x), std::to_string(y)});
}

// Moves the pointer to (x, y) inside the window and clicks (button 1; repeat 2 = double click).
// One xdotool call: the server takes the move and the click in this order (from two processes a click
// could be taken first and land where the pointer was).
inline void click(const std::string& win, int x, int y, int repeat = 1) {
    run({"timeout", "20", "xdotool", "mousemove", "--sync", "--window", win, std::to_string(x), std::to_string(y),
         "click", "--repeat", std::to_string(repeat), "--delay", "60", "1"});
}

// Presses button 1 at (x0, y0) and moves to (x1, y1) in steps, in one xdotool call so that the press
// and the moves reach the server in order; the button stays down.
inline void press_and_move(const std::string& win, int x0, int y0, int x1, int y1, int steps = 4) {
    // A --sync that waits for a move the server never reports must not hang the test.
    std::vector<std::string> argv = {"timeout",          "20",        "xdotool", "mousemove",
                                     "--sync",           "--window",  win,       std::to_string(x0),
                                     std::to_string(y0), "mousedown", "1"};
    for (int i = 1; i <= steps; ++i)
        argv.insert(argv.end(), {"mousemove", "--sync", "--window", win, std::to_string(x0 + (x1 - x0) * i / steps),
                                 std::to_string(y0 + (y1 - y0) * i / steps)});
    run(argv);
}
inline void release() { run({"xdotool", "mouseup", "1"}); }

// A drag whose last step may be lost (a stroke checked in its middle).
inline void drag(const std::string& win, int x0, int y0, int x1, int y1, int steps = 4) {
    press_and_move(win, x0, y0, x1, y1, steps);
    release();
}

// A drag: pressed, moved, and released once seen() says the program has taken the moves. The toolkit
// sends the last of a batch of moves only when its queue is empty, so a release that comes in the
// same batch would be handled first and the last step (or the whole drag) lost.
template <typename Seen>
inline bool drag(const std::string& win, int x0, int y0, int x1, int y1, int steps, Seen seen) {
    press_and_move(win, x0, y0, x1, y1, steps);
    const bool ok = until(seen);
    release();
    return ok;
}

// Visible windows without a title other than the root: the toolkit's message and question boxes and
// its popup menus.
inline std::vector<std::string> untitled_windows() {
    std::vector<std::string> out;
    std::istringstream in(capture({"xdotool", "search", "--onlyvisible", "--name", "^$"}));
    for (std::string id; in >> id;)
        if (capture({"xdotool", "getwindowgeometry", id}).find("1280x1024") == std::string::npos) out.push_back(id);
    return out;
}

// The number of top-level windows on the server (menus and dialogs included).
inline int top_windows() {
    std::string out = capture({"xwininfo", "-root", "-children"});
    int n = 0;
    for (size_t p = out.find("\n     0x"); p != std::string::npos; p = out.find("\n     0x", p + 1)) ++n;
    return n;
}

// Waits until a top-level window whose line in xwininfo's list holds the text exists (for windows
// without a title, such as message boxes: their class, e.g. "\"Qevo\")").
inline bool wait_window_listed(const std::string& text) {
    return until([&] { return capture({"xwininfo", "-root", "-children"}).find(text) != std::string::npos; });
}

// Waits until more than n top-level windows exist (a popped-up menu is one).
inline bool wait_more_windows(int n) {
    return until([&] { return top_windows() > n; });
}

// A PNG screenshot of the whole screen.
inline bool screenshot(const std::string& png) {
    // PNG24: keeps three channels even when the screen is all grey.
    return run({"import", "-window", "root", "PNG24:" + png}) == 0;
}

// A screenshot read back as RGB rows, to check what a person would see.
struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    bool ok() const { return w > 0; }
    unsigned px(int x, int y) const {  // 0xRRGGBB
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        return (p[0] << 16) | (p[1] << 8) | p[2];
    }
    // Pixels inside the rectangle whose colour differs from c.
    int count_not(int x0, int y0, int ww, int hh, unsigned c) const {
        int n = 0;
        for (int y = y0; y < y0 + hh && y < h; ++y)
            for (int x = x0; x < x0 + ww && x < w; ++x) n += px(x, y) != c;
        return n;
    }
};

inline Shot read_shot(const std::string& png) {
    Shot s;
    Fl_PNG_Image img(png.c_str());
    if (img.w() <= 0 || img.d() < 3) return s;
    s.w = img.w();
    s.h = img.h();
    s.rgb.resize(static_cast<size_t>(s.w) * s.h * 3);
    const unsigned char* data = reinterpret_cast<const unsigned char*>(img.data()[0]);
    int ld = img.ld() ? img.ld() : img.w() * img.d();
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            for (int c = 0; c < 3; ++c)
                s.rgb[(static_cast<size_t>(y) * s.w + x) * 3 + c] = data[y * ld + x * img.d() + c];
    return s;
}

}  // namespace tkdos::testing
