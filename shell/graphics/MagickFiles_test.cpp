// The shell's BMP and GIF loaders on files another program wrote: ImageMagick writes each kind (4- and
// 8-bit, run-length packed, the longer headers, interlaced and transparent GIFs), and its own decode of
// the same file, mapped to the shell's palette by the loaders' rule, is what our pixels must be.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/graphics/PicTestSupport.h"

namespace kemra {
namespace {

using pictest::PicFixture;
using pictest::Rows;

constexpr int kW = 31, kH = 19;

// A picture of n distinct colours in a diagonal pattern, as raw RGB.
std::string Source(int n) {
    std::string rgb;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int i = (x * 3 + y * 5) % n;
            rgb += char(i * 53 % 256), rgb += char((i * 97 + 40) % 256), rgb += char((i * 151 + 90) % 256);
        }
    return rgb;
}

std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

uint32_t U32(const std::string& d, std::size_t at) {
    return uint8_t(d[at]) | uint8_t(d[at + 1]) << 8 | uint8_t(d[at + 2]) << 16 | uint32_t(uint8_t(d[at + 3])) << 24;
}

class MagickFiles : public PicFixture {
protected:
    // ImageMagick's file of the source picture, written with the given options and format prefix.
    std::string Write(const std::string& name, int colours, const std::string& options) {
        WriteFile("src.rgb", Source(colours));
        const std::string cmd = "cd '" + dir_ + "' && convert -size " + std::to_string(kW) + "x" + std::to_string(kH) +
                                " -depth 8 rgb:src.rgb " + options + " " + name + " 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return Slurp(dir_ + "/" + name.substr(name.find(':') + 1));
    }
    // ImageMagick's own decode of that file, as RGBA.
    std::string Decode(const std::string& file) {
        const std::string cmd = "cd '" + dir_ + "' && convert " + file + " -depth 8 rgba:back.rgba 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return Slurp(dir_ + "/back.rgba");
    }
};

TEST_F(MagickFiles, BmpFilesDecodeToImageMagicksPixelsOnOurPalette) {
    struct Case {
        const char* name;
        int colours;
        const char* options;
        uint32_t header, bits, packing;
    } cases[] = {
        {"BMP3:p4.bmp", 12, "-type Palette -compress None", 40, 4, 0},
        {"BMP3:p8.bmp", 40, "-type Palette -compress None", 40, 8, 0},
        {"BMP3:r8.bmp", 40, "-type Palette -compress RLE", 40, 8, 1},
        {"BMP:v5.bmp", 40, "-type Palette -compress None", 124, 8, 0},
        {"BMP:v5r.bmp", 40, "-type Palette -compress RLE", 124, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Write(c.name, c.colours, c.options);
        ASSERT_GT(file.size(), 54u);
        // The file is the kind the case says (ImageMagick chooses some of it itself).
        ASSERT_EQ(U32(file, 14), c.header);
        ASSERT_EQ(uint8_t(file[28]), c.bits);
        ASSERT_EQ(U32(file, 30), c.packing);
        const std::string name = std::string(c.name).substr(std::string(c.name).find(':') + 1);
        const std::string rgba = Decode(name);
        ASSERT_EQ(rgba.size(), std::size_t(kW) * kH * 4);
        // The file's colour 0 stays index 0 (transparent); every other colour is the nearest palette entry.
        const std::size_t pal0 = 14 + c.header;
        const uint8_t b0 = file[pal0], g0 = file[pal0 + 1], r0 = file[pal0 + 2];
        TPicture p = DecodeBMP(file, name, true, nullptr, false);
        ASSERT_FALSE(pictest::IsBlackPixel(p));
        const auto rows = Rows(p);
        ASSERT_EQ(rows.size(), std::size_t(kH));
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint8_t* px = reinterpret_cast<const uint8_t*>(&rgba[(std::size_t(y) * kW + x) * 4]);
                const uint8_t want =
                    px[0] == r0 && px[1] == g0 && px[2] == b0 ? 0 : NearestColor(px[0] / 4, px[1] / 4, px[2] / 4);
                wrong += rows[y][x] != want;
            }
        EXPECT_EQ(wrong, 0);
        FreePicture(p);
    }
}

TEST_F(MagickFiles, GifFilesDecodeToImageMagicksPixelsOnOurPalette) {
    struct Case {
        const char* name;
        const char* options;
        bool transparent;
    } cases[] = {
        {"GIF:g.gif", "", false},
        {"GIF:gi.gif", "-interlace GIF", false},
        {"GIF:gt.gif", "-transparent 'rgb(0,40,90)'", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Write(c.name, 40, c.options);
        ASSERT_GT(file.size(), 13u);
        const std::string name = std::string(c.name).substr(4);
        const std::string rgba = Decode(name);
        ASSERT_EQ(rgba.size(), std::size_t(kW) * kH * 4);
        TPicture p = DecodeGIF(file, name);
        ASSERT_FALSE(pictest::IsBlackPixel(p));
        const auto rows = Rows(p);
        ASSERT_EQ(rows.size(), std::size_t(kH));
        int wrong = 0, clear = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint8_t* px = reinterpret_cast<const uint8_t*>(&rgba[(std::size_t(y) * kW + x) * 4]);
                const bool see_through = px[3] == 0;
                clear += see_through;
                const uint8_t want = see_through ? 248 : NearestColor(px[0] / 4, px[1] / 4, px[2] / 4);
                wrong += rows[y][x] != want;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(clear > 0, c.transparent);
        FreePicture(p);
    }
}

}  // namespace
}  // namespace kemra
