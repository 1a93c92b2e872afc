/*
 * Checks the BMP and cursor readers against pictures whose bytes are built here, so the expected
 * pixels are known without sample files. MakeBmp, PackedBmp and MakeCur turn a description into a
 * complete file. The tests pass it to the decoders in memory, or write it out and go through the
 * loaders to see the fallback picture and the log text. Expected colour indices rest on the
 * fixture's palette, where entries 1, 2 and 3 serve as pure red, green and blue. A test frees the
 * pictures it decodes.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "shell/graphics/Effects.h"
#include "shell/graphics/Pic.h"
#include "shell/graphics/PicTestSupport.h"

namespace kemra {
namespace {

using pictest::IsBlackPixel;
using pictest::Parts;
using pictest::Rows;

// Appends the low 16 bits of v, low byte first, as both file formats store numbers. Negative
// values come out in two's complement: -2 gives FE FF.
void Put16(std::string& s, int v) {
    s += char(v & 255);
    s += char((v >> 8) & 255);
}
void Put32(std::string& s, int64_t v) {
    Put16(s, int(v & 0xFFFF));
    Put16(s, int((v >> 16) & 0xFFFF));
}

// A BMP as the format lays it out: rows given top-down as pixel values (24 bit: B, G, R triples).
struct BmpSpec {
    // Bpp decides how Rows is read: one value per pixel at 4 and 8 bits, the raw bytes of the row
    // at other depths.
    int W, H, Bpp;
    std::vector<std::vector<uint8_t>> Rows;       // top-down
    std::vector<std::array<uint8_t, 3>> Colours;  // palette entries as R, G, B (8-bit)
    // Both the size stated in the info header and the length it really gets, so it also moves the
    // palette and the pixels.
    int InfoSize = 40;
    int64_t HeaderH = 0;  // overrides H in the header when non-zero
};
std::string MakeBmp(const BmpSpec& b) {
    const int colours = b.Bpp == 24 ? 0 : 1 << b.Bpp;
    // Rows are padded to 4 bytes: 5 pixels of 4 bits are 20 bits, and (20 + 31) / 32 = 1 unit of 4
    // bytes.
    const int stride = ((b.W * b.Bpp + 31) / 32) * 4;
    std::string pixels;
    // The file stores the bottom row first, so the rows are walked backwards.
    for (int y = b.H - 1; y >= 0; --y) {
        std::string row(std::size_t(stride), '\0');
        const auto& src = b.Rows[std::size_t(y)];
        if (b.Bpp == 4) {
            // Even pixels take the high nibble and odd ones the low: values 1, 2 give 0x12.
            for (int x = 0; x < b.W; ++x) row[x / 2] = char(uint8_t(row[x / 2]) | ((x & 1) ? src[x] : src[x] << 4));
        } else {
            for (std::size_t i = 0; i < src.size(); ++i) row[i] = char(src[i]);
        }
        pixels += row;
    }
    std::string info;
    Put32(info, b.InfoSize);
    Put32(info, b.W);
    Put32(info, b.HeaderH ? b.HeaderH : b.H);
    Put16(info, 1);
    Put16(info, b.Bpp);
    // The 16 bytes written so far are grown with zeros, which leaves the compression field at 0,
    // or cut: a size of 12 drops the plane count and the bit depth.
    info.resize(std::size_t(b.InfoSize), '\0');
    std::string pal;
    for (int i = 0; i < colours; ++i) {
        auto c = i < int(b.Colours.size()) ? b.Colours[i] : std::array<uint8_t, 3>{0, 0, 0};
        pal += char(c[2]);
        pal += char(c[1]);
        pal += char(c[0]);
        pal += char(0);
    }
    std::string f = "BM";
    // 14 is the file header: two letters and three 32-bit fields. With a 40-byte info header and
    // 256 colours the pixels start at 14 + 40 + 1024 = 1078.
    const int offset = 14 + b.InfoSize + int(pal.size());
    Put32(f, offset + int64_t(pixels.size()));
    Put32(f, 0);
    Put32(f, offset);
    return f + info + pal + pixels;
}

// Neighbouring pixels and rows differ in value, so a shifted or misplaced row shows up. With mod
// 16 the values fit a 4-bit pixel.
std::vector<std::vector<uint8_t>> Pattern(int w, int h, int mod) {
    std::vector<std::vector<uint8_t>> rows(std::size_t(h), std::vector<uint8_t>(std::size_t(w), 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rows[y][x] = uint8_t((x * 3 + y * 7) % mod);
    return rows;
}

class BmpTest : public pictest::PicFixture {};

TEST_F(BmpTest, PixelValuesAreKeptWithTheirRowPadding) {
    // Widths 1 (3 padding bytes a row), 5 (4-bit: 3 bytes and 1 of padding), 6 and 7.
    struct Case {
        int W, H, Bpp;
    };
    // The last case fills its 4 bytes exactly, so it has no padding at all.
    for (Case c : {Case{1, 3, 8}, Case{6, 4, 8}, Case{7, 2, 8}, Case{5, 3, 4}, Case{1, 2, 4}, Case{8, 2, 4}}) {
        const auto rows = Pattern(c.W, c.H, c.Bpp == 4 ? 16 : 256);
        TPicture P = DecodeBMP(MakeBmp({c.W, c.H, c.Bpp, rows, {}}), "X.BMP", false, nullptr, false);
        ASSERT_NE(P, nullptr);
        EXPECT_EQ(Rows(P), rows) << c.W << "x" << c.H << " " << c.Bpp;
        EXPECT_EQ(PicBPP, c.Bpp);
        FreePicture(P);
    }
}

TEST_F(BmpTest, TallPicturesAreCutIntoStripsFilledFromTheBottom) {
    const auto rows = Pattern(320, 500, 256);
    int progress = 0;
    // A lambda without captures cannot reach the local variable, so its address goes through a
    // static.
    static int* counter;
    counter = &progress;
    PicProgress = [] { ++*counter; };
    TPicture P = DecodeBMP(MakeBmp({320, 500, 8, rows, {}}), "TALL.BMP", false, nullptr, false);
    ASSERT_NE(P, nullptr);
    using Part = std::pair<int, bool>;
    // The flag is true while another part follows.
    EXPECT_EQ(Parts(P), (std::vector<Part>{{200, true}, {200, true}, {100, false}}));
    EXPECT_EQ(Rows(P), rows);
    EXPECT_EQ(progress, 1 + 500);  // at the start and after each row
    FreePicture(P);
}

TEST_F(BmpTest, RemappingKeepsIndexZeroAndMapsTheRestToNearestColours) {
    std::vector<std::array<uint8_t, 3>> colours(256, {0, 0, 0});
    colours[1] = {255, 0, 0};
    colours[2] = {0, 0, 0};  // black must not become transparent
    colours[5] = {0, 255, 0};
    for (int bpp : {8, 4}) {
        TPicture P = DecodeBMP(MakeBmp({4, 1, bpp, {{0, 1, 2, 5}}, colours}), "R.BMP", true, nullptr, false);
        ASSERT_NE(P, nullptr);
        const auto row = Rows(P)[0];
        EXPECT_EQ(row[0], 0) << bpp;
        EXPECT_EQ(row[1], 1) << bpp;  // palette entry 1 is pure red
        // Black may land on any entry but 0, which stands for a transparent pixel.
        EXPECT_NE(row[2], 0) << bpp;
        EXPECT_EQ(row[3], 2) << bpp;  // entry 2 is pure green
        FreePicture(P);
    }
    // An outside palette replaces the file's colours.
    TPalette outside = Palette;
    // Entry 1 is red in the file but blue here, in 6-bit units. The expected 3 is the pure blue
    // entry, so the file's red was not used.
    outside[1] = {0, 0, 63};
    TPicture P = DecodeBMP(MakeBmp({2, 1, 8, {{1, 0}}, colours}), "R.BMP", true, &outside, false);
    EXPECT_EQ(Rows(P)[0], (std::vector<uint8_t>{3, 0}));
    FreePicture(P);
}

TEST_F(BmpTest, TrueColourGoesThroughTheColourCubeWithOrWithoutDithering) {
    // A flat colour between two palette entries: one cube entry without dithering, a mix with it.
    const int W = 64;
    std::vector<std::vector<uint8_t>> rows(2, std::vector<uint8_t>(3 * W));
    for (int x = 0; x < W; ++x) rows[0][3 * x + 2] = rows[1][3 * x + 2] = 128;  // red 128
    // Red 128 falls into step 128 / 16 = 8, and red steps lie 256 cells apart: cell 2048, with
    // green and blue at 0.
    const uint8_t cube = ColorCube[(128 / 16) * 256];
    TPicture flat = DecodeBMP(MakeBmp({W, 2, 24, rows, {}}), "T.BMP", false, nullptr, false);
    for (const auto& r : Rows(flat))
        for (uint8_t v : r) EXPECT_EQ(v, cube);
    TPicture dithered = DecodeBMP(MakeBmp({W, 2, 24, rows, {}}), "T.BMP", false, nullptr, true);
    std::set<uint8_t> seen;
    for (const auto& r : Rows(dithered)) seen.insert(r.begin(), r.end());
    EXPECT_GT(seen.size(), 1u);
    EXPECT_EQ(PicBPP, 24);
    FreePicture(flat);
    FreePicture(dithered);
}

// A BMP whose info header names a packing, with the packed rows as given.
std::string PackedBmp(int W, int H, int Bpp, int Compression, const std::vector<uint8_t>& data) {
    // The unpacked picture only supplies headers and palette; its pixel rows are cut off and
    // replaced by the packed data.
    std::string f =
        MakeBmp({W, H, Bpp, std::vector<std::vector<uint8_t>>(std::size_t(H), std::vector<uint8_t>(W)), {}});
    // The low two bytes of the pixel offset are enough, as the largest one built here is 1078.
    const std::size_t offset = uint8_t(f[10]) | uint8_t(f[11]) << 8;
    f.resize(offset);
    // Byte 30 is the low byte of the compression field: 14 bytes of file header, then 16 bytes
    // into the info header.
    f[30] = char(Compression);
    return f + std::string(data.begin(), data.end());
}

TEST_F(BmpTest, RunLengthRowsAreDecoded) {
    struct Case {
        const char* name;
        int W, H, Bpp;
        // Pairs of count and value. A count of 0 introduces a command: 0 ends the row, 1 ends the
        // picture, 2 moves by the next two bytes, and 3 or more gives that many literal pixels,
        // padded to an even number of bytes.
        std::vector<uint8_t> data;
        std::vector<std::vector<uint8_t>> rows;  // top-down
    } cases[] = {
        {"RLE8 runs, literal, move, end",
         4,
         3,
         8,
         {4, 5, 0, 0,                    // bottom row: four 5s, end of row
          0, 3, 1, 2, 3, 0, 1, 9, 0, 0,  // three literal values (padded), one 9
          0, 2, 1, 0, 2, 7, 0, 1},       // move right by 1, two 7s, end of picture
         {{0, 7, 7, 0}, {1, 2, 3, 9}, {5, 5, 5, 5}}},
        {"RLE8 run past the row, move up past a row",
         3,
         3,
         8,
         {5, 4, 0, 0, 0, 2, 1, 1, 1, 6, 0, 1},
         {{0, 6, 0}, {0, 0, 0}, {4, 4, 4}}},
        {"RLE8 cut short", 2, 2, 8, {2, 8, 0, 0, 1}, {{0, 0}, {8, 8}}},
        {"RLE4 alternating nibbles and a literal",
         5,
         2,
         4,
         {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1},
         {{3, 4, 5, 0, 0}, {1, 2, 1, 2, 1}}},
    };
    // In the second case five 4s meet a row of three and the excess is dropped; the move then goes
    // 1 right and 1 up from the middle row, so the 6 stands in the top row at column 1. The third
    // case ends on a count without its value and keeps the row already read. In the last, 0x12
    // repeated over five pixels gives 1, 2, 1, 2, 1.
    for (const Case& c : cases) {
        TPicture P = DecodeBMP(PackedBmp(c.W, c.H, c.Bpp, c.Bpp == 8 ? 1 : 2, c.data), "R.BMP", false, nullptr, false);
        ASSERT_NE(P, nullptr) << c.name;
        EXPECT_EQ(Rows(P), c.rows) << c.name;
        FreePicture(P);
    }
    // Packings it does not read are refused, never drawn as noise.
    const std::pair<int, int> refused[] = {{24, 1}, {8, 2}, {4, 1}, {8, 3}, {8, 4}, {24, 5}};
    // The first three pair a run-length code with the wrong depth: 1 belongs to 8-bit pictures and
    // 2 to 4-bit ones.
    for (auto [bpp, compression] : refused) {
        EXPECT_EQ(
            DecodeBMP(PackedBmp(4, 2, bpp, compression, std::vector<uint8_t>(64, 1)), "P.BMP", false, nullptr, false),
            nullptr)
            << bpp << " " << compression;
        EXPECT_NE(LogText().find("Invalid file format: P.BMP"), std::string::npos);
    }
}

// The cube's top cells are full intensity: white and the pure primaries of a true-colour picture find
// the palette's own.
TEST_F(BmpTest, FullIntensityColoursKeepTheirPaletteColours) {
    Palette[4] = {63, 63, 63};
    // The cache goes first: MakeColorCube asks NearestColor, which could return indices cached
    // before entry 4 became white.
    ClearColorCache();
    MakeColorCube();
    std::vector<std::vector<uint8_t>> rows = {{255, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0}};  // B, G, R
    TPicture P = DecodeBMP(MakeBmp({4, 1, 24, rows, {}}), "F.BMP", false, nullptr, false);
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(Rows(P)[0], (std::vector<uint8_t>{4, 1, 2, 3}));
    FreePicture(P);
}

TEST_F(BmpTest, FilesItCannotReadGiveTheBlackPixelAndALogLine) {
    const auto rows = Pattern(4, 2, 256);
    BmpSpec core{4, 2, 8, rows, {}};
    core.InfoSize = 12;
    BmpSpec negative{4, 2, 8, rows, {}};
    // A negative height marks a top-down picture in the format; the reader is expected to refuse
    // it.
    negative.HeaderH = -2;
    BmpSpec huge{4, 2, 8, rows, {}};
    huge.HeaderH = 0x7FFFFFFF;
    BmpSpec wide{4, 2, 8, rows, {}};
    struct Case {
        const char* name;
        std::string data;
        const char* log;
    };
    std::string tooWide = MakeBmp(wide);
    // Bytes 18 to 21 hold the width, low byte first, which makes 0xFA01; byte 21 is 0 already.
    tooWide[18] = char(0x01), tooWide[19] = char(0xFA), tooWide[20] = 0;  // 64001
    const std::vector<Case> cases = {
        {"SIXTEEN.BMP", MakeBmp({4, 2, 16, {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}}, {}}),
         "IntLoadBMP - Invalid BPP (16), file C:\\SIXTEEN.BMP"},
        {"CORE.BMP", MakeBmp(core), "Invalid file format: C:\\CORE.BMP"},
        {"NEG.BMP", MakeBmp(negative), "Invalid file format: C:\\NEG.BMP"},
        {"WIDE.BMP", tooWide, "Invalid file format: C:\\WIDE.BMP"},
        {"HUGE.BMP", MakeBmp(huge), "Not enough memory to load C:\\HUGE.BMP"},
        {"SHORT.BMP", MakeBmp({4, 2, 8, rows, {}}).substr(0, 40), "Invalid file format: C:\\SHORT.BMP"},
    };
    // LoadBMP, unlike DecodeBMP, is expected to hand back a picture even when the file is refused,
    // and the caller has to free it. Distinct names tie each log line to its case.
    for (const auto& c : cases) {
        WriteFile(c.name, c.data);
        TPicture P = nullptr;
        LoadBMP(std::string("C:\\") + c.name, P);
        EXPECT_TRUE(IsBlackPixel(P)) << c.name;
        EXPECT_NE(LogText().find(c.log), std::string::npos) << c.name << "\n" << LogText();
        FreePicture(P);
    }
    TPicture P = nullptr;
    LoadBMP("C:\\NONE.BMP", P);
    EXPECT_TRUE(IsBlackPixel(P));
    EXPECT_NE(LogText().find("File not found: C:\\NONE.BMP"), std::string::npos);
    EXPECT_NE(LogText().find("Replacing with black pixel"), std::string::npos);
    FreePicture(P);
}

TEST_F(BmpTest, RowsMissingFromAShortFileStayTransparent) {
    const auto rows = Pattern(4, 4, 200);
    std::vector<std::vector<uint8_t>> nonzero = rows;
    // Raising each value by one keeps 0 out of the picture, so a 0 in the result can only be a
    // pixel the file did not supply.
    for (auto& r : nonzero)
        for (auto& v : r) v = uint8_t(v + 1);
    const std::string full = MakeBmp({4, 4, 8, nonzero, {}});
    // Rows are 4 bytes without padding, so the 6 missing bytes are the whole top row and the last
    // two pixels of the row below it.
    TPicture P = DecodeBMP(full.substr(0, full.size() - 6), "CUT.BMP", false, nullptr, false);
    ASSERT_NE(P, nullptr);
    const auto got = Rows(P);
    EXPECT_EQ(got[3], nonzero[3]);  // the bottom rows come first in the file
    EXPECT_EQ(got[2], nonzero[2]);
    EXPECT_EQ(got[1], (std::vector<uint8_t>{nonzero[1][0], nonzero[1][1], 0, 0}));
    EXPECT_EQ(got[0], (std::vector<uint8_t>{0, 0, 0, 0}));
    FreePicture(P);
}

TEST_F(BmpTest, LongerInfoHeadersAreReadWithThePaletteAfterThem) {
    std::vector<std::array<uint8_t, 3>> colours(256, {0, 0, 0});
    colours[7] = {255, 0, 0};
    BmpSpec v5{2, 1, 8, {{7, 0}}, colours};
    // The palette now starts at 14 + 124 = 138 instead of 54. A reader that assumed 40 header
    // bytes would take header zeros for colours and miss the red in entry 7.
    v5.InfoSize = 124;
    TPicture P = DecodeBMP(MakeBmp(v5), "V5.BMP", true, nullptr, false);
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(Rows(P)[0], (std::vector<uint8_t>{1, 0}));
    FreePicture(P);
}

// ---- Cursors ---------------------------------------------------------------------------------------------

// A W x H 4-bit cursor; pixels as Windows colour indices (-1 = masked), given top-down.
std::string MakeCur(int W, int H, const std::vector<std::vector<int>>& px, int hotX, int hotY, int bpp = 4) {
    // A directory of 6 bytes and one entry of 16 put the picture at offset 22.
    std::string f;
    Put16(f, 0);
    Put16(f, 2);
    Put16(f, 1);
    f += char(W & 255);
    f += char(H & 255);
    f += char(16);
    f += char(0);
    Put16(f, hotX);
    Put16(f, hotY);
    Put32(f, 0);
    Put32(f, 22);
    std::string info;
    Put32(info, 40);
    Put32(info, W);
    // The height counts the colour rows and the mask rows that follow them.
    Put32(info, 2 * H);
    Put16(info, 1);
    // Only this field changes with bpp; the pixels are laid out as 4-bit whatever it says.
    Put16(info, bpp);
    info.resize(40, '\0');
    f += info + std::string(64, '\0');
    // Colour and mask rows are padded separately: width 16 gives 8 and 4 bytes, width 32 gives 16
    // and 4.
    const int xs = ((W * 4 + 31) / 32) * 4, as = ((W + 31) / 32) * 4;
    std::string xorBits(std::size_t(xs * H), '\0'), andBits(std::size_t(as * H), '\0');
    for (int y = 0; y < H; ++y) {
        const int row = H - 1 - y;
        for (int x = 0; x < W; ++x) {
            const int v = px[y][x];
            if (v < 0) {
                // A set mask bit, leftmost pixel in the highest bit, lets the screen show through.
                // An opaque black pixel has both its mask bit and its colour at 0.
                andBits[row * as + x / 8] = char(uint8_t(andBits[row * as + x / 8]) | (0x80 >> (x % 8)));
            } else {
                xorBits[row * xs + x / 2] = char(uint8_t(xorBits[row * xs + x / 2]) | ((x & 1) ? v : v << 4));
            }
        }
    }
    return f + xorBits + andBits;
}

class CurTest : public pictest::PicFixture {};

TEST_F(CurTest, CursorIsCutToItsVisibleBoxWithMaskAndColours) {
    // Opaque pixels reach column 12 and the stored rows 20 .. 31 (the top 12 rows): 14 x 12.
    std::vector<std::vector<int>> px(32, std::vector<int>(32, -1));
    px[0][0] = 0;  // black
    px[0][1] = 1;  // Windows dark red -> shell 4
    px[11][12] = 15;
    // The two numberings trade the red and blue bits: 9 is 1001 and becomes 12, which is 1100.
    px[5][3] = 9;  // Windows bright red -> shell 12
    int hx = 0, hy = 0;
    PImage img = DecodeCUR(MakeCur(32, 32, px, 3, 4), "A.CUR", hx, hy);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->Width, 14);
    EXPECT_EQ(img->Height, 12);
    EXPECT_EQ(hx, 3);
    EXPECT_EQ(hy, 4);
    // Black is expected as 224, because 0 in an image means transparent.
    EXPECT_EQ(img->Row(0)[0], 224);
    EXPECT_EQ(img->Row(0)[1], 4);
    EXPECT_EQ(img->Row(5)[3], 12);
    EXPECT_EQ(img->Row(11)[12], 15);
    EXPECT_EQ(img->Row(0)[2], 0);  // masked
    EXPECT_EQ(img->Row(11)[13], 0);
    EXPECT_EQ(PicBPP, 4);
    FreeImage(img);
}

TEST_F(CurTest, OtherCursorSizesAreReadWithTheirOwnRowLengths) {
    std::vector<std::vector<int>> px(16, std::vector<int>(16, -1));
    px[15][14] = 10;  // bottom right: Windows bright green -> shell 10
    px[0][0] = 12;    // Windows bright blue -> shell 9
    int hx = 0, hy = 0;
    PImage img = DecodeCUR(MakeCur(16, 16, px, 1, 1), "S.CUR", hx, hy);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->Width, 16);
    EXPECT_EQ(img->Height, 16);
    EXPECT_EQ(img->Row(15)[14], 10);
    EXPECT_EQ(img->Row(0)[0], 9);
    FreeImage(img);
}

TEST_F(CurTest, BrokenCursorsGiveTheBlackPixel) {
    // All pixels are opaque, so nothing is cut from the good cursor and its width stays 32.
    std::vector<std::vector<int>> px(32, std::vector<int>(32, 0));
    const std::string good = MakeCur(32, 32, px, 5, 5);
    struct Case {
        const char* name;
        std::string data;
        const char* log;
    };
    // The mask comes last, so losing one byte already leaves it incomplete; 30 bytes end 8 bytes
    // into the info header.
    const std::vector<Case> cases = {
        {"EIGHT.CUR", MakeCur(32, 32, px, 5, 5, 8), "Invalid BPP (8), file C:\\EIGHT.CUR"},
        {"CUT.CUR", good.substr(0, good.size() - 1), "Invalid file format: C:\\CUT.CUR"},
        {"TINY.CUR", good.substr(0, 30), "Invalid file format: C:\\TINY.CUR"},
    };
    for (const auto& c : cases) {
        WriteFile(c.name, c.data);
        PImage img = nullptr;
        // Starting at 9 shows that a failed load sets the hot spot to 0 rather than leaving it as
        // it was.
        int16_t hx = 9, hy = 9;
        LoadCUR(std::string("C:\\") + c.name, img, hx, hy);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->Width, 1) << c.name;
        EXPECT_EQ(img->Pixels()[0], 0) << c.name;
        EXPECT_EQ(hx, 0) << c.name;
        EXPECT_NE(LogText().find(c.log), std::string::npos) << c.name;
        FreeImage(img);
    }
    WriteFile("GOOD.CUR", good);
    PImage img = nullptr;
    int16_t hx = 0, hy = 0;
    LoadCUR("C:\\GOOD.CUR", img, hx, hy);
    EXPECT_EQ(img->Width, 32);
    EXPECT_EQ(hx, 5);
    FreeImage(img);
}

}  // namespace
}  // namespace kemra
