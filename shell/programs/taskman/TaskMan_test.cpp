#include "shell/programs/taskman/TaskMan.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Cp866.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/CtlTestSupport.h"
#include "shell/controls/ListBox.h"
#include "shell/programs/calc/Calc.h"

namespace kemra {
namespace {

using namespace platform::literals;

class TaskManTest : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        TaskManUnitInit();
        CalcUnitInit();
    }
    static PProg Start() {
        RunBuiltIn("TaskMan", "");
        return FindProg("TaskMan");
    }
    static TTaskManData& D(PProg Me) { return *static_cast<TTaskManData*>(Me->Data); }
    static std::string Row(PProg Me, int N, int Col) {
        return std::string(ListBox_CellText(ListBox_GetItem(D(Me).List, N), Col));
    }
    static int Rows(PProg Me, const std::string& name) {
        int n = 0;
        for (int i = 1; i <= ListBox_GetCount(D(Me).List); ++i) n += Row(Me, i, 1) == name;
        return n;
    }
    // The row chosen as the user would, with Home and Down.
    static void Choose(PProg Me, const std::string& name) {
        PCtl list = D(Me).List;
        list->OnKey(list, 0, 71);
        for (int i = 1; i < ListBox_FindItem(list, name); ++i) list->OnKey(list, 0, 80);
    }
    static void Click(PProg Me, PCtl Btn) { KindOf<TButtonData>(Btn).OnClick(Me, Btn); }
};

TEST(TaskManBar, OneStrokePerFourKilobytesRoundedAtLeastOneAtMost255) {
    EXPECT_EQ(MemBar(10000), "||");
    EXPECT_EQ(MemBar(100), "|");
    EXPECT_EQ(MemBar(0), "|");
    EXPECT_EQ(MemBar(6144), "||");
    EXPECT_EQ(MemBar(4000000).size(), 255u);
}

TEST_F(TaskManTest, ListsEveryProgramWithItsOrderKindAndMemory) {
    RunBuiltIn("Calc", "");
    PProg me = Start();
    ASSERT_NE(me, nullptr);
    // Newest first: the task manager, then the calculator; no row chosen, the buttons disabled.
    ASSERT_EQ(ListBox_GetCount(D(me).List), 2);
    EXPECT_EQ(Row(me, 1, 1), "TaskMan");
    EXPECT_EQ(Row(me, 2, 1), "Calc");
    PProg calc = FindProg("Calc");
    EXPECT_EQ(Row(me, 2, 2), "Z=" + std::to_string(calc->Z));
    EXPECT_EQ(ListBox_GetItem(D(me).List, 2)->Columns->Columns->Picture, D(me).AppPic);
    EXPECT_EQ(Row(me, 2, 4), GroupDigits(std::to_string(calc->MemUsed)));
    EXPECT_EQ(Row(me, 2, 5), MemBar(calc->MemUsed));
    EXPECT_EQ(ListBox_GetIndex(D(me).List), 0);
    EXPECT_EQ(D(me).CloseBtn->Enabled, 0);
    // Choosing a row enables them; the free memory shows after the timer's first call.
    Choose(me, "Calc");
    EXPECT_EQ(D(me).CloseBtn->Enabled, 1);
    for (int tick = 0; tick < 4; ++tick) {
        platform::bios::AdvanceTicks(1);
        RunTimers();
    }
    EXPECT_EQ(Label_GetText(D(me).MemValue), GroupDigits(std::to_string(platform::mem::MemAvail())));
}

TEST_F(TaskManTest, CopyStartsAnotherInstanceAndCloseActsOnTheFirstOfThatName) {
    RunBuiltIn("Calc", "");
    PProg me = Start();
    Choose(me, "Calc");
    Click(me, D(me).CopyBtn);
    EXPECT_EQ(Rows(me, "Calc"), 2);
    EXPECT_EQ(Row(me, ListBox_GetIndex(D(me).List), 1), "Calc");  // the choice stays on its name
    PProg first = FindProg("Calc");
    const uint32_t serial = first->Serial;
    Click(me, D(me).CloseBtn);
    EXPECT_FALSE(ProgAlive(first, serial));
    EXPECT_EQ(Rows(me, "Calc"), 1);
    // The menu's items act as the buttons, chosen by their captions.
    Choose(me, "Calc");
    PProg second = FindProg("Calc");
    for (TMenuItem* it = D(me).Menu->Items; it; it = it->Next)
        if (PStr(it->Caption) == "На переднiй план"_cp866.view()) it->OnClick(me, it);
    EXPECT_EQ(ActiveProg, second);
}

TEST_F(TaskManTest, ClosingTheChosenProgramLeavesNoRowAndTheButtonsThenDoNothing) {
    RunBuiltIn("Calc", "");
    PProg me = Start();
    Choose(me, "Calc");
    CloseProg(FindProg("Calc"));
    EXPECT_EQ(ListBox_GetIndex(D(me).List), 0);
    // Pressed anyway (the activation after the close has disabled them), they act on nothing.
    Click(me, D(me).CloseBtn);
    Click(me, D(me).FrontBtn);
    EXPECT_FALSE(Logged("Program not found"));
    // Closing the task manager from its own list leaves nothing of it behind.
    Choose(me, "TaskMan");
    const uint32_t serial = me->Serial;
    Click(me, D(me).CloseBtn);
    EXPECT_FALSE(ProgAlive(me, serial));
    EXPECT_EQ(FindProg("TaskMan"), nullptr);
}

}  // namespace
}  // namespace kemra
