/*
 * Reads, replaces and deletes single files by path and reports each outcome as a FileResult built
 * by success or failure. Reading and deleting make their system calls here, while a save hands the
 * bytes to platform::ReplaceFile and turns the stage at which that stopped into the wording of the
 * error.
 */
#include "diary/SaveFile.h"

#include "platform/HostFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace diary {

namespace {

FileResult failure(const std::string& what, const std::string& path, int err) {
    FileResult r;
    // ENOENT alone sets this flag, so an unreadable file is not taken for an absent one.
    r.missing = err == ENOENT;
    r.error = what + " " + path + ": " + std::strerror(err);
    return r;
}

FileResult success() {
    FileResult r;
    r.ok = true;
    return r;
}

}  // namespace

FileResult read_whole_file(const std::string& path, std::string& data) {
    data.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failure("Cannot open", path, errno);
    struct stat st {};
    // A folder opens read-only without an error, so the type is checked before the first read.
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        return failure("Cannot read", path, EISDIR);
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            // close may change errno, so the cause of the failure is kept first.
            int err = errno;
            ::close(fd);
            // Bytes read before the failure are dropped, so the caller never gets part of a file.
            data.clear();
            return failure("Cannot read", path, err);
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return success();
}

FileResult write_file_atomic(const std::string& path, std::string_view data) {
    const platform::SaveResult r = platform::ReplaceFile(path, data);
    switch (r.stage) {
        case platform::SaveStage::none: return success();
        case platform::SaveStage::create: return failure("Cannot create a file beside", path, r.error);
        case platform::SaveStage::write: return failure("Cannot write", path, r.error);
        case platform::SaveStage::replace: return failure("Cannot replace", path, r.error);
    }
    return success();
}

FileResult remove_file(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return success();
    return failure("Cannot remove", path, errno);
}

}  // namespace diary
