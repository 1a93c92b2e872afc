#include "shell/kernel/EventLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <cstdio>
#include <vector>

#include "platform/Bios.h"
#include "platform/Script.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Mouse.h"
#include "shell/kernel/Kernel.h"
#include "shell/kernel/KeyboardLayouts.h"
#include "shell/kernel/MainMenu.h"
#include "shell/kernel/Messages.h"
#include "shell/kernel/NoticeWindow.h"
#include "shell/kernel/Placement.h"
#include "shell/kernel/ScreenSaver.h"
#include "shell/kernel/Screenshots.h"
#include "shell/kernel/Windows.h"

namespace kemra {

int16_t MouseX = 0, MouseY = 0;
TRect PointerLimits;
bool PointerShown = false;
bool PointerTracking = false;
uint32_t LastActivity = 0;
bool HintShown = false;
uint16_t ShiftState = 0;
int16_t MouseSpeed = 8;
int16_t PointerShadowDepth = 0;
int16_t HintShowTime = 18, HintHideTime = 72, HintShadowDepth = 3;
bool HintAnimateShow = true;
PImage CursorImage = nullptr;
int16_t CursorHotX = 0, CursorHotY = 0;

namespace {

namespace bios = platform::bios;

TPointerProc gErase = ErasePointer;
TPointerProc gDraw = DrawPointer;
TPointerHitTest gHitTest = PointerOverlaps;
uint16_t gButtons = 0;
void (*gLoopRequest)() = nullptr;
void (*gHintStep)() = nullptr;
// Set for the event loop's own wait: the screen saver starts only from there, never from a modal
// loop (a menu, a drag) whose pictures on the screen the saver would wipe out.
bool gLoopWait = false;
bool gRedispatch = false;
uint16_t gRedispatchButtons = 0;
// The key being dispatched came by its character code alone (scan code 0): the layout leaves it.
bool gByCode = false;

// The screen under the pointer, clipped to the screen.
PImage gUnder = nullptr;
int gUnderX = 0, gUnderY = 0;

TRect CursorRect(int x, int y) {
    TRect r;
    const int w = CursorImage ? CursorImage->Width : 1, h = CursorImage ? CursorImage->Height : 1;
    const int x1 = x - CursorHotX, y1 = y - CursorHotY;
    SetRect(x1, y1, x1 + w - 1 + PointerShadowDepth, y1 + h - 1 + PointerShadowDepth, r);
    return r;
}

bool ScriptEnding() { return platform::script::Active() && platform::script::ExitRequested(); }

bool IsEmptyIdle(PProg p) { return p->OnIdle == EmptyProc; }

std::vector<TWakeSource> gWakeSources;

// The longest sleep with no work due: work nobody announced (a program drawing from a handler of
// its own) is still shown within this time.
constexpr double kLongestNap = 0.5;

void DefaultKeys(PProg p, char key, char ext) {
    if (!p) return;
    if (key == 13) {
        if (p->DefCtl && p->DefCtl->Enabled) PressCtl(p, p->DefCtl);
    } else if (key == 27) {
        if (p->CancelCtl && p->CancelCtl->Enabled) PressCtl(p, p->CancelCtl);
    } else if (key == 0 && ext == 59) {
        ShowHelp();
    }
}

bool Focusable(PCtl c) { return c->Enabled && c->Visible && c->FocusTarget == c; }

// Tab steps to the control created after the focused one (nearer the head), Shift+Tab before it.
void StepFocus(PProg p, bool forward) {
    std::vector<PCtl> order;  // newest first, as the list runs
    for (PCtl c = p->Ctls; c; c = c->Next) order.push_back(c);
    int at = -1;
    for (int i = 0; i < int(order.size()); ++i)
        if (order[std::size_t(i)] == p->FocusCtl) at = i;
    if (at < 0) return;
    const int n = int(order.size());
    for (int k = 1; k < n; ++k) {
        const int i = forward ? (at - k + n) % n : (at + k) % n;
        PCtl c = order[std::size_t(i)];
        if (!Focusable(c)) continue;
        PCtl old = p->FocusCtl;
        old->OnFocus(old, false);
        p->FocusCtl = c;
        c->OnFocus(c, true);
        return;
    }
}

}  // namespace

void SelectCursorImage(PImage Image, int16_t HotX, int16_t HotY) {
    const bool shown = PointerShown;
    int16_t x = MouseX, y = MouseY;
    if (shown) ErasePointer(x, y);
    CursorImage = Image;
    CursorHotX = HotX;
    CursorHotY = HotY;
    if (shown) DrawPointer(x, y);
}

uint16_t MouseButtons() { return gButtons; }

TIdleRound::TIdleRound() : Next(ProgList), Serial(ProgList ? ProgList->Serial : 0) {}

bool TIdleRound::Step() {
    if (!Next || !ProgAlive(Next, Serial)) Next = ProgList;
    if (!Next) return false;
    PProg cur = Next;
    Next = cur->Next ? cur->Next : ProgList;
    Serial = Next ? Next->Serial : 0;
    const bool real = !IsEmptyIdle(cur);
    cur->OnIdle(cur);
    return real;
}

namespace {
// The wait sleeps until the pointer has rested long enough for a hint.
bool HintWake(uint32_t& Tick) {
    if (!gHintStep || HintShown) return false;
    Tick = LastActivity + uint32_t(std::max<int16_t>(HintShowTime, 0)) + 1;
    return true;
}
}  // namespace

void SetHintStep(void (*Step)()) {
    gHintStep = Step;
    if (Step) AddWakeSource(HintWake);
    else RemoveWakeSource(HintWake);
}

void AddWakeSource(TWakeSource Source) {
    if (std::find(gWakeSources.begin(), gWakeSources.end(), Source) == gWakeSources.end())
        gWakeSources.push_back(Source);
}

void RemoveWakeSource(TWakeSource Source) { std::erase(gWakeSources, Source); }

bool NextWorkTick(uint32_t& Tick) {
    bool any = false;
    const uint32_t now = Now();
    auto take = [&](uint32_t t) {
        if (!any || TickDiff(t, Tick) < 0) Tick = t;
        any = true;
    };
    for (TTimer* t = Timers; t; t = t->Next)
        if (!t->Removed) take(TickDiff(t->Due, now) < 0 ? now : t->Due);
    for (TWakeSource source : gWakeSources) {
        uint32_t t = 0;
        if (source(t)) take(t);
    }
    return any;
}

void WaitForWork() {
    if (bios::VirtualClock()) {
        bios::Idle();
        return;
    }
    double nap = kLongestNap;
    uint32_t due = 0;
    if (NextWorkTick(due)) nap = std::min(nap, bios::SecondsUntilTick(due));
    bios::WaitInput(nap);
}

void ReadKeyPair(char& Key, char& ExtKey, bool* ByCode) {
    const uint16_t w = bios::ReadKey();
    const uint8_t ch = uint8_t(w & 0xFF), scan = uint8_t(w >> 8);
    if (ByCode) *ByCode = scan == 0 && ch != 0;
    if (ch == 0 || (ch == 0xE0 && scan != 0)) {
        Key = 0;
        ExtKey = char(scan);
    } else {
        Key = char(ch);
        ExtKey = 0;
    }
}

void GetPointerProcs(TPointerProc& Erase, TPointerProc& Draw, TPointerHitTest& HitTest) {
    Erase = gErase;
    Draw = gDraw;
    HitTest = gHitTest;
}

void SetPointerProcs(TPointerProc Erase, TPointerProc Draw, TPointerHitTest HitTest) {
    gErase = Erase;
    gDraw = Draw;
    gHitTest = HitTest;
}

void RedispatchMouse(uint16_t Buttons) {
    gRedispatch = true;
    gRedispatchButtons = Buttons;
}

bool RedispatchPending() { return gRedispatch; }

void ResetEventLoop() {
    gButtons = 0;
    gRedispatch = false;
    gRedispatchButtons = 0;
    gLoopRequest = nullptr;
    gLoopWait = false;
    gByCode = false;
}

void PostLoopRequest(void (*Request)()) { gLoopRequest = Request; }
bool LoopRequestPending() { return gLoopRequest != nullptr; }

// ---- The pointer -------------------------------------------------------------------------------------

void DrawPointer(int16_t& X, int16_t& Y) {
    if (PointerShown || !CursorImage) return;
    TRect r = CursorRect(X, Y);
    TRect clip;
    SetRect(std::max<int>(r.X1, 0), std::max<int>(r.Y1, 0), std::min<int>(r.X2, MaxX), std::min<int>(r.Y2, MaxY), clip);
    if (clip.X1 > clip.X2 || clip.Y1 > clip.Y2) return;
    if (gUnder) FreeImage(gUnder);
    NewImage(clip.X1, clip.Y1, clip.X2, clip.Y2, gUnder);
    if (!gUnder) return;
    GetImage(clip.X1, clip.Y1, clip.X2, clip.Y2, gUnder);
    gUnderX = clip.X1;
    gUnderY = clip.Y1;
    if (PointerShadowDepth > 0) PutImageShadowed(r.X1, r.Y1, PointerShadowDepth, CursorImage);
    else BlendImage(r.X1, r.Y1, 80, CursorImage);
    PointerShown = true;
}

void ErasePointer(int16_t&, int16_t&) {
    if (!PointerShown) return;
    if (gUnder) {
        PutImage(gUnderX, gUnderY, gUnder);
        FreeImage(gUnder);
        gUnder = nullptr;
    }
    PointerShown = false;
}

bool PointerOverlaps(const TRect& R) { return RectsOverlap(R, CursorRect(MouseX, MouseY)); }

void HideMouseRect(const TRect& R) {
    if (!PointerTracking) return;
    TRect r;
    SetRect(std::min(R.X1, R.X2), std::min(R.Y1, R.Y2), std::max(R.X1, R.X2), std::max(R.Y1, R.Y2), r);
    if (gHitTest(r)) gErase(MouseX, MouseY);
}

void HideMouseXY(int X1, int Y1, int X2, int Y2) {
    TRect r;
    SetRect(X1, Y1, X2, Y2, r);
    HideMouseRect(r);
}

void ShowMouse() {
    if (PointerTracking && !PointerShown) gDraw(MouseX, MouseY);
}

TPointerHold::TPointerHold(const TRect& R) {
    if (!PointerTracking) return;  // a handler's drawing: the pointer is off already
    TRect r;
    SetRect(std::min(R.X1, R.X2), std::min(R.Y1, R.Y2), std::max(R.X1, R.X2), std::max(R.Y1, R.Y2), r);
    if (!gHitTest(r)) return;  // the drawing stays clear of the pointer
    held_ = true;
    wasShown_ = PointerShown;
    gErase(MouseX, MouseY);
    PointerTracking = false;
}

TPointerHold::~TPointerHold() {
    if (!held_) return;
    PointerTracking = true;
    // Hidden already when the hold began: the bracket around it shows it again.
    if (wasShown_) ShowMouse();
}

void MoveMouseTo(int X, int Y) {
    SetFileSection("kemra.ini", "Mouse");
    const std::string mode = UpperCase(GetStr("PlaceMouse", "ANIMATE"));
    if (mode == "NO") return;
    const bool shown = PointerShown;
    int16_t x = MouseX, y = MouseY;
    if (mode == "WARP") {
        if (shown) ErasePointer(x, y);
        MouseX = int16_t(X);
        MouseY = int16_t(Y);
        if (shown) DrawPointer(MouseX, MouseY);
    } else {
        const double sx = MouseX, sy = MouseY, dx = (X - sx) / 49.0, dy = (Y - sy) / 49.0;
        for (int i = 1; i <= 49; ++i) {
            int16_t mx, my;
            GetMouseMotion(mx, my);
            if (mx || my) break;  // the hand on the mouse wins
            int16_t ox = MouseX, oy = MouseY;
            ErasePointer(ox, oy);
            MouseX = int16_t(std::lround(sx + dx * i));
            MouseY = int16_t(std::lround(sy + dy * i));
            DrawPointer(MouseX, MouseY);
            SpeedDelay(7);
        }
        if (!shown) ErasePointer(MouseX, MouseY);
    }
    // The driver's own position follows, so both agree where the pointer is.
    MouseRegs.CX = uint16_t(MouseX);
    MouseRegs.DX = uint16_t(MouseY);
    MouseCall(4);
    LastActivity = Now();
}

// ---- Waiting ----------------------------------------------------------------------------------------------

void ApplyMouseMotion(int16_t DX, int16_t DY) {
    LastActivity = Now();
    HintShown = false;
    gErase(MouseX, MouseY);
    // From the pointer as it is now: a handler run from the wait (a timer, an idle step) may have
    // moved it; the remainder of the motion below a pixel is dropped.
    int32_t subX = MouseX * 8 + DX * MouseSpeed;
    int32_t subY = MouseY * 8 + DY * MouseSpeed;
    subX = std::clamp<int32_t>(subX, PointerLimits.X1 * 8, PointerLimits.X2 * 8);
    subY = std::clamp<int32_t>(subY, PointerLimits.Y1 * 8, PointerLimits.Y2 * 8);
    MouseX = int16_t(subX / 8);
    MouseY = int16_t(subY / 8);
    gDraw(MouseX, MouseY);
}

void WaitForHost(bool Busy) {
    // Nothing is due: give the host its core back until the next tick with work or the next host
    // event. On the virtual clock this is also where a scripted run moves on.
    if (bios::VirtualClock()) bios::Idle();
    else if (!Busy) WaitForWork();
}

uint16_t MouseWait(TPointerProc Erase, TPointerProc Draw, TPointerHitTest HitTest) {
    const TPointerProc oldErase = gErase, oldDraw = gDraw;
    const TPointerHitTest oldHit = gHitTest;
    const bool wasTracking = PointerTracking;
    const bool saverAllowed = gLoopWait;
    gLoopWait = false;
    PointerTracking = true;
    gErase = Erase;
    gDraw = Draw;
    gHitTest = HitTest;
    int16_t wheel = 0;
    // The state noted is the one last read (the press that led here): reading again could swallow
    // a release that is already on its way.
    const uint16_t startButtons = gButtons;
    ShiftState = bios::ShiftFlags();
    TIdleRound idle;
    Draw(MouseX, MouseY);
    // Reads the motion counters and moves the pointer by them; true when it moved.
    auto TakeMotion = [&] {
        int16_t dx = 0, dy = 0;
        GetMouseMotion(dx, dy);
        if (!dx && !dy) return false;
        ApplyMouseMotion(dx, dy);
        return true;
    };
    for (;;) {
        // The end of a scripted run, or work waiting for the top of the loop, unwinds every wait,
        // modal ones too: they see the buttons up.
        if (ScriptEnding() || gLoopRequest) {
            gButtons = 0;
            break;
        }
        bool busy = false;
        if (TakeMotion()) {
            busy = true;
        } else {
            if (gButtons == 0 && TickDiff(Now(), LastActivity) > HintShowTime) {
                if (!HintShown && gHintStep) gHintStep();
                if (saverAllowed && IdleSaver && TickDiff(Now(), LastActivity) > int32_t(IdleSaverDelay)) {
                    ExecScrSaver();
                    busy = true;
                }
            }
            if (RunTimers()) busy = true;
            if (idle.Step()) busy = true;
        }
        GetMouseButtonsWheel(gButtons, wheel);
        if (wheel && ActiveProg && ActiveProg->FocusCtl) ActiveProg->FocusCtl->OnWheel(ActiveProg->FocusCtl, wheel);
        if (gButtons != startButtons || bios::KeyPressed() || bios::ShiftFlags() != ShiftState) break;
        WaitForHost(busy);
    }
    Erase(MouseX, MouseY);
    PointerTracking = wasTracking;
    gErase = oldErase;
    gDraw = oldDraw;
    gHitTest = oldHit;
    LastActivity = Now();
    return gButtons;
}

void PollScreenshotKey() {
    while (bios::KeyPressed()) {
        char key, ext;
        ReadKeyPair(key, ext);
        if (key == 0 && ext == 67) SaveScreenshot();
    }
}

// ---- Dispatch ----------------------------------------------------------------------------------------------------

PCtl CtlAt(PProg Me, int X, int Y, bool AnyEnabled) {
    if (!Me) return nullptr;
    for (PCtl c = Me->Ctls; c; c = c->Next)
        if (c->Visible && (AnyEnabled || c->Enabled) && PointInRect(X, Y, c->Rect)) return c;
    return nullptr;
}

void BringChildrenToFront(PProg P) {
    for (PProg p = P; p && p->Child; p = p->Child) {
        PProg c = p->Child;
        if (c == ActiveProg) continue;
        ActivateWindow(p, false);
        if (p->Child != c) break;  // an "ActivateWin" subscriber closed the child
        ActivateWindow(c, false);
        if (p->Child != c) break;
        if (c->Kind == wkNormal) ZoomRect(p->WinRect, c->WinRect);
    }
}

namespace {
bool CtlOf(PProg p, PCtl ctl) {
    for (PCtl c = p->Ctls; c; c = c->Next)
        if (c == ctl) return true;
    return false;
}
}  // namespace

void DispatchMouse() {
    PProg p = ProgAt(MouseX, MouseY);
    if (!p) {
        // The bare desktop: the secondary button alone (by the [Mouse] Hand setting) opens the main menu.
        if (gButtons == RightButton) ShowMainMenu(MouseX, MouseY);
        return;
    }
    // Activations fire "ActivateWin", whose subscribers may close programs: P is checked after each.
    const uint32_t serial = p->Serial;
    auto gone = [&] { return !ProgAlive(p, serial); };
    if (p->Child) {
        BringChildrenToFront(p);
        if (gone() || (ActiveProg && ActiveProg->Kind == wkNormal && ActiveProg != p)) return;
    }
    if (p->Parent && p != ActiveProg) ActivateWindow(p->Parent, false);
    if (gone()) return;
    if (bios::ShiftFlags() & bios::kAlt) {
        if (p->Look) p->Look->FrameMouse(p, MouseX, MouseY);
        return;
    }
    PCtl ctl = CtlAt(p, MouseX, MouseY, true);
    if (!ctl) {
        if (p != ActiveProg && p->Activatable) ActivateWindow(p, false);
        if (!gone() && p->Look) p->Look->FrameMouse(p, MouseX, MouseY);
        return;
    }
    if (p == ActiveProg) {
        if (p->FocusCtl && p->FocusCtl != ctl && ctl->FocusTarget && ctl->FocusTarget->Enabled) {
            PCtl old = p->FocusCtl;
            p->FocusCtl = ctl->FocusTarget;
            old->OnFocus(old, false);
            p->FocusCtl->OnFocus(p->FocusCtl, true);
        }
    } else {
        if (p->FocusCtl && ctl->FocusTarget && ctl->FocusTarget->Enabled) p->FocusCtl = ctl->FocusTarget;
        if (p->Activatable) ActivateWindow(p, false);
        if (gone() || !CtlOf(p, ctl)) return;
    }
    if (ctl->Enabled) ctl->OnMouse(ctl, MouseX, MouseY);
}

void DispatchKey(char Key, char ExtKey, uint16_t Shift) {
    if (Key == 0 && ExtKey == 67) {
        SaveScreenshot();
        return;
    }
    if (Key != 0 || ExtKey != 0) {
        if (!gByCode) Key = TranslateKey(Key);
        PProg p = ActiveProg;
        if (p) {
            const uint32_t serial = p->Serial;
            if (p->OnKey(p, Key, ExtKey)) return;
            // The program's key handler may have closed it.
            if (!ProgAlive(p, serial)) p = nullptr;
        }
        if (p && p->FocusCtl) {
            PCtl c = p->FocusCtl;
            const uint32_t serial = p->Serial;
            const bool taken = c->OnKey(c, Key, ExtKey);
            if (!taken && ProgAlive(p, serial) && p->FocusCtl) {
                if (Key == 9) StepFocus(p, true);
                else if (Key == 0 && ExtKey == 15) StepFocus(p, false);
                DefaultKeys(p, Key, ExtKey);
            }
        } else if (p) {
            DefaultKeys(p, Key, ExtKey);
        }
    }
    if (Key == 0) FireKeyPress(Key, ExtKey, Shift);
}

void SetFocusCtl(PProg Me, PCtl Ctl) {
    if (!Me) return;
    if (TopProgOver(Me->WinRect) != Me) {
        Me->FocusCtl = Ctl;
        return;
    }
    if (Me->FocusCtl) Me->FocusCtl->OnFocus(Me->FocusCtl, false);
    Me->FocusCtl = Ctl;
    if (Ctl) Ctl->OnFocus(Ctl, true);
}

void PressCtl(PProg Me, PCtl Ctl) {
    if (!Ctl) return;
    if (Me && Me->FocusCtl && Ctl->FocusTarget == Ctl) SetFocusCtl(Me, Ctl);
    Ctl->OnKey(Ctl, ' ', 0);
}

void ShowHelp() {
    PProg p = ActiveProg;
    if (!p) return;
    if (p->HelpCtl) {
        if (p->HelpCtl->Enabled) PressCtl(p, p->HelpCtl);
        return;
    }
    if (PProg help = FindProg("Help")) {
        SendMsg(nullptr, help, "OpenHelp", p->Name);
        ActivateWindow(help, true);
        return;
    }
    RunBuiltIn("Help", PStr(p->Name));
}

void FireKeyPress(char Key, char ExtKey, uint16_t Shift) {
    TKeyPress k;
    k.Key = Key;
    k.ExtKey = ExtKey;
    k.Shift = Shift;
    FireEvent("KeyPress", &k);
}

// ---- The loop
// ---------------------------------------------------------------------------------------------------------

bool EventLoopPass() {
    if (gLoopRequest) {
        void (*request)() = gLoopRequest;
        gLoopRequest = nullptr;
        request();
    }
    ShowWaitingNotices();
    if (ScriptEnding()) return false;
    if (gRedispatch) {
        gRedispatch = false;
        gButtons = gRedispatchButtons;
        DispatchMouse();
        return true;
    }
    gLoopWait = true;
    const uint16_t buttons = MouseWait(ErasePointer, DrawPointer, PointerOverlaps);
    gLoopWait = false;
    if (buttons != 0) DispatchMouse();
    if (ScriptEnding()) return false;
    if (!bios::KeyPressed() && bios::ShiftFlags() == ShiftState) return true;
    char key = 0, ext = 0;
    bool byCode = false;
    if (bios::KeyPressed()) ReadKeyPair(key, ext, &byCode);
    ShiftState = bios::ShiftFlags();
    gByCode = byCode;
    DispatchKey(key, ext, ShiftState);
    gByCode = false;
    return true;
}

[[noreturn]] void EventLoop() {
    while (EventLoopPass()) {}
    // A scripted run has ended: leave as the main menu's exit does, or with code 2 after a failure.
    const std::string error = platform::script::RunError();
    if (!error.empty()) {
        Done();
        std::fprintf(stderr, "kemra: %s\n", error.c_str());
        EndProcess(2);
    }
    ExitShell();
}

}  // namespace kemra
