#include "platform/Script.h"

#include <gtest/gtest.h>

#include "platform/Bios.h"

using namespace platform;

namespace {
struct ScriptRun : ::testing::Test {
    void TearDown() override {
        script::Reset();
        bios::SetInputPump(nullptr);
        bios::UseVirtualClock(false);
        bios::ClearKeys();
    }
};
}  // namespace

TEST_F(ScriptRun, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"tick 5\ntick\n", "script:2: tick takes one count of ticks"},
        {"key Foo\n", "script:1: unknown key: Foo"},
        {"# note\n\nexit now\n", "script:3: exit takes no arguments"},
        {"hold LShift Meta\n", "script:1: hold takes LShift, RShift, Ctrl or Alt: Meta"},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_FALSE(script::LoadText(c.text, err)) << c.text;
        EXPECT_EQ(err, c.error);
    }
    std::string err;
    ASSERT_TRUE(script::LoadText("tick 1\nfrobnicate 3\n", err));
    EXPECT_FALSE(script::Start(err));
    EXPECT_EQ(err, "script:2: unknown command: frobnicate");
}

TEST_F(ScriptRun, TicksPassOnlyWhileTheShellWaits) {
    std::string err;
    ASSERT_TRUE(script::LoadText("tick 3\nkey Enter\nexit\n", err));
    ASSERT_TRUE(script::Start(err));
    uint32_t t0 = bios::Ticks();
    int passes = 0;
    while (!script::ExitRequested() && passes < 100) {
        bios::Idle();
        ++passes;
    }
    EXPECT_TRUE(script::ExitRequested());
    EXPECT_EQ(bios::Ticks() - t0, 3u);
    ASSERT_TRUE(bios::KeyPressed());
    EXPECT_EQ(bios::ReadKey(), 0x1C0D);
}

TEST_F(ScriptRun, TheEndOfTheScriptEndsTheRun) {
    std::string err;
    ASSERT_TRUE(script::LoadText("type Hi!\n", err));
    ASSERT_TRUE(script::Start(err));
    bios::Idle();
    bios::Idle();
    EXPECT_TRUE(script::ExitRequested());
    EXPECT_EQ(bios::ReadKey(), 0x2348);  // H with Shift
    EXPECT_EQ(bios::ReadKey(), 0x1769);
    EXPECT_EQ(bios::ReadKey(), 0x0221);
}

TEST_F(ScriptRun, AKeyAfterALongTextWaitsForRoomInTheBuffer) {
    std::string err;
    ASSERT_TRUE(script::LoadText("type abcdefghijklmnop\nkey Enter\ntype z\n", err));
    ASSERT_TRUE(script::Start(err));
    std::string got;
    for (int pass = 0; pass < 100 && !script::ExitRequested(); ++pass) {
        bios::Idle();
        // The shell reads a key now and then: the buffer stays full for a while.
        if (pass % 3 == 0 && bios::KeyPressed()) got += char(bios::ReadKey() & 0xFF);
    }
    while (bios::KeyPressed()) got += char(bios::ReadKey() & 0xFF);
    EXPECT_EQ(got, "abcdefghijklmnop\rz");
}

TEST_F(ScriptRun, APressWaitsUntilTheKeysTypedBeforeItAreRead) {
    // A control that tracks a press drops the keys still waiting: the press comes once they are read.
    std::size_t waiting = 99;
    script::RegisterCommand(
        "down", [&](const script::Command&) { return waiting = bios::KeysWaiting(), std::string(); },
        [](const script::Command&) { return std::string(); });
    std::string err;
    ASSERT_TRUE(script::LoadText("type abc\ndown\n", err));
    ASSERT_TRUE(script::Start(err));
    std::string got;
    for (int pass = 0; pass < 20 && !script::ExitRequested(); ++pass) {
        bios::Idle();
        if (pass % 2 == 1 && bios::KeyPressed()) got += char(bios::ReadKey() & 0xFF);
    }
    EXPECT_EQ(got, "abc");
    EXPECT_EQ(waiting, 0u);
}

// A key with Shift keeps Shift held until the shell has read the key: a program that reads the
// flags when it handles the key (Shift+arrows selecting text) sees them.
TEST_F(ScriptRun, AModifierIsHeldUntilTheKeyIsRead) {
    std::string err;
    ASSERT_TRUE(script::LoadText("key Shift+Right\nkey Left\n", err));
    ASSERT_TRUE(script::Start(err));
    bios::SetShiftFlags(0);
    bios::Idle();
    ASSERT_TRUE(bios::KeyPressed());
    bios::Idle();  // no further line runs while the held key waits
    EXPECT_NE(bios::ShiftFlags() & bios::kLeftShift, 0);
    EXPECT_EQ(bios::KeysWaiting(), 1);
    EXPECT_EQ(bios::ReadKey() >> 8, 0x4D);
    EXPECT_NE(bios::ShiftFlags() & bios::kLeftShift, 0);  // still down while the key is handled
    EXPECT_FALSE(bios::KeyPressed());                     // polls alone run no further line
    bios::Idle();                                         // the shell waits: Shift is let go, the next line runs
    EXPECT_EQ(bios::ShiftFlags() & bios::kLeftShift, 0);
    ASSERT_TRUE(bios::KeyPressed());
    EXPECT_EQ(bios::ReadKey() >> 8, 0x4B);
}

// "hold" keeps modifiers down across ticks (a game reading the shift flags) until the next "hold".
TEST_F(ScriptRun, HeldModifiersStayDownUntilTheNextHold) {
    std::string err;
    ASSERT_TRUE(script::LoadText("hold lshift RShift\ntick 2\nhold\n", err));
    ASSERT_TRUE(script::Start(err));
    bios::SetShiftFlags(bios::kCapsLock);
    bios::Idle();
    bios::Idle();
    EXPECT_EQ(bios::ShiftFlags(), bios::kCapsLock | bios::kLeftShift | bios::kRightShift);
    for (int i = 0; i < 5; ++i) bios::Idle();
    EXPECT_EQ(bios::ShiftFlags(), bios::kCapsLock);  // let go; the lock keys stay as they were
}

TEST_F(ScriptRun, RegisteredCommandsRunAndTheirFailuresStopTheRun) {
    int moved = 0;
    script::RegisterCommand(
        "probe",
        [&](const script::Command& c) {
            moved += std::stoi(c.args.at(0));
            return c.args[0] == "9" ? "failed" : "";
        },
        [](const script::Command& c) { return c.args.size() == 1 ? "" : "probe takes one number"; });
    std::string err;
    ASSERT_TRUE(script::LoadText("probe 2\nprobe\n", err));
    EXPECT_FALSE(script::Start(err));
    EXPECT_EQ(err, "script:2: probe takes one number");
    ASSERT_TRUE(script::LoadText("probe 2\nprobe 9\ntick 4\n", err));
    ASSERT_TRUE(script::Start(err));
    for (int i = 0; i < 5; ++i) bios::Idle();
    EXPECT_EQ(moved, 11);
    EXPECT_TRUE(script::ExitRequested());
    EXPECT_EQ(script::RunError(), "script:2: failed");
}

TEST(Keys, NamesGiveTheBiosKeyWords) {
    struct Case {
        const char* name;
        uint16_t word;
    } cases[] = {
        {"a", 0x1E61},     {"Shift+A", 0x1E41},    {"Ctrl+A", 0x1E01},    {"Alt+A", 0x1E00},     {"Enter", 0x1C0D},
        {"Esc", 0x011B},   {"Tab", 0x0F09},        {"Shift+Tab", 0x0F00}, {"Backspace", 0x0E08}, {"Space", 0x3920},
        {"F1", 0x3B00},    {"Shift+F1", 0x5400},   {"Ctrl+F10", 0x6700},  {"Alt+F4", 0x6B00},    {"F11", 0x8500},
        {"F12", 0x8600},   {"Up", 0x4800},         {"PgDn", 0x5100},      {"Del", 0x5300},       {"Ctrl+Left", 0x7300},
        {"Alt+1", 0x7800}, {"Ctrl+Enter", 0x1C0A}, {"7", 0x0837},         {"Alt+Up", 0x9800},
    };
    for (const auto& c : cases) {
        auto k = script::ParseKey(c.name);
        ASSERT_TRUE(k) << c.name;
        EXPECT_EQ(k->word(), c.word) << c.name;
    }
    EXPECT_FALSE(script::ParseKey("Hyper+A"));
}
