/*
 * Turns elapsed timer ticks into a number of frames to draw, and registers the savers.
 */
#include "shell/programs/savers/Savers.h"

#include <algorithm>

#include "shell/graphics/Helpers.h"
#include "shell/kernel/Messages.h"

namespace kemra {

void TSaverPace::Start(int F, int T, int C) {
    Frames = std::max(F, 1);
    Ticks = std::max(T, 1);
    Cap = std::max(C, 1);
    Last = Now();
    Credit = 0;
}

int TSaverPace::Due() {
    if (MachineSpeed == 0) return 1;
    const uint32_t now = Now();
    Credit += int64_t(uint32_t(now - Last)) * Frames;
    Last = now;
    const int64_t due = Credit / Ticks;
    // The remainder is carried over, so at 1 frame per 2 ticks a single tick still counts. Frames
    // above Cap are dropped.
    Credit -= due * Ticks;
    return int(std::min<int64_t>(due, Cap));
}

void SaversUnitInit() {
    RegSurfaceSaver();
    RegRainSaver();
    RegStarsSaver();
    RegTwinkleSaver();
    RegPolarSaver();
    RegSaluteSaver();
}

}  // namespace kemra
