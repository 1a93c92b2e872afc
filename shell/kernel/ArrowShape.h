// The arrow pointer as rows of text: '#' black outline, '.' white, ' ' transparent, hot spot at the
// tip (0, 0). The cursor generator draws default.cur from it, and the kernel draws it in place of a
// cursor file that cannot be read.
#pragma once

namespace kemra {

constexpr int kArrowWidth = 12, kArrowHeight = 19;
inline constexpr const char* kArrowRows[kArrowHeight] = {
    "#           ", "##          ", "#.#         ", "#..#        ", "#...#       ", "#....#      ", "#.....#     ",
    "#......#    ", "#.......#   ", "#........#  ", "#.........# ", "#......#####", "#...#..#    ", "#..# #..#   ",
    "#.#  #..#   ", "##    #..#  ", "#     #..#  ", "       #..# ", "        ##  ",
};

}  // namespace kemra
