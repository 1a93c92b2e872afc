/*
 * Holds the course of a game and reports each change to a GameView, without touching widgets
 * itself. Pegs fill the current row; the fourth filled place closes the row, advances moves_ and
 * leads to scoring, which either waits for the next row or ends the game with a question. The
 * answer starts a new game or quits.
 */
#include "game/Rules.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace tarnix {

// Exact matches are flagged first, so no peg counts twice. Code 0 0 1 2 against guess 0 1 0 0
// gives one black and two whites; the last 0 finds no free partner.
Score score(const Code& code, const Code& guess) {
    enum { kUnmatched = 3, kBlack = 1, kWhite = 2 };
    std::array<int, kColumns> code_flag, guess_flag;
    code_flag.fill(kUnmatched);
    guess_flag.fill(kUnmatched);
    Score s;
    for (int c = 0; c < kColumns; ++c)
        if (guess[c] == code[c]) {
            code_flag[c] = guess_flag[c] = kBlack;
            ++s.black;
        }
    if (s.black != kColumns)
        for (int g = 0; g < kColumns; ++g)
            for (int k = 0; k < kColumns; ++k)
                if (guess[g] == code[k] && code_flag[k] == kUnmatched && guess_flag[g] == kUnmatched) {
                    code_flag[k] = guess_flag[g] = kWhite;
                    ++s.white;
                }
    return s;
}

Game::Game(GameView& view, std::function<int()> random6) : view_(view), random6_(std::move(random6)) {}

void Game::make_secret() {
    // The second modulo handles negative numbers: -7 % 6 is -1, which becomes 5.
    for (int& c : secret_) c = ((random6_() % kColours) + kColours) % kColours;
}

void Game::select_color(int k) {
    if (k < 0 || k >= kColours) return;
    current_ = k;
    if (k != selected_) {
        int previous = selected_;
        selected_ = k;
        view_.select_palette(previous, k);
        view_.redraw();
    }
}

void Game::place_peg(int hole) {
    if (hole < 0 || hole >= kHoles) return;
    const int row = hole / kColumns;
    if (row != moves_) return;  // only the current row takes colours
    const int col = hole % kColumns;
    view_.show_hole(hole, current_);
    guess_[col] = current_;
    filled_[col] = 1;
    // A place can be recoloured until all four are filled.
    for (int f : filled_)
        if (!f) return;
    filled_.fill(0);
    view_.show_arrow(row, false);
    ++moves_;
    if (row + 1 <= kRows - 1) view_.show_arrow(row + 1, true);
    score_guess();
}

void Game::score_guess() {
    const Score s = score(secret_, guess_);
    // moves_ already counts this row, hence the minus one. Blacks come before whites, so peg
    // positions reveal nothing.
    const int first = (moves_ - 1) * kColumns;
    for (int i = 0; i < s.black; ++i) view_.show_peg(first + i, PegMark::Black);
    for (int i = 0; i < s.white; ++i) view_.show_peg(first + s.black + i, PegMark::White);

    std::string question;
    if (s.black == kColumns) {
        view_.beep();
        reveal_code();
        char buf[100];
        std::snprintf(buf, sizeof buf, "Congratulations!\nYou found the code in %d moves\nPlay again?", moves_);
        question = buf;
    } else if (moves_ == kRows) {
        view_.beep();
        view_.beep();
        reveal_code();
        question = "Sorry You could not solve the puzzle!\nTry again?";
    } else {
        return;
    }
    if (view_.ask(question)) new_game();
    else view_.quit();
}

void Game::new_game() {
    // Must precede the reset of selected_, whose old value tells the view which button to unframe.
    select_color(0);
    selected_ = 0;
    moves_ = 0;
    filled_.fill(0);
    make_secret();
    view_.show_secret(nullptr);
    for (int i = 0; i < kHoles; ++i) {
        view_.show_hole(i, -1);
        view_.show_peg(i, PegMark::Empty);
    }
    for (int r = 0; r < kRows; ++r) view_.show_arrow(r, false);
    view_.show_arrow(0, true);
    view_.redraw();
}

void Game::reveal_code() { view_.show_secret(&secret_); }

std::function<int()> time_seeded_random6() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    return [] { return std::rand() % kColours; };
}

}  // namespace tarnix
