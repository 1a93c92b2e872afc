/*
 * Collects pen strokes per character code and packs them into one stroked font image. Glyphs are
 * filled in through the mutable accessor, in any order; Bytes then reads them all and changes
 * nothing. The image is a 128-byte preamble, a header with offset and width tables, then the
 * stroke data.
 */
#include "tools/fontgen/ChrWriter.h"

#include <algorithm>
#include <stdexcept>

namespace fontgen {

ChrFont::ChrFont(int first, int count, int top, int bottom, std::string name)
    : first_(first), top_(top), bottom_(bottom), name_(std::move(name)), glyphs_(count) {}

// A code below first_ gives a negative difference that converts to a huge index, so at() throws
// for it too.
ChrGlyph& ChrFont::Glyph(int code) { return glyphs_.at(code - first_); }
const ChrGlyph& ChrFont::Glyph(int code) const { return glyphs_.at(code - first_); }

namespace {
void Put16(std::string& s, std::size_t at, int v) {
    s[at] = char(v & 0xFF);
    s[at + 1] = char((v >> 8) & 0xFF);
}
uint8_t Coord(int v) {
    if (v < -64 || v > 63) throw std::out_of_range("stroke coordinate outside -64..63");
    // Seven-bit two's complement: -7 becomes 0x79, which leaves bit 7 free for the opcode.
    return uint8_t(v & 0x7F);
}
}  // namespace

std::string ChrFont::Bytes() const {
    const int n = Count();
    std::string strokes;
    std::vector<int> offsets;
    for (const ChrGlyph& g : glyphs_) {
        offsets.push_back(int(strokes.size()));
        for (const Stroke& s : g.strokes) {
            // op = A * 2 + B: 2 moves, 3 draws.
            strokes += char(Coord(s.x) | 0x80);
            strokes += char(Coord(s.y) | (s.draw ? 0x80 : 0));
        }
        // A zero pair ends the glyph. No stroke can look like it, because the x byte of a stroke
        // has bit 7 set.
        strokes += char(0);
        strokes += char(0);
    }
    // Each glyph offset lies below this size, so the limit keeps it within its 16-bit table entry.
    if (strokes.size() > 0xFFFF) throw std::length_error("stroke data passes 64 KB");

    std::string out(128, '\0');
    // Description text: the signature, a note for anyone who types the file, and the end-of-text mark.
    std::string desc =
        std::string("PK\x08\x08") + "BGI " + name_ + " stroked font, generated from the Hershey fonts\r\n";
    desc.resize(std::min<std::size_t>(desc.size(), 120));
    out.replace(0, desc.size(), desc);
    out[desc.size()] = 0x1A;
    Put16(out, desc.size() + 1, 0x80);  // header size
    // Four-letter font name, file size and version after it.
    for (int i = 0; i < 4; ++i) out[desc.size() + 3 + i] = i < int(name_.size()) ? name_[i] : ' ';
    // 16 fixed bytes, then two offset bytes and one width byte per glyph: 224 glyphs give 688.
    const std::size_t header = 16 + 3 * std::size_t(n);
    Put16(out, desc.size() + 7, int(header + strokes.size()));
    out[desc.size() + 9] = 1;
    out[desc.size() + 10] = 0;

    std::string h(header, '\0');
    h[0] = '+';
    Put16(h, 1, n);
    h[4] = char(first_);
    Put16(h, 5, int(header));  // stroke data offset from this header
    h[7] = 0;
    h[8] = char(int8_t(top_));
    h[9] = 0;
    h[10] = char(int8_t(bottom_));
    for (int i = 0; i < n; ++i) {
        Put16(h, 16 + 2 * i, offsets[i]);
        h[16 + 2 * n + i] = char(uint8_t(std::min(glyphs_[i].width, 255)));
    }
    return out + h + strokes;
}

}  // namespace fontgen
