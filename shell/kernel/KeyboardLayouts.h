// Keyboard layouts: tables that turn each printable code 32..127 into the character to deliver, so
// Cyrillic text can be typed without a DOS keyboard driver. Table 0 ("EN") translates nothing.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kemra {

constexpr int kMaxLayouts = 5;  // table 0 and four from files

struct TKeybLayout {
    std::string Name;  // two letters
    uint8_t Table[256];
};

extern TKeybLayout KeybLayouts[kMaxLayouts];
extern uint16_t CurLayout;
extern uint16_t LayoutCount;

// Reads every "??.kbd" of the working folder, at most four.
void LoadKeybLayouts();
// Adds one layout from a file's bytes (96 used); false when four are loaded already or the bytes
// are too few to be a layout.
bool AddKeybLayout(std::string_view Name, std::string_view Bytes);
// The character a key delivers in the current layout (extended keys, Key 0, are never translated).
char TranslateKey(char Key);
// The key code (32..127) that delivers Ch in the current layout, its own code first; -1 when no key
// gives it.
int KeyOfLayoutChar(uint8_t Ch);
// Back to table 0 alone, as before the first LoadKeybLayouts.
void ResetKeybLayouts();

}  // namespace kemra
