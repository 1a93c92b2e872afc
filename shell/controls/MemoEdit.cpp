// The memo towards the user and the disk: the keys of an editable memo and of a view, the
// selection by Shift and by dragging, the clipboard file, the edit menu, and text files.
#include <algorithm>
#include <cstring>

#include "platform/Bios.h"
#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "platform/Memory.h"
#include "shell/controls/Memo.h"
#include "shell/graphics/Clipboard.h"
#include "shell/graphics/Mouse.h"
#include "shell/kernel/CodePage.h"

namespace kemra {

using namespace platform::literals;

namespace {

constexpr char kClipboard[] = "clipbrd.txt";

TMemoData& D(PCtl c) { return MemoOf(c); }
int32_t Len(const TMemoLine* l) { return int32_t(LineText(l).size()); }
// The rows the keys page by: a memo not drawn yet counts as one row.
int32_t Rows(const TMemoData& d) { return std::max<int32_t>(1, d.VisibleRows); }
int32_t LastVisible(const TMemoData& d) { return d.TopLine + Rows(d) - 1; }

bool ShiftHeld() {
    namespace bios = platform::bios;
    return (bios::ShiftFlags() & (bios::kLeftShift | bios::kRightShift)) != 0;
}

void DrawAll(PCtl c) { Memo_Draw(c, true); }
void DrawLine(PCtl c, int32_t n) { Memo_DrawLines(c, n, 1, true); }

void SetCursor(PCtl c, int32_t line, int32_t col) {
    TMemoData& d = D(c);
    d.CurLine = line;
    d.CurLineRec = Memo_LineAt(c, line);
    d.CurCol = std::clamp(col, 0, Len(d.CurLineRec));
    Memo_UpdateCursorX(c);
}

// The window follows the cursor.
void FollowCursor(PCtl c) {
    TMemoData& d = D(c);
    if (d.CurLine < d.TopLine) Memo_Scroll(c, d.CurLine - d.TopLine, true);
    else if (d.CurLine > LastVisible(d)) Memo_Scroll(c, d.CurLine - LastVisible(d), true);
}

// ---- Selection ---------------------------------------------------------------------------------------

void ExtendSel(PCtl c, int32_t oldLine, int32_t oldCol) {
    TMemoData& d = D(c);
    const bool atStart = d.SelActive && d.SelStartLine == oldLine && d.SelStartCol == oldCol;
    const bool atEnd = d.SelActive && d.SelEndLine == oldLine && d.SelEndCol == oldCol;
    int32_t redrawFrom = std::min(oldLine, d.CurLine), redrawTo = std::max(oldLine, d.CurLine);
    if (!atStart && !atEnd) {
        if (d.SelActive) {  // a selection elsewhere gives way to the new one
            redrawFrom = std::min(redrawFrom, d.SelStartLine);
            redrawTo = std::max(redrawTo, d.SelEndLine);
        }
        d.SelStartLine = d.CurLine, d.SelStartCol = d.CurCol;
        d.SelEndLine = oldLine, d.SelEndCol = oldCol;
        d.SelActive = true;
    } else if (atStart) {
        d.SelStartLine = d.CurLine, d.SelStartCol = d.CurCol;
    } else {
        d.SelEndLine = d.CurLine, d.SelEndCol = d.CurCol;
    }
    if (d.SelEndLine < d.SelStartLine) {
        std::swap(d.SelStartLine, d.SelEndLine);
        std::swap(d.SelStartCol, d.SelEndCol);
    } else if (d.SelStartLine == d.SelEndLine && d.SelStartCol > d.SelEndCol) {
        std::swap(d.SelStartCol, d.SelEndCol);
    }
    if (d.SelStartLine == d.SelEndLine && d.SelStartCol == d.SelEndCol) d.SelActive = false;
    Memo_DrawLines(c, redrawFrom, redrawTo - redrawFrom + 1, true);
}

void ClearSel(PCtl c) {
    TMemoData& d = D(c);
    if (!d.SelActive) return;
    d.SelActive = false;
    Memo_DrawLines(c, d.SelStartLine, d.SelEndLine - d.SelStartLine + 1, true);
    d.SelStartLine = d.SelEndLine = 0;
}

void SelectAll(PCtl c) {
    TMemoData& d = D(c);
    TMemoLine* last = Memo_LineAt(c, d.LineCount);
    d.SelStartLine = 1, d.SelStartCol = 0;
    d.SelEndLine = d.LineCount, d.SelEndCol = Len(last);
    d.SelActive = d.SelEndLine != 1 || d.SelEndCol != 0;
    Memo_Draw(c, false);
}

// The selection step after a movement from (OldLine, OldCol).
void SelectionStep(PCtl c, int32_t oldLine, int32_t oldCol) {
    if (ShiftHeld()) ExtendSel(c, oldLine, oldCol);
    else ClearSel(c);
    Memo_UpdateCursorX(c);
    Memo_ShowCursor(c, true);
}

// The vertical step: the column nearest to where the cursor stood, on the new line.
void VerticalStep(PCtl c, int32_t oldLine, int32_t oldCol) {
    TMemoData& d = D(c);
    d.CurLineRec = Memo_LineAt(c, d.CurLine);
    d.CurCol = Memo_ColumnAtX(c, LineText(d.CurLineRec), d.CursorX);
    SelectionStep(c, oldLine, oldCol);
}

void CursorLeft(PCtl c, int32_t oldLine, int32_t oldCol) {
    TMemoData& d = D(c);
    Memo_ShowCursor(c, false);
    if (d.CurCol > 0) {
        --d.CurCol;
    } else if (d.CurLine > 1) {
        --d.CurLine;
        if (d.CurLine < d.TopLine) Memo_Scroll(c, -1, true);
        d.CurLineRec = d.CurLineRec->Prev;
        Memo_Remember(c, d.CurLine, d.CurLineRec);
        d.CurCol = Len(d.CurLineRec);
    }
    SelectionStep(c, oldLine, oldCol);
}

// ---- Editing -----------------------------------------------------------------------------------------

// The paragraph re-wrap after an edit on the cursor line: from the previous line when it belongs
// to the same paragraph (FromPrevious), so that a word can move back up; whole memo drawn when the
// cursor line's text changed through it, else only that line.
void Rewrap(PCtl c, bool fromPrevious, std::string_view stored) {
    TMemoData& d = D(c);
    TMemoLine* line = d.CurLineRec;
    int32_t no = d.CurLine;
    if (fromPrevious && line->Prev && !line->Prev->EndOfPara) line = line->Prev, --no;
    const int32_t before = d.CurLine;
    ReformatParaEnd(c, line, no);
    if (d.CurLine != before || LineText(d.CurLineRec) != stored) DrawAll(c);
    else DrawLine(c, d.CurLine);
}

void DelSel(PCtl c);

void InsertChar(PCtl c, char ch) {
    TMemoData& d = D(c);
    if (d.SelActive) DelSel(c);
    TMemoLine* line = d.CurLineRec;
    const std::string_view old = LineText(line);
    std::string s;
    s.reserve(old.size() + 1);
    s.append(old.substr(0, std::size_t(d.CurCol))).push_back(ch);
    s.append(old.substr(std::size_t(d.CurCol)));
    // A full line hands its last character on to a new line of the same paragraph; the re-wrap
    // below puts every character where it belongs.
    bool full = false;
    if (s.size() > std::size_t(kMemoLineMax)) {
        TMemoLine* rest = Memo_NewLine(std::string_view(s).substr(kMemoLineMax), line->EndOfPara);
        if (!rest) return;
        s.resize(kMemoLineMax);
        rest->Prev = line;
        rest->Next = line->Next;
        if (line->Next) line->Next->Prev = rest;
        line->Next = rest;
        line->EndOfPara = 0;
        ++d.LineCount;
        Memo_Forget(c);
        full = true;
    }
    if (!Memo_SetLineText(line, s)) return;
    Memo_ShowCursor(c, false);
    ++d.CurCol;
    int width;
    {
        MemoFontScope font(c);
        width = TextWidth(s);
    }
    if (full || width > Memo_TextWidth(c) || ch == ' ') {
        Rewrap(c, ch == ' ', s);
    } else {
        Memo_UpdateCursorX(c);
        DrawLine(c, d.CurLine);
    }
    FollowCursor(c);
    Memo_ShowCursor(c, true);
}

void KeyDel(PCtl c) {
    TMemoData& d = D(c);
    Memo_ShowCursor(c, false);
    TMemoLine* line = d.CurLineRec;
    // At the end of a wrapped line the next character of the paragraph starts the next line:
    // that is the one to go (joining the two lines would only wrap them as they were).
    if (d.CurCol >= Len(line) && line->Next && !line->EndOfPara) {
        line = line->Next;
        SetCursor(c, d.CurLine + 1, 0);
    }
    const std::string_view text = LineText(line);
    if (d.CurCol < int32_t(text.size())) {
        std::string s(text);
        s.erase(std::size_t(d.CurCol), 1);
        if (Memo_SetLineText(line, s)) Rewrap(c, true, s);
    } else if (TMemoLine* next = line->Next) {
        const std::string joined = std::string(text) + std::string(LineText(next));
        if (joined.size() <= std::size_t(kMemoLineMax)) {
            if (Memo_SetLineText(line, joined)) {
                line->EndOfPara = next->EndOfPara;
                line->Next = next->Next;
                if (next->Next) next->Next->Prev = line;
                Memo_FreeLine(next);
                --d.LineCount;
            }
        } else if (Memo_SetLineText(next, std::string_view(joined).substr(kMemoLineMax)) &&
                   Memo_SetLineText(line, std::string_view(joined).substr(0, kMemoLineMax))) {
            line->EndOfPara = 0;  // too long for one line: the two stay one paragraph
        }
        Memo_Forget(c);
        ReformatParaEnd(c, line, d.CurLine);
        DrawAll(c);
    }
    Memo_ShowCursor(c, true);
}

void SplitLine(PCtl c) {
    TMemoData& d = D(c);
    TMemoLine* line = d.CurLineRec;
    const std::string text(LineText(line));
    TMemoLine* nl = Memo_NewLine(std::string_view(text).substr(std::size_t(d.CurCol)), line->EndOfPara);
    if (!nl) return;
    if (!Memo_SetLineText(line, std::string_view(text).substr(0, std::size_t(d.CurCol)))) {
        Memo_FreeLine(nl);
        return;
    }
    Memo_ShowCursor(c, false);
    line->EndOfPara = 1;
    nl->Prev = line;
    nl->Next = line->Next;
    if (line->Next) line->Next->Prev = nl;
    line->Next = nl;
    ++d.LineCount;
    ++d.CurLine;
    d.CurCol = 0;
    d.CurLineRec = nl;
    Memo_Remember(c, d.CurLine, nl);
    Memo_UpdateCursorX(c);
    ReformatParaEnd(c, nl, d.CurLine);
    // The line above changed too, so the rows are drawn anew rather than moved.
    if (d.CurLine > LastVisible(d)) d.TopLine = d.CurLine - Rows(d) + 1;
    DrawAll(c);
    Memo_ShowCursor(c, true);
}

void DelSel(PCtl c) {
    TMemoData& d = D(c);
    LogDebug("Memo", "DelSel", "Starting...");
    if (!d.SelActive) return;
    d.SelActive = false;
    TMemoLine* first = Memo_LineAt(c, d.SelStartLine);
    if (!first) return;
    if (d.SelStartLine == d.SelEndLine) {
        const std::string_view text = LineText(first);
        std::string s(text.substr(0, std::size_t(d.SelStartCol)));
        s.append(text.substr(std::min<std::size_t>(text.size(), std::size_t(d.SelEndCol))));
        if (!Memo_SetLineText(first, s)) return;
        SetCursor(c, d.SelStartLine, d.SelStartCol);
        Rewrap(c, false, s);
    } else {
        TMemoLine* last = Memo_LineAt(c, d.SelEndLine);
        if (!last) return;
        const std::string head(LineText(first).substr(0, std::size_t(d.SelStartCol)));
        const std::string_view lastText = LineText(last);
        const std::string tail(lastText.substr(std::min<std::size_t>(lastText.size(), std::size_t(d.SelEndCol))));
        if (!Memo_SetLineText(first, head) || !Memo_SetLineText(last, tail)) return;
        for (TMemoLine* l = first->Next; l != last;) {
            TMemoLine* next = l->Next;
            Memo_FreeLine(l);
            --d.LineCount;
            l = next;
        }
        first->Next = last;
        last->Prev = first;
        first->EndOfPara = 0;  // the two parts form one paragraph
        Memo_Forget(c);
        d.CurLine = d.SelStartLine;
        d.CurCol = d.SelStartCol;
        d.CurLineRec = first;
        // The re-wrap keeps the cursor on its character (the joined line may break earlier now).
        ReformatParaEnd(c, first, d.SelStartLine);
        DrawAll(c);
    }
    LogDebug("Memo", "DelSel", "Counted lines. Now finished!");
}

// ---- Clipboard ---------------------------------------------------------------------------------------

// The selected text as a DOS text: paragraphs separated by CR LF, no break after the last.
std::string SelectedText(PCtl c) {
    TMemoData& d = D(c);
    std::string out;
    TMemoLine* l = Memo_LineAt(c, d.SelStartLine);
    for (int32_t i = d.SelStartLine; l && i <= d.SelEndLine; ++i, l = l->Next) {
        const std::string_view text = LineText(l);
        const std::size_t from = i == d.SelStartLine ? std::min<std::size_t>(text.size(), d.SelStartCol) : 0;
        const std::size_t to = i == d.SelEndLine ? std::min<std::size_t>(text.size(), d.SelEndCol) : text.size();
        if (to > from) out.append(text.substr(from, to - from));
        if (i != d.SelEndLine && l->EndOfPara) out += "\r\n";
    }
    return out;
}

// False when there was a selection and the file could not be written.
bool CopySel(PCtl c, std::string_view fileName) {
    if (!D(c).SelActive) return true;
    if (!platform::dos::WriteFileAtomic(fileName, SelectedText(c))) {
        LogError("Ctl", "Memo_CopySel", "Cannot write " + std::string(fileName));
        return false;
    }
    return true;
}

void Copy(PCtl c) {
    if (CopySel(c, kClipboard) && D(c).SelActive && WindowsPresent) WinCopy();
}

void Cut(PCtl c) {
    // The text goes only once it is safe in the clipboard.
    if (!D(c).SelActive || !CopySel(c, kClipboard)) return;
    if (WindowsPresent) WinCopy();
    DelSel(c);
}

void Paste(PCtl c) {
    if (WindowsPresent) WinPaste();
    if (!FileExists(kClipboard)) return;
    DelSel(c);
    Memo_LoadFile(c, kClipboard, false);
}

// F2: the program's save when it has one, else the file the text came from.
void SaveKey(PCtl c) {
    TMemoData& d = D(c);
    if (d.OnSave) {
        d.OnSave(c->Owner, c);
        return;
    }
    if (d.FileName.empty()) {
        ShowHint("Текст ще не має файлу"_cp866.view());
        return;
    }
    Memo_SaveFile(c, d.FileName, false, true, true);
}

// ---- Keys --------------------------------------------------------------------------------------------

bool ViewKey(PCtl c, uint8_t ext) {
    TMemoData& d = D(c);
    const int32_t top = d.TopLine;
    switch (ext) {
        case 72:
            if (d.TopLine > 1) Memo_Scroll(c, -1, true);
            return true;
        case 80:
            if (LastVisible(d) < d.LineCount) Memo_Scroll(c, 1, true);
            return true;
        case 73: d.TopLine = std::max(1, d.TopLine - Rows(d) + 1); break;
        case 81: d.TopLine = std::min(d.TopLine + Rows(d) - 1, d.LineCount - d.VisibleRows + 1); break;
        case 71: d.TopLine = 1; break;
        case 79: d.TopLine = d.LineCount - d.VisibleRows + 1; break;
        default: return false;
    }
    if (d.TopLine != top) DrawAll(c);
    return true;
}

bool EditExtKey(PCtl c, uint8_t ext) {
    TMemoData& d = D(c);
    const int32_t oldLine = d.CurLine, oldCol = d.CurCol;
    switch (ext) {
        case 75: CursorLeft(c, oldLine, oldCol); return true;
        case 77:
            Memo_ShowCursor(c, false);
            if (d.CurCol >= Len(d.CurLineRec)) {
                if (d.CurLine < d.LineCount) {
                    ++d.CurLine;
                    if (d.CurLine > LastVisible(d)) Memo_Scroll(c, 1, true);
                    d.CurLineRec = d.CurLineRec->Next;
                    Memo_Remember(c, d.CurLine, d.CurLineRec);
                    d.CurCol = 0;
                }
            } else {
                ++d.CurCol;
            }
            SelectionStep(c, oldLine, oldCol);
            return true;
        case 72:
            Memo_ShowCursor(c, false);
            d.CurLine = std::max(1, d.CurLine - 1);
            if (d.CurLine < d.TopLine) Memo_Scroll(c, -1, true);
            VerticalStep(c, oldLine, oldCol);
            return true;
        case 80:
            Memo_ShowCursor(c, false);
            d.CurLine = std::min(d.LineCount, d.CurLine + 1);
            if (d.CurLine > LastVisible(d)) Memo_Scroll(c, 1, true);
            VerticalStep(c, oldLine, oldCol);
            return true;
        case 71:
            Memo_ShowCursor(c, false);
            d.CurCol = 0;
            SelectionStep(c, oldLine, oldCol);
            return true;
        case 79:
            Memo_ShowCursor(c, false);
            d.CurCol = Len(d.CurLineRec);
            SelectionStep(c, oldLine, oldCol);
            return true;
        case 73:
            Memo_ShowCursor(c, false);
            if (d.CurLine > 1) {
                if (d.CurLine == d.TopLine) {
                    d.CurLine = std::max(1, d.TopLine - Rows(d) + 1);
                    d.TopLine = d.CurLine;
                    DrawAll(c);
                } else {
                    d.CurLine = d.TopLine;
                }
            }
            VerticalStep(c, oldLine, oldCol);
            return true;
        case 81:
            Memo_ShowCursor(c, false);
            if (d.CurLine < d.LineCount) {
                if (d.CurLine == LastVisible(d)) {
                    d.CurLine = std::min(d.LineCount, d.CurLine + Rows(d) - 1);
                    d.TopLine = std::max(1, d.CurLine - Rows(d) + 1);
                    DrawAll(c);
                } else {
                    d.CurLine = std::min(LastVisible(d), d.LineCount);
                }
            }
            VerticalStep(c, oldLine, oldCol);
            return true;
        case 83:
            if (d.SelActive) DelSel(c);
            else KeyDel(c);
            return true;
        case 60: SaveKey(c); return true;
        default: return false;
    }
}

bool EditKey(PCtl c, uint8_t key) {
    TMemoData& d = D(c);
    switch (key) {
        case 13:
            // Like a typed character, the line break replaces the selection (which the split
            // would otherwise leave naming other characters).
            if (d.SelActive) DelSel(c);
            SplitLine(c);
            return true;
        case 8:
            if (d.CurLine == 1 && d.CurCol == 0 && !d.SelActive) return false;
            if (d.SelActive) {
                DelSel(c);
            } else {
                // At the start of a wrapped line the character before the cursor ends the line above.
                const bool wrapped = d.CurCol == 0 && d.CurLineRec->Prev && !d.CurLineRec->Prev->EndOfPara;
                CursorLeft(c, d.CurLine, d.CurCol);
                if (wrapped) CursorLeft(c, d.CurLine, d.CurCol);
                KeyDel(c);
            }
            return true;
        case 24: Cut(c); return true;
        case 3: Copy(c); return true;
        case 22: Paste(c); return true;
        case 1: SelectAll(c); return true;
        default: break;
    }
    if (key <= 31) return false;
    InsertChar(c, char(key));
    return true;
}

// ---- Mouse -------------------------------------------------------------------------------------------

struct TDrag {
    PCtl Ctl = nullptr;
    PProg Owner = nullptr;
    uint32_t Serial = 0;
} gDrag;

bool DragAlive() { return gDrag.Ctl && CtlAlive(gDrag.Owner, gDrag.Serial, gDrag.Ctl); }

// The cursor to (Line, Col) during a drag, the selection following it.
void DragTo(PCtl c, int32_t line, int32_t col) {
    TMemoData& d = D(c);
    if (line == d.CurLine && col == d.CurCol) return;
    const int32_t oldLine = d.CurLine, oldCol = d.CurCol;
    Memo_ShowCursor(c, false);
    SetCursor(c, line, col);
    ExtendSel(c, oldLine, oldCol);
    Memo_ShowCursor(c, true);
}

void DragBefore(int16_t& X, int16_t& Y) { ErasePointer(X, Y); }

void DragAfter(int16_t& X, int16_t& Y) {
    if (DragAlive()) {
        PCtl c = gDrag.Ctl;
        TMemoData& d = D(c);
        const TRect& r = c->Rect;
        X = int16_t(std::clamp<int>(X, r.X1, r.X2));
        Y = int16_t(std::clamp<int>(Y, r.Y1, r.Y2));
        if (d.LineHeight > 0 && Y >= r.Y1 + 3 && Y <= r.Y1 + 3 + d.VisibleRows * d.LineHeight) {
            const int32_t line = std::clamp<int32_t>((Y - r.Y1 - 4) / d.LineHeight + d.TopLine, 1, d.LineCount);
            Memo_SetPointerOff(true);
            DragTo(c, line, Memo_ColumnAtX(c, LineText(Memo_LineAt(c, line)), X));
            Memo_SetPointerOff(false);
        }
    }
    DrawPointer(X, Y);
}

void AutoScroll(void* Owner, uint16_t) {
    PCtl c = static_cast<PCtl>(Owner);
    if (!DragAlive() || gDrag.Ctl != c) return;
    TMemoData& d = D(c);
    const TRect& r = c->Rect;
    if (!PointInBox(MouseX, MouseY, r.X1, r.Y1, r.X2, r.Y2)) return;
    // The selection reaches at least the edge row the text scrolls past, also when the pointer
    // jumped to the edge without crossing the rows in between.
    if (MouseY <= r.Y1 + 3 && d.TopLine > 1) {
        Memo_Scroll(c, -1, true);
        DragTo(c, std::max(1, std::min(d.CurLine - 1, d.TopLine)), 0);
    } else if (MouseY >= r.Y2 - 3 && LastVisible(d) < d.LineCount) {
        Memo_Scroll(c, 1, true);
        const int32_t line = std::min(d.LineCount, std::max(d.CurLine + 1, LastVisible(d)));
        DragTo(c, line, Len(Memo_LineAt(c, line)));
    }
}

// ---- Files -------------------------------------------------------------------------------------------

// Translation of a file in one code page: into 866 when read, back when written. 866 has no
// Ukrainian i: the shell's own texts write it as the Latin i, and so does a file that holds no
// Latin i of its own (its Latin i comes back as the Ukrainian one). Any other byte 866 has no
// character for (the Ukrainian ghe, typographic signs) is given an 866 code that no byte of that
// code page uses, so that it too comes back unchanged when the file is saved.
struct TFileMap {
    uint8_t Read[256];
    uint8_t Write[256];
    bool Writable[256];  // the 866 character has a byte in the code page
};

// The bytes of the Ukrainian I and i in Windows-1251 and KOI8-U.
constexpr uint8_t kUkrainianI[3][2] = {{0, 0}, {0xB2, 0xB3}, {0xB6, 0xA6}};

TFileMap MakeFileMap(int codePage, bool latinI) {
    TFileMap m{};
    const uint8_t* table = CodePageTables[codePage];
    bool taken[256] = {};
    bool loaded = false;
    for (int b = 0; b < 256; ++b) {
        m.Read[b] = table[b];
        if (table[b] != 0 || b == 0) taken[table[b]] = true;
        loaded = loaded || table[b] != 0;
    }
    if (latinI) {
        m.Read[kUkrainianI[codePage][0]] = 'I';
        m.Read[kUkrainianI[codePage][1]] = 'i';
    }
    int next = 128;
    for (int b = 1; loaded && b < 256; ++b) {
        if (m.Read[b] != 0) continue;
        while (next < 256 && taken[next]) ++next;
        if (next == 256) break;
        m.Read[b] = uint8_t(next);
        taken[next] = true;
    }
    for (int b = 255; b >= 0; --b) {
        const uint8_t ch = m.Read[b];
        if ((ch == 0 && b != 0) || m.Writable[ch]) continue;  // the larger byte wins
        m.Write[ch] = uint8_t(b);
        m.Writable[ch] = true;
    }
    return m;
}

// Whether a file's Ukrainian i is to be shown as the Latin i: the code page's table has no 866
// character for it and the file has no Latin i that it could be mistaken for.
bool LatinIFor(std::string_view bytes, int codePage) {
    if (codePage != cpWin1251 && codePage != cpKoi8) return false;
    const uint8_t* table = CodePageTables[codePage];
    if (table[kUkrainianI[codePage][0]] != 0 || table[kUkrainianI[codePage][1]] != 0) return false;
    return bytes.find_first_of("iI") == std::string_view::npos;
}

// The code page of a file: a file of plain ASCII is 866 (it is written back unchanged); otherwise
// the letters from the first non-ASCII byte on are what is recognised.
int DetectFileCodePage(std::string_view bytes) {
    std::size_t first = 0;
    while (first < bytes.size() && uint8_t(bytes[first]) < 128) ++first;
    if (first == bytes.size()) return cpDos866;
    const std::size_t from = bytes.rfind('\n', first) == std::string_view::npos ? 0 : bytes.rfind('\n', first) + 1;
    const std::string_view window = bytes.substr(from, 16384);
    return DetectCodePage(reinterpret_cast<const uint8_t*>(window.data()), window.size());
}

struct TChain {
    TMemoLine* First = nullptr;
    TMemoLine* Last = nullptr;
    int32_t Lines = 0;
    bool EndedWithBreak = false;
};

void FreeChain(TMemoLine* l) {
    while (l) {
        TMemoLine* next = l->Next;
        Memo_FreeLine(l);
        l = next;
    }
}

// The text split into paragraphs at CR, LF or CR LF and wrapped into a new chain of lines. A text
// that ends with a line break ends with an empty paragraph when KeepLastEmpty is set, so that the
// break is written back.
bool BuildChain(PCtl c, std::string_view text, bool keepLastEmpty, TChain& chain) {
    chain = TChain{};
    chain.EndedWithBreak = !text.empty() && (text.back() == '\r' || text.back() == '\n');
    TMemoLine* cur = nullptr;
    std::size_t pos = 0;
    for (;;) {
        std::size_t end = text.find_first_of("\r\n", pos);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        if (last && pos == text.size() && chain.EndedWithBreak && !keepLastEmpty) break;
        TMemoLine* line = Memo_NewLine({}, 1);
        if (!line) {
            FreeChain(chain.First);
            chain = TChain{};
            return false;
        }
        if (cur) {
            cur->Next = line;
            line->Prev = cur;
        } else {
            chain.First = line;
        }
        const int32_t made = IntReformat(c, line, text.substr(pos, end - pos));
        chain.Lines += made;
        cur = line;
        for (int32_t i = 1; i < made && cur->Next; ++i) cur = cur->Next;
        if (last) break;
        pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    chain.Last = cur;
    return chain.First != nullptr;
}

bool Refuse(std::string_view error, std::string_view fileName) {
    LogError("Ctl", "Memo_LoadFile", std::string(error) + std::string(fileName));
    LogCont("Ignoring load request");
    return false;
}

// A file the heap cannot hold: said to the user; a Replace leaves the memo empty.
bool RefuseTooLarge(PCtl c, std::string_view error, std::string_view fileName, bool replace) {
    Refuse(error, fileName);
    ShowHint("Файл завеликий для вiльної пам'ятi:"_cp866.str() + "\r" + std::string(fileName));
    if (replace) Memo_Clear(c);
    return false;
}

void ReplaceText(PCtl c, const TChain& chain, int codePage, std::string_view fileName) {
    TMemoData& d = D(c);
    Memo_ClearText(c);
    Memo_FreeLine(d.First);
    d.First = chain.First;
    d.LineCount = chain.Lines;
    d.TopLine = d.CurLine = 1;
    d.CurCol = 0;
    d.CurLineRec = d.First;
    Memo_Forget(c);
    d.CodePage = int16_t(codePage);
    d.FileName = std::string(fileName);
    d.FormatWidth = int16_t(Memo_TextWidth(c));
}

void InsertAtCursor(PCtl c, const TChain& chain) {
    TMemoData& d = D(c);
    TMemoLine* line = d.CurLineRec;
    const std::string text(LineText(line));
    TMemoLine* tail = Memo_NewLine(std::string_view(text).substr(std::size_t(d.CurCol)), line->EndOfPara);
    if (!tail || !Memo_SetLineText(line, std::string_view(text).substr(0, std::size_t(d.CurCol)))) {
        Memo_FreeLine(tail);
        FreeChain(chain.First);
        return;
    }
    tail->Prev = chain.Last;
    tail->Next = line->Next;
    if (line->Next) line->Next->Prev = tail;
    chain.Last->Next = tail;
    line->Next = chain.First;
    chain.First->Prev = line;
    line->EndOfPara = 0;
    if (!chain.EndedWithBreak) chain.Last->EndOfPara = 0;
    d.LineCount += chain.Lines + 1;
    d.CurLine += chain.Lines;
    d.CurLineRec = chain.Last;
    d.CurCol = Len(chain.Last);
    Memo_Forget(c);
    Memo_ReformatAll(c);
    if (d.CurLine > LastVisible(d)) Memo_Scroll(c, d.CurLine - LastVisible(d), true);
}

}  // namespace

// ---- For programs ------------------------------------------------------------------------------------

int32_t Memo_ColumnAtX(PCtl Ctl, std::string_view Text, int X) {
    MemoFontScope font(Ctl);
    int edge = Ctl->Rect.X1 + 3;
    int32_t best = 0;
    int bestDist = std::abs(X - edge);
    for (std::size_t k = 0; k < Text.size(); ++k) {
        edge += TextWidth(Text.substr(k, 1));
        const int dist = std::abs(X - edge);
        if (dist < bestDist) best = int32_t(k + 1), bestDist = dist;
        if (edge > X) break;
    }
    return best;
}

bool Memo_OnKey(PCtl Ctl, char Key, char ExtKey) {
    TMemoData& d = D(Ctl);
    if (d.Kind == mkView) return Key == 0 && ViewKey(Ctl, uint8_t(ExtKey));
    if (d.Kind != mkEditable) return false;
    MemoFontScope font(Ctl);
    if (d.CurLine < d.TopLine) {
        d.TopLine = d.CurLine;
        DrawAll(Ctl);
    } else if (d.CurLine > LastVisible(d)) {
        d.TopLine = d.CurLine - Rows(d) + 1;
        DrawAll(Ctl);
    }
    return Key == 0 ? EditExtKey(Ctl, uint8_t(ExtKey)) : EditKey(Ctl, uint8_t(Key));
}

void Memo_OnMouse(PCtl Ctl, int16_t X, int16_t Y) {
    if (MouseButtons() & RightButton) {
        ShowCtlMenu(Ctl, D(Ctl).EditMenu);
        return;
    }
    TMemoData& d = D(Ctl);
    const TRect& r = Ctl->Rect;
    if (d.Kind != mkEditable || d.LineHeight <= 0) return;
    if (X < r.X1 + 3 || X > r.X2 - 3 || Y < r.Y1 + 4 || Y > r.Y2 - 4) return;
    const int32_t line = d.TopLine + (Y - r.Y1 - 4) / d.LineHeight;
    if (line > d.LineCount) return;
    Memo_ShowCursor(Ctl, false);
    d.CurLine = line;
    d.CurLineRec = Memo_LineAt(Ctl, line);
    d.CurCol = Memo_ColumnAtX(Ctl, LineText(d.CurLineRec), X);
    if (d.SelActive) {
        d.SelActive = false;
        Memo_Draw(Ctl, false);
    }
    Memo_UpdateCursorX(Ctl);
    Memo_ShowCursor(Ctl, true);
    SelectCursor(KernelCursors[crTextSel]);
    const TDrag outer = gDrag;
    gDrag = TDrag{Ctl, Ctl->Owner, Ctl->Owner->Serial};
    AddTimer(Ctl, AutoScroll, 3);
    TrackCtlMouse(Ctl, DragBefore, DragAfter, PointerOverlaps);
    const bool alive = DragAlive();
    gDrag = outer;
    if (alive) RemoveTimer(Ctl, AutoScroll);
    SelectCursor(KernelCursors[crDefault]);
}

void Memo_MenuClick(void*, TMenuItem* Item) {
    PCtl c = TrackedCtl;
    if (!c || c->OnKey != Memo_OnKey || !c->KindData) return;
    const std::string caption = PStr(Item->Caption);
    // A view is read: its menu copies and selects, but never changes the text.
    const bool editable = D(c).Kind == mkEditable;
    if (caption == "Вирiзати"_cp866.view()) {
        if (editable) Cut(c);
    } else if (caption == "Зкопiювати"_cp866.view()) {
        Copy(c);
    } else if (caption == "Вставити"_cp866.view()) {
        if (editable) Paste(c);
    } else if (caption == "Видiлити все"_cp866.view()) {
        SelectAll(c);
    }
}

bool Memo_LoadFile(PCtl Ctl, std::string_view FileName, bool Replace) {
    TMemoData& d = D(Ctl);
    if (!FileExists(FileName)) return Refuse("File not found: ", FileName);
    std::optional<std::string> data = platform::dos::ReadFile(FileName);
    if (!data) {
        ShowHint("Не вдалося прочитати файл:"_cp866.str() + "\r" + std::string(FileName));
        return Refuse("Cannot read: ", FileName);
    }
    if (data->empty()) {
        LogError("Ctl", "Memo_LoadFile", "File is empty (length=0): " + std::string(FileName));
        LogCont("Ignoring load request");
        if (Replace) {
            Memo_Clear(Ctl);
            d.FileName = std::string(FileName);
        }
        return true;
    }
    if (double(platform::mem::MemAvail()) < 1.7 * double(data->size()))
        return RefuseTooLarge(Ctl, "Probably not enough memory: ", FileName, Replace);
    int codePage = d.CodePage;
    bool latinI = d.LatinI;
    if (Replace) {
        codePage = DetectFileCodePage(*data);
        latinI = LatinIFor(*data, codePage);
        if (codePage != cpDos866) {
            const TFileMap map = MakeFileMap(codePage, latinI);
            for (char& ch : *data) ch = char(map.Read[uint8_t(ch)]);
        }
    }
    TChain chain;
    if (!BuildChain(Ctl, *data, Replace, chain)) return RefuseTooLarge(Ctl, "Not enough memory: ", FileName, Replace);
    if (Replace) {
        ReplaceText(Ctl, chain, codePage, FileName);
        d.LatinI = latinI;
    } else InsertAtCursor(Ctl, chain);
    d.SelActive = false;
    LogSystem("Ctl", "Memo_LoadFile",
              "Loaded " + std::string(FileName) + ": " + std::to_string(data->size()) + " bytes, " +
                  std::to_string(d.LineCount) + " lines, code page " + std::to_string(d.CodePage));
    Memo_Redraw(Ctl);
    return true;
}

bool Memo_SaveFile(PCtl Ctl, std::string_view FileName, bool EveryLine, bool MakeBak, bool Recode) {
    TMemoData& d = D(Ctl);
    int codePage = Recode ? int(d.CodePage) : int(cpDos866);
    std::string out;
    for (int attempt = 0; attempt < 2; ++attempt) {
        out.clear();
        const TFileMap fileMap = MakeFileMap(codePage, d.LatinI);
        const TFileMap* map = codePage != cpDos866 ? &fileMap : nullptr;
        bool lacking = false;
        for (TMemoLine* l = d.First; l && !lacking; l = l->Next) {
            for (char ch : LineText(l)) {
                if (map && !map->Writable[uint8_t(ch)]) {
                    lacking = true;
                    break;
                }
                out += map ? char(map->Write[uint8_t(ch)]) : ch;
            }
            if (l->Next && (EveryLine || l->EndOfPara)) out += "\r\n";
        }
        if (!lacking) break;
        // A character the file's code page has no byte for would be lost: the text is written in
        // 866, which holds every character the memo can.
        codePage = cpDos866;
    }
    const std::string name(FileName);
    if (MakeBak && FileExists(name)) {
        const std::string bak = ExtractDir(name) + ExtractName(name) + ".bak";
        const std::optional<std::string> old = platform::dos::ReadFile(name);
        if (!old || !platform::dos::WriteFileAtomic(bak, *old)) {
            LogError("Ctl", "Memo_SaveFile", "Cannot write the backup " + bak);
            ShowHint("Не вдалося зберегти копiю файлу:"_cp866.str() + "\r" + bak);
            return false;
        }
    }
    if (!platform::dos::WriteFileAtomic(name, out)) {
        LogError("Ctl", "Memo_SaveFile", "Cannot write " + name);
        ShowHint("Не вдалося зберегти файл:"_cp866.str() + "\r" + name);
        return false;
    }
    if (Recode && codePage != d.CodePage) {
        d.CodePage = int16_t(codePage);
        ShowHint("Текст має символи, яких немає в кодуваннi файлу;"_cp866.str() + "\r" +
                 "його збережено в кодуваннi 866:"_cp866.str() + "\r" + name);
        LogSystem("Ctl", "Memo_SaveFile", "Written in code page 866: " + name);
    }
    LogSystem("Ctl", "Memo_SaveFile", "Saved " + name + ": " + std::to_string(out.size()) + " bytes");
    return true;
}

}  // namespace kemra
