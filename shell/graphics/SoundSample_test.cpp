/*
 * Checks that WAV and VOC files built in memory are accepted or refused, decoded to 16-bit values
 * and mixed at the expected gain and step. A test turns bytes into a stream and passes it with the
 * voice to a sample type's Init, which gives a sample linked to the voice, or null for a refused
 * file. Samples are started with Play before they are decoded or mixed, and ended with Done before
 * the fixture ends the voice and then the driver. Results are compared in the tests' own buffers,
 * so no sound has to be heard.
 */
#include "shell/graphics/SoundSample.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/SoundHw.h"
#include "platform/TestDrive.h"
#include "shell/graphics/SoundDriver.h"
#include "shell/graphics/SoundMixer.h"
#include "shell/graphics/SoundTestSupport.h"

namespace kemra {
namespace {

using namespace soundtest;

// A silent driver opened at a given output rate with one voice on it.
class SampleTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this method, with voice still null and perhaps driver too, which
    // is why TearDown tests both pointers.
    void Open(int32_t rate, uint32_t flags = sfStereo | sf16Bit) {
        driver = SilentDriver::Init(0, false);
        ASSERT_NE(driver, nullptr);
        ASSERT_TRUE(driver->Open(rate, flags));
        voice = SoundVoice::Init(*driver, 1);
    }
    void SetUp() override { Open(22050); }
    // Also called from test bodies that reopen at another rate, so it must bear being run more
    // than once. The pointers are set to null for that reason, and the in-DOS flag is reset
    // because it is global and would otherwise reach the next test.
    void TearDown() override {
        streams.clear();
        if (voice) voice->Done();
        if (driver) driver->Done();
        voice = nullptr;
        driver = nullptr;
        platform::sound::SetInDos(false);
    }
    MemoryStream& Stream(const std::string& bytes) {
        // The strings sit behind pointers, so their addresses hold when the vector grows and a
        // stream made earlier still has its bytes.
        files.push_back(std::make_unique<std::string>(bytes));
        streams.push_back(std::make_unique<MemoryStream>(*files.back()));
        return *streams.back();
    }
    // Asks for 8 frames more than the sample has, so reading past the data shows up as a longer
    // result. The buffer has room for two channels: 2 * (Frames + 8) values. The result is then
    // cut to what Decode returned, times the channel count.
    std::vector<int16_t> DecodeAll(WaveSample& s) {
        std::vector<int16_t> out(s.Frames() * 2 + 16);
        s.Play();
        const uint32_t n = s.Decode(out.data(), s.Frames() + 8);
        out.resize(n * ((s.Flags & smStereo) ? 2 : 1));
        return out;
    }
    SilentDriver* driver = nullptr;
    SoundVoice* voice = nullptr;
    std::vector<std::unique_ptr<std::string>> files;
    std::vector<std::unique_ptr<MemoryStream>> streams;
};

TEST_F(SampleTest, WavFormatsDecodeToSixteenBit) {
    struct Case {
        const char* name;
        WavFormat fmt;
        std::string pcm;
        uint32_t flags, bytesPerFrame, frames;
        std::vector<int16_t> decoded;
    };
    // 8-bit WAV data is unsigned with 128 as silence, so a byte b decodes to (b - 128) * 256: 0xFF
    // gives 127 * 256 = 32512 and 0x7F gives -256. The byte strings carry an explicit length
    // because a zero byte would end a plain literal.
    const Case cases[] = {
        {"8-bit mono", {1, 1, 11025, 8}, std::string("\x00\x80\xFF\x7F", 4), 0, 1, 4, {-32768, 0, 32512, -256}},
        {"8-bit stereo",
         {1, 2, 11025, 8},
         std::string("\x80\x00\xC0\x40", 4),
         smStereo,
         2,
         2,
         {0, -32768, 16384, -16384}},
        {"16-bit mono", {1, 1, 44100, 16}, Pcm16({1, -2, 32767}), sm16Bit, 2, 3, {1, -2, 32767}},
        {"16-bit stereo",
         {1, 2, 48000, 16},
         Pcm16({100, -100, -32768, 5}),
         sm16Bit | smStereo,
         4,
         2,
         {100, -100, -32768, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WavSample* s = WavSample::Init(*voice, Stream(Wav(c.fmt, c.pcm)));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Flags, c.flags);
        EXPECT_EQ(s->GetBytesPerFrame(), c.bytesPerFrame);
        EXPECT_EQ(s->GetRate(), c.fmt.Rate);
        EXPECT_EQ(s->Frames(), c.frames);
        EXPECT_EQ(DecodeAll(*s), c.decoded);
        s->Done();
    }
    // Done has to unlink each sample, so after the loop the voice's list is empty again.
    EXPECT_EQ(voice->SampleCount, 0);
    EXPECT_EQ(voice->Samples, nullptr);
}

TEST_F(SampleTest, WavChunksBeforeDataAreSkipped) {
    WavFormat f{1, 1, 8000, 8};
    std::string fmt = FmtBody(f) + "XXXX";  // a longer fmt chunk
    const std::string file = Riff(Chunk("LIST", "abcdef") + Chunk("fmt ", fmt) + Chunk("fact", "1234") +
                                  Chunk("data", "\x81\x82") + Chunk("junk", "zz"));
    WavSample* s = WavSample::Init(*voice, Stream(file));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->DataLength, 2u);
    // The sound starts 8 bytes after the chunk's id, past the id and the size. Here that is 12 for
    // the RIFF header, 14 for LIST, 28 for the 20-byte fmt and 12 for fact, which puts "data" at
    // 66 and the sound at 74.
    EXPECT_EQ(s->DataStart, uint32_t(file.find("data") + 8));
    EXPECT_EQ(DecodeAll(*s), (std::vector<int16_t>{256, 512})) << "nothing after the data chunk is read";
    s->Done();
}

TEST_F(SampleTest, WavOddChunksArePaddedAndADataSizePastTheFileIsCut) {
    const std::string fmt = Chunk("fmt ", FmtBody({1, 1, 8000, 8}));
    // Chunk adds no padding, so the zero byte after the 3-byte LIST body is put in by hand. Its
    // size field still says 3.
    WavSample* s = WavSample::Init(
        *voice, Stream(Riff(Chunk("LIST", "abc") + std::string(1, '\0') + fmt + Chunk("data", "\x81\x82"))));
    ASSERT_NE(s, nullptr) << "the pad byte after an odd chunk is skipped";
    EXPECT_EQ(DecodeAll(*s), (std::vector<int16_t>{256, 512}));
    s->Done();
    std::string cut = Riff(fmt + Chunk("data", "\x81\x82"));
    // The file ends with the four size bytes and two data bytes, so the sixth byte from the end is
    // the low byte of the size. It goes from 2 to 16, while DataLength must stay at the 2 bytes
    // present.
    cut[cut.size() - 6] = '\x10';  // the data chunk claims 16 bytes
    s = WavSample::Init(*voice, Stream(cut));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->DataLength, 2u);
    s->Done();
}

TEST_F(SampleTest, WavFilesThatAreNotAccepted) {
    // With fmt first and 32 empty chunks after it, the data chunk is the 34th. Both real chunks
    // are well formed, so the refusal comes from the number of chunks gone through.
    std::string manyChunks;
    for (int i = 0; i < 32; ++i) manyChunks += Chunk("pad ", "");
    const std::pair<const char*, std::string> cases[] = {
        {"float", Wav({3, 1, 8000, 32}, "abcd")},
        {"24-bit", Wav({1, 1, 8000, 24}, "abc")},
        {"no fmt", Riff(Chunk("data", "ab"))},
        {"zero rate", Wav({1, 1, 0, 8}, "ab")},
        // more channels than two would play as noise; none is no sound
        {"4 channels", Wav({1, 4, 8000, 16}, Pcm16({7, 8, 9, 10}))},
        {"no channels", Wav({1, 0, 8000, 8}, "ab")},
        {"no data in 32 chunks", Riff(Chunk("fmt ", FmtBody({1, 1, 8000, 8})) + manyChunks + Chunk("data", "ab"))},
        {"cut header", Wav({1, 1, 8000, 8}, "ab").substr(0, 30)},
        {"empty", ""},
        {"text", "This is just a text file, not a sound at all.\r\n"},
        {"huge chunk size", Riff(std::string("fmt \xFF\xFF\xFF\x7F", 8))},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(WavSample::Init(*voice, Stream(bytes)), nullptr);
        EXPECT_EQ(voice->SampleCount, 0) << "a refused file leaves nothing on the voice";
    }
    // The bytes are a valid file. Only the error already set on the stream makes Init refuse it.
    MemoryStream& failed = Stream(Wav({1, 1, 8000, 8}, "ab"));
    failed.Error(stReadError, 0);
    EXPECT_EQ(WavSample::Init(*voice, failed), nullptr);
}

TEST_F(SampleTest, VocBlocksSetRateAndFormat) {
    struct Case {
        const char* name;
        std::string blocks;
        uint32_t rate, flags, dataLength;
    };
    const std::string pcm16(20, '\0');
    // A sound block's rate is 1000000 / (256 - time constant): 166 gives 1000000 / 90 = 11111, and
    // 131 gives 8000. The extended block's 16-bit constant gives 256000000 / (65536 - 53920) =
    // 22038 for both channels together, so 11019 for each, and it overrides the 166 that follows.
    // dataLength counts the sound bytes alone, without the block's own header fields.
    const Case cases[] = {
        // the terminator after the sound block is not played
        {"sound data", VocSound(166, std::string(20, '\x80')) + std::string(1, '\0'), 11111, 0, 20},
        // the extended block sets the rate and the channels of the sound block after it
        {"extended then sound", VocExtended(0xD2A0, 0, 1) + VocSound(166, std::string(20, '\x80')), 11019, smStereo,
         20},
        // later blocks are not sound data
        {"sound then text", VocSound(166, std::string(20, '\x80')) + VocBlock(5, "hello there") + std::string(1, '\0'),
         11111, 0, 20},
        {"new format 16-bit stereo", VocNew(44100, 16, 2, 4, pcm16), 44100, smStereo | sm16Bit | smSigned, 20},
        {"text block skipped", VocBlock(5, "hello") + VocSound(131, std::string(13, '\x80')), 8000, 0, 13},
        {"short sound block passed over", VocSound(100, "ab") + VocNew(22050, 8, 1, 0, std::string(13, 'x')), 22050, 0,
         13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VocSample* s = VocSample::Init(*voice, Stream(VocHeader() + c.blocks));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Rate, c.rate);
        EXPECT_EQ(s->Flags, c.flags);
        EXPECT_EQ(s->DataLength, c.dataLength);
        s->Done();
    }
}

TEST_F(SampleTest, VocFilesThatAreNotAccepted) {
    // The signature takes 20 bytes, so substr(20) keeps the three header words and changes only
    // the name. In "packed extended" the sound block itself says unpacked, so the refusal must
    // come from the extended block before it.
    const std::pair<const char*, std::string> cases[] = {
        {"packed", VocHeader() + VocSound(166, std::string(20, 'x'), 1)},
        {"packed extended", VocHeader() + VocExtended(0xD2A0, 2, 0) + VocSound(166, std::string(20, 'x'))},
        {"bad signature", "Creative Noise File\x1A" + VocHeader().substr(20) + VocSound(166, std::string(20, 'x'))},
        {"no data block", VocHeader() + VocBlock(5, "hello") + std::string(1, '\0')},
        {"cut", VocHeader().substr(0, 10)},
        {"first block beyond the end", VocHeader().substr(0, 20) + std::string("\xFF\xFF\x0A\x01", 4)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(VocSample::Init(*voice, Stream(bytes)), nullptr);
    }
    EXPECT_EQ(voice->SampleCount, 0);
}

TEST_F(SampleTest, SpeedSetsTheFixedPointStep) {
    // SetUp has already opened a driver at 22050, which has to be closed before another is opened.
    TearDown();
    Open(44100);
    WavSample* s = WavSample::Init(*voice, Stream(Wav({1, 1, 22050, 8}, "ab")));
    ASSERT_NE(s, nullptr);
    // The step is source frames per output frame in 16.16 fixed point: 22050 / 44100 * 65536 =
    // 32768.
    EXPECT_EQ(s->Step, 32768u);
    s->SetSpeed(0.5);
    EXPECT_EQ(s->EffRate, 11025u);
    EXPECT_EQ(s->Step, 16384u);
    // A new rate also drops the earlier speed of 0.5. Had it been kept, the step would be 32768
    // and not 65536.
    s->SetRate(44100);
    EXPECT_EQ(s->Step, 65536u);
    s->SetRate(0);
    EXPECT_EQ(s->Step, 0u);
    s->Done();
}

TEST_F(SampleTest, SeekAndPosition) {
    // 400 bytes at 4 bytes a frame make 100 frames.
    WavSample* s = WavSample::Init(*voice, Stream(Wav({1, 2, 22050, 16}, std::string(400, '\0'))));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Length(), 100u);
    s->Play();
    s->SeekFrame(40);
    EXPECT_EQ(s->Position(), 40u);
    s->SeekFrame(101);  // beyond the end: ignored
    EXPECT_EQ(s->Position(), 40u);
    s->SeekFrame(100);  // the very end is allowed
    EXPECT_EQ(s->Position(), 100u);
    // A negative frame goes to the start, unlike one beyond the end, which changes nothing.
    s->SeekFrame(-5);
    EXPECT_EQ(s->Position(), 0u);
    // The seek has to move the stream as well as the counter, or the next read would take bytes
    // from the old place.
    EXPECT_EQ(s->Stream->GetPos(), int32_t(s->DataStart));
    s->Done();
}

TEST_F(SampleTest, PlayPauseStopStates) {
    WavSample* s = WavSample::Init(*voice, Stream(Wav({1, 1, 22050, 8}, "abcd")));
    ASSERT_NE(s, nullptr);
    struct Step {
        void (WaveSample::*op)();
        bool playing, paused;
    };
    // The steps run on one sample, so each starts from the state the step before it left, and
    // their order matters. Play on a paused sample resumes it just as a second toggle does.
    const Step steps[] = {
        {&WaveSample::PauseToggle, false, false},  // a stopped sample stays stopped
        {&WaveSample::Play, true, false},         {&WaveSample::PauseToggle, false, true},
        {&WaveSample::PauseToggle, true, false},  {&WaveSample::PauseToggle, false, true},
        {&WaveSample::Play, true, false},         {&WaveSample::Stop, false, false},
    };
    for (const Step& st : steps) {
        (s->*st.op)();
        EXPECT_EQ(s->IsPlaying(), st.playing);
        EXPECT_EQ(s->IsPaused(), st.paused);
    }
    s->SetMute(true);
    EXPECT_TRUE(s->IsMuted());
    s->SetOption(true);
    EXPECT_EQ(s->Flags & smOption, smOption);
    s->Done();
}

TEST_F(SampleTest, MixesWithGainAndStopsAtTheEnd) {
    // Output rate equals the file rate: one source frame per output frame.
    const std::vector<int16_t> pcm = {1000, -1000, 32767, -32768, 5};
    WavSample* s = WavSample::Init(*voice, Stream(Wav({1, 1, 22050, 16}, Pcm16(pcm))));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->ChannelGain[0], 16384);
    s->Play();
    std::vector<int32_t> mix(2 * 8, 0);
    EXPECT_EQ(s->ReadFrames(mix.data(), 8), 8u);
    for (size_t i = 0; i < 8; ++i) {
        // A mono sample goes to both sides with the same gain. The largest product, 32768 * 16384,
        // is 2^29 and fits the 32-bit mix.
        const int32_t want = i < pcm.size() ? pcm[i] * 16384 : 0;
        EXPECT_EQ(mix[2 * i], want) << i;
        EXPECT_EQ(mix[2 * i + 1], want) << i;
    }
    EXPECT_FALSE(s->IsPlaying());
    const uint32_t at = s->Position();
    EXPECT_EQ(at, 5u);
    // The sample has ended, so this call moves nothing on, yet its 8 output frames still count:
    // FramesMixed becomes 16 while the position stays at 5.
    s->ReadFrames(mix.data(), 8);
    EXPECT_EQ(s->Position(), at);
    EXPECT_EQ(s->FramesMixed, 16u);
    // Each frame adds its magnitude divided by 256 and rounded down, so 1000 and -1000 both give
    // 3, and 5 gives 0. The sum of 261 is then scaled by 256.
    EXPECT_EQ(s->LevelSum, uint32_t((3 + 3 + 127 + 128 + 0) * 256));
    s->Done();
}

TEST_F(SampleTest, StereoSourceAndMutedSample) {
    WavSample* s = WavSample::Init(*voice, Stream(Wav({1, 2, 22050, 16}, Pcm16({100, -200, 300, -400}))));
    ASSERT_NE(s, nullptr);
    // Full volume is 256, so 128 halves the right gain from 16384 to 8192 and leaves the left
    // alone.
    s->SetChannelVolume(1, 128);  // half on the right
    s->Play();
    std::vector<int32_t> mix(4, 0);
    s->ReadFrames(mix.data(), 1);
    EXPECT_EQ(mix[0], 100 * 16384);
    EXPECT_EQ(mix[1], -200 * 8192);
    s->SetMute(true);
    s->ReadFrames(mix.data() + 2, 1);
    EXPECT_EQ(mix[2], 0);
    EXPECT_EQ(s->Position(), 2u) << "a muted sample still advances";
    s->Done();
}

TEST_F(SampleTest, ResamplingCrossesDecodeChunks) {
    // 8-bit mono at twice the output rate: every second source frame is heard, over three chunks.
    TearDown();
    Open(11025);
    const uint32_t frames = 20000;
    std::string pcm(frames, '\0');
    // A pattern of 251 values shares no factor with a power of two, so data displaced by a buffer
    // of such a size would not match.
    for (uint32_t i = 0; i < frames; ++i) pcm[i] = char(i % 251);
    WavSample* s = WavSample::Init(*voice, Stream(Wav({1, 1, 22050, 8}, pcm)));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Step, 131072u);
    s->Play();
    // 20000 source frames at a step of 2 fill 10000 output frames. The other 2000 show what
    // happens past the end.
    std::vector<int32_t> mix(2 * 12000, 0);
    s->ReadFrames(mix.data(), 12000);
    for (uint32_t i = 0; i < frames / 2; ++i) {
        const int32_t src = (int(uint8_t(pcm[2 * i])) - 128) * 256;
        ASSERT_EQ(mix[2 * i], src * 16384) << i;
    }
    EXPECT_EQ(mix[2 * (frames / 2)], 0) << "nothing after the end";
    EXPECT_FALSE(s->IsPlaying());
    s->Done();
}

TEST_F(SampleTest, NothingIsReadWhileDosIsBusy) {
    WavSample* s = WavSample::Init(*voice, Stream(Wav({1, 1, 22050, 8}, "abcd")));
    ASSERT_NE(s, nullptr);
    s->Play();
    platform::sound::SetInDos(true);
    // Both the in-DOS flag and DosBusy are set for the refusal. Later only DosBusy is cleared, and
    // decoding goes on. BytesConsumed at 0 shows that the refused call lost no data, so all four
    // frames still come.
    driver->DosBusy = 1;
    int16_t out[4];
    EXPECT_EQ(s->Decode(out, 4), 0u);
    EXPECT_EQ(s->BytesConsumed, 0u);
    driver->DosBusy = 0;
    EXPECT_EQ(s->Decode(out, 4), 4u);
    s->Done();
}

TEST_F(SampleTest, FilesFromTheDriveAsThePlayerOpensThem) {
    platform::testing::ScratchDrive drive;
    const std::vector<int16_t> pcm(20000, 1234);  // more than one 32 KB read piece
    drive.write("SND/BELL.WAV", Wav({1, 1, 22050, 16}, Pcm16(pcm)));
    drive.write("SND/NOTE.WAV", "Not a sound: a text file with the extension of one.\r\n");
    drive.write("SND/OLD.VOC", VocHeader() + VocSound(166, std::string(300, '\x90')) + std::string(1, '\0'));
    {
        // The name differs in case and slashes from the one written above, as DOS names may. The
        // stream is local to the block, so the sample is ended before it closes.
        FileStream f("C:\\snd\\bell.wav", FileStream::fmOpenRead);
        WaveSample* s = WavSample::Init(*voice, f);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Length(), 20000u);
        std::vector<int16_t> out(20000);
        s->Play();
        EXPECT_EQ(s->Decode(out.data(), 20000), 20000u);
        EXPECT_EQ(out, pcm);
        EXPECT_EQ(s->Decode(out.data(), 20000), 0u) << "the end of the data";
        s->Done();
    }
    for (const char* name : {"C:\\SND\\NOTE.WAV", "C:\\SND\\OLD.VOC"}) {
        FileStream f(name, FileStream::fmOpenRead);
        WaveSample* s = WavSample::Init(*voice, f);
        // The VOC reader gets the same stream after the WAV reader has read from it and refused
        // it, so a failed try must not keep the next reader from finding its header.
        if (!s) s = VocSample::Init(*voice, f);
        EXPECT_EQ(s != nullptr, std::string(name).ends_with("VOC")) << name;
        if (s) {
            EXPECT_EQ(s->Rate, 11111u);
            s->Done();
        }
    }
}

}  // namespace
}  // namespace kemra
