// Without libFuzzer a target replays every file of the folders (or the files) it is given, once.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    int n = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p = argv[i];
        // The whole file is read in binary mode into a string that lives through the call, and an
        // empty file becomes an input of size 0.
        auto replay = [&](const std::filesystem::path& f) {
            std::ifstream in(f, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), {});
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++n;
        };
        if (std::filesystem::is_directory(p)) {
            // The iterator does not go into subfolders, and the order of the files is unspecified.
            for (const auto& e : std::filesystem::directory_iterator(p))
                if (e.is_regular_file()) replay(e.path());
        } else {
            replay(p);
        }
    }
    std::printf("replayed %d inputs\n", n);
    // Having replayed nothing, as with no arguments or empty folders, counts as failure.
    return n > 0 ? 0 : 1;
}
