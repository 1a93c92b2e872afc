// The pieces that menus and the check, radio and arrow-button controls share: the right arrow (three
// pieces: normal, disabled, pressed), the check box and the radio button (four pieces: unchecked,
// disabled unchecked, checked, disabled checked), each drawn in shell palette indices.
#pragma once
#include "tools/picgen/PicWriter.h"

namespace skingen {

picgen::IndexedImage RightArrowPieces();
picgen::IndexedImage CheckPieces();
picgen::IndexedImage RadioPieces();

}  // namespace skingen
