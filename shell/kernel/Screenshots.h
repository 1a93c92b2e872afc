// Screenshots: the whole screen to the next free SHOTnnnn.PCX of the working folder.
#pragma once
#include <string>

namespace kemra {

// [Mouse] OnScreenshots: the pointer is in the picture.
extern bool PointerOnScreenshots;

// The name the next screenshot gets ("shot0001.pcx" ...), or empty when every number is taken.
std::string NextScreenshotName();
// False when no file could be written (logged).
bool SaveScreenshot();

}  // namespace kemra
