/*
 * Shows the kernel's program list in a window and acts on the row chosen there. OnInit attaches a
 * TTaskManData to Me->Data, hooks OnWinEvent to the kernel's window events and only later creates
 * the list; it adds no rows itself, so they appear at the first event after d.List is set.
 * OnWinEvent rebuilds the rows from ProgList, while a timer separately refreshes the free memory
 * figure. Buttons and menu items both end in Apply, which looks the program up by name instead of
 * keeping a pointer. OnClose drops hooks, pictures and menu before the data they hang on.
 */
#include "shell/programs/taskman/TaskMan.h"

#include <algorithm>
#include <string_view>

#include "platform/Cp866.h"
#include "platform/Memory.h"
#include "shell/kernel/ProgData.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/ListBox.h"
#include "shell/controls/TimerCtl.h"
#include "shell/graphics/Log.h"

namespace kemra {

using namespace platform::literals;

namespace {

constexpr const char* kEvents[] = {"OpenWin", "OpenChildWin", "CloseWin", "ActivateWin", "MinimizeWin"};
constexpr auto kClose = "Закрити"_cp866;
constexpr auto kCopy = "Копiя"_cp866;
constexpr auto kFront = "Вперед"_cp866;
// OnMenuItem recognises an item by comparing its caption with these constants, so the menu must be
// built from the same ones.
constexpr auto kCopyItem = "Запустити ще копiю"_cp866;
constexpr auto kFrontItem = "На переднiй план"_cp866;

TTaskManData& D(PProg Me) { return *static_cast<TTaskManData*>(Me->Data); }

void Log(std::string_view Text) { LogDebug("TaskMan", "OnInit", Text); }

// The parent test comes first, so a child window gets the dialog picture whatever its Kind. A null
// result leaves the cell without a picture.
PImage KindPicture(const TTaskManData& d, PProg P) {
    if (P->Parent) return d.DialogPic;
    if (P->Kind == wkNormal) return d.AppPic;
    if (P->Kind != wkPanel) return nullptr;
    switch (P->Side) {
        case sdLeft: return d.PanLeftPic;
        case sdTop: return d.PanUpPic;
        case sdBottom: return d.PanDownPic;
        default: return nullptr;  // a panel on the right has no picture of its own
    }
}

void SetButtons(PProg Me, bool Enabled) {
    TTaskManData& d = D(Me);
    for (PCtl b : {d.CloseBtn, d.CopyBtn, d.FrontBtn}) {
        b->Enabled = Enabled ? 1 : 0;
        Button_Redraw(b);
    }
}

bool OnWinEvent(PProg Me, void*) {
    TTaskManData& d = D(Me);
    if (!d.List) return false;  // an event while the window is being built
    const TListItem* sel = ListBox_GetSelItem(d.List);
    const bool remembered = sel != nullptr;
    // The name is copied out before ListBox_Clear because the selected item belongs to the list
    // being emptied.
    const std::string selected = remembered ? std::string(ListBox_CellText(sel, 1)) : std::string();
    ListBox_Clear(d.List);
    for (PProg p = ProgList; p; p = p->Next) {
        if (!ListBox_AddItem(d.List, PStr(p->Name), p->Icon ? PartImage(p->Icon) : nullptr, 0)) break;
        ListBox_AddColumn(d.List, "Z=" + IntToStr(p->Z), nullptr);
        ListBox_AddColumn(d.List, "", KindPicture(d, p));
        ListBox_AddColumn(d.List, GroupDigits(LongToStr(p->MemUsed)), nullptr);
        ListBox_AddColumn(d.List, MemBar(p->MemUsed), nullptr);
    }
    ListBox_SetIndex(d.List, remembered ? ListBox_FindItem(d.List, selected) : 0);
    ListBox_Redraw(d.List);
    // Looks at the selection as it was before the rebuild: if the chosen program has just gone,
    // this pass leaves the buttons alone, and the next event, finding no row chosen, disables
    // them.
    if (!remembered && d.CloseBtn->Enabled) SetButtons(Me, false);
    return false;
}

void OnSelect(PProg Me, PCtl) {
    // The test spares three button redraws on each further move through the list.
    if (!D(Me).CloseBtn->Enabled) SetButtons(Me, true);
}

// What the buttons and the menu items do to the chosen program; nothing when no row is chosen or its
// program has closed meanwhile.
enum class Act { Close, Copy, Front };

void Apply(PProg Me, Act What) {
    const TListItem* sel = ListBox_GetSelItem(D(Me).List);
    if (!sel) return;
    // Name and serial are taken before acting: the action can raise window events that rebuild the
    // list and its items, and can end Me itself, after which only ProgAlive with the old serial
    // tells whether Me may still be used.
    const std::string name(ListBox_CellText(sel, 1));
    const uint32_t serial = Me->Serial;
    if (What == Act::Copy) {
        RunBuiltIn(name, "");
    } else if (PProg p = FindProg(name)) {
        if (What == Act::Close) RequestCloseProg(p);  // a program with unsaved work asks first
        else ActivateWindow(p, true);
    }
    // The task manager may have closed itself, or a copy may have closed it.
    if (ProgAlive(Me, serial)) SetFocusCtl(Me, D(Me).List);
}

void OnButton(PProg Me, PCtl Sender) {
    TTaskManData& d = D(Me);
    Apply(Me, Sender == d.CloseBtn ? Act::Close : Sender == d.CopyBtn ? Act::Copy : Act::Front);
}

void OnMenuItem(void* Sender, TMenuItem* Item) {
    const std::string caption = PStr(Item->Caption);
    Apply(static_cast<PProg>(Sender), caption == kClose.view()      ? Act::Close
                                      : caption == kCopyItem.view() ? Act::Copy
                                                                    : Act::Front);
}

void OnRightClick(PProg Me, PCtl) { ShowMenu(Me, D(Me).Menu, MouseX, MouseY); }

void OnTimer(PProg Me, PCtl, uint16_t) {
    TTaskManData& d = D(Me);
    const std::string text = GroupDigits(LongToStr(platform::mem::MemAvail()));
    // Setting the label only when the text differs avoids needless updates on timer calls that
    // find the same figure.
    if (text != Label_GetText(d.MemValue)) Label_SetText(d.MemValue, text);
}

void OnPaint(PProg Me) {
    TTaskManData& d = D(Me);
    const TRect& c = Me->ClientRect;
    const int W = c.X2 - c.X1, H = c.Y2 - c.Y1;
    int x = 5;
    const PCtl buttons[] = {d.CloseBtn, d.CopyBtn, d.FrontBtn};
    for (int i = 0; i < 3; ++i) {
        Button_Paint(buttons[i], x, 5, x + d.ButtonW[i]);
        x += d.ButtonW[i] + 5;
    }
    ListBox_Paint(d.List, 5, 48, W - 5, H - 30);
    // The value starts at x 100, or further right when the caption needs more than its 85 pixels.
    int right = 90;
    if (!DefaultFont.empty()) {
        DefaultFontScope font;
        // A caption 100 pixels wide gives 5 + 100 + 6 = 111, so the value starts at 121; without a
        // default font nothing can be measured and 90 stands.
        right = std::max(right, 5 + TextWidth(Label_GetText(d.MemCaption)) + 6);
    }
    Label_Paint(d.MemCaption, 5, H - 25, right);
    Label_Paint(d.MemValue, right + 10, H - 25, W - 5);
}

// The order must match pics[] in OnInit, where one index runs over both arrays: a name added here
// needs its field there.
constexpr const char* kPictures[] = {"b_2ndwin.bmp", "b_upw.bmp",   "i_app.bmp",  "p_dialog.bmp",
                                     "p_pan_l.bmp",  "p_pan_u.bmp", "p_pan_d.bmp"};

void OnClose(PProg Me) {
    if (!Me->Data) return;
    // One removal for each registration made in OnInit, both counted by kEvents.
    for (std::size_t i = 0; i < std::size(kEvents); ++i) RemoveEventFunc(OnWinEvent, Me);
    for (const char* pic : kPictures) FreeRes(pic);
    FreeMenu(D(Me).Menu);
    // Must come last, as D(Me) is still read for the menu above.
    FreeProgData<TTaskManData>(Me);
}

void OnInit(PProg Me) {
    AssignPStr("Менеджер задач"_cp866.str() + PStr(Me->Param), Me->WinTitle);
    Me->MinX = 171;
    Me->MinY = 140;
    if (!NewProgData<TTaskManData>(Me, "TaskMan")) return;
    Me->OnPaint = OnPaint;
    Me->OnClose = OnClose;
    InitWindow(Me, "BlueWin", wbMin | wbMax | wbClose);
    for (const char* event : kEvents) AddEventFunc(event, OnWinEvent, Me);
    TTaskManData& d = D(Me);
    PImage* pics[] = {&d.SecondPic, &d.UpPic, &d.AppPic, &d.DialogPic, &d.PanLeftPic, &d.PanUpPic, &d.PanDownPic};
    for (std::size_t i = 0; i < std::size(kPictures); ++i) *pics[i] = LoadPicRes(std::string("pic\\") + kPictures[i]);
    Log("Pictures loaded");
    d.CloseBtn = Button_Create(Me, kClose.view(), PicCancel, 0, OnButton);
    d.CopyBtn = Button_Create(Me, kCopy.view(), d.SecondPic, 0, OnButton);
    d.FrontBtn = Button_Create(Me, kFront.view(), d.UpPic, 0, OnButton);
    Log("Buttons created");
    // Captions wider than the 50-pixel buttons widen them, and the window with them.
    int row = 5;
    const PCtl buttons[] = {d.CloseBtn, d.CopyBtn, d.FrontBtn};
    for (int i = 0; i < 3; ++i) {
        if (buttons[i]) d.ButtonW[i] = std::max(50, Button_GetWidth(buttons[i]) + 5);
        // Mirrors the layout in OnPaint. Three 50-pixel buttons give 5 + 3 * 55 = 170, hence the
        // minimum of 171; if one needs 70, row is 190, minW 191, and MinX grows by 20.
        row += d.ButtonW[i] + 5;
    }
    const int minW = std::max(171, row + 1), clientW = Me->ClientRect.X2 - Me->ClientRect.X1 + 1;
    Me->MinX = int16_t(Me->MinX + minW - 171);
    if (clientW < minW) SetClientSize(Me, minW, Me->ClientRect.Y2 - Me->ClientRect.Y1 + 1);
    DrawWindowAni(Me);
    d.List = ListBox_Create(Me, false);
    ListBox_SetOnSelect(d.List, OnSelect);
    ListBox_SetOnRightClick(d.List, OnRightClick);
    // Memory right aligned in fixed pitch, its digit groups in line from row to row.
    ListBox_SetColumn(d.List, 4, lcRightFixed, true);
    // OnWinEvent adds many rows and then calls ListBox_Redraw once itself.
    d.List->AutoRedraw = 0;
    Log("List created");
    d.MemTimer = Timer_Create(Me, 2, 1, OnTimer);
    d.MemCaption = Label_Create(Me, "Вiльна пам'ять:"_cp866.view(), nullptr, lsNormal, laRight);
    d.MemValue = Label_Create(Me, "", nullptr, lsBoxed, laRight);
    Log("Timer&label created");
    Me->FocusCtl = d.List;
    Me->DefCtl = d.CloseBtn;
    d.Menu = NewMenu();
    AddMenuItem(d.Menu, kClose.view(), "", "", PicCancel, 1, OnMenuItem);
    AddMenuItem(d.Menu, kCopyItem.view(), "", "", d.SecondPic, 1, OnMenuItem);
    AddMenuItem(d.Menu, kFrontItem.view(), "", "", d.UpPic, 1, OnMenuItem);
    Log("Popup created, that's all");
}

}  // namespace

std::string MemBar(int32_t Bytes) {
    // Adding half a unit rounds to the nearest 4096: 6144 gives 8192 / 4096 = 2 strokes, while 100
    // gives 0, which the clamp lifts to 1.
    const int32_t n = std::clamp<int32_t>((Bytes + 2048) / 4096, 1, 255);
    return std::string(std::size_t(n), '|');
}

void TaskManUnitInit() { RegBuiltIn("TaskMan", "Менеджер задач"_cp866.view(), "pic\\i_tskman.bmp", OnInit); }

}  // namespace kemra
