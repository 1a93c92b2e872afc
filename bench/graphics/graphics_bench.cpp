// Full-screen bar, full-screen image draw and a storm of 3D frames at 800 x 600, each timed against
// memset or memcpy of the same bytes in the same run, and reported as a ratio.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Vesa.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Vesa.h"

using namespace kemra;

namespace {

volatile uint8_t gSink;

template <class F>
double Best(int rounds, F&& f) {
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f(i);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s < best) best = s;
    }
    return best;
}

void Report(const char* what, double shell, double plain, const char* plainName, double limit) {
    const double ratio = shell / plain;
    std::printf("%-28s %9.1f us   %-7s %9.1f us   ratio %5.2f%s\n", what, shell * 1e6, plainName, plain * 1e6, ratio,
                limit > 0 ? (ratio <= limit ? "   (within limit)" : "   (SLOWER THAN LIMIT)") : "");
}

}  // namespace

int main() {
    platform::vesa::Reset();
    SetVesaMode(0x103);
    SetScreenSize(800, 600, 8);
    const std::size_t bytes = 800u * 600u;
    std::vector<uint8_t> mem(bytes), src(bytes);
    for (std::size_t i = 0; i < bytes; ++i) src[i] = uint8_t(i * 7);
    const int rounds = 200;

    const double bar = Best(rounds, [](int i) { Bar(0, 0, 799, 599, uint32_t(i)); });
    const double set = Best(rounds, [&](int i) {
        std::memset(mem.data(), i, bytes);
        gSink = mem[bytes / 2];
    });
    Report("full-screen Bar", bar, set, "memset", 2.0);

    PImage img = AllocImage(800, 600);
    std::memcpy(img->Pixels(), src.data(), bytes);
    const double put = Best(rounds, [&](int) { PutImage(0, 0, img); });
    const double cpy = Best(rounds, [&](int) {
        std::memcpy(mem.data(), src.data(), bytes);
        gSink = mem[bytes / 3];
    });
    Report("full-screen PutImage", put, cpy, "memcpy", 0);
    FreeImage(img);

    // 2000 frames of assorted sizes across the screen; the plain side sets the same number of bytes.
    struct Box {
        int x1, y1, x2, y2;
    };
    std::vector<Box> boxes;
    std::size_t framePixels = 0;
    for (int i = 0; i < 2000; ++i) {
        const int w = 20 + (i * 37) % 400, h = 10 + (i * 53) % 300;
        const int x = (i * 131) % (800 - w), y = (i * 97) % (600 - h);
        boxes.push_back({x, y, x + w - 1, y + h - 1});
        framePixels += std::size_t(2 * w + 2 * (h - 2));
    }
    const double frames = Best(20, [&](int) {
        for (const Box& b : boxes) Frame3D(b.x1, b.y1, b.x2, b.y2, 15, 8);
    });
    std::vector<uint8_t> big(framePixels);
    const double same = Best(20, [&](int i) {
        std::memset(big.data(), i, framePixels);
        gSink = big[framePixels / 2];
    });
    Report("3D-frame storm (2000)", frames, same, "memset", 0);
    platform::vesa::ResetBankSwitches();
    Bar(0, 0, 799, 599, 1);
    std::printf("bank switches in one full-screen bar: %u (the picture spans %zu windows of 64 KB)\n",
                unsigned(platform::vesa::BankSwitches()), (bytes + 65535) / 65536);
    return 0;
}
