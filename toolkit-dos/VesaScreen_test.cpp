/*
 * Runs VesaScreen against a simulated VBE 2 card whose mode list, granularity and refusals a test
 * can change, and compares the card's video memory, mode, bank counters and palette with what the
 * device should have sent. Tests build a card, open a screen on it with a NANOSCR text and call
 * the device's slots as the engine would. Changes to the card must come before open, because the
 * mode search reads the list then. The card is declared before the screen, since the screen keeps
 * a reference to it and its destructor may still switch the card to text.
 */
#include "toolkit-dos/VesaScreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using platform::Vbe2Card;
using platform::Vbe2Mode;
using namespace tkdos;
namespace eng = tkdos::engine;

namespace {

// Options of a card whose windows move in steps of kb kilobytes; pm offers the protected-mode bank
// routine, split makes the driver write through window B.
Vbe2Card::Options Granularity(unsigned kb, bool pm = true, bool split = false) {
    Vbe2Card::Options o;
    o.granularityKb = kb;
    o.protectedMode = pm;
    o.splitWindows = split;
    return o;
}

// The pointer leads into the card's own list, so a change through it alters what the card reports
// to the mode search; null when the number is not listed.
Vbe2Mode* ModeOf(Vbe2Card& card, uint16_t number) {
    for (auto& m : card.Modes())
        if (m.number == number) return &m;
    return nullptr;
}

const char* NameOf(uint16_t mode) {
    switch (mode) {
        case 0x101: return "640x480x8";
        case 0x110: return "640x480x15";
        case 0x111: return "640x480x16";
        case 0x112: return "640x480x24";
        case 0x115: return "800x600x24 padded";
        case 0x129: return "640x480x32";
        default: return "?";
    }
}

// The NANOSCR text that makes Open pick the given mode; an unknown number gives an empty text,
// which Open takes as unset.
const char* RequestOf(uint16_t mode) {
    switch (mode) {
        case 0x101: return "640 480 8";
        case 0x110: return "640 480 555";
        case 0x111: return "640 480 565";
        case 0x112: return "640 480 888";
        case 0x115: return "800 600 888";
        case 0x129: return "640 480 8888";
        default: return "";
    }
}

// One mode for each depth the driver knows, and 0x115 as a second 24-bit one whose 2560-byte lines
// are longer than its 800 * 3 = 2400 bytes of pixels.
constexpr uint16_t kEveryFormat[] = {0x101, 0x110, 0x111, 0x112, 0x115, 0x129};

// A frame buffer where no two neighbouring bytes are equal and none is 0, so that a byte copied to
// the wrong place or not at all shows.
void Pattern(eng::ScreenDevice* d) {
    // The remainder plus 1 lies in 1 to 255. Neighbours differ by 7, or by 8 where i / 251 steps
    // up, modulo 255: byte 0 is 1, byte 1 is 8 and byte 251 is 229. The i / 251 term also keeps
    // the pattern from repeating exactly every 255 bytes.
    for (std::size_t i = 0; i < d->size; ++i) d->addr[i] = uint8_t(1 + (i * 7 + i / 251) % 255);
}

// The bytes of [first, end) on the screen equal the frame buffer's, every other byte is still 0.
::testing::AssertionResult ScreenHoldsOnly(const Vbe2Card& card, const eng::ScreenDevice* d, std::size_t first,
                                           std::size_t end) {
    // Stops at the first wrong byte; the caller must have zeroed the video memory before the copy.
    for (std::size_t i = 0; i < d->size; ++i) {
        const uint8_t want = (i >= first && i < end) ? d->addr[i] : 0;
        if (card.Video()[i] != want)
            return ::testing::AssertionFailure() << "byte " << i << " is " << int(card.Video()[i]) << ", not "
                                                 << int(want) << " (range " << first << ".." << end << ")";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

// The expected modes follow from the parsed request: "800 600" leaves the depth at its default 32
// and gives 0x12E, and the game variant without a value starts from 800x600x32 instead of
// 1024x768x32.
TEST(VesaScreen, OpensTheRequestedModeAndFillsTheDevice) {
    struct Case {
        VesaVariant variant;
        const char* nanoscr;  // nullptr: not set
        uint16_t mode;
        int xres, yres, bpp, pitch;
        long ncolors;
        eng::PixelType type;
    } cases[] = {
        {VesaVariant::Standard, "800 600 565", 0x114, 800, 600, 16, 1600, 65536, eng::PixelType::TrueColor565},
        {VesaVariant::Standard, "640 480 8888", 0x129, 640, 480, 32, 2560, 1L << 24, eng::PixelType::TrueColor8888},
        {VesaVariant::Standard, "1024 768 32", 0x138, 1024, 768, 32, 4096, 1L << 24, eng::PixelType::TrueColor8888},
        {VesaVariant::Standard, "640 480 8", 0x101, 640, 480, 8, 640, 256, eng::PixelType::Palette},
        {VesaVariant::Standard, "640 480 555", 0x110, 640, 480, 15, 1280, 32768, eng::PixelType::TrueColor555},
        {VesaVariant::Standard, "800 600 888", 0x115, 800, 600, 24, 2560, 1L << 24, eng::PixelType::TrueColor888},
        {VesaVariant::Standard, nullptr, 0x138, 1024, 768, 32, 4096, 1L << 24, eng::PixelType::TrueColor8888},
        {VesaVariant::Standard, "800 600", 0x12E, 800, 600, 32, 3200, 1L << 24, eng::PixelType::TrueColor8888},
        {VesaVariant::GameCalc, nullptr, 0x12E, 800, 600, 32, 3200, 1L << 24, eng::PixelType::TrueColor8888},
        {VesaVariant::GameCalc, "1024 768 565", 0x117, 1024, 768, 16, 2048, 65536, eng::PixelType::TrueColor565},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nanoscr ? c.nanoscr : "(not set)");
        Vbe2Card card;
        // An unset value is passed as an empty text, not as nullopt, because nullopt would make
        // Open read the real NANOSCR of the machine running the test.
        VesaScreen s(card, c.variant, c.nanoscr ? std::optional<std::string>(c.nanoscr) : std::string());
        eng::ScreenDevice* d = s.open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(card.Mode(), c.mode);
        EXPECT_EQ(s.mode_number(), c.mode);
        EXPECT_EQ(d->flags, 17);
        EXPECT_EQ(d->xres, c.xres);
        EXPECT_EQ(d->yres, c.yres);
        EXPECT_EQ(d->xvirtres, c.xres);
        EXPECT_EQ(d->yvirtres, c.yres);
        EXPECT_EQ(d->planes, 1);
        EXPECT_EQ(d->bpp, c.bpp);
        EXPECT_EQ(d->pitch, c.pitch);
        EXPECT_EQ(d->size, std::size_t(c.pitch) * c.yres);
        EXPECT_EQ(d->ncolors, c.ncolors);
        EXPECT_EQ(d->pixtype, c.type);
        EXPECT_FALSE(d->portrait);
        ASSERT_NE(d->subdriver, nullptr);
        EXPECT_EQ(d->subdriver->bits, c.bpp);
        EXPECT_NE(d->addr, nullptr);
        EXPECT_EQ(d->SetPortrait, nullptr);
        EXPECT_EQ(d->PreSelect, nullptr);
        uint8_t* fb = d->addr;
        // Open returns early while open_ is set; a new allocation here would lose the old buffer
        // and leave its users with a stale address.
        EXPECT_EQ(s.open(), d);
        EXPECT_EQ(d->addr, fb) << "a second Open keeps the frame buffer";
        d->Close(d);
        EXPECT_EQ(card.Mode(), 3) << "Close leaves the text screen";
        EXPECT_EQ(d->addr, nullptr);
    }
}

// The cases ask for 640x480x16, mode 0x111. With 0x111 and 0x138 out of reach the first fallback
// fails as well and 0x114 is set; with all three gone Open returns null. The game variant has no
// fallback, so one refusal is enough.
TEST(VesaScreen, FallsBackTo1024x768x32ThenTo800x600x16) {
    struct Case {
        VesaVariant variant;
        std::vector<uint16_t> refused;
        bool unlisted;  // the modes leave the list instead of being refused by the mode set
        uint16_t mode;  // 0: Open fails
        int width, height, bits;
    } cases[] = {
        {VesaVariant::Standard, {}, false, 0x111, 640, 480, 16},
        {VesaVariant::Standard, {0x111}, false, 0x138, 1024, 768, 32},
        {VesaVariant::Standard, {0x111, 0x138}, false, 0x114, 800, 600, 16},
        {VesaVariant::Standard, {0x111, 0x138, 0x114}, false, 0, 0, 0, 0},
        {VesaVariant::Standard, {0x111}, true, 0x138, 1024, 768, 32},
        {VesaVariant::Standard, {0x111, 0x138}, true, 0x114, 800, 600, 16},
        {VesaVariant::Standard, {0x111, 0x138, 0x114}, true, 0, 0, 0, 0},
        {VesaVariant::GameCalc, {}, false, 0x111, 640, 480, 16},
        {VesaVariant::GameCalc, {0x111}, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.refused.size() << " refused, unlisted " << c.unlisted << ", variant " << int(c.variant));
        Vbe2Card card;
        for (uint16_t m : c.refused) {
            // Bit 0 cleared makes find_mode skip the entry, while Refuse lets the search succeed
            // and fails the mode set itself; both ways must lead to the same fallback.
            if (c.unlisted) ModeOf(card, m)->attributes &= uint16_t(~1);  // not supported
            else card.Refuse(m);
        }
        VesaScreen s(card, c.variant, "640 480 565");
        eng::ScreenDevice* d = s.open();
        if (!c.mode) {
            EXPECT_EQ(d, nullptr);
            EXPECT_EQ(card.Mode(), 3) << "a failed Open leaves the text screen";
            continue;
        }
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(card.Mode(), c.mode);
        EXPECT_EQ(s.requested().width, c.width);
        EXPECT_EQ(s.requested().height, c.height);
        EXPECT_EQ(s.requested().bits, c.bits);
        // The mode that worked is the one the resume sets again.
        s.suspend_toggle();
        EXPECT_EQ(card.Mode(), 3);
        s.suspend_toggle();
        EXPECT_EQ(card.Mode(), c.mode);
    }
}

// Where 0x138 is expected, the search or the mode set rejected the mode asked for and the first
// fallback, 1024x768x32, took its place.
TEST(VesaScreen, ModeSearchPassesOverModesItCannotUse) {
    struct Case {
        const char* what;
        Vbe2Card::Options options;
        void (*change)(Vbe2Card&);
        const char* request;
        uint16_t mode;  // 0: Open fails
    } cases[] = {
        {"plain VGA BIOS", {0x0200, false}, nullptr, "640 480 565", 0},
        {"16 bits laid out 1:5:5:5",
         {},
         [](Vbe2Card& c) {
             auto* m = ModeOf(c, 0x111);
             // Red at bit 10 and a 5-bit green are the 1:5:5:5 layout in a mode that still calls
             // itself 16 bits deep; MasksFit compares it with 5:6:5 and refuses it.
             m->red[1] = 10, m->green[0] = 5;
         },
         "640 480 565",
         0x138},
        {"15 bits laid out 5:6:5",
         {},
         [](Vbe2Card& c) {
             auto* m = ModeOf(c, 0x110);
             m->red[1] = 11, m->green[0] = 6;
         },
         "640 480 555",
         0x138},
        {"a later entry with the right masks",
         {},
         [](Vbe2Card& c) {
             // A 4-bit blue spoils 0x111, so the search has to go on to an entry further down the
             // list.
             ModeOf(c, 0x111)->blue[0] = 4;
             // A copy, so that 0x114 keeps its own size; with its 5:6:5 masks and 640 * 2 = 1280
             // bytes a line the new entry, appended last, fits the request.
             Vbe2Mode m = *ModeOf(c, 0x114);
             m.number = 0x1F1, m.width = 640, m.height = 480, m.pitch = 1280;
             c.Modes().push_back(m);
         },
         "640 480 565",
         0x1F1},
        {"not a graphics mode",
         {},
         [](Vbe2Card& c) { ModeOf(c, 0x101)->attributes &= uint16_t(~0x10); },
         "640 480 8",
         0x138},
        {"four planes", {}, [](Vbe2Card& c) { ModeOf(c, 0x101)->planes = 4; }, "640 480 8", 0x138},
        {"scan lines shorter than the width",
         {},
         [](Vbe2Card& c) { ModeOf(c, 0x101)->pitch = 320; },
         "640 480 8",
         0x138},
        {"a mode set that a BIOS without the call answers with AH = 0",
         {},
         [](Vbe2Card& c) { c.Unanswer(0x111); },
         "640 480 565",
         0x138},
        {"window A read-only, B writes", {0x0200, true, true, 64, true}, nullptr, "640 480 8", 0x101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vbe2Card card(c.options);
        if (c.change) c.change(card);
        VesaScreen s(card, VesaVariant::Standard, c.request);
        eng::ScreenDevice* d = s.open();
        // Without an answer to the controller query find_mode returns 0 for the request and for
        // both fallbacks, so Open has nothing left to set.
        if (!c.mode) {
            EXPECT_EQ(d, nullptr);
            continue;
        }
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(card.Mode(), c.mode);
    }
}

TEST(VesaScreen, UpdateCopiesOneRangeBankByBankInEveryFormat) {
    // An inner area, the whole screen (zeros stand for the full size), one that runs past the
    // lower right corner of a 640x480 screen, and one of two pixels.
    struct Area {
        int x, y, w, h;
    } areas[] = {{100, 50, 300, 120}, {0, 0, 0, 0}, {630, 470, 40, 40}, {3, 17, 2, 1}};
    for (unsigned g : {1u, 4u, 16u, 64u})
        for (int route = 0; route < 3; ++route)  // protected-mode routine, 4F05h, split windows
            for (uint16_t mode : kEveryFormat) {
                SCOPED_TRACE(::testing::Message() << NameOf(mode) << ", " << g << " KB, route " << route);
                // Route 0 offers the protected-mode routine, route 1 leaves function 4F05h, and
                // route 2 also uses 4F05h but writes through window B.
                Vbe2Card card(Granularity(g, route == 0, route == 2));
                VesaScreen s(card, VesaVariant::Standard, RequestOf(mode));
                eng::ScreenDevice* d = s.open();
                ASSERT_NE(d, nullptr);
                ASSERT_EQ(card.Mode(), mode);
                Pattern(d);
                for (const auto& a : areas) {
                    std::memset(card.VideoForTest(), 0, d->size);
                    card.ResetCounters();
                    // Taken before the update: where the writing window stands now decides whether
                    // the first switch may be left out.
                    const uint16_t position = card.WindowPosition(route == 2 ? 1 : 0);
                    d->Update(d, a.x, a.y, a.w, a.h);
                    const int bytes = (d->bpp + 7) / 8;
                    const int w = a.w ? a.w : d->xres, h = a.h ? a.h : d->yres;
                    // The last pixel inside the area, not one past it: at 640x480 the area {630,
                    // 470, 40, 40} ends at 639, 479.
                    const int x2 = std::min(a.x + w, d->xres) - 1, y2 = std::min(a.y + h, d->yres) - 1;
                    const std::size_t first = std::size_t(a.y) * d->pitch + std::size_t(a.x) * bytes;
                    const std::size_t end = std::size_t(y2) * d->pitch + std::size_t(x2) * bytes + bytes;
                    EXPECT_TRUE(ScreenHoldsOnly(card, d, first, end)) << a.x << "," << a.y;
                    // One switch per bank the range touches; the bank already set may be spared.
                    const std::size_t bank = g * 1024, spanned = (end - 1) / bank - first / bank + 1;
                    // In mode 0x101 with 1 KB banks the area {100, 50, 300, 120} covers bytes
                    // 32100 to 108559, banks 31 to 106, which makes 76 switches. A window standing
                    // elsewhere has to be switched for each of them.
                    if (position != first / bank) {
                        EXPECT_EQ(card.BankSwitches(), spanned);
                    } else {
                        // The window may already stand in the first bank, but right after open the
                        // driver does not know that (its bank_ is -1) and switches anyway, so one
                        // fewer and the full number are both right.
                        EXPECT_GE(card.BankSwitches() + 1, spanned);
                        EXPECT_LE(card.BankSwitches(), spanned);
                    }
                    EXPECT_EQ(card.ProtectedSwitches(), route == 0 ? card.BankSwitches() : 0u);
                }
            }
}

TEST(VesaScreen, BankSwitchesOnlyWhenTheBankChanges) {
    Vbe2Card card(Granularity(4, false));
    VesaScreen s(card, VesaVariant::Standard, "640 480 8");
    eng::ScreenDevice* d = s.open();
    ASSERT_NE(d, nullptr);
    card.ResetCounters();
    d->Update(d, 0, 0, 0, 0);  // 300 KB: 75 banks of 4 KB
    EXPECT_EQ(card.BankSwitches(), 75u);
    card.ResetCounters();
    // Row 479 begins at byte 479 * 640 = 306560, in bank 74, the one the full copy left set.
    d->Update(d, 0, 479, 10, 1);  // in the last bank, which is still set
    EXPECT_EQ(card.BankSwitches(), 0u);
    d->Update(d, 0, 0, 10, 1);
    EXPECT_EQ(card.BankSwitches(), 1u);
}

// A width of 1 takes the separate path in update that copies row by row; a single range would also
// rewrite the pixels between the rows.
TEST(VesaScreen, OnePixelWideColumnsCopyTheirPixelsOnly) {
    for (unsigned g : {4u, 64u})
        for (uint16_t mode : kEveryFormat) {
            SCOPED_TRACE(::testing::Message() << NameOf(mode) << ", " << g << " KB");
            Vbe2Card card(Granularity(g));
            VesaScreen s(card, VesaVariant::Standard, RequestOf(mode));
            eng::ScreenDevice* d = s.open();
            ASSERT_NE(d, nullptr);
            Pattern(d);
            for (int x : {0, 77, d->xres - 1}) {
                std::memset(card.VideoForTest(), 0, d->size);
                // Height 0 stands for the full screen height, so starting at row 5 the area is
                // clipped to the bottom row.
                d->Update(d, x, 5, 1, 0);
                const int bytes = (d->bpp + 7) / 8;
                for (std::size_t i = 0; i < d->size; ++i) {
                    const std::size_t row = i / d->pitch, col = i % d->pitch;
                    // In the 24-bit mode 0x112, column 77 is bytes 231 to 233 of a row.
                    const bool in = row >= 5 && col >= std::size_t(x) * bytes && col < std::size_t(x + 1) * bytes;
                    ASSERT_EQ(card.Video()[i], in ? d->addr[i] : 0) << "column " << x << ", byte " << i;
                }
            }
        }
}

// The card is given lines longer than their pixels need; a driver that assumed width times bytes
// would shift each row a little further.
TEST(VesaScreen, PaddedScanLinesKeepThePictureStraight) {
    struct Case {
        const char* request;
        uint16_t mode, pitch;  // the pitch the card is given
    } cases[] = {
        {"800 600 888", 0x115, 2560},  {"640 480 8", 0x101, 1024},   {"640 480 565", 0x111, 1344},
        {"640 480 8888", 0x129, 2600}, {"640 480 888", 0x112, 1923},  // not even whole pixels of padding
    };
    const eng::Rgb colours[] = {{255, 0, 0}, {0, 255, 0}, {40, 80, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        Vbe2Card card(Granularity(4));
        // Set before open, since Open takes the pitch from the mode information the search stored.
        ModeOf(card, c.mode)->pitch = c.pitch;
        VesaScreen s(card, VesaVariant::Standard, c.request);
        eng::ScreenDevice* d = s.open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->pitch, c.pitch);
        eng::fill_rect(d, 0, 0, d->xres, d->yres, eng::pixel_for(d, {255, 255, 255}));
        eng::fill_rect(d, 10, 10, 200, 100, eng::pixel_for(d, colours[0]));
        eng::fill_rect(d, 300, 200, 1, 150, eng::pixel_for(d, colours[1]));
        eng::fill_rect(d, d->xres - 50, d->yres - 30, 50, 30, eng::pixel_for(d, colours[2]));
        d->Update(d, 0, 0, 0, 0);
        // Read the picture back as the card shows it: line by line at its BytesPerScanLine.
        const int bytes = (d->bpp + 7) / 8;
        // Reads with the card's pitch, not the device's, and joins the bytes lowest first, so for
        // 3 bytes the value is p[0] | p[1] << 8 | p[2] << 16.
        auto shown = [&](int x, int y) {
            const uint8_t* p = card.Video() + std::size_t(y) * c.pitch + std::size_t(x) * bytes;
            eng::Pixel v = 0;
            for (int i = 0; i < bytes; ++i) v |= eng::Pixel(p[i]) << (8 * i);
            return v;
        };
        // Points on both sides of the edges: the first block covers x 10 to 209, so 209 is
        // coloured and 210 white; the corner block starts at xres - 50, so xres - 51 is white.
        struct Probe {
            int x, y;
            eng::Rgb c;
        } probes[] = {
            {10, 10, colours[0]},
            {209, 109, colours[0]},
            {210, 109, {255, 255, 255}},
            {300, 200, colours[1]},
            {300, 349, colours[1]},
            {301, 300, {255, 255, 255}},
            {299, 300, {255, 255, 255}},
            {d->xres - 1, d->yres - 1, colours[2]},
            {d->xres - 51, d->yres - 1, {255, 255, 255}},
        };
        for (const auto& p : probes) EXPECT_EQ(shown(p.x, p.y), eng::pixel_for(d, p.c)) << p.x << "," << p.y;
    }
}

// Both routes must leave the same values in the DAC, although the VBE call takes blue first and
// the VGA call red first.
TEST(VesaScreen, PaletteLoadsReachTheDacIn8BitModes) {
    struct Case {
        const char* what;
        Vbe2Card::Options options;
    } cases[] = {{"VBE 2", {}}, {"VBE 1.2 through the VGA DAC call", {0x0102}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vbe2Card card(c.options);
        VesaScreen s(card, VesaVariant::Standard, "640 480 8");
        eng::ScreenDevice* d = s.open();
        ASSERT_NE(d, nullptr);
        const eng::Rgb entries[] = {{255, 128, 3}, {0, 4, 8}, {252, 253, 254}, {1, 2, 7}};
        card.ResetCounters();
        d->SetPalette(d, 250, 3, entries);
        EXPECT_EQ(card.PaletteLoads(), 1u);
        // Each value is the entry's shifted right by two: 255 gives 63, 128 gives 32 and 3 gives
        // 0, while 252, 253 and 254 all become 63.
        const uint8_t want[3][3] = {{63, 32, 0}, {0, 1, 2}, {63, 63, 63}};
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k) EXPECT_EQ(card.Dac()[(250 + i) * 3 + k], want[i][k]) << i << "/" << k;
        // A load reaching past entry 255 loads what fits.
        d->SetPalette(d, 254, 4, entries);
        // Two entries fit from 254 on: the first entry's red 255 becomes 63 at 254, and the second
        // entry's blue 8 becomes 2 at 255.
        EXPECT_EQ(card.Dac()[254 * 3], 63);
        EXPECT_EQ(card.Dac()[255 * 3 + 2], 2);
        EXPECT_EQ(card.Dac()[253 * 3], 0) << "entry 253 kept";
    }
}

TEST(VesaScreen, SuspendAndResumeRestoreTheScreenByteForByte) {
    for (uint16_t mode : {uint16_t(0x101), uint16_t(0x115), uint16_t(0x129), uint16_t(0x111)}) {
        SCOPED_TRACE(NameOf(mode));
        Vbe2Card card(Granularity(4));
        VesaScreen s(card, VesaVariant::Standard, RequestOf(mode));
        eng::ScreenDevice* d = s.open();
        ASSERT_NE(d, nullptr);
        Pattern(d);
        d->Update(d, 0, 0, 0, 0);
        std::vector<uint8_t> before(card.Video(), card.Video() + d->size);
        vesa_suspend_toggle();  // the open device, as the keyboard driver calls it
        EXPECT_TRUE(s.suspended());
        EXPECT_EQ(card.Mode(), 3);
        // Drawing goes on into memory; nothing reaches the card.
        eng::fill_rect(d, 20, 20, 100, 50, eng::pixel_for(d, {9, 99, 199}));
        card.ResetCounters();
        d->Update(d, 0, 0, 0, 0);
        EXPECT_EQ(card.BankSwitches(), 0u);
        EXPECT_EQ(card.Mode(), 3);
        vesa_suspend_toggle();
        EXPECT_FALSE(s.suspended());
        EXPECT_EQ(card.Mode(), mode);
        // Every byte up to the last pixel (the padding after it is never shown).
        const std::size_t shown = d->size - (d->pitch - std::size_t(d->xres) * ((d->bpp + 7) / 8));
        // In mode 0x115 shown is 1536000 - (2560 - 2400) = 1535840 bytes; a full update ends at
        // the last pixel, so the padding of the last row is not copied.
        EXPECT_EQ(std::memcmp(card.Video(), d->addr, shown), 0);
        EXPECT_NE(std::memcmp(card.Video(), before.data(), shown), 0) << "the drawing while suspended shows";
        d->Close(d);
        vesa_suspend_toggle();  // no device open: nothing happens
        EXPECT_EQ(card.Mode(), 3);
    }
    // Flag 3 starts on the text screen; the first switch shows the picture.
    Vbe2Card card;
    VesaScreen s(card, VesaVariant::Standard, "640 480 565 3");
    eng::ScreenDevice* d = s.open();
    ASSERT_NE(d, nullptr);
    // Open succeeded and set the graphics mode, then switched straight back to text because of the
    // flag.
    EXPECT_TRUE(s.suspended());
    EXPECT_EQ(card.Mode(), 3);
    Pattern(d);
    s.suspend_toggle();
    EXPECT_EQ(card.Mode(), 0x111);
    EXPECT_EQ(std::memcmp(card.Video(), d->addr, d->size), 0);
}

// The heights lie on both sides of each step: 350 and 351, 480 and 481, 600 and 601, 800 and 801.
// The two variants part above 800, where the standard one goes on to 58.
TEST(VesaScreen, DotsPerCentimetreFollowTheVerticalResolution) {
    struct Case {
        int yres;
        int x, y;    // standard
        int gx, gy;  // game and calculator
    } cases[] = {
        {200, 27, 19, 27, 19}, {350, 27, 19, 27, 19}, {351, 27, 27, 27, 27}, {400, 27, 27, 27, 27},
        {480, 27, 27, 27, 27}, {481, 33, 33, 33, 33}, {600, 33, 33, 33, 33}, {601, 42, 42, 42, 42},
        {768, 42, 42, 42, 42}, {800, 42, 42, 42, 42}, {801, 58, 58, 42, 42}, {1024, 58, 58, 42, 42},
    };
    for (const auto& c : cases) {
        int x = 0, y = 0;
        vesa_dots_per_cm(VesaVariant::Standard, c.yres, &x, &y);
        EXPECT_EQ(x, c.x) << c.yres;
        EXPECT_EQ(y, c.y) << c.yres;
        vesa_dots_per_cm(VesaVariant::GameCalc, c.yres, &x, &y);
        EXPECT_EQ(x, c.gx) << c.yres;
        EXPECT_EQ(y, c.gy) << c.yres;
    }
    // The same values through an opened device: GetScreenInfo uses the height of the mode that was
    // set, so 1024 lines give 58 in the standard variant and 42 in the other.
    struct Open {
        VesaVariant variant;
        const char* request;
        int x, y, rows, cols;
    } opens[] = {{VesaVariant::Standard, "1024 768 32", 42, 42, 768, 1024},
                 {VesaVariant::Standard, "1280 1024 8", 58, 58, 1024, 1280},
                 {VesaVariant::GameCalc, "1280 1024 8", 42, 42, 1024, 1280},
                 {VesaVariant::Standard, "640 400 8", 27, 27, 400, 640}};
    for (const auto& o : opens) {
        Vbe2Card card;
        VesaScreen s(card, o.variant, o.request);
        eng::ScreenDevice* d = s.open();
        ASSERT_NE(d, nullptr) << o.request;
        eng::ScreenInfo info;
        d->GetScreenInfo(d, &info);
        EXPECT_EQ(info.xdpcm, o.x) << o.request;
        EXPECT_EQ(info.ydpcm, o.y) << o.request;
        EXPECT_EQ(info.rows, o.rows);
        EXPECT_EQ(info.cols, o.cols);
        EXPECT_EQ(info.bpp, d->bpp);
    }
}

TEST(VesaScreen, MemoryDrawingContextsUseTheEnginesOwn) {
    Vbe2Card card;
    VesaScreen s(card, VesaVariant::Standard, "640 480 565");
    eng::ScreenDevice* d = s.open();
    ASSERT_NE(d, nullptr);
    eng::ScreenDevice* mem = d->AllocateMemGC(d);
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(mem->flags, eng::kMemoryDevice);
    // Ten rows of 40 bytes, which is 20 pixels of 2 bytes each; a pitch of 38 cannot hold such a
    // row and is refused.
    std::vector<uint8_t> pixels(40 * 10);
    EXPECT_FALSE(d->MapMemGC(mem, 20, 10, 1, 16, 20, 38, pixels.size(), pixels.data())) << "lines too short";
    ASSERT_TRUE(d->MapMemGC(mem, 20, 10, 1, 16, 20, 40, pixels.size(), pixels.data()));
    // Of this square only x 18 and 19 on rows 8 and 9 lie inside the 20x10 context; pixel (17, 9)
    // stays 0.
    eng::fill_rect(mem, 18, 8, 10, 10, 0xF81F);  // clipped at the context's edge
    EXPECT_EQ(eng::read_pixel(mem, 19, 9), 0xF81Fu);
    EXPECT_EQ(eng::read_pixel(mem, 17, 9), 0u);
    // Pixel (19, 9) is the last one, bytes 398 and 399 of 400, and its low byte 0x1F comes first.
    EXPECT_EQ(pixels[9 * 40 + 19 * 2], 0x1F);
    EXPECT_EQ(pixels[9 * 40 + 19 * 2 + 1], 0xF8);
    d->FreeMemGC(mem);
}
