// The event loop, the software pointer and the dispatch of mouse presses and keys.
//
// The pointer is drawn by the kernel and is on the screen only while MouseWait runs; handlers run
// with it erased, and code that draws during the wait brackets its drawing with HideMouseRect and
// ShowMouse.
#pragma once
#include <cstdint>

#include "shell/graphics/Graphics.h"
#include "shell/graphics/Helpers.h"
#include "shell/kernel/Programs.h"

namespace kemra {

using TPointerProc = void (*)(int16_t& X, int16_t& Y);
using TPointerHitTest = bool (*)(const TRect& R);

struct TKeyPress {
    char Key = 0;
    char ExtKey = 0;
    uint16_t Shift = 0;
};

extern int16_t MouseX, MouseY;
extern TRect PointerLimits;
extern bool PointerShown;
extern bool PointerTracking;
extern uint32_t LastActivity;
extern bool HintShown;
extern uint16_t ShiftState;
extern int16_t MouseSpeed;  // [Mouse] Speed, eighths of a pixel per mickey
extern int16_t PointerShadowDepth;
// [Hint]: ticks of rest before a hint, ticks it stays, its shadow, its zoom out of the pointer.
extern int16_t HintShowTime, HintHideTime, HintShadowDepth;
extern bool HintAnimateShow;
// What the wait calls once the pointer has rested ShowTime ticks with no button held (the hint of
// the control under it); nil for none.
void SetHintStep(void (*Step)());

// The cursor in use: its image (index 0 transparent) and hot spot.
extern PImage CursorImage;
extern int16_t CursorHotX, CursorHotY;
void SelectCursorImage(PImage Image, int16_t HotX, int16_t HotY);

// The round robin of idle handlers: one program's OnIdle a call, starting at the head of ProgList.
// The next record is taken before the call and checked before use, so a program that closes itself
// or another in its idle step leaves nothing dangling.
struct TIdleRound {
    PProg Next;
    uint32_t Serial;
    TIdleRound();
    // True when the handler called was not the empty one.
    bool Step();
};

[[noreturn]] void EventLoop();
// One pass of the event loop (tests and the loop itself); false once the shell is to end.
bool EventLoopPass();
uint16_t MouseWait(TPointerProc Erase, TPointerProc Draw, TPointerHitTest HitTest);
// Moves the pointer by a mouse motion (mickeys) through the wait's erase and draw procedures.
void ApplyMouseMotion(int16_t DX, int16_t DY);
// The end of a pass of a wait with nothing done: on the virtual clock time moves on; otherwise the
// host gets its core back until the next work (WaitForWork).
void WaitForHost(bool Busy);
void ErasePointer(int16_t& X, int16_t& Y);
void DrawPointer(int16_t& X, int16_t& Y);
bool PointerOverlaps(const TRect& R);
void HideMouseRect(const TRect& R);
void HideMouseXY(int X1, int Y1, int X2, int Y2);
void ShowMouse();
// Keeps the pointer off R while a whole window is drawn during the wait (a program started from a
// timer or a script, a repaint from an idle step): the window's paint runs as a handler does, with
// the pointer erased and its own HideMouseRect and ShowMouse pairs idle, so that no control's
// ShowMouse puts the pointer back, and saves the screen under it, before the rest of the window is
// drawn over it. The pointer comes back when the hold ends if it was on the screen when it began.
class TPointerHold {
public:
    explicit TPointerHold(const TRect& R);
    ~TPointerHold();
    TPointerHold(const TPointerHold&) = delete;
    TPointerHold& operator=(const TPointerHold&) = delete;

private:
    bool held_ = false, wasShown_ = false;
};
void MoveMouseTo(int X, int Y);
void DispatchMouse();
void DispatchKey(char Key, char ExtKey, uint16_t Shift);
PCtl CtlAt(PProg Me, int X, int Y, bool AnyEnabled);
void SetFocusCtl(PProg Me, PCtl Ctl);
void PressCtl(PProg Me, PCtl Ctl);
void ShowHelp();
void FireKeyPress(char Key, char ExtKey, uint16_t Shift);
void PollScreenshotKey();
void BringChildrenToFront(PProg P);
// The button state of the last mouse read.
uint16_t MouseButtons();
// Reads one waiting key as a pair: an ordinary key gives (character, 0), an extended one (0, scan code).
// ByCode, when given, tells whether the key came by its character code alone (scan code 0).
void ReadKeyPair(char& Key, char& ExtKey, bool* ByCode = nullptr);
// The pointer procedures in force, the ones HideMouseRect and ShowMouse call. A modal loop that spins
// on its own wait (popup menus) puts its own in and the previous ones back when it ends.
void GetPointerProcs(TPointerProc& Erase, TPointerProc& Draw, TPointerHitTest& HitTest);
void SetPointerProcs(TPointerProc Erase, TPointerProc Draw, TPointerHitTest HitTest);
// A press that a modal loop ended on without taking it (a popup menu closed by a press outside it)
// is handed to DispatchMouse at the top of the next pass of the event loop, once every handler
// beneath the loop has returned: what the press does may close the program that opened the menu.
void RedispatchMouse(uint16_t Buttons);
bool RedispatchPending();
// The loop's own state as at start: no buttons last read, no press waiting to be handed on, no
// request waiting for the top of the loop (a kernel started again in one process).
void ResetEventLoop();

// Sources of work the wait does at a later tick (a hint to show, the screen saver to start): each
// gives the tick count of its next work and true, or false when it has none. With nothing to do,
// the wait sleeps until the earliest of them, the next timer, or the host's next input.
using TWakeSource = bool (*)(uint32_t& Tick);
void AddWakeSource(TWakeSource Source);
void RemoveWakeSource(TWakeSource Source);
// The tick of the next work of a timer or a wake source; false when none has any.
bool NextWorkTick(uint32_t& Tick);
// One wait with nothing to do: until the next tick with work or the host's next input (on the
// virtual clock, a scripted run's step). Modal loops that spin on their own wait call it too.
void WaitForWork();

// Work that tears the session down (leaving the shell, a restart, a DOS program) is never done
// beneath a running handler: it is posted here and carried out at the top of the event loop.
void PostLoopRequest(void (*Request)());
bool LoopRequestPending();

}  // namespace kemra
