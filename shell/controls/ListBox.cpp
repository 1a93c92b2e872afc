/*
 * Keeps the items of a list twice, as a linked chain and as an array of pointers, and draws the
 * rows, scrolls and reacts to keys and mouse from that array. An add goes through MakeItem, which
 * reserves room, then sets the two order flags from the old count, then LinkAt, which raises the
 * count. Selection is stored as a number, and the pointer to the selected item is derived from it
 * again after changes. Visible rows are recomputed from the rectangle before the code relies on
 * them. Program callbacks may destroy the list, so the key and mouse handlers test that it is
 * still alive before they touch it again.
 */
#include "shell/controls/ListBox.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "shell/controls/CtlSkins.h"
#include "shell/controls/ScrollBar.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Mouse.h"

namespace kemra {

namespace {

constexpr char kModule[] = "Ctl2";
constexpr int kRow = kListRowHeight;

TListData& L(PCtl c) { return KindOf<TListData>(c); }

// The text is length-prefixed: byte 0 holds the length and the characters start at byte 1. The
// view points into the item's own storage, so it must not outlive the item or a change of its
// text. A null item or null text gives an empty view.
std::string_view TextOf(const TListItem* i) {
    return i && i->Text ? std::string_view(reinterpret_cast<const char*>(i->Text + 1), i->Text[0]) : std::string_view();
}

// Byte order: code page 866 puts the capitals before the small letters, and Є, Ї after я.
bool ByteOrder(PProg, const TListItem* A, const TListItem* B) {
    const std::string_view a = TextOf(A), b = TextOf(B);
    const std::size_t n = std::min(a.size(), b.size());
    // memcmp compares bytes as unsigned, so letters above 127 sort after ASCII. It is skipped for
    // n = 0, where a data pointer may be null.
    const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    // When one text is the start of the other, the shorter goes first: "ab" before "abc". Equal
    // texts give false both ways, as the sort and the ordered add need.
    return c < 0 || (c == 0 && a.size() < b.size());
}

// Default hint callback, which lets OnHint call the slot without a null test.
void NoItemHint(PProg, PCtl, TListItem*) {}

PCtl Sender(PCtl c) { return NotifySender(c); }

bool IsFocused(PCtl c) { return ActiveProg && ActiveProg->FocusCtl == c; }

// Rows that fit the list's height.
int RowsFit(PCtl c) { return std::max(0, (c->Rect.Y2 - c->Rect.Y1 - 4) / kRow); }
// Stores and returns the number of rows that fit: a height of 100 gives (100 - 4) / 18 = 5. An
// empty list gets 0, so no row counts as shown.
int UpdateRows(PCtl c) {
    TListData& d = L(c);
    d.VisibleRows = int16_t(d.Count > 0 ? RowsFit(c) : 0);
    return d.VisibleRows;
}
// At least 1, so a list too low for one row still gives the page keys a usable step.
int Page(const TListData& d) { return std::max<int>(1, d.VisibleRows); }

// Relies on a current VisibleRows, so callers run UpdateRows first. Index 0, no selection, is
// never shown.
bool RowShown(const TListData& d, int n) {
    return n >= 1 && n <= d.Count && n >= d.TopIndex && n < d.TopIndex + d.VisibleRows;
}

// A list shorter than its rows shows them from the first; a longer one never scrolls past its end.
void ClampTop(TListData& d) {
    // The last top index that still fills the list: 10 items in 4 rows give 7, showing 7 to 10.
    // Zero rows count as one.
    const int last = std::max(1, d.Count - std::max<int>(1, d.VisibleRows) + 1);
    d.TopIndex = int16_t(std::clamp<int>(d.TopIndex, 1, last));
}

void RefreshSel(TListData& d) {
    // SelItem is derived from ItemIndex and must be renewed after a change of either the index or
    // the items, or it could point to a freed or different item.
    d.SelItem = d.ItemIndex >= 1 && d.ItemIndex <= d.Count ? d.Items[d.ItemIndex - 1] : nullptr;
}

// The chain of items follows the index again after the index was reordered.
void RelinkInIndexOrder(TListData& d) {
    const int n = d.Count;
    for (int i = 0; i < n; ++i) d.Items[i]->Next = i + 1 < n ? d.Items[i + 1] : nullptr;
    d.First = n ? d.Items[0] : nullptr;
    d.Last = n ? d.Items[n - 1] : nullptr;
}

void SyncBar(PCtl c) {
    PCtl bar = L(c).ScrollBar;
    bar->Enabled = c->Enabled;
    bar->Visible = c->Visible;
}

// The 16 extra pixels take in the scroll bar, which Draw places from X2 + 2 to X2 + 16.
void HideMouseList(PCtl c) { HideMouseXY(c->Rect.X1, c->Rect.Y1, c->Rect.X2 + 16, c->Rect.Y2); }

// ---- Items and the index ---------------------------------------------------------------------------

TListItem* NewCell(std::string_view Text, PImage Picture) {
    // Raw heap memory with the object constructed in place. FreeItem is the counterpart: it runs
    // the destructor and gives back the same size.
    void* mem = platform::mem::GetMem(sizeof(TListItem));
    if (!mem) return nullptr;
    TListItem* i = new (mem) TListItem;
    AssignPStr(Text, i->Text);
    i->Picture = Picture;
    return i;
}

void FreeItem(TListItem* item, std::string_view Who) {
    for (TListItem* cell = item; cell;) {
        // The link to the next column's cell is read before the cell is freed. The cell's picture
        // is left alone, as it belongs to the program.
        TListItem* next = cell->Columns;
        if (cell->Text) FreePStr(cell->Text, Who);
        cell->~TListItem();
        platform::mem::FreeMem(cell, sizeof(TListItem));
        cell = next;
    }
}

void FreeIndex(TListData& d) {
    // FreeMem is told the size, which is worked out from Capacity, so pointer and capacity have to
    // change together.
    if (d.Items) platform::mem::FreeMem(d.Items, std::size_t(d.Capacity) * sizeof(TListItem*));
    d.Items = nullptr;
    d.Capacity = 0;
}

// Room in the index for N items, grown by doubling so a long list is built in linear time.
bool Reserve(TListData& d, int32_t N) {
    if (N <= d.Capacity) return true;
    int32_t cap = std::max<int32_t>(16, d.Capacity);
    while (cap < N) cap *= 2;
    // Doubling from 16384 gives 32768, one above the limit, so the last step is cut to 32767. N
    // itself stays within the limit because MakeItem checks the count first.
    cap = std::min<int32_t>(cap, kListMaxItems);
    auto** items = static_cast<TListItem**>(platform::mem::GetMem(std::size_t(cap) * sizeof(TListItem*)));
    // The old index is still in place here, so a failed allocation leaves the list as it was.
    if (!items) return false;
    if (d.Count) std::memcpy(items, d.Items, std::size_t(d.Count) * sizeof(TListItem*));
    FreeIndex(d);
    d.Items = items;
    d.Capacity = cap;
    return true;
}

int Measure(const TListData& d, int Col, std::string_view Text) {
    // Text is measured under the same default font that Draw uses; otherwise the column widths
    // would not match what is drawn.
    DefaultFontScope font;
    // Just the fixed style measures differently, so a column's style should be set before its
    // texts are added.
    return d.Cols[Col].Style == lcRightFixed ? TextWidthFixed(Text) : TextWidth(Text);
}

// A new item that has room in the list; nil (logged) when there is none.
TListItem* MakeItem(PCtl c, std::string_view Text, PImage Picture, uint8_t Indent, const char* Proc) {
    TListData& d = L(c);
    if (d.Count >= kListMaxItems) {
        LogError(kModule, Proc, "Too many items, not added: " + std::string(Text));
        return nullptr;
    }
    // The index grows before the cell is made. If the cell then fails, nothing needs undoing; the
    // index merely has spare room.
    TListItem* item = Reserve(d, d.Count + 1) ? NewCell(Text, Picture) : nullptr;
    if (!item) {
        LogError(kModule, Proc, "Not enough memory");
        return nullptr;
    }
    item->Indent = Indent;
    return item;
}

void DrawNow(PCtl c);

// After a change of contents: drawn when the list redraws itself.
void Changed(PCtl c) {
    if (CtlSetterMayDraw(c)) DrawNow(c);
}

// Links a made item in as item Pos + 1 and measures it.
void LinkAt(PCtl c, int Pos, TListItem* item) {
    TListData& d = L(c);
    // Opens a gap by moving the pointers from Pos on up by one. With 3 items and Pos 1, two
    // pointers move. The room must already be there, which MakeItem sees to.
    std::memmove(d.Items + Pos + 1, d.Items + Pos, std::size_t(d.Count - Pos) * sizeof(TListItem*));
    d.Items[Pos] = item;
    // After the move the former item at Pos sits at Pos + 1 and becomes the successor. Count is
    // still the old one here, as it is in the test for Last below.
    item->Next = Pos < d.Count ? d.Items[Pos + 1] : nullptr;
    if (Pos > 0) d.Items[Pos - 1]->Next = item;
    else d.First = item;
    if (Pos == d.Count) d.Last = item;
    ++d.Count;
    d.LastAdded = item;
    // The next ListBox_AddColumn continues this item, starting again from column 1.
    d.CurColumn = 1;
    if (item->Picture && !d.HasPictures) {
        d.HasPictures = true;
        // The rows measured before kept no room for a picture; they all get it now.
        if (d.Count > 1) d.Cols[0].Width = int16_t(d.Cols[0].Width + 20);
    }
    // Column 1 is as wide as text, picture room, tag room and indent together: a text of 60 with
    // tags and an indent of 10 needs 90.
    const int w = Measure(d, 0, TextOf(item)) + (d.HasPictures ? 20 : 0) + (d.Tags ? 20 : 0) + item->Indent;
    d.Cols[0].Width = int16_t(std::max<int>(d.Cols[0].Width, w));
    // ItemIndex keeps its number, so after an insertion at or before the selected row a different
    // item is the selected one.
    RefreshSel(d);
    Changed(c);
}

// ---- Drawing -----------------------------------------------------------------------------------------

void DrawCell(PCtl c, const TListItem* cell, int X, int XEnd, int Y, uint8_t Colour, bool IsItem, uint8_t Style) {
    const TListData& d = L(c);
    const TRect& r = c->Rect;
    // The tag box stays at the unindented left edge, in line over all rows, while picture and text
    // move with the indent. The click test in OnMouse counts on this place.
    const int left = X;
    if (IsItem) X += cell->Indent;
    if (X >= r.X2 - 2) return;
    auto fits = [&](int x, const TImage* img) { return x + ImageWidth(img) <= r.X2; };
    if (IsItem && d.Tags) {
        const TImage* box = SkinPiece(CtlSkin.Check, cell->Tagged, c->Enabled);
        // A piece no wider than one pixel is taken as no picture at all.
        if (ImageWidth(box) > 1) {
            if (fits(left, box)) PutImageT(left, Y, box);
        } else if (left + 15 <= r.X2) {
            // Without the skin's box a drawn one, filled when tagged, keeps the tags in sight.
            Rectangle(left + 1, Y + 1, left + 14, Y + 14, Colour);
            if (cell->Tagged) Bar(left + 4, Y + 4, left + 11, Y + 11, Colour);
        }
        X += 20;
    }
    // Items shift by 20 even without a picture of their own, so their texts line up. A further
    // column's cell shifts just when it has one.
    if (d.HasPictures && (IsItem || cell->Picture)) {
        if (cell->Picture && fits(X, cell->Picture)) {
            if (c->Enabled) PutImageT(X, Y, cell->Picture);
            else BlendImage50(X, Y, cell->Picture);
        }
        X += 20;
    }
    // A right-aligned cell that would end well past the edge shows its start instead.
    const bool right = Style != lcLeft && XEnd <= r.X2 + 18;
    const bool fixed = Style == lcRightFixed;
    // Right aligned, the column's widest text starts a pixel into the gap before it.
    const int room = right ? XEnd - 17 - X : std::min(XEnd, r.X2 - 2) - X;
    if (room <= 0) return;
    const std::string_view text = TextOf(cell);
    auto width = [fixed](std::string_view t) { return fixed ? TextWidthFixed(t) : TextWidth(t); };
    const std::string s(fixed ? FitTextBold(text, room) : FitText(text, room));
    const int x = right ? XEnd - 18 - width(s) : X;
    if (fixed) OutTextFixed(x, Y + 1, Colour, s);
    else OutText(x, Y + 1, Colour, s);
}

// One item's cells on its text line Y; the default font is current.
void DrawItem(PCtl c, const TListItem* item, int Y, bool Selected) {
    const TListData& d = L(c);
    const TRect& r = c->Rect;
    const uint8_t colour = !c->Enabled ? TextDisabled : Selected ? ListSelFont : ListFont;
    // The 21 pixels are the left margin of 4 and a gap of 17. With X1 = 10 and a width of 80,
    // column 1 starts at 14 and column 2 at 111.
    int x = r.X1 + 4, end = r.X1 + d.Cols[0].Width + 21;
    // Column 1 is always drawn left aligned; its style only changes how it is measured.
    DrawCell(c, item, x, end, Y, colour, true, lcLeft);
    int k = 1;
    for (const TListItem* cell = item->Columns; cell && k < kListColumns; cell = cell->Columns, ++k) {
        // A hidden column takes no room, but cell and k still advance together, so the cells after
        // it keep their own column's width and style.
        if (!d.Cols[k].Visible) continue;
        x = end;
        end = x + d.Cols[k].Width + 17;
        if (x >= r.X2 - 2) break;
        DrawCell(c, cell, x, end, Y, colour, false, d.Cols[k].Style);
    }
}

// Item N's row, its background in the state it is in: the selection is filled when the list has
// the focus, outlined when not.
void DrawRow(PCtl c, int N, bool Focused) {
    // N must be an existing item within the rows shown, since neither is tested here, and the
    // default font must be current.
    const TListData& d = L(c);
    const TRect& r = c->Rect;
    const int y = r.Y1 + 4 + (N - d.TopIndex) * kRow;
    const bool selected = N == d.ItemIndex;
    const uint8_t bg = c->Enabled ? ListBG : WindowBG;
    if (selected && c->Enabled && Focused) {
        Bar(r.X1 + 3, y, r.X2 - 1, y + kRow - 1, ListSel);
    } else {
        Bar(r.X1 + 3, y, r.X2 - 1, y + kRow - 1, bg);
        if (selected) Rectangle(r.X1 + 3, y, r.X2 - 1, y + kRow - 1, c->Enabled ? ListSel : Disabled);
    }
    // The selection's text colour goes with the filled background, so without the focus the
    // ordinary colour is used inside the outline.
    DrawItem(c, d.Items[N - 1], y + 1, selected && Focused);
}

void Draw(PCtl c, bool WithScrollBar) {
    // Comes before the early returns, so the bar takes over Enabled and Visible even when the list
    // itself is not drawn.
    SyncBar(c);
    TListData& d = L(c);
    const TRect& r = c->Rect;
    if (r.X2 - r.X1 < 8 || r.Y2 - r.Y1 < 4) return;  // not placed yet
    if (!CtlMayDraw(c)) {
        // A hidden list's bar still takes its place: the window finds it exposed once the list shows.
        if (WithScrollBar) ScrollBar_SetRect(d.ScrollBar, r.X2 + 2, r.Y1, r.X2 + 16, r.Y2);
        return;
    }
    const bool on = c->Enabled;
    const uint8_t outer = on ? ListDarker : Disabled, inner = on ? ListDark : Disabled2;
    Line(r.X1, r.Y1, r.X2, r.Y1, outer);
    Line(r.X1, r.Y1, r.X1, r.Y2, outer);
    Line(r.X1 + 1, r.Y1 + 1, r.X2, r.Y1 + 1, inner);
    Line(r.X1 + 1, r.Y1 + 1, r.X1 + 1, r.Y2, inner);
    Bar(r.X1 + 2, r.Y1 + 2, r.X2, r.Y2, on ? ListBG : WindowBG);
    // The row count must be fresh before ClampTop, which works out the last allowed top from it.
    if (UpdateRows(c) > 0) {
        ClampTop(d);
        DefaultFontScope font;
        const bool focused = IsFocused(c);
        for (int n = d.TopIndex; n <= d.Count && n < d.TopIndex + d.VisibleRows; ++n) {
            // Only the selected row needs a background of its own; the others go straight onto the
            // area just filled. The 5 here equals the 4 of DrawRow plus the 1 it adds for the text
            // line.
            if (n == d.ItemIndex) DrawRow(c, n, focused);
            else DrawItem(c, d.Items[n - 1], r.Y1 + 5 + (n - d.TopIndex) * kRow, false);
        }
    }
    RefreshSel(d);
    if (!WithScrollBar) return;
    ScrollBar_SetParams(d.ScrollBar, d.Count, d.VisibleRows, d.TopIndex);
    ScrollBar_SetRect(d.ScrollBar, r.X2 + 2, r.Y1, r.X2 + 16, r.Y2);
}

void DrawNow(PCtl c) {
    // The pointer is hidden over list and bar while they are drawn, so that drawing cannot mix
    // with it. Each hide needs its ShowMouse.
    HideMouseList(c);
    Draw(c, true);
    ShowMouse();
}

// ---- Keys --------------------------------------------------------------------------------------------

char AsciiUpper(char ch) { return ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch; }

// The next item, after the selected one when it begins with the letter too, that begins with it;
// 0 for none.
int TypeAhead(const TListData& d, char Key) {
    if (d.Count == 0) return 0;
    // Case is folded for a to z alone; other letters, such as Cyrillic ones, must match byte for
    // byte.
    const char letter = AsciiUpper(Key);
    auto begins = [&](int n) {
        const std::string_view t = TextOf(d.Items[n - 1]);
        return !t.empty() && AsciiUpper(t[0]) == letter;
    };
    // The modulo wraps from the last item to the first: 5 of 5 gives 1. If the selected item is
    // the only match, the search comes round to it and returns it.
    const int start = d.ItemIndex > 0 && begins(d.ItemIndex) ? d.ItemIndex % d.Count + 1 : 1;
    int n = start;
    do {
        if (begins(n)) return n;
        n = n % d.Count + 1;
    } while (n != start);
    return 0;
}

void ToggleTag(TListData& d, TListItem* item) {
    item->Tagged = item->Tagged ? 0 : 1;
    // TagCount follows every toggle by one, so it equals the number of tagged items without a
    // count over the list.
    d.TagCount = int16_t(d.TagCount + (item->Tagged ? 1 : -1));
}

bool OnKey(PCtl c, char Key, char ExtKey) {
    LogDebug(kModule, "ListBox_OnKey", "Strting...");
    PProg owner = c->Owner;
    // Taken before any callback runs: afterwards the owner or the list may be gone, and the serial
    // is part of the test for that.
    const uint32_t serial = owner->Serial;
    auto alive = [&] { return CtlAlive(owner, serial, c); };
    TListData& d = L(c);
    const int old = d.ItemIndex;
    // The page targets below depend on the row count, which may be out of date if items were added
    // without drawing.
    UpdateRows(c);
    if (Key == 0) {
        int target = 0;
        bool ins = false;
        const int page = Page(d);
        // Targets may lie beyond the end, as ListBox_SetIndex clamps them. Paging goes first to
        // the edge of the shown rows, then on by a page less one row. With top 1 and page 10, item
        // 3 goes to 10 and item 10 to 19; upwards with top 11, item 15 goes to 11 and item 11 to
        // 2.
        switch (uint8_t(ExtKey)) {
            case 71: target = 1; break;
            case 72: target = std::max(old - 1, 1); break;
            case 73: target = old == d.TopIndex ? std::max(1, d.TopIndex - page + 1) : d.TopIndex; break;
            case 79: target = d.Count; break;
            case 80: target = old + 1; break;
            case 81: target = (old == d.TopIndex + page - 1 ? old : d.TopIndex) + page - 1; break;
            case 82: ins = true; break;
            default: return false;
        }
        LogDebug(kModule, "ListBox_OnKey", "Calling OnBeforeSelect...");
        d.OnBeforeSelect(owner, Sender(c));
        if (!alive()) return true;
        if (!ins) {
            ListBox_Select(c, target);
        } else if (d.Tags && L(c).SelItem) {
            LogDebug(kModule, "ListBox_OnKey", "Ins pressed, processing...");
            TListData& e = L(c);
            LogDebug(kModule, "ListBox_OnKey", "SelItem^ accessed");
            ToggleTag(e, e.SelItem);
            LogDebug(kModule, "ListBox_OnKey", "Drawing current item...");
            // Selecting the same item again draws its row with the changed tag, before the
            // selection moves on. On the last item the following step is clamped and the selection
            // stays.
            ListBox_Select(c, e.ItemIndex);
            LogDebug(kModule, "ListBox_OnKey", "Focusing on next item...");
            ListBox_Select(c, e.ItemIndex + 1);
        }
    } else if (Key == 13) {
        // Without a handler from the program the key is reported as not handled.
        if (d.OnEnter == NoNotify) return false;
        d.OnEnter(owner, Sender(c));
        return true;
    } else if (uint8_t(Key) > 31) {
        // The unsigned test above lets letters over 127 through, which would be negative where
        // char is signed.
        const int n = TypeAhead(d, Key);
        if (n == 0) return false;
        d.OnBeforeSelect(owner, Sender(c));
        if (!alive()) return true;
        ListBox_Select(c, n);
    } else {
        return false;
    }
    // The program is told only when the number really changed, so an arrow key at the end of the
    // list raises no OnSelect.
    if (alive() && L(c).ItemIndex != old) L(c).OnSelect(owner, Sender(c));
    return true;
}

// ---- The mouse: a held button outlines the row under the pointer -----------------------------------

struct TTrack {
    PCtl List = nullptr;
    PProg Owner = nullptr;
    uint32_t Serial = 0;
    int Row = -1;  // the outlined row, from 0
    // The colour read at the row's corner before it was outlined; Unoutline draws the frame in it
    // again.
    uint8_t Under = 0;
};
// Shared between OnMouse and the two tracking callbacks, which receive nothing but the pointer
// position.
TTrack gTrack;

bool TrackAlive() { return gTrack.List && CtlAlive(gTrack.Owner, gTrack.Serial, gTrack.List); }

// The row (from 0) of an item under (X, Y); -1 for none.
int RowAt(PCtl c, int X, int Y) {
    const TListData& d = L(c);
    const TRect& r = c->Rect;
    // The bounds leave out the frame. RowsFit is used directly, so the result does not depend on
    // VisibleRows.
    if (X < r.X1 + 4 || X > r.X2 - 2 || Y < r.Y1 + 4 || Y > r.Y1 + 3 + RowsFit(c) * kRow) return -1;
    // With Y1 = 0 and Y = 40 the row is (40 - 4) / 18 = 2; with TopIndex 5 that is item 7. The
    // empty space below the last item gives -1.
    const int row = (Y - r.Y1 - 4) / kRow;
    return d.TopIndex + row <= d.Count ? row : -1;
}

void Unoutline() {
    // Row is set to -1 once restored, so a second call does nothing.
    if (gTrack.Row < 0) return;
    const TRect& r = gTrack.List->Rect;
    const int y = r.Y1 + 4 + gTrack.Row * kRow;
    Rectangle(r.X1 + 3, y, r.X2 - 1, y + kRow - 1, gTrack.Under);
    gTrack.Row = -1;
}

void TrackBefore(int16_t& X, int16_t& Y) {
    // Undoes TrackAfter in reverse: the pointer was drawn over the outline, so it has to go first.
    ErasePointer(X, Y);
    if (TrackAlive()) Unoutline();
}

void TrackAfter(int16_t& X, int16_t& Y) {
    if (TrackAlive()) {
        PCtl c = gTrack.List;
        const int row = RowAt(c, X, Y);
        if (row >= 0) {
            const TRect& r = c->Rect;
            const int y = r.Y1 + 4 + row * kRow;
            // Must be read before the outline is drawn, and while the pointer is still off the
            // screen, or the wrong colour would be put back.
            gTrack.Under = uint8_t(GetPixel(r.X1 + 3, y));
            Rectangle(r.X1 + 3, y, r.X2 - 1, y + kRow - 1, ListSel);
            gTrack.Row = row;
        }
    }
    DrawPointer(X, Y);
}

void OnMouse(PCtl c, int16_t, int16_t) {
    PProg owner = c->Owner;
    const uint32_t serial = owner->Serial;
    auto alive = [&] { return CtlAlive(owner, serial, c); };
    // Kept from the start of the call, since the choice between left and right click is made after
    // the tracking.
    const uint16_t pressed = MouseButtons();
    // The former state is put back after tracking, so a call nested in another list's tracking
    // does not lose that list's outline.
    const TTrack outer = gTrack;
    gTrack = TTrack{c, owner, serial};
    TrackedCtl = c;
    if (GetMouseButtons() != 0) TrackCtlMouse(c, TrackBefore, TrackAfter, PointerOverlaps);
    // Works on gTrack, so it has to come before the outer state is restored.
    if (TrackAlive()) Unoutline();
    gTrack = outer;
    if (!alive()) return;
    // The position after tracking decides: letting go outside the rows selects nothing.
    const int row = RowAt(c, MouseX, MouseY);
    if (row < 0) return;
    TListData& d = L(c);
    const int n = d.TopIndex + row;
    // A click on the tag box toggles and selects without OnBeforeSelect or OnSelect, and does not
    // count towards the second click that means Enter.
    if (d.Tags && MouseX <= c->Rect.X1 + 18) {
        ToggleTag(d, d.Items[n - 1]);
        ListBox_Select(c, n);
        return;
    }
    d.OnBeforeSelect(owner, Sender(c));
    if (!alive()) return;
    ListBox_Select(c, n);
    TListData& e = L(c);
    if (pressed & LeftButton) {
        // The second click on the row, however late, is Enter.
        if (e.LastClicked == e.ItemIndex) {
            // Reset before the callback, which may destroy the list. Three clicks on item 4 thus
            // give OnSelect, OnEnter, OnSelect.
            e.LastClicked = -1;
            e.OnEnter(owner, Sender(c));
        } else {
            e.LastClicked = e.ItemIndex;
            e.OnSelect(owner, Sender(c));
        }
    } else if (pressed & RightButton) {
        e.OnRightClick(owner, Sender(c));
    }
}

// ---- Other slots ---------------------------------------------------------------------------------------

void OnFocus(PCtl c, bool Focused) {
    if (!CtlMayDraw(c)) return;
    DrawFocusFrameWithBar(c, Focused);
    TListData& d = L(c);
    UpdateRows(c);
    // Gaining or losing the focus changes just the selected row, from outline to fill or back, so
    // the rest is not drawn again.
    if (!RowShown(d, d.ItemIndex)) return;
    DefaultFontScope font;
    DrawRow(c, d.ItemIndex, Focused);
}

void OnWheel(PCtl c, int16_t Steps) {
    TListData& d = L(c);
    UpdateRows(c);
    int top = d.TopIndex + 3 * Steps;
    // With 20 items in 5 rows the last top is 16: one step from 15 asks for 18 and gets 16.
    Clamp(top, 1, d.Count - d.VisibleRows + 1);
    // At either end nothing moves, and the redraw is saved.
    if (top == d.TopIndex) return;
    d.TopIndex = int16_t(top);
    DrawNow(c);
}

void OnScroll(PProg, PCtl Sender) {
    PCtl c = Sender;
    // The sender is the list, not the bar; the bar already holds the new position.
    L(c).TopIndex = ScrollBar_GetPos(L(c).ScrollBar);
    HideMouseList(c);
    // The bar is left out because it is the source of the change.
    Draw(c, false);
    ShowMouse();
}

void OnHint(PCtl c) {
    TListData& d = L(c);
    const int dy = MouseY - c->Rect.Y1 - 4;
    const int n = dy / kRow + d.TopIndex;
    // The test on dy is needed besides the one on n: division rounds towards zero, so a dy of -5
    // would give row 0 and pass for the first item.
    TListItem* item = dy >= 0 && n >= d.TopIndex && n <= std::min(d.TopIndex + d.VisibleRows - 1, int(d.Count))
                          ? d.Items[n - 1]
                          : nullptr;
    d.OnItemHint(c->Owner, Sender(c), item);
}

void FreeAll(TListData& d, std::string_view Who) {
    // Items are reached through the index, so they are freed before it. Selection, top and tag
    // count are left to the caller.
    for (int i = 0; i < d.Count; ++i) FreeItem(d.Items[i], Who);
    FreeIndex(d);
    d.First = d.Last = d.LastAdded = d.SelItem = nullptr;
    d.Count = 0;
}

void OnDestroy(PCtl c) {
    TListData& d = L(c);
    FreeAll(d, "Ctl - ListBox_Clear");
    // Saved first, because d no longer exists once the kind's data is freed.
    PCtl bar = d.ScrollBar;
    FreeKindData<TListData>(c);
    // The bar goes with the list; when the owner closes it went first.
    if (PCtl own = InnerCtl(c, bar)) DestroyCtl(c->Owner, own);
}

// Null becomes NoNotify, so the slots can be called without a test and OnKey can tell whether an
// Enter handler was set.
void SetNotify(TCtlNotify& Slot, TCtlNotify F) { Slot = F ? F : NoNotify; }

}  // namespace

PCtl ListBox_Create(PProg Me, bool Tags) {
    PCtl c = CreateKindCtl<TListData>(Me, "ListBox_Create");
    if (!c) return nullptr;
    TListData& d = L(c);
    d.Tags = Tags;
    // All callbacks and the comparison get a default before the list can be used; later code calls
    // them unchecked.
    d.OnBeforeSelect = d.OnSelect = d.OnEnter = d.OnRightClick = NoNotify;
    d.OnItemHint = NoItemHint;
    d.Compare = ByteOrder;
    c->OnMouse = OnMouse;
    c->OnKey = OnKey;
    c->OnFocus = OnFocus;
    c->OnHint = OnHint;
    c->OnWheel = OnWheel;
    c->OnDestroy = OnDestroy;
    PCtl bar = ScrollBar_CreateSide(Me, c, OnScroll);
    if (!bar) {
        DestroyCtl(Me, c);
        return nullptr;
    }
    d.ScrollBar = bar;
    Me->FocusCtl = c;  // the bar, made last, took it
    return c;
}

bool ListBox_AddItem(PCtl Ctl, std::string_view Text, PImage Picture, uint8_t Indent) {
    TListItem* item = MakeItem(Ctl, Text, Picture, Indent, "ListBox_AddItem");
    if (!item) return false;
    TListData& d = L(Ctl);
    // Nothing is compared on a plain add, so order is claimed only where it cannot fail: a whole
    // list of one, or a tail of at most one item. Both flags use the count before LinkAt raises
    // it.
    d.InOrder = d.Count == 0;
    d.TailInOrder = d.Count <= 1;
    LinkAt(Ctl, d.Count, item);
    return true;
}

bool ListBox_AddFirst(PCtl Ctl, std::string_view Text, PImage Picture, uint8_t Indent) {
    TListItem* item = MakeItem(Ctl, Text, Picture, Indent, "ListBox_AddFirst");
    if (!item) return false;
    TListData& d = L(Ctl);
    // The whole former list becomes items 2 to Count, so its order passes to the tail. This must
    // precede the next line, which overwrites InOrder.
    d.TailInOrder = d.Count == 0 || d.InOrder;
    d.InOrder = d.Count == 0;
    LinkAt(Ctl, 0, item);
    return true;
}

bool ListBox_InsertSecond(PCtl Ctl, std::string_view Text, PImage Picture, uint8_t Indent) {
    TListItem* item = MakeItem(Ctl, Text, Picture, Indent, "ListBox_InsertSecond");
    if (!item) return false;
    TListData& d = L(Ctl);
    d.TailInOrder = d.Count <= 1;
    d.InOrder = d.Count == 0;
    // In an empty list the item becomes the first.
    LinkAt(Ctl, std::min<int>(d.Count, 1), item);
    return true;
}

bool ListBox_AddSorted(PCtl Ctl, std::string_view Text, PImage Picture, uint8_t Indent) {
    TListItem* item = MakeItem(Ctl, Text, Picture, Indent, "ListBox_AddSorted");
    if (!item) return false;
    TListData& d = L(Ctl);
    PProg owner = Ctl->Owner;
    int pos = 0;
    if (d.Count == 0) {
        d.InOrder = d.TailInOrder = true;
    } else if (d.Compare(owner, item, d.Items[0])) {
        // The new item goes in front, so the former list becomes the tail. InOrder stays as it
        // was, since an ordered list remains ordered with this item before it.
        d.TailInOrder = d.InOrder;
    } else if (d.TailInOrder) {
        // Items 2 .. Count are in order: the first that does not go before the new one, by halves.
        int lo = 1, hi = d.Count;
        // Adding e to b, d, f, h: lo 1, hi 4, then f gives hi 2, d gives lo 2, so e goes to
        // position 2, between d and f. Among equal items of the tail the new one lands first.
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (d.Compare(owner, d.Items[mid], item)) lo = mid + 1;
            else hi = mid;
        }
        pos = lo;
        // At position 1 the new item is not before item 1 and no tail item goes before it, so even
        // a list whose first item was out of place is now in order.
        d.InOrder = d.InOrder || pos == 1;
    } else {
        // Item 1 has already been compared above, so the walk starts at the second.
        pos = 1;
        while (pos < d.Count && d.Compare(owner, d.Items[pos], item)) ++pos;
    }
    LinkAt(Ctl, pos, item);
    return true;
}

bool ListBox_AddColumn(PCtl Ctl, std::string_view Text, PImage Picture) {
    TListData& d = L(Ctl);
    // LastAdded is null in a new or cleared list and after the item it belonged to was deleted.
    if (!d.LastAdded || d.LastAdded->Columns) {
        LogError(kModule, "ListBox_AddColumn", "No item to continue, not added: " + std::string(Text));
        return false;
    }
    if (d.CurColumn >= kListColumns) {
        LogError(kModule, "ListBox_AddColumn", "Too many columns, not added: " + std::string(Text));
        return false;
    }
    TListItem* cell = NewCell(Text, Picture);
    if (!cell) {
        LogError(kModule, "ListBox_AddColumn", "Not enough memory");
        return false;
    }
    ++d.CurColumn;
    d.ColumnCount = std::max(d.ColumnCount, d.CurColumn);
    d.LastAdded->Columns = cell;
    // The cell becomes the end of the row, so the next call hangs its cell on this one.
    d.LastAdded = cell;
    TListColumn& col = d.Cols[d.CurColumn - 1];
    const int w = Measure(d, d.CurColumn - 1, Text) + (Picture && d.HasPictures ? 20 : 0);
    col.Width = int16_t(std::max<int>(col.Width, w));
    Changed(Ctl);
    return true;
}

void ListBox_DeleteItem(PCtl Ctl, int N) {
    TListData& d = L(Ctl);
    if (N < 1 || N > d.Count) return;
    TListItem* item = d.Items[N - 1];
    std::memmove(d.Items + N - 1, d.Items + N, std::size_t(d.Count - N) * sizeof(TListItem*));
    // The move above touched positions from N - 1 on, so the predecessor is still at its place.
    TListItem* prev = N >= 2 ? d.Items[N - 2] : nullptr;
    if (prev) prev->Next = item->Next;
    else d.First = item->Next;
    if (d.Last == item) d.Last = prev;
    --d.Count;
    // LastAdded may be any cell of this item, not just its head, so the row is searched before it
    // is freed.
    for (const TListItem* cell = item; cell; cell = cell->Columns)
        if (d.LastAdded == cell) d.LastAdded = nullptr;
    if (item->Tagged) --d.TagCount;
    // Without item 1 the former tail is the whole list. Removing another item leaves both flags
    // true if they were.
    if (N == 1) d.InOrder = d.TailInOrder;
    FreeItem(item, "Ctl - ListBox_DeleteItem");
    // The number stays, so the following item becomes selected; with 5 of 5 deleted it is 4, and
    // in an emptied list 0.
    d.ItemIndex = int16_t(std::min<int>(d.ItemIndex, d.Count));
    RefreshSel(d);
    Changed(Ctl);
}

void ListBox_Clear(PCtl Ctl) {
    TListData& d = L(Ctl);
    FreeAll(d, "Ctl - ListBox_Clear");
    d.TopIndex = 1;
    d.ItemIndex = 0;
    d.TagCount = 0;
    d.HasPictures = false;
    // Widths only grow while items come and go; they start again here, while style and visibility
    // of the columns remain.
    for (TListColumn& col : d.Cols) col.Width = 0;
    d.InOrder = d.TailInOrder = true;
    Changed(Ctl);
}

void ListBox_Sort(PCtl Ctl) {
    TListData& d = L(Ctl);
    if (d.Count < 2) return;
    // A merge that takes from the right run only when its item goes before the left one: ascending,
    // equal items in their former order, n log n comparisons.
    const int n = d.Count;
    // Only pointers are copied, so items keep their addresses, and d.Items is written once the
    // order is final.
    std::vector<TListItem*> a(d.Items, d.Items + n), b(std::size_t(n), nullptr);
    PProg owner = Ctl->Owner;
    for (int width = 1; width < n; width *= 2) {
        for (int lo = 0; lo < n; lo += 2 * width) {
            // Both ends are cut to n. With 5 items and width 2, the run at 4 has mid = hi = 5 and
            // is simply copied.
            const int mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            int i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                b[std::size_t(k++)] =
                    d.Compare(owner, a[std::size_t(j)], a[std::size_t(i)]) ? a[std::size_t(j++)] : a[std::size_t(i++)];
            while (i < mid) b[std::size_t(k++)] = a[std::size_t(i++)];
            while (j < hi) b[std::size_t(k++)] = a[std::size_t(j++)];
        }
        // After the swap a holds the result of this pass, which is the input of the next and
        // finally the answer.
        a.swap(b);
    }
    std::copy(a.begin(), a.end(), d.Items);
    RelinkInIndexOrder(d);
    d.InOrder = d.TailInOrder = true;
    // The selection keeps its number and so usually means another item after sorting.
    RefreshSel(d);
    Changed(Ctl);
}

void ListBox_ExchangeItems(PCtl Ctl, int A, int B) {
    TListData& d = L(Ctl);
    if (A < 1 || B < 1 || A > d.Count || B > d.Count || A == B) return;
    std::swap(d.Items[A - 1], d.Items[B - 1]);
    RelinkInIndexOrder(d);
    // The comparison's order is no longer known: adding sorted walks the list.
    d.InOrder = d.TailInOrder = false;
    RefreshSel(d);
    Changed(Ctl);
}

void ListBox_SetIndex(PCtl Ctl, int N) {
    TListData& d = L(Ctl);
    if (d.Count == 0) return;
    // 0 is allowed and means no selection.
    N = std::clamp(N, 0, int(d.Count));
    const int old = d.ItemIndex;
    d.ItemIndex = int16_t(N);
    RefreshSel(d);
    // The new index is already stored, so a later draw shows it.
    if (InOnInit || !CtlMayDraw(Ctl)) return;
    UpdateRows(Ctl);
    if (RowShown(d, N)) {
        // Within the rows shown only the two rows concerned are drawn again.
        HideMouseList(Ctl);
        DefaultFontScope font;
        const bool focused = IsFocused(Ctl);
        if (old != N && RowShown(d, old)) DrawRow(Ctl, old, focused);
        DrawRow(Ctl, N, focused);
        ShowMouse();
        return;
    }
    // Scrolls just far enough: an item above becomes the top row, one below the bottom row. In 5
    // rows, item 12 gives top 12 - 5 + 1 = 8.
    if (N != 0 && d.Count > d.VisibleRows) {
        if (N < d.TopIndex) d.TopIndex = int16_t(N);
        else d.TopIndex = int16_t(std::max(1, N - d.VisibleRows + 1));
    }
    Changed(Ctl);
}

void ListBox_Select(PCtl Ctl, int N) {
    // Redrawing is switched on for this one call and the program's own setting put back
    // afterwards.
    const uint8_t saved = Ctl->AutoRedraw;
    Ctl->AutoRedraw = 1;
    ListBox_SetIndex(Ctl, N);
    Ctl->AutoRedraw = saved;
}

TListItem* ListBox_GetItem(PCtl Ctl, int N) {
    const TListData& d = L(Ctl);
    return N >= 1 && N <= d.Count ? d.Items[N - 1] : nullptr;
}

TListItem* ListBox_GetSelItem(PCtl Ctl) { return ListBox_GetItem(Ctl, L(Ctl).ItemIndex); }
int ListBox_GetIndex(PCtl Ctl) { return L(Ctl).ItemIndex; }
int ListBox_GetCount(PCtl Ctl) { return L(Ctl).Count; }
int ListBox_GetTagCount(PCtl Ctl) { return L(Ctl).TagCount; }

int ListBox_FindItem(PCtl Ctl, std::string_view Text) {
    const TListData& d = L(Ctl);
    for (int i = 0; i < d.Count; ++i)
        if (TextOf(d.Items[i]) == Text) return i + 1;
    return 0;
}

std::string_view ListBox_CellText(const TListItem* Item, int Col) {
    for (int k = 1; Item && k < Col; ++k) Item = Item->Columns;
    // For a Col below 1 the loop does not run, and without this test the item's own text would be
    // returned.
    return Col >= 1 ? TextOf(Item) : std::string_view();
}

void ListBox_SetCellText(PCtl Ctl, TListItem* Item, int Col, std::string_view Text) {
    TListData& d = L(Ctl);
    TListItem* cell = Item;
    for (int k = 1; cell && k < Col; ++k) cell = cell->Columns;
    if (!cell || Col < 1 || Col > kListColumns) return;
    ReassignPStr(Text, cell->Text);
    // The same allowances as in LinkAt and ListBox_AddColumn, so a changed text is measured like
    // an added one. A shorter text does not narrow the column.
    const int w = Measure(d, Col - 1, Text) + (Col == 1 ? (d.HasPictures ? 20 : 0) + (d.Tags ? 20 : 0) + Item->Indent
                                                        : (cell->Picture && d.HasPictures ? 20 : 0));
    d.Cols[Col - 1].Width = int16_t(std::max<int>(d.Cols[Col - 1].Width, w));
    Changed(Ctl);
}

void ListBox_GetSelRect(PCtl Ctl, TRect& R) {
    TListData& d = L(Ctl);
    // Brings the row count up to date, so the answer fits the present rectangle even if the list
    // was not drawn since.
    UpdateRows(Ctl);
    if (!RowShown(d, d.ItemIndex)) {
        SetRect(-1, -1, -1, -1, R);
        return;
    }
    const TRect& r = Ctl->Rect;
    const int y = r.Y1 + (d.ItemIndex - d.TopIndex) * kRow + 4;
    SetRect(r.X1 + 4, y, r.X2 - 2, y + kRow - 1, R);
}

void ListBox_ScrollToSel(PCtl Ctl) {
    TListData& d = L(Ctl);
    UpdateRows(Ctl);
    // A selection already in view leaves the scroll position alone.
    if (d.ItemIndex == 0 || RowShown(d, d.ItemIndex)) return;
    if (d.ItemIndex < d.TopIndex) d.TopIndex = d.ItemIndex;
    else d.TopIndex = int16_t(std::max(1, d.ItemIndex - d.VisibleRows + 1));
    DrawNow(Ctl);
}

void ListBox_SetColumn(PCtl Ctl, int Col, uint8_t Style, bool Visible) {
    if (Col < 1 || Col > kListColumns) {
        LogError(kModule, "ListBox_SetColumn", "No such column: " + IntToStr(Col));
        return;
    }
    TListColumn& col = L(Ctl).Cols[Col - 1];
    // Nothing is measured or drawn here: the setting shows at the next draw, and widths already
    // found stay.
    col.Style = Style;
    col.Visible = Visible ? 1 : 0;
}

void ListBox_SetCompare(PCtl Ctl, TListCompare F) {
    TListData& d = L(Ctl);
    d.Compare = F ? F : ByteOrder;
    // Items present were not ordered by the new comparison, so order holds only where there is
    // nothing to compare: one item, or two for the tail.
    d.InOrder = d.Count <= 1;
    d.TailInOrder = d.Count <= 2;
}

void ListBox_SetOnBeforeSelect(PCtl Ctl, TCtlNotify F) { SetNotify(L(Ctl).OnBeforeSelect, F); }
void ListBox_SetOnSelect(PCtl Ctl, TCtlNotify F) { SetNotify(L(Ctl).OnSelect, F); }
void ListBox_SetOnEnter(PCtl Ctl, TCtlNotify F) { SetNotify(L(Ctl).OnEnter, F); }
void ListBox_SetOnRightClick(PCtl Ctl, TCtlNotify F) { SetNotify(L(Ctl).OnRightClick, F); }
void ListBox_SetOnItemHint(PCtl Ctl, TListItemHint F) { L(Ctl).OnItemHint = F ? F : NoItemHint; }

void ListBox_Paint(PCtl Ctl, int X1, int Y1, int X2, int Y2) {
    // The list gives up 16 pixels for its bar: with X2 = 200 it ends at 184 and the bar runs from
    // 186 to 200.
    PlaceCtl(Ctl, X1, Y1, X2 - 16, Y2);
    Draw(Ctl, true);
}

void ListBox_Redraw(PCtl Ctl) {
    if (!(Ctl->Exposed || FullRedraw)) return;
    SyncBar(Ctl);
    HideMouseList(Ctl);
    if (Ctl->Visible) {
        Draw(Ctl, true);
    } else {
        // The rectangle is widened for a moment so that the erasing covers the scroll bar too,
        // then put back.
        Ctl->Rect.X2 = int16_t(Ctl->Rect.X2 + 16);
        EraseFocusFrame(Ctl);
        Ctl->Rect.X2 = int16_t(Ctl->Rect.X2 - 16);
    }
    ShowMouse();
}

}  // namespace kemra
