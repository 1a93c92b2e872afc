// Running programs outside the shell, as DOS ran them from the command interpreter: a host program
// named by a DOS path (through the drive map) or by a bare name (the host's PATH), and batch files
// carried out line by line. Every program gets an argument vector; no line is ever handed to a host
// shell, so no text in a file name or a batch line can turn into another command.
#pragma once
#include <string>
#include <vector>

namespace platform::dosexec {

struct Result {
    bool started = false;  // the program ran (its exit code is then meaningful)
    int exitCode = 0;
    std::string error;  // why it did not start
};

// The program in the current DOS folder with its arguments; its output goes to the text screen (the
// host's standard output).
Result RunProgram(const std::string& name, const std::vector<std::string>& args);
// The batch file's lines in order: "@", "echo", "rem", "cd", a drive change, "set", "call", "pause"
// and program lines; %0..%9 are the file and its arguments, %NAME% the environment.
Result RunBatch(const std::string& dosPath, const std::vector<std::string>& args);
// A line on the text screen.
void Print(const std::string& line);
// Waits for Enter: the keyboard in a scripted run, the terminal's input otherwise (no wait when
// there is no terminal to press it on).
void WaitForEnter();

}  // namespace platform::dosexec
