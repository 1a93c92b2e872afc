// tarnix's rules: a secret of four colours out of six (colours may repeat), ten rows of guesses,
// each complete row scored with black pegs (right colour, right place) and white pegs (right
// colour, wrong place). The board is reached through GameView so the rules run without a window.
#pragma once
#include <array>
#include <functional>
#include <string>

namespace tarnix {

enum PegColor { kRed = 0, kGreen, kBlue, kYellow, kCyan, kMagenta };
inline constexpr int kColours = 6;
inline constexpr int kColumns = 4;
inline constexpr int kRows = 10;
inline constexpr int kHoles = kRows * kColumns;

enum class PegMark { Empty, Black, White };

using Code = std::array<int, kColumns>;

struct Score {
    int black = 0;
    int white = 0;
    bool operator==(const Score&) const = default;
};

// Each code colour and each guess colour counts at most once; black matches are taken first.
Score score(const Code& code, const Code& guess);

class GameView {
public:
    virtual ~GameView() = default;
    virtual void show_hole(int hole, int colour) = 0;  // colour -1: empty
    virtual void show_peg(int peg, PegMark mark) = 0;
    virtual void show_arrow(int row, bool shown) = 0;
    virtual void show_secret(const Code* code) = 0;  // nullptr: the hidden-code tiles
    virtual void select_palette(int previous, int now) = 0;
    virtual void redraw() = 0;
    virtual void beep() = 0;
    virtual bool ask(const std::string& question) = 0;  // true: yes
    virtual void quit() = 0;                            // ends the program with status 0
};

class Game {
public:
    // random6 gives the next number 0..5 for the secret.
    Game(GameView& view, std::function<int()> random6);

    void make_secret();
    void select_color(int k);
    void place_peg(int hole);
    void new_game();
    void reveal_code();

    const Code& secret() const { return secret_; }
    void set_secret(const Code& c) { secret_ = c; }
    int moves() const { return moves_; }
    int current_colour() const { return current_; }
    int selected_palette() const { return selected_; }

private:
    void score_guess();

    GameView& view_;
    std::function<int()> random6_;
    Code secret_{};
    Code guess_{};
    std::array<int, kColumns> filled_{};
    int current_ = 0;
    int selected_ = 0;
    int moves_ = 0;
};

// srand(time(0)) once, then rand() % 6: the program's own source of secrets.
std::function<int()> time_seeded_random6();

}  // namespace tarnix
