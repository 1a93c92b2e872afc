/*
 * Builds small GIF files in memory and checks what the decoder makes of them. A GifSpec describes
 * a file; MakeGif writes its header, colour tables and extensions, then sends each image's pixels
 * through Lzw and SubBlocks. The tests pass the bytes straight to DecodeGIF, or write them to disk
 * and go through LoadGIF, and compare the decoded rows, depth, strips or log text with the source
 * pixels. The coder has to change code width at the very code where a reader does, or all later
 * codes would be misread. Decoded pictures belong to the test, which releases them with
 * FreePicture.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "shell/graphics/Effects.h"
#include "shell/graphics/Pic.h"
#include "shell/graphics/PicTestSupport.h"

using namespace std::string_literals;
namespace kemra {
namespace {

using pictest::IsBlackPixel;
using pictest::Parts;
using pictest::Rows;

// An LZW coder as GIF writers have it, keeping its code size in step with what a reader's table holds.
std::string Lzw(const std::vector<uint8_t>& data, int minSize, bool neverClear) {
    // A minimum size of 1 still gets 3-bit codes, so clear is 4, end is 5 and the first free entry
    // is 6. With 8 the codes start at 9 bits, with clear 256, end 257 and first free 258.
    const int init = minSize == 1 ? 3 : minSize + 1;
    const int clear = 1 << (init - 1), end = clear + 1, firstFree = clear + 2;
    std::string out;
    uint32_t acc = 0;
    int have = 0;
    // next counts the writer's own entries and decNext the reader's, which lag one code behind.
    // The width follows decNext, since the reader can widen only by what it has already stored.
    int size = init, decNext = firstFree, emitted = 0, next = firstFree;
    std::map<std::pair<int, int>, int> dict;
    auto emit = [&](int code) {
        // Codes are packed low bits first. At most 7 bits are left over from earlier codes, so a
        // 12-bit code fits easily in the 32-bit accumulator.
        acc |= uint32_t(code) << have;
        have += size;
        while (have >= 8) out += char(acc & 255), acc >>= 8, have -= 8;
        // What the reader does on reading this code: from the second code on it adds an entry.
        if (code == clear) {
            // This runs after the clear code was written in the old width; only the codes after it
            // use the initial width again.
            size = init, decNext = firstFree, emitted = 0;
            return;
        }
        if (emitted++ >= 1 && decNext < 4096) {
            // Widens once the entry being added is the last that fits the current width. Starting
            // from entry 6 at 3 bits, the second code adds 6, the third adds 7, and the fourth is
            // written with 4 bits. At 12 bits the width stays put.
            if (decNext == (1 << size) - 1 && size < 12) ++size;
            ++decNext;
        }
    };
    emit(clear);
    // Needs at least one pixel: empty data has no first prefix.
    int prefix = data[0];
    for (std::size_t i = 1; i < data.size(); ++i) {
        auto it = dict.find({prefix, data[i]});
        if (it != dict.end()) {
            prefix = it->second;
            continue;
        }
        emit(prefix);
        // With the table full and neverClear set, nothing more is added and coding goes on with
        // the 4096 codes there are.
        if (next < 4096) {
            dict[{prefix, data[i]}] = next++;
        } else if (!neverClear) {
            // The writer's table and numbering have to restart together with the clear code, or
            // later codes would name entries the reader has dropped.
            emit(clear);
            dict.clear();
            next = firstFree;
        }
        prefix = data[i];
    }
    emit(prefix);
    emit(end);
    // The last byte is padded with zero bits when the codes don't end on a byte boundary.
    if (have) out += char(acc & 255);
    return out;
}

// Cuts the data into blocks led by a length byte, which limits a block to 255 bytes. 300 bytes
// become 255 and 45, and a zero length closes the list.
std::string SubBlocks(const std::string& data) {
    std::string out;
    for (std::size_t i = 0; i < data.size(); i += 255) {
        const std::string part = data.substr(i, 255);
        out += char(part.size());
        out += part;
    }
    return out + '\0';
}

// Low byte first, as GIF stores its numbers: 400 (0x190) becomes 0x90, 0x01.
void Put16(std::string& s, int v) {
    s += char(v & 255);
    s += char((v >> 8) & 255);
}

struct GifImage {
    GifImage(int w, int h, std::vector<uint8_t> pixels) : W(w), H(h), Pixels(std::move(pixels)) {}
    int W, H;
    std::vector<uint8_t> Pixels;  // rows top to bottom
    bool Interlaced = false;
    int MinSize = 8;
    std::vector<std::array<uint8_t, 3>> Local;
    bool NeverClear = false;
};
// The tests fill this by position in braces, so the order of the fields matters.
struct GifSpec {
    std::vector<std::array<uint8_t, 3>> Global;  // a power of two entries, or none
    int ColourRes = 8;
    int Transparent = -1;
    std::vector<GifImage> Images;
    bool Gif89 = false;
};

// GIF stores a table size as n for 2^(n+1) entries: 2 gives 0, 4 gives 1, 256 gives 7.
int TableBits(std::size_t entries) {
    int n = 0;
    while ((2u << n) < entries) ++n;
    return n;
}

std::string MakeGif(const GifSpec& g) {
    std::string f = g.Gif89 ? "GIF89a" : "GIF87a";
    Put16(f, g.Images.empty() ? 1 : g.Images[0].W);
    Put16(f, g.Images.empty() ? 1 : g.Images[0].H);
    // 0x80 announces a global table, the low three bits give its size, and bits 4 to 6 hold the
    // colour resolution less one. 256 entries at resolution 8 give 0xF7.
    f += char((g.Global.empty() ? 0 : 0x80 | TableBits(g.Global.size())) | ((g.ColourRes - 1) << 4));
    f += char(0);
    f += char(0);
    for (auto c : g.Global) f.append(reinterpret_cast<const char*>(c.data()), 3);
    // The s suffix keeps the closing zero byte, which a plain C string would lose; the extension
    // is 9 bytes long.
    f += "!\xFE\x05hello\x00"s;  // a comment extension to skip
    if (g.Transparent >= 0) {
        f += "!\xF9\x04\x01"s;
        Put16(f, 0);
        f += char(g.Transparent);
        f += '\0';
    }
    for (const GifImage& im : g.Images) {
        f += ',';
        Put16(f, 0);
        Put16(f, 0);
        Put16(f, im.W);
        Put16(f, im.H);
        f += char((im.Local.empty() ? 0 : 0x80 | TableBits(im.Local.size())) | (im.Interlaced ? 0x40 : 0));
        for (auto c : im.Local) f.append(reinterpret_cast<const char*>(c.data()), 3);
        std::vector<uint8_t> order;
        if (im.Interlaced) {
            // The four interlace passes, as first row and step. A picture of 3 rows is stored in
            // the order 0, 2, 1, as the second pass finds no row.
            for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
                for (int y = start; y < im.H; y += step)
                    order.insert(order.end(), im.Pixels.begin() + y * im.W, im.Pixels.begin() + (y + 1) * im.W);
        } else {
            order = im.Pixels;
        }
        f += char(im.MinSize);
        f += SubBlocks(Lzw(order, im.MinSize, im.NeverClear));
    }
    return f + ';';
}

class GifTest : public pictest::PicFixture {
protected:
    // Table entries whose colours are palette entries 0 .. n - 1 (8-bit): entry i maps to index i.
    std::vector<std::array<uint8_t, 3>> PaletteTable(int n) {
        std::vector<std::array<uint8_t, 3>> t;
        for (int i = 0; i < n; ++i)
            t.push_back({uint8_t(Palette[i].Red * 4), uint8_t(Palette[i].Green * 4), uint8_t(Palette[i].Blue * 4)});
        return t;
    }
    static std::vector<uint8_t> Flatten(const std::vector<std::vector<uint8_t>>& rows) {
        std::vector<uint8_t> v;
        for (const auto& r : rows) v.insert(v.end(), r.begin(), r.end());
        return v;
    }
};

TEST_F(GifTest, TwoColourPictureWithThreeBitCodes) {
    GifSpec g{PaletteTable(2), 1, -1, {{5, 3, {0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1}}}};
    g.Global[0] = {255, 0, 0};  // entry 0: red, palette 1
    g.Global[1] = {0, 0, 255};  // entry 1: blue, palette 3
    g.Images[0].MinSize = 1;
    TPicture P = DecodeGIF(MakeGif(g), "TWO.GIF");
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(Flatten(Rows(P)), (std::vector<uint8_t>{1, 3, 3, 3, 3, 3, 3, 3, 3, 1, 1, 1, 1, 1, 3}));
    EXPECT_EQ(PicBPP, 1);
    FreePicture(P);
}

// Each row has its own value, so a row put in the wrong place shows up. Sixteen rows give every
// pass something to store.
TEST_F(GifTest, InterlacedRowsLandInTheirPassOrder) {
    GifImage im{3, 16, {}};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 3; ++x) im.Pixels.push_back(uint8_t(y + 1));
    im.Interlaced = true;
    im.MinSize = 5;
    TPicture P = DecodeGIF(MakeGif({PaletteTable(32), 8, -1, {im}}), "LACE.GIF");
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(Flatten(Rows(P)), im.Pixels);
    // A picture shorter than the first passes' steps.
    GifImage small{2, 3, {1, 2, 3, 4, 5, 6}};
    small.Interlaced = true;
    TPicture S = DecodeGIF(MakeGif({PaletteTable(8), 8, -1, {small}}), "SMALL.GIF");
    EXPECT_EQ(Flatten(Rows(S)), small.Pixels);
    FreePicture(P);
    FreePicture(S);
}

// Index 2 is transparent whichever table is in use. Swapping local entries 1 and 5 makes pixel 1
// come out as 5, which proves that the local table replaced the global one.
TEST_F(GifTest, TransparentColourBecomesIndex248AlsoUnderALocalTable) {
    GifSpec g{PaletteTable(4), 8, 2, {{4, 1, {1, 2, 3, 2}}}};
    g.Images[0].MinSize = 2;
    TPicture P = DecodeGIF(MakeGif(g), "T.GIF");
    EXPECT_EQ(Rows(P)[0], (std::vector<uint8_t>{1, 248, 3, 248}));
    FreePicture(P);
    g.Images[0].Local = PaletteTable(8);
    std::swap(g.Images[0].Local[1], g.Images[0].Local[5]);
    P = DecodeGIF(MakeGif(g), "T.GIF");
    EXPECT_EQ(Rows(P)[0], (std::vector<uint8_t>{5, 248, 3, 248}));
    FreePicture(P);
}

TEST_F(GifTest, OnlyTheFirstImageIsShownAndTheResolutionGivesTheDepth) {
    GifSpec g{PaletteTable(16), 7, -1, {{2, 2, {1, 2, 3, 4}}, {3, 1, {9, 9, 9}}}, true};
    g.Images[0].MinSize = g.Images[1].MinSize = 4;
    TPicture P = DecodeGIF(MakeGif(g), "TWO.GIF");
    EXPECT_EQ(Rows(P), (std::vector<std::vector<uint8_t>>{{1, 2}, {3, 4}}));
    EXPECT_EQ(PicBPP, 7);
    FreePicture(P);
    g.ColourRes = 8;
    P = DecodeGIF(MakeGif(g), "TWO.GIF");
    EXPECT_EQ(PicBPP, 8);
    EXPECT_NE(LogText().find("Loading GIF89a"), std::string::npos);
    FreePicture(P);
}

TEST_F(GifTest, FullCodeTablesKeepTwelveBitCodesOrStartAgainAfterClear) {
    // Noise fills the 4096 entries; one writer goes on without Clear, one clears.
    std::mt19937 rnd(7);
    GifImage im{200, 400, {}};
    for (int i = 0; i < 200 * 400; ++i) im.Pixels.push_back(uint8_t(1 + rnd() % 200));
    for (bool neverClear : {true, false}) {
        im.NeverClear = neverClear;
        TPicture P = DecodeGIF(MakeGif({PaletteTable(256), 8, -1, {im}}), "NOISE.GIF");
        ASSERT_NE(P, nullptr);
        // Tall pictures come as strips of 64000 div 200 = 320 rows.
        using Part = std::pair<int, bool>;
        EXPECT_EQ(Parts(P), (std::vector<Part>{{320, true}, {80, false}}));
        std::vector<uint8_t> want;
        // The expected index comes from a colour search, so the test still holds if two palette
        // entries share a colour.
        for (uint8_t v : im.Pixels) want.push_back(NearestColor(Palette[v].Red, Palette[v].Green, Palette[v].Blue));
        EXPECT_EQ(Flatten(Rows(P)), want) << neverClear;
        FreePicture(P);
    }
}

TEST_F(GifTest, DataThatEndsEarlyKeepsTheRowsDecodedSoFar) {
    GifImage im{10, 10, {}};
    for (int i = 0; i < 100; ++i) im.Pixels.push_back(uint8_t(1 + i % 15));
    const std::string full = MakeGif({PaletteTable(16), 8, -1, {im}});
    // Drops the last 25 bytes, the closing block and the trailer among them. The picture keeps its
    // full size, so its last pixel can still be checked.
    TPicture P = DecodeGIF(full.substr(0, full.size() - 25), "CUT.GIF");
    ASSERT_NE(P, nullptr);
    const auto got = Flatten(Rows(P));
    EXPECT_EQ(got[0], 1);
    EXPECT_EQ(got.back(), 0);  // not reached: transparent
    FreePicture(P);
}

TEST_F(GifTest, BrokenFilesGiveTheBlackPixelOrACutPicture) {
    GifImage im{4, 2, {1, 2, 3, 4, 4, 3, 2, 1}};
    im.MinSize = 3;
    std::string good = MakeGif({PaletteTable(8), 8, -1, {im}});
    // The sum is 46. From the comma, the width is at offset 5 and the minimum code size at offset
    // 10, after the position, the size and the flag byte.
    const std::size_t imageAt = 6 + 7 + 3 * 8 + 9;  // after the header, screen, table and comment
    ASSERT_EQ(good[imageAt], ',');
    const std::size_t minAt = imageAt + 10;
    ASSERT_EQ(good[minAt], 3);
    std::string big = good;
    // A minimum of 12 would mean starting with 13-bit codes, past GIF's limit of 12.
    big[minAt] = 12;
    std::string zero = good;
    zero[minAt] = 0;
    std::string noWidth = good;
    noWidth[imageAt + 5] = 0, noWidth[imageAt + 6] = 0;
    struct Case {
        const char* name;
        std::string data;
        const char* log;
    };
    const std::vector<Case> cases = {
        {"BIG.GIF", big, "Invalid file format: C:\\BIG.GIF"},
        {"ZERO.GIF", zero, "Invalid file format: C:\\ZERO.GIF"},
        {"NOWIDTH.GIF", noWidth, "Invalid file format: C:\\NOWIDTH.GIF"},
        {"NOIMAGE.GIF", good.substr(0, imageAt), "Unexpected end of file: C:\\NOIMAGE.GIF"},
        {"EMPTY.GIF", "", "Unexpected end of file: C:\\EMPTY.GIF"},
    };
    for (const auto& c : cases) {
        WriteFile(c.name, c.data);
        TPicture P = nullptr;
        LoadGIF(std::string("C:\\") + c.name, P);
        EXPECT_TRUE(IsBlackPixel(P)) << c.name;
        EXPECT_NE(LogText().find(c.log), std::string::npos) << c.name;
        FreePicture(P);
    }
    // A code far past the table's end cuts the picture short.
    std::string wild = good;
    // Skips the minimum code size and the first block's length byte. Codes start at 4 bits here,
    // so 0xFF makes the first one 15, while a fresh table ends at 9.
    const std::size_t data = minAt + 2;
    wild[data] = char(0xFF), wild[data + 1] = char(0xFF);
    TPicture P = DecodeGIF(wild, "WILD.GIF");
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(PictureWidth(P), 4);
    EXPECT_NE(LogText().find("picture cut short"), std::string::npos);
    FreePicture(P);
    WriteFile("GOOD.GIF", good);
    LoadGIF("C:\\GOOD.GIF", P);
    EXPECT_EQ(Flatten(Rows(P)), im.Pixels);
    FreePicture(P);
}

}  // namespace
}  // namespace kemra
