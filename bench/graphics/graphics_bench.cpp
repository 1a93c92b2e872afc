// Full-screen bar, full-screen image draw, a storm of 3D frames and a storm of diagonal lines, at 800 x 600 and at
// 1280 x 1024, each timed against plain code doing the same work in the same run, and reported as a ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
    std::printf("  %-26s %9.1f us   %-10s %9.1f us   ratio %5.2f%s\n", what, shell * 1e6, plainName, plain * 1e6, ratio,
                limit > 0 ? (ratio <= limit ? "   (within limit)" : "   (SLOWER THAN LIMIT)") : "");
}

// The linear picture the driver's banks look into.
uint8_t* Screen() { return const_cast<uint8_t*>(platform::vesa::Framebuffer()); }

struct Box {
    int x1, y1, x2, y2;
};

// The frames as plain code draws them into the linear picture: top and bottom rows, then the side columns.
void PlainFrames(const std::vector<Box>& boxes, int width, uint8_t light, uint8_t dark) {
    uint8_t* fb = Screen();
    for (const Box& b : boxes) {
        std::memset(fb + std::size_t(b.y1) * width + b.x1, light, std::size_t(b.x2 - b.x1 + 1));
        std::memset(fb + std::size_t(b.y2) * width + b.x1, dark, std::size_t(b.x2 - b.x1 + 1));
        for (int y = b.y1 + 1; y < b.y2; ++y) {
            fb[std::size_t(y) * width + b.x1] = light;
            fb[std::size_t(y) * width + b.x2] = dark;
        }
    }
}

// A textbook Bresenham loop stepping the same way as the driver (major axis, error against the minor one).
void PlainLine(uint8_t* fb, int width, int x1, int y1, int x2, int y2, uint8_t colour) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    int x = x1, y = y1, err = 0;
    if (dx < dy) {
        for (int i = 0; i <= dy; ++i) {
            fb[std::size_t(y) * width + x] = colour;
            y += sy;
            err += dx;
            if (err >= dy) err -= dy, x += sx;
        }
    } else {
        for (int i = 0; i <= dx; ++i) {
            fb[std::size_t(y) * width + x] = colour;
            x += sx;
            err += dy;
            if (err >= dx) err -= dx, y += sy;
        }
    }
}

bool SameScreen(const std::vector<uint8_t>& shot, std::size_t bytes) {
    return std::equal(shot.begin(), shot.end(), Screen()) && shot.size() == bytes;
}

int RunMode(uint16_t mode, int width, int height) {
    platform::vesa::Reset();
    SetVesaMode(mode);
    SetScreenSize(width, height, 8);
    std::printf("%d x %d\n", width, height);
    const std::size_t bytes = std::size_t(width) * height;
    std::vector<uint8_t> mem(bytes), src(bytes);
    for (std::size_t i = 0; i < bytes; ++i) src[i] = uint8_t(i * 7);
    const int rounds = 200;
    int status = 0;

    const double bar = Best(rounds, [&](int i) { Bar(0, 0, width - 1, height - 1, uint32_t(i)); });
    const double set = Best(rounds, [&](int i) {
        std::memset(mem.data(), i, bytes);
        gSink = mem[bytes / 2];
    });
    Report("full-screen Bar", bar, set, "memset", 2.0);

    PImage img = AllocImage(width, height);
    std::memcpy(img->Pixels(), src.data(), bytes);
    const double put = Best(rounds, [&](int) { PutImage(0, 0, img); });
    const double cpy = Best(rounds, [&](int) {
        std::memcpy(mem.data(), src.data(), bytes);
        gSink = mem[bytes / 3];
    });
    Report("full-screen PutImage", put, cpy, "memcpy", 0);
    FreeImage(img);

    // 2000 frames of assorted sizes across the screen; the plain side draws the same frames.
    std::vector<Box> boxes;
    for (int i = 0; i < 2000; ++i) {
        const int w = 20 + (i * 37) % (width / 2), h = 10 + (i * 53) % (height / 2);
        const int x = (i * 131) % (width - w), y = (i * 97) % (height - h);
        boxes.push_back({x, y, x + w - 1, y + h - 1});
    }
    ButtonCorners = 0;
    Bar(0, 0, width - 1, height - 1, 0);
    const double frames = Best(20, [&](int) {
        for (const Box& b : boxes) Frame3D(b.x1, b.y1, b.x2, b.y2, 15, 8);
    });
    std::vector<uint8_t> shot(Screen(), Screen() + bytes);
    Bar(0, 0, width - 1, height - 1, 0);
    const double plainFrames = Best(20, [&](int) { PlainFrames(boxes, width, 15, 8); });
    if (!SameScreen(shot, bytes)) std::printf("  FRAMES DIFFER\n"), status = 1;
    Report("3D-frame storm (2000)", frames, plainFrames, "plain loop", 0);

    // 2000 lines of every slope, none of them level or upright, all on the screen.
    struct Seg {
        int x1, y1, x2, y2;
    };
    std::vector<Seg> segs;
    for (int i = 0; i < 2000; ++i) {
        Seg s{(i * 131) % width, (i * 97) % height, (i * 263 + 50) % width, (i * 191 + 30) % height};
        if (s.x1 == s.x2) s.x2 = (s.x2 + 1) % width;
        if (s.y1 == s.y2) s.y2 = (s.y2 + 1) % height;
        segs.push_back(s);
    }
    Bar(0, 0, width - 1, height - 1, 0);
    const double lines = Best(20, [&](int) {
        for (const Seg& s : segs) Line(s.x1, s.y1, s.x2, s.y2, 9);
    });
    shot.assign(Screen(), Screen() + bytes);
    Bar(0, 0, width - 1, height - 1, 0);
    const double plainLines = Best(20, [&](int) {
        for (const Seg& s : segs) PlainLine(Screen(), width, s.x1, s.y1, s.x2, s.y2, 9);
    });
    if (!SameScreen(shot, bytes)) std::printf("  LINES DIFFER\n"), status = 1;
    Report("diagonal lines (2000)", lines, plainLines, "plain loop", 1.5);

    platform::vesa::ResetBankSwitches();
    Bar(0, 0, width - 1, height - 1, 1);
    std::printf("  bank switches in one full-screen bar: %u (the picture spans %zu windows of 64 KB)\n",
                unsigned(platform::vesa::BankSwitches()), (bytes + 65535) / 65536);
    return status;
}

}  // namespace

int main() {
    int status = RunMode(0x103, 800, 600);
    status |= RunMode(0x107, 1280, 1024);
    return status;
}
