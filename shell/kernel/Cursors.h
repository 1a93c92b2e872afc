// The mouse cursors: a list of loaded cursors, the kernel's table of thirteen from the cursor folder,
// switching between them (the pointer limits keep the whole image on the screen) and the busy
// animation.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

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
    PImage Image = nullptr;  // the cursor is known by its image
    int16_t Width = 0, Height = 0;
    int16_t HotX = 0, HotY = 0;
    TCursor* Next = nullptr;
};

extern TCursor* CursorList;
// The kernel's table, by image: what controls pass to SelectCursor.
extern PImage KernelCursors[crCount];
extern std::string CursorsDir;

// A new cursor at the head of the list from a CUR file; returns its image. A file that cannot be
// read gives a drawn arrow (after the loader's log lines), so the pointer stays usable.
PImage LoadCursor(std::string_view FileName);
// Unlinks and frees the cursor with this image; nothing when there is none.
void FreeCursor(PImage Image);
// Switches to the cursor with this image (logged and ignored when it is not loaded); with KeepShown
// the pointer is erased first and drawn again after.
void IntSelectCursor(PImage Image, bool KeepShown);
void SelectCursor(PImage Image);
// One step of the busy animation: every 45th call shows the next of working1..working4.
void AnimateBusyCursor();
// The next AnimateBusyCursor changes the cursor at once (the start of a long load).
void PrimeBusyCursor();
// Pointer limits := the whole screen, with no cursor's narrowing in them.
void ResetPointerLimits();

// The thirteen cursors of the table, one boot step after each, and the default selected.
void LoadKernelCursors();
void FreeKernelCursors();
void SelectKernelCursor(int Index);

}  // namespace kemra
