#include "platform/SoundHw.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace platform::sound {
namespace {

int gIrqs = 0;
void CountIrq() {
    ++gIrqs;
    InByte(0x22E);  // acknowledge the 8-bit interrupt
}

void DspOut(uint8_t v) { OutByte(0x22C, v); }

// Programs DMA channel 1 for a buffer at 20000h and starts 8-bit mono output of Block bytes per block.
void Start8Bit(const std::string& bytes, uint16_t block, bool autoInit) {
    const uint16_t seg = DosAlloc(uint32_t(bytes.size()));
    ASSERT_NE(seg, 0);
    std::copy(bytes.begin(), bytes.end(), DosPtr(uint32_t(seg) * 16));
    const uint32_t lin = uint32_t(seg) * 16;
    OutByte(0x0A, 5);
    OutByte(0x0B, uint8_t((autoInit ? 0x58 : 0x48) | 1));
    OutByte(0x0C, 0);
    OutByte(0x02, uint8_t(lin)), OutByte(0x02, uint8_t(lin >> 8));
    OutByte(0x83, uint8_t(lin >> 16));
    const uint16_t count = uint16_t(bytes.size() - 1);
    OutByte(0x03, uint8_t(count)), OutByte(0x03, uint8_t(count >> 8));
    OutByte(0x0A, 1);
    DspOut(0x41), DspOut(0x1F), DspOut(0x40);  // 8000 Hz
    DspOut(autoInit ? 0xC6 : 0xC0), DspOut(0x00);
    DspOut(uint8_t(block - 1)), DspOut(uint8_t((block - 1) >> 8));
}

class CardTest : public ::testing::Test {
protected:
    void SetUp() override {
        CardConfig c;
        c.Present = true;
        ConfigureCard(c);
        SetOutput(Output::Memory);
        gIrqs = 0;
        SetVector(0x0D, CountIrq);
        OutByte(0x21, InByte(0x21) & ~0x20);
    }
    void TearDown() override {
        SetVector(0x0D, nullptr);
        SetOutput(Output::None);
        ConfigureCard({});
    }
};

TEST_F(CardTest, AutoInitWrapsAndInterruptsEveryBlock) {
    Start8Bit(std::string("\x80\x90\xA0\xB0", 4), 2, true);
    EXPECT_TRUE(CardPlaying());
    EXPECT_EQ(CardFrameRate(), 8000u);
    RunCard(10);
    EXPECT_EQ(gIrqs, 5);
    const std::vector<int16_t> want = {0, 4096, 8192, 12288, 0, 4096, 8192, 12288, 0, 4096};
    EXPECT_EQ(Captured().Samples, want);
    EXPECT_EQ(Captured().Channels, 1);
    EXPECT_EQ(Captured().Rate, 8000);

    OutByte(0x21, InByte(0x21) | 0x20);  // a masked line raises nothing
    RunCard(4);
    EXPECT_EQ(gIrqs, 5);
}

TEST_F(CardTest, SingleCycleStopsAfterItsBlockAndResetAnswers) {
    Start8Bit(std::string(8, '\x40'), 6, false);
    RunCard(100);
    EXPECT_FALSE(CardPlaying());
    EXPECT_EQ(gIrqs, 1);
    EXPECT_EQ(Captured().Samples.size(), 6u);
    OutByte(0x226, 1);
    OutByte(0x226, 0);
    ASSERT_NE(InByte(0x22E) & 0x80, 0);
    EXPECT_EQ(InByte(0x22A), 0xAA);
    DspOut(0xE1);
    EXPECT_EQ(InByte(0x22A), 4);
    EXPECT_EQ(InByte(0x22A), 5);
}

TEST_F(CardTest, FileOutputIsAWaveFile) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("kemra-snd-" + std::to_string(getpid()) + ".wav")).string();
    SetOutput(Output::File, path);
    Start8Bit(std::string("\x80\xFF", 2), 2, true);
    RunCard(4);
    ASSERT_TRUE(FlushFile());
    std::ifstream f(path, std::ios::binary);
    const std::string w((std::istreambuf_iterator<char>(f)), {});
    std::filesystem::remove(path);
    ASSERT_EQ(w.size(), 44u + 8u);
    EXPECT_EQ(w.substr(0, 4), "RIFF");
    EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(w.substr(36, 4), "data");
    EXPECT_EQ(uint8_t(w[24]) | uint8_t(w[25]) << 8, 8000);
    EXPECT_EQ(w.substr(44), std::string("\x00\x00\x00\x7F\x00\x00\x00\x7F", 8));
}

TEST(CardSetting, FromTheEnvironment) {
    struct Case {
        const char* sound;
        const char* dsp;
        bool present;
        uint16_t version;
    };
    const Case cases[] = {
        {nullptr, nullptr, false, 0x405},          {"none", nullptr, false, 0x405},  {"sdl", "3.02", true, 0x302},
        {"file:/tmp/x.wav", nullptr, true, 0x405}, {"file:", nullptr, false, 0x405}, {"sdl", "junk", true, 0x405},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound ? c.sound : "(unset)");
        if (c.sound) setenv("KEMRA_SOUND", c.sound, 1);
        else unsetenv("KEMRA_SOUND");
        if (c.dsp) setenv("KEMRA_SB_DSP", c.dsp, 1);
        else unsetenv("KEMRA_SB_DSP");
        const CardConfig cfg = CardFromEnvironment();
        EXPECT_EQ(cfg.Present, c.present);
        EXPECT_EQ(cfg.Dsp, c.version);
        EXPECT_EQ(cfg.Base, 0x220);
    }
    unsetenv("KEMRA_SOUND");
    unsetenv("KEMRA_SB_DSP");
}

TEST_F(CardTest, HostAudioOutputTakesThePlayedSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SetOutput(Output::Sdl);
    Start8Bit(std::string(64, '\x90'), 32, true);
    RunCard(200);
    EXPECT_EQ(CurrentOutput(), Output::Sdl) << "the host device opened";
    EXPECT_TRUE(Captured().Samples.empty()) << "nothing is kept in memory";
    SetOutput(Output::None);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(LowMemory, BlocksAreParagraphsBelowTheVideoArea) {
    const uint32_t before = DosFreeBytes();
    const uint16_t a = DosAlloc(100);
    const uint16_t b = DosAlloc(16);
    ASSERT_NE(a, 0);
    EXPECT_EQ(b, a + 7);
    EXPECT_EQ(DosFreeBytes(), before - 112 - 16);
    EXPECT_EQ(DosAlloc(before), 0) << "more than is free";
    DosFree(a);
    EXPECT_EQ(DosAlloc(50), a) << "a freed block is used again";
    DosFree(a);
    DosFree(b);
    EXPECT_EQ(DosFreeBytes(), before);
    EXPECT_EQ(DosPtr(1u << 20), nullptr);
}

}  // namespace
}  // namespace platform::sound
