// The decoder's inner loops (transform lanes, sample copies) gain from full vectorisation.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif
#include "shell/graphics/Jpeg.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "platform/DosFs.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Pic.h"
#include "shell/graphics/PicCommon.h"

namespace kemra::jpeg {

namespace {

// Natural (row-major) position of each zig-zag index.
constexpr uint8_t kNatural[64 + 16] = {0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48,
                                       41, 34, 27, 20, 13, 6, 7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15,
                                       23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62,
                                       63,
                                       // Runs that pass the last coefficient land here and are dropped.
                                       63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};

inline void Skip(uint64_t& acc, int& count, int n) {
    acc <<= n;
    count -= n;
}

// n (1 .. 16) bits, most significant first, from at least n held.
inline int Receive(uint64_t& acc, int& count, int n) {
    const int v = int(acc >> (64 - n));
    Skip(acc, count, n);
    return v;
}

// extend(v, n): v when its bit n - 1 is set, else v - 2^n + 1.
inline int Extend(int v, int n) { return v < (1 << (n - 1)) ? v - (1 << n) + 1 : v; }

// Scale of the separable transform: s(0) = 1, s(k) = cos(k pi / 16) * sqrt 2, over 8.
struct AanScale {
    float f[64];
    AanScale() {
        double s[8];
        s[0] = 1.0;
        for (int k = 1; k < 8; ++k) s[k] = std::cos(k * M_PI / 16) * std::sqrt(2.0);
        for (int v = 0; v < 8; ++v)
            for (int u = 0; u < 8; ++u) f[v * 8 + u] = float(s[u] * s[v] / 8.0);
    }
};
const AanScale kAan;

inline uint8_t ClampSample(float v) {
    // Round half up through truncation of a value made positive; transforms stay far inside the bias.
    const int i = int(v + (128.5f + 8192.0f)) - 8192;
    return uint8_t(i < 0 ? 0 : i > 255 ? 255 : i);
}

// One 8-point pass of the factored transform (Arai, Agui and Nakajima) over v[0] .. v[7], in place, on as many
// lanes as the vector type holds: one pass works on several columns (or rows) at once.
template <class V>
inline void Idct8(V* v) {
    // Even part.
    V t0 = v[0], t1 = v[2], t2 = v[4], t3 = v[6];
    V t10 = t0 + t2, t11 = t0 - t2;
    V t13 = t1 + t3, t12 = (t1 - t3) * 1.414213562f - t13;
    t0 = t10 + t13;
    t3 = t10 - t13;
    t1 = t11 + t12;
    t2 = t11 - t12;
    // Odd part.
    V t4 = v[1], t5 = v[3], t6 = v[5], t7 = v[7];
    V z13 = t6 + t5, z10 = t6 - t5, z11 = t4 + t7, z12 = t4 - t7;
    t7 = z11 + z13;
    t11 = (z11 - z13) * 1.414213562f;
    V z5 = (z10 + z12) * 1.847759065f;
    t10 = z5 - z12 * 1.082392200f;
    t12 = z5 - z10 * 2.613125930f;
    t6 = t12 - t7;
    t5 = t11 - t6;
    t4 = t10 - t5;
    v[0] = t0 + t7;
    v[7] = t0 - t7;
    v[1] = t1 + t6;
    v[6] = t1 - t6;
    v[2] = t2 + t5;
    v[5] = t2 - t5;
    v[3] = t3 + t4;
    v[4] = t3 - t4;
}

#if defined(__SSE2__)
typedef float Quad __attribute__((vector_size(16)));

// The sample of a transform sum: ClampSample on four lanes, its bias and truncation the same, the clamp by
// saturation when packing.
inline __m128i Biased(Quad v) {
    return _mm_sub_epi32(_mm_cvttps_epi32(_mm_add_ps(__m128(v), _mm_set1_ps(128.5f + 8192.0f))), _mm_set1_epi32(8192));
}

// Coefficients already multiplied by kAan (and the quantiser), natural order. Four lanes at a time: the left and
// right halves of the block down its columns, then, transposed, its top and bottom halves along its rows.
void IdctScaled(const float* c, uint8_t* out, int stride) {
    Quad left[8], right[8];
    for (int v = 0; v < 8; ++v) {
        left[v] = Quad(_mm_loadu_ps(c + 8 * v));
        right[v] = Quad(_mm_loadu_ps(c + 8 * v + 4));
    }
    Idct8(left);
    Idct8(right);
    // Lane y of top[u] and bottom[u] is column u of row y (rows 0..3 and 4..7).
    Quad top[8], bottom[8];
    auto transpose = [](const Quad* in, Quad* outQuads) {
        __m128 a = __m128(in[0]), b = __m128(in[1]), c2 = __m128(in[2]), d = __m128(in[3]);
        _MM_TRANSPOSE4_PS(a, b, c2, d);
        outQuads[0] = Quad(a), outQuads[1] = Quad(b), outQuads[2] = Quad(c2), outQuads[3] = Quad(d);
    };
    transpose(left, top);
    transpose(right, top + 4);
    transpose(left + 4, bottom);
    transpose(right + 4, bottom + 4);
    Idct8(top);
    Idct8(bottom);
    // Lanes y of column x as eight 16-bit samples, then transposed back to rows and packed to bytes.
    __m128i w[8];
    for (int x = 0; x < 8; ++x) w[x] = _mm_packs_epi32(Biased(top[x]), Biased(bottom[x]));
    const __m128i a0 = _mm_unpacklo_epi16(w[0], w[1]), a1 = _mm_unpackhi_epi16(w[0], w[1]),
                  a2 = _mm_unpacklo_epi16(w[2], w[3]), a3 = _mm_unpackhi_epi16(w[2], w[3]),
                  a4 = _mm_unpacklo_epi16(w[4], w[5]), a5 = _mm_unpackhi_epi16(w[4], w[5]),
                  a6 = _mm_unpacklo_epi16(w[6], w[7]), a7 = _mm_unpackhi_epi16(w[6], w[7]);
    const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2), b2 = _mm_unpacklo_epi32(a1, a3),
                  b3 = _mm_unpackhi_epi32(a1, a3), b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6),
                  b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
    const __m128i rows[4] = {_mm_packus_epi16(_mm_unpacklo_epi64(b0, b4), _mm_unpackhi_epi64(b0, b4)),
                             _mm_packus_epi16(_mm_unpacklo_epi64(b1, b5), _mm_unpackhi_epi64(b1, b5)),
                             _mm_packus_epi16(_mm_unpacklo_epi64(b2, b6), _mm_unpackhi_epi64(b2, b6)),
                             _mm_packus_epi16(_mm_unpacklo_epi64(b3, b7), _mm_unpackhi_epi64(b3, b7))};
    for (int y = 0; y < 4; ++y) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + std::size_t(2 * y) * stride), rows[y]);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + std::size_t(2 * y + 1) * stride), _mm_srli_si128(rows[y], 8));
    }
}
#else
// Eight lanes of floats: one pass of the transform works on eight columns (or rows) at once.
typedef float Lanes __attribute__((vector_size(32)));

// Coefficients already multiplied by kAan (and the quantiser), natural order.
void IdctScaled(const float* c, uint8_t* out, int stride) {
    // Lane u of rows[v] is coefficient (u, v): the first pass runs down the eight columns at once.
    Lanes rows[8];
    std::memcpy(rows, c, sizeof rows);
    Idct8(rows);
    // Transposed, lane y of cols[u] is column u of row y: the second pass runs along the rows.
    Lanes cols[8];
    for (int u = 0; u < 8; ++u)
        for (int y = 0; y < 8; ++y) cols[u][y] = rows[y][u];
    Idct8(cols);
    for (int y = 0; y < 8; ++y) {
        uint8_t* o = out + std::size_t(y) * stride;
        for (int x = 0; x < 8; ++x) o[x] = ClampSample(cols[x][y]);
    }
}
#endif

Refusal Refuse(std::string error, std::vector<std::string> cont = {}) {
    return Refusal{std::move(error), std::move(cont)};
}

}  // namespace

void InverseDct(const float* coefficients, uint8_t* out, int stride) {
    float c[64];
    for (int i = 0; i < 64; ++i) c[i] = coefficients[i] * kAan.f[i];
    IdctScaled(c, out, stride);
}

void InverseDctDirect(const float* F, uint8_t* out, int stride) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            double s = 0;
            for (int v = 0; v < 8; ++v)
                for (int u = 0; u < 8; ++u) {
                    double t =
                        F[v * 8 + u] * std::cos((2 * x + 1) * u * M_PI / 16) * std::cos((2 * y + 1) * v * M_PI / 16);
                    if (u == 0) t /= std::sqrt(2.0);
                    if (v == 0) t /= std::sqrt(2.0);
                    s += t;
                }
            const int i = int(std::lrint(s / 4)) + 128;
            out[std::size_t(y) * stride + x] = uint8_t(std::clamp(i, 0, 255));
        }
}

// ---- Headers -------------------------------------------------------------------------------------------

bool Decoder::ParseDqt(std::string_view seg, Refusal& why) {
    std::size_t p = 0;
    while (p < seg.size()) {
        const uint8_t pq = uint8_t(seg[p++]);
        const int id = pq & 15, precision = pq >> 4;
        const std::size_t need = precision ? 128 : 64;
        if (id > 3 || p + need > seg.size())
            return why = Refuse("Invalid file format", {"Bad quantisation table"}), false;
        for (int k = 0; k < 64; ++k) {
            const int v =
                precision ? (uint8_t(seg[p + 2 * k]) << 8) | uint8_t(seg[p + 2 * k + 1]) : uint8_t(seg[p + k]);
            q_[id][k] = uint16_t(v);
            qScaled_[id][kNatural[k]] = float(v) * kAan.f[kNatural[k]];
        }
        p += need;
        qDefined_[id] = true;
    }
    dqtSeen_ = true;
    return true;
}

bool Decoder::ParseDht(std::string_view seg, Refusal& why) {
    std::size_t p = 0;
    while (p < seg.size()) {
        const uint8_t tc = uint8_t(seg[p++]);
        const int cls = tc >> 4, id = tc & 15;
        if (cls > 1 || id > 3 || p + 16 > seg.size())
            return why = Refuse("Invalid file format", {"Bad Huffman table"}), false;
        int counts[17] = {}, total = 0;
        for (int l = 1; l <= 16; ++l) total += counts[l] = uint8_t(seg[p++]);
        if (total > 256 || p + total > seg.size())
            return why = Refuse("Invalid file format", {"Bad Huffman table"}), false;
        Huffman& h = huff_[cls][id];
        std::memcpy(h.Symbols, seg.data() + p, std::size_t(total));
        p += std::size_t(total);
        std::memset(h.FastLen, 0, sizeof h.FastLen);
        // Canonical codes: consecutive within a length, doubled from one length to the next.
        int code = 0, k = 0;
        for (int l = 1; l <= 16; ++l) {
            h.ValPtr[l] = k;
            h.MinCode[l] = code;
            for (int i = 0; i < counts[l]; ++i, ++k, ++code) {
                if (code >= (1 << l)) return why = Refuse("Invalid file format", {"Bad Huffman table"}), false;
                if (l <= Huffman::kFastBits) {
                    const int shift = Huffman::kFastBits - l;
                    for (int f = code << shift; f < (code + 1) << shift; ++f)
                        h.FastSym[f] = h.Symbols[k], h.FastLen[f] = uint8_t(l);
                }
            }
            h.MaxCode[l] = counts[l] ? code - 1 : -1;
            code <<= 1;
        }
        h.MaxCode[17] = 0x7FFFFFFF;
        // A run and value whose code and magnitude bits fit in the look-up: decoded whole.
        for (int look = 0; look < 1 << Huffman::kFastBits; ++look) {
            const int len = h.FastLen[look], rs = h.FastSym[look], n = rs & 15;
            h.FastAcLen[look] = 0;
            if (!len || !n || len + n > Huffman::kFastBits) continue;
            const int bits = (look >> (Huffman::kFastBits - len - n)) & ((1 << n) - 1);
            h.FastAcValue[look] = int16_t(Extend(bits, n));
            h.FastAcRun[look] = uint8_t(rs >> 4);
            h.FastAcLen[look] = uint8_t(len + n);
        }
        h.Defined = true;
    }
    dhtSeen_ = true;
    return true;
}

bool Decoder::ReadHeaders(std::string_view data, Refusal& why) {
    data_ = data;
    pic::Reader in{data};
    int frameType = -1;
    bool frameSeen = false, scan = false, scanMatches = false;
    std::size_t p = 0;
    while (true) {
        if (p + 2 > data.size()) return why = Refuse("Invalid file format (unknown tag)"), false;
        if (in.U8(p) != 0xFF) return why = Refuse("Invalid file format (unknown tag)"), false;
        uint8_t code = in.U8(p + 1);
        p += 2;
        while (code == 0xFF && p < data.size()) code = in.U8(p++);  // fill bytes before a code
        if (code == 0xD8 || (code >= 0xD0 && code <= 0xD7) || code == 0x01) continue;
        if (code == 0xD9) break;
        const std::size_t len = in.BE16(p);
        if (len < 2 || !in.Has(p, len)) return why = Refuse("Disk error (cannot seek to the next tag)"), false;
        const std::string_view seg = data.substr(p + 2, len - 2);
        pic::Reader s{seg};
        if ((code >= 0xC0 && code <= 0xCF) && code != 0xC4 && code != 0xC8 && code != 0xCC) {
            frameType = code;
            frameSeen = true;
            frame_.Precision = s.U8(0);
            frame_.Height = s.BE16(1);
            frame_.Width = s.BE16(3);
            frame_.Components = s.U8(5);
            for (int c = 0; c < std::min(frame_.Components, 3); ++c) {
                comp_[c].Id = s.U8(6 + 3 * c);
                comp_[c].H = s.U8(7 + 3 * c) >> 4;
                comp_[c].V = s.U8(7 + 3 * c) & 15;
                comp_[c].Tq = s.U8(8 + 3 * c);
            }
            if (s.Short) return why = Refuse("Invalid file format", {"Frame header cut short"}), false;
        } else if (code == 0xC4) {
            if (!ParseDht(seg, why)) return false;
        } else if (code == 0xDB) {
            if (!ParseDqt(seg, why)) return false;
        } else if (code == 0xDD) {
            restartInterval_ = s.BE16(0);
        } else if (code == 0xDA) {
            const int ns = s.U8(0);
            scanMatches = frameSeen && ns == frame_.Components && !s.Short && seg.size() >= std::size_t(1 + 2 * ns + 3);
            if (scanMatches)
                for (int c = 0; c < std::min(ns, 3); ++c) {
                    comp_[c].Td = s.U8(2 + 2 * c) >> 4;
                    comp_[c].Ta = s.U8(2 + 2 * c) & 15;
                }
            pos_ = p + len;
            scan = true;
            break;
        }
        p += len;
    }

    const int P = frame_.Precision, Nf = frame_.Components;
    if (frameSeen && (P != 8 || (Nf != 1 && Nf != 3))) {
        why = Refuse("Invalid file format");
        if (P != 8) why.Cont.push_back("Bit depth is" + IntToStr(P) + " (only 8-bit images supported)");
        if (Nf != 1 && Nf != 3)
            why.Cont.push_back("There are " + IntToStr(Nf) +
                               "bit planes. Only RGB (3 planes) and greyscale (1 plane) images supported");
        return false;
    }
    if (frameSeen) PicBPP = uint16_t(P * Nf);
    if (frameType != 0xC0 || !scan)
        return why = Refuse("Unknown compression method (only Baseline method supported)"), false;
    if (!scanMatches) return why = Refuse("Invalid file format", {"Only one scan of every component supported"}), false;
    // Sampling factors 1 or 2 (the MCU holds at most 16 x 16 pixels); chroma never finer than luma.
    if (frame_.Width == 0 || frame_.Height == 0)
        return why = Refuse("Invalid file format", {"Picture has no pixels"}), false;
    if (Nf == 1) comp_[0].H = comp_[0].V = 1;  // a single component's scan is one block per MCU
    for (int c = 0; c < Nf; ++c) {
        const Component& k = comp_[c];
        if (k.H < 1 || k.H > 2 || k.V < 1 || k.V > 2 || k.H > comp_[0].H || k.V > comp_[0].V || k.Tq > 3 || k.Td > 3 ||
            k.Ta > 3)
            return why = Refuse("Invalid file format", {"Sampling factors or table numbers not supported"}), false;
    }
    frame_.HMax = comp_[0].H;
    frame_.VMax = comp_[0].V;
    if (!dqtSeen_ || !dhtSeen_) return why = Refuse("File is corrupted (table markers not found)"), false;
    for (int c = 0; c < Nf; ++c)
        if (!qDefined_[comp_[c].Tq] || !huff_[0][comp_[c].Td].Defined || !huff_[1][comp_[c].Ta].Defined)
            return why = Refuse("File is corrupted (table markers not found)"), false;
    return true;
}

// ---- Entropy-coded data --------------------------------------------------------------------------------

Decoder::Bits Decoder::Fill(Bits in) {
    // Eight bytes of plain data at once: no FF byte among them, so no stuffing and no marker.
    if (!markerHit_ && in.Count <= 56 && pos_ + 8 <= data_.size()) {
        uint64_t w;
        std::memcpy(&w, data_.data() + pos_, 8);
        w = __builtin_bswap64(w);
        const uint64_t t = ~w;
        if (((t - 0x0101010101010101ull) & ~t & 0x8080808080808080ull) == 0) {
            const int n = (56 - in.Count) / 8 + 1;  // the bytes the loop below would take
            in.Acc |= (w >> (64 - 8 * n)) << (64 - 8 * n - in.Count);
            in.Count += 8 * n;
            pos_ += std::size_t(n);
            return in;
        }
    }
    while (in.Count <= 56) {
        uint8_t b = 0;
        bool real = false;
        if (!markerHit_ && pos_ < data_.size()) {
            b = uint8_t(data_[pos_]);
            real = true;
            if (b == 0xFF) {
                // Skip fill bytes; FF 00 is a data FF; any other code is a marker that ends the data.
                std::size_t q = pos_ + 1;
                while (q < data_.size() && uint8_t(data_[q]) == 0xFF) ++q;
                if (q < data_.size() && data_[q] == 0) {
                    pos_ = q + 1;
                } else {
                    markerHit_ = true;
                    pos_ = q;  // at the marker's code
                    b = 0;
                    real = false;
                }
            } else {
                ++pos_;
            }
        }
        // Past the data the reader delivers zero bits.
        if (!real) fake_ += 8;
        in.Acc |= uint64_t(b) << (56 - in.Count);
        in.Count += 8;
    }
    return in;
}

inline int Decoder::DecodeSymbol(const Huffman& h, uint64_t& acc, int& count) {
    const int look = int(acc >> (64 - Huffman::kFastBits));
    if (int len = h.FastLen[look]) {
        Skip(acc, count, len);
        return h.FastSym[look];
    }
    const int code16 = int(acc >> 48);
    for (int l = Huffman::kFastBits + 1; l <= 16; ++l) {
        const int code = code16 >> (16 - l);
        if (code <= h.MaxCode[l]) {
            const int index = h.ValPtr[l] + code - h.MinCode[l];
            if (index < 0 || index > 255) return -1;
            Skip(acc, count, l);
            return h.Symbols[index];
        }
    }
    return -1;  // no code of the table
}

void Decoder::DecodeBlock(int c, uint8_t* out, int stride) {
    // coef_ is all zeros between blocks: the block's terms are written, used and cleared again one by one, which
    // costs less than clearing all 64 for each block.
    float* coef = coef_;
    uint8_t written[64];
    int nWritten = 0;
    bool acSeen = false;  // a block of its DC term alone is flat
    const float* q = qScaled_[comp_[c].Tq];
    if (!damaged_) {
        auto damage = [&](const char* why) {
            damaged_ = true;
            damage_ = why;
        };
        // The bit reader's state in registers for the block; a symbol and its value take at most 31 bits.
        uint64_t acc = bits_.Acc;
        int count = bits_.Count;
        auto need32 = [&] {
            if (count < 32) {
                const Bits b = Fill({acc, count});
                acc = b.Acc, count = b.Count;
            }
        };
        need32();
        const int s = DecodeSymbol(huff_[0][comp_[c].Td], acc, count);
        if (s < 0 || s > 11) {
            damage("Huffman code not in table");
        } else {
            const int v = s ? Extend(Receive(acc, count, s), s) : 0;
            pred_[c] += v;
            coef[0] = float(pred_[c]) * q[0];
            const Huffman& ac = huff_[1][comp_[c].Ta];
            for (int k = 1; k < 64;) {
                need32();
                // Short codes with short values come whole from one look-up.
                const int look = int(acc >> (64 - Huffman::kFastBits));
                if (const int len = ac.FastAcLen[look]) {
                    Skip(acc, count, len);
                    k += ac.FastAcRun[look];
                    if (k < 64) {
                        const int z = kNatural[k];
                        coef[z] = float(ac.FastAcValue[look]) * q[z];
                        written[nWritten++] = uint8_t(z);
                        acSeen = true;
                    }
                    ++k;
                    continue;
                }
                const int rs = DecodeSymbol(ac, acc, count);
                if (rs < 0) {
                    damage("Huffman code not in table");
                    break;
                }
                const int r = rs >> 4, n = rs & 15;
                if (n == 0) {
                    if (r != 15) break;  // end of block
                    k += 16;
                    continue;
                }
                k += r;
                const int a = Extend(Receive(acc, count, n), n);
                if (k < 64) {
                    const int z = kNatural[k];
                    coef[z] = float(a) * q[z];
                    written[nWritten++] = uint8_t(z);
                    acSeen = true;
                }
                ++k;
            }
            // Writers pad the data to the next marker with 1 bits, so a block that needs the zero
            // bits delivered past the data belongs to a file cut short.
            if (!damaged_ && count < fake_) damage("Data ends inside the scan");
        }
        bits_ = {acc, count};
        if (damaged_) std::memset(coef, 0, sizeof coef_), acSeen = false;
    }
    if (!acSeen) {
        const uint8_t v = ClampSample(coef[0]);
        for (int y = 0; y < 8; ++y) std::memset(out + std::size_t(y) * stride, v, 8);
    } else {
        IdctScaled(coef, out, stride);
    }
    coef[0] = 0;
    for (int i = 0; i < nWritten; ++i) coef[written[i]] = 0;
}

// At a restart interval: drop the fill bits, find the restart marker, reset the predictions.
bool Decoder::Restart() {
    bits_ = {};
    fake_ = 0;
    if (!markerHit_) {
        // The writer may have left bytes before the marker; look for it.
        while (pos_ + 1 < data_.size() &&
               !(uint8_t(data_[pos_]) == 0xFF && uint8_t(data_[pos_ + 1]) != 0 && uint8_t(data_[pos_ + 1]) != 0xFF))
            ++pos_;
    }
    while (pos_ < data_.size() && uint8_t(data_[pos_]) == 0xFF) ++pos_;
    if (pos_ < data_.size() && uint8_t(data_[pos_]) >= 0xD0 && uint8_t(data_[pos_]) <= 0xD7) {
        ++pos_;
        markerHit_ = false;
        pred_[0] = pred_[1] = pred_[2] = 0;
        return true;
    }
    return false;
}

void Decoder::Decode(const std::function<void(const Band&)>& onBand, const std::function<void()>& onMcu) {
    const int Nf = frame_.Components, H1 = frame_.HMax, V1 = frame_.VMax;
    const int mcuW = 8 * H1, mcuH = 8 * V1;
    const int mcusX = (frame_.Width + mcuW - 1) / mcuW, mcusY = (frame_.Height + mcuH - 1) / mcuH;
    std::vector<uint8_t> planes[3];
    int stride[3];
    for (int c = 0; c < Nf; ++c) {
        stride[c] = mcusX * comp_[c].H * 8;
        planes[c].assign(std::size_t(stride[c]) * comp_[c].V * 8, 128);
    }
    bits_ = {};
    fake_ = 0;
    markerHit_ = false;
    pred_[0] = pred_[1] = pred_[2] = 0;
    int untilRestart = restartInterval_;
    for (int my = 0; my < mcusY; ++my) {
        for (int mx = 0; mx < mcusX; ++mx) {
            if (restartInterval_ && untilRestart == 0) {
                if (!damaged_ && !Restart()) {
                    damaged_ = true;
                    damage_ = "Restart marker missing";
                }
                untilRestart = restartInterval_;
            }
            for (int c = 0; c < Nf; ++c) {
                const int h = comp_[c].H, v = comp_[c].V;
                for (int by = 0; by < v; ++by)
                    for (int bx = 0; bx < h; ++bx)
                        DecodeBlock(c, planes[c].data() + std::size_t(by * 8) * stride[c] + (mx * h + bx) * 8,
                                    stride[c]);
            }
            if (restartInterval_) --untilRestart;
            if (onMcu) onMcu();
        }
        Band band{};
        band.Y0 = my * mcuH;
        band.Rows = std::min(mcuH, frame_.Height - band.Y0);
        for (int c = 0; c < Nf; ++c) {
            band.Plane[c] = planes[c].data();
            band.Stride[c] = stride[c];
            band.HFactor[c] = comp_[c].H;
            band.VFactor[c] = comp_[c].V;
        }
        onBand(band);
        decodedRows_ = band.Y0 + band.Rows;
        if (damaged_) return;
    }
}

bool DecodeSamples(std::string_view data, Samples& out, Refusal& why) {
    Decoder d;
    if (!d.ReadHeaders(data, why)) return false;
    const Frame& f = d.Frame();
    if (!pic::FitsInHeap(int64_t(f.Width) * f.Components, f.Height))
        return why = Refusal{"Not enough memory to load the samples", {}, true}, false;
    out.Width = f.Width;
    out.Height = f.Height;
    out.Components = f.Components;
    out.Data.assign(std::size_t(f.Width) * f.Height * f.Components, 128);  // flat where the data end
    const int H1 = f.HMax, V1 = f.VMax;
    d.Decode([&](const Band& b) {
        const int n = f.Components;
        for (int r = 0; r < b.Rows; ++r) {
            uint8_t* o = out.Data.data() + (std::size_t(b.Y0 + r) * f.Width) * n;
            for (int c = 0; c < n; ++c) {
                const uint8_t* src = b.Plane[c] + std::size_t(r * b.VFactor[c] / V1) * b.Stride[c];
                // Factors are 1 or 2: a chroma plane is at full or half width.
                const int shift = b.HFactor[c] == H1 ? 0 : 1;
                uint8_t* dst = o + c;
                for (int x = 0; x < f.Width; ++x) dst[x * n] = src[x >> shift];
            }
        }
    });
    return true;
}

}  // namespace kemra::jpeg

namespace kemra::jpeg {

namespace {

// The colour sums in single precision, as float(Y) + float(k * (C - 128)), rounded to nearest with ties to even
// and clamped 0..255: the vector form below computes the same products and sums in the same order.
struct ColourTables {
    float crR[256], cbG[256], crG[256], cbB[256];
    ColourTables() {
        for (int i = 0; i < 256; ++i) {
            crR[i] = 1.402f * (i - 128);
            cbG[i] = -0.34414f * (i - 128);
            crG[i] = -0.71414f * (i - 128);
            cbB[i] = 1.772f * (i - 128);
        }
    }
};
const ColourTables kColour;

inline uint8_t Clamp255(long v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// std::lrint of a colour sum, inlined: the processor's conversion rounds to nearest with ties to even, as lrint
// does in the default rounding mode, without a library call for each channel of each pixel.
inline long RoundColour(float v) {
#if defined(__SSE__)
    return _mm_cvt_ss2si(_mm_set_ss(v));
#else
    return std::lrint(v);
#endif
}

#if defined(__SSE2__)
// Eight chroma samples from eight, or from four repeated.
inline __m128i Chroma8(const uint8_t* p, int shift) {
    if (!shift) return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    int32_t four;
    std::memcpy(&four, p, 4);
    const __m128i c = _mm_cvtsi32_si128(four);
    return _mm_unpacklo_epi8(c, c);
}

// Eight sums k * (C - 128) + base, in two halves of four floats.
struct Eight {
    __m128 lo, hi;
};
inline Eight Centred(__m128i c8) {
    const __m128i c16 = _mm_sub_epi16(_mm_unpacklo_epi8(c8, _mm_setzero_si128()), _mm_set1_epi16(128));
    return {_mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(c16, c16), 16)),
            _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(c16, c16), 16))};
}
inline void Store8(uint8_t* out, __m128 lo, __m128 hi) {
    const __m128i w = _mm_packs_epi32(_mm_cvtps_epi32(lo), _mm_cvtps_epi32(hi));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(w, w));
}
#endif

}  // namespace

void BandRowToRgb(const Band& b, int r, int width, uint8_t* red, uint8_t* green, uint8_t* blue) {
    const int H1 = b.HFactor[0], V1 = b.VFactor[0];
    const uint8_t* py = b.Plane[0] + std::size_t(r) * b.Stride[0];
    const uint8_t* pcb = b.Plane[1] + std::size_t(r * b.VFactor[1] / V1) * b.Stride[1];
    const uint8_t* pcr = b.Plane[2] + std::size_t(r * b.VFactor[2] / V1) * b.Stride[2];
    // Factors are 1 or 2: a chroma plane is at full or half width.
    const int cbShift = b.HFactor[1] == H1 ? 0 : 1, crShift = b.HFactor[2] == H1 ? 0 : 1;
    int x = 0;
#if defined(__SSE2__)
    // The planes' rows run to whole MCUs, so eight at a time may read past the width but not past the row.
    const __m128 kCrR = _mm_set1_ps(1.402f), kCbG = _mm_set1_ps(-0.34414f), kCrG = _mm_set1_ps(-0.71414f),
                 kCbB = _mm_set1_ps(1.772f);
    for (; x < width; x += 8) {
        const __m128i y16 =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(py + x)), _mm_setzero_si128());
        const __m128 yLo = _mm_cvtepi32_ps(_mm_unpacklo_epi16(y16, _mm_setzero_si128())),
                     yHi = _mm_cvtepi32_ps(_mm_unpackhi_epi16(y16, _mm_setzero_si128()));
        const Eight cb = Centred(Chroma8(pcb + (x >> cbShift), cbShift)),
                    cr = Centred(Chroma8(pcr + (x >> crShift), crShift));
        Store8(red + x, _mm_add_ps(yLo, _mm_mul_ps(kCrR, cr.lo)), _mm_add_ps(yHi, _mm_mul_ps(kCrR, cr.hi)));
        Store8(green + x, _mm_add_ps(_mm_add_ps(yLo, _mm_mul_ps(kCbG, cb.lo)), _mm_mul_ps(kCrG, cr.lo)),
               _mm_add_ps(_mm_add_ps(yHi, _mm_mul_ps(kCbG, cb.hi)), _mm_mul_ps(kCrG, cr.hi)));
        Store8(blue + x, _mm_add_ps(yLo, _mm_mul_ps(kCbB, cb.lo)), _mm_add_ps(yHi, _mm_mul_ps(kCbB, cb.hi)));
    }
#endif
    for (; x < width; ++x) {
        const int Y = py[x], Cb = pcb[x >> cbShift], Cr = pcr[x >> crShift];
        red[x] = Clamp255(RoundColour(Y + kColour.crR[Cr]));
        green[x] = Clamp255(RoundColour(Y + kColour.cbG[Cb] + kColour.crG[Cr]));
        blue[x] = Clamp255(RoundColour(Y + kColour.cbB[Cb]));
    }
}

}  // namespace kemra::jpeg

namespace kemra {

namespace {

// Each ColorCube cell's palette index and colour scaled to 8 bits, red once more by 256 and green by 16 (see the
// dithering below), so that the dithering finds the index and its error terms with one look-up per pixel.
struct CubeCell {
    int32_t R, G, B;
    uint8_t Index;
};
static_assert(sizeof(CubeCell) == 16);

// The cells of one red step. Kept as a value of its own, so that the compiler finds it beside the green and blue
// part instead of chaining the three parts and the table's address one after the other: a step less on the path
// from pixel to pixel.
inline const char* RedCells(const char* cube, std::ptrdiff_t offset) {
    const char* p = cube + offset;
#if defined(__GNUC__)
    asm("" : "+r"(p));
#endif
    return p;
}

}  // namespace

TPicture DecodeJPG(std::string_view Data, const std::string& FileName) {
    auto fail = [&](const std::string& text, const std::vector<std::string>& conts) -> TPicture {
        LogError("Pic", "LoadJPG", text);
        for (const auto& c : conts) LogCont(c);
        LogCont("Returning black pixel");
        return nullptr;
    };
    if (platform::mem::MaxAvail() < 10240)
        return pic::TooBig(0, 0), fail("Not enough memory to load " + FileName, {"Cannot even prepare to load it :)"});
    jpeg::Decoder d;
    jpeg::Refusal why;
    if (!d.ReadHeaders(Data, why)) return fail(why.Error, why.Cont);
    const jpeg::Frame& f = d.Frame();
    if (!pic::FitsInHeap(f.Width, f.Height)) return fail("Not enough memory to load " + FileName, {});
    // Strips hold whole rows of blocks; pictures wider than 4000 pixels get strips of 16 rows.
    const int R = std::max(16, (64000 / f.Width) & ~15);
    TPicture P = AllocPicture(f.Width, f.Height, R);
    if (!P) return pic::TooBig(f.Width, f.Height), fail("Not enough memory to load " + FileName, {});
    PicProgress();

    const int mcuW = 8 * f.HMax;
    std::vector<CubeCell> cells(4096);
    for (int k = 0; k < 4096; ++k) {
        const uint8_t index = ColorCube[k];
        const TRGB& c = Palette[index];
        cells[std::size_t(k)] = {(4 * c.Red) << 8, (4 * c.Green) << 4, 4 * c.Blue, index};
    }
    int eR = 0, eG = 0, eB = 0;
    // The band's rows are found once: looking each up from the first strip, for every MCU, grew with the picture.
    PictureRows rows(P);
    std::vector<uint8_t*> bandRows;
    // The band converted to R, G, B planes, each row padded to whole groups of eight.
    const std::size_t rgbStride = (std::size_t(f.Width) + 7) & ~std::size_t(7);
    std::vector<uint8_t> rgb(f.Components == 3 ? rgbStride * 3 * 8 * f.VMax : 0);
    d.Decode(
        [&](const jpeg::Band& b) {
            bandRows.resize(std::size_t(b.Rows));
            for (int r = 0; r < b.Rows; ++r) bandRows[std::size_t(r)] = rows.Row(b.Y0 + r);
            if (f.Components == 1) {
                for (int r = 0; r < b.Rows; ++r) {
                    uint8_t* row = bandRows[std::size_t(r)];
                    const uint8_t* src = b.Plane[0] + std::size_t(r) * b.Stride[0];
                    for (int x = 0; x < f.Width; ++x) row[x] = uint8_t(224 + src[x] / 8);
                }
                return;
            }
            for (int r = 0; r < b.Rows; ++r) {
                uint8_t* red = rgb.data() + std::size_t(r) * 3 * rgbStride;
                jpeg::BandRowToRgb(b, r, f.Width, red, red + rgbStride, red + 2 * rgbStride);
            }
            // Each MCU from its bottom row up and each row from right to left, the dithering errors carried on
            // from pixel to pixel in that order. That chain is the mapping's cost, so its terms stay in registers
            // and the clamping, rarely needed, is kept off it. The errors and the colour values vr, vg, vb hold red
            // scaled by 256 and green by 16: their top four bits are where the cell's byte offset has them, and
            // address-sized they enter the address as they are.
            std::ptrdiff_t er = eR, eg = eG, eb = eB;
            const char* cube = reinterpret_cast<const char*>(cells.data());
            for (int x0 = 0; x0 < f.Width; x0 += mcuW) {
                const int x1 = std::min(f.Width, x0 + mcuW);
                for (int r = b.Rows - 1; r >= 0; --r) {
                    uint8_t* row = bandRows[std::size_t(r)];
                    const uint8_t* red = rgb.data() + std::size_t(r) * 3 * rgbStride;
                    const uint8_t* green = red + rgbStride;
                    const uint8_t* blue = green + rgbStride;
                    // The next pixel's colour is added while the look-up is under way, so that only the palette
                    // colour's subtraction follows it.
                    std::ptrdiff_t vr = (red[x1 - 1] << 8) + er, vg = (green[x1 - 1] << 4) + eg, vb = blue[x1 - 1] + eb;
                    for (int x = x1 - 1;; --x) {
                        if (((std::size_t(vr) >> 8) | (std::size_t(vg) >> 4) | std::size_t(vb)) > 255u)
                            vr = std::clamp<std::ptrdiff_t>(vr, 0, 255 << 8),
                            vg = std::clamp<std::ptrdiff_t>(vg, 0, 255 << 4),
                            vb = std::clamp<std::ptrdiff_t>(vb, 0, 255);
                        const CubeCell& c = *reinterpret_cast<const CubeCell*>(RedCells(cube, vr & 0xF000) +
                                                                               ((vg & 0xF00) | (vb & 0xF0)));
                        row[x] = c.Index;
                        if (x == x0) {
                            er = vr - c.R, eg = vg - c.G, eb = vb - c.B;
                            break;
                        }
                        vr = ((red[x - 1] << 8) + vr) - c.R;
                        vg = ((green[x - 1] << 4) + vg) - c.G;
                        vb = (blue[x - 1] + vb) - c.B;
                    }
                }
            }
            eR = int(er), eG = int(eg), eB = int(eb);
        },
        [] { PicProgress(); });
    if (d.Damaged()) {
        // Rows past the data are the flat mid grey a block without data gives.
        const uint8_t flat = f.Components == 1 ? uint8_t(224 + 128 / 8) : ColorCube[8 * 256 + 8 * 16 + 8];
        for (int y = d.DecodedRows(); y < f.Height; ++y) std::memset(PictureRow(P, y), flat, std::size_t(f.Width));
        LogError("Pic", "LoadJPG", d.DamageText() + ", rest of the picture left flat: " + FileName);
    }
    return P;
}

void LoadJPG(const std::string& FileName, TPicture& P) {
    std::string name = FileName;
    if (name.find('.') == std::string::npos) name += ".JPG";
    PicFailure = TPicFailure::None;
    const auto data = FileExists(name) ? platform::dos::ReadFile(name) : std::nullopt;
    if (!data) {
        LogError("Pic", "LoadJPG", "File not found: " + name);
        LogCont("Returning black pixel");
        PicFailure = TPicFailure::NotFound;
        P = pic::BlackPixel();
        return;
    }
    P = pic::Delivered(DecodeJPG(*data, name));
}

}  // namespace kemra
