/*
 * Checks the path rules on text alone, then against a real folder tree mapped as drive C, and last
 * through the toolkit's own chooser and browser. The drive map and the environment belong to the
 * whole process, so tests that change them restore them at the end. Folders on disk are made in
 * mixed letter case and asked for in another, which exercises the lookup without regard to case.
 */
#include "toolkit-dos/DosPath.h"

#include <FL/Fl_File_Chooser.H>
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
        // Preset to the opposite of what is expected, so the check fails if the function does not
        // write it.
        bool changed = !c.changed;
        EXPECT_EQ(tkdos::relative_path(c.path, "C:/work", &changed), c.want) << c.path;
        EXPECT_EQ(changed, c.changed) << c.path;
    }
    // Also covers a call without the changed argument: the common part is work, sub costs one
    // "../", and a/b.txt follows.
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
    // The process number keeps runs at the same time out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("tkdos_isdir_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Work");
    { std::ofstream(root / "Work" / "Note.TXT") << "x"; }
    // Mapping a drive directly leaves the map non-empty, so use_drive_map does not read the
    // environment in this test.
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
    // No such folder exists; the trailing separator alone gives the 1.
    EXPECT_EQ(tkdos::filename_isdir_quick("c:\\nothing\\"), 1);
    EXPECT_EQ(tkdos::filename_isdir_quick("c:\\work\\note.txt"), 0);
    // The map has to be empty again for a later test that sets DOS_DRIVES, since the variable is
    // ignored while any drive is mapped.
    platform::dos::UnmapAllDrives();
    fs::remove_all(root);
}

TEST(TkdosPath, DosFileNamesGoThroughTheDriveMap) {
    fs::path root = fs::temp_directory_path() / ("tkdos_host_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Docs");
    { std::ofstream(root / "Docs" / "Pic.PNG") << "x"; }
    // Emptied before the variable is set, so that the first DOS name below makes use_drive_map
    // read it.
    platform::dos::UnmapAllDrives();
    setenv("DOS_DRIVES", ("C=" + root.string()).c_str(), 1);
    EXPECT_EQ(tkdos::host_file_name("C:\\docs\\pic.png"), (root / "Docs" / "Pic.PNG").string());
    // The file does not exist yet: the folder is found as Docs on disk, while the last name keeps
    // the letters it was typed in.
    EXPECT_EQ(tkdos::host_file_name("c:/DOCS/new.png"), (root / "Docs" / "new.png").string());
    EXPECT_EQ(tkdos::host_file_name("relative/pic.png"), "relative/pic.png");  // a host name as it is
    EXPECT_EQ(tkdos::host_file_name("q:\\x.png"), "q:\\x.png");                // no such drive: as given
    unsetenv("DOS_DRIVES");
    platform::dos::UnmapAllDrives();
    fs::remove_all(root);
}

TEST(TkdosPath, TheToolkitsChooserListsADosFolderWrittenWithBackslashes) {
    fs::path root = fs::temp_directory_path() / ("tkdos_chooser_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Docs" / "Sub");
    { std::ofstream(root / "Docs" / "Pic.PNG") << "x"; }
    platform::dos::UnmapAllDrives();
    setenv("DOS_DRIVES", ("C=" + root.string()).c_str(), 1);
    Fl_File_Chooser chooser(".", "*", Fl_File_Chooser::SINGLE, "Open");
    // The folder is not rewritten to its spelling on disk: slashes are turned, letters stay as
    // given, so docs and DOCS both come back as typed.
    chooser.directory("c:\\docs");
    EXPECT_STREQ(chooser.directory(), "c:/docs");
    // A full name given as the value moves the chooser to its folder as well, here with other
    // letters than the folder set before.
    chooser.value("C:\\DOCS\\Pic.PNG");
    EXPECT_STREQ(chooser.directory(), "C:/DOCS");
    EXPECT_STREQ(chooser.value(), "C:/DOCS/Pic.PNG");
    // The drive's root keeps listing after a rescan.
    chooser.directory("C:\\");
    // rfind with position 0 tests for a beginning, so "C:" and "C:/" both pass.
    EXPECT_TRUE(std::string(chooser.directory()).rfind("C:", 0) == 0);
    unsetenv("DOS_DRIVES");
    platform::dos::UnmapAllDrives();
    fs::remove_all(root);
}

TEST(TkdosPath, DriveListFollowsLastDrive) {
    EXPECT_EQ(tkdos::drive_list("f").size(), 6u);
    EXPECT_EQ(tkdos::drive_list("f").back(), "F:/");
    EXPECT_EQ(tkdos::drive_list(nullptr).size(), 26u);
    EXPECT_EQ(tkdos::drive_list("").size(), 26u);
    // Only the first letter counts; the rest of the value is ignored.
    EXPECT_EQ(tkdos::drive_list("Cxyz").back(), "C:/");
    setenv("LASTDRIVE", "f", 1);
    Fl_File_Browser b(0, 0, 100, 100);
    EXPECT_EQ(b.load(""), 6);
    ASSERT_EQ(b.size(), 6);
    EXPECT_STREQ(b.text(1), "A:/");
    EXPECT_STREQ(b.text(6), "F:/");
    unsetenv("LASTDRIVE");
}

TEST(TkdosPath, FoldersTheChooserIsToldToShow) {
    struct Case {
        const char* folder;
        const char* want;
    };
    // "C:" stays as it is, while "C:/.." gives "C:/": the root's separator is put back only where
    // a trailing "/.." or "/." was cut. "d:x" counts as absolute and is not joined to /work.
    const Case cases[] = {
        {"c:\\docs\\", "c:/docs"},
        {"C:/", "C:/"},
        {"C:", "C:"},
        {"C:\\DOCS\\..", "C:/"},
        {"C:/..", "C:/"},
        {"c:/docs/.", "c:/docs"},
        {"sub", "/work/sub"},
        {"sub/..", "/work"},
        {"/a/..", "/"},
        {".", "/work"},
        {"d:x", "d:x"},
    };
    for (const Case& c : cases) EXPECT_EQ(tkdos::chooser_folder(c.folder, "/work"), c.want) << c.folder;
    EXPECT_TRUE(tkdos::same_folder("c:\\Docs\\", "C:/DOCS"));
    // Trailing separators are trimmed from both, so each side is compared as "C:".
    EXPECT_TRUE(tkdos::same_folder("C:", "C:/"));
    EXPECT_FALSE(tkdos::same_folder("C:/DOCS", "D:/DOCS"));
    for (const char* rooted : {"C", "c:", "C:\\x", "/x", "\\x"}) EXPECT_TRUE(tkdos::typed_name_is_rooted(rooted));
    // "docs\a" begins with a letter, but its second character is no colon, so it is put after the
    // current folder.
    for (const char* relative : {"", "my picture.png", "docs\\a"}) EXPECT_FALSE(tkdos::typed_name_is_rooted(relative));
}

TEST(TkdosPath, CompletionIgnoresLetterCase) {
    // The order matters: line is the position of the first match counted from 1, and the text
    // takes its letters from that entry.
    const std::vector<std::string_view> names = {"../", "Sub/", "README.TXT", "READ.ME", "ZETA.TXT"};
    struct Case {
        const char* typed;
        int line;
        const char* text;
    };
    const Case cases[] = {
        {"re", 3, "READ"},           // the start both READ files share, in their letters
        {"readm", 3, "README.TXT"},  // one file left
        {"su", 2, "Sub"},            // a folder without its "/"
        {"zeta.txt", 5, "ZETA.TXT"},
        {"q", 0, ""},
    };
    for (const Case& c : cases) {
        const tkdos::Completion got = tkdos::complete_name(c.typed, names);
        EXPECT_EQ(got.line, c.line) << c.typed;
        EXPECT_EQ(got.text, c.text) << c.typed;
    }
}
