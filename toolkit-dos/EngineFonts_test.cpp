/*
 * Checks the alias parser on text in memory, the alias lookup on real files in a temporary
 * directory, and the character map rule on a table of file names. The file test depends on its
 * order: it first looks up names with only the short-named file present, then adds the long-named
 * one.
 */
#include "toolkit-dos/EngineFonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(TkdosEngineFonts, AliasLines) {
    const char* text =
        "! comment\n"
        "\n"
        "fixed\t\t  -misc-fixed-medium\n"
        "sans helvR12\n"
        "mixed one\ttwo three\n"
        "lonely\n"
        "last lineend";
    struct Case {
        const char* alias;
        const char* want;  // nullptr: none
    };
    const Case cases[] = {
        {"fixed", "-misc-fixed-medium"},
        {"sans", "helvR12"},
        {"mixed one", "two three"},
        {"mixed", nullptr},  // a tab separates before any blank
        {"lonely", nullptr},
        {"Fixed", nullptr},
        {"! comment", nullptr},
        {"last", "lineend"},
    };
    for (const Case& c : cases) {
        auto got = tkdos::font_alias_in(text, c.alias);
        // The two outcomes are checked apart, so a missing alias cannot pass as an empty font
        // name.
        if (c.want) EXPECT_EQ(got.value_or("(none)"), c.want) << c.alias;
        else EXPECT_FALSE(got.has_value()) << c.alias;
    }
}

TEST(TkdosEngineFonts, AliasFileAndItsShortName) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("tkdos_fonts_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "fonts.ali") << "a short\r\nz last";  // the last line has no line end
    EXPECT_EQ(tkdos::find_font_alias(dir.string(), "a").value_or(""), "short");
    EXPECT_EQ(tkdos::find_font_alias(dir.string(), "z").value_or(""), "last");
    // Both files now exist, so "a" must no longer be found although fonts.ali still holds it.
    std::ofstream(dir / "fonts.alias") << "b long\n";
    EXPECT_FALSE(tkdos::find_font_alias(dir.string(), "a").has_value());  // only fonts.alias is read
    EXPECT_EQ(tkdos::find_font_alias(dir.string(), "b").value_or(""), "long");
    EXPECT_FALSE(tkdos::find_font_alias((dir / "none").string(), "a").has_value());
    fs::remove_all(dir);
}

TEST(TkdosEngineFonts, SecondCharmapOnlyForTermcsFamily) {
    struct Case {
        const char* file;
        bool loaded;
        int maps;
        bool want;
    };
    // "termcs.ttf" is one character too short and "termcs12.ttf" one too long between family and
    // extension. The family part is compared with its case, the extension without it, and
    // "xtermcs8.ttf" passes because only the end of the name counts.
    const Case cases[] = {
        {"fonts/truetype/termcs8.TTF", true, 2, true},
        {"termcsX.ttf", true, 3, true},
        {"termcs.ttf", true, 2, false},
        {"termcs12.ttf", true, 2, false},
        {"TERMCS8.ttf", true, 2, false},
        {"termcs8.ttf", true, 1, false},
        {"termcs8.ttf", false, 2, false},
        {"xtermcs8.ttf", true, 2, true},
    };
    for (const Case& c : cases) EXPECT_EQ(tkdos::wants_second_charmap(c.file, c.loaded, c.maps), c.want) << c.file;
}
