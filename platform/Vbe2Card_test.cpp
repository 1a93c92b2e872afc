/*
 * Drives the card as a screen driver would, through int 10h registers and blocks in conventional
 * memory, then checks the answers against the card's own view of its memory, DAC and counters.
 * Call points ES:DI at the start of the transfer segment, so a test fills or reads its block at
 * Real(kSeg, 0). Each test builds its own cards, and no state passes from one test to another.
 */
#include "platform/Vbe2Card.h"

#include <gtest/gtest.h>

#include <cstring>

using platform::Vbe2Card;
using platform::Vbe2Regs;

namespace {

constexpr uint16_t kSeg = Vbe2Card::kTransferSegment;

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Returns the registers as the card left them, so a test can check AX for the status and the
// others for results.
Vbe2Regs Call(Vbe2Card& card, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Vbe2Regs r;
    r.ax = ax, r.bx = bx, r.cx = cx, r.dx = dx, r.es = kSeg, r.di = 0;
    card.Int10(r);
    return r;
}

}  // namespace

TEST(Vbe2Card, ControllerBlockNamesTheCardAndListsItsModes) {
    Vbe2Card card;
    uint8_t* b = card.Real(kSeg, 0);
    // Asks for the VBE 2 form of the block. The card overwrites these bytes with its own
    // signature.
    std::memcpy(b, "VBE2", 4);
    ASSERT_EQ(Call(card, 0x4F00).ax, 0x004F);
    EXPECT_EQ(std::memcmp(b, "VESA", 4), 0);
    EXPECT_EQ(Get16(b + 4), 0x0200);
    EXPECT_EQ(Get16(b + 0x12), 128) << "8 MB in 64 KB units";
    // The block stores the pointer with its offset first, at 0Eh, and its segment at 10h.
    const uint8_t* list = card.Real(Get16(b + 0x10), Get16(b + 0x0E));
    std::size_t n = 0;
    while (Get16(list + 2 * n) != 0xFFFF) ++n;
    // Has to stop the test on a mismatch, because the loop below uses n to index Modes().
    ASSERT_EQ(n, card.Modes().size());
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(Get16(list + 2 * i), card.Modes()[i].number);
    EXPECT_STREQ(reinterpret_cast<const char*>(card.Real(Get16(b + 8), Get16(b + 6))), "Virtual VBE 2 adapter");
}

TEST(Vbe2Card, ModeInformationBlocksDescribeEveryDepth) {
    struct Case {
        uint16_t mode;
        int width, height, bits, pitch, model;
        int red[2], green[2], blue[2];
    } cases[] = {
        {0x101, 640, 480, 8, 640, 4, {0, 0}, {0, 0}, {0, 0}},
        {0x113, 800, 600, 15, 1600, 6, {5, 10}, {5, 5}, {5, 0}},
        {0x117, 1024, 768, 16, 2048, 6, {5, 11}, {6, 5}, {5, 0}},
        {0x115, 800, 600, 24, 2560, 6, {8, 16}, {8, 8}, {8, 0}},  // padded lines
        {0x112, 640, 480, 24, 1920, 6, {8, 16}, {8, 8}, {8, 0}},
        {0x138, 1024, 768, 32, 4096, 6, {8, 16}, {8, 8}, {8, 0}},
    };
    // The second round shows that granularity alters its own field alone, while window size and
    // pitch stay the same.
    for (unsigned g : {64u, 4u}) {
        Vbe2Card::Options o;
        o.granularityKb = g;
        Vbe2Card card(o);
        for (const auto& c : cases) {
            const uint8_t* b = card.Real(kSeg, 0);
            ASSERT_EQ(Call(card, 0x4F01, 0, c.mode).ax, 0x004F) << std::hex << c.mode;
            // Bits 0, 3 and 4: the mode is supported, in colour and graphic.
            EXPECT_EQ(Get16(b) & 0x19, 0x19);
            EXPECT_EQ(b[2], 0x07) << "window A reads and writes";
            EXPECT_EQ(Get16(b + 4), g);
            EXPECT_EQ(Get16(b + 6), 64);
            EXPECT_EQ(Get16(b + 8), 0xA000);
            EXPECT_EQ(Get16(b + 0x10), c.pitch) << std::hex << c.mode;
            EXPECT_EQ(Get16(b + 0x12), c.width);
            EXPECT_EQ(Get16(b + 0x14), c.height);
            EXPECT_EQ(b[0x18], 1);
            EXPECT_EQ(b[0x19], c.bits);
            EXPECT_EQ(b[0x1B], c.model);
            EXPECT_EQ(b[0x1F], c.red[0]);
            EXPECT_EQ(b[0x20], c.red[1]);
            EXPECT_EQ(b[0x21], c.green[0]);
            EXPECT_EQ(b[0x22], c.green[1]);
            EXPECT_EQ(b[0x23], c.blue[0]);
            EXPECT_EQ(b[0x24], c.blue[1]);
        }
        EXPECT_EQ(Call(card, 0x4F01, 0, 0x102).ax, 0x014F) << "unlisted mode";
    }
}

TEST(Vbe2Card, CallsAnswerStatusAsAVbeBiosDoes) {
    struct Case {
        const char* what;
        Vbe2Card::Options options;
        uint16_t ax, bx;
        uint16_t expect;
    } cases[] = {
        {"mode set", {}, 0x4F02, 0x101, 0x004F},
        {"refused mode", {}, 0x4F02, 0x103, 0x014F},
        {"unlisted mode", {}, 0x4F02, 0x102, 0x014F},
        {"linear frame buffer asked", {}, 0x4F02, 0x4101, 0x014F},
        {"protected-mode table", {}, 0x4F0A, 0, 0x004F},
        {"no protected-mode table", {0x0200, true, false}, 0x4F0A, 0, 0x014F},
        {"VBE 1.2 has no 4F0Ah", {0x0102, true, true}, 0x4F0A, 0, 0x4F0A},
        {"VBE 1.2 has no 4F09h", {0x0102, true, true}, 0x4F09, 0, 0x4F09},
        {"plain VGA BIOS", {0x0200, false}, 0x4F00, 0, 0x4F00},
        {"plain VGA BIOS mode set", {0x0200, false}, 0x4F02, 0x101, 0x4F02},
        {"unknown function", {}, 0x4F42, 0, 0x014F},
    };
    // A new card for each case keeps a mode set from influencing the next one. Where the expected
    // AX equals the AX passed in, the card must leave the call unanswered, which differs from
    // failing with 014Fh.
    for (const auto& c : cases) {
        Vbe2Card card(c.options);
        card.Refuse(0x103);
        EXPECT_EQ(Call(card, c.ax, c.bx).ax, c.expect) << c.what;
    }
}

TEST(Vbe2Card, BankRegisterIsCountedAndPositionsTheWindow) {
    for (bool split : {false, true}) {
        Vbe2Card::Options o;
        o.granularityKb = 4;
        o.splitWindows = split;
        Vbe2Card card(o);
        ASSERT_EQ(Call(card, 0x4F02, 0x111).ax, 0x004F);
        card.ResetCounters();
        // With split windows writes pass through window B, so that is the one to position.
        const uint16_t writable = split ? 1 : 0;
        EXPECT_EQ(Call(card, 0x4F05, writable, 0, 20).ax, 0x004F);
        card.WriteWindow(0xA000)[7] = 0x5A;
        // Position 20 at 4 KB granularity starts at byte 81920.
        EXPECT_EQ(card.Video()[20 * 4096 + 7], 0x5A);
        EXPECT_EQ(Call(card, 0x4F05, 0x0100 | writable).dx, 20) << "BH=1 reads the position";
        // One set and one read so far, and the read must not count.
        EXPECT_EQ(card.BankSwitches(), 1u);
        // 1000h steps of 4 KB are 16 MB, twice the card's memory.
        EXPECT_EQ(Call(card, 0x4F05, 0, 0, 0x1000).ax, 0x014F) << "past the video memory";
        if (split) {
            // Positioning the read-only window moves nothing that writes see.
            EXPECT_EQ(Call(card, 0x4F05, 0, 0, 3).ax, 0x004F);
            card.WriteWindow(0xA000)[8] = 0x11;
            EXPECT_EQ(card.Video()[20 * 4096 + 8], 0x11);
        }
        card.WriteWindow(0xB000)[0] = 0x77;  // no window there
        // The write to B000h landed in the scratch area, and the mode set had cleared this byte.
        EXPECT_EQ(card.Video()[0], 0);
    }
    Vbe2Card card;
    Vbe2Regs r = Call(card, 0x4F0A);
    const uint8_t* table = card.Real(r.es, r.di);
    Call(card, 0x4F02, 0x101);
    card.ResetCounters();
    Vbe2Regs w;
    w.bx = 0, w.dx = 3;
    // The first word of the table is the offset of the window routine from the table's start.
    card.CallProtected(table + Get16(table), w);
    EXPECT_EQ(w.ax, 0x004F);
    EXPECT_EQ(card.WindowPosition(0), 3);
    EXPECT_EQ(card.ProtectedSwitches(), 1u);
    // The protected-mode route raises both counters, since it moves the same bank register.
    EXPECT_EQ(card.BankSwitches(), 1u);
}

TEST(Vbe2Card, PaletteLoadsAndTextModeClearTheScreen) {
    Vbe2Card card;
    uint8_t* t = card.Real(kSeg, 0);
    const uint8_t entries[] = {10, 20, 30, 0, 63, 62, 61, 0};  // blue, green, red, reserved
    std::memcpy(t, entries, sizeof entries);
    // Sets two entries from 254 on, the last two of the DAC.
    ASSERT_EQ(Call(card, 0x4F09, 0, 2, 254).ax, 0x004F);
    const uint8_t* d = card.Dac();
    EXPECT_EQ(d[254 * 3], 30);
    EXPECT_EQ(d[254 * 3 + 1], 20);
    EXPECT_EQ(d[254 * 3 + 2], 10);
    EXPECT_EQ(d[255 * 3], 61);
    EXPECT_EQ(d[255 * 3 + 2], 63);
    EXPECT_EQ(Call(card, 0x4F09, 0, 3, 254).ax, 0x014F) << "past entry 255";
    // Clears the buffer so that the values found after the read can only have come from the DAC.
    std::memset(t, 0, 8);
    ASSERT_EQ(Call(card, 0x4F09, 1, 1, 254).ax, 0x004F);
    EXPECT_EQ(t[0], 10);
    EXPECT_EQ(t[2], 30);

    Call(card, 0x4F02, 0x101);
    EXPECT_TRUE(card.Graphics());
    EXPECT_EQ(Call(card, 0x4F03).bx, 0x101);
    // Leaves a non-zero byte in video memory, without which the last check could not tell whether
    // the text mode set cleared it.
    card.WriteWindow(0xA000)[0] = 9;
    Call(card, 0x0003);
    EXPECT_FALSE(card.Graphics());
    EXPECT_EQ(card.Mode(), 3);
    EXPECT_EQ(card.Video()[0], 0);
}
