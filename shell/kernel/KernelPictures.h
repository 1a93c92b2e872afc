// The pictures the kernel loads at its start for everyone: the main menu's, the file-type icons and
// the button pictures of the dialogs and edit controls. They stay in the resource cache until Done.
#pragma once
#include "shell/graphics/Graphics.h"

namespace kemra {

// Main menu: screenshot, restart, exit, screen saver.
extern PImage PicShot, PicRestart, PicExit, PicSaver;
// File types (index of kFileTypeIconNames).
enum : int { ftFile, ftText, ftPicture, ftProgram, ftVideo, ftWave, ftHtml, ftRasterFont, ftVectorFont, ftCount };
extern PImage FileTypePics[ftCount];
// Buttons of the dialogs and edit controls.
extern PImage PicOk, PicApply, PicCancel, PicCut, PicCopy, PicPaste;

// Loads them in their order, one boot step after each.
void LoadKernelPictures();
// Releases each by the name it was loaded with.
void FreeKernelPictures();

}  // namespace kemra
