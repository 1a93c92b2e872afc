// The sound library's frame: port access, DMA channel programming, interrupt hooks, mixing blocks
// and their fills, and the streams samples are read through.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/SoundHw.h"

namespace kemra {

// ---- Ports ------------------------------------------------------------------------------------
void PortOutByte(uint16_t port, uint8_t value);
void PortOutWord(uint16_t port, uint16_t value);
void PortOutDWord(uint16_t port, uint32_t value);
uint8_t PortInByte(uint16_t port);
uint16_t PortInWord(uint16_t port);

// ---- DMA ----------------------------------------------------------------------------------------
struct TRealPtr {
    uint16_t Segment = 0;
    uint16_t Offset = 0;
};
enum : uint16_t {
    dmaSixteenBit = 0x02,  // 16-bit data: the count is in words (doubled on channels 0-3)
    dmaRecord = 0x20,      // write to memory
    dmaAutoInit = 0x40,
};
void ProgramDmaChannel(uint8_t channel, TRealPtr buffer, uint16_t count, uint16_t flags);

// ---- Interrupt hooks ------------------------------------------------------------------------------
using TIrqHandler = platform::sound::Vector;
struct TIrqHook {
    uint16_t VectorBase = 0;
    uint16_t Irq = 0;
    uint16_t Mask = 0;
    TIrqHandler OldVector = nullptr;
    TIrqHandler Handler = nullptr;
};
void HookIrq(TIrqHook& hook, TIrqHandler handler, uint16_t irq);
void UnhookIrq(TIrqHook& hook);

// ---- Mixing blocks ---------------------------------------------------------------------------------
// A zero-filled block, linearly addressable as a whole, counted against the shell's heap.
struct TMixBlock {
    uint8_t* Base = nullptr;
    uint32_t Size = 0;
    explicit operator bool() const { return Base != nullptr; }
    template <class T>
    T* As() const {
        return reinterpret_cast<T*>(Base);
    }
};
// False (and an empty block) when the memory is not there.
bool AllocDmaBlock(TMixBlock& block, uint32_t size);
void FreeDmaBlock(TMixBlock& block);

// Fills of Count values from a byte offset on.
void FillByte(void* base, uint32_t offset, uint32_t count, uint8_t value);
void FillWord(void* base, uint32_t offset, uint32_t count, uint16_t value);
void Fill24(void* base, uint32_t offset, uint32_t count, uint32_t value);  // three bytes repeated
void FillDWord(void* base, uint32_t offset, uint32_t count, uint32_t value);

// ---- Streams ---------------------------------------------------------------------------------------
enum : int16_t {
    stError = -1,
    stInitError = -2,
    stReadError = -3,
    stWriteError = -4,
};

// The stream model: Status 0 means no error; Error records a failure and further operations of the
// file stream do nothing until the status is reset.
class TStream {
public:
    int16_t Status = 0;
    int16_t ErrorInfo = 0;

    virtual ~TStream() = default;
    virtual void Done() {}
    virtual void Error(int16_t code, int16_t info);
    virtual void Flush() {}
    virtual int32_t GetPos() = 0;
    virtual int32_t GetSize() = 0;
    virtual void Read(void* buffer, uint16_t count) { ReadHuge(buffer, count); }
    virtual void Seek(int32_t position) = 0;
    virtual void Truncate() = 0;
    virtual void Write(const void* buffer, uint16_t count) { WriteHuge(buffer, count); }
    // 32-bit counts; the result is the number of bytes transferred.
    virtual uint32_t ReadHuge(void* buffer, uint32_t count) = 0;
    virtual uint32_t WriteHuge(const void* buffer, uint32_t count) = 0;
    void Reset() { Status = 0, ErrorInfo = 0; }
};

// A stream on a DOS file.
class FileStream : public TStream {
public:
    enum : uint16_t { fmCreate = 0x3C00, fmOpenRead = 0x3D00, fmOpenWrite = 0x3D01, fmOpenReadWrite = 0x3D02 };
    // Name: at most 79 characters. A high byte of 3Ch creates or truncates the file.
    FileStream(std::string_view name, uint16_t mode);
    ~FileStream() override;
    void Done() override;
    int32_t GetPos() override;
    int32_t GetSize() override;
    void Seek(int32_t position) override;
    void Truncate() override;
    uint32_t ReadHuge(void* buffer, uint32_t count) override;
    uint32_t WriteHuge(const void* buffer, uint32_t count) override;

private:
    FILE* file_ = nullptr;
    std::string host_;
};

// Passes every operation to another stream (none allowed) and mirrors its error state.
class ProxyStream : public TStream {
public:
    explicit ProxyStream(TStream* inner = nullptr) { SetInner(inner); }
    void SetInner(TStream* inner);
    TStream* Inner() const { return inner_; }
    int32_t GetPos() override;
    int32_t GetSize() override;
    void Seek(int32_t position) override;
    void Truncate() override;
    uint32_t ReadHuge(void* buffer, uint32_t count) override;
    uint32_t WriteHuge(const void* buffer, uint32_t count) override;

private:
    bool NoInner();
    void Mirror();
    TStream* inner_ = nullptr;
};

// A read-only stream on bytes in memory (samples held in memory; the readers' fuzz targets).
class MemoryStream : public TStream {
public:
    explicit MemoryStream(std::string_view bytes) : bytes_(bytes) {}
    int32_t GetPos() override { return pos_; }
    int32_t GetSize() override { return int32_t(bytes_.size()); }
    void Seek(int32_t position) override;
    void Truncate() override { Error(stError, 0); }
    uint32_t ReadHuge(void* buffer, uint32_t count) override;
    uint32_t WriteHuge(const void*, uint32_t) override;

private:
    std::string_view bytes_;
    int32_t pos_ = 0;
};

// The library's global proxy stream (no inner stream until someone sets one).
ProxyStream& SoundProxyStream();

}  // namespace kemra
