// The seed corpus of the paint program's reader fuzz targets.
#pragma once

#include <string>

// Writes seeds into root/xpm, root/bmp, root/png and root/jpeg; returns how many.
int write_paint_seeds(const std::string& root);
