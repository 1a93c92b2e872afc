#include "shell/programs/filer/FilerPanel.h"

#include <gtest/gtest.h>

#include "platform/TestDrive.h"

namespace kemra {
namespace {

std::vector<std::string> Names(const std::vector<TPanelRow>& rows) {
    std::vector<std::string> v;
    for (const TPanelRow& r : rows) v.push_back(r.Name + (r.Kind == rkFolder ? "/" : ""));
    return v;
}

TEST(FilerPanel, RootHasNoUpRowAndBelowItFoldersComeFirstEachByName) {
    platform::testing::ScratchDrive c;
    c.write("b.txt", "12345");
    c.write("A.TXT", "");
    c.mkdir("zeta");
    c.mkdir("Alpha");
    c.write(".hidden", "x");
    c.write("Alpha/inner.txt", "");
    EXPECT_EQ(Names(ReadFolderRows("C:", 100)), (std::vector<std::string>{"Alpha/", "zeta/", "A.TXT", "b.txt"}));
    const auto rows = ReadFolderRows("C:\\ALPHA", 100);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Kind, rkUp);
    EXPECT_EQ(rows[0].Name, "..");
    EXPECT_EQ(ReadFolderRows("C:", 100)[3].Size, 5);
    // A folder that cannot be read keeps its way up; the rows never pass the list's limit.
    EXPECT_EQ(Names(ReadFolderRows("C:\\MISSING", 100)), (std::vector<std::string>{".."}));
    EXPECT_EQ(ReadFolderRows("C:", 3).size(), 2u);
}

TEST(FilerPanel, PathsDown) {
    struct Case {
        const char *path, *last;
    } cases[] = {{"C:\\A\\B", "B"}, {"C:\\A", "A"}, {"C:", ""}};
    for (const Case& k : cases) {
        EXPECT_EQ(LastFolderName(k.path), k.last) << k.path;
    }
    EXPECT_EQ(JoinPath("C:", "X"), "C:\\X");
    EXPECT_EQ(JoinPath("C:\\A", "X"), "C:\\A\\X");
}

}  // namespace
}  // namespace kemra
