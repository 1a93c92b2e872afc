// The artillery game for two to nine players at one keyboard: a random mountain landscape, tanks
// standing on it, and in turn each player sets the barrel's angle and the shot's power and fires.
// The shell flies under gravity with a fading trail and explodes where it meets the ground, a tank
// or the field's border; the blast cuts a round crater, tanks whose ground went fall, and tanks
// within it lose health. The last tank left wins. A set-up dialog asks for the players before each
// game and keeps them in tanks.ini.
//
// Coordinates are pixels relative to the play box, y growing downwards. The flight and the falls
// read the screen, so what is drawn is what the shell meets.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "shell/kernel/KernelOps.h"

namespace kemra {

constexpr int kTanksMaxPlayers = 9;
constexpr int kTanksColumns = 1023;    // terrain columns
constexpr int kTanksMaxCraters = 300;  // craters kept for repaints; later ones are cut but not kept
constexpr int kTanksTrail = 900;       // the shell's trail, a ring: only the last 31 points matter
constexpr int kTanksStartHealth = 50;
constexpr int kTanksMaxPower = 33;

// Palette indices of the field.
enum : uint8_t {
    kTkSky = 224,
    kTkGround = 8,
    kTkWall = 7,
    kTkWhite = 15,
    kTkBlast = 14,
    kTkStrike = 4,
    kTkTrail1 = 176,
    kTkTrail2 = 152,
    kTkTrail3 = 128
};
// The game's states: set-up wanted, set-up dialog open, aiming, a shell in flight.
enum : uint8_t { tsSetup = 0, tsDialog = 1, tsAiming = 2, tsFlight = 3 };

struct TTankPlayer {
    int32_t X = 0, Y = 0;  // the barrel's pivot; the body lies from Y + 1 to Y + 7
    int16_t Angle = 90;    // degrees, 0 right, 90 up, 180 left
    int16_t Power = 15;    // 1..33, also the barrel's length
    int32_t Fall = 0;      // pixels fallen after the last explosion
    int16_t Health = kTanksStartHealth;
    std::string Name;  // at most 12 characters
    uint8_t Colour = 0;
};

struct TTankShell {
    struct Point {
        double X = 0, Y = 0;
    };
    std::array<Point, kTanksTrail> Trail{};
    int Head = 0, Tail = 0;  // steps taken; points are Trail[step % kTanksTrail]
    double VX = 0, VY = 0;
    double Speed = 0;
};

struct TCrater {
    int16_t X = 0, Y = 0, R = 0;
};

struct TTanksData {
    PCtl Box = nullptr;
    PCtl ShotTimer = nullptr;
    std::array<TTankPlayer, kTanksMaxPlayers + 1> Players{};  // 1..9
    int16_t Number = 0;
    int16_t Current = 0;
    int16_t Alive = 0;
    int16_t Winner = 0;
    uint8_t State = tsSetup;
    TTankShell* Shot = nullptr;
    std::array<int16_t, kTanksColumns + 1> Heights{};  // 1..1023
    std::array<TCrater, kTanksMaxCraters> Craters{};
    int16_t CraterCount = 0;
    TCrater Blast;          // the blast on the screen while no shell flies in the flight state
    uint32_t BlastDue = 0;  // the tick at which it becomes a crater
};

// The colour of player I (1..9).
uint8_t TankColour(int I);

// The steps of a game, for the program and its tests (Me is a running "Tanks").
void TanksNewGame(PProg Me);    // a new landscape, then TanksBeginGame
void TanksBeginGame(PProg Me);  // the field drawn from Heights, the tanks placed, aiming
void TanksFire(PProg Me);
// The blast's outcome: the crater, the falls, the damage and perhaps the game's end.
void TanksExplode(PProg Me, int X, int Y, int R);
void TanksDamage(PProg Me, int I, int N);
void TanksTurnBarrel(PProg Me, int Delta);
void TanksChangePower(PProg Me, int Delta);

// Registers "Tanks" with its main-menu title and icon.
void TanksUnitInit();

}  // namespace kemra
