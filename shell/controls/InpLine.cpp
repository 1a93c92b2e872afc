/*
 * Implements a one-line text editor that scrolls sideways, with a selection, a clipboard file, an
 * edit menu and an optional picture on the left. Keys, wheel and mouse change the text, cursor,
 * selection or visible range in TInpLineData; drawing then runs FitView, which makes the range
 * agree with the width and the cursor, before painting. Characters count from 1, while the cursor
 * and the selection's ends are gaps from 0 to the length, gap N lying after character N. Measuring
 * needs the default font to be current. A mouse press lives in gPress, shared by the tracking
 * callback and the AutoScroll timer.
 */
#include "shell/controls/InpLine.h"

#include <algorithm>
#include <cstring>

#include "platform/Bios.h"
#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/controls/CtlSkins.h"
#include "shell/graphics/Clipboard.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Mouse.h"

namespace kemra {

using namespace platform::literals;

namespace {

constexpr char kClipboard[] = "clipbrd.txt";
// The captions are also the keys by which EditMenuClick tells the actions apart, so the four must
// stay different from each other.
constexpr auto kCut = "Вирiзати"_cp866;
constexpr auto kCopy = "Зкопiювати"_cp866;
constexpr auto kPaste = "Вставити"_cp866;
constexpr auto kSelectAll = "Видiлити все"_cp866;

TInpLineData& D(PCtl c) { return KindOf<TInpLineData>(c); }
int Len(const TInpLineData& d) { return d.Text[0]; }
std::string_view Str(const TInpLineData& d) { return {reinterpret_cast<const char*>(d.Text + 1), d.Text[0]}; }

// Text keeps its length in byte 0 and its characters from byte 1. Longer input is cut at
// kInpLineMax; the cursor, selection and visible range are left for the caller to bring in line
// with the new length.
void Store(TInpLineData& d, std::string_view s) {
    const std::size_t n = std::min<std::size_t>(s.size(), kInpLineMax);
    std::memcpy(d.Text + 1, s.data(), n);
    d.Text[0] = uint8_t(n);
}

// Besides passing a key through unchanged, this function marks a line without a filter:
// OrdinaryKey compares OnChar with it to decide what happens to keys 13 and 27.
std::string DefaultOnChar(PProg, PCtl, std::string_view Key) { return std::string(Key); }

// ---- Geometry and the visible part ----------------------------------------------------------------

// Width of the characters A .. B (1-based, inclusive); 0 for none. The default font is current.
int Span(const TInpLineData& d, int a, int b) {
    // Clamping lets callers pass gaps and positions past either end. For a = 3 and b = 5 the
    // substring starts at index 2 and has 3 characters.
    a = std::max(a, 1);
    b = std::min(b, Len(d));
    if (b < a) return 0;
    return TextWidth(Str(d).substr(std::size_t(a - 1), std::size_t(b - a + 1)));
}

int Avail(PCtl c) { return c->Rect.X2 - c->Rect.X1 - 2 * InpArrowWidth - D(c).PicWidth - 3; }
int TextLeft(PCtl c) { return c->Rect.X1 + D(c).PicWidth + InpArrowWidth + 2; }
int TextRight(PCtl c) { return c->Rect.X2 - InpArrowWidth - 1; }
// The gap before the first visible character, FirstVis - 1, gives an empty span and so lands on
// TextLeft itself.
int CaretX(PCtl c, int gap) { return TextLeft(c) + Span(D(c), D(c).FirstVis, gap); }

// Keeps FirstVis and finds the last character that still fits. With an available width of 60, ten
// characters of 8 pixels each and FirstVis = 1, LastVis drops from 10 to 7, as 7 * 8 = 56 is the
// first span below 60. Overflow is cleared only when the whole text fits and nothing is hidden on
// the left.
void FitRight(PCtl c) {
    TInpLineData& d = D(c);
    const int avail = Avail(c);
    d.LastVis = uint16_t(Len(d));
    if (TextWidth(Str(d)) < avail && d.FirstVis <= 1) {
        d.Overflow = 0;
        return;
    }
    d.Overflow = 1;
    while (d.LastVis >= d.FirstVis && Span(d, d.FirstVis, d.LastVis) >= avail) --d.LastVis;
}

// The mirror of FitRight: LastVis stays and FirstVis restarts at 1, so the view takes in as much
// text on the left as fits. In the same example with LastVis = 10, FirstVis ends at 4.
void FitLeft(PCtl c) {
    TInpLineData& d = D(c);
    const int avail = Avail(c);
    d.FirstVis = 1;
    if (TextWidth(Str(d)) < avail && d.LastVis >= Len(d)) {
        d.Overflow = 0;
        return;
    }
    d.Overflow = 1;
    while (d.FirstVis <= d.LastVis && Span(d, d.FirstVis, d.LastVis) >= avail) ++d.FirstVis;
}

void FitView(PCtl c) {
    TInpLineData& d = D(c);
    const int width = c->Rect.X2 - c->Rect.X1, avail = Avail(c);
    // A line that became wider first fills the new room from the left, keeping LastVis, then
    // extends to the right. At an unchanged or smaller width the view follows the cursor instead.
    if (d.PrevWidth < width) {
        if (TextWidth(Str(d)) >= avail) FitLeft(c);
        else d.FirstVis = 1;
        FitRight(c);
    } else {
        FitRight(c);
        // When the cursor is outside the view, the view jumps a few characters beyond it, so that
        // some text around it shows. With CurPos = 20 and FirstVis = 30, FirstVis becomes 15.
        if (d.CurPos + 1 < d.FirstVis) {
            d.FirstVis = uint16_t(std::max(1, d.CurPos - 5));
            FitRight(c);
        }
        if (d.LastVis < d.CurPos) {
            d.LastVis = uint16_t(std::min(Len(d), d.CurPos + 5));
            FitLeft(c);
        }
        // After a deletion the rest of the text may no longer fill the line; the view then moves
        // left to show hidden characters instead of blank space.
        if (Span(d, d.FirstVis, Len(d)) < avail) {
            d.LastVis = uint16_t(Len(d));
            FitLeft(c);
        }
    }
    d.PrevWidth = uint16_t(width);
}

// A line that is part of a larger control counts as focused when its Master has the focus.
bool Focused(PCtl c) {
    if (!ActiveProg || ActiveProg != c->Owner) return false;
    return ActiveProg->FocusCtl == c || (c->Master && ActiveProg->FocusCtl == c->Master);
}

// ---- Drawing ----------------------------------------------------------------------------------------

void DrawArrow(int x, int y, const TImageSet& set, bool pressed) { PutImageT(x, y, SkinPiece(set, pressed, true)); }

void DrawText(PCtl c, uint8_t bg, bool focused) {
    const TInpLineData& d = D(c);
    const TRect& r = c->Rect;
    const int left = TextLeft(c), right = TextRight(c), top = r.Y1 + 3, bottom = r.Y2 - 1;
    const std::string_view visible =
        d.LastVis >= d.FirstVis ? Str(d).substr(d.FirstVis - 1, d.LastVis - d.FirstVis + 1) : std::string_view();
    if (right >= left) Bar(left, top, right, bottom, c->Enabled ? EditBG : bg);
    if (!c->Enabled) {
        OutText(left + 1, r.Y1 + 4, TextDisabled, visible);
        return;
    }
    // The selection covers characters SelStart + 1 to SelEnd. The test lets a selection that
    // merely touches the view through; clamping then reduces it to an empty span.
    const bool overlaps = d.SelActive && d.SelEnd >= d.FirstVis && d.LastVis >= d.SelStart;
    if (!overlaps) {
        OutText(left + 1, r.Y1 + 4, EditFont, visible);
        return;
    }
    // Only the visible part is marked. With characters 5 to 12 visible and a selection from gap 2
    // to gap 8, sa is 4 and sb is 8, so characters 5 to 8 are marked.
    const int sa = std::max<int>(d.SelStart, d.FirstVis - 1), sb = std::min<int>(d.SelEnd, d.LastVis);
    const int xa = CaretX(c, sa), xb = CaretX(c, sb);
    if (focused) {
        Bar(xa, top, std::min(xb, right), bottom, EditSel);
        OutText(left + 1, r.Y1 + 4, EditFont, visible);
        return;
    }
    OutText(left + 1, r.Y1 + 4, EditFont, visible);
    // Without the focus the selection is an outline. A vertical side is drawn only where that end
    // of the selection is in view, so an open side shows that it goes on: in the example above the
    // left side is missing.
    if (d.SelStart + 1 >= d.FirstVis && d.SelStart <= d.LastVis - 1) Line(xa, top, xa, bottom, EditSel);
    Line(xa, top, xb, top, EditSel);
    Line(xa, bottom, xb, bottom, EditSel);
    if (d.SelEnd >= d.FirstVis && d.SelEnd <= d.LastVis) Line(xb, top, xb, bottom, EditSel);
}

bool CursorVisible(const TInpLineData& d) { return d.CurPos + 1 >= d.FirstVis && d.CurPos <= d.LastVis; }

// The colour is recorded even when the cursor is scrolled out of view, because Blink reads it to
// decide which colour comes next.
void DrawCursor(PCtl c, uint8_t colour) {
    TInpLineData& d = D(c);
    d.CursorColour = colour;
    if (!CursorVisible(d)) return;
    const int x = CaretX(c, d.CurPos);
    Line(x, c->Rect.Y1 + 4, x, c->Rect.Y2 - 2, colour);
}

// Focused tells whether the line is drawn as the focus: while the focus moves the kernel's record
// still names the old control.
void DrawAs(PCtl c, bool focused) {
    if (!CtlMayDraw(c)) return;
    DefaultFontScope font;
    TInpLineData& d = D(c);
    const TRect& r = c->Rect;
    const uint8_t bg = c->Enabled ? EditBG : WindowBG;
    // The view must be fitted first: the arrows, the text and the cursor below all depend on
    // FirstVis, LastVis and Overflow.
    FitView(c);
    TopLeftLines(r.X1, r.Y1, r.X2, r.Y2, c->Enabled ? EditDarker : Disabled);
    TopLeftLines(r.X1 + 1, r.Y1 + 1, r.X2, r.Y2, c->Enabled ? EditDark : Disabled2);
    Rectangle(r.X1 + 2, r.Y1 + 2, r.X2, r.Y2, bg);
    const int w = InpArrowWidth, p = d.PicWidth;
    Bar(r.X1 + 2, r.Y1 + 3, r.X1 + p + w + 1, r.Y2 - 1, bg);
    if (d.Picture) {
        if (c->Enabled) PutImageT(r.X1 + 3, r.Y1 + 3, d.Picture);
        else BlendImage50(r.X1 + 3, r.Y1 + 3, d.Picture);
    }
    if (d.Overflow && d.FirstVis > 1) DrawArrow(r.X1 + p + 2, r.Y1 + 2, CtlSkin.InpLeft, d.LeftArrowDown);
    Bar(r.X2 - w, r.Y1 + 3, r.X2 - 1, r.Y2 - 1, bg);
    if (d.Overflow && d.LastVis < Len(d)) DrawArrow(r.X2 - w, r.Y1 + 2, CtlSkin.InpRight, d.RightArrowDown);
    DrawText(c, bg, focused);
    if (!c->Enabled) return;
    // Without the focus the cursor's column is painted over. At an end of the selection it takes
    // the selection colour, since the background would cut through the outline's vertical side.
    uint8_t colour = EditBG;
    if (focused) colour = EditFont;
    else if (d.SelActive && (d.CurPos == d.SelStart || d.CurPos == d.SelEnd)) colour = EditSel;
    DrawCursor(c, colour);
}

void Draw(PCtl c) { DrawAs(c, Focused(c)); }

void Redraw(PCtl c) {
    if (!CtlMayDraw(c)) return;
    HideMouseCtl(c);
    Draw(c);
    ShowMouse();
}

// Switches the cursor between the text colour and what lies behind it, which inside a selection is
// EditSel. It repaints just the cursor's column and hides the pointer for that column alone, not
// for the whole line.
void Blink(void* Owner, uint16_t) {
    PCtl c = static_cast<PCtl>(Owner);
    if (!c->Exposed || !c->Visible || !c->Enabled || !Focused(c)) return;
    TInpLineData& d = D(c);
    uint8_t colour = EditFont;
    if (d.CursorColour == EditFont)
        colour = d.SelActive && d.CurPos + 1 >= d.SelStart && d.CurPos <= d.SelEnd ? EditSel : EditBG;
    DefaultFontScope font;
    if (!CursorVisible(d)) return;
    const int x = CaretX(c, d.CurPos);
    HideMouseXY(x, c->Rect.Y1 + 4, x, c->Rect.Y2 - 2);
    DrawCursor(c, colour);
    ShowMouse();
}

// ---- Editing ------------------------------------------------------------------------------------------

void SelectAll(TInpLineData& d) {
    // An empty line keeps its selection state, so no selection of zero length becomes active. The
    // cursor does not move.
    if (Len(d) == 0) return;
    d.SelActive = 1;
    d.SelStart = 0;
    d.SelEnd = uint16_t(Len(d));
}

// The selection from gap A to gap B, in either order; none when they are equal.
void SelectSpan(TInpLineData& d, int a, int b) {
    d.SelStart = uint16_t(std::min(a, b));
    d.SelEnd = uint16_t(std::max(a, b));
    d.SelActive = a != b;
}

// Old is the cursor's gap before the move. If it was an end of the selection, that end follows the
// cursor and the other stays: from 3 to 7 with the cursor going from 7 to 8 gives 3 to 8.
// Otherwise a new selection starts at Old. Crossing the fixed end works because SelectSpan sorts
// the two gaps.
void ExtendSel(TInpLineData& d, int old) {
    if (!d.SelActive || (old != d.SelStart && old != d.SelEnd)) {
        SelectSpan(d, d.CurPos, old);
        return;
    }
    if (d.SelStart == old) SelectSpan(d, d.CurPos, d.SelEnd);
    else SelectSpan(d, d.SelStart, d.CurPos);
}

// Callers check SelActive first. Removing gaps 2 to 6 of "abcdefgh" leaves "abgh" with the cursor
// at 2. FirstVis is pulled back too, as it may have pointed past the new end.
void DeleteSelection(TInpLineData& d) {
    std::string t(Str(d));
    t.erase(d.SelStart, d.SelEnd - d.SelStart);
    Store(d, t);
    d.CurPos = d.SelStart;
    d.FirstVis = uint16_t(std::max(1, std::min<int>(d.FirstVis, d.CurPos)));
    d.SelActive = 0;
}

// Inserts S at the cursor as far as the line has room, without control characters, and moves the
// cursor past it; what stood after the cursor stays.
void InsertAtCursor(TInpLineData& d, std::string_view s) {
    std::string clean;
    // The cast matters where char is signed: CP866 letters above 127 would be negative there and
    // be dropped as control characters.
    for (char ch : s)
        if (uint8_t(ch) >= 32) clean += ch;
    // The insertion itself is cut to the free room; left to Store, the cut would fall on the end
    // of the line instead.
    clean.resize(std::min<std::size_t>(clean.size(), std::size_t(kInpLineMax - Len(d))));
    std::string t(Str(d));
    t.insert(d.CurPos, clean);
    Store(d, t);
    d.CurPos = uint16_t(std::min<int>(d.CurPos + int(clean.size()), Len(d)));
}

void Copy(TInpLineData& d) {
    if (!d.SelActive) return;
    const std::string_view sel = Str(d).substr(d.SelStart, d.SelEnd - d.SelStart);
    if (!platform::dos::WriteFileAtomic(kClipboard, std::string(sel) + "\r\n")) {
        LogError("Ctl", "InpLine_Copy", "Cannot write clipbrd.txt");
        return;
    }
    if (WindowsPresent) WinCopy();
}

void Cut(TInpLineData& d) {
    if (!d.SelActive) return;
    Copy(d);
    DeleteSelection(d);
}

// WinPaste has to run before the file is read. Only the first line is inserted: "abc\r\ndef" gives
// "abc", and a file without a line end is taken whole. A missing file reads as empty text.
void Paste(TInpLineData& d) {
    if (WindowsPresent) WinPaste();
    if (d.SelActive) DeleteSelection(d);
    const std::string file = platform::dos::ReadFile(kClipboard).value_or(std::string());
    InsertAtCursor(d, std::string_view(file).substr(0, file.find_first_of("\r\n")));
}

bool ShiftHeld() {
    namespace bios = platform::bios;
    return (bios::ShiftFlags() & (bios::kLeftShift | bios::kRightShift)) != 0;
}

// Cursor movement by an extended key; false when the key moves nothing.
bool MoveKey(PCtl c, uint8_t ext) {
    TInpLineData& d = D(c);
    const std::string_view t = Str(d);
    switch (ext) {
        case 71: d.CurPos = 0; break;
        case 75:
            if (d.CurPos > 0) --d.CurPos;
            break;
        case 77:
            if (d.CurPos < Len(d)) ++d.CurPos;
            break;
        case 79:
            d.CurPos = uint16_t(Len(d));
            FitLeft(c);
            break;
        case 115:
            // Steps at least once, then stops in front of a space or at the start. In "ab cd ef"
            // the cursor goes from 8 to 5, then to 2, then to 0. Key 116 does the same to the
            // right, where the length test must come first to keep the index inside the text.
            do {
                if (d.CurPos > 0) --d.CurPos;
            } while (d.CurPos > 0 && t[d.CurPos] != ' ');
            break;
        case 116:
            do {
                if (d.CurPos < Len(d)) ++d.CurPos;
            } while (d.CurPos < Len(d) && t[d.CurPos] != ' ');
            FitLeft(c);
            break;
        default: return false;
    }
    return true;
}

bool ExtendedKey(PCtl c, uint8_t ext) {
    TInpLineData& d = D(c);
    // The usual clipboard keys beside the Ctrl letters: Ctrl+Ins, Shift+Ins, Shift+Del.
    if (ext == 146) {
        Copy(d);
        return true;
    }
    if (ext == 82 && ShiftHeld()) {
        Paste(d);
        return true;
    }
    if (ext == 83 && ShiftHeld()) {
        Cut(d);
        return true;
    }
    if (ext == 83) {
        // At the right edge of an overflowing line the key first scrolls up to five characters
        // into view; a later press deletes, so the character being removed is visible.
        if (d.SelActive) DeleteSelection(d);
        else if (d.Overflow && d.CurPos == d.LastVis) {
            d.LastVis = uint16_t(std::min(Len(d), d.LastVis + 5));
            FitLeft(c);
        } else if (d.CurPos < Len(d)) {
            std::string t(Str(d));
            t.erase(d.CurPos, 1);
            Store(d, t);
        }
        return true;
    }
    // The old gap is taken before MoveKey changes it, because ExtendSel needs it to find the end
    // of the selection that moves.
    const int old = d.CurPos;
    if (!MoveKey(c, ext)) return false;
    if (ShiftHeld()) ExtendSel(d, old);
    else if (InpLineArrowsRemoveSel) d.SelActive = 0;
    return true;
}

bool OrdinaryKey(PCtl c, uint8_t key) {
    TInpLineData& d = D(c);
    switch (key) {
        case 1: SelectAll(d); return true;
        case 3: Copy(d); return true;
        case 22: Paste(d); return true;
        case 24: Cut(d); return true;
        case 8:
            if (d.CurPos == 0) return true;
            if (d.SelActive) DeleteSelection(d);
            else if (d.CurPos + 1 == d.FirstVis) d.FirstVis = uint16_t(std::max(1, d.FirstVis - 5));
            else {
                std::string t(Str(d));
                t.erase(d.CurPos - 1, 1);
                Store(d, t);
                --d.CurPos;
            }
            return true;
        case 13:
        case 27:
            // Without a filter these two keys are reported as not handled. A filter receives them,
            // and its answer is ignored, so they never enter the text.
            if (d.OnChar == DefaultOnChar) return false;
            d.OnChar(c->Owner, NotifySender(c), std::string(1, char(key)));
            return true;
        default: break;
    }
    if (key < 32) return false;
    // The selection goes before the filter is asked, so a filter that reads the text sees it
    // without the selected part. An empty answer inserts nothing.
    if (d.SelActive) DeleteSelection(d);
    PProg owner = c->Owner;
    // The owner and its serial are copied before the call, since afterwards c itself may be gone
    // and only these can be used to ask about it.
    const uint32_t serial = owner->Serial;
    const std::string s = d.OnChar(owner, NotifySender(c), std::string(1, char(key)));
    // A filter may close its window.
    if (!CtlAlive(owner, serial, c)) return true;
    InsertAtCursor(d, s);
    DefaultFontScope font;
    FitRight(c);
    return true;
}

// ---- Mouse ------------------------------------------------------------------------------------------

enum : int { ppLeftArrow = 0, ppRightArrow = 1, ppText = 2 };

// The press in progress: the control with the owner and serial that prove it still exists, the
// part pressed, the gap where the selection is anchored and the point where the button went down.
struct TPress {
    PCtl Ctl = nullptr;
    PProg Owner = nullptr;
    uint32_t Serial = 0;
    int Part = ppText;
    int Anchor = 0;
    int16_t X = 0, Y = 0;
} gPress;

bool PressAlive() { return gPress.Ctl && CtlAlive(gPress.Owner, gPress.Serial, gPress.Ctl); }

// The gap nearest to X in the visible part (the first one on ties).
int NearestGap(PCtl c, int x) {
    const TInpLineData& d = D(c);
    int best = d.FirstVis - 1, bestDist = std::abs(x - TextLeft(c));
    for (int g = d.FirstVis; g <= Len(d); ++g) {
        const int dist = std::abs(x - CaretX(c, g));
        if (dist < bestDist) best = g, bestDist = dist;
        // Gaps further right can only be farther away. The test comes after the comparison, so the
        // first gap beyond X still takes part: with 8-pixel characters and X 10 pixels into the
        // text, distances 10, 2 and 6 choose the second gap.
        if (CaretX(c, g) > x) break;
    }
    return best;
}

bool InTextArea(PCtl c, int x) { return x >= TextLeft(c) && x <= TextRight(c); }

void PressAfter(int16_t& X, int16_t& Y) {
    if (PressAlive()) {
        PCtl c = gPress.Ctl;
        TInpLineData& d = D(c);
        // A text drag keeps the pointer on the row of the press and lets it go 3 pixels past
        // either end of the text, which is where AutoScroll's comparisons start to scroll. A press
        // on an arrow holds the pointer still.
        if (gPress.Part == ppText) {
            Y = gPress.Y;
            X = int16_t(
                std::clamp<int>(X, c->Rect.X1 + d.PicWidth + InpArrowWidth - 1, c->Rect.X2 - InpArrowWidth + 2));
            if (InTextArea(c, X)) {
                DefaultFontScope font;
                const int gap = NearestGap(c, X);
                // Redraws only if the cursor moves or the selection's active state disagrees with
                // the drag; a return to the anchor must switch the selection off.
                if (gap != d.CurPos || (d.SelActive ? 1 : 0) != (gap != gPress.Anchor ? 1 : 0)) {
                    d.CurPos = uint16_t(gap);
                    SelectSpan(d, gPress.Anchor, gap);
                    Draw(c);
                }
            }
        } else {
            X = gPress.X;
            Y = gPress.Y;
        }
    }
    DrawPointer(X, Y);
}

// Requires FirstVis > 1. The cursor moves to the left edge along with the view; if it stayed
// behind, FitView could scroll straight back to it. ScrollRight mirrors this and requires LastVis
// < Len.
void ScrollLeft(PCtl c) {
    TInpLineData& d = D(c);
    --d.FirstVis;
    d.CurPos = uint16_t(d.FirstVis - 1);
    FitRight(c);
}

void ScrollRight(PCtl c) {
    TInpLineData& d = D(c);
    ++d.LastVis;
    d.CurPos = d.LastVis;
    FitLeft(c);
}

void AutoScroll(void* Owner, uint16_t) {
    PCtl c = static_cast<PCtl>(Owner);
    // A tick counts only for the line that owns the current press, as another press may have
    // replaced gPress.
    if (!PressAlive() || gPress.Ctl != c) return;
    TInpLineData& d = D(c);
    DefaultFontScope font;
    // The copy lets the end of the function skip the redraw when a tick changed nothing, for
    // example with an arrow held at the end of the text.
    const TInpLineData before = d;
    if (gPress.Part == ppLeftArrow) {
        if (d.FirstVis > 1) ScrollLeft(c);
    } else if (gPress.Part == ppRightArrow) {
        if (d.LastVis < Len(d)) ScrollRight(c);
    } else if (MouseX < TextLeft(c)) {
        if (d.FirstVis > 1) ScrollLeft(c);
        else d.CurPos = 0;
        SelectSpan(d, gPress.Anchor, d.CurPos);
        d.LeftArrowDown = 1;
    } else if (MouseX > TextRight(c)) {
        if (d.LastVis < Len(d)) ScrollRight(c);
        else d.CurPos = uint16_t(Len(d));
        SelectSpan(d, gPress.Anchor, d.CurPos);
        d.RightArrowDown = 1;
    } else {
        d.LeftArrowDown = d.RightArrowDown = 0;
    }
    if (std::memcmp(&before, &d, sizeof d) != 0) Redraw(c);
}

void TextPress(PCtl c, int16_t X, int16_t Y) {
    TInpLineData& d = D(c);
    const int textLeft = c->Rect.X1 + d.PicWidth + InpArrowWidth + 2, textRight = c->Rect.X2 - InpArrowWidth - 2;
    gPress = TPress{c, c->Owner, c->Owner->Serial, ppText, 0, X, Y};
    if (X >= textLeft && X <= textRight) {
        DefaultFontScope font;
        const int gap = NearestGap(c, X);
        gPress.Anchor = gap;
        d.CurPos = uint16_t(gap);
        d.SelActive = 0;
        SelectCursor(KernelCursors[crTextSel]);
    } else if (X < textLeft) {
        gPress.Part = ppLeftArrow;
        d.LeftArrowDown = 1;
        SelectCursor(ScrollCursors[scLeft]);
    } else {
        gPress.Part = ppRightArrow;
        d.RightArrowDown = 1;
        SelectCursor(ScrollCursors[scRight]);
    }
    Draw(c);
}

void OnMouse(PCtl c, int16_t X, int16_t Y) {
    if (MouseButtons() & RightButton) {
        ShowCtlMenu(c, D(c).EditMenu);
        return;
    }
    TrackedCtl = c;
    // Tracking may let gPress change, through another press or through OnDestroy clearing it. The
    // saved copy is therefore put back to ask whether this line survived, and then the outer press
    // is restored for whoever was tracking it.
    const TPress outer = gPress;
    TextPress(c, X, Y);
    const TPress mine = gPress;
    AddTimer(c, AutoScroll, 1);
    TrackCtlMouse(c, ErasePointer, PressAfter, PointerOverlaps);
    gPress = mine;
    const bool alive = PressAlive();
    gPress = outer;
    SelectCursor(KernelCursors[crDefault]);
    // Nothing may touch c from here on if it is gone; its OnDestroy has already removed the timer.
    if (!alive) return;
    RemoveTimer(c, AutoScroll);
    D(c).LeftArrowDown = D(c).RightArrowDown = 0;
    Draw(c);
}

void OnWheel(PCtl c, int16_t Delta) {
    TInpLineData& d = D(c);
    DefaultFontScope font;
    // The wheel moves the view by Delta characters and takes the cursor to the edge it moves
    // towards. With LastVis = 20, 40 characters and Delta = 3, both LastVis and CurPos become 23.
    if (Delta > 0 && d.LastVis < Len(d)) {
        d.LastVis = uint16_t(std::min(Len(d), d.LastVis + Delta));
        d.CurPos = d.LastVis;
        FitLeft(c);
    } else if (Delta < 0 && d.FirstVis > 1) {
        d.FirstVis = uint16_t(std::max(1, d.FirstVis + Delta));
        d.CurPos = uint16_t(d.FirstVis - 1);
        FitRight(c);
    }
    Redraw(c);
}

void OnFocus(PCtl c, bool Focused) {
    DrawFocusFrame(c, Focused);
    // Selecting comes before DrawAs so that the first focused picture already shows the selection.
    if (Focused && InpLineSelectAllOnFocus) SelectAll(D(c));
    DrawAs(c, Focused);
}

void OnDestroy(PCtl c);

// A control's kind is recognised by its destroy procedure, which is why OnDestroy is declared
// ahead of its body. TrackedCtl can be null or of another kind.
bool IsInpLine(PCtl c) { return c && c->OnDestroy == OnDestroy && c->KindData; }

// The edit menu's one click procedure: the item's caption names the action on the line whose menu
// it is.
void EditMenuClick(void*, TMenuItem* Item) {
    PCtl c = TrackedCtl;
    if (!IsInpLine(c)) return;
    TInpLineData& d = D(c);
    const std::string caption = PStr(Item->Caption);
    if (caption == kCut.view()) Cut(d);
    else if (caption == kCopy.view()) Copy(d);
    else if (caption == kPaste.view()) Paste(d);
    else if (caption == kSelectAll.view()) SelectAll(d);
    else return;
    Redraw(c);
}

void OnDestroy(PCtl c) {
    // Both timers carry the control's pointer and must stop before its data goes. The menu is
    // reached through that data, so it is freed first.
    RemoveTimer(c, Blink);
    RemoveTimer(c, AutoScroll);
    if (gPress.Ctl == c) gPress = TPress{};
    FreeMenu(D(c).EditMenu);
    FreeKindData<TInpLineData>(c);
}

PMenuItem BuildEditMenu() {
    PMenuItem m = NewMenu();
    const bool clip = platform::dos::GetAttr(kClipboard).has_value();
    AddMenuItem(m, kCut.view(), "Ctrl+X", "Перенести видiлений текст у буфер"_cp866.view(), PicCut, 1, EditMenuClick);
    AddMenuItem(m, kCopy.view(), "Ctrl+C", "Зкопiювати видiлений текст у буфер"_cp866.view(), PicCopy, 1,
                EditMenuClick);
    AddMenuItem(m, kPaste.view(), "Ctrl+V", "Вставити текст iз буфера"_cp866.view(), PicPaste, clip ? 1 : 0,
                EditMenuClick);
    AddSeparator(m);
    AddMenuItem(m, kSelectAll.view(), "Ctrl+A", "Видiлити весь текст у полi вводу"_cp866.view(), nullptr, 1,
                EditMenuClick);
    return m;
}

}  // namespace

PCtl InpLine_Create(PProg Me, std::string_view Text, PImage Picture) {
    PCtl c = CreateKindCtl<TInpLineData>(Me, "InpLine_Create");
    if (!c) return nullptr;
    TInpLineData& d = D(c);
    Store(d, Text);
    d.CurPos = uint16_t(Len(d));
    d.CursorColour = EditBG;
    d.Picture = Picture;
    // The 4 extra pixels separate the picture from what follows: an image 16 wide takes 20, and no
    // picture takes 0.
    d.PicWidth = int16_t(Picture ? ImageWidth(Picture) + 4 : 0);
    d.OnChar = DefaultOnChar;
    d.EditMenu = BuildEditMenu();
    c->OnMouse = OnMouse;
    c->OnKey = InpLine_OnKey;
    c->OnFocus = OnFocus;
    c->OnWheel = OnWheel;
    c->OnDestroy = OnDestroy;
    SetFileSection("kemra.ini", "Controls");
    const int period = GetInt("CursorBlinkPeriod", 5);
    // A period of zero or less leaves the cursor steady. The cap protects the conversion to 16
    // bits, where 70000 would turn into 4464.
    if (period > 0) AddTimer(c, Blink, uint16_t(std::min(period, 65535)));
    return c;
}

void InpLine_Paint(PCtl Ctl, int X1, int Y1, int X2) {
    PlaceCtl(Ctl, X1, Y1, X2, Y1 + 20);
    Draw(Ctl);
}

void InpLine_SetRect(PCtl Ctl, int X1, int Y1, int X2) {
    SetRect(X1, Y1, X2, Y1 + 20, Ctl->Rect);
    Draw(Ctl);
}

void InpLine_SetText(PCtl Ctl, std::string_view S) {
    TInpLineData& d = D(Ctl);
    Store(d, S);
    // The cursor goes to the end while the view starts at character 1; FitView scrolls to the
    // cursor at the next drawing. OnChar is not asked about this text.
    d.FirstVis = 1;
    d.CurPos = uint16_t(Len(d));
    d.SelActive = 0;
    SetterRedraw(Ctl, Draw);
}

std::string InpLine_GetText(PCtl Ctl) { return std::string(Str(D(Ctl))); }

// Null restores the default, so OrdinaryKey can call OnChar without a test.
void InpLine_SetOnChar(PCtl Ctl, TInpCharFunc F) { D(Ctl).OnChar = F ? F : DefaultOnChar; }

bool InpLine_OnKey(PCtl Ctl, char Key, char ExtKey) {
    PProg owner = Ctl->Owner;
    const uint32_t serial = owner->Serial;
    bool handled;
    {
        DefaultFontScope font;
        handled = Key == 0 ? ExtendedKey(Ctl, uint8_t(ExtKey)) : OrdinaryKey(Ctl, uint8_t(Key));
    }
    // A key whose filter closed the window still counts as handled, but the line must not be drawn
    // any more.
    if (!handled || !CtlAlive(owner, serial, Ctl)) return handled;
    D(Ctl).CursorColour = EditBG;
    Redraw(Ctl);
    return true;
}

void InpLine_OnMouse(PCtl Ctl, int16_t X, int16_t Y) { OnMouse(Ctl, X, Y); }

void InpLine_Draw(PCtl Ctl) { Draw(Ctl); }

void InpLine_DrawFocus(PCtl Ctl, bool Focused) { DrawAs(Ctl, Focused); }

}  // namespace kemra
