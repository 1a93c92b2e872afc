// prnview FILE.prn OUT.png
// Draws the 8-dot bit-image lines (ESC L) of an ESC/P print file as a 9-pin printer would put them on
// paper: one pixel a dot column (120 a inch), two pixel rows a pin (72 a inch, so letters keep
// about their shape), a line feed 1/6 inch down. Letters sent as text are not drawn (the printer's
// own fonts are not ours); each shows as a grey box, so that the lines and words can still be seen.
#include <png.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRowPx = 2;       // pixel rows a pin row
constexpr int kLineRows = 12;   // pin rows a line feed (1/6 inch at 1/72)
constexpr int kTextWidth = 12;  // dot columns of a letter in the printer's font (10 a inch)

struct Page {
    int width = 0;
    std::vector<std::vector<uint8_t>> rows;  // grey levels, 255 white
    void Dot(int x, int y, uint8_t v) {
        if (x < 0 || y < 0) return;
        if (y >= int(rows.size())) rows.resize(std::size_t(y) + 1);
        auto& r = rows[std::size_t(y)];
        if (x >= int(r.size())) r.resize(std::size_t(x) + 1, 255);
        if (v < r[std::size_t(x)]) r[std::size_t(x)] = v;
        if (x + 1 > width) width = x + 1;
    }
};

// Bytes of parameters that follow ESC and a command letter we only skip.
int Params(uint8_t cmd) {
    switch (cmd) {
        case 'm':
        case 'x':
        case 'U':
        case 'p':
        case 'M':
        case 'P':
        case 'g':
        case '3':
        case 'A':
        case 'J':
        case 'l':
        case 'Q':
        case 'C':
        case 'W':
        case 'w':
        case '!':
        case 'k':
        case 't':
        case 'R': return 1;
        default: return 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: prnview FILE.prn OUT.png\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "prnview: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string f((std::istreambuf_iterator<char>(in)), {});
    Page page;
    int x = 0, line = 0, bitLines = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const uint8_t b = uint8_t(f[i]);
        if (b == 0x1B && i + 1 < f.size()) {
            const uint8_t cmd = uint8_t(f[++i]);
            if ((cmd == 'L' || cmd == 'K') && i + 2 < f.size()) {
                const std::size_t n = uint8_t(f[i + 1]) + 256u * uint8_t(f[i + 2]);
                i += 2;
                for (std::size_t k = 0; k < n && i + 1 < f.size(); ++k, ++x) {
                    const uint8_t col = uint8_t(f[++i]);
                    for (int r = 0; r < 8; ++r)
                        if (col & (0x80 >> r))
                            for (int p = 0; p < kRowPx; ++p) page.Dot(x, (line * kLineRows + r) * kRowPx + p, 0);
                }
                ++bitLines;
            } else {
                i += std::size_t(Params(cmd));
            }
        } else if (b == '\r') {
            x = 0;
        } else if (b == '\n') {
            ++line;
        } else if (b == 0x0C) {
            line += 2;  // a gap marks the page's end
        } else if (b > 0x20) {
            for (int dx = 1; dx < kTextWidth - 1; ++dx)
                for (int y = 2 * kRowPx; y < 9 * kRowPx; ++y) page.Dot(x + dx, line * kLineRows * kRowPx + y, 192);
            x += kTextWidth;
        } else if (b == 0x20) {
            x += kTextWidth;
        }
    }
    // A margin of white around the dots.
    const int m = 10, w = page.width + 2 * m, h = int(page.rows.size()) + 2 * m;
    std::vector<uint8_t> pixels(std::size_t(w) * h, 255);
    for (std::size_t y = 0; y < page.rows.size(); ++y)
        for (std::size_t xx = 0; xx < page.rows[y].size(); ++xx)
            pixels[(y + m) * std::size_t(w) + xx + m] = page.rows[y][xx];
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = unsigned(w);
    img.height = unsigned(h);
    img.format = PNG_FORMAT_GRAY;
    if (!png_image_write_to_file(&img, argv[2], 0, pixels.data(), w, nullptr)) {
        std::fprintf(stderr, "prnview: cannot write %s: %s\n", argv[2], img.message);
        return 1;
    }
    std::printf("prnview: %s: %d bit-image lines, %d x %d pixels\n", argv[2], bitLines, w, h);
    return 0;
}
