// Program and control records, the registries of built-in programs, window looks and screen
// savers, and the kernel state the other units share.
//
// Every list is singly linked through Next with the newest record at the head. Records live on the
// shell's heap (platform::mem), so the free-memory figures of a program's start and close are real.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/graphics/Fonts.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Helpers.h"

namespace kemra {

struct TProg;
struct TCtl;
struct TWinLook;
using PProg = TProg*;
using PCtl = TCtl*;

using TProgProc = void (*)(PProg Me);
using TMsgFunc = void* (*)(PProg Me, PProg Sender, std::string_view Msg, void* Data);
using TProgKeyFunc = bool (*)(PProg Me, char Key, char ExtKey);

// Title buttons (TProg::Buttons bits).
enum : uint8_t { wbMin = 1, wbMax = 2, wbClose = 4, wbHelp = 8, wbSlide = 16, wbTack = 32 };
// Window kinds and panel sides.
enum : uint8_t { wkNone = 0, wkNormal = 1, wkPanel = 2, wkChild = 3 };
enum : uint8_t { sdLeft = 0, sdRight = 1, sdTop = 2, sdBottom = 3 };

struct TProg {
    PString Name = nullptr;
    PString WinTitle = nullptr;
    PString Param = nullptr;
    TPicture Icon = nullptr;  // the registry's picture, shared
    TRect WinRect, RestoreRect, ClientRect;
    TWinLook* Look = nullptr;
    void* LookData = nullptr;
    uint8_t Buttons = 0;
    uint8_t ClientBG = 0;
    uint8_t Kind = 0;
    uint8_t Side = 0;
    int16_t MinX = 0, MinY = 0;
    int16_t Z = 0;
    uint8_t Visible = 0;
    uint8_t Activatable = 0;
    int32_t MemUsed = 0;
    void* Data = nullptr;
    PCtl Ctls = nullptr;
    PCtl FocusCtl = nullptr;
    PCtl DefCtl = nullptr;
    PCtl CancelCtl = nullptr;
    PCtl HelpCtl = nullptr;
    PProg Child = nullptr;
    PProg Parent = nullptr;
    TProgProc OnPaint = nullptr;
    TProgProc OnIdle = nullptr;
    TMsgFunc OnMessage = nullptr;
    TProgKeyFunc OnKey = nullptr;
    TProgProc OnClose = nullptr;
    PProg Next = nullptr;
    // Never reused while the shell runs: loops that hold a program across a handler call check that
    // the record they hold is still the one they took.
    uint32_t Serial = 0;
};

using TCtlMouseProc = void (*)(PCtl Ctl, int16_t X, int16_t Y);
using TCtlKeyFunc = bool (*)(PCtl Ctl, char Key, char ExtKey);
using TCtlFocusProc = void (*)(PCtl Ctl, bool Focused);
using TCtlProc = void (*)(PCtl Ctl);
using TCtlWheelProc = void (*)(PCtl Ctl, int16_t Delta);

struct TCtl {
    TRect Rect;
    uint8_t Enabled = 1;
    uint8_t Visible = 1;
    uint8_t Exposed = 0;
    uint8_t AutoRedraw = 1;
    PString Hint = nullptr;
    PCtl FocusTarget = nullptr;
    PProg Owner = nullptr;
    PCtl Master = nullptr;
    void* KindData = nullptr;
    TCtlMouseProc OnMouse = nullptr;
    TCtlKeyFunc OnKey = nullptr;
    TCtlFocusProc OnFocus = nullptr;
    TCtlProc OnHint = nullptr;
    TCtlWheelProc OnWheel = nullptr;
    TCtlProc OnDestroy = nullptr;
    PCtl Next = nullptr;
};

struct TBuiltIn {
    PString Name = nullptr;
    PString Title = nullptr;
    TProgProc OnInit = nullptr;
    TPicture Icon = nullptr;
    TBuiltIn* Next = nullptr;
};

struct TWinLook {
    PString Name = nullptr;
    TRect Insets;
    TProgProc Attach = nullptr;
    TProgProc DrawFrame = nullptr;
    void (*FrameMouse)(PProg Me, int16_t X, int16_t Y) = nullptr;
    TProgProc Layout = nullptr;
    TProgProc Detach = nullptr;
    TWinLook* Next = nullptr;
};

struct TScrSaver {
    PString Name = nullptr;
    void (*Start)() = nullptr;
    void (*Step)() = nullptr;
    TScrSaver* Next = nullptr;
};

// ---- Shared kernel state -------------------------------------------------------------------------
extern PProg ProgList;
extern PProg ActiveProg;
extern TRect WorkArea;
extern bool FullRedraw;
extern bool InOnInit;
extern TFontImage DefaultFont;  // the [Boot] Font file image from the cache; empty when it could not be loaded
extern TBuiltIn* BuiltIns;
extern TWinLook* WinLooks;
extern TScrSaver* ScrSavers;

// The colour scheme ([Colors] of the scheme file), palette indices.
extern uint8_t WindowBG, WindowDarkBG, ActWinLightPlus, ActWinDarkPlus, Face3D, Light3D, Dark3D, Act3D, ActLight3D,
    ActDark3D, Text, TextDisabled, TextComment, TextActive, Accent, Accent2, Lines, Lines2, Disabled, Disabled2, EditBG,
    EditDark, EditDarker, EditFont, EditSel, EditSelFont, ListBG, ListDark, ListDarker, ListFont, ListSel, ListSelFont,
    Static;
// Reads the 33 colours from the [Colors] section of the current ini file.
void ReadSchemeColors();

// [Boot] WinBGMode: window backgrounds and focus rings.
enum : uint8_t { bgSolid = 0, bgMetal = 1, bgStriped = 2 };
extern uint8_t WinBGMode;

// ---- Registries ----------------------------------------------------------------------------------
void RegBuiltIn(std::string_view Name, std::string_view Title, std::string_view IconFile, TProgProc OnInit);
TBuiltIn* FindBuiltIn(std::string_view Name);
void UnregLastBuiltIn();
void FreeAllBuiltIns();
void RegWinLook(const TWinLook& Look);
TWinLook* FindWinLook(std::string_view Name);
void FreeAllWinLooks();
void RegScrSaver(std::string_view Name, void (*Start)(), void (*Step)());
TScrSaver* FindScrSaver(std::string_view Name);
void FreeAllScrSavers();
PProg FindProg(std::string_view Name);
// True when P is a record on ProgList with this serial (the record has not been closed since).
bool ProgAlive(PProg P, uint32_t Serial);

// A program record with the defaults of a new start; nullptr when the heap cannot hold it.
PProg NewProgRecord();
void FreeProgRecord(PProg P);

// ---- Controls ------------------------------------------------------------------------------------
PCtl CreateCtl(PProg Me);
// Unlinks, calls OnDestroy, frees. A FocusCtl, DefCtl, CancelCtl or HelpCtl naming it becomes nil.
void DestroyCtl(PProg Me, PCtl Ctl);
void FreeCtlRecord(PCtl Ctl);
void UpdateExposed();

// ---- Default procedures --------------------------------------------------------------------------
void EmptyProc(PProg Me);
void EmptyNotify(void* Owner, void* Sender);
void* EmptyMessage(PProg Me, PProg Sender, std::string_view Msg, void* Data);
bool EmptyProgKey(PProg Me, char Key, char ExtKey);
bool EmptyCtlKey(PCtl Ctl, char Key, char ExtKey);
void EmptyCtlMouse(PCtl Ctl, int16_t X, int16_t Y);
void EmptyCtlProc(PCtl Ctl);
void EmptyCtlWheel(PCtl Ctl, int16_t Delta);
void DrawFocusFrame(PCtl Ctl, bool Focused);
void EraseFocusFrame(PCtl Ctl);

}  // namespace kemra
