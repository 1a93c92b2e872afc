/*
 * Runs a turn-based artillery game in one window and steps it through the states of TTanksData. In
 * tsSetup the idle handler opens the set-up dialog, whose start button fills Number and the names
 * and calls TanksNewGame. Keys change the aim only in tsAiming; TanksFire creates the shell and
 * enters tsFlight. The timer then moves the shell, shows the blast and applies it through
 * TanksExplode, which leads to the next player's turn or back to tsSetup. Since the rules read
 * pixels from the screen, drawing order is part of the logic, while Heights, Craters and Players
 * hold what a repaint needs.
 */
#include "shell/programs/tanks/Tanks.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <string>
#include <string_view>

#include "platform/Cp866.h"
#include "platform/Memory.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/InpLine.h"
#include "shell/controls/SpinEdit.h"
#include "shell/controls/TimerCtl.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"
#include "shell/kernel/ProgData.h"

namespace kemra {

using namespace platform::literals;

namespace {

constexpr const char* kModule = "Tanks";
constexpr const char* kIniFile = "tanks.ini";
constexpr int kNameMax = 12;
// Sets only the pace: the path is computed per step, so another value here lands the shell on the
// same point, while another kGravity does not.
constexpr int kStepsPerTick = 9;
constexpr double kGravity = 0.07;
constexpr int kTrailShown = 30;
// The blast shows for 300 ms while the event loop runs on: a wait inside the timer would hold the
// pointer and leave the timer itself behind.
constexpr int kBlastTicks = 5;
// None of these may be a colour that FlightColour accepts, or a shell would pass through that
// player's tank.
constexpr uint8_t kColours[kTanksMaxPlayers] = {9, 12, 10, 14, 13, 11, 6, 5, 3};

TTanksData& D(PProg Me) { return *static_cast<TTanksData*>(Me->Data); }

// The play box's width and height (right minus left, bottom minus top): its last column and row.
int BW(const TTanksData& d) { return d.Box->Rect.X2 - d.Box->Rect.X1; }
int BH(const TTanksData& d) { return d.Box->Rect.Y2 - d.Box->Rect.Y1; }
// A count of rows, hence the + 1; BH and BW give the last index instead.
int ClientH(PProg Me) { return Me->ClientRect.Y2 - Me->ClientRect.Y1 + 1; }

bool InBox(const TTanksData& d, int X, int Y) { return X >= 0 && Y >= 0 && X <= BW(d) && Y <= BH(d); }
// Where a blast cuts a crater: off the walls' outer parts.
bool InField(const TTanksData& d, int X, int Y) { return X >= 30 && Y >= 30 && X <= BW(d) - 30 && Y <= BH(d); }

// The colour the screen shows at a box pixel; 0 (no field colour) outside the box.
uint8_t Pixel(const TTanksData& d, int X, int Y) {
    if (!InBox(d, X, Y)) return 0;
    return uint8_t(GetPixel(d.Box->Rect.X1 + X, d.Box->Rect.Y1 + Y));
}

void Plot(const TTanksData& d, int X, int Y, uint8_t Colour) {
    if (InBox(d, X, Y)) PutPixel(d.Box->Rect.X1 + X, d.Box->Rect.Y1 + Y, Colour);
}

// A bar cut to the box, so that nothing of the game lands on the window's frame.
void BoxBar(const TTanksData& d, int X1, int Y1, int X2, int Y2, uint8_t Colour) {
    // After the cut, a bar lying wholly outside has its edges crossed, and the next line drops it.
    X1 = std::max(X1, 0), Y1 = std::max(Y1, 0), X2 = std::min(X2, BW(d)), Y2 = std::min(Y2, BH(d));
    if (X1 > X2 || Y1 > Y2) return;
    Bar(d.Box->Rect.X1 + X1, d.Box->Rect.Y1 + Y1, d.Box->Rect.X1 + X2, d.Box->Rect.Y1 + Y2, Colour);
}

// Passed on uncut, unlike BoxBar, so both ends must already lie in the box. Barrels meet this
// because ChangeAim refuses an end outside it.
void BoxLine(const TTanksData& d, int X1, int Y1, int X2, int Y2, uint8_t Colour) {
    Line(d.Box->Rect.X1 + X1, d.Box->Rect.Y1 + Y1, d.Box->Rect.X1 + X2, d.Box->Rect.Y1 + Y2, Colour);
}

// A filled circle kept above the status strip: a blast near the floor leaves the names alone.
void FieldCircle(const TTanksData& d, int X, int Y, int R, uint8_t Colour) {
    const int bottom = BH(d) - 27;
    for (int dy = -R; dy <= R; ++dy) {
        if (Y + dy < 0 || Y + dy > bottom) continue;
        // Half the chord at this row, rounded down: with R = 15 and dy = 9 it is sqrt(225 - 81) =
        // 12, a bar of 25 pixels. At dy = R it is 0, a single pixel.
        const int half = int(std::sqrt(double(R) * R - double(dy) * dy));
        BoxBar(d, X - half, Y + dy, X + half, Y + dy, Colour);
    }
}

// White is passable because the shooter's own barrel and frame are white; the other tanks' barrels
// therefore do not stop a shell either. The trail colours are here so that a shell can cross its
// own trail.
bool FlightColour(uint8_t C) {
    return C == kTkWhite || C == kTkTrail3 || C == kTkTrail2 || C == kTkTrail1 || C == kTkSky;
}

double Radians(int Degrees) { return Degrees * std::numbers::pi / 180.0; }

// Power is the barrel's length in pixels. At 45 degrees and power 15 both offsets are 10.6,
// rounded to 11, so the end is at X + 11, Y - 11.
int BarrelEndX(const TTankPlayer& p) { return p.X + int(std::lround(std::cos(Radians(p.Angle)) * p.Power)); }
int BarrelEndY(const TTankPlayer& p) { return p.Y - int(std::lround(std::sin(Radians(p.Angle)) * p.Power)); }

void DrawBarrel(const TTanksData& d, const TTankPlayer& p, uint8_t Colour) {
    BoxLine(d, p.X, p.Y, BarrelEndX(p), BarrelEndY(p), Colour);
}

// A dead tank stays as a wreck without its barrel.
void DrawTank(const TTanksData& d, int I, bool Show) {
    const TTankPlayer& p = d.Players[std::size_t(I)];
    BoxBar(d, p.X - 5, p.Y + 1, p.X + 5, p.Y + 7, Show ? p.Colour : uint8_t(kTkSky));
    // Uses the angle and power of this moment, so erase with Show = false before changing either,
    // or the old barrel stays on the screen.
    if (p.Health > 0) DrawBarrel(d, p, Show ? kTkWhite : kTkSky);
}

// DrawTank paints over this frame with the body's colour, so the frame has to be drawn after it.
void HighlightCurrent(const TTanksData& d) {
    const TTankPlayer& p = d.Players[std::size_t(d.Current)];
    Rectangle(d.Box->Rect.X1 + p.X - 5, d.Box->Rect.Y1 + p.Y + 1, d.Box->Rect.X1 + p.X + 5, d.Box->Rect.Y1 + p.Y + 7,
              kTkWhite);
}

// The current player's angle or power changed by Delta; a value out of Lo..Hi, or one that would put
// the barrel's end into anything but the sky, is undone.
void ChangeAim(PProg Me, int16_t TTankPlayer::*Field, int Delta, int Lo, int Hi) {
    TTanksData& d = D(Me);
    TTankPlayer& p = d.Players[std::size_t(d.Current)];
    // The old barrel goes first: its white pixels would otherwise fail the sky test below when the
    // new end falls on them.
    DrawBarrel(d, p, kTkSky);
    const int16_t old = p.*Field;
    p.*Field = int16_t(old + Delta);
    // Pixel returns 0 outside the box, which is not the sky, so this also keeps the barrel's end
    // inside. A step that overshoots is dropped, not shortened: 180 + 5 leaves 180.
    if (p.*Field < Lo || p.*Field > Hi || Pixel(d, BarrelEndX(p), BarrelEndY(p)) != kTkSky) p.*Field = old;
    DrawTank(d, d.Current, true);
    HighlightCurrent(d);
}

void DrawStatus(const TTanksData& d, int I) {
    const TTankPlayer& p = d.Players[std::size_t(I)];
    const int H = BH(d);
    // The first slot starts at 36 and the last ends at BW - 35, just as the walls do. With BW =
    // 540 and two players the spacing is 418, so the second bar runs from 454 to 505. The max
    // avoids dividing by zero for a single player.
    const int spacing = (BW(d) - 122) / std::max(1, d.Number - 1);
    const int x = spacing * (I - 1) + 36;
    BoxBar(d, x, H - 25, x + 51, H - 18, kTkSky);
    Rectangle(d.Box->Rect.X1 + x, d.Box->Rect.Y1 + H - 25, d.Box->Rect.X1 + x + 51, d.Box->Rect.Y1 + H - 18, kTkWhite);
    // One pixel for each point of health: the full 50 fill the frame's inside exactly.
    if (p.Health > 0) BoxBar(d, x + 1, H - 24, x + std::min<int>(p.Health, 50), H - 19, p.Colour);
    // Names are cut to their slot as well, so that nine players' names do not run into each other.
    const int room = std::clamp(spacing - 4, 20, 110);
    BoxBar(d, x + 26 - room / 2, H - 17, x + 26 + room / 2, H, kTkWall);
    DefaultFontScope font;
    const std::string name = FitText(p.Name, room);
    const int w = TextWidth(name), left = x + 26 - w / 2;
    OutText(d.Box->Rect.X1 + left, d.Box->Rect.Y1 + H - 18, kTkSky, name);
    if (p.Health <= 0 && w > 0) {
        const int mid = H - 18 + FontHeight(DefaultFont) / 2;
        BoxLine(d, left, mid, left + w - 1, mid, kTkStrike);
    }
}

void DrawWalls(const TTanksData& d) {
    const int W = BW(d), H = BH(d);
    BoxBar(d, 0, 0, 35, H - 26, kTkWall);
    BoxBar(d, W - 35, 0, W, H - 26, kTkWall);
    BoxBar(d, 35, H - 60, W - 35, H - 26, kTkWall);
}

// Every box column between the walls is drawn from the terrain entry nearest to it, so that a box
// wider than the terrain has no gaps and no column reads outside the table.
void DrawTerrain(const TTanksData& d) {
    const int W = BW(d), H = BH(d), span = W - 72;
    if (span <= 0) return;
    for (int x = 36; x <= W - 36; ++x) {
        // With W = 540 the span is 468: x = 36 gives 0, raised to entry 1, x = 270 gives 511.5,
        // rounded to 512, and x = 504 gives 1023.
        const int i = std::clamp(int(std::lround(double(x - 36) * kTanksColumns / span)), 1, kTanksColumns);
        const int h = d.Heights[std::size_t(i)];
        BoxBar(d, x, 0, x, h - 1, kTkSky);
        BoxBar(d, x, h, x, H - 61, kTkGround);
    }
}

void DrawField(const TTanksData& d) {
    const int W = BW(d), H = BH(d);
    BoxBar(d, 0, 0, W, H, kTkSky);
    // Terrain first, then the craters cut out of it, then the walls, because a crater near the
    // edge reaches into them. TanksExplode keeps the same order, so a repaint matches what play
    // left on the screen.
    DrawTerrain(d);
    for (int i = 0; i < d.CraterCount; ++i) {
        const TCrater& c = d.Craters[std::size_t(i)];
        if (InField(d, c.X, c.Y)) FieldCircle(d, c.X, c.Y, c.R, kTkSky);
    }
    DrawWalls(d);
    BoxBar(d, 0, H - 26, W, H, kTkWall);
}

// Midpoint displacement between two known heights, kept off the sky's top and the floor.
void MakeTerrain(PProg Me, int A, int B) {
    // Heights[A] and Heights[B] must be set before the call. Each call fills only the middle entry
    // and hands it on as an end of both halves, so no entry is written twice.
    TTanksData& d = D(Me);
    if (B - A <= 1) return;
    const int span = B - A, m = (A + B) / 2;
    // The average of the ends plus a random offset that shrinks with the span: from -511 to 510
    // for the first span of 1022, and -1 or 0 for a span of 2.
    int h = Random(span / 2 * 2) + (d.Heights[std::size_t(A)] + d.Heights[std::size_t(B)]) / 2 - span / 2;
    // A height past the limit gets a random distance from it rather than the limit itself, which
    // keeps cut peaks from forming a flat line. For the span of 1022 this gives 70 to 246.
    if (h < 70) h = 70 + Random(span / 6 + 7);
    if (h > ClientH(Me) - 60) h = ClientH(Me) - 60 - Random(span / 6 + 7);
    d.Heights[std::size_t(m)] = int16_t(h);
    MakeTerrain(Me, A, m);
    MakeTerrain(Me, m, B);
}

void PlaceTank(TTanksData& d, int I) {
    TTankPlayer& p = d.Players[std::size_t(I)];
    // Each player gets an equal strip, in order from the left. With BW = 540 and two players a
    // strip is 235 wide, and the second tank's X falls between 270 and 497.
    const int slot = (BW(d) - 70) / d.Number;
    // Kept over the terrain: a tank whose body reached into a wall would never find its ground.
    p.X = std::clamp(slot * (I - 1) + 35 + Random(slot - 7), 41, std::max(41, BW(d) - 41));
    p.Angle = 90;
    p.Power = 15;
    p.Health = kTanksStartHealth;
    p.Fall = 0;
    p.Colour = TankColour(I);
    // The tank is lowered from the top until the row below its body, Y + 8, shows ground. The
    // field must therefore be on the screen already; the row limit ends the search if no ground
    // turns up.
    p.Y = 21;
    while (Pixel(d, p.X, p.Y + 8) != kTkGround && p.Y <= BH(d) - 50) ++p.Y;
    DrawTank(d, I, true);
    DrawStatus(d, I);
}

void EraseTrail(const TTanksData& d, int From, int To) {
    const int W = BW(d), H = BH(d);
    for (int i = From; i <= To; ++i) {
        const TTankShell::Point& p = d.Shot->Trail[std::size_t(i % kTanksTrail)];
        const int x = int(std::lround(p.X)), y = int(std::lround(p.Y));
        // The same limits as in PlotTrail, so only pixels that could have been plotted are turned
        // back into sky.
        if (x >= 35 && y >= 0 && x <= W - 35 && y <= H - 30) Plot(d, x, y, kTkSky);
    }
}

void PlotTrail(const TTanksData& d, int Step, uint8_t Colour) {
    const TTankShell::Point& p = d.Shot->Trail[std::size_t(Step % kTanksTrail)];
    const int x = int(std::lround(p.X)), y = int(std::lround(p.Y));
    if (x >= 35 && y >= 0 && x <= BW(d) - 35 && y <= BH(d) - 30) Plot(d, x, y, Colour);
}

void FreeShot(TTanksData& d) {
    if (!d.Shot) return;
    // The shell was built with placement new in memory from GetMem, so the destructor is called by
    // hand and the block returned with the size it was requested with.
    d.Shot->~TTankShell();
    platform::mem::FreeMem(d.Shot, sizeof(TTankShell));
    d.Shot = nullptr;
}

// The shell has met something: the blast shows, and the timer finishes it once its time is up.
void Impact(PProg Me) {
    TTanksData& d = D(Me);
    TTankShell& s = *d.Shot;
    // Up to Head - 1 only: FlightStep plots a point at the start of the next step, so the point of
    // impact itself was never drawn.
    EraseTrail(d, s.Tail, s.Head - 1);
    const TTankShell::Point head = s.Trail[std::size_t(s.Head % kTanksTrail)];
    s.Speed = std::sqrt(s.VX * s.VX + s.VY * s.VY) * 2.4;
    // The radius grows with the speed at impact: a velocity of (3, 4) has length 5, times 2.4 is
    // 12, plus 7 gives 19.
    d.Blast = {int16_t(std::lround(head.X)), int16_t(std::lround(head.Y)), int16_t(std::lround(s.Speed) + 7)};
    // The point and radius are copied out by now. State stays tsFlight, and a null Shot in that
    // state tells OnTimer that a blast is waiting.
    FreeShot(d);
    if (InField(d, d.Blast.X, d.Blast.Y)) FieldCircle(d, d.Blast.X, d.Blast.Y, d.Blast.R, kTkBlast);
    d.BlastDue = Now() + kBlastTicks;
}

// The blast's time is up: the crater, and the turn passes to the next living player.
void FinishBlast(PProg Me) {
    TTanksData& d = D(Me);
    TanksExplode(Me, d.Blast.X, d.Blast.Y, d.Blast.R);
    // TanksExplode may have set tsSetup at the end of the game; that must not be overwritten here.
    if (d.State == tsFlight) d.State = tsAiming;
    if (d.Players[std::size_t(d.Current)].Health > 0) DrawTank(d, d.Current, true);
    // With nobody alive the search below would never end.
    if (d.Alive > 1) {
        // Steps through 1..Number and wraps: with three players, 3 % 3 + 1 is 1.
        do d.Current = int16_t(d.Current % d.Number + 1);
        while (d.Players[std::size_t(d.Current)].Health <= 0);
    }
    if (d.State == tsAiming) HighlightCurrent(d);
}

// One step of the flight; false when the shell met something.
bool FlightStep(const TTanksData& d) {
    TTankShell& s = *d.Shot;
    const int W = BW(d), H = BH(d);
    PlotTrail(d, s.Head, kTkTrail1);
    const TTankShell::Point at = s.Trail[std::size_t(s.Head % kTanksTrail)];
    // The new point uses the velocity from before gravity is added. Swapping the two would shift
    // every path.
    s.Trail[std::size_t((s.Head + 1) % kTanksTrail)] = {at.X + s.VX, at.Y + s.VY};
    s.VY += kGravity;
    ++s.Head;
    // Three pixels are recoloured per step instead of the whole trail. At Head = 31 and Tail = 0,
    // point 24 takes the second shade, point 9 the third, and point 0 becomes sky.
    if (s.Head - s.Tail > kTrailShown) {
        PlotTrail(d, s.Tail + 24, kTkTrail2);
        PlotTrail(d, s.Tail + 9, kTkTrail3);
        PlotTrail(d, s.Tail, kTkSky);
        ++s.Tail;
    }
    const TTankShell::Point p = s.Trail[std::size_t(s.Head % kTanksTrail)];
    const int x = int(std::lround(p.X)), y = int(std::lround(p.Y));
    uint8_t colour;
    // The side limits count only from row 35 down. A shell may pass over a wall, leave the box
    // sideways and be stopped when it drops back to that row.
    if (y < 35) colour = kTkSky;  // above the field the shell flies on and comes back
    else if (x <= 34 || x > W - 35 || y > H - 35) colour = kTkGround;
    else colour = Pixel(d, x, y);
    return FlightColour(colour);
}

void OnTimer(PProg Me, PCtl, uint16_t Count) {
    TTanksData& d = D(Me);
    // A covered field is not read: the shell would meet the other window. The flight waits.
    if (d.State != tsFlight || !d.Box->Exposed) return;
    HideMouseRect(d.Box->Rect);
    if (!d.Shot) {
        if (TickDiff(Now(), d.BlastDue) >= 0) FinishBlast(Me);
    } else {
        // A late timer passes a larger Count, and the flight catches up: a Count of 2 makes 18
        // steps.
        for (int i = 0; i < kStepsPerTick * Count; ++i)
            if (!FlightStep(d)) {
                Impact(Me);
                // Impact has freed the shell, so another FlightStep would go through a null
                // pointer.
                break;
            }
    }
    ShowMouse();
}

bool OnKey(PProg Me, char Key, char ExtKey) {
    const bool aiming = D(Me).State == tsAiming;
    if (Key == ' ') {
        if (aiming) TanksFire(Me);
        // Taken even when no shot is possible, so the space goes no further during a flight.
        return true;
    }
    // Arrow keys arrive with Key = 0 and their code in ExtKey.
    if (Key != 0) return false;
    struct AimKey {
        uint8_t Ext;
        void (*Change)(PProg, int);
        int Delta;
    };
    static constexpr AimKey kKeys[] = {
        {75, TanksTurnBarrel, 5}, {77, TanksTurnBarrel, -5}, {72, TanksChangePower, 1}, {80, TanksChangePower, -1}};
    // Left adds degrees because angles grow from right (0) over up (90) to left (180). The arrows,
    // too, are taken outside aiming without any effect.
    for (const AimKey& k : kKeys)
        if (uint8_t(ExtKey) == k.Ext) {
            if (aiming) k.Change(Me, k.Delta);
            return true;
        }
    return false;
}

void OnPaint(PProg Me) {
    TTanksData& d = D(Me);
    const int w = Me->ClientRect.X2 - Me->ClientRect.X1 + 1;
    PaintBox_Paint(d.Box, 0, 0, w - 1, ClientH(Me) - 1);
    // Before the first game and after the last blast there is no field to play on, so only sky is
    // shown.
    if (d.State < tsAiming) {
        BoxBar(d, 0, 0, BW(d), BH(d), kTkSky);
        return;
    }
    // A repaint during a flight leaves the trail out; the following steps plot it again.
    DrawField(d);
    for (int i = 1; i <= d.Number; ++i) {
        DrawTank(d, i, true);
        DrawStatus(d, i);
    }
    HighlightCurrent(d);
}

// ---- The set-up dialog -------------------------------------------------------------------------------

struct TSetupData {
    PCtl NumberLbl = nullptr, Spin = nullptr, NamesLbl = nullptr, Start = nullptr;
    std::array<PCtl, kTanksMaxPlayers> Names{};
};

TSetupData& S(PProg Me) { return *static_cast<TSetupData*>(Me->Data); }

std::string TankPicture(int I) { return "prog\\tanks\\tank" + std::to_string(I) + ".bmp"; }

// The Ini calls work on a current file and section, so each call here needs a ClosePlayers after
// it to make kemra.ini current again for the rest of the shell.
void OpenPlayers() {
    if (FileExists(kIniFile)) Ini::Load(kIniFile);
    else NewIniFile(kIniFile);
    SetSection("Players");
}

void ClosePlayers() {
    FreeFile(kIniFile);
    SetFile("kemra.ini");
}

std::string NameKey(int I) { return "Name" + std::to_string(I); }

void SetupPaint(PProg Me) {
    // This handler is set before the data is allocated, so Data can still be null.
    if (!Me->Data) return;
    TSetupData& s = S(Me);
    const int W = Me->ClientRect.X2 - Me->ClientRect.X1 + 1;
    Label_Paint(s.NumberLbl, 5, 10, 130);
    SpinEdit_Paint(s.Spin, 140, 10, W - 10);
    Label_Paint(s.NamesLbl, 5, 50, 130);
    // The rows are 25 pixels apart, from 50, level with the label, to 250 for the ninth; the
    // button follows at 290.
    for (int i = 1; i <= kTanksMaxPlayers; ++i) InpLine_Paint(s.Names[std::size_t(i - 1)], 140, 25 + 25 * i, W - 10);
    Button_Paint(s.Start, 140, 290, W - 10);
}

void SetupClose(PProg Me) {
    for (int i = 1; i <= kTanksMaxPlayers; ++i) FreeRes(TankPicture(i));
    FreeProgData<TSetupData>(Me);
}

void StartClick(PProg Me, PCtl) {
    if (!Me->Data || !Me->Parent || !Me->Parent->Data) return;
    TSetupData& s = S(Me);
    PProg game = Me->Parent;
    TTanksData& d = D(game);
    d.Number = int16_t(std::clamp<int>(SpinEdit_GetValue(s.Spin), 2, kTanksMaxPlayers));
    OpenPlayers();
    SetInt("Number", d.Number);
    // All nine names are stored, whatever the number of players, so the unused ones are still
    // there when a later game has more.
    for (int i = 1; i <= kTanksMaxPlayers; ++i) {
        std::string name = InpLine_GetText(s.Names[std::size_t(i - 1)]).substr(0, kNameMax);
        SetStr(NameKey(i), name);
        d.Players[std::size_t(i)].Name = std::move(name);
    }
    SaveIni();
    ClosePlayers();
    // Everything needed from the dialog has been copied, because CloseProg frees its data. The
    // serial is noted beforehand to check afterwards that the game is still the same running
    // program.
    const uint32_t serial = game->Serial;
    CloseProg(Me);
    if (ProgAlive(game, serial)) TanksNewGame(game);
}

void SetupInit(PProg Me) {
    // The title given to RunDialog arrives in Param.
    ReassignPStr(PStr(Me->Param), Me->WinTitle);
    Me->MinX = 270;
    Me->MinY = 320;
    Me->OnPaint = SetupPaint;
    Me->OnClose = SetupClose;
    if (!NewProgData<TSetupData>(Me, kModule, "SetupOnInit")) return;
    InitWindow(Me, "BlueDlg", 0);
    DrawWindowAni(Me);
    std::array<PImage, kTanksMaxPlayers> pictures{};
    for (int i = 1; i <= kTanksMaxPlayers; ++i) pictures[std::size_t(i - 1)] = LoadPicRes(TankPicture(i));

    OpenPlayers();
    // The file can hold any number: 99 becomes 9, and a missing entry gives 3.
    const int number = std::clamp(GetInt("Number", 3), 2, kTanksMaxPlayers);
    // Keeps the names as typed instead of upper-cased. The switch is global, so it is set back
    // right after the loop.
    IniUpCase = false;
    std::array<std::string, kTanksMaxPlayers> names;
    for (int i = 1; i <= kTanksMaxPlayers; ++i) names[std::size_t(i - 1)] = GetStr(NameKey(i), "").substr(0, kNameMax);
    IniUpCase = true;
    ClosePlayers();

    TSetupData& s = S(Me);
    s.NumberLbl = Label_Create(Me, "Кiлькiсть гравцiв:"_cp866.view(), nullptr, lsNormal, laLeft);
    s.Spin = SpinEdit_Create(Me, 2, kTanksMaxPlayers, 1, int16_t(number));
    s.NamesLbl = Label_Create(Me, "Iмена гравцiв:"_cp866.view(), nullptr, lsNormal, laLeft);
    for (int i = 0; i < kTanksMaxPlayers; ++i)
        s.Names[std::size_t(i)] = InpLine_Create(Me, names[std::size_t(i)], pictures[std::size_t(i)]);
    PImage icon = Me->Parent && Me->Parent->Icon ? PartImage(Me->Parent->Icon) : nullptr;
    s.Start = Button_Create(Me, "Почати!"_cp866.view(), icon, 1, StartClick);
    Me->DefCtl = s.Start;
    Me->FocusCtl = s.Spin;
}

// ---- The game's window -----------------------------------------------------------------------------

void OnIdle(PProg Me) {
    TTanksData& d = D(Me);
    // A finished game waits in tsSetup until its window is the active one.
    if (d.State != tsSetup || ActiveProg != Me) return;
    const std::string title =
        d.Winner ? d.Players[std::size_t(d.Winner)].Name + " перемiг!"_cp866.str() : "Нова гра"_cp866.str();
    // Set before the dialog opens, so that idle passes while it is up return above and do not open
    // a second one.
    d.State = tsDialog;
    RunDialog(Me, SetupInit, title);
}

void OnClose(PProg Me) {
    if (!Me->Data) return;
    // The shell is a separate block that the program data only points to; it has to go first when
    // the window closes in mid-flight.
    FreeShot(D(Me));
    FreeProgData<TTanksData>(Me);
}

void OnInit(PProg Me) {
    AssignPStr("Танки"_cp866.view(), Me->WinTitle);
    Me->MinX = 550;
    Me->MinY = 350;
    // The handlers are set only after this succeeds, since OnPaint, OnIdle and OnKey use the data
    // without a null check.
    if (!NewProgData<TTanksData>(Me, kModule)) return;
    Me->OnPaint = OnPaint;
    Me->OnIdle = OnIdle;
    Me->OnKey = OnKey;
    Me->OnClose = OnClose;
    InitWindow(Me, "BlueDlg", wbMin | wbClose);
    DrawWindow(Me);
    TTanksData& d = D(Me);
    d.Box = PaintBox_Create(Me, 0);
    d.ShotTimer = Timer_Create(Me, 1, 1, OnTimer);
    d.State = tsSetup;
    d.Number = 0;
    d.Winner = 0;
}

}  // namespace

// Numbers outside 1..9 take the nearest player's colour: 0 gives the first, 12 the ninth.
uint8_t TankColour(int I) { return kColours[std::size_t(std::clamp(I, 1, kTanksMaxPlayers) - 1)]; }

void TanksNewGame(PProg Me) {
    // The generator was seeded once when the shell started: games follow one another in one sequence,
    // and a fixed seed repeats a whole session.
    TTanksData& d = D(Me);
    // The two ends from which MakeTerrain derives everything between them.
    d.Heights[1] = d.Heights[kTanksColumns] = int16_t(ClientH(Me) / 2);
    MakeTerrain(Me, 1, kTanksColumns);
    TanksBeginGame(Me);
}

void TanksBeginGame(PProg Me) {
    TTanksData& d = D(Me);
    // Must come before the tanks are placed, since PlaceTank divides by Number.
    d.Number = int16_t(std::clamp<int>(d.Number, 2, kTanksMaxPlayers));
    FreeShot(d);
    d.Alive = d.Number;
    d.Winner = 0;
    // Cleared before DrawField, which would otherwise cut the last game's craters into the new
    // landscape.
    d.CraterCount = 0;
    // The pointer must be off the box while tanks are placed, because PlaceTank reads the pixels
    // under them.
    HideMouseRect(d.Box->Rect);
    DrawField(d);
    for (int i = 1; i <= d.Number; ++i) PlaceTank(d, i);
    d.Current = int16_t(Random(d.Number) + 1);
    d.State = tsAiming;
    HighlightCurrent(d);
    ShowMouse();
}

void TanksTurnBarrel(PProg Me, int Delta) { ChangeAim(Me, &TTankPlayer::Angle, Delta, 0, 180); }

void TanksChangePower(PProg Me, int Delta) { ChangeAim(Me, &TTankPlayer::Power, Delta, 1, kTanksMaxPower); }

void TanksFire(PProg Me) {
    TTanksData& d = D(Me);
    if (d.Shot) return;
    void* mem = platform::mem::GetMem(sizeof(TTankShell));
    if (!mem) {
        // State is still tsAiming here, so the player can simply fire again.
        LogError(kModule, "Fire", "Not enough memory");
        return;
    }
    d.Shot = new (mem) TTankShell;
    const TTankPlayer& p = d.Players[std::size_t(d.Current)];
    const double a = Radians(p.Angle), power = p.Power + 1;
    TTankShell& s = *d.Shot;
    s.VX = std::cos(a) * power / 4;
    s.VY = -std::sin(a) * power / 4;
    // Four times the velocity is Power + 1 pixels along the barrel, one past its end. At 90
    // degrees and power 15, VY is -4 and the shell starts 16 pixels above the pivot.
    s.Trail[0] = {p.X + 4 * s.VX, p.Y + 4 * s.VY};
    s.Head = s.Tail = 0;
    d.State = tsFlight;
}

void TanksExplode(PProg Me, int X, int Y, int R) {
    TTanksData& d = D(Me);
    const int H = BH(d);
    if (!InField(d, X, Y)) {
        // A hit outside the field cuts no crater, but the falls and damage below are still worked
        // out.
        DrawWalls(d);
    } else {
        FieldCircle(d, X, Y, R, kTkSky);
        DrawWalls(d);
        if (d.CraterCount < kTanksMaxCraters) {
            d.Craters[std::size_t(d.CraterCount++)] = {int16_t(X), int16_t(Y), int16_t(R)};
        } else {
            // The table is full: the crater is on the screen, but a repaint will not show it.
            LogError(kModule, "Explode", "No room for more craters in this game");
        }
    }
    // All tanks fall before any damage is counted, because the distance to the blast is taken from
    // where a tank comes to rest. Wrecks stay where they are.
    for (int i = 1; i <= d.Number; ++i) {
        TTankPlayer& p = d.Players[std::size_t(i)];
        if (p.Health <= 0) continue;
        p.Fall = 0;
        DrawTank(d, i, false);
        // Down onto what holds it; the status strip stops a fall whatever the screen shows.
        while (Pixel(d, p.X, p.Y + 8) == kTkSky && p.Y + 8 < H - 26) {
            ++p.Y;
            ++p.Fall;
        }
        DrawTank(d, i, true);
    }
    for (int i = 1; i <= d.Number; ++i) {
        const TTankPlayer& p = d.Players[std::size_t(i)];
        if (p.Health <= 0) continue;
        // A blast at Y = 260 with R = 15 under a tank at 242 drops it 26 pixels to 268. The
        // distance is then 8, and the loss 26 / 5 + (15 - 8) / 2 = 5 + 3 = 8.
        const int dist = int(std::lround(std::hypot(double(p.Y - Y), double(p.X - X))));
        if (dist < R) TanksDamage(Me, i, p.Fall / 5 + (R - dist) / 2);
        else if (p.Fall > 0) TanksDamage(Me, i, p.Fall / 5);
    }
    if (d.Alive <= 1) {
        // The shooter is the winner unless the loop finds a survivor, which settles the case where
        // the last tanks die together.
        d.Winner = d.Current;
        for (int i = 1; i <= d.Number; ++i)
            if (d.Players[std::size_t(i)].Health > 0) d.Winner = int16_t(i);
        d.State = tsSetup;
        LogSystem(kModule, "Explode", "Game over, the winner is player " + std::to_string(d.Winner));
    }
}

void TanksDamage(PProg Me, int I, int N) {
    TTanksData& d = D(Me);
    TTankPlayer& p = d.Players[std::size_t(I)];
    // Keeps Alive from being reduced twice for one tank. Health may go below zero, so other code
    // tests it with <= 0, not == 0.
    const bool wasAlive = p.Health > 0;
    p.Health = int16_t(p.Health - N);
    if (wasAlive && p.Health < 1) {
        // Erased now, because DrawTank no longer touches the barrel once Health is zero or less.
        DrawBarrel(d, p, kTkSky);
        --d.Alive;
    }
    DrawStatus(d, I);
}

void TanksUnitInit() { RegBuiltIn("Tanks", "Гра Танки"_cp866.view(), "pic\\i_tanks.bmp", OnInit); }

}  // namespace kemra
