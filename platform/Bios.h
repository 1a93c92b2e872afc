// The BIOS services the programs poll: the tick counter, the keyboard buffer and the shift flags.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform::bios {

// ---- Tick counter (18.2 Hz, like the count at 0040h:006Ch) -----------------------------------------
uint32_t Ticks();
// The virtual clock (scripted runs): the count moves only by AdvanceTicks and by waits.
void UseVirtualClock(bool on);
bool VirtualClock();
void AdvanceTicks(uint32_t n);
// Returns once the tick count has changed; on the virtual clock it advances the count by one.
void WaitTick();
// Seconds of host time since start (monotonic), for measurements that need real time.
double HostSeconds();
// One pass of a wait loop with nothing to do: pumps input; on the real clock it yields the CPU for a
// moment, on the virtual clock it lets one tick pass when a script owes ticks.
void Idle();
// Milliseconds of waiting: on the real clock it sleeps, on the virtual clock it advances the ticks.
void Delay(unsigned ms);
// A wait with nothing to do until a later moment: at most Seconds of host time, less when host
// input comes first (a presenter's window wakes it), then input is pumped. On the virtual clock it
// is Idle().
void WaitInput(double seconds);
// Host time until the tick count reaches Tick; 0 or less when it has.
double SecondsUntilTick(uint32_t tick);

// ---- Host input pump ---------------------------------------------------------------------------------
// A presenter (a real window) installs a pump that moves host events into the keyboard buffer and
// the mouse state; every poll below calls it.
void SetInputPump(std::function<void()> pump);
void PumpInput();
// The presenter's own wait for host input, used by WaitInput (without one, WaitInput sleeps).
void SetInputWaiter(std::function<void(double seconds)> waiter);

// ---- Keyboard (int 16h) --------------------------------------------------------------------------------
// A key is the scan code in the high byte and the character in the low byte.
void PushKey(uint8_t scan, uint8_t ch);
bool KeyPressed();
uint16_t PeekKey();                         // int 16h AH=11h: the waiting key without taking it, 0 when none
constexpr std::size_t kKeyBufferSize = 15;  // the BIOS ring's keys; more are dropped
std::size_t KeysWaiting();                  // keys in the buffer now (no input is pumped)
uint16_t ReadKey();                         // waits (pumping input; on the virtual clock a wait lets a tick pass)
void ClearKeys();

// Shift flags as int 16h AH=12h gives them: low byte as at 0040h:0017h, high byte with the left and
// right Ctrl and Alt keys apart.
enum : uint16_t {
    kRightShift = 0x0001,
    kLeftShift = 0x0002,
    kCtrl = 0x0004,
    kAlt = 0x0008,
    kScrollLock = 0x0010,
    kNumLock = 0x0020,
    kCapsLock = 0x0040,
    kInsert = 0x0080,
    kLeftCtrl = 0x0100,
    kLeftAlt = 0x0200,
    kRightCtrl = 0x0400,
    kRightAlt = 0x0800,
};
uint16_t ShiftFlags();
void SetShiftFlags(uint16_t flags);

// Typematic rate (int 16h AX=0305h): stored; the host keyboard repeats by itself.
void SetTypematic(uint8_t delay, uint8_t rate);
uint8_t TypematicDelay();
uint8_t TypematicRate();

}  // namespace platform::bios
