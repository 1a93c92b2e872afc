#include "shell/programs/calc/Calc.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/controls/Buttons.h"
#include "shell/controls/CtlTestSupport.h"

namespace kemra {
namespace {

class CalcTest : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        CalcUnitInit();
    }
    static PProg Start() {
        RunBuiltIn("Calc", "");
        return FindProg("Calc");
    }
    // Types the keys into the calculator and answers what its display shows.
    static std::string Keys(PProg Me, const std::string& keys) {
        for (char k : keys) EXPECT_TRUE(Me->OnKey(Me, k, 0)) << k;
        return Label_GetText(static_cast<TCalcData*>(Me->Data)->Display);
    }
};

TEST_F(CalcTest, KeySequencesGiveTheirResults) {
    struct Case {
        const char* keys;
        const char* shows;
    };
    const Case cases[] = {
        {"2+3*", "5"},  // left to right: the pending "+" is done first
        {"2+3*4=", "20"},
        {"1/0=", "Error"},
        {"1/0=+1=", "1"},  // "Error" reads as 0
        {"0*5=", "0"},     // only a division refuses a zero operand
        {"5-0=", "5"},
        {"0+0=", "0"},
        {"007", "7"},
        {"1+2=.5", "0.5"},
        {"1.2.3", "1.23"},
        {"2+3==", "5"},  // the second "=" has nothing pending
        {"1/3=", "0.3333333333"},
        {"2.5*2=", "5"},
        {"1-3=", "-2"},
        {"7+2C", "0"},
        {"c4", "4"},
        {"99999999999*99999999999=", "Error"},                 // the result does not fit the display
        {"123456789012345678901234", "12345678901234567890"},  // an entry stops at the display's width
    };
    for (const Case& c : cases) {
        PProg me = Start();
        ASSERT_NE(me, nullptr);
        EXPECT_EQ(Keys(me, c.keys), c.shows) << c.keys;
        CloseProg(me);
    }
}

TEST_F(CalcTest, FunctionsWorkOnTheDisplayInRadiansAndKeepThePendingOperator) {
    PProg me = Start();
    ASSERT_NE(me, nullptr);
    TCalcData& d = *static_cast<TCalcData*>(me->Data);
    Keys(me, "1.5707963");
    PressCtl(me, d.TgBtn);
    EXPECT_EQ(Label_GetText(d.Display), "Error");  // |cos| below 0.000001
    Keys(me, "c0");
    PressCtl(me, d.SinBtn);
    EXPECT_EQ(Label_GetText(d.Display), "0");
    PressCtl(me, d.CosBtn);
    EXPECT_EQ(Label_GetText(d.Display), "1");
    // 2 + cos 0 = 3: the function leaves the "+" waiting.
    Keys(me, "c2+0");
    PressCtl(me, d.CosBtn);
    EXPECT_EQ(Keys(me, "="), "3");
    // Other keys are not the calculator's; Enter presses "=" and Esc "C".
    EXPECT_FALSE(me->OnKey(me, 'x', 0));
    EXPECT_EQ(me->DefCtl, d.EqualBtn);
    EXPECT_EQ(me->CancelCtl, d.ClearBtn);
}

TEST(CalcFormatTest, FixedWithTenDecimalsTrimmed) {
    EXPECT_EQ(CalcFormat(2.5), "2.5");
    EXPECT_EQ(CalcFormat(3), "3");
    EXPECT_EQ(CalcFormat(-0.25), "-0.25");
    EXPECT_EQ(CalcFormat(1e-12), "0");
    EXPECT_EQ(CalcFormat(-1e-12), "0");
    EXPECT_EQ(CalcFormat(1.0 / 0.0), "Error");
    EXPECT_EQ(CalcValue("Error"), 0);
    EXPECT_EQ(CalcValue("0."), 0);
    EXPECT_EQ(CalcValue("-2.5"), -2.5);
}

}  // namespace
}  // namespace kemra
