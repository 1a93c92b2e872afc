// kernelpics pictures OUTDIR PALETTE BOLDFONT PLAINFONT: the boot logo and the kernel's small
//   pictures as palette-indexed BMP files.
// kernelpics cursors OUTDIR: the cursor set as CUR files.
// kernelpics flags OUTDIR PALETTE: the task bar's flags of the keyboard layouts.
// kernelpics friends OUTDIR PALETTE: the address book's pictures of its layouts.
// kernelpics tanks PICDIR TANKSDIR PALETTE: the tanks game's icon and its players' tanks.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/kernelpics/Canvas.h"
#include "tools/kernelpics/Files.h"
#include "tools/kernelpics/TanksPics.h"
#include "tools/picgen/PicWriter.h"

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "pictures" && argc == 6) {
            const picgen::Palette256 pal = kernelpics::ReadPalette(argv[3]);
            for (const auto& p : kernelpics::DrawPictures(pal, argv[4], argv[5]))
                if (!picgen::SaveFile(std::string(argv[2]) + "/" + p.name + ".bmp", picgen::WriteBmp8(p.img, pal))) {
                    std::fprintf(stderr, "kernelpics: cannot write %s\n", p.name.c_str());
                    return 1;
                }
            return 0;
        }
        if ((mode == "flags" || mode == "friends") && argc == 4) {
            const picgen::Palette256 pal = kernelpics::ReadPalette(argv[3]);
            for (const auto& p : mode == "flags" ? kernelpics::DrawFlags(pal) : kernelpics::DrawFriendsPictures(pal))
                if (!picgen::SaveFile(std::string(argv[2]) + "/" + p.name + ".bmp", picgen::WriteBmp8(p.img, pal))) {
                    std::fprintf(stderr, "kernelpics: cannot write %s\n", p.name.c_str());
                    return 1;
                }
            return 0;
        }
        if (mode == "tanks" && argc == 5) {
            const picgen::Palette256 pal = kernelpics::ReadPalette(argv[4]);
            for (const auto& [dir, pictures] : {std::pair{argv[2], kernelpics::DrawTanksIcon(pal)},
                                                std::pair{argv[3], kernelpics::DrawTankPictures(pal)}})
                for (const auto& p : pictures)
                    if (!picgen::SaveFile(std::string(dir) + "/" + p.name + ".bmp", picgen::WriteBmp8(p.img, pal))) {
                        std::fprintf(stderr, "kernelpics: cannot write %s\n", p.name.c_str());
                        return 1;
                    }
            return 0;
        }
        if (mode == "cursors" && argc == 3) {
            for (const auto& c : kernelpics::DrawCursors())
                if (!picgen::SaveFile(std::string(argv[2]) + "/" + c.name + ".cur",
                                      picgen::WriteCur(c.img, c.hotX, c.hotY))) {
                    std::fprintf(stderr, "kernelpics: cannot write %s\n", c.name.c_str());
                    return 1;
                }
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kernelpics: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr,
                 "usage: kernelpics pictures OUTDIR PALETTE BOLDFONT PLAINFONT | cursors OUTDIR | flags|friends OUTDIR "
                 "PALETTE | tanks PICDIR TANKSDIR PALETTE\n");
    return 2;
}
