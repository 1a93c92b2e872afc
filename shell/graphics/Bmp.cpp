// BMP (4, 8 and 24 bits per pixel, plain or run-length rows, bottom-up) and CUR (4-bit cursors) loaders.
#include <algorithm>
#include <cstring>

#include "platform/DosFs.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Pic.h"
#include "shell/graphics/PicCommon.h"

namespace kemra {

namespace {

constexpr std::size_t kBmpHeader = 54;
constexpr std::size_t kCurHeader = 62;
// Windows cursor colour -> shell palette index; black (0) becomes 224 since 0 is transparent.
constexpr uint8_t kCurColorMap[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

TPicture BmpFail(const std::string& text, const char* cont) {
    LogError("Pic", "IntLoadBMP", text);
    LogCont(cont);
    return nullptr;
}

// Reads [Pic] DitherBMP24 of kemra.ini and gives the caller its ini file and section back.
bool ReadDitherSetting() {
    TIniFile* file = CurFile;
    TIniSection* section = file ? file->CurSection : nullptr;
    SetFileSection("kemra.ini", "Pic");
    const bool dither = GetBool("DitherBMP24", true);
    if (file) {
        CurFile = file;
        file->CurSection = section;
    }
    return dither;
}

// Run-length rows, bottom-up: runs of one value (RLE4: two alternating nibbles), end of row, end of
// picture, a move right and up, and literal runs padded to a 16-bit word. Pixels that no run reaches stay
// 0 (transparent), and so do rows the data never get to.
void DecodeRunLengthRows(pic::Reader& in, std::size_t at, int bpp, int64_t W, int64_t H, TPicture P,
                         const uint8_t* remap) {
    int64_t x = 0, i = 0;  // i counts rows from the bottom
    uint8_t* row = PictureRow(P, int(H - 1));
    auto nextRows = [&](int64_t n) {
        for (int64_t k = 0; k < n && i < H; ++k) {
            ++i;
            PicProgress();
        }
        row = i < H ? PictureRow(P, int(H - 1 - i)) : nullptr;
    };
    auto put = [&](uint8_t v) {
        if (row && x < W) row[x] = remap[v];
        ++x;
    };
    auto nibble = [&](uint8_t b, int k) -> uint8_t { return bpp == 8 ? b : (k & 1) ? (b & 15) : (b >> 4); };
    while (i < H && in.Has(at, 2)) {
        const uint8_t n = in.U8(at), v = in.U8(at + 1);
        at += 2;
        if (n > 0) {
            for (int k = 0; k < n; ++k) put(nibble(v, k));
        } else if (v == 0) {
            x = 0;
            nextRows(1);
        } else if (v == 1) {
            break;
        } else if (v == 2) {
            x += in.U8(at);
            nextRows(in.U8(at + 1));
            at += 2;
        } else {
            const std::size_t bytes = bpp == 8 ? v : (std::size_t(v) + 1) / 2;
            for (int k = 0; k < v; ++k) put(nibble(in.U8(at + (bpp == 8 ? std::size_t(k) : std::size_t(k) / 2)), k));
            at += (bytes + 1) & ~std::size_t(1);
        }
    }
}

}  // namespace

TPicture DecodeBMP(std::string_view Data, const std::string& FileName, bool Remap, const TPalette* Colours,
                   bool Dither) {
    pic::Reader in{Data};
    const uint32_t rowOffset = in.LE32(10);
    const uint32_t infoSize = in.LE32(14);
    const int64_t W = int32_t(in.LE32(18));
    const int64_t H = int32_t(in.LE32(22));
    const int bpp = in.LE16(28);
    const uint32_t compression = in.LE32(30);
    // Only plain bottom-up bitmaps: a header cut short, an older (shorter) info header or a size
    // that gives no rows per strip is refused rather than read past.
    if (Data.size() < kBmpHeader || infoSize < 40 || W <= 0 || W > 64000 || H <= 0)
        return BmpFail("Invalid file format: " + FileName, "Replacing with black pixel");
    if (!pic::FitsInHeap(W, H)) return BmpFail("Not enough memory to load " + FileName, "Replacing with black pixel");
    PicBPP = uint16_t(bpp);
    PicProgress();
    if (bpp != 4 && bpp != 8 && bpp != 24)
        return BmpFail("Invalid BPP (" + IntToStr(bpp) + "), file " + FileName, "Replacing with black pixel.");
    // Plain rows, or run-length rows of their own depth (RLE8, RLE4); any other packing would be drawn as noise.
    const bool rle = (compression == 1 && bpp == 8) || (compression == 2 && bpp == 4);
    if (compression != 0 && !rle) return BmpFail("Invalid file format: " + FileName, "Replacing with black pixel");

    TPicture P = AllocPicture(int(W), int(H));
    if (!P) return pic::TooBig(W, H), BmpFail("Not enough memory to load " + FileName, "Replacing with black pixel");

    // Palette and remap table: index 0 stays transparent, no other index becomes 0.
    uint8_t remap[256];
    for (int i = 0; i < 256; ++i) remap[i] = uint8_t(i);
    if (bpp != 24 && Remap) {
        const int count = 1 << bpp;
        const std::size_t palAt = 14 + std::size_t(infoSize);
        for (int i = 1; i < count; ++i) {
            uint8_t r, g, b;
            if (Colours) {
                r = (*Colours)[i].Red, g = (*Colours)[i].Green, b = (*Colours)[i].Blue;
            } else {
                const std::size_t e = palAt + 4 * std::size_t(i);
                b = in.U8(e) / 4, g = in.U8(e + 1) / 4, r = in.U8(e + 2) / 4;
            }
            remap[i] = NearestColor(r, g, b);
        }
        remap[0] = 0;
    }
    const bool dither = bpp == 24 && Dither;

    if (rle) {
        for (int y = 0; y < H; ++y) std::memset(PictureRow(P, y), 0, std::size_t(W));
        DecodeRunLengthRows(in, rowOffset, bpp, W, H, P, remap);
        return P;
    }
    const std::size_t stride = ((std::size_t(W) * bpp + 31) / 32) * 4;
    const int R = StripRows(int(W));
    int eR = 0, eG = 0, eB = 0;
    // Rows are stored bottom-up; a file that ends early leaves the missing rows 0 (transparent).
    for (int64_t i = 0; i < H; ++i) {
        const int y = int(H - 1 - i);
        uint8_t* row = PictureRow(P, y);
        const std::size_t at = std::size_t(rowOffset) + std::size_t(i) * stride;
        const std::size_t avail = in.Has(at, 0) ? std::min(stride, Data.size() - at) : 0;
        const uint8_t* src = reinterpret_cast<const uint8_t*>(Data.data()) + (avail ? at : 0);
        auto byteAt = [&](std::size_t k) -> uint8_t { return k < avail ? src[k] : 0; };
        if (bpp == 8) {
            for (int x = 0; x < W; ++x) row[x] = remap[byteAt(x)];
        } else if (bpp == 4) {
            for (int x = 0; x < W; ++x) {
                const uint8_t b = byteAt(std::size_t(x) / 2);
                row[x] = remap[(x & 1) ? (b & 15) : (b >> 4)];
            }
        } else {
            if (y == H - 1 || (y + 1) % R == 0) eR = eG = eB = 0;  // errors restart with each strip
            for (int x = 0; x < W; ++x) {
                int b = byteAt(3 * std::size_t(x)), g = byteAt(3 * std::size_t(x) + 1),
                    r = byteAt(3 * std::size_t(x) + 2);
                if (dither) {
                    r = std::clamp(r + eR, 0, 255), g = std::clamp(g + eG, 0, 255), b = std::clamp(b + eB, 0, 255);
                }
                const uint8_t index = ColorCube[(r / 16) * 256 + (g / 16) * 16 + b / 16];
                row[x] = index;
                if (dither) {
                    eR = r - 4 * Palette[index].Red;
                    eG = g - 4 * Palette[index].Green;
                    eB = b - 4 * Palette[index].Blue;
                }
            }
        }
        PicProgress();
    }
    return P;
}

void IntLoadBMP(const std::string& FileName, const std::string& PalFile, bool Remap, TPicture& P) {
    PicFailure = TPicFailure::None;
    const auto data = FileExists(FileName) ? platform::dos::ReadFile(FileName) : std::nullopt;
    if (!data) {
        LogError("Pic", "IntLoadBMP", "File not found: " + FileName);
        LogCont("Replacing with black pixel");
        PicFailure = TPicFailure::NotFound;
        P = pic::BlackPixel();
        return;
    }
    TPalette colours;
    bool haveColours = false;
    if (!PalFile.empty()) {
        if (FileExists(PalFile)) {
            colours = Palette;
            haveColours = LoadPalette(PalFile, colours);
        } else {
            LogError("Pic", "IntLoadBMP", "External palette not found: " + PalFile);
        }
    }
    const bool dither =
        data->size() >= 30 && uint8_t((*data)[28]) == 24 ? (DitherBMP24 = ReadDitherSetting()) : DitherBMP24;
    P = pic::Delivered(DecodeBMP(*data, FileName, Remap, haveColours ? &colours : nullptr, dither));
}

void LoadBMP(const std::string& FileName, TPicture& P) { IntLoadBMP(FileName, "", false, P); }

PImage DecodeCUR(std::string_view Data, const std::string& FileName, int& HotX, int& HotY) {
    pic::Reader in{Data};
    // Cursors of any size up to 256 x 256 (a size byte of 0 means 256); rows are padded to 32 bits.
    const int w = in.U8(6) ? in.U8(6) : 256, h = in.U8(7) ? in.U8(7) : 256;
    const int bpp = in.LE16(36);
    auto fail = [&](const std::string& text, const char* cont, bool resetHot) -> PImage {
        LogError("Pic", "LoadCUR", text);
        LogCont(cont);
        if (resetHot) HotX = HotY = 0;
        return nullptr;
    };
    if (Data.size() < kCurHeader) return fail("Invalid file format: " + FileName, "Replacing with black pixel", true);
    if (int64_t(ImageSize(w, h)) > platform::mem::MaxAvail())
        return fail("Not enough memory to load " + FileName, "Replacing with black pixel", false);
    PicBPP = uint16_t(bpp);
    if (bpp != 4)
        return fail("Invalid BPP (" + IntToStr(bpp) + "), file " + FileName, "Replacing with black pixel.", true);
    const std::size_t xorStride = ((std::size_t(w) * 4 + 31) / 32) * 4, andStride = ((std::size_t(w) + 31) / 32) * 4;
    const std::size_t xorAt = kCurHeader + 4 * 16, andAt = xorAt + xorStride * h;
    if (!in.Has(andAt, andStride * h))
        return fail("Invalid file format: " + FileName, "Replacing with black pixel", true);
    const uint8_t* xorBits = reinterpret_cast<const uint8_t*>(Data.data()) + xorAt;
    const uint8_t* andBits = reinterpret_cast<const uint8_t*>(Data.data()) + andAt;
    auto masked = [&](int x, int row) { return andBits[row * andStride + x / 8] & (0x80 >> (x % 8)); };

    // The visible box: from the top-left corner to the last opaque column and the highest opaque row.
    int maxX = 0, minRow = h - 1;
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x)
            if (!masked(x, row)) maxX = std::max(maxX, x), minRow = std::min(minRow, row);
    const int W = (maxX + 1) + ((maxX + 1) & 1), H = h - minRow;
    PImage img = AllocImage(W, H);
    if (!img) return fail("Not enough memory to load " + FileName, "Replacing with black pixel", false);
    for (int y = 0; y < H; ++y) {
        const int row = h - 1 - y;
        uint8_t* out = img->Row(y);
        for (int x = 0; x < W; ++x) {
            if (x >= w || masked(x, row)) {
                out[x] = 0;
                continue;
            }
            const uint8_t b = xorBits[row * xorStride + x / 2];
            const uint8_t c = kCurColorMap[(x & 1) ? (b & 15) : (b >> 4)];
            out[x] = c ? c : 224;
        }
    }
    HotX = in.LE16(10);
    HotY = in.LE16(12);
    return img;
}

void LoadCUR(const std::string& FileName, PImage& P, int16_t& HotX, int16_t& HotY) {
    const auto data = FileExists(FileName) ? platform::dos::ReadFile(FileName) : std::nullopt;
    if (!data) {
        LogError("Pic", "LoadCUR", "File not found: " + FileName);
        LogCont("Replacing with black pixel");
        NewBlackPixel(P);
        HotX = HotY = 0;
        return;
    }
    int hx = HotX, hy = HotY;
    P = DecodeCUR(*data, FileName, hx, hy);
    HotX = int16_t(hx);
    HotY = int16_t(hy);
    if (!P) NewBlackPixel(P);
}

}  // namespace kemra
