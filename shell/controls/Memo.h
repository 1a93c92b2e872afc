// The memo: the shell's multi-line text control. The text is a doubly linked list of display
// lines; a paragraph (one line of a file) is word-wrapped into as many lines as the width needs and
// re-wrapped when the width, the font or its text changes. An editable memo has a text cursor, a
// selection, the clipboard file clipbrd.txt and an edit menu; a view only scrolls. Files are read
// in code page 866, Windows-1251 or KOI8 (recognised) and written back in their own code page.
//
// Line numbers count from 1 and are 32-bit, so large files (hundreds of thousands of lines) fit.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/controls/Buttons.h"
#include "shell/controls/Controls.h"

namespace kemra {

enum : uint8_t { mkEditable = 0, mkView = 1 };

// The most characters one display line holds; a longer paragraph continues on the next line.
constexpr int kMemoLineMax = 255;

struct TMemoLine {
    PString Text = nullptr;  // never nil: an empty line holds an empty heap string
    uint8_t EndOfPara = 1;   // 1: a line break follows in a file; 0: the paragraph goes on
    TMemoLine* Prev = nullptr;
    TMemoLine* Next = nullptr;
};

struct TMemoData {
    TMemoLine* First = nullptr;  // never empty
    uint8_t Kind = mkEditable;
    int16_t FormatWidth = 0;  // the text width the whole text was last wrapped for
    PCtl ScrollBar = nullptr;
    int32_t TopLine = 1;  // the first visible line
    int32_t LineCount = 1;
    int32_t CurLine = 1;
    int32_t CurCol = 0;  // characters left of the cursor on its line
    int16_t CursorX = 0;
    uint8_t CursorShownColour = 0;  // the blink state
    TMemoLine* CurLineRec = nullptr;
    int32_t SelStartLine = 0, SelStartCol = 0, SelEndLine = 0, SelEndCol = 0;  // start never after end
    bool SelActive = false;
    int32_t VisibleRows = 0;
    TFontImage Font;
    int16_t LineHeight = 0;
    PMenuItem EditMenu = nullptr;
    int16_t CodePage = 0;  // cpDos866, cpWin1251 or cpKoi8 of the file loaded
    // The file's Ukrainian i is shown and written back as the Latin i (the file had no Latin i).
    bool LatinI = false;
    uint8_t BGColour = 0;
    uint8_t CursorColour = 0;
    // Where F2 saves: the file loaded last, or the name a program gave; empty for a new text.
    std::string FileName;
    // F2 calls this when set (the program picks where to save), instead of saving to FileName.
    TCtlNotify OnSave = nullptr;
    // Memo_LineAt's last answer, so that walking near one place does not start over from line 1.
    int32_t CacheLine = 0;
    TMemoLine* CacheRec = nullptr;
};

extern bool FastScroll;        // [Controls] MemoFastScroll: scrolling redraws instead of moving rows
extern bool TextCursorAlways;  // [Controls] AlwaysTextCursor: the text pointer over an editable memo

// ---- For programs -----------------------------------------------------------------------------------

PCtl Memo_Create(PProg Me, uint8_t Kind);
// One empty line, cursor at its start, code page 866, no file name; then redrawn.
void Memo_Clear(PCtl Ctl);
void Memo_SetKind(PCtl Ctl, uint8_t Kind);
// The caller keeps the font loaded while the memo uses it.
void Memo_SetFont(PCtl Ctl, TFontImage Font);
// The memo in (X1, Y1) .. (X2 - 16, Y2) of the client area, its scroll bar in the 16 pixels right of it.
void Memo_Paint(PCtl Ctl, int X1, int Y1, int X2, int Y2);
// Replace: the file becomes the whole text, its code page recognised (a file of plain ASCII stays
// code page 866), and FileName names it. Otherwise its text goes in at the cursor untranslated.
// False when the file is missing or cannot be read (the memo unchanged) or is too large for the
// heap (a Replace leaves the memo empty, naming no file); an empty file empties the memo.
bool Memo_LoadFile(PCtl Ctl, std::string_view FileName, bool Replace);
// Writes the text as a DOS text file through an atomic replace: a failed save leaves the old file
// whole and tells the user. EveryLine: a line break after every display line, else only at
// paragraph ends. MakeBak: the old file is kept as NAME.bak. Recode: written in the memo's code
// page; a text with characters that code page lacks is written in 866 instead (and says so).
bool Memo_SaveFile(PCtl Ctl, std::string_view FileName, bool EveryLine, bool MakeBak, bool Recode);
// The text as it would be saved in 866 with line breaks at paragraph ends. Memo_SaveFile leaves
// FileName as it is: a program that saves under a new name sets it.
std::string Memo_GetText(PCtl Ctl);
std::string Memo_FileName(PCtl Ctl);
void Memo_SetFileName(PCtl Ctl, std::string_view FileName);
void Memo_SetOnSave(PCtl Ctl, TCtlNotify OnSave);

// The slots Memo_Create installs, also for a program that hands keys on itself.
bool Memo_OnKey(PCtl Ctl, char Key, char ExtKey);
void Memo_OnMouse(PCtl Ctl, int16_t X, int16_t Y);

// ---- Inside the memo (the formatting, drawing and editing units share these) -------------------------

TMemoData& MemoOf(PCtl Ctl);
// Memo_Clear without the redraw.
void Memo_ClearText(PCtl Ctl);
// Line N from 1 (nil past the end); the number of a record (-1 when it is not in the list).
TMemoLine* Memo_LineAt(PCtl Ctl, int32_t N);
int32_t Memo_LineIndex(PCtl Ctl, TMemoLine* Line);
void CountLines(PCtl Ctl);
// Tells Memo_LineAt that line N is Line; after any change of the list it knows nothing else.
void Memo_Remember(PCtl Ctl, int32_t N, TMemoLine* Line);
void Memo_Forget(PCtl Ctl);
std::string_view LineText(const TMemoLine* Line);
// A new line record with the text (nil when the heap is full); Memo_FreeLine frees one.
TMemoLine* Memo_NewLine(std::string_view Text, uint8_t EndOfPara);
void Memo_FreeLine(TMemoLine* Line);
// Replaces a line's text; false (the old text kept) when the heap is full.
bool Memo_SetLineText(TMemoLine* Line, std::string_view Text);

int Memo_TextWidth(PCtl Ctl);  // Rect.X2 - Rect.X1 - 8, or 300 while OnInit runs
// Wraps one paragraph's characters into Line and as many new records after it as needed, linked
// before the record that followed Line; gives the number of lines it made.
int32_t IntReformat(PCtl Ctl, TMemoLine* Line, std::string_view Para);
// The paragraph that starts at Line joined into one text, its records but Line freed.
std::string Memo_UnformatParaEnd(PCtl Ctl, TMemoLine* Line, int32_t* OldLines = nullptr);
// Re-wraps the paragraph starting at Line (number LineNo) after its text changed, keeping the
// cursor and the selection on their characters; LineCount follows.
void ReformatParaEnd(PCtl Ctl, TMemoLine* Line, int32_t LineNo);
void Memo_ReformatAll(PCtl Ctl);
// A position as a character offset over the whole text and the paragraph ends before it.
void Memo_SavePos(PCtl Ctl, int32_t LineNo, int32_t Col, int64_t& Offset, int32_t& Paras);
void Memo_RestorePos(PCtl Ctl, int64_t Offset, int32_t Paras, int32_t& LineNo, int32_t& Col);

void Memo_Redraw(PCtl Ctl);
void Memo_Draw(PCtl Ctl, bool WithScrollBar);
void Memo_DrawLines(PCtl Ctl, int32_t First, int32_t Count, bool Clear);
void Memo_UpdateScrollBar(PCtl Ctl);
void Memo_UpdateCursorX(PCtl Ctl);
void Memo_DrawCursor(PCtl Ctl);
// While set, the cursor is drawn without hiding the pointer (from a pointer procedure, which runs
// with the pointer off).
void Memo_SetPointerOff(bool Off);
void Memo_ShowCursor(PCtl Ctl, bool Visible);
void Memo_Scroll(PCtl Ctl, int32_t Delta, bool UpdateScrollBar);
// The column of Text whose left edge is nearest to screen X (the smaller one on a tie).
int32_t Memo_ColumnAtX(PCtl Ctl, std::string_view Text, int X);
// Selects the memo's font for as long as it lives.
class MemoFontScope {
public:
    explicit MemoFontScope(PCtl Ctl);
    ~MemoFontScope();

private:
    TFontImage old_;
};

// The edit menu's click handler (the editing unit has it).
void Memo_MenuClick(void* Sender, TMenuItem* Item);

}  // namespace kemra
