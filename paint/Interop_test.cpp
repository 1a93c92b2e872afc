// Our files open in ImageMagick with the same pixels, and ImageMagick's files of these kinds open in ours.
#include "paint/ImageFormat.h"
#include "paint/TestDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace paint {
namespace {

using testing::TestDir;

// The exit status alone decides: the shell returns non-zero both when convert cannot be found and
// when it fails.
bool have_imagemagick() { return std::system("convert -version >/dev/null 2>&1") == 0; }

// The error redirection is appended at the end, so a command may carry its own "> file" before it.
// Callers only compare the result with 0.
int run(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()); }

// Single quotes keep the shell from splitting or expanding the path. The path itself must not
// contain one, as it would end the quoting.
std::string shell_quoted(const std::string& path) { return "'" + path + "'"; }

// An odd width makes BMP rows need padding: 37 pixels of 3 bytes are 111 bytes, stored as 112. It
// also keeps the ramps in picture() within a byte: 36 * 7 = 252, 22 * 11 = 242 and 58 * 4 = 232.
constexpr int kW = 37, kH = 23;

std::unique_ptr<Image> picture(bool transparent) {
    auto image = std::make_unique<Image>(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Pixel r = static_cast<Pixel>(x * 7), g = static_cast<Pixel>(y * 11), b = static_cast<Pixel>((x + y) * 4);
            // The remainder stays within 0 to 254, so alpha is at least 1 and no pixel is fully
            // transparent, a case where an encoder could drop the colour.
            Pixel t = transparent ? static_cast<Pixel>((x * 13 + y * 29) % 255) : 0;
            *image->pixel(x, y) = r | g << 8 | b << 16 | t << 24;
        }
    return image;
}

// ImageMagick's view of a file: 8-bit RGBA rows, turned into our pixels (transparency = 255 − alpha).
std::vector<Pixel> imagemagick_pixels(const TestDir& dir, const std::string& file) {
    // Each call in the same directory overwrites this file, which is why the pixels are returned
    // as a copy in memory.
    std::string raw = dir.file("view.rgba");
    // A function that returns a value cannot use ASSERT, so a failed conversion is only recorded
    // here; the callers then assert the number of pixels.
    EXPECT_EQ(run("convert " + shell_quoted(file) + " -depth 8 rgba:" + shell_quoted(raw)), 0) << file;
    auto bytes = testing::read_file(raw);
    std::vector<Pixel> pixels;
    // Four bytes make one pixel and an incomplete group at the end is ignored. The bytes 10, 20,
    // 30, 255 become 0x001E140A: red in the low byte, transparency 0 on top.
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
        pixels.push_back(Pixel(bytes[i]) | Pixel(bytes[i + 1]) << 8 | Pixel(bytes[i + 2]) << 16 |
                         Pixel(255 - bytes[i + 3]) << 24);
    return pixels;
}

// The largest difference in one channel over all pixels, 0 for an empty a. 0x00102030 against
// 0x00102233 gives 3, from the low byte. The loop runs over a, so b must hold at least as many
// pixels; callers check the size of a first.
int worst_difference(const std::vector<Pixel>& a, const Image& b, bool with_transparency) {
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < (with_transparency ? 32 : 24); shift += 8)
            worst = std::max(worst, std::abs(int((a[i] >> shift) & 255) - int((b.pixels()[i] >> shift) & 255)));
    return worst;
}

TEST(ImageMagick, ReadsOurFilesWithTheSamePixels) {
    ASSERT_TRUE(have_imagemagick()) << "ImageMagick is part of the set-up (tools/deps.sh)";
    TestDir dir;
    struct Case {
        const char* name;
        bool transparent;
        int tolerance;
    } cases[] = {{"ours.bmp", false, 0}, {"ours.png", true, 0}, {"ours.jpg", false, 3}};
    for (const Case& c : cases) {
        auto image = picture(c.transparent);
        std::string path = dir.file(c.name);
        ASSERT_TRUE(save_image(image.get(), path.c_str(), "*"));
        std::vector<Pixel> seen = imagemagick_pixels(dir, path);
        ASSERT_EQ(seen.size(), static_cast<size_t>(kW * kH)) << c.name;
        // A JPEG is compared with what our reader makes of it: both decoders see the same lossy file.
        std::string error;
        std::unique_ptr<Image> ours(load_image(path.c_str(), "*", &error));
        ASSERT_TRUE(ours) << error;
        // For the lossless kinds our reader must return the source exactly. Together with the
        // comparison below, this proves that ImageMagick sees the source picture too.
        if (c.tolerance == 0) {
            for (int i = 0; i < kW * kH; ++i) ASSERT_EQ(ours->pixels()[i], image->pixels()[i]) << c.name;
        }
        EXPECT_LE(worst_difference(seen, *ours, true), c.tolerance) << c.name;
    }
}

TEST(ImageMagick, ReadsALargerPngAsSavedWithItsPixelsAndInterlaced) {
    ASSERT_TRUE(have_imagemagick()) << "ImageMagick is part of the set-up (tools/deps.sh)";
    TestDir dir;
    // Grain over smooth shading, every transparency: enough for the compressor to choose among its matches.
    const int w = 301, h = 207;
    Image image(w, h);
    uint32_t seed = 3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A fixed seed and unsigned arithmetic, which wraps at 32 bits, give the same picture
            // on every run.
            seed = seed * 1103515245 + 12345;
            // The grain, 0 to 8, is taken from the upper half because the low bits of such a
            // generator repeat after very few steps.
            const Pixel grain = (seed >> 16) % 9;
            *image.pixel(x, y) = Pixel(x * 255 / w + grain) | Pixel(y * 255 / h) << 8 | Pixel((x ^ y) & 255) << 16 |
                                 Pixel((x + 3 * y) & 255) << 24;
        }
    const std::string path = dir.file("larger.png");
    ASSERT_TRUE(save_image(&image, path.c_str(), "*"));
    std::vector<Pixel> seen = imagemagick_pixels(dir, path);
    ASSERT_EQ(seen.size(), static_cast<size_t>(w * h));
    // Compared with the picture in memory, without our reader in between. ASSERT stops at the
    // first wrong pixel instead of reporting up to 301 * 207 = 62307 of them.
    for (int i = 0; i < w * h; ++i) ASSERT_EQ(seen[size_t(i)], image.pixels()[i]) << "pixel " << i;
    std::string interlace = dir.file("interlace.txt");
    EXPECT_EQ(run("identify -format %[interlace] " + shell_quoted(path) + " > " + shell_quoted(interlace)), 0);
    // The whole output has to be these three letters, with no line end after them.
    EXPECT_EQ(testing::read_file(interlace), std::vector<uint8_t>({'P', 'N', 'G'}));
}

TEST(ImageMagick, ItsFilesOpenInOurs) {
    ASSERT_TRUE(have_imagemagick()) << "ImageMagick is part of the set-up (tools/deps.sh)";
    TestDir dir;
    // The source picture as raw RGBA for ImageMagick to encode in each kind.
    auto source = picture(true);
    std::vector<unsigned char> raw;
    for (int i = 0; i < kW * kH; ++i) {
        Pixel p = source->pixels()[i];
        // The inverse of imagemagick_pixels: the casts keep the low byte of each shift, and
        // transparency turns back into alpha.
        raw.insert(raw.end(), {static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 8),
                               static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(255 - (p >> 24))});
    }
    std::string raw_path = dir.file("source.rgba");
    testing::write_file(raw_path, raw.data(), raw.size());
    struct Case {
        const char* options;
        const char* file;  // ImageMagick's format prefix and our name
        int tolerance;
    } cases[] = {
        {"", "rgba.png", 0},
        {"-alpha off", "rgb.png", 0},
        {"-type Grayscale -alpha off", "grey.png", 0},
        {"-type GrayscaleAlpha", "greyalpha.png", 0},
        {"-type Palette -alpha off", "palette.png", 0},
        {"-type PaletteAlpha", "palettealpha.png", 0},
        {"-depth 16", "deep.png", 0},
        {"-alpha off -monochrome", "mono.png", 0},
        {"-interlace PNG", "interlaced.png", 0},
        {"-alpha off -type TrueColor", "BMP3:true.bmp", 0},
        {"-alpha off -type Palette -compress None", "BMP3:palette.bmp", 0},
        {"-alpha off -type Palette", "BMP3:rle8.bmp", 0},
        {"-alpha off -colors 16", "BMP3:sixteen.bmp", 0},
        {"-alpha off -monochrome", "BMP3:mono.bmp", 0},
        {"-alpha off", "plain.jpg", 3},
        {"-alpha off -colorspace Gray", "grey.jpg", 3},
        {"-alpha off -interlace JPEG", "progressive.jpg", 3},
        {"-alpha off -sampling-factor 1x1 -quality 95", "fine.jpeg", 3},
    };
    for (const Case& c : cases) {
        std::string spec = c.file;
        std::string prefix, name = spec;
        // "BMP3:true.bmp" splits into the prefix "BMP3:" and the name "true.bmp". The prefix
        // speaks to ImageMagick only; our loader gets the plain path.
        if (auto colon = spec.find(':'); colon != std::string::npos) {
            prefix = spec.substr(0, colon + 1);
            name = spec.substr(colon + 1);
        }
        std::string path = dir.file(name);
        // Raw RGBA has no header, so size and depth must come before the input. The case's options
        // follow it and so act on the picture already read.
        ASSERT_EQ(run("convert -size " + std::to_string(kW) + "x" + std::to_string(kH) +
                      " -depth 8 rgba:" + shell_quoted(raw_path) + " " + c.options + " " + prefix + shell_quoted(path)),
                  0)
            << c.file;
        std::string error;
        std::unique_ptr<Image> ours(load_image(path.c_str(), "*", &error));
        ASSERT_TRUE(ours) << c.file << ": " << error;
        // The size is settled before worst_difference indexes our pixels by ImageMagick's count.
        ASSERT_EQ(ours->width(), kW);
        ASSERT_EQ(ours->height(), kH);
        std::vector<Pixel> seen = imagemagick_pixels(dir, path);
        ASSERT_EQ(seen.size(), static_cast<size_t>(kW * kH));
        // Both sides read the encoded file. The source would be the wrong reference, since options
        // such as Grayscale or Palette change the colours while encoding.
        EXPECT_LE(worst_difference(seen, *ours, true), c.tolerance) << c.file;
    }
}

}  // namespace
}  // namespace paint
