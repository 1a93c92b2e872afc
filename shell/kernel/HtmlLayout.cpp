#include "shell/kernel/HtmlLayout.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Pic.h"
#include "shell/kernel/HtmlPage.h"
#include "platform/DosFs.h"
#include "shell/kernel/ResourceCache.h"

namespace kemra {

THtmlItem* HtmlItemHead = nullptr;
THtmlItem* HtmlItemTail = nullptr;
int16_t HtmlPageHeight = 0;
uint8_t HtmlPageBG = 15, HtmlPageText = 0, HtmlPageLink = 9;
std::string HtmlTitle;
const double HtmlSizeScale[11] = {0, 0.65, 0.75, 0.87, 1.0, 1.2, 1.5, 1.8, 2.1, 2.4, 2.7};
TFontImage HtmlFont;
std::string HtmlFontName;
char HtmlPageDrive = 0;

namespace {

// ---- Layout state -------------------------------------------------------------------------------

enum : uint8_t { lkPage, lkList, lkTable, lkCell };
struct TLevel {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    uint8_t Kind = lkPage;
};
constexpr int kMaxLevels = 40;
constexpr int kMaxTags = 30;
constexpr int kMaxTables = 10;
constexpr int kMaxCols = 30;
constexpr int kMaxRows = 500;

// A style tag as it was opened: what applying it again does.
struct TStackedTag {
    THtmlName Name;
    int Face = 0;  // 0: leaves the face
    bool HasSize = false, SizeRelative = false;
    int SizeValue = 0;
    bool HasColour = false;
    uint8_t Colour = 0;
    uint8_t Align = haLeft;
};

struct TColumn {
    uint8_t BgFlag = 0, BgColour = 0;
    int Width = 0;
};
struct THtmlTable {
    int RowCount = 0, ColCount = 0, CurRow = 0, CurCol = 0;
    int Width = 0;
    int X0 = 0, Y0 = 0;
    int CellX = 0, CellY = 0;
    TColumn Columns[kMaxCols + 1];      // 1-based
    int RowHeights[kMaxRows + 1] = {};  // 1-based; row 0 holds cells met before any row began
    int CellSpacing = 2, CellPadding = 2, Border = 1;
    int LevelIndex = 0;    // levels held when the table's own level was pushed
    int SkippedCells = 0;  // cells opened when no level was left for them
};

TLevel gLevels[kMaxLevels];
int gLevelCount = 0;
int gListOverflow = 0;   // lists opened when no level was left
int gTableOverflow = 0;  // tables opened when no table record or level was left
int gPenX = 0, gPenY = 0;
int gLineHeight = 0, gLineAscent = 0;
THtmlItem* gLineStart = nullptr;
THtmlTextState gDefault, gCur;
TStackedTag gTags[kMaxTags];
int gTagCount = 0;
int gTextMode = 0;  // 0 ignored, 1 title, 2 body
THtmlTable* gTables[kMaxTables];
int gTableCount = 0;
std::string gLinkHref;    // the HREF of the link the text lies in, "" outside links
bool gOutOfRoom = false;  // the heap is full: no more items
bool gBoundsLogged = false;

// Coordinates are summed in int but kept within a range where no sum can overflow.
int Sat(long long v) { return int(std::clamp<long long>(v, -(1 << 28), 1 << 28)); }
bool In16(int v) { return v >= INT16_MIN && v <= INT16_MAX; }

TLevel& Level() { return gLevels[gLevelCount - 1]; }
double Scale(int size) { return HtmlSizeScale[std::clamp(size, 1, 10)]; }
int Height(int size) { return VFontHeight(HtmlFont, Scale(size)); }
int Ascent(int size) { return VFontAscent(HtmlFont, Scale(size)); }
int Width(std::string_view s) { return TextWidthVFont(s, Scale(gCur.Size), gCur.Flags); }
int Num(std::string_view s) { return StrToInt(s); }
// Sets back the font that was current before; with none, no font is current again.
void RestoreFont(TFontImage saved) {
    if (saved.empty()) {
        FontPtr = nullptr;
        FontKind = fkNone;
    } else {
        SetFont(saved);
    }
}

bool PushLevel(const TLevel& l) {
    if (gLevelCount >= kMaxLevels) return false;
    gLevels[gLevelCount++] = l;
    return true;
}

void RaisePageHeight(int y2) {
    if (y2 > HtmlPageHeight) HtmlPageHeight = int16_t(y2);
}

THtmlItem* AddItem(uint8_t kind, int x1, int y1, int x2, int y2) {
    if (gOutOfRoom) return nullptr;
    if (!In16(x1) || !In16(y1) || !In16(x2) || !In16(y2)) {
        if (!gBoundsLogged) LogDebug("HTML", "AddItem", "Item beyond the page's bounds, ignoring");
        gBoundsLogged = true;
        return nullptr;
    }
    THtmlItem* it = NewHtmlRec<THtmlItem>();
    if (!it) {
        LogError("HTML", "AddItem", "Not enough memory, the rest of the page is left out");
        gOutOfRoom = true;
        return nullptr;
    }
    it->Kind = kind;
    it->X1 = int16_t(x1), it->Y1 = int16_t(y1), it->X2 = int16_t(x2), it->Y2 = int16_t(y2);
    it->Prev = HtmlItemTail;
    if (HtmlItemTail) HtmlItemTail->Next = it;
    else HtmlItemHead = it;
    HtmlItemTail = it;
    RaisePageHeight(y2);
    return it;
}

void AddTextItem(const std::string& s, int x1, int y1, int x2, int y2) {
    LogDebug("HTML", "AddTextItem", "\"" + s + "\"");
    if (s.empty()) {
        LogCont("Empty, ignoring");
        return;
    }
    if (THtmlItem* it = AddItem(hiText, x1, y1, x2, y2)) {
        AssignPStr(s, it->Text);
        if (!gLinkHref.empty()) AssignPStr(gLinkHref, it->Link);
        it->State = gCur;
    }
}

void TakeLine(int h, int a) {
    gLineHeight = std::max(gLineHeight, h);
    gLineAscent = std::max(gLineAscent, a);
}

int16_t Shifted(int16_t v, int d) { return int16_t(std::clamp(int(v) + d, int(INT16_MIN), int(INT16_MAX))); }
void MoveItem(THtmlItem* it, int dx, int dy) {
    it->X1 = Shifted(it->X1, dx), it->X2 = Shifted(it->X2, dx);
    it->Y1 = Shifted(it->Y1, dy), it->Y2 = Shifted(it->Y2, dy);
}

// ---- Style tags -----------------------------------------------------------------------------------

bool IsStyleTag(std::string_view n) {
    return n == "B" || n == "I" || n == "U" || n == "BIG" || n == "FONT" || n == "STRONG" || n == "CENTER" ||
           n == "P" || n == "A";
}

TStackedTag MakeStacked(const THtmlChunk* c) {
    TStackedTag t;
    t.Name = c->Name;
    const std::string_view n = c->Name.View();
    if (n == "FONT") {
        const std::string face = GetParam(c, "FACE");
        t.Face = face == "TRIPLEX" ? 1 : face == "SMALL" ? 2 : face == "SANSSERIF" ? 3 : face == "GOTHIC" ? 4 : 0;
        const std::string size = GetParam(c, "SIZE");
        if (!size.empty()) {
            t.HasSize = true;
            t.SizeRelative = size[0] == '+' || size[0] == '-';
            t.SizeValue = Num(size);
        }
        const std::string colour = GetParam(c, "COLOR");
        if (!colour.empty()) {
            t.HasColour = true;
            t.Colour = HtmlColor(colour);
        }
    } else if (n == "P") {
        const std::string align = GetParam(c, "ALIGN");
        t.Align = align == "CENTER" ? haCentre : align == "RIGHT" ? haRight : haLeft;
    }
    return t;
}

void ApplyTag(const TStackedTag& t, THtmlTextState& st) {
    const std::string_view n = t.Name.View();
    if (n == "B" || n == "STRONG") st.Flags |= fsBold;
    else if (n == "I") st.Flags |= fsItalic;
    else if (n == "U") st.Flags |= fsUnderline;
    else if (n == "BIG") st.Size = int16_t(std::min(st.Size + 1, 10));
    else if (n == "CENTER") st.Align = haCentre;
    else if (n == "P") st.Align = t.Align;
    else if (n == "A") {
        st.Colour = HtmlPageLink;
        st.Flags |= fsUnderline;
    } else if (n == "FONT") {
        if (t.Face) st.Face = int16_t(t.Face);
        if (t.HasSize) st.Size = int16_t(std::clamp(t.SizeRelative ? st.Size + t.SizeValue : t.SizeValue, 1, 10));
        if (t.HasColour) st.Colour = t.Colour;
    }
}

void RebuildState() {
    gCur = gDefault;
    for (int i = 0; i < gTagCount; ++i) ApplyTag(gTags[i], gCur);
}

void StyleTag(const THtmlChunk* c) {
    if (c->IsOpening) {
        // Beyond the stack's depth a style tag has no effect.
        if (gTagCount >= kMaxTags) return;
        gTags[gTagCount] = MakeStacked(c);
        ApplyTag(gTags[gTagCount], gCur);
        ++gTagCount;
        return;
    }
    for (int i = gTagCount - 1; i >= 0; --i)
        if (gTags[i].Name.View() == c->Name.View()) {
            std::copy(gTags + i + 1, gTags + gTagCount, gTags + i);
            --gTagCount;
            break;
        }
    RebuildState();
}

// ---- Text flow ------------------------------------------------------------------------------------

bool NextTextHasBlankBefore(const THtmlChunk* c) {
    for (const THtmlChunk* n = c->Next; n; n = n->Next)
        if (n->Kind == hcText) return n->TextFlags & htBlankBefore;
    return false;
}

void FlowText(const THtmlChunk* c) {
    const int h = Height(gCur.Size), a = Ascent(gCur.Size);
    std::string s = PStr(c->Text);
    LogDebug("HTML", "ParseChunks", "Parsing text...");
    LogCont("TextState.Size = " + IntToStr(gCur.Size));
    LogCont("VFont.Height OK");
    LogCont("VFont.BaselineHeight OK");
    LogCont(s);
    while (!s.empty()) {
        const TLevel& L = Level();
        const int w = Width(s);
        if (gPenX + w <= L.X2) {
            LogCont("text fits on current line");
            AddTextItem(s, gPenX, gPenY, gPenX + w - 1, gPenY + h - 1);
            TakeLine(h, a);
            gPenX = Sat(gPenX + w);
            if ((c->TextFlags & htBlankAfter) || NextTextHasBlankBefore(c)) {
                gPenX = Sat(gPenX + Width(" "));
                if (gPenX >= L.X2) TagBR();
            }
            return;
        }
        LogCont("text don't fit on current line");
        int so_far = 0;
        std::size_t brk = std::string::npos;
        for (std::size_t i = 0; i < s.size() && so_far < L.X2; ++i) {
            if (s[i] == ' ' && gPenX + so_far <= L.X2) brk = i;
            so_far += Width(s.substr(i, 1));
        }
        if (brk != std::string::npos) {
            const std::string part = s.substr(0, brk);
            AddTextItem(part, gPenX, gPenY, gPenX + Width(part) - 1, gPenY + h - 1);
            TakeLine(h, a);
            TagBR();
            s.erase(0, brk + 1);
        } else if (gPenX == L.X1) {
            // One word longer than the line: cut after the last character that fits, never before
            // the second.
            std::size_t n = s.size();
            int width = Width(s.substr(0, 1));
            for (std::size_t i = 2; i <= s.size(); ++i) {
                width += Width(s.substr(i - 1, 1));
                if (gPenX + width >= L.X2) {
                    n = i - 1;
                    break;
                }
            }
            const std::string part = s.substr(0, n);
            AddTextItem(part, gPenX, gPenY, gPenX + Width(part) - 1, gPenY + h - 1);
            TakeLine(h, a);
            s.erase(0, n);
            TagBR();
        } else {
            TagBR();
        }
    }
}

// ---- Tags -----------------------------------------------------------------------------------------

void BreakUnlessAtLineStart() {
    if (gPenX != Level().X1) TagBR();
}

// A number or "n%" of Base; Default without the attribute.
int Measure(const std::string& v, int base, int def) {
    if (v.empty()) return def;
    if (v.back() == '%') return RoundEven(Num(std::string_view(v).substr(0, v.size() - 1)) / 100.0 * base);
    return Num(v);
}
int NumOr(const std::string& v, int def) { return v.empty() ? def : Num(v); }

void TagHR(const THtmlChunk* c) {
    const TLevel L = Level();
    const int avail = L.X2 - L.X1 + 1;
    const int width = Measure(GetParam(c, "WIDTH"), avail, RoundEven(0.8 * avail));
    const int indent = (avail - width) / 2;
    const int height = NumOr(GetParam(c, "HEIGHT"), 2);
    const std::string colour = GetParam(c, "COLOR");
    const uint8_t col = colour.empty() ? uint8_t(gCur.Colour) : HtmlColor(colour);
    TagBR();
    TagBR();
    if (THtmlItem* it = AddItem(hiBar, Level().X1 + indent, gPenY, Level().X2 - indent, gPenY + height - 1))
        it->Colour = col;
    gPenY = Sat(gPenY + height);
    TagBR();
    TagBR();
}

void TagIMG(const THtmlChunk* c) {
    int w = NumOr(GetParam(c, "WIDTH"), 16), h = NumOr(GetParam(c, "HEIGHT"), 16);
    const std::string src = GetParam(c, "SRC");
    TPicture pic = nullptr;
    const bool allowed = src.empty() || HtmlPictureAllowed(src);
    if (!allowed) LogError("HTML", "TagIMG", "Picture outside the page's drive, left out: " + src);
    if (allowed && !src.empty() && FileExists(src)) {
        pic = HtmlLoadPicture(src);
        w = PictureWidth(pic);
        h = PictureHeight(pic);
    } else {
        PImage black = nullptr;
        NewBlackPixel(black);
        pic = AsPicture(black);
    }
    if (gPenX + w - 1 > Level().X2) TagBR();
    if (THtmlItem* it = AddItem(hiPicture, gPenX, gPenY, gPenX + w - 1, gPenY + h - 1)) it->Picture = pic;
    else if (pic) FreePicture(pic);
    gPenX = Sat(gPenX + w + 2);
    gLineHeight = std::max(gLineHeight, h);
}

void TagLI() {
    BreakUnlessAtLineStart();
    const int y = gPenY + Height(gCur.Size) / 2;
    if (THtmlItem* it = AddItem(hiBar, gPenX - 17, y - 1, gPenX - 13, y + 1)) it->Colour = uint8_t(gCur.Colour);
    if (THtmlItem* it = AddItem(hiBar, gPenX - 16, y - 2, gPenX - 14, y + 2)) it->Colour = uint8_t(gCur.Colour);
}

void TagUL(const THtmlChunk* c) {
    if (c->IsOpening) {
        TLevel l = Level();
        l.X1 += 30;
        l.Kind = lkList;
        if (!PushLevel(l)) ++gListOverflow;
    } else if (gListOverflow > 0) {
        --gListOverflow;
    } else if (Level().Kind == lkList) {
        --gLevelCount;
    }
    TagBR();
    TagBR();
}

THtmlTable* CurTable() { return gTableCount > 0 && gTableOverflow == 0 ? gTables[gTableCount - 1] : nullptr; }
int RowIdx(int r) { return std::clamp(r, 0, kMaxRows); }
int ColIdx(int c) { return std::clamp(c, 0, kMaxCols); }

void TagTABLE(const THtmlChunk* c) {
    if (c->IsOpening) {
        if (gTableOverflow > 0 || gTableCount >= kMaxTables || gLevelCount >= kMaxLevels) {
            ++gTableOverflow;
            return;
        }
        THtmlTable* t = NewHtmlRec<THtmlTable>();
        if (!t) {
            LogError("HTML", "TagTABLE", "Not enough memory for the table");
            ++gTableOverflow;
            return;
        }
        const int avail = Level().X2 - Level().X1 - 6;
        t->Width = Measure(GetParam(c, "WIDTH"), avail, avail);
        t->CellSpacing = NumOr(GetParam(c, "CELLSPACING"), 2);
        t->CellPadding = NumOr(GetParam(c, "CELLPADDING"), 2);
        t->Border = NumOr(GetParam(c, "BORDER"), 1);
        gTables[gTableCount++] = t;
        LogDebug("HTML", "TagTABLE",
                 "Width = " + IntToStr(t->Width) + ", Border = " + IntToStr(t->Border) +
                     ", CellPadding = " + IntToStr(t->CellPadding) + ", CellSpacing = " + IntToStr(t->CellSpacing));
        BreakUnlessAtLineStart();
        TLevel l = Level();
        l.Kind = lkTable;
        PushLevel(l);
        t->LevelIndex = gLevelCount;
        t->X0 = gPenX;
        t->Y0 = gPenY;
        LogCont("OrigX1 = " + IntToStr(t->X0) + ", OrigY1 = " + IntToStr(t->Y0));
        const int m = 2 * t->Border + t->CellSpacing;
        Level().Y1 = Sat(gPenY + m);
        Level().X1 = Sat(Level().X1 + m);
        Level().X2 = Sat(Level().X2 - m);
        gPenX = Sat(gPenX + m + t->CellPadding);
        gPenY = Sat(gPenY + m + t->CellPadding);
        t->CellX = gPenX;
        t->CellY = gPenY;
        return;
    }
    if (gTableOverflow > 0) {
        --gTableOverflow;
        return;
    }
    if (gTableCount == 0) return;
    THtmlTable* t = gTables[gTableCount - 1];
    const int b = t->Border, sp = t->CellSpacing;
    const int rows = std::min(t->RowCount, kMaxRows), cols = std::min(t->ColCount, kMaxCols);
    int y = Sat(t->Y0 + sp + 2 * b), x = Sat(t->X0 + sp + 2 * b);
    for (int i = 1; i <= rows && !gOutOfRoom; ++i) {
        x = Sat(t->X0 + sp + 2 * b);
        for (int j = 1; j <= cols && !gOutOfRoom; ++j) {
            const int w = t->Columns[j].Width, rh = t->RowHeights[i];
            // Each ring lies further out than the one before: once one is beyond the bounds, all are.
            for (int s = 1; s <= b; ++s) {
                THtmlItem* it = AddItem(hiFrame, x - s, y - s, x + w + s - 1, y + rh + s - 1);
                if (!it) break;
                it->Colour = 0;
            }
            x = Sat(x + w + sp + 2 * b);
        }
        y = Sat(y + t->RowHeights[i] + sp + 2 * b);
    }
    for (int s = 1; s <= b; ++s) {
        THtmlItem* it = AddItem(hiFrame, t->X0 + s - 1, t->Y0 + s - 1, x - s, y - s);
        if (!it) break;
        it->Colour = 0;
    }
    gLevelCount = std::max(1, t->LevelIndex - 1);
    --gTableCount;
    FreeHtmlRec(t);
    LogDebug("HTML", "TagTable", "Exiting");
}

void TagTR(const THtmlChunk* c) {
    THtmlTable* t = CurTable();
    if (!t) return;
    const int p = t->CellPadding, b = t->Border, sp = t->CellSpacing;
    if (c->IsOpening) {
        const int height = NumOr(GetParam(c, "HEIGHT"), 0);
        ++t->RowCount;
        ++t->CurRow;
        t->RowHeights[RowIdx(t->CurRow)] = height;
        t->CellX = Sat(Level().X1 + p);
        gPenX = t->CellX;
        return;
    }
    const int rh = t->RowHeights[RowIdx(t->CurRow)];
    const int cells = ColIdx(t->CurCol);
    long long x = t->X0;
    for (int j = 1; j <= cells; ++j) x += 2 * b + t->Columns[j].Width + sp;
    THtmlItem* search = HtmlItemTail;
    for (int j = cells; j >= 1; --j) {
        const TColumn& col = t->Columns[j];
        if (col.BgFlag) {
            while (search && search->Kind != hiPlaceholder) search = search->Prev;
            if (search) {
                const int x1 = Sat(x - col.Width), y1 = t->CellY - p;
                const int x2 = Sat(x - 1), y2 = Sat((long long)t->CellY - p + rh - 1);
                if (In16(x1) && In16(y1) && In16(x2) && In16(y2)) {
                    search->Kind = hiBar;
                    search->X1 = int16_t(x1), search->Y1 = int16_t(y1);
                    search->X2 = int16_t(x2), search->Y2 = int16_t(y2);
                    search->Colour = col.BgColour;
                    RaisePageHeight(y2);
                }
                search = search->Prev;
            }
        }
        x -= 2 * b + col.Width + sp;
    }
    t->CellY = Sat((long long)t->CellY + rh + sp + 2 * b);
    t->CurCol = 0;
    gPenY = t->CellY;
}

// The innermost open cell of T above its own level, or -1.
int OpenCellLevel(const THtmlTable* t) {
    for (int i = gLevelCount - 1; i >= t->LevelIndex; --i)
        if (gLevels[i].Kind == lkCell) return i;
    return -1;
}

void TagTD(const THtmlChunk* c) {
    THtmlTable* t = CurTable();
    if (!t) return;
    const int p = t->CellPadding, b = t->Border, sp = t->CellSpacing;
    if (c->IsOpening) {
        if (gLevelCount >= kMaxLevels) {
            ++t->SkippedCells;
            return;
        }
        int w;
        if (t->CurRow <= 1) {
            long long used = 0;
            for (int j = 1; j <= ColIdx(t->CurCol); ++j) used += t->Columns[j].Width + sp + 2 * b;
            w = Measure(GetParam(c, "WIDTH"), t->Width, Sat((t->Width - used) / 2 - sp - 2 * b));
        } else {
            w = t->Columns[ColIdx(t->CurCol)].Width;
        }
        const int height = NumOr(GetParam(c, "HEIGHT"), 0);
        ++t->CurCol;
        t->ColCount = std::max(t->ColCount, t->CurCol);
        TColumn& col = t->Columns[ColIdx(t->CurCol)];
        if (col.Width == 0) col.Width = w;
        int& rh = t->RowHeights[RowIdx(t->CurRow)];
        rh = std::max(rh, height);
        const std::string bg = GetParam(c, "BGCOLOR");
        if (!bg.empty()) {
            col.BgFlag = 1;
            col.BgColour = HtmlColor(bg);
            LogDebug("HTML", "AddPlaceholderItem", "Cell background");
            AddItem(hiPlaceholder, t->CellX, t->CellY, t->CellX, t->CellY);
        } else {
            col.BgFlag = 0;
        }
        TLevel l;
        l.Kind = lkCell;
        l.X1 = t->CellX;
        l.Y1 = t->CellY;
        l.X2 = Sat((long long)t->CellX + col.Width - 2 * p - 1);
        l.Y2 = Sat((long long)Level().Y2 - 2 * p - 1);
        PushLevel(l);
        return;
    }
    const int cell = OpenCellLevel(t);
    if (cell < 0) {
        if (t->SkippedCells > 0) --t->SkippedCells;
        return;
    }
    BreakUnlessAtLineStart();
    int& rh = t->RowHeights[RowIdx(t->CurRow)];
    rh = std::max<long long>(rh, Sat((long long)gPenY + 2 * p - t->CellY + 1));
    t->CellX = Sat((long long)t->CellX + t->Columns[ColIdx(t->CurCol)].Width + sp + 2 * b);
    gPenX = t->CellX;
    gPenY = t->CellY;
    gLevelCount = cell;
}

void TagBODY(const THtmlChunk* c) {
    if (!c->IsOpening) {
        gTextMode = 0;
        return;
    }
    gTextMode = 2;
    const std::string bg = GetParam(c, "BGCOLOR"), text = GetParam(c, "TEXT"), link = GetParam(c, "LINK");
    HtmlPageBG = bg.empty() ? 15 : HtmlColor(bg);
    HtmlPageText = text.empty() ? 0 : HtmlColor(text);
    HtmlPageLink = link.empty() ? 9 : HtmlColor(link);
    gDefault.Colour = HtmlPageText;
}

// A link: its text in the link colour, underlined, and leading to HREF. An A without HREF (a
// named anchor) is no link and changes nothing.
void TagA(const THtmlChunk* c) {
    if (c->IsOpening) {
        const std::string href = GetParam(c, "HREF");
        if (href.empty()) return;
        gLinkHref = href;
        StyleTag(c);
        return;
    }
    gLinkHref.clear();
    StyleTag(c);
}

void HandleTag(const THtmlChunk* c) {
    const std::string_view n = c->Name.View();
    if (n == "A") TagA(c);
    else if (n == "CENTER" || n == "P") {
        BreakUnlessAtLineStart();
        StyleTag(c);
    } else if (IsStyleTag(n)) StyleTag(c);
    else if (n == "BR") TagBR();
    else if (n == "HR") TagHR(c);
    else if (n == "IMG") TagIMG(c);
    else if (n == "UL") TagUL(c);
    else if (n == "LI") {
        if (c->IsOpening) TagLI();
    } else if (n == "TABLE") TagTABLE(c);
    else if (n == "TR") TagTR(c);
    else if (n == "TD") TagTD(c);
    else if (n == "TITLE") gTextMode = c->IsOpening ? 1 : 0;
    else if (n == "BODY") TagBODY(c);
}

}  // namespace

void TagBR() {
    LogDebug("HTML", "TagBR", "Aligning...");
    if (gLineHeight == 0) gPenY = Sat(gPenY + Height(gCur.Size) / 2 + 2);
    else gPenY = Sat(gPenY + gLineHeight + 2);
    const TLevel& L = Level();
    gPenX = L.X1;
    int shift = 0;
    if (HtmlItemTail) {
        if (gCur.Align == haCentre) shift = (L.X2 - HtmlItemTail->X2) / 2;
        else if (gCur.Align == haRight) shift = L.X2 - HtmlItemTail->X2;
    }
    for (THtmlItem* it = gLineStart ? gLineStart->Next : HtmlItemHead; it; it = it->Next) {
        if (it->Kind > hiPlaceholder) {
            LogDebug("HTML", "IntTagBR", "Error during realign - invalid tag");
            break;
        }
        MoveItem(it, shift, 0);
        if (gLineAscent != 0 && it->Kind == hiText) {
            const int d = gLineAscent - Ascent(it->State.Size);
            if (d != 0) {
                LogDebug("HTML", "IntTagBR", "Item \"" + PStr(it->Text) + "\", YShift = " + IntToStr(d));
                MoveItem(it, 0, d);
                // The lowered text still belongs to the page: scrolling must reach its bottom.
                RaisePageHeight(it->Y2);
            }
        }
    }
    gLineHeight = gLineAscent = 0;
    gLineStart = HtmlItemTail;
}

void ParseChunks(int W, int H) {
    LogDebug("HTML", "ParseChunks", "Parsing started");
    const TFontImage saved = GetFont();
    SetFont(HtmlFont);
    FreePageItems();
    HtmlPageBG = 15, HtmlPageText = 0, HtmlPageLink = 9;
    HtmlTitle.clear();
    gTextMode = 0;
    gTagCount = 0;
    while (gTableCount > 0) FreeHtmlRec(gTables[--gTableCount]);
    gListOverflow = gTableOverflow = 0;
    gOutOfRoom = gBoundsLogged = false;
    gLinkHref.clear();
    W = std::clamp(W, 0, int(INT16_MAX));
    H = std::clamp(H, 0, int(INT16_MAX));
    gLevelCount = 0;
    PushLevel(TLevel{3, 3, W - 3, H - 3, lkPage});
    gPenX = gPenY = 3;
    gLineHeight = gLineAscent = 0;
    HtmlPageHeight = 0;
    gDefault = THtmlTextState{1, 0, 0, 0, haLeft};
    gCur = gDefault;
    gLineStart = nullptr;
    for (const THtmlChunk* c = HtmlChunkHead; c; c = c->Next) {
        if (c->Kind == hcTag) {
            LogDebug("HTML", "ParseChunks", "Parsing tag...");
            HandleTag(c);
        } else if (gTextMode == 2) {
            FlowText(c);
        } else if (gTextMode == 1) {
            HtmlTitle = PStr(c->Text);
        }
    }
    TagBR();
    while (gTableCount > 0) FreeHtmlRec(gTables[--gTableCount]);
    RestoreFont(saved);
}

void FreePageItems() {
    while (HtmlItemHead) {
        THtmlItem* n = HtmlItemHead->Next;
        if (HtmlItemHead->Text) FreePStr(HtmlItemHead->Text, "HTML - FreePageItems");
        if (HtmlItemHead->Link) FreePStr(HtmlItemHead->Link, "HTML - FreePageItems");
        if (HtmlItemHead->Picture) FreePicture(HtmlItemHead->Picture);
        FreeHtmlRec(HtmlItemHead);
        HtmlItemHead = n;
    }
    HtmlItemTail = nullptr;
    gLineStart = nullptr;
    HtmlPageHeight = 0;
}

TPicture HtmlLoadPicture(const std::string& FileName) {
    TPicture p = nullptr;
    LoadGIF(FileName, p);
    return p;
}

bool HtmlPictureAllowed(std::string_view Src) {
    if (Src.empty() || Src[0] == '/' || Src.find("..") != std::string_view::npos) return false;
    const char drive = HtmlPageDrive ? HtmlPageDrive : platform::dos::CurrentDrive();
    const std::string full = platform::dos::FullPath(Src);
    return !full.empty() && std::toupper((unsigned char)full[0]) == std::toupper((unsigned char)drive);
}

const THtmlItem* HtmlLinkAt(int X, int Y) {
    // The underline lies just under the text's box: a click on it counts.
    constexpr int kUnderline = 3;
    for (const THtmlItem* it = HtmlItemHead; it; it = it->Next)
        if (it->Kind == hiText && it->Link && X >= it->X1 && X <= it->X2 && Y >= it->Y1 && Y <= it->Y2 + kUnderline)
            return it;
    return nullptr;
}

void HtmlInit() {
    SetFileSection("kemra.ini", "Controls");
    HtmlFontName = GetStr("HTMLFont", "fonts\\dflt.chr");
    HtmlFont = LoadFontRes(HtmlFontName);
}

void HtmlDone() {
    FreeSrcLines();
    FreeChunks();
    FreePageItems();
    if (!HtmlFont.empty()) FreeRes(HtmlFontName);
    HtmlFont = {};
}

void DrawPage(int X1, int Y1, int X2, int Y2, int Offset) {
    const TFontImage saved = GetFont();
    SetFont(HtmlFont);
    const int w = X2 - X1 + 1;
    const int bx1 = 3, by1 = Offset + 3, bx2 = w - 3, by2 = Offset + (Y2 - Y1) - 2;
    for (const THtmlItem* it = HtmlItemHead; it; it = it->Next) {
        if (it->X1 < bx1 || it->Y1 < by1 || it->X2 > bx2 || it->Y2 > by2) continue;
        const int x = X1 + it->X1, y = Y1 + it->Y1 - Offset;
        const int x2 = X1 + it->X2, y2 = Y1 + it->Y2 - Offset;
        const std::string coords =
            "X1 = " + IntToStr(x) + ", Y1 = " + IntToStr(y) + ", X2 = " + IntToStr(x2) + ", Y2 = " + IntToStr(y2);
        switch (it->Kind) {
            case hiText:
                LogDebug("HTML", "DrawPage:Text", "\"" + PStr(it->Text) + "\"");
                LogCont("X = " + IntToStr(x) + ", Y = " + IntToStr(y));
                OutTextVFont(x, y, uint8_t(it->State.Colour), Scale(it->State.Size), it->State.Flags, PStr(it->Text));
                break;
            case hiFrame:
                LogDebug("HTML", "DrawPage:Rect", "Frame");
                LogCont(coords);
                Rectangle(x, y, x2, y2, it->Colour);
                break;
            case hiBar:
                LogDebug("HTML", "DrawPage:Bar", "Bar");
                LogCont(coords);
                Bar(x, y, x2, y2, it->Colour);
                break;
            case hiPicture:
                if (it->Picture) PutPictureT(x, y, it->Picture);
                break;
            default: break;
        }
    }
    RestoreFont(saved);
}

}  // namespace kemra
