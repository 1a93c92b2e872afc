// The task manager: a list of every running program (windows, panels, child dialogs) with its
// stacking order, kind and memory use, rebuilt at every window event of the kernel; the heap's free
// memory below it; and buttons and a menu that close the chosen program, start another copy of it
// or bring it to the front.
#pragma once
#include <string>

#include "shell/kernel/KernelOps.h"

namespace kemra {

struct TTaskManData {
    PCtl List = nullptr;
    PImage SecondPic = nullptr, UpPic = nullptr, AppPic = nullptr, DialogPic = nullptr, PanLeftPic = nullptr,
           PanUpPic = nullptr, PanDownPic = nullptr;
    PCtl CloseBtn = nullptr, CopyBtn = nullptr, FrontBtn = nullptr;
    int ButtonW[3] = {50, 50, 50};  // each button's width: 50, or what its caption needs
    PCtl MemTimer = nullptr;
    PCtl MemCaption = nullptr;
    PCtl MemValue = nullptr;
    PMenuItem Menu = nullptr;
};

// The memory column's bar: one "|" per 4096 bytes, rounded, at least one and at most 255.
std::string MemBar(int32_t Bytes);

// Registers "TaskMan" with its main-menu title.
void TaskManUnitInit();

}  // namespace kemra
