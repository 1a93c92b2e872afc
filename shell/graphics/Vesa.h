// The shell's lowest graphics level: 256-colour modes through the video BIOS, the linear picture
// through the 64 KB window with bank switching, pixels, lines, bars, outlines, ellipses, image
// blocks, the DAC and PCX files of screen areas.
// Every write is checked against the screen: nothing is ever written outside it.
#pragma once
#include <cstdint>
#include <string>

#include "shell/graphics/Graphics.h"

namespace kemra {

extern uint16_t ScreenWidth, ScreenHeight;  // of the mode set
extern uint16_t WinGranularity;             // KB, from VESA.INI (default 64)
extern uint16_t BankShift, BankStep;
extern uint16_t CurBank;    // the bank last selected
extern uint16_t DrawColor;  // line, bar, rectangle and ellipse colour (low byte)
extern int16_t PenX, PenY;  // the last point of a line or ellipse
extern uint8_t SavedMode;   // BIOS mode found before graphics were opened
extern uint8_t VesaError;   // 0 success, 1 mode not set, 3 PCX failure

// Unit start-up: reads the window granularity from VESA.INI in the current folder.
void VesaUnitInit();

void SetVesaMode(uint16_t Mode);
void VesaRestoreMode();
void VesaSetColor(uint32_t Color);
void VesaPutPixel(int X, int Y, uint8_t Color);
uint8_t VesaGetPixel(int X, int Y);
void VesaLine(int X1, int Y1, int X2, int Y2);
void VesaRectangle(int X1, int Y1, int X2, int Y2);
void VesaBar(int X1, int Y1, int X2, int Y2);
void VesaEllipse(int X, int Y, int RX, int RY);
uint32_t VesaImageSize(int X1, int Y1, int X2, int Y2);
void VesaGetImage(int X1, int Y1, int X2, int Y2, TImage* Block);
void VesaPutImage(int X, int Y, const TImage* Block);
void VesaPutImageT(int X, int Y, const TImage* Block);
void VesaCopySubImage(int X1, int Y1, int X2, int Y2, TImage* Dest, const TImage* Source);
void SetDACColor(uint8_t Index, uint8_t R, uint8_t G, uint8_t B);
void SetDACBlock(const uint8_t* Pal);  // 768 bytes
void GetDACBlock(uint8_t* Pal);
void DarkenPalette(uint8_t* Pal, uint8_t Step);
bool VesaSavePCX(int X1, int Y1, int X2, int Y2, const std::string& FileName);
bool VesaLoadPCX(int X, int Y, const std::string& FileName);

// Row runs for the layer above (the area must lie on the screen; the driver checks nothing more):
// Count bytes from the linear address of (X, Y) onward, crossing banks as needed.
void VesaFillRun(int X, int Y, int Count, uint8_t Color);
void VesaWriteRun(int X, int Y, int Count, const uint8_t* Src);
void VesaReadRun(int X, int Y, int Count, uint8_t* Dst);

}  // namespace kemra
