// The BIOS key words a US keyboard produces: scan code in the high byte, character in the low byte,
// with the codes DOS programs see for Shift, Ctrl and Alt combinations.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::keys {

struct Key {
    uint8_t scan = 0;
    uint8_t ch = 0;
    uint16_t shift = 0;  // bios shift flags held while the key is pressed
    uint16_t word() const { return uint16_t(scan << 8 | ch); }
};

// Modifier flags a presenter or a script passes (any of platform::bios kLeftShift, kCtrl, kAlt...).
// baseScan is the key's make code (1..0x58). nullopt for a code that is no key.
std::optional<Key> BiosKeyFor(uint8_t baseScan, uint16_t shiftFlags);
// Make code of a key name ("A", "5", "Enter", "F11", "PgDn" ...), letter case ignored.
std::optional<uint8_t> ScanOfName(std::string_view name);
// Make code and Shift need of a printable US-ASCII character.
std::optional<Key> KeyOfChar(char c);

}  // namespace platform::keys
