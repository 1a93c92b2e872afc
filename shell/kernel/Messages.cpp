#include "shell/kernel/Messages.h"

#include "platform/Bios.h"
#include "shell/graphics/Log.h"

namespace kemra {

TEventFunc* EventFuncs = nullptr;
TTimer* Timers = nullptr;

namespace {

int gFireDepth = 0;   // broadcasts running (they may nest: a handler may fire an event)
int gTimerDepth = 0;  // timer passes running (a timer procedure may run a modal loop)

// Unlinks the subscriptions taken out while broadcasts ran, once none runs any more.
void SweepEvents() {
    if (gFireDepth > 0) return;
    for (TEventFunc** link = &EventFuncs; *link;) {
        TEventFunc* e = *link;
        if (e->Removed) {
            *link = e->Next;
            delete e;
        } else {
            link = &e->Next;
        }
    }
}

void SweepTimers() {
    if (gTimerDepth > 0) return;
    for (TTimer** link = &Timers; *link;) {
        TTimer* t = *link;
        if (t->Removed) {
            *link = t->Next;
            delete t;
        } else {
            link = &t->Next;
        }
    }
}

// The name goes at once, so a program closed while a broadcast runs gets back all its memory at its
// close; the marked record is never matched by name again.
void MarkRemoved(TEventFunc* e) {
    e->Removed = true;
    FreePStr(e->EventName, "Kernel - RemoveEventFunc");
    e->EventName = nullptr;
}

void TakeOut(TEventFunc* e) {
    MarkRemoved(e);
    SweepEvents();
}

}  // namespace

uint32_t Now() { return platform::bios::Ticks(); }

void* SendMsg(PProg Sender, PProg Target, std::string_view Msg, void* Data) {
    if (!Target) return nullptr;
    return Target->OnMessage(Target, Sender, Msg, Data);
}

// ---- Events ------------------------------------------------------------------------------------------

void AddEventFunc(std::string_view EventName, TEventProc Func, PProg Owner) {
    auto* e = new TEventFunc;
    AssignPStr(EventName, e->EventName);
    e->Func = Func;
    e->Owner = Owner;
    e->Next = EventFuncs;
    EventFuncs = e;
    LogSystem("Kernel", "AddEventFunc", "Event func added for \"" + std::string(EventName) + "\",");
    LogCont("Owner is " + (Owner ? PStr(Owner->Name) : std::string()));
}

void RemoveEventFunc(TEventProc Func, PProg Owner) {
    for (TEventFunc* e = EventFuncs; e; e = e->Next) {
        if (!e->Removed && e->Func == Func && e->Owner == Owner) {
            TakeOut(e);
            return;
        }
    }
    LogError("Kernel", "RemoveEventFunc", "Func to remove not found");
    LogCont("Ignoring remove request");
}

void RemoveAllProgEvents(PProg P) {
    for (TEventFunc* e = EventFuncs; e; e = e->Next) {
        if (e->Removed || e->Owner != P) continue;
        LogError("Kernel", "RemoveAllProgEvents", "Event lost, removing it");
        LogCont("Prog = " + (P ? PStr(P->Name) : std::string()) + ", event = " + PStr(e->EventName));
        MarkRemoved(e);
    }
    SweepEvents();
}

void FreeAllEvents() {
    for (TEventFunc* e = EventFuncs; e; e = e->Next)
        if (!e->Removed) MarkRemoved(e);
    SweepEvents();
}

void FireEvent(std::string_view EventName, void* Data) {
    OthersHeap answers;  // what the subscribers take or give back is theirs, not the firing program's
    ++gFireDepth;
    // Records taken out by a handler stay linked (marked) until the outermost broadcast ends, so the
    // walk never follows a freed record, whichever subscription a handler removes.
    for (TEventFunc* e = EventFuncs; e; e = e->Next) {
        if (e->Removed || PStr(e->EventName) != EventName) continue;
        if (e->Func(e->Owner, Data)) break;
    }
    --gFireDepth;
    SweepEvents();
}

// ---- Timers ---------------------------------------------------------------------------------------------

void AddTimer(void* Owner, TTimerProc Proc, uint16_t Interval) {
    auto* t = new TTimer;
    t->Owner = Owner;
    t->Proc = Proc;
    t->Interval = Interval ? Interval : 1;  // an interval of 0 could never catch up
    t->Count = 1;
    t->Due = Now() + t->Interval;
    t->Next = Timers;
    Timers = t;
}

void RemoveTimer(void* Owner, TTimerProc Proc) {
    for (TTimer* t = Timers; t; t = t->Next) {
        if (!t->Removed && t->Owner == Owner && t->Proc == Proc) {
            t->Removed = true;
            SweepTimers();
            return;
        }
    }
}

void FreeAllTimers() {
    for (TTimer* t = Timers; t; t = t->Next) t->Removed = true;
    SweepTimers();
}

void ResetTimers() {
    const uint32_t now = Now();
    LogDebug("Kernel", "ResetTimers", "SysTimer = " + std::to_string(now));
    for (TTimer* t = Timers; t; t = t->Next) {
        t->Due = now;
        t->Count = 1;
    }
}

bool RunTimers() {
    bool called = false;
    ++gTimerDepth;
    for (TTimer* t = Timers; t; t = t->Next) {
        if (t->Removed) continue;
        const uint32_t now = Now();
        if (TickDiff(t->Due, now) < 0) {
            t->Due += t->Interval;
            ++t->Count;
        }
        if (t->Due == now) {
            t->Proc(t->Owner, t->Count);
            called = true;
            if (!t->Removed) {
                t->Due = now + t->Interval;
                t->Count = 1;
            }
        }
    }
    --gTimerDepth;
    SweepTimers();
    return called;
}

void WaitTicks(uint16_t N) {
    const uint32_t until = Now() + N;
    while (TickDiff(Now(), until) < 0) platform::bios::WaitTick();
}

}  // namespace kemra
