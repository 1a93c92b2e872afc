// The shell's screen savers. Each registers a start and a step procedure with the kernel, draws
// straight onto the screen over a background of index 224, and keeps its state in its own unit.
#pragma once
#include <cstdint>

namespace kemra {

// Frames owed by the clock: Frames per Ticks timer ticks, so a saver runs at one speed on every
// machine and sleeps between frames instead of spinning. A stall is not caught up: at most Cap
// frames come due at once. With MachineSpeed 0 every call is owed one frame.
class TSaverPace {
public:
    void Start(int Frames, int Ticks, int Cap);
    int Due();
    // Draws the frames that are due.
    void Run(void (*Frame)()) {
        for (int n = Due(); n > 0; --n) Frame();
    }

private:
    uint32_t Last = 0;
    int64_t Credit = 0;
    int Frames = 1, Ticks = 1, Cap = 1;
};

// Registers "Surface3D", "Rain", "Stars", "Black", "Polar" and "Salute" (reading pntlogo.dat first).
void SaversUnitInit();

void RegSurfaceSaver();
void RegRainSaver();
void RegStarsSaver();
void RegTwinkleSaver();
void RegPolarSaver();
void RegSaluteSaver();

}  // namespace kemra
