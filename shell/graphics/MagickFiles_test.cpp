// The shell's BMP, GIF and CUR loaders on files another program wrote: ImageMagick writes each kind (4-
// and 8-bit, run-length packed, the longer headers, interlaced and transparent GIFs, 4-bit cursors with
// their masks), and its own decode of the same file, mapped to the shell's palette by the loaders'
// rule, is what our pixels must be.
#include <gtest/gtest.h>

#include <algorithm>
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
    // Runs ImageMagick's convert with the arguments in the test's folder.
    void Convert(const std::string& args) {
        const std::string cmd = "cd '" + dir_ + "' && convert " + args + " 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    // ImageMagick's file of the source picture, written with the given options and format prefix.
    std::string Write(const std::string& name, int colours, const std::string& options) {
        WriteFile("src.rgb", Source(colours));
        Convert("-size " + std::to_string(kW) + "x" + std::to_string(kH) + " -depth 8 rgb:src.rgb " + options + " " +
                name);
        return Slurp(dir_ + "/" + name.substr(name.find(':') + 1));
    }
    // ImageMagick's own decode of that file, as RGBA.
    std::string Decode(const std::string& file) {
        Convert(file + " -depth 8 rgba:back.rgba");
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

// Cursors: fifteen colours of the Windows set in a diagonal pattern, the columns from 21 on, the rows
// from 26 on and a scatter see-through, so that ImageMagick writes 4 bits a pixel and a mask. The
// loader takes each pixel's 4-bit value through the fixed Windows-to-shell colour map (the file's
// palette is not read) and cuts the cursor to its visible box; ImageMagick's decode, its colours
// looked up in the palette it wrote, gives those values back.
TEST_F(MagickFiles, CurFilesDecodeToImageMagicksPixelsThroughTheCursorColourMap) {
    static const uint8_t windows[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                           {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                           {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                           {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    static const uint8_t toShell[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (const int size : {32, 20, 48}) {
        SCOPED_TRACE(size);
        std::string rgba;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const int c = (x * 3 + y * 5) % 15, i = c >= 7 ? c + 1 : c;  // silver is the see-through colour
                const bool clear = x >= 21 || y >= 26 || (x + y) % 7 == 6;
                const uint8_t* rgb = windows[clear ? 7 : i];
                rgba += char(rgb[0]), rgba += char(rgb[1]), rgba += char(rgb[2]), rgba += char(clear ? 0 : 255);
            }
        WriteFile("c.rgba", rgba);
        const std::string sz = std::to_string(size) + "x" + std::to_string(size);
        Convert("-size " + sz + " -depth 8 rgba:c.rgba -type PaletteAlpha cur:c.cur");
        const std::string file = Slurp(dir_ + "/c.cur");
        ASSERT_GT(file.size(), 62u + 64u);
        ASSERT_EQ(uint8_t(file[6]), size % 256);
        ASSERT_EQ(uint8_t(file[36]), 4) << "4 bits a pixel";
        const std::string back = Decode("c.cur");
        ASSERT_EQ(back.size(), std::size_t(size) * size * 4);
        // The pixel values ImageMagick decoded, through the palette it wrote; -1 where it is see-through.
        std::vector<int> value(std::size_t(size) * size, -1);
        int maxX = 0, maxY = 0;
        for (std::size_t p = 0; p < value.size(); ++p) {
            const uint8_t* px = reinterpret_cast<const uint8_t*>(&back[p * 4]);
            if (px[3] == 0) continue;
            // The colour's first entry: opaque black is entry 0, the see-through entry (black too) the last.
            for (int v = 0; v < 16 && value[p] < 0; ++v)
                if (uint8_t(file[62 + v * 4 + 2]) == px[0] && uint8_t(file[62 + v * 4 + 1]) == px[1] &&
                    uint8_t(file[62 + v * 4]) == px[2])
                    value[p] = v;
            ASSERT_GE(value[p], 0) << "a colour of the file's palette";
            maxX = std::max(maxX, int(p % size));
            maxY = std::max(maxY, int(p / size));
        }
        int hx = -1, hy = -1;
        PImage img = DecodeCUR(file, "C.CUR", hx, hy);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->Width, (maxX + 2) / 2 * 2);
        EXPECT_EQ(img->Height, maxY + 1);
        // ImageMagick (6.9) writes a cursor with an icon's directory (type 1), whose hot-spot fields hold
        // the planes and the bit count: the hot spot is the header's, whatever it holds.
        EXPECT_EQ(hx, uint8_t(file[10]) | uint8_t(file[11]) << 8);
        EXPECT_EQ(hy, uint8_t(file[12]) | uint8_t(file[13]) << 8);
        int wrong = 0;
        for (int y = 0; y < img->Height; ++y)
            for (int x = 0; x < img->Width; ++x) {
                const int v = value[std::size_t(y) * size + x];
                const uint8_t want = v < 0 ? 0 : toShell[v] ? toShell[v] : 224;
                wrong += img->Row(y)[x] != want;
            }
        EXPECT_EQ(wrong, 0);
        FreeImage(img);
    }
}

}  // namespace
}  // namespace kemra
