#include "shell/controls/Buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DosFs.h"
#include "shell/controls/CtlTestSupport.h"

namespace kemra {
namespace {

namespace mouse = platform::mouse;

struct Seen {
    PCtl Btn = nullptr, Lbl = nullptr;
    std::vector<PCtl> Clicks;
    PImage Pic = nullptr;
};
Seen& S() {
    static Seen s;
    return s;
}

void Clicked(PProg, PCtl Sender) { S().Clicks.push_back(Sender); }

// A style 0 button "Гаразд" at (10, 10) - (110, 30) of the client area and a label below it.
class Btns : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        S() = Seen{};
        testing::Prog().Init = [](PProg me) {
            S().Btn = Button_Create(me, "OK", nullptr, 0, Clicked);
            S().Lbl = Label_Create(me, "Line one\rLine two", nullptr, lsNormal, laLeft);
        };
        testing::Prog().Paint = [](PProg) {
            Button_Paint(S().Btn, 10, 10, 110);
            Label_Paint(S().Lbl, 10, 50, 200);
        };
    }
    // The pixel of a skin piece.
    static uint8_t PiecePx(const TImage* p, int x, int y) { return p->Row(y)[x]; }
};

TEST_F(Btns, AButtonIsPlacedAndSizedByItsStyleAndPicture) {
    PProg p = Open();
    PCtl b = S().Btn;
    const TRect& c = p->ClientRect;
    EXPECT_EQ(b->Rect.X1, c.X1 + 10);
    EXPECT_EQ(b->Rect.Y2 - b->Rect.Y1, 20);
    PImage pic = LoadPicRes("pic\\b_ok.bmp");
    struct Case {
        uint8_t style;
        PImage picture;
        int height;
    } cases[] = {{0, nullptr, 20}, {0, pic, 35}, {1, pic, 20}, {1, nullptr, 20}};
    for (const Case& k : cases) {
        KindOf<TButtonData>(b).Style = k.style;
        KindOf<TButtonData>(b).Picture = k.picture;
        Button_Paint(b, 10, 10, 110);
        EXPECT_EQ(b->Rect.Y2 - b->Rect.Y1, k.height) << int(k.style) << (k.picture != nullptr);
    }
    // The width a button needs: caption + 5, a left picture + 4, a glyph + 1.
    SetFont(DefaultFont);
    const int text = TextWidth("OK");
    KindOf<TButtonData>(b).Style = 0;
    EXPECT_EQ(Button_GetWidth(b), text + 5);
    KindOf<TButtonData>(b).Style = 1;
    KindOf<TButtonData>(b).Picture = pic;
    EXPECT_EQ(Button_GetWidth(b), text + 5 + 16 + 4);
    Button_SetGlyph(b, bgDropDown);
    EXPECT_EQ(Button_GetWidth(b), text + 5 + 16 + 4 + ImageWidth(CtlSkin.GlyphDown.P2) + 1);
    KindOf<TButtonData>(b).Picture = nullptr;
    FreeRes("pic\\b_ok.bmp");
}

TEST_F(Btns, EachStateDrawsItsSkinPiece) {
    PProg p = Open();
    PCtl b = S().Btn;
    // The left end's second column at the middle row tells the pieces apart.
    const int x = b->Rect.X1 + 1, y = b->Rect.Y1 + 10;
    const TImageSet& l = CtlSkin.Button2L;
    struct Case {
        const char* state;
        void (*set)(PProg, PCtl);
        const TImage* piece;
    } cases[] = {
        {"normal", [](PProg, PCtl) {}, l.P2},
        {"default", [](PProg me, PCtl c) { me->DefCtl = c; }, l.P1},
        {"down", [](PProg, PCtl c) { KindOf<TButtonData>(c).Down = 1; }, l.P3},
        {"disabled", [](PProg, PCtl c) { c->Enabled = 0; }, l.P0},
    };
    for (const Case& k : cases) {
        p->DefCtl = nullptr;
        b->Enabled = 1;
        KindOf<TButtonData>(b).Down = 0;
        k.set(p, b);
        Button_Redraw(b);
        EXPECT_EQ(Px(x, y), PiecePx(k.piece, 1, 10)) << k.state;
    }
    // The cancel button's dots.
    b->Enabled = 1;
    p->CancelCtl = b;
    Button_Redraw(b);
    EXPECT_EQ(Px(b->Rect.X1 + 1, b->Rect.Y1 + 1), 12);
    EXPECT_EQ(Px(b->Rect.X2 - 1, b->Rect.Y2 - 1), 12);
}

TEST_F(Btns, WithoutASkinButtonsAreDrawnPanels) {
    FreeCtlSkin();
    SkinDir = "noskin\\";
    LoadCtlSkin();
    PProg p = Open();
    PCtl b = S().Btn;
    const TRect r = b->Rect;
    EXPECT_EQ(Px(r.X1 + 5, r.Y1), Light3D);
    EXPECT_EQ(Px(r.X1 + 5, r.Y2), Dark3D);
    EXPECT_EQ(Px(r.X1 + 3, r.Y1 + 3), Face3D);
    b->Enabled = 0;
    Button_Redraw(b);
    EXPECT_EQ(Px(r.X1 + 5, r.Y1), Disabled);
    EXPECT_EQ(Px(r.X1 + 3, r.Y1 + 3), WindowBG);
    (void)p;
}

// Whether the held press of the click test has been pushed off the button yet.
bool gMovedOff = false;

TEST_F(Btns, AClickInsideCallsOnClickOnceAndAReleaseOutsideNone) {
    PProg p = Open();
    PCtl b = S().Btn;
    const int x = b->Rect.X1 + 20, y = b->Rect.Y1 + 8;
    Press(x, y);
    ASSERT_EQ(S().Clicks.size(), 1u);
    EXPECT_EQ(S().Clicks[0], b);
    EXPECT_EQ(KindOf<TButtonData>(b).Pressed, 0);

    // Pushed off the button while held: no click, drawn raised again.
    gMovedOff = false;  // each run of the test pushes off once
    testing::Prog().Idle = [](PProg) {
        if (TrackedCtl == S().Btn && MouseButtons() && !gMovedOff) {
            gMovedOff = true;
            mouse::InputMotion(0, 100);
        }
        return false;
    };
    const uint8_t raised = Px(b->Rect.X1 + 1, b->Rect.Y1 + 10);
    Press(x, y);
    EXPECT_EQ(S().Clicks.size(), 1u);
    EXPECT_EQ(Px(b->Rect.X1 + 1, b->Rect.Y1 + 10), raised);
    testing::Prog().Idle = nullptr;

    // A latched button clicks on every click and stays down; a sub-button names its master.
    Button_SetDown(b, 1);
    PCtl master = S().Lbl;
    b->Master = master;
    Press(x, y);
    ASSERT_EQ(S().Clicks.size(), 2u);
    EXPECT_EQ(S().Clicks[1], master);
    EXPECT_EQ(Button_GetDown(b), 1);
    // A disabled button never sees the press.
    b->Enabled = 0;
    Press(x, y);
    EXPECT_EQ(S().Clicks.size(), 2u);
    (void)p;
}

TEST_F(Btns, AWindowClosedWhileItsButtonIsHeldTakesTheButtonAlong) {
    PProg p = Open();
    PCtl b = S().Btn;
    const int x = b->Rect.X1 + 20, y = b->Rect.Y1 + 8;
    // An idle step closes the window while the button is held; the release then finds nothing.
    testing::Prog().Idle = [](PProg me) {
        if (TrackedCtl == S().Btn && MouseButtons()) {
            TrackedCtl = nullptr;
            CloseProg(me);
        }
        return false;
    };
    Press(x, y);
    EXPECT_TRUE(S().Clicks.empty());
    EXPECT_EQ(ProgList, nullptr);
    (void)p;
}

TEST_F(Btns, SpaceEnterAndEscPressTheirButtons) {
    PProg p = Open();
    PCtl b = S().Btn;
    struct Case {
        char key;
        bool asDefault, asCancel;
        std::size_t clicks;
    } cases[] = {{' ', false, false, 1},
                 {'x', false, false, 0},
                 {13, true, false, 1},
                 {13, false, false, 0},
                 {27, false, true, 1}};
    for (const Case& k : cases) {
        S().Clicks.clear();
        p->DefCtl = k.asDefault ? b : nullptr;
        p->CancelCtl = k.asCancel ? b : nullptr;
        p->FocusCtl = k.key == ' ' || k.key == 'x' ? b : nullptr;
        DispatchKey(k.key, 0, 0);
        EXPECT_EQ(S().Clicks.size(), k.clicks) << int(k.key);
    }
    EXPECT_EQ(TrackedCtl, b);
}

TEST_F(Btns, SettersStoreDuringOnInitAndDrawAfter) {
    testing::Prog().Init = [](PProg me) {
        S().Btn = Button_Create(me, "Old", nullptr, 0, Clicked);
        Button_SetCaption(S().Btn, "A much longer caption than fits");
        S().Lbl = Label_Create(me, "", nullptr, lsNormal, laLeft);
        Label_SetText(S().Lbl, "1\r2\r3");
    };
    Open();
    EXPECT_EQ(Button_GetCaption(S().Btn), "A much longer caption than fits");
    // Three lines set during OnInit: a 50-pixel label at the first paint.
    EXPECT_EQ(S().Lbl->Rect.Y2 - S().Lbl->Rect.Y1, 50);
    // The caption that does not fit ends in dots inside the button: nothing is drawn beyond it.
    const TRect r = S().Btn->Rect;
    for (int y = r.Y1; y <= r.Y2; ++y) EXPECT_NE(Px(r.X2 + 1, y), Text) << y;
}

TEST_F(Btns, ALabelCountsItsLinesAndDrawsEachAligned) {
    PProg p = Open();
    PCtl l = S().Lbl;
    struct Case {
        const char* text;
        int lines, height;
    } sizes[] = {{"", 1, 20}, {"one", 1, 20}, {"a\rb\rc", 3, 50}, {"\r", 2, 35}};
    for (const Case& k : sizes) {
        Label_SetText(l, k.text);
        Label_Paint(l, 10, 50, 200);
        EXPECT_EQ(KindOf<TLabelData>(l).Lines, k.lines) << k.text;
        EXPECT_EQ(l->Rect.Y2 - l->Rect.Y1, k.height) << k.text;
    }
    // The first column of Text in line 1 by alignment.
    auto firstInk = [&](int row) {
        for (int x = l->Rect.X1; x <= l->Rect.X2; ++x)
            for (int y = row; y < row + 12; ++y)
                if (Px(x, y) == Text) return x - l->Rect.X1;
        return -1;
    };
    Label_SetText(l, "Wide");
    SetFont(DefaultFont);
    const int w = TextWidth("Wide"), span = l->Rect.X2 - l->Rect.X1;
    struct Align {
        uint8_t align;
        int from, to;  // the text box's left edge lies here (the glyph's own margin inside it)
    } aligns[] = {
        {laLeft, 0, 0}, {laRight, span - w + 1, span - w + 1}, {laCentre, (span - w + 1) / 2, (span - w + 1) / 2}};
    for (const Align& a : aligns) {
        DrawWinBG(l->Rect.X1, l->Rect.Y1, l->Rect.X2, l->Rect.Y2, false, false);
        KindOf<TLabelData>(l).Align = a.align;
        Label_Paint(l, 10, 50, 200);
        const int ink = firstInk(l->Rect.Y1 + 4);
        EXPECT_GE(ink, a.from) << int(a.align);
        EXPECT_LE(ink, a.to + 3) << int(a.align);
    }
    (void)p;
}

TEST_F(Btns, ALabelErasesItsOldTextAndDrawsStylesInTheirColours) {
    Open();
    PCtl l = S().Lbl;
    const TRect r = l->Rect;
    auto count = [&](uint8_t colour) {
        int n = 0;
        for (int y = r.Y1; y <= r.Y2; ++y)
            for (int x = r.X1; x <= r.X2; ++x) n += Px(x, y) == colour;
        return n;
    };
    const int twoLines = count(Text);
    ASSERT_GT(twoLines, 0);
    Label_SetText(l, "i");
    EXPECT_LT(count(Text), twoLines / 4);
    EXPECT_GT(count(Text), 0);
    // Style 3: Static text in a box of Static, WindowBG and Disabled.
    Label_SetStyle(l, lsBoxed);
    EXPECT_EQ(count(Text), 0);
    EXPECT_EQ(Px(r.X1, r.Y1 + 5), Static);
    EXPECT_EQ(Px(r.X1 + 1, r.Y1 + 5), WindowBG);
    EXPECT_EQ(Px(r.X1 + 2, r.Y1 + 5), Disabled);
    EXPECT_GT(count(Static), 2 * (r.X2 - r.X1));
    Label_SetStyle(l, lsComment);
    EXPECT_GT(count(TextComment), 0);
}

TEST_F(Btns, ALabelsPictureComesOnItsFirstLineOnly) {
    testing::Prog().Init = [](PProg me) {
        S().Pic = LoadPicRes("pic\\b_cancel.bmp");
        S().Btn = Button_Create(me, "", nullptr, 0, Clicked);
        S().Lbl = Label_Create(me, "One\rTwo", S().Pic, lsNormal, laLeft);
    };
    Open();
    const TRect r = S().Lbl->Rect;
    // b_cancel's red cross: its pixels on line one (rows Y1 + 3 ..), none below it.
    auto red = [&](int y1, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = r.X1; x < r.X1 + 20; ++x) n += Px(x, y) == 12;
        return n;
    };
    EXPECT_GT(red(r.Y1 + 3, r.Y1 + 18), 5);
    EXPECT_EQ(red(r.Y1 + 19, r.Y2), 0);
    CloseAllPrograms();
    FreeRes("pic\\b_cancel.bmp");
}

TEST_F(Btns, ALabelCopiesItsTextToTheClipboardFile) {
    Open();
    Label_SetText(S().Lbl, "Path: C:\\Temp");
    ASSERT_TRUE(Label_CopyToClipboard(S().Lbl));
    EXPECT_EQ(drive.read("clipbrd.txt"), "Path: C:\\Temp\r\n");
}

TEST_F(Btns, DestroyingButtonsAndLabelsGivesTheirMemoryBack) {
    PProg p = Open();
    const int32_t before = platform::mem::MemAvail();
    PCtl b = Button_Create(p, "Temporary", nullptr, 1, Clicked);
    PCtl l = Label_Create(p, "Temporary\rtwo", nullptr, lsBoxed, laCentre);
    ASSERT_TRUE(b && l);
    DestroyCtl(p, b);
    DestroyCtl(p, l);
    EXPECT_EQ(platform::mem::MemAvail(), before);
}

}  // namespace
}  // namespace kemra
