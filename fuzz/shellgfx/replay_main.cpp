// Without libFuzzer: writes a few seeds into the folder given, then replays them with their cuts
// and byte changes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/common/Replay.h"
#include "shell/graphics/Pcx.h"

namespace {

// Each stream is a temporary that closes at the end of its statement, so the files are complete
// before main replays them.
void WriteSeeds(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    uint8_t dac[768];
    for (int i = 0; i < 768; ++i) dac[i] = uint8_t(i % 64);
    for (int w : {1, 7, 64}) {
        std::vector<uint8_t> px(std::size_t(w) * 5);
        // PCX marks a run by setting the top two bits of a byte. 0xC9 has both set, so as a pixel
        // it must itself be stored as a run.
        for (std::size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i % 3 ? 0xC9 : i);
        std::ofstream(dir / ("area" + std::to_string(w) + ".pcx"), std::ios::binary)
            << kemra::EncodePcx(px.data(), w, 5, 3, 4, 640, 480, dac);
    }
    // Mixes line ends, trailing words, a negative number and values above 63, the largest the
    // target accepts in a parsed palette.
    std::ofstream(dir / "ramp.pal", std::ios::binary) << "0 0 0\r\n255 255 255\n8 16 32 rest\n999 -1 x\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
        return 2;
    }
    WriteSeeds(argv[1]);
    fuzzing::Mutations m;
    m.substitutes = {0x00, 0x0C, 0xC0, 0xFF};
    return fuzzing::ReplayPaths({argv[1]}, m) > 0 ? 0 : 1;
}
