/*
 * Holds the picture unit's load settings and results with their start values, and works out strip
 * heights: width 640 gives 64000 / 640 = 100 rows.
 */
#include "shell/graphics/Pic.h"

#include <algorithm>

namespace kemra {

void PicNoProgress() {}

TPicProgress PicProgress = PicNoProgress;
uint16_t PicBPP = 0;
bool DitherBMP24 = true;
TPicFailure PicFailure = TPicFailure::None;
int32_t PicFailWidth = 0, PicFailHeight = 0;

void PicUnitInit() {
    PicBPP = 0;
    PicProgress = PicNoProgress;
}

int StripRows(int W) { return std::max(1, 64000 / std::max(1, W)); }

}  // namespace kemra
