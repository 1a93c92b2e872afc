// The file properties dialog "FPropDlg": the name (renamed in place), type, location, date, size and
// DOS attributes of one file or folder. "Прийняти" applies what was changed; every failure is said
// in the dialog, which then stays open.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/controls/Controls.h"

namespace kemra {

constexpr const char* kFilePropsName = "FPropDlg";

struct TFPropData {
    PCtl NameCaption = nullptr, NameInput = nullptr, TypeCaption = nullptr, TypeValue = nullptr, PlaceCaption = nullptr,
         PlaceValue = nullptr, CopyBtn = nullptr, DateCaption = nullptr, DateValue = nullptr, SizeCaption = nullptr,
         SizeValue = nullptr, AttrCaption = nullptr;
    PCtl ChkReadOnly = nullptr, ChkHidden = nullptr, ChkArchive = nullptr, ChkSystem = nullptr;
    PCtl OkBtn = nullptr, CloseBtn = nullptr;
    PImage PicFolder = nullptr, PicCopy = nullptr;
    PCtl Status = nullptr;   // a paint box: the last failure, one line above the buttons
    std::string StatusText;  // what it shows
    int ValueX = 90;         // where the values start, right of the widest caption
    std::string Path;        // the entry's absolute DOS path; follows a rename
    bool Folder = false;
    bool Found = false;    // the entry could be read: only then can it be changed
    uint8_t Attr = 0;      // as read, then as last written
    bool Changed = false;  // renamed or attributes written, and the parent not told yet
};

// Registers the dialog (the unit's initialisation).
void FilePropsUnitInit();

// Opens the properties of the file or folder Path as Parent's child. Once the dialog has closed
// after a change, Parent's OnMessage gets "FilePropsChanged" with Data the entry's path after the
// change (a PString).
void ShowFileProps(PProg Parent, std::string_view Path);

// Why Name cannot be an entry's new name in its own folder (a path, a drive, wildcards, a character
// DOS keeps out of names, "." or ".."), for the user; empty when it can.
std::string RefusedName(std::string_view Name);

}  // namespace kemra
