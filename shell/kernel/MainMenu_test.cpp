/*
 * Checks the order of the entries, the choice by caption, and that restart and exit are left to
 * the event loop. The programs are registered with a start routine that only records its name, so
 * no window opens.
 */
#include "shell/kernel/MainMenu.h"

#include "platform/Cp866.h"
#include "shell/kernel/KernelTestSupport.h"

namespace kemra {
namespace {

using namespace platform::literals;
using testing::Calls;

using MainMenuTest = testing::Kernel;

void Started(PProg me) { Calls().push_back("start " + PStr(me->Name)); }

// FileDlg has no title and must be missing from the list. That leaves eight entries, with Notepad
// at index 2 and the screen saver at 5.
TEST_F(MainMenuTest, TheRegisteredProgramsWithATitleStandBetweenTheFixedItemsNewestFirst) {
    RegBuiltIn("Calc", "Калькулятор"_cp866.view(), "", Started);
    RegBuiltIn("FileDlg", "", "", Started);
    RegBuiltIn("Notepad", "Записник"_cp866.view(), "", Started);
    const std::vector<std::string> expected = {"Знiмок екрана"_cp866.str(),
                                               "-",
                                               "Записник"_cp866.str(),
                                               "Калькулятор"_cp866.str(),
                                               "-",
                                               "Заставка"_cp866.str(),
                                               "Перезавантажити"_cp866.str(),
                                               "Вийти"_cp866.str()};
    std::vector<std::string> captions;
    for (const TMainMenuEntry& e : MainMenuEntries()) captions.push_back(e.Separator ? "-" : e.Caption);
    EXPECT_EQ(captions, expected);
    const auto entries = MainMenuEntries();
    EXPECT_EQ(entries[0].Shortcut, "F9");
    // Two carriage returns split the hint into three lines.
    EXPECT_EQ(std::count(entries[0].Hint.begin(), entries[0].Hint.end(), '\r'), 2);
    EXPECT_TRUE(entries[2].Program);
    EXPECT_FALSE(entries[5].Program);
}

// The registry lists New before Old; the search goes on past New and ends with Old.
TEST_F(MainMenuTest, AProgramItemStartsTheOldestRegistrationOfItsTitle) {
    RegBuiltIn("Old", "Гра"_cp866.view(), "", Started);
    RegBuiltIn("New", "Гра"_cp866.view(), "", Started);
    MainMenuChoose("Гра"_cp866.str());
    EXPECT_EQ(Calls(), std::vector<std::string>{"start Old"});
}

TEST_F(MainMenuTest, TheRestartAndTheExitWaitForTheTopOfTheEventLoop) {
    for (const std::string& item : {"Перезавантажити"_cp866.str(), "Вийти"_cp866.str()}) {
        MainMenuChoose(item);
        EXPECT_TRUE(LoopRequestPending()) << item;
        // Drops the request, so the next item's check cannot pass on this one's and nothing is
        // left pending after the test.
        PostLoopRequest(nullptr);
    }
}

}  // namespace
}  // namespace kemra
