/*
 * Shows waiting notices in a small window run as a built-in program, and queues a notice of its
 * own when settings cannot be saved. ShowWaitingNotices fills gLines before it starts the program,
 * since NoticeInit sizes the window from gLines and NoticePaint draws from it; closing the window
 * empties gLines again.
 */
#include "shell/kernel/NoticeWindow.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/graphics/Fonts.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Notices.h"
#include "shell/kernel/KernelOps.h"

namespace kemra {

using namespace platform::literals;

namespace {

constexpr const char* kName = "Notice";
constexpr int kPad = 8, kGap = 4;
std::vector<std::string> gLines;  // one window at a time: the texts it shows

int LineHeight() { return (DefaultFont.empty() ? 12 : FontHeight(DefaultFont)) + kGap; }

void NoticePaint(PProg Me) {
    if (DefaultFont.empty()) return;
    const TFontImage old = GetFont();
    SetFont(DefaultFont);
    const TRect& c = Me->ClientRect;
    for (std::size_t i = 0; i < gLines.size(); ++i)
        OutText(c.X1 + kPad, c.Y1 + kPad + int(i) * LineHeight(), Text, gLines[i]);
    if (!old.empty()) SetFont(old);
}

// 13 is Enter and 27 is Esc. CloseProg frees the record, so Me must not be used after it.
bool NoticeKey(PProg Me, char Key, char) {
    if (Key != 13 && Key != 27) return false;
    CloseProg(Me);
    return true;
}

void NoticeClose(PProg) { gLines.clear(); }

void NoticeInit(PProg Me) {
    Me->OnPaint = NoticePaint;
    Me->OnKey = NoticeKey;
    Me->OnClose = NoticeClose;
    AssignPStr("Повiдомлення"_cp866.view(), Me->WinTitle);
    int w = 200;
    if (!DefaultFont.empty()) {
        const TFontImage old = GetFont();
        SetFont(DefaultFont);
        for (const std::string& l : gLines) w = std::max(w, TextWidth(l));
        if (!old.empty()) SetFont(old);
    }
    Me->MinX = int16_t(std::min(w + 2 * kPad, MaxX - 40));
    // Each line takes LineHeight, gap included, and the gap below the last one is dropped: three
    // lines of 16 give 2 * 8 + 3 * 16 - 4 = 60.
    Me->MinY = int16_t(2 * kPad + int(gLines.size()) * LineHeight() - kGap);
    InitWindow(Me, "BlueDlg", wbClose);
    SetClientSize(Me, Me->MinX, Me->MinY);  // its lines, whatever size it had when last closed
    // At the bottom of the work area (above a task bar), centred, where it covers least.
    const TRect r = Me->WinRect;
    // Both rectangles move by the same dx and dy, which keeps the client area in place inside its
    // frame. The bottom edge ends 8 pixels above that of the work area.
    const int dx = WorkArea.X1 + (WorkArea.X2 - WorkArea.X1 - (r.X2 - r.X1)) / 2 - r.X1, dy = WorkArea.Y2 - 8 - r.Y2;
    Me->WinRect = TRect{int16_t(r.X1 + dx), int16_t(r.Y1 + dy), int16_t(r.X2 + dx), int16_t(r.Y2 + dy)};
    const TRect c = Me->ClientRect;
    Me->ClientRect = TRect{int16_t(c.X1 + dx), int16_t(c.Y1 + dy), int16_t(c.X2 + dx), int16_t(c.Y2 + dy)};
    DrawWindow(Me);
}

}  // namespace

void CheckSettingsWritable() {
    const auto file = platform::dos::HostPath("kemra.ini");
    if (!file) return;
    const std::string folder = file->substr(0, file->find_last_of('/') + 1);
    errno = 0;
    // A missing kemra.ini passes as long as the folder takes writes. A path without a slash leaves
    // folder empty, as npos + 1 wraps to 0, and the current folder is tested.
    if (access(folder.empty() ? "." : folder.c_str(), W_OK) == 0 &&
        (access(file->c_str(), F_OK) != 0 || access(file->c_str(), W_OK) == 0))
        return;
    const std::string why = errno ? std::strerror(errno) : "";
    LogError("Kernel", "Init",
             "Settings cannot be saved: the working folder takes no writes" + (why.empty() ? "" : ": " + why));
    NoticeOnce("settings",
               "Налаштування не вдається зберегти: kemra.ini"_cp866.str() + (why.empty() ? "" : " (" + why + ")"));
}

void CloseNotices() {
    if (PProg open = FindProg(kName)) CloseProg(open);
}

void ShowWaitingNotices() {
    if (!NoticesWaiting()) return;
    // Copied before CloseProg, whose OnClose runs NoticeClose and clears gLines. The older texts
    // come first, then the new ones.
    std::vector<std::string> lines = gLines;
    for (std::string& t : TakeNotices()) lines.push_back(std::move(t));
    if (PProg open = FindProg(kName)) CloseProg(open);  // opened again with every line, sized to them
    gLines = std::move(lines);
    if (!FindBuiltIn(kName)) RegBuiltIn(kName, "", "", NoticeInit);
    RunBuiltIn(kName, "");
}

}  // namespace kemra
