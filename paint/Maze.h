// A perfect maze for the fill tests and benchmarks: cells on even coordinates of a width x height grid (cells_x by
// cells_y of them), passages carved by a depth-first walk on its own stack.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

template <typename T>
std::vector<T> make_maze(int width, int height, int cells_x, int cells_y, T wall, T path, uint32_t seed) {
    std::vector<T> grid(static_cast<size_t>(width) * height, wall);
    auto at = [&](int x, int y) -> T& { return grid[static_cast<size_t>(y) * width + x]; };
    std::mt19937 random(seed);
    std::vector<std::pair<int, int>> stack{{0, 0}};
    at(0, 0) = path;
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        int options[4], count = 0;
        for (int d = 0; d < 4; ++d) {
            int nx = cx + dx[d], ny = cy + dy[d];
            if (nx >= 0 && ny >= 0 && nx < cells_x && ny < cells_y && at(2 * nx, 2 * ny) == wall) options[count++] = d;
        }
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        int d = options[random() % count];
        at(2 * cx + dx[d], 2 * cy + dy[d]) = path;
        at(2 * (cx + dx[d]), 2 * (cy + dy[d])) = path;
        stack.emplace_back(cx + dx[d], cy + dy[d]);
    }
    return grid;
}
