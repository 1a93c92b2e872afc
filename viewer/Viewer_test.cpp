// vimora as a real program on a private X server: pictures made here, real clicks and keys,
// screenshots of its window checked for where the picture is and how big.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit-dos/testing/XDriver.h"

namespace tt = tkdos::testing;

namespace {

constexpr unsigned kRed = 0xD03020, kBlue = 0x2040C0, kWhite = 0xFFFFFF;

// A binary PPM: red, with a blue 10x10 square in the top left corner.
void write_ppm(const std::string& path, int w, int h) {
    std::ofstream f(path, std::ios::binary);
    f << "P6\n" << w << " " << h << "\n255\n";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned c = (x < 10 && y < 10) ? kBlue : kRed;
            const char px[3] = {char(c >> 16), char((c >> 8) & 0xFF), char(c & 0xFF)};
            f.write(px, 3);
        }
}

class Vimora : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display_.ok());
        dir_ = std::string(::testing::TempDir()) + "vimora-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::system(("rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "'").c_str());
        small_ = dir_ + "/my picture.ppm";  // a blank in the name
        write_ppm(small_, 100, 80);
        write_ppm(dir_ + "/wide.ppm", 800, 300);
        tt::run({"convert", dir_ + "/wide.ppm", dir_ + "/wide.png"});
        tt::run({"convert", small_, dir_ + "/my picture.png"});
        std::ofstream(dir_ + "/broken.png") << "\x89PNG\r\n\x1a\nnot really";
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    void start(const std::vector<std::string>& args, const std::string& title) {
        std::vector<std::string> argv = {VIMORA_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_ = tt::spawn(argv, {}, dir_);
        win_ = tt::find_window(title);
        ASSERT_FALSE(win_.empty());
    }
    static std::string title(const std::string& file, const char* zoom) {
        return "Vimora Image Viewer --- Showing: " + file + " --- Zoom: " + zoom;
    }
    std::string window_title() {
        std::string t = tt::capture({"xdotool", "getwindowname", win_});
        if (!t.empty() && t.back() == '\n') t.pop_back();
        return t;
    }
    // Waits for the title (the last thing a show sets), then for a settled screenshot.
    tt::Shot shot_when_titled(const std::string& want) {
        EXPECT_TRUE(titled(want)) << want;
        tt::Shot last, settled;
        EXPECT_TRUE(tt::until([&] {
            tt::run({"import", "-window", win_, "PNG24:" + dir_ + "/shot.png"});
            tt::Shot s = tt::read_shot(dir_ + "/shot.png");
            // Settled, and drawn: the menu bar is grey, not the black of a window not yet painted.
            const bool done = s.ok() && last.ok() && s.rgb == last.rgb && s.px(300, 5) != 0;
            last = s;
            if (done) settled = s;
            return done;
        })) << want;
        return settled;
    }
    bool titled(const std::string& want) {
        return tt::until([&] { return window_title() == want; });
    }
    // A move to where the pointer already is never reports back: a repeated click only clicks.
    void click(int x, int y) {
        if (x == last_x_ && y == last_y_) tt::run({"xdotool", "click", "1"});
        else tt::click(win_, x, y);
        last_x_ = x;
        last_y_ = y;
    }
    void zoom_in() { click(75, 12); }
    void zoom_out() { click(142, 12); }
    // An item of the File menu by its underlined letter.
    void file_menu(const char* letter) {
        tt::run({"xdotool", "windowfocus", "--sync", win_});
        const int before = tt::top_windows();
        tt::run({"xdotool", "key", "--clearmodifiers", "alt+f"});
        EXPECT_TRUE(tt::wait_more_windows(before)) << "the File menu opens";
        tt::run({"xdotool", "key", letter});
    }
    // Untitled windows other than the root: the message boxes.
    static std::vector<std::string> message_boxes() { return tt::untitled_windows(); }
    static std::string wait_message_box() {
        std::vector<std::string> boxes;
        EXPECT_TRUE(tt::until([&] { return !(boxes = message_boxes()).empty(); })) << "a message box";
        return boxes.empty() ? std::string() : boxes.front();
    }
    static bool wait_no_message_box() {
        return tt::until([] { return message_boxes().empty(); });
    }
    static int count_not_white(const tt::Shot& s, int x, int y, int w, int h) {
        return s.count_not(x, y, w, h, kWhite);
    }

    tt::PrivateDisplay display_;
    std::string dir_, small_, win_;
    pid_t pid_ = -1;
    int last_x_ = -1, last_y_ = -1;
};

TEST_F(Vimora, SmallPictureIsCentredAndZoomsInTenths) {
    start({small_}, title(small_, "100"));
    tt::Shot s = shot_when_titled(title(small_, "100"));
    EXPECT_EQ(s.px(250, 203), kBlue);
    EXPECT_EQ(s.px(349, 282), kRed);
    EXPECT_EQ(s.px(249, 203), kWhite);
    EXPECT_EQ(s.px(350, 283), kWhite);
    EXPECT_EQ(count_not_white(s, 0, 26, 600, 434), 100 * 80);

    const char* up[] = {"110", "120", "130"};
    for (const char* z : up) {  // one step at a time: each click lands before the next
        zoom_in();
        ASSERT_TRUE(titled(title(small_, z)));
    }
    s = shot_when_titled(title(small_, "130"));
    // 130x104 centred: x (600 - 130) / 2, y 26 + (434 - 104) / 2.
    EXPECT_EQ(s.px(235, 191), kBlue);
    EXPECT_EQ(s.px(364, 294), kRed);
    EXPECT_EQ(s.px(365, 295), kWhite);
    EXPECT_EQ(count_not_white(s, 0, 26, 600, 434), 130 * 104);

    file_menu("z");
    s = shot_when_titled(title(small_, "100"));
    EXPECT_EQ(count_not_white(s, 0, 26, 600, 434), 100 * 80);

    // Nine steps down reach a tenth; further steps would leave nothing and are refused.
    const char* down[] = {" 90", " 80", " 70", " 60", " 50", " 40", " 30", " 20", " 10"};
    for (const char* z : down) {
        zoom_out();
        ASSERT_TRUE(titled(title(small_, z)));
    }
    s = shot_when_titled(title(small_, " 10"));
    const int shown = count_not_white(s, 0, 26, 600, 434);
    EXPECT_GE(shown, 9 * 7);
    EXPECT_LE(shown, 10 * 8);
    EXPECT_NE(s.px(298, 242), kWhite);
    for (int i = 0; i < 3; ++i) zoom_out();
    zoom_in();  // from the kept tenth, one step up is a fifth
    s = shot_when_titled(title(small_, " 20"));
    EXPECT_EQ(count_not_white(s, 0, 26, 600, 434), 19 * 15);  // the single-precision fifth is a hair under 0.2

    tt::run({"xdotool", "windowfocus", "--sync", win_});
    tt::run({"xdotool", "key", "Escape"});
    EXPECT_EQ(tt::wait_exit(pid_), 0);
    pid_ = -1;
}

TEST_F(Vimora, WidePictureScrollsAndOpenShowsTheNextAt100) {
    const std::string wide = dir_ + "/wide.png";
    start({wide}, title(wide, "100"));
    tt::Shot s = shot_when_titled(title(wide, "100"));
    EXPECT_EQ(s.px(0, 26), kBlue);  // at the corner, not centred
    EXPECT_EQ(s.px(300, 200), kRed);
    // The horizontal scroll bar takes the bottom of the area.
    EXPECT_NE(s.px(300, 455), kRed);
    EXPECT_NE(s.px(300, 455), kWhite);

    // A click in the scroll bar's trough pages to the right: the blue corner leaves the view.
    click(570, 452);
    EXPECT_TRUE(tt::until([&] {
        s = shot_when_titled(title(wide, "100"));
        return s.px(0, 26) == kRed;
    }));
    EXPECT_EQ(s.count_not(0, 26, 584, 300, kRed), 0);
    EXPECT_EQ(s.count_not(0, 326, 584, 118, kWhite), 0);  // below the picture: the white area

    click(204, 12);  // About: a message box, closed with Return
    tt::key(wait_message_box(), "Return");
    EXPECT_TRUE(wait_no_message_box());

    zoom_in();
    shot_when_titled(title(wide, "110"));
    file_menu("o");
    std::string chooser = tt::find_window("Open ...");
    ASSERT_FALSE(chooser.empty());
    tt::run({"xdotool", "windowfocus", "--sync", chooser});
    // The chooser starts in the working folder with its name field selected; a typed name is
    // completed from that folder, and the answer comes back as an absolute path.
    tt::run({"xdotool", "type", "--delay", "5", "my picture.png"});
    tt::run({"xdotool", "key", "Return"});
    const std::string png = dir_ + "/my picture.png";
    s = shot_when_titled(title(png, "100"));
    EXPECT_EQ(s.px(250, 203), kBlue);
    EXPECT_EQ(count_not_white(s, 0, 26, 600, 434), 100 * 80);

    file_menu("x");
    EXPECT_EQ(tt::wait_exit(pid_), 0);
    pid_ = -1;
}

TEST_F(Vimora, UnreadablePicturesAreReportedAndNothingShown) {
    const std::string cases[] = {dir_ + "/broken.png", dir_ + "/missing file.png"};
    for (const std::string& file : cases) {
        pid_ = tt::spawn({VIMORA_PATH, file}, {}, dir_);
        std::string box = wait_message_box();
        win_ = tt::find_window("Vimora");
        EXPECT_FALSE(win_.empty()) << file;
        tt::key(box, "Return");
        EXPECT_TRUE(wait_no_message_box()) << file;
        tt::run({"import", "-window", win_, "PNG24:" + dir_ + "/shot.png"});
        tt::Shot s = tt::read_shot(dir_ + "/shot.png");
        ASSERT_TRUE(s.ok());
        EXPECT_EQ(count_not_white(s, 0, 26, 600, 434), 0) << file;
        EXPECT_EQ(window_title(), "Vimora");
        // No picture: a zoom reads the file again and says again that it cannot; nothing is shown.
        zoom_in();
        tt::key(wait_message_box(), "Return");
        EXPECT_TRUE(wait_no_message_box()) << file;
        EXPECT_EQ(window_title(), "Vimora");
        tt::key(win_, "Escape");
        EXPECT_EQ(tt::wait_exit(pid_), 0) << file;
        pid_ = -1;
        // The next window opens where this one was: the pointer leaves, so the next click moves.
        tt::run({"xdotool", "mousemove", "--sync", "1000", "1000"});
        last_x_ = last_y_ = -1;
    }
}

// Damaged pictures (cut short, huge sizes, bad counts, LZW garbage): each gives its message, or is shown
// when it can be read after all (as the sound pictures of every format are), and the viewer lives on.
TEST_F(Vimora, DamagedPicturesGiveAMessageAndTheViewerLives) {
    const std::set<std::string> readable = {"bmp-bitfields.bmp", "bmp-rle4-junk.bmp", "bmp-rle8-junk.bmp",
                                            "pnm-maxbig.pgm"};
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(BAD_PICTURES)) files.push_back(e.path().string());
    ASSERT_GE(files.size(), 40u);
    // Sound pictures of every format beside them are shown.
    std::set<std::string> sound;
    for (const auto& e : std::filesystem::directory_iterator(GOOD_PICTURES)) {
        files.push_back(e.path().string());
        sound.insert(e.path().string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        const std::string name = std::filesystem::path(file).filename().string();
        pid_ = tt::spawn({VIMORA_PATH, file}, {}, dir_);
        if (readable.count(name) || sound.count(file)) {
            win_ = tt::find_window(title(file, "100"));
            ASSERT_FALSE(win_.empty()) << name;
        } else {
            std::vector<std::string> boxes;
            const bool shown = tt::until([&] { return !(boxes = message_boxes()).empty(); });
            ASSERT_TRUE(shown) << name << ": no message (exit status " << waitpid(pid_, nullptr, WNOHANG) << ")";
            win_ = tt::find_window("Vimora");
            ASSERT_FALSE(win_.empty()) << name;
            tt::key(boxes.front(), "Return");
            ASSERT_TRUE(tt::until([&] { return message_boxes().empty(); })) << name;
        }
        ASSERT_EQ(waitpid(pid_, nullptr, WNOHANG), 0) << name << " ended the viewer";
        tt::key(win_, "Escape");
        EXPECT_EQ(tt::wait_exit(pid_), 0) << name;
        pid_ = -1;
    }
}

TEST_F(Vimora, ADosPathAsTheDesktopHandsItOverIsFoundThroughTheDriveMap) {
    std::vector<std::string> argv = {VIMORA_PATH, "C:\\MY PICTURE.PNG"};
    pid_ = tt::spawn(argv, {"DOS_DRIVES=C=" + dir_}, dir_ + "/..");
    win_ = tt::find_window(title(dir_ + "/my picture.png", "100"));  // the file of that name in any letter case
    EXPECT_FALSE(win_.empty());
    EXPECT_TRUE(message_boxes().empty());
}

TEST_F(Vimora, TheChooserListsTheDrivesAndADriveItsFiles) {
    std::system(("mkdir -p '" + dir_ + "/d' && cp '" + dir_ + "/my picture.png' '" + dir_ + "/d/Pic D.png'").c_str());
    std::vector<std::string> argv = {VIMORA_PATH, small_};
    pid_ = tt::spawn(argv, {"DOS_DRIVES=C=" + dir_ + ";D=" + dir_ + "/d", "LASTDRIVE=e"}, dir_);
    win_ = tt::find_window(title(small_, "100"));
    ASSERT_FALSE(win_.empty());
    shot_when_titled(title(small_, "100"));
    auto open_chooser = [&] {
        file_menu("o");
        std::string chooser = tt::find_window("Open ...");
        if (!chooser.empty()) tt::run({"xdotool", "windowfocus", "--sync", chooser});
        return chooser;
    };

    // The chooser's file systems are the drives A to LASTDRIVE, and nothing else: not the host's
    // mount points.
    auto drive_list = [&](const std::string& chooser) {
        tt::run({"xdotool", "key", "--clearmodifiers", "alt+f"});
        const std::string png = dir_ + "/chooser.png";
        return tt::until([&] {
            tt::run({"import", "-window", chooser, "PNG24:" + png});
            tt::Shot s = tt::read_shot(png);
            // Five rows of names from the list's top, white below them.
            return s.ok() && s.count_not(14, 48, 60, 88, kWhite) > 0 && s.count_not(14, 140, 300, 120, kWhite) == 0;
        });
    };
    // A double click on a drive lists that drive's files from the folder the drive map names; a
    // double click on one opens it.
    const std::string chooser = open_chooser();
    ASSERT_FALSE(chooser.empty());
    ASSERT_TRUE(drive_list(chooser));
    tt::click(chooser, 25, 112, 2);  // D:/, the fourth row
    const std::string png = dir_ + "/chooser.png";
    EXPECT_TRUE(tt::until([&] {
        tt::run({"import", "-window", chooser, "PNG24:" + png});
        tt::Shot s = tt::read_shot(png);
        return s.ok() && s.count_not(14, 100, 300, 150, kWhite) == 0;  // "../" and one file
    }));
    tt::click(chooser, 40, 73, 2);  // Pic D.png, under "../"
    EXPECT_TRUE(titled(title(dir_ + "/d/Pic D.png", "100")));
    EXPECT_TRUE(message_boxes().empty());
}

TEST_F(Vimora, TwoArgumentsOpenAnEmptyWindow) {
    start({small_, dir_ + "/wide.png"}, "Vimora");
    tt::key(win_, "Escape");
    EXPECT_EQ(tt::wait_exit(pid_), 0);
    pid_ = -1;
}

}  // namespace
