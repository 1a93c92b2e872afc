// The tanks game's pictures: its icon for the main menu (pic\) and the players' tanks shown in its
// set-up dialog (prog\tanks\).
#pragma once
#include <vector>

#include "tools/kernelpics/Files.h"

namespace kernelpics {

// "i_tanks", the program's icon.
std::vector<PictureFile> DrawTanksIcon(const picgen::Palette256& pal);
// "tank1" ... "tank9", each in its player's colour.
std::vector<PictureFile> DrawTankPictures(const picgen::Palette256& pal);

}  // namespace kernelpics
