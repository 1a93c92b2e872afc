/*
 * Drives tab sets and tabbed pages in an opened window and checks their state, the pixels drawn
 * and the change calls. Each fixture sets the program's Init and Paint procedures before Open, and
 * a test may replace Init until then. Init creates the controls and Paint places them, which also
 * gives the tabs the right edges that the simulated clicks aim at. The procedures and the test
 * bodies share what they create and record through S(), which SetUp resets.
 */
#include "shell/controls/TabSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/controls/CtlTestSupport.h"
#include "shell/controls/InpLine.h"
#include "shell/controls/Pages.h"

namespace kemra {
namespace {

namespace mouse = platform::mouse;

// The program's procedures capture nothing, so they leave their controls and counts here for the
// test to read.
struct Seen {
    PCtl Tabs = nullptr, Pages = nullptr;
    std::vector<PCtl> PageCtls;  // one input line on each of three pages
    PCtl Free = nullptr;         // created after the last page
    std::vector<PCtl> Changes;
    int Paints = 0;
};
Seen& S() {
    static Seen s;
    return s;
}

// Keeps the sender of each call, so tests can check both how often a change was reported and for
// which control.
void Changed(PProg, PCtl Sender) { S().Changes.push_back(Sender); }

TTabSetData& T(PCtl c) { return KindOf<TTabSetData>(c); }

// A tab set "One", "Two", "Three" at (10, 10) - (280, 32) of the client area with its page down to 130.
class Tabs : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        // Drops the control pointers and recorded changes of the test before, whose window is
        // another one.
        S() = Seen{};
        testing::Prog().Init = [](PProg me) {
            S().Tabs = TabSet_Create(me, 0, Changed);
            for (const char* t : {"One", "Two", "Three"})
                TabSet_AddTab(S().Tabs, t, std::string("Hint of ") + t, nullptr);
        };
        testing::Prog().Paint = [](PProg) { TabSet_Paint(S().Tabs, 10, 10, 280, 130); };
    }
    // Gives the palette index a skin piece holds at (x, y), to compare with the screen pixel it
    // should have produced.
    static uint8_t PiecePx(const TImage* p, int x, int y) { return p->Row(y)[x]; }
};

TEST_F(Tabs, TabsAreLaidOutFromTheirCaptionsAndDrawnWithTheirSkinPieces) {
    PProg p = Open();
    PCtl c = S().Tabs;
    const TRect r = c->Rect;
    EXPECT_EQ(r.Y2 - r.Y1, 22);
    EXPECT_EQ(T(c).PageBottom, p->ClientRect.Y1 + 130);
    // The first tab was selected by its adding, without a change.
    EXPECT_EQ(TabSet_GetIndex(c), 1);
    EXPECT_TRUE(S().Changes.empty());
    // TextWidth measures in the current font, so the font used for drawing tabs is set before the
    // widths are worked out again.
    SetFont(DefaultFont);
    int x = r.X1 + 2;
    for (int i = 0; i < 3; ++i) {
        // The tabs have no pictures, so the width is the caption and 7; the next tab starts 2 past
        // the edge.
        const int right = x + TextWidth(PStr(T(c).Tabs[i].Caption)) + 7;
        EXPECT_EQ(T(c).Tabs[i].Right, right) << i;
        // The left end's middle column shows the piece: selected (fourth), or normal.
        const TImage* piece = i == 0 ? CtlSkin.TabL.P1 : CtlSkin.TabL.P2;
        EXPECT_EQ(Px(x + 2, r.Y1 + 10), PiecePx(piece, 2, 10)) << i;
        x = right + 2;
    }
    ASSERT_TRUE(TabSkin);
    const int line = r.Y2 - TabLineHeight + 1;
    EXPECT_EQ(Px(r.X1 + 1, line), PiecePx(CtlSkin.TabLineL.P2, 1, 0));
    // Disabled: the disabled pieces.
    c->Enabled = 0;
    TabSet_Paint(c, 10, 10, 280, 130);
    // The first tab starts at X1 + 2, so X1 + 4 is its column 2. It is still selected, which shows
    // that the disabled piece goes before the selected one.
    EXPECT_EQ(Px(r.X1 + 4, r.Y1 + 10), PiecePx(CtlSkin.TabL.P0, 2, 10));
    EXPECT_EQ(Px(r.X1 + 1, line), PiecePx(CtlSkin.TabLineL.P0, 1, 0));
}

TEST_F(Tabs, WithoutASkinTabsAreDrawnPanels) {
    // The skin is swapped for a missing one before Open, so the first painting already uses the
    // drawn panels.
    FreeCtlSkin();
    SkinDir = "noskin\\";
    LoadCtlSkin();
    Open();
    PCtl c = S().Tabs;
    const TRect r = c->Rect;
    ASSERT_FALSE(TabSkin);
    // The second tab's left edge lies 2 past the first one's right edge.
    const int x1 = r.X1 + 2, x2 = T(c).Tabs[0].Right + 2;
    EXPECT_EQ(Px(x1 + 3, r.Y1), ActLight3D);  // the selected tab
    // Y2 - 3 is the top row of the page line: Act3D here shows that the light edge was covered
    // under the selected tab.
    EXPECT_EQ(Px(x1 + 3, r.Y2 - 3), Act3D);   // joined to the page
    EXPECT_EQ(Px(x2 + 3, r.Y1), Light3D);     // another tab
    EXPECT_EQ(Px(x2 + 3, r.Y1 + 10), Face3D);
    // Near X2 no tab covers the page line, so its light top edge remains.
    EXPECT_EQ(Px(r.X2 - 2, r.Y2 - 3), ActLight3D);  // the page line
}

TEST_F(Tabs, KeysStepThroughTheTabs) {
    PProg p = Open();
    PCtl c = S().Tabs;
    p->FocusCtl = c;
    // The cases cover steps inside the row, steps stopped at either end, jumps to the ends, an
    // extended key that is not taken and a plain character.
    struct Case {
        int start;
        char key, ext;
        bool taken;
        int after;
    } cases[] = {
        {2, 0, 73, true, 1}, {2, 0, 75, true, 1},  {1, 0, 75, true, 1},   {2, 0, 77, true, 3},
        {2, 0, 81, true, 3}, {3, 0, 81, true, 3},  {3, 0, 71, true, 1},   {1, 0, 79, true, 3},
        {3, 0, 79, true, 3}, {2, 0, 72, false, 2}, {2, 'a', 0, false, 2},
    };
    for (const Case& k : cases) {
        // Written straight into the data, so setting the start reports no change and the count
        // below is the key's own.
        T(c).Index = int16_t(k.start);
        S().Changes.clear();
        EXPECT_EQ(c->OnKey(c, k.key, k.ext), k.taken) << k.start << " " << int(k.ext);
        EXPECT_EQ(TabSet_GetIndex(c), k.after) << k.start << " " << int(k.ext);
        // A taken key that leaves the index alone, such as 75 on tab 1, must not report a change.
        EXPECT_EQ(S().Changes.size(), k.after != k.start ? 1u : 0u) << k.start << " " << int(k.ext);
    }
    // The new selection is drawn with the selected piece.
    T(c).Index = 1;
    c->OnKey(c, 0, 77);
    // Tab 2 starts at the first tab's Right + 2, so Right + 4 is its column 2.
    EXPECT_EQ(Px(T(c).Tabs[0].Right + 4, c->Rect.Y1 + 10), CtlSkin.TabL.P1->Row(10)[2]);
}

TEST_F(Tabs, AClickSelectsATabAndAReleaseOffTheTabsKeepsTheOldOne) {
    Open();
    PCtl c = S().Tabs;
    const int y = c->Rect.Y1 + 8;
    // 3 pixels inside the right edge is still on the tab, whatever the width of its caption.
    Press(T(c).Tabs[1].Right - 3, y);
    EXPECT_EQ(TabSet_GetIndex(c), 2);
    ASSERT_EQ(S().Changes.size(), 1u);
    EXPECT_EQ(S().Changes[0], c);
    // Pressing the selected tab again changes nothing.
    Press(T(c).Tabs[1].Right - 3, y);
    EXPECT_EQ(S().Changes.size(), 1u);
    // Pressed on tab 3 and moved below the row before the release.
    static bool moved;
    moved = false;  // again at each run of the test
    testing::Prog().Idle = [](PProg) {
        // Idle is called again and again while the button is held; the flag lets the pointer be
        // moved once.
        if (TrackedCtl == S().Tabs && MouseButtons() && !moved) {
            moved = true;
            // Tabs are hit down to Y2 - 4, which is Y1 + 18, so from Y1 + 8 the pointer has to go
            // more than 10 down to leave them.
            mouse::InputMotion(0, 40);
        }
        return false;
    };
    Press(T(c).Tabs[2].Right - 3, y);
    // Tab 2 from the first click stays selected, though tab 3 was hot when the button went down.
    EXPECT_EQ(TabSet_GetIndex(c), 2);
    EXPECT_EQ(S().Changes.size(), 1u);
}

TEST_F(Tabs, ASixteenthTabIsRefusedWithALogLine) {
    Open();
    PCtl c = S().Tabs;
    // Init has added three tabs, so 4 to 15 fills the remaining twelve places.
    for (int i = 4; i <= kMaxTabs; ++i) EXPECT_TRUE(TabSet_AddTab(c, std::to_string(i), "", nullptr));
    EXPECT_FALSE(TabSet_AddTab(c, "Sixteen", "", nullptr));
    EXPECT_EQ(T(c).Count, kMaxTabs);
    EXPECT_TRUE(Logged("Too many tabs, not added: Sixteen"));
    // Outside the 15 tabs, so the index stays 1.
    TabSet_SetIndex(c, 16);
    EXPECT_EQ(TabSet_GetIndex(c), 1);
    TabSet_SetIndex(c, 15);
    EXPECT_EQ(TabSet_GetIndex(c), 15);
    // The one change is the move to 15: neither adding tabs nor the ignored 16 reports any.
    EXPECT_EQ(S().Changes.size(), 1u);
}

TEST_F(Tabs, AnEmptyTabSetDrawsItsLineAndIgnoresKeysAndClicks) {
    // Replaces the Init of SetUp before Open runs it; the Paint set there still places the empty
    // set.
    testing::Prog().Init = [](PProg me) { S().Tabs = TabSet_Create(me, 0, Changed); };
    Open();
    PCtl c = S().Tabs;
    EXPECT_EQ(TabSet_GetIndex(c), 0);
    // The keys are taken although index and count are both 0: 77 needs an index below the count,
    // and 71 needs a tab.
    for (char ext : {71, 73, 77, 79}) EXPECT_TRUE(c->OnKey(c, 0, ext));
    Press(c->Rect.X1 + 10, c->Rect.Y1 + 8);
    EXPECT_EQ(TabSet_GetIndex(c), 0);
    EXPECT_TRUE(S().Changes.empty());
    EXPECT_EQ(Px(c->Rect.X1 + 1, c->Rect.Y2 - TabLineHeight + 1), CtlSkin.TabLineL.P2->Row(0)[1]);
}

TEST_F(Tabs, TheHintIsTheTabsUnderThePointerAndTheFocusRingsReachThePage) {
    PProg p = Open();
    PCtl c = S().Tabs;
    // OnHint reads the pointer's position from these variables, so they are set directly and no
    // mouse event is needed.
    MouseX = int16_t(T(c).Tabs[1].Right - 3);
    MouseY = int16_t(c->Rect.Y1 + 8);
    c->OnHint(c);
    EXPECT_EQ(PStr(c->Hint), "Hint of Two");
    // Past the last tab's edge no tab is found, and the hint left by the call before has to be
    // emptied.
    MouseX = int16_t(T(c).Tabs[2].Right + 10);
    c->OnHint(c);
    EXPECT_EQ(PStr(c->Hint), "");
    SetFocusCtl(p, c);
    // The control's own rectangle ends at Y1 + 22, so an accent pixel this far down shows that the
    // ring goes round the page.
    EXPECT_EQ(Px(c->Rect.X1 - 1, T(c).PageBottom), Accent);
    EXPECT_EQ(Px(c->Rect.X2 + 1, T(c).PageBottom + 1), Accent);
    // The rectangle was stretched just for drawing the ring and has its height back.
    EXPECT_EQ(c->Rect.Y2 - c->Rect.Y1, 22);
}

// ---- Tabbed pages ------------------------------------------------------------------------------------

// Pages at (10, 10) - (280, 130): an input line on each of three pages, one more after them.
class PagesTest : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        S() = Seen{};
        testing::Prog().Init = [](PProg me) {
            S().Pages = Pages_Create(me, 0);
            // Set in the data, as Pages_Create is given no change procedure.
            KindOf<TPagesData>(S().Pages).OnChange = Changed;
            for (const char* t : {"First", "Second", "Third"}) {
                // Each line is created before its page is added: a page takes the controls made
                // since the one before.
                S().PageCtls.push_back(InpLine_Create(me, t, nullptr));
                Pages_AddPage(S().Pages, t, "", nullptr);
            }
            // No page is added after it, so it belongs to none and stays visible on all three.
            S().Free = InpLine_Create(me, "free", nullptr);
        };
        testing::Prog().Paint = [](PProg) {
            // Counts paintings, so a test can tell that a page change painted the window again.
            ++S().Paints;
            Pages_Paint(S().Pages, 10, 10, 280, 130);
            // The three lines share one place, so the tests look at Visible to tell which page
            // shows.
            for (PCtl c : S().PageCtls) InpLine_Paint(c, 20, 50, 200);
            InpLine_Paint(S().Free, 20, 100, 200);
        };
    }
};

TEST_F(PagesTest, OnlyTheCurrentPagesControlsAreVisibleAndAChangeRepaints) {
    PProg p = Open();
    PCtl pages = S().Pages;
    TPagesData& d = KindOf<TPagesData>(pages);
    ASSERT_EQ(d.PageCount, 3);
    EXPECT_EQ(pages->Enabled, 0);
    // The pages control is itself disabled; the inner tab set takes the input and names it as its
    // master.
    EXPECT_EQ(d.TabSet->Master, pages);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(d.Pages[i].Count, 1);
        EXPECT_EQ(d.Pages[i].Ctls[0], S().PageCtls[std::size_t(i)]);
    }
    // One digit for each page's line and a sign for the free one: "010+" means the second page
    // shows and the free line is visible.
    auto visible = [] {
        std::string v;
        for (PCtl c : S().PageCtls) v += c->Visible ? '1' : '0';
        return v + (S().Free->Visible ? "+" : "-");
    };
    EXPECT_EQ(visible(), "100+");
    EXPECT_EQ(InpLine_GetText(S().PageCtls[0]), "First");
    // Right on the inner tab set: the window is painted again, the second page shows, and the pages'
    // OnChange names the pages control.
    const int paints = S().Paints;
    d.TabSet->OnKey(d.TabSet, 0, 77);
    EXPECT_EQ(Pages_GetIndex(pages), 2);
    EXPECT_GT(S().Paints, paints);
    EXPECT_EQ(visible(), "010+");
    ASSERT_EQ(S().Changes.size(), 1u);
    EXPECT_EQ(S().Changes[0], pages);
    // The shadow along the bottom and the right edge.
    const TRect r = pages->Rect;
    EXPECT_NE(Px(r.X1 + 20, r.Y2), Px(r.X1 + 20, r.Y2 + 1));
    (void)p;
}

TEST_F(PagesTest, ASixteenthPageAndASeventyFirstControlAreRefusedWithALogLine) {
    PProg p = Open();
    PCtl pages = S().Pages;
    TPagesData& d = KindOf<TPagesData>(pages);
    // Seventy-one controls for the fourth page (the free line and seventy labels): the seventy made
    // first are on it, the last one on none.
    std::vector<PCtl> made;
    for (int i = 0; i < kMaxPageCtls; ++i) made.push_back(Label_Create(p, "x", nullptr, 0, 0));
    ASSERT_TRUE(Pages_AddPage(pages, "Fourth", "", nullptr));
    EXPECT_EQ(d.Pages[3].Count, kMaxPageCtls);
    EXPECT_EQ(d.Pages[3].Ctls[kMaxPageCtls - 1], S().Free);
    // A page lists its newest control first: with 70 places, Free is in the last, made[68] in the
    // first, and made[69] is refused.
    EXPECT_EQ(d.Pages[3].Ctls[0], made[kMaxPageCtls - 2]);
    EXPECT_TRUE(Logged("Too many controls on page Fourth, not on it: 1"));
    for (int i = 5; i <= kMaxTabs; ++i) EXPECT_TRUE(Pages_AddPage(pages, std::to_string(i), "", nullptr));
    EXPECT_FALSE(Pages_AddPage(pages, "Sixteen", "", nullptr));
    EXPECT_EQ(d.PageCount, kMaxTabs);
    // The refused page must not leave a tab behind, or the tabs and the pages would no longer
    // match.
    EXPECT_EQ(KindOf<TTabSetData>(d.TabSet).Count, kMaxTabs);
    EXPECT_TRUE(Logged("Too many pages, not added: Sixteen"));
    // The refused control stays visible whatever page shows.
    Pages_Paint(pages, 10, 10, 280, 130);
    EXPECT_EQ(made.back()->Visible, 1);
    // The first page is still current, so a control held by the fourth is hidden.
    EXPECT_EQ(made.front()->Visible, 0);
}

TEST_F(PagesTest, DestroyingPagesAndTabSetsGivesTheirMemoryBack) {
    PProg p = Open();
    // Measured once the window is open, so its own controls do not count and the figure must come
    // back exactly.
    const int32_t before = platform::mem::MemAvail();
    PCtl pages = Pages_Create(p, 1);
    PCtl one = Label_Create(p, "a", nullptr, 0, 0);
    Pages_AddPage(pages, "A", "hint", nullptr);
    PCtl inner = KindOf<TPagesData>(pages).TabSet;
    DestroyCtl(p, one);
    Pages_Paint(pages, 10, 10, 280, 130);  // the destroyed control is not touched
    // The inner tab set goes before its pages control, which must then manage without it.
    DestroyCtl(p, inner);
    DestroyCtl(p, pages);
    EXPECT_EQ(platform::mem::MemAvail(), before);
}

}  // namespace
}  // namespace kemra
