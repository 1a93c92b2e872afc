/*
 * Keeps a text as a doubly linked list of wrapped lines and draws it as an edit box or a view with
 * a scroll bar beside it. A paragraph is a run of lines up to one with EndOfPara set:
 * Memo_UnformatParaEnd joins such a run and IntReformat cuts it again to the control's width.
 * Lines are numbered from 1, and Memo_LineAt finds a record through a one-entry cache that goes
 * stale when lines are added or freed. A paint through Memo_Draw re-wraps on a changed width, then
 * sets VisibleRows and clamps TopLine, on which line drawing, cursor and scrolling depend.
 */
#include "shell/controls/Memo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/Cp866.h"
#include "platform/Memory.h"
#include "shell/controls/ScrollBar.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Ini.h"
#include "shell/kernel/CodePage.h"

namespace kemra {

using namespace platform::literals;

// Both switches are shared by all memos and are read again from kemra.ini on each Memo_Create. A
// later change of TextCursorAlways does not reach existing memos, whose timer was added or left
// out at creation.
bool FastScroll = true;
bool TextCursorAlways = false;

namespace {

bool gPointerOff = false;

TMemoData& D(PCtl c) { return MemoOf(c); }

// A heap text of at most kMemoLineMax characters; nil when the heap is full (logged by size only:
// the user's text never goes into the log).
PString NewText(std::string_view s) {
    const std::size_t n = std::min<std::size_t>(s.size(), kMemoLineMax);
    auto* p = static_cast<PString>(platform::mem::GetMem(n + 1));
    if (!p) {
        LogError("Memo", "NewText", "Not enough memory for a line of " + std::to_string(n) + " characters");
        return nullptr;
    }
    // The text is a length byte followed by the characters with no closing zero, so kMemoLineMax
    // has to fit in one byte.
    p[0] = uint8_t(n);
    if (n) std::memcpy(p + 1, s.data(), n);
    return p;
}

// A missing or damaged font leaves the memo usable in the shell's built-in one.
TFontImage UsableFont(TFontImage f) {
    if (FontKindOf(f) == fkNone || FontHeight(f) <= 0) return BuiltInFont();
    return f;
}

// The highest TopLine that still fills the window: 100 lines in 20 rows give 81, and a text
// shorter than the window gives 1.
int32_t LastTop(const TMemoData& d) { return std::max<int32_t>(1, d.LineCount - d.VisibleRows + 1); }

void ClampTop(TMemoData& d) {
    // The upper limit goes first because it can fall below 1: 5 lines in 20 rows give -14, which
    // the second test lifts to 1.
    if (d.TopLine > d.LineCount - d.VisibleRows + 1) d.TopLine = d.LineCount - d.VisibleRows + 1;
    if (d.TopLine < 1) d.TopLine = 1;
}

int RowY(PCtl c, int32_t line) { return c->Rect.Y1 + int((line - D(c).TopLine) * D(c).LineHeight) + 4; }

bool LineVisible(const TMemoData& d, int32_t line) {
    return line >= d.TopLine && line <= d.TopLine + d.VisibleRows - 1;
}

// The last line of the paragraph that Line belongs to or starts.
TMemoLine* ParaEnd(TMemoLine* l) {
    while (l->Next && !l->EndOfPara) l = l->Next;
    return l;
}

// ---- Timers, focus, wheel, destruction ---------------------------------------------------------------

void Blink(void* Owner, uint16_t) {
    PCtl c = static_cast<PCtl>(Owner);
    TMemoData& d = D(c);
    if (d.Kind == mkView || !c->Exposed) return;
    // Blinking is for the focused memo of the active program, and stops while the cursor line is
    // scrolled out of view.
    if (c->Owner != ActiveProg || !c->Visible || c->Owner->FocusCtl != c || !LineVisible(d, d.CurLine)) return;
    // Toggles by comparing the colour last drawn with the cursor's own, so no separate on/off flag
    // has to be kept in step.
    Memo_ShowCursor(c, d.CursorShownColour != d.CursorColour);
}

void TextCursorTimer(void* Owner, uint16_t) {
    PCtl c = static_cast<PCtl>(Owner);
    if (D(c).Kind != mkEditable || !c->Exposed || !c->Visible) return;
    if (PointInRect(MouseX, MouseY, c->Rect)) SelectCursor(KernelCursors[crTextSel]);
}

void OnFocus(PCtl c, bool Focused) {
    DrawFocusFrameWithBar(c, Focused);
    if (D(c).Kind == mkEditable) Memo_ShowCursor(c, Focused);
}

void OnWheel(PCtl c, int16_t Steps) { Memo_Scroll(c, 3 * int32_t(Steps), true); }

void OnScroll(PProg, PCtl Sender) {
    TMemoData& d = D(Sender);
    // The bar already stands at its new position, so it is not updated back from here.
    Memo_Scroll(Sender, KindOf<TScrollBarData>(d.ScrollBar).Pos - d.TopLine, false);
}

// Leaves LineCount, CurLine and TopLine as they were, so a caller that keeps the memo has to reset
// them, as Memo_ClearText does.
void FreeAllLines(TMemoData& d, std::string_view who) {
    for (TMemoLine* l = d.First; l;) {
        // The link is read before the record is freed. Records are built by placement new in
        // GetMem memory, hence the explicit destructor call and the size handed back to FreeMem.
        TMemoLine* next = l->Next;
        if (l->Text) FreePStr(l->Text, who);
        l->~TMemoLine();
        platform::mem::FreeMem(l, sizeof(TMemoLine));
        l = next;
    }
    d.First = d.CurLineRec = d.CacheRec = nullptr;
}

void OnDestroy(PCtl c) {
    TMemoData& d = D(c);
    FreeAllLines(d, "Ctl - Memo_OnDestroy");
    FreeMenu(d.EditMenu);
    // Both timer procedures read the memo's data through the control, so they have to be gone
    // before that data is freed below.
    RemoveTimer(c, Blink);
    RemoveTimer(c, TextCursorTimer);
    if (TrackedCtl == c) TrackedCtl = nullptr;
    FreeKindData<TMemoData>(c);
}

}  // namespace

TMemoData& MemoOf(PCtl Ctl) { return KindOf<TMemoData>(Ctl); }

// ---- Lines -------------------------------------------------------------------------------------------

std::string_view LineText(const TMemoLine* Line) {
    // The view points into the line's own heap block, so it ends with the next Memo_SetLineText or
    // Memo_FreeLine on that line. A nil line or text reads as empty.
    if (!Line || !Line->Text) return {};
    return {reinterpret_cast<const char*>(Line->Text + 1), Line->Text[0]};
}

// Gives a complete line or nil: if the text cannot be allocated, the record is released again. The
// new line is not in the list yet; the caller links it and drops or renews the cache.
TMemoLine* Memo_NewLine(std::string_view Text, uint8_t EndOfPara) {
    void* mem = platform::mem::GetMem(sizeof(TMemoLine));
    if (!mem) {
        LogError("Memo", "NewLine", "Not enough memory for a line");
        return nullptr;
    }
    auto* l = new (mem) TMemoLine;
    l->EndOfPara = EndOfPara;
    l->Text = NewText(Text);
    if (!l->Text) {
        l->~TMemoLine();
        platform::mem::FreeMem(mem, sizeof(TMemoLine));
        return nullptr;
    }
    return l;
}

void Memo_FreeLine(TMemoLine* Line) {
    if (!Line) return;
    if (Line->Text) FreePStr(Line->Text, "Ctl - Memo_FreeLine");
    Line->~TMemoLine();
    platform::mem::FreeMem(Line, sizeof(TMemoLine));
}

bool Memo_SetLineText(TMemoLine* Line, std::string_view Text) {
    // The copy is made before the old text is freed, so a full heap leaves the line unchanged, and
    // Text may even be a view of this same line.
    PString n = NewText(Text);
    if (!n) return false;
    if (Line->Text) FreePStr(Line->Text, "Ctl - Memo_SetLineText");
    Line->Text = n;
    return true;
}

// The pair is taken on trust: if Line is not really number N, later lookups count from the wrong
// place. Code that inserts or removes lines must call Memo_Forget or store a correct pair.
void Memo_Remember(PCtl Ctl, int32_t N, TMemoLine* Line) {
    D(Ctl).CacheLine = N;
    D(Ctl).CacheRec = Line;
}

void Memo_Forget(PCtl Ctl) { Memo_Remember(Ctl, 0, nullptr); }

TMemoLine* Memo_LineAt(PCtl Ctl, int32_t N) {
    TMemoData& d = D(Ctl);
    if (N < 1) return nullptr;
    int32_t at = 1;
    TMemoLine* l = d.First;
    if (d.CacheRec && std::abs(N - d.CacheLine) < N - 1) at = d.CacheLine, l = d.CacheRec;
    while (l && at < N) l = l->Next, ++at;
    while (l && at > N) l = l->Prev, --at;
    // A number past the end gives nil and leaves the cache as it was.
    if (l) Memo_Remember(Ctl, N, l);
    return l;
}

int32_t Memo_LineIndex(PCtl Ctl, TMemoLine* Line) {
    int32_t n = 1;
    for (TMemoLine* l = D(Ctl).First; l; l = l->Next, ++n)
        if (l == Line) return n;
    return -1;
}

void CountLines(PCtl Ctl) {
    int32_t n = 0;
    for (TMemoLine* l = D(Ctl).First; l; l = l->Next) ++n;
    D(Ctl).LineCount = n;
}

// CharWidth and TextWidth measure in the current font, so a scope has to be alive around any
// measuring or drawing of memo text. The previous font comes back when the scope ends, on early
// returns too.
MemoFontScope::MemoFontScope(PCtl Ctl) : old_(GetFont()) { SetFont(D(Ctl).Font); }
MemoFontScope::~MemoFontScope() {
    if (!old_.empty()) SetFont(old_);
}

// ---- Formatting --------------------------------------------------------------------------------------

int Memo_TextWidth(PCtl Ctl) {
    // Text starts 4 pixels inside the left edge and the same margin is kept on the right: X1 = 10
    // and X2 = 418 leave 400.
    const int w = Ctl->Rect.X2 - Ctl->Rect.X1 - 8;
    // Before the first paint the control has no place yet.
    return InOnInit || w < 1 ? 300 : w;
}

// Writes Para into Line and as many new lines after it as the width needs, and returns how many
// lines the paragraph now has. Line must already be the paragraph's single remaining record, as
// Memo_UnformatParaEnd leaves it, because whatever follows it is taken as the next paragraph.
// LineCount is left to the caller.
int32_t IntReformat(PCtl Ctl, TMemoLine* Line, std::string_view Para) {
    Memo_Forget(Ctl);
    TMemoLine* const after = Line->Next;
    TMemoLine* cur = Line;
    int32_t made = 1;
    // Joins the last line made to the old follower, which was noted before the loop began to
    // overwrite Next.
    auto finish = [&] {
        cur->Next = after;
        if (after) after->Prev = cur;
        return made;
    };
    if (Para.empty()) {
        Memo_SetLineText(Line, {});
        Line->EndOfPara = 1;
        return finish();
    }
    const int limit = Memo_TextWidth(Ctl);
    MemoFontScope font(Ctl);
    const int blank = CharWidth(' ');
    std::size_t pos = 0;
    std::string s;
    for (;;) {
        // What the previous break left over opens this line, so its width is measured again before
        // more is read.
        int w = 0;
        for (char ch : s) w += CharWidth(ch);
        // Reads until one character no longer fits. For a limit of 50 and characters 10 wide, "abc
        // defgh" is read as "abc de" (60), cut after the blank into "abc ", and the left-over "de"
        // grows to "defgh" (50), which ends the paragraph.
        while (pos < Para.size() && s.size() < std::size_t(kMemoLineMax) && w <= limit) {
            const char ch = Para[pos++];
            // A tab is stored as three blanks from here on, and saved offsets count those blanks.
            // Carriage return, line feed and zero are dropped, since paragraph ends live in
            // EndOfPara.
            if (ch == 9) {
                s += "   ";
                w += 3 * blank;
            } else if (ch != 13 && ch != 10 && ch != 0) {
                s += ch;
                w += CharWidth(ch);
            }
        }
        // The length is tested as well because a tab adds three characters at once and can carry s
        // up to two past kMemoLineMax; such a line still has to be broken.
        if (pos >= Para.size() && w <= limit && s.size() <= std::size_t(kMemoLineMax)) {
            Memo_SetLineText(cur, s);
            cur->EndOfPara = 1;
            return finish();
        }
        // The break: after the last blank that fits, else after the last character that fits; a
        // line never holds more than kMemoLineMax characters, and the rest goes on the next line
        // so that no character of a long paragraph is lost.
        const std::size_t most = std::min<std::size_t>(s.size(), kMemoLineMax);
        std::size_t atBlank = 0, hard = 0;
        int sum = 0;
        for (std::size_t k = 1; k <= most; ++k) {
            sum += CharWidth(s[k - 1]);
            if (sum > limit) break;
            hard = k;
            if (s[k - 1] == ' ') atBlank = k;
        }
        // At least one character is taken even if it is wider than the control, otherwise s would
        // not shrink and the loop would not end. The blank stays at the end of its line, so
        // joining the lines gives the paragraph back unchanged.
        const std::size_t k = atBlank ? atBlank : std::max<std::size_t>(hard, 1);
        Memo_SetLineText(cur, std::string_view(s).substr(0, k));
        cur->EndOfPara = 0;
        s.erase(0, k);
        TMemoLine* next = Memo_NewLine({}, 1);
        if (!next) {
            LogCont("The rest of the paragraph is dropped");
            cur->EndOfPara = 1;
            return finish();
        }
        next->Prev = cur;
        cur->Next = next;
        cur = next;
        ++made;
    }
}

// Returns the joined text and frees every line of the paragraph but Line, so pointers to the
// others, CurLineRec among them, may dangle until the caller renews them. Line keeps its old text
// and EndOfPara until IntReformat rewrites both.
std::string Memo_UnformatParaEnd(PCtl Ctl, TMemoLine* Line, int32_t* OldLines) {
    Memo_Forget(Ctl);
    TMemoLine* const last = ParaEnd(Line);
    std::size_t total = 0;
    int32_t lines = 0;
    for (TMemoLine* l = Line;; l = l->Next) {
        total += LineText(l).size();
        ++lines;
        if (l == last) break;
    }
    std::string buf;
    buf.reserve(total);
    TMemoLine* const after = last->Next;
    for (TMemoLine* l = Line;;) {
        buf += LineText(l);
        TMemoLine* next = l->Next;
        // Decided before the record is freed, because its fields cannot be read afterwards.
        const bool end = l == last;
        if (l != Line) {
            if (l->Text) FreePStr(l->Text, "Ctl - Memo_UnformatParaEnd");
            l->~TMemoLine();
            platform::mem::FreeMem(l, sizeof(TMemoLine));
        }
        if (end) break;
        l = next;
    }
    Line->Next = after;
    if (after) after->Prev = Line;
    if (OldLines) *OldLines = lines;
    return buf;
}

namespace {

// Re-wraps the paragraph at Line; gives the lines it had and has.
std::pair<int32_t, int32_t> ReformatPara(PCtl c, TMemoLine* line) {
    if (LineText(line).empty() && line->EndOfPara == 1) return {1, 1};
    int32_t old = 0;
    const std::string para = Memo_UnformatParaEnd(c, line, &old);
    return {old, IntReformat(c, line, para)};
}

// A position kept across the re-wrap of one paragraph: before it, inside it (as an offset from
// its start) or after it (its line moves by the change of the paragraph's line count).
struct KeptPos {
    int32_t* Line;
    int32_t* Col;
    bool Inside = false;
    int64_t Offset = 0;
};

}  // namespace

// Re-wraps one paragraph after a change in it and carries cursor and selection along; Line must be
// the paragraph's first line for the counts to hold. It draws nothing and leaves TopLine alone.
void ReformatParaEnd(PCtl Ctl, TMemoLine* Line, int32_t LineNo) {
    TMemoData& d = D(Ctl);
    LogDebug("Memo", "ReformatParaEnd", "Starting...");
    int32_t oldLines = 1;
    for (TMemoLine* l = Line; l->Next && !l->EndOfPara; l = l->Next) ++oldLines;
    KeptPos kept[3] = {{&d.CurLine, &d.CurCol}, {&d.SelStartLine, &d.SelStartCol}, {&d.SelEndLine, &d.SelEndCol}};
    const int count = d.SelActive ? 3 : 1;
    for (int i = 0; i < count; ++i) {
        KeptPos& p = kept[i];
        if (*p.Line < LineNo || *p.Line > LineNo + oldLines - 1) continue;
        p.Inside = true;
        TMemoLine* l = Line;
        for (int32_t n = LineNo; n < *p.Line; ++n, l = l->Next) p.Offset += int64_t(LineText(l).size());
        p.Offset += *p.Col;
    }
    const auto [was, is] = ReformatPara(Ctl, Line);
    d.LineCount += is - was;
    for (int i = 0; i < count; ++i) {
        KeptPos& p = kept[i];
        if (!p.Inside) {
            if (*p.Line > LineNo) *p.Line += is - was;
            continue;
        }
        TMemoLine* l = Line;
        int32_t n = LineNo;
        int64_t off = p.Offset;
        // An offset equal to a line's length stays at the end of that line instead of moving to
        // the start of the next.
        while (off > int64_t(LineText(l).size()) && l->Next && !l->EndOfPara) {
            off -= int64_t(LineText(l).size());
            l = l->Next;
            ++n;
        }
        *p.Line = n;
        *p.Col = int32_t(std::min<int64_t>(off, int64_t(LineText(l).size())));
    }
    // Lines above the paragraph did not change, so Line still has number LineNo and can seed the
    // cache. CurLineRec is looked up anew because its old record may have been freed.
    Memo_Remember(Ctl, LineNo, Line);
    d.CurLineRec = Memo_LineAt(Ctl, d.CurLine);
    if (!d.CurLineRec) {
        d.CurLine = d.LineCount;
        d.CurLineRec = Memo_LineAt(Ctl, d.CurLine);
        d.CurCol = 0;
    }
    Memo_UpdateCursorX(Ctl);
    LogDebug("Memo", "ReformatParaEnd",
             "Paragraph at line " + std::to_string(LineNo) + ": " + std::to_string(was) + " -> " + std::to_string(is) +
                 " lines");
}

// Describes a position by the characters and the paragraph ends before it, neither of which
// depends on where lines wrap. EndOfPara is added as a number and so has to be 0 or 1.
void Memo_SavePos(PCtl Ctl, int32_t LineNo, int32_t Col, int64_t& Offset, int32_t& Paras) {
    Offset = 0;
    Paras = 0;
    int32_t n = 1;
    for (TMemoLine* l = D(Ctl).First; l && n < LineNo; l = l->Next, ++n) {
        Offset += int64_t(LineText(l).size());
        Paras += l->EndOfPara;
    }
    Offset += Col;
}

void Memo_RestorePos(PCtl Ctl, int64_t Offset, int32_t Paras, int32_t& LineNo, int32_t& Col) {
    int32_t n = 1;
    TMemoLine* l = D(Ctl).First;
    for (; l; l = l->Next, ++n) {
        const int64_t len = int64_t(LineText(l).size());
        if ((Paras == 0 && Offset <= len) || !l->Next) {
            LineNo = n;
            Col = int32_t(std::clamp<int64_t>(Offset, 0, len));
            return;
        }
        Offset -= len;
        Paras -= l->EndOfPara;
    }
    LineNo = 1;
    Col = 0;
}

void Memo_ReformatAll(PCtl Ctl) {
    TMemoData& d = D(Ctl);
    struct Saved {
        int64_t Offset = 0;
        int32_t Paras = 0;
    } top, cur, s1, s2;
    // Positions are saved before the loop because re-wrapping changes line numbers and frees
    // records.
    Memo_SavePos(Ctl, d.TopLine, 0, top.Offset, top.Paras);
    Memo_SavePos(Ctl, d.CurLine, d.CurCol, cur.Offset, cur.Paras);
    if (d.SelActive) {
        Memo_SavePos(Ctl, d.SelStartLine, d.SelStartCol, s1.Offset, s1.Paras);
        Memo_SavePos(Ctl, d.SelEndLine, d.SelEndCol, s2.Offset, s2.Paras);
    }
    for (TMemoLine* l = d.First; l;) {
        ReformatPara(Ctl, l);
        // The first record of a paragraph survives its re-wrap, so the walk can go on from it to
        // the new end.
        l = ParaEnd(l)->Next;
    }
    CountLines(Ctl);
    Memo_RestorePos(Ctl, cur.Offset, cur.Paras, d.CurLine, d.CurCol);
    d.CurLineRec = Memo_LineAt(Ctl, d.CurLine);
    Memo_UpdateCursorX(Ctl);
    if (d.SelActive) {
        Memo_RestorePos(Ctl, s1.Offset, s1.Paras, d.SelStartLine, d.SelStartCol);
        Memo_RestorePos(Ctl, s2.Offset, s2.Paras, d.SelEndLine, d.SelEndCol);
    }
    int32_t col = 0;
    Memo_RestorePos(Ctl, top.Offset, top.Paras, d.TopLine, col);
    ClampTop(d);
}

// ---- Drawing -----------------------------------------------------------------------------------------

void Memo_Redraw(PCtl Ctl) {
    if (!Ctl->AutoRedraw || InOnInit || !CtlMayDraw(Ctl)) return;
    HideMouseCtl(Ctl);
    Memo_Draw(Ctl, true);
    ShowMouse();
}

void Memo_UpdateScrollBar(PCtl Ctl) {
    TMemoData& d = D(Ctl);
    PCtl bar = d.ScrollBar;
    if (!bar) return;
    bar->Enabled = Ctl->Enabled;
    ScrollBar_SetParams(bar, d.LineCount, d.VisibleRows, d.TopLine);
    if ((bar->Exposed || FullRedraw) && Ctl->Visible) {
        const TRect& r = Ctl->Rect;
        // The bar fills the strip that Memo_Paint leaves at the right: with a right edge of 300
        // the memo ends at 284 and the bar runs from 286 to 300.
        ScrollBar_SetRect(bar, r.X2 + 2, r.Y1, r.X2 + 16, r.Y2);
    }
}

void Memo_Draw(PCtl Ctl, bool WithScrollBar) {
    if (!CtlMayDraw(Ctl)) return;
    TMemoData& d = D(Ctl);
    const int width = Memo_TextWidth(Ctl);
    // Wrapping follows the width at paint time, so a resized memo is re-wrapped here, before rows
    // are counted and TopLine is clamped against the new LineCount.
    if (width != d.FormatWidth) {
        Memo_ReformatAll(Ctl);
        d.FormatWidth = int16_t(width);
    }
    const TRect& r = Ctl->Rect;
    // Counts whole rows: a height of 206 with 16-pixel lines gives (206 - 6) / 16 = 12.
    d.VisibleRows = d.LineHeight > 0 ? std::max(0, (r.Y2 - r.Y1 - 6) / d.LineHeight) : 0;
    ClampTop(d);
    if (d.CurLine > d.LineCount) {
        d.CurLine = d.LineCount;
        d.CurCol = 0;
        d.CurLineRec = Memo_LineAt(Ctl, d.CurLine);
    }
    if (d.Kind == mkEditable) {
        TopLeftLines(r.X1, r.Y1, r.X2, r.Y2, EditDarker);
        TopLeftLines(r.X1 + 1, r.Y1 + 1, r.X2, r.Y2, EditDark);
        Bar(r.X1 + 2, r.Y1 + 2, r.X2, r.Y2, d.BGColour);
    } else {
        Rectangle(r.X1, r.Y1, r.X2, r.Y2, Static);
        Rectangle(r.X1 + 1, r.Y1 + 1, r.X2 - 1, r.Y2 - 1, WindowBG);
        Bar(r.X1 + 2, r.Y1 + 2, r.X2 - 2, r.Y2 - 2, d.BGColour);
    }
    d.CursorShownColour = d.BGColour;  // the background covered it
    Memo_DrawLines(Ctl, d.TopLine, d.VisibleRows, false);
    Memo_UpdateCursorX(Ctl);
    if (WithScrollBar) Memo_UpdateScrollBar(Ctl);
}

void Memo_DrawLines(PCtl Ctl, int32_t First, int32_t Count, bool Clear) {
    TMemoData& d = D(Ctl);
    if (!CtlMayDraw(Ctl) || d.LineHeight <= 0) return;
    const TRect& r = Ctl->Rect;
    // The request is cut to the rows on screen and the lines that exist, so callers may pass a
    // range that reaches beyond both.
    const int32_t last = std::min({First + Count - 1, d.TopLine + d.VisibleRows - 1, d.LineCount});
    const int32_t first = std::max(First, d.TopLine);
    if (last < first) return;
    MemoFontScope font(Ctl);
    const uint8_t colour = d.Kind == mkEditable ? EditFont : Static;
    TMemoLine* l = Memo_LineAt(Ctl, first);
    for (int32_t i = first; i <= last && l; ++i, l = l->Next) {
        const int y = RowY(Ctl, i);
        const std::string_view text = LineText(l);
        if (Clear) Bar(r.X1 + 3, y, r.X2 - 3, y + d.LineHeight - 1, d.BGColour);
        if (d.SelActive && i >= d.SelStartLine && i <= d.SelEndLine) {
            // The first selected line is marked from SelStartCol, the last up to SelEndCol, and
            // lines between them in full. An empty line has xb equal to xa and gets no bar.
            const int xa = r.X1 + 3 + (i == d.SelStartLine ? TextWidth(text.substr(0, std::size_t(d.SelStartCol))) : 0);
            const int xb = r.X1 + 3 + TextWidth(i == d.SelEndLine ? text.substr(0, std::size_t(d.SelEndCol)) : text);
            if (xb > xa) Bar(xa, y, std::min(xb, r.X2 - 3), y + d.LineHeight - 1, EditSel);
        }
        OutText(r.X1 + 4, y, colour, text);
    }
}

void Memo_UpdateCursorX(PCtl Ctl) {
    TMemoData& d = D(Ctl);
    MemoFontScope font(Ctl);
    const std::string_view text = LineText(d.CurLineRec);
    const int x = Ctl->Rect.X1 + TextWidth(text.substr(0, std::size_t(std::max(0, d.CurCol)))) + 3;
    // The cursor stands one pixel left of the next character, as text starts at X1 + 4. The inner
    // max keeps the upper bound from falling below the lower one in a very narrow control, which
    // std::clamp does not allow.
    d.CursorX = int16_t(std::clamp(x, Ctl->Rect.X1 + 3, std::max(Ctl->Rect.X1 + 3, Ctl->Rect.X2 - 3)));
}

void Memo_DrawCursor(PCtl Ctl) {
    TMemoData& d = D(Ctl);
    if (!CtlMayDraw(Ctl) || !LineVisible(d, d.CurLine) || d.LineHeight <= 0) return;
    const int y = RowY(Ctl, d.CurLine);
    // A pointer procedure runs with the pointer off, and showing it would call that procedure again.
    if (!gPointerOff) HideMouseXY(d.CursorX, y, d.CursorX, y + d.LineHeight - 1);
    Line(d.CursorX, y, d.CursorX, y + d.LineHeight - 1, d.CursorShownColour);
    if (!gPointerOff) ShowMouse();
}

// A plain flag, not a counter: a pointer procedure sets it on entry and must clear it on leaving,
// or later cursor drawing would no longer hide the pointer.
void Memo_SetPointerOff(bool Off) { gPointerOff = Off; }

void Memo_ShowCursor(PCtl Ctl, bool Visible) {
    TMemoData& d = D(Ctl);
    if (!LineVisible(d, d.CurLine)) return;
    uint8_t colour = d.BGColour;
    if (Visible) colour = d.CursorColour;
    else if (d.SelActive && d.CurLine >= d.SelStartLine && d.CurLine <= d.SelEndLine) {
        const int32_t from = d.CurLine == d.SelStartLine ? d.SelStartCol : 0;
        const int32_t to = d.CurLine == d.SelEndLine ? d.SelEndCol : int32_t(LineText(d.CurLineRec).size());
        // Hiding paints over the cursor with what lies beneath it. Both ends count as inside,
        // because the selection bar covers the cursor's pixel column at its first and its last
        // column.
        if (d.CurCol >= from && d.CurCol <= to) colour = EditSel;
    }
    d.CursorShownColour = colour;
    Memo_DrawCursor(Ctl);
}

void Memo_Scroll(PCtl Ctl, int32_t Delta, bool UpdateScrollBar) {
    TMemoData& d = D(Ctl);
    if (std::abs(Delta) > d.VisibleRows || FastScroll || !CtlMayDraw(Ctl)) {
        d.TopLine += Delta;
        HideMouseCtl(Ctl);
        Memo_Draw(Ctl, UpdateScrollBar);
        ShowMouse();
        // Memo_Draw clamps TopLine itself, but returns early when drawing is not allowed, so the
        // limit is applied here for that case.
        if (!CtlMayDraw(Ctl)) ClampTop(d);
        return;
    }
    // Moving the rows that stay visible instead of drawing them again.
    Delta = std::clamp(d.TopLine + Delta, 1, LastTop(d)) - d.TopLine;
    const TRect& r = Ctl->Rect;
    const int w = r.X2 - r.X1 - 7, h = d.LineHeight;
    // The cursor is wiped first, otherwise its line would be copied along with the moved rows.
    Memo_ShowCursor(Ctl, false);
    HideMouseCtl(Ctl);
    PImage row = Delta != 0 && w > 0 && h > 0 ? AllocImage(w, h) : nullptr;
    if (row) {
        const int x = r.X1 + 4;
        auto rowY = [&](int32_t n) { return r.Y1 + int(n) * h + 4; };
        if (Delta > 0) {
            // Goes from the top down so that each row is read before it is overwritten. With 20
            // rows and Delta 3, rows 3 to 19 move to 0 to 16 and the three freed at the bottom are
            // drawn from the text.
            for (int32_t n = Delta; n < d.VisibleRows; ++n) {
                GetImage(x, rowY(n), x + w - 1, rowY(n) + h - 1, row);
                PutImage(x, rowY(n - Delta), row);
            }
            d.TopLine += Delta;
            Memo_DrawLines(Ctl, d.TopLine + d.VisibleRows - Delta, Delta, true);
        } else {
            // Scrolling back copies from the bottom up for the same reason.
            for (int32_t n = d.VisibleRows - 1; n >= -Delta; --n) {
                GetImage(x, rowY(n + Delta), x + w - 1, rowY(n + Delta) + h - 1, row);
                PutImage(x, rowY(n), row);
            }
            d.TopLine += Delta;
            Memo_DrawLines(Ctl, d.TopLine, -Delta, true);
        }
        FreeImage(row);
    } else {
        // Reached with nothing to move or no memory for the row image; the visible lines are then
        // drawn again in place.
        d.TopLine += Delta;
        Memo_DrawLines(Ctl, d.TopLine, d.VisibleRows, true);
    }
    if (UpdateScrollBar) Memo_UpdateScrollBar(Ctl);
    ShowMouse();
    if (d.Kind == mkEditable && Ctl->Owner->FocusCtl == Ctl) Memo_ShowCursor(Ctl, true);  // a view has none
}

// ---- Creation and setters ----------------------------------------------------------------------------

void Memo_Clear(PCtl Ctl) {
    Memo_ClearText(Ctl);
    Memo_Redraw(Ctl);
}

// Leaves one empty closed paragraph instead of an empty list, so line numbers can start at 1. File
// name, code page and selection are reset too, so a caller that loads a file has to set them after
// this call. Nothing is drawn.
void Memo_ClearText(PCtl Ctl) {
    TMemoData& d = D(Ctl);
    FreeAllLines(d, "Ctl - Memo_Clear");
    d.First = Memo_NewLine({}, 1);
    d.LineCount = 1;
    d.TopLine = d.CurLine = 1;
    d.CurCol = 0;
    d.CurLineRec = d.First;
    d.CodePage = cpDos866;
    d.LatinI = false;
    d.SelActive = false;
    d.FileName.clear();
}

// Colours follow the kind, and a view gives up its selection. Setting the shown colour to the
// background marks the cursor as hidden, so the next blink draws it.
void Memo_SetKind(PCtl Ctl, uint8_t Kind) {
    TMemoData& d = D(Ctl);
    d.Kind = Kind;
    if (Kind == mkView) {
        d.BGColour = Disabled;
        d.CursorColour = TextComment;
        d.SelActive = false;
    } else if (Kind == mkEditable) {
        d.BGColour = EditBG;
        d.CursorColour = EditFont;
    }
    d.CursorShownColour = d.BGColour;
    Memo_Redraw(Ctl);
}

void Memo_SetFont(PCtl Ctl, TFontImage Font) {
    TMemoData& d = D(Ctl);
    // Font and line height are set before the re-wrap, which measures with the font, and before
    // the redraw, which counts rows by the height.
    d.Font = UsableFont(Font.empty() ? DefaultFont : Font);
    d.LineHeight = int16_t(FontHeight(d.Font));
    Memo_ReformatAll(Ctl);
    Memo_Redraw(Ctl);
}

PCtl Memo_Create(PProg Me, uint8_t Kind) {
    PCtl c = CreateKindCtl<TMemoData>(Me, "Memo_Create");
    if (!c) return nullptr;
    c->OnMouse = Memo_OnMouse;
    c->OnKey = Memo_OnKey;
    c->OnFocus = OnFocus;
    c->OnWheel = OnWheel;
    c->OnDestroy = OnDestroy;
    TMemoData& d = D(c);
    d.Font = UsableFont(DefaultFont);
    d.LineHeight = int16_t(FontHeight(d.Font));
    Memo_Clear(c);
    Memo_SetKind(c, Kind);
    d.ScrollBar = ScrollBar_CreateSide(Me, c, OnScroll);
    d.EditMenu = NewMenu();
    // CP866 has no Ukrainian dotted i, so the Latin letter takes its place in these captions.
    AddMenuItem(d.EditMenu, "Вирiзати"_cp866.view(), "Ctrl+X", "Перенести видiлений текст у буфер"_cp866.view(), PicCut,
                1, Memo_MenuClick);
    AddMenuItem(d.EditMenu, "Зкопiювати"_cp866.view(), "Ctrl+C", "Зкопiювати видiлений текст у буфер"_cp866.view(),
                PicCopy, 1, Memo_MenuClick);
    AddMenuItem(d.EditMenu, "Вставити"_cp866.view(), "Ctrl+V", "Вставити текст iз буфера"_cp866.view(), PicPaste, 1,
                Memo_MenuClick);
    AddSeparator(d.EditMenu);
    AddMenuItem(d.EditMenu, "Видiлити все"_cp866.view(), "Ctrl+A", "Видiлити весь текст у редакторi"_cp866.view(),
                nullptr, 1, Memo_MenuClick);
    SetFileSection("kemra.ini", "Controls");
    const int period = GetInt("CursorBlinkPeriod", 5);
    // A period of zero or less gives a cursor that does not blink; larger values are capped to fit
    // the timer's 16 bits, so 70000 becomes 65535.
    if (period > 0) AddTimer(c, Blink, uint16_t(std::min(period, 65535)));
    FastScroll = GetBool("MemoFastScroll", true);
    TextCursorAlways = GetBool("AlwaysTextCursor", false);
    if (TextCursorAlways) AddTimer(c, TextCursorTimer, 3);
    return c;
}

void Memo_Paint(PCtl Ctl, int X1, int Y1, int X2, int Y2) {
    PlaceCtl(Ctl, X1, Y1, X2 - 16, Y2);
    Memo_Draw(Ctl, true);
}

// Wrapped lines are joined without a break and paragraphs with CR LF: "abc ", "defgh" (end), "x"
// (end) gives "abc defgh", CR LF, "x". The last line adds no break, so the text does not grow by
// one on each save and load.
std::string Memo_GetText(PCtl Ctl) {
    std::string out;
    for (TMemoLine* l = D(Ctl).First; l; l = l->Next) {
        out += LineText(l);
        if (l->EndOfPara && l->Next) out += "\r\n";
    }
    return out;
}

std::string Memo_FileName(PCtl Ctl) { return D(Ctl).FileName; }
void Memo_SetFileName(PCtl Ctl, std::string_view FileName) { D(Ctl).FileName = std::string(FileName); }
void Memo_SetOnSave(PCtl Ctl, TCtlNotify OnSave) { D(Ctl).OnSave = OnSave; }

}  // namespace kemra
