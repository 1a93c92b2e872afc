// Messages between programs, kernel events broadcast to subscribers, and timers on the BIOS tick.
// All three are synchronous: handlers run inside the caller's call; timers run from the event
// loop's wait.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/kernel/Programs.h"

namespace kemra {

using TEventProc = bool (*)(PProg Owner, void* Data);  // True stops the broadcast
using TTimerProc = void (*)(void* Owner, uint16_t Count);

struct TEventFunc {
    PString EventName = nullptr;
    TEventProc Func = nullptr;
    PProg Owner = nullptr;
    TEventFunc* Next = nullptr;
    bool Removed = false;  // taken out during a broadcast; unlinked once no broadcast runs
};

struct TTimer {
    void* Owner = nullptr;
    TTimerProc Proc = nullptr;
    uint16_t Interval = 0;
    uint16_t Count = 1;
    uint32_t Due = 0;
    TTimer* Next = nullptr;
    bool Removed = false;  // taken out during a timer pass; unlinked at its end
};

extern TEventFunc* EventFuncs;
extern TTimer* Timers;

void* SendMsg(PProg Sender, PProg Target, std::string_view Msg, void* Data);

void AddEventFunc(std::string_view EventName, TEventProc Func, PProg Owner);
void RemoveEventFunc(TEventProc Func, PProg Owner);
void RemoveAllProgEvents(PProg P);
void FreeAllEvents();
void FireEvent(std::string_view EventName, void* Data);

void AddTimer(void* Owner, TTimerProc Proc, uint16_t Interval);
void RemoveTimer(void* Owner, TTimerProc Proc);
void FreeAllTimers();
void ResetTimers();
// One timer pass; true when some timer's procedure was called.
bool RunTimers();
void WaitTicks(uint16_t N);

// The tick clock: the BIOS count (monotonic; the virtual clock in scripted runs).
uint32_t Now();
// Signed distance a - b of two tick counts, correct across the wrap of the 32-bit count.
inline int32_t TickDiff(uint32_t a, uint32_t b) { return int32_t(a - b); }

}  // namespace kemra
