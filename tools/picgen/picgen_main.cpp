// picgen bmp8|bmp4 SOURCE.txt OUT.bmp      a picture text source to a palette-indexed BMP
// picgen cur SOURCE.txt OUT.cur HOTX HOTY  a 32 x 32 picture text source to a cursor
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/picgen/PicWriter.h"

int main(int argc, char** argv) {
    try {
        const std::string mode = argc > 1 ? argv[1] : "";
        if (!((mode == "bmp8" || mode == "bmp4") && argc == 4) && !(mode == "cur" && argc == 6)) {
            std::fprintf(stderr, "usage: picgen bmp8|bmp4 SOURCE OUT | picgen cur SOURCE OUT HOTX HOTY\n");
            return 2;
        }
        std::ifstream in(argv[2], std::ios::binary);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[2]);
        std::stringstream s;
        s << in.rdbuf();
        const picgen::IndexedImage img = picgen::ParsePicText(s.str());
        const std::string out = mode == "bmp8"   ? picgen::WriteBmp8(img)
                                : mode == "bmp4" ? picgen::WriteBmp4(img)
                                                 : picgen::WriteCur(img, std::stoi(argv[4]), std::stoi(argv[5]));
        if (!picgen::SaveFile(argv[3], out)) throw std::runtime_error(std::string("cannot write ") + argv[3]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "picgen: %s: %s\n", argc > 2 ? argv[2] : "", e.what());
        return 1;
    }
}
