// What the drawing units hand to the writer: pictures by name, cursors by name with their hot spot.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tools/picgen/PicWriter.h"

namespace kernelpics {

struct PictureFile {
    std::string name;
    picgen::IndexedImage img;
};
struct CursorFile {
    std::string name;
    picgen::IndexedImage img;
    int hotX, hotY;
};

std::vector<PictureFile> DrawPictures(const picgen::Palette256& pal, const std::string& bold, const std::string& plain);
// The neutral cursor set (white shapes), or the graphite one (black shapes).
std::vector<CursorFile> DrawCursors(bool graphite);
// The task bar's flags of the keyboard layouts, by layout name.
std::vector<PictureFile> DrawFlags(const picgen::Palette256& pal);
// The address book's pictures of its two layouts.
std::vector<PictureFile> DrawFriendsPictures(const picgen::Palette256& pal);
// The screen set-up sheet's pictures: menu pictures, the monitor, menu styles, window backgrounds, modes.
std::vector<PictureFile> DrawScreenSheetPictures(const picgen::Palette256& pal);
class Canvas;
using DrawSmall = void (*)(Canvas&);
// Pictures of 16 x 16 pixels by name, each drawn on a supersampled canvas of its own.
std::vector<PictureFile> DrawSmallPictures(const picgen::Palette256& pal,
                                           std::initializer_list<std::pair<const char*, DrawSmall>> Pictures);
// The navigation panel's pictures (pic\).
std::vector<PictureFile> DrawNaviPictures(const picgen::Palette256& pal);
// The program wizard's icon and the picture behind its first page.
std::vector<PictureFile> DrawAppWizPictures(const picgen::Palette256& pal);

}  // namespace kernelpics
