// The list box: rows of 18 pixels, each an item with an optional tag box, picture and indent, its
// text and up to eleven further column texts, with a vertical scroll bar at its right. It keeps one
// selected item that the keys, the mouse, the wheel and type-ahead move, sorts by the program's
// comparison, tells the program through five callbacks, and, created with tags, lets the user tag
// items with Ins or a click on the tag box.
//
// Items are numbered from 1. They are kept in a chain (First, Next) and in an index, so reaching
// item N, sorting and adding in order cost no walk along the chain.
#pragma once
#include <cstdint>
#include <string_view>

#include "shell/controls/Buttons.h"
#include "shell/controls/Controls.h"

namespace kemra {

constexpr int kListColumns = 12;      // the item text and eleven further columns
constexpr int kListMaxItems = 32767;  // the count, the scroll bar's range and the row numbers are 16-bit
constexpr int kListRowHeight = 18;

// Column styles.
enum : uint8_t { lcLeft = 0, lcRight = 1, lcRightFixed = 2 };

// One item, or one cell of a further column.
struct TListItem {
    PString Text = nullptr;
    uint8_t Tagged = 0;            // items only
    uint8_t Indent = 0;            // pixels at the left; items only
    PImage Picture = nullptr;      // the program's; never freed here
    TListItem* Columns = nullptr;  // the cell of the next column
    TListItem* Next = nullptr;     // the next item (cells: nil)
};

// True when A goes before B.
using TListCompare = bool (*)(PProg Owner, const TListItem* A, const TListItem* B);
// Sets the list's Hint for the row under the pointer (Item nil: no row).
using TListItemHint = void (*)(PProg Owner, PCtl List, TListItem* Item);

struct TListColumn {
    int16_t Width = 0;  // the widest text seen, pixels
    uint8_t Style = lcLeft;
    uint8_t Visible = 1;
};

struct TListData {
    TListItem *First = nullptr, *Last = nullptr;
    TListItem* LastAdded = nullptr;  // the item or cell the next ListBox_AddColumn continues
    int16_t Count = 0;
    int16_t TopIndex = 1;      // the first visible item
    int16_t ItemIndex = 0;     // the selected item, 0 for none
    int16_t LastClicked = -1;  // the item the last primary click selected
    int16_t CurColumn = 1;     // the column the last add filled
    TListItem* SelItem = nullptr;
    bool HasPictures = false;  // some item came with a picture: every row keeps 20 pixels for one
    TCtlNotify OnBeforeSelect = nullptr, OnSelect = nullptr, OnEnter = nullptr, OnRightClick = nullptr;
    TListItemHint OnItemHint = nullptr;
    TListColumn Cols[kListColumns];  // Cols[0] is column 1
    int16_t ColumnCount = 1;
    TListCompare Compare = nullptr;
    PCtl ScrollBar = nullptr;
    int16_t VisibleRows = 0;
    bool Tags = false;
    int16_t TagCount = 0;
    // The index: Items[N - 1] is item N.
    TListItem** Items = nullptr;
    int32_t Capacity = 0;
    // The whole list is in the comparison's order; items 2 .. Count are. While the latter holds,
    // adding in order finds its place by halving instead of a walk.
    bool InOrder = true, TailInOrder = true;
};

// A list with its scroll bar (a control of the same owner that the list places, draws and
// destroys with itself). With Tags the user may tag items.
PCtl ListBox_Create(PProg Me, bool Tags);

// Adding: false (logged) when the list is full or the heap cannot hold the item. AddFirst inserts
// before item 1, InsertSecond after it, AddSorted before the first later item that does not go
// before the new one (after item 1 unless the new item goes before it).
bool ListBox_AddItem(PCtl Ctl, std::string_view Text, PImage Picture, uint8_t Indent);
bool ListBox_AddFirst(PCtl Ctl, std::string_view Text, PImage Picture, uint8_t Indent);
bool ListBox_InsertSecond(PCtl Ctl, std::string_view Text, PImage Picture, uint8_t Indent);
bool ListBox_AddSorted(PCtl Ctl, std::string_view Text, PImage Picture, uint8_t Indent);
// The next column's cell of the item added last; a 13th column is refused (logged, false).
bool ListBox_AddColumn(PCtl Ctl, std::string_view Text, PImage Picture);
void ListBox_DeleteItem(PCtl Ctl, int N);
void ListBox_Clear(PCtl Ctl);
// Ascending by the comparison, equal items in their former order; ItemIndex keeps its number.
void ListBox_Sort(PCtl Ctl);
// Items A and B change places, each with its cells and tag; ItemIndex keeps its number. Nothing
// happens when either is not an item.
void ListBox_ExchangeItems(PCtl Ctl, int A, int B);

void ListBox_SetIndex(PCtl Ctl, int N);
// As ListBox_SetIndex, drawn also when the list does not redraw itself (keys and the mouse).
void ListBox_Select(PCtl Ctl, int N);
TListItem* ListBox_GetItem(PCtl Ctl, int N);  // nil outside 1 .. Count
TListItem* ListBox_GetSelItem(PCtl Ctl);
int ListBox_GetIndex(PCtl Ctl);
int ListBox_GetCount(PCtl Ctl);
int ListBox_GetTagCount(PCtl Ctl);
// The first item whose text is Text exactly; 0 for none.
int ListBox_FindItem(PCtl Ctl, std::string_view Text);
// The text of column Col (1: the item's own); empty when the item has no such cell.
// ListBox_SetCellText changes it (nothing when there is no such cell), widening the column to fit.
void ListBox_SetCellText(PCtl Ctl, TListItem* Item, int Col, std::string_view Text);
std::string_view ListBox_CellText(const TListItem* Item, int Col);
// The selected row on the screen, (-1, -1, -1, -1) when it is not visible.
void ListBox_GetSelRect(PCtl Ctl, TRect& R);
void ListBox_ScrollToSel(PCtl Ctl);

// Col 1 .. 12; another is refused with a log line.
void ListBox_SetColumn(PCtl Ctl, int Col, uint8_t Style, bool Visible);
// nil restores the default: the texts in byte order (code page 866).
void ListBox_SetCompare(PCtl Ctl, TListCompare F);
void ListBox_SetOnBeforeSelect(PCtl Ctl, TCtlNotify F);
void ListBox_SetOnSelect(PCtl Ctl, TCtlNotify F);
void ListBox_SetOnEnter(PCtl Ctl, TCtlNotify F);
void ListBox_SetOnRightClick(PCtl Ctl, TCtlNotify F);
void ListBox_SetOnItemHint(PCtl Ctl, TListItemHint F);

// The list at (X1, Y1) - (X2 - 16, Y2) and its scroll bar at the right end, in client coordinates;
// then drawn.
void ListBox_Paint(PCtl Ctl, int X1, int Y1, int X2, int Y2);
// After Visible or Enabled changed: drawn when visible, else its area erased.
void ListBox_Redraw(PCtl Ctl);

}  // namespace kemra
