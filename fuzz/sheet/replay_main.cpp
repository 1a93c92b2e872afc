// Replays the seed files of the folders named on the command line without a fuzzing engine, each with a
// fixed series of mutations (cuts, overwritten and inserted bytes) so that a short run reaches error paths.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Runs each regular file directly inside the given folders through the linked target: first whole,
// then every shorter prefix, then 1500 edited copies. The edits come from a generator with a fixed
// start, so a crash can be repeated by running the same files again. The target signals a failure
// by ending the process; its return value is not used.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static void run(const std::vector<uint8_t>& b) { LLVMFuzzerTestOneInput(b.data(), b.size()); }

int main(int argc, char** argv) {
    static const uint8_t interesting[] = {'(', ')', ':', ',', ';', '"', '=', '+',
                                          '-', '^', '%', 'e', 'Z', '9', 0,   0xff};
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i], ec)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> seed((std::istreambuf_iterator<char>(in)), {});
            run(seed);
            for (size_t cut = 0; cut < seed.size(); ++cut)
                run(std::vector<uint8_t>(seed.begin(), seed.begin() + long(cut)));
            // Restarted for each file, so its mutations do not depend on the order in which the
            // folder is listed.
            uint32_t state = 2026;
            auto next = [&] { return state = state * 1103515245u + 12345u; };
            // An empty seed is skipped here because the position below is taken modulo the size.
            for (int round = 0; round < 1500 && !seed.empty(); ++round) {
                std::vector<uint8_t> m = seed;
                for (int e = 0, n = 1 + int(next() % 4); e < n; ++e) {
                    // The size is read again for each edit, since an earlier insertion may have
                    // made the copy longer.
                    size_t at = next() % m.size();
                    uint8_t b = (next() % 3) ? interesting[next() % sizeof interesting] : uint8_t(next());
                    if (next() % 2) m[at] = b;
                    else m.insert(m.begin() + long(at), b);
                }
                run(m);
            }
            ++files;
        }
        // A folder that cannot be opened gives an end iterator, so the loop is skipped and the
        // error surfaces here.
        if (ec) {
            std::fprintf(stderr, "cannot read %s: %s\n", argv[i], ec.message().c_str());
            return 1;
        }
    }
    std::printf("replayed %d seed files\n", files);
    // Replaying nothing counts as failure, so an empty folder cannot pass for a good run.
    return files > 0 ? 0 : 1;
}
