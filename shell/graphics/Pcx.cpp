/*
 * Turns an 8-bit pixel area into PCX bytes and back, entirely in memory. The encoder lays down a
 * 128-byte header, run-coded rows and a 769-byte palette tail. The decoder checks the header
 * against the bytes at hand, unpacks the runs into one stream and then tells from its length
 * whether the rows carry pad bytes. Out is written after the last check, so a refused file leaves
 * it as it was.
 */
#include "shell/graphics/Pcx.h"

#include <algorithm>
#include <cstring>

namespace kemra {
namespace {

void Put16(std::string& s, std::size_t at, int v) {
    s[at] = char(v & 0xFF);
    s[at + 1] = char((v >> 8) & 0xFF);
}
int Get16(std::string_view s, std::size_t at) { return uint8_t(s[at]) | uint8_t(s[at + 1]) << 8; }

constexpr std::size_t kHeader = 128;
constexpr std::size_t kPaletteTail = 769;

}  // namespace

std::string EncodePcx(const uint8_t* Pixels, int Width, int Height, int Left, int Top, int ScreenW, int ScreenH,
                      const uint8_t* Dac) {
    // Rounded up to even: a width of 5 gives 6 bytes per line, a width of 6 stays 6.
    const int bpl = (Width + 1) & ~1;
    std::string out(kHeader, '\0');
    out[0] = 10;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    Put16(out, 4, Left);
    Put16(out, 6, Top);
    Put16(out, 8, Left + Width - 1);
    Put16(out, 10, Top + Height - 1);
    Put16(out, 12, ScreenW);
    Put16(out, 14, ScreenH);
    out[65] = 1;
    Put16(out, 66, bpl);
    Put16(out, 68, 1);
    out.reserve(kHeader + std::size_t(bpl) * Height + kPaletteTail);
    // The copy below covers Width bytes, so the pad byte of an odd width keeps this 0 in each row.
    std::vector<uint8_t> row(bpl, 0);
    for (int y = 0; y < Height; ++y) {
        std::memcpy(row.data(), Pixels + std::size_t(y) * Width, Width);
        // Each row is encoded on its own so that readers which decode row by row agree.
        for (int x = 0; x < bpl;) {
            const uint8_t c = row[x];
            int n = 1;
            while (x + n < bpl && n < 63 && row[x + n] == c) ++n;
            // A byte of 0xC0 or more would be read back as a count, so even a single one gets a
            // count of 1 before it: 200 becomes C1 C8.
            if (n > 1 || c >= 0xC0) out += char(0xC0 + n);
            out += char(c);
            x += n;
        }
    }
    out += char(0x0C);
    for (int i = 0; i < 768; ++i) out += char((Dac[i] & 63) << 2);
    return out;
}

bool DecodePcx(std::string_view Bytes, PcxPicture& Out, std::string& Error) {
    if (Bytes.size() < kHeader + kPaletteTail) {
        Error = "file too short for a PCX header and palette";
        return false;
    }
    if (uint8_t(Bytes[0]) != 10 || Bytes[1] != 5 || Bytes[2] != 1 || Bytes[3] != 8 || Bytes[65] != 1) {
        Error = "not an 8-bit one-plane PCX file of version 5";
        return false;
    }
    const int xmin = Get16(Bytes, 4), ymin = Get16(Bytes, 6), xmax = Get16(Bytes, 8), ymax = Get16(Bytes, 10);
    if (xmax < xmin || ymax < ymin) {
        Error = "picture size is negative";
        return false;
    }
    const int w = xmax - xmin + 1, h = ymax - ymin + 1;
    const int bpl = Get16(Bytes, 66);
    const std::size_t tail = Bytes.size() - kPaletteTail;
    if (uint8_t(Bytes[tail]) != 0x0C) {
        Error = "palette marker missing";
        return false;
    }
    const std::string_view data = Bytes.substr(kHeader, tail - kHeader);
    const std::size_t need = std::size_t(w) * h;
    // Every data byte gives at most 63 pixels: a picture larger than that is cut short for sure.
    if (need > data.size() * 63) {
        Error = "pixel data cut short";
        return false;
    }
    // Bytes per line below the width cannot describe a padded row; then only the w * h pixels
    // themselves are sought.
    const std::size_t padded = bpl >= w ? std::size_t(bpl) * h : need;
    std::vector<uint8_t> stream;
    stream.reserve(std::min(padded, data.size() * 63));  // a header cannot make it ask for more
    for (std::size_t i = 0; i < data.size() && stream.size() < padded;) {
        uint8_t b = uint8_t(data[i++]);
        int n = 1;
        if (b >= 0xC0) {
            if (i >= data.size()) break;
            n = b & 0x3F;
            b = uint8_t(data[i++]);
        }
        stream.insert(stream.end(), std::size_t(n), b);
    }
    // With w 5, h 3 and bpl 6, a stream of 18 bytes has padded rows 6 apart, while 15 to 17 bytes
    // are taken as rows 5 apart.
    std::size_t stride;
    if (bpl >= w && stream.size() >= padded) stride = std::size_t(bpl);  // standard rows
    else if (stream.size() >= need) stride = std::size_t(w);             // rows without their pad byte
    else {
        Error = "pixel data cut short";
        return false;
    }
    Out.Left = xmin;
    Out.Top = ymin;
    Out.Width = w;
    Out.Height = h;
    Out.Pixels.resize(need);
    for (int y = 0; y < h; ++y) std::memcpy(Out.Pixels.data() + std::size_t(y) * w, stream.data() + y * stride, w);
    std::memcpy(Out.Palette8.data(), Bytes.data() + tail + 1, 768);
    return true;
}

}  // namespace kemra
