// The engine's screen device on a VBE 2 card: picks a banked mode from NANOSCR (falling back to
// 1024x768x32 and then 800x600x16), keeps the whole picture in a memory frame buffer laid out as the
// screen is, and copies changed areas to the video window bank by bank. vesa_suspend_toggle switches
// between the graphics screen and the text screen and repaints the picture on the way back.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Vbe2Card.h"
#include "toolkit-dos/Engine.h"
#include "toolkit-dos/Screen.h"

namespace tkdos {

// The game and the calculator carry their own copy: 800x600x32 by default, no fallback, only the
// flag '1', and their own dots-per-centimetre steps.
enum class VesaVariant { Standard, GameCalc };

class VesaScreen {
public:
    // nanoscr stands for the environment variable; without it Open reads NANOSCR itself.
    explicit VesaScreen(platform::Vbe2Card& card, VesaVariant variant = VesaVariant::Standard,
                        std::optional<std::string> nanoscr = std::nullopt);
    ~VesaScreen();
    VesaScreen(const VesaScreen&) = delete;
    VesaScreen& operator=(const VesaScreen&) = delete;

    engine::ScreenDevice& device() { return device_; }
    engine::ScreenDevice* open() { return device_.Open(&device_); }

    // The mode in use (the request, replaced by the fallback that worked), and the card's mode number.
    const ScreenMode& requested() const { return requested_; }
    uint16_t mode_number() const { return mode_; }
    bool suspended() const { return suspended_; }

    // Mode search over the card's list: the number of the first usable mode, 0 when there is none.
    uint16_t find_mode(int width, int height, int bits);
    void suspend_toggle();

private:
    friend struct VesaSlots;
    bool vbe(platform::Vbe2Regs& r);
    bool set_mode(int width, int height, int bits);
    bool set_bank(int bank);
    bool copy_range(std::size_t offset, std::size_t length);
    void update(int x, int y, int w, int h);
    void text_mode();

    platform::Vbe2Card& card_;
    VesaVariant variant_;
    std::optional<std::string> nanoscr_;
    engine::ScreenDevice device_;
    ScreenMode requested_;
    uint16_t mode_ = 0;
    bool open_ = false, suspended_ = false;
    int bank_ = -1;
    uint8_t controller_[512]{};
    uint8_t info_[256]{};
    std::string pm_table_;
    const uint8_t* pm_window_ = nullptr;
    int window_ = 0;
    uint16_t segment_ = 0xA000;
    std::size_t bank_bytes_ = 65536;
    int bytes_per_pixel_ = 1;
};

// Switches the screen of the device that is open (the keyboard driver's Alt+comma, the desktop's
// runs in place); nothing when none is.
void vesa_suspend_toggle();

// Dots per centimetre for a vertical resolution.
void vesa_dots_per_cm(VesaVariant variant, int yres, int* xdpcm, int* ydpcm);

}  // namespace tkdos
