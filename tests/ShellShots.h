// The screens a scripted run saved with F9 (PCX files in its folder), read back as palette indices.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "shell/graphics/Pcx.h"
#include "tests/ShellRun.h"

namespace kemra::testing {

inline PcxPicture ShotOf(const ShellRun& shell, const std::string& name) {
    PcxPicture pic;
    std::string error;
    EXPECT_TRUE(DecodePcx(shell.read(name), pic, error)) << name << ": " << error;
    return pic;
}

// The n-th F9 shot of a run, shotNNNN.pcx.
inline PcxPicture ShotNumber(const ShellRun& shell, int n) {
    char name[16];
    std::snprintf(name, sizeof name, "shot%04d.pcx", n);
    return ShotOf(shell, name);
}

// The palette index at (x, y); -1 for a picture that could not be read.
inline int Px(const PcxPicture& p, int x, int y) {
    return p.Pixels.empty() ? -1 : p.Pixels[std::size_t(y) * p.Width + x];
}

// A region of a shot as its palette indices, row by row.
inline std::vector<int> Region(const PcxPicture& p, int x1, int y1, int x2, int y2) {
    std::vector<int> v;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) v.push_back(Px(p, x, y));
    return v;
}

// An 8-bit BMP of the run tree as its palette indices (the shell takes them as they stand).
struct Indexed {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
};
inline Indexed ReadBmp8(const std::string& data) {
    Indexed img;
    if (data.size() < 54) return img;
    auto u32 = [&](std::size_t at) {
        return uint32_t(uint8_t(data[at])) | uint32_t(uint8_t(data[at + 1])) << 8 |
               uint32_t(uint8_t(data[at + 2])) << 16 | uint32_t(uint8_t(data[at + 3])) << 24;
    };
    const uint32_t off = u32(10);
    img.w = int(u32(18));
    img.h = int(u32(22));
    const int stride = (img.w + 3) & ~3;
    if (off + std::size_t(stride) * img.h > data.size()) return Indexed{};
    img.px.resize(std::size_t(img.w) * img.h);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            img.px[std::size_t(y) * img.w + x] = uint8_t(data[off + std::size_t(img.h - 1 - y) * stride + x]);
    return img;
}

// Where the picture's coloured pixels (index 0 is transparent) first show on the shot, at X0 or
// right of it: its top left corner, or (-1, -1).
inline std::pair<int, int> Find(const PcxPicture& p, const Indexed& img, int X0 = 0) {
    for (int y = 0; y + img.h <= p.Height; ++y)
        for (int x = X0; x + img.w <= p.Width; ++x) {
            bool all = true;
            for (int j = 0; j < img.h && all; ++j)
                for (int i = 0; i < img.w && all; ++i) {
                    const uint8_t c = img.px[std::size_t(j) * img.w + i];
                    all = c == 0 || Px(p, x + i, y + j) == c;
                }
            if (all) return {x, y};
        }
    return {-1, -1};
}

// The main menu opened on the bare desktop, a shot of it, and a click on the entry with the
// program's icon (found on that shot by a first run: a scripted run repeats itself exactly). The
// pointer moves off the menu first, so that it covers no entry's icon.
inline std::string FromMainMenu(ShellRun& shell, const std::string& icon) {
    const std::string open = "tick 20\nclick 300 150 R\ntick 5\nmove 100 300\ntick 1\n";
    EXPECT_EQ(shell.run(open + "key F9\ntick 2\nexit\n"), 1) << shell.stderrText;
    const auto [x, y] = Find(ShotOf(shell, "shot0001.pcx"), ReadBmp8(shell.read("pic/" + icon)), 300);
    EXPECT_GE(x, 300) << icon << " is not on the main menu";
    std::filesystem::remove(shell.dir / "shot0001.pcx");
    return open + "click " + std::to_string(x + 30) + " " + std::to_string(y + 8) + "\ntick 20\n";
}

}  // namespace kemra::testing
