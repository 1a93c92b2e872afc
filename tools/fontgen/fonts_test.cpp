// The fonts the build generates: each loads and draws every letter it has, Ukrainian ones included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/Cp866.h"
#include "shell/graphics/Fonts.h"
#include "shell/graphics/Graphics.h"

namespace kemra {
namespace {

using namespace platform::literals;

std::string ReadFontFile(const std::string& name) {
    const char* dir = std::getenv("KEMRA_FONT_DIR");
    std::ifstream f(std::string(dir ? dir : ".") + "/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

int DrawnPixels() {
    int n = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) n += GetPixel(x, y) != 0;
    return n;
}

class GeneratedFonts : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        OpenGraphics(640, 480, 8);
        FontUnitInit();
    }
    void TearDown() override { FontUnitInit(); }
};

TEST_P(GeneratedFonts, EveryLetterDrawsSomething) {
    const std::string image = ReadFontFile(GetParam());
    ASSERT_FALSE(image.empty()) << GetParam();
    SetFont(image);
    ASSERT_NE(FontKind, fkNone);
    // Printable ASCII, the Cyrillic letters, the box-drawing and block signs and the signs after them
    // (code 255 is the no-break space; 127 has no letter in every source).
    for (int c = 33; c < 255; ++c) {
        if (c == 127) continue;
        Bar(0, 0, MaxX, MaxY, 0);
        const std::string s(1, char(c));
        OutText(10, 10, 15, s);
        EXPECT_GT(DrawnPixels(), 0) << GetParam() << " code " << c;
        EXPECT_GT(TextWidth(s), 1) << GetParam() << " code " << c;
    }
    const std::string ukrainian = "ЄєЇїЎўЁё"_cp866;
    for (char c : ukrainian) EXPECT_GT(CharWidth(c), 1) << GetParam() << " code " << int(uint8_t(c));
}

INSTANTIATE_TEST_SUITE_P(Fonts, GeneratedFonts,
                         ::testing::Values("default.raf", "sans10.raf", "sans14.raf", "sansb12.raf", "printer8.raf",
                                           "term12.raf", "term14.raf", "term16.raf", "term16b.raf", "dflt.chr"),
                         [](const auto& info) {
                             std::string n = info.param;
                             return n.substr(0, n.find('.')) + (n.find(".chr") != std::string::npos ? "Chr" : "Raf");
                         });

TEST(GeneratedFontFiles, TheShellsNamedFontsHaveTheirSizes) {
    const std::string printer = ReadFontFile("printer8.raf");
    EXPECT_EQ(FontHeight(printer), 8);
    EXPECT_EQ(FontKindOf(ReadFontFile("default.raf")), fkRaf);
    const std::string chr = ReadFontFile("dflt.chr");
    ASSERT_EQ(FontKindOf(chr), fkChr);
    EXPECT_EQ(uint8_t(chr[132]), 32);                              // first code
    EXPECT_EQ(uint8_t(chr[129]) | (uint8_t(chr[130]) << 8), 224);  // codes 32 .. 255
}

// A glyph as a set of pixels, moved so that its bounding box starts at (0, 0).
struct Shape {
    int w = 0, h = 0;
    std::vector<bool> on;
    bool operator==(const Shape&) const = default;
};

Shape Crop(int w, int h, const std::vector<bool>& px) {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[std::size_t(y) * w + x])
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    Shape s;
    if (x1 < 0) return s;
    s.w = x1 - x0 + 1;
    s.h = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) s.on.push_back(px[std::size_t(y) * w + x]);
    return s;
}

// The letter as FreeType renders it from the source font at the same code point.
Shape SourceShape(const char* source, int pixels, uint8_t code) {
    FT_Library lib;
    FT_Face face;
    Shape none;
    if (FT_Init_FreeType(&lib)) return none;
    if (FT_New_Face(lib, source, 0, &face)) {
        FT_Done_FreeType(lib);
        return none;
    }
    const bool native = face->num_charmaps == 1 && face->charmaps[0]->encoding == FT_ENCODING_NONE;
    if (native) FT_Set_Charmap(face, face->charmaps[0]);
    if (FT_IS_SCALABLE(face)) FT_Set_Pixel_Sizes(face, 0, pixels);
    else FT_Select_Size(face, 0);
    const FT_ULong ch = native ? FT_ULong(code) : FT_ULong(platform::UnicodeFromCp866(code));
    Shape s;
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
        const FT_Bitmap& b = face->glyph->bitmap;
        std::vector<bool> px(std::size_t(b.width) * b.rows);
        for (unsigned r = 0; r < b.rows; ++r)
            for (unsigned c = 0; c < b.width; ++c)
                px[std::size_t(r) * b.width + c] =
                    b.buffer[std::size_t(r) * std::abs(b.pitch) + c / 8] & (0x80 >> (c % 8));
        s = Crop(int(b.width), int(b.rows), px);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return s;
}

// The letter as the shell draws it from the generated font.
Shape DrawnShape(uint8_t code) {
    Bar(0, 0, MaxX, MaxY, 0);
    OutText(10, 10, 15, std::string(1, char(code)));
    std::vector<bool> px(100 * 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) px[std::size_t(y) * 100 + x] = GetPixel(x, y) != 0;
    return Crop(100, 100, px);
}

// Each raster font holds the source's letters at their code points: a glyph moved to another code
// would still draw "something", so a few letters are compared with the source, pixel for pixel.
TEST(GeneratedFontFiles, RasterLettersHaveTheSourceShapesAtTheirCodePoints) {
    struct Case {
        const char* file;
        const char* source;
        int pixels;
    };
    const Case cases[] = {
        {"default.raf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12},
        {"sansb12.raf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 12},
        {"term16.raf", "/usr/share/fonts/X11/misc/ter-u16n_ibm866.pcf.gz", 16},
    };
    // A, g, Ж, я, Є, ї and a box-drawing corner: Latin, Cyrillic in both halves and the signs.
    const std::string letters = std::string("AgЖяЄї"_cp866) + char(0xC9);
    OpenGraphics(640, 480, 8);
    FontUnitInit();
    for (const Case& c : cases) {
        const std::string image = ReadFontFile(c.file);
        ASSERT_FALSE(image.empty()) << c.file;
        SetFont(image);
        for (char ch : letters) {
            const uint8_t code = uint8_t(ch);
            if (code == 0xC9 && std::string(c.file) != "term16.raf") continue;  // DejaVu's box corner is drawn taller
            const Shape want = SourceShape(c.source, c.pixels, code);
            ASSERT_GT(want.w, 0) << c.source << " code " << int(code);
            EXPECT_TRUE(DrawnShape(code) == want) << c.file << " code " << int(code);
        }
    }
    FontUnitInit();
}

}  // namespace
}  // namespace kemra
