// The printer set-up sheet "Принтер": the port and the paper on its first page, the way texts print
// (the shell's raster font or the printer's own, and which one) with a preview on its second.
// "Прийняти" writes kemra.ini [Print], which the text printing and the print spooler read; "Тест"
// writes it too and prints prn_test.txt through the spooler; "Закрити" leaves the file as it was.
#pragma once
#include <string>

#include "shell/graphics/Fonts.h"
#include "shell/kernel/KernelOps.h"

namespace kemra {

struct TPrnSetupData {
    PCtl ModelLabel = nullptr, ModelButton = nullptr, PortLabel = nullptr, PortDropDown = nullptr;
    PCtl PaperLabel = nullptr, PaperDropDown = nullptr, Pages = nullptr;
    PImage PortPic = nullptr, PaperPic[4] = {};  // A4 portrait, A4 landscape, A3 portrait, A3 landscape
    PCtl TestButton = nullptr;
    PCtl KemraRadio = nullptr, PrinterRadio = nullptr, FontDropDown = nullptr, PrinterFontDropDown = nullptr;
    PCtl Preview = nullptr;
    PImage FontPic[4] = {};       // draft, emphasised, proportional, letter quality
    TFontImage PreviewFont;       // the configured raster font, empty when it is missing or no RAF font
    std::string PreviewFontFile;  // what PreviewFont was loaded by (for FreeRes)
    std::string FontName;         // the configured raster font's caption
    PCtl JustifyCheck = nullptr, OkButton = nullptr, CloseButton = nullptr;
};

// The caption of a raster font file in the font drop-down: its name without folder and extension,
// the first letter upper case, the rest lower case.
std::string RasterFontCaption(std::string_view File);

// Registers "PrnSetup" (no menu title: the settings window opens it).
void PrnSetupUnitInit();

}  // namespace kemra
