/*
 * Checks the path text that prefs_file builds, then writes and reads a real store through
 * open_prefs under a scratch HOME. The second test sets HOME in the process environment and maps
 * drive C for its last step, so its steps depend on their order.
 */
#include "toolkit-dos/Prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/DosFs.h"

namespace fs = std::filesystem;

// A null and an empty home both give the system folder; "C:/" shows that a HOME ending in a slash
// gets no second one.
TEST(TkdosPrefs, FileUnderHomeConfigOrSystemFolder) {
    struct Case {
        tkdos::PrefsRoot root;
        const char* home;
        const char* want;
    };
    const Case cases[] = {
        {tkdos::PrefsRoot::User, "C:/USR", "C:/USR/CONFIG/tobrelin/korvadine.prefs"},
        {tkdos::PrefsRoot::User, "C:/", "C:/CONFIG/tobrelin/korvadine.prefs"},
        {tkdos::PrefsRoot::User, nullptr, "/etc/fltk/tobrelin/korvadine.prefs"},
        {tkdos::PrefsRoot::User, "", "/etc/fltk/tobrelin/korvadine.prefs"},
        {tkdos::PrefsRoot::System, "C:/USR", "/etc/fltk/tobrelin/korvadine.prefs"},
        {tkdos::PrefsRoot::User, "/home/ann", "/home/ann/CONFIG/tobrelin/korvadine.prefs"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tkdos::prefs_file(c.root, "tobrelin", "korvadine", c.home), c.want) << (c.home ? c.home : "(unset)");
}

TEST(TkdosPrefs, StoreWritesItsFileThere) {
    fs::path home = fs::temp_directory_path() / ("tkdos_prefs_" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    setenv("HOME", (home.string() + "/").c_str(), 1);
    {
        Fl_Preferences p = tkdos::open_prefs(tkdos::PrefsRoot::User, "tobrelin", "korvadine");
        p.set("version", 7);
        p.flush();
    }
    fs::path file = home / "CONFIG" / "tobrelin" / "korvadine.prefs";
    ASSERT_TRUE(fs::exists(file));
    {
        // A second store object has to read the file again; its default is 0, so the 7 can only
        // come from what the first one wrote.
        Fl_Preferences p = tkdos::open_prefs(tkdos::PrefsRoot::User, "tobrelin", "korvadine");
        int v = 0;
        p.get("version", v, 0);
        EXPECT_EQ(v, 7);
    }
    EXPECT_FALSE(fs::exists(home / ".fltk"));
    // A HOME on a DOS drive goes through the drive map.
    fs::create_directories(home / "Usr");
    platform::dos::MapDrive('C', home.string());
    setenv("HOME", "C:/USR", 1);
    // With C mapped to the scratch folder, "C:/USR" has to find the folder created as "Usr".
    EXPECT_EQ(fs::path(tkdos::prefs_host_folder(tkdos::PrefsRoot::User, "v")).lexically_normal(),
              (home / "Usr" / "CONFIG" / "v").lexically_normal());
    platform::dos::UnmapAllDrives();
    fs::remove_all(home);
}
