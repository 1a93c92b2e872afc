/*
 * Follows the layouts from files to typed text: numbering and limit, translation by key, and a
 * script's type command, which has to find the key for each character. The last two tests read the
 * real UA.KBD from the folder named in KEMRA_RUN_TREE.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Bios.h"
#include "platform/Cp866.h"
#include "platform/Script.h"
#include "shell/kernel/EventLoop.h"
#include "shell/kernel/KernelTestSupport.h"

namespace kemra {
namespace {

using namespace platform::literals;

class Layouts : public testing::Kernel {
protected:
    // The 96 bytes of a layout that changes nothing, also the shortest content AddKeybLayout
    // accepts.
    static std::string Identity() {
        std::string t(96, ' ');
        for (int i = 0; i < 96; ++i) t[std::size_t(i)] = char(32 + i);
        return t;
    }
};

// Sorted by upper-case name the files run BY, DE, FR, RU, UA, XX. The first four fill tables 1 to
// 4, so UA is turned away by the count, whatever order the files were written in.
TEST_F(Layouts, AtMostFourFilesAreLoadedInNameOrder) {
    std::string t = Identity();
    for (const char* name : {"UA.kbd", "RU.KBD", "BY.kbd", "DE.kbd", "FR.kbd"}) {
        t[0] = name[0];  // the blank types the first letter of the layout's name
        drive.write(name, t);
    }
    drive.write("XX.kbd", "short");  // not a layout: refused
    LoadKeybLayouts();
    EXPECT_EQ(LayoutCount, 4);
    EXPECT_EQ(CurLayout, 0);
    EXPECT_EQ(KeybLayouts[0].Name, "EN");
    EXPECT_EQ(KeybLayouts[1].Name, "BY");
    EXPECT_EQ(KeybLayouts[4].Name, "RU");
    EXPECT_TRUE(Logged("SYSTEM Kernel: LoadKeybLayouts - Layout N 1 loaded: BY.kbd"));
    EXPECT_TRUE(Logged("Only 4 layouts can be loaded, ignoring: UA.kbd"));
    CurLayout = 2;
    // Table 2 is DE, whose first byte, the one for code 32, was set to 'D' above.
    EXPECT_EQ(TranslateKey(' '), 'D');
    EXPECT_EQ(TranslateKey(char(200)), char(200));  // outside 32..127: itself
    EXPECT_EQ(TranslateKey(0), 0);
    CurLayout = 0;
    EXPECT_EQ(TranslateKey(' '), ' ');
}

TEST_F(Layouts, TheUkrainianLayoutTypesTheLettersOfCodePage866) {
    const std::string file = std::string(std::getenv("KEMRA_RUN_TREE")) + "/UA.KBD";
    std::string bytes = testing::ReadFileBytes(file);
    ASSERT_EQ(bytes.size(), 96u);
    ASSERT_TRUE(AddKeybLayout("UA", bytes));
    // Adding a layout does not select it; the new one has the number LayoutCount.
    CurLayout = LayoutCount;
    struct Case {
        char key;
        std::string typed;
    } cases[] = {
        {'q', "й"_cp866.str()},
        {'Q', "Й"_cp866.str()},
        {']', "ї"_cp866.str()},
        {'}', "Ї"_cp866.str()},
        {'\'', "є"_cp866.str()},
        {'"', "Є"_cp866.str()},
        {'s', "i"},
        {'S', "I"},
        {'.', "ю"_cp866.str()},
        {'#', "№"_cp866.str()},
        {'1', "1"},
        {' ', " "},
    };
    for (const Case& c : cases) EXPECT_EQ(std::string(1, TranslateKey(c.key)), c.typed) << c.key;
}

TEST_F(Layouts, AScriptTypesUkrainianTextAsTheLayoutWould) {
    ASSERT_TRUE(AddKeybLayout("UA", testing::ReadFileBytes(std::string(std::getenv("KEMRA_RUN_TREE")) + "/UA.KBD")));
    // The key handler is a lambda without captures, so it can reach only a static string; the
    // clear drops what an earlier run in the same process left.
    static std::string typed;
    typed.clear();
    RegBuiltIn("P", "", "", [](PProg me) {
        testing::PlainInit(me);
        me->OnKey = [](PProg, char k, char) {
            typed += k;
            return true;
        };
    });
    RunBuiltIn("P", "");
    // Makes the script's layout command known, which must happen before the text using it is
    // loaded.
    RegisterKernelScriptCommands();
    // With UA chosen the letters come from their keys (Latin ones, which no key gives, and ё by
    // their codes); with no layout, ASCII from its keys and Cyrillic by its codes.
    std::string error;
    ASSERT_TRUE(platform::script::LoadText(
        "layout 1\ntype Привіт, Світе! №5 ЇжЄ ёx\ntick 1\nlayout 0\ntype Жук q\ntick 1\n", error, "t.txt"))
        << error;
    ASSERT_TRUE(platform::script::Start(error)) << error;
    // The limit of 200 passes ends the test even if the script never finishes.
    for (int pass = 0; pass < 200 && EventLoopPass(); ++pass) {}
    EXPECT_TRUE(platform::script::RunError().empty()) << platform::script::RunError();
    // The Ukrainian і of the script arrives as a Latin i, since code page 866 lacks that letter.
    // The texts of the two type commands join with nothing between them.
    EXPECT_EQ(typed, "Привiт, Свiте! №5 ЇжЄ ёxЖук q"_cp866.str());

    // A character code page 866 lacks stops the script before it runs.
    platform::script::Reset();
    EXPECT_FALSE(platform::script::LoadText("type Ґанок\n", error, "t.txt"));
    EXPECT_EQ(error, "t.txt:1: type: code page 866 has no 'Ґ'");
}

}  // namespace
}  // namespace kemra
