/*
 * Keeps five 256-byte tables and turns typed codes into characters through the one CurLayout
 * picks; KeyOfLayoutChar searches the same table backwards. LoadKeybLayouts finds and sorts the
 * files, and AddKeybLayout checks and stores each. LayoutCount is the highest table number in use,
 * table 0 not counted. A CurLayout of 0 or above LayoutCount means no translation.
 */
#include "shell/kernel/KeyboardLayouts.h"

#include <algorithm>
#include <vector>

#include "platform/DosFs.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Log.h"

namespace kemra {

TKeybLayout KeybLayouts[kMaxLayouts];
uint16_t CurLayout = 0;
uint16_t LayoutCount = 0;

namespace {
void Identity(TKeybLayout& l) {
    for (int i = 0; i < 256; ++i) l.Table[i] = uint8_t(i);
}
}  // namespace

bool AddKeybLayout(std::string_view Name, std::string_view Bytes) {
    if (LayoutCount + 1 >= kMaxLayouts) {
        LogError("Kernel", "LoadKeybLayouts", "Too many layouts, ignoring: " + std::string(Name));
        return false;
    }
    // Tested before a slot is taken, so a refused layout uses up no number.
    if (Bytes.size() < 96) {
        LogError("Kernel", "LoadKeybLayouts", "Layout file too short: " + std::string(Name));
        LogCont("Ignoring it");
        return false;
    }
    TKeybLayout& l = KeybLayouts[++LayoutCount];
    Identity(l);
    // Byte 0 of the file belongs to code 32 and byte 95 to code 127; the other codes keep the
    // identity set just before.
    for (int i = 0; i < 96; ++i) l.Table[32 + i] = uint8_t(Bytes[std::size_t(i)]);
    l.Name = std::string(Name.substr(0, 2));
    return true;
}

void LoadKeybLayouts() {
    LayoutCount = 0;
    KeybLayouts[0].Name = "EN";
    Identity(KeybLayouts[0]);
    std::vector<std::string> names;
    platform::dos::SearchRec rec;
    for (int rc = platform::dos::FindFirst("??.kbd", platform::dos::faAnyFile & ~platform::dos::faDirectory, rec);
         rc == 0; rc = platform::dos::FindNext(rec))
        names.push_back(rec.Name);
    // The host lists a folder in no fixed order; sorted names give the same numbering every run.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); });
    for (const std::string& name : names) {
        if (LayoutCount >= kMaxLayouts - 1) {
            LogError("Kernel", "LoadKeybLayouts", "Only 4 layouts can be loaded, ignoring: " + name);
            continue;
        }
        auto bytes = platform::dos::ReadFile(name);
        if (!bytes) continue;
        if (AddKeybLayout(UpperCase(name.substr(0, 2)), *bytes))
            LogSystem("Kernel", "LoadKeybLayouts", "Layout N " + std::to_string(LayoutCount) + " loaded: " + name);
    }
    CurLayout = 0;
}

int KeyOfLayoutChar(uint8_t Ch) {
    // A key that types its own code wins over the search, even if a lower key gives the same
    // character.
    if (uint8_t(TranslateKey(char(Ch))) == Ch && Ch >= 32 && Ch < 128) return Ch;
    if (CurLayout == 0 || CurLayout > LayoutCount) return -1;
    for (int k = 32; k < 128; ++k)
        if (KeybLayouts[CurLayout].Table[k] == Ch) return k;
    return -1;
}

void ResetKeybLayouts() {
    for (TKeybLayout& l : KeybLayouts) {
        l.Name.clear();
        Identity(l);
    }
    KeybLayouts[0].Name = "EN";
    LayoutCount = 0;
    CurLayout = 0;
}

char TranslateKey(char Key) {
    if (Key == 0 || CurLayout == 0 || CurLayout > LayoutCount) return Key;
    // The cast keeps codes from 128 up from becoming negative indexes where char is signed.
    return char(KeybLayouts[CurLayout].Table[uint8_t(Key)]);
}

}  // namespace kemra
