#include "platform/MouseDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Bios.h"
#include "platform/Script.h"
#include "platform/Vesa.h"

using namespace platform;

namespace {

mouse::Regs Call(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
    mouse::Regs r;
    r.ax = ax, r.cx = cx, r.dx = dx;
    mouse::Int33(r);
    return r;
}

class Driver : public ::testing::Test {
protected:
    void SetUp() override {
        vesa::Reset();
        vesa::Regs r;
        r.ax = 0x4F02;
        r.bx = 0x101;
        vesa::Int10(r);
        mouse::Reset();
    }
    void TearDown() override {
        script::Reset();
        bios::SetInputPump(nullptr);
        bios::UseVirtualClock(false);
        mouse::Reset();
    }
    // Runs the script's commands one by one, as the waiting points of a scripted run do.
    static void Script(const std::string& text) {
        mouse::RegisterScriptCommands();
        std::string error;
        ASSERT_TRUE(script::LoadText(text, error, "t.txt")) << error;
        ASSERT_TRUE(script::Start(error)) << error;
    }
};

}  // namespace

TEST_F(Driver, ResetWheelQueryAndNoDriver) {
    mouse::Regs r = Call(0);
    EXPECT_EQ(r.ax, 0xFFFF);
    EXPECT_EQ(r.bx, 3);
    r = Call(0x11);
    EXPECT_EQ(r.ax, 0x574D);
    EXPECT_EQ(r.cx & 1, 1);
    r = Call(3);
    EXPECT_EQ(r.cx, 320) << "reset puts the pointer in the middle of the screen";
    EXPECT_EQ(r.dx, 240);
    mouse::SetInstalled(false);
    EXPECT_EQ(Call(0).ax, 0);
    EXPECT_EQ(Call(0x11).cx, 0);
    setenv("KEMRA_NOMOUSE", "1", 1);
    mouse::Reset();
    EXPECT_EQ(Call(0).ax, 0);
    setenv("KEMRA_NOMOUSE", "0", 1);
    mouse::Reset();
    EXPECT_EQ(Call(0).ax, 0xFFFF);
    unsetenv("KEMRA_NOMOUSE");
}

TEST_F(Driver, CountersAreClearedOnReadingAndThePositionStaysOnTheScreen) {
    Call(0);
    mouse::InputMotion(-1000, 30);
    mouse::InputWheel(2);
    mouse::InputWheel(-5);
    mouse::Regs m = Call(0x0B);
    EXPECT_EQ(int16_t(m.cx), -1000);
    EXPECT_EQ(int16_t(m.dx), 30);
    m = Call(0x0B);
    EXPECT_EQ(m.cx, 0);
    mouse::Regs s = Call(3);
    EXPECT_EQ(s.cx, 0) << "held at the left edge";
    EXPECT_EQ(s.dx, 270);
    EXPECT_EQ(int8_t(s.bx >> 8), -3);
    EXPECT_EQ(Call(3).bx >> 8, 0);
    mouse::InputWheel(500);
    EXPECT_EQ(int8_t(Call(3).bx >> 8), 127);
    Call(4, 630, 999);
    s = Call(3);
    EXPECT_EQ(s.cx, 630);
    EXPECT_EQ(s.dx, 479);
}

TEST_F(Driver, ScriptedClicksAreSeenByTheNextReads) {
    Script("move 100 50\nclick\ndown R\nmove 110 50\nup right\nclick 110 50 M\nwheel -2\n");
    script::Step();  // move
    mouse::Regs m = Call(0x0B);
    EXPECT_EQ(int16_t(m.cx), 100 - 320);
    EXPECT_EQ(int16_t(m.dx), 50 - 240);
    // Each read pumps input, which runs the next script command; a click's press and release are
    // seen by two reads in turn, whatever runs between them. A change that comes after a motion
    // nobody has read (the release after "move 110 50") waits one read.
    std::vector<int> states, wheel;
    for (int i = 0; i < 8; ++i) {
        const mouse::Regs r = Call(3);
        states.push_back(r.bx & 7);
        wheel.push_back(int8_t(r.bx >> 8));
    }
    EXPECT_EQ(states, (std::vector<int>{mouse::kLeft, 0, mouse::kRight, mouse::kRight, 0, mouse::kMiddle, 0, 0}));
    EXPECT_EQ(wheel, (std::vector<int>{0, 0, 0, 0, -2, 0, 0, 0}));
    EXPECT_EQ(int16_t(Call(0x0B).cx), 10) << "the drag's motion";
    EXPECT_TRUE(script::RunError().empty()) << script::RunError();
}

TEST_F(Driver, AClickAtANewPlaceIsSeenAfterTheMotionThatLedThere) {
    // A reader that takes the motion and then the buttons, as the shell's wait does: however the
    // commands fall between its reads, the press is seen in a read after the motion's read.
    for (const char* text : {"click 200 100\n", "tick 0\nclick 200 100\n", "move 10 10\nclick 200 100\n"}) {
        Script(text);
        int x = 320, y = 240, pressX = -1, pressY = -1, releases = 0;
        for (int pass = 0; pass < 8; ++pass) {
            const mouse::Regs m = Call(0x0B);
            x += int16_t(m.cx);
            y += int16_t(m.dx);
            const int b = Call(3).bx & 7;
            if (b == mouse::kLeft && pressX < 0) pressX = x, pressY = y;
            if (b == 0 && pressX >= 0) ++releases;
            if (releases) break;
        }
        EXPECT_EQ(pressX, 200) << text;
        EXPECT_EQ(pressY, 100) << text;
        EXPECT_EQ(releases, 1) << text;
        script::Reset();
        mouse::Reset();
    }
    // Host input the same way: a motion, then a short click, all before one read.
    mouse::InputMotion(5, 0);
    mouse::InputButtonChange(mouse::kLeft, true);
    mouse::InputButtonChange(mouse::kLeft, false);
    EXPECT_EQ(Call(3).bx & 7, 0) << "the press waits for the motion to be read";
    EXPECT_EQ(int16_t(Call(0x0B).cx), 5);
    EXPECT_EQ(Call(3).bx & 7, mouse::kLeft);
    EXPECT_EQ(Call(3).bx & 7, 0);
}

TEST_F(Driver, AMoveAfterAPressWaitsUntilThePressIsRead) {
    // A press and the drag's first move both come before the reader's next look: the motion read
    // first stops at the press, so the press is seen where it was made, and the move follows it.
    mouse::InputMotion(5, 2);
    mouse::InputButtonChange(mouse::kLeft, true);
    mouse::InputMotion(-40, 30);
    mouse::Regs m = Call(0x0B);
    EXPECT_EQ(int16_t(m.cx), 5);
    EXPECT_EQ(int16_t(m.dx), 2);
    EXPECT_EQ(Call(3).bx & 7, mouse::kLeft);
    m = Call(0x0B);
    EXPECT_EQ(int16_t(m.cx), -40);
    EXPECT_EQ(int16_t(m.dx), 30);
    // Scripted: a click, a move and a press, then the drag's move and the release.
    mouse::Reset();
    Script("click 100 100\nmove 300 50\ndown\nmove 250 200\nup\n");
    int x = 320, y = 240, pressX = -1, pressY = -1, releaseX = -1;
    std::vector<int> states;
    for (int pass = 0; pass < 12 && releaseX < 0; ++pass) {
        m = Call(0x0B);
        x += int16_t(m.cx);
        y += int16_t(m.dx);
        const int b = Call(3).bx & 7;
        if (states.empty() || states.back() != b) states.push_back(b);
        if (b == mouse::kLeft && states.size() == 3) pressX = x, pressY = y;
        if (b == 0 && states.size() == 4) releaseX = x;
    }
    EXPECT_EQ(states, (std::vector<int>{mouse::kLeft, 0, mouse::kLeft, 0}));
    EXPECT_EQ(pressX, 300);
    EXPECT_EQ(pressY, 50);
    EXPECT_EQ(releaseX, 250);
}

TEST_F(Driver, KeysAndModifiersAfterAClickWaitUntilTheReleaseIsRead) {
    // A control tracks the press until the release and drops the keys that come meanwhile.
    Script("click 100 100\nkey Enter\n");
    std::vector<int> states;
    std::vector<std::size_t> keys;
    for (int pass = 0; pass < 6; ++pass) {
        states.push_back(Call(3).bx & 7);
        keys.push_back(bios::KeysWaiting());
    }
    EXPECT_EQ(states, (std::vector<int>{0, mouse::kLeft, 0, 0, 0, 0}));
    EXPECT_EQ(keys, (std::vector<std::size_t>{0, 0, 0, 1, 1, 1})) << "the key comes after the release was read";
    bios::ClearKeys();
    // Modifiers the same way: Alt let go after a drag with Alt held is let go after the release.
    script::Reset();
    bios::SetShiftFlags(0);
    Script("hold Alt\ndown\nup\nhold\n");
    std::vector<int> alt;
    for (int pass = 0; pass < 6; ++pass) {
        states[std::size_t(pass)] = Call(3).bx & 7;
        alt.push_back(bios::ShiftFlags() & bios::kAlt ? 1 : 0);
    }
    EXPECT_EQ(states, (std::vector<int>{0, mouse::kLeft, 0, 0, 0, 0}));
    EXPECT_EQ(alt, (std::vector<int>{1, 1, 0, 0, 0, 0}));  // held while the press is
    bios::SetShiftFlags(0);
}

TEST_F(Driver, ScriptCommandsCheckTheirArguments) {
    mouse::RegisterScriptCommands();
    struct Case {
        const char* line;
        const char* error;  // empty: accepted
    } cases[] = {
        {"move 10 20", ""},
        {"move 10", "move takes two numbers"},
        {"move a b", "move takes two numbers"},
        {"click", ""},
        {"click Right", ""},
        {"click thumb", "click takes [X Y] [L|R|M]"},
        {"click 10 20", ""},
        {"click 10 20 R", ""},
        {"click 10 20 Q", "click takes"},
        {"click 10", "click takes"},
        {"down M", ""},
        {"up l", ""},
        {"down left right", "down takes"},
        {"up middle", ""},
        {"wheel 3", ""},
        {"wheel", "wheel takes a number"},
        {"wheel x", "wheel takes a number"},
    };
    for (const auto& c : cases) {
        std::string error;
        ASSERT_TRUE(script::LoadText(std::string(c.line) + "\n", error, "t.txt"));
        const bool ok = script::Start(error);
        EXPECT_EQ(ok, std::string(c.error).empty()) << c.line << ": " << error;
        if (!ok) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.line << ": " << error;
        }
        script::Reset();
    }
}
