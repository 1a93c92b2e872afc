// A small toolkit program for the tests: one window titled by its first argument, built on this
// library's run loop and keys. With "unsaved FILE" it holds unsaved work that its quit path writes
// to FILE; with "stay" its quit path refuses. "hide" hides its window from a timer; "say" also
// prints a line while the window is shown. "choose START" shows only the file chooser, opened at
// START, and prints its answer.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>

#include <cstdio>
#include <cstring>
#include <string>

#include "toolkit-dos/DosPath.h"
#include "toolkit-dos/Keys.h"
#include "toolkit-dos/RunLoop.h"

int main(int argc, char** argv) {
    std::string title = argc > 1 ? argv[1] : "probe";
    std::string mode = argc > 2 ? argv[2] : "";
    std::string file = argc > 3 ? argv[3] : "";
    if (mode == "choose") {
        std::printf("chosen [%s]\n", tkdos::choose_file(title.c_str(), "*", file).c_str());
        return 3;
    }
    Fl_Window win(200, 120, title.c_str());
    Fl_Box box(10, 10, 180, 100, "probe");
    win.end();
    if (mode == "unsaved")
        tkdos::install_keys([] { return true; },
                            [file] {
                                if (FILE* f = std::fopen(file.c_str(), "w")) {
                                    std::fputs("saved\n", f);
                                    std::fclose(f);
                                }
                                return true;
                            });
    else if (mode == "stay") tkdos::install_keys([] { return true; }, [] { return false; });
    else tkdos::install_keys();
    win.show();
    if (mode == "say") {
        std::printf("shown\n");
        std::fflush(stdout);
    }
    if (mode == "hide" || mode == "say")
        Fl::add_timeout(
            0.05, [](void* w) { static_cast<Fl_Window*>(w)->hide(); }, &win);
    int r = tkdos::run();
    std::printf("run returned %d, closed %d\n", r, tkdos::display_closed() ? 1 : 0);
    return 3;  // distinct from Esc's 0
}
