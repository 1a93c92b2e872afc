#include "paint/ImageFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace paint {
namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A bitmap header as other programs write it, then the palette and the data as given.
Bytes bitmap(uint32_t width, uint32_t height, uint16_t bits, uint32_t compression, uint32_t colours,
             const std::vector<uint32_t>& palette, const Bytes& data, uint32_t header = 40, uint16_t planes = 1) {
    Bytes b = {'B', 'M'};
    put32(b, 0);
    put32(b, 0);
    put32(b, 54 + 4 * static_cast<uint32_t>(palette.size()));
    put32(b, header);
    put32(b, width);
    put32(b, height);
    put16(b, planes);
    put16(b, bits);
    put32(b, compression);
    put32(b, static_cast<uint32_t>(data.size()));
    put32(b, 2835);
    put32(b, 2835);
    put32(b, colours);
    put32(b, 0);
    for (uint32_t p : palette) put32(b, p);  // 0x00RRGGBB gives blue, green, red, 0
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

std::unique_ptr<Image> read(const Bytes& file, std::string* error = nullptr) {
    MemoryInputStream in(file.data(), file.size(), "pic.bmp");
    std::unique_ptr<Image> image(read_bmp(&in));
    if (error) *error = in.has_error() ? in.error_text() : "";
    EXPECT_EQ(image == nullptr, in.has_error());
    return image;
}

constexpr Pixel kRed = 0x000000FF, kGreen = 0x0000FF00, kBlue = 0x00FF0000, kWhite = 0x00FFFFFF, kBlack = 0;

TEST(Bmp, WritesTwentyFourBitsByteForByte) {
    Image image(3, 2);
    *image.pixel(0, 0) = 0x00030201;
    *image.pixel(1, 0) = 0xFF000000;  // transparency is dropped
    *image.pixel(2, 1) = 0x00ABCDEF;
    MemoryOutputStream out("x.bmp");
    write_bmp(&out, &image);
    ASSERT_FALSE(out.has_error());
    Bytes expected = {'B', 'M'};
    put32(expected, 78);
    put32(expected, 0);
    put32(expected, 54);
    put32(expected, 40);
    put32(expected, 3);
    put32(expected, 2);
    put16(expected, 1);
    put16(expected, 24);
    put32(expected, 0);
    put32(expected, 24);
    put32(expected, 72);
    put32(expected, 72);
    put32(expected, 0);
    put32(expected, 0);
    // bottom row first, blue green red, padded to 12 bytes
    Bytes bottom = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xAB, 0xCD, 0xEF, 0, 0, 0};
    Bytes top = {0x03, 0x02, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0, 0};
    expected.insert(expected.end(), bottom.begin(), bottom.end());
    expected.insert(expected.end(), top.begin(), top.end());
    EXPECT_EQ(out.data(), expected);

    auto back = read(out.data());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back->pixel(0, 0), 0x00030201u);
    EXPECT_EQ(*back->pixel(1, 0), 0x00000000u);
    EXPECT_EQ(*back->pixel(2, 1), 0x00ABCDEFu);
}

TEST(Bmp, PalettedRows) {
    // 1 bit, 10 wide: 4 row bytes; pixel 9 is bit 6 of the second byte.
    auto one = read(bitmap(10, 1, 1, 0, 0, {0x000000, 0xFF0000}, {0x80, 0x40, 0, 0}));
    ASSERT_TRUE(one);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(*one->pixel(x, 0), (x == 0 || x == 9) ? kRed : kBlack) << x;

    // 4 bits with colours used 0: sixteen entries; high nibble first.
    std::vector<uint32_t> sixteen(16, 0x000000);
    sixteen[3] = 0x00FF00;
    sixteen[15] = 0x0000FF;
    auto four = read(bitmap(3, 2, 4, 0, 0, sixteen, {0x3F, 0x30, 0, 0, 0xF0, 0x00, 0, 0}));
    ASSERT_TRUE(four);
    EXPECT_EQ(*four->pixel(0, 1), kGreen);
    EXPECT_EQ(*four->pixel(1, 1), kBlue);
    EXPECT_EQ(*four->pixel(2, 1), kGreen);
    EXPECT_EQ(*four->pixel(0, 0), kBlue);
    EXPECT_EQ(*four->pixel(1, 0), kBlack);

    // 8 bits, the fourth palette byte becomes the transparency.
    auto eight = read(bitmap(2, 1, 8, 0, 2, {0x00FFFFFF, 0x80102030}, {1, 0, 0, 0}));
    ASSERT_TRUE(eight);
    EXPECT_EQ(*eight->pixel(0, 0), 0x80302010u);
    EXPECT_EQ(*eight->pixel(1, 0), kWhite);

    // 24 bits with colours used 0 has no palette: the data follows the header at once.
    auto deep = read(bitmap(1, 1, 24, 0, 0, {}, {0x01, 0x02, 0x03, 0}));
    ASSERT_TRUE(deep);
    EXPECT_EQ(*deep->pixel(0, 0), 0x00010203u);
}

TEST(Bmp, IndexesPastTheEndOfAShortPaletteReadBlack) {
    auto image = read(bitmap(2, 1, 8, 0, 1, {0x00FF00}, {0, 200, 0, 0}));
    ASSERT_TRUE(image);
    EXPECT_EQ(*image->pixel(0, 0), kGreen);
    EXPECT_EQ(*image->pixel(1, 0), kBlack);
}

TEST(Bmp, RunLengthEncodedEight) {
    const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    struct Case {
        Bytes data;
        std::vector<std::string> rows;  // top first: W white, K black, R, G, B
    } cases[] = {
        {{0, 0, 3, 1, 0, 1}, {"RRRW", "WWWW"}},  // an end of line first leaves the bottom row white
        {{2, 2, 0, 0, 4, 3, 0, 1}, {"BBBB", "GGWW"}},
        {{0, 2, 1, 1, 1, 3, 0, 1}, {"WBWW", "WWWW"}},              // delta right 1, up 1
        {{0, 3, 1, 2, 3, 0, 0, 1}, {"WWWW", "RGBW"}},              // absolute run of 3 and its padding byte
        {{9, 1, 0, 0, 1, 1, 0, 0, 8, 2, 0, 1}, {"RWWW", "RRRR"}},  // runs past the row and the image are dropped
    };
    for (const Case& c : cases) {
        auto image = read(bitmap(4, 2, 8, 1, 4, palette, c.data));
        ASSERT_TRUE(image);
        for (int y = 0; y < 2; ++y) {
            std::string row;
            for (int x = 0; x < 4; ++x) {
                Pixel p = *image->pixel(x, y);
                row += p == kWhite   ? 'W'
                       : p == kBlack ? 'K'
                       : p == kRed   ? 'R'
                       : p == kGreen ? 'G'
                       : p == kBlue  ? 'B'
                                     : '?';
            }
            EXPECT_EQ(row, c.rows[static_cast<size_t>(y)]) << y;
        }
    }
}

TEST(Bmp, ReadsTheLongerInfoHeaders) {
    // The 108- and 124-byte headers (ImageMagick's default) carry colour-space fields after the first 40 bytes.
    for (uint32_t header : {108u, 124u}) {
        for (uint16_t bits : {uint16_t(8), uint16_t(24)}) {
            const Bytes data = bits == 8 ? Bytes{1, 0, 0, 0, 0, 0, 0, 0} : Bytes{0, 0, 255, 0, 255, 0, 0, 0};
            const std::vector<uint32_t> palette =
                bits == 8 ? std::vector<uint32_t>{0x00FF00, 0xFF0000} : std::vector<uint32_t>{};
            Bytes file = bitmap(1, 2, bits, 0, bits == 8 ? 2 : 0, {}, {}, header);
            file.insert(file.end(), header - 40, 0x55);  // the extra fields, never zero
            for (uint32_t p : palette) put32(file, p);
            file.insert(file.end(), data.begin(), data.end());
            std::string error;
            auto image = read(file, &error);
            ASSERT_TRUE(image) << header << " " << bits << ": " << error;
            EXPECT_EQ(*image->pixel(0, 1), kRed) << header << " " << bits;
            EXPECT_EQ(*image->pixel(0, 0), bits == 8 ? kGreen : kBlue) << header << " " << bits;
        }
    }
}

TEST(Bmp, ErrorTexts) {
    Bytes good = bitmap(1, 1, 24, 0, 0, {}, {0, 0, 0, 0});
    Bytes not_bm = good;
    not_bm[1] = 'A';
    Bytes cut = good;
    cut.resize(good.size() - 1);
    struct Case {
        Bytes file;
        std::string error;
    } cases[] = {
        {not_bm, "Error while checking type pic.bmp:This is not a MS DIB/BMP file"},
        {bitmap(1, 1, 24, 0, 0, {}, {0, 0, 0, 0}, 12),
         "Error while checking type pic.bmp:This is not the MS windows file type"},
        {bitmap(1, 1, 24, 0, 0, {}, {0, 0, 0, 0}, 64),
         "Error while checking type pic.bmp:This is not the MS windows file type"},
        {bitmap(1, uint32_t(-1), 24, 0, 0, {}, {0, 0, 0, 0}),
         "Error while reading header pic.bmp:Invalid value for planes,width or height"},
        {bitmap(65536, 1, 24, 0, 0, {}, {}),
         "Error while reading header pic.bmp:Invalid value for planes,width or height"},
        {bitmap(1, 1, 24, 0, 0, {}, {0, 0, 0, 0}, 40, 2),
         "Error while reading header pic.bmp:Invalid value for planes,width or height"},
        {bitmap(1, 1, 16, 0, 0, {}, {0, 0, 0, 0}), "Error while reading header pic.bmp:bits is not 1,4,8 or 24"},
        {bitmap(1, 1, 24, 3, 0, {}, {0, 0, 0, 0}), "Error while reading header pic.bmp:unknown compression type    3"},
        {bitmap(1, 1, 4, 2, 0, std::vector<uint32_t>(16), {0, 0}),
         "Error while Decoding image pic.bmp:unsupported compression"},
        {cut, "Error while reading pic.bmp:reading past end of file"},
        {Bytes{'B', 'M', 0}, "Error while reading pic.bmp:reading past end of file"},
        {bitmap(1, 1, 8, 0, 256, std::vector<uint32_t>(10), {}),
         "Error while reading pic.bmp:reading past end of file"},
        // A palette count no file could hold, and rows the file does not have: refused before anything is allocated.
        {bitmap(1, 1, 8, 0, 0x7FFFFFFF, {}, {}), "Error while reading pic.bmp:reading past end of file"},
        {bitmap(60000, 60000, 24, 0, 0, {}, {1, 2, 3}), "Error while reading pic.bmp:reading past end of file"},
        {bitmap(4, 4, 8, 1, 1, {0}, {4, 0}),
         "Error while reading pic.bmp:reading past end of file"},  // RLE without its end
    };
    for (const Case& c : cases) {
        std::string error;
        read(c.file, &error);
        EXPECT_EQ(error, c.error);
    }
}

TEST(Bmp, TooLargeForThisProgram) {
    std::string error;
    // 60000 × 60000 compressed pixels: the header fits the limits of the format but not of the program.
    read(bitmap(60000, 60000, 8, 1, 1, {0}, {0, 1}), &error);
    EXPECT_EQ(error, "Error while creating image pic.bmp:60000x60000 pixels are more than this program can hold");
}

TEST(Bmp, WriteFailureIsRecordedOnTheStream) {
    // A stream that takes only the first 60 bytes.
    struct Short : MemoryOutputStream {
        size_t write(const void* b, size_t n) override {
            return tell() + int64_t(n) > 60 ? 0 : MemoryOutputStream::write(b, n);
        }
    } out;
    Image image(4, 4);
    write_bmp(&out, &image);
    EXPECT_STREQ(out.error_text(), "Error while writing (memory):could not append more data - disk full?");
}

}  // namespace
}  // namespace paint
