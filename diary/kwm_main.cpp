// kwm, the diary "The Mirrowen": checks its data folder, builds its windows, loads every data file
// and runs the toolkit until one of its exits ends the process.
#include <FL/Fl_Double_Window.H>
#include <FL/fl_ask.H>

#include "diary/Diary.h"
#include "toolkit-dos/Keys.h"
#include "toolkit-dos/RunLoop.h"

int main() {
    // Esc ends the program at once; with unsaved work it takes the Exit button's way (save, end).
    tkdos::install_keys(diary::unsaved_work, [] {
        if (!diary::save_for_leaving()) return false;
        diary::quit_diary();
    });
    fl_message_title_default("The Mirrowen - Message");
    diary::check_data_folder();
    diary::make_window();
    diary::main_window->show();
    diary::load_diary();
    diary::schedule_alarms();
    return tkdos::run();
}
