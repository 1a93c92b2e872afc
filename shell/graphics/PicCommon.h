// What the picture decoders share: bounded little- and big-endian reads, the memory test before a
// picture is allocated, and the one-pixel substitute.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Memory.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Pic.h"

namespace kemra::pic {

// Reads that never pass the end of the data: missing bytes read as 0 and set Short.
struct Reader {
    std::string_view Data;
    bool Short = false;

    std::size_t Size() const { return Data.size(); }
    bool Has(std::size_t at, std::size_t n) const { return at <= Data.size() && n <= Data.size() - at; }
    uint8_t U8(std::size_t at) {
        if (at >= Data.size()) {
            Short = true;
            return 0;
        }
        return uint8_t(Data[at]);
    }
    uint16_t LE16(std::size_t at) { return uint16_t(U8(at) | (U8(at + 1) << 8)); }
    uint32_t LE32(std::size_t at) { return uint32_t(LE16(at)) | (uint32_t(LE16(at + 2)) << 16); }
    uint16_t BE16(std::size_t at) { return uint16_t((U8(at) << 8) | U8(at + 1)); }
};

inline void TooBig(int64_t W, int64_t H) {
    PicFailure = TPicFailure::TooBig;
    PicFailWidth = int32_t(std::min<int64_t>(W, INT32_MAX));
    PicFailHeight = int32_t(std::min<int64_t>(H, INT32_MAX));
}

// PictureMemSize of a W x H picture, in 64 bits so that no header can overflow it.
inline int64_t MemNeeded(int64_t W, int64_t H) { return W * H + 12 * (W * H / 64000) + 12; }
// False (and the failure noted as too big) when the heap cannot hold a W x H picture now.
inline bool FitsInHeap(int64_t W, int64_t H) {
    if (MemNeeded(W, H) <= platform::mem::MaxAvail()) return true;
    TooBig(W, H);
    return false;
}

inline TPicture BlackPixel() {
    PImage img = nullptr;
    NewBlackPixel(img);
    return AsPicture(img);
}

// The end of a Load: the decoded picture, or the substitute with the failure noted.
inline TPicture Delivered(TPicture Decoded) {
    if (Decoded) return Decoded;
    if (PicFailure == TPicFailure::None) PicFailure = TPicFailure::Unreadable;
    return BlackPixel();
}

}  // namespace kemra::pic
