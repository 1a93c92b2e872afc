/*
 * Does the single steps from which the kernel's Init and Done are put together, and registers the
 * kernel's script commands. Settings are read through a current file and section, which each
 * reader selects before its first Get call and which stay selected afterwards. What the load steps
 * bring in is released by the matching free steps, after Done has closed the programs.
 */
#include "shell/kernel/KernelCore.h"

#include <string>

#include "platform/Script.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Mouse.h"
#include "shell/kernel/BootScreen.h"
#include "shell/kernel/CodePage.h"
#include "shell/kernel/Cursors.h"
#include "shell/kernel/EventLoop.h"
#include "shell/kernel/FileTypes.h"
#include "shell/kernel/HtmlLayout.h"
#include "shell/kernel/KeyboardLayouts.h"
#include "shell/kernel/Messages.h"
#include "shell/kernel/Placement.h"
#include "shell/kernel/ResourceCache.h"
#include "shell/kernel/Screenshots.h"
#include "shell/kernel/UnitResources.h"
#include "shell/kernel/WinLooks.h"

namespace kemra {

namespace {

// Kept from the load so that the free step releases the same name, even if the setting has changed
// in the meantime.
std::string gDefaultFontName;
bool gDefaultFontCached = false;  // the cache holds the file (it may be damaged all the same)

// Makes a folder setting end in a backslash whether or not the ini file has it: "mouse\neutral"
// becomes "mouse\neutral\".
std::string WithBackslash(std::string s) {
    if (s.empty() || s.back() != '\\') s += '\\';
    return s;
}

}  // namespace

// Needs the graphics mode set, since MaxX and MaxY come from it. The area starts as the whole
// screen.
void InitWorkArea() { SetRect(0, 0, MaxX, MaxY, WorkArea); }

void ReadBootSettings() {
    SetFileSection("kemra.ini", "Boot");
    gDefaultFontName = GetStr("Font", "fonts\\default.raf");
    DefaultFont = UsableFontRes(gDefaultFontName, "ReadBootSettings", gDefaultFontCached);
    SetFont(DefaultFont);
    BootStep();
    const std::string mode = GetStr("WinBGMode", "SolidColor");
    // The comparison is exact, so "Metal" or any unknown word gives the solid background, as the
    // default does.
    WinBGMode = mode == "METAL" ? bgMetal : mode == "STRIPED" ? bgStriped : bgSolid;
    SkinDir = WithBackslash(GetStr("SkinDir", "skin\\default\\"));
    SetSection("Mouse");
    PointerShadowDepth = int16_t(GetInt("ShadowDepth", 0));
    CursorsDir = WithBackslash(GetStr("CursorsDir", "mouse\\neutral\\"));
}

void InitPointer() {
    PointerShown = false;
    PointerTracking = false;
    // The cursors must be loaded before one of them can be selected below.
    LoadKernelCursors();
    ResetPointerLimits();
    SelectKernelCursor(crDefault);
    MouseX = int16_t(MaxX / 2);
    MouseY = int16_t(MaxY / 2);
    // The driver keeps its own position: the two start at the same point.
    MouseRegs.CX = uint16_t(MouseX);
    MouseRegs.DX = uint16_t(MouseY);
    // The call takes the position from CX and DX, so both are filled first.
    MouseCall(4);
}

void LoadStartResources() {
    LoadUnitResources(upControls);
    LoadUnitResources(upExtControls);
    LoadCodePages();
    BootStep();
    HtmlInit();
    BootStep();
    SetupWinLooks();
    BootStep();
    LoadUnitResources(upPopupMenus);
}

void FreeStartResources() {
    FreeUnitResources(upControls);
    FreeUnitResources(upExtControls);
    HtmlDone();
    DoneWinLooks();
    FreeUnitResources(upPopupMenus);
}

void InstallPointerRoutines() { SetPointerProcs(ErasePointer, DrawPointer, PointerOverlaps); }

void LoadSchemeColors() {
    SetFileSection("kemra.ini", "Graphics");
    const std::string scheme = GetStr("ColorScheme", "colors\\default.ini");
    SetFile(scheme);
    BootStep();
    ReadSchemeColors();
    // The scheme's name comes from kemra.ini but its colours from another file. Going back here
    // keeps later reads from looking for their keys in the scheme file.
    SetFile("kemra.ini");
}

void ReadPointerSettings() {
    SetFileSection("kemra.ini", "Hint");
    HintShowTime = int16_t(GetInt("ShowTime", 18));
    HintHideTime = int16_t(GetInt("HideTime", 72));
    HintShadowDepth = int16_t(GetInt("ShadowDepth", 3));
    HintAnimateShow = GetBool("AnimateShow", true);
    // The file stays the same and only the section changes. Both sections have a ShadowDepth: the
    // one read above is the hint's, the pointer's is read in ReadBootSettings.
    SetSection("Mouse");
    MouseSpeed = int16_t(GetInt("Speed", 8));
    PointerOnScreenshots = GetBool("OnScreenshots", true);
}

void ResetInputState() {
    FullRedraw = false;
    HintShown = false;
    InOnInit = false;
    LastActivity = Now();
    ShiftState = 0;
}

// Takes the head anew each time, because closing changes the list. It ends only because CloseProg
// removes the program it is given.
void CloseAllPrograms() {
    while (ProgList) CloseProg(ProgList);
}

void FreeKernelResources() {
    // The current font must not point into the image freed here (a restart or a DOS program follows).
    if (GetFont().data() == DefaultFont.data()) SetFont(BuiltInFont());
    // A font that did not come from the cache has nothing to release there. Clearing the flag
    // makes a second call harmless.
    if (gDefaultFontCached) FreeRes(gDefaultFontName);
    gDefaultFontCached = false;
    DefaultFont = {};
    FreeKernelCursors();
}

void FreeTimersAndEvents() {
    FreeAllTimers();
    FreeAllEvents();
}

// Each command has two functions: the first carries it out, the second checks its arguments. Both
// return an empty string for success and a message otherwise.
void RegisterKernelScriptCommands() {
    namespace script = platform::script;
    // "type" presses the key that gives each letter in the layout chosen.
    script::SetKeyFinder([](uint8_t ch) -> std::optional<uint8_t> {
        const int k = KeyOfLayoutChar(ch);
        if (k < 0) return std::nullopt;
        return uint8_t(k);
    });
    script::RegisterCommand(
        "run",
        [](const script::Command& c) {
            // The parameter is the rest of the line after the name, as written.
            std::string param;
            if (c.args.size() > 1) {
                // Searching after the name matters when the parameter also occurs in it: for
                // "Editor Ed" the name ends at 6, so "Ed" is found at 7 and not at 0. Cutting from
                // the raw line keeps the blanks inside the parameter.
                const std::size_t afterName = c.rest.find(c.args[0]) + c.args[0].size();
                param = c.rest.substr(c.rest.find(c.args[1], afterName));
            }
            RunBuiltIn(c.args[0], param);
            return std::string();
        },
        [](const script::Command& c) {
            return c.args.empty() ? std::string("run takes a program name and an optional parameter") : std::string();
        });
    script::RegisterCommand(
        "open",
        [](const script::Command& c) {
            // The check has made sure of an argument, so there is a character to find. The rest is
            // passed whole, so a file name may contain blanks.
            RunFile(c.rest.substr(c.rest.find_first_not_of(' ')));
            return std::string();
        },
        [](const script::Command& c) {
            return c.args.empty() ? std::string("open takes a file name") : std::string();
        });
    script::RegisterCommand(
        "layout",
        [](const script::Command& c) {
            const int n = std::stoi(c.args[0]);
            // The check admits any single digit, so a number above the layouts loaded is caught
            // only here.
            if (n > LayoutCount) return "layout " + c.args[0] + " is not loaded";
            CurLayout = uint16_t(n);
            return std::string();
        },
        [](const script::Command& c) {
            if (c.args.size() != 1 || c.args[0].find_first_not_of("0123456789") != std::string::npos ||
                c.args[0].size() > 1)
                return std::string("layout takes one layout number 0-4");
            return std::string();
        });
}

}  // namespace kemra
