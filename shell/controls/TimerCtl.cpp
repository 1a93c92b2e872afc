/*
 * Ties a kernel timer to a control: creation registers Fire, which passes elapsed intervals to the
 * program's procedure while enabled, and destruction unregisters it.
 */
#include "shell/controls/TimerCtl.h"

namespace kemra {

namespace {

void Fire(void* Owner, uint16_t Count) {
    PCtl c = static_cast<PCtl>(Owner);
    const TTimerCtlData& d = KindOf<TTimerCtlData>(c);
    if (d.Enabled && d.Proc) d.Proc(c->Owner, c, Count);
}

void Timer_Destroy(PCtl c) {
    // The timer goes first, because Fire reads the data freed next.
    RemoveTimer(c, Fire);
    FreeKindData<TTimerCtlData>(c);
}

}  // namespace

PCtl Timer_Create(PProg Me, uint16_t Interval, uint8_t Enabled, TTimerCtlProc Proc) {
    PCtl c = CreateKindCtl<TTimerCtlData>(Me, "Timer_Create");
    if (!c) return nullptr;
    KindOf<TTimerCtlData>(c).Proc = Proc;
    KindOf<TTimerCtlData>(c).Enabled = Enabled ? 1 : 0;
    // The control's own flag; Fire asks the one in the timer's data.
    c->Enabled = 0;
    c->OnDestroy = Timer_Destroy;
    SetRect(-1, -1, -1, -1, c->Rect);
    AddTimer(c, Fire, Interval);
    return c;
}

void Timer_SetEnabled(PCtl Ctl, uint8_t Enabled) { KindOf<TTimerCtlData>(Ctl).Enabled = Enabled ? 1 : 0; }

}  // namespace kemra
