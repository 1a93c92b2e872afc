/*
 * Holds the kernel's lists of built-ins, window looks, screen savers and running programs, plus
 * the colour scheme and the records of a program's controls. Registration puts a node at the head
 * of its list and lookups walk from there, so the newest of several equal names is found. Registry
 * nodes come from new, while program and control records are constructed inside GetMem blocks and
 * must go back through their own free functions. CreateCtl links a control into its owner;
 * NewProgRecord leaves the linking into ProgList to its caller.
 */
#include "shell/kernel/Programs.h"

#include <new>

#include "platform/Memory.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Pic.h"

namespace kemra {

PProg ProgList = nullptr;
PProg ActiveProg = nullptr;
TRect WorkArea;
bool FullRedraw = false;
bool InOnInit = false;
TFontImage DefaultFont;
TBuiltIn* BuiltIns = nullptr;
TWinLook* WinLooks = nullptr;
TScrSaver* ScrSavers = nullptr;
uint8_t WinBGMode = bgSolid;

// The starting values repeat the defaults in the ReadSchemeColors table; change both together.
uint8_t WindowBG = 7, WindowDarkBG = 17, ActWinLightPlus = 15, ActWinDarkPlus = 8, Face3D = 7, Light3D = 15, Dark3D = 8,
        Act3D = 18, ActLight3D = 15, ActDark3D = 1, Text = 224, TextDisabled = 8, TextComment = 15, TextActive = 224,
        Accent = 9, Accent2 = 18, Lines = 9, Lines2 = 18, Disabled = 8, Disabled2 = 17, EditBG = 15, EditDark = 17,
        EditDarker = 224, EditFont = 224, EditSel = 18, EditSelFont = 224, ListBG = 3, ListDark = 150, ListDarker = 224,
        ListFont = 15, ListSel = 18, ListSelFont = 15, Static = 15;

// The fallback given to GetInt is the table's fixed default, not the variable's present value, so
// colours of a scheme read earlier do not leak into the next one.
void ReadSchemeColors() {
    struct Entry {
        const char* key;
        uint8_t* var;
        int def;
    };
    static const Entry entries[] = {
        {"WindowBG", &WindowBG, 7},
        {"WindowDarkBG", &WindowDarkBG, 17},
        {"ActWinLightPlus", &ActWinLightPlus, 15},
        {"ActWinDarkPlus", &ActWinDarkPlus, 8},
        {"3DFace", &Face3D, 7},
        {"3DLight", &Light3D, 15},
        {"3DDark", &Dark3D, 8},
        {"3DAct", &Act3D, 18},
        {"3DActLight", &ActLight3D, 15},
        {"3DActDark", &ActDark3D, 1},
        {"Text", &Text, 224},
        {"TextDisabled", &TextDisabled, 8},
        {"TextComment", &TextComment, 15},
        {"TextActive", &TextActive, 224},
        {"Accent", &Accent, 9},
        {"Accent2", &Accent2, 18},
        {"Lines", &Lines, 9},
        {"Lines2", &Lines2, 18},
        {"Disabled", &Disabled, 8},
        {"Disabled2", &Disabled2, 17},
        {"EditBG", &EditBG, 15},
        {"EditDark", &EditDark, 17},
        {"EditDarker", &EditDarker, 224},
        {"EditFont", &EditFont, 224},
        {"EditSel", &EditSel, 18},
        {"EditSelFont", &EditSelFont, 224},
        {"ListBG", &ListBG, 3},
        {"ListDark", &ListDark, 150},
        {"ListDarker", &ListDarker, 224},
        {"ListFont", &ListFont, 15},
        {"ListSel", &ListSel, 18},
        {"ListSelFont", &ListSelFont, 15},
        {"Static", &Static, 15},
    };
    SetSection("Colors");
    // The cast keeps the low eight bits: 300 in the file becomes 44, and -1 becomes 255.
    for (const Entry& e : entries) *e.var = uint8_t(GetInt(e.key, e.def));
}

namespace {

// Incremented before use, so the first record gets 1 and 0 stays the value of a TProg that
// NewProgRecord did not number.
uint32_t gSerial = 0;

// Used for built-ins and screen savers; FindWinLook and FindProg compare names exactly.
bool SameNoCase(std::string_view a, std::string_view b) { return UpperCase(a) == UpperCase(b); }

}  // namespace

// ---- Built-in programs -----------------------------------------------------------------------------

void RegBuiltIn(std::string_view Name, std::string_view Title, std::string_view IconFile, TProgProc OnInit) {
    auto* b = new TBuiltIn;
    AssignPStr(Name, b->Name);
    AssignPStr(Title, b->Title);
    b->OnInit = OnInit;
    // Without a file name Icon stays null, which FreeBuiltIn tests for.
    if (!IconFile.empty()) LoadBMP(std::string(IconFile), b->Icon);
    // A second registration of a name hides the first; UnregLastBuiltIn pops the second and the
    // first is found again.
    b->Next = BuiltIns;
    BuiltIns = b;
    LogSystem("Kernel", "RegBuiltIn", "Built-in app registered: " + std::string(Name));
}

TBuiltIn* FindBuiltIn(std::string_view Name) {
    for (TBuiltIn* b = BuiltIns; b; b = b->Next)
        if (SameNoCase(PStr(b->Name), Name)) return b;
    return nullptr;
}

namespace {
// The node must already be off the list. Its picture goes too, so no program may still draw
// through an Icon that shares it.
void FreeBuiltIn(TBuiltIn* b) {
    FreePStr(b->Name, "Kernel - FreeBuiltIn (name)");
    FreePStr(b->Title, "Kernel - FreeBuiltIn (title)");
    if (b->Icon) FreePicture(b->Icon);
    delete b;
}
}  // namespace

void UnregLastBuiltIn() {
    TBuiltIn* b = BuiltIns;
    if (!b) return;
    BuiltIns = b->Next;
    FreeBuiltIn(b);
}

void FreeAllBuiltIns() {
    while (BuiltIns) UnregLastBuiltIn();
}

// ---- Window looks ------------------------------------------------------------------------------------

void RegWinLook(const TWinLook& Look) {
    auto* l = new TWinLook(Look);
    // The struct copy also copied the caller's Name pointer. Clearing it before AssignPStr gives
    // the node a string of its own, which FreeAllWinLooks can free without touching the caller's.
    l->Name = nullptr;
    AssignPStr(PStr(Look.Name), l->Name);
    l->Next = WinLooks;
    WinLooks = l;
    LogSystem("Kernel", "RegWinLook", "New WinLook registered: " + PStr(l->Name));
}

TWinLook* FindWinLook(std::string_view Name) {
    for (TWinLook* l = WinLooks; l; l = l->Next)
        if (PStr(l->Name) == Name) return l;
    return nullptr;
}

void FreeAllWinLooks() {
    while (WinLooks) {
        TWinLook* l = WinLooks;
        // Next has to be read before the node is deleted.
        WinLooks = l->Next;
        FreePStr(l->Name, "Kernel - FreeAllWinLooks");
        delete l;
    }
}

// ---- Screen savers -------------------------------------------------------------------------------------

void RegScrSaver(std::string_view Name, void (*Start)(), void (*Step)()) {
    LogSystem("Kernel", "RegScrSaver", "Registering screensaver: " + std::string(Name));
    auto* s = new TScrSaver;
    AssignPStr(Name, s->Name);
    s->Start = Start;
    s->Step = Step;
    s->Next = ScrSavers;
    ScrSavers = s;
}

TScrSaver* FindScrSaver(std::string_view Name) {
    for (TScrSaver* s = ScrSavers; s; s = s->Next)
        if (SameNoCase(PStr(s->Name), Name)) return s;
    return nullptr;
}

void FreeAllScrSavers() {
    while (ScrSavers) {
        TScrSaver* s = ScrSavers;
        ScrSavers = s->Next;
        FreePStr(s->Name, "Kernel - FreeAllScrSavers");
        delete s;
    }
}

// ---- Running programs ------------------------------------------------------------------------------------

PProg FindProg(std::string_view Name) {
    for (PProg p = ProgList; p; p = p->Next)
        if (PStr(p->Name) == Name) return p;
    return nullptr;
}

// P is only compared as an address, never dereferenced, so it may point to a freed record. If a
// caller holds serial 5 and the heap has since given that address to a program with serial 9, the
// result is false.
bool ProgAlive(PProg P, uint32_t Serial) {
    for (PProg p = ProgList; p; p = p->Next)
        if (p == P) return p->Serial == Serial;
    return false;
}

// The handlers get do-nothing defaults, so a program may set just those it needs and the rest stay
// callable. A failed allocation uses up no serial and logs nothing.
PProg NewProgRecord() {
    void* mem = platform::mem::GetMem(sizeof(TProg));
    if (!mem) return nullptr;
    PProg p = new (mem) TProg;
    p->Serial = ++gSerial;
    p->OnPaint = EmptyProc;
    p->OnIdle = EmptyProc;
    p->OnClose = EmptyProc;
    p->OnMessage = EmptyMessage;
    p->OnKey = EmptyProgKey;
    return p;
}

// Neither unlinks P from ProgList nor frees its controls; both must be done before.
void FreeProgRecord(PProg P) {
    if (!P) return;
    P->~TProg();
    platform::mem::FreeMem(P, sizeof(TProg));
}

// ---- Controls ----------------------------------------------------------------------------------------------

PCtl CreateCtl(PProg Me) {
    void* mem = platform::mem::GetMem(sizeof(TCtl));
    if (!mem) {
        LogError("Kernel", "CreateCtl", "Not enough memory");
        return nullptr;
    }
    PCtl c = new (mem) TCtl;
    SetRect(1, 1, 2, 2, c->Rect);
    // Only a starting value: controls of the active program or of a panel begin as exposed.
    c->Exposed = (Me == ActiveProg || Me->Kind == wkPanel) ? 1 : 0;
    AssignPStr("", c->Hint);
    c->FocusTarget = c;
    c->Owner = Me;
    c->OnMouse = EmptyCtlMouse;
    c->OnKey = EmptyCtlKey;
    c->OnFocus = DrawFocusFrame;
    c->OnHint = EmptyCtlProc;
    c->OnWheel = EmptyCtlWheel;
    c->OnDestroy = EmptyCtlProc;
    c->Next = Me->Ctls;
    Me->Ctls = c;
    // Each new control takes the focus field, so the last one created holds it unless the program
    // sets another. OnFocus is not called here.
    Me->FocusCtl = c;
    return c;
}

// Does not unlink the control, call OnDestroy or touch KindData; DestroyCtl does the first two
// beforehand.
void FreeCtlRecord(PCtl Ctl) {
    if (Ctl->Hint) FreePStr(Ctl->Hint, "Kernel - CloseProg (control hint)");
    Ctl->~TCtl();
    platform::mem::FreeMem(Ctl, sizeof(TCtl));
}

void DestroyCtl(PProg Me, PCtl Ctl) {
    if (!Me || !Ctl) return;
    // Walking the links rather than the nodes lets one assignment unlink the head or a later
    // control alike. A control not on Me's list is left alone, and its OnDestroy is not called.
    for (PCtl* link = &Me->Ctls; *link; link = &(*link)->Next) {
        if (*link == Ctl) {
            *link = Ctl->Next;
            // The program's fields never keep a freed control: the kernel itself reads them.
            for (PCtl* field : {&Me->FocusCtl, &Me->DefCtl, &Me->CancelCtl, &Me->HelpCtl})
                if (*field == Ctl) *field = nullptr;
            // Runs after unlinking but before freeing: the handler can still read the record, yet
            // no longer meets it in Me->Ctls. A FocusTarget or Master in another control that
            // names it is not cleared.
            Ctl->OnDestroy(Ctl);
            FreeCtlRecord(Ctl);
            return;
        }
    }
}

// ---- Default procedures ---------------------------------------------------------------------------------------

void EmptyProc(PProg) {}
void EmptyNotify(void*, void*) {}
void* EmptyMessage(PProg, PProg, std::string_view, void*) { return nullptr; }
bool EmptyProgKey(PProg, char, char) { return false; }
bool EmptyCtlKey(PCtl, char, char) { return false; }
void EmptyCtlMouse(PCtl, int16_t, int16_t) {}
void EmptyCtlProc(PCtl) {}
void EmptyCtlWheel(PCtl, int16_t) {}

// The focus ring is two pixels wide and lies wholly outside Rect. For a Rect of 10,10 to 50,20 the
// inner frame is 9,9 to 51,21 and the outer one 8,8 to 52,22.
void DrawFocusFrame(PCtl Ctl, bool Focused) {
    const TRect& r = Ctl->Rect;
    if (Focused) {
        if (WinBGMode == bgMetal) BlendFrame3D(r.X1 - 2, r.Y1 - 2, r.X2 + 2, r.Y2 + 2, Accent, Accent, 40);
        else Rectangle(r.X1 - 2, r.Y1 - 2, r.X2 + 2, r.Y2 + 2, Accent2);
        Rectangle(r.X1 - 1, r.Y1 - 1, r.X2 + 1, r.Y2 + 1, Accent);
        return;
    }
    if (WinBGMode == bgSolid) {
        // Takes the background from the first pixel left of the outer frame (7,10 in that
        // example), so that pixel must show plain background, not a neighbouring control.
        const uint32_t bg = GetPixel(r.X1 - 3, r.Y1);
        Rectangle(r.X1 - 2, r.Y1 - 2, r.X2 + 2, r.Y2 + 2, bg);
        Rectangle(r.X1 - 1, r.Y1 - 1, r.X2 + 1, r.Y2 + 1, bg);
        return;
    }
    // A textured background has no single colour to draw with, so four strips are repainted. The
    // top and bottom ones span the full width and include the corners; the side ones cover just Y1
    // to Y2, so none overlap.
    auto patch = WinBGMode == bgMetal ? MetalPatch : StripedPatch;
    patch(r.X1 - 2, r.Y1 - 2, r.X2 + 2, r.Y1 - 1, 2);
    patch(r.X1 - 2, r.Y2 + 1, r.X2 + 2, r.Y2 + 2, 2);
    patch(r.X1 - 2, r.Y1, r.X1 - 1, r.Y2, 0);
    patch(r.X2 + 1, r.Y1, r.X2 + 2, r.Y2, 1);
}

// Fills Rect itself with background, wiping the control's face; the ring outside Rect is removed
// by DrawFocusFrame with Focused false.
void EraseFocusFrame(PCtl Ctl) {
    const TRect& r = Ctl->Rect;
    if (WinBGMode == bgSolid) Bar(r.X1, r.Y1, r.X2, r.Y2, GetPixel(r.X1 - 3, r.Y1));
    else if (WinBGMode == bgMetal) MetalPatch(r.X1, r.Y1, r.X2, r.Y2, 2);
    else StripedPatch(r.X1, r.Y1, r.X2, r.Y2, 2);
}

}  // namespace kemra
