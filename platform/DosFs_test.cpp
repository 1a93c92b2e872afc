#include "platform/DosFs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "platform/Bios.h"
#include "platform/TestDrive.h"

using namespace platform::dos;
using platform::testing::ScratchDrive;

TEST(DosPaths, FullPathResolvesDrivesDotsAndSlashes) {
    ScratchDrive d;
    d.mkdir("Prog/Navi");
    ASSERT_TRUE(ChDir("prog"));
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"x.txt", "C:\\Prog\\x.txt"},
        {"..\\a\\.\\b", "C:\\a\\b"},
        {"c:/x/y", "C:\\x\\y"},
        {"\\", "C:\\"},
        {"c:navi\\..\\z", "C:\\Prog\\z"},
        {"..\\..\\etc\\passwd", ""},  // above the root
        {"Q:\\x", ""},                // unmapped drive
    };
    for (const auto& c : cases) EXPECT_EQ(FullPath(c.in), c.out) << c.in;
    EXPECT_EQ(CurrentDir(), "\\Prog");
}

TEST(DosPaths, HostPathMatchesEveryComponentWithoutCase) {
    ScratchDrive d;
    d.write("Pic/Biglogo.BMP", "x");
    EXPECT_EQ(HostPath("C:\\PIC\\BIGLOGO.bmp"), d.host("Pic/Biglogo.BMP"));
    // A missing last component keeps its spelling so it can be created; a missing folder cannot.
    EXPECT_EQ(HostPath("pic\\New.txt"), d.host("Pic/New.txt"));
    EXPECT_FALSE(HostPath("nothere\\New.txt"));
    EXPECT_FALSE(HostPath("..\\x"));
}

TEST(DosPaths, ALinkOutOfTheDriveIsRefused) {
    ScratchDrive d;
    ASSERT_EQ(symlink("/etc", d.host("out").c_str()), 0);
    EXPECT_FALSE(HostPath("C:\\out\\passwd"));
    EXPECT_FALSE(ReadFile("C:\\out\\passwd"));
}

TEST(DosPaths, DosPathOfHostFindsTheDrive) {
    ScratchDrive d;
    d.mkdir("a/b");
    EXPECT_EQ(DosPathOfHost(d.host("a/b")), "C:\\a\\b");
    EXPECT_EQ(DosPathOfHost(d.root()), "C:\\");
    EXPECT_EQ(DosPathOfHost("/nowhere-mapped"), "");
}

TEST(DosFind, WildcardsFollowDosRules) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"README", "*.*", true},    {"a.txt", "*.TXT", true},       {"a.txt", "?.txt", true},
        {"ab.txt", "?.txt", false}, {"README", "*.", true},         {"a.txt", "*.", false},
        {"KEMRA", "kemra.*", true}, {"kemra.ini", "k*a.i?i", true}, {"x", "y*", false},
    };
    for (const auto& c : cases) EXPECT_EQ(WildcardMatch(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST(DosFind, AttributeMaskSelectsEntries) {
    ScratchDrive d;
    d.write("sub/a.txt", "12345");
    d.write("sub/.hidden", "");
    d.mkdir("sub/dir");
    auto names = [](const char* pat, uint8_t mask) {
        std::set<std::string> out;
        SearchRec r;
        for (int rc = FindFirst(pat, mask, r); rc == 0; rc = FindNext(r)) out.insert(r.Name);
        return out;
    };
    EXPECT_EQ(names("sub\\*.*", 0), (std::set<std::string>{"a.txt"}));
    EXPECT_EQ(names("sub\\*.*", faDirectory), (std::set<std::string>{".", "..", "a.txt", "dir"}));
    EXPECT_EQ(names("sub\\*.*", faAnyFile), (std::set<std::string>{".", "..", "a.txt", "dir", ".hidden"}));
    EXPECT_EQ(names("*.*", faDirectory), (std::set<std::string>{"sub"}));  // no dot entries at a root

    SearchRec r;
    ASSERT_EQ(FindFirst("SUB\\A.TXT", 0, r), 0);
    EXPECT_EQ(r.Size, 5);
    EXPECT_EQ(r.Attr, 0);
    EXPECT_EQ(FindFirst("sub\\none.*", faAnyFile, r), errFileNotFound);
    EXPECT_EQ(FindFirst("nosuch\\*.*", faAnyFile, r), errPathNotFound);
}

TEST(DosFiles, AttributesComeFromTheHost) {
    ScratchDrive d;
    d.write("ro.txt", "");
    ASSERT_EQ(SetAttr("ro.txt", faReadOnly), 0);
    if (geteuid() != 0) {
        EXPECT_EQ(*GetAttr("ro.txt") & faReadOnly, faReadOnly);
    }
    ASSERT_EQ(SetAttr("ro.txt", 0), 0);
    EXPECT_EQ(*GetAttr("ro.txt"), 0);
    d.mkdir("dir");
    EXPECT_EQ(*GetAttr("DIR"), faDirectory);
}

TEST(DosFiles, HiddenSystemAndArchiveAreKeptWithTheEntry) {
    ScratchDrive d;
    d.write("a.txt", "x");
    d.write(".dot", "");
    d.mkdir("dir");
    const uint8_t all = faReadOnly | faHidden | faSysFile | faArchive;
    ASSERT_EQ(SetAttr("a.txt", all), 0);
    EXPECT_EQ(*GetAttr("A.TXT"), all);
    struct stat st;
    ASSERT_EQ(stat(d.host("a.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u);  // read-only even for root, who may write anyway
    // The bits travel with a rename, and a hidden or system file is found only when asked for.
    ASSERT_EQ(RenameFile("a.txt", "b.txt"), 0);
    EXPECT_EQ(*GetAttr("b.txt"), all);
    SearchRec r;
    EXPECT_EQ(FindFirst("b.txt", 0, r), errFileNotFound);
    ASSERT_EQ(FindFirst("b.txt", faAnyFile, r), 0);
    EXPECT_EQ(r.Attr, all);
    ASSERT_EQ(SetAttr("b.txt", faArchive), 0);
    EXPECT_EQ(*GetAttr("b.txt"), faArchive);
    ASSERT_EQ(stat(d.host("b.txt").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    ASSERT_TRUE(WriteFileAtomic("b.txt", "new"));  // a new file in its place, the bits kept
    EXPECT_EQ(*GetAttr("b.txt"), faArchive);
    // A folder keeps its directory bit; a dot name cannot stop being hidden, and stays as it was.
    ASSERT_EQ(SetAttr("dir", faArchive), 0);
    EXPECT_EQ(*GetAttr("dir"), faDirectory | faArchive);
    EXPECT_EQ(SetAttr(".dot", faReadOnly), errAccessDenied);
    EXPECT_EQ(*GetAttr(".dot"), faHidden);
    EXPECT_EQ(SetAttr("none.txt", 0), errFileNotFound);
}

TEST(DosFiles, AtomicWriteKeepsTheOldFileWhenItFails) {
    ScratchDrive d;
    d.write("dir/keep.ini", "old");
    ASSERT_TRUE(WriteFileAtomic("dir\\keep.ini", "new"));
    EXPECT_EQ(d.read("dir/keep.ini"), "new");
    FailWritesForTest(1);  // the disk fills while the new text is written
    EXPECT_FALSE(WriteFileAtomic("dir\\keep.ini", "lost"));
    EXPECT_EQ(d.read("dir/keep.ini"), "new");
    EXPECT_FALSE(WriteFileAtomic("nodir\\x.ini", "x"));
    // Nothing but the file itself is left in the folder.
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(d.host("dir"))) entries += !e.path().empty();
    EXPECT_EQ(entries, 1);
}

TEST(DosFiles, CreateNewFileNeverTakesAnExistingName) {
    ScratchDrive d;
    EXPECT_EQ(CreateNewFile("t.tmp"), 0);
    EXPECT_EQ(CreateNewFile("T.TMP"), errFileExists);
    EXPECT_EQ(RenameFile("t.tmp", "u.tmp"), 0);
    EXPECT_EQ(EraseFile("U.TMP"), 0);
    EXPECT_EQ(EraseFile("u.tmp"), errFileNotFound);
    EXPECT_EQ(MakeDir("newdir"), 0);
    EXPECT_EQ(RemoveDir("NEWDIR"), 0);
}

TEST(DosClock, DateOffsetLeavesTheHostClockAlone) {
    EXPECT_EQ(DayOfWeek(2000, 2, 29), 2);  // a Tuesday
    EXPECT_EQ(DayOfWeek(1980, 1, 1), 2);
    EXPECT_FALSE(ValidDate(2023, 2, 29));
    EXPECT_TRUE(ValidDate(2024, 2, 29));
    EXPECT_FALSE(SetDate(1979, 12, 31));
    ASSERT_TRUE(SetDate(1999, 12, 31));
    DateTime t = Now();
    EXPECT_EQ(t.Year, 1999);
    EXPECT_EQ(t.Month, 12);
    EXPECT_EQ(t.Day, 31);
    EXPECT_EQ(t.DayOfWeek, 5);
    ResetClockOffset();
    EXPECT_GE(Now().Year, 2024);
    DateTime p{2026, 12, 31, 4, 23, 59, 58, 0};
    DateTime u = UnpackTime(PackTime(p));
    EXPECT_EQ(u.Year, 2026);
    EXPECT_EQ(u.Day, 31);
    EXPECT_EQ(u.Second, 58);
}

TEST(DosClock, AnOffsetKeptInAFileHoldsForTheNextStartAndADamagedFileIsIgnored) {
    ScratchDrive d;
    // The tick count stands still between the lines, so a tick passing on a loaded machine cannot
    // move the clock a second back between the setting and the next start.
    platform::bios::UseVirtualClock(true);
    struct RealClockAfter {
        ~RealClockAfter() { platform::bios::UseVirtualClock(false); }
    } realClockAfter;
    FixClock(2026, 12, 31, 10, 20, 0);
    EXPECT_EQ(KeepClockOffsetIn("clock.dat"), ClockFile::Missing);
    ASSERT_TRUE(SetDate(2027, 3, 31));
    ASSERT_TRUE(SetTime(11, 20, 1, 0));
    // The next start: the host's clock where it was, the setting from the file.
    FixClock(2026, 12, 31, 10, 20, 0);
    EXPECT_EQ(Now().Year, 2026);
    EXPECT_EQ(KeepClockOffsetIn("clock.dat"), ClockFile::Read);
    const DateTime t = Now();
    EXPECT_EQ(std::vector<int>({t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second}),
              std::vector<int>({2027, 3, 31, 11, 20, 1}));
    for (const char* bad : {"", "soon", "12 34", "nan", "inf", "1e300", "-9e9\r\n"}) {
        d.write("clock.dat", bad);
        FixClock(2026, 12, 31, 10, 20, 0);
        EXPECT_EQ(KeepClockOffsetIn("clock.dat"), ClockFile::Damaged) << bad;
        EXPECT_EQ(Now().Year, 2026) << bad;
    }
    // A setting after a damaged file replaces it.
    ASSERT_TRUE(SetDate(2030, 1, 2));
    FixClock(2026, 12, 31, 10, 20, 0);
    EXPECT_EQ(KeepClockOffsetIn("clock.dat"), ClockFile::Read);
    EXPECT_EQ(Now().Year, 2030);
    KeepClockOffsetIn("");
    ResetClockOffset();
}
