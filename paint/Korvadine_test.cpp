// The korvadine program as a real process: its options, a command-line file it cannot read, and a picture
// painted, saved and closed through real input on a private X server.
#include "paint/GuiTest.h"

#include "paint/ImageFormat.h"
#include "paint/TestDir.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>

namespace paint {
namespace {

namespace t = tkdos::testing;

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Korvadine, VersionWinsOverHelpAndBothEndTheProgram) {
    paint::testing::TestDir dir;
    const std::string out = dir.file("out.txt");
    EXPECT_EQ(t::wait_exit(t::spawn({KORVADINE_PROGRAM, "--help", "--version"}, {}, {}, out)), 0);
    const std::string banner = slurp(out);
    EXPECT_EQ(banner.rfind("korvadine v0.95", 0), 0u);
    EXPECT_EQ(std::count(banner.begin(), banner.end(), '\n'), 1);
    EXPECT_EQ(t::wait_exit(t::spawn({KORVADINE_PROGRAM, "--help"}, {}, {}, out)), 0);
    const std::string help = slurp(out);
    EXPECT_EQ(help.rfind("korvadine v0.95", 0), 0u);
    EXPECT_NE(
        help.find("\n*help options:\n\t--help\t\tyou are reading it now\n\t--version\t dump 1 line of version info\n"),
        std::string::npos);
}

class KorvadineWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display_.ok());
        home_ = dir_.file("home");
        mkdir(home_.c_str(), 0755);
    }
    void dialogs_take_the_clicks();
    pid_t start(std::vector<std::string> args) {
        args.insert(args.begin(), KORVADINE_PROGRAM);
        return t::spawn(args, {"HOME=" + home_}, dir_.path());
    }
    t::PrivateDisplay display_;
    paint::testing::TestDir dir_;
    std::string home_;
};

TEST_F(KorvadineWindow, FileNamesAfterDoubleDashAreOpenedNotOptions) {
    pid_t pid = start({"--", "--help"});
    const std::string question = t::find_window("Error while opening file");
    ASSERT_FALSE(question.empty());
    t::key(question, "Return");
    const std::string main = t::find_window("Korvadine");
    ASSERT_FALSE(main.empty());
    t::key(main, "Escape");  // nothing changed: Esc ends the program at once
    EXPECT_EQ(t::wait_exit(pid), 0);
}

TEST_F(KorvadineWindow, PaintSaveAndExitWritesThePictureAndThePreferences) {
    const std::string pic = dir_.file("pic.bmp");
    {
        Image image(60, 40);
        ASSERT_TRUE(save_image(&image, pic.c_str(), "*"));
    }
    pid_t pid = start({"pic.bmp"});
    const std::string main = t::find_window("Korvadine");
    ASSERT_FALSE(main.empty());
    // A freehand stroke across the picture (the canvas starts at 72, 24; the left paint is blue).
    t::drag(main, 72 + 5, 24 + 20, 72 + 50, 24 + 20, 6);
    t::key(main, "ctrl+s");
    auto painted = [&] {
        std::string error;
        std::unique_ptr<Image> back(load_image(pic.c_str(), "*", &error));
        return back && *back->pixel(30, 20) == 0x00FF0000u;
    };
    bool saved = false;
    for (int i = 0; i < 1000 && !(saved = painted()); ++i) usleep(20000);
    EXPECT_TRUE(saved);
    t::key(main, "alt+F4");  // Exit: nothing is left unsaved, so no question
    EXPECT_EQ(t::wait_exit(pid), 0);
    const std::string prefs = slurp(home_ + "/CONFIG/tobrelin/korvadine.prefs");
    EXPECT_NE(prefs.find("version:0.95"), std::string::npos) << prefs;
}

TEST_F(KorvadineWindow, EscWithAChangedPictureAsksAndSavesOnReturn) {
    const std::string pic = dir_.file("esc.png");
    {
        Image image(60, 40);
        ASSERT_TRUE(save_image(&image, pic.c_str(), "*"));
    }
    pid_t pid = start({"esc.png"});
    const std::string main = t::find_window("Korvadine");
    ASSERT_FALSE(main.empty());
    t::drag(main, 72 + 5, 24 + 10, 72 + 50, 24 + 10, 6);
    t::key(main, "Escape");
    const std::string question = t::find_window("Image was changed");
    ASSERT_FALSE(question.empty());
    t::key(question, "Return");  // "Save && Close"
    EXPECT_EQ(t::wait_exit(pid), 0);
    std::string error;
    std::unique_ptr<Image> back(load_image(pic.c_str(), "*", &error));
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(*back->pixel(30, 10), 0x00FF0000u);
}

// A window manager started on the test's display (users have one), stopped when the test ends. Openbox
// announces itself on the root window before it takes map requests, and a window mapped in between is never
// managed (it stays unmapped). So a window of the test's own is mapped before openbox starts: openbox frames
// it once it manages windows, and only then is the manager running.
class WindowManager {
public:
    WindowManager() {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return;
        const ::Window root = DefaultRootWindow(display);
        const ::Window probe = XCreateSimpleWindow(display, root, 0, 0, 8, 8, 0, 0, 0);
        XMapWindow(display, probe);
        XSync(display, False);
        pid_ = t::spawn({"openbox", "--sm-disable"});
        running_ = t::until([&] {
            ::Window at_root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display, probe, &at_root, &parent, &children, &count)) return false;
            if (children) XFree(children);
            return parent != root;
        });
        XDestroyWindow(display, probe);
        XCloseDisplay(display);
    }
    ~WindowManager() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        t::wait_exit(pid_);
    }
    bool running() const { return running_; }

private:
    pid_t pid_ = -1;
    bool running_ = false;
};

// The visible window with exactly this title, waited for with a deadline ("" when it never comes).
std::string window_titled(const std::string& title) {
    std::string id;
    t::until([&] {
        id = t::capture({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
        return !id.empty();
    });
    return id.substr(0, id.find('\n'));
}

// Chooses an item of the File menu with the mouse (the menu bar's File at 20, 10; items 21 pixels apart). A
// window manager may still be framing the window when the first click comes: the click is repeated until the
// menu is up.
bool file_menu_item(const std::string& main, int index) {
    const int before = t::top_windows();
    bool open = false;
    for (int attempt = 0; attempt < 5 && !open; ++attempt) {
        t::click(main, 20, 10);
        open = t::until([&] { return t::top_windows() > before; }, 5);
    }
    if (open) t::click(main, 30, 35 + 21 * index);
    return open;
}

// The colour a window shows at (x, y), from a shot of that window alone.
unsigned window_pixel(const std::string& window, const std::string& png, int x, int y) {
    if (t::run({"import", "-window", window, "PNG24:" + png}) != 0) return 0xFFFFFFFFu;
    const t::Shot shot = t::read_shot(png);
    return shot.ok() && x < shot.w && y < shot.h ? shot.px(x, y) : 0xFFFFFFFFu;
}

// File > Save as and File > Open chosen with the mouse, each cancelled by a click on its Cancel button where the
// dialog shows it: the click reaches the dialog, not the picture behind it, which stays unchanged. Chosen
// again, each takes a typed name at once, without a click in its name field.
void KorvadineWindow::dialogs_take_the_clicks() {
    {
        Image image(60, 40);
        ASSERT_TRUE(save_image(&image, dir_.file("pic.bmp").c_str(), "*"));
        std::fill(image.pixels(), image.pixels() + 60 * 40, Pixel(0x000000FF));
        ASSERT_TRUE(save_image(&image, dir_.file("coloured.bmp").c_str(), "*"));
    }
    pid_t pid = start({"pic.bmp"});
    const std::string main = window_titled("Korvadine");
    ASSERT_FALSE(main.empty());
    for (const auto& [item, title] : {std::pair{4, "Save file as ..."}, std::pair{1, "Open file ..."}}) {
        ASSERT_TRUE(file_menu_item(main, item)) << title;
        const std::string dialog = window_titled(title);
        ASSERT_FALSE(dialog.empty()) << title;
        t::click(dialog, 252 + 35, 272 + 12);
        EXPECT_TRUE(t::wait_window_gone(title)) << title;
    }
    const std::string shot = dir_.file("shot.png");
    const unsigned white = window_pixel(main, shot, 72 + 30, 24 + 20);
    const std::string typed = dir_.file("typed.bmp");
    struct stat st;
    // The name field shows the program's folder: a name typed there is a file of that folder.
    for (const auto& [item, title, name] :
         {std::tuple{4, "Save file as ...", "typed.bmp"}, std::tuple{1, "Open file ...", "coloured.bmp"}}) {
        ASSERT_TRUE(file_menu_item(main, item)) << title;
        const std::string dialog = window_titled(title);
        ASSERT_FALSE(dialog.empty()) << title;
        t::run({"xdotool", "type", name});
        t::run({"xdotool", "key", "Return"});
        EXPECT_TRUE(t::wait_window_gone(title)) << title;
    }
    EXPECT_EQ(stat(typed.c_str(), &st), 0) << "the typed name was not saved to";
    EXPECT_TRUE(t::until([&] { return window_pixel(main, shot, 72 + 30, 24 + 20) != white; }, 20))
        << "the typed picture was not opened";
    t::key(main, "Escape");  // nothing changed: Esc ends the program at once
    EXPECT_EQ(t::wait_exit(pid), 0);
}

TEST_F(KorvadineWindow, DialogsChosenWithTheMouseComeUpInFrontWithoutAWindowManager) { dialogs_take_the_clicks(); }

TEST_F(KorvadineWindow, DialogsChosenWithTheMouseComeUpInFrontWithAWindowManager) {
    WindowManager manager;
    ASSERT_TRUE(manager.running());
    dialogs_take_the_clicks();
}

// An xdotool "key" command that types text (letters, digits, '.' and '/'), after which the call may go on.
void add_keys_typing(std::vector<std::string>& argv, const std::string& text) {
    argv.push_back("key");
    for (char c : text) argv.push_back(c == '.' ? "period" : c == '/' ? "slash" : std::string(1, c));
}

// A speed button added in the Open dialog (right button on the bar beyond its last button, Insert, OK) is kept in
// the preferences: after a restart the Save dialog shows it, and pressing it goes to its folder, where a name
// typed then is saved.
TEST_F(KorvadineWindow, ASpeedButtonAddedIsThereAfterARestart) {
    {
        Image image(60, 40);
        ASSERT_TRUE(save_image(&image, dir_.file("pic.bmp").c_str(), "*"));
    }
    const std::string pics = dir_.file("pics");
    ASSERT_EQ(mkdir(pics.c_str(), 0755), 0);
    pid_t pid = start({"pic.bmp"});
    std::string main = window_titled("Korvadine");
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(file_menu_item(main, 1));
    std::string dialog = window_titled("Open file ...");
    ASSERT_FALSE(dialog.empty());
    // A click at the end of the name field, "pics/" typed there ('/' changes folder), then the speed bar's
    // menu beyond the four buttons it starts with: one xdotool call, so that the server takes them in order.
    std::vector<std::string> argv = {"xdotool"};
    auto click_at = [&](int x, int y, const char* button) {
        argv.insert(argv.end(),
                    {"mousemove", "--window", dialog, std::to_string(x), std::to_string(y), "click", button});
    };
    click_at(390, 255, "1");
    add_keys_typing(argv, "pics/");
    click_at(300, 40, "3");
    const int before = t::top_windows();
    t::run(argv);
    ASSERT_TRUE(t::until([&] { return t::top_windows() > before; }, 20)) << "no speed-bar menu";
    t::run({"xdotool", "click", "1"});  // Insert: the first item opens under the pointer, which is still there
    const std::string params = window_titled("Speedbutton params");
    ASSERT_FALSE(params.empty());
    t::run({"xdotool", "windowfocus", params, "key", "Return"});  // OK: named after the folder, going to it
    EXPECT_TRUE(t::wait_window_gone("Speedbutton params"));
    t::click(dialog, 252 + 35, 272 + 12);  // Cancel
    EXPECT_TRUE(t::wait_window_gone("Open file ..."));
    t::key(main, "Escape");
    EXPECT_EQ(t::wait_exit(pid), 0);
    const std::string prefs = slurp(home_ + "/CONFIG/tobrelin/korvadine.prefs");
    EXPECT_NE(prefs.find("[./Speedbar/Button4]\n\nName:pics\n"), std::string::npos) << prefs;

    pid = start({"pic.bmp"});
    main = window_titled("Korvadine");
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(file_menu_item(main, 4));
    dialog = window_titled("Save file as ...");
    ASSERT_FALSE(dialog.empty());
    // The fifth button (the bar's frame is 2 pixels) sets the name field to its folder, where the name is typed.
    argv = {"xdotool"};
    click_at(5 + 2 + 64 * 4 + 32, 40, "1");
    click_at(390, 255, "1");
    add_keys_typing(argv, "saved.bmp");
    argv.push_back("Return");
    t::run(argv);
    EXPECT_TRUE(t::wait_window_gone("Save file as ..."));
    struct stat st;
    EXPECT_TRUE(t::until([&] { return stat((pics + "/saved.bmp").c_str(), &st) == 0; }, 20));
    EXPECT_NE(stat(dir_.file("saved.bmp").c_str(), &st), 0);
    t::key(main, "Escape");
    EXPECT_EQ(t::wait_exit(pid), 0);
}

}  // namespace
}  // namespace paint
