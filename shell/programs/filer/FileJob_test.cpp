#include "shell/programs/filer/FileJob.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/Cp866.h"
#include "platform/TestDrive.h"

namespace kemra {
namespace {

using namespace platform::literals;
namespace fs = std::filesystem;

// Drive C: and a second drive D: in scratch host folders.
class FileJobTest : public ::testing::Test {
protected:
    platform::testing::ScratchDrive c;
    std::string d;

    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "kemra-drive-d-XXXXXX").string();
        d = mkdtemp(tmpl.data());
        platform::dos::MapDrive('D', d);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(d, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(d, ec);
    }

    // Runs the job to its end within a deadline; the progress bar never goes back or past its end.
    static void RunToEnd(TFileJob& job) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int16_t lastPos = 0, lastMax = 0;
        while (FileJob_Run(job, 0.02)) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the job did not end";
            int16_t pos, max;
            FileJob_Progress(job, pos, max);
            ASSERT_GE(max, 1);
            ASSERT_LE(pos, max);
            if (job.Phase == 2 && max == lastMax) {
                ASSERT_GE(pos, lastPos);
            }
            lastPos = pos;
            lastMax = max;
        }
    }

    // A tree with Ukrainian names (code page 866 on the host, as the shell names them), an empty
    // file, a 5000-byte file, a read-only file, two levels of folders and a 100 MB sparse file.
    static std::map<std::string, std::string> MakeTree(const std::string& root, bool big) {
        const std::string dir = "Звiти"_cp866.str();
        std::map<std::string, std::string> files = {
            {dir + "/" + "лист.txt"_cp866.str(), "Привiт"_cp866.str()},
            {dir + "/empty.dat", ""},
            {dir + "/five.bin", std::string(5000, 'x')},
            {dir + "/sub/deep/" + "ще.txt"_cp866.str(), "deep"},
            {dir + "/sub/ro.txt", "read only"},
        };
        for (const auto& [rel, data] : files) {
            fs::create_directories(fs::path(root + "/" + rel).parent_path());
            std::ofstream(root + "/" + rel, std::ios::binary) << data;
        }
        fs::permissions(root + "/" + dir + "/sub/ro.txt", fs::perms::owner_read | fs::perms::group_read);
        if (big) {
            const std::string p = root + "/" + dir + "/big.img";
            std::ofstream(p, std::ios::binary) << "head";
            fs::resize_file(p, 100 * 1024 * 1024);
            files[dir + "/big.img"] = "";  // compared by size and head below
        }
        return files;
    }

    static std::string Read(const std::string& p, std::size_t n = SIZE_MAX) {
        std::ifstream f(p, std::ios::binary);
        std::string s;
        s.resize(std::min<std::size_t>(n, fs::exists(p) ? fs::file_size(p) : 0));
        f.read(s.data(), std::streamsize(s.size()));
        return s;
    }

    static void ExpectTree(const std::string& root, const std::map<std::string, std::string>& files) {
        for (const auto& [rel, data] : files) {
            const std::string p = root + "/" + rel;
            ASSERT_TRUE(fs::exists(p)) << rel;
            if (rel.ends_with("big.img")) {
                EXPECT_EQ(fs::file_size(p), 100u * 1024 * 1024);
                EXPECT_EQ(Read(p, 4), "head");
            } else {
                EXPECT_EQ(Read(p), data) << rel;
            }
        }
    }

    static int CountFiles(const std::string& root) {
        int n = 0;
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file()) ++n;
        return n;
    }
};

const std::string kDir = "Звiти"_cp866.str();

TEST_F(FileJobTest, CopiesATreeBetweenDrivesWithProgressScaledToTheBar) {
    const auto files = MakeTree(c.root(), true);
    std::ofstream(c.host("top.txt")) << "top";
    TFileJob job;
    ASSERT_EQ(FileJob_Start(job, fkCopy, "C:", "D:", {{kDir, true}, {"top.txt", false}}), "");
    RunToEnd(job);
    EXPECT_EQ(job.Failures, 0);
    ExpectTree(d, files);
    ExpectTree(c.root(), files);
    EXPECT_EQ(Read(d + "/top.txt"), "top");
    EXPECT_EQ(CountFiles(d), int(files.size()) + 1);  // no temporary file is left behind
    // Blocks: 1 + 0 + 3 + 1 + 1 + 51200 for the files, 2 for the folders below, 1 for top.txt.
    EXPECT_EQ(job.Steps, 51209);
    EXPECT_EQ(job.CurSteps, job.Steps);
    int16_t pos, max;
    FileJob_Progress(job, pos, max);
    EXPECT_EQ(max, kFileOpProgressMax);
    EXPECT_EQ(pos, max);
}

TEST_F(FileJobTest, MovesBetweenDrivesAndWithinOneDrive) {
    const auto files = MakeTree(c.root(), false);
    TFileJob job;
    ASSERT_EQ(MoveKindOf("C:", "D:\\X"), fkCopyMove);
    ASSERT_EQ(FileJob_Start(job, fkCopyMove, "C:", "D:", {{kDir, true}}), "");
    RunToEnd(job);
    EXPECT_EQ(job.Failures, 0);
    ExpectTree(d, files);
    EXPECT_FALSE(fs::exists(c.host(kDir)));
    EXPECT_EQ(job.CurSteps, job.Steps);

    // Back from D: into a folder of C: on the same drive letter's terms: renames.
    fs::create_directories(c.host("back"));
    ASSERT_EQ(FileJob_Start(job, fkCopyMove, "D:", "C:\\back", {{kDir, true}}), "");
    RunToEnd(job);
    ASSERT_EQ(MoveKindOf("C:\\back", "c:"), fkRenameMove);
    ASSERT_EQ(FileJob_Start(job, fkRenameMove, "C:\\back", "C:", {{kDir, true}}), "");
    RunToEnd(job);
    EXPECT_EQ(job.Failures, 0);
    ExpectTree(c.root(), files);
    EXPECT_TRUE(fs::is_empty(c.host("back")));
    EXPECT_TRUE(fs::is_empty(d));
}

TEST_F(FileJobTest, DeletesATreeReadOnlyFilesTooCountingEveryEntry) {
    const auto files = MakeTree(c.root(), false);
    std::ofstream(c.host("keep.txt")) << "keep";
    TFileJob job;
    ASSERT_EQ(FileJob_Start(job, fkDelete, "C:", "", {{kDir, true}}), "");
    RunToEnd(job);
    EXPECT_EQ(job.Failures, 0);
    EXPECT_FALSE(fs::exists(c.host(kDir)));
    EXPECT_TRUE(fs::exists(c.host("keep.txt")));
    // Five files, two folders below and the folder itself.
    EXPECT_EQ(job.Steps, 8);
    EXPECT_EQ(job.CurSteps, 8);
}

TEST_F(FileJobTest, RefusesWhatCannotBeDone) {
    fs::create_directories(c.host("A/B/C"));
    TFileJob job;
    // A folder into itself or below itself, a folder into its own folder, no target, nothing chosen.
    EXPECT_NE(FileJob_Start(job, fkCopy, "C:", "C:\\A", {{"A", true}}), "");
    EXPECT_NE(FileJob_Start(job, fkCopy, "C:", "C:\\a\\b\\C", {{"A", true}}), "");
    EXPECT_NE(FileJob_Start(job, fkCopyMove, "C:\\A", "C:\\A", {{"B", true}}), "");
    EXPECT_NE(FileJob_Start(job, fkCopy, "C:", "D:\\missing", {{"A", true}}), "");
    EXPECT_NE(FileJob_Start(job, fkDelete, "C:", "", {}), "");
    EXPECT_NE(FileJob_Start(job, fkDelete, "C:", "", {{"..", true}}), "");
    EXPECT_FALSE(job.Running);
    // A neighbour whose name begins like the folder's is no folder below it.
    fs::create_directories(c.host("AB"));
    EXPECT_EQ(FileJob_Start(job, fkCopy, "C:", "C:\\AB", {{"A", true}}), "");
    RunToEnd(job);
    EXPECT_TRUE(fs::is_directory(c.host("AB/A/B/C")));
    // More than the job holds is refused, never written past.
    std::vector<TFileOpItem> many(kFileOpMaxItems + 1, TFileOpItem{"A", true});
    EXPECT_NE(FileJob_Start(job, fkDelete, "C:", "", many), "");
    EXPECT_TRUE(fs::exists(c.host("A")));
}

TEST_F(FileJobTest, AnExistingNameIsNotOverwrittenAndNoTemporaryFileStays) {
    std::ofstream(c.host("a.txt")) << "new";
    std::ofstream(d + "/A.TXT") << "old";
    TFileJob job;
    ASSERT_EQ(FileJob_Start(job, fkCopyMove, "C:", "D:", {{"a.txt", false}}), "");
    RunToEnd(job);
    EXPECT_EQ(job.Failures, 1);
    EXPECT_EQ(Read(d + "/A.TXT"), "old");
    EXPECT_EQ(Read(c.host("a.txt")), "new");  // the move's source stays: its copy did not land
    EXPECT_EQ(CountFiles(d), 1);
}

TEST_F(FileJobTest, FoldersDeeperThanTheStackAreRefusedAndAMoveKeepsThem) {
    std::string rel = "T";
    for (int i = 0; i < kFileOpMaxDepth + 2; ++i) rel += "/L";
    fs::create_directories(c.host(rel));
    std::ofstream(c.host(rel + "/f.txt")) << "bottom";
    TFileJob job;
    ASSERT_EQ(FileJob_Start(job, fkCopyMove, "C:", "D:", {{"T", true}}), "");
    RunToEnd(job);
    EXPECT_GE(job.Failures, 1);
    ASSERT_FALSE(job.FailureTexts.empty());
    EXPECT_EQ(job.FailureTexts[0].rfind("Понад 70 рiвнiв папок: C:\\T\\L"_cp866.str(), 0), 0u) << job.FailureTexts[0];
    EXPECT_EQ(Read(c.host(rel + "/f.txt")), "bottom");
}

TEST_F(FileJobTest, AJobStoppedMidCopyLeavesNoPartialFile) {
    std::ofstream(c.host("a.bin"), std::ios::binary) << std::string(100000, 'a');
    TFileJob job;
    ASSERT_EQ(FileJob_Start(job, fkCopyMove, "C:", "D:", {{"a.bin", false}}), "");
    for (int i = 0; i < 1000 && !(job.Phase == 2 && job.CurSteps >= 3); ++i) ASSERT_TRUE(FileJob_Step(job));
    ASSERT_EQ(job.CurSteps, 3);
    FileJob_Abort(job);
    EXPECT_FALSE(job.Running);
    EXPECT_FALSE(FileJob_Step(job));
    EXPECT_TRUE(fs::is_empty(d));
    EXPECT_EQ(fs::file_size(c.host("a.bin")), 100000u);
}

// A disk that fills half-way through: the copies that did not fit are gone again, the source is
// whole, and the move removed nothing.
void StartMoveTo(const std::string& target, TFileJob& job) {
    platform::dos::MapDrive('E', target);
    ASSERT_EQ(FileJob_Start(job, fkCopyMove, "C:", "E:", {{kDir, true}}), "");
}

TEST_F(FileJobTest, AMoveOntoAFullDiskLeavesTheSourceWhole) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs as the full disk";
    const std::string mnt = d + "/small";
    fs::create_directories(mnt);
    if (mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=256k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(errno);
    }
    struct Unmount {
        std::string at;
        ~Unmount() { umount(at.c_str()); }
    } unmount{mnt};
    const auto files = MakeTree(c.root(), false);
    std::ofstream(c.host(kDir + "/large.bin"), std::ios::binary) << std::string(600 * 1024, 'L');
    TFileJob job;
    StartMoveTo(mnt, job);
    RunToEnd(job);
    EXPECT_GE(job.Failures, 1);
    ExpectTree(c.root(), files);
    EXPECT_EQ(fs::file_size(c.host(kDir + "/large.bin")), 600u * 1024);
    for (const auto& e : fs::recursive_directory_iterator(mnt))
        if (e.is_regular_file()) {
            EXPECT_NE(e.path().filename().string(), "large.bin");
        }
}

// The same with the host's file-size limit standing in for the full disk, wherever the tests run.
TEST_F(FileJobTest, AWriteThatFailsHalfWayLeavesTheSourceWhole) {
    const auto files = MakeTree(c.root(), false);
    std::ofstream(c.host(kDir + "/large.bin"), std::ios::binary) << std::string(300 * 1024, 'L');
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = old;
    lim.rlim_cur = 100 * 1024;
    setrlimit(RLIMIT_FSIZE, &lim);
    TFileJob job;
    StartMoveTo(d, job);
    RunToEnd(job);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(job.Failures, 1);
    ExpectTree(c.root(), files);
    EXPECT_EQ(fs::file_size(c.host(kDir + "/large.bin")), 300u * 1024);
    EXPECT_FALSE(fs::exists(d + "/" + kDir + "/large.bin"));
    ExpectTree(d, files);  // what fitted was copied
}

}  // namespace
}  // namespace kemra
