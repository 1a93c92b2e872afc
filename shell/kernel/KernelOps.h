// The kernel as the built-in programs, controls, popup menus and dialogs see it: every operation
// and every piece of shared state they may use, in one place. Nothing else of the kernel is theirs.
//
// Built-in programs and windows (Programs.h, Placement.h, Windows.h, EventLoop.h):
//   RegBuiltIn, RegScrSaver, FindBuiltIn, FindProg, RunBuiltIn, RunChild, RunDialog, CloseProg,
//   InitWindow, InitPanelWindow, InitChildWindow, SetClientSize, DrawWindowAni, DrawWindow,
//   RepaintWindow, ActivateWindow, MinimizeWindow, MaximizeWindow, RenameWindow,
//   BringChildrenToFront, DrawWinBG, DrawWinDarkBG, DrawProgBG
// Controls (Programs.h, EventLoop.h):
//   CreateCtl, DestroyCtl, UpdateExposed, SetFocusCtl, PressCtl, DrawFocusFrame, EraseFocusFrame,
//   EmptyProc, EmptyNotify
// Messages, events, timers (Messages.h):
//   SendMsg, AddEventFunc, RemoveEventFunc, AddTimer, RemoveTimer, ResetTimers, RunTimers, WaitTicks
// Pointer, input and the main menu (EventLoop.h, Cursors.h, Screenshots.h, WinLooks.h, MainMenu.h):
//   MouseWait, ErasePointer, DrawPointer, PointerOverlaps, PollScreenshotKey, HideMouseRect,
//   HideMouseXY, ShowMouse, DispatchMouse, SelectCursor, LoadCursor, FreeCursor, AnimateBusyCursor,
//   ShowMainMenu, SaveScreenshot
// Hints (Hints.h): ShowHint, ShowCtlHint, FitText, FitTextBold
// Resources, files and the shell (ResourceCache.h, FileTypes.h, BootScreen.h, Kernel.h):
//   LoadRes, LoadPicRes, FreeRes, RunFile, FileTypeIcon, FileTypeName, RunDosProgram, BootStep,
//   RestartKemra
// Units' resources loaded by Init and freed by Done (UnitResources.h): RegUnitResources
// Popup menus (PopupMenu.h): TMenuItem, NewMenu, AddMenuItem, AddSeparator, AddSubmenu, FreeMenu, ShowMenu,
//   MenuShown
// Shared state: ProgList, ActiveProg, MouseX, MouseY, DefaultFont, the 33 scheme colours, FullRedraw,
//   InOnInit, CurLayout, LayoutCount, KeybLayouts (the layout names), MouseSpeed, LastActivity,
//   TempDir, the cursor table (KernelCursors), the button pictures (PicOk, PicApply, PicCancel,
//   PicCut, PicCopy, PicPaste in KernelPictures.h).
//
// Work that would tear the session down from inside a handler is posted with PostLoopRequest.
#pragma once

#include "shell/kernel/BootScreen.h"
#include "shell/kernel/Cursors.h"
#include "shell/kernel/EventLoop.h"
#include "shell/kernel/FileTypes.h"
#include "shell/kernel/Hints.h"
#include "shell/kernel/Kernel.h"
#include "shell/kernel/KernelPictures.h"
#include "shell/kernel/KeyboardLayouts.h"
#include "shell/kernel/MainMenu.h"
#include "shell/kernel/Messages.h"
#include "shell/kernel/Placement.h"
#include "shell/kernel/PopupMenu.h"
#include "shell/kernel/Programs.h"
#include "shell/kernel/ResourceCache.h"
#include "shell/kernel/Screenshots.h"
#include "shell/kernel/UnitResources.h"
#include "shell/kernel/WinLooks.h"
#include "shell/kernel/Windows.h"
