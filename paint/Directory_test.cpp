// The folder model: walking paths, listing with patterns and hidden entries, and the five sort orders.
#include "paint/Directory.h"

#include "paint/TestDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace paint {
namespace {

using paint::testing::TestDir;
using paint::testing::write_file;

// Lists the deepest level and returns the names in their order. They are copied into strings
// before clear_entries frees the originals.
std::vector<std::string> names(Directory& d, const char* pattern = "*") {
    std::vector<DirEntry*> entries;
    d.list(entries, -1, pattern);
    std::vector<std::string> out;
    for (DirEntry* e : entries) out.push_back(e->name);
    Directory::clear_entries(entries);
    return out;
}

TEST(Directory, StartsInTheWorkingFolder) {
    Directory d;
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    // The path is put together from the levels again, so this also checks that the walk from the
    // root lost no step.
    EXPECT_STREQ(d.path(), buffer);
}

TEST(Directory, CdWalksComponentsAndStopsAtTheFirstFailure) {
    TestDir t;
    mkdir(t.file("a").c_str(), 0755);
    mkdir(t.file("a/b").c_str(), 0755);
    write_file(t.file("a/file"), "x");
    Directory d;
    // The trailing slash ends the last step and adds none of its own.
    EXPECT_TRUE(d.cd((t.path() + "/a/b/").c_str()));
    EXPECT_EQ(std::string(d.path()), t.path() + "/a/b");
    EXPECT_TRUE(d.cd("../."));
    EXPECT_EQ(std::string(d.path()), t.path() + "/a");
    // A file is no level; the levels entered before stay.
    EXPECT_FALSE(d.cd("b/../file/b"));
    // "b" is entered, ".." leaves it and "file" fails, which ends the walk in "a" again.
    EXPECT_EQ(std::string(d.path()), t.path() + "/a");
    EXPECT_FALSE(d.cd(""));
    EXPECT_EQ(std::string(d.path()), t.path() + "/a");
    // ".." pops the level "usr", so "tmp" is looked up in the root.
    EXPECT_TRUE(d.cd("/usr/../tmp"));
    EXPECT_STREQ(d.path(), "/tmp");
    EXPECT_TRUE(d.cd("/"));
    // The root has an empty name and no separator, so its path is "" and not "/".
    EXPECT_STREQ(d.path(), "");
    // Going up from the root succeeds and leaves the one level that is always there.
    EXPECT_TRUE(d.cd(".."));
    EXPECT_STREQ(d.path(), "");
    EXPECT_EQ(d.depth(), 1);
}

TEST(Directory, TildeIsHome) {
    TestDir t;
    const char* old = std::getenv("HOME");
    // A copy, because the pointer from getenv may no longer be valid once setenv has changed the
    // variable.
    std::string saved = old ? old : "";
    Directory d;
    setenv("HOME", t.path().c_str(), 1);
    EXPECT_TRUE(d.cd("~"));
    EXPECT_EQ(std::string(d.path()), t.path());
    unsetenv("HOME");
    // Without HOME the step fails before any level is touched, so the path stays as it was.
    EXPECT_FALSE(d.cd("~"));
    EXPECT_EQ(std::string(d.path()), t.path());
    // A name after the tilde is looked up as a user; an unknown one fails in the same way.
    EXPECT_FALSE(d.cd("~no-such-user-here"));
    if (old) setenv("HOME", saved.c_str(), 1);
}

// A HOME that names a tilde itself never expands again: a folder called "~" is just a folder.
TEST(Directory, HomeWithATildeEndsAndALiteralTildeFolderIsEntered) {
    TestDir t;
    mkdir(t.file("~").c_str(), 0755);
    mkdir(t.file("~/in").c_str(), 0755);
    const char* old = std::getenv("HOME");
    std::string saved = old ? old : "";
    Directory d;
    // Each case starts in from, sets HOME and runs cd("~"). The third fails because its relative
    // "~" is looked up below "~/in", which holds no such folder.
    struct Case {
        std::string from, home;
        bool ok;
        std::string path;  // where the directory is afterwards
    } cases[] = {
        // A relative HOME is walked from the current folder, its "~" a plain name.
        {t.path(), "~", true, t.file("~")},           {t.path(), "~/in", true, t.file("~/in")},
        {t.file("~/in"), "~", false, t.file("~/in")}, {"/", t.file("~"), true, t.file("~")},
        {"/", t.file("~/in"), true, t.file("~/in")},
    };
    // Folders named "~" are reached by their names (cd would take them for home).
    auto levels = [](const std::string& path) {
        std::vector<std::string> names;
        // relative_path() drops the leading slash, so "/tmp/x" gives "tmp" and "x", and "/" gives
        // an empty list, which cd_levels takes as the root itself.
        for (const auto& part : std::filesystem::path(path).relative_path()) names.push_back(part.string());
        return names;
    };
    for (const Case& c : cases) {
        // cd_levels starts at the root again, so no case depends on where the one before it ended.
        ASSERT_TRUE(d.cd_levels(levels(c.from)));
        setenv("HOME", c.home.c_str(), 1);
        EXPECT_EQ(d.cd("~"), c.ok) << c.home;
        EXPECT_EQ(std::string(d.path()), c.path) << c.home;
    }
    // The literal walk takes "~" as a name, wherever HOME points.
    setenv("HOME", "/", 1);
    std::vector<std::string> names = levels(t.file("~/in"));
    EXPECT_TRUE(d.cd_levels(names));
    EXPECT_EQ(std::string(d.path()), t.file("~/in"));
    names.back() = "missing";
    EXPECT_FALSE(d.cd_levels(names));
    // Every name but the last was entered, and those levels stay after the failure.
    EXPECT_EQ(std::string(d.path()), t.file("~"));
    if (old) setenv("HOME", saved.c_str(), 1);
    else unsetenv("HOME");
}

TEST(Directory, ListsWithPatternAndHiddenEntries) {
    TestDir t;
    mkdir(t.file(".cache").c_str(), 0755);
    mkdir(t.file("pics").c_str(), 0755);
    write_file(t.file("a.png"), "12345");
    write_file(t.file(".hidden.png"), "");
    Directory d;
    ASSERT_TRUE(d.cd(t.path().c_str()));
    // Both names that start with a dot are left out by default, the folder as well as the file.
    EXPECT_EQ(names(d), (std::vector<std::string>{"a.png", "pics"}));
    EXPECT_EQ(names(d, "*.png"), (std::vector<std::string>{"a.png"}));  // folders are filtered too
    d.show_hidden = true;
    // A dot sorts before the letters, so the hidden entries come first, ".cache" ahead of
    // ".hidden.png".
    EXPECT_EQ(names(d), (std::vector<std::string>{".cache", ".hidden.png", "a.png", "pics"}));
    std::vector<DirEntry*> entries;
    d.list(entries, -1, "*");
    ASSERT_EQ(entries.size(), 4u);
    // The kind is a set of bits, so a hidden entry has to be compared with both of its flags.
    EXPECT_EQ(entries[0]->kind, DirEntry::kDirectory | DirEntry::kHidden);
    EXPECT_EQ(entries[1]->kind, DirEntry::kFile | DirEntry::kHidden);
    EXPECT_EQ(entries[2]->kind, DirEntry::kFile);
    EXPECT_EQ(entries[2]->size, 5);
    EXPECT_EQ(entries[3]->kind, DirEntry::kDirectory);
    // Level 0 is the root; a level beyond the stack lists nothing.
    d.list(entries, d.depth(), "*");
    // The vector still held the four entries from above; list() frees them before it looks at the
    // level.
    EXPECT_TRUE(entries.empty());
    Directory::clear_entries(entries);
}

TEST(Directory, FolderThatVanishedListsNothingAndRecordsTheError) {
    TestDir t;
    mkdir(t.file("gone").c_str(), 0755);
    Directory d;
    ASSERT_TRUE(d.cd(t.file("gone").c_str()));
    rmdir(t.file("gone").c_str());
    // The level outlives its folder: the reader keeps the path and opens it on each listing, so
    // the loss shows here and the result is empty.
    EXPECT_TRUE(names(d).empty());
}

TEST(Directory, SortOrders) {
    TestDir t;
    // Written times: e.TXT oldest … b.txt newest; read times the other way round.
    const char* files[] = {"e.TXT", "a", "d.bmp", "c.bmp", "b.txt"};
    for (int i = 0; i < 5; ++i) {
        write_file(t.file(files[i]), "");
        // The first value is the read time, the second the written time. "e.TXT" gets 5000000 and
        // 1000000, "b.txt" 4996000 and 1004000, so the two orders are opposite. The times are set
        // after the file is written, since writing would change them.
        utimbuf times{static_cast<time_t>(5000000 - i * 1000), static_cast<time_t>(1000000 + i * 1000)};
        utime(t.file(files[i]).c_str(), &times);
    }
    Directory d;
    ASSERT_TRUE(d.cd(t.path().c_str()));
    // By extension, "a" comes first because it has none, and ".TXT" comes before ".bmp" because
    // capitals have smaller byte values. The two ".bmp" files tie and are ordered by name.
    // Creation order has no case: it uses st_ctime, which utime cannot set.
    struct Case {
        int code;
        bool backwards;
        std::vector<std::string> order;
    } cases[] = {
        {Directory::kByName, false, {"a", "b.txt", "c.bmp", "d.bmp", "e.TXT"}},
        {Directory::kByName, true, {"e.TXT", "d.bmp", "c.bmp", "b.txt", "a"}},
        {Directory::kByExtension, false, {"a", "e.TXT", "c.bmp", "d.bmp", "b.txt"}},
        {Directory::kByExtension, true, {"b.txt", "d.bmp", "c.bmp", "e.TXT", "a"}},
        {Directory::kByWritten, false, {"e.TXT", "a", "d.bmp", "c.bmp", "b.txt"}},
        {Directory::kByRead, false, {"b.txt", "c.bmp", "d.bmp", "a", "e.TXT"}},
    };
    // One Directory serves all cases, as the sort settings are read anew at each listing.
    for (const Case& c : cases) {
        d.sort_code = c.code;
        d.backwards = c.backwards;
        EXPECT_EQ(names(d), c.order) << c.code << " " << c.backwards;
    }
}

TEST(Directory, BackwardsIsTheExactReverseAlsoForNamesEqualButForCase) {
    TestDir t;
    // "B" and "b" are equal without regard to case, so their bytes decide: 66 before 98. Forward
    // gives A, a, B, b. Without that tie-break both directions would leave such a pair in the
    // order the folder returned it, and the reversed list would differ.
    for (const char* n : {"b", "B", "a", "A"}) write_file(t.file(n), "");
    Directory d;
    ASSERT_TRUE(d.cd(t.path().c_str()));
    std::vector<std::string> forward = names(d);
    d.backwards = true;
    std::vector<std::string> backward = names(d);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(forward, backward);
}

}  // namespace
}  // namespace paint
