// Writes the seed inputs of the reader targets: small valid files of each kind and cut or altered
// copies of them, one folder per target.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/picgen/JpegWriter.h"
#include "tools/picgen/PicWriter.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& dir, const std::string& name, const std::string& data) {
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << data;
}

// A valid file, a cut copy and a copy with a header byte altered.
void Variants(const fs::path& dir, const std::string& stem, const std::string& data, std::size_t alterAt) {
    Write(dir, stem, data);
    // Two thirds, rounded down: a file of 10 bytes keeps 6.
    Write(dir, stem + ".cut", data.substr(0, data.size() * 2 / 3));
    std::string altered = data;
    // The exclusive or with a nonzero value always changes the byte. An offset past the end leaves
    // the copy equal to the original.
    if (alterAt < altered.size()) altered[alterAt] = char(altered[alterAt] ^ 0x5A);
    Write(dir, stem + ".alt", altered);
}

// A small GIF whose codes are all roots: Clear, the pixels, End, in 3-bit codes.
std::string TinyGif(bool interlaced) {
    std::string f = "GIF89a";
    // The lengths are given because these literals hold zero bytes, which would otherwise end the
    // string early. The low bits of F1 announce four colours, matching the 12 bytes that follow.
    f += std::string("\x04\x00\x04\x00\xF1\x00\x00", 7);
    f += std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF", 12);
    f += std::string("!\xF9\x04\x01\x00\x00\x03\x00", 8);
    f += std::string(",\x00\x00\x00\x00\x04\x00\x04\x00", 9);
    f += char(interlaced ? 0x40 : 0);
    f += char(2);
    // With a root size of 2 the pixels are codes 0 to 3, so Clear is 4 and End is 5.
    std::vector<int> codes = {4};
    for (int i = 0; i < 16; ++i) codes.push_back(i % 4);
    codes.push_back(5);
    std::string data;
    uint32_t acc = 0;
    int have = 0;
    for (int c : codes) {
        // Codes are packed from the low bit up: 4, 0 and 1 give 4 + 0 + 64, so the first byte is
        // 0x44 and one bit is carried over.
        acc |= uint32_t(c) << have;
        have += 3;
        while (have >= 8) data += char(acc & 255), acc >>= 8, have -= 8;
    }
    // Eighteen codes make 54 bits: six full bytes and six bits left for a seventh. That fits the
    // single length byte of a GIF sub-block; the zero added later ends the chain.
    if (have) data += char(acc);
    f += char(data.size());
    f += data;
    f += '\0';
    return f + ';';
}

std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: shellpic_seeds OUT_DIR [FONT_DIR]\n");
        return 2;
    }
    const fs::path out = argv[1];
    picgen::IndexedImage img(9, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x) img.Set(x, y, uint8_t((x + y) % 16));
    // In a BMP with the usual 40-byte info header, offset 28 is the bits per pixel, so 8 becomes
    // 82. Offset 18, used next, is the low byte of the width.
    Variants(out / "bmp", "a8.bmp", picgen::WriteBmp8(img), 28);
    Variants(out / "bmp", "a4.bmp", picgen::WriteBmp4(img), 18);
    picgen::IndexedImage cur(32, 32);
    cur.Fill(0, 0, 10, 12, 15);
    cur.Fill(2, 2, 5, 5, 224);
    Variants(out / "cur", "a.cur", picgen::WriteCur(cur, 1, 1), 36);
    // Offset 10 is the flags byte that announces the colour table.
    Variants(out / "gif", "a.gif", TinyGif(false), 10);
    // 25 bytes of header and colours, 8 of extension and 10 of image descriptor put the root size
    // at offset 43; the change turns 2 into 88.
    Variants(out / "gif", "b.gif", TinyGif(true), 43);
    std::vector<uint8_t> rgb, grey;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) {
            rgb.push_back(uint8_t(x * 6)), rgb.push_back(uint8_t(y * 10)), rgb.push_back(uint8_t((x ^ y) * 8));
            grey.push_back(uint8_t(x * 3 + y * 4));
        }
    picgen::JpegOptions opt;
    Variants(out / "jpeg", "a.jpg", picgen::WriteJpeg(40, 24, rgb, opt), 160);
    opt.HSample = 1, opt.VSample = 1, opt.RestartInterval = 2;
    Variants(out / "jpeg", "b.jpg", picgen::WriteJpeg(40, 24, rgb, opt), 200);
    // Fresh options, so the sampling and restart interval set for b.jpg do not carry over.
    picgen::JpegOptions g;
    g.Grey = true;
    Variants(out / "jpeg", "c.jpg", picgen::WriteJpeg(40, 24, grey, g), 150);
    if (argc > 2)
        for (const char* name : {"default.raf", "term12.raf", "dflt.chr"}) {
            // An unreadable font comes back as an empty string and is passed over, so missing
            // fonts do not stop the run.
            const std::string font = ReadFile(fs::path(argv[2]) / name);
            if (!font.empty()) Variants(out / "font", name, font, 5);
        }
    // Written even without a font folder, so the font target has at least one input to replay.
    Write(out / "font", "empty", "");
    return 0;
}
