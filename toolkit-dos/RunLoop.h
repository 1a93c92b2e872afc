// The toolkit programs' run loop and display closing.
// Stock FLTK cannot be changed here, so every toolkit program calls these in place of Fl::run() and
// fl_close_display().
#pragma once

namespace tkdos {

// Runs the toolkit until no window is shown (and the screen is not switched to text, see Keys.h),
// then closes the display. Returns 0.
int run();

// Hides every window, stops watching the display connection and closes it; the terminal is left as
// it was (output flushed). Safe to call more than once and before the display was ever opened.
void close_display();

// True while no display connection is open (before the first window, after close_display()).
bool display_closed();

// The idle handler of the run loop: it does nothing, it only keeps each wait a poll.
void run_idle_nothing(void*);

}  // namespace tkdos
