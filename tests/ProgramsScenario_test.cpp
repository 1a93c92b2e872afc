// The calculator, the about box, the task manager and the help viewer as a user meets them: reached
// from the main menu and by F1, typed into and clicked, read back from the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Cp866.h"
#include "tests/ShellShots.h"

using kemra::testing::Find;
using kemra::testing::Indexed;
using kemra::testing::Px;
using kemra::testing::ReadBmp8;
using kemra::testing::Region;
using kemra::testing::ShellRun;

namespace {

class Programs : public ::testing::Test {
protected:
    ShellRun shell;
    kemra::PcxPicture Shot(int n) const { return kemra::testing::ShotNumber(shell, n); }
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

// ---- The help viewer ----------------------------------------------------------------------------

// The help window as the run tree's winpos.dat places it: (64, 34), 512 x 436; its page lies in
// about (70, 90) - (555, 465).
std::vector<int> HelpWindow(const kemra::PcxPicture& p) { return Region(p, 64, 34, 575, 469); }

// Where the page last drew a text (the debug log traces each text it draws), or (-1, -1).
std::pair<int, int> DrawnAt(const std::string& log, const std::string& utf8) {
    const std::size_t at = log.rfind("DrawPage:Text - \"" + platform::Utf8ToCp866(utf8, 'i') + "\"");
    int x = -1, y = -1;
    if (at != std::string::npos) std::sscanf(log.c_str() + log.find("X = ", at), "X = %d, Y = %d", &x, &y);
    return {x, y};
}

class Help : public Programs {
protected:
    // The topic Help showed when the shell was left: autoexec.dat keeps each program's parameter.
    std::string TopicAtExit() const {
        const std::string a = shell.read("autoexec.dat");
        const std::size_t at = a.find("Help\r\n");
        if (at == std::string::npos) return "(no help window)";
        return a.substr(at + 6, a.find("\r\n", at + 6) - at - 6);
    }
    // A fresh session: nothing of the last run comes back.
    void Forget() const {
        for (const char* f : {"autoexec.dat", "shot0001.pcx", "shot0002.pcx", "shot0003.pcx", "shot0004.pcx"})
            std::filesystem::remove(shell.dir / f);
    }
    // Shots show the pointer: it rests right of the help window for them.
    const std::string shot = "move 610 300\ntick 1\nkey F9\ntick 2\n";
};

TEST_F(Help, TheMainMenuOpensTheContentsAndF1InTheNotepadItsPage) {
    ASSERT_EQ(shell.run(FromMainMenu("i_help.bmp") + shot + "exit\n"), 1) << shell.stderrText;
    EXPECT_EQ(TopicAtExit(), "Kemra");
    const auto contents = HelpWindow(Shot(1));
    EXPECT_GE(DrawnAt(shell.read("kemra.log"), "Файл-менеджер").first, 0) << "the contents list the programs";

    Forget();
    ASSERT_EQ(shell.run("tick 20\nrun Notepad\ntick 20\nkey F1\ntick 20\n" + shot + "exit\n"), 1) << shell.stderrText;
    EXPECT_EQ(TopicAtExit(), "Notepad");
    const auto f1 = HelpWindow(Shot(1));
    EXPECT_NE(f1, contents);
    // The same window as the help opened on that topic by name.
    Forget();
    ASSERT_EQ(shell.run("tick 20\nrun Help Notepad\ntick 20\n" + shot + "exit\n"), 1) << shell.stderrText;
    EXPECT_TRUE(HelpWindow(Shot(1)) == f1);
}

TEST_F(Help, ALinkIsFollowedAndBackspaceReturns) {
    const std::string start = "tick 20\nrun Help Notepad\ntick 20\n" + shot;
    ASSERT_EQ(shell.run(start + "exit\n"), 1) << shell.stderrText;
    const auto [x, y] = DrawnAt(shell.read("kemra.log"), "вибір файла");
    ASSERT_GE(x, 0) << "the notepad's page links to the file dialog's";
    Forget();
    ASSERT_EQ(shell.run("tick 20\nrun Help FileDlg\ntick 20\n" + shot + "exit\n"), 1) << shell.stderrText;
    const auto fileDlgPage = HelpWindow(Shot(1));

    Forget();
    const std::string click = "click " + std::to_string(x + 10) + " " + std::to_string(y + 6) + "\ntick 10\n";
    ASSERT_EQ(shell.run(start + click + shot + "key Backspace\ntick 10\n" + shot + "key Backspace\ntick 10\n" + shot +
                        "exit\n"),
              1)
        << shell.stderrText;
    const auto before = HelpWindow(Shot(1)), followed = HelpWindow(Shot(2)), back = HelpWindow(Shot(3));
    EXPECT_TRUE(followed == fileDlgPage) << "the link shows the file dialog's page";
    EXPECT_TRUE(back == before) << "Backspace shows the notepad's page again";
    EXPECT_TRUE(HelpWindow(Shot(4)) == before) << "with nothing before it, Backspace stays";
    EXPECT_EQ(TopicAtExit(), "Notepad");
}

TEST_F(Help, ALinkToAMissingPageOrOutOfTheFolderStaysAndSaysSo) {
    std::ofstream(shell.dir / "help" / "Test.htm", std::ios::binary)
        << "<body><a href=gone.htm>Gone</a><br><br><a href=..\\kemra.htm>Up</a>";
    ASSERT_EQ(shell.run("tick 20\nrun Help Test\ntick 20\nexit\n"), 1) << shell.stderrText;
    const std::string log = shell.read("kemra.log");
    const auto gone = DrawnAt(log, "Gone"), up = DrawnAt(log, "Up");
    ASSERT_GE(gone.first, 0);
    ASSERT_GE(up.first, 0);
    Forget();
    auto at = [](std::pair<int, int> p) {
        return "click " + std::to_string(p.first + 6) + " " + std::to_string(p.second + 6) + "\ntick 10\n";
    };
    ASSERT_EQ(shell.run("tick 20\nrun Help Test\ntick 20\n" + shot + at(gone) + shot + at(up) + "exit\n"), 1)
        << shell.stderrText;
    EXPECT_EQ(TopicAtExit(), "Test");
    const std::string after = shell.read("kemra.log");
    EXPECT_NE(after.find("No help page for the link: GONE.HTM"), std::string::npos);
    EXPECT_NE(after.find("No help page for the link: ..\\KEMRA.HTM"), std::string::npos);
    // The page stays; the topic line above it says where the link led.
    EXPECT_TRUE(Region(Shot(1), 64, 90, 575, 469) == Region(Shot(2), 64, 90, 575, 469));
    EXPECT_FALSE(Region(Shot(1), 64, 34, 575, 89) == Region(Shot(2), 64, 34, 575, 89));
}

TEST_F(Help, ThePageScrollsWithTheKeysAndTheWheel) {
    const std::string down3 = "key Down\nkey Down\nkey Down\ntick 2\n";
    ASSERT_EQ(shell.run("tick 20\nrun Help\ntick 20\n" + shot + down3 + shot + "key Home\ntick 2\nwheel 1\ntick 2\n" +
                        shot + "key End\ntick 2\n" + shot + "key Home\ntick 2\n" + shot + "exit\n"),
              1)
        << shell.stderrText;
    const auto top = Shot(1), down = Shot(2), wheel = Shot(3), end = Shot(4), home = Shot(5);
    // Three steps of 10 pixels: what was 30 pixels lower is now here (the lines wholly in view).
    EXPECT_TRUE(Region(down, 80, 150, 540, 350) == Region(top, 80, 180, 540, 380));
    EXPECT_FALSE(Region(down, 80, 150, 540, 350) == Region(top, 80, 150, 540, 350));
    EXPECT_TRUE(HelpWindow(wheel) == HelpWindow(down)) << "one wheel step is three lines of 10 pixels";
    EXPECT_FALSE(HelpWindow(end) == HelpWindow(down));
    // Home is the top again; the bar's thumb, drawn first over the window's ground and later over
    // its track, differs only in the two corner pixels of the column left of the bar.
    EXPECT_TRUE(Region(home, 64, 34, 562, 469) == Region(top, 64, 34, 562, 469));
    EXPECT_TRUE(Region(home, 564, 34, 575, 469) == Region(top, 564, 34, 575, 469));
}

// ---- The brick game ----------------------------------------------------------------------------

// The window at (100, 100): its play box starts at (104, 124), 451 x 295 pixels.
constexpr int kBoxX = 104, kBoxY = 124, kBoxW = 451, kBoxH = 295;
int CountInBox(const kemra::PcxPicture& p, int lo, int hi) {
    int n = 0;
    for (int y = kBoxY; y <= kBoxY + kBoxH; ++y)
        for (int x = kBoxX; x <= kBoxX + kBoxW; ++x) n += Px(p, x, y) >= lo && Px(p, x, y) <= hi;
    return n;
}
// The bat's left edge in the box, -1 when no bat is drawn.
int BatX(const kemra::PcxPicture& p) {
    for (int x = kBoxX; x <= kBoxX + kBoxW; ++x)
        if (Px(p, x, kBoxY + kBoxH - 5) == 15) return x - kBoxX;
    return -1;
}

TEST_F(Programs, TheBrickGameIsPlayedFromTheMainMenuToALostBall) {
    Place("Arkanoid\r\n100 100\r\n457 322\r\n\r\n");
    const std::string shot = "key F9\ntick 1\n";
    const std::string script = FromMainMenu("i_arka.bmp") + shot +                          // 1: waiting for a key
                               "key Space\ntick 1\n" + shot +                               // 2: a new wall
                               "hold LShift\ntick 3\nhold\n" + shot +                       // 3: the bat to the left
                               "hold RShift\ntick 2\nhold\n" + shot +                       // 4: and back to the right
                               "tick 15\n" + shot +                                         // 5: a brick broken
                               "hold LShift\ntick 30\nhold\ntick 300\n" + shot + "exit\n";  // 6: the ball lost
    ASSERT_EQ(shell.run(script), 1) << shell.stderrText;
    const auto waiting = Shot(1), wall = Shot(2), left = Shot(3), right = Shot(4), hit = Shot(5), lost = Shot(6);
    EXPECT_EQ(CountInBox(waiting, 9, 9), 0);
    EXPECT_EQ(BatX(waiting), -1);
    const int bricks = CountInBox(wall, 9, 9);
    EXPECT_GT(bricks, 20 * 28 * 13);               // about a third of the 150 cells
    EXPECT_NEAR(BatX(wall), (kBoxW - 60) / 2, 2);  // in the middle
    EXPECT_LT(BatX(left), BatX(wall) - 20);
    EXPECT_GT(BatX(right), BatX(left) + 10);
    // The ball broke at least one brick and is still in play.
    EXPECT_LT(CountInBox(hit, 9, 9), bricks);
    EXPECT_GT(BatX(hit), 0);
    EXPECT_GT(CountInBox(hit, 200, 223), 0);
    // Lost: the field is empty again, and the label says so (not the first invitation).
    EXPECT_EQ(CountInBox(lost, 9, 9), 0);
    EXPECT_EQ(BatX(lost), -1);
    const int labelY = kBoxY + kBoxH + 9;
    EXPECT_NE(Region(lost, kBoxX, labelY, kBoxX + kBoxW, labelY + 6),
              Region(waiting, kBoxX, labelY, kBoxX + kBoxW, labelY + 6));
    // The ball never showed outside the box.
    for (const auto* p : {&wall, &left, &right, &hit})
        EXPECT_EQ(CountInBox(*p, 200, 223), 21) << "the whole ball, inside the box";
}

// ---- Every program -----------------------------------------------------------------------------

// Each program, started on its own and closed by the shell's exit, gives back all the heap it took:
// the kernel's close check logs "Used memory = ..." when it does not (a hint set over the blank one
// a control starts with leaked its byte on every start). The task manager is left out: it rebuilds
// its list when it is shown, so it frees more than it had after its first paint.
TEST(EveryProgram, GivesBackTheMemoryItTook) {
    for (const char* name :
         {"ViewPic",  "Friends",  "Calc",     "Arkanoid", "Notepad",  "AboutApp", "WavePlay", "Settings",
          "MouSetup", "KeySetup", "BarSetup", "TimSetup", "PrnSetup", "PrnSpool", "Help",     "FileDlg",
          "FPropDlg", "Filer",    "Navi",     "ScrSetup", "AppWiz",   "Tanks"}) {
        ShellRun shell;
        ASSERT_EQ(shell.run("tick 20\nrun " + std::string(name) + "\ntick 30\nexit\n"), 1) << name << shell.stderrText;
        const std::string log = shell.read("kemra.log");
        EXPECT_NE(log.find("Terminating program: " + std::string(name)), std::string::npos) << name;
        EXPECT_EQ(log.find("CloseProg - Used memory"), std::string::npos) << name;
    }
}

}  // namespace
