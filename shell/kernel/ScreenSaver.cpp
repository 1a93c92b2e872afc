/*
 * Starts the idle screen saver, watches for any user action and then rebuilds the desktop.
 * ChooseScrSaver finds the saver and its delay in kemra.ini and adds a wake source, so the waiting
 * loop wakes when the saver is due. ExecScrSaver fades out, steps the saver while timers and idle
 * work go on, and leaves on a change of mouse, keys or shell state. The windows are then redrawn
 * under a black palette and faded in.
 */
#include "shell/kernel/ScreenSaver.h"

#include <cmath>
#include <string>

#include "platform/Bios.h"
#include "platform/Script.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Mouse.h"
#include "shell/kernel/EventLoop.h"
#include "shell/kernel/Messages.h"
#include "shell/kernel/Windows.h"

namespace kemra {

TScrSaver* IdleSaver = nullptr;
uint32_t IdleSaverDelay = 0;

namespace {

namespace bios = platform::bios;

// Every visible window again, bottom to top, as the stacking has them.
void RepaintAllWindows() {
    ZListClear();
    for (PProg p = ProgList; p; p = p->Next)
        if (p->Visible && p->Kind != wkNone) ZListAdd(p);
    ZListSort();
    PProg order[kZListMax];
    const int n = ZListCount;
    // The order is copied first, so the loop does not depend on ZList staying unchanged while
    // FullRepaint runs.
    for (int i = 0; i < n; ++i) order[i] = ZList[i];
    // With the pointer routines off: the pointer comes back once, after every window.
    const bool tracking = PointerTracking;
    PointerTracking = false;
    FullRedraw = true;
    for (int i = 0; i < n; ++i) FullRepaint(order[i]);
    FullRedraw = false;
    PointerTracking = tracking;
}

// The wait sleeps until the saver is due.
bool SaverWake(uint32_t& Tick) {
    if (!IdleSaver) return false;
    // The later of the saver's delay and the hint time counts, and a negative hint time counts as
    // 0. With a delay of 1092 and a hint time of 10, the wake comes 1093 ticks after the last
    // activity.
    Tick = LastActivity + std::max<uint32_t>(IdleSaverDelay, uint32_t(std::max<int16_t>(HintShowTime, 0))) + 1;
    return true;
}

}  // namespace

void ChooseScrSaver() {
    SetFileSection("kemra.ini", "ScreenSaver");
    const std::string name = GetStr("Name", "Black");
    const int seconds = GetInt("Time", 60);
    IdleSaver = FindScrSaver(name);
    // Seconds become timer ticks at about 18.2 a second: the default of 60 gives 1092. A negative
    // time counts as 0.
    IdleSaverDelay = uint32_t(std::lround(std::max(seconds, 0) * 18.2));
    AddWakeSource(SaverWake);
}

bool ExecScrSaver() {
    if (!IdleSaver) return false;
    LogSystem("Kernel", "ExecScrSaver", "Starting screen saver: " + PStr(IdleSaver->Name));
    const bool pointerShown = PointerShown;
    int16_t x = MouseX, y = MouseY;
    ErasePointer(x, y);
    for (PProg p = ProgList; p; p = p->Next)
        for (PCtl c = p->Ctls; c; c = c->Next) c->Exposed = 0;
    FadeOut();
    IdleSaver->Start();
    SetPalette();
    int16_t dx = 0, dy = 0;
    // This first reading is thrown away, so movement from before the start does not end the saver
    // at once.
    GetMouseMotion(dx, dy);
    uint16_t buttons = 0, startButtons = 0;
    int16_t wheel = 0;
    // The buttons and shift keys are remembered as they are now. Only a change ends the saver, so
    // a button held down at the start does not.
    GetMouseButtonsWheel(startButtons, wheel);
    const uint16_t shift = bios::ShiftFlags();
    TIdleRound idle;
    std::string reason;
    for (;;) {
        IdleSaver->Step();
        RunTimers();
        idle.Step();
        GetMouseMotion(dx, dy);
        GetMouseButtonsWheel(buttons, wheel);
        if (buttons != startButtons) {
            reason = "Reason: mouse buttons state change " + std::to_string(buttons);
            break;
        }
        if (dx || dy) {
            reason = "Reason: mouse move " + std::to_string(dx) + " " + std::to_string(dy);
            break;
        }
        if (bios::KeyPressed() || bios::ShiftFlags() != shift) {
            reason = "Reason: key press";
            break;
        }
        // The end of a scripted run, or work waiting for the top of the loop, ends the saver too.
        if ((platform::script::Active() && platform::script::ExitRequested()) || LoopRequestPending()) {
            reason = "Reason: shell ending";
            break;
        }
        bios::Idle();
    }
    LogSystem("Kernel", "ExecScrSaver", "Terminating screen saver");
    LogCont(reason);
    // The palette goes black before the screen is cleared and repainted, so the rebuilding is not
    // seen and FadeIn shows the finished desktop.
    BlackPalette();
    ClearScreen();
    UpdateExposed();
    RepaintAllWindows();
    UpdateExposed();
    if (pointerShown) DrawPointer(MouseX, MouseY);
    // Counts the return as activity. Otherwise the idle time would still be over and the saver
    // would be due again.
    LastActivity = Now();
    FadeIn();
    // The key that ended the saver reaches no program.
    bios::ClearKeys();
    return false;
}

}  // namespace kemra
