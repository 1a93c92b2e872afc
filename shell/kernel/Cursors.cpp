/*
 * Loaded cursors sit in a linked list, and callers name one by its image pointer, which FindCursor
 * maps back to the record. A switch hands image and hot spot to SelectCursorImage, then pulls
 * PointerLimits in by the new cursor's margins. PointerLimits and gNarrow change as a pair: the
 * margins noted are what the next switch takes off again.
 */
#include "shell/kernel/Cursors.h"

#include <algorithm>

#include "platform/Memory.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Pic.h"
#include "shell/kernel/ArrowShape.h"
#include "shell/kernel/BootScreen.h"
#include "shell/kernel/EventLoop.h"

namespace kemra {

TCursor* CursorList = nullptr;
PImage KernelCursors[crCount] = {};
std::string CursorsDir = "mouse\\neutral\\";

namespace {

// Indexed by the cr constants, so the order has to follow that enum.
const char* const kNames[crCount] = {"default", "move", "size_hor", "size_ver", "size_d1",  "size_d2", "textsel",
                                     "no",      "wait", "working1", "working2", "working3", "working4"};

// The narrowing of the pointer limits that the cursor in use applied, undone at the next switch.
struct {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
} gNarrow;
int gBusyCalls = 0;
int gBusyFrame = 0;

PImage DrawnArrow() {
    const int w = kArrowWidth, h = kArrowHeight;
    PImage img = AllocImage(w, h);
    if (!img) return nullptr;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const char c = kArrowRows[y][x];
            // 224 is black on the grey ramp (0 is transparent); 15 is white.
            img->Row(y)[x] = c == '#' ? 224 : c == '.' ? 15 : 0;
        }
    return img;
}

TCursor* FindCursor(PImage Image) {
    for (TCursor* c = CursorList; c; c = c->Next)
        if (c->Image == Image) return c;
    return nullptr;
}

// Each side gives back the margin in gNarrow before taking the new one. With MaxX at 639, an arrow
// with right margin 11 has X2 at 628; a cursor with right margin 12 then gives 628 + 11 - 12 =
// 627.
void Narrow(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    PointerLimits.X1 = int16_t(PointerLimits.X1 - gNarrow.left + left);
    PointerLimits.Y1 = int16_t(PointerLimits.Y1 - gNarrow.top + top);
    PointerLimits.X2 = int16_t(PointerLimits.X2 + gNarrow.right - right);
    PointerLimits.Y2 = int16_t(PointerLimits.Y2 + gNarrow.bottom - bottom);
    gNarrow = {left, top, right, bottom};
}

}  // namespace

PImage LoadCursor(std::string_view FileName) {
    void* mem = platform::mem::GetMem(sizeof(TCursor));
    if (!mem) {
        LogError("Kernel", "LoadCursor", "Not enough memory for cursor " + std::string(FileName));
        return nullptr;
    }
    TCursor* c = new (mem) TCursor;
    LoadCUR(std::string(FileName), c->Image, c->HotX, c->HotY);
    if (c->Image && c->Image->Width == 1 && c->Image->Height == 1) {
        // The loader's one black pixel would leave no pointer to see: the drawn arrow stands in.
        if (PImage arrow = DrawnArrow()) {
            // Released only once the arrow exists, so a failed allocation leaves the one-pixel
            // image in use.
            FreeImage(c->Image);
            c->Image = arrow;
            c->HotX = c->HotY = 0;
        }
    }
    if (!c->Image) {
        c->~TCursor();
        platform::mem::FreeMem(mem, sizeof(TCursor));
        return nullptr;
    }
    c->Width = int16_t(c->Image->Width);
    c->Height = int16_t(c->Image->Height);
    c->Next = CursorList;
    CursorList = c;
    return c->Image;
}

void FreeCursor(PImage Image) {
    if (!Image) return;
    // The link is the pointer that leads to the record, CursorList or a Next field, so removing
    // the head needs no special case.
    for (TCursor** link = &CursorList; *link; link = &(*link)->Next) {
        TCursor* c = *link;
        if (c->Image != Image) continue;
        *link = c->Next;
        // A pointer still showing this image switches to nothing rather than to freed memory.
        if (CursorImage == Image) {
            SelectCursorImage(nullptr, 0, 0);
            Narrow(0, 0, 0, 0);
        }
        FreeImage(c->Image);
        c->~TCursor();
        platform::mem::FreeMem(c, sizeof(TCursor));
        return;
    }
}

void IntSelectCursor(PImage Image, bool KeepShown) {
    TCursor* c = FindCursor(Image);
    if (!c) {
        LogError("Kernel", "IntSelectCursor", "Cursor not found");
        return;
    }
    int16_t x = MouseX, y = MouseY;
    const bool redraw = KeepShown && PointerShown;
    // Erasing clears PointerShown, which keeps SelectCursorImage from drawing at the old position;
    // the redraw waits until the position is clamped.
    if (redraw) ErasePointer(x, y);
    SelectCursorImage(c->Image, c->HotX, c->HotY);
    // An image 23 wide with its hot spot at 11 takes 11 off the left and 23 - 11 - 1 = 11 off the
    // right.
    Narrow(c->HotX, c->HotY, int16_t(c->Width - c->HotX - 1), int16_t(c->Height - c->HotY - 1));
    // std::clamp needs a low bound not above the high one, which a cursor larger than the limits
    // would break.
    MouseX = std::clamp(MouseX, PointerLimits.X1, std::max(PointerLimits.X1, PointerLimits.X2));
    MouseY = std::clamp(MouseY, PointerLimits.Y1, std::max(PointerLimits.Y1, PointerLimits.Y2));
    if (redraw) DrawPointer(MouseX, MouseY);
}

void SelectCursor(PImage Image) { IntSelectCursor(Image, PointerTracking && PointerShown); }

void AnimateBusyCursor() {
    if (++gBusyCalls < 45) return;
    gBusyCalls = 0;
    // The frame advances before it is shown, so the first change from frame 0 shows crWorking2,
    // and frame 3 wraps to crWorking1.
    gBusyFrame = (gBusyFrame + 1) % 4;
    IntSelectCursor(KernelCursors[crWorking1 + gBusyFrame], PointerShown);
}

// One short of the threshold, so the next call's increment reaches 45.
void PrimeBusyCursor() { gBusyCalls = 44; }

void ResetPointerLimits() {
    SetRect(0, 0, MaxX, MaxY, PointerLimits);
    // The limits no longer contain any margin, so a stale one here would widen them past the
    // screen at the next switch.
    gNarrow = {};
}

void LoadKernelCursors() {
    for (int i = 0; i < crCount; ++i) {
        KernelCursors[i] = LoadCursor(CursorsDir + kNames[i] + ".cur");
        BootStep();
    }
}

void FreeKernelCursors() {
    for (PImage& img : KernelCursors) {
        // FreeCursor ignores null, so entries that failed to load need no check.
        FreeCursor(img);
        img = nullptr;
    }
    gBusyCalls = gBusyFrame = 0;
}

void SelectKernelCursor(int Index) {
    if (Index < 0 || Index >= crCount || !KernelCursors[Index]) return;
    IntSelectCursor(KernelCursors[Index], PointerShown);
}

}  // namespace kemra
