// Replaying a corpus without a fuzzing engine: every seed goes through the target as it is, cut
// short at many lengths, and with fixed byte changes, so that a short smoke run still reaches the
// readers' error paths. Every fuzz area's plain (g++) build uses this instead of libFuzzer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace fuzzing {

struct Mutations {
    std::size_t cutStep = 8;           // cuts at n += 1 + n / cutStep
    std::vector<uint8_t> substitutes;  // each put at positions i += 1 + i / 16
    int randomRounds = 0;              // rounds of 1..4 pseudo-random byte edits
    std::vector<uint8_t> interesting;  // the bytes random edits prefer
    std::size_t headerBytes = 0;       // half of the random edits fall into the first bytes
    bool inserts = false;              // random edits may insert a byte instead of replacing one
    uint32_t seed = 2026;
};

// The seed itself, its cuts and its mutations through the target; the number of runs.
int RunMutations(const std::string& seed, const Mutations& m);
// Every regular file of each folder (or each file) given, with its mutations; the number of seed
// files, or -1 when a path cannot be read.
int ReplayPaths(const std::vector<std::string>& paths, const Mutations& m);
// Writes named seeds into a folder (created when missing).
void WriteSeeds(const std::string& dir, const std::vector<std::pair<std::string, std::string>>& seeds);

}  // namespace fuzzing
