// Without libFuzzer: writes a few seeds into the folder given, then runs every seed and fixed
// mutations of it (cut at many lengths, single bytes changed) through the target.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/graphics/Pcx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

void Run(const std::string& s) { LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

void WriteSeeds(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    uint8_t dac[768];
    for (int i = 0; i < 768; ++i) dac[i] = uint8_t(i % 64);
    for (int w : {1, 7, 64}) {
        std::vector<uint8_t> px(std::size_t(w) * 5);
        for (std::size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i % 3 ? 0xC9 : i);
        std::ofstream(dir / ("area" + std::to_string(w) + ".pcx"), std::ios::binary)
            << kemra::EncodePcx(px.data(), w, 5, 3, 4, 640, 480, dac);
    }
    std::ofstream(dir / "ramp.pal", std::ios::binary) << "0 0 0\r\n255 255 255\n8 16 32 rest\n999 -1 x\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
        return 2;
    }
    WriteSeeds(argv[1]);
    int runs = 0;
    for (const auto& e : std::filesystem::directory_iterator(argv[1])) {
        std::ifstream f(e.path(), std::ios::binary);
        const std::string seed((std::istreambuf_iterator<char>(f)), {});
        Run(seed);
        for (std::size_t n = 0; n < seed.size(); n += 1 + n / 8, ++runs) Run(seed.substr(0, n));
        for (std::size_t i = 0; i < seed.size(); i += 1 + i / 16)
            for (unsigned char v : {0x00, 0x0C, 0xC0, 0xFF}) {
                std::string m = seed;
                m[i] = char(v);
                Run(m);
                ++runs;
            }
    }
    std::printf("%d runs\n", runs);
    return 0;
}
