#include "toolkit-dos/DosPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/DosFs.h"

namespace fs = std::filesystem;

TEST(TkdosPath, RelativeToCurrentFolder) {
    struct Case {
        const char* path;
        const char* want;
        bool changed;
    };
    const Case cases[] = {
        {"c:/work/a/b.txt", "a/b.txt", true},
        {"c:\\work\\a\\b.txt", "a\\b.txt", true},
        {"c:/work", ".", true},
        {"C:/WORK/", ".", true},
        {"d:/work/a.txt", "d:/work/a.txt", false},
        {"c:/workshop/x", "../workshop/x", true},
        {"c:/other/y", "../other/y", true},
        {"a/b.txt", "a/b.txt", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        bool changed = !c.changed;
        EXPECT_EQ(tkdos::relative_path(c.path, "C:/work", &changed), c.want) << c.path;
        EXPECT_EQ(changed, c.changed) << c.path;
    }
    EXPECT_EQ(tkdos::relative_path("c:/work/a/b.txt", "C:\\work\\sub"), "../a/b.txt");
}

TEST(TkdosPath, AbsoluteFromCurrentFolder) {
    struct Case {
        const char* path;
        const char* cwd;
        const char* want;
        bool changed;
    };
    const Case cases[] = {
        {"x.txt", "C:\\work\\", "C:/work/x.txt", true},
        {"./x.txt", "C:/work", "C:/work/x.txt", true},
        {".\\.\\x.txt", "C:/work", "C:/work/x.txt", true},
        {"../x.txt", "C:/work/sub", "C:/work/x.txt", true},
        {"..\\..\\..\\x.txt", "C:/work/sub", "C:/x.txt", true},
        {".", "C:/work", "C:/work", true},
        {"d:x", "C:/work", "d:x", false},
        {"\\tools\\a", "C:/work", "\\tools\\a", false},
        {"|pipe", "C:/work", "|pipe", false},
        {"/etc", "C:/work", "/etc", false},
    };
    for (const Case& c : cases) {
        bool changed = !c.changed;
        EXPECT_EQ(tkdos::absolute_path(c.path, c.cwd, &changed), c.want) << c.path;
        EXPECT_EQ(changed, c.changed) << c.path;
    }
}

TEST(TkdosPath, IsDirOnMappedDrive) {
    fs::path root = fs::temp_directory_path() / ("tkdos_isdir_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Work");
    { std::ofstream(root / "Work" / "Note.TXT") << "x"; }
    platform::dos::MapDrive('C', root.string());
    struct Case {
        const char* path;
        int want;
    };
    const Case cases[] = {
        {"c:", 1},
        {"c:\\", 1},
        {"C:/", 1},
        {"c:\\work\\", 1},
        {"c:/WORK", 1},
        {"c:\\work\\note.txt", 0},
        {"c:\\work\\new.txt", 0},  // a name being typed for saving is no folder
        {"q:\\", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(tkdos::filename_isdir(c.path), c.want) << c.path;
    EXPECT_EQ(tkdos::filename_isdir_quick("c:\\nothing\\"), 1);
    EXPECT_EQ(tkdos::filename_isdir_quick("c:\\work\\note.txt"), 0);
    platform::dos::UnmapAllDrives();
    fs::remove_all(root);
}

TEST(TkdosPath, TypedDosPathsAreTakenFromTheChoosersAnswer) {
    struct Case {
        const char* chosen;
        const char* typed;
    } cases[] = {
        {"/home/u/C:\\docs\\pic.png", "C:\\docs\\pic.png"},
        {"/home/u/c:/docs/pic.png", "c:/docs/pic.png"},
        {"/home/u/\\docs\\a.tvk", "\\docs\\a.tvk"},
        {"C:\\x", "C:\\x"},
        {"/home/u/pic.png", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(tkdos::typed_dos_path(c.chosen), c.typed) << c.chosen;
}

TEST(TkdosPath, DosFileNamesGoThroughTheDriveMap) {
    fs::path root = fs::temp_directory_path() / ("tkdos_host_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Docs");
    { std::ofstream(root / "Docs" / "Pic.PNG") << "x"; }
    platform::dos::UnmapAllDrives();
    setenv("DOS_DRIVES", ("C=" + root.string()).c_str(), 1);
    EXPECT_EQ(tkdos::host_file_name("C:\\docs\\pic.png"), (root / "Docs" / "Pic.PNG").string());
    EXPECT_EQ(tkdos::host_file_name("c:/DOCS/new.png"), (root / "Docs" / "new.png").string());
    EXPECT_EQ(tkdos::host_file_name("relative/pic.png"), "relative/pic.png");  // a host name as it is
    EXPECT_EQ(tkdos::host_file_name("q:\\x.png"), "q:\\x.png");                // no such drive: as given
    unsetenv("DOS_DRIVES");
    platform::dos::UnmapAllDrives();
    fs::remove_all(root);
}

TEST(TkdosPath, DriveListFollowsLastDrive) {
    EXPECT_EQ(tkdos::drive_list("f").size(), 6u);
    EXPECT_EQ(tkdos::drive_list("f").back(), "F:/");
    EXPECT_EQ(tkdos::drive_list(nullptr).size(), 26u);
    EXPECT_EQ(tkdos::drive_list("").size(), 26u);
    EXPECT_EQ(tkdos::drive_list("Cxyz").back(), "C:/");
    setenv("LASTDRIVE", "f", 1);
    Fl_File_Browser b(0, 0, 100, 100);
    EXPECT_EQ(b.load(""), 6);
    ASSERT_EQ(b.size(), 6);
    EXPECT_STREQ(b.text(1), "A:/");
    EXPECT_STREQ(b.text(6), "F:/");
    unsetenv("LASTDRIVE");
}
