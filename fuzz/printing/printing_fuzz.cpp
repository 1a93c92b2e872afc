// The first byte picks the mode, the justification, the paper and the raster font (the shell's
// built-in font, 12 rows high, or a font of solid glyphs that justification cannot widen); the rest
// is the text. The print file must start with ESC 9, end with its one form feed, and in raster mode
// consist of bit-image lines whose counts match their columns.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/common/Replay.h"
#include "shell/programs/printing/LptGfx.h"

namespace {

const std::string& SolidFont() {
    static const std::string f = [] {
        std::string s = "\x03RAF";
        s += char(1);
        s += char(8);
        s += char(0);
        for (int c = 0; c < 256; ++c) s += char(c % 9);
        s.append(255 * 8, char(0xFF));
        return s;
    }();
    return f;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    kemra::TPrintSettings s;
    s.Raster = data[0] & 1;
    s.Justify = data[0] & 2;
    s.Paper = (data[0] >> 2) % 3;
    const kemra::TFontImage font = data[0] & 16 ? kemra::TFontImage(SolidFont()) : kemra::BuiltInFont();
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string out = kemra::PrintFileOf(text, s, font);
    Check(out.size() >= 3 && out.compare(0, 2, "\x1B\x39") == 0 && out.back() == 0x0C);
    if (!s.Raster) return 0;
    std::size_t at = 2;
    while (at + 1 < out.size()) {
        if (out.compare(at, 2, "\r\n") == 0) {
            at += 2;
            continue;
        }
        Check(at + 4 <= out.size() && out.compare(at, 2, "\x1BL") == 0);
        const std::size_t n = uint8_t(out[at + 2]) + 256u * uint8_t(out[at + 3]);
        Check(n > 0 && at + 4 + n + 2 <= out.size() && out.compare(at + 4 + n, 2, "\r\n") == 0);
        at += 4 + n + 2;
    }
    Check(at + 1 == out.size());
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
        return 2;
    }
    std::string words;
    for (int i = 0; i < 40; ++i) words += "word \xA0\xA1\xA2 ";
    fuzzing::WriteSeeds(argv[1], {{"raster-justified", "\x03" + words + "\r\n\r\nend"},
                                  {"raster-solid", "\x13" + words + std::string(300, 'A') + "\n"},
                                  {"text-justified", "\x02" + words + "\n" + std::string(200, 'x')},
                                  {"a3-landscape", std::string("\x0B\0\0\r\r\n\n", 8) + words}});
    fuzzing::Mutations m;
    m.substitutes = {0x00, ' ', '\r', '\n', 0xFF};
    m.randomRounds = 300;
    m.headerBytes = 1;  // half of the edits change the mode byte
    m.interesting = {' ', '\r', '\n', 'A', 0x00};
    m.inserts = true;
    return fuzzing::ReplayPaths({argv[1]}, m) > 0 ? 0 : 1;
}
