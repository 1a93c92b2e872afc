#include "shell/controls/ListBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/Cp866.h"
#include "platform/Presenter.h"
#include "platform/Script.h"
#include "platform/TestRestore.h"
#include "shell/controls/CtlTestSupport.h"
#include "shell/controls/ScrollBar.h"
#include "shell/graphics/Mouse.h"
#include "shell/kernel/KernelCore.h"

namespace kemra {
namespace {

using namespace platform::literals;
namespace mouse = platform::mouse;

struct Seen {
    PCtl List = nullptr, Btn = nullptr;
    bool Tags = true;
    int Items = 100;
    std::vector<std::string> Events;  // "before 3", "select 3", "enter 3", "right 3"
    // While a button is held over the list: the colour of the outline of each row, seen once.
    std::vector<int> HeldOutline;
};
Seen& S() {
    static Seen s;
    return s;
}

TListData& D(PCtl c) { return KindOf<TListData>(c); }

void Note(const char* what, PCtl Sender) {
    EXPECT_EQ(Sender, S().List);
    S().Events.push_back(std::string(what) + " " + std::to_string(ListBox_GetIndex(Sender)));
}

std::string Name(int i) {
    std::string s = std::to_string(i);
    return "Item " + std::string(3 - std::min<std::size_t>(3, s.size()), '0') + s;
}

// A list at (10, 10) - (200, 140) of the client area: 7 rows, its bar at the right, items "Item 001"
// ... with tags unless the test says otherwise; a button beside it to take the focus away.
class List : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        S() = Seen{};
        testing::Prog().Init = [](PProg me) {
            S().Btn = Button_Create(me, "OK", nullptr, 0, nullptr);
            PCtl c = S().List = ListBox_Create(me, S().Tags);
            for (int i = 1; i <= S().Items; ++i) ListBox_AddItem(c, Name(i), nullptr, 0);
            ListBox_SetOnBeforeSelect(c, [](PProg, PCtl s) { Note("before", s); });
            ListBox_SetOnSelect(c, [](PProg, PCtl s) { Note("select", s); });
            ListBox_SetOnEnter(c, [](PProg, PCtl s) { Note("enter", s); });
            ListBox_SetOnRightClick(c, [](PProg, PCtl s) { Note("right", s); });
        };
        testing::Prog().Paint = [](PProg) {
            ListBox_Paint(S().List, 10, 10, 200, 140);
            Button_Paint(S().Btn, 210, 10, 290);
        };
    }
    static PProg OpenFocused() {
        PProg p = Open();
        EXPECT_EQ(ActiveProg, p);
        EXPECT_EQ(p->FocusCtl, S().List);
        return p;
    }
    static int RowTop(int n) { return S().List->Rect.Y1 + 4 + (n - D(S().List).TopIndex) * kListRowHeight; }
    // The list and its bar as they are on the screen.
    static std::vector<uint8_t> Pixels() {
        const TRect& r = S().List->Rect;
        std::vector<uint8_t> v;
        for (int y = r.Y1; y <= r.Y2; ++y)
            for (int x = r.X1; x <= r.X2 + 16; ++x) v.push_back(Px(x, y));
        return v;
    }
    static int Count(int x1, int y1, int x2, int y2, uint8_t c) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += Px(x, y) == c;
        return n;
    }
    // The first and last column holding colour C in a box; (-1, -1) for none.
    static std::pair<int, int> Ink(int x1, int y1, int x2, int y2, uint8_t c) {
        int lo = -1, hi = -1;
        for (int x = x1; x <= x2; ++x)
            for (int y = y1; y <= y2; ++y)
                if (Px(x, y) == c) {
                    if (lo < 0) lo = x;
                    hi = x;
                }
        return {lo, hi};
    }
    // A press of Button at (X, Y) through the event loop, released at once.
    static void Click(int X, int Y, uint8_t Button = mouse::kLeft) {
        mouse::InputButtons(0);
        MouseX = int16_t(X);
        MouseY = int16_t(Y);
        for (uint8_t b : {Button, Button, uint8_t(0)}) mouse::InputButtonsQueued(b);
        EventLoopPass();
        while (MouseButtons() != 0) EventLoopPass();
    }
    static void Key(char key, char ext = 0) { DispatchKey(key, ext, 0); }
    static void SetView(int index, int top) {
        TListData& d = D(S().List);
        d.ItemIndex = int16_t(index);
        d.TopIndex = int16_t(top);
        ListBox_Redraw(S().List);
    }
    // Distinct text colours, so selected, plain and disabled text tell apart.
    platform::testing::Keep<uint8_t> font_{ListFont, uint8_t(1)}, selFont_{ListSelFont, uint8_t(2)},
        disabledFont_{TextDisabled, uint8_t(4)};
};

TEST_F(List, ANewListSelectsNothingAndSetIndexClampsToTheItems) {
    S().Items = 0;
    Open();
    PCtl c = S().List;
    EXPECT_EQ(ListBox_GetIndex(c), 0);
    ListBox_SetIndex(c, 5);
    EXPECT_EQ(ListBox_GetIndex(c), 0);
    EXPECT_EQ(ListBox_GetSelItem(c), nullptr);
    for (const char* t : {"one", "two", "three"}) ListBox_AddItem(c, t, nullptr, 0);
    ListBox_SetIndex(c, 5);
    EXPECT_EQ(ListBox_GetIndex(c), 3);
    EXPECT_EQ(ListBox_CellText(ListBox_GetSelItem(c), 1), "three");
    EXPECT_EQ(ListBox_FindItem(c, "two"), 2);
    EXPECT_EQ(ListBox_FindItem(c, "tw"), 0);
    EXPECT_EQ(ListBox_GetItem(c, 0), nullptr);
    EXPECT_EQ(ListBox_GetItem(c, 4), nullptr);
    ListBox_SetIndex(c, -2);
    EXPECT_EQ(ListBox_GetIndex(c), 0);
    // Walking the chain meets the items in their order.
    std::string walked;
    for (const TListItem* i = D(c).First; i; i = i->Next) walked += ListBox_CellText(i, 1);
    EXPECT_EQ(walked, "onetwothree");
    EXPECT_EQ(D(c).Last, ListBox_GetItem(c, 3));
}

TEST_F(List, ItDrawsItsFrameRowsTagBoxesAndBarInTheSkin) {
    S().Items = 20;
    PProg p = OpenFocused();
    PCtl c = S().List;
    static PImage pic;
    pic = Pattern(16, 16);
    ListBox_GetItem(c, 1)->Tagged = 1;
    ListBox_SetIndex(c, 2);
    ListBox_Redraw(c);
    const TRect r = c->Rect;
    EXPECT_EQ(D(c).VisibleRows, 7);
    EXPECT_EQ(Px(r.X1, r.Y1 + 30), ListDarker);
    EXPECT_EQ(Px(r.X1 + 1, r.Y1 + 30), ListDark);
    EXPECT_EQ(Px(r.X2, r.Y2), ListBG);
    // The focused selection is a filled row with the selected text colour; the others plain.
    const int y2 = RowTop(2), y1 = RowTop(1);
    EXPECT_EQ(Px(r.X1 + 3, y2), ListSel);
    EXPECT_EQ(Px(r.X2 - 1, y2 + 17), ListSel);
    EXPECT_GT(Count(r.X1 + 24, y2, r.X2 - 2, y2 + 17, ListSelFont), 20);
    EXPECT_EQ(Count(r.X1 + 24, y1, r.X2 - 2, y1 + 17, ListSelFont), 0);
    EXPECT_GT(Count(r.X1 + 24, y1, r.X2 - 2, y1 + 17, ListFont), 20);
    // Tag boxes: the check piece, ticked for the tagged item.
    EXPECT_TRUE(ShowsImage(r.X1 + 4, y1 + 1, SkinPiece(CtlSkin.Check, true, true)));
    EXPECT_TRUE(ShowsImage(r.X1 + 4, y2 + 1, SkinPiece(CtlSkin.Check, false, true)));
    // The bar beside it, over the list's range.
    PCtl bar = D(c).ScrollBar;
    EXPECT_EQ(bar->Rect.X1, r.X2 + 2);
    EXPECT_EQ(bar->Rect.X2, r.X2 + 16);
    EXPECT_TRUE(ShowsImage(bar->Rect.X1, bar->Rect.Y2 - 14, CtlSkin.ScrDown.P2));
    EXPECT_EQ(KindOf<TScrollBarData>(bar).Max, 20);
    EXPECT_EQ(KindOf<TScrollBarData>(bar).Page, 7);
    // An item with a picture: every row keeps room for one, the picture after the tag box.
    ListBox_AddItem(c, "pictured", pic, 0);
    ListBox_SetIndex(c, 21);
    ListBox_Redraw(c);
    EXPECT_TRUE(ShowsImage(r.X1 + 24, RowTop(21) + 1, pic));
    EXPECT_EQ(Ink(r.X1 + 20, RowTop(20), r.X1 + 43, RowTop(20) + 17, ListFont).first, -1);
    // Without the focus the selection is outlined and its text plain.
    SetFocusCtl(p, S().Btn);
    const int y = RowTop(21);
    EXPECT_EQ(Px(r.X1 + 3, y + 8), ListSel);
    EXPECT_EQ(Px(r.X2 - 3, y + 8), ListBG);
    EXPECT_EQ(Count(r.X1 + 44, y, r.X2 - 2, y + 17, ListSelFont), 0);
    EXPECT_GT(Count(r.X1 + 44, y, r.X2 - 2, y + 17, ListFont), 20);
    // Disabled: the disabled frame, ground, outline, text, tag box and bar.
    c->Enabled = 0;
    ListBox_Redraw(c);
    EXPECT_EQ(Px(r.X1, r.Y1 + 30), Disabled);
    EXPECT_EQ(Px(r.X1 + 1, r.Y1 + 30), Disabled2);
    EXPECT_EQ(Px(r.X2, r.Y2), WindowBG);
    EXPECT_EQ(Px(r.X1 + 3, y + 8), Disabled);
    EXPECT_GT(Count(r.X1 + 44, y, r.X2 - 2, y + 17, TextDisabled), 20);
    EXPECT_TRUE(ShowsImage(r.X1 + 4, y + 1, SkinPiece(CtlSkin.Check, false, false)));
    EXPECT_EQ(bar->Enabled, 0);
    // Hidden: its area and the bar's take the window's ground.
    c->Visible = 0;
    ListBox_Redraw(c);
    EXPECT_EQ(bar->Visible, 0);
    EXPECT_EQ(Count(r.X1, r.Y1, r.X2 + 16, r.Y2, Px(r.X1 - 3, r.Y1)), (r.X2 + 17 - r.X1) * (r.Y2 - r.Y1 + 1));
    FreeImage(pic);
}

TEST_F(List, WithoutASkinTheTagBoxesAreDrawn) {
    FreeCtlSkin();
    SkinDir = "noskin\\";
    LoadCtlSkin();
    S().Items = 5;
    Open();
    PCtl c = S().List;
    ListBox_GetItem(c, 2)->Tagged = 1;
    ListBox_Redraw(c);
    const int x = c->Rect.X1 + 4;
    for (int n : {1, 2}) {
        EXPECT_EQ(Px(x + 1, RowTop(n) + 2), ListFont) << n;
        EXPECT_EQ(Px(x + 14, RowTop(n) + 15), ListFont) << n;
    }
    EXPECT_EQ(Px(x + 7, RowTop(1) + 8), ListBG);
    EXPECT_EQ(Px(x + 7, RowTop(2) + 8), ListFont);
}

TEST_F(List, KeysMoveTheSelectionAndScrollALongList) {
    OpenFocused();
    PCtl c = S().List;
    constexpr char kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kEnd = 79, kDown = 80, kPgDn = 81;
    struct Case {
        int index, top;
        char ext;
        int wantIndex, wantTop;
        bool taken;
    } cases[] = {
        {50, 45, kHome, 1, 1, true},    {1, 1, kEnd, 100, 94, true},     {3, 1, kDown, 4, 1, true},
        {7, 1, kDown, 8, 2, true},      {100, 94, kDown, 100, 94, true}, {0, 1, kDown, 1, 1, true},
        {5, 1, kUp, 4, 1, true},        {10, 10, kUp, 9, 9, true},       {1, 1, kUp, 1, 1, true},
        {0, 1, kUp, 1, 1, true},        {10, 10, kPgUp, 4, 4, true},     {13, 10, kPgUp, 10, 10, true},
        {3, 3, kPgUp, 1, 1, true},      {16, 10, kPgDn, 22, 16, true},   {12, 10, kPgDn, 16, 10, true},
        {99, 94, kPgDn, 100, 94, true}, {100, 94, kPgDn, 100, 94, true}, {20, 15, kLeft, 20, 15, false},
    };
    for (const Case& k : cases) {
        SetView(k.index, k.top);
        S().Events.clear();
        EXPECT_EQ(c->OnKey(c, 0, k.ext), k.taken) << int(k.ext) << " from " << k.index;
        const TListData& d = D(c);
        EXPECT_EQ(d.ItemIndex, k.wantIndex) << int(k.ext) << " from " << k.index;
        EXPECT_EQ(d.TopIndex, k.wantTop) << int(k.ext) << " from " << k.index;
        EXPECT_EQ(ScrollBar_GetPos(d.ScrollBar), k.wantTop) << int(k.ext) << " from " << k.index;
        std::vector<std::string> want;
        if (k.taken) want.push_back("before " + std::to_string(k.index));
        if (k.wantIndex != k.index) want.push_back("select " + std::to_string(k.wantIndex));
        EXPECT_EQ(S().Events, want) << int(k.ext) << " from " << k.index;
        // What the key left on the screen is what a full draw gives.
        const std::vector<uint8_t> after = Pixels();
        ListBox_Redraw(c);
        EXPECT_EQ(after, Pixels()) << int(k.ext) << " from " << k.index;
    }
    // The keys come through the kernel to the focused list.
    SetView(1, 1);
    for (int i = 0; i < 12; ++i) Key(0, kDown);
    EXPECT_EQ(ListBox_GetIndex(c), 13);
    EXPECT_EQ(D(c).TopIndex, 7);
    EXPECT_TRUE(Logged("DEBUG  Ctl2: ListBox_OnKey - Calling OnBeforeSelect..."));
    // Tab leaves the list for the button and comes back to it; its bar never takes the focus.
    Key(9);
    EXPECT_EQ(c->Owner->FocusCtl, S().Btn);
    Key(9);
    EXPECT_EQ(c->Owner->FocusCtl, c);
}

TEST_F(List, TypingALetterStepsThroughTheItemsBeginningWithIt) {
    S().Items = 0;
    Open();
    PCtl c = S().List;
    const std::string apple = "яблуко"_cp866.str();
    for (const std::string& t :
         {std::string("apple"), std::string("avocado"), std::string("banana"), std::string("apricot"), apple})
        ListBox_AddItem(c, t, nullptr, 0);
    std::vector<int> seen;
    for (char k : {'a', 'a', 'a', 'a', 'B', 'A'}) {
        EXPECT_TRUE(c->OnKey(c, k, 0)) << k;
        seen.push_back(ListBox_GetIndex(c));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 4, 1, 3, 1}));
    // A letter of code page 866 (a byte above 127) is found as it is.
    EXPECT_TRUE(c->OnKey(c, apple[0], 0));
    EXPECT_EQ(ListBox_GetIndex(c), 5);
    EXPECT_FALSE(c->OnKey(c, 'z', 0));
    EXPECT_EQ(ListBox_GetIndex(c), 5);
    // Enter without a handler is not taken, so the window's default control gets it.
    ListBox_SetOnEnter(c, nullptr);
    EXPECT_FALSE(c->OnKey(c, 13, 0));
    EXPECT_FALSE(c->OnKey(c, 27, 0));
}

TEST_F(List, InsTagsTheSelectedItemAndMovesOn) {
    S().Items = 10;
    OpenFocused();
    PCtl c = S().List;
    constexpr char kIns = 82;
    // Nothing selected: taken, nothing tagged.
    EXPECT_TRUE(c->OnKey(c, 0, kIns));
    EXPECT_EQ(ListBox_GetTagCount(c), 0);
    ListBox_SetIndex(c, 6);
    S().Events.clear();
    EXPECT_TRUE(c->OnKey(c, 0, kIns));
    EXPECT_EQ(ListBox_GetItem(c, 6)->Tagged, 1);
    EXPECT_EQ(ListBox_GetIndex(c), 7);
    EXPECT_EQ(ListBox_GetTagCount(c), 1);
    EXPECT_EQ(S().Events, (std::vector<std::string>{"before 6", "select 7"}));
    EXPECT_TRUE(ShowsImage(c->Rect.X1 + 4, RowTop(6) + 1, SkinPiece(CtlSkin.Check, true, true)));
    for (const char* line :
         {"Ins pressed, processing...", "SelItem^ accessed", "Drawing current item...", "Focusing on next item..."})
        EXPECT_TRUE(Logged(std::string("DEBUG  Ctl2: ListBox_OnKey - ") + line)) << line;
    // Down the rest: the last item is tagged and stays selected; the view scrolled along.
    for (int i = 0; i < 4; ++i) c->OnKey(c, 0, kIns);
    EXPECT_EQ(ListBox_GetTagCount(c), 5);
    EXPECT_EQ(ListBox_GetIndex(c), 10);
    EXPECT_EQ(ListBox_GetItem(c, 10)->Tagged, 1);
    EXPECT_EQ(D(c).TopIndex, 4);
    // Again on the last one: untagged.
    c->OnKey(c, 0, kIns);
    EXPECT_EQ(ListBox_GetItem(c, 10)->Tagged, 0);
    EXPECT_EQ(ListBox_GetTagCount(c), 4);
    // A click on the tag box tags and selects, without telling the program.
    S().Events.clear();
    const int y = RowTop(5) + 8;
    Click(c->Rect.X1 + 10, y);
    EXPECT_EQ(ListBox_GetItem(c, 5)->Tagged, 1);
    EXPECT_EQ(ListBox_GetIndex(c), 5);
    EXPECT_EQ(ListBox_GetTagCount(c), 5);
    EXPECT_TRUE(S().Events.empty());
    EXPECT_TRUE(ShowsImage(c->Rect.X1 + 4, RowTop(5) + 1, SkinPiece(CtlSkin.Check, true, true)));
    Click(c->Rect.X1 + 10, y);
    EXPECT_EQ(ListBox_GetItem(c, 5)->Tagged, 0);
    EXPECT_EQ(ListBox_GetTagCount(c), 4);
}

TEST_F(List, WithoutTagsInsAndTheLeftEdgeOnlySelect) {
    S().Tags = false;
    S().Items = 10;
    OpenFocused();
    PCtl c = S().List;
    ListBox_SetIndex(c, 3);
    EXPECT_TRUE(c->OnKey(c, 0, 82));
    EXPECT_EQ(ListBox_GetIndex(c), 3);
    EXPECT_EQ(ListBox_GetItem(c, 3)->Tagged, 0);
    S().Events.clear();
    Click(c->Rect.X1 + 10, RowTop(5) + 8);
    EXPECT_EQ(ListBox_GetItem(c, 5)->Tagged, 0);
    EXPECT_EQ(S().Events, (std::vector<std::string>{"before 3", "select 5"}));
    EXPECT_EQ(ListBox_GetTagCount(c), 0);
}

TEST_F(List, AClickSelectsASecondClickOnTheRowIsEnterAndTheRightButtonAsks) {
    S().Items = 10;
    OpenFocused();
    PCtl c = S().List;
    const int x = c->Rect.X1 + 60;
    auto events = [] {
        auto e = S().Events;
        S().Events.clear();
        return e;
    };
    using V = std::vector<std::string>;
    Click(x, RowTop(2) + 8);
    EXPECT_EQ(events(), (V{"before 0", "select 2"}));
    Click(x, RowTop(2) + 8);
    EXPECT_EQ(events(), (V{"before 2", "enter 2"}));
    // Another row in between makes the next click on it a selection again.
    Click(x, RowTop(3) + 8);
    Click(x, RowTop(2) + 8);
    EXPECT_EQ(events(), (V{"before 2", "select 3", "before 3", "select 2"}));
    Click(x, RowTop(4) + 8, mouse::kRight);
    EXPECT_EQ(events(), (V{"before 2", "right 4"}));
    // The seventh row fits the list wholly and takes clicks like the others.
    Click(x, RowTop(7) + 16);
    EXPECT_EQ(ListBox_GetIndex(c), 7);
    // Held, the row under the pointer is outlined; below the rows nothing is chosen.
    testing::Prog().Idle = [](PProg) {
        if (TrackedCtl != S().List || !MouseButtons()) return false;
        const TRect& r = S().List->Rect;
        S().HeldOutline.push_back(Px(r.X1 + 3, MouseY - 8));
        if (S().HeldOutline.size() == 1) mouse::InputMotion(0, 18);
        else mouse::InputButtons(0);
        return false;
    };
    PressHeld(x, RowTop(4) + 8);
    EXPECT_EQ(S().HeldOutline, (std::vector<int>{ListSel, ListSel}));
    EXPECT_EQ(ListBox_GetIndex(c), 5);
    S().Events.clear();
    ListBox_DeleteItem(c, 10);
    ListBox_DeleteItem(c, 9);
    ListBox_DeleteItem(c, 8);
    Click(x, RowTop(8) + 8);
    EXPECT_TRUE(S().Events.empty());
    EXPECT_EQ(ListBox_GetIndex(c), 5);
}

TEST_F(List, TheWheelAndTheBarScrollTheView) {
    PProg p = OpenFocused();
    PCtl c = S().List;
    struct Case {
        int steps, top;
    } cases[] = {{1, 4}, {2, 10}, {100, 94}, {-1, 91}, {-100, 1}, {-1, 1}};
    for (const Case& k : cases) {
        c->OnWheel(c, int16_t(k.steps));
        EXPECT_EQ(D(c).TopIndex, k.top) << k.steps;
        EXPECT_EQ(ScrollBar_GetPos(D(c).ScrollBar), k.top) << k.steps;
    }
    // A click on the bar's down arrow scrolls the list and leaves it the focus.
    PCtl bar = D(c).ScrollBar;
    Click(bar->Rect.X1 + 7, bar->Rect.Y2 - 5);
    EXPECT_EQ(D(c).TopIndex, 2);
    EXPECT_EQ(p->FocusCtl, c);
    const std::vector<uint8_t> after = Pixels();
    ListBox_Redraw(c);
    EXPECT_EQ(after, Pixels());
    // The selection scrolled away comes back into view on request, as the last row when below.
    ListBox_SetIndex(c, 30);
    c->OnWheel(c, -10);
    TRect r;
    ListBox_GetSelRect(c, r);
    EXPECT_EQ(r.X1, -1);
    ListBox_ScrollToSel(c);
    EXPECT_EQ(D(c).TopIndex, 24);
    ListBox_GetSelRect(c, r);
    EXPECT_EQ(r.Y1, c->Rect.Y1 + 4 + 6 * kListRowHeight);
    EXPECT_EQ(r.X2, c->Rect.X2 - 2);
}

// A comparison by one column: numbers by value, texts in byte order.
int gSortColumn = 1;
bool ByColumnNumber(PProg, const TListItem* A, const TListItem* B) {
    return std::stol(std::string(ListBox_CellText(A, gSortColumn))) <
           std::stol(std::string(ListBox_CellText(B, gSortColumn)));
}
bool ByColumnText(PProg, const TListItem* A, const TListItem* B) {
    return ListBox_CellText(A, gSortColumn) < ListBox_CellText(B, gSortColumn);
}

TEST_F(List, ACellGivenANewTextWidensItsColumnToFitAndAMissingCellIsLeftAlone) {
    S().Items = 0;
    Open();
    PCtl c = S().List;
    ListBox_AddItem(c, "a", nullptr, 0);
    ListBox_AddColumn(c, "", nullptr);
    TListItem* item = ListBox_GetItem(c, 1);
    const int before = D(c).Cols[1].Width;
    ListBox_SetCellText(c, item, 2, "+380 44 1234567");
    EXPECT_EQ(ListBox_CellText(item, 2), "+380 44 1234567");
    EXPECT_GT(D(c).Cols[1].Width, before + 50);
    ListBox_SetCellText(c, item, 1, "a much longer item text");
    EXPECT_EQ(ListBox_CellText(item, 1), "a much longer item text");
    EXPECT_GT(D(c).Cols[0].Width, D(c).Cols[1].Width);
    ListBox_SetCellText(c, item, 3, "none");  // the item has no third cell
    EXPECT_EQ(ListBox_CellText(item, 3), "");
    EXPECT_EQ(D(c).Cols[2].Width, 0);
}

TEST_F(List, ItSortsOnEachColumnStablyNumbersByValueAndUkrainianInCodePage866Order) {
    S().Items = 0;
    Open();
    PCtl c = S().List;
    struct Row {
        std::string name, size, kind;
    } rows[] = {
        {"Їжак"_cp866.str(), "120", "файл"_cp866.str()},   {"абрикос"_cp866.str(), "7", "папка"_cp866.str()},
        {"Євген"_cp866.str(), "1024", "файл"_cp866.str()}, {"яблуко"_cp866.str(), "7", "архiв"_cp866.str()},
        {"Бджола"_cp866.str(), "35", "папка"_cp866.str()}, {"Iван"_cp866.str(), "120", "Архiв"_cp866.str()},
    };
    for (const Row& r : rows) {
        ListBox_AddItem(c, r.name, nullptr, 0);
        ListBox_AddColumn(c, r.size, nullptr);
        ListBox_AddColumn(c, r.kind, nullptr);
    }
    ListBox_SetIndex(c, 2);
    auto names = [&] {
        std::string s;
        for (int i = 1; i <= ListBox_GetCount(c); ++i)
            s += platform::Cp866ToUtf8(ListBox_CellText(ListBox_GetItem(c, i), 1)) + " ";
        return s;
    };
    // Capitals before small letters, Є and Ї after я; the Latin I of the Ukrainian І before them all.
    ListBox_Sort(c);
    EXPECT_EQ(names(), "Iван Бджола абрикос яблуко Євген Їжак ");
    gSortColumn = 2;
    ListBox_SetCompare(c, ByColumnNumber);
    ListBox_Sort(c);
    EXPECT_EQ(names(), "абрикос яблуко Бджола Iван Їжак Євген ");
    gSortColumn = 3;
    ListBox_SetCompare(c, ByColumnText);
    ListBox_Sort(c);
    EXPECT_EQ(names(), "Iван яблуко абрикос Бджола Їжак Євген ");
    // The selection keeps its number; the chain and the last item follow the new order.
    EXPECT_EQ(ListBox_GetIndex(c), 2);
    EXPECT_EQ(ListBox_GetSelItem(c), ListBox_GetItem(c, 2));
    EXPECT_EQ(D(c).First, ListBox_GetItem(c, 1));
    EXPECT_EQ(D(c).Last, ListBox_GetItem(c, 6));
    EXPECT_EQ(D(c).Last->Next, nullptr);
    // The default order: b, a, c, a gives a, a, b, c with the two a in their former order.
    ListBox_Clear(c);
    ListBox_SetCompare(c, nullptr);
    for (const char* t : {"b", "a", "c", "a"}) ListBox_AddItem(c, t, nullptr, 0);
    TListItem *a1 = ListBox_GetItem(c, 2), *a2 = ListBox_GetItem(c, 4);
    ListBox_Sort(c);
    EXPECT_EQ(ListBox_GetItem(c, 1), a1);
    EXPECT_EQ(ListBox_GetItem(c, 2), a2);
    EXPECT_EQ(ListBox_CellText(ListBox_GetItem(c, 3), 1), "b");
    EXPECT_EQ(ListBox_CellText(ListBox_GetItem(c, 4), 1), "c");
}

// The adds and deletes, by the rules written out on a plain vector, against the list, in a long
// run of random steps with many equal texts: the shortcuts of an ordered list change no result.
TEST_F(List, AddingInOrderGivesTheSamePlacesAsTheWalkWhateverCameBefore) {
    S().Items = 0;
    Open();
    PCtl c = S().List;
    c->AutoRedraw = 0;
    static bool reversed;
    reversed = false;
    auto before = [](const std::string& a, const std::string& b) { return reversed ? b < a : a < b; };
    std::vector<std::string> model;
    std::mt19937 rng(7);
    for (int step = 0; step < 3000; ++step) {
        const std::string t(1, char('a' + rng() % 6));
        const int op = int(rng() % 10);
        if (op < 4) {
            ListBox_AddSorted(c, t, nullptr, 0);
            std::size_t pos = 0;
            if (!model.empty() && !before(t, model[0])) {
                pos = 1;
                while (pos < model.size() && before(model[pos], t)) ++pos;
            }
            model.insert(model.begin() + std::ptrdiff_t(pos), t);
        } else if (op == 4) {
            ListBox_AddItem(c, t, nullptr, 0);
            model.push_back(t);
        } else if (op == 5) {
            ListBox_AddFirst(c, t, nullptr, 0);
            model.insert(model.begin(), t);
        } else if (op == 6) {
            ListBox_InsertSecond(c, t, nullptr, 0);
            model.insert(model.begin() + std::ptrdiff_t(std::min<std::size_t>(1, model.size())), t);
        } else if (op == 7 && !model.empty()) {
            const int n = int(rng() % model.size()) + 1;
            ListBox_DeleteItem(c, n);
            model.erase(model.begin() + n - 1);
        } else if (op == 8 && rng() % 8 == 0) {
            ListBox_Sort(c);
            std::stable_sort(model.begin(), model.end(), before);
        } else if (op == 9 && rng() % 16 == 0) {
            reversed = !reversed;
            const TListCompare backwards = [](PProg, const TListItem* a, const TListItem* b) {
                return ListBox_CellText(b, 1) < ListBox_CellText(a, 1);
            };
            ListBox_SetCompare(c, reversed ? backwards : nullptr);
        }
        if (model.size() > 200) {
            ListBox_Clear(c);
            model.clear();
        }
        std::string got, want;
        for (const TListItem* i = D(c).First; i; i = i->Next) got += ListBox_CellText(i, 1);
        for (const std::string& m : model) want += m;
        ASSERT_EQ(got, want) << "step " << step;
        ASSERT_EQ(ListBox_GetCount(c), int(model.size()));
        if (!model.empty()) {
            ASSERT_EQ(D(c).Last, ListBox_GetItem(c, ListBox_GetCount(c)));
        }
    }
    // A folder list: ".." first, the names after it in order.
    ListBox_Clear(c);
    ListBox_SetCompare(c, nullptr);
    ListBox_AddFirst(c, "..", nullptr, 0);
    for (const char* t : {"Temp", "Docs", "Games", "Docs"}) ListBox_AddSorted(c, t, nullptr, 0);
    std::string got;
    for (int i = 1; i <= ListBox_GetCount(c); ++i) got += std::string(ListBox_CellText(ListBox_GetItem(c, i), 1)) + " ";
    EXPECT_EQ(got, ".. Docs Docs Games Temp ");
}

TEST_F(List, ColumnsLineUpInTheirStylesAndAThirteenthIsRefused) {
    S().Tags = false;
    S().Items = 0;
    Open();
    PCtl c = S().List;
    ListBox_SetColumn(c, 2, lcRight, true);
    ListBox_SetColumn(c, 3, lcLeft, false);
    ListBox_SetColumn(c, 4, lcRightFixed, true);
    ListBox_AddItem(c, "a", nullptr, 0);
    for (const char* t : {"12", "hidden", "77"}) ListBox_AddColumn(c, t, nullptr);
    ListBox_AddItem(c, "bbbb", nullptr, 0);
    for (const char* t : {"1234567", "x", "1"}) ListBox_AddColumn(c, t, nullptr);
    ListBox_SetIndex(c, 2);
    ListBox_Redraw(c);
    SetFont(DefaultFont);
    const TListData& d = D(c);
    EXPECT_EQ(d.ColumnCount, 4);
    EXPECT_EQ(d.Cols[0].Width, TextWidth("bbbb"));
    EXPECT_EQ(d.Cols[1].Width, TextWidth("1234567"));
    EXPECT_EQ(d.Cols[3].Width, TextWidthFixed("77"));
    const TRect r = c->Rect;
    // Where a text's ink lies when drawn at x = 0 of a blank box.
    auto inkOf = [&](const std::string& s, bool fixed) {
        Bar(400, 400, 600, 430, ListBG);
        if (fixed) OutTextFixed(400, 401, ListFont, s);
        else OutText(400, 401, ListFont, s);
        const auto ink = Ink(400, 400, 600, 430, ListFont);
        return std::pair<int, int>{ink.first - 400, ink.second - 400};
    };
    const int end1 = r.X1 + d.Cols[0].Width + 21, end2 = end1 + d.Cols[1].Width + 17;
    const int end4 = end2 + d.Cols[3].Width + 17;  // the hidden third column takes no room
    const int y = RowTop(1);
    // Column 2 right aligned: the text ends 18 pixels before the column's end.
    const auto twelve = inkOf("12", false);
    EXPECT_EQ(Ink(end1, y, end2 - 1, y + 17, ListFont).second, end2 - 18 - TextWidth("12") + twelve.second);
    // Column 4 in fixed pitch, right aligned likewise; nothing of the hidden column shows.
    const auto seventy = inkOf("77", true);
    EXPECT_EQ(Ink(end2, y, r.X2 - 2, y + 17, ListFont),
              std::make_pair(end4 - 18 - TextWidthFixed("77") + seventy.first,
                             end4 - 18 - TextWidthFixed("77") + seventy.second));
    // A thirteenth column is refused, never written past the table.
    ListBox_AddItem(c, "wide", nullptr, 0);
    for (int k = 2; k <= kListColumns; ++k) EXPECT_TRUE(ListBox_AddColumn(c, std::to_string(k), nullptr)) << k;
    EXPECT_FALSE(ListBox_AddColumn(c, "13", nullptr));
    EXPECT_TRUE(Logged("ERROR  Ctl2: ListBox_AddColumn - Too many columns, not added: 13"));
    EXPECT_EQ(d.ColumnCount, kListColumns);
    EXPECT_EQ(ListBox_CellText(ListBox_GetItem(c, 3), 12), "12");
    EXPECT_EQ(ListBox_CellText(ListBox_GetItem(c, 3), 13), "");
    ListBox_SetColumn(c, 13, lcRight, true);
    ListBox_SetColumn(c, 0, lcRight, true);
    EXPECT_TRUE(Logged("ERROR  Ctl2: ListBox_SetColumn - No such column: 13"));
    EXPECT_TRUE(Logged("ERROR  Ctl2: ListBox_SetColumn - No such column: 0"));
    // Narrowed until column 2 ends far past the right edge: its cell is drawn from its start.
    ListBox_Paint(c, 10, 10, end1 + 30 + 16 - c->Owner->ClientRect.X1, 140);
    ASSERT_GT(end1 + d.Cols[1].Width + 17, c->Rect.X2 + 18);
    const auto left = Ink(end1, y, c->Rect.X2 - 2, y + 17, ListFont);
    EXPECT_EQ(left.first, end1 + twelve.first);
    ListBox_Clear(c);
    EXPECT_FALSE(ListBox_AddColumn(c, "orphan", nullptr));
}

// Numbers of different lengths in a right-aligned fixed-pitch column, in every font the shell ships:
// each shorter number's glyphs lie exactly where the same digits of the longer ones lie (so the last
// digits end in one pixel column), and no two glyphs of a number touch.
TEST_F(List, FixedPitchNumbersLineUpAndNeverTouchInEveryShippedFont) {
    S().Tags = false;
    S().Items = 0;
    Open();
    PCtl c = S().List;
    ListBox_SetColumn(c, 2, lcRightFixed, true);
    // Each a suffix of the next, with the blanks of digit groups.
    const std::vector<std::string> numbers = {"5", "45", "345", "2 345", "12 345", "812 345", "7 812 345"};
    std::vector<std::string> fonts;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(drive.root()) / "fonts")) {
        const std::string ext = e.path().extension().string();
        if (ext == ".raf" || ext == ".chr") fonts.push_back("fonts\\" + e.path().filename().string());
    }
    ASSERT_GE(fonts.size(), 2u);
    const TFontImage shellFont = DefaultFont;
    for (const std::string& font : fonts) {
        SCOPED_TRACE(font);
        DefaultFont = LoadFontRes(font);
        ASSERT_FALSE(DefaultFont.empty());
        ListBox_Clear(c);
        for (const std::string& n : numbers) {
            ListBox_AddItem(c, "x", nullptr, 0);
            ListBox_AddColumn(c, n, nullptr);
        }
        ListBox_Redraw(c);
        const TRect r = c->Rect;
        const int x1 = r.X1 + D(c).Cols[0].Width + 21;
        // The runs of inked pixel columns of each row's number, right to left.
        std::vector<std::vector<std::pair<int, int>>> runs;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const int y = RowTop(int(i) + 1);
            const auto row = InkRuns(x1, y, r.X2 - 1, y + kListRowHeight - 1, ListBG);
            const auto glyphs = std::count_if(numbers[i].begin(), numbers[i].end(), [](char ch) { return ch != ' '; });
            EXPECT_EQ(int(row.size()), int(glyphs)) << numbers[i];
            runs.push_back(row);
        }
        for (std::size_t i = 1; i < runs.size(); ++i) {
            ASSERT_GE(runs[i].size(), runs[i - 1].size());
            EXPECT_TRUE(std::equal(runs[i - 1].begin(), runs[i - 1].end(), runs[i].begin()))
                << numbers[i - 1] << " / " << numbers[i];
        }
        ListBox_Clear(c);
        FreeRes(font);
    }
    DefaultFont = shellFont;
}

// The count, the row numbers and the scroll bar's range are 16-bit: the list stops at 32767 items.
TEST_F(List, TheItemPastTheLastNumberIsRefusedAndTheEndStillReached) {
    S().Items = 0;
    OpenFocused();
    PCtl c = S().List;
    c->AutoRedraw = 0;
    for (int i = 1; i <= kListMaxItems; ++i) ASSERT_TRUE(ListBox_AddItem(c, "row", nullptr, 0)) << i;
    EXPECT_FALSE(ListBox_AddItem(c, "one more", nullptr, 0));
    EXPECT_FALSE(ListBox_AddSorted(c, "and another", nullptr, 0));
    EXPECT_TRUE(Logged("ERROR  Ctl2: ListBox_AddItem - Too many items, not added: one more"));
    EXPECT_EQ(ListBox_GetCount(c), kListMaxItems);
    ListBox_Redraw(c);
    c->OnKey(c, 0, 79);
    EXPECT_EQ(ListBox_GetIndex(c), kListMaxItems);
    EXPECT_EQ(D(c).TopIndex, kListMaxItems - 6);
    EXPECT_EQ(ScrollBar_GetPos(D(c).ScrollBar), kListMaxItems - 6);
}

TEST_F(List, AFullHeapRefusesTheItemAndLeavesTheListWhole) {
    S().Items = 0;
    Open();
    PCtl c = S().List;
    const std::size_t budget = platform::mem::Budget();
    platform::mem::SetBudget(platform::mem::Used() + 3000);
    int added = 0;
    while (added < 1000 && ListBox_AddItem(c, Name(added), nullptr, 0)) ++added;
    platform::mem::SetBudget(budget);
    ASSERT_LT(added, 1000);
    EXPECT_TRUE(Logged("ERROR  Ctl2: ListBox_AddItem - Not enough memory"));
    EXPECT_EQ(ListBox_GetCount(c), added);
    int walked = 0;
    for (const TListItem* i = D(c).First; i; i = i->Next) EXPECT_EQ(ListBox_CellText(i, 1), Name(walked++));
    EXPECT_EQ(walked, added);
    EXPECT_TRUE(ListBox_AddItem(c, "after", nullptr, 0));
    EXPECT_EQ(ListBox_FindItem(c, "after"), added + 1);
}

TEST_F(List, TwoItemsExchangedTakeTheirCellsAndTagsAlong) {
    S().Items = 0;
    Open();
    PCtl c = S().List;
    ListBox_SetColumn(c, 2, lcLeft, false);
    for (int i = 1; i <= 4; ++i) {
        ListBox_AddItem(c, Name(i), nullptr, 0);
        ListBox_AddColumn(c, "path " + std::to_string(i), nullptr);
    }
    TListItem* first = ListBox_GetItem(c, 1);
    first->Tagged = 1;
    D(c).TagCount = 1;
    ListBox_SetIndex(c, 4);
    ListBox_ExchangeItems(c, 4, 1);
    EXPECT_EQ(ListBox_GetItem(c, 4), first);
    EXPECT_EQ(ListBox_CellText(ListBox_GetItem(c, 1), 2), "path 4");
    EXPECT_EQ(ListBox_CellText(ListBox_GetItem(c, 4), 2), "path 1");
    EXPECT_EQ(ListBox_GetTagCount(c), 1);
    // The selection keeps its number: the item now there.
    EXPECT_EQ(ListBox_GetIndex(c), 4);
    EXPECT_EQ(ListBox_GetSelItem(c), first);
    // The chain follows the new order, first to last.
    std::vector<TListItem*> chain;
    for (TListItem* i = D(c).First; i; i = i->Next) chain.push_back(i);
    ASSERT_EQ(chain.size(), 4u);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(chain[std::size_t(i - 1)], ListBox_GetItem(c, i)) << i;
    EXPECT_EQ(D(c).Last, first);
    // Not two items: nothing moves.
    for (auto [a, b] : {std::pair{0, 1}, {1, 5}, {2, 2}}) ListBox_ExchangeItems(c, a, b);
    EXPECT_EQ(ListBox_GetItem(c, 4), first);
    EXPECT_EQ(ListBox_CellText(ListBox_GetItem(c, 2), 1), Name(2));
    // Added sorted afterwards, an item still finds its place by the walk.
    ListBox_AddSorted(c, Name(0), nullptr, 0);
    EXPECT_EQ(ListBox_CellText(ListBox_GetItem(c, 1), 1), Name(0));
}

TEST_F(List, DeletingClearingAndDestroyingKeepTheRecordsRight) {
    S().Items = 5;
    PProg p = Open();
    PCtl c = S().List;
    ListBox_SetIndex(c, 5);
    ListBox_GetItem(c, 5)->Tagged = 1;
    D(c).TagCount = 1;
    ListBox_AddColumn(c, "cell of item 5", nullptr);
    ListBox_DeleteItem(c, 5);
    EXPECT_EQ(ListBox_GetIndex(c), 4);
    EXPECT_EQ(ListBox_GetTagCount(c), 0);
    EXPECT_EQ(D(c).Last, ListBox_GetItem(c, 4));
    EXPECT_EQ(D(c).Last->Next, nullptr);
    // The deleted item's cell is not continued.
    EXPECT_FALSE(ListBox_AddColumn(c, "after", nullptr));
    ListBox_DeleteItem(c, 0);
    ListBox_DeleteItem(c, 9);
    EXPECT_EQ(ListBox_GetCount(c), 4);
    ListBox_DeleteItem(c, 1);
    EXPECT_EQ(ListBox_CellText(D(c).First, 1), Name(2));
    // Deleted down to fewer items than rows after scrolling: the view starts at the first again.
    for (int i = 0; i < 40; ++i) ListBox_AddItem(c, Name(100 + i), nullptr, 0);
    c->OnWheel(c, 10);
    while (ListBox_GetCount(c) > 3) ListBox_DeleteItem(c, ListBox_GetCount(c));
    EXPECT_EQ(D(c).TopIndex, 1);
    EXPECT_GT(Count(c->Rect.X1, RowTop(1), c->Rect.X2, RowTop(1) + 17, ListFont), 20);
    ListBox_Clear(c);
    EXPECT_EQ(ListBox_GetCount(c), 0);
    EXPECT_EQ(ListBox_GetIndex(c), 0);
    EXPECT_EQ(D(c).First, nullptr);
    EXPECT_EQ(D(c).Cols[0].Width, 0);
    // A list and its bar give back every byte, with items, cells and pictures' room.
    const int32_t free = platform::mem::MemAvail();
    PCtl other = ListBox_Create(p, true);
    ASSERT_TRUE(other);
    EXPECT_EQ(p->FocusCtl, other);
    for (int i = 0; i < 300; ++i) {
        ListBox_AddSorted(other, Name(300 - i), nullptr, uint8_t(i % 3));
        ListBox_AddColumn(other, "x", nullptr);
    }
    DestroyCtl(p, other);
    EXPECT_EQ(platform::mem::MemAvail(), free);
}

TEST_F(List, TheHintAsksTheProgramAboutTheRowUnderThePointer) {
    S().Items = 10;
    Open();
    PCtl c = S().List;
    static std::vector<const TListItem*> asked;
    asked.clear();
    ListBox_SetOnItemHint(c, [](PProg, PCtl, TListItem* item) { asked.push_back(item); });
    MouseX = int16_t(c->Rect.X1 + 50);
    for (int y : {RowTop(3) + 5, RowTop(7) + 17, RowTop(7) + 18, c->Rect.Y1 + 1}) {
        MouseY = int16_t(y);
        c->OnHint(c);
    }
    EXPECT_EQ(asked, (std::vector<const TListItem*>{ListBox_GetItem(c, 3), ListBox_GetItem(c, 7), nullptr, nullptr}));
}

// A scripted session as a user would have it: keys, clicks and the wheel, then a shot of the
// screen (LISTBOX_KEEP_PNG=path keeps it).
TEST_F(List, AScriptedSessionMovesThroughTheListAndShowsIt) {
    S().Items = 0;
    platform::testing::Keep<TPalette> palette(Palette);
    LoadPalette("colors\\kemra.pal", Palette);
    SetPalette();
    ListFont = ListSelFont = 15;  // the scheme's own
    HasWheel();
    testing::Prog().Init = [](PProg me) {
        S().Btn = Button_Create(me, "OK", nullptr, 0, nullptr);
        PCtl c = S().List = ListBox_Create(me, true);
        ListBox_SetColumn(c, 2, lcRight, true);
        const char* names[] = {"Документи", "Iгри", "Малюнки", "Музика", "Програми", "Звiти", "Листи", "Фото"};
        for (int i = 0; i < 40; ++i) {
            ListBox_AddSorted(c, platform::Utf8ToCp866(std::string(names[i % 8]) + " " + std::to_string(i / 8 + 1)),
                              nullptr, 0);
            ListBox_AddColumn(c, std::to_string((i * 7919) % 100000), nullptr);
        }
        ListBox_SetIndex(c, 1);
    };
    PProg p = Open();
    PCtl c = S().List;
    platform::present::RegisterScriptCommands();
    mouse::RegisterScriptCommands();
    RegisterKernelScriptCommands();
    const TRect& r = c->Rect;
    // The kernel's pointer where the driver's is, so the script's moves land where they say.
    int px, py;
    mouse::PointerPosition(px, py);
    MouseX = int16_t(px), MouseY = int16_t(py);
    const std::string png = drive.host("list.png");
    std::string error;
    ASSERT_TRUE(
        platform::script::LoadText("key Down\nkey Down\nkey Ins\nkey Ins\nkey PgDn\nkey End\nkey Home\n"
                                   "key PgDn\nkey Ins\ntick 2\nmove " +
                                       std::to_string(r.X1 + 60) + " " + std::to_string(r.Y1 + 12) +
                                       "\nclick\ntick 2\nwheel 1\ntick 2\nclick\ntick 2\nshot " + png + "\n",
                                   error, "t.txt"))
        << error;
    ASSERT_TRUE(platform::script::Start(error)) << error;
    for (int pass = 0; pass < 400 && EventLoopPass(); ++pass) {}
    EXPECT_TRUE(platform::script::RunError().empty()) << platform::script::RunError();
    EXPECT_EQ(ListBox_GetTagCount(c), 3);
    EXPECT_EQ(ListBox_GetIndex(c), 5);
    EXPECT_EQ(D(c).TopIndex, 5);
    EXPECT_EQ(p->FocusCtl, c);
    EXPECT_TRUE(std::filesystem::exists(png));
    if (const char* k = std::getenv("LISTBOX_KEEP_PNG"))
        std::filesystem::copy_file(png, k, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace kemra
