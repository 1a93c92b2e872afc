// The picture viewer and the sound player as a user meets them: files opened by their type, read
// back from the screen and from what the sound card played.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/ShellShots.h"

using kemra::testing::CountOf;
using kemra::testing::Px;
using kemra::testing::ShellRun;

namespace {

using Rgb = std::array<int, 3>;

Rgb ShotRgb(const kemra::PcxPicture& p, int x, int y) {
    const int i = Px(p, x, y);
    if (i < 0) return {-999, -999, -999};
    return {p.Palette8[3 * i], p.Palette8[3 * i + 1], p.Palette8[3 * i + 2]};
}

int Dist(const Rgb& a, const Rgb& b) {
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

// The distance from a colour to the nearest colour of the shot's palette.
int NearestDist(const kemra::PcxPicture& p, const Rgb& c) {
    int best = 1 << 30;
    for (int i = 0; i < 256; ++i)
        best = std::min(best, Dist(c, {p.Palette8[3 * i], p.Palette8[3 * i + 1], p.Palette8[3 * i + 2]}));
    return best;
}

// Four quadrants of plain colours: red, green / blue, white.
const Rgb kQuad[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

class Media : public ::testing::Test {
protected:
    ShellRun shell;
    kemra::PcxPicture Shot(int n) const {
        char name[16];
        std::snprintf(name, sizeof name, "shot%04d.pcx", n);
        return kemra::testing::ShotOf(shell, name);
    }
    // ImageMagick's file of the four quadrants, each QW x QH, its first pixel black: a palette's first
    // colour is the loaders' transparent index 0, and ImageMagick numbers the colours as they come.
    void Quadrants(const std::string& file, int QW, int QH, const std::string& options = "") const {
        auto xc = [&](const Rgb& c) {
            return "xc:'rgb(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + ")'";
        };
        const std::string size = "-size " + std::to_string(QW) + "x" + std::to_string(QH) + " ";
        const std::string cmd = "cd '" + shell.dir.string() + "' && convert \\( " + size + xc(kQuad[0]) + " " +
                                xc(kQuad[1]) + " +append \\) \\( " + size + xc(kQuad[2]) + " " + xc(kQuad[3]) +
                                " +append \\) -append -fill black -draw 'point 0,0' " + options + " " + file;
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(shell.dir / name, std::ios::binary) << bytes;
    }
};

// ---- The picture viewer ------------------------------------------------------------------------

// The viewer placed at (100, 60): its client area starts at (101, 81).
constexpr int kVX = 101, kVY = 81;

TEST_F(Media, PicturesOpenByTheirTypeShowOnThePaletteAndEscCloses) {
    Quadrants("BMP3:PIC.BMP", 64, 48, "-type Palette");
    Quadrants("PIC.GIF", 64, 48);
    Quadrants("PHOTO.JPE", 64, 48, "-quality 95");
    std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << "ViewPic\r\n100 60\r\n200 100\r\n\r\n";
    const std::string view = "tick 10\nkey F9\ntick 2\nkey Esc\ntick 5\nkey F9\ntick 2\n";
    ASSERT_EQ(shell.run("tick 20\nkey F9\ntick 2\nopen C:\\PIC.BMP\n" + view + "open C:\\PIC.GIF\n" + view +
                        "open C:\\PHOTO.JPE\n" + view + "exit\n"),
              1)
        << shell.stderrText;
    const auto desk = Shot(1);
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f == 0 ? "BMP" : f == 1 ? "GIF" : "JPEG");
        const auto shown = Shot(2 + 2 * f), closed = Shot(3 + 2 * f);
        for (int q = 0; q < 4; ++q) {
            const int x = kVX + 16 + 64 * (q % 2), y = kVY + 12 + 48 * (q / 2);
            // The exact palette mapping of BMP and GIF is the nearest colour; a JPEG's dither stays close.
            for (int dy = 0; dy < 24; dy += 7)
                for (int dx = 0; dx < 32; dx += 9) {
                    const Rgb got = ShotRgb(shown, x + dx, y + dy);
                    if (f < 2)
                        EXPECT_EQ(Dist(got, kQuad[q]), NearestDist(shown, kQuad[q])) << q << " " << dx << " " << dy;
                    else EXPECT_LT(Dist(got, kQuad[q]), 3 * 70 * 70) << q << " " << dx << " " << dy;
                }
            EXPECT_EQ(Px(closed, x, y), Px(desk, x, y)) << "Esc left the window";
        }
        // The status line under the picture, not the picture, is drawn below its last row.
        EXPECT_NE(ShotRgb(shown, kVX + 100, kVY + 96 + 10), kQuad[3]);
    }
    EXPECT_EQ(CountOf(shell.read("kemra.log"), "ViewPic: OnInit"), 0) << shell.read("kemra.log");
}

TEST_F(Media, APictureLargerThanTheScreenIsCutAtItsWindowAndOneTooBigOrDamagedSaysSo) {
    Quadrants("BIG.JPG", 1000, 750, "-quality 90");  // 2000 x 1500: 3 MB in strips
    Quadrants("HUGE.GIF", 2000, 1500);               // 4000 x 3000: more than the heap
    std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << "ViewPic\r\n100 60\r\n200 100\r\n\r\n";
    Write("BROKEN.GIF", "GIF89a\x10\x00\x10\x00\xf7\x00\x00garbage");
    ASSERT_EQ(shell.run("tick 20\nopen C:\\BIG.JPG\ntick 10\nkey F9\ntick 2\nkey Esc\ntick 5\n"
                        "open C:\\HUGE.GIF\ntick 10\nkey F9\ntick 2\nkey Esc\ntick 5\n"
                        "open C:\\BROKEN.GIF\ntick 10\nkey F9\ntick 2\nkey Esc\ntick 5\nexit\n",
                        {{"KEMRA_HEAP", "8388608"}}),
              1)
        << shell.stderrText;
    const auto big = Shot(1);
    ASSERT_EQ(big.Width, 640);
    // The window fills the screen below the task bar with the picture's red top left quarter ...
    for (const auto& [x, y] : {std::pair{20, 60}, {600, 60}, {20, 420}, {600, 420}})
        EXPECT_LT(Dist(ShotRgb(big, x, y), kQuad[0]), 3 * 70 * 70) << x << " " << y;
    // ... and its frame, its status line and the task bar are not painted over.
    EXPECT_GT(Dist(ShotRgb(big, 639, 240), kQuad[0]), 3 * 70 * 70);
    EXPECT_GT(Dist(ShotRgb(big, 300, 470), kQuad[0]), 3 * 70 * 70);
    EXPECT_GT(Dist(ShotRgb(big, 300, 2), kQuad[0]), 3 * 70 * 70);
    const std::string log = shell.read("kemra.log");
    EXPECT_EQ(CountOf(log, "Cannot show C:\\HUGE.GIF: too big for the memory there is"), 1) << log;
    EXPECT_EQ(CountOf(log, "Cannot show C:\\BROKEN.GIF: damaged or not a picture"), 1) << log;
    EXPECT_EQ(CountOf(log, "Cannot show C:\\BIG.JPG"), 0) << log;
    // The small windows of the messages show no picture where the big one was.
    for (int n : {2, 3})
        for (const auto& [x, y] : {std::pair{20, 200}, {600, 420}})
            EXPECT_EQ(Px(Shot(n), x, y), Px(Shot(n), 320, 470)) << n << ": " << x << " " << y;
}

}  // namespace
