/*
 * Talks to the mouse driver through interrupt 33h and keeps the shell's button settings. The query
 * functions go through MouseCall, which passes the shared MouseRegs in and stores the driver's
 * answer back there, so a result must be read before the next call. Mouse::Init resets the driver,
 * looks for a wheel, ends the program when no buttons are reported and otherwise reads the hand
 * setting.
 */
#include "shell/graphics/Mouse.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Cp866.h"
#include "platform/MouseDriver.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"

namespace kemra {

using namespace platform::literals;

TMouseRegs MouseRegs;
uint16_t LeftButton = 1, RightButton = 2, MiddleButton = 4, NoButton = 0;
bool MouseWheel = false;

void MouseCall(uint16_t AX) {
    platform::mouse::Regs r;
    r.ax = AX;
    r.bx = MouseRegs.BX;
    r.cx = MouseRegs.CX;
    r.dx = MouseRegs.DX;
    platform::mouse::Int33(r);
    MouseRegs = TMouseRegs{r.ax, r.bx, r.cx, r.dx};
}

uint16_t ResetMouse() {
    MouseRegs = {};
    MouseCall(0x0000);
    return MouseRegs.AX != 0 ? MouseRegs.BX : 0;
}

bool HasWheel() {
    MouseRegs = {};
    MouseCall(0x0011);
    MouseWheel = (MouseRegs.CX & 1) != 0;
    return MouseWheel;
}

uint16_t GetMouseButtons() {
    MouseCall(0x0003);
    return MouseRegs.BX & 7;
}

void GetMouseButtonsWheel(uint16_t& Buttons, int16_t& Wheel) {
    MouseCall(0x0003);
    Buttons = MouseRegs.BX & 0xFF;
    // The high byte of BX is a signed count: 0xFE becomes -2. It is used only once HasWheel has
    // found a wheel; otherwise the result is 0.
    Wheel = MouseWheel ? int16_t(int8_t(MouseRegs.BX >> 8)) : 0;
}

void GetMouseMotion(int16_t& DX, int16_t& DY) {
    MouseCall(0x000B);
    // Signed motion arrives in unsigned registers, so 0xFFFE here means -2.
    DX = int16_t(MouseRegs.CX);
    DY = int16_t(MouseRegs.DX);
}

void ReadMouseHand() {
    SetSection("Mouse");
    // A missing key counts as RIGHT; a value other than RIGHT, even an unknown one, swaps the
    // buttons.
    if (GetStr("Hand", "RIGHT") == "RIGHT") {
        LeftButton = 1;
        RightButton = 2;
    } else {
        LeftButton = 2;
        RightButton = 1;
    }
    MiddleButton = 4;
    NoButton = 0;
}

namespace Mouse {

void Init() {
    LogSystem("Mouse", "Init", "Mouse init sequence started");
    const uint16_t buttons = ResetMouse();
    MouseWheel = HasWheel();
    if (buttons == 0) {
        LogFatal("Mouse", "Init", "Mouse or mouse driver not found!");
        // Graphics go first so the text below lands on a readable screen, and the log is closed
        // before the exit.
        CloseGraphics();
        Log::Done();
        static const std::string lines[] = {
            "UKR: Для запуску необхiдний драйвер мишки."_cp866,
            "     Спробуйте запустити Кемра командою DOSKEMRA."_cp866,
            "ENG: Mouse driver is required.",
            "     Try to start Kemra ising DOSKEMRA command.",
        };
        for (const auto& l : lines) std::printf("%s\n", platform::Cp866ToUtf8(l).c_str());
        std::fflush(stdout);
        std::exit(10);
    }
    LogSystem("Mouse", "Init",
              "Mouse found, reported as " + IntToStr(buttons) + "-buttons" + (MouseWheel ? " with wheel" : ""));
    ReadMouseHand();
}

}  // namespace Mouse
}  // namespace kemra
