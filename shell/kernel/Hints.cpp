#include "shell/kernel/Hints.h"

#include <algorithm>
#include <vector>

#include "platform/Bios.h"
#include "platform/Script.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Fonts.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Mouse.h"
#include "shell/kernel/EventLoop.h"
#include "shell/kernel/Messages.h"
#include "shell/kernel/Programs.h"
#include "shell/kernel/Windows.h"

namespace kemra {

bool FastShadows = false;

namespace {

namespace bios = platform::bios;

// The box on the screen: its rectangle (with the shadow), the finished picture and the screen under
// it while it is drawn.
TRect gBox;
PImage gBoxImage = nullptr;
PImage gUnderBox = nullptr;
bool gBoxDrawn = false;
TPointerProc gOuterErase = nullptr, gOuterDraw = nullptr;
TPointerHitTest gOuterHit = nullptr;

void PutBoxOn() {
    if (gBoxDrawn || !gBoxImage) return;
    NewImage(gBox.X1, gBox.Y1, gBox.X2, gBox.Y2, gUnderBox);
    if (!gUnderBox) return;
    GetImage(gBox.X1, gBox.Y1, gBox.X2, gBox.Y2, gUnderBox);
    PutImage(gBox.X1, gBox.Y1, gBoxImage);
    gBoxDrawn = true;
}

void TakeBoxOff() {
    if (!gBoxDrawn) return;
    PutImage(gBox.X1, gBox.Y1, gUnderBox);
    FreeImage(gUnderBox);
    gUnderBox = nullptr;
    gBoxDrawn = false;
}

// The pointer routines while the box is up: whoever draws under the pointer or the box takes both
// off first and puts them back after, so the box survives timers and idle steps.
void HintErase(int16_t& X, int16_t& Y) {
    gOuterErase(X, Y);
    TakeBoxOff();
}

void HintDraw(int16_t& X, int16_t& Y) {
    PutBoxOn();
    gOuterDraw(X, Y);
}

bool HintHit(const TRect& R) { return gOuterHit(R) || RectsOverlap(R, gBox); }

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t cr = text.find('\r', start);
        lines.emplace_back(text.substr(start, cr == std::string_view::npos ? std::string_view::npos : cr - start));
        if (cr == std::string_view::npos) break;
        start = cr + 1;
        if (int(lines.size()) == kMaxHintLines) {
            LogError("Kernel", "ShowHint",
                     "A hint holds " + std::to_string(kMaxHintLines) + " lines; the rest is not shown");
            break;
        }
    }
    return lines;
}

// Places a W x H box beside the cursor image, on the screen.
TRect PlaceBox(int w, int h) {
    const int curW = CursorImage ? CursorImage->Width : 1, curH = CursorImage ? CursorImage->Height : 1;
    const int curX1 = MouseX - CursorHotX, curY1 = MouseY - CursorHotY;
    const int curX2 = curX1 + curW - 1, curY2 = curY1 + curH - 1;
    int x1 = curX2 + 1 + 1, x2 = x1 + w - 1;
    int y1 = MouseY, y2 = y1 + h - 1;
    FitSpan(x1, x2, 0, MaxX);
    if (x1 <= curX2) {
        // Pushed back over the cursor: under it (or above it near the bottom) from its left edge.
        x1 = curX1;
        x2 = x1 + w - 1;
        FitSpan(x1, x2, 0, MaxX);
        if (curY2 + 1 + h - 1 <= MaxY) y1 = curY2 + 1;
        else y1 = curY1 - 2 - h + 1;
        y2 = y1 + h - 1;
    }
    FitSpan(y1, y2, 0, MaxY);
    TRect r;
    SetRect(x1, y1, x2, y2, r);
    return r;
}

uint32_t gShownAt = 0;

// While a box is up, the wait sleeps until it is due to go.
bool HintBoxWake(uint32_t& Tick) {
    if (!gBoxImage) return false;
    Tick = gShownAt + uint32_t(std::max<int16_t>(HintHideTime, 0)) + 1;
    return true;
}

}  // namespace

void ReadHintSettings() {
    SetFileSection("kemra.ini", "Graphics");
    FastShadows = GetStr("Shadows", "SMOOTH") == "FAST";
    SetHintStep(ShowCtlHint);
    AddWakeSource(HintBoxWake);
}

void ShowHint(std::string_view Text) {
    if (Text.empty()) return;
    SetFont(DefaultFont);
    const int sd = HintShadowDepth;
    std::vector<std::string> lines = SplitLines(Text);
    // No line is wider than the screen holds.
    int widest = 0;
    for (std::string& l : lines) {
        l = FitText(l, MaxX + 1 - 6 - sd);
        widest = std::max(widest, TextWidth(l));
    }
    const int w = widest + 6 + sd;
    auto height = [&] {
        int h = 18 + sd;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) h += lines[i].empty() ? 6 : 12;
        return h;
    };
    // Nor is the box taller than the screen (a low video mode): the last lines stay out.
    if (height() > MaxY + 1) {
        while (lines.size() > 1 && height() > MaxY + 1) lines.pop_back();
        LogError("Kernel", "ShowHint", "The hint is taller than the screen; its last lines are not shown");
    }
    gBox = PlaceBox(w, height());

    HintShown = true;
    // The pointer is off the screen while the box is made; it comes back with the box.
    const bool pointerWasShown = PointerShown;
    int16_t mx = MouseX, my = MouseY;
    if (pointerWasShown) ErasePointer(mx, my);
    if (HintAnimateShow) {
        TRect from;
        SetRect(MouseX - 1, MouseY - 1, MouseX + 1, MouseY + 1, from);
        ZoomRect(from, gBox);
    }
    PImage under = nullptr;
    NewImage(gBox.X1, gBox.Y1, gBox.X2, gBox.Y2, under);
    if (!under) {
        LogError("Kernel", "ShowHint", "Not enough memory for the hint");
        if (pointerWasShown) DrawPointer(mx, my);
        return;
    }
    GetImage(gBox.X1, gBox.Y1, gBox.X2, gBox.Y2, under);
    const int bx2 = gBox.X2 - sd, by2 = gBox.Y2 - sd;
    Rectangle(gBox.X1, gBox.Y1, bx2, by2, Static);
    BlendBar(gBox.X1 + 1, gBox.Y1 + 1, bx2 - 1, by2 - 1, Disabled, 80);
    int y = gBox.Y1 + 2;
    for (const std::string& l : lines) {
        OutText(gBox.X1 + 3, y, Static, l);
        y += l.empty() ? 6 : 12;
    }
    if (sd > 0) {
        if (FastShadows) FastShadow(gBox.X1, gBox.Y1, bx2, by2, sd);
        else SmoothShadow(gBox.X1, gBox.Y1, bx2, by2, sd);
    }
    NewImage(gBox.X1, gBox.Y1, gBox.X2, gBox.Y2, gBoxImage);
    if (gBoxImage) GetImage(gBox.X1, gBox.Y1, gBox.X2, gBox.Y2, gBoxImage);
    PutImage(gBox.X1, gBox.Y1, under);
    FreeImage(under);

    GetPointerProcs(gOuterErase, gOuterDraw, gOuterHit);
    SetPointerProcs(HintErase, HintDraw, HintHit);
    PutBoxOn();
    if (pointerWasShown) gOuterDraw(mx, my);

    const uint32_t shownAt = gShownAt = Now();
    const uint16_t buttons = GetMouseButtons(), flags = bios::ShiftFlags();
    int16_t dx = 0, dy = 0;
    TIdleRound idle;
    for (;;) {
        bool busy = RunTimers();
        if (idle.Step()) busy = true;
        GetMouseMotion(dx, dy);
        if (dx || dy || GetMouseButtons() != buttons || bios::KeyPressed() || bios::ShiftFlags() != flags) break;
        if (Now() - shownAt > uint32_t(std::max<int16_t>(HintHideTime, 0))) break;
        if (LoopRequestPending() || (platform::script::Active() && platform::script::ExitRequested())) break;
        WaitForHost(busy);
    }

    const bool shown = PointerShown;
    mx = MouseX, my = MouseY;
    if (shown) gOuterErase(mx, my);
    TakeBoxOff();
    SetPointerProcs(gOuterErase, gOuterDraw, gOuterHit);
    FreeImage(gBoxImage);
    gBoxImage = nullptr;
    // The motion that ended the hint moves the pointer as it would have.
    if (dx || dy) {
        ApplyMouseMotion(dx, dy);
        if (!shown) ErasePointer(MouseX, MouseY);
    } else if (shown) {
        gOuterDraw(mx, my);
    }
    LastActivity = Now();
}

void ShowCtlHint() {
    // Once for each rest of the pointer, whether or not a control there has a hint.
    HintShown = true;
    PProg w = ProgAt(MouseX, MouseY);
    if (!w) return;
    PCtl ctl = CtlAt(w, MouseX, MouseY, true);
    if (!ctl) return;
    ctl->OnHint(ctl);
    // OnHint may have changed the list (a tab set refreshes its hint): the control is still its own.
    const std::string hint = PStr(ctl->Hint);
    if (!hint.empty()) ShowHint(hint);
}

namespace {

// A text that fits is kept whole even where "..." alone would not fit: a short number in a narrow column stays.
std::string Fit(std::string_view text, int width, int (*measure)(std::string_view)) {
    if (measure(text) <= width) return std::string(text);
    if (measure("...") > width) return std::string();
    std::string s(text);
    while (!s.empty()) {
        s.pop_back();
        if (measure(s + "...") <= width) return s + "...";
    }
    return "...";
}

}  // namespace

std::string FitText(std::string_view Text, int Width) { return Fit(Text, Width, TextWidth); }
std::string FitTextBold(std::string_view Text, int Width) { return Fit(Text, Width, TextWidthFixed); }

}  // namespace kemra
