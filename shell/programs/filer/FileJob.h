// The file manager's copy, move and delete job. It walks the selected items depth first, one DOS
// search per folder level on an explicit stack, and advances by small steps (one block of a file,
// one entry of a folder) so that the shell stays responsive while it runs: a first phase counts
// the steps for the progress bar, a second does the work over the same items.
//
// Files are copied in 2048-byte blocks under a temporary name and take their final name once they
// are whole. A move between drives removes an item's source only after the whole item was copied
// and every copy checked against its source's size; an item whose copy failed stays where it was.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/DosFs.h"

namespace kemra {

enum TFileOpKind : uint8_t {
    fkDelete = 0,
    fkRenameMove = 1,  // both folders on one drive
    fkCopy = 2,
    fkCopyMove = 3,     // between drives: copy, then remove the source
    fkCountItems = 4,   // one step per file and per folder met inside a selected folder
    fkCountBlocks = 5,  // one step per started block of each file and one per folder inside
};

constexpr int kFileOpMaxItems = 70;
constexpr int kFileOpMaxDepth = 70;
constexpr int kFileOpBlock = 2048;
// The progress bar holds 16-bit values: longer jobs are shown scaled to this many units.
constexpr int kFileOpProgressMax = 30000;

struct TFileOpItem {
    std::string Name;
    bool IsDir = false;
};

enum : uint8_t { stStartItem = 0, stFirstSearch = 1, stContSearch = 2, stCopyFile = 3 };

struct TSearchLevel {
    std::string RelPath;  // below CurSrc: empty for the item itself, else \SUB, \SUB\SUB2
    platform::dos::SearchRec Find;
    int SearchError = 0;
    uint8_t State = stStartItem;
};

struct TFileJob {
    int32_t Steps = 0;     // counted in phase 1
    int32_t CurSteps = 0;  // done in phase 2
    std::vector<TFileOpItem> Items;
    int CurItem = 0;  // 1-based; 0 before the first
    std::array<TSearchLevel, kFileOpMaxDepth> Stack;
    int Depth = 0;  // 1-based; 0 = take the next item
    std::string SrcDir, DestDir, CurSrc, CurDst;
    std::vector<char> Buffer;
    int SrcFile = -1, DstFile = -1;
    int64_t SrcSize = 0, Copied = 0;
    bool CopyFailed = false;  // the file in work could not be read or written whole
    std::array<uint8_t, 2> Kinds{};
    bool CurIsDir = false;
    uint8_t Phase = 0;  // 0 idle, 1 counting, 2 doing
    std::string TempName, OrigName;
    std::string TempHost;  // the host path of the temporary file in work
    // The destination folder of the copies (a DOS path), its host path and its entries' upper-cased names.
    std::string DestHostOf, DestHost;
    std::unordered_set<std::string> DestNames;
    // A move between drives: the item in work is being removed from its source, its copy complete.
    bool Removing = false;
    bool ItemFailed = false;  // something of the item in work failed: its source stays
    int Failures = 0;
    std::vector<std::string> FailureTexts;  // the first few, for the user
    bool Running = false;
    bool RefreshWanted = false;  // another 1200 steps are done: the panels may show the work so far
};

// Starts a job of kind Doing (fkDelete, fkRenameMove, fkCopy or fkCopyMove) over Items of the folder
// SrcDir (a target folder DestDir for the others). Empty when it started, else why it was refused
// (code page 866, for the user): no items, too many, a folder into itself, the same folder.
std::string FileJob_Start(TFileJob& Job, TFileOpKind Doing, std::string_view SrcDir, std::string_view DestDir,
                          const std::vector<TFileOpItem>& Items);
// One step; false once the job has ended (it frees its buffer and closes its files).
bool FileJob_Step(TFileJob& Job);
// Steps until Seconds of work have passed or the job ended; false once it has ended.
bool FileJob_Run(TFileJob& Job, double Seconds);
// Ends a running job at once: open files are closed and an unfinished copy's temporary file removed.
void FileJob_Abort(TFileJob& Job);

// Where the progress bar stands, both within 0 .. kFileOpProgressMax and Max >= 1.
void FileJob_Progress(const TFileJob& Job, int16_t& Pos, int16_t& Max);

// The kind a move takes: by renaming within one drive, else by copy and removal.
TFileOpKind MoveKindOf(std::string_view SrcDir, std::string_view DestDir);

}  // namespace kemra
