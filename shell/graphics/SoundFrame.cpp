/*
 * Drives sound hardware at register level and supplies the memory and byte streams that go with
 * it. Port, vector and interrupt-flag access goes through platform::sound, and the DMA and IRQ
 * routines are fixed sequences of such accesses whose order matters. The streams share one error
 * convention: a failing call records Status and ErrorInfo through Error, and the file and memory
 * streams then refuse to seek or transfer until Reset. A proxy holds no data or position of its
 * own; it forwards calls to a borrowed stream and copies that stream's error state back.
 */
#include "shell/graphics/SoundFrame.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "platform/DosFs.h"
#include "platform/Memory.h"

namespace kemra {

namespace hw = platform::sound;

// ---- Ports ---------------------------------------------------------------------------------------------
void PortOutByte(uint16_t port, uint8_t value) { hw::OutByte(port, value); }
void PortOutWord(uint16_t port, uint16_t value) { hw::OutWord(port, value); }
void PortOutDWord(uint16_t port, uint32_t value) { hw::OutDWord(port, value); }
uint8_t PortInByte(uint16_t port) { return hw::InByte(port); }
uint16_t PortInWord(uint16_t port) { return hw::InWord(port); }

// ---- DMA -------------------------------------------------------------------------------------------------
namespace {
constexpr uint8_t kAddrPort[8] = {0x00, 0x02, 0x04, 0x06, 0xC0, 0xC4, 0xC8, 0xCC};
constexpr uint8_t kCountPort[8] = {0x01, 0x03, 0x05, 0x07, 0xC2, 0xC6, 0xCA, 0xCE};
constexpr uint8_t kPagePort[8] = {0x87, 0x83, 0x81, 0x82, 0x88, 0x8B, 0x89, 0x8A};
}  // namespace

// Programs one channel of the two 8237 controllers: mask, mode, byte pointer reset, address, page,
// count, unmask. Channels 0-3 take byte addresses and counts, channels 5-7 take words. A channel
// above 7 is ignored, which also keeps the port tables in range.
void ProgramDmaChannel(uint8_t channel, TRealPtr buffer, uint16_t count, uint16_t flags) {
    if (channel > 7) return;
    uint8_t mode = (flags & dmaRecord) ? 0x44 : 0x48;
    if (flags & dmaAutoInit) mode |= 0x10;
    // An 8-bit channel counts bytes, so 400h words become 800h and the count register later
    // receives 7FFh.
    if ((flags & dmaSixteenBit) && channel < 4) count = uint16_t(count * 2);
    const uint32_t linear = uint32_t(buffer.Segment) * 16;
    const bool first = channel < 4;
    if (first) {
        // Adding 4 sets the mask bit, so the channel cannot transfer while its registers are half
        // written.
        PortOutByte(0x0A, uint8_t(channel + 4));
        PortOutByte(0x0B, uint8_t(mode + channel));
        // Any write here resets the controller's byte pointer, so that the next address or count
        // byte is taken as the low one.
        PortOutByte(0x0C, 0);
    } else {
        // Channels 4-7 already have bit 2 set, which is the mask bit; the low two bits select the
        // channel within the second controller.
        PortOutByte(0xD4, channel);
        PortOutByte(0xD6, uint8_t(mode + channel - 4));
        PortOutByte(0xD8, 0);
    }
    // The 16-bit channels take a word address: segment 1234h is linear 12340h, halved to 91A0h.
    // The page still comes from the unhalved address, here 01h.
    const uint16_t address = uint16_t(first ? linear : linear >> 1);
    PortOutByte(kAddrPort[channel], uint8_t(address));
    PortOutByte(kAddrPort[channel], uint8_t(address >> 8));
    PortOutByte(kPagePort[channel], uint8_t(linear >> 16));
    // The controller transfers one unit more than the value it is given. A count of 0 wraps to
    // FFFFh, which means 65536 units.
    const uint16_t c = uint16_t(count - 1);
    PortOutByte(kCountPort[channel], uint8_t(c));
    PortOutByte(kCountPort[channel], uint8_t(c >> 8));
    if (first) PortOutByte(0x0A, channel);
    else PortOutByte(0xD4, uint8_t(channel - 4));
}

// ---- Interrupt hooks --------------------------------------------------------------------------------------
void HookIrq(TIrqHook& hook, TIrqHandler handler, uint16_t irq) {
    hook.VectorBase = irq < 8 ? 0x08 : 0x70;
    hook.Irq = irq;
    hook.Mask = uint16_t(1 << (irq & 7));
    hook.Handler = handler;
    // With interrupts off, the line cannot fire between the vector change and the mask update.
    hw::DisableInterrupts();
    const uint8_t vec = uint8_t(hook.VectorBase + (irq & 7));
    hook.OldVector = hw::GetVector(vec);
    hw::SetVector(vec, handler);
    const uint16_t port = irq < 8 ? 0x21 : 0xA1;
    PortOutByte(port, uint8_t(PortInByte(port) & ~hook.Mask));
    hw::EnableInterrupts();
}

// Puts the saved vector back and masks the line again.
void UnhookIrq(TIrqHook& hook) {
    if (hook.VectorBase == 0) return;  // never hooked
    hw::DisableInterrupts();
    hw::SetVector(uint8_t(hook.VectorBase + (hook.Irq & 7)), hook.OldVector);
    const uint16_t port = hook.Irq < 8 ? 0x21 : 0xA1;
    PortOutByte(port, uint8_t(PortInByte(port) | hook.Mask));
    hw::EnableInterrupts();
    // Clearing the hook sets VectorBase to 0, so a second call returns at once.
    hook = TIrqHook();
}

// ---- Mixing blocks ---------------------------------------------------------------------------------------------
bool AllocDmaBlock(TMixBlock& block, uint32_t size) {
    block = TMixBlock();
    if (size == 0) return false;
    void* p = platform::mem::GetMem(size);
    if (!p) return false;
    std::memset(p, 0, size);
    // The memory test of the block: a byte written must read back.
    volatile uint8_t* b = static_cast<uint8_t*>(p);
    // The volatile pointer forces a real write and read; the byte is set back to 0 afterwards so
    // the block stays zero-filled.
    b[0] = 0x80;
    const bool ok = b[0] == 0x80;
    b[0] = 0;
    if (!ok) {
        platform::mem::FreeMem(p, size);
        return false;
    }
    block.Base = static_cast<uint8_t*>(p);
    block.Size = size;
    return true;
}

void FreeDmaBlock(TMixBlock& block) {
    if (block.Base) platform::mem::FreeMem(block.Base, block.Size);
    block = TMixBlock();
}

void FillByte(void* base, uint32_t offset, uint32_t count, uint8_t value) {
    std::memset(static_cast<uint8_t*>(base) + offset, value, count);
}
// The offset is in bytes but the count is in values. Copying with memcpy allows odd offsets.
void FillWord(void* base, uint32_t offset, uint32_t count, uint16_t value) {
    uint8_t* p = static_cast<uint8_t*>(base) + offset;
    for (uint32_t i = 0; i < count; ++i, p += 2) std::memcpy(p, &value, 2);
}
// Stores the low three bytes of the value, lowest first, and ignores the top byte: 7FFFFFh becomes
// FF FF 7F.
void Fill24(void* base, uint32_t offset, uint32_t count, uint32_t value) {
    uint8_t* p = static_cast<uint8_t*>(base) + offset;
    for (uint32_t i = 0; i < count; ++i) {
        *p++ = uint8_t(value);
        *p++ = uint8_t(value >> 8);
        *p++ = uint8_t(value >> 16);
    }
}
void FillDWord(void* base, uint32_t offset, uint32_t count, uint32_t value) {
    uint8_t* p = static_cast<uint8_t*>(base) + offset;
    for (uint32_t i = 0; i < count; ++i, p += 4) std::memcpy(p, &value, 4);
}

// ---- Streams ------------------------------------------------------------------------------------------------------
void TStream::Error(int16_t code, int16_t info) {
    Status = code;
    ErrorInfo = info;
}

namespace {
// DOS error codes for the host's errors.
int16_t DosCode(int err) {
    switch (err) {
        case ENOENT: return 2;
        case ENOTDIR: return 3;
        case EMFILE: return 4;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS: return 5;
        case ENOSPC: return 101;
        default: return 100;
    }
}
// Largest single transfer. It must fit in 16 bits, because ProxyStream passes pieces through Read
// and Write, whose counts are uint16_t.
constexpr uint32_t kPiece = 32768;
}  // namespace

FileStream::FileStream(std::string_view name, uint16_t mode) {
    // A longer name would be cut and could open another file.
    if (name.size() > 79) {
        Error(stInitError, 3);
        return;
    }
    const auto host = platform::dos::HostPath(name);
    if (!host) {
        Error(stInitError, 3);
        return;
    }
    host_ = *host;
    const char* how;
    if ((mode >> 8) == 0x3C) {
        how = "w+b";
    } else {
        // Only the two lowest bits choose the access, so other bits of the low byte have no
        // effect. Both update modes need an existing file.
        switch (mode & 0xFF & 3) {
            case 1: how = "r+b"; break;  // write only: opened for update, never truncated
            case 2: how = "r+b"; break;
            default: how = "rb"; break;
        }
    }
    // Cleared so that a stale value cannot be reported as the reason for a failed open.
    errno = 0;
    file_ = std::fopen(host_.c_str(), how);
    if (!file_) {
        Error(stInitError, DosCode(errno));
        return;
    }
}

FileStream::~FileStream() { Done(); }

// Closing can fail when buffered data cannot be written, and that is reported as stError. The null
// pointer makes later calls, including the destructor's, do nothing.
void FileStream::Done() {
    if (!file_) return;
    if (Status != stInitError && std::fclose(file_) != 0) Error(stError, DosCode(errno));
    file_ = nullptr;
}

int32_t FileStream::GetPos() {
    if (!file_) return 0;
    return int32_t(std::ftell(file_));
}

// Measures by seeking to the end and then returns to the old position, so the caller's place is
// kept. It works in the error state too.
int32_t FileStream::GetSize() {
    if (!file_) return 0;
    const long here = std::ftell(file_);
    std::fseek(file_, 0, SEEK_END);
    const long size = std::ftell(file_);
    std::fseek(file_, here, SEEK_SET);
    return int32_t(size);
}

void FileStream::Seek(int32_t position) {
    if (Status != 0 || !file_) return;
    if (position < 0 || std::fseek(file_, position, SEEK_SET) != 0) Error(stError, 25);
}

void FileStream::Truncate() {
    if (Status != 0 || !file_) return;
    // Buffered writes must reach the file before it is cut through its descriptor, or they could
    // be written after the cut.
    std::fflush(file_);
    if (ftruncate(fileno(file_), std::ftell(file_)) != 0) Error(stError, DosCode(errno));
}

uint32_t FileStream::ReadHuge(void* buffer, uint32_t count) {
    if (Status != 0 || !file_) return 0;
    uint8_t* p = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const uint32_t n = std::min(kPiece, count - done);
        const size_t got = std::fread(p + done, 1, n, file_);
        done += uint32_t(got);
        if (got < n) break;
    }
    // ErrorInfo tells the two causes apart: 0 for the end of the file, 100 for a device error. The
    // bytes read before that are in the buffer and counted in the result.
    if (done < count) Error(stReadError, std::ferror(file_) ? 100 : 0);
    return done;
}

uint32_t FileStream::WriteHuge(const void* buffer, uint32_t count) {
    if (Status != 0 || !file_) return 0;
    const uint8_t* p = static_cast<const uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const uint32_t n = std::min(kPiece, count - done);
        const size_t put = std::fwrite(p + done, 1, n, file_);
        done += uint32_t(put);
        if (put < n) break;
    }
    if (done < count) Error(stWriteError, 101);
    return done;
}

// The inner stream is borrowed and never deleted here, so it must outlive its use. Setting null
// leaves the last Status standing.
void ProxyStream::SetInner(TStream* inner) {
    inner_ = inner;
    if (inner_) Mirror();
}
bool ProxyStream::NoInner() {
    if (inner_) return false;
    Error(stError, 0);
    return true;
}
// Needs a non-null inner stream; callers check with NoInner or directly first.
void ProxyStream::Mirror() {
    Status = inner_->Status;
    ErrorInfo = inner_->ErrorInfo;
}
int32_t ProxyStream::GetPos() {
    if (NoInner()) return 0;
    const int32_t r = inner_->GetPos();
    Mirror();
    return r;
}
int32_t ProxyStream::GetSize() {
    if (NoInner()) return 0;
    const int32_t r = inner_->GetSize();
    Mirror();
    return r;
}
void ProxyStream::Seek(int32_t position) {
    if (NoInner()) return;
    inner_->Seek(position);
    Mirror();
}
void ProxyStream::Truncate() {
    if (NoInner()) return;
    inner_->Truncate();
    Mirror();
}
uint32_t ProxyStream::ReadHuge(void* buffer, uint32_t count) {
    if (NoInner()) return 0;
    uint8_t* p = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const uint32_t n = std::min(kPiece, count - done);
        inner_->Read(p + done, uint16_t(n));
        // Read returns nothing, so the whole piece is counted even if it came up short. Callers
        // must check Status, not the result, to detect a short read.
        done += n;
        if (inner_->Status != 0) break;
    }
    Mirror();
    return done;
}
uint32_t ProxyStream::WriteHuge(const void* buffer, uint32_t count) {
    if (NoInner()) return 0;
    const uint8_t* p = static_cast<const uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const uint32_t n = std::min(kPiece, count - done);
        inner_->Write(p + done, uint16_t(n));
        done += n;
        if (inner_->Status != 0) break;
    }
    Mirror();
    return done;
}

// A position past the end is accepted; the next non-empty read then finds nothing available and
// fails.
void MemoryStream::Seek(int32_t position) {
    if (Status != 0) return;
    if (position < 0) Error(stError, 25);
    else pos_ = position;
}
uint32_t MemoryStream::ReadHuge(void* buffer, uint32_t count) {
    if (Status != 0) return 0;
    const uint32_t avail = uint32_t(pos_) < bytes_.size() ? uint32_t(bytes_.size() - pos_) : 0;
    const uint32_t n = std::min(avail, count);
    if (n) std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += int32_t(n);
    if (n < count) Error(stReadError, 0);
    return n;
}
// The memory is read-only, so a write fails with 5, but an error already recorded is kept.
uint32_t MemoryStream::WriteHuge(const void*, uint32_t) {
    if (Status == 0) Error(stWriteError, 5);
    return 0;
}

// Every caller shares this one instance, built on the first call, so an inner stream set by one is
// seen by all.
ProxyStream& SoundProxyStream() {
    static ProxyStream proxy;
    return proxy;
}

}  // namespace kemra
