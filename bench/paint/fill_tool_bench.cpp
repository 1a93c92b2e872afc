// Prints how long the paint program's fill tool takes on a maze, with everything a user's click does (coverage,
// blending, the undo record), against a plain scan-line fill of the same pixels, at two sizes.
#include "paint/Image.h"
#include "paint/Maze.h"
#include "paint/Paint.h"
#include "paint/Tools.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace paint;

namespace {

// plain_fill knows a visited pixel only by its no longer being kPath, so kInk must differ from
// kPath; with equal values, neighbouring rows would seed each other without end.
constexpr Pixel kWall = 0x00000000, kPath = 0x00FFFFFF, kInk = 0x000000FF;

// The reference: a textbook scan-line fill with its own stack of seeds, writing the colour straight in.
long plain_fill(Pixel* p, int size, int sx, int sy, Pixel target, Pixel colour) {
    long filled = 0;
    // Seeds are still to be checked when popped. Only the rows directly above and below a run are
    // seeded, so the fill never steps diagonally.
    std::vector<std::pair<int, int>> seeds{{sx, sy}};
    while (!seeds.empty()) {
        auto [x, y] = seeds.back();
        seeds.pop_back();
        Pixel* row = p + size_t(y) * size;
        // A run can be seeded from both above and below, or twice from one row, so a later seed
        // may find its pixel already coloured.
        if (row[x] != target) continue;
        int left = x, right = x;
        while (left > 0 && row[left - 1] == target) --left;
        while (right + 1 < size && row[right + 1] == target) ++right;
        for (int i = left; i <= right; ++i) row[i] = colour;
        filled += right - left + 1;
        for (int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= size) continue;
            const Pixel* next = p + size_t(ny) * size;
            // One seed for each open stretch under the run: with left 2, right 6 and open pixels
            // 2, 3 and 5, the seeds are 2 and 5. The i == left test comes first, so next[i - 1] is
            // not read before the row's start when left is 0.
            for (int i = left; i <= right; ++i)
                if (next[i] == target && (i == left || next[i - 1] != target)) seeds.emplace_back(i, ny);
        }
    }
    return filled;
}

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is no number, which max turns into one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::printf("%-10s %12s %12s %7s  %s\n", "maze", "fill tool", "plain fill", "ratio", "check");
    int status = 0;
    for (int size : {1024, 4096}) {
        const std::vector<Pixel> maze =
            make_maze<Pixel>(size, size, (size + 1) / 2, (size + 1) / 2, kWall, kPath, uint32_t(size));
        double tool_best = 1e30, plain_best = 1e30;
        bool same = true;
        for (int r = 0; r < rounds; ++r) {
            // Each round fills fresh copies, since both fills overwrite their pixels.
            std::vector<Pixel> plain(maze);
            auto t0 = std::chrono::steady_clock::now();
            plain_fill(plain.data(), size, 0, 0, kPath, kInk);
            plain_best = std::min(plain_best, since(t0));

            Image image(size, size);
            std::copy(maze.begin(), maze.end(), image.pixels());
            image.create_mask();
            Pen pen;
            ColorPaint paint(kInk);
            ToolFill tool;
            tool.bind(&image, &pen, &paint);
            // The clock restarts here, so copying the maze, making the mask and binding the tool
            // stay out of the tool's time.
            t0 = std::chrono::steady_clock::now();
            tool.press(0, 0);
            tool_best = std::min(tool_best, since(t0));
            same = same && std::equal(plain.begin(), plain.end(), image.pixels());
            // Undo must come after the comparison with the plain fill, as it takes the ink away
            // again; the next line then checks the restored pixels against the untouched maze.
            image.undo();
            same = same && std::equal(maze.begin(), maze.end(), image.pixels());
        }
        std::printf("%4dx%-5d %9.1f ms %9.1f ms %7.2f  %s\n", size, size, tool_best, plain_best, tool_best / plain_best,
                    same ? "same pixels, undo restores the maze" : "PIXELS DIFFER");
        if (!same) status = 1;
    }
    return status;
}
