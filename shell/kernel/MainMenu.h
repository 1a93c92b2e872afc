// The main menu: a screenshot, the registered programs with a title, the screen saver, a restart
// and the exit. A secondary click on the bare desktop (and the task bar's start button) opens it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shell/graphics/Graphics.h"

namespace kemra {

struct TMainMenuEntry {
    std::string Caption;  // code page 866
    std::string Shortcut;
    std::string Hint;
    const TImage* Picture = nullptr;
    bool Separator = false;
    bool Program = false;  // started by MainMenuRun
};

// The entries in their order, from the registry as it is now.
std::vector<TMainMenuEntry> MainMenuEntries();
void BuildMainMenu();
void FreeMainMenu();
// Waits until the buttons are released (F9 still takes a screenshot), then shows the menu there.
void ShowMainMenu(int X, int Y);
// What a chosen item does, by its caption: a fixed item's action or the program of that title.
void MainMenuChoose(const std::string& Caption);

}  // namespace kemra
