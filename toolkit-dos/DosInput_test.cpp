/*
 * Feeds keys and mouse movement into the platform's BIOS and mouse driver and checks what the
 * engine's devices report for them. A key goes in as shift flags, a scan code and a character
 * byte, and comes out through Poll and Read as a press, then in most cases a release. The key
 * buffer and shift flags are shared by the keyboard devices, so the fixture clears them before and
 * after its tests. The standard and the game's variants both run, since they differ in key
 * releases and in how often the mouse answers a poll.
 */
#include "toolkit-dos/DosInput.h"

#include <gtest/gtest.h>

#include "platform/Bios.h"
#include "platform/MouseDriver.h"

using namespace tkdos;
namespace eng = tkdos::engine;
namespace bios = platform::bios;

namespace {

struct Read {
    int result;
    eng::Key key;
    eng::Modifiers mods;
    uint8_t scan;
};

// Read fills its results through pointers. r starts zeroed, so a field that the device leaves
// alone shows as 0 and not as a leftover.
Read ReadOnce(eng::KeyboardDevice& kbd) {
    Read r{};
    r.result = kbd.Read(&r.key, &r.mods, &r.scan);
    return r;
}

class DosInput : public ::testing::Test {
protected:
    // The buffer and flags are emptied before the device is opened, so that a key left by an
    // earlier test cannot be read as this one's.
    void SetUp() override {
        bios::ClearKeys();
        bios::SetShiftFlags(0);
        kbd = dos_keyboard_device();
        ASSERT_TRUE(kbd.Open(&kbd));
    }
    void TearDown() override {
        bios::ClearKeys();
        bios::SetShiftFlags(0);
    }
    eng::KeyboardDevice kbd;
};

}  // namespace

TEST_F(DosInput, KeysArriveAsTheEngineCallsThem) {
    // The scan code decides how the character byte is taken: E0h with scan 72 is the prefix of a
    // grey key and gives Up, while E0h with scan 18h or 0 is a letter of code page 850 and becomes
    // D3h. Ctrl+Right gives its scan code cut to five bits: 116 & 1Fh = 20.
    struct Case {
        const char* what;
        uint16_t shift;
        uint8_t scan, ch;
        eng::Key key;
        eng::Modifiers mods;
    } cases[] = {
        {"a", 0, 0x1E, 'a', 'a', 0},
        {"French e acute (850 82h)", 0, 0x03, 0x82, 0xE9, 0},
        {"850 Oacute typed with its own scan code", 0, 0x18, 0xE0, 0xD3, 0},
        {"850 Oacute from the keypad", 0, 0x00, 0xE0, 0xD3, 0},
        {"box drawing", 0, 0x00, 0xB0, 0x80, 0},
        {"F1", 0, 59, 0, 0xF81B, 0},
        {"F10", 0, 68, 0, 0xF824, 0},
        {"F11", 0, 133, 0, 0xF825, 0},
        {"F12", 0, 134, 0, 0xF827, 0},
        {"Home", 0, 71, 0, 0xF806, 0},
        {"grey Up (E0h prefix)", 0, 72, 0xE0, 0xF802, 0},
        {"Page up", 0, 73, 0, 0xF808, 0},
        {"Left", 0, 75, 0, 0xF800, 0},
        {"grey Right", 0, 77, 0xE0, 0xF801, 0},
        {"End", 0, 79, 0, 0xF807, 0},
        {"Down", 0, 80, 0, 0xF803, 0},
        {"Page down", 0, 81, 0, 0xF809, 0},
        {"Insert", 0, 82, 0, 0xF804, 0},
        {"grey Delete", 0, 83, 0xE0, 0xF805, 0},
        {"Alt+F", bios::kLeftAlt, 33, 0, 'F', eng::kModLeftAlt},
        {"Alt+1", bios::kLeftAlt, 120, 0, '1', eng::kModLeftAlt},
        {"Alt+0", bios::kLeftAlt, 129, 0, '0', eng::kModLeftAlt},
        {"Alt+L", bios::kRightAlt, 38, 0, 'L', eng::kModRightAlt | eng::kModAltGr},
        {"Alt+[", bios::kLeftAlt, 26, 0, '{', eng::kModLeftAlt},
        {"Alt+'", bios::kLeftAlt, 40, 0, '"', eng::kModLeftAlt},
        {"Alt+/", bios::kLeftAlt, 53, 0, '?', eng::kModLeftAlt},
        {"Alt+=", bios::kLeftAlt, 131, 0, '=', eng::kModLeftAlt},
        {"Ctrl+C", bios::kLeftCtrl, 46, 3, 3, eng::kModLeftCtrl},
        {"Ctrl+A", bios::kRightCtrl, 30, 1, 1, eng::kModRightCtrl},
        {"Ctrl+Right", bios::kLeftCtrl, 116, 0, 116 & 0x1F, eng::kModLeftCtrl},
        {"shifted A", bios::kLeftShift, 30, 'A', 'A', eng::kModLeftShift},
        {"right shift, caps and num lock", bios::kRightShift | bios::kCapsLock | bios::kNumLock, 30, 'A', 'A',
         eng::kModRightShift | eng::kModCapsLock | eng::kModNumLock},
        {"scroll lock", bios::kScrollLock, 30, 'a', 'a', eng::kModScrollLock},
    };
    // The cases share one device, so each has to end with no key and no release pending; otherwise
    // the next case would read it as its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bios::SetShiftFlags(c.shift);
        bios::PushKey(c.scan, c.ch);
        ASSERT_TRUE(kbd.Poll());
        Read r = ReadOnce(kbd);
        EXPECT_EQ(r.result, eng::kKeyPressed);
        EXPECT_EQ(r.key, c.key);
        EXPECT_EQ(r.mods, c.mods);
        EXPECT_EQ(r.scan, c.scan);
        EXPECT_EQ(bios::KeysWaiting(), 0u) << "the key and any second byte are consumed";
        // Its release follows at the next read.
        EXPECT_TRUE(kbd.Poll());
        r = ReadOnce(kbd);
        EXPECT_EQ(r.result, eng::kKeyReleased);
        EXPECT_EQ(r.key, c.key);
        // A release carries the scan code with bit 7 set: 1Eh becomes 9Eh. F11 (133, or 85h) has
        // that bit already, so its press and release differ in the result alone.
        EXPECT_EQ(r.scan, c.scan | 0x80);
        EXPECT_FALSE(kbd.Poll());
        EXPECT_EQ(ReadOnce(kbd).result, eng::kKeyNone);
    }
    // Both expected masks are non-zero, so these starting zeros cannot pass for an answer.
    eng::Modifiers supported = 0, current = 0;
    bios::SetShiftFlags(bios::kLeftShift);
    bios::PushKey(30, 'A');
    ReadOnce(kbd);
    kbd.GetModifierInfo(&supported, &current);
    EXPECT_EQ(supported, 0x03C3);
    EXPECT_EQ(current, eng::kModLeftShift);
}

TEST_F(DosInput, EscQuitsAndAWaitingKeyDropsTheEarlierRelease) {
    bios::PushKey(0x01, 27);
    EXPECT_EQ(ReadOnce(kbd).result, eng::kKeyQuit);
    ReadOnce(kbd);  // its release
    bios::PushKey(0x1E, 'a');
    // Two keys wait at once. A waiting press goes ahead of a remembered release, so the order read
    // is a down, b down, b up.
    bios::PushKey(0x30, 'b');
    EXPECT_EQ(ReadOnce(kbd).key, 'a');
    Read r = ReadOnce(kbd);
    EXPECT_EQ(r.result, eng::kKeyPressed) << "b is waiting: its press comes, a's release is dropped";
    EXPECT_EQ(r.key, 'b');
    r = ReadOnce(kbd);
    EXPECT_EQ(r.result, eng::kKeyReleased);
    EXPECT_EQ(r.key, 'b');
    // A key whose value is 0 (Alt+Enter) gets no release.
    bios::SetShiftFlags(bios::kLeftAlt);
    // The result tells that a key was pressed, not the key value, which is 0 here.
    bios::PushKey(28, 0);
    r = ReadOnce(kbd);
    EXPECT_EQ(r.result, eng::kKeyPressed);
    EXPECT_EQ(r.key, 0);
    EXPECT_FALSE(kbd.Poll());
    // The game's copy reports no releases at all.
    eng::KeyboardDevice game = dos_keyboard_device(VesaVariant::GameCalc);
    game.Open(&game);
    // Alt is still set from the step above and would be in force for this key too.
    bios::SetShiftFlags(0);
    bios::PushKey(0x1E, 'a');
    EXPECT_EQ(ReadOnce(game).key, 'a');
    EXPECT_FALSE(game.Poll());
    EXPECT_EQ(ReadOnce(game).result, eng::kKeyNone);
}

TEST_F(DosInput, AltCommaSwitchesTheScreenAndStillReportsTheKey) {
    platform::Vbe2Card card;
    VesaScreen screen(card, VesaVariant::Standard, "640 480 565");
    eng::ScreenDevice* d = screen.open();
    ASSERT_NE(d, nullptr);
    bios::SetShiftFlags(bios::kLeftAlt);
    // The order matters: the first Alt+comma leaves graphics for text mode 3, the second returns
    // to mode 111h. The second read in each round takes the release away before the next press.
    for (int mode : {3, 0x111}) {
        bios::PushKey(51, 0);
        Read r = ReadOnce(kbd);
        EXPECT_EQ(r.key, '<');
        EXPECT_EQ(card.Mode(), mode);
        ReadOnce(kbd);
    }
}

TEST(DosMouse, ReportsRelativeMotionAndButtonsInTheEnginesBits) {
    platform::mouse::Reset();
    eng::MouseDevice m = dos_mouse_device();
    ASSERT_TRUE(m.Open(&m));
    EXPECT_EQ(m.GetButtonInfo(), 7);
    int scale = 0, threshold = 0;
    m.GetDefaultAccel(&scale, &threshold);
    EXPECT_EQ(scale, 1);
    EXPECT_EQ(threshold, 10);
    struct Case {
        int dx, dy;
        uint8_t buttons;
        int engine;
    } cases[] = {
        {5, -3, platform::mouse::kLeft, eng::kButtonLeft},
        {-20, 7, platform::mouse::kRight, eng::kButtonRight},
        {0, 0, platform::mouse::kMiddle, eng::kButtonMiddle},
        {1, 1, platform::mouse::kLeft | platform::mouse::kRight | platform::mouse::kMiddle, 7},
        {0, 0, 0, 0},
    };
    // Each Read gives the motion since the one before, so the case of no motion after -20, 7 must
    // give 0, 0.
    for (const auto& c : cases) {
        platform::mouse::InputMotion(c.dx, c.dy);
        platform::mouse::InputButtons(c.buttons);
        // Starting values that no case expects show that Read writes all four results, the unused
        // dz included.
        int dx = 99, dy = 99, dz = 99, b = -1;
        EXPECT_EQ(m.Read(&dx, &dy, &dz, &b), 1);
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(dy, c.dy);
        EXPECT_EQ(dz, 0);
        EXPECT_EQ(b, c.engine);
    }
    // Polled on every sixth call; the game's copy on every call.
    int polls = 0;
    // With one answer in six calls, twelve calls in a row hold exactly two, whatever count the
    // device starts from.
    for (int i = 0; i < 12; ++i) polls += m.Poll();
    EXPECT_EQ(polls, 2);
    eng::MouseDevice g = dos_mouse_device(VesaVariant::GameCalc);
    g.Open(&g);
    EXPECT_TRUE(g.Poll() && g.Poll());
}
