// The engine's mouse and keyboard devices on DOS: the mouse in relative steps from the int 33h
// driver, the keyboard from the BIOS buffer and shift flags with the character read through DOS
// (so that a keyb layout applies) and converted from code page 850 to ISO 8859-1. Esc is the
// engine's quit request; Alt+comma switches between the graphics and the text screen.
#pragma once
#include <cstdint>

#include "toolkit-dos/Engine.h"
#include "toolkit-dos/VesaScreen.h"

namespace tkdos {

// The game's and the calculator's copies report no releases and read the mouse on every poll.
engine::MouseDevice dos_mouse_device(VesaVariant variant = VesaVariant::Standard);
engine::KeyboardDevice dos_keyboard_device(VesaVariant variant = VesaVariant::Standard);

extern const uint8_t cp850_to_latin1[256];
// The character of a scan code while Alt is held (the US layout's shifted characters); other codes
// keep their value.
int alt_scan_to_char(int scan);
// The engine's key for the scan code of an extended key, or the scan code itself.
engine::Key special_key(int scan);
// The BIOS shift flags (int 16h AH=12h) as the engine's modifier bits.
engine::Modifiers modifiers_from_shift_flags(uint16_t flags);

}  // namespace tkdos
