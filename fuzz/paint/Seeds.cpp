// The seed corpus of the paint program's reader fuzz targets: pictures of several sizes and kinds in each
// format, made by our own writers, plus a few hand-made bitmaps (palettes, run-length data) and a foreign XPM.
#include "fuzz/paint/Seeds.h"

#include "paint/ImageFormat.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace paint;

namespace {

void save(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The writer fills a memory stream and the bytes are copied out of it, so a seed holds exactly
// what the program itself would write. The image is passed by non-const reference because the
// writers take a plain pointer.
std::vector<uint8_t> encode(ImageWriter writer, Image& image, const char* name) {
    MemoryOutputStream out(name);
    writer(&out, &image);
    return out.data();
}

// Low byte first, as BMP fields are stored: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped, which put32 relies on for its upper half.
void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// The caller supplies data exactly as stored: rows bottom-up and, when uncompressed, each padded
// to a multiple of four bytes.
std::vector<uint8_t> bitmap(uint32_t w, uint32_t h, uint16_t bits, uint32_t compression, uint32_t colours,
                            const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b = {'B', 'M'};
    // The pixel offset is 14 bytes of file header plus 40 of info header plus four per palette
    // entry, so 16 colours give 118.
    for (uint32_t v : {0u, 0u, 54u + 4 * colours, 40u, w, h}) put32(b, v);
    put16(b, 1);
    put16(b, bits);
    for (uint32_t v : {compression, static_cast<uint32_t>(data.size()), 2835u, 2835u, colours, 0u}) put32(b, v);
    // Entry i is stored as blue 5i, green 3i, red i and a zero; entry 2 is 0A 06 02 00.
    for (uint32_t i = 0; i < colours; ++i) put32(b, i * 0x010305);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

}  // namespace

int write_paint_seeds(const std::string& root) {
    // An output stream does not create folders, so all four must exist before the first save.
    for (const char* f : {"xpm", "bmp", "png", "jpeg"}) std::filesystem::create_directories(root + "/" + f);
    int n = 0;
    for (auto [w, h] : {std::pair{1, 1}, {5, 3}, {16, 9}}) {
        Image image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                *image.pixel(x, y) = static_cast<Pixel>((x * 40) | (y * 60) << 8 | ((x ^ y) * 16) << 16 |
                                                        ((x + y) % 3 ? 0u : 0xFF000000u));
        std::string tag = std::to_string(w) + "x" + std::to_string(h);
        save(root + "/xpm/" + tag + ".xpm", encode(write_xpm, image, "seed.xpm"));
        save(root + "/bmp/" + tag + ".bmp", encode(write_bmp, image, "seed.bmp"));
        save(root + "/png/" + tag + ".png", encode(write_png, image, "seed.png"));
        save(root + "/jpeg/" + tag + ".jpg", encode(write_jpeg, image, "seed.jpg"));
        n += 4;
    }
    // Ten one-bit pixels take two bytes, padded to four. In the first stored row 80 40 sets pixels
    // 0 and 9.
    save(root + "/bmp/pal1.bmp", bitmap(10, 2, 1, 0, 2, {0x80, 0x40, 0, 0, 0xFF, 0xC0, 0, 0}));
    save(root + "/bmp/pal4.bmp", bitmap(3, 2, 4, 0, 16, {0x3F, 0x30, 0, 0, 0xF0, 0x00, 0, 0}));
    // A run of three 1s, end of line, a move right one and up one, three literal pixels with a pad
    // byte, end of bitmap. The literals land on columns 1 to 3 and just fill the width of 4.
    save(root + "/bmp/rle8.bmp", bitmap(4, 3, 8, 1, 4, {3, 1, 0, 0, 0, 2, 1, 1, 0, 3, 1, 2, 3, 0, 0, 1}));
    // Two characters per pixel, a hotspot, a symbolic name, a transparent colour and a
    // twelve-digit colour.
    const std::string xpm =
        "/* XPM */\nstatic char * x_xpm[] = {\n\"3 2 3 2 0 0\",\n\"aa s sym c #FF8000\",\n\"bb c None\",\n"
        "\"cc c #123456789ABC\",\n\"aabbcc\",\n\"ccbbaa\"};\n";
    save(root + "/xpm/foreign.xpm", std::vector<uint8_t>(xpm.begin(), xpm.end()));
    n += 4;
    return n;
}
