// The desktop as a person uses it: a real qevo window on an X server of the test's own, driven with
// real pointer and key input, checked through screenshots and the files it leaves.
#include <gtest/gtest.h>

#include <FL/Fl.H>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "toolkit-dos/testing/XDriver.h"

namespace fs = std::filesystem;
namespace t = tkdos::testing;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A toolkit tree with a desktop folder of test entry files and the probe program in \deskapps\.
class QevoDesk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.ok());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("qevo_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        fs::remove_all(root);
        desk = root / "desktop";
        fs::create_directories(desk / "ICONS");
        fs::copy_file(fs::path(QIRAL_RUN) / "desktop" / "ICONS" / "Exec.xpm", desk / "ICONS" / "Exec.xpm");
        fs::create_directories(root / "deskapps" / "probe");
        // Copies: a link that leads out of the drive's root is not followed.
        fs::copy_file(TKDOS_PROBE, root / "deskapps" / "probe" / "probe");
        fs::create_symlink(QEVO_BIN, desk / "qevo");
        put(desk / "Alpha.dop", "Name=Alpha\nExec=probe alpha-probe\nTryExec=c:\\deskapps\\probe\\\nPath=c:\\work\\\n");
        put(desk / "Beta.dop", "Name=Beta\nExec=nothing-here\n");
        put(desk / "Gamma.dop", "Name=Gamma\nExec=nothing-here\n");
        put(desk / "qevo.cfg", "Alpha,300,200\nBeta,600,400\n");
        bg = Fl::get_color(140) >> 8;
    }
    void TearDown() override { fs::remove_all(root); }

    pid_t start() {
        pid_t pid = t::spawn({(desk / "qevo").string()}, {"DOS_DRIVES=C=" + root.string()}, desk.string());
        win = t::find_window("QEVO 1.0b");
        return pid;
    }
    t::Shot shot(const char* name) {
        fs::path png = root / name;
        EXPECT_TRUE(t::screenshot(png.string()));
        return t::read_shot(png.string());
    }
    // Screenshots until what they show meets cond (the program draws when it gets to it).
    template <typename Cond>
    t::Shot shot_until(const char* name, Cond cond) {
        t::Shot s;
        EXPECT_TRUE(t::until([&] {
            s = shot(name);
            return s.ok() && cond(s);
        })) << name;
        return s;
    }
    // Pixels of an 80x50 icon place that are not the plain desk colour.
    int drawn_at(const t::Shot& s, int x, int y) { return s.count_not(x, y, 80, 50, bg); }
    // The painted desk, with the icon that stands at (x, y): an empty place shows the desk colour (a window
    // not painted yet is black, which counts as drawn everywhere).
    t::Shot painted_with_icon_at(int x, int y) {
        return shot_until("painted.png",
                          [&](const t::Shot& s) { return drawn_at(s, 700, 600) == 0 && drawn_at(s, x, y) > 100; });
    }
    // The 80x50 place at (x, y) of now shows exactly what the place at (fx, fy) of before showed: an icon
    // moved there (a test on drawn pixels alone is met at once when the new place overlaps the old).
    // Only the top rows are compared where another icon may cover the rest.
    bool icon_moved(const t::Shot& before, int fx, int fy, const t::Shot& now, int x, int y, int rows = 50) {
        if (!before.ok() || !now.ok()) return false;
        for (int dy = 0; dy < rows; ++dy)
            for (int dx = 0; dx < 80; ++dx)
                if (before.px(fx + dx, fy + dy) != now.px(x + dx, y + dy)) return false;
        return true;
    }

    // Clicks Start and waits for the menu to pop up.
    // The click is low on the button, below where the menu opens: a pointer resting on the menu would
    // pick the item under it, depending on when the toolkit sees it there, and the keys would start from it.
    void open_start_menu() {
        int before = t::top_windows();
        t::click(win, 40, desk_h() + 8);
        t::wait_more_windows(before);
    }
    // Start > Exit through the keyboard of the popped-up menu.
    void exit_through_start_menu() {
        open_start_menu();
        t::run({"xdotool", "key", "Up", "Return"});
    }
    int desk_h() { return 1024 - 20; }

    t::PrivateDisplay x;
    fs::path root, desk;
    std::string win;
    unsigned bg = 0;
};

}  // namespace

TEST_F(QevoDesk, IconsAtSavedPlacesOthersOnGridDragIsSavedOnExit) {
    pid_t pid = start();
    ASSERT_FALSE(win.empty());
    t::Shot s = shot_until("start.png", [&](const t::Shot& s) {
        // Painted: the empty places show the desk colour, the three icons stand on it.
        return drawn_at(s, 20, 90) == 0 && drawn_at(s, 700, 600) == 0 && drawn_at(s, 300, 200) > 100 &&
               drawn_at(s, 600, 400) > 100 && drawn_at(s, 20, 20) > 100;
    });
    ASSERT_TRUE(s.ok());
    EXPECT_GT(drawn_at(s, 300, 200), 100);  // Alpha from qevo.cfg
    EXPECT_GT(drawn_at(s, 600, 400), 100);  // Beta from qevo.cfg
    EXPECT_GT(drawn_at(s, 20, 20), 100);    // Gamma: first grid place
    EXPECT_EQ(drawn_at(s, 20, 90), 0);      // the saved icons took no grid place
    EXPECT_EQ(drawn_at(s, 700, 600), 0);

    EXPECT_TRUE(t::drag(win, 340, 220, 540, 420, 4,  // Alpha by (200, 200)
                        [&] { return icon_moved(s, 300, 200, shot("moving.png"), 500, 400); }));
    s = shot_until("dragged.png",
                   [&](const t::Shot& s) { return drawn_at(s, 500, 400) > 100 && drawn_at(s, 300, 200) == 0; });
    EXPECT_GT(drawn_at(s, 500, 400), 100);
    EXPECT_EQ(drawn_at(s, 300, 200), 0);
    EXPECT_FALSE(fs::exists(desk / "doit.bat"));  // a drag never launches

    exit_through_start_menu();
    EXPECT_EQ(t::wait_exit(pid), 2);
    EXPECT_EQ(slurp(desk / "qevo.cfg"), "Alpha,500,400\nBeta,600,400\nGamma,20,20\n");
    EXPECT_FALSE(fs::exists(desk / "doit.bat"));
}

TEST_F(QevoDesk, DragIntoTopLeftCornerIsRefused) {
    pid_t pid = start();
    ASSERT_FALSE(win.empty());
    // Gamma: a first step to (40, 40) is taken, the next one to (2, 2) is refused.
    const t::Shot before = painted_with_icon_at(20, 20);
    t::press_and_move(win, 40, 40, 60, 60, 1);
    EXPECT_TRUE(t::until([&] { return icon_moved(before, 20, 20, shot("gamma.png"), 40, 40); }));
    t::move(win, 22, 22);  // refused: nothing changes on the screen, whether or not it comes before the release
    t::release();
    // Alpha's corner to (2, 5): accepted, released once the desk shows it there.
    // (Gamma at (40, 40) covers the lower rows of that place.)
    EXPECT_TRUE(
        t::drag(win, 322, 222, 24, 27, 1, [&] { return icon_moved(before, 300, 200, shot("alpha.png"), 2, 5, 30); }));
    exit_through_start_menu();
    EXPECT_EQ(t::wait_exit(pid), 2);
    std::string cfg = slurp(desk / "qevo.cfg");
    EXPECT_NE(cfg.find("Alpha,2,5\n"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("Gamma,40,40\n"), std::string::npos) << cfg;
}

TEST_F(QevoDesk, DoubleClickWritesDoitBatAndEndsWithZero) {
    pid_t pid = start();
    ASSERT_FALSE(win.empty());
    t::click(win, 340, 220, 2);
    EXPECT_EQ(t::wait_exit(pid), 0);
    EXPECT_EQ(slurp(desk / "doit.bat"),
              "c:\r\ncd \\work\r\n@echo Loading application...\r\n"
              "c:\\deskapps\\probe\\probe alpha-probe\r\nC:\r\ncd \\desktop\r\n");
    EXPECT_EQ(slurp(desk / "qevo.cfg"), "Alpha,300,200\nBeta,600,400\nGamma,20,20\n");
}

TEST_F(QevoDesk, ScreenModeFromStartMenuGoesThroughDoitBat) {
    pid_t pid = start();
    ASSERT_FALSE(win.empty());
    open_start_menu();
    // Settings... > Screen... > the fifth mode, " 800x600 - 32 bit".
    t::run({"xdotool", "key", "Down", "Right", "Down", "Down", "Right", "Down", "Down", "Down", "Down", "Return"});
    EXPECT_EQ(t::wait_exit(pid), 0);
    EXPECT_EQ(slurp(desk / "doit.bat"),
              "@echo Loading application...\r\ncall setscr.bat 800 600 8888\r\nC:\r\ncd \\desktop\r\n");
}

TEST_F(QevoDesk, CommandThatIsNoProgramRunsInPlaceAndDesktopStays) {
    pid_t pid = start();
    ASSERT_FALSE(win.empty());
    t::click(win, 640, 420);  // Beta: "nothing-here" is neither a file nor a batch command
    // The text screen hides the window; back on the graphics screen it shows again and reacts, and a
    // message box says that there is no such program.
    t::wait_window_destroyed(win);
    win = t::find_window("QEVO 1.0b");
    EXPECT_FALSE(win.empty());
    ASSERT_TRUE(t::wait_window_listed("\"Qevo\")"));
    t::run({"xdotool", "key", "Return"});
    EXPECT_FALSE(fs::exists(desk / "doit.bat"));
    exit_through_start_menu();
    EXPECT_EQ(t::wait_exit(pid), 2);
}

// The launcher plays the outer loop: the desktop hands a program over through doit.bat, the
// program runs in its start folder, and the desktop comes back afterwards until Start > Exit.
TEST_F(QevoDesk, LauncherRunsProgramFromDesktopAndReturnsToIt) {
    fs::create_directories(root / "work");
    fs::path out = root / "loop.txt";
    pid_t loop = t::spawn({"python3", QIRAL_LOOP, root.string()}, {}, root.string(), out.string());
    win = t::find_window("QEVO 1.0b");
    ASSERT_FALSE(win.empty());
    t::click(win, 340, 220);  // Alpha: the probe program
    std::string program = t::find_window("alpha-probe");
    ASSERT_FALSE(program.empty());
    t::key(program, "Escape");
    win = t::find_window("QEVO 1.0b");  // the desktop again
    ASSERT_FALSE(win.empty());
    exit_through_start_menu();
    EXPECT_EQ(t::wait_exit(loop), 0);
    std::string said = slurp(out);
    EXPECT_NE(said.find("Loading application..."), std::string::npos) << said;
    EXPECT_EQ(said.find("Bad command"), std::string::npos) << said;
    EXPECT_EQ(said.find("Invalid"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(desk / "doit.bat"));  // carried out once
}

TEST_F(QevoDesk, EscEndsWithZeroKeepingMovedIcons) {
    pid_t pid = start();
    ASSERT_FALSE(win.empty());
    const t::Shot before = painted_with_icon_at(300, 200);
    // Released once the desk shows the move: a release in the same batch as the moves is taken first, as a click.
    EXPECT_TRUE(t::drag(win, 340, 220, 440, 320, 4,
                        [&] { return icon_moved(before, 300, 200, shot("dragged.png"), 400, 300); }));
    t::key(win, "Escape");
    EXPECT_EQ(t::wait_exit(pid), 0);
    EXPECT_FALSE(fs::exists(desk / "doit.bat"));
    EXPECT_EQ(slurp(desk / "qevo.cfg"), "Alpha,400,300\nBeta,600,400\nGamma,20,20\n");
}

TEST_F(QevoDesk, ReadmeOpensTextWindowWithTheFile) {
    put(desk / "Readme.dop", "Name=Readme\nExec=readme\n");
    put(desk / "readme.txt", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW\nWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW\n");
    pid_t pid = start();
    ASSERT_FALSE(win.empty());
    int before = t::top_windows();
    t::click(win, 60, 110);  // Readme: second grid place (Gamma takes the first)
    EXPECT_TRUE(t::wait_more_windows(before));
    // The 620x460 text window: its text area holds dark text on the light field.
    auto text_px = [](const t::Shot& s) {
        int n = 0;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) n += s.px(x, y) == 0x000000;
        return n;
    };
    // Text, not a screen still black before anything is painted on it.
    t::Shot s = shot_until("readme.png", [&](const t::Shot& s) { return text_px(s) > 200 && text_px(s) < 100000; });
    ASSERT_TRUE(s.ok());
    EXPECT_GT(text_px(s), 200);
    t::key(win, "Escape");
    EXPECT_EQ(t::wait_exit(pid), 0);
}

TEST_F(QevoDesk, FolderIconHandsChosenTextFileToEditor) {
    fs::create_directories(root / "docs");
    put(root / "docs" / "note.txt", "text\n");
    fs::copy_file(TKDOS_PROBE, root / "deskapps" / "editor");  // stands in for the outside editor
    put(desk / "Files.dop", "Type=Directory\nName=Files\nTryExec=c:\\DOCS\\\n");
    pid_t pid = start();
    ASSERT_FALSE(win.empty());
    t::click(win, 60, 40);  // Files: the first grid place, before Gamma
    std::string chooser = t::find_window("Select ...");
    ASSERT_FALSE(chooser.empty());
    t::key(chooser, "End");        // after the folder the chooser shows in its name field
    t::type(chooser, "note.txt");  // the chooser opened in the icon's folder
    t::key(chooser, "Return");
    EXPECT_EQ(t::wait_exit(pid), 0);
    EXPECT_EQ(slurp(desk / "doit.bat"),
              "@echo Loading application...\r\nc:\\deskapps\\editor C:\\docs\\note.txt\r\nC:\r\ncd \\desktop\r\n");
}

// In the real tree no c:\deskapps\editor exists: an entry file chosen in a folder icon opens in the host's
// editor ($VISUAL here, a script that notes what it got), on the text screen, with the file's host path.
TEST_F(QevoDesk, FolderIconOpensAChosenEntryFileInTheHostsEditor) {
    put(root / "docs" / "x.dop", "Name=X\n");
    put(desk / "Files.dop", "Type=Directory\nName=Files\nTryExec=c:\\DOCS\\\n");
    const fs::path editor = root / "editor.sh", got = root / "editor.args";
    put(editor, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + got.string() + "'\n");
    fs::permissions(editor, fs::perms::owner_all);
    pid_t pid = t::spawn({(desk / "qevo").string()}, {"DOS_DRIVES=C=" + root.string(), "VISUAL=" + editor.string()},
                         desk.string());
    win = t::find_window("QEVO 1.0b");
    ASSERT_FALSE(win.empty());
    t::click(win, 60, 40);  // Files: the first grid place, before Gamma
    std::string chooser = t::find_window("Select ...");
    ASSERT_FALSE(chooser.empty());
    t::key(chooser, "End");
    t::type(chooser, "x.dop");
    t::key(chooser, "Return");
    EXPECT_TRUE(t::until([&] { return fs::exists(got); }));
    EXPECT_EQ(slurp(got), (root / "docs" / "x.dop").string() + "\n");
    win = t::find_window("QEVO 1.0b");  // back from the text screen
    ASSERT_FALSE(win.empty());
    EXPECT_FALSE(fs::exists(desk / "doit.bat"));
    exit_through_start_menu();
    EXPECT_EQ(t::wait_exit(pid), 2);
}

// Start > Settings > Keyboard > Germany loads the German layout ("keyb gr") for the display, which every
// program started later reads its keys through.
TEST_F(QevoDesk, KeyboardLayoutFromTheStartMenuIsTheDisplaysLayout) {
    pid_t pid = start();
    ASSERT_FALSE(win.empty());
    open_start_menu();
    t::run({"xdotool", "key", "Down", "Right", "Down", "Right", "Down", "Down", "Down", "Down", "Down", "Down", "Down",
            "Return"});
    auto layout = [] {
        std::istringstream in(t::capture({"setxkbmap", "-query"}));
        for (std::string key, value; in >> key >> value;)
            if (key == "layout:") return value;
        return std::string();
    };
    EXPECT_TRUE(t::until([&] { return layout() == "de"; })) << layout();
    win = t::find_window("QEVO 1.0b");
    ASSERT_FALSE(win.empty());
    t::move(win, 400, 400);  // off Start: the next click's move there must be a real move
    exit_through_start_menu();
    EXPECT_EQ(t::wait_exit(pid), 2);
}

// "Search program file" lists the programs of this system, host executables without a DOS extension, at
// once: the chooser in the desktop's folder shows more than its two folders.
TEST_F(QevoDesk, SearchProgramFileListsHostPrograms) {
    put(desk / "hostprog", "#!/bin/sh\n");
    fs::permissions(desk / "hostprog", fs::perms::owner_all);
    pid_t pid = start();
    ASSERT_FALSE(win.empty());
    open_start_menu();
    t::run({"xdotool", "key", "Down", "Down", "Return"});
    std::string chooser = t::find_window("Open ...");
    ASSERT_FALSE(chooser.empty());
    // The list's rows below "../" and "ICONS/" (its first rows) hold names.
    const std::string png = (root / "chooser.png").string();
    EXPECT_TRUE(t::until(
        [&] {
            const t::Shot s =
                t::run({"import", "-window", chooser, "PNG24:" + png}) == 0 ? t::read_shot(png) : t::Shot{};
            return s.ok() && s.count_not(14, 86, 250, 140, 0xFFFFFF) > 100;
        },
        20));
    t::key(chooser, "Escape");
    EXPECT_EQ(t::wait_exit(pid), 0);
}

// Network set-up: the adapter detection runs, the card menu is dismissed, and the driver the nic
// folder already holds is started, all on the text screen, and the desktop comes back.
TEST_F(QevoDesk, PacketDriverSetUpRunsBatchFilesAndComesBack) {
    fs::copy_file(QIRAL_LOOP, root / "qiral-loop");
    fs::path net = root / "deskapps" / "tcpipnet";
    put(net / "nic.bat", "@echo off\r\ntouch detected\r\n");
    put(net / "nic" / "start.bat", "@echo off\r\ntouch started\r\n");
    pid_t pid = start();
    ASSERT_FALSE(win.empty());
    open_start_menu();
    t::run({"xdotool", "key", "Down", "Right", "Right", "Return"});  // Settings > Internet > Load paket driver
    t::wait_window_listed("\"Qevo\")");    // the question box has the program's class, no title
    t::run({"xdotool", "key", "Return"});  // "Yes": determine the adapter
    ASSERT_TRUE(t::until([&] { return fs::exists(desk / "detected"); }));
    // The card menu: dismissed with a click beside it.
    std::string back = t::find_window("QEVO 1.0b");
    t::wait_more_windows(2);
    t::click(back, 900, 700);
    ASSERT_TRUE(t::until([&] { return fs::exists(net / "nic" / "started"); }));
    t::wait_window_destroyed(back);
    win = t::find_window("QEVO 1.0b");
    exit_through_start_menu();
    EXPECT_EQ(t::wait_exit(pid), 2);
    EXPECT_TRUE(fs::exists(desk / "qevo.cfg"));  // back in \desktop for the exit
}

// Icon pictures that declare huge sizes or colour counts, or are cut short, and a damaged wallpaper: the
// desk starts anyway, says once which pictures it left out, and every icon is still there.
TEST_F(QevoDesk, DamagedPicturesAreSaidOnceAndTheDeskStarts) {
    const std::vector<std::string> bad = {"xpm-huge.xpm",  "xpm-colors.xpm", "xpm-cpp0.xpm",
                                          "xpm-cpp99.xpm", "xpm-cut.xpm",    "xpm-neg.xpm"};
    for (size_t i = 0; i < bad.size(); ++i) {
        fs::copy_file(fs::path(BAD_PICTURES) / bad[i], desk / "ICONS" / bad[i]);
        put(desk / ("Bad" + std::to_string(i) + ".dop"),
            "Name=Bad" + std::to_string(i) + "\nExec=nothing-here\nIcon=ICONS\\" + bad[i] + "\n");
    }
    fs::copy_file(fs::path(BAD_PICTURES) / "png-2g.png", desk / "wallimg.png");
    pid_t pid = start();
    ASSERT_FALSE(win.empty());
    // The message: the one untitled window smaller than the screen.
    auto message_box = [] {
        const std::vector<std::string> boxes = t::untitled_windows();
        return boxes.empty() ? std::string() : boxes.front();
    };
    std::string box;
    ASSERT_TRUE(t::until([&] { return !(box = message_box()).empty(); }));
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0);
    t::key(box, "Return");
    ASSERT_TRUE(t::until([&] { return message_box().empty(); }));
    t::Shot s = shot_until("desk.png", [&](const t::Shot& s) {
        for (int i = 0; i < 6; ++i)
            if (drawn_at(s, 20, 20 + 70 * i) == 0) return false;
        return drawn_at(s, 700, 600) == 0;  // painted: an empty place shows the desk colour
    });
    for (int i = 0; i < 6; ++i) EXPECT_GT(drawn_at(s, 20, 20 + 70 * i), 0) << bad[i];  // labels, no pictures
    exit_through_start_menu();
    EXPECT_EQ(t::wait_exit(pid), 2);
    const std::string cfg = slurp(desk / "qevo.cfg");
    for (int i = 0; i < 6; ++i) EXPECT_NE(cfg.find("Bad" + std::to_string(i) + ",20,"), std::string::npos) << cfg;
}
