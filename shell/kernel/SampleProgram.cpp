#include "shell/kernel/SampleProgram.h"

#include <string>

#include "platform/Cp866.h"
#include "platform/Memory.h"
#include "shell/graphics/Fonts.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Log.h"
#include "shell/kernel/Placement.h"
#include "shell/kernel/Windows.h"

namespace kemra {

using namespace platform::literals;

namespace {

struct SampleData {
    int presses = 0;
};

SampleData* DataOf(PProg Me) { return static_cast<SampleData*>(Me->Data); }

void PaintPushArea(PCtl c) {
    const TRect& r = c->Rect;
    Panel3D(r.X1, r.Y1, r.X2, r.Y2, Light3D, Dark3D, Face3D);
    if (DefaultFont.empty()) return;
    const TFontImage old = GetFont();
    SetFont(DefaultFont);
    const std::string text = "Натиснуто: "_cp866.str() + std::to_string(DataOf(c->Owner)->presses);
    OutText(r.X1 + 6, r.Y1 + (r.Y2 - r.Y1 + 1 - FontHeight(DefaultFont)) / 2, Text, text);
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
    if (Key != ' ') return false;
    PushAreaMouse(c, 0, 0);
    return true;
}

void SampleClose(PProg Me) {
    if (Me->Data) platform::mem::FreeMem(Me->Data, sizeof(SampleData));
    Me->Data = nullptr;
}

void SampleInit(PProg Me) {
    void* mem = platform::mem::GetMem(sizeof(SampleData));
    if (!mem) return;
    Me->Data = new (mem) SampleData;
    Me->OnPaint = SamplePaint;
    Me->OnClose = SampleClose;
    AssignPStr("Зразок"_cp866.view(), Me->WinTitle);
    Me->MinX = 260;
    Me->MinY = 120;
    InitWindow(Me, "BlueWin", wbMin | wbMax | wbClose);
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

void RegSampleProgram() { RegBuiltIn("Sample", "", "", SampleInit); }

}  // namespace kemra
