// The calculator, the about box and the task manager as a user meets them: reached from the main
// menu, typed into and clicked, read back from the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/ShellShots.h"

using kemra::testing::Find;
using kemra::testing::Indexed;
using kemra::testing::Px;
using kemra::testing::ReadBmp8;
using kemra::testing::ShellRun;

namespace {

// A region of a shot as its palette indices, row by row.
std::vector<int> Region(const kemra::PcxPicture& p, int x1, int y1, int x2, int y2) {
    std::vector<int> v;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) v.push_back(Px(p, x, y));
    return v;
}

class Programs : public ::testing::Test {
protected:
    ShellRun shell;
    kemra::PcxPicture Shot(int n) const {
        char name[16];
        std::snprintf(name, sizeof name, "shot%04d.pcx", n);
        return kemra::testing::ShotOf(shell, name);
    }
    void Place(const std::string& winpos) const { std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << winpos; }
    Indexed Picture(const std::string& name) const { return ReadBmp8(shell.read("pic/" + name)); }
    std::string FromMainMenu(const std::string& icon) { return kemra::testing::FromMainMenu(shell, icon); }
};

// ---- The calculator ----------------------------------------------------------------------------

// The window at (200, 100): its client starts at (201, 121).
constexpr int kCX = 201, kCY = 121;
// A button's middle by its grid place (column 0..4, row 0..3 below the clear button's row).
std::string Button(int col, int row) {
    static constexpr int x[] = {24, 54, 84, 114, 154};
    return "click " + std::to_string(kCX + x[col]) + " " + std::to_string(kCY + 77 + row * 30) + "\ntick 4\n";
}
const std::string kClear = "click " + std::to_string(kCX + 38) + " " + std::to_string(kCY + 50) + "\ntick 4\n";
std::vector<int> Display(const kemra::PcxPicture& p) { return Region(p, kCX + 13, kCY + 11, kCX + 174, kCY + 29); }

TEST_F(Programs, TheCalculatorComputesTypedAndClickedSequences) {
    Place("Calc\r\n200 100\r\n187 190\r\n\r\n");
    const std::string shot = "tick 30\nkey F9\ntick 2\n";
    // Each worked case is shown beside the same number typed in: the two displays are alike.
    const std::string script =
        FromMainMenu("i_calc.bmp") + "key F9\ntick 2\n" +                            // 1: "0"
        "type 2+3*4=\n" + shot + "type C20\n" + shot +                               // 2, 3
        kClear + Button(0, 2) + Button(3, 3) + Button(2, 2) + Button(2, 3) + shot +  // 4: 1 / 3 =
        "type C.3333333333\n" + shot +                                               // 5
        "type C1/0=\n" + shot +                                                      // 6: Error
        kClear + Button(0, 2) + Button(0, 3) + Button(1, 1) + Button(0, 0) + Button(1, 3) + Button(0, 0) +
        Button(2, 0) + Button(2, 1) + Button(2, 2) + Button(4, 2) + shot +  // 7: Tg 1.5707963
        "type +1=\n" + shot +                                               // 8: Error + 1 = 1
        "type C1\n" + shot +                                                // 9
        "key Esc\n" + shot + "exit\n";                                      // 10: "0"
    ASSERT_EQ(shell.run(script), 1) << shell.stderrText;
    const auto zero = Display(Shot(1));
    EXPECT_EQ(Display(Shot(2)), Display(Shot(3)));  // 2 + 3 * 4 = 20, left to right
    EXPECT_NE(Display(Shot(2)), zero);
    EXPECT_EQ(Display(Shot(4)), Display(Shot(5)));  // 1 / 3 = 0.3333333333
    EXPECT_NE(Display(Shot(4)), Display(Shot(2)));
    EXPECT_EQ(Display(Shot(6)), Display(Shot(7)));  // both "Error"
    EXPECT_NE(Display(Shot(6)), zero);
    EXPECT_NE(Display(Shot(6)), Display(Shot(4)));
    EXPECT_EQ(Display(Shot(8)), Display(Shot(9)));  // "Error" counts as 0
    EXPECT_EQ(Display(Shot(10)), zero);             // Esc clears
}

// ---- The about box -----------------------------------------------------------------------------

TEST_F(Programs, TheAboutBoxShowsTheLogoAndClosesByEnterOrEsc) {
    const std::string open = FromMainMenu("i_kemra.bmp");
    ASSERT_EQ(shell.run(open + "key F9\ntick 2\nkey Enter\ntick 10\nkey F9\ntick 2\n" +
                        open.substr(open.find("click")) + "key F9\ntick 2\nkey Esc\ntick 10\nkey F9\ntick 2\nexit\n"),
              1)
        << shell.stderrText;
    const Indexed logo = Picture("biglogo.bmp");
    EXPECT_GE(Find(Shot(1), logo).first, 0);
    EXPECT_EQ(Find(Shot(2), logo).first, -1);  // Enter closed it
    EXPECT_GE(Find(Shot(3), logo).first, 0);
    EXPECT_EQ(Find(Shot(4), logo).first, -1);  // and Esc
    EXPECT_EQ(kemra::testing::CountOf(shell.read("kemra.log"), "Starting built-in program: AboutApp"), 2);
}

// ---- The task manager --------------------------------------------------------------------------

// The task manager at (330, 60), its client from (334, 81); the calculator at (40, 60) and the sample
// window at (40, 300) beside it.
constexpr int kTX = 334, kTY = 81, kActiveTitle = 18, kDesktop = 1;
std::string At(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\ntick 6\n"; }

TEST_F(Programs, TheTaskManagerListsActivatesAndClosesProgramsAndShowsFreeMemory) {
    Place("TaskMan\r\n330 60\r\n300 250\r\n\r\nCalc\r\n40 60\r\n187 190\r\n\r\nSample\r\n40 300\r\n260 120\r\n\r\n");
    const std::string start =
        "tick 20\nrun Calc\ntick 10\nrun Sample one\ntick 10\n" + FromMainMenu("i_tskman.bmp").substr(8);
    // A first run finds the rows: the newest program first.
    ASSERT_EQ(shell.run(start + "key F9\ntick 2\nexit\n"), 1) << shell.stderrText;
    const auto list = Shot(1);
    const auto tm = Find(list, Picture("i_tskman.bmp"), 337), sample = Find(list, Picture("i_sampl.bmp"), 337),
               calc = Find(list, Picture("i_calc.bmp"), 337);
    ASSERT_GT(tm.second, kTY + 48);
    EXPECT_EQ(sample.second, tm.second + 18);
    EXPECT_EQ(calc.second, tm.second + 36);
    std::filesystem::remove(shell.dir / "shot0001.pcx");
    std::filesystem::remove(shell.dir / "autoexec.dat");

    const std::string close = At(kTX + 30, kTY + 20), front = At(kTX + 140, kTY + 20);
    ASSERT_EQ(
        shell.run(start + "key F9\ntick 2\n" + At(420, calc.second + 8) + front + "key F9\ntick 2\n" +
                  At(420, sample.second + 8) + close + "tick 10\nkey F9\ntick 2\n" + close + "key F9\ntick 2\nexit\n"),
        1)
        << shell.stderrText;
    const auto before = Shot(1), fronted = Shot(2), closed = Shot(3), again = Shot(4);
    // The free memory shows in its box, and grows when a program closes.
    const auto mem = [](const kemra::PcxPicture& p) {
        return Region(p, kTX + 110, kTY + 250 - 22, kTX + 290, kTY + 250 - 10);
    };
    EXPECT_EQ(Px(before, 540, 63), kActiveTitle);
    EXPECT_NE(mem(before), mem(closed));
    // Front brought the calculator forward and made it the active window.
    EXPECT_EQ(Px(fronted, 180, 63), kActiveTitle);
    EXPECT_NE(Px(fronted, 540, 63), kActiveTitle);
    // Close took the sample window away and its row with it.
    EXPECT_EQ(Px(closed, 45, 310), kDesktop);
    EXPECT_EQ(Find(closed, Picture("i_sampl.bmp"), 337).first, -1);
    EXPECT_GE(Find(closed, Picture("i_calc.bmp"), 337).first, 0);
    // No row is chosen any more: Close again does nothing.
    EXPECT_TRUE(Region(again, 0, 30, 639, 479) == Region(closed, 0, 30, 639, 479));  // below the bar's clock
    const std::string log = shell.read("kemra.log");
    EXPECT_EQ(kemra::testing::CountOf(log, "Terminating program: Sample"), 1);
    EXPECT_EQ(kemra::testing::CountOf(log, "Program not found"), 0);
}

}  // namespace
