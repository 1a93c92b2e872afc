/*
 * Gives the shell its common low-level helpers: text kept in length-prefixed heap blocks,
 * inclusive rectangles, number and CP866 text handling, DOS path and file tests, random numbers
 * and machine measurements. Most functions work on their arguments alone. The rest share a few
 * pieces of state: a running total of heap use that is charged to nobody, one random generator,
 * and the two globals below, which keep their initial values until their check functions have run.
 * Temporary file names draw on the same generator as other callers, so making one moves the random
 * sequence on. Failures come back as nil, false, zero or empty results, not as exceptions raised
 * here.
 */
#include "shell/graphics/Helpers.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <random>

#include "platform/Bios.h"
#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "platform/Machine.h"
#include "platform/Memory.h"
#include "shell/graphics/Log.h"

namespace kemra {

using namespace platform::literals;

// Sines computed in one timer tick, divided by 40. It stays 0 until CheckMachineSpeed has run.
int32_t MachineSpeed = 0;
bool WindowsPresent = false;

// ---- Heap strings ---------------------------------------------------------------------------------

namespace {
// Builds the block that every PString here points to. Text beyond 255 characters is cut, because
// the length must fit in the single leading byte.
PString NewPStr(std::string_view s) {
    std::size_t len = std::min<std::size_t>(s.size(), 255);
    // One block has to hold the length byte and the text, so the largest free block is what
    // counts, not the total free memory.
    if (static_cast<std::size_t>(platform::mem::MaxAvail()) < len + 1) return nullptr;
    auto* p = static_cast<PString>(platform::mem::GetMem(len + 1));
    if (!p) return nullptr;
    p[0] = static_cast<unsigned char>(len);
    std::memcpy(p + 1, s.data(), len);
    return p;
}

void NoMemory(std::string_view s, std::string_view proc) {
    LogError("D", proc, "Not enough memory to assign \"" + std::string(s) + "\"");
    LogCont("Ignoring assign request");
}
}  // namespace

void AssignPStr(std::string_view s, PString& p) {
    // P changes only on success. A block it already held is not released here, which is why P must
    // come in without one.
    if (PString n = NewPStr(s)) p = n;
    else NoMemory(s, "AssignPStr");
}

void FreePStr(PString& p, std::string_view) {
    if (!p) {
        LogError("D", "FreePStr", "Trying to free pointer which = Nil");
        return;
    }
    // The block size is worked out from the length byte: "abc" frees 4 bytes. Code that edits the
    // text in place must therefore leave that byte as it was allocated.
    platform::mem::FreeMem(p, std::size_t(p[0]) + 1);
}

void ReassignPStr(std::string_view s, PString& p) {
    // The new block is had first, so a failure leaves P with its old text instead of dangling.
    PString n = NewPStr(s);
    if (!n) {
        NoMemory(s, "ReassignPStr");
        return;
    }
    if (p) FreePStr(p, "D - ReassignPStr");
    p = n;
}

std::string PStr(const unsigned char* p) {
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string();
}

// ---- Memory of no program ---------------------------------------------------------------------------

namespace {
// Negative when the scopes took more than they gave back.
int64_t gOthersHeap = 0;  // the free heap the scopes gained, in all
}  // namespace

// With 1000 bytes free, a scope that takes 200 leaves 800 free and a total of -200, so this still
// answers 1000.
int64_t OwnMemAvail() { return int64_t(platform::mem::MemAvail()) - gOthersHeap; }

// Both the free heap and the running total are saved, so that the destructor can overwrite what
// nested scopes added. If an inner scope takes 100 and the outer one 300 in all, the inner sets
// -100 and the outer then sets 0 - 300, not -400. Scopes must therefore close in the reverse of
// the order they opened.
OthersHeap::OthersHeap() : availBefore_(platform::mem::MemAvail()), othersBefore_(gOthersHeap) {}

// The whole change inside, the nested scopes' included, once.
OthersHeap::~OthersHeap() { gOthersHeap = othersBefore_ + (platform::mem::MemAvail() - availBefore_); }

// ---- Rectangles ---------------------------------------------------------------------------------

void SetRect(int x1, int y1, int x2, int y2, TRect& r) {
    // Coordinates are narrowed to 16 bits, so callers must keep them within -32768..32767. The
    // corners are stored as given, not sorted.
    r = TRect{int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2)};
}
void AddRect(const TRect& a, const TRect& b, TRect& r) {
    // The sums are passed by value before R is written, so R may be the same rectangle as A or B.
    SetRect(a.X1 + b.X1, a.Y1 + b.Y1, a.X2 + b.X2, a.Y2 + b.Y2, r);
}
// Places a rectangle relative to the edges of another. Positive offsets count from the left or
// top, zero and negative ones from the right or bottom. With a base of X 10..100, offsets 5 and -5
// give 15..95, and 0 gives 100, so 0 means the far edge, not the near one.
void AnchorRect(const TRect& base, const TRect& rel, TRect& r) {
    auto x = [&](int v) { return v > 0 ? base.X1 + v : base.X2 + v; };
    auto y = [&](int v) { return v > 0 ? base.Y1 + v : base.Y2 + v; };
    SetRect(x(rel.X1), y(rel.Y1), x(rel.X2), y(rel.Y2), r);
}
bool PointInRect(int x, int y, const TRect& r) { return PointInBox(x, y, r.X1, r.Y1, r.X2, r.Y2); }
bool PointInBox(int x, int y, int x1, int y1, int x2, int y2) { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
bool RectInRect(const TRect& i, const TRect& o) { return RectInBox(i, o.X1, o.Y1, o.X2, o.Y2); }
// Testing two opposite corners is enough, provided R has its first corner at the top left.
bool RectInBox(const TRect& r, int x1, int y1, int x2, int y2) {
    return PointInBox(r.X1, r.Y1, x1, y1, x2, y2) && PointInBox(r.X2, r.Y2, x1, y1, x2, y2);
}
bool RectsEqual(const TRect& a, const TRect& b) { return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2; }
bool RectsOverlap(const TRect& a, const TRect& b) { return RectOverlapsBox(a, b.X1, b.Y1, b.X2, b.Y2); }
bool RectOverlapsBox(const TRect& a, int x1, int y1, int x2, int y2) {
    // The boxes are apart only if one ends before the other begins on some axis. Corners are
    // inclusive, so boxes that share just one column or row do overlap.
    return !(a.X2 < x1 || x2 < a.X1 || a.Y2 < y1 || y2 < a.Y1);
}

// ---- Texts ------------------------------------------------------------------------------------------

std::string IntToStr(int n) { return std::to_string(n); }
std::string LongToStr(int32_t n) { return std::to_string(n); }
std::string IntToStr2(int n) { return n <= 9 ? "0" + IntToStr(n) : IntToStr(n); }

// OUT is written only on success, so a caller's default survives a failed parse.
bool ParseInt16(std::string_view s, int& out) {
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    // Catches both an empty text and a lone sign.
    if (i == s.size()) return false;
    long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        // Stopping here keeps V from overflowing on long digit strings. 32768 is still let through
        // because the sign is applied later: "-32768" is valid, while "32768" fails the range test
        // below.
        if (v > 32768) return false;
    }
    v = neg ? -v : v;
    if (v < -32768 || v > 32767) return false;
    out = static_cast<int>(v);
    return true;
}

// Invalid text and "0" give the same answer. Call ParseInt16 where the difference matters.
int StrToInt(std::string_view s) {
    int v = 0;
    return ParseInt16(s, v) ? v : 0;
}

// Changes only the Latin letters a to z. Translit relies on this: Cyrillic bytes come through with
// their case intact.
std::string UpperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return r;
}

char LoCase(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

std::string Capitalize(std::string_view s) {
    std::string r;
    for (char c : s) r.push_back(LoCase(c));
    if (!r.empty() && r[0] >= 'a' && r[0] <= 'z') r[0] = char(r[0] - 32);
    return r;
}

void Trim(std::string& s) {
    // Byte 255 is the no-break space in code page 866.
    auto blank = [](char c) { return c == ' ' || c == '\t' || static_cast<unsigned char>(c) == 255; };
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    s = s.substr(b, e - b);
}

// Blanks are placed by the count of characters still to come: "1234567" becomes "1 234 567". S
// should be bare digits, as a sign would be counted like one.
std::string GroupDigits(std::string_view s) {
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i > 0 && (s.size() - i) % 3 == 0) r.push_back(' ');
        r.push_back(s[i]);
    }
    return r;
}

std::string CharStr(char ch, int n) { return std::string(std::size_t(std::clamp(n, 0, 255)), ch); }

// Widens the gaps between words by one blank each, left to right, in repeated passes until WIDTH
// is reached. "a b c" at width 8 ends with gaps of 3 and 2. A line already wide enough only loses
// its trailing blanks.
void JustifyLine(std::string& s, int width) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    // A word start follows a blank that follows text: blanks in front of the first word do not count.
    std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return;
    auto wordStart = [&](std::size_t i) { return i > first && s[i] != ' ' && s[i - 1] == ' '; };
    bool any = false;
    for (std::size_t i = 1; i < s.size(); ++i) any |= wordStart(i);
    // With no gap to widen, the loop below would never end.
    if (!any) return;
    while (int(s.size()) < width) {
        for (std::size_t i = 1; i < s.size() && int(s.size()) < width; ++i) {
            if (wordStart(i)) {
                s.insert(i, 1, ' ');
                ++i;  // step past the word start that moved right
            }
        }
    }
}

std::string Translit(std::string_view s) {
    // Indexed by the letter's place in the code page's alphabet, 0 to 31. An empty entry drops the
    // letter from the result.
    static const char* const kLatin[32] = {"A", "B",  "V",  "G",   "D", "E", "ZH", "Z", "I",  "Y", "K",
                                           "L", "M",  "N",  "O",   "P", "R", "S",  "T", "U",  "F", "H",
                                           "C", "CH", "SH", "SCH", "",  "Y", "",   "E", "YU", "YA"};
    std::string r;
    for (char c0 : UpperCase(s)) {
        unsigned char c = static_cast<unsigned char>(c0);
        int letter = -1;
        bool lower = false;
        // Capitals are one run of 32 bytes, but small letters lie in two runs of 16, so the second
        // adds 16. Byte 231 gives 231 - 224 + 16 = 23, "CH", written as "ch". Bytes outside these
        // runs are copied as they are after UpperCase.
        if (c >= 128 && c <= 159) letter = c - 128;
        else if (c >= 160 && c <= 175) letter = c - 160, lower = true;
        else if (c >= 224 && c <= 239) letter = c - 224 + 16, lower = true;
        if (letter < 0) {
            r.push_back(c0);
            continue;
        }
        for (const char* p = kLatin[letter]; *p; ++p) r.push_back(lower ? LoCase(*p) : *p);
    }
    return r;
}

// ---- File names -----------------------------------------------------------------------------------

namespace {
struct Split {
    std::string dir, name, ext;
};
// Cuts a path after its last backslash or colon, then at the last dot. "C:\DOS\EDIT.COM" gives
// "C:\DOS\", "EDIT" and ".COM", so joining the parts needs no separators. Each part is silently
// cut to its DOS length: "LONGFILENAME.HTML" becomes "LONGFILE" and ".HTM".
Split FSplit(std::string_view path) {
    std::size_t cut = path.find_last_of("\\:");
    std::size_t start = cut == std::string_view::npos ? 0 : cut + 1;
    Split r;
    r.dir = std::string(path.substr(0, start)).substr(0, 67);
    std::string_view rest = path.substr(start);
    std::size_t dot = rest.rfind('.');
    if (dot == std::string_view::npos) dot = rest.size();
    r.name = std::string(rest.substr(0, dot)).substr(0, 8);
    r.ext = std::string(rest.substr(dot)).substr(0, 4);
    return r;
}
}  // namespace

std::string ExtractDir(std::string_view p) { return FSplit(p).dir; }
std::string ExtractName(std::string_view p) { return FSplit(p).name; }
std::string ExtractExt(std::string_view p) { return FSplit(p).ext; }
std::string ExtractNameExt(std::string_view p) {
    Split s = FSplit(p);
    return s.name + s.ext;
}
// Unlike ExtractDir, this drops the final backslash, ignores colons and does not shorten:
// "C:\A\B.TXT" gives "C:\A".
std::string ExtractFolder(std::string_view p) {
    std::size_t i = p.rfind('\\');
    return i == std::string_view::npos ? std::string() : std::string(p.substr(0, i));
}
std::string ExtractFileName(std::string_view p) {
    // The search starts one character before the end, so a trailing backslash stays with the last
    // part: "C:\DOS\" gives "DOS\".
    for (std::size_t i = p.size() >= 2 ? p.size() - 2 : 0; i >= 1 && p.size() >= 2; --i)
        if (p[i] == '\\') return std::string(p.substr(i + 1));
    return std::string(p);
}

bool FileExists(std::string_view name) {
    if (name.empty() || platform::dos::HasWildcards(name)) return false;
    platform::dos::SearchRec r;
    // The attribute mask also lets directories match; use IsDirectory to tell them apart.
    return platform::dos::FindFirst(name, platform::dos::faAnyFile, r) == 0;
}

bool IsDirectory(std::string_view path) {
    if (path.empty() || platform::dos::HasWildcards(path)) return false;
    platform::dos::SearchRec r;
    return platform::dos::FindFirst(path, platform::dos::faAnyFile, r) == 0 && (r.Attr & platform::dos::faDirectory);
}

// Tests the path by entering it, then goes back to the saved directory whether or not that worked.
bool DirExists(std::string_view path) {
    std::string saved = platform::dos::CurrentDir();
    bool ok = platform::dos::ChDir(path);
    platform::dos::ChDir(saved);
    return ok;
}

std::string TempFileName(std::string_view dir) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string name;
        for (int i = 0; i < 8; ++i) name.push_back(char('A' + Random(26)));
        name += ".tmp";
        std::string full = dir.empty() ? name : std::string(dir) + "\\" + name;
        int rc = platform::dos::CreateNewFile(full);
        // The name comes back without DIR, so the caller has to join them again to open or delete
        // the file.
        if (rc == 0) return name;
        // Only a name clash is worth another try with new letters; other errors end the search at
        // once.
        if (rc != platform::dos::errFileExists) return {};
    }
    return {};
}

std::string VolumeLabel(char drive) {
    platform::dos::SearchRec r;
    std::string pattern = std::string(1, drive) + ":\\*.*";
    if (platform::dos::FindFirst(pattern, platform::dos::faVolumeID, r) != 0) return {};
    std::string n = r.Name;
    // The label is found as a directory entry, whose name can carry a dot after the eighth
    // character: "SYSTEMDI.SK1" is returned as "Systemdisk1".
    if (auto d = n.find('.'); d != std::string::npos) n.erase(d, 1);
    return Capitalize(n);
}

// ---- Random numbers -----------------------------------------------------------------------------

namespace {
std::mt19937& Rng() {
    // Built on first use with seed 1, so without a call to Randomize or RandSeed the numbers
    // repeat from run to run.
    static std::mt19937 rng(1);
    return rng;
}
}  // namespace

void RandSeed(uint32_t seed) { Rng().seed(seed); }

void Randomize() {
    std::string fixed = platform::dos::GetEnv("KEMRA_SEED");
    if (!fixed.empty()) {
        // Text that does not start with a number gives seed 0.
        RandSeed(static_cast<uint32_t>(std::strtoul(fixed.c_str(), nullptr, 10)));
        return;
    }
    RandSeed(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

int Random(int range) {
    // An empty range must be caught here, because the distribution requires its lower bound not to
    // exceed its upper.
    if (range <= 0) return 0;
    return static_cast<int>(std::uniform_int_distribution<int>(0, range - 1)(Rng()));
}

// ---- Machine queries ------------------------------------------------------------------------------

int DriveType(char letter) { return platform::machine::DriveType(letter); }
// '@' comes just before 'A', in line with DOS drive numbering, where 0 is the current drive and 1
// is A.
int CurDriveType() { return DriveType('@'); }
char FirstCdDrive() { return platform::machine::FirstCdDrive(); }
int CdDriveCount() { return platform::machine::CdDriveCount(); }
void CheckWindows() { WindowsPresent = platform::machine::WindowsPresent(); }
void SetTypematic(int delay, int rate) {
    platform::bios::SetTypematic(static_cast<uint8_t>(delay), static_cast<uint8_t>(rate));
}

// An impossible date such as 30 February gives today's weekday, so the result does not tell the
// caller that the date was bad.
int DayOfWeekOf(const TDate& d) {
    // Computed from the date: changing the machine's date to learn the weekday could lose time.
    if (!platform::dos::ValidDate(d.Year, d.Month, d.Day)) return platform::dos::Now().DayOfWeek;
    return platform::dos::DayOfWeek(d.Year, d.Month, d.Day);
}

namespace {
// Being volatile, it forces each sine to be stored and the next one to read it back, so the
// compiler cannot drop or merge the work being timed.
volatile double gSink = 0;
// The fixed unit of work that the speed is counted in.
inline void OneSine() { gSink = std::sin(0.123 + gSink * 0.0); }
}  // namespace

// Sets MachineSpeed, either from KEMRA_SPEED without measuring or by counting sines over a fixed
// span of host time.
void CheckMachineSpeed() {
    std::string fixed = platform::dos::GetEnv("KEMRA_SPEED");
    if (!fixed.empty()) {
        MachineSpeed = static_cast<int32_t>(std::strtol(fixed.c_str(), nullptr, 10));
    } else {
        // Measured against host time over one tick's length, from a tick edge as the BIOS count gives. On the
        // virtual clock a sixteenth of it is measured and scaled, and the tick passes on the clock.
        const bool virtualClock = platform::bios::VirtualClock();
        const int share = virtualClock ? 16 : 1;
        // One tick is 65536 timer counts at 1193182 per second, about 54.9 ms; the sixteenth is
        // about 3.4 ms.
        const double span = 65536.0 / 1193182.0 / share;
        double t0 = platform::bios::HostSeconds();
        long count = 0;
        while (platform::bios::HostSeconds() - t0 < span) {
            // Sines run in batches of 64 so that reading the clock takes up little of the measured
            // time.
            for (int i = 0; i < 64; ++i) OneSine();
            count += 64;
        }
        // Multiplying by the share scales a partial measurement up to a full tick. 640000 sines in
        // a tick give a speed of 16000.
        MachineSpeed = static_cast<int32_t>(std::min<long>(count * share / 40, 0x7FFFFFFF));
        if (virtualClock) platform::bios::AdvanceTicks(1);
    }
    LogSystem("D", "CheckMachineSpeed", "Speed = " + LongToStr(MachineSpeed));
    // 728 is the divisor 40 times about 18.2 ticks per second, so a speed of 16000 is logged as
    // 11648000. The product needs 64 bits once the speed passes about 2.9 million.
    LogCont("(approx. " + std::to_string(int64_t(MachineSpeed) * 728) + " sinuses per second)");
}

void SpeedDelay(int ms) {
    // Delays come from the clock: counting sines overflows and is capped on fast machines.
    if (ms > 0) platform::bios::Delay(static_cast<unsigned>(ms));
}

void DummyProc() {}

}  // namespace kemra
