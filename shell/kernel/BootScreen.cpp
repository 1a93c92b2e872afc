#include "shell/kernel/BootScreen.h"

namespace kemra {

namespace {

bool gOn = false;
int gSteps = 0;
int gBarTop = 0;  // B of the frame: (logo height + MaxY) div 2

constexpr uint8_t kBackground = 8;
constexpr uint8_t kInk = 15;
constexpr int kStepsInFrame = 96;

}  // namespace

void ShowBootLogo(const TImage* Logo) {
    Bar(0, 0, MaxX, MaxY, kBackground);
    const int w = Logo ? ImageWidth(Logo) : 0, h = Logo ? ImageHeight(Logo) : 0;
    if (Logo && w > 1) PutImageT((MaxX - w) / 2, (MaxY - h) / 2, Logo);
    gBarTop = (h + MaxY) / 2;
    const int mid = MaxX / 2;
    Rectangle(mid - 98, gBarTop + 28, mid + 96, gBarTop + 49, kInk);
    gSteps = 0;
    gOn = true;
}

void BootStep() {
    if (!gOn) return;
    // The frame holds 96 steps; later ones are counted but drawn over nothing outside it.
    if (gSteps < kStepsInFrame) {
        const int x = MaxX / 2 - 96 + 2 * gSteps;
        Line(x, gBarTop + 30, x, gBarTop + 47, kInk);
    }
    ++gSteps;
}

void EndBootScreen() { gOn = false; }

int BootStepCount() { return gSteps; }

}  // namespace kemra
