/*
 * Feeds NickToFileName a table of nicks, each turned from UTF-8 into code page 866 first, the
 * encoding the function is given here.
 */
#include "shell/programs/friends/Friends.h"

#include <gtest/gtest.h>

#include "platform/Cp866.h"

namespace kemra {
namespace {

TEST(NickToFileName, KeepsLatinLettersDigitsAndDashesOfTheTransliteratedNickUpToEight) {
    struct Case {
        const char* nick;  // UTF-8
        const char* file;
    } const cases[] = {
        {"Оля", "OLYA"},
        {"Тарас", "TARAS"},
        {"Щасливчик", "SCHASLIV"},  // cut to eight
        {"max_2-b", "MAX_2-B"},
        {"..\\..\\kemra", "KEMRA"},  // no way out of the folder
        {"a/b:c*d?e.f", "ABCDEF"},
        {"", ""},
        {"...", ""},
        {"  ", ""},
    };
    // The nick printed on a failure tells which row broke; the remaining rows still run.
    for (const Case& c : cases) EXPECT_EQ(NickToFileName(platform::Utf8ToCp866(c.nick)), c.file) << c.nick;
}

}  // namespace
}  // namespace kemra
