/*
 * Reads and writes bytes through files and memory, and adds readers and writers for little-endian
 * numbers on top. A failure becomes a StreamError that goes to the handler of the object
 * concerned; if the handler returns instead of throwing, the call ends with a short or zero
 * result. Readers and writers copy their stream's error to themselves after each transfer. File
 * output goes to a temporary file, which takes the target's name in close, and only if no error
 * occurred. Destroying a file stream closes it, so destruction also finishes an output file.
 */
#include "paint/Stream.h"

#include "paint/Util.h"
#include "platform/HostFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>

namespace paint {

// The creator owns its latest error and deletes the one before. The comparison keeps an error that
// is recorded twice from being deleted while still in use.
void record_error(StreamError* error) {
    ErrorCreator* creator = error->creator();
    if (creator->last_error_ != error) {
        delete creator->last_error_;
        creator->last_error_ = error;
    }
}

void throw_error(StreamError* error) {
    // Recording comes first, so the thrown pointer belongs to the creator. Whoever catches it must
    // not delete it.
    record_error(error);
    throw error;
}

ErrorCreator::~ErrorCreator() { delete last_error_; }

// The parts join as in "Error while reading a.bmp:reading past end of file". Both malloc'ed texts
// are freed before the handler runs, because a handler that throws would leak them.
void ErrorCreator::error(const char* action, const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = str_vprintf(format, args);
    va_end(args);
    char* message = str_printf("Error while %s %s:%s", action, name_, text);
    std::free(text);
    std::string owned(message);
    std::free(message);
    handler_(new StreamError(std::move(owned), this));
}

void ErrorCreator::sys_error(const char* action) {
    const char* cause = std::strerror(errno);
    // Copied at once, since strerror may reuse its buffer. It is then passed as an argument to
    // "%s", so a percent sign in it could not act as a format.
    std::string text(cause);
    error(action, "%s", text.c_str());
}

void ErrorCreator::raise(StreamError* error) {
    // The error may come from another object. Setting the creator makes record_error store it here
    // instead of there.
    error->creator_ = this;
    handler_(error);
}

// Gives -1 if the size is unknown, as for a pipe, and 0 if the position lies beyond the end.
int64_t InputStream::remaining() {
    int64_t total = size();
    if (total < 0) return -1;
    int64_t left = total - tell();
    return left < 0 ? 0 : left;
}

// Turns a short read into an error. Zero bytes succeed without touching the stream, even at its
// end.
void InputStream::read_exact(void* buffer, size_t n) {
    if (n == 0) return;
    if (read(buffer, n) != n) error("reading", "reading past end of file");
}

void OutputStream::write_exact(const void* buffer, size_t n) {
    if (n == 0) return;
    if (write(buffer, n) != n) error("writing", "could not append more data - disk full?");
}

void OutputStream::printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = str_vprintf(format, args);
    va_end(args);
    // Free the text even when a throwing handler leaves write_exact.
    std::string owned(text);
    std::free(text);
    write_exact(owned.data(), owned.size());
}

// Reads and writes of any size: the system may transfer less than asked, so loop until done or failed.
static ssize_t full_read(int fd, void* buffer, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t got = ::read(fd, static_cast<char*>(buffer) + done, n - done);
        if (got < 0) {
            // A signal interrupted the call before anything was transferred, so the same request
            // is repeated.
            if (errno == EINTR) continue;
            return -1;
        }
        // End of file: the count so far is returned, and the caller can tell from the short count.
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

static ssize_t full_write(int fd, const void* buffer, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t put = ::write(fd, static_cast<const char*>(buffer) + done, n - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (put == 0) break;
        done += static_cast<size_t>(put);
    }
    return static_cast<ssize_t>(done);
}

FileInputStream::FileInputStream(const char* path) : path_(path) {
    // The name is set before opening so that a failure message can contain it. The descriptor then
    // stays negative: reads give 0 and seeks report an error.
    set_name(path_.c_str());
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) sys_error("opening(r)");
}

FileInputStream::~FileInputStream() { close(); }

size_t FileInputStream::read(void* buffer, size_t n) {
    if (fd_ < 0) return 0;
    ssize_t got = full_read(fd_, buffer, n);
    if (got < 0) {
        sys_error("reading");
        return 0;
    }
    position_ += got;
    return static_cast<size_t>(got);
}

void FileInputStream::seek(int64_t position) {
    if (fd_ < 0 || ::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) {
        // No system call has failed in this case, so errno is set by hand for sys_error to have a
        // cause to report.
        if (fd_ < 0) errno = EBADF;
        sys_error("seeking(r)");
        return;
    }
    position_ = position;
}

int64_t FileInputStream::size() {
    struct stat st;
    // Only a regular file has a size that tells how much can be read; pipes and devices give -1.
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

void FileInputStream::close() {
    if (fd_ < 0) return;
    int result = ::close(fd_);
    // Cleared before any error is raised, so a second close, such as the destructor's, does
    // nothing. An earlier error is kept in preference to one from closing.
    fd_ = -1;
    if (result != 0 && !has_error()) sys_error("closing(r)");
}

FileOutputStream::FileOutputStream(const char* path) : path_(path) {
    set_name(path_.c_str());
    // The finished file replaces what the name stands for: the file a link points to keeps being that file,
    // with its permissions.
    std::string target = path_;
    struct stat st;
    // lstat looks at the link itself, where stat would follow it. If realpath fails, as for a link
    // to nothing, the target remains the given path and the rename replaces the link.
    if (::lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path_.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    target_path_ = target;
    fd_ = platform::OpenSaveTemp(target, temp_path_);
    if (fd_ < 0) {
        temp_path_.clear();
        sys_error("opening(w)");
    }
}

FileOutputStream::~FileOutputStream() { close(); }

size_t FileOutputStream::write(const void* buffer, size_t n) {
    if (fd_ < 0) return 0;
    ssize_t put = full_write(fd_, buffer, n);
    if (put < 0) {
        sys_error("writing");
        return 0;
    }
    position_ += put;
    return static_cast<size_t>(put);
}

void FileOutputStream::seek(int64_t position) {
    if (fd_ < 0 || ::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) {
        if (fd_ < 0) errno = EBADF;
        sys_error("seeking(w)");
        return;
    }
    position_ = position;
}

// The order matters: sync, close, then rename, so the target's name never leads to data not yet
// handed to the disk. After any error, including an earlier failed write, the temporary file is
// deleted and the old target stays as it was.
void FileOutputStream::close() {
    if (fd_ < 0) return;
    bool failed = has_error();
    // EINVAL means that the file's kind cannot be synced, which does not count as a failure.
    if (!failed && ::fsync(fd_) != 0 && errno != EINVAL) {
        sys_error("closing(w)");
        failed = true;
    }
    int result = ::close(fd_);
    fd_ = -1;
    if (result != 0 && !failed) {
        sys_error("closing(w)");
        failed = true;
    }
    if (!failed && ::rename(temp_path_.c_str(), target_path_.c_str()) != 0) {
        sys_error("renaming");
        failed = true;
    }
    if (failed) ::unlink(temp_path_.c_str());
}

size_t MemoryInputStream::read(void* buffer, size_t n) {
    // A seek may have gone past the end, where the unsigned subtraction would wrap to a huge
    // number. With 10 bytes and position 8, a request for 5 gives 2.
    size_t left = position_ < size_ ? size_ - position_ : 0;
    if (n > left) n = left;
    if (n) std::memcpy(buffer, data_ + position_, n);
    position_ += n;
    return n;
}

void MemoryInputStream::seek(int64_t position) {
    if (position < 0) {
        errno = EINVAL;
        sys_error("seeking(r)");
        return;
    }
    position_ = static_cast<size_t>(position);
}

size_t MemoryOutputStream::write(const void* buffer, size_t n) {
    if (n == 0) return 0;
    try {
        // Grows when needed but never shrinks, so seeking back to overwrite a header keeps what
        // follows. With 4 bytes stored, writing 2 at position 6 makes the size 8 and leaves bytes
        // 4 and 5 zero.
        if (data_.size() < position_ + n) data_.resize(position_ + n);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        sys_error("writing");
        return 0;
    }
    std::memcpy(data_.data() + position_, buffer, n);
    position_ += n;
    return n;
}

void MemoryOutputStream::seek(int64_t position) {
    if (position < 0) {
        errno = EINVAL;
        sys_error("seeking(w)");
        return;
    }
    position_ = static_cast<size_t>(position);
}

BinaryInputReader::BinaryInputReader(InputStream* stream, bool owns)
    : ErrorCreator(stream->name()), stream_(stream), owns_(owns) {}

BinaryInputReader::~BinaryInputReader() {
    if (owns_) delete stream_;
}

// The stream keeps owning its error, so the reader raises a clone. While the stream still has an
// error, later reads raise it again.
void BinaryInputReader::pass_error() {
    if (stream_->has_error()) raise(stream_->last_error()->clone());
}

uint8_t BinaryInputReader::read_u8() {
    // Zeroed beforehand, so a failed read returns 0 when the handler does not throw.
    uint8_t b[1] = {0};
    stream_->read_exact(b, 1);
    pass_error();
    return b[0];
}

uint16_t BinaryInputReader::read_u16() {
    uint8_t b[2] = {0, 0};
    stream_->read_exact(b, 2);
    pass_error();
    // The low byte comes first: 0x34, 0x12 gives 0x1234.
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t BinaryInputReader::read_u32() {
    uint8_t b[4] = {0, 0, 0, 0};
    stream_->read_exact(b, 4);
    pass_error();
    // Each byte is widened before its shift; as a signed int, a top byte of 0x80 or more would not
    // fit after shifting by 24.
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
}

void BinaryInputReader::read_bytes(void* buffer, size_t n) {
    stream_->read_exact(buffer, n);
    pass_error();
}

BinaryOutputWriter::BinaryOutputWriter(OutputStream* stream, bool owns)
    : ErrorCreator(stream->name()), stream_(stream), owns_(owns) {}

BinaryOutputWriter::~BinaryOutputWriter() {
    if (owns_) delete stream_;
}

// Works as in the reader: the writer gets its own clone, so its has_error can be asked without
// knowing the stream.
void BinaryOutputWriter::pass_error() {
    if (stream_->has_error()) raise(stream_->last_error()->clone());
}

void BinaryOutputWriter::write_u16(uint16_t value) {
    uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    stream_->write_exact(b, 2);
    pass_error();
}

void BinaryOutputWriter::write_u32(uint32_t value) {
    // Low byte first, whatever the host's byte order: 0x12345678 is written as 78 56 34 12, which
    // read_u32 turns back into the same value.
    uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                    static_cast<uint8_t>(value >> 24)};
    stream_->write_exact(b, 4);
    pass_error();
}

void BinaryOutputWriter::write_bytes(const void* buffer, size_t n) {
    stream_->write_exact(buffer, n);
    pass_error();
}

}  // namespace paint
