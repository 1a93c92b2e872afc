/*
 * Drives check boxes and radio buttons through simulated mouse and key input, then compares their
 * state, their notifications and the pixels on the screen. PressMoving plans the pointer's moves,
 * and the Idle handler plays them while the control is held and finally lets the button go. The
 * handlers, the Changed callback and the tests share one record, reached through S(). Many tables
 * run on the same controls from row to row, so a row's expected values depend on the rows before
 * it.
 */
#include "shell/controls/CheckBox.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/controls/CtlTestSupport.h"
#include "shell/controls/RadioButton.h"

namespace kemra {
namespace {

namespace mouse = platform::mouse;

struct Seen {
    PCtl Box = nullptr, A = nullptr, B = nullptr, C = nullptr;
    std::vector<PCtl> Changes;
    std::vector<int> ShownWhileHeld;  // the held control's Shown before each pointer move
    std::vector<int> Moves;           // vertical moves made one an idle step while a button is held
    // Null outside PressMoving, which keeps the Idle handler from acting on other presses.
    PCtl Held = nullptr;
};
Seen& S() {
    static Seen s;
    return s;
}

void Changed(PProg, PCtl Sender) { S().Changes.push_back(Sender); }

// The box and the radio buttons keep different records, so the control decides which type KindOf
// is asked for.
uint8_t ShownOf(PCtl c) { return c == S().Box ? KindOf<TCheckData>(c).Shown : KindOf<TRadioData>(c).Shown; }

// A check box at (10, 10); radio buttons A (checked) and B of group 1 at (10, 40) and (10, 60); C of
// group 2 (checked) at (150, 40).
class Ticks : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        // Starts each test with no control pointers or notifications left from the one before.
        S() = Seen{};
        testing::Prog().Init = [](PProg me) {
            S().Box = Check_Create(me, "Show hidden files", 0);
            S().A = Radio_Create(me, "Alpha", 1, 1);
            S().B = Radio_Create(me, "Beta", 0, 1);
            S().C = Radio_Create(me, "Gamma", 1, 2);
            Check_SetOnChange(S().Box, Changed);
            for (PCtl r : {S().A, S().B, S().C}) Radio_SetOnChange(r, Changed);
        };
        testing::Prog().Paint = [](PProg) {
            Check_Paint(S().Box, 10, 10);
            Radio_Paint(S().A, 10, 40);
            Radio_Paint(S().B, 10, 60);
            Radio_Paint(S().C, 150, 40);
        };
        // While a control is held: its Shown is noted, then the next planned move is made; after
        // the last one the button goes up.
        testing::Prog().Idle = [](PProg) {
            // Acts only while the planned control is the one being tracked and a button is down.
            if (TrackedCtl != S().Held || !S().Held || !MouseButtons()) return false;
            // With no moves left the button is released, which ends the press; a plain click has
            // an empty list and comes here at once.
            if (S().Moves.empty()) {
                mouse::InputButtons(0);
                return false;
            }
            // Noted before the move, so the first entry is the state right after the press and
            // each later one shows the effect of the move before it.
            S().ShownWhileHeld.push_back(ShownOf(S().Held));
            mouse::InputMotion(0, S().Moves.front());
            S().Moves.erase(S().Moves.begin());
            return false;
        };
    }
    // Presses the control, makes the moves while it is held and releases.
    static void PressMoving(PCtl c, std::vector<int> moves) {
        // The plan must be in place before PressHeld, since the idle steps run during that call.
        S().Held = c;
        S().Moves = std::move(moves);
        S().ShownWhileHeld.clear();
        PressHeld(c->Rect.X1 + 5, c->Rect.Y1 + 5);
        // A move left over would mean that tracking ended early and the case did not test what it
        // describes.
        EXPECT_TRUE(S().Moves.empty());
        S().Held = nullptr;
    }
};

TEST_F(Ticks, TheyArePlacedByTheirCaptionAndDrawTheirStatesPiece) {
    Open();
    PCtl box = S().Box;
    SetFont(DefaultFont);
    // Painted at Y = 10, and PlaceTickCtl adds 2. The height below is 16 - 2 = 14.
    EXPECT_EQ(box->Rect.Y1, S().Box->Owner->ClientRect.Y1 + 12);
    EXPECT_EQ(box->Rect.Y2 - box->Rect.Y1, 14);
    EXPECT_EQ(box->Rect.X2 - box->Rect.X1, TextWidth("Show hidden files") + 21);
    struct Case {
        const char* name;
        uint8_t shown, enabled;
    } cases[] = {{"unchecked", 0, 1}, {"disabled", 0, 0}, {"checked", 1, 1}, {"disabled checked", 1, 0}};
    for (PCtl c : {S().Box, S().B}) {
        const TImageSet& set = c == S().Box ? CtlSkin.Check : CtlSkin.Radio;
        // In the order of the cases, by Shown + 2 x Enabled: unchecked 0 + 2 is P2, disabled 0 is
        // P0, checked 1 + 2 is P3, disabled checked 1 is P1.
        const TImage* pieces[4] = {set.P2, set.P0, set.P3, set.P1};
        for (int k = 0; k < 4; ++k) {
            c->Enabled = cases[k].enabled;
            if (c == S().Box) KindOf<TCheckData>(c).Shown = cases[k].shown;
            else KindOf<TRadioData>(c).Shown = cases[k].shown;
            // Clears the previous case's tick and caption, whose pixels would otherwise be counted
            // again.
            DrawWinBG(c->Rect.X1, c->Rect.Y1, c->Rect.X2, c->Rect.Y2, false, false);
            if (c == S().Box) Check_Redraw(c);
            else Radio_Paint(c, 10, 60);
            // Compared with all four pieces, so a wrong piece fails and so do two pieces that look
            // alike.
            for (int j = 0; j < 4; ++j)
                EXPECT_EQ(ShowsImage(c->Rect.X1, c->Rect.Y1, pieces[j]), j == k) << cases[k].name << " as " << j;
            // The caption in Text, or TextDisabled.
            int text = 0, disabled = 0;
            for (int y = c->Rect.Y1; y <= c->Rect.Y2; ++y)
                for (int x = c->Rect.X1 + 21; x <= c->Rect.X2; ++x)
                    text += Px(x, y) == Text, disabled += Px(x, y) == TextDisabled;
            EXPECT_GT(cases[k].enabled ? text : disabled, 10) << cases[k].name;
        }
        c->Enabled = 1;
    }
}

TEST_F(Ticks, ACheckBoxTogglesOnAClickAndOnSpaceOnly) {
    Open();
    PCtl box = S().Box;
    // The rows continue from each other and changes is a running total. A move of 100 leaves the
    // box, which is 14 high: the third row shows 1 while held, falls back to 0 and adds no change.
    struct Case {
        const char* what;
        std::vector<int> moves;  // while held
        uint8_t checked;         // afterwards
        std::vector<int> shown;  // Shown before each move
        std::size_t changes;
    } cases[] = {
        {"click", {}, 1, {}, 1},
        {"click again", {}, 0, {}, 2},
        {"out and released", {100}, 0, {1}, 2},
        {"out and back in", {100, -100}, 1, {1, 0}, 3},
    };
    for (const Case& k : cases) {
        PressMoving(box, k.moves);
        EXPECT_EQ(Check_GetChecked(box), k.checked) << k.what;
        EXPECT_EQ(ShownOf(box), k.checked) << k.what;
        EXPECT_EQ(S().ShownWhileHeld, k.shown) << k.what;
        EXPECT_EQ(S().Changes.size(), k.changes) << k.what;
        // The tick as it is now.
        EXPECT_TRUE(ShowsImage(box->Rect.X1, box->Rect.Y1, k.checked ? CtlSkin.Check.P3 : CtlSkin.Check.P2)) << k.what;
    }
    PProg p = box->Owner;
    // Begins with the box checked and 3 changes counted. The first Space clears it (4), the next
    // two keys do nothing, and the last Space checks it again (5).
    struct Key {
        char key;
        uint8_t checked;
        std::size_t changes;
    } keys[] = {{' ', 0, 4}, {'x', 0, 4}, {13, 0, 4}, {' ', 1, 5}};
    for (const Key& k : keys) {
        p->FocusCtl = box;
        DispatchKey(k.key, 0, 0);
        EXPECT_EQ(Check_GetChecked(box), k.checked) << int(k.key);
        EXPECT_EQ(S().Changes.size(), k.changes) << int(k.key);
    }
    EXPECT_EQ(S().Changes.back(), box);
}

TEST_F(Ticks, ARadioButtonChecksItselfAndClearsOnlyItsOwnGroup) {
    Open();
    // The rows build on each other: A stays unchecked when released outside because B was checked
    // just before. B, being checked already, is expected to notify even when released outside.
    struct Case {
        const char* what;
        PCtl pressed;
        std::vector<int> moves;
        uint8_t a, b, c;  // checked afterwards
        bool change;      // OnChange of the pressed button
    } cases[] = {
        {"B clicked", S().B, {}, 0, 1, 1, true},
        {"A pressed, released outside", S().A, {100}, 0, 1, 1, false},
        {"checked B released outside", S().B, {100}, 0, 1, 1, true},
        {"A out and back in", S().A, {100, -100}, 1, 0, 1, true},
        {"C of the other group", S().C, {}, 1, 0, 1, true},
    };
    for (const Case& k : cases) {
        // Emptied for each row, so the count belongs to this press alone.
        S().Changes.clear();
        PressMoving(k.pressed, k.moves);
        EXPECT_EQ(Radio_GetChecked(S().A), k.a) << k.what;
        EXPECT_EQ(Radio_GetChecked(S().B), k.b) << k.what;
        EXPECT_EQ(Radio_GetChecked(S().C), k.c) << k.what;
        EXPECT_EQ(S().Changes.size(), k.change ? 1u : 0u) << k.what;
        if (k.change) EXPECT_EQ(S().Changes[0], k.pressed) << k.what;
        for (PCtl r : {S().A, S().B, S().C}) {
            EXPECT_EQ(ShownOf(r), Radio_GetChecked(r)) << k.what;
            EXPECT_TRUE(ShowsImage(r->Rect.X1, r->Rect.Y1, Radio_GetChecked(r) ? CtlSkin.Radio.P3 : CtlSkin.Radio.P2))
                << k.what;
        }
    }
    // Held outside, an unchecked button shows unchecked; inside it shows checked.
    PressMoving(S().B, {100, -100});
    // B was unchecked after the table: 1 is noted right after the press, 0 once the pointer has
    // gone outside. Coming back in then checks it.
    EXPECT_EQ(S().ShownWhileHeld, (std::vector<int>{1, 0}));
    // Space checks the focused button.
    PProg p = S().A->Owner;
    // B holds the check now, so Space on A has to move it and not merely keep it.
    p->FocusCtl = S().A;
    S().Changes.clear();
    DispatchKey(' ', 0, 0);
    EXPECT_EQ(Radio_GetChecked(S().A), 1);
    EXPECT_EQ(Radio_GetChecked(S().B), 0);
    EXPECT_EQ(S().Changes, (std::vector<PCtl>{S().A}));
    DispatchKey('a', 0, 0);
    EXPECT_EQ(S().Changes.size(), 1u);
}

TEST_F(Ticks, TheSameGroupInAnotherWindowIsAnotherGroup) {
    PProg p = Open();
    PProg other = p;
    // A second program with a radio button of group 1.
    RegBuiltIn("U", "", "", [](PProg me) {
        me->MinX = 100;
        me->MinY = 50;
        InitWindow(me, "Test", wbClose);
        Radio_Create(me, "Other", 1, 1);
        DrawWindow(me);
    });
    other = RunBuiltInInt("U", "", nullptr);
    ASSERT_NE(other, p);
    // Only A may lose its check: C is in group 2 of the same window, and the other program's
    // button has group number 1 but another owner.
    ClearRadioGroup(p, 1);
    EXPECT_EQ(Radio_GetChecked(S().A), 0);
    EXPECT_EQ(Radio_GetChecked(S().C), 1);
    EXPECT_EQ(Radio_GetChecked(other->Ctls), 1);
}

TEST_F(Ticks, AChangeThatClosesTheWindowTouchesNothingAfter) {
    Open();
    Check_SetOnChange(S().Box, [](PProg me, PCtl) { CloseProg(me); });
    Radio_SetOnChange(S().B, [](PProg me, PCtl) { CloseProg(me); });
    PressMoving(S().Box, {});
    EXPECT_EQ(ProgList, nullptr);
    // The first press closed the program, so a new one is opened and Init creates new controls.
    // Init also sets Changed again, hence the second Radio_SetOnChange.
    Open();
    Radio_SetOnChange(S().B, [](PProg me, PCtl) { CloseProg(me); });
    PressMoving(S().B, {});
    EXPECT_EQ(ProgList, nullptr);
}

TEST_F(Ticks, DestroyingThemGivesTheirMemoryBack) {
    PProg p = Open();
    const int32_t before = platform::mem::MemAvail();
    PCtl c = Check_Create(p, "Temporary", 1);
    PCtl r = Radio_Create(p, "Temporary", 0, 7);
    // Without this, two failed creations would also leave the free memory unchanged and the test
    // would prove nothing.
    ASSERT_TRUE(c && r);
    DestroyCtl(p, c);
    DestroyCtl(p, r);
    EXPECT_EQ(platform::mem::MemAvail(), before);
}

}  // namespace
}  // namespace kemra
