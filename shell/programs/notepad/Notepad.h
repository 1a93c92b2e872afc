// The notepad "Notepad": the shell's text editor, the program text files open in. A tool bar (New,
// Open, Save, the font, editor or viewer, Print) over a memo that fills the window. The document is
// the program's Param (empty for a new, unnamed text). Closing a text with changes asks first:
// save, drop the changes, or stay.
#pragma once
#include <cstddef>
#include <string>

#include "shell/controls/Controls.h"

namespace kemra {

constexpr const char* kNotepadName = "Notepad";

// What waits for the answer to "save the changes?".
enum class TNotepadAfter : uint8_t { None, Close, Again, New, Open };

struct TNotepadData {
    PCtl Memo = nullptr;
    PCtl NewBtn = nullptr, OpenBtn = nullptr, SaveBtn = nullptr;
    PCtl FontDrop = nullptr;  // holds FontMenu
    PCtl ModeBtn = nullptr;   // holds ModeMenu
    PCtl PrintBtn = nullptr;
    int ButtonW = 60;  // each tool button's width
    PImage PicNew = nullptr, PicOpen = nullptr, PicSave = nullptr, PicFont = nullptr, PicPrint = nullptr,
           PicView = nullptr, PicEdit = nullptr;
    TFontImage FontRes;
    std::string FontName;  // "Name.raf" or "Name.chr" as chosen; empty before the first choice
    PMenuItem FontMenu = nullptr, ModeMenu = nullptr;
    // The text as it was loaded or saved last (a hash of it): any other text has changes.
    std::size_t SavedHash = 0;
    // The user chose to drop the changes while the shell ends: it closes without asking again.
    bool Dropped = false;
    TNotepadAfter After = TNotepadAfter::None;
    void (*Again)() = nullptr;  // the shell's request to post again (After == Again)
};

// Registers the notepad (the unit's initialisation).
void NotepadUnitInit();

}  // namespace kemra
