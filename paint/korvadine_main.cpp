// korvadine, the paint program: options, preferences, the files named on the command line, the run loop and
// the orderly shutdown.
#include "paint/ImageFormat.h"
#include "paint/MainWindow.h"
#include "paint/UiTools.h"
#include "paint/Util.h"

#include "toolkit-dos/DosPath.h"
#include "toolkit-dos/Grad1.h"
#include "toolkit-dos/Keys.h"
#include "toolkit-dos/Prefs.h"

#include <FL/Fl.H>
#include <FL/Fl_Preferences.H>
#include <FL/fl_draw.H>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

paint::CommandLine* command_line = nullptr;
Fl_Preferences* prefs_root = nullptr;

const char kBanner[] = "korvadine v0.95 (QIRAL paint program)";
const char kHelp[] =
    "Give any of the following options.  Unrecognized options or options after -- are handled as file names\n"
    "*The normal X and fltk options:\n\t-bg\n\t-bg2\n\t-display\n\t-dnd\n\t-fg\n\t-geometry\n\t-kbd\n\t-nokbd\n"
    "\t-name\n\t-scheme\n\t-title\n\t-tooltips\n*help options:\n\t--help\t\tyou are reading it now\n"
    "\t--version\t dump 1 line of version info";

void handle_options(int argc, char** argv) {
    command_line = new paint::CommandLine(argc, argv);
    if (command_line->has("--version")) {
        std::printf("%s\n", kBanner);
        std::exit(0);
    }
    if (command_line->has("--help")) {
        std::printf("%s\n%s\n", kBanner, kHelp);
        std::exit(0);
    }
    fl_open_display();
    // The toolkit drops scheme names it does not know: the gradient look is selected here.
    tkdos::apply_scheme_option(argc, argv);
    fl_font(FL_TIMES, 14);
    const std::string folder = tkdos::prefs_host_folder(tkdos::PrefsRoot::User, "tobrelin");
    prefs_root = new Fl_Preferences(folder.c_str(), "tobrelin", "korvadine");
    prefs_root->set("version", "0.95");
    paint::set_ask_prefs(new Fl_Preferences(prefs_root, "questions"));
}

void open_args(paint::MainWindow* window) {
    while (int i = command_line->next_file()) {
        const std::string name = tkdos::host_file_name(command_line->argument(i));
        std::string error;
        if (paint::Image* image = paint::load_image(name.c_str(), "*", &error)) window->add(image);
        else paint::report("Error while opening file", error.c_str());
    }
    window->rebuild_views();
}

void shutdown() {
    paint::free_answers();
    paint::free_icons();
    delete prefs_root;
    prefs_root = nullptr;
    delete command_line;
    command_line = nullptr;
}

int run(int argc, char** argv) {
    handle_options(argc, argv);
    auto* window = new paint::MainWindow;
    window->prefs = prefs_root;
    // Esc with changed pictures takes the program's own quit path: every picture is closed with its question,
    // and Esc ends the program only when none was cancelled.
    tkdos::install_keys([window] { return window->has_unsaved(); },
                        [window] {
                            if (!window->close_all()) return false;
                            if (prefs_root) prefs_root->flush();
                            return true;
                        });
    open_args(window);
    window->run();
    delete window;
    shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (...) {
        std::fputs("Unhandled exception catched !\n", stderr);
        std::abort();
    }
}
