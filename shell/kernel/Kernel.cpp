#include "shell/kernel/Kernel.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Script.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Mouse.h"
#include "shell/kernel/CodePage.h"
#include "shell/kernel/Hints.h"
#include "shell/kernel/HtmlLayout.h"
#include "shell/kernel/KernelCore.h"
#include "shell/kernel/KeyboardLayouts.h"
#include "shell/kernel/Placement.h"
#include "shell/kernel/Programs.h"
#include "shell/kernel/ResourceCache.h"
#include "shell/kernel/UnitResources.h"
#include "shell/kernel/WinLooks.h"

namespace kemra {

std::string TempDir = "Temp\\";

namespace {

void ChooseTempDir() {
    TempDir = "Temp\\";
    if (CurDriveType() == 1 && DirExists("C:\\")) TempDir = "C:\\";
    if (DirExists("C:\\WINDOWS\\TEMP")) TempDir = "C:\\WINDOWS\\TEMP\\";
}

}  // namespace

void Init() {
    ChooseTempDir();
    LogSystem("Kernel", "Init", "Kernel init sequence started");
    LogDebug("Kernel", "Init", "TempDir = " + TempDir);
    Ini::Load("kemra.ini");
    // graphics initialisation
    Gfx::Init();
    // boot logo
    // work area
    InitWorkArea();
    // mouse initialisation
    Mouse::Init();
    // default font, window background mode, skin folder
    ReadBootSettings();
    // cursors
    InitPointer();
    // kernel pictures
    // control skins, code pages, HTML fonts, window looks, popup menus
    LoadUnitResources(upControls);
    LoadUnitResources(upExtControls);
    LoadCodePages();
    HtmlInit();
    SetupWinLooks();
    LoadUnitResources(upPopupMenus);
    // pointer routines
    // colour scheme
    LoadSchemeColors();
    // hint and mouse settings
    ReadHintSettings();
    ReadPointerSettings();
    // window positions
    LoadWinPos();
    SetFileSection("kemra.ini", "Keyboard");
    int delay = GetInt("RepeatDelay", 1);
    int speed = GetInt("RepeatSpeed", 12);
    SetTypematic(delay, speed);
    // keyboard layouts
    LoadKeybLayouts();
    // end of the boot screen, input state
    ResetInputState();
}

void InitKernelUnit() {
    Log::Init("kemra.log", true);
    Init();
    CheckMachineSpeed();
    CheckWindows();
    // built-in program registry
    FreeAllBuiltIns();
}

void StartDesktop() {
    // desktop colour, main menu, autostart list or task bar, screen saver
    ClearScreen();
    // Until the desktop's own programs exist, an interactive run opens the sample program.
    if (!platform::script::Active()) RunBuiltIn("Sample", "");
}

void Done() {
    LogSystem("Kernel", "Done", "Kernel shutdown sequence started");
    LogDebug("Kernel", "Done", "Loading Steps = 0");
    // autostart list, window positions, resources, looks
    KernelCoreDone();
    FreeUnitResources(upControls);
    FreeUnitResources(upExtControls);
    HtmlDone();
    FreeUnitResources(upPopupMenus);
    FreeAllIni();
    // timers, events, graphics mode, resource cache
    FreeTimersAndEvents();
    CloseGraphics();
    FreeAllRes();
    Log::Done();
}

[[noreturn]] void EndProcess(int code) {
    std::fflush(nullptr);
    std::exit(code);
}

[[noreturn]] void ExitShell() {
    // palette fade-out
    FadeOut();
    Done();
    // release the built-in program registry
    FreeAllBuiltIns();
    EndProcess(1);
}

}  // namespace kemra
