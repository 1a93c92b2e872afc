#include "shell/programs/arkanoid/Arkanoid.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/Bios.h"
#include "platform/Cp866.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/TimerCtl.h"
#include "shell/kernel/ProgData.h"

namespace kemra {

using namespace platform::literals;

namespace {

constexpr int kBallSteps = 7;   // pixels the ball moves each timer call, whatever the ticks
constexpr int kBatStep = 10;    // pixels the bat moves each elapsed tick
constexpr int kWinBricks = 10;  // the game is won when no more than this many remain
constexpr int kBallStartY = 260;

TArkanoidData& D(PProg Me) { return *static_cast<TArkanoidData*>(Me->Data); }

// The play box's width and height (right minus left, bottom minus top).
int BW(const TArkanoidData& d) { return d.Box->Rect.X2 - d.Box->Rect.X1; }
int BH(const TArkanoidData& d) { return d.Box->Rect.Y2 - d.Box->Rect.Y1; }

// Drawing in box coordinates.
void BoxBar(const TArkanoidData& d, int X1, int Y1, int X2, int Y2, uint8_t Colour) {
    Bar(d.Box->Rect.X1 + X1, d.Box->Rect.Y1 + Y1, d.Box->Rect.X1 + X2, d.Box->Rect.Y1 + Y2, Colour);
}

void DrawBall(const TArkanoidData& d, uint8_t Colour) {
    const int x = d.BallX, y = d.BallY;
    BoxBar(d, x - 2, y - 1, x + 2, y + 1, Colour);
    BoxBar(d, x - 1, y - 2, x + 1, y - 2, Colour);
    BoxBar(d, x - 1, y + 2, x + 1, y + 2, Colour);
}

void DrawBat(const TArkanoidData& d, uint8_t Colour) {
    BoxBar(d, d.PaddleX, BH(d) - kArkBatHeight, d.PaddleX + kArkBatWidth - 1, BH(d) - 1, Colour);
}

void DrawBrick(const TArkanoidData& d, int C, int R, uint8_t Colour) {
    BoxBar(d, 30 * C + 1, 15 * R + 1, 30 * C + 29, 15 * R + 14, Colour);
}

void ShowCount(PProg Me) { Label_SetText(D(Me).Status, "Блокiв: "_cp866.str() + std::to_string(D(Me).BrickCount)); }

void NewGame(PProg Me) {
    TArkanoidData& d = D(Me);
    d.State = asRunning;
    const int w = Me->ClientRect.X2 - Me->ClientRect.X1 + 1;
    d.PaddleMax = int16_t(std::max(1, w - 66));
    d.PaddleX = int16_t(std::max(1, d.PaddleMax / 2));
    d.BrickCount = 0;
    for (auto& column : d.Bricks)
        for (uint8_t& b : column) {
            b = Random(3) == 1;
            d.BrickCount += b;
        }
    d.BallX = int16_t(d.PaddleX + 30);
    // The ball starts above the bat line even in a box lower than the usual one.
    d.BallY = int16_t(std::min(kBallStartY, BH(d) - 13));
    d.DX = 1;
    d.DY = -1;
    d.BallColour = kArkBallFirst;
    RepaintWindow(Me);
    ShowCount(Me);
}

void MoveBat(TArkanoidData& d, int Delta) {
    DrawBat(d, kArkField);
    d.PaddleX = int16_t(std::clamp(d.PaddleX + Delta, 1, int(d.PaddleMax)));
    DrawBat(d, kArkBat);
}

void Finish(PProg Me, std::string_view Text) {
    D(Me).State = asStopped;
    Label_SetText(D(Me).Status, Text);
    RepaintWindow(Me);
}

// One pixel of ball motion; false when the game ended (lost or won).
bool BallStep(PProg Me) {
    TArkanoidData& d = D(Me);
    const int bw = BW(d), bh = BH(d);
    DrawBall(d, kArkField);
    d.BallX = int16_t(d.BallX + d.DX);
    d.BallY = int16_t(d.BallY + d.DY);
    // Compared as bounds rather than exact positions, so that no position (a box that shrank, a
    // bounce off a brick at the wall) lets the ball leave the field.
    if (d.BallX <= 2 || d.BallX >= bw - 2) d.DX = int16_t(-d.DX);
    if (d.BallY <= 2 || d.BallY >= bh - 2) d.DY = int16_t(-d.DY);
    const int px = d.BallX + 3 * d.DX, py = d.BallY + 3 * d.DY;
    if (ArkBrickAt(d, px, py)) {
        const int h = ArkBrickAt(d, px - 1, py) + ArkBrickAt(d, px + 1, py);
        const int v = ArkBrickAt(d, px, py - 1) + ArkBrickAt(d, px, py + 1);
        const int c = (px - 1) / 30, r = (py - 1) / 15;
        d.Bricks[c][r] = 0;
        --d.BrickCount;
        DrawBrick(d, c, r, kArkField);
        if (d.BrickCount <= kWinBricks) {
            Finish(Me, "Ви виграли! Натиснiть будь-яку клавiшу..."_cp866.view());
            return false;
        }
        ShowCount(Me);
        if (h == 2) d.DY = int16_t(-d.DY);
        if (v == 2) d.DX = int16_t(-d.DX);
        if (h == 1 && v == 1) {
            d.DX = int16_t(-d.DX);
            d.DY = int16_t(-d.DY);
        }
    }
    if (d.BallX <= 2) d.DX = 1;
    if (d.BallX >= bw - 2) d.DX = -1;
    if (d.BallY <= 2) d.DY = 1;
    if (d.BallY >= bh - 2) d.DY = -1;
    d.BallX = int16_t(std::clamp(int(d.BallX), 2, std::max(2, bw - 2)));
    d.BallY = int16_t(std::clamp(int(d.BallY), 2, std::max(2, bh - 12)));
    if (d.BallY >= bh - 12) {
        if (d.BallX >= d.PaddleX && d.BallX <= d.PaddleX + kArkBatWidth) {
            d.DY = -1;
        } else {
            Finish(Me, "Ви програли :(. Натиснiть будь-яку клавiшу..."_cp866.view());
            return false;
        }
    }
    d.BallColour = int16_t(d.BallColour == kArkBallLast ? kArkBallFirst : d.BallColour + 1);
    DrawBall(d, uint8_t(d.BallColour));
    return true;
}

void OnTimer(PProg Me, PCtl, uint16_t Count) {
    TArkanoidData& d = D(Me);
    if (!d.Box->Exposed && d.State == asRunning) {
        Label_SetText(d.Status, "Пауза"_cp866.view());
        d.State = asPaused;
    }
    if (d.State != asRunning) return;
    HideMouseRect(d.Box->Rect);
    const uint16_t flags = platform::bios::ShiftFlags();
    if (flags & platform::bios::kLeftShift) MoveBat(d, -kBatStep * Count);
    if (flags & platform::bios::kRightShift) MoveBat(d, kBatStep * Count);
    for (int i = 0; i < kBallSteps; ++i)
        if (!BallStep(Me)) break;
    ShowMouse();
}

bool OnKey(PProg Me, char Key, char) {
    TArkanoidData& d = D(Me);
    if (d.State == asStopped) {
        NewGame(Me);
    } else if (d.State == asPaused) {
        ShowCount(Me);
        d.State = asRunning;
    } else if (Key == 'p') {
        Label_SetText(d.Status, "Пауза"_cp866.view());
        d.State = asPaused;
    }
    return true;
}

void OnPaint(PProg Me) {
    TArkanoidData& d = D(Me);
    const int w = Me->ClientRect.X2 - Me->ClientRect.X1 + 1, h = Me->ClientRect.Y2 - Me->ClientRect.Y1 + 1;
    PaintBox_Paint(d.Box, 3, 3, w - 3, h - 24);
    BoxBar(d, 0, 0, BW(d), BH(d), kArkField);
    if (d.State != asStopped) {
        DrawBat(d, kArkBat);
        for (int c = 0; c < kArkColumns; ++c)
            for (int r = 0; r < kArkRows; ++r)
                if (d.Bricks[c][r]) DrawBrick(d, c, r, kArkBrick);
        DrawBall(d, uint8_t(d.BallColour));
    }
    Label_Paint(d.Status, 3, h - 21, w - 3);
}

void OnClose(PProg Me) { FreeProgData<TArkanoidData>(Me); }

void OnInit(PProg Me) {
    AssignPStr("Арканоїд v0.1 (керування - лiвий та правий Shift)"_cp866.view(), Me->WinTitle);
    Me->MinX = 457;
    Me->MinY = 322;
    if (!NewProgData<TArkanoidData>(Me, "Arkanoid")) return;
    Me->OnPaint = OnPaint;
    Me->OnKey = OnKey;
    Me->OnClose = OnClose;
    InitWindow(Me, "BlueDlg", wbClose);
    DrawWindowAni(Me);
    TArkanoidData& d = D(Me);
    d.Box = PaintBox_Create(Me, 0);
    d.StepTimer = Timer_Create(Me, 1, 1, OnTimer);
    d.Status = Label_Create(Me, "Натиснiть будь-яку клавiшу..."_cp866.view(), nullptr, lsBoxed, laCentre);
    d.State = asStopped;
}

}  // namespace

bool ArkBrickAt(const TArkanoidData& D, int X, int Y) {
    // Only the bricks' own pixels count: the 1-pixel gaps between them, and anything outside the
    // wall, are the field. Reading the table, not the screen, keeps a pointer or a window edge
    // from passing for a brick.
    if (X < 1 || Y < 1) return false;
    const int c = (X - 1) / 30, r = (Y - 1) / 15;
    if (c >= kArkColumns || r >= kArkRows || !D.Bricks[c][r]) return false;
    return X <= 30 * c + 29 && Y <= 15 * r + 14;
}

void ArkanoidUnitInit() { RegBuiltIn("Arkanoid", "Гра Арканоїд v0.1"_cp866.view(), "pic\\i_arka.bmp", OnInit); }

}  // namespace kemra
