/*
 * Checks broadcasts, messages and timers on the test kernel with its virtual clock. Handlers are
 * plain functions or lambdas without captures, so they report through Calls(), Fired() or static
 * locals, and the tests compare that record, the log or the list that remains. Statics outlive a
 * test, so they are reset before use. Timer tests move time by hand with AdvanceTicks, which makes
 * the expected ticks exact.
 */
#include <gtest/gtest.h>

#include "shell/kernel/KernelTestSupport.h"

namespace kemra {
namespace {

using testing::Calls;

class Events : public testing::Kernel {};

bool Newer(PProg, void*) {
    Calls().push_back("newer");
    return false;
}
bool NewerStops(PProg, void*) {
    Calls().push_back("newer stops");
    return true;
}
bool Older(PProg, void*) {
    Calls().push_back("older");
    return false;
}

TEST_F(Events, NewestSubscriberFirstAndTrueStopsTheBroadcast) {
    struct Case {
        TEventProc newer;
        std::vector<std::string> calls;
    } cases[] = {
        {Newer, {"newer", "older"}},
        {NewerStops, {"newer stops"}},
    };
    // Older is added first, so a newest-first walk reaches c.newer before it; NewerStops returns
    // true there and Older is not called. The OpenWin subscription must stay silent in both
    // rounds.
    for (const Case& c : cases) {
        AddEventFunc("ActivateWin", Older, nullptr);
        AddEventFunc("ActivateWin", c.newer, nullptr);
        AddEventFunc("OpenWin", Newer, nullptr);
        Calls().clear();
        FireEvent("ActivateWin", nullptr);
        EXPECT_EQ(Calls(), c.calls);
        // Names are matched exactly, letter case included.
        Calls().clear();
        FireEvent("activatewin", nullptr);
        EXPECT_TRUE(Calls().empty());
        FreeAllEvents();
    }
}

TEST_F(Events, HandlersMayRemoveAnySubscriptionDuringABroadcast) {
    // The first handler called removes itself and the next one; the walk must neither follow a
    // freed record nor call the removed one.
    static int calls;
    calls = 0;
    static TEventProc second;
    second = [](PProg, void*) {
        ++calls;
        return false;
    };
    AddEventFunc(
        "E",
        [](PProg, void*) {
            calls += 100;
            return false;
        },
        nullptr);
    AddEventFunc("E", second, nullptr);
    // Added last, so it is called first. While the broadcast runs, removed records are only
    // marked, so EventFuncs still points to this handler's own record and the second call removes
    // the handler itself.
    AddEventFunc(
        "E",
        [](PProg o, void*) {
            RemoveEventFunc(second, o);
            RemoveEventFunc(EventFuncs->Func, o);
            return false;
        },
        nullptr);
    FireEvent("E", nullptr);
    // 100 means that the oldest handler ran once and second, which would have added 1, did not.
    // One record is left after the two marked ones are unlinked.
    EXPECT_EQ(calls, 100);
    int left = 0;
    for (TEventFunc* e = EventFuncs; e; e = e->Next) ++left;
    EXPECT_EQ(left, 1);
}

TEST_F(Events, RemovalsThatFindNothingAndLostSubscriptionsAreLogged) {
    RemoveEventFunc(Older, nullptr);
    EXPECT_TRUE(Logged("ERROR  Kernel: RemoveEventFunc - Func to remove not found\r\n       Ignoring remove request"));

    RegBuiltIn("Sub", "", "", [](PProg me) {
        AddEventFunc("OpenWin", Older, me);
        AddEventFunc("CloseWin", Newer, me);
    });
    RunBuiltIn("Sub", "");
    EXPECT_TRUE(Logged("SYSTEM Kernel: AddEventFunc - Event func added for \"OpenWin\",\r\n       Owner is Sub"));
    // The program closes without removing its two subscriptions, so CloseProg drops them through
    // RemoveAllProgEvents, which logs an error for each.
    CloseProg(FindProg("Sub"));
    const std::string log = LogText();
    EXPECT_EQ(CountOf(log, "ERROR  Kernel: RemoveAllProgEvents - Event lost, removing it"), 2);
    EXPECT_NE(log.find("       Prog = Sub, event = OpenWin"), std::string::npos);
    EXPECT_NE(log.find("       Prog = Sub, event = CloseWin"), std::string::npos);
    EXPECT_EQ(EventFuncs, nullptr);
}

TEST_F(Events, MessagesGoToTheTargetsHandlerAndNilGivesNil) {
    static int handled;
    handled = 0;
    EXPECT_EQ(SendMsg(nullptr, nullptr, "OpenFile", nullptr), nullptr);
    RegBuiltIn("Target", "", "", [](PProg me) {
        me->OnMessage = [](PProg, PProg, std::string_view msg, void* data) -> void* {
            ++handled;
            return msg == "GetDir" ? data : nullptr;
        };
    });
    RunBuiltIn("Target", "");
    int token = 0;
    EXPECT_EQ(SendMsg(nullptr, FindProg("Target"), "GetDir", &token), &token);
    EXPECT_EQ(SendMsg(nullptr, FindProg("Target"), "Other", &token), nullptr);
    EXPECT_EQ(handled, 2);
}

// ---- Timers --------------------------------------------------------------------------------------

class Timers : public testing::Kernel {
protected:
    static std::vector<std::pair<uint32_t, int>>& Fired() {
        static std::vector<std::pair<uint32_t, int>> f;
        return f;
    }
    static void Record(void*, uint16_t count) { Fired().push_back({Now(), count}); }
    void SetUp() override {
        testing::Kernel::SetUp();
        Fired().clear();
    }
    // One pass of the event loop's wait per tick, for N ticks.
    static void Passes(int n) {
        // The pass comes before the tick: Passes(40) from tick s runs passes at s to s + 39 and
        // leaves the clock at s + 40.
        for (int i = 0; i < n; ++i) {
            RunTimers();
            platform::bios::AdvanceTicks(1);
        }
    }
};

TEST_F(Timers, FireOnTheirTickAndCatchUpOneIntervalPerPassAfterABlock) {
    const uint32_t start = Now();
    AddTimer(nullptr, Record, 18);
    Passes(40);
    ASSERT_EQ(Fired().size(), 2u);
    EXPECT_EQ(Fired()[0], std::make_pair(start + 18, 1));
    EXPECT_EQ(Fired()[1], std::make_pair(start + 36, 1));
    // The loop held up for five seconds (91 ticks): the late timer counts every interval it missed.
    Fired().clear();
    // The clock goes from start + 40 to start + 131 with the timer due at start + 54, so the due
    // ticks 54, 72, 90, 108 and 126 have gone by: five intervals.
    platform::bios::AdvanceTicks(91);
    Passes(20);
    ASSERT_FALSE(Fired().empty());
    EXPECT_GE(Fired()[0].second, 5);
    EXPECT_LE(Fired()[0].second, 6);
}

TEST_F(Timers, ResetMakesEveryTimerFireOnTheNextPassWithCountOne) {
    AddTimer(nullptr, Record, 50);
    AddTimer(reinterpret_cast<void*>(1), Record, 7);
    Passes(3);
    ResetTimers();
    RunTimers();
    ASSERT_EQ(Fired().size(), 2u);
    EXPECT_EQ(Fired()[0].second, 1);
    EXPECT_EQ(Fired()[1].second, 1);
    EXPECT_TRUE(Logged("DEBUG  Kernel: ResetTimers - SysTimer = "));
}

TEST_F(Timers, KeepTimeAcrossTheWrapOfTheTickCount) {
    platform::bios::AdvanceTicks(0xFFFFFFF8u - Now());
    AddTimer(nullptr, Record, 18);  // due 10 ticks past the wrap
    // 0xFFFFFFF8 is 8 ticks short of the wrap, so 18 ticks later the count reads 10. The last of
    // the 30 passes runs at tick 21, before the next due tick, 28.
    Passes(30);
    ASSERT_EQ(Fired().size(), 1u);
    EXPECT_EQ(Fired()[0], std::make_pair(uint32_t(10), 1));
}

TEST_F(Timers, AProcedureMayRemoveItselfOrAnotherTimer) {
    static int a, b;
    a = b = 0;
    static TTimerProc procB;
    procB = [](void*, uint16_t) { ++b; };
    AddTimer(nullptr, procB, 1);
    // The newest timer is the head of the list, so this one runs ahead of procB and is what
    // kemra::Timers->Proc names. The qualifier is needed because the fixture class Timers hides
    // the list of that name.
    AddTimer(
        nullptr,
        [](void* o, uint16_t) {
            ++a;
            RemoveTimer(o, procB);
            RemoveTimer(o, kemra::Timers->Proc);
        },
        1);
    Passes(5);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    RemoveTimer(nullptr, procB);  // none left: nothing happens
}

TEST_F(Timers, WaitTicksReturnsOnceTheCountIsReached) {
    const uint32_t start = Now();
    WaitTicks(9);
    EXPECT_EQ(Now(), start + 9);
}

}  // namespace
}  // namespace kemra
