/*
 * Exercises whole-file reads and replacing saves against real files in a scratch folder. Each test
 * plants files, calls the functions under test, then checks the contents and, for saves, the full
 * list of names left in the folder. Comparing the whole list catches both a forgotten temporary
 * and a neighbour deleted by mistake.
 */
#include "platform/HostFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The process id and test name make the folder unique, so tests running in parallel do not disturb
// each other. SetUp also clears it, in case an earlier process with the same id died before
// TearDown.
class HostFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("hostfile-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The stream is a temporary object, so the text is flushed and the file closed before put
    // returns.
    void put(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    std::string slurp(const std::string& name) {
        std::ifstream in(dir_ / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::set<std::string> names() {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.insert(e.path().filename().string());
        return out;
    }
    fs::path dir_;
};

// What killed saves of a target left is removed by its next save; everything else beside it stays.
TEST_F(HostFile, TheNextSaveRemovesStaleTemporariesOfItsTarget) {
    const std::string target = (dir_ / "doc.txt").string();
    put("doc.txt", "old");
    // Pins the marker, because the names below spell it out by hand.
    ASSERT_EQ(platform::SaveTempPrefix(target), target + ".~save-");
    const char* stale[] = {"doc.txt.~save-a1B2c3", "doc.txt.~save-XXXXXX"};
    const char* kept[] = {"doc.txt.~save-abc",       // not six characters: not one of ours
                          "doc.txt.~save-abcdefg",   // seven
                          "other.txt.~save-a1B2c3",  // another target's
                          "doc.txt.bak", "xdoc.txt.~save-a1B2c3"};
    for (const char* n : stale) put(n, std::string(1000, 's'));
    for (const char* n : kept) put(n, "k");
    ASSERT_TRUE(platform::ReplaceFile(target, "new text"));
    EXPECT_EQ(slurp("doc.txt"), "new text");
    std::set<std::string> want = {"doc.txt"};
    for (const char* n : kept) want.insert(n);
    EXPECT_EQ(names(), want);
}

TEST_F(HostFile, PermissionsAreKeptAndFailuresLeaveTheTargetAndNoTemporary) {
    const std::string target = (dir_ / "conf.ini").string();
    put("conf.ini", "old");
    chmod(target.c_str(), 0640);
    ASSERT_TRUE(platform::ReplaceFile(target, "a"));
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A folder in the target's place cannot be replaced; a missing folder gives no temporary file at all.
    fs::create_directories(dir_ / "taken" / "inside");
    platform::SaveResult r = platform::ReplaceFile((dir_ / "taken").string(), "x");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.stage, platform::SaveStage::replace);
    r = platform::ReplaceFile((dir_ / "no folder" / "x").string(), "x");
    EXPECT_EQ(r.stage, platform::SaveStage::create);
    EXPECT_EQ(r.error, ENOENT);
    // No "taken.~save-" name may remain after the failed rename.
    EXPECT_EQ(names(), (std::set<std::string>{"conf.ini", "taken"}));
    EXPECT_EQ(slurp("conf.ini"), "a");
}

TEST_F(HostFile, ReadingAWholeFileOrWhyNot) {
    // The literal converts to a string only up to its zero byte, so the file holds "some", hence
    // size 4 below.
    put("a.txt", "some\0bytes");
    // Larger than the reader's 65536-byte buffer, so the limits 70000 and 69999 are decided on the
    // second chunk.
    put("big.txt", std::string(70000, 'b'));
    fs::create_directories(dir_ / "folder");
    struct Case {
        const char* name;
        std::size_t limit;
        int error;
        std::size_t size;
    } cases[] = {
        {"a.txt", SIZE_MAX, 0, 4},    {"big.txt", SIZE_MAX, 0, 70000},  {"big.txt", 70000, 0, 70000},
        {"big.txt", 69999, EFBIG, 0}, {"missing", SIZE_MAX, ENOENT, 0}, {"folder", SIZE_MAX, EISDIR, 0},
    };
    for (const Case& c : cases) {
        // Stale values show that both outputs are reset, even when the file cannot be opened.
        std::string data = "old";
        int error = -1;
        EXPECT_EQ(platform::ReadHostFile((dir_ / c.name).string(), data, error, c.limit), c.error == 0) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(data.size(), c.size) << c.name;
    }
}

}  // namespace
