// Without libFuzzer: writes a few seeds into the folder given, then runs every seed and fixed
// mutations of it (cut at many lengths, single bytes changed) through the target.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Vesa.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Vesa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

void Run(const std::string& s) { LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

void WriteSeeds(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    const std::pair<const char*, std::string> seeds[] = {
        {"text.htm", "<body>Hello <b>big</b> world &amp;lt; &nbsp;x<br><br><p align=right>r</p>"},
        {"styles.htm", "<body><font size=+3 color=\"#FF0000\" face=gothic><big><i><u>x</u></i></big></font>"
                       "<center>c</center><hr width=50% height=4 color=blue><img src=none.gif width=40>"},
        {"lists.htm", "<body><ul><li>one<ul><li>two</ul><li>three</ul>"},
        {"table.htm", "<body><table width=50% border=2 cellspacing=3 cellpadding=1><tr height=20>"
                      "<td bgcolor=red width=30%>a</td><td>b c d e f</td></tr><tr><td>g</td></tr></table>"},
        {"broken.htm", "<b <i>x</b\n<img\nsrc=\"a b.gif\" width=\"99999\n<table border=32767><td>>x<<<"},
    };
    for (const auto& [name, text] : seeds) std::ofstream(dir / name, std::ios::binary) << text;
    for (const auto& e : std::filesystem::directory_iterator(HTML_FUZZ_HELP))
        std::filesystem::copy_file(e.path(), dir / e.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
        return 2;
    }
    // Drawing goes to the stand-in card's memory.
    platform::vesa::Reset();
    kemra::SetVesaMode(0x101);
    kemra::SetScreenSize(640, 480, 8);
    WriteSeeds(argv[1]);
    int runs = 0;
    for (const auto& e : std::filesystem::directory_iterator(argv[1])) {
        std::ifstream f(e.path(), std::ios::binary);
        const std::string seed((std::istreambuf_iterator<char>(f)), {});
        Run(seed);
        for (std::size_t n = 0; n < seed.size(); n += 1 + n / 8, ++runs) Run(seed.substr(0, n));
        for (std::size_t i = 0; i < seed.size(); i += 1 + i / 16)
            for (int v : {0x00, int('<'), int('>'), int('"'), int(' '), int('\n'), 0xFF}) {
                std::string m = seed;
                m[i] = char(v);
                Run(m);
                ++runs;
            }
    }
    std::printf("%d runs\n", runs);
    return 0;
}
