// The kernel's file readers on arbitrary bytes: winpos.dat (what is read back must be written out
// again unchanged) and layout files. Run as: kernel_fuzz_files SEED_FOLDER (seeds are written there
// first), or link LLVMFuzzerTestOneInput with libFuzzer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/kernel/KeyboardLayouts.h"
#include "shell/kernel/Placement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kemra::FreeWinPos();
    kemra::ParseWinPos(bytes);
    const std::string text = kemra::WinPosText();
    kemra::FreeWinPos();
    kemra::ParseWinPos(text);
    if (kemra::WinPosText() != text) std::abort();  // a written file reads back as it was
    kemra::FreeWinPos();
    kemra::LayoutCount = 0;
    if (kemra::AddKeybLayout("XX", bytes)) {
        kemra::CurLayout = 1;
        for (int c = 0; c < 256; ++c) (void)kemra::TranslateKey(char(c));
        kemra::CurLayout = 0;
    }
    kemra::LayoutCount = 0;
    return 0;
}

#ifndef KEMRA_LIBFUZZER
namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kernel_fuzz_files SEED_FOLDER\n");
        return 2;
    }
    const fs::path dir = argv[1];
    fs::create_directories(dir);
    const std::vector<std::string> seeds = {
        "Notepad\r\n10 20\r\n300 200\r\n\r\nCalc\r\n5 6\r\n70 80\r\n\r\n",
        "A\n1 2\n3 4\n\nB\n-5 -6\n32767 -32768\n",
        "only a name\r\n",
        std::string(96, 'x') + "tail",
        std::string("\0\r\n\0 \0\r\n", 8),
    };
    for (std::size_t i = 0; i < seeds.size(); ++i)
        std::ofstream(dir / ("seed" + std::to_string(i)), std::ios::binary) << seeds[i];
    int runs = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream f(e.path(), std::ios::binary);
        std::string s((std::istreambuf_iterator<char>(f)), {});
        auto run = [&](const std::string& b) {
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(b.data()), b.size());
            ++runs;
        };
        run(s);
        for (std::size_t n = 0; n < s.size(); ++n) run(s.substr(0, n));  // every cut
        for (std::size_t n = 0; n < s.size(); ++n) {                      // every byte changed
            std::string m = s;
            for (char v : {'\0', '\n', ' ', '-', '9', char(0xFF)}) {
                m[n] = v;
                run(m);
            }
        }
    }
    std::printf("kernel_fuzz_files: %d inputs\n", runs);
    return 0;
}
#endif
