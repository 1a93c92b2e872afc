/*
 * Checks voice bookkeeping, period ticks and the exact output of the converters. The fixture opens
 * a silent stereo driver for each voice test; the voices link themselves to it and are ended
 * before it is. The converter tests need no driver: they pass single frames through and reassemble
 * the bytes, low byte first.
 */
#include "shell/graphics/SoundMixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/graphics/SoundDriver.h"

namespace kemra {
namespace {

// A failed assertion in SetUp skips the test body, yet TearDown still runs, hence its null check.
class VoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver = SilentDriver::Init(0, false);
        ASSERT_NE(driver, nullptr);
        ASSERT_TRUE(driver->Open(22050, sfStereo | sf16Bit));
    }
    void TearDown() override {
        if (driver) driver->Done();
    }
    SilentDriver* driver = nullptr;
};

TEST_F(VoiceTest, GainFollowsVolumesParamAndVoiceCount) {
    SoundVoice* v = SoundVoice::Init(*driver, 1);
    EXPECT_EQ(v->Name(), "AudioCore2 b1.020107.BP");
    // 256 * 256 / Param 1 / one voice / 4 = 16384.
    EXPECT_EQ(v->Gain(0, 256), 16384);
    v->SetVolume(0, 600);  // capped at 512
    EXPECT_EQ(v->GetVolume(0), 512);
    // Both volumes at their ceiling: 512 * 512 / 4 = 65536.
    EXPECT_EQ(v->Gain(0, 512), 65536);
    EXPECT_EQ(v->Gain(3, 256), 0) << "beyond the mixing channels";
    v->SetParam(2);
    EXPECT_EQ(v->Gain(1, 256), 8192);
    v->SetParam(0);
    EXPECT_EQ(v->Gain(1, 256), 0) << "a zero divisor silences instead of dividing";
    v->SetParam(1);

    // The newer voice goes to the head of the driver's list, so ending it first also checks that
    // the head moves back to v.
    SoundVoice* second = SoundVoice::Init(*driver, 1);
    EXPECT_EQ(driver->VoiceCount, 2);
    EXPECT_EQ(second->Gain(0, 256), 8192) << "two voices halve every gain";
    second->Done();
    EXPECT_EQ(driver->VoiceCount, 1);
    EXPECT_EQ(driver->Voices->Voice, v);
    v->Done();
    EXPECT_EQ(driver->Voices, nullptr);
}

// Mix reaches OnTick through the virtual call, so overriding it is enough to count boundaries.
class CountingVoice : public SoundVoice {
public:
    using SoundVoice::SoundVoice;
    void OnTick() override { ++ticks; }
    int ticks = 0;
};

TEST_F(VoiceTest, OnTickAtEveryPeriodBoundary) {
    struct Case {
        std::vector<uint32_t> calls;
        int ticks;
        uint32_t position;
    };
    // With the default period of 1024, three calls of 600 cross one boundary (1024) and end at
    // 1800, while two calls of 1500 cross 1024 and 2048.
    const Case cases[] = {
        {{2048}, 2, 2048}, {{512, 512}, 1, 1024}, {{600, 600, 600}, 1, 1800}, {{1500, 1500}, 2, 3000}, {{100}, 0, 100},
    };
    std::vector<int32_t> buf(2 * 4096);
    for (const Case& c : cases) {
        // A fresh voice per case starts with Position and Remainder at 0, and its destructor
        // unlinks it before the next case.
        CountingVoice v(*driver, 1);
        for (uint32_t n : c.calls) v.Mix(buf.data(), n);
        EXPECT_EQ(v.ticks, c.ticks);
        EXPECT_EQ(v.Position, c.position);
        EXPECT_TRUE(v.PositionChanged());
        // The call before has stored the current position, so a second one without mixing sees no
        // change.
        EXPECT_FALSE(v.PositionChanged());
    }
}

// One mixing value through every converter: clipping and scaling.
TEST(SoundConvert, ClipAndScale) {
    // This is 536854528, just under kClipLimit, so it passes unclipped. Shifted by 15 it is
    // 16383.5, which rounds down to 16383, and its negative to -16384.
    const int32_t full = 32767 * 16384;  // a full-scale sample at the default gain
    struct Case {
        int32_t l, r;
        int16_t s16l, s16r, m16;
        uint8_t u8l, u8r, m8u;
    };
    // In the last case the left value clips to -536870911. Averaged with 32768 in 16-bit steps
    // this is about -8191.5, rounded down to -8192.
    const Case cases[] = {
        {full, -full, 16383, -16384, 0, 0x80 + 63, 0x80 - 64, 0x80},
        {0, 0, 0, 0, 0, 0x80, 0x80, 0x80},
        {full * 2, full * 2, 16383, 16383, 16383, 0xBF, 0xBF, 0x80 + 63},  // clipped
        {-(1 << 30), 1 << 15, -16384, 1, -8192, 0x40, 0x80, 0x80 - 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.l);
        const int32_t src[2] = {c.l, c.r};
        uint8_t out[8] = {};
        StereoTo16Signed(src, out, 1);
        // The bytes are joined by hand, so the check also fixes their order in memory.
        EXPECT_EQ(int16_t(out[0] | out[1] << 8), c.s16l);
        EXPECT_EQ(int16_t(out[2] | out[3] << 8), c.s16r);
        StereoTo16Unsigned(src, out, 1);
        EXPECT_EQ(uint16_t(out[0] | out[1] << 8), uint16_t(c.s16l + 0x8000));
        MonoTo16Signed(src, out, 1);
        EXPECT_EQ(int16_t(out[0] | out[1] << 8), c.m16);
        StereoTo8Unsigned(src, out, 1);
        EXPECT_EQ(out[0], c.u8l);
        EXPECT_EQ(out[1], c.u8r);
        StereoTo8UnsignedRightFirst(src, out, 1);
        EXPECT_EQ(out[0], c.u8r);
        EXPECT_EQ(out[1], c.u8l);
        StereoTo8Signed(src, out, 1);
        EXPECT_EQ(out[0], uint8_t(c.u8l - 0x80));
        MonoTo8Unsigned(src, out, 1);
        EXPECT_EQ(out[0], c.m8u);
    }
}

TEST(SoundConvert, TwentyFourBitAndSurround) {
    const int32_t src[2] = {kClipLimit, -256};
    uint8_t out[6];
    StereoTo24(src, out, 1);
    EXPECT_EQ(out[0] | out[1] << 8 | out[2] << 16, 0x3FFFFF);
    // -256 doubled and shifted right by 8 is -2, or 0xFFFFFE in three bytes.
    EXPECT_EQ(out[3] | out[4] << 8 | out[5] << 16, 0xFFFFFE);
    MonoTo24(src, out, 1);
    // (536870911 - 256) / 256 = 2097150.996: the mean of the two in 24 bits, rounded down.
    EXPECT_EQ(out[0] | out[1] << 8 | out[2] << 16, 0x1FFFFE);

    // The surround value comes from the lagging half: left loses it, right gains it.
    const int32_t front[3] = {1000 << 15, 1000 << 15, 999999};
    // 200 steps here against 1000 in front give 800 on the left and 1200 on the right. The odd
    // third value in front would spoil these numbers if it were used.
    const int32_t lag[3] = {0, 0, 200 << 15};
    uint8_t s16[4];
    SurroundTo16Signed(front, lag, s16, 1);
    EXPECT_EQ(int16_t(s16[0] | s16[1] << 8), 800);
    EXPECT_EQ(int16_t(s16[2] | s16[3] << 8), 1200);
    // On the left the limit minus itself is 0; on the right the doubled limit is clipped again to
    // 16383.
    const int32_t loud[3] = {kClipLimit, kClipLimit, 0};
    const int32_t loudLag[3] = {0, 0, kClipLimit};
    SurroundTo16Signed(loud, loudLag, s16, 1);
    EXPECT_EQ(int16_t(s16[0] | s16[1] << 8), 0);
    EXPECT_EQ(int16_t(s16[2] | s16[3] << 8), 16383) << "each output clipped on its own";
    uint8_t s8[2];
    SurroundTo8UnsignedRightFirst(front, lag, s8, 1);
    // 1200 and 800 sixteen-bit steps are 4.69 and 3.13 eight-bit steps, rounded down.
    EXPECT_EQ(s8[0], 0x84);
    EXPECT_EQ(s8[1], 0x83);
}

}  // namespace
}  // namespace kemra
