// Scripted runs: with KEMRA_SCRIPT=FILE the shell runs headless on the virtual clock and takes its
// input from the file, one command a line, at each point where it waits for input.
//   tick N | key NAME | type TEXT | hold [KEYS] | exit
//   (and the commands later units register: move, click, shot ...)
// Blank lines and lines starting with '#' are skipped.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Keys.h"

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
// The validator checks a command's arguments before the run starts (empty text: fine).
void RegisterCommand(const std::string& name, Handler handler, Handler validator = nullptr);

// "type" takes UTF-8 text and types it in code page 866. The finder (the shell installs one) names
// the US-ASCII key that gives a code page 866 character in the active keyboard layout; without one
// an ASCII character is its own key. A character no key gives comes by its code (scan code 0).
using KeyFinder = std::function<std::optional<uint8_t>(uint8_t cp866)>;
void SetKeyFinder(KeyFinder finder);

// Says whether mouse buttons pressed or let go by the script still wait to be read (the mouse
// driver installs one): a key waits for them, or a control tracking the press would drop it.
void SetButtonsPending(std::function<bool()> pending);

// Reads the script into commands; a folder or a file that cannot be read is an error. On failure the text is
// "SCRIPT:LINE: message".
bool Load(const std::string& path, std::string& error);
bool LoadText(const std::string& text, std::string& error, const std::string& name = "script");
// Checks every line against the registered commands (called once every unit has registered its
// commands, before the run begins) and installs the script as the input pump on the virtual clock.
bool Start(std::string& error);
bool Active();
void Reset();

// Runs the script at a waiting point (the input pump calls it): carries out the next command unless
// ticks of a "tick" are still to pass. The end of the script ends the run as "exit" does.
void Step();
// The shell waits (it has handled what it read): a modifier a "key" line holds is let go once its
// key has been read.
void ShellWaits();
// Ticks still owed to a "tick" command; the virtual clock's waits consume them.
uint32_t PendingTicks();
void ConsumeTick();
// An error met while running (a command that failed); the run then ends with exit code 2.
const std::string& RunError();
bool ExitRequested();
void RequestExit();

// Key names: letters, digits, Enter, Esc, Tab, Space, Backspace, F1-F12, Up, Down, Left, Right,
// Home, End, PgUp, PgDn, Ins, Del, with Shift+, Ctrl+, Alt+ prefixes, as a US keyboard gives them.
std::optional<keys::Key> ParseKey(const std::string& name);

}  // namespace platform::script
