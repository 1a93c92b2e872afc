#include "shell/kernel/Kernel.h"

#include "shell/kernel/KernelTestSupport.h"

namespace kemra {
namespace {

using AutoexecTest = testing::Kernel;

// The stacking, bottom first, with minimised programs marked and dialogs (programs with a parent)
// left out: started in this order, the same stacking comes back.
TEST_F(AutoexecTest, TheOpenProgramsAreWrittenBottomFirstWithoutTheirDialogs) {
    RegBuiltIn("Plain", "", "", testing::PlainInit);
    RunBuiltIn("Plain", "first");
    RunBuiltIn("Plain", "second");
    RunBuiltIn("Plain", "third");
    PProg third = ProgList, second = third->Next, first = second->Next;
    RunChild(first, "Plain", "dialog");
    ASSERT_NE(first->Child, nullptr);
    MinimizeWindow(second);
    ActivateWindow(first, false);
    EXPECT_EQ(AutoexecText(),
              "Plain\r\nsecond\r\nMin\r\n\r\n"
              "Plain\r\nthird\r\nNormal\r\n\r\n"
              "Plain\r\nfirst\r\nNormal\r\n\r\n");
}

}  // namespace
}  // namespace kemra
