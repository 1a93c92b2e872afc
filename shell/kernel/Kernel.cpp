#include "shell/kernel/Kernel.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/DosFs.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Mouse.h"
#include "shell/kernel/BootScreen.h"
#include "shell/kernel/CodePage.h"
#include "shell/kernel/EventLoop.h"
#include "shell/kernel/Hints.h"
#include "shell/kernel/HtmlLayout.h"
#include "shell/kernel/KernelCore.h"
#include "shell/kernel/KernelPictures.h"
#include "shell/kernel/KeyboardLayouts.h"
#include "shell/kernel/NoticeWindow.h"
#include "shell/kernel/MainMenu.h"
#include "shell/kernel/Messages.h"
#include "shell/kernel/Placement.h"
#include "shell/kernel/Programs.h"
#include "shell/kernel/ResourceCache.h"
#include "shell/kernel/ScreenSaver.h"
#include "shell/kernel/WinLooks.h"
#include "shell/kernel/Windows.h"

namespace kemra {

std::string TempDir = "Temp\\";

namespace {

constexpr const char* kAutoexec = "autoexec.dat";
constexpr const char* kLogo = "pic\\biglogo.bmp";

void ChooseTempDir() {
    TempDir = "Temp\\";
    if (CurDriveType() == 1 && DirExists("C:\\")) TempDir = "C:\\";
    if (DirExists("C:\\WINDOWS\\TEMP")) TempDir = "C:\\WINDOWS\\TEMP\\";
}

struct AutoexecEntry {
    std::string name, param;
    bool minimised = false;
};

// Four lines an entry: name, parameter, "Normal" or "Min", an empty line. A last entry cut short
// keeps what it has.
std::vector<AutoexecEntry> ParseAutoexec(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    std::vector<AutoexecEntry> entries;
    for (std::size_t i = 0; i < lines.size(); i += 4) {
        if (lines[i].empty()) continue;
        AutoexecEntry e;
        e.name = lines[i];
        if (i + 1 < lines.size()) e.param = lines[i + 1];
        e.minimised = i + 2 < lines.size() && lines[i + 2] == "Min";
        entries.push_back(e);
    }
    return entries;
}

// The programs of the last session, bottom window first; the number that started.
int StartAutoexec() {
    const auto text = platform::dos::ReadFile(kAutoexec);
    if (!text) return 0;
    int started = 0;
    const bool anims = AnimsOn;
    AnimsOn = false;
    for (const AutoexecEntry& e : ParseAutoexec(*text)) {
        // An unregistered name is logged by the start and skipped.
        PProg p = RunBuiltInInt(e.name, e.param, nullptr);
        if (!p) continue;
        ++started;
        const uint32_t serial = p->Serial;
        FireEvent("OpenWin", p);
        if (e.minimised && ProgAlive(p, serial)) MinimizeWindow(p);
    }
    AnimsOn = anims;
    return started;
}

void RestartNow() {
    if (!ProgsAgreeToClose(RestartNow)) return;
    LogDebug("Kernel", "RestartKemra", "Starting...");
    Done();
    Log::Init("kemra.log", true);
    Init();
    BlackPalette();
    StartDesktop();
    FadeIn();
    LogDebug("Kernel", "RestartKemra", "Finished successfully");
}

}  // namespace

void Init() {
    ChooseTempDir();
    LogSystem("Kernel", "Init", "Kernel init sequence started");
    LogDebug("Kernel", "Init", "TempDir = " + TempDir);
    Ini::Load("kemra.ini");
    CheckSettingsWritable();
    Gfx::Init();
    ShowBootLogo(LoadPicRes(kLogo));
    InitWorkArea();
    Mouse::Init();
    // default font (one step), window background mode, skin and cursor folders
    ReadBootSettings();
    // the thirteen cursors (a step each), the pointer in the middle of the screen
    InitPointer();
    // main-menu, file-type and button pictures, a step each
    LoadKernelPictures();
    // control skins, code pages, HTML fonts, window looks, popup menus
    LoadStartResources();
    // pointer routines
    InstallPointerRoutines();
    // colour scheme (one step)
    LoadSchemeColors();
    // hint and mouse settings
    ReadHintSettings();
    ReadPointerSettings();
    LoadWinPos();
    BootStep();
    SetFileSection("kemra.ini", "Keyboard");
    int delay = GetInt("RepeatDelay", 1);
    int speed = GetInt("RepeatSpeed", 12);
    SetTypematic(delay, speed);
    LoadKeybLayouts();
    BootStep();
    // end of the boot screen, input state
    EndBootScreen();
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
    ClearScreen();
    BuildMainMenu();
    if (StartAutoexec() == 0) {
        // With nothing started the task bar is the way in; until it exists, the main menu is.
        if (FindBuiltIn("TaskBar")) RunBuiltIn("TaskBar", "");
        else LogDebug("Kernel", "StartDesktop", "No task bar registered: the desktop starts bare");
    }
    ChooseScrSaver();
}

std::string AutoexecText() {
    ZListClear();
    for (PProg p = ProgList; p; p = p->Next) ZListAdd(p);
    ZListSort();
    std::string text;
    for (int i = 0; i < ZListCount; ++i) {
        PProg p = ZList[i];
        if (p->Parent) continue;
        text += PStr(p->Name) + "\r\n" + PStr(p->Param) + "\r\n" + (p->Visible ? "Normal" : "Min") + "\r\n\r\n";
    }
    return text;
}

void SaveAutoexec() {
    if (!platform::dos::WriteFileAtomic(kAutoexec, AutoexecText())) {
        LogError("Kernel", "SaveAutoexec", "Cannot write autoexec.dat");
        LogCont("The old file is kept");
    }
    CloseAllPrograms();
}

void Done() {
    LogSystem("Kernel", "Done", "Kernel shutdown sequence started");
    LogDebug("Kernel", "Done", "Loading Steps = " + std::to_string(BootStepCount()));
    const bool anims = AnimsOn;
    AnimsOn = false;
    CloseNotices();  // a message of this session is no program to start again
    SaveAutoexec();
    AnimsOn = anims;
    SaveWinPos();
    FreeRes("biglogo.bmp");
    FreeKernelResources();
    FreeKernelPictures();
    FreeMainMenu();
    FreeStartResources();
    FreeAllWinLooks();
    FreeAllIni();
    FreeTimersAndEvents();
    CloseGraphics();
    FreeAllRes();
    Log::Done();
}

void RestartKemra() { PostLoopRequest(RestartNow); }

[[noreturn]] void EndProcess(int code) {
    std::fflush(nullptr);
    std::exit(code);
}

void ExitShellWhenAgreed() {
    if (ProgsAgreeToClose(ExitShellWhenAgreed)) ExitShell();
}

[[noreturn]] void ExitShell() {
    FadeOut();
    Done();
    FreeAllBuiltIns();
    EndProcess(1);
}

}  // namespace kemra
