#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "shell/kernel/KernelTestSupport.h"

namespace kemra {
namespace {

using testing::Calls;
using testing::PlainInit;

class Placement : public testing::Kernel {
protected:
    static TRect Rect(int x1, int y1, int x2, int y2) {
        return TRect{int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2)};
    }
};

void ExpectRect(const TRect& r, int x1, int y1, int x2, int y2) {
    EXPECT_EQ(r.X1, x1);
    EXPECT_EQ(r.Y1, y1);
    EXPECT_EQ(r.X2, x2);
    EXPECT_EQ(r.Y2, y2);
}

// A dialog of the client minimum 120 x 60.
void DialogInit(PProg me) {
    me->MinX = 120;
    me->MinY = 60;
    InitWindow(me, "Test", wbClose);
}

TEST_F(Placement, NewWindowsGoToARandomPlaceThenTheSavedOneThenCascade) {
    RegBuiltIn("Plain", "", "", PlainInit);
    // Without a saved position: a random place in the work area (fixed seed), one new entry. With the client
    // minimum 100 x 50: X from 0 to 639 - 100 - 20 - 1 = 518, Y from 0 to 479 - 50 - 30 - 1 = 398.
    RandSeed(42);
    PProg a = RunBuiltInInt("Plain", "", nullptr);
    ASSERT_NE(a, nullptr);
    const int x = a->WinRect.X1, y = a->WinRect.Y1;
    EXPECT_TRUE(x >= 0 && x <= 518) << x;
    EXPECT_TRUE(y >= 0 && y <= 398) << y;
    // The client minimum 100 x 50 plus the look's frame (2, 10, -2, -2).
    ExpectRect(a->WinRect, x, y, x + 104, y + 62);
    ExpectRect(a->ClientRect, x + 2, y + 10, x + 102, y + 60);
    EXPECT_EQ(a->MinX, 104);
    EXPECT_EQ(a->MinY, 62);
    ASSERT_NE(FindWinPos("Plain"), nullptr);
    // A second start of a program with a saved position lies 21 pixels right and down.
    PProg b = RunBuiltInInt("Plain", "", nullptr);
    ExpectRect(b->WinRect, x + 21, y + 21, x + 125, y + 83);
    EXPECT_EQ(ActiveProg, b);
    EXPECT_GT(b->Z, a->Z);
}

// The random place, worked on small work areas: the room left beside the client minimum 100 x 50, less
// 20 across and 30 down, is the number of places; with one place the window lands on the area's corner
// whatever the seed, with two it takes both and no other.
TEST_F(Placement, TheRandomPlaceSpansTheRoomLeftInTheWorkArea) {
    RegBuiltIn("Plain", "", "", PlainInit);
    struct Case {
        TRect area;
        std::set<std::pair<int, int>> places;
    } cases[] = {
        {Rect(50, 40, 171, 121), {{50, 40}}},                                // 121 - 100 - 20 = 1, 81 - 50 - 30 = 1
        {Rect(50, 40, 172, 121), {{50, 40}, {51, 40}}},                      // two across
        {Rect(50, 40, 172, 122), {{50, 40}, {51, 40}, {50, 41}, {51, 41}}},  // two each way
    };
    const TRect screen = WorkArea;
    for (const Case& c : cases) {
        WorkArea = c.area;
        std::set<std::pair<int, int>> seen;
        for (uint32_t seed = 1; seed <= 64; ++seed) {
            FreeWinPos();
            RandSeed(seed);
            PProg p = RunBuiltInInt("Plain", "", nullptr);
            ASSERT_NE(p, nullptr);
            seen.insert({p->WinRect.X1, p->WinRect.Y1});
            CloseProg(p);
        }
        EXPECT_EQ(seen, c.places) << c.area.X2 << "," << c.area.Y2;
    }
    WorkArea = screen;
    FreeWinPos();
}

TEST_F(Placement, AWindowLargerThanTheWorkAreaGetsOffsetZero) {
    RegBuiltIn("Huge", "", "", [](PProg me) {
        me->MinX = 900;
        me->MinY = 700;
        InitWindow(me, "Test", 0);
    });
    RandSeed(3);
    PProg p = RunBuiltInInt("Huge", "", nullptr);
    // Placed at the work area's corner and cut to it.
    ExpectRect(p->WinRect, 0, 0, 639, 479);
}

TEST_F(Placement, SavedPositionsRoundTripThroughWinposDat) {
    // Entries whose numbers do not read as 16-bit values are skipped; the others are kept.
    ParseWinPos(
        "Notepad\r\n10 20\r\n300 200\r\n\r\nbroken\r\nx y\r\n1 2\r\n\r\n"
        "huge\r\n99999 1\r\n1 2\r\n\r\nshort\r\n1\r\n1 2\r\n\r\n"
        "Calc\r\n5 6\r\n70 80\r\n\r\ncut\r\n1 2\r\n");
    ASSERT_NE(FindWinPos("Notepad"), nullptr);
    for (const char* bad : {"broken", "huge", "short", "cut"}) EXPECT_EQ(FindWinPos(bad), nullptr) << bad;
    RegBuiltIn("Notepad", "", "", PlainInit);
    PProg p = RunBuiltInInt("Notepad", "", nullptr);
    ExpectRect(p->WinRect, 10, 20, 314, 232);  // W and H are the client's extent
    MoveWindow(p, 30, 40, 334, 252);
    CloseProg(p);
    EXPECT_EQ(WinPosText(), "Notepad\r\n30 40\r\n300 200\r\n\r\nCalc\r\n5 6\r\n70 80\r\n\r\n");
    SaveWinPos();
    EXPECT_EQ(drive.read("winpos.dat"), "Notepad\r\n30 40\r\n300 200\r\n\r\nCalc\r\n5 6\r\n70 80\r\n\r\n");
    LoadWinPos();
    EXPECT_EQ(WinPosText(), drive.read("winpos.dat"));
}

// A saved size below the program's minimum (client 100 x 50 plus the frame 4 x 12) opens the window at
// least that large, in each direction on its own; one beyond the work area is cut to it.
TEST_F(Placement, ASavedSizeBelowTheMinimumOpensAtTheMinimum) {
    RegBuiltIn("Plain", "", "", PlainInit);
    struct Case {
        const char* size;
        TRect win;
    } cases[] = {
        {"40 30", Rect(10, 20, 114, 82)},   // both too small
        {"40 80", Rect(10, 20, 114, 112)},  // too narrow
        {"300 10", Rect(10, 20, 314, 82)},  // too low
        {"-5 -5", Rect(10, 20, 114, 82)},   // nonsense
        {"900 700", Rect(0, 0, 639, 479)},  // larger than the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        ParseWinPos(std::string("Plain\r\n10 20\r\n") + c.size + "\r\n\r\n");
        PProg p = RunBuiltInInt("Plain", "", nullptr);
        ASSERT_NE(p, nullptr);
        ExpectRect(p->WinRect, c.win.X1, c.win.Y1, c.win.X2, c.win.Y2);
        CloseProg(p);
    }
    // A dialog takes only the saved size, and no less than its minimum either: 120 x 60 centred on
    // its parent (100, 100) - (404, 312).
    ParseWinPos("Parent\r\n100 100\r\n300 200\r\n\r\nParent dialog\r\n0 0\r\n20 10\r\n\r\n");
    RegBuiltIn("Parent", "", "", PlainInit);
    PProg parent = RunBuiltInInt("Parent", "", nullptr);
    RunDialog(parent, DialogInit, "");
    ASSERT_NE(parent->Child, nullptr);
    ExpectRect(parent->Child->WinRect, 252 - 60 - 1, 110, 252 - 60 - 1 + 124, 110 + 72);
}

TEST_F(Placement, DialogsAreCentredOnTheirParentAndChildrenSitBesideIt) {
    ParseWinPos("Parent\r\n100 100\r\n300 200\r\n\r\n");
    RegBuiltIn("Parent", "", "", PlainInit);
    RegBuiltIn("Child", "", "", [](PProg me) {
        me->MinX = 80;
        me->MinY = 40;
        InitChildWindow(me, "Test", 0, sdRight);
    });
    PProg parent = RunBuiltInInt("Parent", "", nullptr);
    ExpectRect(parent->WinRect, 100, 100, 404, 312);
    RunDialog(parent, DialogInit, "");
    PProg dialog = parent->Child;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(PStr(dialog->Name), "Parent dialog");
    EXPECT_EQ(FindBuiltIn("Parent dialog"), nullptr);  // the registry is as it was
    // X = (100 + 404) div 2 - 120 div 2 - 1; Y = the top of the parent's client area.
    EXPECT_EQ(dialog->WinRect.X1, 252 - 60 - 1);
    EXPECT_EQ(dialog->WinRect.Y1, 110);
    // A second child is refused.
    RunChild(parent, "Child", "");
    EXPECT_TRUE(
        Logged("ERROR  Kernel: RunChild - Parent attemps to run a second child, \"Child\".\r\n"
               "       Refusing to do it."));
    CloseProg(dialog);
    RunChild(parent, "Child", "");
    ASSERT_NE(parent->Child, nullptr);
    EXPECT_EQ(parent->Child->WinRect.X1, parent->WinRect.X2 + 1);
    EXPECT_EQ(parent->Child->WinRect.Y1, parent->WinRect.Y1 + 10);
}

TEST_F(Placement, APanelGivesBackExactlyTheStripItTook) {
    struct Case {
        uint8_t side;
        TRect area;
    } cases[] = {
        {sdLeft, Rect(21, 0, 639, 479)},
        {sdRight, Rect(0, 0, 618, 479)},
        {sdTop, Rect(0, 21, 639, 479)},
        {sdBottom, Rect(0, 0, 639, 458)},
    };
    static uint8_t side;
    RegBuiltIn("Panel", "", "", [](PProg me) { InitPanelWindow(me, "Test", side, 0, 20); });
    for (const Case& c : cases) {
        side = c.side;
        PProg p = RunBuiltInInt("Panel", "", nullptr);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(RectsEqual(WorkArea, c.area)) << int(c.side);
        EXPECT_EQ(p->Z, 1);
        CloseProg(p);
        EXPECT_TRUE(RectsEqual(WorkArea, Rect(0, 0, 639, 479))) << int(c.side);
    }
}

TEST_F(Placement, ClosingAParentClosesItsChildAfterItAndActivatesTheTopWindow) {
    RegBuiltIn("Other", "", "", PlainInit);
    RegBuiltIn("Parent", "", "", PlainInit);
    RegBuiltIn("Kid", "", "", PlainInit);
    AddEventFunc(
        "CloseWin",
        [](PProg, void* d) {
            Calls().push_back("CloseWin " + PStr(static_cast<PProg>(d)->Name));
            return false;
        },
        nullptr);
    AddEventFunc(
        "ActivateWin",
        [](PProg, void* d) {
            Calls().push_back("ActivateWin " + (d ? PStr(static_cast<PProg>(d)->Name) : std::string("nil")));
            return false;
        },
        nullptr);
    RunBuiltIn("Other", "");
    PProg parent = RunBuiltInInt("Parent", "", nullptr);
    RunChild(parent, "Kid", "");
    Calls().clear();
    CloseProg(parent);
    std::vector<std::string> order;
    for (const std::string& c : Calls())
        if (c.rfind("frame", 0) != 0 && c.rfind("paint", 0) != 0) order.push_back(c);
    EXPECT_EQ(order, (std::vector<std::string>{"CloseWin Parent", "close Parent", "CloseWin Kid", "close Kid",
                                               "ActivateWin Other", "ActivateWin Other", "ActivateWin Other",
                                               "ActivateWin Other"}));
    EXPECT_EQ(ActiveProg, FindProg("Other"));
    EXPECT_EQ(FindProg("Kid"), nullptr);
}

TEST_F(Placement, NamesAndMemoryAtStartAndClose) {
    RegBuiltIn("Notepad", "", "", PlainInit);
    RegBuiltIn("Leaky", "", "", [](PProg me) {
        PlainInit(me);
        me->Data = platform::mem::GetMem(100);  // never freed by its close handler
    });
    EXPECT_NE(FindBuiltIn("notepad"), nullptr);
    RunBuiltIn("Notepad", "");
    EXPECT_EQ(FindProg("notepad"), nullptr);
    PProg p = FindProg("Notepad");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Data, nullptr);
    CloseProg(p);
    EXPECT_TRUE(Logged("DEBUG  Kernel: CloseProg - Memory freed correctly"));
    PProg leaky = RunBuiltInInt("Leaky", "", nullptr);
    void* data = leaky->Data;
    const int32_t used = leaky->MemUsed;
    CloseProg(leaky);
    EXPECT_TRUE(Logged("ERROR  Kernel: CloseProg - Used memory = " + std::to_string(used) +
                       ", freed memory = " + std::to_string(used - 100)));
    platform::mem::FreeMem(data, 100);
    RunBuiltIn("Missing", "x");
    EXPECT_TRUE(
        Logged("SYSTEM Kernel: RunBuiltIn - Starting built-in program: Missing\r\n       Params = x\r\n"
               "ERROR  Kernel: RunBuiltInInt - Built-in program not found: Missing\r\n"
               "       Ignoring start request"));
    CloseProg(p);  // already closed: its record is gone from the list
    EXPECT_TRUE(Logged("ERROR  Kernel: CloseProg - Program not found\r\n       Ignoring close request"));
}

// What another program takes or gives back meanwhile is not the closing program's: a watcher that
// keeps a block for each window from "OpenWin" to "CloseWin" (as the task bar keeps its buttons), a
// kid started from its parent's start handler and closed first, a setting added to kemra.ini.
TEST_F(Placement, TheMemoryCheckCountsOnlyTheProgramsOwnMemory) {
    static void* kept = nullptr;
    static void* keptFor = nullptr;
    AddEventFunc(
        "OpenWin",
        [](PProg, void* d) {
            kept = platform::mem::GetMem(180);
            keptFor = d;
            return false;
        },
        nullptr);
    AddEventFunc(
        "CloseWin",
        [](PProg, void* d) {
            if (d == keptFor) platform::mem::FreeMem(kept, 180);
            return false;
        },
        nullptr);
    RegBuiltIn("Kid", "", "", PlainInit);
    RegBuiltIn("Parent", "", "", [](PProg me) {
        PlainInit(me);
        RunChild(me, "Kid", "");
        SetFileSection("kemra.ini", "Parent");
        GetBool("FirstStart", true);
    });
    RunBuiltIn("Parent", "");
    PProg parent = FindProg("Parent");
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(parent->Child, nullptr);
    CloseProg(parent->Child);
    CloseProg(parent);
    EXPECT_EQ(CountOf(LogText(), "Memory freed correctly"), 2) << LogText();
    EXPECT_FALSE(Logged("ERROR  Kernel: CloseProg")) << LogText();
}

// A program that answers "QueryClose" stays open; the shell's round stops at the first that answers
// and hands it the request to post again.
TEST_F(Placement, AProgramThatAnswersQueryCloseStaysOpenAndStopsTheShellsRound) {
    static int asked = 0;
    static void (*again)() = nullptr;
    asked = 0;
    again = nullptr;
    RegBuiltIn("Plain", "", "", PlainInit);
    RegBuiltIn("Keeper", "", "", [](PProg Me) {
        PlainInit(Me);
        Me->OnMessage = [](PProg Me, PProg, std::string_view Msg, void* Data) -> void* {
            if (Msg != "QueryClose") return nullptr;
            ++asked;
            again = Data ? static_cast<TCloseQuery*>(Data)->Again : nullptr;
            return Me;
        };
    });
    PProg plain = RunBuiltInInt("Plain", "", nullptr);
    PProg keeper = RunBuiltInInt("Keeper", "", nullptr);
    EXPECT_FALSE(ProgsAgreeToClose(nullptr));
    EXPECT_EQ(asked, 1);
    static void (*const kAgain)() = [] {};
    EXPECT_FALSE(ProgsAgreeToClose(kAgain));
    EXPECT_EQ(again, kAgain);
    RequestCloseProg(keeper);
    EXPECT_EQ(FindProg("Keeper"), keeper);
    EXPECT_EQ(again, nullptr);
    RequestCloseProg(plain);
    EXPECT_EQ(FindProg("Plain"), nullptr);
    CloseProg(keeper);
    EXPECT_TRUE(ProgsAgreeToClose(kAgain));
}

TEST_F(Placement, AnUnknownLookFallsBackToTheLastRegisteredOne) {
    RegBuiltIn("Odd", "", "", [](PProg me) { InitWindow(me, "NoSuchLook", 0); });
    PProg p = RunBuiltInInt("Odd", "", nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Look, WinLooks);
    EXPECT_TRUE(
        Logged("ERROR  Kernel: InitWindow - Requested WinLook not found: NoSuchLook\r\n"
               "       Using first installed WinLook: Test"));
}

TEST_F(Placement, NewControlsTakeTheirDefaults) {
    RegBuiltIn("Ctl", "", "", [](PProg me) {
        PlainInit(me);
        CreateCtl(me);
        PCtl b = CreateCtl(me);
        b->Enabled = 0;  // the newest is not focusable: the next newest takes the focus
    });
    PProg p = RunBuiltInInt("Ctl", "", nullptr);
    ASSERT_NE(p->Ctls, nullptr);
    EXPECT_EQ(p->FocusCtl, p->Ctls->Next);
    EXPECT_EQ(p->Ctls->FocusTarget, p->Ctls);
    ExpectRect(p->Ctls->Rect, 1, 1, 2, 2);
    // A control made for a program that is not active starts hidden from view, unless a panel's.
    RegBuiltIn("Other", "", "", PlainInit);
    RunBuiltIn("Other", "");
    PCtl late = CreateCtl(p);
    EXPECT_EQ(late->Exposed, 0);
    EXPECT_EQ(p->FocusCtl, late);
    DestroyCtl(p, late);
    EXPECT_EQ(p->FocusCtl, nullptr);  // no field is left pointing at the freed control
}

}  // namespace
}  // namespace kemra
