/*
 * Drives the emulated card through int 10h register calls and checks the outcome through the
 * accessors a presenter would use. The card is one global state shared by the tests, so each
 * begins with Reset and then applies its own settings. Whatever Reset does not obviously undo, an
 * environment variable or a hook, is removed at the end of the test that set it.
 */
#include "platform/Vesa.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;

namespace {

// Returns the registers as the call left them, so a test reads the status in ax or a result in dx.
// Omitted registers are 0: Call(0x4F05) asks to set window A to position 0.
vesa::Regs Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, void* buf = nullptr) {
    vesa::Regs r;
    r.ax = ax, r.bx = bx, r.cx = cx, r.dx = dx, r.Buffer = buf;
    vesa::Int10(r);
    return r;
}

}  // namespace

TEST(VideoCard, StartsInTextModeWithTheStandardPalette) {
    vesa::Reset();
    EXPECT_EQ(vesa::Mode(), 3);
    EXPECT_FALSE(vesa::GraphicsMode());
    EXPECT_EQ(Call(0x0F00).ax & 0xFF, 3);
    const uint8_t* d = vesa::Dac();
    struct Entry {
        int index, r, g, b;
    } entries[] = {
        {0, 0, 0, 0},     {1, 0, 0, 42},   {6, 42, 21, 0},  {8, 21, 21, 21},   {15, 63, 63, 63}, {16, 0, 0, 0},
        {31, 63, 63, 63}, {32, 0, 0, 63},  {36, 63, 0, 63}, {40, 63, 0, 0},    {44, 63, 63, 0},  {48, 0, 63, 0},
        {52, 0, 63, 63},  {104, 0, 0, 28}, {176, 0, 0, 16}, {247, 11, 12, 16}, {248, 0, 0, 0},   {255, 0, 0, 0},
    };
    for (const auto& e : entries) {
        EXPECT_EQ(d[e.index * 3], e.r) << e.index;
        EXPECT_EQ(d[e.index * 3 + 1], e.g) << e.index;
        EXPECT_EQ(d[e.index * 3 + 2], e.b) << e.index;
    }
}

TEST(VideoCard, ModeSetsAnswerLikeAVesaBios) {
    struct Case {
        const char* refuse;
        uint16_t mode;
        uint16_t ax;
        int width;
    } cases[] = {
        {"", 0x101, 0x004F, 640},      {"", 0x107, 0x004F, 1280},        {"", 0x102, 0x014F, 0},
        {"101 103", 0x103, 0x014F, 0}, {"101,103", 0x105, 0x004F, 1024}, {"ALL", 0x100, 0x014F, 0},
    };
    // A refused mode leaves the card in the text mode that Reset chose, hence width 0. The cases
    // also cover both list separators and an upper-case "ALL".
    for (const auto& c : cases) {
        vesa::Reset();
        vesa::SetRefusedModes(c.refuse);
        EXPECT_EQ(Call(0x4F02, c.mode).ax, c.ax) << c.refuse << " " << std::hex << c.mode;
        EXPECT_EQ(vesa::Width(), c.width);
    }
    vesa::Reset();
    Call(0x0013);
    EXPECT_EQ(vesa::Width(), 320);
    EXPECT_EQ(Call(0x0F00).ax & 0xFF, 0x13);
    vesa::SetRefusedModes("all");
    EXPECT_EQ(Call(0x4F05).ax, 0x014F) << "no VESA BIOS answers the window call";
    // The variable must be set before Reset, which reads it; the second Reset, after unsetenv,
    // drops the refusal for later tests.
    setenv("KEMRA_REFUSE_MODES", "103", 1);
    vesa::Reset();
    EXPECT_EQ(Call(0x4F02, 0x103).ax, 0x014F);
    EXPECT_EQ(Call(0x4F02, 0x101).ax, 0x004F);
    unsetenv("KEMRA_REFUSE_MODES");
    vesa::Reset();
}

TEST(VideoCard, WindowShowsTheBankThatTheRegisterSelects) {
    for (unsigned g : {64u, 4u}) {
        vesa::Reset();
        vesa::SetGranularity(g);
        Call(0x4F02, 0x101);
        vesa::ResetBankSwitches();
        // Position 64 / g is 1 or 16, in both cases byte 65536 of the picture.
        EXPECT_EQ(Call(0x4F05, 0, 0, uint16_t(64 / g)).ax, 0x004F);
        vesa::Window()[5] = 77;
        EXPECT_EQ(vesa::Framebuffer()[65536 + 5], 77);
        EXPECT_EQ(Call(0x4F05, 0x0100).dx, 64 / g) << "BH=1 reads the position";
        EXPECT_EQ(vesa::BankSwitches(), 1u);
        // A position past the video memory is refused and the window stays.
        EXPECT_EQ(Call(0x4F05, 0, 0, uint16_t(2048 / g)).ax, 0x014F);
        EXPECT_EQ(vesa::WindowPosition(), 64 / g);
        EXPECT_EQ(Call(0x4F05, 0x0001).ax, 0x014F) << "window B does not exist";
    }
}

TEST(VideoCard, DacCallsAndTheChangeHook) {
    vesa::Reset();
    int changes = 0;
    vesa::SetChangeHook([&] { ++changes; });
    // Entry 7 starts at byte 7 * 3 = 21; DH = 10 is red, CH = 20 green, CL = 30 blue.
    Call(0x1010, 7, uint16_t(20 << 8 | 30), uint16_t(10 << 8));
    EXPECT_EQ(vesa::Dac()[21], 10);
    EXPECT_EQ(vesa::Dac()[22], 20);
    EXPECT_EQ(vesa::Dac()[23], 30);
    uint8_t block[6] = {1, 2, 3, 70, 5, 6};
    Call(0x1012, 254, 2, 0, block);
    EXPECT_EQ(vesa::Dac()[254 * 3], 1);
    EXPECT_EQ(vesa::Dac()[255 * 3], 70 & 63) << "six bits only";
    uint8_t back[768] = {};
    Call(0x1017, 0, 256, 0, back);
    EXPECT_EQ(back[21], 10);
    Call(0x1012, 255, 10, 0, block);  // a count past the last entry stops at 255
    // Three DAC writes count; the 1017h read does not.
    EXPECT_EQ(changes, 3);
    Call(0x4F02, 0x101);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(vesa::Dac()[21], 42) << "a mode set loads the standard palette";
    // The hook refers to the local counter, so it must go before the test returns.
    vesa::SetChangeHook(nullptr);
}
