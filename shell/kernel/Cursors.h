// The kernel's mouse cursors: the table of thirteen, loaded from the cursor folder, with a drawn
// arrow standing in for any file that cannot be read.
#pragma once
#include <cstdint>
#include <string>

#include "shell/graphics/Graphics.h"

namespace kemra {

enum : int {
    crDefault,
    crMove,
    crSizeHor,
    crSizeVer,
    crSizeD1,
    crSizeD2,
    crTextSel,
    crNo,
    crWait,
    crWorking1,
    crWorking2,
    crWorking3,
    crWorking4,
    crCount
};

struct TCursor {
    PImage Image = nullptr;
    int16_t HotX = 0, HotY = 0;
};

extern TCursor Cursors[crCount];
extern std::string CursorsDir;

void LoadKernelCursors();
void FreeKernelCursors();
void SelectKernelCursor(int Index);

}  // namespace kemra
