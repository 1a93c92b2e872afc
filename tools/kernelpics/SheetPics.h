// The settings sheets' own pictures, by their path in the run tree without extension: the printer
// set-up's port, paper and printer-font pictures, and the keyboard sheet's hot-key picture and task
// bar previews.
#pragma once
#include <string>
#include <vector>

#include "tools/kernelpics/Files.h"

namespace kernelpics {

// FontDir holds the DejaVu faces the printed samples and the task bar texts are set in.
std::vector<PictureFile> DrawSheetPictures(const picgen::Palette256& pal, const std::string& FontDir);

}  // namespace kernelpics
