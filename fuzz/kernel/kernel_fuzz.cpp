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

#include "fuzz/common/Replay.h"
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
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kernel_fuzz_files SEED_FOLDER\n");
        return 2;
    }
    fuzzing::WriteSeeds(argv[1], {
                                     {"seed0", "Notepad\r\n10 20\r\n300 200\r\n\r\nCalc\r\n5 6\r\n70 80\r\n\r\n"},
                                     {"seed1", "A\n1 2\n3 4\n\nB\n-5 -6\n32767 -32768\n"},
                                     {"seed2", "only a name\r\n"},
                                     {"seed3", std::string(96, 'x') + "tail"},
                                     {"seed4", std::string("\0\r\n\0 \0\r\n", 8)},
                                 });
    fuzzing::Mutations m;
    m.cutStep = 1u << 30;  // every cut
    m.substitutes = {'\0', '\n', ' ', '-', '9', 0xFF};
    return fuzzing::ReplayPaths({argv[1]}, m) > 0 ? 0 : 1;
}
#endif
