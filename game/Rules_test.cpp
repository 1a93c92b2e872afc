/*
 * Checks the scoring function from a table, then plays whole games through a fake view that
 * records what the rules show. The fixture queues numbers for the secret, Start feeds them to
 * new_game, and Row picks and places four colours as a player would. The rules run synchronously,
 * so the fourth peg of a row can score it, ask the question and begin a new game before place_peg
 * returns. Scripted answers and rolls must therefore be queued before that peg is placed.
 */
#include "game/Rules.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

using namespace tarnix;

namespace {

// In the first case the red in column 0 is black; the code then has red, blue and green left
// against blue, red and yellow, which gives two whites. In the third, three blues meet one blue
// and one green meets three greens, so only two whites result.
TEST(TarnixScore, BlackFirstThenEachColourOnce) {
    struct Case {
        Code code, guess;
        Score want;
    };
    const Case cases[] = {
        {{kRed, kRed, kBlue, kGreen}, {kRed, kBlue, kRed, kYellow}, {1, 2}},
        {{kRed, kRed, kRed, kRed}, {kRed, kGreen, kGreen, kGreen}, {1, 0}},
        {{kGreen, kBlue, kBlue, kBlue}, {kBlue, kGreen, kGreen, kGreen}, {0, 2}},
        {{kRed, kGreen, kBlue, kYellow}, {kRed, kGreen, kBlue, kYellow}, {4, 0}},
        {{kRed, kGreen, kBlue, kYellow}, {kYellow, kBlue, kGreen, kRed}, {0, 4}},
        {{kCyan, kCyan, kMagenta, kMagenta}, {kMagenta, kMagenta, kCyan, kCyan}, {0, 4}},
        {{kRed, kGreen, kBlue, kYellow}, {kCyan, kCyan, kMagenta, kMagenta}, {0, 0}},
        {{kRed, kRed, kGreen, kGreen}, {kRed, kGreen, kRed, kGreen}, {2, 2}},
        {{kBlue, kRed, kRed, kRed}, {kRed, kBlue, kBlue, kBlue}, {0, 2}},
        {{kYellow, kYellow, kYellow, kGreen}, {kGreen, kYellow, kYellow, kYellow}, {2, 2}},
    };
    for (const Case& c : cases) {
        Score s = score(c.code, c.guess);
        EXPECT_EQ(s.black, c.want.black);
        EXPECT_EQ(s.white, c.want.white);
    }
}

// Records what the rules show; answers the end-of-game question from a script.
struct FakeView : GameView {
    // -2 is neither a colour nor the -1 of an empty hole, so a hole that was never drawn cannot
    // pass for an emptied one.
    std::vector<int> holes = std::vector<int>(kHoles, -2);
    std::vector<PegMark> pegs = std::vector<PegMark>(kHoles, PegMark::Empty);
    std::vector<bool> arrows = std::vector<bool>(kRows, false);
    bool secret_shown = false;
    int palette_changes = 0, beeps = 0, quits = 0, reveals = 0;
    std::vector<std::string> questions;
    std::deque<bool> answers;

    void show_hole(int h, int c) override { holes[h] = c; }
    void show_peg(int p, PegMark m) override { pegs[p] = m; }
    void show_arrow(int r, bool s) override { arrows[r] = s; }
    void show_secret(const Code* c) override {
        secret_shown = c != nullptr;
        // Adds 1 for a reveal and 0 for hiding, so reveals still tells of a reveal after a new
        // game has covered the code again.
        reveals += secret_shown;
    }
    void select_palette(int, int) override { ++palette_changes; }
    void redraw() override {}
    void beep() override { ++beeps; }
    bool ask(const std::string& q) override {
        questions.push_back(q);
        // With the script used up the answer is no, so an unplanned question leads to quitting and
        // not to another game.
        bool a = answers.empty() ? false : answers.front();
        if (!answers.empty()) answers.pop_front();
        return a;
    }
    // Only counts, so control returns to the rules and a test can go on using the board after the
    // end.
    void quit() override { ++quits; }
};

// Members are built in order: the view and the rolls come before the game, which refers to both.
struct TarnixGame : ::testing::Test {
    FakeView view;
    std::deque<int> rolls;
    Game game{view, [this] {
                  // An empty queue yields 0, which is kRed.
                  int r = rolls.empty() ? 0 : rolls.front();
                  if (!rolls.empty()) rolls.pop_front();
                  return r;
              }};

    void Start(Code secret) {
        rolls.assign(secret.begin(), secret.end());
        game.new_game();
    }
    // The row must be the current one, or its pegs are ignored. Holes are numbered row by row: row
    // 2, column 1 is hole 9.
    void Row(int row, Code guess) {
        for (int c = 0; c < kColumns; ++c) {
            game.select_color(guess[c]);
            game.place_peg(row * kColumns + c);
        }
    }
    int CountPegs(int row, PegMark m) const {
        int n = 0;
        for (int c = 0; c < kColumns; ++c) n += view.pegs[row * kColumns + c] == m;
        return n;
    }
};

TEST_F(TarnixGame, NewGameEmptiesTheBoard) {
    // Marks are planted in the view first, so the test fails unless new_game clears pegs as well
    // as holes.
    view.holes[5] = kBlue;
    view.pegs[7] = PegMark::Black;
    Start({kBlue, kCyan, kRed, kMagenta});
    EXPECT_EQ(game.secret(), (Code{kBlue, kCyan, kRed, kMagenta}));
    EXPECT_EQ(game.moves(), 0);
    EXPECT_EQ(game.current_colour(), kRed);
    for (int i = 0; i < kHoles; ++i) {
        EXPECT_EQ(view.holes[i], -1);
        EXPECT_EQ(view.pegs[i], PegMark::Empty);
    }
    EXPECT_EQ(view.arrows, (std::vector<bool>{true, false, false, false, false, false, false, false, false, false}));
    EXPECT_FALSE(view.secret_shown);
}

TEST_F(TarnixGame, OnlyTheCurrentRowTakesColoursAndMayBeRecoloured) {
    Start({kRed, kRed, kBlue, kGreen});
    game.select_color(kYellow);
    game.place_peg(4);  // row 1: not yet
    EXPECT_EQ(view.holes[4], -1);
    game.place_peg(0);
    game.select_color(kCyan);
    game.place_peg(0);  // recoloured before the row is complete
    EXPECT_EQ(view.holes[0], kCyan);
    game.place_peg(1);
    game.place_peg(2);
    // Four placements were made, but on holes 0, 0, 1 and 2; recolouring does not count towards a
    // complete row.
    EXPECT_EQ(game.moves(), 0);
    game.place_peg(3);
    EXPECT_EQ(game.moves(), 1);
    EXPECT_FALSE(view.arrows[0]);
    EXPECT_TRUE(view.arrows[1]);
    game.place_peg(-1);
    game.place_peg(kHoles);  // outside the board: nothing
    EXPECT_EQ(game.moves(), 1);
}

TEST_F(TarnixGame, RowIsScoredBlackPegsFirst) {
    Start({kRed, kRed, kBlue, kGreen});
    Row(0, {kRed, kBlue, kRed, kYellow});
    EXPECT_EQ(view.pegs[0], PegMark::Black);
    // Pegs are packed blacks first, then whites, so a peg's position does not tell which column
    // earned it.
    EXPECT_EQ(view.pegs[1], PegMark::White);
    EXPECT_EQ(view.pegs[2], PegMark::White);
    EXPECT_EQ(view.pegs[3], PegMark::Empty);
    EXPECT_EQ(view.beeps, 0);
    EXPECT_TRUE(view.questions.empty());
}

TEST_F(TarnixGame, WinInTheFirstRowAsksAndPlaysAgain) {
    Start({kGreen, kBlue, kYellow, kMagenta});
    view.answers = {true};
    // Queued after Start has used the first four rolls and before Row, whose last peg draws the
    // next secret.
    rolls = {kCyan, kCyan, kCyan, kCyan};
    Row(0, {kGreen, kBlue, kYellow, kMagenta});
    EXPECT_EQ(view.beeps, 1);
    EXPECT_EQ(view.reveals, 1);
    EXPECT_FALSE(view.secret_shown);  // hidden again for the new game
    ASSERT_EQ(view.questions.size(), 1u);
    EXPECT_EQ(view.questions[0], "Congratulations!\nYou found the code in 1 moves\nPlay again?");
    EXPECT_EQ(game.moves(), 0);  // a new game began
    EXPECT_EQ(game.secret(), (Code{kCyan, kCyan, kCyan, kCyan}));
    EXPECT_EQ(CountPegs(0, PegMark::Black), 0);
    EXPECT_EQ(view.quits, 0);
}

TEST_F(TarnixGame, TenWrongRowsRingTwiceRevealAndQuitOnNo) {
    Start({kRed, kRed, kRed, kRed});
    view.answers = {false};
    for (int r = 0; r < kRows; ++r) Row(r, {kGreen, kGreen, kGreen, kGreen});
    EXPECT_EQ(view.beeps, 2);
    EXPECT_TRUE(view.secret_shown);
    ASSERT_EQ(view.questions.size(), 1u);
    EXPECT_EQ(view.questions[0], "Sorry You could not solve the puzzle!\nTry again?");
    EXPECT_EQ(view.quits, 1);
    EXPECT_FALSE(view.arrows[9]);
    // The board takes nothing more.
    game.place_peg(0);
    // Hole 39 is the last of the tenth row.
    game.place_peg(39);
    EXPECT_EQ(game.moves(), kRows);
    EXPECT_EQ(view.holes[0], kGreen);
}

TEST_F(TarnixGame, WinOnTheLastRowIsAWin) {
    Start({kBlue, kBlue, kBlue, kYellow});
    view.answers = {false};
    // Nine wrong rows, 0 to 8, leave just the last one; the win must take precedence over running
    // out of rows.
    for (int r = 0; r < kRows - 1; ++r) Row(r, {kRed, kRed, kRed, kRed});
    Row(kRows - 1, {kBlue, kBlue, kBlue, kYellow});
    ASSERT_EQ(view.questions.size(), 1u);
    EXPECT_EQ(view.questions[0], "Congratulations!\nYou found the code in 10 moves\nPlay again?");
    EXPECT_EQ(view.beeps, 1);
}

TEST_F(TarnixGame, SelectingTheSelectedColourChangesNothing) {
    Start({kRed, kRed, kRed, kRed});
    // Red is already selected after a new game, so the palette is not told.
    game.select_color(kRed);
    EXPECT_EQ(view.palette_changes, 0);
    game.select_color(kBlue);
    game.select_color(kBlue);
    EXPECT_EQ(view.palette_changes, 1);
    EXPECT_EQ(game.selected_palette(), kBlue);
    // 6 and -1 lie just outside 0..5 and leave blue selected.
    game.select_color(6);
    game.select_color(-1);
    EXPECT_EQ(game.current_colour(), kBlue);
}

}  // namespace
