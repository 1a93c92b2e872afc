#include "diary/SaveFile.h"

#include "platform/HostFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace diary {
namespace {

struct SaveFileTest : ::testing::Test {
    std::string dir;
    void SetUp() override {
        char tmpl[] = "/tmp/kwm-save-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    int entries() const {
        int n = 0;
        for (auto& e : std::filesystem::directory_iterator(dir)) (void)e, ++n;
        return n;
    }
};

TEST_F(SaveFileTest, ReplacesAndReadsBack) {
    std::string path = dir + "/2011-3.kwm";
    ASSERT_TRUE(write_file_atomic(path, "old").ok);
    ASSERT_TRUE(write_file_atomic(path, std::string("new\0bytes", 9)).ok);
    std::string data;
    ASSERT_TRUE(read_whole_file(path, data).ok);
    EXPECT_EQ(data, std::string("new\0bytes", 9));
    EXPECT_EQ(entries(), 1);  // no temporary file left behind
    // What a save killed half-way left beside the month file goes with its next save.
    std::ofstream(platform::SaveTempPrefix(path) + "k1LL3d") << "half";
    ASSERT_EQ(entries(), 2);
    ASSERT_TRUE(write_file_atomic(path, "third").ok);
    EXPECT_EQ(entries(), 1);
}

TEST_F(SaveFileTest, FailuresAreReportedAndKeepTheOldFile) {
    // The target is a folder: the rename fails; the folder and its contents survive.
    std::string folder = dir + "/taken";
    std::filesystem::create_directory(folder);
    std::ofstream(folder + "/inside") << "keep";
    FileResult r = write_file_atomic(folder, "data");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(folder), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(entries(), 1);

    // A folder on the way that does not exist.
    EXPECT_FALSE(write_file_atomic(dir + "/missing/2011-3.kwm", "data").ok);
}

TEST_F(SaveFileTest, ReadingFolderOrMissingFile) {
    std::string data = "stale";
    FileResult missing = read_whole_file(dir + "/none", data);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.missing);
    EXPECT_TRUE(data.empty());
    FileResult folder = read_whole_file(dir, data);
    EXPECT_FALSE(folder.ok);
    EXPECT_FALSE(folder.missing);  // an unreadable file, not an absent one
}

TEST_F(SaveFileTest, Remove) {
    std::string path = dir + "/x.kwm";
    std::ofstream(path) << "x";
    EXPECT_TRUE(remove_file(path).ok);
    EXPECT_TRUE(remove_file(path).ok);  // already gone
    std::filesystem::create_directory(dir + "/sub");
    std::ofstream(dir + "/sub/f") << "x";
    EXPECT_FALSE(remove_file(dir + "/sub").ok);
}

}  // namespace
}  // namespace diary
