// Prints how long the flood fill of a 4096 × 4096 maze and the saving and loading of a 4096 × 4096 PNG take.
#include "paint/ImageFormat.h"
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

constexpr int kSize = 4096;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A perfect maze: cells on even coordinates, passages carved by a depth-first walk (its own stack).
std::vector<uint8_t> make_maze(int size) {
    std::vector<uint8_t> wall(static_cast<size_t>(size) * size, 1);
    const int cells = (size - 1) / 2;
    auto at = [&](int x, int y) -> uint8_t& { return wall[static_cast<size_t>(y) * size + x]; };
    std::mt19937 random(4096);
    std::vector<std::pair<int, int>> stack{{0, 0}};
    at(0, 0) = 0;
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        int options[4], count = 0;
        for (int d = 0; d < 4; ++d) {
            int nx = cx + dx[d], ny = cy + dy[d];
            if (nx >= 0 && ny >= 0 && nx < cells && ny < cells && at(2 * nx, 2 * ny)) options[count++] = d;
        }
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        int d = options[random() % count];
        int nx = cx + dx[d], ny = cy + dy[d];
        at(2 * cx + dx[d], 2 * cy + dy[d]) = 0;
        at(2 * nx, 2 * ny) = 0;
        stack.emplace_back(nx, ny);
    }
    return wall;
}

struct Fill {
    std::vector<uint8_t>* grid;
    long spans = 0, pixels = 0;
};

bool passes(int x, int y, void* data) {
    return (*static_cast<Fill*>(data)->grid)[static_cast<size_t>(y) * kSize + x] == 0;
}

void fill_span(int left, int right, int y, void* data) {
    Fill* f = static_cast<Fill*>(data);
    ++f->spans;
    for (int x = left; x <= right; ++x) {
        (*f->grid)[static_cast<size_t>(y) * kSize + x] = 2;
        ++f->pixels;
    }
}

}  // namespace

int main() {
    std::vector<uint8_t> maze = make_maze(kSize);
    Fill fill{&maze};
    auto start = std::chrono::steady_clock::now();
    flood_fill(0, 0, kSize, kSize, passes, &fill, fill_span, &fill);
    double fill_time = seconds_since(start);
    std::printf("flood fill of a %dx%d maze: %.3f s, %ld spans, %ld pixels\n", kSize, kSize, fill_time, fill.spans,
                fill.pixels);

    Image image(kSize, kSize);
    std::mt19937 random(1);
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
    std::filesystem::remove(path);
    if (!back) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    bool same = std::equal(back->pixels(), back->pixels() + size_t(kSize) * kSize, image.pixels());
    delete back;
    std::printf("PNG %dx%d (%llu bytes): save %.3f s, load %.3f s, %s\n", kSize, kSize,
                static_cast<unsigned long long>(bytes), save_time, load_time, same ? "same pixels" : "PIXELS DIFFER");
    return same ? 0 : 1;
}
