// The picture viewer and the sound player as a user meets them: files opened by their type, read
// back from the screen and from what the sound card played.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>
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
    kemra::PcxPicture Shot(int n) const { return kemra::testing::ShotNumber(shell, n); }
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

TEST_F(Media, PicturesLargerThanTheScreenAreCutAtTheirWindowAndOneTooBigOrDamagedSaysSo) {
    Quadrants("BIG.JPG", 1000, 750, "-quality 90");  // 2000 x 1500: 3 MB in strips
    Quadrants("HUGE.GIF", 2000, 1500);               // 4000 x 3000: 12 MB, within the heap's default
    Quadrants("GIANT.GIF", 3000, 2000);              // 6000 x 4000: more than the heap
    std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << "ViewPic\r\n100 60\r\n200 100\r\n\r\n";
    Write("BROKEN.GIF", "GIF89a\x10\x00\x10\x00\xf7\x00\x00garbage");
    std::string script = "tick 20\n";
    for (const char* f : {"BIG.JPG", "HUGE.GIF", "GIANT.GIF", "BROKEN.GIF"})
        script += std::string("open C:\\") + f + "\ntick 10\nkey F9\ntick 2\nkey Esc\ntick 5\n";
    ASSERT_EQ(shell.run(script + "exit\n", {{"KEMRA_HEAP", std::to_string(16u << 20)}}), 1) << shell.stderrText;
    for (int n : {1, 2}) {
        SCOPED_TRACE(n == 1 ? "JPEG" : "GIF");
        const auto big = Shot(n);
        ASSERT_EQ(big.Width, 640);
        // The window fills the screen below the task bar with the picture's red top left quarter ...
        for (const auto& [x, y] : {std::pair{20, 60}, {600, 60}, {20, 420}, {600, 420}})
            EXPECT_LT(Dist(ShotRgb(big, x, y), kQuad[0]), 3 * 70 * 70) << x << " " << y;
        // ... and its frame, its status line and the task bar are not painted over.
        EXPECT_GT(Dist(ShotRgb(big, 639, 240), kQuad[0]), 3 * 70 * 70);
        EXPECT_GT(Dist(ShotRgb(big, 300, 470), kQuad[0]), 3 * 70 * 70);
        EXPECT_GT(Dist(ShotRgb(big, 300, 2), kQuad[0]), 3 * 70 * 70);
    }
    const std::string log = shell.read("kemra.log");
    EXPECT_EQ(CountOf(log, "Cannot show C:\\GIANT.GIF: too big for the memory there is"), 1) << log;
    EXPECT_EQ(CountOf(log, "Cannot show C:\\BROKEN.GIF: damaged or not a picture"), 1) << log;
    EXPECT_EQ(CountOf(log, "Cannot show C:\\BIG.JPG"), 0) << log;
    EXPECT_EQ(CountOf(log, "Cannot show C:\\HUGE.GIF"), 0) << log;
    // The small windows of the messages show no picture where the big one was.
    for (int n : {3, 4})
        for (const auto& [x, y] : {std::pair{20, 200}, {600, 420}})
            EXPECT_EQ(Px(Shot(n), x, y), Px(Shot(n), 320, 470)) << n << ": " << x << " " << y;
}

// ---- The sound player -------------------------------------------------------------------------

// A 441 Hz sine of 8-bit mono samples at 11025 Hz, amplitude 20 (the mix stays unclipped), for two seconds.
std::string Tone() {
    std::string pcm;
    for (int i = 0; i < 2 * 11025; ++i)
        pcm += char(128 + int(std::lround(20 * std::sin(2 * M_PI * 441 * i / 11025.0))));
    return pcm;
}
std::string Le(uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char(v >> (8 * i));
    return s;
}
std::string ToneWav() {
    const std::string pcm = Tone();
    return "RIFF" + Le(36 + uint32_t(pcm.size()), 4) + "WAVEfmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(11025, 4) +
           Le(11025, 4) + Le(1, 2) + Le(8, 2) + "data" + Le(uint32_t(pcm.size()), 4) + pcm;
}
// The same sound as a VOC file: a sound block, then a text block that is no sound.
std::string ToneVoc() {
    const std::string body = std::string(1, char(256 - 1000000 / 11025)) + '\0' + Tone();
    return std::string("Creative Voice File\x1A", 20) + Le(26, 2) + Le(0x010A, 2) + Le(0x1129, 2) + "\x01" +
           Le(uint32_t(body.size()), 3) + body + "\x05" + Le(6, 3) + std::string("hello\0", 6) + std::string(1, '\0');
}

// What the card played: 16-bit frames, left first.
struct Played {
    int rate = 0, channels = 0;
    std::vector<int16_t> left;
    // The loudest left value in [from, to) seconds.
    int Peak(double from, double to) const {
        int peak = 0;
        for (std::size_t i = std::size_t(from * rate); i < std::min(left.size(), std::size_t(to * rate)); ++i)
            peak = std::max(peak, std::abs(int(left[i])));
        return peak;
    }
    // Sign changes of the left channel in [from, to) seconds.
    int Crossings(double from, double to) const {
        int n = 0;
        for (std::size_t i = std::size_t(from * rate) + 1; i < std::min(left.size(), std::size_t(to * rate)); ++i)
            n += (left[i - 1] < 0) != (left[i] < 0);
        return n;
    }
};
Played ReadPlayed(const std::string& d) {
    Played p;
    auto u = [&](std::size_t at, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v |= uint32_t(uint8_t(d[at + i])) << (8 * i);
        return v;
    };
    if (d.size() < 44) return p;
    p.channels = int(u(22, 2));
    p.rate = int(u(24, 4));
    const std::size_t at = d.find("data");
    if (at == std::string::npos || p.channels < 1) return p;
    const std::size_t n = std::min<std::size_t>(u(at + 4, 4), d.size() - at - 8) / 2;
    for (std::size_t i = 0; i < n; i += std::size_t(p.channels)) p.left.push_back(int16_t(u(at + 8 + 2 * i, 2)));
    return p;
}

// The stretches of sound (gaps of more than 300 quiet frames apart), in seconds.
std::vector<std::pair<double, double>> Sounding(const Played& p) {
    std::vector<std::pair<double, double>> runs;
    std::size_t start = 0, last = 0, quiet = 0;
    bool in = false;
    for (std::size_t k = 0; k < p.left.size(); ++k) {
        if (std::abs(int(p.left[k])) >= 100) {
            if (!in) start = k, in = true;
            last = k, quiet = 0;
        } else if (in && ++quiet > 300) {
            runs.emplace_back(double(start) / p.rate, double(last) / p.rate);
            in = false;
        }
    }
    if (in) runs.emplace_back(double(start) / p.rate, double(last) / p.rate);
    return runs;
}

TEST_F(Media, WavAndVocFilesPlayByTypeWithPauseVolumeAndSeekAndADamagedOneSaysSo) {
    Write("TONE.WAV", ToneWav());
    Write("TONE.VOC", ToneVoc());
    Write("BAD.WAV", "This is just a text file, not a sound at all.\r\n");
    auto play = [&](const std::string& keys) {
        // Each run starts as a first boot: no player brought back from the run before.
        for (const char* f : {"out.wav", "autoexec.dat", "winpos.dat"}) std::filesystem::remove(shell.dir / f);
        EXPECT_EQ(
            shell.run("tick 20\n" + keys + "exit\n", {{"KEMRA_SOUND", "file:" + (shell.dir / "out.wav").string()}}), 1)
            << shell.stderrText;
        return ReadPlayed(shell.read("out.wav"));
    };
    // The WAV plays whole, once, at the card's rate, as the sine it is: 882 sign changes a second.
    const Played wav = play("open C:\\TONE.WAV\ntick 60\n");
    ASSERT_EQ(wav.rate, 44100);
    const auto runs = Sounding(wav);
    ASSERT_EQ(runs.size(), 1u);
    const auto [from, to] = runs[0];
    EXPECT_NEAR(to - from, 2.0, 0.01);
    EXPECT_NEAR(wav.Crossings(from + 0.1, from + 1.1), 882, 4);
    const int loud = wav.Peak(from, to);
    EXPECT_GT(loud, 2000);

    // The VOC plays the same sound, not its text block; "-" 24 times takes the volume from 384 to 288.
    const Played voc = play("open C:\\TONE.VOC\ntick 5\ntype ------------------------\ntick 60\n");
    const auto vruns = Sounding(voc);
    ASSERT_EQ(vruns.size(), 1u);
    EXPECT_NEAR(vruns[0].second - vruns[0].first, 2.0, 0.02);  // its rate is 11111 Hz
    EXPECT_NEAR(voc.Crossings(vruns[0].first + 0.5, vruns[0].first + 1.5), 885, 8);
    EXPECT_NEAR(double(voc.Peak(vruns[0].first + 0.5, vruns[0].second)) / loud, 288.0 / 384, 0.02);

    // "]" 20 times plays 10 % faster: higher and shorter; "[" as many times brings it back.
    const Played fast = play("open C:\\TONE.WAV\ntype ]]]]]]]]]]]]]]]]]]]]\ntick 60\n");
    const auto fruns = Sounding(fast);
    ASSERT_EQ(fruns.size(), 1u);
    EXPECT_NEAR(fruns[0].second - fruns[0].first, 2.0 / 1.1, 0.02);
    EXPECT_NEAR(fast.Crossings(fruns[0].first + 0.2, fruns[0].first + 1.2), 882 * 1.1, 6);
    const Played again = play("open C:\\TONE.WAV\ntype ]]]]]]]]]]]]]]]]]]]][[[[[[[[[[[[[[[[[[[[\ntick 60\n");
    ASSERT_EQ(Sounding(again).size(), 1u);
    EXPECT_NEAR(Sounding(again)[0].second - Sounding(again)[0].first, 2.0, 0.01);

    // P pauses and P again goes on where it stopped: the sound is two stretches of two seconds in all.
    const Played paused = play("open C:\\TONE.WAV\ntick 5\ntype p\ntick 18\ntype p\ntick 60\n");
    const auto pruns = Sounding(paused);
    ASSERT_EQ(pruns.size(), 2u);
    EXPECT_NEAR(pruns[1].first - pruns[0].second, 18 / 18.2, 0.1);
    EXPECT_NEAR(pruns[0].second - pruns[0].first + pruns[1].second - pruns[1].first, 2.0, 0.01);

    // M mutes while the sound goes on underneath: the muted stretch is not heard again.
    const Played muted = play("open C:\\TONE.WAV\ntick 5\ntype m\ntick 10\ntype m\ntick 50\n");
    const auto mruns = Sounding(muted);
    ASSERT_EQ(mruns.size(), 2u);
    EXPECT_NEAR(mruns[1].second - mruns[0].first, 2.0, 0.01);
    EXPECT_NEAR(mruns[1].first - mruns[0].second, 10 / 18.2, 0.1);

    // Up seeks 16384 frames (1.49 s) on, Down as far back, and a seek past the end stops at the end.
    const Played seek = play("open C:\\TONE.WAV\ntick 3\nkey Up\ntick 50\n");
    const auto sruns = Sounding(seek);
    ASSERT_EQ(sruns.size(), 1u);
    EXPECT_NEAR(sruns[0].second - sruns[0].first, 2.0 - 16384 / 11025.0, 0.06);
    const Played back = play("open C:\\TONE.WAV\ntick 20\nkey Up\nkey Up\nkey Up\nkey Down\ntick 60\n");
    for (const auto& [a, b] : Sounding(back)) EXPECT_LT(b - a, 2.0) << a;
    EXPECT_NEAR(back.left.size() / 44100.0, 4.4, 0.1) << "the run went on to its end";

    std::filesystem::remove(shell.dir / "autoexec.dat");
    ASSERT_EQ(shell.run("tick 20\nopen C:\\BAD.WAV\ntick 10\nexit\n"), 1) << shell.stderrText;
    EXPECT_EQ(CountOf(shell.read("kemra.log"), "WavePlay: Play - Format not supported: C:\\BAD.WAV"), 1)
        << shell.read("kemra.log");
}

TEST_F(Media, TheSoundPlayersOpenButtonChoosesAFileInTheFileDialogAndPlayPlaysIt) {
    Write("TONE.WAV", ToneWav());
    // The player at (100, 60): its open button's middle at (324, 101), Play at (131, 191); the dialog
    // lists TONE.WAV second and opens it with its first button.
    std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << "WavePlay\r\n100 60\r\n251 130\r\n\r\n";
    ASSERT_EQ(shell.run("tick 20\nrun WavePlay\ntick 10\nclick 324 101\ntick 10\nclick 215 168\ntick 3\n"
                        "click 270 298\ntick 5\nclick 131 191\ntick 50\nexit\n",
                        {{"KEMRA_SOUND", "file:" + (shell.dir / "out.wav").string()}}),
              1)
        << shell.stderrText;
    const auto runs = Sounding(ReadPlayed(shell.read("out.wav")));
    ASSERT_EQ(runs.size(), 1u) << shell.read("kemra.log");
    EXPECT_NEAR(runs[0].second - runs[0].first, 2.0, 0.01);
    EXPECT_EQ(CountOf(shell.read("kemra.log"), "WavePlay: Play - Playing C:\\Tone.Wav at 11025 Hz"), 1);
}

}  // namespace
