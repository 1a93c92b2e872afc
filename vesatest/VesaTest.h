// The engine's test program on the DOS drivers: opens the screen through the VESA driver on a VBE 2
// card, draws a test pattern in the mode's pixel format, echoes the keys the keyboard driver
// reports, follows the mouse with a pointer, and changes pixel format on F1-F5 (8, 15, 16, 24,
// 32 bits). Alt+comma switches to the text screen and back (the keyboard driver does it); Esc ends.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Vbe2Card.h"
#include "toolkit-dos/Engine.h"
#include "toolkit-dos/EngineText.h"
#include "toolkit-dos/VesaScreen.h"

namespace vesatest {

namespace engine = tkdos::engine;
using tkdos::VesaScreen;

// "WIDTHxHEIGHTxBITS" (bits 8, 15, 16, 24 or 32) as a NANOSCR value; nullopt when it is not one.
std::optional<std::string> nanoscr_of_mode(const std::string& arg);

class VesaTest {
public:
    // nanoscr: the mode to ask for (nullopt: the NANOSCR variable, as every toolkit program reads it).
    VesaTest(platform::Vbe2Card& card, std::optional<std::string> nanoscr, const std::string& font_file);
    ~VesaTest();

    // Opens the screen and draws the pattern; false when no mode can be set.
    bool open();
    // Polls the keyboard and the mouse until Esc (0) or until the stop test says so (its result).
    // The idle hook runs on each pass that found nothing, with the count of such passes in a row.
    int run(const std::function<std::optional<int>()>& stop, const std::function<void(int)>& idle = nullptr);
    // One pass of the engine's polling loop; false when nothing was waiting. Sets quit on Esc.
    bool poll(bool& quit);

    engine::ScreenDevice* device() { return psd_; }
    const std::deque<std::string>& echoes() const { return echoes_; }

private:
    void reopen(int bits);
    void draw_all();
    void draw_echoes();
    void key(engine::Key k, engine::Modifiers m, uint8_t scan);
    void pointer_hide();
    void pointer_show();

    platform::Vbe2Card& card_;
    std::optional<std::string> nanoscr_;
    std::unique_ptr<VesaScreen> screen_;
    engine::ScreenDevice* psd_ = nullptr;
    engine::KeyboardDevice kbd_;
    engine::MouseDevice mouse_;
    engine::EngineFont font_;
    std::deque<std::string> echoes_;
    int releases_ = 0;
    int px_ = 0, py_ = 0, buttons_ = 0;
    std::vector<engine::Pixel> under_;  // the picture beneath the pointer
    bool pointer_on_ = false;
};

}  // namespace vesatest
