// "Filer", the shell's two-panel file manager: each panel a list box over one folder of a DOS drive,
// a drive drop-down and a label over each, a splitter between them, and six command buttons and a
// progress bar below. Enter opens a folder or hands a file to RunFile; F5 copies and F6 moves the
// panel's tagged (or selected) entries to the other panel's folder, F8 deletes them once the user
// agrees, F2 renames in place, F7 makes a folder, the context menu also opens the properties.
// Settings are kept in prog\filer\filer.ini [Filer].
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/kernel/KernelOps.h"
#include "shell/programs/filer/FileJob.h"
#include "shell/programs/filer/FilerPanel.h"

namespace kemra {

constexpr const char* kFilerName = "Filer";

enum : uint8_t { rsEditing = 0, rsAccepted = 1, rsCancelled = 2 };

struct TFilerSide {
    PCtl List = nullptr, Label = nullptr, Drive = nullptr;
    PMenuItem DriveMenu = nullptr;  // held by the drop-down, which frees it
    std::string Path;               // "C:" for a root, "C:\DOS" below it
    std::vector<TPanelRow> Rows;    // Rows[N - 1] is the list's item N
};

struct TFilerData {
    std::array<TFilerSide, 2> Side;  // left, right
    PImage FolderPic = nullptr, FilePic = nullptr, UpPic = nullptr, FloppyPic = nullptr, FixedPic = nullptr,
           CdromPic = nullptr;
    PCtl Splitter = nullptr;
    PCtl OpenBtn = nullptr, RenameBtn = nullptr, CopyBtn = nullptr, MoveBtn = nullptr, MkDirBtn = nullptr,
         DeleteBtn = nullptr;
    PCtl RenameTimer = nullptr, RenameEdit = nullptr, RenamePanel = nullptr;
    TRect EditRect;
    uint8_t RenameState = rsEditing;
    int RenameSide = 0;
    PCtl Progress = nullptr;
    PMenuItem ContextMenu = nullptr;
    PImage RenamePic = nullptr, CopyPic = nullptr, MovePic = nullptr, NewFolderPic = nullptr, ErasePic = nullptr;
    TFileJob Job;
    std::vector<TFileOpItem> ToDelete;  // waiting for the user's yes
    int DeleteSide = 0;
    int16_t ShownPos = -1, ShownMax = -1;
    int16_t LastWidth = 0;
    int16_t SplitterPos = 0;
};

// Registers "Filer" and its question box (the unit's initialisation).
void FilerUnitInit();

}  // namespace kemra
