#include "toolkit-dos/Keys.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "toolkit-dos/RunLoop.h"
#include "toolkit-dos/Screen.h"

namespace tkdos {

namespace {

UnsavedCheck g_has_unsaved;
QuitPath g_quit;
bool g_installed = false;
bool g_suspended = false;
bool g_in_quit = false;
std::vector<std::unique_ptr<Fl_Widget_Tracker>> g_hidden;  // top-level windows, in stacking order

// The lock modifiers must not keep the grabbed key from matching.
const unsigned kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

void grab_switch_key(bool grab) {
    if (!fl_display) return;
    Window root = RootWindow(fl_display, fl_screen);
    KeyCode code = XKeysymToKeycode(fl_display, XK_comma);
    if (!code) return;
    for (unsigned locks : kLockVariants) {
        if (grab) XGrabKey(fl_display, code, Mod1Mask | locks, root, True, GrabModeAsync, GrabModeAsync);
        else XUngrabKey(fl_display, code, Mod1Mask | locks, root);
    }
    XFlush(fl_display);
}

// While the windows are hidden no window gets keys; the grabbed Alt+comma arrives here.
int system_handler(void* event, void*) {
    if (!g_suspended || !fl_display) return 0;
    XEvent* xe = static_cast<XEvent*>(event);
    if (xe->type != KeyPress) return 0;
    if (xe->xkey.keycode != XKeysymToKeycode(fl_display, XK_comma) || !(xe->xkey.state & Mod1Mask)) return 0;
    screen_suspend_toggle();
    return 1;
}

int dispatch(int event, Fl_Window* w) {
    if (event == FL_KEYBOARD) {
        int key = Fl::event_key();
        // Inside the quit path's question, and inside any question shown while work is unsaved, Esc
        // answers it with its cancel, the same in every box, instead of starting a way out over it.
        const bool answers_question = g_in_quit || (Fl::modal() && g_has_unsaved && g_has_unsaved());
        if (key == FL_Escape && !answers_question) {
            escape_pressed();
            return 1;
        }
        if (key == ',' && Fl::event_state(FL_ALT)) screen_suspend_toggle();  // the key is still delivered
    }
    return Fl::handle_(event, w);
}

}  // namespace

void install_keys(UnsavedCheck has_unsaved, QuitPath quit) {
    set_unsaved_work(std::move(has_unsaved), std::move(quit));
    if (g_installed) return;
    g_installed = true;
    Fl::event_dispatch(dispatch);
    Fl::add_system_handler(system_handler, nullptr);
    screen_shown_redirect();
}

void set_unsaved_work(UnsavedCheck has_unsaved, QuitPath quit) {
    g_has_unsaved = std::move(has_unsaved);
    g_quit = std::move(quit);
}

void end_program(int status) {
    close_display();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}

void escape_pressed() {
    if (g_in_quit) return;
    if (g_has_unsaved && g_quit && g_has_unsaved()) {
        g_in_quit = true;
        bool leave = g_quit();
        g_in_quit = false;
        if (!leave) return;
    }
    end_program(0);
}

void refresh_title(Fl_Window* w) {
    if (!w || !w->shown() || w->parent() || !w->label() || !fl_display) return;
    XStoreName(fl_display, fl_xid(w), w->label());
    XFlush(fl_display);
}

bool screen_suspended() { return g_suspended; }

void screen_suspend_toggle() {
    if (!g_suspended) {
        std::vector<Fl_Window*> shown;
        for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
            if (!w->parent()) shown.push_back(w);
        g_hidden.clear();
        // first_window() is the top of the stack: keep bottom first so showing restores the order.
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            g_hidden.push_back(std::make_unique<Fl_Widget_Tracker>(*it));
        for (Fl_Window* w : shown) w->hide();
        g_suspended = true;
        grab_switch_key(true);
        screen_hidden_restore();
    } else {
        grab_switch_key(false);
        g_suspended = false;
        screen_shown_redirect();
        for (auto& t : g_hidden) {
            if (!t->exists()) continue;
            auto* w = static_cast<Fl_Window*>(t->widget());
            w->show();
            refresh_title(w);
        }
        g_hidden.clear();
    }
}

}  // namespace tkdos
