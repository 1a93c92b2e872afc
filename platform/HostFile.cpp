/*
 * Loads a whole host file through stdio and replaces one through a raw descriptor. A save first
 * deletes leftovers of its target, then creates a uniquely named sibling with the right
 * permissions, fills and syncs it, and renames it into place. Once the sibling exists, a failing
 * step unlinks it and is reported with its errno.
 */
#include "platform/HostFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

constexpr const char* kMarker = ".~save-";
constexpr std::size_t kUnique = 6;  // the characters mkstemp fills in

// "/x/a.txt" gives "/x" and "a.txt", "/a.txt" gives "/" and "a.txt", and a bare "a.txt" gives "."
// so that opendir has a folder to open.
void split(const std::string& target, std::string& dir, std::string& base) {
    const std::size_t slash = target.rfind('/');
    dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    base = slash == std::string::npos ? target : target.substr(slash + 1);
}

SaveResult failed(SaveStage stage, int error) { return SaveResult{stage, error}; }

}  // namespace

bool ReadHostFile(const std::string& path, std::string& data, int& error, std::size_t limit) {
    data.clear();
    error = 0;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = errno;
        return false;
    }
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // data never grows past limit, so the subtraction cannot wrap. With limit 69999 and a
        // 70000-byte file, the first 65536 bytes fit, then 4464 exceeds the remaining 4463 and
        // gives EFBIG.
        if (n > limit - data.size()) {
            error = EFBIG;
            break;
        }
        data.append(buf, n);
    }
    if (error == 0 && std::ferror(f)) error = errno ? errno : EIO;
    std::fclose(f);
    if (error != 0) data.clear();
    return error == 0;
}

std::string SaveTempPrefix(const std::string& target) { return target + kMarker; }

void RemoveStaleSaveTemps(const std::string& target) {
    std::string dir, base;
    split(target, dir, base);
    const std::string prefix = base + kMarker;
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> stale;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        // A temporary still being written matches too, so two saves of one target must not
        // overlap.
        if (name.size() == prefix.size() + kUnique && name.compare(0, prefix.size(), prefix) == 0)
            stale.push_back(name);
    }
    closedir(d);
    for (const std::string& name : stale) unlink((dir + "/" + name).c_str());
}

int OpenSaveTemp(const std::string& target, std::string& tempPath) {
    RemoveStaleSaveTemps(target);
    std::string name = SaveTempPrefix(target) + std::string(kUnique, 'X');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // mkstemp makes the file private; a saved file keeps the target's permissions, or gets a new file's.
    const mode_t mask = umask(0);
    // The mask can only be read by setting it, so this puts it back; 022 turns 0666 into 0644.
    umask(mask);
    struct stat old {};
    fchmod(fd, stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask));
    tempPath = name;
    return fd;
}

SaveResult ReplaceFile(const std::string& target, std::string_view data) {
    std::string temp;
    const int fd = OpenSaveTemp(target, temp);
    if (fd < 0) return failed(SaveStage::create, errno);
    const char* p = data.data();
    std::size_t left = data.size();
    int error = 0;
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        p += n;
        left -= std::size_t(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file. EINVAL means the descriptor cannot be synced, which is tolerated.
    if (error == 0 && fsync(fd) != 0 && errno != EINVAL) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        unlink(temp.c_str());
        return failed(SaveStage::write, error);
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        // Kept before unlink, which may overwrite errno.
        error = errno;
        unlink(temp.c_str());
        return failed(SaveStage::replace, error);
    }
    return {};
}

}  // namespace platform
