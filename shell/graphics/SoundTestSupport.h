// Hand-made WAV and VOC files for the sound tests and the readers' fuzz seeds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kemra::soundtest {

// Low byte first, as both file formats store numbers. Bits above the 16th are dropped, which lets
// the wider writers pass their value whole.
inline void Put16(std::string& s, uint32_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char((v >> 8) & 0xFF));
}
inline void Put24(std::string& s, uint32_t v) {
    Put16(s, v);
    s.push_back(char((v >> 16) & 0xFF));
}
inline void Put32(std::string& s, uint32_t v) {
    Put16(s, v);
    Put16(s, v >> 16);
}

struct WavFormat {
    uint16_t Tag = 1;
    uint16_t Channels = 1;
    uint32_t Rate = 22050;
    uint16_t Bits = 8;
    uint32_t ByteRate = 0;  // 0: computed from the others
};

// The size counts the body alone, and an odd body gets no pad byte, so callers add one where they
// need it.
inline std::string Chunk(const std::string& id, const std::string& body) {
    std::string s = id;
    Put32(s, uint32_t(body.size()));
    return s + body;
}

inline std::string FmtBody(const WavFormat& f) {
    std::string b;
    Put16(b, f.Tag);
    Put16(b, f.Channels);
    Put32(b, f.Rate);
    // For 22050 Hz, 2 channels and 16 bits this is 22050 * 2 * 2 = 88200. The frame size after it
    // is 4.
    Put32(b, f.ByteRate ? f.ByteRate : f.Rate * f.Channels * (f.Bits / 8));
    Put16(b, uint16_t(f.Channels * (f.Bits / 8)));
    Put16(b, f.Bits);
    return b;
}

// RIFF header, then the chunks as given.
inline std::string Riff(const std::string& chunks) {
    std::string s = "RIFF";
    // The RIFF size also covers the four letters of "WAVE".
    Put32(s, uint32_t(chunks.size() + 4));
    return s + "WAVE" + chunks;
}

inline std::string Wav(const WavFormat& f, const std::string& pcm) {
    return Riff(Chunk("fmt ", FmtBody(f)) + Chunk("data", pcm));
}

inline std::string Pcm16(const std::vector<int16_t>& v) {
    std::string s;
    for (int16_t x : v) Put16(s, uint16_t(x));
    return s;
}

inline std::string VocHeader() {
    std::string s = "Creative Voice File\x1A";
    // The 20 signature bytes and these three words make 26, so the first block follows directly.
    Put16(s, 26);      // first block
    Put16(s, 0x010A);  // version
    // The complement of the version plus 0x1234, kept to 16 bits: 0xFEF5 + 0x1234 gives 0x1129.
    Put16(s, 0x1129);  // version check word
    return s;
}
// No terminator is added; a caller that wants one appends a zero byte.
inline std::string VocBlock(uint8_t type, const std::string& body) {
    std::string s(1, char(type));
    Put24(s, uint32_t(body.size()));
    return s + body;
}
// The block size includes the two bytes before the sound, so 20 sound bytes give 22.
inline std::string VocSound(uint8_t tc, const std::string& pcm, uint8_t pack = 0) {
    std::string b;
    b.push_back(char(tc));
    b.push_back(char(pack));
    return VocBlock(1, b + pcm);
}
inline std::string VocExtended(uint16_t tc16, uint8_t pack, uint8_t mode) {
    std::string b;
    Put16(b, tc16);
    b.push_back(char(pack));
    b.push_back(char(mode));
    return VocBlock(8, b);
}
inline std::string VocNew(uint32_t rate, uint8_t bits, uint8_t channels, uint16_t format, const std::string& pcm) {
    std::string b;
    Put32(b, rate);
    b.push_back(char(bits));
    b.push_back(char(channels));
    Put16(b, format);
    // Four reserved bytes, which bring the fields before the sound to 12.
    Put32(b, 0);
    return VocBlock(9, b + pcm);
}

}  // namespace kemra::soundtest
