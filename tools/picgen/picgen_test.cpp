// The picture writers, read back through the shell's loaders; JPEG files also against libjpeg.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/Memory.h"
#include "shell/graphics/Jpeg.h"
#include "shell/graphics/Pic.h"
#include "shell/graphics/PicTestSupport.h"
#include "tools/picgen/JpegWriter.h"
#include "tools/picgen/PicWriter.h"

namespace kemra {
namespace {

using pictest::IsBlackPixel;
using pictest::Parts;
using pictest::Rows;

// Adds nothing to PicFixture but a suite name of its own.
class PicgenTest : public pictest::PicFixture {};

TEST_F(PicgenTest, IndexedBmpsKeepEveryPixelValue) {
    // An odd width tests the row ends: at 4 bits the 13 pixels fill six and a half bytes of an
    // 8-byte row, at 8 bits 13 bytes of 16. The formula below yields all sixteen values 0..15, so
    // the same picture fits both depths.
    picgen::IndexedImage img(13, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x) img.Set(x, y, uint8_t((x * 5 + y * 3) % 16));
    for (int bpp : {8, 4}) {
        const std::string file = bpp == 8 ? picgen::WriteBmp8(img) : picgen::WriteBmp4(img);
        TPicture P = DecodeBMP(file, "W.BMP", false, nullptr, false);
        ASSERT_NE(P, nullptr);
        std::vector<uint8_t> got;
        // The rows are joined in the order of img.Pixels, so a picture that came back upside down
        // would fail the comparison.
        for (const auto& r : Rows(P)) got.insert(got.end(), r.begin(), r.end());
        EXPECT_EQ(got, img.Pixels) << bpp;
        EXPECT_EQ(PicBPP, bpp);
        FreePicture(P);
    }
    // 16 is the smallest value that does not fit in 4 bits, and a default-constructed image is 0 x
    // 0.
    picgen::IndexedImage wide(3, 1, 16);
    EXPECT_THROW(picgen::WriteBmp4(wide), std::invalid_argument);
    EXPECT_THROW(picgen::WriteBmp8(picgen::IndexedImage()), std::invalid_argument);
}

TEST_F(PicgenTest, CursorsComeBackWithTheirColoursMaskAndHotSpot) {
    // The rows grow from two to six characters, so the parsed picture is 6 x 6 with zeros to the
    // right of the shorter ones.
    const picgen::IndexedImage arrow = picgen::ParsePicText(
        "# an arrow\n"
        ". = 0\n"
        "K = 224\n"
        "W = 15\n"
        "r = 4\n"
        "----\n"
        "K.\n"
        "KK\n"
        "KWK\n"
        "KWWK\n"
        "KWrWK\n"
        "KKKKKK\n");
    // WriteCur takes 32 x 32 only, so the arrow is copied into the top left corner; the rest stays
    // 0, transparent.
    picgen::IndexedImage cur(32, 32);
    for (int y = 0; y < arrow.Height; ++y)
        for (int x = 0; x < arrow.Width; ++x) cur.Set(x, y, arrow.At(x, y));
    int hx = 0, hy = 0;
    PImage img = DecodeCUR(picgen::WriteCur(cur, 1, 2), "ARROW.CUR", hx, hy);
    ASSERT_NE(img, nullptr);
    // The decoder is expected to hand back the 6 x 6 arrow without the transparent margin that was
    // added around it.
    EXPECT_EQ(img->Width, 6);
    EXPECT_EQ(img->Height, 6);
    EXPECT_EQ(hx, 1);
    EXPECT_EQ(hy, 2);
    // This covers the whole round trip: K leaves as Windows index 0 and must return as 224, r
    // leaves as index 1 and must return as 4, and the dots must return as 0 through the mask.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(img->Row(y)[x], arrow.At(x, y)) << x << "," << y;
    FreeImage(img);
    // 100 lies between the standard colours, which end at 15, and the ramp, which starts at 224.
    cur.Set(0, 0, 100);
    EXPECT_THROW(picgen::WriteCur(cur, 0, 0), std::invalid_argument);
    EXPECT_THROW(picgen::WriteCur(picgen::IndexedImage(16, 16), 0, 0), std::invalid_argument);
    EXPECT_THROW(picgen::ParsePicText(". = 0\n----\n.x\n"), std::invalid_argument);
}

// ---- JPEG ---------------------------------------------------------------------------------------------

// Smooth colour ramps with some noise and a hard edge: every transform term gets work.
std::vector<uint8_t> TestPicture(int w, int h, int comps, unsigned seed = 1) {
    // The standard fixes the sequence of mt19937 for a given seed, so the picture is the same
    // everywhere, and the recorded file checksums further down depend on that. The plain % 21
    // keeps it so, as the results of the library's distributions vary between implementations.
    std::mt19937 rnd(seed);
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < comps; ++c) {
                // For x = 30, y = 4, c = 0 this is 90 + 20 = 110. Then (30 / 9 + 4 / 7) % 3 = 0
                // inverts it to 145, and the noise moves it to somewhere in 135..155.
                int v = (x * (3 + c) + y * (5 - c)) % 256;
                if ((x / 9 + y / 7) % 3 == 0) v = 255 - v;
                v += int(rnd() % 21) - 10;
                px.push_back(uint8_t(std::clamp(v, 0, 255)));
            }
    return px;
}

// The braces in the tables fill opt in the order of its fields: quality, grey, horizontal and
// vertical luma sampling, restart interval, progressive.
struct JpegCase {
    const char* name;
    picgen::JpegOptions opt;
    int w, h;
};

TEST_F(PicgenTest, BaselinePicturesDecodeWithinTwoOfLibjpeg) {
    // Most sizes are no multiple of the MCU, so the right and bottom edges are padded. The restart
    // intervals differ in how they meet the rows: 64 pixels at 4:2:0 are exactly 4 MCUs of 16,
    // while 45 pixels at 4:4:4 are 6 MCUs of 8, so an interval of 7 ends in the middle of a row.
    const std::vector<JpegCase> cases = {
        {"grey", {90, true, 1, 1, 0, false}, 61, 47},
        {"4:2:0", {90, false, 2, 2, 0, false}, 61, 47},
        {"4:2:2", {85, false, 2, 1, 0, false}, 50, 33},
        {"4:4:4", {95, false, 1, 1, 0, false}, 40, 17},
        {"4:2:0 restart per row of MCUs", {90, false, 2, 2, 4, false}, 64, 40},
        {"4:4:4 restart every 7 MCUs", {90, false, 1, 1, 7, false}, 45, 30},
        {"grey restart every 3 blocks", {75, true, 1, 1, 3, false}, 33, 20},
        {"quality 100", {100, false, 2, 2, 0, false}, 24, 24},
        {"one pixel", {90, false, 2, 2, 0, false}, 1, 1},
    };
    for (const auto& c : cases) {
        const int comps = c.opt.Grey ? 1 : 3;
        const std::string file = picgen::WriteJpeg(c.w, c.h, TestPicture(c.w, c.h, comps), c.opt);
        int rw, rh, rc;
        const auto ref = picgen::ReferenceJpegSamples(file, rw, rh, rc);
        jpeg::Samples ours;
        jpeg::Refusal why;
        ASSERT_TRUE(jpeg::DecodeSamples(file, ours, why)) << c.name << ": " << why.Error;
        ASSERT_EQ(ours.Width, rw) << c.name;
        ASSERT_EQ(ours.Height, rh) << c.name;
        ASSERT_EQ(ours.Components, rc) << c.name;
        int worst = 0;
        // The three checks above make both sample arrays the same shape, so one index serves both.
        // The worst difference is kept so that a failure reports how far off the decoder was.
        for (std::size_t i = 0; i < ref.size(); ++i) worst = std::max(worst, std::abs(int(ours.Data[i]) - int(ref[i])));
        EXPECT_LE(worst, 2) << c.name;
    }
}

TEST_F(PicgenTest, GreyPicturesUseTheGreyRampAndTallOnesComeInStripsOfWholeBlockRows) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, bool>> parts;
    };
    // The first strips have 640, 80 and 16 rows, all multiples of 8, and the second strips take
    // what is left: 60, 20 and 4. At one byte per pixel the first strips come to 64000, 56000 and
    // 64016 bytes.
    for (const Case& c : {Case{100, 700, {{640, true}, {60, false}}}, Case{700, 100, {{80, true}, {20, false}}},
                          Case{4001, 20, {{16, true}, {4, false}}}}) {
        std::vector<uint8_t> px(std::size_t(c.w) * c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) px[std::size_t(y) * c.w + x] = x < c.w / 2 ? 0 : 255;
        picgen::JpegOptions opt;
        opt.Grey = true;
        opt.Quality = 100;
        platform::mem::SetBudget(64 << 20);
        TPicture P = DecodeJPG(picgen::WriteJpeg(c.w, c.h, px, opt), "G.JPG");
        ASSERT_NE(P, nullptr);
        EXPECT_EQ(Parts(P), c.parts) << c.w;
        // Black on the left must land on the first entry of the ramp and white on the right on its
        // last. The second pixel is read from the bottom row, so the lookup by row has to reach
        // into the last strip.
        EXPECT_EQ(PictureRow(P, 0)[0], 224);
        EXPECT_EQ(PictureRow(P, c.h - 1)[c.w - 1], 255);
        EXPECT_EQ(PicBPP, 8);
        FreePicture(P);
    }
}

TEST_F(PicgenTest, ColourPicturesAreDitheredOntoThePalette) {
    // Pure red, green and blue bands land on the palette's pure entries 1, 2, 3.
    const int w = 48, h = 16;
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The bands are 16 pixels wide, two whole blocks, and the chroma is not subsampled
            // below, so no block mixes two colours.
            const int band = x / 16;
            px.push_back(band == 0 ? 255 : 0), px.push_back(band == 1 ? 255 : 0), px.push_back(band == 2 ? 255 : 0);
        }
    picgen::JpegOptions opt;
    opt.Quality = 100;
    opt.HSample = opt.VSample = 1;
    TPicture P = DecodeJPG(picgen::WriteJpeg(w, h, px, opt), "RGB.JPG");
    ASSERT_NE(P, nullptr);
    // PicBPP reports the depth of the colour file, although the pixels read below are palette
    // indices.
    EXPECT_EQ(PicBPP, 24);
    // Columns 4, 20 and 36 lie inside bands 0, 1 and 2, away from their edges.
    EXPECT_EQ(PictureRow(P, 8)[4], 1);
    EXPECT_EQ(PictureRow(P, 8)[20], 2);
    EXPECT_EQ(PictureRow(P, 8)[36], 3);
    FreePicture(P);
}

// The mapping onto the palette as it reads, pixel by pixel from the decoded samples: each MCU from its bottom row
// up and each row from right to left, the colour error carried on through the whole picture.
std::vector<uint8_t> MappedByHand(const jpeg::Samples& s, int mcuW, int mcuH) {
    std::vector<uint8_t> out(std::size_t(s.Width) * s.Height);
    // The errors start at 0 once per picture and are not reset between MCUs, so each index depends
    // on the pixels visited before it. Changing the order of the loops would change the result.
    int eR = 0, eG = 0, eB = 0;
    for (int y0 = 0; y0 < s.Height; y0 += mcuH)
        for (int x0 = 0; x0 < s.Width; x0 += mcuW)
            for (int y = std::min(s.Height, y0 + mcuH) - 1; y >= y0; --y)
                for (int x = std::min(s.Width, x0 + mcuW) - 1; x >= x0; --x) {
                    const uint8_t* p = &s.Data[(std::size_t(y) * s.Width + x) * 3];
                    // Chroma is stored with 128 as its zero. The samples 100, 128, 228 give Cb = 0
                    // and Cr = 100, so R = 240, G = 29 and B = 100.
                    const int Y = p[0], Cb = p[1] - 128, Cr = p[2] - 128;
                    const int R = std::clamp(int(std::lrint(Y + 1.402f * Cr)), 0, 255);
                    const int G = std::clamp(int(std::lrint(Y + -0.34414f * Cb + -0.71414f * Cr)), 0, 255);
                    const int B = std::clamp(int(std::lrint(Y + 1.772f * Cb)), 0, 255);
                    // Clamping after the error is added keeps each component in 0..255 and so the
                    // cube index in 0..4095.
                    const int r = std::clamp(R + eR, 0, 255), g = std::clamp(G + eG, 0, 255),
                              b = std::clamp(B + eB, 0, 255);
                    // Four bits per component, red highest: 240, 29, 100 give 15 * 256 + 1 * 16 +
                    // 6 = 3862.
                    const uint8_t index = ColorCube[(r / 16) * 256 + (g / 16) * 16 + b / 16];
                    out[std::size_t(y) * s.Width + x] = index;
                    // Palette components are scaled by 4 to compare with 8-bit ones: 255 against a
                    // palette value of 63 leaves an error of 255 - 252 = 3. The error is taken
                    // from the clamped value, so what the clamp cut off is not carried on.
                    eR = r - 4 * Palette[index].Red, eG = g - 4 * Palette[index].Green,
                    eB = b - 4 * Palette[index].Blue;
                }
    return out;
}

// The byte is mixed in before the multiplication, and the unsigned product wraps modulo 2^32. Zero
// bytes return h as it came.
uint32_t Fnv(const uint8_t* p, std::size_t n, uint32_t h = 2166136261u) {
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

// Loads must keep giving exactly the pictures they gave: each colour picture's indices match the mapping done by
// hand from the decoded samples, and each picture (grey and damaged ones too) the checksum recorded from the
// decoder before it was made faster. Those checksums hold for the files this libjpeg writes; a libjpeg writing
// other bytes is told, not failed.
TEST_F(PicgenTest, LoadedPicturesStayExactlyAsTheyWere) {
    struct Case {
        const char* name;
        picgen::JpegOptions opt;
        int w, h;
        uint32_t file, picture[2];  // with the fixture's palette, with a colour cube and grey ramp
    };
    // The grey case has the same checksum under both palettes, so its indices must not depend on
    // the palette. For "cut" the file checksum is that of the shortened file.
    const std::vector<Case> cases = {
        {"4:2:0", {90, false, 2, 2, 0, false}, 211, 77, 0x5baadaf1, {0xed1d1d99, 0x401ae991}},
        {"4:2:2", {80, false, 2, 1, 0, false}, 96, 50, 0x30096eb8, {0xac53310f, 0x99b5f409}},
        {"4:4:4", {95, false, 1, 1, 0, false}, 45, 39, 0xc8de3e0b, {0x632ad6b6, 0xad5c9148}},
        {"1x2", {90, false, 1, 2, 0, false}, 33, 31, 0x75141d76, {0x8e40be, 0xc1cb322f}},
        {"restarts", {70, false, 2, 2, 5, false}, 130, 66, 0xe0044579, {0xf334dcec, 0xda8606a8}},
        {"quality 100", {100, false, 2, 2, 0, false}, 64, 64, 0x2e404332, {0x88a566f, 0xc643557f}},
        {"one pixel", {90, false, 2, 2, 0, false}, 1, 1, 0xc906ad86, {0x7a0b824e, 0x520b4356}},
        {"grey", {85, true, 1, 1, 0, false}, 101, 45, 0xa10fddd2, {0xc0ffc633, 0xc0ffc633}},
        {"cut", {90, false, 2, 2, 0, false}, 120, 90, 0x8262ff9, {0x7c1e87e9, 0x16e0a13c}},
    };
    bool sameFiles = true;
    // The pass with the fixture's palette has to come first, because the second pass overwrites
    // the global Palette.
    for (int palette = 0; palette < 2; ++palette) {
        if (palette == 1) {
            for (int i = 0; i < 256; ++i) {
                // The ramp runs from 0 at 216 to 39 * 63 / 39 = 63 at 255. max keeps the value
                // from going negative for the entries below 216, where it is not used.
                const uint8_t grey = uint8_t(std::max(0, i - 216) * 63 / 39);
                // The index is read as three base-6 digits, red first: 100 is 2, 4, 4, which gives
                // the components 25, 50, 50; 215 is 5, 5, 5 and gives 63 three times.
                Palette[i] = i < 216
                                 ? TRGB{uint8_t(i / 36 * 63 / 5), uint8_t(i / 6 % 6 * 63 / 5), uint8_t(i % 6 * 63 / 5)}
                                 : TRGB{grey, grey, grey};
            }
            // The cube is made anew after the palette has changed, since MappedByHand looks an
            // index up in ColorCube and takes its error from Palette; the two must agree.
            ClearColorCache();
            MakeColorCube();
        }
        for (const auto& c : cases) {
            const int comps = c.opt.Grey ? 1 : 3;
            std::string file = picgen::WriteJpeg(c.w, c.h, TestPicture(c.w, c.h, comps, 7), c.opt);
            if (std::string(c.name) == "cut") file.resize(file.size() * 2 / 3);
            TPicture P = DecodeJPG(file, "FIX.JPG");
            ASSERT_NE(P, nullptr) << c.name;
            std::vector<uint8_t> got;
            for (const auto& row : Rows(P)) got.insert(got.end(), row.begin(), row.end());
            FreePicture(P);
            // MappedByHand reads three samples per pixel, so grey pictures are left to the
            // checksum, and so is the cut one.
            if (comps == 3 && std::string(c.name) != "cut") {
                jpeg::Samples s;
                jpeg::Refusal why;
                ASSERT_TRUE(jpeg::DecodeSamples(file, s, why)) << c.name;
                // An MCU spans 8 pixels per luma sampling factor: 16 x 16 for 4:2:0 and 8 x 16 for
                // "1x2".
                EXPECT_EQ(got, MappedByHand(s, 8 * c.opt.HSample, 8 * c.opt.VSample)) << c.name;
            }
            const uint32_t f = Fnv(reinterpret_cast<const uint8_t*>(file.data()), file.size());
            // Another file makes the recorded picture checksum meaningless, but the comparison by
            // hand above has already run on it.
            if (f != c.file) {
                sameFiles = false;
            } else {
                EXPECT_EQ(Fnv(got.data(), got.size()), c.picture[palette]) << c.name << ", palette " << palette;
            }
        }
    }
    if (!sameFiles) std::printf("libjpeg wrote other files than the recorded ones: their checksums not compared\n");
}

TEST_F(PicgenTest, PicturesTheDecoderDoesNotReadAreRefusedWithTheirReason) {
    const auto px = TestPicture(32, 16, 3);
    picgen::JpegOptions progressive;
    progressive.Progressive = true;
    const std::string baseline = picgen::WriteJpeg(32, 16, px, {});
    // The offsets below count from this frame marker: two bytes of marker, two of length, the bit
    // depth at 4, height at 5, width at 7, the number of components at 9, and the first
    // component's sampling at 11.
    const std::size_t sof = baseline.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    std::string twelve = baseline;
    twelve[sof + 4] = 12;
    std::string fourComps = baseline;
    fourComps[sof + 9] = 4;
    std::string sampling = baseline;
    sampling[sof + 11] = 0x32;  // 3 x 2 luma
    std::string tableId = baseline;
    // Byte 4 of the quantization table segment holds the table number in its low half; 5 is
    // outside the 0..3 that JPEG allows.
    tableId[baseline.find("\xFF\xDB") + 4] = 5;
    struct Case {
        const char* name;
        std::string data;
        const char* log;
    };
    // HEADER.JPG stops after the first of the two height bytes. NOFRAME.JPG is just a start and an
    // end marker.
    const std::vector<Case> cases = {
        {"PROG.JPG", picgen::WriteJpeg(32, 16, px, progressive),
         "Unknown compression method (only Baseline method supported)"},
        {"TWELVE.JPG", twelve, "Bit depth is12 (only 8-bit images supported)"},
        {"FOUR.JPG", fourComps, "There are 4bit planes. Only RGB (3 planes) and greyscale (1 plane) images supported"},
        {"SAMPLE.JPG", sampling, "LoadJPG - Invalid file format"},
        {"TABLE.JPG", tableId, "LoadJPG - Invalid file format"},
        {"TEXT.JPG", "plain text", "Invalid file format (unknown tag)"},
        {"HEADER.JPG", baseline.substr(0, sof + 6), "Disk error (cannot seek to the next tag)"},
        {"NOFRAME.JPG", "\xFF\xD8\xFF\xD9", "Unknown compression method (only Baseline method supported)"},
    };
    for (const auto& c : cases) {
        WriteFile(c.name, c.data);
        TPicture P = nullptr;
        LoadJPG(std::string("C:\\") + c.name, P);
        // A refused file must still give the caller a picture, the black pixel, so the reason is
        // looked for in the log.
        EXPECT_TRUE(IsBlackPixel(P)) << c.name;
        const std::string log = LogText();
        EXPECT_NE(log.find(c.log), std::string::npos) << c.name << "\n" << log;
        EXPECT_NE(log.find("Returning black pixel"), std::string::npos);
        FreePicture(P);
    }
}

TEST_F(PicgenTest, DamagedDataStillGivesThePictureDecodedSoFar) {
    const int w = 64, h = 64;
    const std::string file = picgen::WriteJpeg(w, h, TestPicture(w, h, 3), {});
    struct Case {
        const char* name;
        std::string data;
        const char* log;
    };
    // The loop below starts 200 bytes after the scan marker and stops short of the last two bytes,
    // so the headers, the first coded data and the end marker survive and the length is unchanged.
    std::string wrongCodes = file;
    // Ones everywhere after the first rows (data bytes FF, each stuffed with a 00): no table has a
    // code of all 1 bits.
    for (std::size_t i = file.find("\xFF\xDA") + 200; i + 3 < wrongCodes.size(); i += 2)
        wrongCodes[i] = char(0xFF), wrongCodes[i + 1] = 0;
    const std::vector<Case> cases = {
        {"cut", file.substr(0, file.size() / 2), "Data ends inside the scan"},
        {"codes", wrongCodes, "Huffman code not in table"},
    };
    for (const auto& c : cases) {
        TPicture P = DecodeJPG(c.data, c.name);
        // Unlike the refused files above, these have whole headers, so the picture must come back
        // at its full size with the fault noted in the log.
        ASSERT_NE(P, nullptr) << c.name;
        EXPECT_EQ(PictureWidth(P), w);
        EXPECT_EQ(PictureHeight(P), h);
        EXPECT_NE(LogText().find(c.log), std::string::npos) << c.name;
        FreePicture(P);
    }
}

// A small file whose header claims a large picture: decoding stops where the data end, so its work is
// bounded by the file (counted in MCUs, one progress call each), and the rows past the data are flat.
TEST_F(PicgenTest, DecodingStopsWhereTheDataEnd) {
    // Static, so that the lambda below can count without capturing anything.
    static int mcus;
    const TPicProgress before = PicProgress;
    PicProgress = [] { ++mcus; };
    for (const bool grey : {true, false}) {
        std::string file = picgen::WriteJpeg(16, 16, TestPicture(16, 16, grey ? 1 : 3), {90, grey, 1, 1, 0, false});
        const std::size_t sof = file.find("\xFF\xC0");
        ASSERT_NE(sof, std::string::npos);
        const int w = 4000, h = 2000;  // 31250 MCUs of 8 x 8
        // JPEG stores sizes high byte first: 2000 becomes 07 D0 and 4000 becomes 0F A0. The coded
        // data still hold just the 16 x 16 picture, four MCUs.
        file[sof + 5] = char(h >> 8), file[sof + 6] = char(h & 255);
        file[sof + 7] = char(w >> 8), file[sof + 8] = char(w & 255);
        mcus = 0;
        TPicture P = DecodeJPG(file, "BIG.JPG");
        ASSERT_NE(P, nullptr) << grey;
        // At the claimed width a row has 500 MCUs, so the limit is 1002 calls.
        EXPECT_LE(mcus, 2 * (w / 8) + 2) << grey << ": the first row of MCUs, then nothing more";
        EXPECT_NE(LogText().find("Data ends inside the scan, rest of the picture left flat: BIG.JPG"),
                  std::string::npos);
        const uint8_t flat = PictureRow(P, h - 1)[0];
        // All the real data fall in the first row of MCUs, the top 8 pixel rows, so row 16 and
        // those below must equal the bottom left pixel.
        for (int y : {16, 999, h - 1})
            for (int x : {0, 17, w - 1}) EXPECT_EQ(PictureRow(P, y)[x], flat) << grey << " " << x << "," << y;
        // 240 is step 16 of the ramp 224..255, about middle grey.
        if (grey) EXPECT_EQ(flat, 240);
        FreePicture(P);
    }
    PicProgress = before;
}

}  // namespace
}  // namespace kemra
