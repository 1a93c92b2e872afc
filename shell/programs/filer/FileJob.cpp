/*
 * Carries out deletes, moves and copies in small steps, so that the caller can do other work in
 * between. FileJob_Start checks the request and loads the first item; FileJob_Step then advances
 * one state of a walk kept in J.Stack instead of by recursion, and FileJob_Run repeats it for a
 * given time. The items are walked twice: phase 1 adds up Steps, phase 2 does the work and
 * advances CurSteps. A copy grows under a temporary name and gets its own at the end. A failure is
 * noted in the job, and the walk goes on where it can.
 */
#include "shell/programs/filer/FileJob.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>

#include "platform/Cp866.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Log.h"
#include "shell/programs/filer/FilerPanel.h"

namespace kemra {

using namespace platform::literals;
namespace dos = platform::dos;

namespace {

constexpr std::size_t kFailureTextsKept = 5;
// Done steps between two requests for a refresh; FileJob_Step sets RefreshWanted when CurSteps
// crosses a multiple of this.
constexpr int32_t kRefreshEvery = 1200;

// The host folder a DOS path names, resolved through links, for telling whether two paths meet.
std::string CanonicalHost(std::string_view DosPath) {
    // The weak form also accepts a path whose last parts do not exist. If resolving fails, the
    // plain host path is used; a path with no host counterpart gives an empty string.
    auto h = dos::HostPath(DosPath);
    if (!h) return {};
    std::error_code ec;
    std::string c = std::filesystem::weakly_canonical(*h, ec).string();
    return ec ? *h : c;
}

bool SameOrBelow(const std::string& Path, const std::string& Base) {
    if (Path.empty() || Base.empty()) return false;
    if (Path == Base) return true;
    // The character after the base must be a separator: "/a/bc" starts with "/a/b" but does not
    // lie below it. A base such as "/" already ends in one.
    return Path.size() > Base.size() && Path.compare(0, Base.size(), Base) == 0 &&
           (Base.back() == '/' || Path[Base.size()] == '/');
}

int32_t BlocksOf(int64_t Size) {
    // Rounds up: an empty file has 0 blocks, and one byte over a full block makes 2. This matches
    // CopyBlock, which counts a step for each read that brought data.
    return int32_t(std::min<int64_t>((Size + kFileOpBlock - 1) / kFileOpBlock, INT32_MAX));
}

int64_t HostSize(std::string_view DosPath) {
    auto h = dos::HostPath(DosPath);
    struct stat st {};
    if (!h || stat(h->c_str(), &st) != 0) return -1;
    return st.st_size;
}

TFileOpKind KindNow(const TFileJob& J) {
    // Removing turns the second walk of a move between drives into a delete, though Kinds[1] still
    // says fkCopyMove.
    if (J.Removing) return fkDelete;
    return TFileOpKind(J.Kinds[J.Phase == 2 ? 1 : 0]);
}

// What failed: logged in English with the path, and kept in the user's words among the first few.
void Failure(TFileJob& J, std::string_view What, std::string_view ForUser, std::string_view Path) {
    ++J.Failures;
    // Stays set until the next item. It keeps ItemWalked from removing the source of an incomplete
    // copy, and FolderDone from reporting a folder that could not be emptied.
    J.ItemFailed = true;
    LogError("Filer", "OnIdle", std::string(What));
    LogCont(std::string(Path));
    if (J.FailureTexts.size() < kFailureTextsKept)
        J.FailureTexts.push_back(std::string(ForUser) + ": " + std::string(Path));
}

void OneStep(TFileJob& J) {
    if (J.Phase == 2) ++J.CurSteps;
}

// Steps added in the counting phase for one file of Size bytes.
int32_t CountFile(const TFileJob& J, int64_t Size) {
    // A move between drives removes the source file afterwards, which is one step more: a file of
    // two and a half blocks counts 3 + 1 = 4.
    const bool removal = J.Kinds[1] == fkCopyMove;
    if (J.Kinds[0] == fkCountBlocks) return BlocksOf(Size) + (removal ? 1 : 0);
    return 1;
}

// Compared by subtraction, since adding first could overflow; the total stays at INT32_MAX once it
// gets there.
void AddSteps(TFileJob& J, int32_t N) { J.Steps = N > INT32_MAX - J.Steps ? INT32_MAX : J.Steps + N; }

void CloseFiles(TFileJob& J) {
    if (J.SrcFile >= 0) close(J.SrcFile);
    if (J.DstFile >= 0) close(J.DstFile);
    // -1 marks a closed file. BeginCopy's search for a name and FileJob_Abort both rely on it.
    J.SrcFile = J.DstFile = -1;
}

std::string CopyDir(const TFileJob& J, const TSearchLevel& L) { return J.CurDst + L.RelPath; }

// The destination folder of the copies in work: resolved once, with the upper-cased names it holds,
// so that a copy never takes the name of an entry there whatever its letter case (as DOS refuses).
bool EnsureDestFolder(TFileJob& J, const std::string& DstDir) {
    // One folder is remembered at a time, so a walk that comes back from a subfolder reads the
    // names again. A folder that could not be resolved leaves DestHost empty and is tried afresh.
    if (J.DestHostOf == DstDir && !J.DestHost.empty()) return true;
    J.DestHostOf = DstDir;
    J.DestNames.clear();
    auto host = dos::HostPath(DstDir);
    struct stat st {};
    J.DestHost = host && stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? *host : std::string();
    if (J.DestHost.empty()) return false;
    if (DIR* d = opendir(J.DestHost.c_str())) {
        while (dirent* e = readdir(d)) J.DestNames.insert(UpperCase(e->d_name));
        closedir(d);
    }
    return true;
}

// Opens Src and a new temporary file in DstDir; false (a failure noted) when either cannot be had.
bool BeginCopy(TFileJob& J, const std::string& Src, const std::string& DstDir, std::string_view Name) {
    auto src = dos::HostPath(Src);
    J.SrcFile = src ? open(src->c_str(), O_RDONLY | O_CLOEXEC) : -1;
    struct stat st {};
    // The check is made on the opened file itself, so a folder or a device under that name is
    // refused before anything is created.
    if (J.SrcFile < 0 || fstat(J.SrcFile, &st) != 0 || !S_ISREG(st.st_mode)) {
        CloseFiles(J);
        Failure(J, "Cannot read file:", "Не читається файл"_cp866, Src);
        return false;
    }
    // Kept for the end of the copy, where both the bytes copied and the size of the new file must
    // equal it.
    J.SrcSize = st.st_size;
    J.Copied = 0;
    J.CopyFailed = false;
    J.TempHost.clear();
    if (EnsureDestFolder(J, DstDir)) {
        // Eight random letters and ".tmp", taken by creating the file.
        for (int attempt = 0; attempt < 100 && J.DstFile < 0; ++attempt) {
            J.TempName.clear();
            for (int i = 0; i < 8; ++i) J.TempName.push_back(char('A' + Random(26)));
            J.TempName += ".tmp";
            if (J.DestNames.count(J.TempName)) continue;
            const std::string path = J.DestHost + "/" + J.TempName;
            // O_EXCL fails on a name already there instead of opening that file. That error draws
            // another name; a different one, such as a full disk, would come back each time and
            // ends the tries.
            J.DstFile = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (J.DstFile >= 0) J.TempHost = path;
            else if (errno != EEXIST) break;
        }
    }
    if (J.DstFile < 0) {
        CloseFiles(J);
        J.TempName.clear();
        Failure(J, "Cannot create file in:", "Не створюється файл у"_cp866, DstDir);
        return false;
    }
    // Empty for a file selected directly; CopyBlock then takes the name from CurSrc.
    J.OrigName = std::string(Name);
    return true;
}

// The temporary file takes the final name, never over an entry that is there.
bool GiveFinalName(TFileJob& J, const std::string& Final) {
    const std::string name = LastFolderName(Final);
    // The host may tell letter cases apart, so its rename alone would let "README" stand beside
    // "Readme".
    if (J.DestNames.count(UpperCase(name))) return false;
    const std::string to = J.DestHost + "/" + name;
    if (renameat2(AT_FDCWD, J.TempHost.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        // A file system without the no-replace rename: the DOS rename, which also never replaces.
        if (errno != EINVAL && errno != ENOSYS) return false;
        if (dos::RenameFile(JoinPath(J.DestHostOf, J.TempName), Final) != 0) return false;
    }
    // Later copies into the same folder must see this name too, as the folder is not read again
    // while it stays the current one.
    J.DestNames.insert(UpperCase(name));
    return true;
}

bool WriteAll(int Fd, const char* Data, std::size_t N) {
    while (N > 0) {
        const ssize_t w = write(Fd, Data, N);
        // An interrupted write is tried again and a partial one continues with the rest. A write
        // of 0 bytes counts as failed, or the loop might not end.
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        Data += w;
        N -= std::size_t(w);
    }
    return true;
}

// Ends the walk of the item in work; a move between drives whose copy is whole then walks the
// source again to remove it.
void ItemWalked(TFileJob& J) {
    J.Depth = 0;
    // One failure anywhere in the item keeps its whole source, including the files that were
    // copied well.
    if (J.Phase == 2 && J.Kinds[1] == fkCopyMove && !J.Removing && !J.ItemFailed) {
        J.Removing = true;
        J.Depth = 1;
        J.Stack[0] = TSearchLevel{};
    }
}

void LevelDone(TFileJob& J) {
    // Depth 0 makes the next FileJob_Step go on to the next item. Above that, the parent folder
    // resumes with the entry it has already fetched.
    if (--J.Depth == 0) ItemWalked(J);
}

// One block of the file in work; at its end the copy is checked and takes its final name.
void CopyBlock(TFileJob& J, TSearchLevel& L) {
    ssize_t got;
    do got = read(J.SrcFile, J.Buffer.data(), J.Buffer.size());
    while (got < 0 && errno == EINTR);
    if (got < 0) J.CopyFailed = true;
    if (got > 0) {
        if (WriteAll(J.DstFile, J.Buffer.data(), std::size_t(got))) {
            J.Copied += got;
            OneStep(J);
        } else {
            J.CopyFailed = true;
        }
    }
    // A full block means there may be more. A file of exactly two blocks therefore takes a third
    // call, which reads 0 bytes and counts no step.
    if (!J.CopyFailed && got == kFileOpBlock) return;
    // The file is complete (or failed): it counts only when every byte of the source arrived.
    close(J.SrcFile);
    struct stat st {};
    const bool written = fstat(J.DstFile, &st) == 0 && st.st_size == J.SrcSize;
    // A write error may come up only at closing, so the result of close decides as well.
    const bool closed = close(J.DstFile) == 0;
    J.SrcFile = J.DstFile = -1;
    const std::string dir = CopyDir(J, L);
    const std::string src = J.OrigName.empty() ? J.CurSrc : J.CurSrc + L.RelPath + "\\" + J.OrigName;
    const std::string final = JoinPath(dir, J.OrigName.empty() ? LastFolderName(J.CurSrc) : J.OrigName);
    if (J.CopyFailed || !closed || !written || J.Copied != J.SrcSize) {
        unlink(J.TempHost.c_str());
        Failure(J, "Copy failed:", "Не скопiйовано"_cp866, src);
    } else {
        LogDebug("Filer", "OnIdle", "Renaming file: " + JoinPath(dir, J.TempName));
        LogCont("to file: " + final);
        if (!GiveFinalName(J, final)) {
            // No overwriting: the copy goes, the file that was there stays.
            unlink(J.TempHost.c_str());
            Failure(J, "Cannot give the copy its name:", "Вже є (не замiнено)"_cp866, final);
        }
    }
    J.TempHost.clear();
    J.TempName.clear();
    // Inside a folder the search has already moved to the next entry, so it just continues; a
    // single file was the whole item.
    if (J.CurIsDir) L.State = stContSearch;
    else LevelDone(J);
}

void StartItem(TFileJob& J, TSearchLevel& L, TFileOpKind K) {
    L.RelPath.clear();
    const std::string name = LastFolderName(J.CurSrc);
    if (J.CurIsDir) {
        // The selected folder itself is removed at the end of a delete or of a move between drives.
        if ((K == fkCountItems || K == fkCountBlocks) && (J.Kinds[1] == fkDelete || J.Kinds[1] == fkCopyMove))
            AddSteps(J, 1);
        if (K == fkRenameMove || K == fkCopy || K == fkCopyMove) {
            J.CurDst = JoinPath(J.DestDir, name);
            // A folder that already exists is accepted and the contents go into it; existing files
            // there are still not replaced.
            if (dos::MakeDir(J.CurDst) != 0 && !DirExists(J.CurDst)) {
                Failure(J, "Cannot make folder:", "Не створюється папка"_cp866, J.CurDst);
                ItemWalked(J);
                return;
            }
        }
        L.State = stFirstSearch;
        return;
    }
    switch (K) {
        case fkDelete:
            // DOS refuses to erase a read-only file, so the attributes are cleared first.
            dos::SetAttr(J.CurSrc, 0);
            if (dos::EraseFile(J.CurSrc) != 0) Failure(J, "Cannot delete file:", "Не видаляється файл"_cp866, J.CurSrc);
            OneStep(J);
            break;
        case fkRenameMove:
            if (dos::RenameFile(J.CurSrc, JoinPath(J.CurDst, name)) != 0)
                Failure(J, "Cannot move file:", "Не переноситься файл"_cp866, J.CurSrc);
            OneStep(J);
            break;
        case fkCountItems:
        // A file whose size cannot be had gives -1 and counts as empty here; the failure shows up
        // in phase 2.
        case fkCountBlocks: AddSteps(J, CountFile(J, std::max<int64_t>(HostSize(J.CurSrc), 0))); break;
        case fkCopy:
        case fkCopyMove:
            if (BeginCopy(J, J.CurSrc, J.CurDst, "")) {
                // The item is not finished yet: CopyBlock ends it after the last block, so
                // ItemWalked must not run now.
                L.State = stCopyFile;
                return;
            }
            break;
    }
    ItemWalked(J);
}

void FolderEntry(TFileJob& J, TSearchLevel& L, TFileOpKind K) {
    // Copied out, because FindNext below overwrites L.Find while the name is still in use.
    const std::string n = L.Find.Name;
    const std::string p = J.CurSrc + L.RelPath + "\\" + n;
    if (!(L.Find.Attr & dos::faDirectory)) {
        switch (K) {
            case fkDelete:
                dos::SetAttr(p, 0);
                if (dos::EraseFile(p) != 0) Failure(J, "Cannot delete file:", "Не видаляється файл"_cp866, p);
                OneStep(J);
                break;
            case fkRenameMove:
                if (dos::RenameFile(p, CopyDir(J, L) + "\\" + n) != 0)
                    Failure(J, "Cannot move file:", "Не переноситься файл"_cp866, p);
                OneStep(J);
                break;
            case fkCountItems:
            case fkCountBlocks: AddSteps(J, CountFile(J, L.Find.Size)); break;
            case fkCopy:
            case fkCopyMove:
                // The search still moves on below, before the first block is copied; when
                // CopyBlock returns to stContSearch, the next entry is waiting.
                if (BeginCopy(J, p, CopyDir(J, L), n)) L.State = stCopyFile;
                break;
        }
        L.SearchError = dos::FindNext(L.Find);
        return;
    }
    // Only the dot entries are passed over: every other folder is part of the tree.
    if (n == "." || n == "..") {
        L.SearchError = dos::FindNext(L.Find);
        return;
    }
    // Relative to the item and starting with a backslash, so the same text fits behind CurSrc and
    // CurDst: folder B in A gives "\A\B".
    const std::string rel = L.RelPath + "\\" + n;
    bool enter = true;
    // Depth is also the index of the next free level, so this check keeps the walk inside J.Stack.
    if (J.Depth >= kFileOpMaxDepth) {
        Failure(J, "Folders nested too deep (70 levels at most):", "Понад 70 рiвнiв папок"_cp866, p);
        enter = false;
    } else if (K == fkRenameMove || K == fkCopy || K == fkCopyMove) {
        const std::string made = J.CurDst + rel;
        if (dos::MakeDir(made) != 0 && !DirExists(made)) {
            Failure(J, "Cannot make folder:", "Не створюється папка"_cp866, made);
            enter = false;
        }
        OneStep(J);
    } else if (K == fkCountItems || K == fkCountBlocks) {
        AddSteps(J, J.Kinds[1] == fkCopyMove ? 2 : 1);  // made, and later removed
    }
    // The parent moves on before the child level is pushed; otherwise it would meet the same
    // folder again on its return.
    L.SearchError = dos::FindNext(L.Find);
    if (!enter) return;
    TSearchLevel& next = J.Stack[std::size_t(J.Depth)];
    next = TSearchLevel{};
    next.RelPath = rel;
    next.State = stFirstSearch;
    ++J.Depth;
}

void FolderDone(TFileJob& J, TSearchLevel& L, TFileOpKind K) {
    const std::string dir = J.CurSrc + L.RelPath;
    // These two codes are the normal end of a search, or an empty folder. Others mean that entries
    // may have been missed, so they count as a failure and keep a moved source from being removed.
    if (L.SearchError != dos::errNoMoreFiles && L.SearchError != dos::errFileNotFound)
        Failure(J, "Cannot read folder:", "Не читається папка"_cp866, dir);
    if (K == fkDelete) {
        dos::SetAttr(dir, 0);
        // After an earlier failure the folder probably still holds something, so it is not
        // reported a second time.
        if (dos::RemoveDir(dir) != 0 && !J.ItemFailed)
            Failure(J, "Cannot delete folder:", "Не видаляється папка"_cp866, dir);
        OneStep(J);
    } else if (K == fkRenameMove) {
        // A folder left behind after a move is only logged: it counts neither as a failure nor as
        // a step.
        if (dos::RemoveDir(dir) != 0) {
            LogError("Filer", "OnIdle", "Cannot delete folder after move:");
            LogCont(dir);
        }
    }
    LevelDone(J);
}

// The next item, or the next phase, or the end of the job.
void NextStep(TFileJob& J) {
    // CurItem counts from 1, with 0 before the first item, so equality means that the last one is
    // done. The end of phase 1 falls through and loads the first item again for phase 2.
    if (J.CurItem == int(J.Items.size())) {
        if (J.Phase == 2) {
            LogDebug("Filer", "NextStep", "CurSteps = " + std::to_string(J.CurSteps));
            J.Running = false;
            J.Phase = 0;
            // Frees the copy buffer; the step and failure counts stay for the caller to read.
            J.Buffer = {};
            return;
        }
        LogDebug("Filer", "NextStep", "Steps = " + std::to_string(J.Steps));
        J.CurSteps = 0;
        J.Phase = 2;
        J.CurItem = 0;
    }
    ++J.CurItem;
    const TFileOpItem& it = J.Items[std::size_t(J.CurItem - 1)];
    J.Depth = 1;
    J.Stack[0] = TSearchLevel{};
    J.CurIsDir = it.IsDir;
    J.CurSrc = JoinPath(J.SrcDir, it.Name);
    J.CurDst = J.DestDir;
    J.Removing = false;
    J.ItemFailed = false;
}

}  // namespace

TFileOpKind MoveKindOf(std::string_view SrcDir, std::string_view DestDir) {
    // Paths on one drive, compared by letter whatever its case, can be renamed: "C:\A" to "c:\B".
    // Different drives, or an empty path, need copying and removing.
    const bool same =
        !SrcDir.empty() && !DestDir.empty() && UpperCase(SrcDir.substr(0, 1)) == UpperCase(DestDir.substr(0, 1));
    return same ? fkRenameMove : fkCopyMove;
}

std::string FileJob_Start(TFileJob& J, TFileOpKind Doing, std::string_view SrcDir, std::string_view DestDir,
                          const std::vector<TFileOpItem>& Items) {
    // The answer is an empty string when the job has started, otherwise a message for the user. J
    // is not touched until every check has passed.
    if (J.Running) return "Зачекайте: попередня дiя ще триває"_cp866.str();
    if (Items.empty()) return "Нiчого не вибрано"_cp866.str();
    if (Items.size() > std::size_t(kFileOpMaxItems))
        return "Забагато елементiв: не бiльше "_cp866.str() + std::to_string(kFileOpMaxItems) + " за раз"_cp866.str();
    // A name with a backslash or a dot entry could lead out of SrcDir or to the folder itself.
    for (const TFileOpItem& it : Items)
        if (it.Name.empty() || it.Name == "." || it.Name == ".." || it.Name.find('\\') != std::string::npos)
            return "Неприпустиме iм'я: "_cp866.str() + it.Name;
    if (Doing != fkDelete) {
        const std::string src = CanonicalHost(SrcDir), dst = CanonicalHost(DestDir);
        if (dst.empty() || !DirExists(DestDir)) return "Немає папки призначення "_cp866.str() + std::string(DestDir);
        // Compared as resolved host paths, so the same folder reached through a link is
        // recognised.
        if (src == dst) return "Папка призначення та сама, що й джерело"_cp866.str();
        // A folder copied into its own subtree would meet its own copies during the walk.
        for (const TFileOpItem& it : Items)
            if (it.IsDir && SameOrBelow(dst, CanonicalHost(JoinPath(SrcDir, it.Name))))
                return "Не можна покласти папку саму в себе: "_cp866.str() + it.Name;
    }
    J = TFileJob{};
    J.Items = Items;
    J.SrcDir = std::string(SrcDir);
    J.DestDir = std::string(DestDir);
    // Copies are counted in blocks, so that one large file still moves the progress; deletes and
    // renames count one step per file.
    J.Kinds = {uint8_t(Doing == fkCopy || Doing == fkCopyMove ? fkCountBlocks : fkCountItems), uint8_t(Doing)};
    J.Buffer.resize(kFileOpBlock);
    J.Phase = 1;
    J.Depth = 0;
    J.Running = true;
    LogDebug("Filer", "PrepareFileOp",
             "Kind " + std::to_string(int(Doing)) + ", " + std::to_string(Items.size()) + " item(s) of " + J.SrcDir);
    NextStep(J);
    return {};
}

bool FileJob_Step(TFileJob& J) {
    if (!J.Running) return false;
    // The previous item is finished; loading the next one, or ending the job, takes a step of its
    // own.
    if (J.Depth == 0) {
        NextStep(J);
        return J.Running;
    }
    TSearchLevel& L = J.Stack[std::size_t(J.Depth - 1)];
    const TFileOpKind K = KindNow(J);
    const int32_t before = J.CurSteps;
    switch (L.State) {
        case stStartItem: StartItem(J, L, K); break;
        case stFirstSearch:
            L.SearchError = dos::FindFirst(J.CurSrc + L.RelPath + "\\*.*", dos::faAnyFile & ~dos::faVolumeID, L.Find);
            L.State = stContSearch;
            break;
        case stContSearch:
            if (L.SearchError != 0) FolderDone(J, L, K);
            else FolderEntry(J, L, K);
            break;
        case stCopyFile: CopyBlock(J, L); break;
    }
    // Whole quotients are compared because a step need not be counted at every call: going from
    // 1199 to 1200 changes 0 to 1 and asks for a refresh once.
    if (J.CurSteps / kRefreshEvery != before / kRefreshEvery) J.RefreshWanted = true;
    return true;
}

bool FileJob_Run(TFileJob& J, double Seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
    // At least one step is made even for a time of 0. The clock is read between steps, so a slow
    // one can overrun the limit.
    do {
        if (!FileJob_Step(J)) return false;
    } while (std::chrono::steady_clock::now() < until);
    return true;
}

void FileJob_Abort(TFileJob& J) {
    if (!J.Running) return;
    // Must be noted before CloseFiles sets DstFile to -1, or the unfinished temporary file would
    // stay behind. Files already completed are kept.
    const bool copying = J.DstFile >= 0;
    CloseFiles(J);
    if (copying && !J.TempHost.empty()) unlink(J.TempHost.c_str());
    LogDebug("Filer", "FileOp", "Stopped with the window");
    J.Running = false;
    J.Phase = 0;
    J.Buffer = {};
}

void FileJob_Progress(const TFileJob& J, int16_t& Pos, int16_t& Max) {
    // At least 1, so Max is never 0 and the division below is defined, even before anything is
    // counted.
    const int64_t steps = std::max<int32_t>(J.Steps, 1);
    // Files that grew after the counting can push CurSteps past Steps, so the position is held at
    // the maximum.
    const int64_t cur = std::clamp<int64_t>(J.CurSteps, 0, steps);
    if (steps <= kFileOpProgressMax) {
        Max = int16_t(steps);
        Pos = int16_t(cur);
    } else {
        Max = int16_t(kFileOpProgressMax);
        // Multiplied in 64 bits, as the product can exceed 32. With twice as many steps as the
        // limit, being halfway gives half of Max.
        Pos = int16_t(cur * kFileOpProgressMax / steps);
    }
}

}  // namespace kemra
