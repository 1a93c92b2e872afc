/*
 * Implements a small demonstration program whose state lives in a SampleData block hung on the
 * program's Data. SampleInit allocates the block, sets the handlers, opens the window, builds the
 * menu and creates two controls: one over the client for the context menu and a push area that
 * counts presses. Mouse, space key and first menu item all end in PushAreaMouse, which counts,
 * repaints and logs. SampleClose frees the menu and then the block.
 */
#include "shell/kernel/SampleProgram.h"

#include <string>

#include "platform/Cp866.h"
#include "platform/Memory.h"
#include "shell/graphics/Fonts.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Mouse.h"
#include "shell/kernel/EventLoop.h"
#include "shell/kernel/Placement.h"
#include "shell/kernel/PopupMenu.h"
#include "shell/kernel/Windows.h"

namespace kemra {

using namespace platform::literals;

namespace {

struct SampleData {
    int presses = 0;
    PMenuItem menu = nullptr;  // opened by the secondary button over the client
};

// There is no check for nullptr here, so Data must be set before a handler that uses it runs.
SampleData* DataOf(PProg Me) { return static_cast<SampleData*>(Me->Data); }

void PaintPushArea(PCtl c) {
    const TRect& r = c->Rect;
    Panel3D(r.X1, r.Y1, r.X2, r.Y2, Light3D, Dark3D, Face3D);
    // Without a default font the panel is still drawn, only without its text.
    if (DefaultFont.empty()) return;
    const TFontImage old = GetFont();
    SetFont(DefaultFont);
    const std::string text = "Натиснуто: "_cp866.str() + std::to_string(DataOf(c->Owner)->presses);
    // Centres the text by height. An area from Y2 - 30 to Y2 - 8 has 23 rows, so a font 16 high
    // starts (23 - 16) / 2 = 3 rows down.
    OutText(r.X1 + 6, r.Y1 + (r.Y2 - r.Y1 + 1 - FontHeight(DefaultFont)) / 2, Text, text);
    // The font is a shared setting, so the one found on entry is put back for whoever draws next.
    if (!old.empty()) SetFont(old);
}

void SamplePaint(PProg Me) {
    const TRect& c = Me->ClientRect;
    if (!DefaultFont.empty()) {
        const TFontImage old = GetFont();
        SetFont(DefaultFont);
        const std::string param = PStr(Me->Param);
        OutText(c.X1 + 8, c.Y1 + 8, Text, param.empty() ? PStr(Me->WinTitle) : PStr(Me->WinTitle) + ": " + param);
        if (!old.empty()) SetFont(old);
    }
    // The push area keeps to the client's lower left corner whatever the window's size.
    if (PCtl ctl = Me->Ctls) {
        // The rectangle is worked out at each paint and stored in the control, so the picture and
        // the place that answers the mouse agree after a resize.
        SetRect(c.X1 + 8, c.Y2 - 30, c.X1 + 140, c.Y2 - 8, ctl->Rect);
        PaintPushArea(ctl);
    }
}

void PushAreaMouse(PCtl c, int16_t, int16_t) {
    ++DataOf(c->Owner)->presses;
    PaintPushArea(c);
    LogDebug("Sample", "OnMouse", "Presses = " + std::to_string(DataOf(c->Owner)->presses));
}

bool PushAreaKey(PCtl c, char Key, char) {
    // Returning false leaves every key but the space unused, for others to handle.
    if (Key != ' ') return false;
    PushAreaMouse(c, 0, 0);
    return true;
}

void MenuChosen(void*, TMenuItem* Item) {
    LogDebug("Sample", "Menu", "Chosen: " + PStr(Item->Caption) + (Item->Checked ? " (checked)" : ""));
}

// Every kind of item: normal ones with shortcuts, a check item, a radio group, a submenu, a comment
// and a disabled item.
PMenuItem BuildMenu() {
    PMenuItem m = NewMenu();
    AddMenuItem(m, "Натиснути"_cp866.view(), "Space", "Натискає кнопку зразка"_cp866.view(), nullptr, 1,
                [](void* s, TMenuItem* it) {
                    MenuChosen(s, it);
                    // s is read as the program, so ShowMenu must be given the program as its first
                    // argument, as ClientMouse does.
                    PProg me = static_cast<PProg>(s);
                    if (me->DefCtl) PushAreaMouse(me->DefCtl, 0, 0);
                });
    AddSeparator(m);
    if (PMenuItem it = AddMenuItem(m, "Прапорець"_cp866.view(), "", "", nullptr, 1, MenuChosen)) it->Kind = mkCheck;
    // sizes holds only views, so the texts need storage that outlives the statement that makes
    // them.
    static constexpr auto kSmall = "Малий"_cp866;
    static constexpr auto kMiddle = "Середнiй"_cp866;
    static constexpr auto kLarge = "Великий"_cp866;
    const std::string_view sizes[] = {kSmall.view(), kMiddle.view(), kLarge.view()};
    for (int i = 0; i < 3; ++i)
        if (PMenuItem it = AddMenuItem(m, sizes[i], "", "", nullptr, 1, MenuChosen)) {
            it->Kind = mkRadio;
            it->Group = 1;
            // Exactly one item of the group starts checked: index 1, the middle size.
            it->Checked = i == 1;
        }
    AddSeparator(m);
    PMenuItem sub = NewMenu();
    AddMenuItem(sub, "Перший"_cp866.view(), "Ctrl+1", "", nullptr, 1, MenuChosen);
    AddMenuItem(sub, "Другий"_cp866.view(), "Ctrl+2", "", nullptr, 1, MenuChosen);
    if (PMenuItem it = AddMenuItem(sub, "Позначка"_cp866.view(), "", "", nullptr, 1, MenuChosen)) it->Kind = mkCheck;
    AddSubmenu(m, "Ще"_cp866.view(), "", sub);
    if (PMenuItem it = AddMenuItem(m, "Лише напис"_cp866.view(), "", "", nullptr, 1, MenuChosen)) it->Kind = mkComment;
    AddMenuItem(m, "Недоступно"_cp866.view(), "Ctrl+N", "", nullptr, 0, MenuChosen);
    return m;
}

void ClientMouse(PCtl c, int16_t X, int16_t Y) {
    // Only the right button by itself opens the menu. With another button held as well the values
    // differ and nothing happens.
    if (MouseButtons() != RightButton) return;
    ShowMenu(c->Owner, DataOf(c->Owner)->menu, X, Y);
}

void SampleClose(PProg Me) {
    // The menu pointer is inside the block, so the menu has to go first. Clearing Data at the end
    // makes a second close harmless.
    if (Me->Data) FreeMenu(DataOf(Me)->menu);
    if (Me->Data) platform::mem::FreeMem(Me->Data, sizeof(SampleData));
    Me->Data = nullptr;
}

void SampleInit(PProg Me) {
    void* mem = platform::mem::GetMem(sizeof(SampleData));
    if (!mem) return;
    // GetMem gives raw storage. Placement new runs the member initialisers, so the count starts at
    // 0 and the menu at nullptr.
    Me->Data = new (mem) SampleData;
    // Data and the handlers are set before the window exists, because painting reads both.
    Me->OnPaint = SamplePaint;
    Me->OnClose = SampleClose;
    AssignPStr("Зразок"_cp866.view(), Me->WinTitle);
    Me->MinX = 260;
    Me->MinY = 120;
    InitWindow(Me, "BlueWin", wbMin | wbMax | wbClose);
    DataOf(Me)->menu = BuildMenu();
    // The client takes the secondary button (the push area, created after it, is found first).
    if (PCtl client = CreateCtl(Me)) {
        client->OnMouse = ClientMouse;
        client->FocusTarget = nullptr;
        client->Rect = Me->ClientRect;
    }
    // The push area has no rectangle yet. SamplePaint gives it one at the first paint.
    PCtl push = CreateCtl(Me);
    if (push) {
        push->OnMouse = PushAreaMouse;
        push->OnKey = PushAreaKey;
        ReassignPStr("Натиснiть, щоб\rдодати одиницю"_cp866.view(), push->Hint);
        Me->DefCtl = push;
    }
    DrawWindowAni(Me);
}

}  // namespace

void RegSampleProgram() { RegBuiltIn("Sample", "Зразок"_cp866.view(), "pic\\i_sampl.bmp", SampleInit); }

}  // namespace kemra
