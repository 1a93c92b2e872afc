// kernelpics pictures OUTDIR PALETTE BOLDFONT PLAINFONT: the boot logo and the kernel's small
//   pictures as palette-indexed BMP files.
// kernelpics cursors OUTDIR [neutral|graphite]: a cursor set as CUR files.
// kernelpics flags OUTDIR PALETTE: the task bar's flags of the keyboard layouts.
// kernelpics friends OUTDIR PALETTE: the address book's pictures of its layouts.
// kernelpics screensheet OUTDIR PALETTE: the screen set-up sheet's pictures.
// kernelpics appwiz OUTDIR PALETTE: the program wizard's pictures.
// kernelpics sheets RUNDIR PALETTE FONTDIR: the settings sheets' pictures, in their folders of the run tree.
// kernelpics navi OUTDIR PALETTE: the navigation panel's pictures.
// kernelpics tanks PICDIR TANKSDIR PALETTE: the tanks game's icon and its players' tanks.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/kernelpics/Canvas.h"
#include "tools/kernelpics/Files.h"
#include "tools/kernelpics/SheetPics.h"
#include "tools/kernelpics/TanksPics.h"
#include "tools/picgen/PicWriter.h"

namespace {

// The pictures as BMP files in Dir: 0, or 1 after a file that could not be written.
int SavePictures(const std::string& Dir, const std::vector<kernelpics::PictureFile>& Pictures,
                 const picgen::Palette256& Pal) {
    for (const auto& p : Pictures)
        if (!picgen::SaveFile(Dir + "/" + p.name + ".bmp", picgen::WriteBmp8(p.img, Pal))) {
            std::fprintf(stderr, "kernelpics: cannot write %s\n", p.name.c_str());
            return 1;
        }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "pictures" && argc == 6) {
            const picgen::Palette256 pal = kernelpics::ReadPalette(argv[3]);
            return SavePictures(argv[2], kernelpics::DrawPictures(pal, argv[4], argv[5]), pal);
        }
        if ((mode == "flags" || mode == "friends" || mode == "appwiz" || mode == "navi" || mode == "screensheet") &&
            argc == 4) {
            const picgen::Palette256 pal = kernelpics::ReadPalette(argv[3]);
            const auto draw = mode == "flags"     ? kernelpics::DrawFlags
                              : mode == "friends" ? kernelpics::DrawFriendsPictures
                              : mode == "appwiz"  ? kernelpics::DrawAppWizPictures
                              : mode == "navi"    ? kernelpics::DrawNaviPictures
                                                  : kernelpics::DrawScreenSheetPictures;
            return SavePictures(argv[2], draw(pal), pal);
        }
        if (mode == "tanks" && argc == 5) {
            const picgen::Palette256 pal = kernelpics::ReadPalette(argv[4]);
            if (SavePictures(argv[2], kernelpics::DrawTanksIcon(pal), pal)) return 1;
            return SavePictures(argv[3], kernelpics::DrawTankPictures(pal), pal);
        }
        if (mode == "sheets" && argc == 5) {
            const picgen::Palette256 pal = kernelpics::ReadPalette(argv[3]);
            return SavePictures(argv[2], kernelpics::DrawSheetPictures(pal, argv[4]), pal);
        }
        const std::string set = argc == 4 ? argv[3] : "neutral";
        if (mode == "cursors" && (argc == 3 || argc == 4) && (set == "neutral" || set == "graphite")) {
            for (const auto& c : kernelpics::DrawCursors(set == "graphite"))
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
                 "usage: kernelpics pictures OUTDIR PALETTE BOLDFONT PLAINFONT | cursors OUTDIR [neutral|graphite] | "
                 "flags|friends|appwiz|navi|screensheet OUTDIR PALETTE | sheets RUNDIR PALETTE FONTDIR | "
                 "tanks PICDIR TANKSDIR PALETTE\n");
    return 2;
}
