// The kernel core's share of the kernel's start and end: settings, pointer, window looks, window
// positions and layouts at Init; programs, positions and resources at Done. Kernel.cpp calls these
// in its order.
#pragma once

namespace kemra {

// WorkArea := the whole screen.
void InitWorkArea();
// [Boot] Font, WinBGMode, SkinDir and [Mouse] ShadowDepth, CursorsDir.
void ReadBootSettings();
// The cursor table (a boot step after each), the pointer limits, the default cursor and the
// pointer's start in the middle of the screen.
void InitPointer();
// The resources of the units that load files at the start: control skins, code pages, HTML fonts,
// window looks, popup menus (boot steps as they load).
void LoadStartResources();
void FreeStartResources();
// The event loop's pointer routines: the kernel's own erase, draw and hit test.
void InstallPointerRoutines();
// The colour scheme's 33 colours.
void LoadSchemeColors();
// [Hint] ShowTime, HideTime, ShadowDepth, AnimateShow; [Mouse] Speed and OnScreenshots.
void ReadPointerSettings();
// FullRedraw, InOnInit off; the input state as at start.
void ResetInputState();

// Closes every running program (the head of the list until none is left).
void CloseAllPrograms();
// The default font released and the cursors freed.
void FreeKernelResources();
// Timers and event subscriptions freed (before the graphics mode closes).
void FreeTimersAndEvents();

// The scripted run's commands of the kernel ("run NAME [PARAM]", "open FILE", "layout N").
void RegisterKernelScriptCommands();

}  // namespace kemra
