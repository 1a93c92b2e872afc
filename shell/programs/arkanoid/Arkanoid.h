// The brick game: a random wall of bricks in a play box, a bat steered by the left and right Shift
// keys (read from the BIOS shift flags, so both may be held), and a ball that a one-tick timer moves
// seven pixels a call. The game is won when at most 10 bricks remain and lost when the ball passes
// the bat. Coordinates are pixels relative to the play box.
#pragma once
#include <array>
#include <cstdint>

#include "shell/kernel/KernelOps.h"

namespace kemra {

constexpr int kArkColumns = 15, kArkRows = 10;
constexpr int kArkBatWidth = 60, kArkBatHeight = 9;
// Palette indices: the field, the bat, the bricks and the first and last of the ball's colours.
enum : uint8_t { kArkField = 224, kArkBat = 15, kArkBrick = 9, kArkBallFirst = 200, kArkBallLast = 223 };
enum : uint8_t { asStopped = 0, asRunning = 1, asPaused = 3 };

struct TArkanoidData {
    PCtl Box = nullptr;
    PCtl StepTimer = nullptr;
    PCtl Status = nullptr;
    int16_t PaddleX = 0, PaddleMax = 0;
    int16_t BallX = 0, BallY = 0;
    int16_t DX = 1, DY = -1;
    int16_t BallColour = kArkBallFirst;
    std::array<std::array<uint8_t, kArkRows>, kArkColumns> Bricks{};
    int16_t BrickCount = 0;
    uint8_t State = asStopped;
};

// True when the box pixel (X, Y) belongs to a brick still standing.
bool ArkBrickAt(const TArkanoidData& D, int X, int Y);

// Registers "Arkanoid" with its main-menu title and icon.
void ArkanoidUnitInit();

}  // namespace kemra
