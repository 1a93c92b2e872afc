/*
 * Lists the main menu's entries, builds the popup menu from them and carries out the chosen one.
 * Both click handlers hand the item's caption to MainMenuChoose, so the caption alone decides what
 * runs. The menu in gMenu is a snapshot: a program registered later shows up only after another
 * BuildMainMenu.
 */
#include "shell/kernel/MainMenu.h"

#include "platform/Bios.h"
#include "platform/Cp866.h"
#include "platform/Script.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Mouse.h"
#include "shell/kernel/EventLoop.h"
#include "shell/kernel/Kernel.h"
#include "shell/kernel/KernelPictures.h"
#include "shell/kernel/Placement.h"
#include "shell/kernel/PopupMenu.h"
#include "shell/kernel/Programs.h"
#include "shell/kernel/ScreenSaver.h"
#include "shell/kernel/Screenshots.h"

namespace kemra {

using namespace platform::literals;

namespace {

// Each serves both as the caption shown and as the key MainMenuChoose compares. They are tested
// before the programs, so a program with one of these titles could not be started from the menu.
const std::string kShot = "Знiмок екрана"_cp866.str();
const std::string kSaver = "Заставка"_cp866.str();
const std::string kRestart = "Перезавантажити"_cp866.str();
const std::string kExit = "Вийти"_cp866.str();

}  // namespace

std::vector<TMainMenuEntry> MainMenuEntries() {
    std::vector<TMainMenuEntry> e;
    TMainMenuEntry shot;
    shot.Caption = kShot;
    shot.Shortcut = "F9";
    shot.Hint = "Зробити знiмок\rпоточного кемрiвського екрана\r(див. файли SHOTnnnn.PCX)"_cp866.str();
    shot.Picture = PicShot;
    e.push_back(shot);
    TMainMenuEntry sep;
    sep.Separator = true;
    e.push_back(sep);
    for (TBuiltIn* b = BuiltIns; b; b = b->Next) {
        // A program registered without a title stays out of the menu but can still be run by name.
        if (PStr(b->Title).empty()) continue;
        TMainMenuEntry p;
        p.Caption = PStr(b->Title);
        p.Picture = PartImage(b->Icon);
        p.Program = true;
        e.push_back(p);
    }
    e.push_back(sep);
    TMainMenuEntry saver;
    saver.Caption = kSaver;
    saver.Hint = "Показати екранну заставку (screensaver)"_cp866.str();
    saver.Picture = PicSaver;
    e.push_back(saver);
    TMainMenuEntry restart;
    restart.Caption = kRestart;
    restart.Picture = PicRestart;
    e.push_back(restart);
    TMainMenuEntry exit;
    exit.Caption = kExit;
    exit.Picture = PicExit;
    e.push_back(exit);
    return e;
}

namespace {

PMenuItem gMenu = nullptr;

void MainMenuClick(void*, TMenuItem* Item) { MainMenuChoose(PStr(Item->Caption)); }
void MainMenuRun(void*, TMenuItem* Item) { MainMenuChoose(PStr(Item->Caption)); }

}  // namespace

// The entries carry the picture pointers as they are at this moment, so the kernel's pictures have
// to be loaded first.
void BuildMainMenu() {
    FreeMainMenu();
    gMenu = NewMenu();
    for (const TMainMenuEntry& e : MainMenuEntries()) {
        if (e.Separator) AddSeparator(gMenu);
        else
            AddMenuItem(gMenu, e.Caption, e.Shortcut, e.Hint, const_cast<PImage>(e.Picture), 1,
                        e.Program ? MainMenuRun : MainMenuClick);
    }
}

void FreeMainMenu() {
    if (gMenu) FreeMenu(gMenu);
}

void ShowMainMenu(int X, int Y) {
    // The press that opened the menu is over first; F9 still works meanwhile.
    for (;;) {
        uint16_t buttons = 0;
        int16_t wheel = 0;
        GetMouseButtonsWheel(buttons, wheel);
        if (buttons == 0) break;
        // A script that wants to end while a button is still down would otherwise be held in this
        // loop; the menu is then not shown.
        if (platform::script::Active() && platform::script::ExitRequested()) return;
        PollScreenshotKey();
        platform::bios::Idle();
    }
    if (gMenu) ShowMenu(nullptr, gMenu, X, Y);
}

void MainMenuChoose(const std::string& Caption) {
    if (Caption == kShot) {
        SaveScreenshot();
    } else if (Caption == kSaver) {
        ExecScrSaver();
    } else if (Caption == kRestart) {
        RestartKemra();
    } else if (Caption == kExit) {
        // Only posted, because this runs inside the menu's click handler; the event loop carries
        // it out later.
        PostLoopRequest(ExitShellWhenAgreed);
    } else {
        // The oldest registration of that title: the last one in the list.
        TBuiltIn* found = nullptr;
        // The loop does not stop at a match, so each later one in the list replaces the one
        // before.
        for (TBuiltIn* b = BuiltIns; b; b = b->Next)
            if (PStr(b->Title) == Caption) found = b;
        // Captions are matched by title, but programs start by Name. A caption that matches
        // nothing does nothing.
        if (found) RunBuiltIn(PStr(found->Name), "");
    }
}

}  // namespace kemra
