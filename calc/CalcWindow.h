// Zubrik's window: a fixed 181x262 panel with the display, the angle, bracket and memory
// indicators and 48 keys, most of them also on the keyboard. Every key calls one engine operation.
#pragma once
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

#include <array>
#include <string>

#include "calc/Calculator.h"
#include "calc/StaticText.h"

namespace zubrik {

class CalcWindow {
public:
    static constexpr int kKeys = 48;

    CalcWindow();
    ~CalcWindow();

    Fl_Window* window() const { return window_; }
    Calculator& engine() { return engine_; }
    StaticText* display() const { return display_; }
    StaticText* angle_indicator() const { return angle_; }
    StaticText* bracket_indicator() const { return brackets_; }
    StaticText* memory_indicator() const { return memory_; }
    // Key n of 1..48 in creation order.
    Fl_Button* key(int n) const { return keys_[n - 1]; }

    // Runs one key by its number: the engine operation, then the display, indicators and labels.
    void press(int n);

private:
    void build();
    void refresh();
    void set_normal_labels();
    void set_inverse_labels();

    Calculator engine_;
    Fl_Window* window_ = nullptr;
    StaticText* display_ = nullptr;
    StaticText* angle_ = nullptr;
    StaticText* brackets_ = nullptr;
    StaticText* memory_ = nullptr;
    std::array<Fl_Button*, kKeys> keys_{};
    bool labels_inverse_ = false;
    bool labels_hex_ = false;
};

// Shows the window and runs the toolkit loop until the window is gone; returns 0.
int run_calculator(CalcWindow& calc);

}  // namespace zubrik
