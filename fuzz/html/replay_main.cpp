// Without libFuzzer: writes a few seeds (broken markup and our help pages) into the folder given,
// then replays them with their cuts and byte changes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/common/Replay.h"
#include "platform/Vesa.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Vesa.h"

namespace {

// Files already in dir under other names stay there and are replayed too.
void WriteSeeds(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    const std::pair<const char*, std::string> seeds[] = {
        {"text.htm", "<body>Hello <b>big</b> world &amp;lt; &nbsp;x<br><br><p align=right>r</p>"},
        {"styles.htm",
         "<body><font size=+3 color=\"#FF0000\" face=gothic><big><i><u>x</u></i></big></font>"
         "<center>c</center><hr width=50% height=4 color=blue><img src=none.gif width=40>"},
        {"lists.htm", "<body><ul><li>one<ul><li>two</ul><li>three</ul>"},
        {"table.htm",
         "<body><table width=50% border=2 cellspacing=3 cellpadding=1><tr height=20>"
         "<td bgcolor=red width=30%>a</td><td>b c d e f</td></tr><tr><td>g</td></tr></table>"},
        {"broken.htm", "<b <i>x</b\n<img\nsrc=\"a b.gif\" width=\"99999\n<table border=32767><td>>x<<<"},
    };
    for (const auto& [name, text] : seeds) std::ofstream(dir / name, std::ios::binary) << text;
    // Copying comes after the built-in seeds, so a help page of the same name wins;
    // overwrite_existing lets a second run use the same folder.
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
    // The target calls DrawPage for each input, so the mode and screen size must be set before
    // ReplayPaths.
    kemra::SetVesaMode(0x101);
    kemra::SetScreenSize(640, 480, 8);
    WriteSeeds(argv[1]);
    fuzzing::Mutations m;
    // Put at position 0, these also change the view width, which the target takes from the first
    // byte modulo 8: '<' is 60, giving index 4 and width 32767, while 0xFF gives index 7 and
    // 70000. randomRounds stays 0, so no random edits run.
    m.substitutes = {0x00, '<', '>', '"', ' ', '\n', 0xFF};
    return fuzzing::ReplayPaths({argv[1]}, m) > 0 ? 0 : 1;
}
