// Makes the shell's fonts from free fonts packaged by Debian (see LICENSES.md):
//   fontgen raf SOURCE OUT.raf PIXELS [HEIGHT [XDPI]]
//                                                 raster font; SOURCE is a font FreeType reads. A font
//                                                 whose charmap is code page 866 itself (Terminus
//                                                 *_ibm866) is taken code by code, any other by
//                                                 the Unicode of each code page 866 letter. With
//                                                 XDPI the letters are drawn for dots XDPI a inch
//                                                 wide and 72 a inch high (a printer's: 120).
//   fontgen chr HERSHEY_DIR OUT.chr               stroked font, codes 32..255 in code page 866.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/Cp866.h"
#include "tools/fontgen/ChrWriter.h"
#include "tools/fontgen/Hershey.h"
#include "tools/fontgen/RafWriter.h"

using namespace fontgen;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& data) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(data.data(), std::streamsize(data.size()));
        if (!f.flush()) throw std::runtime_error("cannot write " + tmp);
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot rename to " + path);
}

// ---- Raster fonts ---------------------------------------------------------------------------------

int MakeRaf(const std::string& source, const std::string& out, int pixels, int height, int xdpi) {
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, source.c_str(), 0, &face))
        throw std::runtime_error("FreeType cannot open " + source);
    // Bitmap fonts in a DOS code page come with one charmap that is not Unicode: its codes are ours.
    const bool native = face->num_charmaps == 1 && face->charmaps[0]->encoding == FT_ENCODING_NONE;
    if (native) FT_Set_Charmap(face, face->charmaps[0]);
    if (FT_IS_SCALABLE(face) && xdpi > 0) {
        FT_Set_Char_Size(face, 0, FT_F26Dot6(pixels) * 64, FT_UInt(xdpi), 72);  // a point is a pixel row
    } else if (FT_IS_SCALABLE(face)) {
        FT_Set_Pixel_Sizes(face, 0, pixels);
    } else if (face->num_fixed_sizes > 0) {
        FT_Select_Size(face, 0);
    }
    const int ascent = int((face->size->metrics.ascender + 63) >> 6);
    const int descent = int((-face->size->metrics.descender + 63) >> 6);
    if (height <= 0) height = ascent + descent;
    // Baseline row: as low as the descent allows, so accents above capitals keep their room.
    const int baseline = std::min(ascent, height - std::min(descent, height / 4));

    struct Glyph {
        int left = 0, width = 0;
        FT_Bitmap bmp{};
        std::vector<uint8_t> bits;
        int pitch = 0, rows = 0, cols = 0, top = 0;
    };
    std::vector<Glyph> glyphs(256);
    int widest = 0;
    int missing = 0;
    for (int code = 1; code < 256; ++code) {
        FT_ULong ch = native ? FT_ULong(code) : FT_ULong(platform::UnicodeFromCp866(uint8_t(code)));
        if (!native && code < 32) continue;  // control codes have no letter in a proportional face
        FT_UInt index = FT_Get_Char_Index(face, ch);
        if (index == 0) {
            // Control codes and 127 have no letter in most faces; every other code must have one.
            if (code >= 32 && code != 127 && code != 0xFF)
                ++missing, std::fprintf(stderr, "fontgen: %s lacks code %d\n", source.c_str(), code);
            continue;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME))
            throw std::runtime_error("cannot render a glyph of " + source);
        FT_GlyphSlot slot = face->glyph;
        Glyph& g = glyphs[code];
        g.rows = int(slot->bitmap.rows);
        g.cols = int(slot->bitmap.width);
        g.pitch = slot->bitmap.pitch;
        g.top = slot->bitmap_top;
        g.bits.assign(slot->bitmap.buffer, slot->bitmap.buffer + std::size_t(std::abs(g.pitch)) * g.rows);
        const int advance = int((slot->advance.x + 32) >> 6);
        // Proportional faces may hang a pixel left of the pen; the RAF glyph starts at the pen.
        g.left = native ? slot->bitmap_left : std::max(0, slot->bitmap_left);
        // The advance of a RAF letter is its width + 1: the font's own spacing column becomes the gap.
        g.width = std::max(advance - 1, native ? 0 : g.left + g.cols);
        if (code == 0xFF) g.cols = 0;  // no-break space
        widest = std::max({widest, g.width, g.left + (code == 0xFF ? 0 : g.cols)});
    }
    if (missing) std::fprintf(stderr, "fontgen: %d letters missing in %s\n", missing, source.c_str());
    const int columns = std::max(1, (widest + 7) / 8);
    RafFont font(columns, height);
    for (int code = 1; code < 256; ++code) {
        Glyph& g = glyphs[code];
        font.SetWidth(uint8_t(code), g.width);
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.cols; ++c)
                if (g.bits[std::size_t(r) * std::abs(g.pitch) + c / 8] & (0x80 >> (c % 8))) {
                    // Every pixel of a drawn byte column shows, also those right of the width:
                    // the tails of Ц and Щ and the joins of box-drawing letters stay.
                    font.SetPixel(uint8_t(code), g.left + c, baseline - g.top + r);
                }
    }
    font.SetWidth(0, 0);
    WriteAll(out, font.Bytes());
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    std::printf("fontgen: %s %dx%d (%d byte columns), baseline %d\n", out.c_str(), widest, height, columns, baseline);
    return 0;
}

// ---- Stroked fonts ----------------------------------------------------------------------------------

// Hershey capitals stand on y = 9 (y down) and reach y = -12; the stroked font counts y up from the
// baseline.
constexpr int kHerBase = 9;
constexpr int kTop = 21, kBottom = -7;

ChrGlyph FromHershey(const HersheyGlyph& h, bool dropAboveXHeight = false) {
    ChrGlyph g;
    g.width = h.right - h.left;
    for (const auto& path : h.paths) {
        if (dropAboveXHeight && std::all_of(path.begin(), path.end(), [](auto p) { return p.y < -6; }))
            continue;  // the dot of i, for a dotless stem
        for (std::size_t i = 0; i < path.size(); ++i)
            g.strokes.push_back({i > 0, path[i].x - h.left, kHerBase - path[i].y});
    }
    return g;
}

void Poly(ChrGlyph& g, std::initializer_list<std::pair<int, int>> pts) {
    bool first = true;
    for (auto [x, y] : pts) {
        g.strokes.push_back({!first, x, y});
        first = false;
    }
}

void Dot(ChrGlyph& g, int x, int y) { Poly(g, {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}, {x, y}}); }

// Two dots centred above x = cx at height y.
void Dieresis(ChrGlyph& g, int cx, int y) {
    Dot(g, cx - 3, y);
    Dot(g, cx + 2, y);
}

void Breve(ChrGlyph& g, int cx, int y) {
    Poly(g, {{cx - 3, y + 3}, {cx - 2, y + 1}, {cx, y}, {cx + 2, y + 1}, {cx + 3, y + 3}});
}

int MaxY(const ChrGlyph& g) {
    int m = 0;
    for (const auto& s : g.strokes) m = std::max(m, s.y);
    return m;
}

ChrGlyph Mirror(ChrGlyph g) {
    for (auto& s : g.strokes) s.x = g.width - s.x;
    return g;
}

// Box-drawing letters 0xB3..0xDA: arms left, right, up, down; 1 single, 2 double.
constexpr const char* kBoxArms[] = {"0011", "1011", "2011", "1022", "1001", "2001", "2022", "0022", "2002", "2020",
                                    "1020", "2010", "1001", "0110", "1110", "1101", "0111", "1100", "1111", "0211",
                                    "0122", "0220", "0202", "2220", "2202", "0222", "2200", "2222", "2210", "1120",
                                    "2201", "1102", "0120", "0210", "0201", "0102", "1122", "2211", "1010", "0101"};

constexpr int kCell = 16, kMidX = 8, kMidY = (kTop + kBottom) / 2;

ChrGlyph BoxGlyph(const char* arms) {
    ChrGlyph g;
    g.width = kCell;
    const int l = arms[0] - '0', r = arms[1] - '0', u = arms[2] - '0', d = arms[3] - '0';
    const bool dv = u == 2 || d == 2, dh = l == 2 || r == 2;
    // Horizontal arms end at the vertical lines' far side so that corners close.
    auto horiz = [&](int kind, int toX) {
        if (!kind) return;
        const int reach = dv ? 2 : 0;
        const int fromX = toX < kMidX ? kMidX + reach : kMidX - reach;
        if (kind == 1) Poly(g, {{fromX, kMidY}, {toX, kMidY}});
        else Poly(g, {{fromX, kMidY + 2}, {toX, kMidY + 2}}), Poly(g, {{fromX, kMidY - 2}, {toX, kMidY - 2}});
    };
    auto vert = [&](int kind, int toY) {
        if (!kind) return;
        const int reach = dh ? 2 : 0;
        const int fromY = toY > kMidY ? kMidY - reach : kMidY + reach;
        if (kind == 1) Poly(g, {{kMidX, fromY}, {kMidX, toY}});
        else Poly(g, {{kMidX - 2, fromY}, {kMidX - 2, toY}}), Poly(g, {{kMidX + 2, fromY}, {kMidX + 2, toY}});
    };
    horiz(l, 0);
    horiz(r, kCell);
    vert(u, kTop);
    vert(d, kBottom);
    return g;
}

ChrGlyph FillGlyph(int x1, int y1, int x2, int y2) {
    ChrGlyph g;
    g.width = kCell;
    for (int y = y1; y <= y2; ++y) Poly(g, {{x1, y}, {x2, y}});
    return g;
}

ChrGlyph ShadeGlyph(int step) {
    ChrGlyph g;
    g.width = kCell;
    // Diagonal hatching, clipped to the cell.
    for (int k = -(kTop - kBottom); k < kCell; k += step) {
        int xa = k, ya = kBottom, xb = k + (kTop - kBottom), yb = kTop;
        if (xa < 0) ya -= xa, xa = 0;
        if (xb > kCell) yb -= xb - kCell, xb = kCell;
        if (xa <= xb) Poly(g, {{xa, ya}, {xb, yb}});
    }
    return g;
}

int MakeChr(const std::string& dir, const std::string& out) {
    const auto latin = ParseHershey(ReadAll(dir + "/timesr.jhf"));
    const auto cyr = ParseHershey(ReadAll(dir + "/cyrillic.jhf"));
    if (latin.size() < 95 || cyr.size() < 96) throw std::runtime_error("unexpected Hershey files");
    ChrFont font(32, 224, kTop, kBottom, "DFLT");
    auto L = [&](char c) { return FromHershey(latin[c - 32]); };
    auto C = [&](char c) { return FromHershey(cyr[c - 32]); };
    for (int c = 32; c < 127; ++c) font.Glyph(c) = L(char(c));
    font.Glyph(127) = ChrGlyph{kCell, {}};
    // The Cyrillic file puts each letter where a Latin keyboard has it.
    const char* upper = "ABVGD[HZIEKLMNOPRSTYFX`JQW]$_CU^";  // А .. Я
    const char* lower = "abvgd{hzieklmnoprstyfx%jqw|&~cu}";  // а .. я
    for (int i = 0; i < 32; ++i) {
        font.Glyph(0x80 + i) = C(upper[i]);
        font.Glyph(i < 16 ? 0xA0 + i : 0xE0 + i - 16) = C(lower[i]);
    }
    for (int i = 0; i < 3; ++i) font.Glyph(0xB0 + i) = ShadeGlyph(6 - 2 * i);
    for (int c = 0xB3; c <= 0xDA; ++c) font.Glyph(c) = BoxGlyph(kBoxArms[c - 0xB3]);
    font.Glyph(0xDB) = FillGlyph(0, kBottom, kCell, kTop);
    font.Glyph(0xDC) = FillGlyph(0, kBottom, kCell, kMidY);
    font.Glyph(0xDD) = FillGlyph(0, kBottom, kMidX, kTop);
    font.Glyph(0xDE) = FillGlyph(kMidX, kBottom, kCell, kTop);
    font.Glyph(0xDF) = FillGlyph(0, kMidY, kCell, kTop);

    auto accented = [&](ChrGlyph g, bool breve) {
        const int cx = g.width / 2, y = MaxY(g) + 2;
        breve ? Breve(g, cx, y) : Dieresis(g, cx, y);
        return g;
    };
    font.Glyph(0x89) = accented(C('I'), true);                               // Й: the source repeats И there
    font.Glyph(0xF0) = accented(C('['), false);                              // Ё
    font.Glyph(0xF1) = accented(C('{'), false);                              // ё
    font.Glyph(0xF2) = Mirror(C('C'));                                       // Є
    font.Glyph(0xF3) = Mirror(C('c'));                                       // є
    font.Glyph(0xF4) = accented(L('I'), false);                              // Ї
    font.Glyph(0xF5) = accented(FromHershey(latin['i' - 32], true), false);  // ї
    font.Glyph(0xF6) = accented(C('Y'), true);                               // Ў
    font.Glyph(0xF7) = accented(C('y'), true);                               // ў
    {
        ChrGlyph g{10, {}};  // degree sign
        Poly(g, {{3, 18}, {5, 20}, {7, 18}, {5, 16}, {3, 18}});
        font.Glyph(0xF8) = g;
    }
    {
        ChrGlyph g{8, {}};  // bullet operator
        Poly(g, {{3, 6}, {5, 6}, {5, 8}, {3, 8}, {3, 6}});
        font.Glyph(0xF9) = g;
        ChrGlyph m{8, {}};  // middle dot
        Dot(m, 3, 7);
        font.Glyph(0xFA) = m;
    }
    {
        ChrGlyph g{16, {}};  // square root
        Poly(g, {{1, 8}, {4, 10}, {8, 0}, {15, 23}});
        font.Glyph(0xFB) = g;
    }
    {
        ChrGlyph g = L('N');  // numero: N, a small raised o and a bar under it
        const int x = g.width;
        Poly(g, {{x + 1, 15}, {x + 3, 17}, {x + 5, 15}, {x + 3, 13}, {x + 1, 15}});
        Poly(g, {{x + 1, 10}, {x + 5, 10}});
        g.width = x + 7;
        font.Glyph(0xFC) = g;
    }
    {
        ChrGlyph g{14, {}};  // currency sign
        Poly(g, {{4, 5}, {7, 3}, {10, 5}, {10, 11}, {7, 13}, {4, 11}, {4, 5}});
        Poly(g, {{2, 1}, {4, 5}});
        Poly(g, {{12, 1}, {10, 5}});
        Poly(g, {{2, 15}, {4, 11}});
        Poly(g, {{12, 15}, {10, 11}});
        font.Glyph(0xFD) = g;
    }
    font.Glyph(0xFE) = FillGlyph(3, 2, 11, 12);
    font.Glyph(0xFE).width = 14;
    font.Glyph(0xFF) = ChrGlyph{L(' ').width, {}};
    WriteAll(out, font.Bytes());
    std::printf("fontgen: %s, %d letters\n", out.c_str(), font.Count());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "raf" && argc >= 5 && argc <= 7)
            return MakeRaf(argv[2], argv[3], std::stoi(argv[4]), argc >= 6 ? std::stoi(argv[5]) : 0,
                           argc == 7 ? std::stoi(argv[6]) : 0);
        if (mode == "chr" && argc == 4) return MakeChr(argv[2], argv[3]);
        std::fprintf(stderr, "usage: fontgen raf SOURCE OUT PIXELS [HEIGHT [XDPI]] | fontgen chr HERSHEY_DIR OUT\n");
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fontgen: %s\n", e.what());
        return 1;
    }
}
