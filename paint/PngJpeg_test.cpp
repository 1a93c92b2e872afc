/*
 * Tests the PNG and JPEG readers and writers on streams held in memory. A synthetic picture is
 * encoded by a writer, its bytes are used as they are or are cut, patched or padded, and a reader
 * decodes them again. The shared reading helper ties a null image to a recorded stream error, so
 * most tests of bad input check that rule along with the exact text. PNG pixels must match the
 * source bit for bit, JPEG pixels within tolerances.
 */
#include "paint/ImageFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

namespace paint {
namespace {

using Bytes = std::vector<uint8_t>;

// A picture with smooth areas and every kind of transparency, so that both formats have something to keep.
std::unique_ptr<Image> test_picture(int w, int h) {
    auto image = std::make_unique<Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The divisor is at least 1, so a picture one pixel wide or high does not divide by
            // zero. Five columns give red values 0, 63, 127, 191 and 255.
            Pixel r = static_cast<Pixel>(x * 255 / std::max(w - 1, 1)),
                  g = static_cast<Pixel>(y * 255 / std::max(h - 1, 1));
            // Blue stays below 255 because x + y is at most w + h - 2. The fourth byte wraps
            // instead: the last pixel of a 7x5 picture gives 6 * 37 + 4 * 11 = 266, stored as 10.
            Pixel b = static_cast<Pixel>((x + y) * 255 / (w + h)), t = static_cast<Pixel>((x * 37 + y * 11) & 255);
            *image->pixel(x, y) = r | g << 8 | b << 16 | t << 24;
        }
    return image;
}

Bytes write_with(ImageWriter writer, Image& image) {
    MemoryOutputStream out("out");
    writer(&out, &image);
    EXPECT_FALSE(out.has_error()) << out.error_text();
    return out.data();
}

std::unique_ptr<Image> read_with(ImageReader reader, const Bytes& data, std::string* error = nullptr) {
    MemoryInputStream in(data.data(), data.size(), "pic");
    std::unique_ptr<Image> image(reader(&in));
    if (error) *error = in.has_error() ? in.error_text() : "";
    // Checks both directions: a null image needs a recorded error, and a returned image must come
    // with none.
    EXPECT_EQ(image == nullptr, in.has_error()) << in.error_text();
    return image;
}

TEST(Png, RoundTripIsExactTransparencyIncluded) {
    // A 1x1 picture has pixels in just the first of Adam7's seven passes, and 7x5 does not fill
    // one 8x8 block, so empty and short passes are covered.
    for (auto [w, h] : {std::pair{1, 1}, {7, 5}, {64, 33}}) {
        auto image = test_picture(w, h);
        Bytes file = write_with(write_png, *image);
        auto back = read_with(read_png, file);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->width(), w);
        ASSERT_EQ(back->height(), h);
        for (int i = 0; i < w * h; ++i)
            ASSERT_EQ(back->pixels()[i], image->pixels()[i]) << w << "x" << h << " at " << i;
    }
}

TEST(Png, SavedAsInterlacedEightBitRgba) {
    auto image = test_picture(4, 4);
    Bytes file = write_with(write_png, *image);
    // The signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, data 13, checksum 4),
    // so the fixed offsets below lie within the first 33 bytes.
    ASSERT_GT(file.size(), 33u);
    EXPECT_EQ(std::string(file.begin() + 12, file.begin() + 16), "IHDR");
    EXPECT_EQ(file[24], 8) << "bit depth";
    EXPECT_EQ(file[25], 6) << "colour type RGBA";
    EXPECT_EQ(file[28], 1) << "Adam7";
}

TEST(Png, ErrorTexts) {
    auto image = test_picture(20, 20);
    Bytes file = write_with(write_png, *image);
    Bytes cut(file.begin(), file.begin() + static_cast<long>(file.size() / 2));
    Bytes header_only(file.begin(), file.begin() + 20);
    Bytes broken = file;
    broken[40] ^= 0xFF;  // inside the image data: its checksum fails
    Bytes junk(100, 'x');
    struct Case {
        Bytes data;
        std::string error;
    } cases[] = {
        {cut, "Error while reading pic:reading past end of file"},
        {header_only, "Error while reading pic:reading past end of file"},
        {Bytes{}, "Error while reading pic:reading past end of file"},
        {junk, "Error while Reading png header pic:Unknown bad stuff happened"},
        {broken, "Error while Reading png header pic:Unknown bad stuff happened"},
    };
    for (const Case& c : cases) {
        std::string error;
        read_with(read_png, c.data, &error);
        EXPECT_EQ(error, c.error);
    }
}

// A header of huge sizes is refused from the header alone: no row buffer, no image, a few bytes of memory.
TEST(Png, HugeSizesAreRefusedFromTheHeader) {
    // 65536 x 65536 is 2 to the power 32, which wraps to 0 in 32-bit arithmetic, so a check on
    // such a product would let it through.
    struct Case {
        uint32_t w, h;
        const char* error;
    } cases[] = {
        {0x7fffffff, 0x7fffffff,
         "Error while creating image pic:2147483647x2147483647 pixels are more than this program can hold"},
        {65536, 65536, "Error while creating image pic:65536x65536 pixels are more than this program can hold"},
        {1u << 28, 2, "Error while creating image pic:268435456x2 pixels are more than this program can hold"},
    };
    for (const Case& c : cases) {
        Bytes file = write_with(write_png, *test_picture(1, 1));
        for (int i = 0; i < 4; ++i) {  // the sizes, and the header's checksum after them
            file[16 + i] = uint8_t(c.w >> (24 - 8 * i));
            file[20 + i] = uint8_t(c.h >> (24 - 8 * i));
        }
        // The checksum covers the chunk type and its 13 data bytes, 17 from offset 12. It must
        // match the new sizes, or the header would count as damaged instead of too large.
        const uint32_t crc = uint32_t(::crc32(0, file.data() + 12, 17));
        for (int i = 0; i < 4; ++i) file[29 + i] = uint8_t(crc >> (24 - 8 * i));
        // Measured in a child, whose peak memory is its own.
        const pid_t child = fork();
        // The child leaves through _exit, so it does not return into the test runner or flush
        // output buffers inherited from the parent. Its exit code carries the result back.
        if (child == 0) {
            rusage before{}, after{};
            getrusage(RUSAGE_SELF, &before);
            std::string error;
            read_with(read_png, file, &error);
            getrusage(RUSAGE_SELF, &after);
            if (error != c.error) _exit(2);
            // The peak already includes what the process held before the read, so the growth is
            // what counts; more than 65536 kilobytes, 64 MiB, gives code 3.
            _exit(after.ru_maxrss - before.ru_maxrss > 64 * 1024 ? 3 : 0);  // kilobytes
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << c.w << "x" << c.h;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.w << "x" << c.h << " (2: another message, 3: memory taken)";
    }
}

TEST(Png, WriteFailureKeepsTheStreamsError) {
    struct Full : MemoryOutputStream {
        size_t write(const void*, size_t) override { return 0; }
    } out;
    auto image = test_picture(8, 8);
    write_png(&out, image.get());
    EXPECT_STREQ(out.error_text(), "Error while writing (memory):could not append more data - disk full?");
}

// Compares the three low bytes and leaves out transparency. b must be at least as large as a,
// whose size drives the loops. 0x336699 against 0x346697 differs by 1, 0 and 2, so the result is
// 2.
int max_channel_difference(const Image& a, const Image& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst,
                                 std::abs(int((*a.pixel(x, y) >> shift) & 255) - int((*b.pixel(x, y) >> shift) & 255)));
    return worst;
}

TEST(Jpeg, RoundTripWithinTolerancesAndOpaque) {
    auto image = test_picture(48, 40);
    Bytes file = write_with(write_jpeg, *image);
    EXPECT_EQ(file[0], 0xFF);
    EXPECT_EQ(file[1], 0xD8);
    auto back = read_with(read_jpeg, file);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), 48);
    ASSERT_EQ(back->height(), 40);
    EXPECT_LE(max_channel_difference(*image, *back), 40);
    for (int i = 0; i < 48 * 40; ++i) ASSERT_EQ(back->pixels()[i] >> 24, 0u);
    // A flat colour comes back almost exactly.
    Image flat(16, 16);
    std::fill(flat.pixels(), flat.pixels() + 256, 0x00336699u);
    auto flat_back = read_with(read_jpeg, write_with(write_jpeg, flat));
    ASSERT_TRUE(flat_back);
    EXPECT_LE(max_channel_difference(flat, *flat_back), 3);
}

TEST(Jpeg, LargeApplicationSegmentIsSkipped) {
    auto image = test_picture(32, 32);
    Bytes file = write_with(write_jpeg, *image);
    // The padded file is compared with this decoded copy and not with the source picture, because
    // JPEG has already changed the pixels once.
    auto plain = read_with(read_jpeg, file);
    // An APP1 segment of 5000 bytes right after the start marker, as a camera's thumbnail would be.
    Bytes segment = {0xFF, 0xE1, 0x13, 0x8A};
    segment.resize(5002, 0x5A);
    Bytes padded(file.begin(), file.begin() + 2);
    padded.insert(padded.end(), segment.begin(), segment.end());
    padded.insert(padded.end(), file.begin() + 2, file.end());
    auto back = read_with(read_jpeg, padded);
    ASSERT_TRUE(back);
    for (int i = 0; i < 32 * 32; ++i) ASSERT_EQ(back->pixels()[i], plain->pixels()[i]);
}

TEST(Jpeg, ErrorTextsAndAnEarlyEnd) {
    auto image = test_picture(32, 32);
    Bytes file = write_with(write_jpeg, *image);
    Bytes in_header(file.begin(), file.begin() + 100);
    struct Case {
        Bytes data;
        std::string error;
    } cases[] = {
        {Bytes{}, "Error while Decoding jpeg data pic:libjpeg error"},
        {Bytes(300, 'j'), "Error while Decoding jpeg data pic:libjpeg error"},
        {in_header, "Error while Decoding jpeg data pic:libjpeg error"},
    };
    for (const Case& c : cases) {
        std::string error;
        read_with(read_jpeg, c.data, &error);
        EXPECT_EQ(error, c.error);
    }
    // Cut inside the scan: the library is handed an end-of-image code and what was decoded is kept.
    size_t scan = 2;
    while (scan + 1 < file.size() && !(file[scan] == 0xFF && file[scan + 1] == 0xDA)) ++scan;
    ASSERT_LT(scan + 40, file.size());
    // Keeps half of the bytes from the scan marker on: a marker at 600 in a file of 1000 bytes
    // cuts at 800.
    Bytes in_scan(file.begin(), file.begin() + static_cast<long>(scan + (file.size() - scan) / 2));
    std::string error;
    auto partial = read_with(read_jpeg, in_scan, &error);
    ASSERT_TRUE(partial) << error;
    EXPECT_EQ(partial->width(), 32);
}

TEST(Jpeg, AReadFailureOfTheStreamIsTheReportedError) {
    auto image = test_picture(16, 16);
    Bytes file = write_with(write_jpeg, *image);
    struct Failing : MemoryInputStream {
        using MemoryInputStream::MemoryInputStream;
        size_t read(void* b, size_t n) override {
            if (tell() > 200) {
                // With an error recorded first, the 0 means a failure and no image; without one it
                // would look like an early end, which may still yield a picture.
                error("reading", "device not ready");
                return 0;
            }
            return MemoryInputStream::read(b, n);
        }
    } in(file.data(), file.size(), "pic");
    std::unique_ptr<Image> back(read_jpeg(&in));
    EXPECT_EQ(back, nullptr);
    EXPECT_STREQ(in.error_text(), "Error while reading pic:device not ready");
}

}  // namespace
}  // namespace paint
