#include "shell/controls/InpLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "platform/Script.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/CtlTestSupport.h"
#include "shell/graphics/Ini.h"

namespace kemra {
namespace {

using namespace platform::literals;
namespace bios = platform::bios;
namespace mouse = platform::mouse;

struct Seen {
    PCtl Line = nullptr, Second = nullptr, Btn = nullptr;
    int Clicks = 0;
    std::vector<std::string> Filtered;
};
Seen& S() {
    static Seen s;
    return s;
}

TInpLineData& D(PCtl c) { return KindOf<TInpLineData>(c); }

// Two input lines, "abc def" at (10, 10) - (200, 30) of the client area and an empty one below it,
// and a button below them that is the window's default; the first line has the focus.
class Inp : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        S() = Seen{};
        testing::Prog().Init = [](PProg me) {
            // Tab runs in the order of creation.
            S().Line = InpLine_Create(me, "abc def", nullptr);
            S().Second = InpLine_Create(me, "", nullptr);
            S().Btn = Button_Create(me, "OK", nullptr, 0, [](PProg, PCtl) { ++S().Clicks; });
            me->DefCtl = S().Btn;
            me->FocusCtl = S().Line;
        };
        testing::Prog().Paint = [](PProg) {
            InpLine_Paint(S().Line, 10, 10, 200);
            InpLine_Paint(S().Second, 10, 40, 200);
            Button_Paint(S().Btn, 10, 80, 100);
        };
    }
    void TearDown() override {
        bios::SetShiftFlags(0);
        testing::Controls::TearDown();
    }
    // A key as the event loop hands it on: to the program, then to the focused control.
    static void Key(char key, char ext = 0, uint16_t shift = 0) {
        bios::SetShiftFlags(shift);
        DispatchKey(key, ext, shift);
        bios::SetShiftFlags(0);
    }
    // A line's text, cursor and selection as "text|pos[a-b]".
    static std::string State(PCtl c) {
        const TInpLineData& d = D(c);
        std::string s = InpLine_GetText(c) + "|" + std::to_string(d.CurPos);
        if (d.SelActive) s += "[" + std::to_string(d.SelStart) + "-" + std::to_string(d.SelEnd) + "]";
        return s;
    }
    static void Reset(PCtl c, const std::string& text, int pos) {
        InpLine_SetText(c, text);
        D(c).CurPos = uint16_t(pos);
        InpLine_Draw(c);
    }
};

constexpr char kHome = 71, kLeft = 75, kRight = 77, kEnd = 79, kDel = 83, kIns = 82, kCtrlLeft = 115, kCtrlRight = 116,
               kCtrlIns = char(146);
constexpr uint16_t kShift = bios::kLeftShift;

TEST_F(Inp, KeysMoveTheCursorEditAndSelect) {
    Open();
    PCtl c = S().Line;
    ASSERT_EQ(c->Owner->FocusCtl, c);
    struct Step {
        char key, ext;
        uint16_t shift;
    };
    struct Case {
        const char* name;
        int start;
        std::vector<Step> keys;
        const char* after;
    } cases[] = {
        {"Home", 7, {{0, kHome, 0}}, "abc def|0"},
        {"End", 2, {{0, kEnd, 0}}, "abc def|7"},
        {"Left stops at 0", 1, {{0, kLeft, 0}, {0, kLeft, 0}}, "abc def|0"},
        {"Right stops at the end", 6, {{0, kRight, 0}, {0, kRight, 0}}, "abc def|7"},
        {"Ctrl+Left to the space", 7, {{0, kCtrlLeft, 0}}, "abc def|3"},
        {"Ctrl+Right to the space", 0, {{0, kCtrlRight, 0}}, "abc def|3"},
        {"Ctrl+Right from a space moves on", 3, {{0, kCtrlRight, 0}}, "abc def|7"},
        {"Shift+Left twice", 7, {{0, kLeft, kShift}, {0, kLeft, kShift}}, "abc def|5[5-7]"},
        {"Shift+Left then Shift+Right", 7, {{0, kLeft, kShift}, {0, kRight, kShift}}, "abc def|7"},
        {"Shift+Home", 4, {{0, kHome, kShift}}, "abc def|0[0-4]"},
        {"Shift+End", 4, {{0, kEnd, kShift}}, "abc def|7[4-7]"},
        {"Shift+End, then End drops it", 4, {{0, kEnd, kShift}, {0, kHome, 0}}, "abc def|0"},
        {"Shift+Right past the anchor",
         2,
         {{0, kLeft, kShift}, {0, kRight, kShift}, {0, kRight, kShift}},
         "abc def|3[2-3]"},
        {"Del", 0, {{0, kDel, 0}}, "bc def|0"},
        {"Del at the end", 7, {{0, kDel, 0}}, "abc def|7"},
        {"Del of a selection", 7, {{0, kLeft, kShift}, {0, kLeft, kShift}, {0, kDel, 0}}, "abc d|5"},
        {"Backspace", 7, {{8, 0, 0}}, "abc de|6"},
        {"Backspace at 0", 0, {{8, 0, 0}}, "abc def|0"},
        {"Backspace of a selection", 4, {{0, kEnd, kShift}, {8, 0, 0}}, "abc |4"},
        {"typing inserts", 3, {{'x', 0, 0}, {'y', 0, 0}}, "abcxy def|5"},
        {"typing replaces the selection", 7, {{1, 0, 0}, {'z', 0, 0}}, "z|1"},
        {"Ctrl+A", 3, {{1, 0, 0}}, "abc def|3[0-7]"},
    };
    for (const Case& k : cases) {
        Reset(c, "abc def", k.start);
        for (const Step& s : k.keys) Key(s.key, s.ext, s.shift);
        EXPECT_EQ(State(c), k.after) << k.name;
    }
}

TEST_F(Inp, TheClipboardKeysGoThroughClipbrdTxt) {
    Open();
    PCtl c = S().Line;
    struct Case {
        const char* name;
        int start;
        std::vector<std::pair<char, char>> select;  // Shift+ extended keys before the clipboard key
        char key, ext;
        uint16_t shift;
        const char* after;
        const char* clipboard;  // nullptr: left as it was ("old")
    } cases[] = {
        {"Ctrl+C of the middle", 1, {{0, kRight}, {0, kRight}}, 3, 0, 0, "abc def|3[1-3]", "bc\r\n"},
        {"Ctrl+Ins from the start", 0, {{0, kRight}}, 0, kCtrlIns, 0, "abc def|1[0-1]", "a\r\n"},
        {"Ctrl+X", 7, {{0, kLeft}}, 24, 0, 0, "abc de|6", "f\r\n"},
        {"Shift+Del", 0, {{0, kEnd}}, 0, kDel, kShift, "|0", "abc def\r\n"},
        {"Ctrl+V", 3, {}, 22, 0, 0, "abcold def|6", nullptr},
        {"Shift+Ins over a selection", 0, {{0, kEnd}}, 0, kIns, kShift, "old|3", nullptr},
        {"Ctrl+C without a selection", 2, {}, 3, 0, 0, "abc def|2", nullptr},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(platform::dos::WriteFileAtomic("clipbrd.txt", "old\r\nsecond line\r\n"));
        Reset(c, "abc def", k.start);
        for (auto [key, ext] : k.select) Key(key, ext, kShift);
        Key(k.key, k.ext, k.shift);
        EXPECT_EQ(State(c), k.after) << k.name;
        EXPECT_EQ(drive.read("clipbrd.txt"), k.clipboard ? k.clipboard : "old\r\nsecond line\r\n") << k.name;
    }
    // No clipboard file: a paste inserts nothing.
    platform::dos::EraseFile("clipbrd.txt");
    Reset(c, "abc", 3);
    Key(22);
    EXPECT_EQ(State(c), "abc|3");
}

TEST_F(Inp, ALongTypeOrPasteIsCutAtTheLimitAndControlCharactersStayOut) {
    Open();
    PCtl c = S().Line;
    const std::string full(250, 'a');
    // A paste of ten characters into 250 at the start: five go in, the old tail stays whole.
    ASSERT_TRUE(platform::dos::WriteFileAtomic("clipbrd.txt", "0123456789\r\n"));
    Reset(c, full + "END!!", 0);
    ASSERT_EQ(InpLine_GetText(c).size(), 255u);
    Reset(c, full, 0);
    Key(22);
    EXPECT_EQ(InpLine_GetText(c), "01234" + full);
    EXPECT_EQ(D(c).CurPos, 5);
    // A full line takes no more typing, and its record's length stays 255.
    Key('x');
    EXPECT_EQ(InpLine_GetText(c).size(), 255u);
    EXPECT_EQ(D(c).Text[0], 255);
    // A text set longer than the limit is cut.
    InpLine_SetText(c, std::string(400, 'b'));
    EXPECT_EQ(InpLine_GetText(c), std::string(255, 'b'));
    // Control characters of the clipboard (tab, bell, escape, NUL) never enter the text.
    using std::string_literals::operator""s;
    ASSERT_TRUE(platform::dos::WriteFileAtomic("clipbrd.txt", "a\tb\ac\x1b\0d\r\nnext"s));
    Reset(c, "", 0);
    Key(22);
    EXPECT_EQ(InpLine_GetText(c), "abcd");
}

TEST_F(Inp, TheFilterDecidesWhatGoesInAndTakesEnterAndEsc) {
    Open();
    PCtl c = S().Line;
    // With the default filter Enter is not the line's: the default button gets it.
    Reset(c, "", 0);
    Key(13);
    EXPECT_EQ(S().Clicks, 1);
    SetFocusCtl(c->Owner, c);
    InpLine_SetOnChar(c, [](PProg, PCtl, std::string_view k) -> std::string {
        S().Filtered.emplace_back(k);
        if (k == "x") return "";
        if (k == "w") return "ww";
        return std::string(k);
    });
    for (char k : {'a', 'x', 'w', 'b'}) Key(k);
    EXPECT_EQ(State(c), "awwb|4");
    Key(13);
    Key(27);
    EXPECT_EQ(S().Clicks, 1);
    EXPECT_EQ(S().Filtered, (std::vector<std::string>{"a", "x", "w", "b", "\r", "\x1b"}));
}

TEST_F(Inp, TabStepsBetweenControlsAndTypingFollowsTheFocus) {
    PProg p = Open();
    ASSERT_EQ(p->FocusCtl, S().Line);
    Key('1');
    Key(9);
    EXPECT_EQ(p->FocusCtl, S().Second);
    Key('2');
    Key(9);
    EXPECT_EQ(p->FocusCtl, S().Btn);
    Key(0, 15, kShift);  // Shift+Tab
    Key(0, 15, kShift);
    EXPECT_EQ(p->FocusCtl, S().Line);
    Key('3');
    EXPECT_EQ(InpLine_GetText(S().Line), "abc def13");
    EXPECT_EQ(InpLine_GetText(S().Second), "2");
}

TEST_F(Inp, TheDrawnLineShowsFrameSelectionCursorAndArrows) {
    PProg p = Open();
    PCtl c = S().Line;
    const TRect r = c->Rect;
    EXPECT_EQ(r.Y2 - r.Y1, 20);
    EXPECT_EQ(Px(r.X1, r.Y1 + 10), EditDarker);
    EXPECT_EQ(Px(r.X1 + 1, r.Y1 + 10), EditDark);
    EXPECT_EQ(Px(r.X2 - 5, r.Y1 + 2), EditBG);
    // The focused cursor after the text in EditFont; no arrows while it all fits.
    SetFont(DefaultFont);
    const int textLeft = r.X1 + InpArrowWidth + 2, caret = textLeft + TextWidth("abc def");
    EXPECT_EQ(Px(caret, r.Y1 + 10), EditFont);
    EXPECT_EQ(D(c).Overflow, 0);
    // A focused selection is a bar of EditSel (its top row has no glyph on it).
    Key(0, kHome, kShift);
    const int selLeft = textLeft;
    EXPECT_EQ(Px(selLeft + 3, r.Y1 + 3), EditSel);
    EXPECT_EQ(Px(caret - 2, r.Y1 + 3), EditSel);
    EXPECT_EQ(Px(caret + 3, r.Y1 + 3), EditBG);
    // Without the focus the selection is only outlined.
    SetFocusCtl(p, S().Second);
    EXPECT_EQ(Px(selLeft + 3, r.Y1 + 3), EditSel);
    EXPECT_EQ(Px(selLeft, r.Y1 + 10), EditSel);
    EXPECT_EQ(Px(caret, r.Y1 + 10), EditSel);
    int inside = 0;
    for (int y = r.Y1 + 5; y <= r.Y2 - 3; ++y)
        for (int x = selLeft + 1; x < caret; ++x) inside += Px(x, y) == EditSel;
    EXPECT_EQ(inside, 0);
    // A long text scrolls: the left arrow's skin piece shows once the start is out of view.
    InpLine_SetText(c, std::string(60, 'm'));
    D(c).CurPos = 60;
    InpLine_Draw(c);
    ASSERT_EQ(D(c).Overflow, 1);
    EXPECT_GT(D(c).FirstVis, 1);
    EXPECT_EQ(D(c).LastVis, 60);
    const TImage* arrow = CtlSkin.InpLeft.P2;
    int checked = 0;
    for (int y = 0; y < ImageHeight(arrow); ++y)
        for (int x = 0; x < ImageWidth(arrow); ++x)
            if (uint8_t v = arrow->Row(y)[x]) {
                EXPECT_EQ(Px(r.X1 + 2 + x, r.Y1 + 2 + y), v) << x << "," << y;
                ++checked;
            }
    EXPECT_GT(checked, 5);
    // Disabled: the window colour inside, no cursor.
    c->Enabled = 0;
    InpLine_Draw(c);
    EXPECT_EQ(Px(r.X1, r.Y1 + 10), Disabled);
    EXPECT_EQ(Px(textLeft + 1, r.Y1 + 3), WindowBG);
}

TEST_F(Inp, BackspaceAndDelAtTheViewsEdgesOnlyScrollIt) {
    Open();
    PCtl c = S().Line;
    std::string text;
    for (int i = 0; i < 60; ++i) text += char('a' + i % 26);
    InpLine_SetText(c, text);
    D(c).CurPos = 60;
    InpLine_Draw(c);
    TInpLineData& d = D(c);
    const int first = d.FirstVis;
    ASSERT_GT(first, 6);
    // The cursor at the first visible character: Backspace scrolls five, a second one deletes.
    d.CurPos = uint16_t(first - 1);
    Key(8);
    EXPECT_EQ(InpLine_GetText(c), text);
    EXPECT_LT(d.FirstVis, first);
    Key(8);
    EXPECT_EQ(InpLine_GetText(c).size(), 59u);
    // The cursor at the last visible character of an overflowing text: Del only scrolls.
    Reset(c, text, 0);
    ASSERT_EQ(d.Overflow, 1);
    ASSERT_LT(d.LastVis, 60);
    d.CurPos = d.LastVis;
    const int last = d.LastVis;
    Key(0, kDel);
    EXPECT_EQ(InpLine_GetText(c), text);
    EXPECT_GT(d.LastVis, last);
}

TEST_F(Inp, ThePointerPlacesTheCursorAndDragsASelection) {
    Open();
    PCtl c = S().Line;
    SetFont(DefaultFont);
    const int textLeft = c->Rect.X1 + InpArrowWidth + 2, y = c->Rect.Y1 + 10;
    // A press just right of gap 2 puts the cursor there.
    Press(textLeft + TextWidth("ab") + 1, y);
    EXPECT_EQ(State(c), "abc def|2");
    // Held and moved right by the width of "c d": the selection spans the drag.
    static int dx;
    dx = TextWidth("abc d") - TextWidth("ab");
    static bool moved;
    moved = false;  // again at each run of the test
    testing::Prog().Idle = [](PProg) {
        if (TrackedCtl == S().Line && MouseButtons() && !moved) {
            moved = true;
            mouse::InputMotion(dx, 7);  // the pointer keeps the press's row
        }
        return false;
    };
    Press(textLeft + TextWidth("ab") + 1, y);
    EXPECT_EQ(State(c), "abc def|5[2-5]");
    EXPECT_EQ(MouseY, y);
    EXPECT_EQ(KernelCursors[crDefault] == nullptr || CursorImage == KernelCursors[crDefault], true);
}

TEST_F(Inp, HoldingAnArrowScrollsTheViewUntilTheRelease) {
    Open();
    PCtl c = S().Line;
    InpLine_SetText(c, std::string(80, 'n'));
    D(c).CurPos = 0;
    InpLine_Draw(c);
    TInpLineData& d = D(c);
    ASSERT_EQ(d.Overflow, 1);
    const int last = d.LastVis;
    // Held on the right arrow for twelve idle steps (a tick each), then released.
    static int held;
    held = 0;  // again at each run of the test
    testing::Prog().Idle = [](PProg) {
        if (TrackedCtl == S().Line && MouseButtons() && ++held == 12) mouse::InputButtons(0);
        return false;
    };
    MouseX = int16_t(c->Rect.X2 - 2);
    MouseY = int16_t(c->Rect.Y1 + 10);
    mouse::InputButtons(mouse::kLeft);
    for (int pass = 0; pass < 50 && (pass == 0 || MouseButtons()); ++pass) EventLoopPass();
    EXPECT_GT(d.LastVis, last + 5);
    EXPECT_EQ(d.CurPos, d.LastVis);
    EXPECT_EQ(d.RightArrowDown, 0);
    // The arrow pressed kept the pointer where it was.
    EXPECT_EQ(MouseX, c->Rect.X2 - 2);
}

TEST_F(Inp, WithSelectAllOnFocusTheFocusSelectsTheText) {
    PProg p = Open();
    InpLine_SetText(S().Second, "second");
    InpLineSelectAllOnFocus = false;
    SetFocusCtl(p, S().Second);
    EXPECT_EQ(State(S().Second), "second|6");
    SetFocusCtl(p, S().Line);
    InpLineSelectAllOnFocus = true;
    SetFocusCtl(p, S().Second);
    InpLineSelectAllOnFocus = false;
    EXPECT_EQ(State(S().Second), "second|6[0-6]");
}

TEST_F(Inp, TheSecondaryButtonOpensTheEditMenu) {
    ASSERT_TRUE(platform::dos::WriteFileAtomic("clipbrd.txt", "xyz\r\n"));
    Open();
    PCtl c = S().Line;
    PMenuItem m = D(c).EditMenu;
    std::vector<std::string> captions;
    for (PMenuItem it = m->Items; it; it = it->Next) captions.push_back(PStr(it->Caption));
    EXPECT_EQ(captions, (std::vector<std::string>{"Вирiзати"_cp866.str(), "Зкопiювати"_cp866.str(),
                                                  "Вставити"_cp866.str(), "", "Видiлити все"_cp866.str()}));
    EXPECT_EQ(m->Items->Next->Next->Enabled, 1);  // clipbrd.txt was there at creation
    // A right click, then a click on "Видiлити все" (the fifth item, 70 pixels below the top).
    ChooseFromPopup(c->Rect.X1 + 30, c->Rect.Y1 + 10, 20, 75, [] { return D(S().Line).SelActive != 0; });
    EXPECT_EQ(State(c), "abc def|7[0-7]");
    // The menu's items act on the line: Cut through its click procedure.
    m->Items->OnClick(c->Owner, m->Items);
    EXPECT_EQ(State(c), "|0");
    EXPECT_EQ(drive.read("clipbrd.txt"), "abc def\r\n");
}

TEST_F(Inp, WithoutAClipboardFileThePasteItemIsOffButCtrlVPastes) {
    PProg p = Open();
    PCtl c = S().Line;
    EXPECT_EQ(D(c).EditMenu->Items->Next->Next->Enabled, 0);
    ASSERT_TRUE(platform::dos::WriteFileAtomic("clipbrd.txt", "!\r\n"));
    Key(22);
    EXPECT_EQ(InpLine_GetText(c), "abc def!");
    (void)p;
}

TEST_F(Inp, TheCursorBlinksAtTheSetPeriodOrStaysSteady) {
    struct Case {
        int period;
        bool blinks;
    } cases[] = {{5, true}, {0, false}};
    for (const Case& k : cases) {
        SetFileSection("kemra.ini", "Controls");
        SetInt("CursorBlinkPeriod", k.period);
        Open();
        PCtl c = S().Line;
        static std::vector<uint8_t> seen;
        seen.clear();
        testing::Prog().Idle = [](PProg) {
            seen.push_back(D(S().Line).CursorColour);
            return seen.size() > 30;
        };
        Wait();
        bool changed = false;
        for (uint8_t v : seen) changed |= v != seen.front();
        EXPECT_EQ(changed, k.blinks) << k.period;
        (void)c;
        CloseAllPrograms();
        testing::Prog().Idle = nullptr;
    }
}

TEST_F(Inp, TheWheelScrollsTheView) {
    Open();
    PCtl c = S().Line;
    InpLine_SetText(c, std::string(60, 'w'));
    D(c).CurPos = 0;
    InpLine_Draw(c);
    TInpLineData& d = D(c);
    const int last = d.LastVis;
    ASSERT_LT(last, 60);
    c->OnWheel(c, 3);
    EXPECT_EQ(d.CurPos, last + 3);
    c->OnWheel(c, 100);
    EXPECT_EQ(d.LastVis, 60);
    const int first = d.FirstVis;
    c->OnWheel(c, -2);
    EXPECT_EQ(d.FirstVis, first - 2);
    EXPECT_EQ(d.CurPos, first - 3);
}

// A scripted session: Ukrainian typed through UA.KBD reaches the line in code page 866 and leaves
// through Ctrl+A and Ctrl+C in clipbrd.txt.
TEST_F(Inp, UkrainianTypedThroughTheLayoutReachesTheClipboardFile) {
    ASSERT_TRUE(AddKeybLayout("UA", testing::ReadFileBytes(std::string(std::getenv("KEMRA_RUN_TREE")) + "/UA.KBD")));
    Open();
    InpLine_SetText(S().Line, "");
    RegisterKernelScriptCommands();
    std::string error;
    ASSERT_TRUE(
        platform::script::LoadText("layout 1\ntype Привіт, світе! Їжак і єнот\ntick 2\nkey Ctrl+A\n"
                                   "key Ctrl+C\ntick 2\n",
                                   error, "t.txt"))
        << error;
    ASSERT_TRUE(platform::script::Start(error)) << error;
    for (int pass = 0; pass < 400 && EventLoopPass(); ++pass) {}
    EXPECT_TRUE(platform::script::RunError().empty()) << platform::script::RunError();
    const std::string typed = "Привiт, свiте! Їжак i єнот"_cp866.str();
    EXPECT_EQ(InpLine_GetText(S().Line), typed);
    EXPECT_EQ(drive.read("clipbrd.txt"), typed + "\r\n");
}

TEST_F(Inp, DestroyingALineGivesItsMemoryAndTimerBack) {
    PProg p = Open();
    const int32_t before = platform::mem::MemAvail();
    PCtl c = InpLine_Create(p, "temporary", nullptr);
    ASSERT_TRUE(c);
    DestroyCtl(p, c);
    EXPECT_EQ(platform::mem::MemAvail(), before);
}

}  // namespace
}  // namespace kemra
