// Starting and closing built-in programs, the three kinds of window (normal, panel docked to a
// screen side, child beside its parent), their placement and the saved positions of winpos.dat.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/kernel/Programs.h"

namespace kemra {

struct TWinPos {
    std::string Name;
    int16_t X = 0, Y = 0, W = 0, H = 0;
    TWinPos* Next = nullptr;
};

extern TWinPos* WinPosList;

PProg RunBuiltInInt(std::string_view Name, std::string_view Param, PProg Parent);
void RunBuiltIn(std::string_view Name, std::string_view Param);
void RunChild(PProg Me, std::string_view Name, std::string_view Param);
void RunDialog(PProg Me, TProgProc OnInit, std::string_view Param);

void InitWindow(PProg Me, std::string_view WinLook, uint8_t Buttons);
void InitPanelWindow(PProg Me, std::string_view WinLook, uint8_t Side, uint8_t Buttons, int16_t Size);
void InitChildWindow(PProg Me, std::string_view WinLook, uint8_t Buttons, uint8_t Side);
void SetClientSize(PProg Me, int W, int H);
void CloseProg(PProg Me);
// A close the user asked for (a title button, a window key): the program gets "QueryClose" with Data
// nil first, and an answer that is not nil keeps it open (it asks its user and closes itself).
void RequestCloseProg(PProg Me);
// Before the shell ends or restarts: "QueryClose" goes to every program with Data a TCloseQuery
// naming the request to post again; the first that answers not nil stops the round, asks its user,
// settles its work and posts Again. True when every program agreed.
struct TCloseQuery {
    void (*Again)() = nullptr;
};
bool ProgsAgreeToClose(void (*Again)());

// winpos.dat in the working folder.
void LoadWinPos();
// Parses winpos.dat text into the list (entries that do not parse are skipped).
void ParseWinPos(std::string_view Text);
std::string WinPosText();
void SaveWinPos();  // writes the file and frees the list
void FreeWinPos();
TWinPos* FindWinPos(std::string_view Name);
void AddWinPos(const TWinPos& Pos);
void ApplyWinPos(PProg P, const TWinPos& Pos);
void StoreWinPos(PProg P, TWinPos& Pos);

}  // namespace kemra
