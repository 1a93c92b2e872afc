// The pieces that menus and the check, radio and arrow-button controls share: the right arrow (three
// pieces: normal, disabled, pressed), the check box and the radio button (four pieces: unchecked,
// disabled unchecked, checked, disabled checked), each drawn in shell palette indices, in one of the
// skins' looks: the default's soft box, blue tick and triangle, or graphite's square box, amber tick
// and chevron.
#pragma once
#include "tools/picgen/PicWriter.h"

namespace skingen {

enum class MenuLook { Default, Graphite };

picgen::IndexedImage RightArrowPieces(MenuLook look);
picgen::IndexedImage CheckPieces(MenuLook look);
picgen::IndexedImage RadioPieces(MenuLook look);

}  // namespace skingen
