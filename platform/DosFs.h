// DOS files and drives over host folders.
// Drive letters map to host folders; DOS paths use backslashes (slashes are accepted too) and every
// component is looked up without regard to letter case. A path never leaves the root of its drive.
#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dos {

// File attributes as DOS reports them.
enum : uint8_t {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faVolumeID = 0x08,
    faDirectory = 0x10,
    faArchive = 0x20,
    faAnyFile = 0x3F,
};

// DOS error codes the find and file calls return (0 is success).
enum : int {
    errFileNotFound = 2,
    errPathNotFound = 3,
    errAccessDenied = 5,
    errInvalidDrive = 15,
    errNoMoreFiles = 18,
    errFileExists = 80,
};

// ---- Drive map --------------------------------------------------------------------------------
// Maps a drive letter (A..Z, either case) to a host folder; an empty root removes the mapping.
void MapDrive(char letter, const std::string& hostRoot);
void UnmapAllDrives();
// Builds the map from the environment: DOS_DRIVES="C=/host/dir;D=/other" (C: defaults to the host's
// current folder), makes C: (or the first mapped drive) current with its root as current folder.
void InitDrivesFromEnvironment();
std::optional<std::string> DriveRoot(char letter);
std::vector<char> MappedDrives();  // upper-case letters in order

char CurrentDrive();                // upper-case letter
bool SetCurrentDrive(char letter);  // false for an unmapped drive
// Current folder of a drive (0 = current drive) in DOS form without the drive: "\" or "\PROG\NAVI".
std::string CurrentDir(char drive = 0);
bool ChDir(std::string_view dosPath);  // may name another drive's folder (sets that drive's folder)

// "c:prog\..\x.txt" -> "C:\X.TXT"-style absolute DOS path (case of the components kept as given).
// Empty when the drive is invalid or the path climbs above the root.
std::string FullPath(std::string_view dosPath);
// Host path of a DOS path: existing components are matched case-insensitively; a last component
// that does not exist keeps its given spelling (so it can be created). nullopt when the drive is not
// mapped, the path leaves the root, or a folder on the way does not exist.
std::optional<std::string> HostPath(std::string_view dosPath);
// DOS path (drive, backslashes, upper-case components as stored) of a host path inside a mapped
// drive; empty when the host path lies on no mapped drive.
std::string DosPathOfHost(const std::string& hostPath);

// ---- Searching ---------------------------------------------------------------------------------
struct SearchRec {
    uint8_t Attr = 0;
    uint32_t Time = 0;  // packed DOS date (high word) and time (low word)
    int64_t Size = 0;
    std::string Name;  // as stored on the host

    // search state
    std::vector<std::string> entries_;
    std::size_t next_ = 0;
    std::string hostDir_;
    std::string pattern_;
    uint8_t mask_ = 0;
};

// DOS wildcard match of a name against a pattern with * and ? ("*.*" matches names without a dot;
// letter case is ignored).
bool WildcardMatch(std::string_view name, std::string_view pattern);
bool HasWildcards(std::string_view path);
// Find-first/next with DOS attribute-mask rules: normal files always match; hidden, system and
// directory entries only when their bit is in the mask; the volume label only with mask faVolumeID.
int FindFirst(std::string_view pattern, uint8_t attrMask, SearchRec& rec);
int FindNext(SearchRec& rec);

// ---- Files ---------------------------------------------------------------------------------------
std::optional<std::string> ReadFile(std::string_view dosPath);
// Writes a temporary file beside the target and renames it over the target; the old file survives
// any failure. Returns false when the file could not be written.
bool WriteFileAtomic(std::string_view dosPath, std::string_view data);
// Tests: makes the next N atomic writes fail after their temporary file is written (a full disk).
void FailWritesForTest(int n);
// Creates a new empty file; fails (errFileExists) when it exists already. No test-then-create race.
int CreateNewFile(std::string_view dosPath);
int EraseFile(std::string_view dosPath);
int RenameFile(std::string_view from, std::string_view to);
int MakeDir(std::string_view dosPath);
int RemoveDir(std::string_view dosPath);
// Attributes: directory; read-only when the entry has no write permission (or none for us); hidden
// for a leading dot; hidden, system and archive as SetAttr kept them with the host entry (in an
// extended attribute, which a rename carries along).
std::optional<uint8_t> GetAttr(std::string_view dosPath);
// Read-only becomes the host's write permission, hidden, system and archive are kept with the entry;
// the directory and volume bits are the entry's own and ignored. errAccessDenied when the host
// refuses (a file system that keeps no extended attributes, a dot name that cannot stop being hidden);
// the entry is then as it was.
int SetAttr(std::string_view dosPath, uint8_t attr);
std::optional<uint32_t> GetFileTime(std::string_view dosPath);

// ---- Date and time -------------------------------------------------------------------------------
struct DateTime {
    int Year = 1980, Month = 1, Day = 1, DayOfWeek = 2;  // 0 = Sunday
    int Hour = 0, Minute = 0, Second = 0, Hundredths = 0;
};
// DOS date and time: host local time plus an offset the shell may set; the host clock is never
// changed. With KEMRA_DATE="YYYY-MM-DD HH:MM:SS" the clock starts there and runs with the BIOS tick.
DateTime Now();
bool SetDate(int year, int month, int day);  // false for a date DOS refuses (1980..2099)
bool SetTime(int hour, int minute, int second, int hundredths);
void ResetClockOffset();
// Keeps the offset SetDate and SetTime give the clock in a file, as a real machine's clock keeps its
// setting through a restart: the file is read now and replaced whole by every later SetDate and
// SetTime. A missing file leaves the offset as it is; a damaged one is ignored (Damaged), and so is one
// that cannot be read. An empty path keeps the offset in memory only.
enum class ClockFile { Missing, Read, Damaged };
ClockFile KeepClockOffsetIn(std::string_view dosPath);
// Sets the DOS clock to a fixed local time now, from where it runs with the BIOS tick (what KEMRA_DATE
// does at start).
void FixClock(int year, int month, int day, int hour, int minute, int second);
int DayOfWeek(int year, int month, int day);  // 0 = Sunday; computed, never via the clock
bool ValidDate(int year, int month, int day);
uint32_t PackTime(const DateTime& t);
DateTime UnpackTime(uint32_t packed);

// ---- Environment -----------------------------------------------------------------------------------
std::string GetEnv(std::string_view name);  // empty when unset

}  // namespace platform::dos
