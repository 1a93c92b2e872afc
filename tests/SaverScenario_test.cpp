// The screen savers as a user meets them: each, chosen in kemra.ini, starts after the idle time,
// animates, and is gone on a key and again on a mouse move with the desktop back as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/TestDisplay.h"
#include "tests/ShellRun.h"

using kemra::testing::ShellRun;
using platform::testing::Png;

namespace {

class Saver : public ::testing::TestWithParam<const char*> {
protected:
    ShellRun shell;

    void SetSaver(const std::string& name, int seconds) const { SetIni(shell, name, seconds, ""); }
    Png Shot(const std::string& name) const { return ShotOf(shell, name); }

public:
    // Puts the lines first in their sections (an earlier line of the same key wins).
    static void SetIni(const ShellRun& run, const std::string& name, int seconds, const std::string& graphics) {
        std::string ini = run.read("kemra.ini");
        auto at = ini.find("[ScreenSaver]");
        ASSERT_NE(at, std::string::npos);
        ini.insert(ini.find('\n', at) + 1, "Name=" + name + "\r\nTime=" + std::to_string(seconds) + "\r\n");
        at = ini.find("[Graphics]");
        ASSERT_NE(at, std::string::npos);
        ini.insert(ini.find('\n', at) + 1, graphics);
        std::ofstream(run.dir / "kemra.ini", std::ios::binary) << ini;
    }
    static Png ShotOf(const ShellRun& run, const std::string& name) {
        Png p;
        EXPECT_TRUE(platform::testing::ReadPng((run.dir / name).string(), p)) << name;
        return p;
    }
};

bool Black(const Png& p, int x, int y) { return !p.at(x, y)[0] && !p.at(x, y)[1] && !p.at(x, y)[2]; }

// The pixels that differ, leaving out the task bar's clock, whose seconds go on while the saver runs.
int Changed(const Png& a, const Png& b) {
    int n = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (!(x >= 550 && y < 24))
                for (int k = 0; k < 3; ++k)
                    if (a.at(x, y)[k] != b.at(x, y)[k]) {
                        ++n;
                        break;
                    }
    return n;
}

TEST_P(Saver, StartsAfterTheIdleTimeAnimatesAndEndsOnAKeyAndOnAMoveGivingTheDesktopBack) {
    // A window on the desktop must come back too. 2 seconds are 36 ticks of rest. The second rest starts the saver
    // anew; the move that ends it is spent on that, so the pointer stays where it was.
    SetSaver(GetParam(), 2);
    std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << "Sample\r\n100 100\r\n260 120\r\n\r\n";
    ASSERT_EQ(
        shell.run(
            "run Sample\ntick 2\nmove 560 400\ntick 20\nshot before.png\ntick 30\nshot s1.png\ntick 8\nshot s2.png\n"
            "tick 60\nshot s3.png\nkey Enter\ntick 3\nshot key.png\ntick 50\nshot again.png\n"
            "move 300 200\ntick 3\nshot move.png\nexit\n"),
        1)
        << shell.stderrText;
    const Png before = Shot("before.png"), s1 = Shot("s1.png"), s2 = Shot("s2.png"), s3 = Shot("s3.png");
    const Png key = Shot("key.png"), again = Shot("again.png"), move = Shot("move.png");
    ASSERT_EQ(before.w, 640);
    // The desktop is gone (the saver draws on a dark screen) and the picture moves from tick to tick.
    for (const Png* p : {&s1, &s2, &s3, &again}) {
        ASSERT_EQ(p->w, before.w);
        int dark = 0;
        for (int y = 0; y < p->h; y += 4)
            for (int x = 0; x < p->w; x += 4) dark += Black(*p, x, y);
        EXPECT_GT(dark, (p->w / 4) * (p->h / 4) * 3 / 4);
    }
    EXPECT_GT(Changed(s1, s2), 20);
    EXPECT_GT(Changed(s2, s3), 20);
    EXPECT_EQ(Changed(before, key), 0);
    EXPECT_GT(Changed(before, again), 1000);
    EXPECT_EQ(Changed(before, move), 0);
    const std::string log = shell.read("kemra.log");
    EXPECT_EQ(kemra::testing::CountOf(log, "Starting screen saver: " + std::string(GetParam())), 2) << log;
    EXPECT_NE(log.find("Terminating screen saver\r\n       Reason: key press"), std::string::npos) << log;
    EXPECT_NE(log.find("Reason: mouse move -260 -200"), std::string::npos) << log;
}

// On a small screen and on a large one every point stays on the screen (the sanitizer build checks
// the writes) and the saver still moves and ends on a key.
TEST_P(Saver, RunsOnASmallAndALargeScreen) {
    struct Size {
        int W, H;
    };
    for (Size s : {Size{320, 200}, Size{1024, 768}}) {
        ShellRun run;
        SetIni(run, GetParam(), 1, "X=" + std::to_string(s.W) + "\r\nY=" + std::to_string(s.H) + "\r\n");
        ASSERT_EQ(run.run("tick 2\ntick 120\nshot s1.png\ntick 40\nshot s2.png\nkey Enter\ntick 2\nexit\n"), 1)
            << run.stderrText;
        const Png s1 = ShotOf(run, "s1.png"), s2 = ShotOf(run, "s2.png");
        ASSERT_EQ(s1.w, s.W);
        ASSERT_EQ(s1.h, s.H);
        EXPECT_GT(Changed(s1, s2), 20) << s.W;
        EXPECT_NE(run.read("kemra.log").find("Reason: key press"), std::string::npos) << s.W;
    }
}

// Without its pattern file the fireworks say what is missing and burst in two rings instead.
TEST(SaluteScenario, WithoutPntlogoDatTheLogSaysSoAndTheFireworksGoOn) {
    ShellRun run;
    std::filesystem::remove(run.dir / "pntlogo.dat");
    Saver::SetIni(run, "Salute", 1, "");
    ASSERT_EQ(run.run("tick 2\ntick 60\nshot s1.png\ntick 20\nshot s2.png\nkey Enter\ntick 2\nexit\n"), 1)
        << run.stderrText;
    EXPECT_GT(Changed(Saver::ShotOf(run, "s1.png"), Saver::ShotOf(run, "s2.png")), 20);
    EXPECT_NE(run.read("kemra.log").find("ERROR  Salute: (init) - File not found: PNTLOGO.DAT"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EverySaver, Saver,
                         ::testing::Values("Surface3D", "Rain", "Stars", "Black", "Polar", "Salute"));

}  // namespace
