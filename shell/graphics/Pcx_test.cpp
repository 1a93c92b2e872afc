/*
 * Checks the PCX codec twice over: on byte strings in memory, and through SavePCX and LoadPCX on a
 * test screen with a scratch drive. The codec tests compare exact bytes, decode files in the older
 * form built by OldForm, and patch a good file in one place at a time to see it refused. The
 * screen tests look at pixels, DAC and VesaError after loads and saves that work or fail. The last
 * one needs the ImageMagick commands compare and identify on the machine.
 */
#include "shell/graphics/Pcx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "platform/Presenter.h"
#include "platform/TestDrive.h"
#include "platform/Vesa.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/GraphicsTestScreen.h"

using namespace kemra;
using kemra::testing::OpenMode;
using PcxFiles = kemra::testing::Screen;

namespace {

int Word(const std::string& s, std::size_t at) { return uint8_t(s[at]) | uint8_t(s[at + 1]) << 8; }

// The older form: rows without their pad byte, runs going on from one row into the next.
std::string OldForm(const std::vector<uint8_t>& px, int w, int h, const uint8_t* dac) {
    // Only the 128-byte header comes from the encoder. Its bytes-per-line field still holds the
    // even width, so the decoder has to find out from the amount of data that the pad bytes are
    // absent.
    std::string f = EncodePcx(px.data(), w, h, 0, 0, 640, 480, dac).substr(0, 128);
    for (std::size_t i = 0; i < px.size();) {
        std::size_t n = 1;
        while (i + n < px.size() && n < 63 && px[i + n] == px[i]) ++n;
        if (n > 1 || px[i] >= 0xC0) f += char(0xC0 + n);
        f += char(px[i]);
        i += n;
    }
    f += char(0x0C);
    for (int i = 0; i < 768; ++i) f += char(dac[i] << 2);
    return f;
}

// Returns what the command printed on its standard output, or an empty string when it could not be
// started. The exit status is dropped, so callers judge by the text.
std::string Shell(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

}  // namespace

TEST(PcxCodec, HeaderAndRowsOfAnOddWidth) {
    const int w = 5, h = 3;
    std::vector<uint8_t> px = {1, 1, 1, 1, 1, 200, 2, 2, 3, 3, 7, 7, 7, 7, 7};
    uint8_t dac[768] = {};
    dac[3] = 63;
    const std::string f = EncodePcx(px.data(), w, h, 10, 20, 640, 480, dac);
    EXPECT_EQ(uint8_t(f[0]), 10);
    EXPECT_EQ(f[1], 5);
    EXPECT_EQ(f[2], 1);
    EXPECT_EQ(f[3], 8);
    EXPECT_EQ(Word(f, 4), 10);
    EXPECT_EQ(Word(f, 6), 20);
    // The right and bottom edges are inclusive: 10 + 5 - 1 = 14 and 20 + 3 - 1 = 22.
    EXPECT_EQ(Word(f, 8), 14);
    EXPECT_EQ(Word(f, 10), 22);
    EXPECT_EQ(Word(f, 12), 640);
    EXPECT_EQ(Word(f, 14), 480);
    EXPECT_EQ(f[65], 1);
    EXPECT_EQ(Word(f, 66), 6) << "bytes per line: the width made even";
    EXPECT_EQ(Word(f, 68), 1);
    // Each row on its own with its pad byte: run of five 1s + pad 0; 200 as a pair; ...
    const std::string rows(
        "\xC5\x01\x00"
        "\xC1\xC8\xC2\x02\xC2\x03\x00"
        "\xC5\x07\x00",
        13);
    // The length 13 is given when rows is built because the literal holds zero bytes, at which a
    // plain conversion would stop.
    EXPECT_EQ(f.substr(128, rows.size()), rows);
    EXPECT_EQ(uint8_t(f[128 + rows.size()]), 0x0C);
    // One marker byte and then dac[0] to dac[2] come before dac[3], hence the offset of 4; 63 << 2
    // is 252.
    EXPECT_EQ(uint8_t(f[128 + rows.size() + 4]), 252) << "6-bit DAC values shifted left by 2";
    EXPECT_EQ(f.size(), 128 + rows.size() + 769);

    PcxPicture pic;
    std::string error;
    ASSERT_TRUE(DecodePcx(f, pic, error)) << error;
    EXPECT_EQ(pic.Width, w);
    EXPECT_EQ(pic.Height, h);
    EXPECT_EQ(pic.Left, 10);
    EXPECT_EQ(pic.Pixels, px);
}

TEST(PcxCodec, RunsAreCutAt63) {
    std::vector<uint8_t> px(130, 9);
    uint8_t dac[768] = {};
    const std::string f = EncodePcx(px.data(), 130, 1, 0, 0, 640, 480, dac);
    // 130 equal pixels split into 63 + 63 + 4, which gives the count bytes FF, FF and C4.
    EXPECT_EQ(f.substr(128, 6), std::string("\xFF\x09\xFF\x09\xC4\x09", 6));
    PcxPicture pic;
    std::string error;
    ASSERT_TRUE(DecodePcx(f, pic, error));
    EXPECT_EQ(pic.Pixels, px);
}

TEST(PcxCodec, ReadsTheOlderFormWithoutPadBytes) {
    for (int w : {5, 7, 1, 6}) {
        std::vector<uint8_t> px;
        // Groups of three alternate between small values and 0xC7, which needs a count byte. At
        // width 5 the group at 3 to 5 runs over the end of the first row.
        for (int i = 0; i < w * 4; ++i) px.push_back(uint8_t(i / 3 % 2 ? 0xC7 : i % 5));
        uint8_t dac[768] = {};
        PcxPicture pic;
        std::string error;
        ASSERT_TRUE(DecodePcx(OldForm(px, w, 4, dac), pic, error)) << w << error;
        EXPECT_EQ(pic.Pixels, px) << w;
    }
}

TEST(PcxCodec, RefusesWhatItCannotRead) {
    std::vector<uint8_t> px(40 * 10, 3);
    uint8_t dac[768] = {};
    const std::string good = EncodePcx(px.data(), 40, 10, 0, 0, 640, 480, dac);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    auto patched = [&](std::size_t at, char v) {
        std::string s = good;
        s[at] = v;
        return s;
    };
    cases.push_back({"version 3", patched(1, 3)});
    cases.push_back({"four colour layers", patched(65, 4)});
    cases.push_back({"not PCX", patched(0, 'B')});
    cases.push_back({"4 bits per pixel", patched(3, 4)});
    cases.push_back({"palette marker", patched(good.size() - 769, 0x0B)});
    cases.push_back({"shorter than the palette", good.substr(0, 128 + 700)});
    cases.push_back({"header only", good.substr(0, 128)});
    cases.push_back({"empty", std::string()});
    // At 128 + 769 bytes this just passes the length check, so the refusal has to come from the
    // missing pixels.
    std::string cut = good.substr(0, 128) + good.substr(good.size() - 769);  // no pixel data at all
    cases.push_back({"no pixel data", cut});
    // The header now asks for 40 * 32768 = 1310720 pixels, while the 20 data bytes can give at
    // most 20 * 63 = 1260.
    std::string big = good;
    big[10] = char(0xFF), big[11] = char(0x7F);  // 32768 rows from a few bytes
    cases.push_back({"size beyond the data", big});
    // The data unpacks to 400 pixels, far short of 65535 * 10 but exactly 40 * 10, so this file is
    // accepted and stays out of the list of refusals.
    std::string wide = good;
    wide[66] = char(0xFF), wide[67] = char(0xFF);  // 65535 bytes per line: read as rows without pad bytes
    {
        PcxPicture pic;
        std::string error;
        EXPECT_TRUE(DecodePcx(wide, pic, error)) << error;
        EXPECT_EQ(pic.Pixels, px);
    }
    std::string backwards = good;
    backwards[8] = 0, backwards[9] = 0, backwards[4] = 5;
    cases.push_back({"right edge before left", backwards});
    for (const auto& c : cases) {
        PcxPicture pic;
        std::string error;
        EXPECT_FALSE(DecodePcx(c.bytes, pic, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST_F(PcxFiles, OddWidthAreaRoundTripsThroughTheScreen) {
    platform::testing::ScratchDrive d;
    PImage img = Pattern(101, 77);
    PutImage(250, 80, img);                                   // rows 80..156 cross the first bank boundary
    ASSERT_TRUE(SavePCX(350, 156, 250, 80, "SHOT0001.PCX"));  // corners in any order
    const std::string f = d.read("SHOT0001.PCX");
    EXPECT_EQ(Word(f, 66), 102);
    // Screen and DAC are wiped between saving and loading, so what the checks find afterwards must
    // have come from the file.
    Bar(0, 0, 639, 479, 0);
    uint8_t black[768] = {};
    SetDACBlock(black);
    ASSERT_TRUE(LoadPCX(10, 20, "shot0001.pcx"));
    for (int y = 0; y < 77; ++y)
        for (int x = 0; x < 101; ++x) ASSERT_EQ(Px(10 + x, 20 + y), img->Row(y)[x]) << x << "," << y;
    // Column 111 is 10 + 101, the first one to the right of the picture.
    EXPECT_EQ(Px(111, 20), 0) << "the pad byte is not drawn";
    EXPECT_EQ(platform::vesa::Dac()[15 * 3], 63) << "the DAC comes from the file";
    // Drawn partly off the screen: the visible part only.
    ASSERT_TRUE(LoadPCX(600, 450, "SHOT0001.PCX"));
    // With its corner at 600,450 the picture's column 39 and row 29 fall on the last screen pixel;
    // the rest must be clipped.
    EXPECT_EQ(Px(639, 479), img->Row(29)[39]);
    EXPECT_EQ(BeyondScreen(), 0);
    FreeImage(img);
}

TEST_F(PcxFiles, FailuresLeaveScreenDacAndOldFileAlone) {
    platform::testing::ScratchDrive d;
    Bar(0, 0, 639, 479, 4);
    // Column 640 is one past the last column, 639.
    EXPECT_FALSE(SavePCX(0, 0, 640, 10, "A.PCX")) << "a corner off the screen";
    EXPECT_FALSE(SavePCX(0, 0, 10, 10, "NOFOLDER\\A.PCX"));
    d.write("B.PCX", "old contents");
    d.write("BAD.PCX", std::string(1000, 'x'));
    // The DAC is copied by value here, since the pointer would show the later state and the
    // comparison could not fail.
    std::vector<uint8_t> before(platform::vesa::Dac(), platform::vesa::Dac() + 768);
    const auto screen = Snapshot();
    EXPECT_FALSE(LoadPCX(0, 0, "BAD.PCX"));
    EXPECT_FALSE(LoadPCX(0, 0, "MISSING.PCX"));
    EXPECT_EQ(VesaError, 3);
    EXPECT_EQ(Snapshot(), screen);
    EXPECT_EQ(std::vector<uint8_t>(platform::vesa::Dac(), platform::vesa::Dac() + 768), before);
    ASSERT_TRUE(SavePCX(0, 0, 9, 9, "B.PCX"));
    EXPECT_NE(d.read("B.PCX"), "old contents");
    EXPECT_EQ(VesaError, 0);
}

TEST_F(PcxFiles, ScreenshotOpensInImageMagickWithTheShotPixels) {
    platform::testing::ScratchDrive d;
    // A screen of many colours with odd sizes and runs across the bank boundaries.
    PImage img = Pattern(639, 479);
    PutImage(0, 0, img);
    Bar(100, 100, 300, 200, 0xC3);
    uint8_t dac[768];
    for (int i = 0; i < 768; ++i) dac[i] = uint8_t((i * 7) % 64);
    SetDACBlock(dac);
    ASSERT_TRUE(SavePCX(0, 0, 638, 478, "SHOT.PCX"));
    std::string error;
    ASSERT_TRUE(platform::present::WritePng(d.host("shot.png"), error)) << error;
    // ImageMagick reads the PCX file; its pixels must be those of the PNG of the same moment.
    const std::string cmd =
        "compare -metric AE '" + d.host("SHOT.PCX") + "' '" + d.host("shot.png") + "[639x479+0+0]' null: 2>&1";
    // The AE metric counts differing pixels, so 0 means equal. compare prints it on the error
    // stream, hence 2>&1, and the PNG is cropped to the saved area.
    EXPECT_EQ(Shell(cmd), "0") << cmd;
    const std::string size = Shell("identify -format '%w %h' '" + d.host("SHOT.PCX") + "'");
    EXPECT_EQ(size, "639 479");
    FreeImage(img);
}
