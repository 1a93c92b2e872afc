// The kernel core's share of the kernel's start and end: settings, pointer, window looks, window
// positions and layouts at Init; programs, positions and resources at Done. Kernel.cpp calls these
// in its order.
#pragma once

namespace kemra {

// WorkArea := the whole screen.
void InitWorkArea();
// [Boot] Font, WinBGMode, SkinDir and [Mouse] ShadowDepth, CursorsDir.
void ReadBootSettings();
// The cursor table, the pointer limits and its start in the middle of the screen.
void InitPointer();
// The colour scheme's 33 colours.
void LoadSchemeColors();
// [Mouse] Speed and OnScreenshots.
void ReadPointerSettings();
// FullRedraw, InOnInit off; the input state as at start.
void ResetInputState();

// Closes every running program (the head of the list until none is left).
void CloseAllPrograms();
// Done's share before the ini files are freed: programs closed, winpos.dat written, the kernel's
// font and cursors released, the window looks freed.
void KernelCoreDone();
// Timers and event subscriptions freed (before the graphics mode closes).
void FreeTimersAndEvents();

// The scripted run's commands of the kernel ("run NAME [PARAM]", "layout N").
void RegisterKernelScriptCommands();

}  // namespace kemra
