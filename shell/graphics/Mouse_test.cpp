/*
 * Runs the mouse functions against a simulated driver: the tests feed it buttons, wheel steps and
 * motion, or settings text for the hand, and compare what the shell's functions return, log or
 * print. The two tests of fatal exits, one for the mouse and one for graphics, run the failing
 * start in a child process and judge it by its exit code and the files it leaves behind.
 */
#include "shell/graphics/Mouse.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/MouseDriver.h"
#include "platform/TestDrive.h"
#include "platform/Vesa.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Vesa.h"

using namespace kemra;

namespace {

// Each test starts with the video and mouse simulations reset and a driver installed, and ends
// with the loaded settings freed so they can't reach the next test.
class MouseUnit : public ::testing::Test {
protected:
    void SetUp() override {
        platform::vesa::Reset();
        platform::mouse::Reset();
        platform::mouse::SetInstalled(true);
    }
    void TearDown() override {
        FreeAllIni();
        platform::mouse::Reset();
    }
};

}  // namespace

// Letter case doesn't matter and a missing key means the right hand; a value that is neither, such
// as both, counts as left-handed.
TEST_F(MouseUnit, HandSettingSwapsThePrimaryButton) {
    struct Case {
        const char* ini;
        uint16_t left, right;
    } cases[] = {
        {"[Mouse]\r\nHand=right\r\n", 1, 2}, {"[Mouse]\r\nHand=RIGHT\r\n", 1, 2}, {"", 1, 2},
        {"[Mouse]\r\nHand=left\r\n", 2, 1},  {"[Mouse]\r\nHand=Left\r\n", 2, 1},  {"[Mouse]\r\nHand=both\r\n", 2, 1},
    };
    for (const auto& c : cases) {
        platform::testing::ScratchDrive d;
        Ini::LoadText("kemra.ini", c.ini);
        ReadMouseHand();
        EXPECT_EQ(LeftButton, c.left) << c.ini;
        EXPECT_EQ(RightButton, c.right) << c.ini;
        EXPECT_EQ(MiddleButton, 4);
        EXPECT_EQ(NoButton, 0);
        // Frees this case's settings before the next case loads its own under the same file name.
        FreeAllIni();
    }
}

TEST_F(MouseUnit, InitLogsTheButtonsAndTheWheel) {
    platform::testing::ScratchDrive d;
    Log::Init("kemra.log", true);
    Ini::LoadText("kemra.ini", "");
    Mouse::Init();
    Log::Done();
    EXPECT_TRUE(MouseWheel);
    const std::string log = d.read("kemra.log");
    EXPECT_NE(log.find("SYSTEM Mouse: Init - Mouse init sequence started\r\n"), std::string::npos);
    EXPECT_NE(log.find("SYSTEM Mouse: Init - Mouse found, reported as 3-buttons with wheel\r\n"), std::string::npos)
        << log;
}

TEST_F(MouseUnit, ButtonsWheelAndMotionAsTheDriverReportsThem) {
    ResetMouse();
    // Sets MouseWheel, without which GetMouseButtonsWheel would report 0 for the wheel steps
    // below.
    HasWheel();
    platform::mouse::InputMotion(5, -3);
    platform::mouse::InputMotion(2, 1);
    int16_t dx, dy;
    GetMouseMotion(dx, dy);
    // Motion adds up between reads: 5 + 2 = 7 and -3 + 1 = -2.
    EXPECT_EQ(dx, 7);
    EXPECT_EQ(dy, -2);
    GetMouseMotion(dx, dy);
    EXPECT_EQ(dx, 0) << "cleared on reading";
    EXPECT_EQ(dy, 0);

    platform::mouse::InputButtons(platform::mouse::kRight | platform::mouse::kMiddle);
    platform::mouse::InputWheel(-2);
    uint16_t b;
    int16_t w;
    GetMouseButtonsWheel(b, w);
    // Right is 2 and middle is 4, together 6.
    EXPECT_EQ(b, 6);
    EXPECT_EQ(w, -2);
    GetMouseButtonsWheel(b, w);
    // The first read used up the wheel steps, while the buttons below still read as held.
    EXPECT_EQ(w, 0);
    EXPECT_EQ(GetMouseButtons(), 6);

    // A driver without wheel support: the wheel reads 0 whatever BH holds.
    MouseWheel = false;
    platform::mouse::InputWheel(3);
    GetMouseButtonsWheel(b, w);
    EXPECT_EQ(w, 0);
}

TEST_F(MouseUnit, WithoutADriverTheShellEndsWithCode10AndItsText) {
    platform::testing::ScratchDrive d;
    const std::string out = d.host("stdout.txt");
    // The block runs in a child process, so the removed driver and the redirected stdout don't
    // affect this one; the empty pattern accepts whatever goes to standard error.
    EXPECT_EXIT(
        {
            platform::mouse::SetInstalled(false);
            std::freopen(out.c_str(), "w", stdout);
            Log::Init("kemra.log", true);
            Ini::LoadText("kemra.ini", "");
            platform::vesa::Reset();
            SetVesaMode(0x101);
            Mouse::Init();
        },
        ::testing::ExitedWithCode(10), "");
    // The child wrote into this test's scratch drive, so its output can be read after it has
    // ended.
    const std::string text = d.read("stdout.txt");
    EXPECT_EQ(text,
              "UKR: Для запуску необхiдний драйвер мишки.\n"
              "     Спробуйте запустити Кемра командою DOSKEMRA.\n"
              "ENG: Mouse driver is required.\n"
              "     Try to start Kemra ising DOSKEMRA command.\n");
    const std::string log = d.read("kemra.log");
    EXPECT_NE(log.find("FATAL  Mouse: Init - Mouse or mouse driver not found!\r\n"), std::string::npos);
    EXPECT_NE(log.find("SYSTEM Gfx: Init - Graphics shutdown sequence started"), std::string::npos)
        << "graphics closed first, so the text is readable";
    // The closing entry shows that Log::Done ran before the exit.
    EXPECT_NE(log.find("Log normally closed"), std::string::npos);
}

TEST(GraphicsExit, NoUsableModeEndsWithCode13AndItsText) {
    platform::testing::ScratchDrive d;
    const std::string out = d.host("stdout.txt");
    // The child refuses all video modes, so OpenGraphics finds none to set and must end the
    // program itself.
    EXPECT_EXIT(
        {
            std::freopen(out.c_str(), "w", stdout);
            platform::vesa::Reset();
            platform::vesa::SetRefusedModes("all");
            Log::Init("kemra.log", true);
            OpenGraphics(640, 480, 8);
        },
        ::testing::ExitedWithCode(13), "");
    EXPECT_EQ(d.read("stdout.txt"),
              "UKR: Не можу встановити графiчний режим.\n"
              "     Якщо Кемра запускається з-пiд Windows 200 або XP, спробуйте запустити його\n"
              "     з-пiд розгорнутого на повний екран (Alt+Enter) FAR'а чи Command Prompt'а.\n"
              "     Коли це не допоможе, спробуйте пiд Windows 98 або пiд DOS.\n"
              "ENG: Cannot open graphics mode.\n"
              "     If Kemra is runned under Windows 2000 or XP, try to run it from\n"
              "     FAR or Command Prompt in full-screen mode (Alt+Enter).\n"
              "     If this doesn't help, try to run it under Windows 98 or DOS.\n");
    const std::string log = d.read("kemra.log");
    // The second line is a continuation, expected directly under its fatal entry.
    EXPECT_NE(log.find("FATAL  Gfx: OpenGraphics - Cannot open graphics mode :(\r\n"
                       "       VESA or this video mode is not supported by your video card\r\n"),
              std::string::npos)
        << log;
}
