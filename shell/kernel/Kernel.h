// The kernel's start and end: Init builds the desktop environment from kemra.ini, Done tears it down.
#pragma once
#include <string>

namespace kemra {

extern std::string TempDir;

// The kernel unit's initialisation in the start-up order: opens the log, runs Init, measures the
// machine and tests for Windows.
void InitKernelUnit();
void Init();
void StartDesktop();
void Done();
// The main menu's exit: fade out, Done, release the registries, end the process with exit code 1.
[[noreturn]] void ExitShell();
// Ends the process with a code after the shell's own end-of-run work (used by fatal paths too).
[[noreturn]] void EndProcess(int code);

}  // namespace kemra
