/*
 * Starts, places and closes programs and keeps their saved window positions. A start links a new
 * record at the head of ProgList and calls its OnInit, from where a window function can place the
 * window and, for a panel, take a strip off WorkArea. CloseProg undoes this and writes the
 * position to WinPosList, which is loaded from and saved to winpos.dat. Handlers run in between
 * and may close the program, so the start functions check ProgAlive with a saved serial before
 * they use the record again.
 */
#include "shell/kernel/Placement.h"

#include <algorithm>
#include <vector>

#include "platform/DosFs.h"
#include "platform/Memory.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Log.h"
#include "shell/kernel/EventLoop.h"
#include "shell/kernel/Messages.h"
#include "shell/kernel/Windows.h"

namespace kemra {

TWinPos* WinPosList = nullptr;

namespace {

const char* const kWinPosFile = "winpos.dat";

TRect ScreenRect() { return TRect{0, 0, MaxX, MaxY}; }

TWinLook* LookOrFallback(PProg Me, std::string_view WinLook, const char* proc, bool nameInCont) {
    TWinLook* l = FindWinLook(WinLook);
    if (l) return l;
    LogError("Kernel", proc, "Requested WinLook not found: " + std::string(WinLook));
    if (nameInCont) LogCont("Using first installed WinLook: " + (WinLooks ? PStr(WinLooks->Name) : std::string()));
    else LogCont("Using first installed WinLook");
    (void)Me;
    return WinLooks;
}

// X1 and Y1 count inwards from the left and top edges. X2 and Y2 are added to the right and bottom
// edges, so they are negative where the frame takes room. A program without a look has no insets.
const TRect& InsetsOf(PProg P) {
    static const TRect none{};
    return P->Look ? P->Look->Insets : none;
}

// A saved size below the program's minimum (MinX and MinY are still the client's here), from an
// older version of the program or a hand-edited winpos.dat, would cut its controls off: the window
// opens at least that large.
TWinPos AtLeastMinimum(PProg Me, TWinPos Pos) {
    Pos.W = std::max(Pos.W, Me->MinX);
    Pos.H = std::max(Pos.H, Me->MinY);
    return Pos;
}

// A name with a saved entry opens there, unless another program of that name is running: then it
// copies that window's size, 21 pixels further right and down. A name without an entry gets a
// random place at its minimum size.
void PlaceNewWindow(PProg Me) {
    if (TWinPos* pos = FindWinPos(PStr(Me->Name))) {
        PProg twin = nullptr;
        for (PProg p = ProgList ? ProgList->Next : nullptr; p; p = p->Next)
            if (p != Me && PStr(p->Name) == PStr(Me->Name)) {
                twin = p;
                break;
            }
        if (twin) {
            const TRect& t = twin->WinRect;
            SetRect(t.X1 + 21, t.Y1 + 21, t.X2 + 21, t.Y2 + 21, Me->WinRect);
        } else {
            ApplyWinPos(Me, AtLeastMinimum(Me, *pos));
        }
    } else {
        TWinPos fresh;
        fresh.Name = PStr(Me->Name);
        fresh.X = int16_t(WorkArea.X1 + Random(WorkArea.X2 - WorkArea.X1 - Me->MinX - 20));
        fresh.Y = int16_t(WorkArea.Y1 + Random(WorkArea.Y2 - WorkArea.Y1 - Me->MinY - 30));
        fresh.W = Me->MinX;
        fresh.H = Me->MinY;
        // Recorded at once, not first at closing, so that a second start of the same program finds
        // an entry and reaches the twin case above.
        AddWinPos(fresh);
        ApplyWinPos(Me, fresh);
    }
    Me->RestoreRect = Me->WinRect;
}

// Only the size comes from the saved entry; the place follows the parent, centred and just below
// its top inset. A parent from 100 to 500 and a width of 200 give X = 300 - 100 - 1 = 199.
void PlaceDialogWindow(PProg Me) {
    PProg parent = Me->Parent;
    TWinPos pos;
    pos.W = Me->MinX;
    pos.H = Me->MinY;
    if (TWinPos* saved = FindWinPos(PStr(Me->Name))) pos = AtLeastMinimum(Me, *saved);
    pos.X = int16_t((parent->WinRect.X1 + parent->WinRect.X2) / 2 - pos.W / 2 - 1);
    pos.Y = int16_t(parent->WinRect.Y1 + InsetsOf(parent).Y1);
    ApplyWinPos(Me, pos);
    Me->RestoreRect = Me->WinRect;
}

// Steps common to the window functions once the window is placed.
void FinishWindow(PProg Me, uint8_t kind, uint8_t Buttons) {
    // The former program loses the focus while it is still the active one. ActiveProg changes
    // before its frame is redrawn, so that the drawing finds Me active.
    if (PProg former = ActiveProg; former && former != Me) {
        if (former->FocusCtl) former->FocusCtl->OnFocus(former->FocusCtl, false);
        ActiveProg = Me;
        if (former->Visible) DrawFrameOnly(former);
    }
    ActiveProg = Me;
    const TRect& in = InsetsOf(Me);
    // Until here MinX and MinY are the client's minimum, which placement needs; from now on they
    // are the window's. A minimum of 200 with insets 4 and -4 becomes 208. Running this twice for
    // a window would add the frame twice.
    Me->MinX = int16_t(Me->MinX + in.X1 - in.X2);
    Me->MinY = int16_t(Me->MinY + in.Y1 - in.Y2);
    Me->Kind = kind;
    Me->Buttons = Buttons;
    Me->ClientBG = 0;
    Me->Activatable = 1;
    Me->Z = int16_t(MaxZ(Me) + 1);
    FitWindow(Me, false);
    UpdateClientRect(Me);
    Me->Look->Attach(Me);
    Me->Look->Layout(Me);
}

void CloseZoom(PProg Me) {
    const TRect& w = Me->WinRect;
    TRect to;
    if (Me->Kind == wkNormal) {
        const int cx = (w.X1 + w.X2) / 2, cy = (w.Y1 + w.Y2) / 2;
        SetRect(cx - 2, cy - 2, cx + 2, cy + 2, to);
    } else if (Me->Side == sdTop) {
        SetRect(w.X1, w.Y1, w.X2, w.Y1 + 4, to);
    } else if (Me->Side == sdBottom) {
        SetRect(w.X1, w.Y2 - 4, w.X2, w.Y2, to);
    } else {
        SetRect(w.X1, w.Y1, w.X1 + 4, w.Y2, to);
    }
    ZoomRect(w, to);
}

// "X Y": two 16-bit decimal numbers separated by one blank.
bool TwoNumbers(const std::string& line, int& a, int& b) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos) return false;
    return ParseInt16(std::string_view(line).substr(0, blank), a) &&
           ParseInt16(std::string_view(line).substr(blank + 1), b);
}

void MovePointerToDefault(PProg p) {
    if (p && p->DefCtl)
        MoveMouseTo((p->DefCtl->Rect.X1 + p->DefCtl->Rect.X2) / 2, (p->DefCtl->Rect.Y1 + p->DefCtl->Rect.Y2) / 2);
}

}  // namespace

// ---- Saved positions -------------------------------------------------------------------------------

void ApplyWinPos(PProg P, const TWinPos& Pos) {
    const TRect& in = InsetsOf(P);
    // W and H are client sizes, so the frame is added on: X = 100, W = 200 and insets 4 and -4
    // give a right edge of 308. The look must be set before, or the frame counts as zero.
    SetRect(Pos.X, Pos.Y, Pos.X + Pos.W + in.X1 - in.X2, Pos.Y + Pos.H + in.Y1 - in.Y2, P->WinRect);
    UpdateClientRect(P);
}

// Inverse of ApplyWinPos: a window from 100 to 308 with insets 4 and -4 gives (308 - 4) - (100 +
// 4) = 200 again. Next is left alone, so an entry in the list can be updated in place.
void StoreWinPos(PProg P, TWinPos& Pos) {
    const TRect& in = InsetsOf(P);
    Pos.Name = PStr(P->Name);
    Pos.X = P->WinRect.X1;
    Pos.Y = P->WinRect.Y1;
    Pos.W = int16_t((P->WinRect.X2 + in.X2) - (P->WinRect.X1 + in.X1));
    Pos.H = int16_t((P->WinRect.Y2 + in.Y2) - (P->WinRect.Y1 + in.Y1));
}

TWinPos* FindWinPos(std::string_view Name) {
    for (TWinPos* p = WinPosList; p; p = p->Next)
        if (p->Name == Name) return p;
    return nullptr;
}

void AddWinPos(const TWinPos& Pos) {
    auto* p = new TWinPos(Pos);
    p->Next = WinPosList;
    WinPosList = p;
}

void FreeWinPos() {
    while (WinPosList) {
        TWinPos* p = WinPosList;
        WinPosList = p->Next;
        delete p;
    }
}

// Adds to the list without clearing it. An entry takes three lines, and blank lines after it are
// skipped. A bad entry is dropped and reading goes on: if a size line is lost, the blank separator
// is taken as the third line and fails to parse, and the next entry is read correctly.
void ParseWinPos(std::string_view Text) {
    std::vector<std::string> lines;
    std::string cur;
    for (char c : Text) {
        if (c == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    // The file lists the entries from the head of the list: adding them in reverse keeps that order.
    std::vector<TWinPos> entries;
    std::size_t i = 0;
    // An entry cut off at the end of the text, with fewer than three lines left, is ignored.
    while (i + 2 < lines.size()) {
        TWinPos p;
        p.Name = lines[i];
        int x, y, w, h;
        const bool ok = !p.Name.empty() && TwoNumbers(lines[i + 1], x, y) && TwoNumbers(lines[i + 2], w, h);
        i += 3;
        while (i < lines.size() && lines[i].empty()) ++i;
        if (!ok) continue;
        p.X = int16_t(x), p.Y = int16_t(y), p.W = int16_t(w), p.H = int16_t(h);
        entries.push_back(p);
    }
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) AddWinPos(*it);
}

void LoadWinPos() {
    FreeWinPos();
    if (!FileExists(kWinPosFile)) return;
    if (auto text = platform::dos::ReadFile(kWinPosFile)) ParseWinPos(*text);
}

std::string WinPosText() {
    std::string out;
    for (TWinPos* p = WinPosList; p; p = p->Next)
        out += p->Name + "\r\n" + std::to_string(p->X) + " " + std::to_string(p->Y) + "\r\n" + std::to_string(p->W) +
               " " + std::to_string(p->H) + "\r\n\r\n";
    return out;
}

// The list is emptied even when the write fails, so positions have to be stored before this call;
// a window closed afterwards lands in a new list.
void SaveWinPos() {
    if (!platform::dos::WriteFileAtomic(kWinPosFile, WinPosText())) {
        LogError("Kernel", "SaveWinPos", "Cannot write winpos.dat");
        LogCont("The old file is kept");
    }
    FreeWinPos();
}

// ---- Starting programs ---------------------------------------------------------------------------------

PProg RunBuiltInInt(std::string_view Name, std::string_view Param, PProg Parent) {
    LogSystem("Kernel", "RunBuiltIn", "Starting built-in program: " + std::string(Name));
    LogCont("Params = " + std::string(Param));
    TBuiltIn* b = FindBuiltIn(Name);
    if (!b) {
        LogError("Kernel", "RunBuiltInInt", "Built-in program not found: " + std::string(Name));
        LogCont("Ignoring start request");
        return nullptr;
    }
    // Started from another program's start or close, this one's memory is none of that program's.
    OthersHeap forCaller;
    const int64_t freeBefore = OwnMemAvail();
    PProg me = NewProgRecord();
    if (!me) {
        LogError("Kernel", "RunBuiltInInt", "Not enough memory to start " + std::string(Name));
        LogCont("Ignoring start request");
        return nullptr;
    }
    AssignPStr(PStr(b->Name), me->Name);
    AssignPStr(Param, me->Param);
    me->Icon = b->Icon;
    me->Parent = Parent;
    if (Parent) Parent->Child = me;
    // Linked before OnInit runs, because OnInit may close the program and CloseProg accepts only
    // records that are on the list.
    me->Next = ProgList;
    ProgList = me;
    // Kept apart from the record: once that is freed it must not be read, and the same address may
    // come to hold another program.
    const uint32_t serial = me->Serial;

    InOnInit = true;
    b->OnInit(me);
    InOnInit = false;
    // The start handler may have closed the program again.
    if (!ProgAlive(me, serial)) return nullptr;

    // The control that OnInit chose keeps the focus only if it is enabled and is its own
    // FocusTarget; otherwise the first such control takes it, or none.
    if (me->FocusCtl && (!me->FocusCtl->Enabled || me->FocusCtl->FocusTarget != me->FocusCtl)) {
        me->FocusCtl = nullptr;
        for (PCtl c = me->Ctls; c; c = c->Next)
            if (c->Enabled && c->FocusTarget == c) {
                me->FocusCtl = c;
                break;
            }
    }
    FullRedraw = true;
    {
        const TPointerHold hold(WorkArea);
        me->OnPaint(me);
        if (ProgAlive(me, serial) && me == ActiveProg && me->FocusCtl) me->FocusCtl->OnFocus(me->FocusCtl, true);
    }
    FullRedraw = false;
    if (!ProgAlive(me, serial)) return nullptr;
    // Taken after the first paint, so that memory allocated in OnInit and OnPaint is included.
    // CloseProg compares what it regains with this figure.
    me->MemUsed = int32_t(freeBefore - OwnMemAvail());
    UpdateExposed();
    return me;
}

void RunBuiltIn(std::string_view Name, std::string_view Param) {
    PProg p = RunBuiltInInt(Name, Param, nullptr);
    if (!p) return;
    // Read before the broadcast, since a handler of OpenWin may close p.
    const uint32_t serial = p->Serial;
    FireEvent("OpenWin", p);
    if (ProgAlive(p, serial)) MovePointerToDefault(p);
}

void RunChild(PProg Me, std::string_view Name, std::string_view Param) {
    if (Me->Child) {
        LogError("Kernel", "RunChild",
                 PStr(Me->Name) + " attemps to run a second child, \"" + std::string(Name) + "\".");
        LogCont("Refusing to do it.");
        return;
    }
    PProg p = RunBuiltInInt(Name, Param, Me);
    if (!p) return;
    const uint32_t serial = p->Serial;
    FireEvent("OpenChildWin", p);
    if (ProgAlive(p, serial)) MovePointerToDefault(p);
}

// The dialog is registered as a built-in just for the start. Its name, "X dialog" for a program X,
// is also the key of its saved size, so different dialogs of one program share one entry.
void RunDialog(PProg Me, TProgProc OnInit, std::string_view Param) {
    if (Me->Child) {
        LogError("Kernel", "RunChild", PStr(Me->Name) + " attemps to run a second child");
        LogCont("Refusing to do it.");
        return;
    }
    const std::string name = PStr(Me->Name) + " dialog";
    RegBuiltIn(name, "", "", OnInit);
    PProg p = RunBuiltInInt(name, Param, Me);
    UnregLastBuiltIn();
    if (!p) return;
    const uint32_t serial = p->Serial;
    FireEvent("OpenChildWin", p);
    if (ProgAlive(p, serial)) MovePointerToDefault(p);
}

// ---- Window functions ----------------------------------------------------------------------------------------

void InitWindow(PProg Me, std::string_view WinLook, uint8_t Buttons) {
    // MinX and MinY must hold the client's minimum before this call. A window with a parent is
    // placed as a dialog.
    Me->Look = LookOrFallback(Me, WinLook, "InitWindow", true);
    if (!Me->Look) return;
    if (Me->Parent) PlaceDialogWindow(Me);
    else PlaceNewWindow(Me);
    FinishWindow(Me, wkNormal, Buttons);
}

void InitPanelWindow(PProg Me, std::string_view WinLook, uint8_t Side, uint8_t Buttons, int16_t Size) {
    Me->Look = LookOrFallback(Me, WinLook, "InitPanelWindow", false);
    if (!Me->Look) return;
    Me->Side = Side;
    TRect r = WorkArea;
    switch (Side) {
        case sdLeft: r.X2 = int16_t(r.X1 + Size); break;
        case sdRight: r.X1 = int16_t(r.X2 - Size); break;
        case sdTop: r.Y2 = int16_t(r.Y1 + Size); break;
        default: r.Y1 = int16_t(r.Y2 - Size); break;
    }
    Me->WinRect = r;
    if (Me->Activatable) {
        if (PProg former = ActiveProg; former && former != Me) {
            if (former->FocusCtl) former->FocusCtl->OnFocus(former->FocusCtl, false);
            ActiveProg = Me;
            if (former->Visible) DrawFrameOnly(former);
        }
        ActiveProg = Me;
    }
    switch (Side) {
        // Rectangles include both edges, so a strip of Size 30 at X1 = 0 covers 0 to 30, which is
        // 31 pixels, and the work area then starts at 31. CloseProg gives back the same 31 as X2 -
        // X1 + 1.
        case sdLeft: WorkArea.X1 = int16_t(WorkArea.X1 + Size + 1); break;
        case sdRight: WorkArea.X2 = int16_t(WorkArea.X2 - Size - 1); break;
        case sdTop: WorkArea.Y1 = int16_t(WorkArea.Y1 + Size + 1); break;
        default: WorkArea.Y2 = int16_t(WorkArea.Y2 - Size - 1); break;
    }
    UpdateClientRect(Me);
    Me->Kind = wkPanel;
    Me->Buttons = Buttons;
    Me->ClientBG = 0;
    Me->Activatable = 0;
    Me->Z = 1;
    Me->Look->Attach(Me);
    Me->Look->Layout(Me);
    OthersHeap moved;  // the windows moved out of the strip repaint
    FitAllWindows(true);
}

void InitChildWindow(PProg Me, std::string_view WinLook, uint8_t Buttons, uint8_t Side) {
    Me->Look = LookOrFallback(Me, WinLook, "InitWindow", true);
    if (!Me->Look) return;
    Me->Side = Side;
    PProg parent = Me->Parent;
    if (parent) {
        TWinPos pos;
        pos.X = int16_t(Side == sdRight ? parent->WinRect.X2 + 1 : parent->WinRect.X1 - Me->MinX - 1);
        pos.Y = int16_t(parent->WinRect.Y1 + InsetsOf(parent).Y1);
        pos.W = Me->MinX;
        pos.H = Me->MinY;
        ApplyWinPos(Me, pos);
        // WorkArea is narrowed for one call, so that the parent is fitted with room left for the
        // child: with a right edge of 639 and a child 101 pixels wide on the right, the parent is
        // fitted to an area ending at 538.
        const TRect saved = WorkArea;
        const int cw = Me->WinRect.X2 - Me->WinRect.X1 + 1;
        if (Side == sdRight) WorkArea.X2 = int16_t(WorkArea.X2 - cw);
        else WorkArea.X1 = int16_t(WorkArea.X1 + cw);
        if (Me->WinRect.Y2 > parent->WinRect.Y2)
            WorkArea.Y2 = int16_t(WorkArea.Y2 - (Me->WinRect.Y2 - parent->WinRect.Y2));
        FitWindow(parent, true);
        WorkArea = saved;
    }
    Me->RestoreRect = Me->WinRect;
    FinishWindow(Me, wkChild, Buttons);
}

// Has no effect once the window is visible. W and H count pixels: X1 = 100, insets 4 and -4 and W
// = 200 give X2 = 307, a client area from 104 to 303.
void SetClientSize(PProg Me, int W, int H) {
    if (Me->Visible) return;
    const TRect& in = InsetsOf(Me);
    Me->WinRect.X2 = int16_t(Me->WinRect.X1 + in.X1 + W - 1 - in.X2);
    Me->WinRect.Y2 = int16_t(Me->WinRect.Y1 + in.Y1 + H - 1 - in.Y2);
    UpdateClientRect(Me);
    FitWindow(Me, false);
}

// ---- Closing ------------------------------------------------------------------------------------------------------

void RequestCloseProg(PProg Me) {
    // An answer other than nullptr refuses the close. CloseProg itself does not ask.
    if (SendMsg(nullptr, Me, "QueryClose", nullptr)) return;
    CloseProg(Me);
}

// Closes nothing and stops at the first program that refuses. The query is a local variable, so a
// program that wants to call Again later must keep the function pointer, not the address it was
// given.
bool ProgsAgreeToClose(void (*Again)()) {
    TCloseQuery q{Again};
    // A program that asks opens its question at the head of the list, ahead of this walk.
    for (PProg p = ProgList; p; p = p->Next)
        if (SendMsg(nullptr, p, "QueryClose", &q)) return false;
    return true;
}

void CloseProg(PProg Me) {
    // The record is looked for before it is read: a program closed already is no record any more.
    PProg* link = &ProgList;
    while (*link && *link != Me) link = &(*link)->Next;
    if (!Me || !*link) {
        LogError("Kernel", "CloseProg", "Program not found");
        LogCont("Ignoring close request");
        return;
    }
    LogSystem("Kernel", "CloseProg", "Terminating program: " + PStr(Me->Name));
    OthersHeap forCaller;  // a child's or a neighbour's close is none of the closing program's memory
    const int64_t freeBefore = OwnMemAvail();
    *link = Me->Next;
    // Off the list before the handlers below run, so a CloseProg for the same program from within
    // one of them is logged and ignored.
    Me->Next = nullptr;
    if (ActiveProg == Me) ActiveProg = nullptr;

    FireEvent("CloseWin", Me);
    const bool hasWindow = Me->Kind != wkNone && Me->Look;
    if (hasWindow) {
        if (TWinPos* pos = FindWinPos(PStr(Me->Name))) {
            StoreWinPos(Me, *pos);
        } else {
            TWinPos p;
            StoreWinPos(Me, p);
            AddWinPos(p);
        }
    }
    Me->OnClose(Me);
    if (PProg child = Me->Child) {
        // Both links are cut first. Otherwise the child's CloseProg would take Me as the next
        // window and activate a program that is closing.
        child->Parent = nullptr;
        Me->Child = nullptr;
        CloseProg(child);
    }
    // Comes after OnClose, so only subscriptions that the program did not remove itself are logged
    // as lost.
    RemoveAllProgEvents(Me);
    if (hasWindow && Me->Visible) {
        // Off the list already: the windows below repaint without it.
        Me->Visible = 0;
        OthersHeap repaint;
        RemoveFromScreen(Me);
        CloseZoom(Me);
    }
    if (Me->Kind == wkPanel) {
        // Exactly the strip the panel holds (what InitPanelWindow or a drag took).
        const int w = Me->WinRect.X2 - Me->WinRect.X1 + 1, h = Me->WinRect.Y2 - Me->WinRect.Y1 + 1;
        switch (Me->Side) {
            case sdLeft: WorkArea.X1 = int16_t(WorkArea.X1 - w); break;
            case sdRight: WorkArea.X2 = int16_t(WorkArea.X2 + w); break;
            case sdTop: WorkArea.Y1 = int16_t(WorkArea.Y1 - h); break;
            default: WorkArea.Y2 = int16_t(WorkArea.Y2 + h); break;
        }
    }
    FreePStr(Me->Name, "Kernel - CloseProg (name)");
    FreePStr(Me->WinTitle, "Kernel - CloseProg (wintitle)");
    FreePStr(Me->Param, "Kernel - CloseProg (param)");
    // The earlier value is put back because a program can be closed from within a start handler,
    // where InOnInit is already true.
    const bool wasInit = InOnInit;
    InOnInit = true;
    while (PCtl c = Me->Ctls) {
        Me->Ctls = c->Next;
        c->OnDestroy(c);
        FreeCtlRecord(c);
    }
    InOnInit = wasInit;
    if (hasWindow && Me->Look->Detach) Me->Look->Detach(Me);
    PProg next = nullptr;
    if (PProg parent = Me->Parent) {
        parent->Child = nullptr;
        next = parent;
    }
    const int32_t memUsed = Me->MemUsed;
    FreeProgRecord(Me);
    if (!next) next = TopActivatableOver(ScreenRect());
    // The close of a child above may have activated a window already; ActivateWindow starts here
    // from no active program.
    ActiveProg = nullptr;
    if (next) {
        OthersHeap activation;
        ActivateWindow(next, false);
    }
    // Sent also when no window is left to activate; handlers then get nullptr as Data.
    FireEvent("ActivateWin", ActiveProg);
    const int64_t regained = OwnMemAvail() - freeBefore;
    if (regained == memUsed) LogDebug("Kernel", "CloseProg", "Memory freed correctly");
    else
        LogError("Kernel", "CloseProg",
                 "Used memory = " + std::to_string(memUsed) + ", freed memory = " + std::to_string(regained));
}

}  // namespace kemra
