// Scripted runs: with KEMRA_SCRIPT=FILE the shell runs headless on the virtual clock and takes its
// input from the file, one command a line, at each point where it waits for input.
//   tick N | key NAME | type TEXT | exit   (and the commands later units register: move, click, shot ...)
// Blank lines and lines starting with '#' are skipped.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::script {

struct Command {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
    std::string rest;  // the text after the name, as written (for "type")
};

// A handler gets the command; it returns an error text, empty for success.
using Handler = std::function<std::string(const Command&)>;
// Units that bring input or output devices add their commands; the names are matched without case.
void RegisterCommand(const std::string& name, Handler handler);

// Reads and checks the script: every line must name a known command with valid arguments.
// On failure the text is "SCRIPT:LINE: message".
bool Load(const std::string& path, std::string& error);
bool LoadText(const std::string& text, std::string& error);
bool Active();
void Reset();

// Runs the script at a waiting point: carries out commands until one lets time pass (tick), asks to
// end (exit) or the script ends (which ends the run as exit does). Returns false after an error,
// with the text in error.
bool Step(std::string& error);
bool ExitRequested();
void RequestExit();

// Key names: letters, digits, Enter, Esc, Tab, Space, Backspace, F1-F12, Up, Down, Left, Right,
// Home, End, PgUp, PgDn, Ins, Del, with Shift+, Ctrl+, Alt+ prefixes, as a US keyboard gives them.
struct Key {
    uint8_t scan = 0;
    uint8_t ch = 0;
    uint16_t shift = 0;  // bios shift flags held while the key is pressed
};
std::optional<Key> ParseKey(const std::string& name);
// The key a US keyboard gives for one character (for "type"); nullopt for characters it lacks.
std::optional<Key> KeyOfChar(char c);

}  // namespace platform::script
