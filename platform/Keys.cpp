/*
 * Turns a make code and the shift flags into the scan code and character a BIOS keyboard read
 * would return. One table drives everything: names and characters are looked up in it, and a
 * character is then passed through the same translation as a pressed key. Function keys,
 * navigation keys and character keys are handled in that order, and Alt wins over Ctrl, which wins
 * over Shift.
 */
#include "platform/Keys.h"

#include <array>
#include <cctype>
#include <string>

#include "platform/Bios.h"

namespace platform::keys {
namespace {

// One key of the table. The name is what ScanOfName compares, and a zero character means that the
// key is reported by its scan code alone.
struct Base {
    uint8_t scan;
    char normal;
    char shifted;
    const char* name;
};

// Make codes 1..0x58 with their unshifted and shifted characters (0: none).
constexpr Base kBase[] = {
    {0x01, 27, 27, "Esc"},   {0x02, '1', '!', "1"},     {0x03, '2', '@', "2"},  {0x04, '3', '#', "3"},
    {0x05, '4', '$', "4"},   {0x06, '5', '%', "5"},     {0x07, '6', '^', "6"},  {0x08, '7', '&', "7"},
    {0x09, '8', '*', "8"},   {0x0A, '9', '(', "9"},     {0x0B, '0', ')', "0"},  {0x0C, '-', '_', "-"},
    {0x0D, '=', '+', "="},   {0x0E, 8, 8, "Backspace"}, {0x0F, 9, 0, "Tab"},    {0x10, 'q', 'Q', "Q"},
    {0x11, 'w', 'W', "W"},   {0x12, 'e', 'E', "E"},     {0x13, 'r', 'R', "R"},  {0x14, 't', 'T', "T"},
    {0x15, 'y', 'Y', "Y"},   {0x16, 'u', 'U', "U"},     {0x17, 'i', 'I', "I"},  {0x18, 'o', 'O', "O"},
    {0x19, 'p', 'P', "P"},   {0x1A, '[', '{', "["},     {0x1B, ']', '}', "]"},  {0x1C, 13, 13, "Enter"},
    {0x1E, 'a', 'A', "A"},   {0x1F, 's', 'S', "S"},     {0x20, 'd', 'D', "D"},  {0x21, 'f', 'F', "F"},
    {0x22, 'g', 'G', "G"},   {0x23, 'h', 'H', "H"},     {0x24, 'j', 'J', "J"},  {0x25, 'k', 'K', "K"},
    {0x26, 'l', 'L', "L"},   {0x27, ';', ':', ";"},     {0x28, '\'', '"', "'"}, {0x29, '`', '~', "`"},
    {0x2B, '\\', '|', "\\"}, {0x2C, 'z', 'Z', "Z"},     {0x2D, 'x', 'X', "X"},  {0x2E, 'c', 'C', "C"},
    {0x2F, 'v', 'V', "V"},   {0x30, 'b', 'B', "B"},     {0x31, 'n', 'N', "N"},  {0x32, 'm', 'M', "M"},
    {0x33, ',', '<', ","},   {0x34, '.', '>', "."},     {0x35, '/', '?', "/"},  {0x39, ' ', ' ', "Space"},
    {0x3B, 0, 0, "F1"},      {0x3C, 0, 0, "F2"},        {0x3D, 0, 0, "F3"},     {0x3E, 0, 0, "F4"},
    {0x3F, 0, 0, "F5"},      {0x40, 0, 0, "F6"},        {0x41, 0, 0, "F7"},     {0x42, 0, 0, "F8"},
    {0x43, 0, 0, "F9"},      {0x44, 0, 0, "F10"},       {0x47, 0, 0, "Home"},   {0x48, 0, 0, "Up"},
    {0x49, 0, 0, "PgUp"},    {0x4B, 0, 0, "Left"},      {0x4D, 0, 0, "Right"},  {0x4F, 0, 0, "End"},
    {0x50, 0, 0, "Down"},    {0x51, 0, 0, "PgDn"},      {0x52, 0, 0, "Ins"},    {0x53, 0, 0, "Del"},
    {0x57, 0, 0, "F11"},     {0x58, 0, 0, "F12"},
};

// Codes without a row, such as 0x1D, give nullptr, which BiosKeyFor passes on as no key.
const Base* FindBase(uint8_t scan) {
    for (const Base& b : kBase)
        if (b.scan == scan) return &b;
    return nullptr;
}

// Equal sizes are checked first, so one index serves both strings. The casts matter because
// toupper is undefined for negative char values.
bool Iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Scan codes of the navigation keys with Ctrl and with Alt held (0 where the BIOS has none).
uint8_t NavCtrl(uint8_t s) {
    switch (s) {
        case 0x47: return 0x77;
        case 0x48: return 0x8D;
        case 0x49: return 0x84;
        case 0x4B: return 0x73;
        case 0x4D: return 0x74;
        case 0x4F: return 0x75;
        case 0x50: return 0x91;
        case 0x51: return 0x76;
        case 0x52: return 0x92;
        case 0x53: return 0x93;
        default: return 0;
    }
}
// Each result is the plain code plus 0x50, for example 0x47 to 0x97; the Ctrl codes above follow
// no such fixed step.
uint8_t NavAlt(uint8_t s) {
    switch (s) {
        case 0x47: return 0x97;
        case 0x48: return 0x98;
        case 0x49: return 0x99;
        case 0x4B: return 0x9B;
        case 0x4D: return 0x9D;
        case 0x4F: return 0x9F;
        case 0x50: return 0xA0;
        case 0x51: return 0xA1;
        case 0x52: return 0xA2;
        case 0x53: return 0xA3;
        default: return 0;
    }
}

}  // namespace

std::optional<Key> BiosKeyFor(uint8_t scan, uint16_t flags) {
    const Base* b = FindBase(scan);
    if (!b) return std::nullopt;
    const bool shift = flags & (bios::kLeftShift | bios::kRightShift);
    const bool ctrl = flags & (bios::kCtrl | bios::kLeftCtrl | bios::kRightCtrl);
    const bool alt = flags & (bios::kAlt | bios::kLeftAlt | bios::kRightAlt);
    // The flags are handed back unchanged; the branches below rewrite only the scan code and the
    // character, which starts at 0.
    Key k{scan, 0, flags};
    if (scan >= 0x3B && scan <= 0x44) {  // F1..F10
        uint8_t n = scan - 0x3B;
        // The ten codes of each group are consecutive, so the distance from F1 is enough: Ctrl+F3
        // has n = 2 and gives 0x60, Alt+F10 has n = 9 and gives 0x71.
        k.scan = alt ? 0x68 + n : ctrl ? 0x5E + n : shift ? 0x54 + n : scan;
        return k;
    }
    if (scan == 0x57 || scan == 0x58) {  // F11, F12
        uint8_t n = scan - 0x57;
        // These two keys change code even without a modifier: plain F12 gives 0x86.
        k.scan = alt ? 0x8B + n : ctrl ? 0x89 + n : shift ? 0x87 + n : 0x85 + n;
        return k;
    }
    if (scan >= 0x47 && scan <= 0x53) {  // navigation block
        if (alt) k.scan = NavAlt(scan);
        else if (ctrl) k.scan = NavCtrl(scan);
        // Shift alone leaves the code as it is. A zero from the switches means no key; a row added
        // to the table in this range needs a case in both.
        return k.scan ? std::optional<Key>(k) : std::nullopt;
    }
    if (alt) {
        if (scan >= 0x02 && scan <= 0x0D) k.scan = 0x76 + scan;  // Alt+1 .. Alt+= give 78h..83h
        else if (scan == 0x0F) k.scan = 0xA5;
        // Letters keep their own scan code, so Alt+A is told from a typed "a" only by the zero
        // character.
        k.ch = 0;
        return k;
    }
    if (ctrl) {
        char c = b->normal;
        // Letters map to 1..26, so Ctrl+C gives 3. A key that matches no case is still returned,
        // with its own scan code and character 0, as Ctrl+1 is.
        if (c >= 'a' && c <= 'z') k.ch = uint8_t(c - 'a' + 1);
        else if (scan == 0x1C) k.ch = 10;
        else if (scan == 0x0E) k.ch = 127;
        else if (scan == 0x01) k.ch = 27;
        else if (scan == 0x39) k.ch = ' ';
        else if (scan == 0x0F) k.scan = 0x94;
        else if (scan == 0x1A) k.ch = 27;
        else if (scan == 0x1B) k.ch = 29;
        else if (scan == 0x2B) k.ch = 28;
        return k;
    }
    bool caps = flags & bios::kCapsLock;
    char c = shift ? b->shifted : b->normal;
    // Caps Lock affects letters only and is undone by Shift: with it on, the A key gives "A",
    // Shift+A gives "a", and the 1 key still gives "1".
    if (caps && std::isalpha(static_cast<unsigned char>(b->normal))) c = shift ? b->normal : b->shifted;
    k.ch = static_cast<uint8_t>(c);
    return k;
}

std::optional<uint8_t> ScanOfName(std::string_view name) {
    for (const Base& b : kBase)
        if (Iequal(name, b.name)) return b.scan;
    return std::nullopt;
}

// Finds the key that types c with no lock on. "A" matches the shifted column of row 0x1E, so it
// comes back with the left Shift flag set. Control characters such as Enter's 13 are below the
// space and give nullopt.
std::optional<Key> KeyOfChar(char c) {
    for (const Base& b : kBase) {
        // Rows from F1 upwards have no characters to match.
        if (b.scan >= 0x3B) continue;
        if (b.normal == c && c >= ' ') return BiosKeyFor(b.scan, 0);
        if (b.shifted == c && c >= ' ') return BiosKeyFor(b.scan, bios::kLeftShift);
    }
    return std::nullopt;
}

}  // namespace platform::keys
