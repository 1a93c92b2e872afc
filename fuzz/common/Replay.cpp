/*
 * Runs seed inputs and altered copies of them through LLVMFuzzerTestOneInput. ReplayPaths reads
 * one file at a time and hands its bytes to RunMutations, which tries the seed unchanged, then cut
 * short, then with substituted bytes, then with random edits. WriteSeeds creates files that a
 * later ReplayPaths call can read. Nothing carries over here from one seed to the next.
 */
#include "fuzz/common/Replay.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fuzzing {

namespace {
void Run(const std::string& s) { LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }
}  // namespace

int RunMutations(const std::string& seed, const Mutations& m) {
    int runs = 1;
    Run(seed);
    const std::size_t n = seed.size();
    // The step grows with the length: a cutStep of 8 gives 0 to 8 one by one, then 10, 12, 14, 16,
    // 19. The max keeps a cutStep of 0 from dividing by zero.
    for (std::size_t cut = 0; cut < n; cut += 1 + cut / std::max<std::size_t>(m.cutStep, 1), ++runs)
        Run(seed.substr(0, cut));
    for (std::size_t i = 0; i < n && !m.substitutes.empty(); i += 1 + i / 16)
        for (uint8_t v : m.substitutes) {
            std::string t = seed;
            t[i] = char(v);
            Run(t);
            ++runs;
        }
    uint32_t state = m.seed;
    // Unsigned overflow wraps, and starting again from m.seed for each file makes its edits
    // repeatable.
    auto next = [&] { return state = state * 1103515245u + 12345u; };
    for (int round = 0; round < m.randomRounds && n > 0; ++round, ++runs) {
        std::string t = seed;
        for (int e = 0, edits = 1 + int(next() % 4); e < edits; ++e) {
            // t never shrinks, so the n > 0 test above keeps this modulo off zero.
            std::size_t at = next() % t.size();
            if (m.headerBytes && next() % 2) at %= std::min(t.size(), m.headerBytes);
            char b = (!m.interesting.empty() && next() % 2) ? char(m.interesting[next() % m.interesting.size()])
                                                            : char(next());
            if (m.inserts && next() % 2) t.insert(t.begin() + long(at), b);
            else t[at] = b;
        }
        Run(t);
    }
    return runs;
}

int ReplayPaths(const std::vector<std::string>& paths, const Mutations& m) {
    namespace fs = std::filesystem;
    int files = 0, runs = 0;
    auto replay = [&](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        runs += RunMutations(bytes, m);
        ++files;
    };
    for (const std::string& path : paths) {
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            std::vector<fs::path> entries;
            for (const auto& e : fs::directory_iterator(path, ec))
                if (e.is_regular_file()) entries.push_back(e.path());
            // Directory order is unspecified; sorting keeps the replay order stable.
            std::sort(entries.begin(), entries.end());
            for (const auto& e : entries) replay(e);
        } else if (fs::is_regular_file(path, ec)) {
            replay(path);
        } else {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return -1;
        }
    }
    std::printf("replayed %d seed files in %d runs\n", files, runs);
    return files;
}

void WriteSeeds(const std::string& dir, const std::vector<std::pair<std::string, std::string>>& seeds) {
    std::filesystem::create_directories(dir);
    // Each temporary stream closes at the end of its statement, before a replay can read the file.
    for (const auto& [name, bytes] : seeds) std::ofstream(std::filesystem::path(dir) / name, std::ios::binary) << bytes;
}

}  // namespace fuzzing
