#include "shell/kernel/Cursors.h"

#include "shell/graphics/Helpers.h"
#include "shell/graphics/Pic.h"
#include "shell/kernel/EventLoop.h"

namespace kemra {

TCursor Cursors[crCount];
std::string CursorsDir = "mouse\\neutral\\";

namespace {

const char* const kNames[crCount] = {"default", "move", "size_hor", "size_ver", "size_d1",  "size_d2", "textsel",
                                     "no",      "wait", "working1", "working2", "working3", "working4"};

// A 12 x 19 arrow: '#' black outline, '.' white, ' ' transparent.
const char* const kArrow[] = {
    "#           ", "##          ", "#.#         ", "#..#        ", "#...#       ", "#....#      ", "#.....#     ",
    "#......#    ", "#.......#   ", "#........#  ", "#.........# ", "#......#####", "#...#..#    ", "#..# #..#   ",
    "#.#  #..#   ", "##    #..#  ", "#     #..#  ", "       #..# ", "        ##  ",
};

PImage DrawnArrow() {
    const int w = 12, h = 19;
    PImage img = AllocImage(w, h);
    if (!img) return nullptr;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const char c = kArrow[y][x];
            // 224 is black on the grey ramp (0 is transparent); 15 is white.
            img->Row(y)[x] = c == '#' ? 224 : c == '.' ? 15 : 0;
        }
    return img;
}

}  // namespace

void LoadKernelCursors() {
    for (int i = 0; i < crCount; ++i) {
        TCursor& c = Cursors[i];
        const std::string file = CursorsDir + kNames[i] + ".cur";
        if (FileExists(file)) {
            LoadCUR(file, c.Image, c.HotX, c.HotY);
        } else {
            c.Image = DrawnArrow();
            c.HotX = c.HotY = 0;
        }
    }
    SelectKernelCursor(crDefault);
}

void FreeKernelCursors() {
    SelectCursorImage(nullptr, 0, 0);
    for (TCursor& c : Cursors) {
        if (c.Image) FreeImage(c.Image);
        c = TCursor{};
    }
}

void SelectKernelCursor(int Index) {
    if (Index < 0 || Index >= crCount) return;
    SelectCursorImage(Cursors[Index].Image, Cursors[Index].HotX, Cursors[Index].HotY);
}

}  // namespace kemra
