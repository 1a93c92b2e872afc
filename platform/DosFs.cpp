/*
 * Answers DOS file, folder, search and clock requests from the host's file system and clock. A
 * path first goes through Resolve, which applies the drive letter and that drive's current folder,
 * then through MapParts, which finds each component on the host without regard to case and
 * compares the result with the drive's root. The drive table, the current drive and the clock
 * offset are shared by all callers, and a drive must be mapped before a path on it resolves. A
 * search lists the folder once in FindFirst, and FindNext goes on through that list. The clock is
 * a base, either host time or a fixed start moved on by ticks, plus an offset; setting the date or
 * time changes only the offset.
 */
#include "platform/DosFs.h"

#include "platform/HostFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/Bios.h"

namespace platform::dos {
namespace {

// An empty root marks a drive that is not mapped. Each drive keeps its own current folder, so
// changing to another drive and back does not lose it.
struct Drive {
    std::string root;              // host folder, no trailing slash (except "/")
    std::vector<std::string> cwd;  // current folder below the root, components as the host stores them
};

std::array<Drive, 26> gDrives;
// Kept in upper case.
char gCurrent = 'C';
double gClockOffset = 0;  // seconds added to the host clock
// How many coming WriteFileAtomic calls are to fail; each failed one takes one off.
int gFailWrites = 0;

// Gives 0 to 25, or -1 for anything but a letter, which callers must rule out before indexing
// gDrives. The cast is needed because toupper is undefined for negative char values.
int Index(char letter) {
    int c = std::toupper(static_cast<unsigned char>(letter));
    return (c >= 'A' && c <= 'Z') ? c - 'A' : -1;
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool IEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

// Empty components vanish, so "\GAME\\A" gives GAME and A. A leading slash leaves no trace either,
// which is why Resolve looks for it before splitting.
std::vector<std::string> Split(std::string_view path) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// The check for a trailing slash keeps a root of "/" from doubling it: "/" and "a" give "/a",
// "/srv" and "a" give "/srv/a".
std::string JoinHost(const std::string& root, const std::vector<std::string>& parts) {
    std::string p = root;
    for (const auto& c : parts) {
        if (p.empty() || p.back() != '/') p.push_back('/');
        p += c;
    }
    return p.empty() ? "/" : p;
}

// Splits a DOS path into drive index and absolute components ("." and ".." applied).
// Returns false for an unmapped drive or a path that climbs above the root.
bool Resolve(std::string_view path, int& drive, std::vector<std::string>& parts) {
    drive = Index(gCurrent);
    if (path.size() >= 2 && path[1] == ':') {
        drive = Index(path[0]);
        path.remove_prefix(2);
    }
    if (drive < 0 || gDrives[drive].root.empty()) return false;
    bool absolute = !path.empty() && (path[0] == '\\' || path[0] == '/');
    // A path without a leading slash starts from the current folder of the drive it names, not of
    // the current drive. With D: in GAME, "D:SAVE\..\A.DAT" becomes GAME, A.DAT.
    parts = absolute ? std::vector<std::string>{} : gDrives[drive].cwd;
    for (auto& c : Split(path)) {
        if (c == ".") continue;
        if (c == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
            continue;
        }
        // Host calls end a path at a zero byte, so such a name would reach another entry than the
        // one that was asked for.
        if (c.find('\0') != std::string::npos) return false;
        parts.push_back(c);
    }
    return true;
}

// The host name of a folder entry matching name without regard to case; exact match first.
std::optional<std::string> FindEntry(const std::string& hostDir, const std::string& name) {
    struct stat st;
    std::string exact = JoinHost(hostDir, {name});
    // lstat looks at the entry itself, so a link whose target is gone still counts as present.
    if (lstat(exact.c_str(), &st) == 0) return name;
    DIR* d = opendir(hostDir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> found;
    // When several names differ only in case and none is exact, the first one the host lists is
    // taken.
    while (dirent* e = readdir(d)) {
        if (IEqual(e->d_name, name)) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

bool IsDirHost(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Host components for the DOS components: existing ones take the host's spelling.
// lastMayBeMissing: the final component may not exist yet.
std::optional<std::string> MapParts(int drive, const std::vector<std::string>& parts, bool lastMayBeMissing,
                                    std::vector<std::string>* hostParts = nullptr) {
    std::string dir = gDrives[drive].root;
    std::vector<std::string> mapped;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        auto e = FindEntry(dir, parts[i]);
        if (!e) {
            if (last && lastMayBeMissing) {
                // A new entry gets the spelling the caller gave, as there is no host name to take
                // over.
                mapped.push_back(parts[i]);
                dir = JoinHost(dir, {parts[i]});
                break;
            }
            return std::nullopt;
        }
        mapped.push_back(*e);
        dir = JoinHost(dir, {*e});
        // A file in the middle of a path ends the search here, before its name is used as a
        // folder.
        if (!last && !IsDirHost(dir)) return std::nullopt;
    }
    // A link inside the tree must not lead out of the drive's root.
    std::error_code ec;
    // The weak form accepts a last component that does not exist yet; links in the existing part
    // are followed.
    auto canon = std::filesystem::weakly_canonical(dir, ec);
    auto root = std::filesystem::weakly_canonical(gDrives[drive].root, ec);
    if (!ec) {
        auto r = root.native(), c = canon.native();
        // The character after the root must be a slash, or the root must end in one. With the root
        // "/srv/c", "/srv/c/a" passes but "/srv/cd" does not, although it begins with the same
        // text.
        if (!(c == r ||
              (c.size() > r.size() && c.compare(0, r.size(), r) == 0 && (r.back() == '/' || c[r.size()] == '/'))))
            return std::nullopt;
    }
    if (hostParts) *hostParts = mapped;
    return dir;
}

DateTime LocalTime(time_t t) {
    struct tm tmv;
    localtime_r(&t, &tmv);
    DateTime d;
    // The host counts years from 1900 and months from 0. Its weekday, 0 for Sunday, already agrees
    // with DayOfWeek.
    d.Year = tmv.tm_year + 1900;
    d.Month = tmv.tm_mon + 1;
    d.Day = tmv.tm_mday;
    d.DayOfWeek = tmv.tm_wday;
    d.Hour = tmv.tm_hour;
    d.Minute = tmv.tm_min;
    d.Second = tmv.tm_sec;
    return d;
}

uint32_t PackLocal(time_t t) { return PackTime(LocalTime(t)); }

// Hidden, system and archive have no place in a host entry's mode: they are kept in an extended
// attribute of the entry, as a hexadecimal text ("0x22"), and travel with it when it is renamed.
constexpr const char* kKeptAttrName = "user.kemra.dosattr";
// Read-only and directory are left out because AttrOf reads them from the entry itself.
constexpr uint8_t kKeptAttrs = faHidden | faSysFile | faArchive;

// A missing attribute and one that cannot be read both count as no bits. The buffer is zeroed and
// its last byte held back, so the text is terminated although the stored value is not.
uint8_t KeptAttrs(const std::string& hostPath) {
    char text[16] = {};
    const ssize_t n = getxattr(hostPath.c_str(), kKeptAttrName, text, sizeof text - 1);
    if (n <= 0) return 0;
    return uint8_t(std::strtoul(text, nullptr, 16)) & kKeptAttrs;
}

// False (errno set) when the host keeps no extended attributes here and bits are to be kept.
bool KeepAttrs(const std::string& hostPath, uint8_t bits) {
    bits &= kKeptAttrs;
    // With nothing to change the host is not asked to write, so setting no kept bits succeeds even
    // where extended attributes are not supported.
    if (bits == KeptAttrs(hostPath)) return true;
    if (bits == 0) return removexattr(hostPath.c_str(), kKeptAttrName) == 0 || errno == ENODATA || errno == ENOTSUP;
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", bits);
    return setxattr(hostPath.c_str(), kKeptAttrName, text, std::strlen(text), 0) == 0;
}

// The folder's own "." and ".." are not hidden names.
bool DotName(const std::string& name) { return !name.empty() && name[0] == '.' && name != "." && name != ".."; }

// Gives 0 for an entry that cannot be examined. stat follows links, so the mode and type are those
// of the target.
uint8_t AttrOf(const std::string& hostPath, const std::string& name) {
    struct stat st;
    if (stat(hostPath.c_str(), &st) != 0) return 0;
    uint8_t a = KeptAttrs(hostPath);
    if (S_ISDIR(st.st_mode)) a |= faDirectory;
    // Read-only is the entry's own: no write permission at all (which root ignores), or none for us.
    if ((st.st_mode & 0222) == 0 || access(hostPath.c_str(), W_OK) != 0) a |= faReadOnly;
    if (DotName(name)) a |= faHidden;
    return a;
}

// An unmapped drive, a climb above the root and a missing component all come back as an empty
// string; each caller picks its own DOS error for that.
std::string HostOrEmpty(std::string_view p, bool lastMayBeMissing) {
    int drive;
    std::vector<std::string> parts;
    if (!Resolve(p, drive, parts)) return {};
    auto h = MapParts(drive, parts, lastMayBeMissing);
    return h ? *h : std::string();
}

bool FillNext(SearchRec& rec) {
    while (rec.next_ < rec.entries_.size()) {
        // The position moves on before any test, so the next call resumes after this name whether
        // it matched or was skipped.
        const std::string& name = rec.entries_[rec.next_++];
        if (!WildcardMatch(name, rec.pattern_)) continue;
        std::string host = JoinHost(rec.hostDir_, {name});
        // Read-only and archive do not keep an entry out of the results; only the three bits
        // tested below do.
        uint8_t a = AttrOf(host, name);
        // Hidden, system and directory entries only when the mask asks for them.
        if ((a & (faHidden | faSysFile | faDirectory)) & ~rec.mask_) continue;
        struct stat st;
        // An entry deleted since the folder was listed is passed over instead of ending the
        // search.
        if (stat(host.c_str(), &st) != 0) continue;
        rec.Attr = a;
        rec.Name = name;
        rec.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
        rec.Time = PackLocal(st.st_mtime);
        return true;
    }
    return false;
}

bool ParseFixedDate(const std::string& s, time_t& out) {
    struct tm tmv {};
    int y, mo, d, h = 0, mi = 0, se = 0;
    int n = std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &se);
    // The date is required and the time optional: "1995-6-1" yields three fields and means
    // midnight.
    if (n < 3) return false;
    tmv.tm_year = y - 1900;
    tmv.tm_mon = mo - 1;
    tmv.tm_mday = d;
    tmv.tm_hour = h;
    tmv.tm_min = mi;
    tmv.tm_sec = se;
    // A negative value leaves it to mktime to decide whether daylight saving applies on that date.
    tmv.tm_isdst = -1;
    out = mktime(&tmv);
    return out != time_t(-1);
}

// Seconds of the DOS clock before the offset: host time, or the fixed start plus the tick count.
bool fixedChecked = false;
bool fixed = false;
time_t fixedStart = 0;
double fixedTicks = 0;  // the tick count at which the clock read fixedStart
// KEMRA_DATE is read on the first call only; later changes to it have no effect.
double BaseSeconds() {
    if (!fixedChecked) {
        fixedChecked = true;
        fixed = ParseFixedDate(GetEnv("KEMRA_DATE"), fixedStart);
    }
    // The PC timer ticks 1193182 / 65536 times a second, about 18.2, so 1092 ticks move the clock
    // on by about 59.98 seconds.
    if (fixed) return double(fixedStart) + (bios::Ticks() - fixedTicks) * 65536.0 / 1193182.0;
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

}  // namespace

// ---- Drive map ------------------------------------------------------------------------------------

void MapDrive(char letter, const std::string& hostRoot) {
    int i = Index(letter);
    if (i < 0) return;
    std::string r = hostRoot;
    while (r.size() > 1 && r.back() == '/') r.pop_back();
    // A relative folder is fixed against the process's folder now, so a later change of that
    // folder does not move the drive. Normalising can leave a new trailing slash ("data/." becomes
    // ".../data/"), hence the second trim.
    if (!r.empty() && r[0] != '/') {
        std::error_code ec;
        r = std::filesystem::absolute(r, ec).lexically_normal().string();
        while (r.size() > 1 && r.back() == '/') r.pop_back();
    }
    // Mapping a drive again also returns its current folder to the root.
    gDrives[i] = Drive{r, {}};
}

void UnmapAllDrives() {
    for (auto& d : gDrives) d = Drive{};
}

void InitDrivesFromEnvironment() {
    UnmapAllDrives();
    char cwd[4096];
    // C: starts as the process's folder, and an entry for C in DOS_DRIVES replaces it.
    if (getcwd(cwd, sizeof cwd)) MapDrive('C', cwd);
    std::string spec = GetEnv("DOS_DRIVES");
    std::size_t pos = 0;
    while (pos < spec.size()) {
        std::size_t end = spec.find(';', pos);
        if (end == std::string::npos) end = spec.size();
        std::string item = spec.substr(pos, end - pos);
        // Entries look like "D=/srv/games", separated by semicolons. One without a path, such as
        // "D=", is skipped.
        if (item.size() >= 3 && item[1] == '=') MapDrive(item[0], item.substr(2));
        pos = end + 1;
    }
    gCurrent = 'C';
    if (!DriveRoot('C')) {
        auto drives = MappedDrives();
        if (!drives.empty()) gCurrent = drives.front();
    }
}

std::optional<std::string> DriveRoot(char letter) {
    int i = Index(letter);
    if (i < 0 || gDrives[i].root.empty()) return std::nullopt;
    return gDrives[i].root;
}

// The letters come out in alphabetical order, so InitDrivesFromEnvironment falls back to the
// lowest mapped one.
std::vector<char> MappedDrives() {
    std::vector<char> out;
    for (int i = 0; i < 26; ++i)
        if (!gDrives[i].root.empty()) out.push_back(char('A' + i));
    return out;
}

char CurrentDrive() { return gCurrent; }

bool SetCurrentDrive(char letter) {
    if (!DriveRoot(letter)) return false;
    gCurrent = Upper(letter);
    return true;
}

// A zero character asks for the current drive. The folder has no drive letter, and a drive at its
// root gives a single backslash, as does an unmapped one.
std::string CurrentDir(char drive) {
    int i = Index(drive ? drive : gCurrent);
    if (i < 0) return "\\";
    std::string out;
    for (const auto& c : gDrives[i].cwd) out += "\\" + c;
    return out.empty() ? "\\" : out;
}

// Naming another drive changes that drive's folder without making it current. On failure the old
// folder stays.
bool ChDir(std::string_view dosPath) {
    int drive;
    std::vector<std::string> parts;
    if (!Resolve(dosPath, drive, parts)) return false;
    std::vector<std::string> host;
    auto h = MapParts(drive, parts, false, &host);
    if (!h || !IsDirHost(*h)) return false;
    // The host's spelling is stored, so later lookups find these components by the exact name
    // without listing folders.
    gDrives[drive].cwd = host;
    return true;
}

// Works on the text alone: the result need not exist, and typed components keep their spelling. An
// unresolvable path gives an empty string.
std::string FullPath(std::string_view dosPath) {
    int drive;
    std::vector<std::string> parts;
    if (!Resolve(dosPath, drive, parts)) return {};
    std::string out(1, char('A' + drive));
    out += ":";
    for (const auto& c : parts) out += "\\" + c;
    if (parts.empty()) out += "\\";
    return out;
}

// A result does not prove that the entry exists, as the last component may be missing; the folders
// before it must be there.
std::optional<std::string> HostPath(std::string_view dosPath) {
    int drive;
    std::vector<std::string> parts;
    if (!Resolve(dosPath, drive, parts)) return std::nullopt;
    return MapParts(drive, parts, true);
}

// The deepest matching root wins: with C: at /srv and D: at /srv/games, /srv/games/a.dat becomes
// D:\a.dat. A path below no mapped root gives an empty string.
std::string DosPathOfHost(const std::string& hostPath) {
    std::error_code ec;
    std::string h = std::filesystem::weakly_canonical(hostPath, ec).string();
    if (ec) h = hostPath;
    std::size_t best = 0;
    int bestDrive = -1;
    for (int i = 0; i < 26; ++i) {
        const std::string& r = gDrives[i].root;
        if (r.empty()) continue;
        std::string rc = std::filesystem::weakly_canonical(r, ec).string();
        if (h == rc ||
            (h.size() > rc.size() && h.compare(0, rc.size(), rc) == 0 && (rc.back() == '/' || h[rc.size()] == '/'))) {
            // When two drives share a root, the later letter is chosen.
            if (rc.size() >= best) {
                best = rc.size();
                bestDrive = i;
            }
        }
    }
    if (bestDrive < 0) return {};
    std::string out(1, char('A' + bestDrive));
    out += ":";
    auto parts = Split(std::string_view(h).substr(std::min(best, h.size())));
    for (const auto& c : parts) out += "\\" + c;
    if (parts.empty()) out += "\\";
    return out;
}

// ---- Searching ------------------------------------------------------------------------------------

bool HasWildcards(std::string_view path) { return path.find_first_of("*?") != std::string_view::npos; }

bool WildcardMatch(std::string_view name, std::string_view pattern) {
    // These match names without a dot too.
    if (pattern == "*.*" || pattern == "*") return true;
    if (!pattern.empty() && pattern.back() == '.' && pattern.find('.') == pattern.size() - 1) {
        // "NAME." and "*." match names without an extension.
        if (name.find('.') != std::string_view::npos) return false;
        pattern.remove_suffix(1);
    }
    // Iterative glob with backtracking on the last star.
    std::size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
    // On a mismatch the last star takes one more character and matching resumes behind it. For
    // "A*C" and "ABCC" the star first takes B, the first C matches, and as a C is left over the
    // star grows to "BC" and the last C completes the match.
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Upper(pattern[p]) == Upper(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '?')) ++p;
    // "NAME.*" also matches "NAME" without extension, as DOS does.
    if (p + 2 == pattern.size() && pattern[p] == '.' && pattern[p + 1] == '*') return true;
    return p == pattern.size();
}

// The record is cleared first, so one from an earlier search can be passed in again. Only the last
// component is a pattern; the folders before it are looked up as plain names.
int FindFirst(std::string_view pattern, uint8_t attrMask, SearchRec& rec) {
    rec = SearchRec{};
    int drive;
    std::vector<std::string> parts;
    if (!Resolve(pattern, drive, parts)) return errPathNotFound;
    if (attrMask == faVolumeID) return errNoMoreFiles;  // host folders carry no volume labels
    std::string namePat = parts.empty() ? "*.*" : parts.back();
    if (!parts.empty()) parts.pop_back();
    auto dir = MapParts(drive, parts, false);
    if (!dir || !IsDirHost(*dir)) return errPathNotFound;
    DIR* d = opendir(dir->c_str());
    if (!d) return errPathNotFound;
    bool atRoot = parts.empty();
    // All names are taken now, so files the caller creates, renames or erases between calls do not
    // upset the position in the search.
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if ((n == "." || n == "..") && atRoot) continue;  // the root of a drive has no dot entries
        rec.entries_.push_back(n);
    }
    closedir(d);
    // The host lists a folder in no particular order. Sorting by bytes, with "." and ".." in
    // front, makes results repeatable.
    std::sort(rec.entries_.begin(), rec.entries_.end(), [](const std::string& a, const std::string& b) {
        if (a == "." || b == ".") return a == "." && b != ".";
        if (a == ".." || b == "..") return a == ".." && b != "..";
        return a < b;
    });
    rec.hostDir_ = *dir;
    rec.pattern_ = namePat;
    rec.mask_ = attrMask;
    // No match at all is reported differently from the end of a search, for which FindNext gives
    // errNoMoreFiles.
    return FillNext(rec) ? 0 : errFileNotFound;
}

int FindNext(SearchRec& rec) { return FillNext(rec) ? 0 : errNoMoreFiles; }

// ---- Files -----------------------------------------------------------------------------------------

std::optional<std::string> ReadFile(std::string_view dosPath) {
    auto h = HostPath(dosPath);
    if (!h || IsDirHost(*h)) return std::nullopt;
    std::string data;
    int error = 0;
    if (!ReadHostFile(*h, data, error)) return std::nullopt;
    return data;
}

bool WriteFileAtomic(std::string_view dosPath, std::string_view data) {
    auto h = HostPath(dosPath);
    if (!h || IsDirHost(*h)) return false;
    // Counted only after the path has been accepted, so a bad path does not use up a planned
    // failure.
    if (gFailWrites > 0) {
        --gFailWrites;
        return false;
    }
    // The new file takes the old one's place, with the attributes kept for it.
    const uint8_t kept = KeptAttrs(*h);
    if (!ReplaceFile(*h, data)) return false;
    // The data is already in place here, so failing to keep the attributes does not fail the
    // write.
    if (kept) KeepAttrs(*h, kept);
    return true;
}

void FailWritesForTest(int n) { gFailWrites = n; }

int CreateNewFile(std::string_view dosPath) {
    auto h = HostPath(dosPath);
    if (!h) return errPathNotFound;
    // O_EXCL makes the test for an existing file and the creation one step. HostPath gives an
    // existing entry's own spelling, so creating a.txt beside A.TXT also reports errFileExists.
    int fd = open(h->c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    if (fd < 0) return errno == EEXIST ? errFileExists : errAccessDenied;
    close(fd);
    return 0;
}

int EraseFile(std::string_view dosPath) {
    std::string h = HostOrEmpty(dosPath, false);
    if (h.empty()) return errFileNotFound;
    if (IsDirHost(h)) return errAccessDenied;
    return unlink(h.c_str()) == 0 ? 0 : errAccessDenied;
}

int RenameFile(std::string_view from, std::string_view to) {
    std::string a = HostOrEmpty(from, false);
    if (a.empty()) return errFileNotFound;
    // The new name may be missing, but its folder must exist.
    std::string b = HostOrEmpty(to, true);
    if (b.empty()) return errPathNotFound;
    struct stat st;
    if (lstat(b.c_str(), &st) == 0 && a != b) return errAccessDenied;  // DOS never renames over a file
    return std::rename(a.c_str(), b.c_str()) == 0 ? 0 : errAccessDenied;
}

// Makes one folder only: a missing parent is a path error, while a name already taken gives
// errAccessDenied.
int MakeDir(std::string_view dosPath) {
    std::string h = HostOrEmpty(dosPath, true);
    if (h.empty()) return errPathNotFound;
    return mkdir(h.c_str(), 0755) == 0 ? 0 : errAccessDenied;
}

int RemoveDir(std::string_view dosPath) {
    int drive;
    std::vector<std::string> parts;
    // No components means the root of a drive, which must not be removed. rmdir itself refuses a
    // folder that still has entries.
    if (!Resolve(dosPath, drive, parts) || parts.empty()) return errPathNotFound;
    std::string h = HostOrEmpty(dosPath, false);
    if (h.empty()) return errPathNotFound;
    return rmdir(h.c_str()) == 0 ? 0 : errAccessDenied;
}

std::optional<uint8_t> GetAttr(std::string_view dosPath) {
    std::string h = HostOrEmpty(dosPath, false);
    if (h.empty()) return std::nullopt;
    return AttrOf(h, std::filesystem::path(h).filename().string());
}

// The attributes live in two places, the mode and the extended attribute, so a failure in the
// second step puts the first one back.
int SetAttr(std::string_view dosPath, uint8_t attr) {
    std::string h = HostOrEmpty(dosPath, false);
    struct stat st;
    if (h.empty() || stat(h.c_str(), &st) != 0) return errFileNotFound;
    // A leading dot hides an entry whatever is kept.
    if (DotName(std::filesystem::path(h).filename().string()) && !(attr & faHidden)) return errAccessDenied;
    const mode_t old = st.st_mode & 07777;
    // Read-only takes write permission from everyone, but clearing it returns it to the owner
    // alone: 0664 becomes 0444, then 0644.
    const mode_t m = (attr & faReadOnly) ? (old & ~mode_t(0222)) : (old | S_IWUSR);
    // The kept bits are written while the entry still takes writes: before it becomes read-only,
    // after it stops being so.
    const bool keepFirst = attr & faReadOnly;
    const uint8_t oldKept = KeptAttrs(h);
    if (keepFirst && !KeepAttrs(h, attr)) return errAccessDenied;
    if (m != old && chmod(h.c_str(), m) != 0) {
        KeepAttrs(h, oldKept);
        return errAccessDenied;
    }
    if (!keepFirst && !KeepAttrs(h, attr)) {
        chmod(h.c_str(), old);
        return errAccessDenied;
    }
    return 0;
}

std::optional<uint32_t> GetFileTime(std::string_view dosPath) {
    std::string h = HostOrEmpty(dosPath, false);
    struct stat st;
    if (h.empty() || stat(h.c_str(), &st) != 0) return std::nullopt;
    return PackLocal(st.st_mtime);
}

// ---- Date and time ---------------------------------------------------------------------------------

int DayOfWeek(int y, int m, int d) {
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 1 || m > 12) return 0;
    // January and February count as the end of the previous year, which puts the leap day last.
    // For 1 January 2000, y is 1999 and the sum 1999 + 499 - 19 + 4 + 0 + 1 = 2484 leaves 6, a
    // Saturday.
    if (m < 3) y -= 1;
    return ((y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7 + 7) % 7;
}

bool ValidDate(int y, int m, int d) {
    if (y < 1980 || y > 2099 || m < 1 || m > 12 || d < 1) return false;
    static const int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The leap test adds one day to February: 2000 has 29, 2100 would have 28.
    int n = len[m - 1] + (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0));
    return d <= n;
}

DateTime Now() {
    double s = BaseSeconds() + gClockOffset;
    // Rounding down instead of towards zero keeps the hundredths from going negative for times
    // before 1970.
    DateTime d = LocalTime(static_cast<time_t>(std::floor(s)));
    d.Hundredths = static_cast<int>((s - std::floor(s)) * 100);
    return d;
}

namespace {
bool ShiftClockTo(const DateTime& want) {
    struct tm tmv {};
    tmv.tm_year = want.Year - 1900;
    tmv.tm_mon = want.Month - 1;
    tmv.tm_mday = want.Day;
    tmv.tm_hour = want.Hour;
    tmv.tm_min = want.Minute;
    tmv.tm_sec = want.Second;
    tmv.tm_isdst = -1;
    time_t t = mktime(&tmv);
    if (t == time_t(-1)) return false;
    // Measured from the base without the old offset, so a new setting replaces the last one. With
    // the base at 1000 seconds, asking for 4600 gives 3600, and asking for 1000 next gives 0.
    gClockOffset = double(t) + want.Hundredths / 100.0 - BaseSeconds();
    return true;
}

std::string gClockFile;  // the host file the offset is kept in; empty: in memory only
// Further apart than the DOS clock's years can be: a file claiming more is damaged.
constexpr double kMaxClockOffset = 130.0 * 366 * 24 * 3600;

// A failed save keeps the previous setting in the file; the clock in memory is right either way.
bool ShiftAndKeep(const DateTime& want) {
    // A time the host cannot convert leaves both the offset and the file as they were.
    if (!ShiftClockTo(want)) return false;
    if (!gClockFile.empty()) {
        char text[48];
        std::snprintf(text, sizeof text, "%.2f\r\n", gClockOffset);
        ReplaceFile(gClockFile, text);
    }
    return true;
}
}  // namespace

// A path that is empty or does not resolve turns saving off. Otherwise the file name is remembered
// even when the file is missing or damaged, so the next setting writes it. The offset changes only
// when the result is Read.
ClockFile KeepClockOffsetIn(std::string_view dosPath) {
    const auto h = dosPath.empty() ? std::nullopt : HostPath(dosPath);
    gClockFile = h ? *h : std::string();
    if (gClockFile.empty()) return ClockFile::Missing;
    std::string data;
    int error = 0;
    if (!ReadHostFile(gClockFile, data, error, 64)) return error == ENOENT ? ClockFile::Missing : ClockFile::Damaged;
    // One number: the seconds the DOS clock runs ahead of the host's (behind when negative).
    const char* text = data.c_str();
    char* end = nullptr;
    const double offset = std::strtod(text, &end);
    while (end != text && (*end == '\r' || *end == '\n' || *end == ' ')) ++end;
    // Text after the number other than blanks and line ends counts as damage. strtod also accepts
    // "inf" and "nan", so the finite test is needed besides the range.
    if (end == text || *end || !std::isfinite(offset) || std::fabs(offset) > kMaxClockOffset) return ClockFile::Damaged;
    gClockOffset = offset;
    return ClockFile::Read;
}

bool SetDate(int year, int month, int day) {
    if (!ValidDate(year, month, day)) return false;
    // The time of day is carried over from the running clock, as SetTime carries over the date.
    DateTime d = Now();
    d.Year = year;
    d.Month = month;
    d.Day = day;
    return ShiftAndKeep(d);
}

bool SetTime(int hour, int minute, int second, int hundredths) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || hundredths < 0 ||
        hundredths > 99)
        return false;
    DateTime d = Now();
    d.Hour = hour;
    d.Minute = minute;
    d.Second = second;
    d.Hundredths = hundredths;
    return ShiftAndKeep(d);
}

// Clears the offset in memory only; a saved one stays in its file and returns with the next
// KeepClockOffsetIn.
void ResetClockOffset() { gClockOffset = 0; }

void FixClock(int year, int month, int day, int hour, int minute, int second) {
    char text[64];
    std::snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d", year, month, day, hour, minute, second);
    // Marks the environment as read, or the first clock reading would replace this time with
    // KEMRA_DATE. If the date cannot be converted, the clock runs on host time.
    fixedChecked = true;
    fixed = ParseFixedDate(text, fixedStart);
    // The clock reads the given time now, to the start of its second, however many ticks have
    // passed before.
    fixedTicks = bios::Ticks();
    gClockOffset = 0;
}

// The date fills the high 16 bits, so later times compare greater as plain numbers. 15 June 1995,
// 12:30:45 gives date 15<<9 | 6<<5 | 15 = 7887 and time 12<<11 | 30<<5 | 22 = 25558. Seconds are
// kept in steps of two, so 45 reads back as 44; years outside 1980 to 2107 are clamped.
uint32_t PackTime(const DateTime& t) {
    uint32_t date = uint32_t(std::clamp(t.Year - 1980, 0, 127)) << 9 | uint32_t(t.Month) << 5 | uint32_t(t.Day);
    uint32_t time = uint32_t(t.Hour) << 11 | uint32_t(t.Minute) << 5 | uint32_t(t.Second / 2);
    return date << 16 | time;
}

DateTime UnpackTime(uint32_t packed) {
    DateTime d;
    uint32_t date = packed >> 16, time = packed & 0xFFFF;
    d.Year = 1980 + int(date >> 9);
    d.Month = int(date >> 5 & 15);
    d.Day = int(date & 31);
    d.Hour = int(time >> 11);
    d.Minute = int(time >> 5 & 63);
    d.Second = int(time & 31) * 2;
    // The weekday is not part of the packed form and is worked out again. A packed month of 0
    // gives weekday 0.
    d.DayOfWeek = DayOfWeek(d.Year, d.Month, d.Day);
    return d;
}

// An unset variable and an empty one look the same to callers. The name is copied because a
// string_view need not end in a zero byte, which getenv requires.
std::string GetEnv(std::string_view name) {
    const char* v = std::getenv(std::string(name).c_str());
    return v ? v : "";
}

}  // namespace platform::dos
