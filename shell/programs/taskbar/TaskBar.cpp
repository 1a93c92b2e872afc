/*
 * Keeps a table of window buttons in step with the kernel's program list and lays it out on a
 * docked panel between the start button and the clocks. OnInit reads the settings, hooks the event
 * handlers, builds the controls and picks up the windows already open; after that, window, key and
 * timer events drive the changes. The shared state is the TTaskBarData record hung on the program,
 * with its used entries packed at the front in display order. Handlers change the table or the
 * latch and then either redraw one button or repaint the panel, where OnPaint works out the
 * positions afresh. OnClose unhooks the handlers before it frees the record they work on.
 */
#include "shell/programs/taskbar/TaskBar.h"

#include <string_view>
#include <vector>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/kernel/ProgData.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/Clock.h"
#include "shell/controls/TimerCtl.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Fonts.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"

namespace kemra {

using namespace platform::literals;

namespace {

// Loaded by this path but released in OnClose by the bare file name, so a rename has to be made in
// both places.
constexpr const char* kStartPicture = "pic\\i_kemra.bmp";
// The union of the six bits SwitchMaskOf can return. Other bits of the shift word are dropped, so
// that "no modifier held" compares equal to 0.
constexpr uint16_t kModifierMask = 0x0F03;

// Valid only between NewProgData in OnInit and FreeProgData in OnClose.
TTaskBarData& D(PProg Me) { return *static_cast<TTaskBarData*>(Me->Data); }

// Weekday names by the DOS day of week (0 = Sunday).
const std::string& ShortWeekday(int dow) {
    static const std::string names[7] = {"Нд"_cp866.str(), "Пн"_cp866.str(), "Вт"_cp866.str(), "Ср"_cp866.str(),
                                         "Чт"_cp866.str(), "Пт"_cp866.str(), "Сб"_cp866.str()};
    return names[dow % 7];
}
const std::string& LongWeekday(int dow) {
    // The i in these names is the Latin letter, because code page 866 has no Cyrillic one.
    static const std::string names[7] = {"Недiля"_cp866.str(), "Понедiлок"_cp866.str(), "Вiвторок"_cp866.str(),
                                         "Середа"_cp866.str(), "Четвер"_cp866.str(),    "П'ятниця"_cp866.str(),
                                         "Субота"_cp866.str()};
    return names[dow % 7];
}

// Pads to two digits: 5 gives "05", 12 stays "12".
std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The carriage return starts the label's second line: a double-height bar shows "14:05:09", then
// "Пн 28.12" below it. DateText must be filled before the first call.
std::string ClockText(const TTaskBarData& d, const platform::dos::DateTime& t) {
    std::string s = Two(t.Hour) + ":" + Two(t.Minute);
    if (d.ClockShowSeconds) s += ":" + Two(t.Second);
    if (d.DoubleHeight) s += "\r" + d.DateText;
    return s;
}

// ---- Entries -------------------------------------------------------------------------------------

int EntryOf(const TTaskBarData& d, PProg P) {
    // Slots from Count upwards are empty and must not be matched, so the scan stops at Count.
    for (int i = 0; i < d.Count; ++i)
        if (d.Buttons[i].Prog == P) return i;
    return -1;
}

// Index of the latched button, or -1 when no button is down, as after activating a window that
// found the table full.
int LastDown(const TTaskBarData& d) {
    for (int i = d.Count - 1; i >= 0; --i)
        if (d.Buttons[i].Down) return i;
    return -1;
}

// A child window gets no button of its own; OnActivateWin latches the button of its topmost parent
// instead.
bool WantsButton(PProg P) { return P->Kind == wkNormal && P->Activatable && !P->Parent; }

void OnButtonClick(PProg Me, PCtl Sender);

// A button for P at the end of the table; false (and a log line) when the table is full.
bool AppendEntry(PProg Me, PProg P) {
    TTaskBarData& d = D(Me);
    if (d.Count >= kTaskBarButtons) {
        LogDebug("TaskBar", "AppendEntry", "No room for a button of " + PStr(P->Name));
        LogCont("The bar holds " + std::to_string(kTaskBarButtons) + " buttons");
        return false;
    }
    // The click handler receives only the control, so OnButtonClick finds the entry again by
    // comparing pointers.
    PCtl b = Button_Create(Me, PStr(P->WinTitle), P->Icon ? PartImage(P->Icon) : nullptr, d.ButtonStyle, OnButtonClick);
    if (!b) return false;
    // Drawing is left to the repaint that follows once the whole table is settled.
    b->AutoRedraw = 0;
    ReassignPStr(PStr(P->WinTitle), b->Hint);
    d.Buttons[d.Count++] = TTaskBarButton{P, b, false};
    Me->FocusCtl = nullptr;
    return true;
}

// Buttons for the normal windows that have none, oldest first, while the table has room.
void AppendMissing(PProg Me) {
    // ProgList starts with the newest program, so the candidates are gathered first and then
    // walked backwards to put the oldest leftmost.
    std::vector<PProg> open;
    for (PProg p = ProgList; p; p = p->Next)
        if (WantsButton(p) && EntryOf(D(Me), p) < 0) open.push_back(p);
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (!AppendEntry(Me, *it)) break;
}

void ReleaseButton(PProg Me) {
    TTaskBarData& d = D(Me);
    const int i = LastDown(d);
    // Nothing latched is a normal case, for instance when the active window has no button.
    if (i < 0) return;
    d.Buttons[i].Button->AutoRedraw = 1;
    Button_SetDown(d.Buttons[i].Button, 0);
    d.Buttons[i].Down = false;
}

// Latches entry i without releasing another one; callers that move the latch call ReleaseButton
// first. Redraw is false where a RepaintWindow follows and would draw the button anyway.
void PressButton(PProg Me, int i, bool Redraw) {
    TTaskBarButton& e = D(Me).Buttons[i];
    e.Down = true;
    e.Button->AutoRedraw = Redraw ? 1 : 0;
    Button_SetDown(e.Button, 1);
}

// Brings entry i's window to the front, out of its button when it was minimised.
void ShowEntry(PProg Me, int i) {
    // A copy, not a reference: activation runs handlers that may shift the table, and the code
    // below still needs this entry's program.
    TTaskBarButton e = D(Me).Buttons[i];
    if (!e.Prog->Visible) {
        ZoomRect(e.Button->Rect, e.Prog->WinRect);
        ActivateWindow(e.Prog, true);
    } else {
        ActivateWindow(e.Prog, false);
    }
    if (e.Prog->Child) BringChildrenToFront(e.Prog);
}

// ---- The layout indicator --------------------------------------------------------------------------

void DrawLanguage(PProg Me) {
    TTaskBarData& d = D(Me);
    PCtl box = d.LanguageBox;
    if (!box || !CtlMayDraw(box)) return;
    // Each path from here must reach the ShowMouse at the end; a return in between would leave the
    // pointer hidden.
    HideMouseCtl(box);
    const TRect& r = box->Rect;
    DrawWinBG(r.X1, r.Y1, r.X2, r.Y2, false, false);
    const int h = r.Y2 - r.Y1;
    // The layout index may lie beyond the flag array or its picture may not exist; both give
    // nullptr, and the layout's name is drawn instead.
    const PImage flag = CurLayout < d.Flags.size() ? d.Flags[CurLayout] : nullptr;
    if (d.LanguageMode == tlFlag && flag) {
        PutImageT(r.X1 + 7, r.Y1 + (h - 16) / 2, flag);
    } else if (!DefaultFont.empty()) {
        DefaultFontScope font;
        OutText(r.X1 + 9, r.Y1 + (h - FontHeight(DefaultFont)) / 2 + 1, Text, KeybLayouts[CurLayout].Name);
    }
    ShowMouse();
}

// ---- Slots ----------------------------------------------------------------------------------------

void OnPaint(PProg Me) {
    TTaskBarData& d = D(Me);
    const TRect& cr = Me->ClientRect;
    const int W = cr.X2 - cr.X1, H = cr.Y2 - cr.Y1;
    // R is the width already taken at the right edge. It grows with each control present, so the
    // clocks and the indicator close up when one is switched off.
    int R = 0;
    if (d.ClockLabel) {
        DefaultFontScope font;
        // A fixed sample is measured rather than the current time, so the width does not change as
        // the digits do. On the double-height bar the date line sets the width.
        const char* sample = d.DoubleHeight ? " AA 00.00 " : d.ClockShowSeconds ? " 00:00:00 " : " 00:00 ";
        R = TextWidth(sample) + 8;
        Label_Paint(d.ClockLabel, W - R + 1, 0, W);
    }
    if (d.AnalogClock) {
        // The dial is square: its width is the height left after the inset.
        const int S = H - d.Inset;
        Clock_Paint(d.AnalogClock, W - R - S, 0, W - R);
        R += S + 1;
    }
    if (d.LanguageBox) {
        R += 30;
        PaintBox_Paint(d.LanguageBox, W - R + 1, 0, W - R + 30, H - d.Inset);
        DrawLanguage(Me);
    }
    // Only the strip left of the clocks and the indicator is filled, before the buttons are
    // painted over it.
    const TRect rest{cr.X1, cr.Y1, int16_t(cr.X2 - R), cr.Y2};
    if (d.Transparent) FillDesktop(rest);
    else DrawWinDarkBG(rest.X1, rest.Y1, rest.X2, rest.Y2);
    const int BW = Button_GetWidth(d.StartButton);
    Button_Paint(d.StartButton, 0, 0, BW - 1);
    if (d.Count == 0) return;
    // A is the room for window buttons. With W = 640, BW = 60 and R = 0 it is 571: twelve buttons
    // get 571 / 12 = 47 pixels each, while three could have 190 but stop at a ButtonWidth of 120
    // in fixed mode.
    const int A = W - BW - R - 9;
    const int E = d.WidthMode == twFixed ? std::min<int>(d.ButtonWidth, A / d.Count) : A / d.Count;
    int X0 = BW + 10;
    // Half of the unused room goes to the left: three buttons of 120 in 571 pixels move right by
    // (571 - 360) / 2 = 105.
    if (d.Centered) X0 += (A - E * d.Count) / 2;
    for (int i = 0; i < d.Count; ++i) Button_Paint(d.Buttons[i].Button, X0 + i * E, 0, X0 + (i + 1) * E - 2);
}

// Declared ahead because OnClose has to name the same functions that OnInit hooked.
bool OnOpenWin(PProg Me, void* Data);
bool OnCloseWin(PProg Me, void* Data);
bool OnActivateWin(PProg Me, void* Data);
bool OnMinimizeWin(PProg Me, void* Data);
bool OnKeyPress(PProg Me, void* Data);
bool OnRenameWin(PProg Me, void* Data);

void OnClose(PProg Me) {
    if (!Me->Data) return;
    TTaskBarData& d = D(Me);
    RemoveEventFunc(OnOpenWin, Me);
    RemoveEventFunc(OnCloseWin, Me);
    RemoveEventFunc(OnActivateWin, Me);
    RemoveEventFunc(OnMinimizeWin, Me);
    RemoveEventFunc(OnKeyPress, Me);
    RemoveEventFunc(OnRenameWin, Me);
    FreeRes("i_kemra.bmp");
    // Flags are loaded only in this mode. The null check skips layouts without a picture, so each
    // release matches a load.
    if (d.LanguageMode == tlFlag)
        for (std::size_t i = 0; i <= LayoutCount && i < d.Flags.size(); ++i)
            if (d.Flags[i]) FreeRes(KeybLayouts[i].Name + ".bmp");
    FreeProgData<TTaskBarData>(Me);
}

// ---- Event handlers: nothing happens while a program's start handler runs ---------------------------

bool OnOpenWin(PProg Me, void* Data) {
    if (InOnInit) return false;
    PProg p = static_cast<PProg>(Data);
    // The old latch goes even if the new window gets no button; the bar then shows none pressed.
    ReleaseButton(Me);
    if (p && WantsButton(p) && EntryOf(D(Me), p) < 0 && AppendEntry(Me, p)) {
        TTaskBarData& d = D(Me);
        d.Buttons[d.Count - 1].Button->Exposed = 1;
        PressButton(Me, d.Count - 1, false);
    }
    RepaintWindow(Me);
    return false;
}

bool OnCloseWin(PProg Me, void* Data) {
    PProg p = static_cast<PProg>(Data);
    // A closing child leaves the table alone, since its parent still owns the button.
    if (InOnInit || !p || p->Parent) return false;
    TTaskBarData& d = D(Me);
    const int i = EntryOf(d, p);
    if (i >= 0) {
        DestroyCtl(Me, d.Buttons[i].Button);
        // Closes the gap to keep the entries packed and in order: with four entries and i = 1,
        // entries 2 and 3 move to 1 and 2, and slot 3 is cleared.
        for (int j = i; j + 1 < d.Count; ++j) d.Buttons[j] = d.Buttons[j + 1];
        d.Buttons[--d.Count] = TTaskBarButton{};
        // A window that found the table full gets the place that came free.
        AppendMissing(Me);
        for (int j = 0; j < d.Count; ++j) d.Buttons[j].Button->Exposed = 1;
    }
    // The closed window's latch went with its entry, so the window active now is latched here
    // unless it already is.
    if (ActiveProg) {
        const int a = EntryOf(d, ActiveProg);
        if (a >= 0 && !d.Buttons[a].Down) PressButton(Me, a, false);
    }
    RepaintWindow(Me);
    return false;
}

bool OnActivateWin(PProg Me, void* Data) {
    if (InOnInit) return false;
    ReleaseButton(Me);
    PProg p = static_cast<PProg>(Data);
    while (p && p->Parent) p = p->Parent;
    // With no program given the bar simply stays without a latched button.
    if (p) {
        const int i = EntryOf(D(Me), p);
        if (i >= 0) PressButton(Me, i, true);
    }
    return false;
}

bool OnMinimizeWin(PProg Me, void* Data) {
    if (InOnInit) return false;
    PProg p = static_cast<PProg>(Data);
    // Windows without a button get no zoom, as there is no rectangle to shrink into.
    const int i = EntryOf(D(Me), p);
    if (i >= 0) ZoomRect(p->WinRect, D(Me).Buttons[i].Button->Rect);
    return false;
}

bool OnRenameWin(PProg Me, void* Data) {
    if (InOnInit) return false;
    PProg p = static_cast<PProg>(Data);
    TTaskBarData& d = D(Me);
    for (int i = 0; i < d.Count; ++i) {
        if (d.Buttons[i].Prog != p) continue;
        PCtl b = d.Buttons[i].Button;
        // No repaint of the panel follows here, so the button has to draw its new caption itself.
        b->AutoRedraw = 1;
        Button_SetCaptionPic(b, PStr(p->WinTitle), p->Icon ? PartImage(p->Icon) : nullptr);
        ReassignPStr(PStr(p->WinTitle), b->Hint);
    }
    return false;
}

void SwitchLayout(PProg Me) {
    // LayoutCount is the highest index, not the number of layouts: with 2 the order is 0, 1, 2, 0.
    CurLayout = CurLayout >= LayoutCount ? 0 : uint16_t(CurLayout + 1);
    if (D(Me).LanguageMode != tlNone) DrawLanguage(Me);
}

bool OnKeyPress(PProg Me, void* Data) {
    if (InOnInit || !Data) return false;
    const TKeyPress& k = *static_cast<const TKeyPress*>(Data);
    TTaskBarData& d = D(Me);
    const uint16_t held = k.Shift & kModifierMask;
    // An event with neither key code reports only a change of modifiers. The switch is armed once
    // the whole combination is held and happens when everything is released: for mask 0x0102 the
    // words 0x0100, 0x0102, 0x0100, 0 switch once.
    if (k.Key == 0 && k.ExtKey == 0) {
        // No switching key set means no switching (not a switch at every release of every key).
        if (d.SwitchMask != 0 && (k.Shift & d.SwitchMask) == d.SwitchMask) d.SwitchArmed = true;
        // A modifier added to the full combination makes the word larger, as 0x0202 is above
        // 0x0200, and cancels the switch. Releasing part of the combination makes it smaller and
        // keeps it armed.
        if (held > d.SwitchMask) d.SwitchArmed = false;
        if (held == 0 && d.SwitchArmed) {
            d.SwitchArmed = false;
            SwitchLayout(Me);
        }
        return true;
    }
    // A real key pressed with the modifiers means a shortcut, so letting go afterwards must not
    // change the layout.
    d.SwitchArmed = false;
    if (k.Key != 0) return false;
    int P = LastDown(d);
    PProg prog = P >= 0 ? d.Buttons[P].Prog : nullptr;
    // The cast matters where char is signed: 0x82 and 0x83 would be negative and match no case.
    // The keys handled here count as taken even if there is no window to act on.
    switch (uint8_t(k.ExtKey)) {
        case 0x6E:  // Alt+F7: the window before, the last after the first
            if (P >= 0) ShowEntry(Me, P == 0 ? d.Count - 1 : P - 1);
            return true;
        case 0x6F:  // Alt+F8: the window after, the first after the last
            if (P >= 0) ShowEntry(Me, P + 1 >= d.Count ? 0 : P + 1);
            return true;
        case 0x82:  // Alt+minus
            if (prog && (prog->Buttons & wbMin)) MinimizeWindow(prog);
            return true;
        case 0x83:  // Alt+=
            if (prog && (prog->Buttons & wbMax)) MaximizeWindow(prog);
            return true;
        case 0x6C:  // Alt+F5
            if (prog && (prog->Buttons & wbClose)) RequestCloseProg(prog);
            return true;
        case 0x70:  // Alt+F9
            ShowMainMenu(d.StartButton->Rect.X1, d.StartButton->Rect.Y2 + 1);
            return true;
        default: return false;
    }
}

// ---- Controls' callbacks -------------------------------------------------------------------------------

void OnButtonClick(PProg Me, PCtl Sender) {
    TTaskBarData& d = D(Me);
    int i = -1;
    for (int j = 0; j < d.Count; ++j)
        if (d.Buttons[j].Button == Sender) i = j;
    if (i < 0) return;
    PProg p = d.Buttons[i].Prog;
    if (d.Buttons[i].Down) {
        // A window with an open child is not minimised from its button.
        if (!p->Child) MinimizeWindow(p);
        return;
    }
    ReleaseButton(Me);
    // The serial taken before activation tells whether this bar is still the same running program
    // afterwards.
    const uint32_t serial = Me->Serial;
    ShowEntry(Me, i);
    // Activating a window runs its handlers, which may change the bar's table.
    if (ProgAlive(Me, serial) && i < d.Count && d.Buttons[i].Prog == p && !d.Buttons[i].Down) PressButton(Me, i, true);
}

void OnStartClick(PProg Me, PCtl) {
    const TRect& r = D(Me).StartButton->Rect;
    ShowMainMenu(r.X1, r.Y2 + 2);
}

void OnClockTimer(PProg Me, PCtl, uint16_t) {
    TTaskBarData& d = D(Me);
    const platform::dos::DateTime t = platform::dos::Now();
    if (d.ClockLabel) {
        const std::string text = ClockText(d, t);
        // An unchanged text is not set again; without seconds the label changes only once a
        // minute.
        if (text != Label_GetText(d.ClockLabel)) Label_SetText(d.ClockLabel, text);
    }
    if (d.AnalogClock) Clock_SetTime(d.AnalogClock, t.Hour, t.Minute, t.Second);
}

// ---- Start ---------------------------------------------------------------------------------------------

bool ContainsNoCase(const std::string& value, std::string_view word) {
    // Only value is converted, so word must be given in capitals.
    return UpperCase(value).find(word) != std::string::npos;
}

void ReadSettings(TTaskBarData& d, std::string& position, std::string& height) {
    // Selects the section the reads below work on, so it has to come first.
    SetFileSection("kemra.ini", "Taskbar");
    d.ButtonWidth = int16_t(GetInt("ButtonWidth", 120));
    d.ClockDigital = GetBool("ClockDigital", true);
    d.ClockAnalog = GetBool("ClockAnalog", true);
    d.ClockShowSeconds = GetBool("ClockShowSeconds", true);
    const std::string language = UpperCase(GetStr("ShowLanguage", "Name"));
    // Any value other than NO or FLAG shows the name; likewise, any width mode other than FIXED
    // means the widest share.
    d.LanguageMode = language == "NO" ? tlNone : language == "FLAG" ? tlFlag : tlName;
    d.SwitchMask = SwitchMaskOf(GetStr("SwitchLanguage", "LEFTALT"));
    d.SwitchArmed = false;
    d.WidthMode = UpperCase(GetStr("ButtonWidthMode", "Fixed")) == "FIXED" ? twFixed : twMax;
    d.Centered = GetBool("Centered", false);
    position = UpperCase(GetStr("Position", "TOP"));
    height = UpperCase(GetStr("Height", "NORMAL"));
    d.Transparent = GetBool("Transparent", false);
}

void OnInit(PProg Me) {
    if (!NewProgData<TTaskBarData>(Me, "TaskBar")) return;
    TTaskBarData& d = D(Me);
    ReassignPStr("TaskBar", Me->WinTitle);
    Me->MinX = 40;
    Me->MinY = 26;
    Me->OnPaint = OnPaint;
    Me->OnIdle = EmptyProc;
    Me->OnClose = OnClose;
    // Hooked before the controls exist; the InOnInit test in each handler keeps events away from
    // the half-built bar.
    AddEventFunc("OpenWin", OnOpenWin, Me);
    AddEventFunc("CloseWin", OnCloseWin, Me);
    AddEventFunc("ActivateWin", OnActivateWin, Me);
    AddEventFunc("MinimizeWin", OnMinimizeWin, Me);
    AddEventFunc("KeyPress", OnKeyPress, Me);
    AddEventFunc("RenameWin", OnRenameWin, Me);

    std::string position, height;
    ReadSettings(d, position, height);
    // Any height but NORMAL gives the double bar, and any position but BOTTOM docks it at the top.
    d.DoubleHeight = height != "NORMAL";
    d.ButtonStyle = d.DoubleHeight ? 0 : 1;
    const int16_t size = d.DoubleHeight ? 36 : 21;
    d.Inset = d.Transparent ? 1 : 0;
    d.AtBottom = position == "BOTTOM";
    const char* look = d.Transparent ? "EmptyWin" : d.AtBottom ? "LowerPan" : "UpperPan";
    InitPanelWindow(Me, look, d.AtBottom ? sdBottom : sdTop, 0, size);
    Me->ClientBG = 3;
    DrawWindow(Me);

    d.StartPicture = LoadPicRes(kStartPicture);
    d.StartButton = Button_Create(Me, "Старт"_cp866.view(), d.StartPicture, d.ButtonStyle, OnStartClick);
    if (d.StartButton) {
        ReassignPStr("Вiдкрити головне меню"_cp866.view(), d.StartButton->Hint);
        Button_SetGlyph(d.StartButton, d.AtBottom ? bgUp : bgDropDown);
    }

    if (d.ClockDigital || d.ClockAnalog) {
        const platform::dos::DateTime t = platform::dos::Now();
        // Must precede the creation of the label, whose first text already includes the date on a
        // double-height bar.
        d.DateText = ShortWeekday(t.DayOfWeek) + " " + Two(t.Day) + "." + Two(t.Month);
        const std::string hint =
            LongWeekday(t.DayOfWeek) + ", " + Two(t.Day) + "." + Two(t.Month) + "." + std::to_string(t.Year);
        if (d.ClockDigital) {
            d.ClockLabel = Label_Create(Me, ClockText(d, t), nullptr, lsBoxed, laCentre);
            if (d.ClockLabel) ReassignPStr(hint, d.ClockLabel->Hint);
        }
        if (d.ClockAnalog) {
            d.AnalogClock = Clock_Create(Me, t.Hour, t.Minute, t.Second, d.ClockShowSeconds);
            if (d.AnalogClock) ReassignPStr(hint, d.AnalogClock->Hint);
        }
        // BIOS ticks come about 18.2 times a second, so 18 of them are just under one second. One
        // timer serves both clocks.
        d.ClockTimer = Timer_Create(Me, 18, 1, OnClockTimer);
    }
    if (d.LanguageMode != tlNone) d.LanguageBox = PaintBox_Create(Me, 0);
    if (d.LanguageMode == tlFlag)
        for (std::size_t i = 0; i <= LayoutCount && i < d.Flags.size(); ++i) {
            const std::string file = "prog\\taskbar\\" + KeybLayouts[i].Name + ".bmp";
            d.Flags[i] = FileExists(file) ? LoadPicRes(file) : nullptr;
        }
    // Windows opened before the bar get their buttons here, all of them released at first.
    AppendMissing(Me);
    Me->FocusCtl = nullptr;
}

}  // namespace

uint16_t SwitchMaskOf(const std::string& Value) {
    static const struct {
        std::string_view word;
        uint16_t bit;
    } kWords[] = {{"RIGHTSHIFT", 0x0001}, {"LEFTSHIFT", 0x0002}, {"LEFTCTRL", 0x0100},
                  {"LEFTALT", 0x0200},    {"RIGHTCTRL", 0x0400}, {"RIGHTALT", 0x0800}};
    // Words are found anywhere in the value, so no separator is needed: "LEFTCTRLLEFTSHIFT" gives
    // 0x0100 | 0x0002 = 0x0102. A value with none of the words gives 0, which turns switching off
    // in OnKeyPress.
    uint16_t mask = 0;
    for (const auto& w : kWords)
        if (ContainsNoCase(Value, w.word)) mask |= w.bit;
    return mask;
}

PProg FindTaskBar() { return FindProg("TaskBar"); }

// FindTaskBar looks the program up by this name, so the two strings must stay equal.
void TaskBarUnitInit() { RegBuiltIn("TaskBar", "", "", OnInit); }

}  // namespace kemra
