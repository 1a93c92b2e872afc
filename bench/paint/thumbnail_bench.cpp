// Prints how long the Browser's thumbnails of a folder of 1024 x 768 pictures (PNG, JPEG and BMP in turn)
// take, against ImageMagick's -thumbnail of the same files (mogrify, one process for all files, one thread
// like ours). Usage: thumbnail_bench [count=500]
#include "paint/ImageFormat.h"
#include "paint/Preview.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace paint;

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A picture with gradients and some noise, so that the files are of a realistic size for photographs.
void fill(Image& image, int seed) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const unsigned n = rng() & 15;
            const unsigned r = (x + seed * 7) & 255, g = (y + seed * 13) & 255, b = ((x ^ y) + n) & 255;
            *image.pixel(x, y) = r | g << 8 | b << 16;
        }
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("thumbnail-bench-" + std::to_string(getpid()));
    fs::create_directories(dir / "out");
    const char* exts[] = {"png", "jpg", "bmp"};
    std::vector<std::string> files;
    Image image(1024, 768);
    for (int i = 0; i < count; ++i) {
        fill(image, i);
        std::string path = (dir / ("p" + std::to_string(1000 + i) + "." + exts[i % 3])).string();
        if (!save_image(&image, path.c_str(), "*")) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            return 1;
        }
        files.push_back(path);
    }

    auto start = std::chrono::steady_clock::now();
    int made = 0;
    for (const std::string& f : files) {
        std::unique_ptr<Image> thumb(load_thumbnail(f.c_str(), nullptr));
        made += thumb != nullptr;
    }
    const double ours = seconds_since(start);

    const std::string command = "cd '" + dir.string() +
                                "' && MAGICK_THREAD_LIMIT=1 mogrify -path out -format png -thumbnail 80x80 "
                                "'*.png' '*.jpg' '*.bmp'";
    start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double theirs = seconds_since(start);

    std::printf("%d pictures of 1024x768 (png, jpg, bmp), %d thumbnails made\n", count, made);
    std::printf("korvadine thumbnails:       %.2f s (%.1f ms a picture)\n", ours, ours * 1000 / count);
    if (status == 0)
        std::printf("ImageMagick -thumbnail:     %.2f s (%.1f ms a picture); ratio ours/theirs %.2f\n", theirs,
                    theirs * 1000 / count, ours / theirs);
    else std::printf("ImageMagick's mogrify failed (status %d)\n", status);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return made == count ? 0 : 1;
}
