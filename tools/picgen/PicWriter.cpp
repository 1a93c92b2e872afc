/*
 * Builds BMP and CUR files as byte strings in memory and reads the text form of a picture into an
 * IndexedImage. Numbers go out through Put16 and Put32, low byte first whatever the machine, and
 * InfoHeader and PaletteBytes serve both formats. WriteBmp8 and WriteBmp4 are one routine at two
 * depths, while WriteCur builds its own colour and mask bitmaps. SaveFile is the one function here
 * that touches the disk.
 */
#include "tools/picgen/PicWriter.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace picgen {

namespace {

void Put16(std::string& s, int v) {
    s += char(v & 255);
    s += char((v >> 8) & 255);
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, int(v & 0xFFFF));
    Put16(s, int(v >> 16));
}

// BITMAPINFOHEADER for a W x H picture of bpp bits, with 2^bpp palette entries.
std::string InfoHeader(int w, int h, int bpp, int colours, uint32_t imageSize) {
    std::string s;
    Put32(s, 40);
    Put32(s, uint32_t(w));
    Put32(s, uint32_t(h));
    Put16(s, 1);
    Put16(s, bpp);
    Put32(s, 0);  // uncompressed
    Put32(s, imageSize);
    Put32(s, 2835);  // 72 dots per inch
    Put32(s, 2835);
    Put32(s, uint32_t(colours));
    Put32(s, 0);
    return s;
}

// An entry is four bytes, blue first and a zero last, so 16 colours take 64 bytes and 256 take
// 1024.
std::string PaletteBytes(const Palette256& pal, int colours) {
    std::string s;
    for (int i = 0; i < colours; ++i) {
        s += char(pal[i].B);
        s += char(pal[i].G);
        s += char(pal[i].R);
        s += char(0);
    }
    return s;
}

std::string WriteBmp(const IndexedImage& img, int bpp, const Palette256& pal) {
    if (img.Width <= 0 || img.Height <= 0) throw std::invalid_argument("empty picture");
    const int colours = 1 << bpp;
    // Rows are padded to whole 32-bit words: 13 pixels at 4 bits are 52 bits, (52 + 31) / 32 = 2
    // words, 8 bytes; at 8 bits they take 16.
    const std::size_t stride = ((std::size_t(img.Width) * bpp + 31) / 32) * 4;
    std::string rows;
    for (int y = img.Height - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int x = 0; x < img.Width; ++x) {
            const uint8_t v = img.At(x, y);
            if (bpp == 8) {
                row[x] = char(v);
            } else {
                if (v > 15) throw std::invalid_argument("value above 15 in a 4-bit picture");
                // Even x fills the high half of the byte and odd x the low half: x = 5 goes to the
                // low half of byte 2.
                row[x / 2] = char(uint8_t(row[x / 2]) | ((x & 1) ? v : v << 4));
            }
        }
        rows += row;
    }
    const uint32_t offset = 14 + 40 + 4 * uint32_t(colours);
    std::string f = "BM";
    Put32(f, offset + uint32_t(rows.size()));
    Put32(f, 0);
    Put32(f, offset);
    return f + InfoHeader(img.Width, img.Height, bpp, colours, uint32_t(rows.size())) + PaletteBytes(pal, colours) +
           rows;
}

}  // namespace

Palette256 DefaultPalette() {
    static constexpr uint8_t kStd16[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                              {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                              {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                              {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    Palette256 p{};
    for (int i = 0; i < 256; ++i) {
        // The ramp spreads 0..255 over 32 steps: 224 gives 0, 240 gives 16 * 255 / 31 = 131, 255
        // gives 255.
        if (i < 16) p[i] = {kStd16[i][0], kStd16[i][1], kStd16[i][2]};
        else if (i >= 224) p[i].R = p[i].G = p[i].B = uint8_t((i - 224) * 255 / 31);
        else p[i].R = p[i].G = p[i].B = uint8_t(i);
    }
    return p;
}

std::string WriteBmp8(const IndexedImage& img, const Palette256& pal) { return WriteBmp(img, 8, pal); }
std::string WriteBmp4(const IndexedImage& img, const Palette256& pal) { return WriteBmp(img, 4, pal); }

std::string WriteCur(const IndexedImage& img, int hotX, int hotY) {
    if (img.Width != 32 || img.Height != 32) throw std::invalid_argument("cursors are 32 x 32");
    // Shell colour -> Windows colour index (the inverse of the loader's map).
    static constexpr uint8_t kToWindows[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    std::string xorBits(32 * 16, '\0'), andBits(32 * 4, '\0');
    for (int y = 0; y < 32; ++y) {
        const int row = 31 - y;  // bottom row first
        for (int x = 0; x < 32; ++x) {
            const uint8_t v = img.At(x, y);
            if (v == 0) {
                // A transparent pixel sets its mask bit and leaves its colour bits 0. For x = 10
                // that is byte 1, bit 0x80 >> 2 = 0x20.
                andBits[row * 4 + x / 8] = char(uint8_t(andBits[row * 4 + x / 8]) | (0x80 >> (x % 8)));
                continue;
            }
            int win;
            // Ramp greys become Windows index 0 with the mask bit clear; that clear bit is what
            // tells black from transparent.
            if (v >= 224) win = 0;
            else if (v <= 15) win = kToWindows[v];
            else throw std::invalid_argument("cursor colour outside the standard 16 and the grey ramp");
            xorBits[row * 16 + x / 2] = char(uint8_t(xorBits[row * 16 + x / 2]) | ((x & 1) ? win : win << 4));
        }
    }
    std::string f;
    Put16(f, 0);
    Put16(f, 2);  // cursor
    Put16(f, 1);  // one image
    f += char(32);
    f += char(32);
    f += char(16);
    f += char(0);
    Put16(f, hotX);
    Put16(f, hotY);
    // Info header 40, palette 64, colour bits 512 and mask 128 make 744 bytes. They start at
    // offset 22, past the 6-byte file header and the one 16-byte entry.
    const uint32_t size = 40 + 64 + uint32_t(xorBits.size() + andBits.size());
    Put32(f, size);
    Put32(f, 22);
    // The info header counts the colour and the mask bitmaps in its height.
    f += InfoHeader(32, 64, 4, 16, uint32_t(xorBits.size() + andBits.size()));
    Palette256 pal = DefaultPalette();
    // The same table as kToWindows: it swaps 1 with 4, 3 with 6, 9 with 12 and 11 with 14, so it
    // is its own inverse.
    static constexpr uint8_t kFromWindows[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    Palette256 win{};
    for (int i = 0; i < 16; ++i) win[i] = pal[kFromWindows[i]];
    return f + PaletteBytes(win, 16) + xorBits + andBits;
}

IndexedImage ParsePicText(std::string_view text) {
    int legend[256];
    // -1 marks a character without a legend line, since 0 is a valid index.
    for (int& v : legend) v = -1;
    std::vector<std::string> rows;
    bool inRows = false;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t e = text.find('\n', pos);
        if (e == std::string_view::npos) e = text.size();
        std::string line(text.substr(pos, e - pos));
        pos = e + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!inRows) {
            if (line.empty() || line[0] == '#') continue;
            if (line == "----") {
                inRows = true;
                continue;
            }
            const std::size_t eq = line.find('=');
            if (line.size() < 3 || eq == std::string::npos || eq < 1)
                throw std::invalid_argument("line " + std::to_string(lineNo) + ": legend lines are \"c = index\"");
            const int v = std::stoi(line.substr(eq + 1));
            if (v < 0 || v > 255)
                throw std::invalid_argument("line " + std::to_string(lineNo) + ": index outside 0..255");
            legend[uint8_t(line[0])] = v;
        } else {
            // A text that ends in a newline yields one last empty line, which is no row. An empty
            // line further up does count as a row.
            if (line.empty() && pos > text.size()) break;
            for (char c : line)
                if (legend[uint8_t(c)] < 0)
                    throw std::invalid_argument("line " + std::to_string(lineNo) + ": '" + c +
                                                "' is not in the legend");
            rows.push_back(line);
        }
    }
    if (rows.empty()) throw std::invalid_argument("picture has no rows");
    std::size_t w = 0;
    for (const auto& r : rows) w = std::max(w, r.size());
    // Shorter rows end in 0, the image's initial fill, so they are transparent on the right.
    IndexedImage img(int(w), int(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x) img.Set(int(x), int(y), uint8_t(legend[uint8_t(rows[y][x])]));
    return img;
}

bool SaveFile(const std::string& path, std::string_view data) {
    const std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose is evaluated first, so the file is closed on both outcomes and its last flush is
    // checked; the rename is reached only after a complete write.
    if (std::fclose(f) != 0 || !ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace picgen
