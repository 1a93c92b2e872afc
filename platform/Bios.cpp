/*
 * Keeps the tick count, the key queue, the shift flags and the typematic values in globals behind
 * free functions. Waits on the real clock sleep on the host; on the virtual clock they return
 * without sleeping and time moves only through gVirtualTicks. The globals carry no lock, so the
 * pump and the callers must share one thread.
 */
#include "platform/Bios.h"

#include <chrono>
#include <cmath>
#include <deque>
#include <thread>

#include "platform/Script.h"

namespace platform::bios {
namespace {

// The PC timer runs at 1193182 Hz and the BIOS counts every 65536th period.
constexpr double kTicksPerSecond = 1193182.0 / 65536.0;

using Clock = std::chrono::steady_clock;
const Clock::time_point gStart = Clock::now();
bool gVirtual = false;
uint32_t gVirtualTicks = 0;
std::function<void()> gPump;
std::function<void(double)> gWaiter;
std::deque<uint16_t> gKeys;
uint16_t gShift = 0;
uint8_t gTypeDelay = 1, gTypeRate = 12;

}  // namespace

double HostSeconds() { return std::chrono::duration<double>(Clock::now() - gStart).count(); }

uint32_t Ticks() {
    if (gVirtual) return gVirtualTicks;
    // Truncates to whole ticks: 10 seconds * 18.2065 gives 182.
    return static_cast<uint32_t>(HostSeconds() * kTicksPerSecond);
}

// The two clocks keep separate counts, so switching makes Ticks() jump to the other one.
void UseVirtualClock(bool on) { gVirtual = on; }
bool VirtualClock() { return gVirtual; }
void AdvanceTicks(uint32_t n) { gVirtualTicks += n; }

void WaitTick() {
    script::ShellWaits();
    if (gVirtual) {
        PumpInput();
        // Uses up a tick the script owes, if there is one, but time moves on either way, unlike in
        // Idle().
        if (script::PendingTicks() > 0) script::ConsumeTick();
        AdvanceTicks(1);
        return;
    }
    const uint32_t t = Ticks();
    while (Ticks() == t) {
        PumpInput();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Idle() {
    script::ShellWaits();
    PumpInput();
    if (gVirtual) {
        if (script::PendingTicks() > 0) {
            script::ConsumeTick();
            AdvanceTicks(1);
        }
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void Delay(unsigned ms) {
    if (gVirtual) {
        // Rounds to the nearest tick: 100 ms is 1.82 and gives 2, while 27 ms is 0.49 and gives 0.
        AdvanceTicks(static_cast<uint32_t>(std::lround(ms * kTicksPerSecond / 1000.0)));
        return;
    }
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) {
        PumpInput();
        // Sleeps in slices of at most 5 ms so that input is still pumped during a long delay.
        std::this_thread::sleep_for(std::min<Clock::duration>(until - Clock::now(), std::chrono::milliseconds(5)));
    }
}

void WaitInput(double seconds) {
    if (gVirtual) {
        Idle();
        return;
    }
    if (seconds > 0) {
        if (gWaiter) gWaiter(seconds);
        else std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    PumpInput();
}

double SecondsUntilTick(uint32_t tick) {
    // The unsigned difference read as signed survives the wrap of the count: 5 - 0xFFFFFFFE gives
    // 7 ticks ahead.
    if (gVirtual) return int32_t(tick - gVirtualTicks) / kTicksPerSecond;
    return int32_t(tick - Ticks()) > 0 ? tick / kTicksPerSecond - HostSeconds() : 0.0;
}

void SetInputPump(std::function<void()> pump) { gPump = std::move(pump); }
void SetInputWaiter(std::function<void(double)> waiter) { gWaiter = std::move(waiter); }

void PumpInput() {
    if (gPump) gPump();
}

void PushKey(uint8_t scan, uint8_t ch) {
    // When the buffer is full the new key is dropped and the older ones stay.
    if (gKeys.size() < kKeyBufferSize) gKeys.push_back(uint16_t(scan << 8 | ch));
}

std::size_t KeysWaiting() { return gKeys.size(); }

bool KeyPressed() {
    PumpInput();
    return !gKeys.empty();
}

uint16_t PeekKey() { return KeyPressed() ? gKeys.front() : 0; }

uint16_t ReadKey() {
    while (!KeyPressed()) {
        script::ShellWaits();
        // Ends the wait when a script asks to exit, so callers must expect 0 without a key.
        if (script::Active() && script::ExitRequested()) return 0;
        if (gVirtual) AdvanceTicks(1);
        else std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    uint16_t k = gKeys.front();
    gKeys.pop_front();
    return k;
}

void ClearKeys() { gKeys.clear(); }

uint16_t ShiftFlags() {
    PumpInput();
    return gShift;
}
void SetShiftFlags(uint16_t flags) { gShift = flags; }

void SetTypematic(uint8_t delay, uint8_t rate) {
    gTypeDelay = delay;
    gTypeRate = rate;
}
uint8_t TypematicDelay() { return gTypeDelay; }
uint8_t TypematicRate() { return gTypeRate; }

}  // namespace platform::bios
