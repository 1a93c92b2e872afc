#include "toolkit-dos/RunLoop.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <cstdio>

#include "toolkit-dos/Keys.h"
#include "toolkit-dos/Screen.h"

namespace tkdos {

void run_idle_nothing(void*) {}

int run() {
    // Flag '3': the program starts on the text screen, its windows drawn but hidden.
    static bool started = false;
    if (!started) {
        started = true;
        if (screen_mode().flag == '3' && Fl::first_window() && !screen_suspended()) screen_suspend_toggle();
    }
    // On X11 the wait blocks on the display connection, so the polling idle handler of the DOS engine
    // would only spin the processor; the loop waits instead.
    while (Fl::first_window() || screen_suspended()) Fl::wait(1e20);
    close_display();
    return 0;
}

bool display_closed() { return fl_display == nullptr; }

void close_display() {
    screen_hidden_restore();
    if (!fl_display) {
        std::fflush(stdout);
        std::fflush(stderr);
        return;
    }
    // Windows still shown would later be destroyed against a closed connection.
    while (Fl_Window* w = Fl::first_window()) w->hide();
    Fl::remove_fd(ConnectionNumber(fl_display));
    XCloseDisplay(fl_display);
    fl_display = nullptr;
    std::fflush(stdout);
    std::fflush(stderr);
}

}  // namespace tkdos
