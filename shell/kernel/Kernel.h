// The kernel's start and end: Init builds the desktop environment from kemra.ini, StartDesktop
// brings the programs of the last session back, Done records them and tears everything down.
#pragma once
#include <string>
#include <string_view>

namespace kemra {

extern std::string TempDir;

// The kernel unit's initialisation in the start-up order: opens the log, runs Init, measures the
// machine and tests for Windows.
void InitKernelUnit();
void Init();
void StartDesktop();
void Done();
// Writes autoexec.dat from the programs open now (bottom window first, dialogs left out) and closes
// every program.
void SaveAutoexec();
// The text of autoexec.dat for the programs open now, in their stacking order.
std::string AutoexecText();
// Rebuilds the whole environment with the saved settings: Done, the log again, Init, StartDesktop,
// once every program agreed to close.
// It is posted: the event loop carries it out at its top, never beneath a running handler.
void RestartKemra();
// The main menu's exit: fade out, Done, release the registries, end the process with exit code 1.
// Handlers post it (PostLoopRequest) rather than call it beneath themselves.
[[noreturn]] void ExitShell();
// ExitShell once every program agreed to close (a program with unsaved work asks first and posts
// this again when the user has answered). Posted as ExitShell is.
void ExitShellWhenAgreed();
// Ends the process with a code after the shell's own end-of-run work (used by fatal paths too).
[[noreturn]] void EndProcess(int code);

}  // namespace kemra
