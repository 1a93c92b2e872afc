// Window stacking, activation, geometry and painting: every window is painted straight onto the
// screen, and what a window covered is repainted by asking the windows below to draw again.
#pragma once
#include <cstdint>
#include <string_view>

#include "shell/graphics/Helpers.h"
#include "shell/kernel/Programs.h"

namespace kemra {

// Scratch list of the repaint routines; past kZListMax entries a program is refused with a log line.
constexpr int kZListMax = 128;
extern PProg ZList[kZListMax];
extern int ZListCount;
void ZListClear();
bool ZListAdd(PProg P);
bool ZListContains(PProg P);
int ZListTop();
void ZListSort();
// Repaints the windows of ZList bottom to top with FullRedraw set, each one unless windows other
// than Except cover it wholly.
void RepaintZList(PProg Except);

int MaxZ(PProg Except);
PProg ProgAt(int X, int Y);
PProg TopProgOver(const TRect& R);
PProg TopActivatableOver(const TRect& R);
bool IsOverlapped(PProg P);
bool IsCoveredExcept(PProg P, PProg Except);
bool LiesInsideLower(PProg P);

void ActivateWindow(PProg P, bool Repaint);
void MoveWindow(PProg P, int X1, int Y1, int X2, int Y2);
void MinimizeWindow(PProg P);
void MaximizeWindow(PProg P);
void SlidePanel(PProg P);
void RenameWindow(PProg P, std::string_view Title);
void FitWindow(PProg P, bool Animate);
void FitAllWindows(bool Animate);
void RemoveFromScreen(PProg P);

void DrawWindow(PProg P);
void DrawWindowAni(PProg P);
void DrawFrameOnly(PProg P);
void FullRepaint(PProg P);
void RepaintWindow(PProg P);
void DrawWinBG(int X1, int Y1, int X2, int Y2, bool Dark, bool AsNeighbour);
void DrawWinDarkBG(int X1, int Y1, int X2, int Y2);
void DrawProgBG(PProg P, int X1, int Y1, int X2, int Y2);
void FillDesktop(const TRect& R);

// ClientRect := WinRect + the look's insets.
void UpdateClientRect(PProg P);
bool Collapsed(PProg P);

}  // namespace kemra
