// Saves a photo-like picture as PNG (interlaced, as the paint program writes it) at 1024 x 1024 and 4096 x 4096,
// and has ImageMagick write the same pixels as an interlaced PNG; prints both times, the ratio and the sizes.
// With --old it also writes the files as the program did before (zlib level 9, libpng's strategy for filtered
// rows) to compare sizes and times; that takes about half a minute at the larger size.
#include "paint/ImageFormat.h"

#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace paint;

namespace {

// Smooth shading with grain, as a photograph has, and hard edges.
void photo(Image& image) {
    std::mt19937 random(1);
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double s = std::sin(x * 0.01) * std::cos(y * 0.013);
            const int r = std::clamp(int(128 + 100 * s) + int(random() % 17) - 8, 0, 255);
            const int g = std::clamp(int(90 + 60 * std::sin((x + y) * 0.004)) + int(random() % 9) - 4, 0, 255);
            const int b = (x / 40 + y / 30) % 2 ? 200 : 40;
            *image.pixel(x, y) = Pixel(r) | Pixel(g) << 8 | Pixel(b) << 16;
        }
}

double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::size_t written;
void count_bytes(png_structp, png_bytep, png_size_t n) { written += n; }
void no_flush(png_structp) {}

// The size of the file the program wrote before: the same rows at zlib level 9 (libpng's own strategy).
std::size_t old_size(Image& image) {
    written = 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, nullptr, count_bytes, no_flush);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_invert_alpha(png);
    png_set_interlace_handling(png);
    std::vector<png_bytep> rows(std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) rows[std::size_t(y)] = reinterpret_cast<png_bytep>(image.pixel(0, y));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    const bool old = argc > 1 && std::strcmp(argv[1], "--old") == 0;
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("png-bench-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    const std::string ours_path = dir + "/ours.png", raw_path = dir + "/pixels.rgba", theirs_path = dir + "/im.png";
    std::printf("%-10s %10s %12s %7s %12s %12s%s\n", "picture", "ours", "ImageMagick", "ratio", "our bytes",
                "its bytes", old ? "    before (level 9)" : "");
    int status = 0;
    for (int size : {1024, 4096}) {
        Image image(size, size);
        photo(image);
        auto t0 = std::chrono::steady_clock::now();
        if (!save_image(&image, ours_path.c_str(), "*")) status = 1;
        const double ours = seconds(t0);
        {
            // ImageMagick is given RGBA bytes: the transparency turned into alpha, as our writer does.
            std::vector<uint8_t> bytes(std::size_t(size) * size * 4);
            for (std::size_t i = 0; i < std::size_t(size) * size; ++i) {
                const Pixel p = image.pixels()[i];
                bytes[4 * i] = uint8_t(p), bytes[4 * i + 1] = uint8_t(p >> 8), bytes[4 * i + 2] = uint8_t(p >> 16);
                bytes[4 * i + 3] = uint8_t(255 - (p >> 24));
            }
            std::ofstream(raw_path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        const std::string command = "convert -size " + std::to_string(size) + "x" + std::to_string(size) +
                                    " -depth 8 rgba:'" + raw_path + "' -interlace PNG '" + theirs_path + "'";
        t0 = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) status = 1;
        const double theirs = seconds(t0);
        const auto our_bytes = std::filesystem::file_size(ours_path),
                   its_bytes = std::filesystem::file_size(theirs_path);
        std::printf("%4dx%-5d %8.2f s %10.2f s %7.2f %12llu %12llu", size, size, ours, theirs, ours / theirs,
                    static_cast<unsigned long long>(our_bytes), static_cast<unsigned long long>(its_bytes));
        if (old) {
            t0 = std::chrono::steady_clock::now();
            const std::size_t before = old_size(image);
            std::printf(" %12zu (%+.1f %%) in %.2f s", before, 100.0 * (double(our_bytes) / double(before) - 1),
                        seconds(t0));
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    std::filesystem::remove_all(dir);
    return status;
}
