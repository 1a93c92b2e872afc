/*
 * Drives a cycle button in a real test window with clicks and keys, and checks the caption shown,
 * the handlers called and the memory given back. The fixture's Init and Paint hooks are plain
 * function pointers that cannot capture, so tests and hooks share their state through S(). A test
 * that wants its own menu stores it there before Open, which runs Init and creates the button.
 */
#include "shell/controls/CycleButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/controls/CtlTestSupport.h"

namespace kemra {
namespace {

struct Seen {
    PCtl Cycle = nullptr;
    PMenuItem Menu = nullptr;
    std::vector<std::string> Clicked;  // the captions of the items whose OnClick ran
    std::vector<void*> Senders;
    PImage Picture = nullptr;
};
Seen& S() {
    static Seen s;
    return s;
}

// Records caption and sender side by side, so entry i of both lists belongs to the same call.
void ItemClicked(void* Sender, TMenuItem* Item) {
    S().Clicked.push_back(PStr(Item->Caption));
    S().Senders.push_back(Sender);
}

// A cycle button at client (10, 10) - (150, 30) over the fixture's menu (the three items "One",
// "Two" with a picture, and "Three" unless a test builds its own).
class Cycle : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        // Also clears the Menu of the test before, which was freed with its cycle button and would
        // otherwise be taken for one the test had built.
        S() = Seen{};
        S().Picture = Pattern(12, 12);
        testing::Prog().Init = [](PProg me) {
            if (!S().Menu) {
                S().Menu = NewMenu();
                AddMenuItem(S().Menu, "One", "", "", nullptr, 1, ItemClicked);
                AddMenuItem(S().Menu, "Two", "", "", S().Picture, 1, ItemClicked);
                AddMenuItem(S().Menu, "Three", "", "", nullptr, 1, ItemClicked);
            }
            // The menu belongs to the cycle button from here on, so no test frees it.
            S().Cycle = CycleButton_Create(me, S().Menu, 1);
        };
        testing::Prog().Paint = [](PProg) { CycleButton_Paint(S().Cycle, 10, 10, 150); };
    }
    void TearDown() override {
        // The windows go first because the menu items and the button still refer to the picture
        // freed next.
        CloseAllPrograms();
        FreeImage(S().Picture);
        testing::Controls::TearDown();
    }
    static PCtl Btn() { return CycleButton_GetButton(S().Cycle); }
    // Rect is in screen coordinates; the button is 20 pixels high, so 10 below its top is the
    // middle.
    static void Click() { Press((Btn()->Rect.X1 + Btn()->Rect.X2) / 2, Btn()->Rect.Y1 + 10); }
};

TEST_F(Cycle, ClicksAndSpaceStepThroughTheItemsAndCallEach) {
    PProg p = Open();
    ASSERT_TRUE(Btn());
    EXPECT_EQ(Btn()->Master, S().Cycle);
    EXPECT_EQ(p->FocusCtl, Btn());
    EXPECT_EQ(S().Cycle->Enabled, 0);
    EXPECT_EQ(Button_GetCaption(Btn()), "One");
    const std::vector<std::string> captions = {"Two", "Three", "One", "Two"};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        // Even steps click and odd steps press space, which reaches the button because it holds
        // the focus. From "One" the four steps give "Two", "Three", then round to "One" and "Two".
        if (i % 2) DispatchKey(' ', 0, 0);
        else Click();
        EXPECT_EQ(Button_GetCaption(Btn()), captions[i]);
        EXPECT_EQ(Button_GetPicture(Btn()), captions[i] == "Two" ? S().Picture : nullptr);
    }
    // The handler runs for the item just stepped to, not the one left, so the calls match the
    // captions shown.
    EXPECT_EQ(S().Clicked, captions);
    for (void* sender : S().Senders) EXPECT_EQ(sender, p);
}

TEST_F(Cycle, SeparatorsAndDisabledItemsTakeTheirTurn) {
    S().Menu = NewMenu();
    AddMenuItem(S().Menu, "A", "", "", nullptr, 1, ItemClicked);
    AddSeparator(S().Menu);
    AddMenuItem(S().Menu, "Off", "", "", nullptr, 0, ItemClicked);
    // The submenu's own items are never reached, since the cycle only follows Next along the top
    // level.
    PMenuItem sub = NewMenu();
    AddMenuItem(sub, "Inner", "", "", nullptr, 1, ItemClicked);
    AddSubmenu(S().Menu, "Sub", "", sub);
    Open();
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        Click();
        shown.push_back(Button_GetCaption(Btn()));
    }
    // The start is "A", so the first click shows the separator's empty caption and the fourth
    // comes round to "A" again.
    EXPECT_EQ(shown, (std::vector<std::string>{"", "Off", "Sub", "A"}));
    // Being disabled does not keep "Off" from being called; the separator and "Sub" were added
    // without this handler and leave no entry.
    EXPECT_EQ(S().Clicked, (std::vector<std::string>{"Off", "A"}));
}

TEST_F(Cycle, ItIsDrawnAsAButtonWithTheCycleArrow) {
    Open();
    const TRect& r = Btn()->Rect;
    EXPECT_EQ(r.Y2 - r.Y1, 20);
    const TImage* glyph = CtlSkin.GlyphRight.P2;
    // The extra 1 keeps the glyph off the right edge: one 10 wide with X2 = 150 starts at 139 and
    // ends at 148.
    const int glyphW = ImageWidth(glyph) + 1;
    EXPECT_TRUE(ShowsImage(r.X2 - glyphW, (r.Y1 + r.Y2 - ImageHeight(glyph)) / 2, glyph));
    // The caption in the button's ink (the default button's when it is the window's default).
    SetFont(DefaultFont);
    int ink = 0;
    for (int y = r.Y1 + 4; y < r.Y1 + 18; ++y)
        for (int x = r.X1 + 3; x < r.X1 + 3 + TextWidth("One"); ++x) ink += Px(x, y) == Text || Px(x, y) == TextActive;
    // A loose lower bound, enough to tell a drawn caption from a blank face without tying the test
    // to the font's exact pixels.
    EXPECT_GT(ink, 10);
}

// With no items Current stays null, and a click returns before it touches the caption or calls
// anything.
TEST_F(Cycle, AnEmptyMenuGivesABlankButtonThatClicksHarmlessly) {
    S().Menu = NewMenu();
    Open();
    EXPECT_TRUE(Logged("The menu has no items"));
    Click();
    EXPECT_EQ(Button_GetCaption(Btn()), "");
    EXPECT_TRUE(S().Clicked.empty());
}

TEST_F(Cycle, DestroyingItFreesTheMenuAndLeavesAKeptButtonInert) {
    PProg p = Open();
    // Taken before the menu is built, so the comparison below covers the menu as well as both
    // controls.
    const int32_t before = platform::mem::MemAvail();
    PMenuItem menu = NewMenu();
    AddMenuItem(menu, "X", "", "", nullptr, 1, ItemClicked);
    AddMenuItem(menu, "Y", "", "", nullptr, 1, ItemClicked);
    PCtl c = CycleButton_Create(p, menu, 0);
    ASSERT_TRUE(c);
    // The inner button goes first: it can only be asked for while the cycle button's data exists,
    // and destroying the outer control does not destroy it.
    DestroyCtl(p, CycleButton_GetButton(c));
    DestroyCtl(p, c);
    EXPECT_EQ(platform::mem::MemAvail(), before);
    // The program destroys the cycle button alone: its button stays and clicks without effect.
    PCtl btn = Btn();
    DestroyCtl(p, S().Cycle);
    EXPECT_EQ(btn->Master, nullptr);
    Press((btn->Rect.X1 + btn->Rect.X2) / 2, btn->Rect.Y1 + 10);
    EXPECT_EQ(Button_GetCaption(btn), "One");
    // An unchanged caption and an empty list show that the step procedure no longer acts for the
    // kept button.
    EXPECT_TRUE(S().Clicked.empty());
}

}  // namespace
}  // namespace kemra
