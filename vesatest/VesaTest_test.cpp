// The engine test program run as a user runs it headless: a script of keys and shots, the PNG
// pictures of the card's screen checked pixel by pixel.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/TestDisplay.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::Png;
using platform::testing::ReadPng;

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs the program on a script in a fresh folder; a stuck run is ended after a minute.
Outcome RunScript(const fs::path& dir, const std::string& script, const std::string& args) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "s.txt") << script;
    const std::string cmd = "cd '" + dir.string() + "' && KEMRA_SCRIPT=s.txt timeout 60 '" VESATEST_PATH "' " + args +
                            " >out.txt 2>err.txt; echo $?";
    Outcome r;
    r.status = std::stoi(platform::testing::Command(cmd));
    std::ifstream o(dir / "out.txt"), e(dir / "err.txt");
    r.out.assign(std::istreambuf_iterator<char>(o), {});
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
}

bool IsColour(const Png& p, int x, int y, int r, int g, int b) {
    const uint8_t* c = p.at(x, y);
    return c[0] == r && c[1] == g && c[2] == b;
}

// Ink in the rows of the key echoes (below the list's heading) of a 640x480 screen.
int InkInEchoLines(const Png& p) {
    int n = 0;
    for (int y = 345; y < 460; ++y)
        for (int x = 20; x < 620; ++x) n += p.at(x, y)[0] > 128;
    return n;
}

TEST(VesaTestProgram, PatternInEachPixelFormatKeysEchoedTextScreenAndEsc) {
    const fs::path dir = fs::temp_directory_path() / ("vesatest_" + std::to_string(getpid()));
    const Outcome r = RunScript(dir,
                                "tick 2\n"
                                "shot start.png\n"
                                "key A\n"
                                "shot p8.png\n"
                                "key F3\n"
                                "shot p16.png\n"
                                "key F5\n"
                                "shot p32.png\n"
                                "key Alt+,\n"
                                "shot text.png\n"
                                "key Alt+,\n"
                                "shot back.png\n"
                                "key Esc\n"
                                "shot after.png\n",
                                "640x480x8");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("key 0061 scan 1E modifiers 0000"), std::string::npos) << r.out;
    // Alt+comma reports "<" with the left Alt, both times.
    EXPECT_NE(r.out.find("key 003C scan 33 modifiers 0100"), std::string::npos) << r.out;
    // Esc ended the run before the script's last line.
    EXPECT_FALSE(fs::exists(dir / "after.png"));

    Png start, p8;
    ASSERT_TRUE(ReadPng((dir / "start.png").string(), start));
    ASSERT_TRUE(ReadPng((dir / "p8.png").string(), p8));
    EXPECT_EQ(InkInEchoLines(start), 0);
    EXPECT_GT(InkInEchoLines(p8), 20) << "the typed key is not echoed on the screen";

    // Every format shows the bars exactly, and the one-pixel frame on the screen's edges.
    static const int kBars[8][3] = {{0, 0, 0},   {255, 255, 255}, {255, 0, 0},   {0, 255, 0},
                                    {0, 0, 255}, {255, 255, 0},   {0, 255, 255}, {255, 0, 255}};
    for (const char* name : {"p8.png", "p16.png", "p32.png", "back.png"}) {
        SCOPED_TRACE(name);
        Png p;
        ASSERT_TRUE(ReadPng((dir / name).string(), p));
        ASSERT_EQ(p.w, 640);
        ASSERT_EQ(p.h, 480);
        for (int i = 0; i < 8; ++i) {
            const int x = 16 + 608 * (2 * i + 1) / 16;
            EXPECT_TRUE(IsColour(p, x, 96, kBars[i][0], kBars[i][1], kBars[i][2])) << "bar " << i;
        }
        for (int y : {0, 240, 479}) EXPECT_TRUE(IsColour(p, 0, y, 255, 255, 255) && IsColour(p, 639, y, 255, 255, 255));
    }
    // In true colour the grey ramp has a step per column; the palette mode shows the cube's levels.
    Png p32, p16;
    ASSERT_TRUE(ReadPng((dir / "p32.png").string(), p32));
    ASSERT_TRUE(ReadPng((dir / "p16.png").string(), p16));
    for (int x : {0, 100, 303, 607}) {
        const int v = x * 255 / 607;
        EXPECT_TRUE(IsColour(p32, 16 + x, 172, v, v, v)) << x;
        EXPECT_NEAR(p16.at(16 + x, 172)[1], v, 4) << x;
    }
    EXPECT_TRUE(IsColour(p8, 16 + 607, 172, 255, 255, 255));
    EXPECT_TRUE(IsColour(p32, 1, 240, 24, 32, 48));

    // The text screen, and the picture back as it was when the graphics screen returns.
    Png text, back;
    ASSERT_TRUE(ReadPng((dir / "text.png").string(), text));
    ASSERT_TRUE(ReadPng((dir / "back.png").string(), back));
    EXPECT_EQ(text.w, 640);
    EXPECT_EQ(text.h, 400);
    EXPECT_TRUE(std::all_of(text.rgb.begin(), text.rgb.end(), [](uint8_t v) { return v == 0; }));
    EXPECT_TRUE(std::equal(p32.rgb.begin(), p32.rgb.begin() + 250 * 640 * 3, back.rgb.begin()));
    fs::remove_all(dir);
}

TEST(VesaTestProgram, RefusesAModeItCannotName) {
    const fs::path dir = fs::temp_directory_path() / ("vesatest_bad_" + std::to_string(getpid()));
    const Outcome r = RunScript(dir, "key Esc\n", "640x480x12");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
