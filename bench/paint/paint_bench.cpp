// Prints how long the flood fill of a 4096 × 4096 maze and the saving and loading of a 4096 × 4096 PNG take.
#include "paint/ImageFormat.h"
#include "paint/Maze.h"
#include "paint/Raster.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace paint;

namespace {

// Also the row stride in passes and fill_span, so the grid must be exactly this wide: cell (3, 2)
// is at 2 * 4096 + 3 = 8195.
constexpr int kSize = 4096;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Handed to flood_fill as the data of both callbacks, so what fill_span marks is what passes reads
// next. The grid is borrowed and must outlive the fill.
struct Fill {
    std::vector<uint8_t>* grid;
    long spans = 0, pixels = 0;
};

// Only 0 is open: walls (1) and cells already filled (2) both stop the fill.
bool passes(int x, int y, void* data) {
    return (*static_cast<Fill*>(data)->grid)[static_cast<size_t>(y) * kSize + x] == 0;
}

void fill_span(int left, int right, int y, void* data) {
    Fill* f = static_cast<Fill*>(data);
    ++f->spans;
    // Both ends belong to the span, so left 5 and right 9 add five pixels.
    for (int x = left; x <= right; ++x) {
        (*f->grid)[static_cast<size_t>(y) * kSize + x] = 2;
        ++f->pixels;
    }
}

}  // namespace

int main() {
    std::vector<uint8_t> maze = make_maze<uint8_t>(kSize, kSize, (kSize - 1) / 2, (kSize - 1) / 2, 1, 0, 4096);
    Fill fill{&maze};
    auto start = std::chrono::steady_clock::now();
    flood_fill(0, 0, kSize, kSize, passes, &fill, fill_span, &fill);
    double fill_time = seconds_since(start);
    std::printf("flood fill of a %dx%d maze: %.3f s, %ld spans, %ld pixels\n", kSize, kSize, fill_time, fill.spans,
                fill.pixels);

    Image image(kSize, kSize);
    // The fixed seed gives the same picture, and so comparable files, on every run.
    std::mt19937 random(1);
    // The low three bytes follow the position, and the top byte is noise from 0 to 3. At x = 4095,
    // y = 16 they are 255, 1 and 239.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            *image.pixel(x, y) =
                static_cast<Pixel>((x >> 4) | (y >> 4) << 8 | ((x ^ y) & 255) << 16 | (random() & 3) << 24);
    std::string path =
        (std::filesystem::temp_directory_path() / ("paint-bench-" + std::to_string(getpid()) + ".png")).string();
    start = std::chrono::steady_clock::now();
    bool saved = save_image(&image, path.c_str(), "*");
    double save_time = seconds_since(start);
    if (!saved) return 1;
    auto bytes = std::filesystem::file_size(path);
    std::string error;
    start = std::chrono::steady_clock::now();
    Image* back = load_image(path.c_str(), "*", &error);
    double load_time = seconds_since(start);
    // Removed before the result is checked, so a failed load leaves no file behind.
    std::filesystem::remove(path);
    if (!back) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Whole pixels are compared, so a change in the noisy top byte counts as well.
    bool same = std::equal(back->pixels(), back->pixels() + size_t(kSize) * kSize, image.pixels());
    delete back;
    std::printf("PNG %dx%d (%llu bytes): save %.3f s, load %.3f s, %s\n", kSize, kSize,
                static_cast<unsigned long long>(bytes), save_time, load_time, same ? "same pixels" : "PIXELS DIFFER");
    return same ? 0 : 1;
}
