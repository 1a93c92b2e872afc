#include "shell/controls/Controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Bios.h"
#include "platform/MouseDriver.h"
#include "shell/controls/CtlSkins.h"
#include "shell/controls/CtlTestSupport.h"

namespace kemra {
namespace {

namespace bios = platform::bios;
namespace mouse = platform::mouse;

// A test kind: its record counts the draws, and its destroy frees the record.
struct TTestKind {
    int Draws = 0;
    bool* Destroyed = nullptr;
};

void TestKindDraw(PCtl c) { ++KindOf<TTestKind>(c).Draws; }

void TestKindDestroy(PCtl c) {
    if (KindOf<TTestKind>(c).Destroyed) *KindOf<TTestKind>(c).Destroyed = true;
    FreeKindData<TTestKind>(c);
}

PCtl TestKind_Create(PProg me) {
    PCtl c = CreateKindCtl<TTestKind>(me, "TestKind_Create");
    if (c) c->OnDestroy = TestKindDestroy;
    return c;
}

// What the test program records: its controls and what its paint box and idle step saw.
struct Recorded {
    PCtl Ctl = nullptr, Box = nullptr;
    std::vector<std::string> Calls;
    bool (*Idle)(PProg) = nullptr;  // the idle step's own work; true ends the wait
};
Recorded& Rec() {
    static Recorded r;
    return r;
}

class Ctls : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        Rec() = Recorded{};
        testing::Prog().Init = [](PProg me) {
            Rec().Ctl = TestKind_Create(me);
            ReassignPStr("Line one\rLine two", Rec().Ctl->Hint);
            Rec().Box = PaintBox_Create(me, 1);
        };
        testing::Prog().Paint = [](PProg) {
            if (Rec().Box) PaintBox_Paint(Rec().Box, 100, 20, 199, 89);
            if (Rec().Ctl) PlaceCtl(Rec().Ctl, 10, 10, 59, 29);
        };
        testing::Prog().Idle = [](PProg p) { return Rec().Idle && Rec().Idle(p); };
    }
};

TEST_F(Ctls, EverySkinPictureAndCursorLoadsWithoutAFailureLine) {
    EXPECT_EQ(LogText().find("ERROR  Pic"), std::string::npos) << LogText();
    // The metrics the kinds lay themselves out by.
    EXPECT_EQ(InpArrowWidth, 8);
    EXPECT_EQ(MinThumbLength, 4 + 4 + 7 + 1);
    EXPECT_EQ(TrackHalfWidth, 5);
    EXPECT_EQ(SpinArrowWidth, 13);
    EXPECT_EQ(SpinDragWidth, 8);
    EXPECT_EQ(TabLineHeight, 4);
    EXPECT_TRUE(ButtonSkin && ButtonMiddleSkin && ThumbGripSkin && ThumbEndSkin && TabSkin);
    // Sizes of the pieces the kinds' geometry relies on.
    struct Size {
        const TImageSet* set;
        int w, h;
    } sizes[] = {
        {&CtlSkin.Button2L, 4, 21}, {&CtlSkin.ButtonC, 4, 21},  {&CtlSkin.Check, 16, 16}, {&CtlSkin.Radio, 16, 16},
        {&CtlSkin.ScrUp, 16, 15},   {&CtlSkin.ScrLeft, 15, 16}, {&CtlSkin.ScrVer, 16, 1}, {&CtlSkin.ScrHor, 1, 16},
        {&CtlSkin.Track, 11, 21},   {&CtlSkin.SpinUp, 13, 11},  {&CtlSkin.TabL, 4, 19},   {&CtlSkin.SplLeft, 5, 9},
    };
    for (const Size& s : sizes)
        for (const TImage* p : {s.set->P0, s.set->P1, s.set->P2, s.set->P3}) {
            EXPECT_EQ(ImageWidth(p), s.w);
            EXPECT_EQ(ImageHeight(p), s.h);
        }
    for (PImage c : ScrollCursors) {
        ASSERT_NE(c, nullptr);
        EXPECT_GT(c->Width, 10);
        EXPECT_GT(c->Height, 10);
    }
    // The six shared button pictures.
    for (const char* f : {"pic\\b_ok.bmp", "pic\\b_apply.bmp", "pic\\b_cancel.bmp", "pic\\b_cut.bmp", "pic\\b_copy.bmp",
                          "pic\\b_paste.bmp"}) {
        PImage img = LoadPicRes(f);
        ASSERT_NE(img, nullptr) << f;
        EXPECT_EQ(img->Width, 16) << f;
        EXPECT_EQ(img->Height, 16) << f;
        FreeRes(f);
    }
    EXPECT_EQ(LogText().find("ERROR  Pic"), std::string::npos) << LogText();
}

TEST_F(Ctls, WithoutASkinFolderTheKindsFallBackAndTheHeapComesBack) {
    FreeCtlSkin();
    // The first load added the [Controls] keys to kemra.ini; what the skin took is back.
    const int32_t freed = platform::mem::MemAvail();
    SkinDir = "noskin\\";
    CursorsDir = "nocursors\\";
    LoadCtlSkin();
    EXPECT_FALSE(ButtonSkin || ButtonMiddleSkin || ThumbGripSkin || ThumbEndSkin || TabSkin);
    EXPECT_EQ(TabLineHeight, 4);
    EXPECT_EQ(ImageWidth(CtlSkin.Check.P1), 1);
    EXPECT_EQ(ImageHeight(CtlSkin.TabL.P3), 1);
    FreeCtlSkin();
    EXPECT_EQ(platform::mem::MemAvail(), freed);
    LoadCtlSkin();  // for the fixture's own teardown
}

TEST_F(Ctls, PiecesArePickedByPressedAndEnabled) {
    // Three-piece files: normal, disabled (twice), pressed; four-piece ones give the fourth to
    // disabled + pressed.
    const TImageSet& three = CtlSkin.ScrUp;
    const TImageSet& four = CtlSkin.Check;
    EXPECT_EQ(three.P0, three.P1);
    EXPECT_NE(four.P0, four.P1);
    struct Case {
        bool pressed, enabled;
        int index;
    } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 3}};
    for (const Case& c : cases)
        for (const TImageSet* s : {&three, &four}) {
            const TImage* const byIndex[] = {s->P0, s->P1, s->P2, s->P3};
            EXPECT_EQ(SkinPiece(*s, c.pressed, c.enabled), byIndex[c.index]) << c.index;
        }
}

TEST_F(Ctls, TheControlsSettingsAreReadWithTheirDefaults) {
    struct Case {
        const char* ini;
        bool selectAll, arrowsRemoveSel;
    } cases[] = {
        {"", false, true},
        {"[Controls]\r\nInpLineSelectAllOnFocus=True\r\nInpLineArrowsRemoveSel=False\r\n", true, false},
    };
    for (const Case& c : cases) {
        Ini::LoadText("kemra.ini", c.ini);
        FreeCtlSkin();
        LoadCtlSkin();
        EXPECT_EQ(InpLineSelectAllOnFocus, c.selectAll) << c.ini;
        EXPECT_EQ(InpLineArrowsRemoveSel, c.arrowsRemoveSel) << c.ini;
    }
    // A missing key is written with its default.
    Ini::LoadText("kemra.ini", "");
    FreeCtlSkin();
    LoadCtlSkin();
    SetFileSection("kemra.ini", "Controls");
    IniUpCase = false;
    EXPECT_EQ(GetStr("InpLineArrowsRemoveSel", "?"), "True");
    IniUpCase = true;
}

TEST_F(Ctls, AControlIsCreatedFocusedRingedAndDestroyed) {
    PProg p = Open();
    ASSERT_NE(p, nullptr);
    PCtl c = Rec().Ctl;
    // Defaults of the common record; the box was created last, but takes no focus, so the kernel
    // re-picked the test control.
    EXPECT_TRUE(c->Enabled && c->Visible && c->AutoRedraw && c->Exposed);
    EXPECT_EQ(c->Owner, p);
    EXPECT_EQ(c->FocusTarget, c);
    EXPECT_EQ(c->Master, nullptr);
    ASSERT_NE(c->KindData, nullptr);
    EXPECT_EQ(p->FocusCtl, c);
    EXPECT_EQ(Rec().Box->FocusTarget, nullptr);
    EXPECT_EQ(Rec().Box->Enabled, 0);
    // Placed from client coordinates.
    EXPECT_EQ(c->Rect.X1, p->ClientRect.X1 + 10);
    EXPECT_EQ(c->Rect.Y2, p->ClientRect.Y1 + 29);

    // The focus ring: Accent inside, Accent2 outside; gone again with the focus.
    const int x = c->Rect.X1, y = c->Rect.Y1 + 5;
    const uint8_t under = Px(x - 3, y);
    c->OnFocus(c, true);
    EXPECT_EQ(Px(x - 1, y), Accent);
    EXPECT_EQ(Px(x - 2, y), Accent2);
    c->OnFocus(c, false);
    EXPECT_EQ(Px(x - 1, y), under);
    EXPECT_EQ(Px(x - 2, y), under);

    // The redraw after Visible changed: drawn when visible, erased when not.
    RedrawCtl(c, TestKindDraw);
    EXPECT_EQ(KindOf<TTestKind>(c).Draws, 1);
    c->Visible = 0;
    Bar(c->Rect.X1, c->Rect.Y1, c->Rect.X2, c->Rect.Y2, 4);
    RedrawCtl(c, TestKindDraw);
    EXPECT_EQ(KindOf<TTestKind>(c).Draws, 1);
    EXPECT_EQ(Px(c->Rect.X1 + 3, c->Rect.Y1 + 3), under);

    // Destroyed: its kind record and its hint are freed, the program's fields forget it.
    bool destroyed = false;
    KindOf<TTestKind>(c).Destroyed = &destroyed;
    const int32_t before = platform::mem::MemAvail();
    DestroyCtl(p, c);
    Rec().Ctl = nullptr;
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(p->FocusCtl, nullptr);
    EXPECT_GT(platform::mem::MemAvail(), before + int32_t(sizeof(TTestKind)));
}

TEST_F(Ctls, SettersDrawOnlyUnderTheSetterRule) {
    PProg p = Open();
    PCtl c = Rec().Ctl;
    struct Case {
        bool inOnInit, autoRedraw, exposed, fullRedraw, visible, draws;
    } cases[] = {
        {false, true, true, false, true, true},   {true, true, true, false, true, false},
        {false, false, true, false, true, false}, {false, true, false, false, true, false},
        {false, true, false, true, true, true},   {false, true, true, false, false, false},
    };
    for (const Case& k : cases) {
        InOnInit = k.inOnInit;
        c->AutoRedraw = k.autoRedraw;
        c->Exposed = k.exposed;
        FullRedraw = k.fullRedraw;
        c->Visible = k.visible;
        const int before = KindOf<TTestKind>(c).Draws;
        SetterRedraw(c, TestKindDraw);
        EXPECT_EQ(KindOf<TTestKind>(c).Draws - before, k.draws ? 1 : 0)
            << k.inOnInit << k.autoRedraw << k.exposed << k.fullRedraw << k.visible;
    }
    InOnInit = FullRedraw = false;
    (void)p;
}

void RecordDown(PProg, PCtl, int16_t X, int16_t Y) {
    Rec().Calls.push_back("down " + std::to_string(X) + " " + std::to_string(Y));
}
void RecordUp(PProg, PCtl, int16_t X, int16_t Y) {
    Rec().Calls.push_back("up " + std::to_string(X) + " " + std::to_string(Y));
}

TEST_F(Ctls, APaintBoxIsFramedAndReportsPressAndReleaseInsideIt) {
    PProg p = Open();
    PCtl box = Rec().Box;
    const TRect r = box->Rect;
    EXPECT_EQ(r.X1, p->ClientRect.X1 + 100);
    EXPECT_EQ(Px(r.X1, r.Y1 + 10), Static);
    EXPECT_EQ(Px(r.X1 + 1, r.Y1 + 10), WindowBG);
    EXPECT_EQ(Px(r.X1 + 2, r.Y1 + 10), Disabled);
    EXPECT_EQ(Px(r.X2 - 2, r.Y2 - 2), Disabled);
    KindOf<TPaintBoxData>(box).OnDown = RecordDown;
    KindOf<TPaintBoxData>(box).OnUp = RecordUp;

    // A press whose OnDown may push the pointer on by some pixels before the release.
    auto press = [&](int x, int y, int moveAfterDown) {
        Rec().Calls.clear();
        static int move;
        move = moveAfterDown;
        KindOf<TPaintBoxData>(box).OnDown = [](PProg o, PCtl c, int16_t X, int16_t Y) {
            RecordDown(o, c, X, Y);
            if (move) mouse::InputMotion(move, 0);
        };
        Press(x, y);
        return Rec().Calls;
    };
    // Disabled, as created: the press is swallowed.
    EXPECT_TRUE(press(r.X1 + 5, r.Y1 + 7, 0).empty());
    box->Enabled = 1;
    EXPECT_EQ(press(r.X1 + 5, r.Y1 + 7, 0), (std::vector<std::string>{"down 5 7", "up 5 7"}));
    // Released outside: the press only.
    EXPECT_EQ(press(r.X1 + 5, r.Y1 + 7, 300), (std::vector<std::string>{"down 5 7"}));
    EXPECT_EQ(TrackedCtl, box);
}

// The hint box's left outline column, beside the resting pointer (the fixture has no cursor image:
// one pixel, so the box starts two pixels right of the hot spot).
bool HintAt(int x, int y) { return platform::vesa::Framebuffer()[std::size_t(y) * ScreenWidth + x] == Static; }

TEST_F(Ctls, AHintComesAfterItsDelayStaysThroughDrawingUnderItAndGoesAfterHideTime) {
    PProg p = Open();
    PCtl c = Rec().Ctl;
    MouseX = int16_t(c->Rect.X1 + 5);
    MouseY = int16_t(c->Rect.Y1 + 5);
    static uint32_t start, shownAt, goneAt;
    static int hx, hy, asked;
    asked = 0;
    c->OnHint = [](PCtl) { ++asked; };
    hx = MouseX + 2;
    hy = MouseY + 5;
    start = Now();
    shownAt = goneAt = 0;
    ASSERT_FALSE(HintAt(hx, hy));
    Rec().Idle = [](PProg) {
        const bool up = HintAt(hx, hy);
        if (up && !shownAt) {
            shownAt = Now();
            // An idle step drawing under the box keeps to the rules; the box survives it.
            HideMouseXY(hx - 10, hy - 10, hx + 20, hy + 40);
            Bar(hx - 10, hy - 10, hx + 20, hy + 40, 4);
            ShowMouse();
        }
        if (!up && shownAt && !goneAt) goneAt = Now();
        return Now() - start > 150;
    };
    Wait();
    // Shown after more than ShowTime ticks of rest, gone after more than HideTime.
    EXPECT_GE(shownAt - start, 19u);
    EXPECT_LE(shownAt - start, 21u);
    EXPECT_GE(goneAt - shownAt, 72u);
    EXPECT_LE(goneAt - shownAt, 75u);
    // What was drawn under it is there now; the hint came once for the rest.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Px(hx - 5, hy), 4);
    EXPECT_EQ(Px(hx + 1, hy + 20), 4);
    (void)p;
}

TEST_F(Ctls, AHintIsSizedByItsLinesAndKeptOnTheScreen) {
    Open();
    static int stop;
    // Two lines with a shadow of 3: 12 + 18 + 3 rows; the outline's last row is the 30th.
    struct Case {
        int mouseX, mouseY;
        bool right;  // the box opens right of the pointer
    } cases[] = {{200, 300, true}, {MaxX - 4, 300, false}};
    for (const Case& k : cases) {
        stop = 0;
        MouseX = int16_t(k.mouseX);
        MouseY = int16_t(k.mouseY);
        Bar(0, 0, MaxX, MaxY, 1);
        // Observed from inside the hint's own wait.
        static std::vector<uint8_t> seen;
        static int sx, sy1, sy2;
        const int w = [] {
            SetFont(DefaultFont);
            return std::max(TextWidth("Line one"), TextWidth("Line two")) + 6 + 3;
        }();
        sx = k.right ? k.mouseX + 2 : MaxX - w + 1;
        sy1 = k.right ? k.mouseY : k.mouseY + 1;  // near the edge: below the cursor image
        sy2 = sy1 + 29;
        seen.clear();
        Rec().Idle = [](PProg) {
            seen = {platform::vesa::Framebuffer()[std::size_t(sy1) * ScreenWidth + sx],
                    platform::vesa::Framebuffer()[std::size_t(sy2) * ScreenWidth + sx],
                    platform::vesa::Framebuffer()[std::size_t(sy2 + 1) * ScreenWidth + sx]};
            return ++stop > 5;
        };
        ShowHint("Line one\rLine two");
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[0], Static) << k.mouseX;
        EXPECT_EQ(seen[1], Static) << k.mouseX;
        EXPECT_EQ(seen[2], 1) << k.mouseX;
        bios::ClearKeys();
    }
}

TEST_F(Ctls, AHintHoldsTwentyFiveLinesAndSaysSoPastThem) {
    Open();
    static int stop;
    stop = 0;
    Rec().Idle = [](PProg) { return ++stop > 3; };
    std::string text = "0";
    for (int i = 1; i < 40; ++i) text += "\r" + std::to_string(i);
    MouseX = 10;
    MouseY = 10;
    ShowHint(text);
    bios::ClearKeys();
    EXPECT_TRUE(Logged("A hint holds 25 lines; the rest is not shown"));
    // On a 320 x 200 screen 25 lines do not fit either: the box keeps to the screen, and the screen
    // under it comes back whole.
    testing::OpenMode(0x13, 320, 200);
    SetRect(0, 0, MaxX, MaxY, PointerLimits);
    MouseX = 300;
    MouseY = 190;
    const std::vector<uint8_t> before = Snapshot();
    stop = 0;
    ShowHint(text);
    bios::ClearKeys();
    EXPECT_TRUE(Logged("The hint is taller than the screen; its last lines are not shown"));
    EXPECT_EQ(BeyondScreen(), 0);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Ctls, TextsAreFittedWithDots) {
    SetFont(DefaultFont);
    const std::string text = "Hello world";
    struct Case {
        int width;
        std::string want;
    } cases[] = {
        {TextWidth(text), text},   {TextWidth(text) + 40, text}, {TextWidth("Hel..."), "Hel..."},
        {TextWidth("..."), "..."}, {TextWidth("...") - 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FitText(text, c.width), c.want) << c.width;
    EXPECT_EQ(FitText("7", TextWidth("7")), "7");  // narrower than "..." yet it fits
    EXPECT_EQ(FitTextBold(text, TextWidthFixed("He...")), "He...");
    EXPECT_EQ(FitTextBold(text, TextWidthFixed("He...") + 1), "He...");
}

}  // namespace
}  // namespace kemra
