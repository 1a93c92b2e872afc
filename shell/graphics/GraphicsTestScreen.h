// Test screen: the video card reset and a mode set through the shell's driver, with helpers that
// read the card's framebuffer directly (not through the code under test).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/TestRestore.h"
#include "platform/Vesa.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Fonts.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Vesa.h"

namespace kemra::testing {

// The graphics state that Gfx::Init and many tests set: the scheme's desktop colour, the button corners,
// animations, the palette and the tables made from it. A test holding one leaves them for the next test as
// it found them, also when an ASSERT ends it early.
class GraphicsGlobals {
public:
    GraphicsGlobals() : cube_(ColorCube, ColorCube + sizeof ColorCube), shadow_(ShadowTable, ShadowTable + 256) {}
    ~GraphicsGlobals() {
        std::copy(cube_.begin(), cube_.end(), ColorCube);
        std::copy(shadow_.begin(), shadow_.end(), ShadowTable);
        ClearColorCache();
    }

private:
    platform::testing::Keep<int16_t> desktop_{DesktopColor};
    platform::testing::Keep<uint8_t> corners_{ButtonCorners};
    platform::testing::Keep<bool> anims_{AnimsOn};
    platform::testing::Keep<TPalette> palette_{Palette};
    std::vector<uint8_t> cube_, shadow_;
};

inline void OpenMode(uint16_t mode, int w, int h, unsigned granularityKb = 64) {
    platform::vesa::Reset();
    platform::vesa::SetGranularity(granularityKb);
    WinGranularity = uint16_t(granularityKb);
    SetVesaMode(mode);
    SetScreenSize(w, h, 8);
    ButtonCorners = 0;
}

class Screen : public ::testing::Test {
protected:
    // No font is current at either end: an earlier test's font image may be gone with its test.
    void SetUp() override {
        OpenMode(0x101, 640, 480);
        FontUnitInit();
    }
    void TearDown() override {
        FontUnitInit();
        VesaRestoreMode();
    }

    static uint8_t Px(int x, int y) { return platform::vesa::Framebuffer()[std::size_t(y) * ScreenWidth + x]; }
    static std::vector<uint8_t> Snapshot() {
        const uint8_t* fb = platform::vesa::Framebuffer();
        return std::vector<uint8_t>(fb, fb + std::size_t(ScreenWidth) * ScreenHeight);
    }
    // Bytes of video memory after the visible screen that are not 0 (writes that fell outside it).
    static int BeyondScreen() {
        const uint8_t* fb = platform::vesa::Framebuffer();
        int n = 0;
        for (std::size_t i = std::size_t(ScreenWidth) * ScreenHeight; i < (2u << 20); ++i) n += fb[i] != 0;
        return n;
    }
    static int CountColor(uint8_t c) {
        int n = 0;
        for (uint8_t v : Snapshot()) n += v == c;
        return n;
    }
    // A test image of W x H whose pixels are (x + 3 * y) % 250 + 1 (never 0).
    static PImage Pattern(int w, int h) {
        PImage img = AllocImage(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img->Row(y)[x] = uint8_t((x + 3 * y) % 250 + 1);
        return img;
    }
};

}  // namespace kemra::testing
