// The fonts the build generates: each loads and draws every letter it has, Ukrainian ones included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace
}  // namespace kemra
