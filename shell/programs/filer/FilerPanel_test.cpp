#include "shell/programs/filer/FilerPanel.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

TEST(FilerPanel, PathsUpAndDown) {
    struct Case {
        const char *path, *parent, *last;
    } cases[] = {{"C:\\A\\B", "C:\\A", "B"}, {"C:\\A", "C:", "A"}, {"C:", "C:", ""}};
    for (const Case& k : cases) {
        EXPECT_EQ(ParentFolder(k.path), k.parent) << k.path;
        EXPECT_EQ(LastFolderName(k.path), k.last) << k.path;
    }
    EXPECT_EQ(JoinPath("C:", "X"), "C:\\X");
    EXPECT_EQ(JoinPath("C:\\A", "X"), "C:\\A\\X");
}

TEST(FilerPanel, DrivesAreOfferedByKind) {
    platform::testing::ScratchDrive c;
    platform::dos::MapDrive('A', c.root());
    platform::dos::MapDrive('E', c.root());
    setenv("KEMRA_REMOVABLE", "A", 1);
    setenv("KEMRA_CDROM", "E", 1);
    const auto drives = DriveEntries();
    unsetenv("KEMRA_REMOVABLE");
    unsetenv("KEMRA_CDROM");
    // E: answers as a fixed drive and is listed as a CD-ROM drive too: it is offered twice.
    ASSERT_EQ(drives.size(), 4u);
    EXPECT_EQ(drives[0].Caption, "A:");
    EXPECT_EQ(drives[0].Kind, dkFloppy);
    EXPECT_EQ(drives[1].Caption.substr(0, 3), "C: ");
    EXPECT_EQ(drives[1].Kind, dkFixed);
    EXPECT_EQ(drives[3].Caption, "E:");
    EXPECT_EQ(drives[3].Kind, dkCdrom);
}

}  // namespace
}  // namespace kemra
