// tarnix's main window: title, palette of six colour buttons, the four-place secret display, ten
// rows of four holes with their scoring pegs and row arrows, and the right-button popup menu
// with About, Rules, Reset and Quit; also the Rules and About windows.
#pragma once
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Window.H>

#include <array>
#include <functional>
#include <memory>

#include "game/PegImages.h"
#include "game/Rules.h"

namespace tarnix {

class GameWindow : public GameView {
public:
    explicit GameWindow(std::function<int()> random6);
    ~GameWindow() override;

    // Shows the window and the popup menu, makes the first secret and the empty board.
    void start();

    Game& game() { return game_; }
    Fl_Double_Window* window() const { return main_; }
    Fl_Window* rules_window() const { return rules_; }
    Fl_Window* about_window() const { return about_; }

    void show_rules();
    void show_about();

    // GameView
    void show_hole(int hole, int colour) override;
    void show_peg(int peg, PegMark mark) override;
    void show_arrow(int row, bool shown) override;
    void show_secret(const Code* code) override;
    void select_palette(int previous, int now) override;
    void redraw() override;
    void beep() override;
    bool ask(const std::string& question) override;
    void quit() override;

private:
    void make_game_window();
    void make_rules_window();
    void init_board_tables();
    void set_palette_images();

    Game game_;
    std::array<std::unique_ptr<Fl_Pixmap>, kPegImages> images_;
    Fl_Double_Window* main_ = nullptr;
    Fl_Window* rules_ = nullptr;
    Fl_Window* about_ = nullptr;
    Fl_Menu_Button* menu_ = nullptr;
    std::array<Fl_Button*, kColours> palette_{};
    std::array<Fl_Button*, kColumns> secret_{};
    std::array<Fl_Button*, kHoles> holes_{};
    std::array<Fl_Round_Button*, kHoles> pegs_{};
    std::array<Fl_Box*, kRows> arrows_{};
};

}  // namespace tarnix
