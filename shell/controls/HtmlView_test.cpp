#include "shell/controls/HtmlView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/controls/CtlTestSupport.h"
#include "shell/controls/ScrollBar.h"
#include "shell/graphics/Mouse.h"
#include "shell/kernel/HtmlLayout.h"
#include "shell/kernel/HtmlPage.h"

namespace kemra {
namespace {

namespace mouse = platform::mouse;

struct Seen {
    PCtl View = nullptr;
    std::vector<std::string> Links;
};
Seen& S() {
    static Seen s;
    return s;
}

// A view at (0, 0) - (299, 149) of the client area: the page in (42, 40) - (325, 189) on the
// screen, its bar to the right.
class HtmlView : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        S() = Seen{};
        HtmlFont = LoadFontRes("fonts\\dflt.chr");
        testing::Prog().Init = [](PProg me) {
            S().View = HTML_Create(me);
            HTML_SetOnLink(S().View, [](PProg, PCtl, const std::string& href) { S().Links.push_back(href); });
        };
        testing::Prog().Paint = [](PProg) { HTML_Paint(S().View, 0, 0, 299, 149); };
    }
    void TearDown() override {
        CloseAllPrograms();
        FreeRes("fonts\\dflt.chr");
        HtmlFont = {};
        testing::Controls::TearDown();
    }
    // A page of N lines "Line 1" ... with a link on the first.
    void Page(int lines) {
        std::string s = "<body><a href=next.htm>Next page</a><br>";
        for (int i = 1; i <= lines; ++i) s += "Line " + std::to_string(i) + "<br>";
        drive.write("page.htm", s);
    }
    static TScrollBarData* Bar() { return &KindOf<TScrollBarData>(KindOf<THtmlData>(S().View).ScrollBar); }
    static void Key(char ext) { DispatchKey(0, ext, 0); }
    // The page's last line wholly inside the frame.
    static int LastOffset() { return HtmlPageHeight - 149 + 5; }
};

TEST_F(HtmlView, KeysAndTheWheelScrollALongPageAndTheBarFollows) {
    Page(80);
    PProg p = Open();
    ASSERT_EQ(p->FocusCtl, S().View);
    HTML_LoadFile(S().View, "page.htm");
    ASSERT_GT(HtmlPageHeight, 1000);
    EXPECT_EQ(HtmlOffset, 0);
    EXPECT_EQ(Bar()->Max, (HtmlPageHeight + 9) / 10);
    EXPECT_EQ(Bar()->Page, (149 + 9) / 10);
    EXPECT_EQ(Bar()->Pos, 1);
    // The frame: Static outside, WindowBG inside, the page's own background within.
    EXPECT_EQ(Px(42, 100), Static);
    EXPECT_EQ(Px(43, 100), WindowBG);
    EXPECT_EQ(Px(44, 189 - 2), HtmlPageBG);

    struct Step {
        const char* what;
        void (*act)();
        int offset;  // -1: the last offset
    } steps[] = {
        {"Down", [] { Key(80); }, 10},
        {"Down", [] { Key(80); }, 20},
        {"Up", [] { Key(72); }, 10},
        {"PgDn", [] { Key(81); }, 10 + 119},
        {"PgUp", [] { Key(73); }, 10},
        {"PgUp at the top", [] { Key(73); }, 0},
        {"End", [] { Key(79); }, -1},
        {"Down at the end", [] { Key(80); }, -1},
        {"Home", [] { Key(71); }, 0},
        {"wheel down", [] { S().View->OnWheel(S().View, 2); }, 60},
        {"wheel up past the top", [] { S().View->OnWheel(S().View, -5); }, 0},
    };
    for (const Step& s : steps) {
        s.act();
        const int want = s.offset < 0 ? LastOffset() : s.offset;
        EXPECT_EQ(HtmlOffset, want) << s.what;
        EXPECT_EQ(Bar()->Pos, std::min((want + 9) / 10 + 1, Bar()->Max - Bar()->Page + 1)) << s.what;
        EXPECT_TRUE(Bar()->Scrollable) << s.what;
    }
    // At the end the last line is wholly inside the frame, so it is drawn.
    Key(79);
    EXPECT_LE(HtmlItemTail->Y2, HtmlOffset + 149 - 2);
    EXPECT_EQ(PStr(HtmlItemTail->Text), "Line 80");

    // A line is drawn only while it is wholly inside the view: after Home the first line's ink is
    // there, and a Down of 10 pixels moves it up by 10.
    auto inkTop = [] {
        for (int y = 42; y < 188; ++y)
            for (int x = 45; x < 320; ++x)
                if (Px(x, y) != HtmlPageBG) return y;
        return -1;
    };
    Key(71);
    const int top = inkTop();
    ASSERT_GT(top, 0);
    Key(80);
    Key(80);
    EXPECT_NE(inkTop(), top) << "the page moved";
}

TEST_F(HtmlView, AShortPageStaysAtTheTopAndAMissingFileShowsAnEmptyFrame) {
    Page(2);
    Open();
    HTML_LoadFile(S().View, "page.htm");
    for (char k : {char(80), char(81), char(79)}) {
        Key(k);
        // End asks for a negative offset; the draw turns it into 0.
        EXPECT_EQ(HtmlOffset, 0) << int(k);
    }
    EXPECT_EQ(Bar()->Pos, 1);

    HTML_LoadFile(S().View, "gone.htm");
    EXPECT_EQ(HtmlItemHead, nullptr);
    EXPECT_NE(LogText().find("File not found: gone.htm"), std::string::npos);
    EXPECT_EQ(Px(42, 100), Static);
    for (int x = 45; x < 320; x += 7) EXPECT_EQ(Px(x, 60), HtmlPageBG) << x;
}

TEST_F(HtmlView, AClickOnALinkTellsTheOwnerAndElsewhereNothing) {
    Page(3);
    Open();
    HTML_LoadFile(S().View, "page.htm");
    const THtmlItem* link = HtmlItemHead;
    ASSERT_TRUE(link && link->Link);
    const int x = S().View->Rect.X1 + (link->X1 + link->X2) / 2, y = S().View->Rect.Y1 + (link->Y1 + link->Y2) / 2;
    Press(x, y + 40);
    EXPECT_TRUE(S().Links.empty());
    Press(x, y);
    EXPECT_EQ(S().Links, (std::vector<std::string>{"NEXT.HTM"}));
}

TEST_F(HtmlView, AWidthChangeLaysThePageOutAgainAndAHeightChangeDoesNot) {
    Page(3);
    PProg p = Open();
    HTML_LoadFile(S().View, "page.htm");
    THtmlData& d = KindOf<THtmlData>(S().View);
    EXPECT_EQ(d.LaidOutWidth, 284);
    HtmlItemHead->X1 = 77;  // marks the laid-out items
    testing::Prog().Paint = [](PProg) { HTML_Paint(S().View, 0, 0, 299, 120); };
    RepaintWindow(p);
    EXPECT_EQ(HtmlItemHead->X1, 77) << "the same items";
    testing::Prog().Paint = [](PProg) { HTML_Paint(S().View, 0, 0, 250, 120); };
    RepaintWindow(p);
    EXPECT_EQ(d.LaidOutWidth, 235);
    EXPECT_NE(HtmlItemHead->X1, 77) << "laid out anew";
}

// Two views share the unit's one page: each shows its own file, at its own offset, and a view that
// goes takes the page with it only when it held it.
TEST_F(HtmlView, TwoViewsEachShowTheirOwnPage) {
    static PCtl other;
    other = nullptr;
    testing::Prog().Init = [](PProg me) {
        other = HTML_Create(me);
        S().View = HTML_Create(me);
    };
    testing::Prog().Paint = [](PProg) {
        HTML_Paint(S().View, 0, 0, 140, 149);
        if (other) HTML_Paint(other, 150, 0, 299, 149);
    };
    Page(80);
    drive.write("other.htm", "<body>Other page");
    PProg p = Open();
    HTML_LoadFile(S().View, "page.htm");
    HTML_LoadFile(other, "other.htm");
    Key(80);
    Key(80);
    EXPECT_EQ(HtmlOffset, 20) << "the focused view took its page back and scrolled it";
    EXPECT_EQ(PStr(HtmlItemHead->Text), "Next page");
    RepaintWindow(p);  // the other view, drawn last, holds the page now
    EXPECT_EQ(PStr(HtmlItemHead->Text), "Other page");
    EXPECT_EQ(HtmlOffset, 0);
    Key(80);
    EXPECT_EQ(HtmlOffset, 30) << "the first view's offset was kept";
    DestroyCtl(p, other);
    other = nullptr;
    EXPECT_EQ(PStr(HtmlItemHead->Text), "Next page") << "the page of the view that stays";
    RepaintWindow(p);
    DestroyCtl(p, S().View);
    EXPECT_EQ(HtmlItemHead, nullptr);
    EXPECT_EQ(HtmlChunkHead, nullptr);
}

}  // namespace
}  // namespace kemra
