// Small services the whole shell shares: heap strings, rectangles, integer clamps, number texts,
// case changes, DOS file-name parts and tests, machine queries and the machine-speed measure.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kemra {

// ---- Heap strings ---------------------------------------------------------------------------------
// A heap copy of a text of at most 255 characters: one length byte, then the characters.
// nil means no text; an empty text is a one-byte block. The holder owns the block.
using PString = unsigned char*;

// Gives P, which holds no block yet, a copy of S. A control's Hint and Caption start as blank
// blocks: a text set over one goes through ReassignPStr, or the blank is lost.
void AssignPStr(std::string_view s, PString& p);
void FreePStr(PString& p, std::string_view who);
// Replaces P's text. When the new block cannot be had, P keeps its old text.
void ReassignPStr(std::string_view s, PString& p);
std::string PStr(const unsigned char* p);  // the text of P; empty for nil

// ---- Memory of no program ------------------------------------------------------------------------------
// The kernel checks at a program's close that it gave back what its start took. What the shared
// units and the other programs take or give back meanwhile (settings kept in ini files, the answers
// to its events, the windows repainted around it, a child's own start and close) is no part of
// that: it runs inside an OthersHeap scope, which OwnMemAvail leaves out of the free heap. Scopes
// may nest.
int64_t OwnMemAvail();
class OthersHeap {
public:
    OthersHeap();
    ~OthersHeap();
    OthersHeap(const OthersHeap&) = delete;
    OthersHeap& operator=(const OthersHeap&) = delete;

private:
    int32_t availBefore_;
    int64_t othersBefore_;
};

// ---- Rectangles (corners inclusive) --------------------------------------------------------------------
struct TRect {
    int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

void SetRect(int x1, int y1, int x2, int y2, TRect& r);
void AddRect(const TRect& a, const TRect& b, TRect& r);
void AnchorRect(const TRect& base, const TRect& rel, TRect& r);
bool PointInRect(int x, int y, const TRect& r);
bool PointInBox(int x, int y, int x1, int y1, int x2, int y2);
bool RectInRect(const TRect& inner, const TRect& outer);
bool RectInBox(const TRect& r, int x1, int y1, int x2, int y2);
bool RectsEqual(const TRect& a, const TRect& b);
bool RectsOverlap(const TRect& a, const TRect& b);
bool RectOverlapsBox(const TRect& r, int x1, int y1, int x2, int y2);

// ---- Integers -----------------------------------------------------------------------------------------
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }
inline int Min3(int a, int b, int c) { return Min(Min(a, b), c); }
inline int Sign(int x) { return x < 0 ? -1 : x > 0 ? 1 : 0; }
inline void SwapInt(int& a, int& b) {
    int t = a;
    a = b;
    b = t;
}
inline void ClampMax(int& x, int hi) {
    if (x > hi) x = hi;
}
inline void ClampMin(int& x, int lo) {
    if (x < lo) x = lo;
}
// Upper bound first, then lower bound: with Lo > Hi the result is Lo.
inline void Clamp(int& x, int lo, int hi) {
    ClampMax(x, hi);
    ClampMin(x, lo);
}
inline void ClampLong(int32_t& x, int32_t lo, int32_t hi) {
    if (x < lo) x = lo;
    else if (x > hi) x = hi;
}
inline bool InRange(int x, int lo, int hi) { return lo <= x && x <= hi; }
inline void IncUpTo(int& x, int limit) {
    if (x < limit) ++x;
}
inline void DecDownTo(int& x, int limit) {
    if (x > limit) --x;
}
inline void IncWrap(int& x, int wrapTo, int limit) {
    ++x;
    if (x >= limit) x = wrapTo;
}
inline void FitSpanMin(int& lo, int& hi, int limit) {
    if (lo < limit) {
        hi += limit - lo;
        lo = limit;
    }
}
inline void FitSpanMax(int& lo, int& hi, int limit) {
    if (hi > limit) {
        lo -= hi - limit;
        hi = limit;
    }
}
inline void FitSpan(int& lo, int& hi, int mn, int mx) {
    FitSpanMin(lo, hi, mn);
    FitSpanMax(lo, hi, mx);
}

// ---- Texts (code page 866) ---------------------------------------------------------------------------
std::string IntToStr(int n);
std::string LongToStr(int32_t n);
std::string IntToStr2(int n);
// Decimal value of a 16-bit signed integer text; 0 when S is not one.
int StrToInt(std::string_view s);
// Strict 16-bit decimal parse (optional sign, digits only); false when S is not a valid integer.
bool ParseInt16(std::string_view s, int& out);
std::string UpperCase(std::string_view s);
char LoCase(char c);
std::string Capitalize(std::string_view s);
void Trim(std::string& s);
std::string GroupDigits(std::string_view s);
std::string CharStr(char ch, int n);
void JustifyLine(std::string& s, int width);
std::string Translit(std::string_view s);

// ---- File names and DOS tests -----------------------------------------------------------------------
std::string ExtractDir(std::string_view path);
std::string ExtractName(std::string_view path);
std::string ExtractExt(std::string_view path);
std::string ExtractNameExt(std::string_view path);
std::string ExtractFolder(std::string_view path);
std::string ExtractFileName(std::string_view path);
// A name with wildcards is no file name: false.
bool FileExists(std::string_view name);
bool IsDirectory(std::string_view path);
bool DirExists(std::string_view path);
// Creates a new empty file "XXXXXXXX.tmp" (8 random letters) in Dir and returns its name; the name
// is taken by creating the file, so two callers never get the same one. Empty when none could be made.
std::string TempFileName(std::string_view dir);
std::string VolumeLabel(char drive);

// ---- Random numbers (the shell's generator; KEMRA_SEED fixes the seed) -------------------------------
void Randomize();
void RandSeed(uint32_t seed);
int Random(int range);  // 0 .. range-1; 0 when range <= 0

// ---- Machine queries -----------------------------------------------------------------------------------
struct TDate {
    int16_t Day = 1, Month = 1, Year = 1980;
};

int DriveType(char letter);
int CurDriveType();
char FirstCdDrive();
int CdDriveCount();
void CheckWindows();
void SetTypematic(int delay, int rate);
int DayOfWeekOf(const TDate& date);
void CheckMachineSpeed();
void SpeedDelay(int ms);
void DummyProc();

extern int32_t MachineSpeed;
extern bool WindowsPresent;

}  // namespace kemra
