// The file dialog "FileDlg": a program starts it as its child to let the user pick a file to open or
// a name to save under. It shows the current folder, a drive drop-down, the sub-folders and the
// files that match a mask, and in save mode a line for the name. A typed name may hold a drive, a
// folder or wildcards: it is resolved against the folder shown, and the dialog goes where it leads
// before anything is accepted, so a path it hands back always lies in the folder the user saw.
// Saving over an existing file asks first.
#pragma once
#include <string>
#include <string_view>

#include "shell/controls/Controls.h"

namespace kemra {

constexpr const char* kFileDlgName = "FileDlg";

struct TFileDlgData {
    PCtl FolderCaption = nullptr, FolderLabel = nullptr, FolderList = nullptr, DriveDrop = nullptr;
    PCtl FileList = nullptr, OkBtn = nullptr, CancelBtn = nullptr, Splitter = nullptr;
    PCtl NameCaption = nullptr, NameInput = nullptr;  // save mode only
    PMenuItem DriveMenu = nullptr;                    // the drop-down's: freed with it
    std::string Folder;                               // no trailing backslash; "C:" for a root
    PImage PicUp = nullptr, PicFolder = nullptr, PicFile = nullptr;
    PImage PicFloppy = nullptr, PicFixed = nullptr, PicCdrom = nullptr;
    std::string Mask;
    char Mode = 's';        // 'o' open, 's' save; any other letter accepts nothing
    char ShownDrive = 0;    // the drive the drop-down shows
    std::string Overwrite;  // the path the overwrite question asks about
    int CaptionW = 40;      // the captions' column, wide enough for their texts
    int ButtonW = 70;       // each of the two buttons, wide enough for both captions
};

// Registers the dialog (the unit's initialisation).
void FileDlgUnitInit();

// Opens the dialog as Parent's child: Mode 'o' to open a file, 's' to save one; Mask as "*.txt"
// ("*.*" when empty). On acceptance Parent's OnMessage gets "OpenFile" or "SaveFile" with Data the
// full DOS path (a PString, valid during the call), and the dialog closes; a cancel sends nothing.
// A "SaveFile" path that names an existing file has been confirmed by the user. Without a parent
// (run from the main menu or a script) an opened .txt file goes to the notepad.
// The dialog starts in the current folder, or in the folder a running "Navi" answers to "GetDir"
// (Data nil, the answer a PString) when that folder exists.
void RunFileDlg(PProg Parent, char Mode, std::string_view Mask);

}  // namespace kemra
