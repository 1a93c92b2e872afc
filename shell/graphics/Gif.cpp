// GIF loader: the first image of a GIF87a or GIF89a file, LZW-decoded, colours mapped to the nearest
// entries of the current palette (the transparent colour to palette index 248).
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/DosFs.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Pic.h"
#include "shell/graphics/PicCommon.h"

namespace kemra {

namespace {

constexpr int kTableSize = 4096;
constexpr int32_t kTableMem = 24576;  // the code table's records
constexpr uint8_t kTransparentIndex = 248;

TPicture GifFail(const std::string& text, std::initializer_list<const char*> conts) {
    LogError("Pic", "LoadGIF", text);
    for (const char* c : conts) LogCont(c);
    return nullptr;
}

// Codes come least significant bit first across the bytes of the data sub-blocks.
class CodeReader {
public:
    CodeReader(pic::Reader& in, std::size_t pos) : in_(in), pos_(pos) { NextBlock(); }
    // -1 at the end of the data (a sub-block of size 0 or the end of the file).
    int Read(int bits) {
        while (have_ < bits) {
            if (left_ == 0 && !NextBlock()) return -1;
            acc_ |= uint32_t(in_.U8(pos_++)) << have_;
            --left_;
            have_ += 8;
        }
        const int code = int(acc_ & ((1u << bits) - 1));
        acc_ >>= bits;
        have_ -= bits;
        return code;
    }

private:
    bool NextBlock() {
        if (ended_ || pos_ >= in_.Size()) return ended_ = true, false;
        left_ = in_.U8(pos_++);
        if (left_ == 0 || pos_ + left_ > in_.Size()) {
            // A block cut short by the end of the file still gives the bytes it has.
            left_ = pos_ < in_.Size() ? std::min<std::size_t>(left_, in_.Size() - pos_) : 0;
            if (left_ == 0) return ended_ = true, false;
        }
        return true;
    }
    pic::Reader& in_;
    std::size_t pos_;
    std::size_t left_ = 0;
    uint32_t acc_ = 0;
    int have_ = 0;
    bool ended_ = false;
};

}  // namespace

TPicture DecodeGIF(std::string_view Data, const std::string& FileName) {
    if (platform::mem::MaxAvail() < kTableMem)
        return pic::TooBig(0, 0), GifFail("Not enough memory to load " + FileName,
                                          {"Cannot even prepare to load it :)", "Returning black pixel"});
    pic::Reader in{Data};
    if (in.U8(4) == '9') LogError("Pic", "LoadGIF", "Loading GIF89a (it can crash the program)");
    PicProgress();

    uint8_t remap[256];
    std::fill(std::begin(remap), std::end(remap), NearestColor(0, 0, 0));
    auto fillRemap = [&](std::size_t at, int entries) {
        for (int i = 0; i < entries; ++i)
            remap[i] = NearestColor(in.U8(at + 3 * i) / 4, in.U8(at + 3 * i + 1) / 4, in.U8(at + 3 * i + 2) / 4);
    };
    const uint8_t screenFlags = in.U8(10);
    PicBPP = uint16_t(((screenFlags >> 4) & 7) + 1);
    std::size_t pos = 13;
    if (screenFlags & 0x80) {
        const int entries = 2 << (screenFlags & 7);
        fillRemap(pos, entries);
        pos += 3 * std::size_t(entries);
    }

    int transparent = -1;
    bool image = false;
    while (pos < Data.size()) {
        const uint8_t intro = in.U8(pos++);
        if (intro == ',') {
            image = true;
            break;
        }
        if (intro != '!') continue;
        const uint8_t label = in.U8(pos++);
        std::size_t size = in.U8(pos++);
        if (label == 0xF9) {
            const uint8_t flags = in.U8(pos);
            if (flags & 1) transparent = in.U8(pos + 3), remap[transparent] = kTransparentIndex;
            pos += 5;  // the four bytes and the terminator
        } else {
            while (size != 0 && pos < Data.size()) {
                pos += size;
                size = in.U8(pos++);
            }
        }
    }
    if (!image) return GifFail("Unexpected end of file: " + FileName, {});

    const int W = in.LE16(pos + 4), H = in.LE16(pos + 6);
    const uint8_t imageFlags = in.U8(pos + 8);
    pos += 9;
    if (W == 0 || H == 0) return GifFail("Invalid file format: " + FileName, {"Returning black pixel"});
    if (!pic::FitsInHeap(W, H)) return GifFail("Not enough memory to load " + FileName, {"Replacing with black pixel"});
    if (imageFlags & 0x80) {
        const int entries = 2 << (imageFlags & 7);
        fillRemap(pos, entries);
        pos += 3 * std::size_t(entries);
        if (transparent >= 0) remap[transparent] = kTransparentIndex;
    }
    const int minSize = in.U8(pos++);
    // Codes are at most 12 bits wide, so the first code size can be at most 12.
    if (minSize < 1 || minSize > 11 || in.Short)
        return GifFail("Invalid file format: " + FileName, {"Returning black pixel"});
    const int initSize = minSize == 1 ? 3 : minSize + 1;
    const int clearCode = 1 << (initSize - 1), endCode = clearCode + 1, firstFree = clearCode + 2;

    TPicture P = AllocPicture(W, H);
    if (!P) return pic::TooBig(W, H), GifFail("Not enough memory to load " + FileName, {"Replacing with black pixel"});
    // Rows a short data stream does not reach stay transparent.
    for (int y = 0; y < H; ++y) std::memset(PictureRow(P, y), 0, std::size_t(W));

    // Code table: each entry is its prefix code plus one byte; roots hold the byte of their index.
    std::vector<uint16_t> prefix(kTableSize), length(kTableSize);
    std::vector<uint8_t> suffix(kTableSize), first(kTableSize);
    for (int i = 0; i < clearCode; ++i) prefix[i] = 0, suffix[i] = first[i] = uint8_t(i), length[i] = 1;
    std::vector<uint8_t> string(kTableSize);

    const bool interlaced = imageFlags & 0x40;
    static constexpr int kPassStart[4] = {0, 4, 2, 1}, kPassStep[4] = {8, 8, 4, 2};
    int x = 0, y = 0, pass = 0;
    uint8_t* row = PictureRow(P, 0);
    bool full = false;
    auto put = [&](uint8_t value) {
        if (full) return;
        row[x] = remap[value];
        if (++x < W) return;
        PicProgress();
        x = 0;
        if (interlaced) {
            y += kPassStep[pass];
            while (y >= H && pass < 3) y = kPassStart[++pass];
        } else {
            ++y;
        }
        if (y >= H) full = true;
        else row = PictureRow(P, y);
    };
    auto output = [&](int code) {
        const int n = length[code];
        for (int i = n - 1, c = code; i >= 0; --i, c = prefix[c]) string[i] = suffix[c];
        for (int i = 0; i < n && !full; ++i) put(string[i]);
    };

    CodeReader codes(in, pos);
    PicProgress();
    int codeSize = initSize, next = firstFree, previous = -1;
    auto add = [&](int pre, uint8_t byte) {
        if (next >= kTableSize) return;  // a full table takes no more entries
        prefix[next] = uint16_t(pre), suffix[next] = byte, first[next] = first[pre];
        length[next] = uint16_t(length[pre] + 1);
        if (next == (1 << codeSize) - 1 && codeSize < 12) ++codeSize;
        ++next;
    };
    while (!full) {
        int code = codes.Read(codeSize);
        if (code < 0) break;
        if (code == clearCode) {
            next = firstFree;
            codeSize = initSize;
            code = codes.Read(codeSize);
            if (code < 0 || code == endCode) break;
            if (code > endCode) {
                LogError("Pic", "LoadGIF", "Bad code after a clear code, picture cut short: " + FileName);
                break;
            }
            put(uint8_t(code));
            previous = code;
            continue;
        }
        if (code == endCode) {
            LogDebug("Pic", "LoadGIF", "EndCode encountered, terminating");
            break;
        }
        if (code >= next) {
            // Only the code about to be added may be used before it exists (its string is the
            // previous one plus that string's own first byte); anything else is corrupt data.
            if (code != next || previous < 0) {
                LogError("Pic", "LoadGIF", "Code not in table, picture cut short: " + FileName);
                break;
            }
            add(previous, first[previous]);
            output(code);
        } else {
            output(code);
            if (previous >= 0) add(previous, first[code]);
        }
        previous = code;
    }
    return P;
}

void LoadGIF(const std::string& FileName, TPicture& P) {
    PicFailure = TPicFailure::None;
    const auto data = FileExists(FileName) ? platform::dos::ReadFile(FileName) : std::nullopt;
    if (!data) {
        LogError("Pic", "LoadGIF", "File not found: " + FileName);
        LogCont("Returning black pixel");
        PicFailure = TPicFailure::NotFound;
        P = pic::BlackPixel();
        return;
    }
    P = pic::Delivered(DecodeGIF(*data, FileName));
}

}  // namespace kemra
