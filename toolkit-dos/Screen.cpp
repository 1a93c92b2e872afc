/*
 * Parses NANOSCR into a ScreenMode and moves the standard streams aside while the graphics screen
 * is shown. The two saved descriptors are shared state: screen_shown_redirect fills them,
 * screen_hidden_restore puts them back and sets them to -1, so either may be called repeatedly.
 */
#include "toolkit-dos/Screen.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace tkdos {

namespace {
int g_saved_out = -1, g_saved_err = -1;
}

ScreenMode parse_screen_mode(const char* value, ScreenMode defaults) {
    ScreenMode m = defaults;
    if (!value) return m;
    int w = 0, h = 0, f = 0;
    char flag = 0;
    // sscanf returns how many fields it read, or the negative EOF for an empty text; "1280" gives
    // n = 1, so only the width replaces its default.
    int n = std::sscanf(value, "%d %d %d %c", &w, &h, &f, &flag);
    if (n >= 1) m.width = w;
    if (n >= 2) m.height = h;
    if (n >= 3) {
        switch (f) {
            case 8888: m.bits = 32; break;
            case 888: m.bits = 24; break;
            case 565: m.bits = 16; break;
            case 555: m.bits = 15; break;
            case 8: m.bits = 8; break;
            default: m.bits = 32; break;
        }
    }
    if (n >= 4) m.flag = flag;
    return m;
}

ScreenMode screen_mode(bool* has_mode) {
    const char* v = std::getenv("NANOSCR");
    if (has_mode) *has_mode = v && *v;
    return parse_screen_mode(v);
}

void screen_shown_redirect() { screen_shown_redirect(screen_mode().flag); }

void screen_shown_redirect(char flag) {
    // Flushed first, so that text already buffered still goes to the old destination.
    std::fflush(stdout);
    std::fflush(stderr);
    // An output already saved is not saved again, or the null device would take the place of the
    // real one.
    if (flag == '1' && g_saved_out < 0) {
        int nul = open("/dev/null", O_WRONLY);
        if (nul >= 0) {  // no null device: standard output stays as it is
            g_saved_out = dup(1);
            dup2(nul, 1);
            close(nul);
        }
    }
    if (flag == '2' && g_saved_err < 0) {
        g_saved_err = dup(2);
        dup2(1, 2);
    }
}

void screen_hidden_restore() {
    std::fflush(stdout);
    std::fflush(stderr);
    if (g_saved_out >= 0) {
        dup2(g_saved_out, 1);
        close(g_saved_out);
        g_saved_out = -1;
    }
    if (g_saved_err >= 0) {
        dup2(g_saved_err, 2);
        close(g_saved_err);
        g_saved_err = -1;
    }
}

}  // namespace tkdos
