// The screen mode the toolkit programs are given in NANOSCR ("width height format [flag]"). On X11
// the size is the size of the program's screen area; the flags still act: '1' sends standard
// output to the null device while the graphics screen is shown, '2' sends standard error to
// standard output meanwhile, '3' starts the program on the text screen.
#pragma once

namespace tkdos {

struct ScreenMode {
    int width = 1024, height = 768, bits = 32;
    char flag = 0;
};

// Reads a NANOSCR value over the given defaults; pixel formats 8888, 888, 565, 555 and 8 give 32,
// 24, 16, 15 and 8 bits, any other number 32; missing numbers keep their defaults.
ScreenMode parse_screen_mode(const char* value, ScreenMode defaults = {});
// The mode from the environment; has_mode tells whether NANOSCR is set at all.
ScreenMode screen_mode(bool* has_mode = nullptr);

// Redirections of the flags while the graphics screen is shown; the key handling and the run loop
// call these when the screen switches, and the display closing puts everything back.
void screen_shown_redirect();
void screen_shown_redirect(char flag);  // the same for a flag read once
void screen_hidden_restore();

}  // namespace tkdos
