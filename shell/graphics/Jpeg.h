// The baseline JPEG decoder under LoadJPG: one scan, Huffman coding, 8-bit samples, one grey or three
// YCbCr components, optional restart intervals. Decodes to samples (chroma repeated up to the full
// size); LoadJPG maps them onto the palette.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kemra::jpeg {

struct Frame {
    int Width = 0, Height = 0, Components = 0, Precision = 0;
    int HMax = 1, VMax = 1;  // MCU size in blocks (of component 1)
};

// Why a file was refused: the log line and its continuations.
struct Refusal {
    std::string Error;
    std::vector<std::string> Cont;
    bool OutOfMemory = false;
};

// A band of decoded rows, Y0 .. Y0 + Rows - 1, as one plane per component: plane c holds
// (RowsPerBand / (VMax / Vc)) rows of Stride[c] samples; chroma planes are at their own resolution.
struct Band {
    int Y0, Rows;
    const uint8_t* Plane[3];
    int Stride[3];
    int HFactor[3], VFactor[3];
};

class Decoder {
public:
    // Reads the headers up to the scan; false with the refusal filled when the file is not one this
    // decoder reads. Frame() is valid after success.
    bool ReadHeaders(std::string_view data, Refusal& why);
    const jpeg::Frame& Frame() const { return frame_; }
    // Decodes the scan, one band (a row of MCUs) at a time; onMcu is called after each MCU.
    // Corrupt or missing entropy data ends the decoding early: the rest of that band decodes as flat
    // blocks, no further band is decoded (the time stays bounded by the data), and Damaged() tells;
    // DecodedRows() are the picture rows the bands delivered.
    void Decode(const std::function<void(const Band&)>& onBand, const std::function<void()>& onMcu = {});
    bool Damaged() const { return damaged_; }
    int DecodedRows() const { return decodedRows_; }
    std::string DamageText() const { return damage_; }

private:
    struct Component {
        int Id = 0, H = 1, V = 1, Tq = 0, Td = 0, Ta = 0;
    };
    struct Huffman {
        bool Defined = false;
        // Lookup of the first kFastBits bits: symbol and code length (0: a longer code).
        static constexpr int kFastBits = 10;
        uint8_t FastSym[1 << kFastBits];
        uint8_t FastLen[1 << kFastBits];
        int MaxCode[18];  // largest code of each length, -1 when none
        int ValPtr[17];   // index in Symbols of the first code of each length
        int MinCode[17];
        uint8_t Symbols[256];
        // For AC tables: a run and its extended value decoded whole from those bits (length 0: not so).
        int16_t FastAcValue[1 << kFastBits];
        uint8_t FastAcRun[1 << kFastBits];
        uint8_t FastAcLen[1 << kFastBits];
    };
    // The bit reader: bits at the top of Acc, Count of them.
    struct Bits {
        uint64_t Acc = 0;
        int Count = 0;
    };
    bool ParseDht(std::string_view seg, Refusal& why);
    bool ParseDqt(std::string_view seg, Refusal& why);

    // Entropy-coded data.
    Bits Fill(Bits in);                                                    // to more than 56 bits
    static int DecodeSymbol(const Huffman& h, uint64_t& acc, int& count);  // from at least 16 bits held
    void DecodeBlock(int comp, uint8_t* out, int stride);
    bool Restart();

    jpeg::Frame frame_;
    Component comp_[3];
    Huffman huff_[2][4];
    bool qDefined_[4] = {};
    float qScaled_[4][64];  // dequantisation with the transform's scale folded in, natural order
    uint16_t q_[4][64];
    int restartInterval_ = 0;
    bool dqtSeen_ = false, dhtSeen_ = false;
    std::string_view data_;
    std::size_t pos_ = 0;  // next byte of the scan
    Bits bits_;
    int fake_ = 0;  // zero bits delivered past the data, at the bottom of bits_.Acc
    bool markerHit_ = false;
    bool damaged_ = false;
    std::string damage_;
    int decodedRows_ = 0;
    int pred_[3] = {};
    alignas(16) float coef_[64] = {};  // the block being decoded, natural order
};

// The whole picture as samples, pixel by pixel (Y, or Y Cb Cr), chroma repeated: what the benchmark
// and the tests compare with other decoders.
struct Samples {
    int Width = 0, Height = 0, Components = 0;
    std::vector<uint8_t> Data;
};
bool DecodeSamples(std::string_view data, Samples& out, Refusal& why);

// Row r of a colour band to R, G, B (width samples each, written in whole groups of eight): the colour
// conversion of the shell's load, before its mapping onto the palette.
void BandRowToRgb(const Band& b, int r, int width, uint8_t* red, uint8_t* green, uint8_t* blue);

// The 8 x 8 inverse transform of dequantised coefficients (natural order) to samples, clamped
// 0..255: the separable fast form. Exposed so that it can be checked against the direct sum.
void InverseDct(const float* coefficients, uint8_t* out, int stride);
// The direct double sum, for that check.
void InverseDctDirect(const float* coefficients, uint8_t* out, int stride);

}  // namespace kemra::jpeg
