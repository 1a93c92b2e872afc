#include "shell/graphics/SoundDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/Bios.h"
#include "platform/SoundHw.h"
#include "shell/graphics/SoundMixer.h"
#include "shell/graphics/SoundSample.h"
#include "shell/graphics/SoundTestSupport.h"

namespace kemra {
namespace {

namespace hw = platform::sound;
using namespace soundtest;

TEST(SoundBlasterEnv, ParsesTheEntries) {
    struct Case {
        const char* text;
        int32_t base, irq, dma, high;
        bool usable;
    };
    const Case cases[] = {
        {"A220 I5 D1 H5 T6", 0x220, 5, 1, 5, true},
        {"a240 i7 d3 t4", 0x240, 7, 3, -1, true},
        {"T6 D0 A2A0", 0x2A0, -1, 0, -1, true},
        {"I5 D1 H5", -1, 5, 1, 5, false},
        {"A220 I5", 0x220, 5, -1, -1, false},
        {"A220 D", 0x220, -1, -1, -1, false},
        {"A220 DA IF", 0x220, -1, -1, -1, false},  // letters are not decimal digits
        {"AX220 D1", -1, -1, 1, -1, false},        // only the first A counts
        {"", -1, -1, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TBlasterEnv b = ParseBlaster(c.text);
        EXPECT_EQ(b.Base, c.base);
        EXPECT_EQ(b.Irq, c.irq);
        EXPECT_EQ(b.Dma, c.dma);
        EXPECT_EQ(b.HighDma, c.high);
        EXPECT_EQ(b.Usable(), c.usable);
    }
}

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::bios::UseVirtualClock(true);
        unsetenv("BLASTER");
        hw::SetOutput(hw::Output::Memory);
    }
    void TearDown() override {
        samples.clear();
        if (voice) voice->Done();
        if (sb) sb->Done();
        if (silent) silent->Done();
        unsetenv("BLASTER");
        hw::SetOutput(hw::Output::None);
        hw::ConfigureCard({});
    }
    void Card(uint16_t dsp, const char* blaster = "A220 I5 D1 H5 T6") {
        hw::CardConfig c;
        c.Present = true;
        c.Dsp = dsp;
        hw::ConfigureCard(c);
        if (blaster) setenv("BLASTER", blaster, 1);
    }
    WaveSample* Load(const std::string& bytes) {
        files.push_back(std::make_unique<std::string>(bytes));
        streams.push_back(std::make_unique<MemoryStream>(*files.back()));
        WaveSample* s = WavSample::Init(*voice, *streams.back());
        if (s) samples.emplace_back(s, [](WaveSample* p) { p->Done(); });
        return s;
    }
    // Lets the card play until the sample is over and the mixed sound has reached the output.
    void PlayOut(WaveSample& s, uint32_t unitsPerHalf) {
        for (int i = 0; i < 4000 && s.IsPlaying(); ++i) hw::RunCard(unitsPerHalf);
        hw::RunCard(unitsPerHalf * 3);
    }
    SilentDriver* silent = nullptr;
    BlasterDriver* sb = nullptr;
    SoundVoice* voice = nullptr;
    std::vector<std::unique_ptr<std::string>> files;
    std::vector<std::unique_ptr<MemoryStream>> streams;
    std::vector<std::unique_ptr<WaveSample, void (*)(WaveSample*)>> samples;
};

TEST_F(DriverTest, SilentDriverIsSingleAndRendersOnTheTick) {
    silent = SilentDriver::Init(0, true);
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(SilentDriver::Init(0, false), nullptr);
    TDriverInfo info;
    ASSERT_TRUE(silent->GetInfo(info));
    EXPECT_EQ(info.DeviceName, "Silent output");
    EXPECT_EQ(info.DriverName, "Silent driver v1.0a4");
    EXPECT_EQ(info.Caps, 0xF00u);
    EXPECT_NE(hw::GetVector(0x1C), nullptr);

    EXPECT_TRUE(silent->Open(22050, sf24Bit | sfStereo)) << "the silent driver takes 24-bit output";
    EXPECT_EQ(silent->OutBytesPerFrame, 6);
    EXPECT_FALSE(silent->Open(96001, 0));
    ASSERT_TRUE(silent->Open(0, sfDeviceDefaults));
    EXPECT_EQ(silent->Rate, 22050);
    EXPECT_EQ(silent->HalfLength, 1212) << "one tick of output";
    EXPECT_EQ(silent->Flags & 0xFFFF, 0xF00u);

    voice = SoundVoice::Init(*silent, 1);
    WaveSample* s = Load(Wav({1, 1, 22050, 8}, std::string(3000, '\x90')));
    ASSERT_NE(s, nullptr);
    s->Play();
    hw::RunTicks(2);
    EXPECT_EQ(silent->RenderCount, 2u);
    EXPECT_EQ(s->Position(), 2424u);
    EXPECT_TRUE(silent->NeedsService());
    EXPECT_FALSE(silent->NeedsService());
    hw::RunTicks(1);
    EXPECT_FALSE(s->IsPlaying()) << "the sample ended by itself";

    // Manual service: the tick only converts.
    silent->SetManualService(true);
    const uint8_t half = silent->Half;
    hw::RunTicks(1);
    EXPECT_EQ(silent->Half, half);
    silent->Service();
    EXPECT_NE(silent->Half, half);

    samples.clear();
    voice->Done();
    voice = nullptr;
    silent->Done();
    silent = nullptr;
    EXPECT_EQ(hw::GetVector(0x1C), nullptr) << "the tick vector is given back";
    silent = SilentDriver::Init(0, false);
    EXPECT_NE(silent, nullptr) << "a new instance is allowed after Done";
}

TEST_F(DriverTest, ChannelGainPanAndDepth) {
    silent = SilentDriver::Init(0, false);
    ASSERT_TRUE(silent->Open(22050, sfStereo));
    struct Case {
        int channel, volume, pan, depth;
        int16_t gain;
    };
    const Case cases[] = {
        {0, 256, 0, 0, 256},    {1, 256, 0, 0, 256},  {0, 256, 256, 0, 0},
        {1, 256, 256, 0, 256},                                                 // the factor is capped at 256
        {0, 256, -999, 0, 256}, {0, 128, 128, 0, 64}, {2, 256, 0, -256, 128},  // depth is held at -128 without surround
        {0, 256, 0, -256, 128}, {2, 256, 0, 100, 0},  {3, 256, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channel << " " << c.pan << " " << c.depth);
        EXPECT_EQ(silent->ChannelGain(c.channel, c.volume, c.pan, c.depth), c.gain);
    }
    ASSERT_TRUE(silent->Open(22050, sfSurround));
    EXPECT_EQ(silent->MixChannels, 3);
    EXPECT_EQ(silent->ChannelGain(2, 256, 64, -256), 248);
}

TEST_F(DriverTest, NoCardNoDriver) {
    hw::ConfigureCard({});
    EXPECT_EQ(BlasterDriver::Init(1024), nullptr);
    setenv("BLASTER", "A220 I5 D1 H5", 1);
    EXPECT_EQ(BlasterDriver::Init(1024), nullptr);
    // A card that is there but at another port than the variable says.
    Card(0x405, "A240 I5 D1 H5");
    EXPECT_EQ(BlasterDriver::Init(1024), nullptr);
    Card(0x405, "A220 D1 H5");  // no interrupt line
    EXPECT_EQ(BlasterDriver::Init(1024), nullptr);
    Card(0x105);
    EXPECT_EQ(BlasterDriver::Init(1024), nullptr) << "DSP versions below 2.00";
}

TEST_F(DriverTest, DevicesByDspVersion) {
    struct Case {
        uint16_t dsp;
        const char* name;
        int32_t maxMono, maxStereo;
        uint32_t caps;
        int mixerChannels;
    };
    const Case cases[] = {
        {0x201, "Soundblaster 2.0", 23000, 0, 0, 0},         {0x202 + 0x0E, "Soundblaster 2.1", 44100, 0, 0, 4},
        {0x302, "Soundblaster Pro", 44100, 23000, 0x100, 5}, {0x405, "Soundblaster 16", 45454, 45454, 0x700, 11},
        {0x40D, "Soundblaster 16", 45454, 45454, 0x700, 11}, {0x411, "Soundblaster Live!", 48000, 48000, 0x700, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Card(c.dsp);
        sb = BlasterDriver::Init(512);
        ASSERT_NE(sb, nullptr);
        EXPECT_EQ(BlasterDriver::Init(512), nullptr) << "one card driver at a time";
        TDriverInfo info;
        ASSERT_TRUE(sb->GetInfo(info));
        EXPECT_EQ(info.DeviceName, c.name);
        EXPECT_EQ(info.DriverName, "Sound Blaster driver v2.0b1");
        EXPECT_EQ(info.DspVersion, c.dsp);
        EXPECT_EQ(info.MaxRateMono, c.maxMono);
        EXPECT_EQ(info.MaxRateStereo, c.maxStereo);
        EXPECT_EQ(info.Caps, c.caps);
        EXPECT_EQ(sb->MixerChannelCount(), c.mixerChannels);
        EXPECT_FALSE(sb->Open(22050, sf24Bit)) << "no 24-bit output on a card";
        EXPECT_FALSE(sb->Playing()) << "a refused Open leaves the card closed";
        sb->Done();
        sb = nullptr;
    }
}

TEST_F(DriverTest, PortProbeReadsTheResourcesFromTheMixer) {
    struct Case {
        uint8_t r80, r81;
        bool found;
        int irq, dma8, dma16;
    };
    const Case cases[] = {
        {0x00, 0x00, true, 5, 1, 5},                                 // unset: the driver sets IRQ 5, DMA 1 and 5
        {0x04, 0x48, true, 7, 3, 6},  {0x08, 0x01, true, 10, 0, 0},  // no 16-bit channel: the 8-bit one
        {0x03, 0x22, false, 0, 0, 0}, {0x02, 0x04, false, 0, 0, 0},
        {0x02, 0x62, false, 0, 0, 0},  // two 16-bit channels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.r80) << " " << int(c.r81));
        hw::CardConfig cfg;
        cfg.Present = true;
        cfg.Base = 0x260;
        cfg.Irq = c.irq;
        cfg.Mixer80 = c.r80;
        cfg.Mixer81 = c.r81;
        hw::ConfigureCard(cfg);
        sb = BlasterDriver::Init(256);
        ASSERT_EQ(sb != nullptr, c.found);
        if (!sb) continue;
        EXPECT_EQ(sb->BasePort(), 0x260);
        EXPECT_EQ(sb->IrqLine(), c.irq);
        EXPECT_EQ(sb->Dma8(), c.dma8);
        EXPECT_EQ(sb->Dma16(), c.dma16);
        sb->Done();
        sb = nullptr;
    }
    hw::CardConfig pro;
    pro.Present = true;
    pro.Dsp = 0x302;
    hw::ConfigureCard(pro);
    EXPECT_EQ(BlasterDriver::Init(256), nullptr) << "only DSP 4 cards are found without BLASTER";
}

// A whole play: a 16-bit stereo WAV through the Sound Blaster 16 into the captured output.
TEST_F(DriverTest, Sb16PlaysSixteenBitStereo) {
    Card(0x405);
    sb = BlasterDriver::Init(256);
    ASSERT_NE(sb, nullptr);
    ASSERT_TRUE(sb->Open(0, sfDeviceDefaults));
    EXPECT_EQ(sb->Rate, 44100);
    EXPECT_EQ(sb->Flags & 0xFFFF, uint32_t(sfStereo | sfSigned | sf16Bit));
    EXPECT_EQ(hw::CardFrameRate(), 44100u);
    voice = SoundVoice::Init(*sb, 1);
    std::vector<int16_t> pcm;
    for (int i = 0; i < 1000; ++i) pcm.push_back(int16_t(i * 61 - 30000)), pcm.push_back(int16_t(20000 - i * 37));
    WaveSample* s = Load(Wav({1, 2, 44100, 16}, Pcm16(pcm)));
    ASSERT_NE(s, nullptr);
    s->Play();
    PlayOut(*s, 512);
    const hw::Capture& cap = hw::Captured();
    EXPECT_EQ(cap.Rate, 44100);
    ASSERT_EQ(cap.Channels, 2);
    // Two halves of the silence the buffer started with, then the sound at the mixer's level.
    const size_t lead = 2 * 256 * 2;
    ASSERT_GE(cap.Samples.size(), lead + pcm.size() + 2);
    for (size_t i = 0; i < lead; ++i) ASSERT_EQ(cap.Samples[i], 0) << i;
    for (size_t i = 0; i < pcm.size(); ++i) ASSERT_EQ(cap.Samples[lead + i], pcm[i] >> 1) << i;
    EXPECT_EQ(cap.Samples[lead + pcm.size()], 0) << "silence after the end";

    sb->Close();
    EXPECT_FALSE(hw::CardPlaying());
    EXPECT_FALSE(sb->Playing());
}

// The Pro's defaults: 8-bit stereo at 23000 Hz in high-speed mode, the right sample of each frame first.
TEST_F(DriverTest, ProPlaysEightBitStereoRightFirst) {
    Card(0x302);
    sb = BlasterDriver::Init(128);
    ASSERT_NE(sb, nullptr);
    ASSERT_TRUE(sb->Open(0, sfDeviceDefaults));
    EXPECT_EQ(sb->Flags & 0xFFFF, uint32_t(sfStereo));
    EXPECT_TRUE(sb->HighSpeed());
    EXPECT_EQ(sb->Rate, 22727);
    EXPECT_EQ(hw::CardFrameRate(), 22727u);
    EXPECT_TRUE(hw::CardSpeaker());
    voice = SoundVoice::Init(*sb, 1);
    std::string pcm;
    for (int i = 0; i < 300; ++i) pcm.push_back(char(0x80 + (i % 100))), pcm.push_back(char(0x80 - (i % 90)));
    WaveSample* s = Load(Wav({1, 2, 22727, 8}, pcm));
    ASSERT_NE(s, nullptr);
    s->Play();
    hw::RunCard(256);                               // the first half is over: its interrupt mixes and converts
    const uint8_t* dma = sb->OutputBuffer() - 256;  // the half just filled (the toggle has moved on)
    auto out8 = [](char b) { return uint8_t(0x80 + (((uint8_t(b) - 128) * 256 * 16384) >> 23)); };
    for (int i = 0; i < 128; ++i) {
        ASSERT_EQ(dma[2 * i], out8(pcm[2 * i + 1])) << "right sample of frame " << i;
        ASSERT_EQ(dma[2 * i + 1], out8(pcm[2 * i])) << "left sample of frame " << i;
    }
    PlayOut(*s, 256);
    const hw::Capture& cap = hw::Captured();
    ASSERT_EQ(cap.Channels, 2);
    const size_t lead = 2 * 128 * 2;
    ASSERT_GE(cap.Samples.size(), lead + pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) {
        const int v = (uint8_t(pcm[i]) - 128) * 256 * 16384;
        ASSERT_EQ(cap.Samples[lead + i], (v >> 23) * 256) << i;
    }
    samples.clear();
    voice->Done();
    voice = nullptr;
    sb->Done();
    sb = nullptr;
    EXPECT_FALSE(hw::CardPlaying());
    EXPECT_FALSE(hw::CardSpeaker());
}

TEST_F(DriverTest, OlderCardsUseTheNormalAutoInitPath) {
    Card(0x201);
    sb = BlasterDriver::Init(200);
    ASSERT_NE(sb, nullptr);
    ASSERT_TRUE(sb->Open(0, sfDeviceDefaults));
    EXPECT_FALSE(sb->HighSpeed());
    EXPECT_EQ(sb->OutChannels, 1);
    EXPECT_EQ(sb->Rate, 1000000 / (1000000 / 22050 + 1));
    voice = SoundVoice::Init(*sb, 1);
    WaveSample* s = Load(Wav({1, 1, uint32_t(sb->Rate), 8}, std::string(500, '\xC0')));
    ASSERT_NE(s, nullptr);
    s->Play();
    PlayOut(*s, 200);
    const hw::Capture& cap = hw::Captured();
    ASSERT_EQ(cap.Channels, 1);
    ASSERT_GE(cap.Samples.size(), 400u + 500u);
    EXPECT_EQ(cap.Samples[399], -256) << "unsigned silence is 7Fh";
    EXPECT_EQ(cap.Samples[400], ((64 * 256 * 16384 * 2) >> 24) * 256) << "mono output sums both mixing values";
    EXPECT_EQ(cap.Samples[899], cap.Samples[400]);
    // The 16-bit request falls back to what the card has, at its default rate.
    ASSERT_TRUE(sb->Open(50000, sf16Bit | sfDeviceDefaults));
    EXPECT_EQ(sb->OutBytesPerFrame, 1);
}

TEST_F(DriverTest, MixerLevels) {
    Card(0x405);
    hw::OutByte(0x224, 0x30);
    hw::OutByte(0x225, 0xC0);  // the master level before the driver
    sb = BlasterDriver::Init(256);
    ASSERT_NE(sb, nullptr);
    EXPECT_EQ(sb->MixerChannelName(0), "Master");
    EXPECT_EQ(sb->MixerChannelName(0x1000 | 10), "Bass");
    EXPECT_EQ(sb->MixerChannelName(14), "3D enhancement");
    EXPECT_EQ(sb->MixerChannelName(12), "N/A");
    EXPECT_EQ(sb->MixerChannelMax(0), 31);
    EXPECT_EQ(sb->MixerChannelMax(7), 1);
    EXPECT_EQ(sb->MixerChannelMax(8), 3);
    EXPECT_EQ(sb->GetMixerLevel(0), 0xC0 >> 3);
    EXPECT_TRUE(sb->SetMixerLevel(0, 40));  // cut at the maximum
    EXPECT_EQ(sb->GetMixerLevel(0), 31);
    EXPECT_TRUE(sb->SetMixerLevel(0x1000 | 1, 9));
    EXPECT_EQ(sb->GetMixerLevel(0x1000 | 1), 9);
    EXPECT_EQ(sb->GetMixerLevel(1), 0);
    EXPECT_TRUE(sb->SetMixerLevel(7, 1));
    EXPECT_EQ(sb->GetMixerLevel(7), 1);
    EXPECT_TRUE(sb->SetMixerLevel(7, 0));
    EXPECT_EQ(sb->GetMixerLevel(7), 0) << "the switch turns off again";
    EXPECT_FALSE(sb->SetMixerLevel(12, 1));
    sb->Done();
    sb = nullptr;
    hw::OutByte(0x224, 0x30);
    EXPECT_EQ(hw::InByte(0x225), 0xC0) << "Done puts the saved levels back";

    Card(0x302);
    sb = BlasterDriver::Init(256);
    ASSERT_NE(sb, nullptr);
    EXPECT_EQ(sb->MixerChannelName(5), "N/A");
    EXPECT_TRUE(sb->SetMixerLevel(0, 12));
    EXPECT_TRUE(sb->SetMixerLevel(0x1000, 5));
    hw::OutByte(0x224, 0x22);
    EXPECT_EQ(hw::InByte(0x225), 0xC5);
    EXPECT_EQ(sb->GetMixerLevel(0), 12);
    EXPECT_EQ(sb->GetMixerLevel(0x1000), 5);
    EXPECT_EQ(sb->MixerChannelMax(0), 15);
}

TEST_F(DriverTest, DoneUnhooksTheLine) {
    hw::CardConfig c;
    c.Present = true;
    c.Irq = 10, c.Dma8 = 3, c.Dma16 = 7;
    hw::ConfigureCard(c);
    setenv("BLASTER", "A220 I10 D3 H7", 1);
    sb = BlasterDriver::Init(256);
    ASSERT_NE(sb, nullptr);
    EXPECT_NE(hw::GetVector(0x72), nullptr);
    EXPECT_EQ(hw::InByte(0xA1) & 0x04, 0);
    ASSERT_TRUE(sb->Open(22050, sf16Bit));
    EXPECT_FALSE(hw::DmaChannel(7).Masked);
    sb->Done();
    sb = nullptr;
    EXPECT_EQ(hw::GetVector(0x72), nullptr);
    EXPECT_EQ(hw::InByte(0xA1) & 0x04, 0x04);
    EXPECT_FALSE(hw::CardPlaying());
}

TEST_F(DriverTest, PollPlaysTheTimeThatPassed) {
    Card(0x405);
    sb = BlasterDriver::Init(1024);
    ASSERT_NE(sb, nullptr);
    ASSERT_TRUE(sb->Open(22050, sf16Bit | sfManualService));
    sb->NeedsService();
    platform::bios::AdvanceTicks(18);  // about a second
    EXPECT_TRUE(sb->NeedsService());
    EXPECT_NEAR(double(hw::Captured().Samples.size()), 22050.0 * 18 / 18.2065, 2.0);
    EXPECT_GE(sb->RenderCount, 20u);
}

}  // namespace
}  // namespace kemra
