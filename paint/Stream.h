// Errors and byte streams of the paint program. Every failure becomes one StreamError handed to its creator's
// exchangeable handler: the default records it, the format readers switch to one that throws it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace paint {

class ErrorCreator;

class StreamError {
public:
    StreamError(std::string message, ErrorCreator* creator) : message_(std::move(message)), creator_(creator) {}
    virtual ~StreamError() = default;
    virtual StreamError* clone() const { return new StreamError(message_, creator_); }
    const char* message() const { return message_.c_str(); }
    ErrorCreator* creator() const { return creator_; }

private:
    friend class ErrorCreator;
    std::string message_;
    ErrorCreator* creator_;
};

using ErrorHandler = void (*)(StreamError*);
// Makes the error its creator's last error (the creator owns it; a later error replaces it).
void record_error(StreamError* error);
// Records like record_error, then throws the pointer; the creator still owns it (catchers clone it to pass it on).
void throw_error(StreamError* error);

class ErrorCreator {
public:
    explicit ErrorCreator(const char* name = "") : name_(name) {}
    virtual ~ErrorCreator();
    ErrorCreator(const ErrorCreator&) = delete;
    ErrorCreator& operator=(const ErrorCreator&) = delete;

    // "Error while <action> <name>:<text>".
    void error(const char* action, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // The same with the C library's description of errno as the text.
    void sys_error(const char* action);
    // Takes the error (another creator's clone) as this object's own and hands it to the handler.
    void raise(StreamError* error);
    bool has_error() const { return last_error_ != nullptr; }
    const char* error_text() const { return last_error_ ? last_error_->message() : ""; }
    StreamError* last_error() const { return last_error_; }
    void set_handler(ErrorHandler handler) { handler_ = handler; }
    ErrorHandler handler() const { return handler_; }
    const char* name() const { return name_; }

protected:
    void set_name(const char* name) { name_ = name; }

private:
    friend void record_error(StreamError* error);
    StreamError* last_error_ = nullptr;
    ErrorHandler handler_ = record_error;
    const char* name_;
};

// Swaps a creator's handler for a scope and puts the old one back.
class HandlerScope {
public:
    HandlerScope(ErrorCreator& creator, ErrorHandler handler) : creator_(creator), old_(creator.handler()) {
        creator.set_handler(handler);
    }
    ~HandlerScope() { creator_.set_handler(old_); }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    ErrorCreator& creator_;
    ErrorHandler old_;
};

class InputStream : public ErrorCreator {
public:
    using ErrorCreator::ErrorCreator;
    // Bytes read, 0 at the end of the data or on failure.
    virtual size_t read(void* buffer, size_t n) = 0;
    virtual int64_t tell() = 0;
    virtual void seek(int64_t position) = 0;
    virtual void close() {}
    // Total bytes, or -1 when unknown; readers bound counts taken from the data by it.
    virtual int64_t size() { return -1; }
    // Bytes left after the position, or -1 when unknown.
    int64_t remaining();
    // Exactly n bytes, or the error "reading past end of file".
    void read_exact(void* buffer, size_t n);
};

class OutputStream : public ErrorCreator {
public:
    using ErrorCreator::ErrorCreator;
    virtual size_t write(const void* buffer, size_t n) = 0;
    virtual int64_t tell() = 0;
    virtual void seek(int64_t position) = 0;
    virtual void close() {}
    void write_exact(const void* buffer, size_t n);
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

class FileInputStream : public InputStream {
public:
    explicit FileInputStream(const char* path);
    ~FileInputStream() override;
    size_t read(void* buffer, size_t n) override;
    int64_t tell() override { return position_; }
    void seek(int64_t position) override;
    void close() override;
    int64_t size() override;
    void* user = nullptr;

private:
    std::string path_;
    int fd_ = -1;
    int64_t position_ = 0;
};

// Writes into a temporary file beside the target; close renames it over the target only when no error was
// recorded, so a failed write leaves the old file as it was.
class FileOutputStream : public OutputStream {
public:
    explicit FileOutputStream(const char* path);
    ~FileOutputStream() override;
    size_t write(const void* buffer, size_t n) override;
    int64_t tell() override { return position_; }
    void seek(int64_t position) override;
    void close() override;
    void* user = nullptr;

private:
    std::string path_;
    std::string target_path_;
    std::string temp_path_;
    int fd_ = -1;
    int64_t position_ = 0;
};

// Reads bytes held in memory (not copied: the owner keeps them alive).
class MemoryInputStream : public InputStream {
public:
    MemoryInputStream(const void* data, size_t size, const char* name = "(memory)")
        : InputStream(name), data_(static_cast<const uint8_t*>(data)), size_(size) {}
    size_t read(void* buffer, size_t n) override;
    int64_t tell() override { return static_cast<int64_t>(position_); }
    void seek(int64_t position) override;
    int64_t size() override { return static_cast<int64_t>(size_); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

class MemoryOutputStream : public OutputStream {
public:
    explicit MemoryOutputStream(const char* name = "(memory)") : OutputStream(name) {}
    size_t write(const void* buffer, size_t n) override;
    int64_t tell() override { return static_cast<int64_t>(position_); }
    void seek(int64_t position) override;
    const std::vector<uint8_t>& data() const { return data_; }

private:
    std::vector<uint8_t> data_;
    size_t position_ = 0;
};

// Little-endian fields over a stream; a failed read raises a clone of the stream's error as the reader's own.
class BinaryInputReader : public ErrorCreator {
public:
    BinaryInputReader(InputStream* stream, bool owns);
    ~BinaryInputReader() override;
    uint8_t read_u8();
    uint16_t read_u16();
    uint32_t read_u32();
    void read_bytes(void* buffer, size_t n);
    InputStream* stream() const { return stream_; }

private:
    void pass_error();
    InputStream* stream_;
    bool owns_;
};

class BinaryOutputWriter : public ErrorCreator {
public:
    BinaryOutputWriter(OutputStream* stream, bool owns);
    ~BinaryOutputWriter() override;
    void write_u16(uint16_t value);
    void write_u32(uint32_t value);
    void write_bytes(const void* buffer, size_t n);
    OutputStream* stream() const { return stream_; }

private:
    void pass_error();
    OutputStream* stream_;
    bool owns_;
};

}  // namespace paint
