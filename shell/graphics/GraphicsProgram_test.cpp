// The shell as a whole program: its screen in a scripted run and in a real window, and its two
// fatal exits. The tests run the built kemra in a copy of its run tree.
#include <gtest/gtest.h>
#include <png.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/TestRunTree.h"

#include "platform/TestDisplay.h"

namespace fs = std::filesystem;

namespace {

using platform::testing::Png;
using platform::testing::ReadPng;

// The test runs in build/shell/graphics; the shell is built into build/run/kemra.
fs::path Shell() { return fs::absolute("../../run/kemra/kemra"); }

class ShellRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(Shell())) << Shell();
        std::string tmpl = (fs::temp_directory_path() / "kemra-run-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // A fresh drive C: (not the program), so runs never touch each other's files nor see a user's.
        platform::testing::FreshShellTree(KEMRA_ASSETS_DIR, Shell().parent_path(), dir_);
        // One entry of no registered program: the desktop starts bare, without the task bar.
        std::ofstream(dir_ / "autoexec.dat", std::ios::binary) << "NoSuchProgram\r\n\r\nNormal\r\n\r\n";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Read(const std::string& rel) const {
        std::ifstream f(dir_ / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // Starts the shell in the copy with extra environment settings; returns its process id.
    pid_t Start(const std::vector<std::string>& env, const std::string& stdoutFile) const {
        const std::string shell = Shell().string();
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir_.c_str()) != 0) _exit(126);
            for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
            unsetenv("DOS_DRIVES");
            if (FILE* f = std::freopen(stdoutFile.c_str(), "w", stdout)) (void)f;
            execl(shell.c_str(), "kemra", static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }
    static int Wait(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    int RunScript(const std::string& script, std::vector<std::string> env = {}) const {
        std::ofstream(dir_ / "script.txt") << script;
        env.push_back("KEMRA_SCRIPT=" + (dir_ / "script.txt").string());
        return Wait(Start(env, (dir_ / "stdout.txt").string()));
    }

    fs::path dir_;
};

// Asks a window to close the way a window manager does (WM_DELETE_WINDOW); libX11 is opened at run
// time so that the tests need no X library of their own.
bool CloseWindow(const std::string& display, unsigned long window) {
    void* x = dlopen("libX11.so.6", RTLD_NOW);
    if (!x) return false;
    using Display = void;
    struct ClientMessage {
        int type;
        unsigned long serial;
        int send_event;
        Display* display;
        unsigned long window;
        unsigned long message_type;
        int format;
        long l[5];
    };
    union Event {
        ClientMessage c;
        long pad[24];
    };
    auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(x, "XOpenDisplay"));
    auto atom = reinterpret_cast<unsigned long (*)(Display*, const char*, int)>(dlsym(x, "XInternAtom"));
    auto send = reinterpret_cast<int (*)(Display*, unsigned long, int, long, Event*)>(dlsym(x, "XSendEvent"));
    auto flush = reinterpret_cast<int (*)(Display*)>(dlsym(x, "XFlush"));
    auto close = reinterpret_cast<int (*)(Display*)>(dlsym(x, "XCloseDisplay"));
    Display* d = open ? open(display.c_str()) : nullptr;
    if (!d) {
        dlclose(x);
        return false;
    }
    Event e{};
    e.c.type = 33;  // ClientMessage
    e.c.window = window;
    e.c.message_type = atom(d, "WM_PROTOCOLS", 0);
    e.c.format = 32;
    e.c.l[0] = long(atom(d, "WM_DELETE_WINDOW", 0));
    e.c.l[1] = 0;  // CurrentTime
    send(d, window, 0, 0, &e);
    flush(d);
    close(d);
    dlclose(x);
    return true;
}

}  // namespace

TEST_F(ShellRun, ScriptedRunShowsTheFadedInDesktopAndEndsWithCode1) {
    const std::string shot = (dir_ / "desk.png").string();
    EXPECT_EQ(RunScript("tick 3\nshot " + shot + "\nexit\n"), 1);
    Png png;
    ASSERT_TRUE(ReadPng(shot, png)) << Read("kemra.log");
    EXPECT_EQ(png.w, 640);
    EXPECT_EQ(png.h, 480);
    // The default scheme's desktop is palette index 1 of colors\kemra.pal (0 0 170), fully faded in
    // (below the task bar).
    for (auto [x, y] : {std::pair{0, 40}, {639, 479}, {100, 400}}) {
        EXPECT_EQ(png.at(x, y)[0], 0);
        EXPECT_EQ(png.at(x, y)[1], 0);
        EXPECT_EQ(png.at(x, y)[2], 168);
    }
    const std::string log = Read("kemra.log");
    EXPECT_NE(log.find("SYSTEM Gfx: OpenGraphics - Graphics mode opened (VESA supported)"), std::string::npos);
    EXPECT_EQ(log.find("Palette file not found"), std::string::npos) << "the palette is part of the run tree";
    EXPECT_NE(log.find("SYSTEM Gfx: Init - Graphics shutdown sequence started"), std::string::npos);
}

TEST_F(ShellRun, ModeFromKemraIniAndTheMouseCommands) {
    std::string ini = Read("kemra.ini");
    const std::size_t x = ini.find("X=640"), y = ini.find("Y=480");
    ASSERT_NE(x, std::string::npos);
    ASSERT_NE(y, std::string::npos);
    ini.replace(y, 5, "Y=600");
    ini.replace(x, 5, "X=800");
    std::ofstream(dir_ / "kemra.ini", std::ios::binary) << ini;
    const std::string shot = (dir_ / "big.png").string();
    EXPECT_EQ(RunScript("tick 2\nmove 10 10\nclick right\nwheel 2\ntick 2\nshot " + shot + "\nexit\n"), 1);
    Png png;
    ASSERT_TRUE(ReadPng(shot, png));
    EXPECT_EQ(png.w, 800);
    EXPECT_EQ(png.h, 600);
}

TEST_F(ShellRun, FatalExitsWithTheirTexts) {
    struct Case {
        const char* env;
        int code;
        const char* text;
        const char* logLine;
    } cases[] = {
        {"KEMRA_NOMOUSE=1", 10, "ENG: Mouse driver is required.\n",
         "FATAL  Mouse: Init - Mouse or mouse driver not found!"},
        {"KEMRA_REFUSE_MODES=all", 13, "ENG: Cannot open graphics mode.\n",
         "FATAL  Gfx: OpenGraphics - Cannot open graphics mode :("},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunScript("tick 1\nexit\n", {c.env}), c.code) << c.env;
        const std::string out = Read("stdout.txt");
        EXPECT_NE(out.find(c.text), std::string::npos) << out;
        EXPECT_EQ(out.rfind("UKR: ", 0), 0u) << "the Ukrainian text comes first";
        EXPECT_NE(Read("kemra.log").find(c.logLine), std::string::npos);
    }
}

TEST_F(ShellRun, RealWindowShowsTheScreenAndClosesLikeTheMenuExit) {
    ASSERT_TRUE(std::getenv("DISPLAY")) << "window tests run under an X server (xvfb-run)";
    platform::testing::PrivateDisplay x;
    ASSERT_TRUE(x.ok());
    const pid_t pid = Start({"DISPLAY=" + x.display()}, (dir_ / "stdout.txt").string());
    // Should the test stop early, the shell it started does not outlive it.
    struct Reaper {
        pid_t pid;
        bool done = false;
        ~Reaper() {
            if (!done) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    } reaper{pid};
    std::string id;
    for (int i = 0; i < 200 && id.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        id = platform::testing::Command("xdotool search --name '^kemra' 2>/dev/null | head -1");
    }
    ASSERT_FALSE(id.empty()) << "no window";
    // Wait for the fade-in to end: the window turns the desktop's blue.
    const std::string shot = (dir_ / "window.png").string();
    Png png;
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        platform::testing::Command("import -window " + id + " " + shot + " 2>/dev/null");
        if (ReadPng(shot, png) && png.w == 640 && png.h == 480 && png.at(100, 400)[2] == 168) break;
    }
    ASSERT_EQ(png.w, 640);
    ASSERT_EQ(png.h, 480);
    EXPECT_EQ(png.at(100, 400)[0], 0);
    EXPECT_EQ(png.at(100, 400)[2], 168);
    EXPECT_EQ(png.at(5, 470)[2], 168);
    // A click captures the pointer (the title tells how to release it), Ctrl+F10 releases it.
    platform::testing::Command("xdotool mousemove --window " + id + " 100 100 click 1");
    std::string title;
    for (int i = 0; i < 40 && title.find("Ctrl+F10") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        title = platform::testing::Command("xdotool getwindowname " + id);
    }
    EXPECT_EQ(title, "kemra - Ctrl+F10 releases the mouse");
    platform::testing::Command("xdotool key ctrl+F10");
    for (int i = 0; i < 40 && title.find("click") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        title = platform::testing::Command("xdotool getwindowname " + id);
    }
    EXPECT_EQ(title, "kemra - click to capture the mouse");
    // Closing the window: the shell fades out, shuts down and ends with the menu exit's code.
    ASSERT_TRUE(CloseWindow(x.display(), std::stoul(id)));
    reaper.done = true;
    EXPECT_EQ(Wait(pid), 1);
    const std::string log = Read("kemra.log");
    EXPECT_NE(log.find("SYSTEM Kernel: Done - Kernel shutdown sequence started"), std::string::npos) << log;
    EXPECT_NE(log.find("Log normally closed"), std::string::npos);
}
