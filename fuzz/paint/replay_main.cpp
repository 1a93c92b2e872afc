// Replays a corpus without a fuzzing engine: every file of the folders named on the command line, and for each
// a fixed set of mutations (cuts, flipped bytes, overwritten fields) so that a short run still reaches the
// readers' error paths. "--seeds-into DIR FORMAT" first writes the seed corpus into DIR and replays its FORMAT
// folder: the smoke test of each target makes its own seeds.
#include "fuzz/paint/Seeds.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void run(const std::vector<uint8_t>& bytes) { LLVMFuzzerTestOneInput(bytes.data(), bytes.size()); }

void mutate_and_run(const std::vector<uint8_t>& seed) {
    run(seed);
    const size_t n = seed.size();
    for (size_t cut = 0; cut < n; cut += 1 + n / 64)
        run(std::vector<uint8_t>(seed.begin(), seed.begin() + static_cast<long>(cut)));
    uint32_t state = 12345;
    auto next = [&] { return state = state * 1103515245u + 12345u; };
    static const uint8_t interesting[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE, '"', ',', '\\', '#'};
    for (int round = 0; round < 2000 && n > 0; ++round) {
        std::vector<uint8_t> m = seed;
        int edits = 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < edits; ++e) {
            size_t at = next() % n;
            // Headers hold the fields that size allocations: hit the first bytes more often.
            if (next() % 2) at %= std::min<size_t>(n, 64);
            m[at] = (next() % 2) ? interesting[next() % sizeof interesting] : static_cast<uint8_t>(next());
        }
        run(m);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> folders;
    if (argc == 4 && std::strcmp(argv[1], "--seeds-into") == 0) {
        write_paint_seeds(argv[2]);
        folders.push_back(std::string(argv[2]) + "/" + argv[3]);
    } else {
        folders.assign(argv + 1, argv + argc);
    }
    int files = 0;
    for (const std::string& folder : folders) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            mutate_and_run(bytes);
            ++files;
        }
        if (ec) {
            std::fprintf(stderr, "cannot read %s: %s\n", folder.c_str(), ec.message().c_str());
            return 1;
        }
    }
    std::printf("replayed %d seed files\n", files);
    return files > 0 ? 0 : 1;
}
