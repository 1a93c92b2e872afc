/*
 * Checks the sound frame against the simulated hardware, heap and drive of the platform layer. The
 * DMA and IRQ tests call the routines and then read back the registers, vectors and masks they
 * left behind. The block tests watch the heap's usage count, and the stream tests run on a scratch
 * drive or on bytes in memory. Several stream tests provoke an error first and call Reset before
 * going on, since the recorded status would otherwise block or blur the next step.
 */
#include "shell/graphics/SoundFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Memory.h"
#include "platform/SoundHw.h"
#include "platform/TestDrive.h"

namespace kemra {
namespace {

namespace hw = platform::sound;

// Expected modes leave out the channel bits: channel 5 is sent 59h, and the state reads 58h.
TEST(SoundDma, ProgramsAddressPageCountAndMode) {
    struct Case {
        uint8_t channel;
        uint16_t segment;
        uint16_t count;
        uint16_t flags;
        uint16_t address, baseCount;
        uint8_t page, mode;
    };
    const Case cases[] = {
        // 16-bit channel: word address of linear 12340h
        {5, 0x1234, 0x800, dmaAutoInit | dmaSixteenBit, 0x91A0, 0x7FF, 0x01, 0x58},
        {1, 0x2345, 0x1000, dmaAutoInit, 0x3450, 0xFFF, 0x02, 0x58},
        // 16-bit data through an 8-bit channel counts bytes
        {1, 0x2000, 0x400, dmaAutoInit | dmaSixteenBit, 0x0000, 0x7FF, 0x02, 0x58},
        {3, 0x9000, 16, dmaRecord, 0x0000, 15, 0x09, 0x44},
        {7, 0x4000, 100, 0, 0x0000, 99, 0x04, 0x48},
    };
    for (const Case& c : cases) {
        hw::ConfigureCard({});
        // The offset 0Fh must leave no trace in the expected addresses, which come from the
        // segment alone.
        ProgramDmaChannel(c.channel, {c.segment, 0x0F}, c.count, c.flags);
        const hw::DmaChannelState s = hw::DmaChannel(c.channel);
        SCOPED_TRACE(int(c.channel));
        EXPECT_EQ(s.BaseAddress, c.address);
        EXPECT_EQ(s.BaseCount, c.baseCount);
        EXPECT_EQ(s.Page, c.page);
        EXPECT_EQ(s.Mode, c.mode);
        // The final unmask must have happened, or the channel would never start.
        EXPECT_FALSE(s.Masked);
    }
}

int gHandlerCalls = 0;
void CountingHandler() { ++gHandlerCalls; }
// Stands for the handler that was installed before the hook, so that the restored vector can be
// recognised.
void OtherHandler() {}

TEST(SoundIrq, HookUnmasksTheLineAndUnhookRestoresIt) {
    struct Case {
        uint16_t irq;
        uint8_t vector;
        uint16_t maskPort;
    };
    // IRQ 7 is the last line of the first controller and IRQ 10 lies on the second, where the
    // vector is 70h + 2 = 72h.
    for (const Case& c : {Case{5, 0x0D, 0x21}, Case{10, 0x72, 0xA1}, Case{7, 0x0F, 0x21}}) {
        hw::ConfigureCard({});
        hw::SetVector(c.vector, OtherHandler);
        const uint8_t before = hw::InByte(c.maskPort);
        TIrqHook hook;
        HookIrq(hook, CountingHandler, c.irq);
        EXPECT_EQ(hook.VectorBase, c.irq < 8 ? 0x08 : 0x70);
        EXPECT_EQ(hook.Mask, 1 << (c.irq & 7));
        EXPECT_EQ(hook.OldVector, &OtherHandler);
        EXPECT_EQ(hw::GetVector(c.vector), &CountingHandler);
        EXPECT_EQ(hw::InByte(c.maskPort), before & ~(1 << (c.irq & 7)));
        if (c.irq >= 8) {
            EXPECT_EQ(hw::InByte(0x21), 0xF8) << "the cascade line is left alone";
        }
        UnhookIrq(hook);
        EXPECT_EQ(hw::GetVector(c.vector), &OtherHandler);
        EXPECT_EQ(hw::InByte(c.maskPort), before | (1 << (c.irq & 7)));
        // A cleared hook shows that unhooking also reset the record, not just the hardware.
        EXPECT_EQ(hook.Irq, 0);
        EXPECT_EQ(hook.Handler, nullptr);
        hw::SetVector(c.vector, nullptr);
    }
}

TEST(SoundBlocks, AllocationIsZeroedAndCountedAgainstTheHeap) {
    const std::size_t used = platform::mem::Used();
    TMixBlock b;
    ASSERT_TRUE(AllocDmaBlock(b, 200 * 1024));
    EXPECT_EQ(platform::mem::Used(), used + 200 * 1024);
    // The stride samples about fifty bytes spread over the block instead of testing all 204800.
    for (uint32_t i = 0; i < b.Size; i += 4093) ASSERT_EQ(b.Base[i], 0);
    FreeDmaBlock(b);
    EXPECT_FALSE(b);
    EXPECT_EQ(platform::mem::Used(), used);

    const std::size_t budget = platform::mem::Budget();
    // Leaves room for 1000 bytes, so the request for 2000 must fail and hand back an empty block.
    platform::mem::SetBudget(used + 1000);
    EXPECT_FALSE(AllocDmaBlock(b, 2000));
    EXPECT_EQ(b.Base, nullptr);
    // The old budget goes back so that the small limit does not outlast this test.
    platform::mem::SetBudget(budget);
    FreeDmaBlock(b);  // freeing an empty block does nothing
}

// The fills adjoin: bytes 4-11, 12-17, 18-21 and 22-24. The EEh bytes on both sides, 0-3 and
// 25-31, must survive.
TEST(SoundBlocks, FillsWriteExactlyCountValues) {
    uint8_t buf[32];
    std::memset(buf, 0xEE, sizeof buf);
    FillDWord(buf, 4, 2, 0x11223344);
    Fill24(buf, 12, 2, 0x7FFFFF);
    FillWord(buf, 18, 2, 0x7FFF);
    FillByte(buf, 22, 3, 0x7F);
    const uint8_t want[32] = {0xEE, 0xEE, 0xEE, 0xEE, 0x44, 0x33, 0x22, 0x11, 0x44, 0x33, 0x22,
                              0x11, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F,
                              0x7F, 0x7F, 0x7F, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(0, std::memcmp(buf, want, sizeof buf));
}

// Gives each test a drive of its own, so files written by one are not seen by another.
class SoundStreams : public ::testing::Test {
protected:
    platform::testing::ScratchDrive drive;
};

TEST_F(SoundStreams, MissingFileLeavesInitErrorAndDoneClosesNothing) {
    FileStream s("C:\\NOSUCH.WAV", FileStream::fmOpenRead);
    EXPECT_EQ(s.Status, stInitError);
    // The host's ENOENT arrives as DOS error 2, file not found.
    EXPECT_EQ(s.ErrorInfo, 2);
    s.Done();
    EXPECT_EQ(s.Status, stInitError);
    char b[4];
    EXPECT_EQ(s.ReadHuge(b, 4), 0u);
}

TEST_F(SoundStreams, ShortReadGivesReadErrorAndStopsFurtherWork) {
    drive.write("A.BIN", std::string(40000, 'x') + "yz");
    FileStream s("C:\\a.bin", FileStream::fmOpenRead);
    ASSERT_EQ(s.Status, 0);
    EXPECT_EQ(s.GetSize(), 40002);
    std::string buf(50000, '\0');
    // More than one 32 KB piece, and fewer bytes than asked for.
    EXPECT_EQ(s.ReadHuge(buf.data(), 50000), 40002u);
    EXPECT_EQ(s.Status, stReadError);
    EXPECT_EQ(buf.substr(39999, 3), "xyz");
    s.Seek(0);
    EXPECT_EQ(s.GetPos(), 40002) << "a stream in error does not seek";
    EXPECT_EQ(s.ReadHuge(buf.data(), 1), 0u);
    // Only after this does Seek act again; position 40000 leaves exactly the two bytes read next.
    s.Reset();
    s.Seek(40000);
    EXPECT_EQ(s.ReadHuge(buf.data(), 2), 2u);
    EXPECT_EQ(s.Status, 0);
}

TEST_F(SoundStreams, CreateModeTruncatesAndWrites) {
    drive.write("OUT.RAW", "old contents that are long");
    {
        FileStream s("C:\\OUT.RAW", FileStream::fmCreate);
        ASSERT_EQ(s.Status, 0);
        s.Write("new", 3);
        s.Seek(1);
        // Cuts at the current position, 1, so only the first letter of the text just written
        // remains.
        s.Truncate();
        s.Done();
        EXPECT_EQ(s.Status, 0);
    }
    EXPECT_EQ(drive.read("OUT.RAW"), "n");
    FileStream ro("C:\\OUT.RAW", FileStream::fmOpenRead);
    // The file was opened for reading only, so nothing is transferred and the write error is
    // recorded.
    EXPECT_EQ(ro.WriteHuge("abc", 3), 0u);
    EXPECT_EQ(ro.Status, stWriteError);
}

TEST_F(SoundStreams, OverlongNameIsRefusedRatherThanCut) {
    drive.write(std::string(79, 'A'), "x");
    // The name has 83 characters, over the limit of 79, so the constructor refuses it before any
    // open.
    FileStream s("C:\\" + std::string(79, 'A') + "B", FileStream::fmOpenRead);
    EXPECT_EQ(s.Status, stInitError);
}

TEST(SoundProxy, WithoutInnerEveryOperationFails) {
    ProxyStream p;
    EXPECT_EQ(p.GetSize(), 0);
    EXPECT_EQ(p.Status, stError);
    // Clears the first error, so the second check proves that ReadHuge records its own.
    p.Reset();
    char b[2];
    EXPECT_EQ(p.ReadHuge(b, 2), 0u);
    EXPECT_EQ(p.Status, stError);
    EXPECT_EQ(SoundProxyStream().Inner(), nullptr);
}

TEST(SoundProxy, ForwardsInPiecesAndMirrorsTheInnerStatus) {
    const std::string bytes(70000, 'q');
    MemoryStream inner(bytes);
    ProxyStream p(&inner);
    EXPECT_EQ(p.GetSize(), 70000);
    std::string buf(80000, '\0');
    // The proxy counts whole pieces, as the inner stream is asked for them.
    EXPECT_EQ(p.ReadHuge(buf.data(), 80000), 80000u);
    EXPECT_EQ(p.Status, stReadError);
    EXPECT_EQ(inner.GetPos(), 70000);
    // This clears the inner stream only; the proxy keeps its copy of the error until SetInner
    // mirrors the state again.
    inner.Reset();
    p.SetInner(&inner);
    EXPECT_EQ(p.Status, 0);
    p.Seek(5);
    EXPECT_EQ(p.GetPos(), 5);
}

}  // namespace
}  // namespace kemra
